#pragma once
// Small route helpers: the navigation mesh built when a level's object is created, a height
// setter for animation events, and a marker spinning about the vertical.
#include "platform/behaviour.h"
#include "platform/navigation.h"

namespace rescue {

class RunTime_navMesh_genration : public Behaviour {
  public:
    Ref<NavSurface> a;
    // Builds the mesh of `a`, so agents can walk from the first frame.
    void awake() override;
    static void reflect(TypeBuilder<RunTime_navMesh_genration>& t);
};

class Setposition : public Behaviour {
  public:
    // World Y to n, X and Z kept.
    void SettransformY(float n);
    void Transpos();
    static void reflect(TypeBuilder<Setposition>& t);
};

class Rotate : public Behaviour {
  public:
    vec3 angle{0};
    void start() override;
    // Y gains 100 degrees per second; any other change of the rotation is overwritten.
    void update() override;
    static void reflect(TypeBuilder<Rotate>& t);
};

}  // namespace rescue
