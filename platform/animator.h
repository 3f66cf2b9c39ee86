#pragma once
// The animator: named parameters, triggers and layer weights that drive an object's animations.
//
// There is no animation graph behind it: parameters keep what was set (names need no declaring;
// an unset one reads false or 0) and every trigger fired is remembered in order, so the game's
// animation requests can be checked. Scenario paths read `OBJECT/Animator.bool.NAME`,
// `.int.NAME`, `.float.NAME`, `.triggers` and `.layerWeight.K`.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/object.h"

namespace rescue {

class Animator : public Component {
  public:
    bool applyRootMotion = false;
    // Layer 0 is the base layer, always at weight 1; the others start at 0.
    int layerCount = 1;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;

    // Fires a trigger: it is recorded and stays set until reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    // Every trigger fired so far, in order, repeats included.
    const List<std::string>& firedTriggers() const { return fired_; }

    // Weights are not clamped. A layer outside [0, layerCount) is an error logged and ignored;
    // setting the base layer has no effect.
    void setLayerWeight(int layer, float weight);
    float getLayerWeight(int layer) const;

    void awake() override { fitLayers(); }
    static void reflect(TypeBuilder<Animator>& t);

  private:
    void fitLayers();
    bool validLayer(int layer) const;

    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::set<std::string, std::less<>> pending_;
    List<std::string> fired_;
    List<float> layerWeights_{1.0f};
};

}  // namespace rescue
