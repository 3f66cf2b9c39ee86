/*
 * Three independent behaviours: one builds a mesh on awake, one sets a height when called, and one
 * turns its object every frame from an angle it keeps itself.
 */
#include "camera/route_helpers.h"

#include "platform/time.h"

namespace rescue {

void RunTime_navMesh_genration::awake() { a->buildNavMesh(); }

void RunTime_navMesh_genration::reflect(TypeBuilder<RunTime_navMesh_genration>& t) {
    t.field("a", &RunTime_navMesh_genration::a).required();
}

void Setposition::SettransformY(float n) {
    vec3 p = transform().position();
    p.y = n;
    transform().setPosition(p);
}

void Setposition::Transpos() { SettransformY(1.9f); }

void Setposition::reflect(TypeBuilder<Setposition>& t) {
    t.method("SettransformY", &Setposition::SettransformY)
        .method("Transpos", &Setposition::Transpos);
}

void Rotate::start() { angle = transform().eulerAngles(); }

void Rotate::update() {
    // Added to the stored angle, not read back from the transform, so it grows past 360; a full
    // turn takes 3.6 s.
    angle.y += 100 * Time::deltaTime();
    transform().setEulerAngles(angle);
}

void Rotate::reflect(TypeBuilder<Rotate>& t) { t.field("angle", &Rotate::angle); }

RESCUE_REGISTER(RunTime_navMesh_genration);
RESCUE_REGISTER(Setposition);
RESCUE_REGISTER(Rotate);

}  // namespace rescue
