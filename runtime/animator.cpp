/*
 * Keeps an animator's parameters, triggers and layer weights as plain data, without playing any
 * animation. Setters create a parameter on first use, and getters give a default for an unknown
 * name. Layer calls first check the index against layerCount, and writes then fit the weight list
 * to that count.
 */
#include "platform/animator.h"

#include "platform/log.h"

namespace rescue {

namespace {

template <class M, class V>
V lookup(const M& map, std::string_view name, V fallback) {
    // Searching with find rather than indexing means that asking for an unknown name does not add
    // it to the map.
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

void Animator::setBool(std::string_view name, bool value) {
    bools_.insert_or_assign(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const { return lookup(bools_, name, false); }

void Animator::setInteger(std::string_view name, int value) {
    ints_.insert_or_assign(std::string(name), value);
}

int Animator::getInteger(std::string_view name) const { return lookup(ints_, name, 0); }

void Animator::setFloat(std::string_view name, float value) {
    floats_.insert_or_assign(std::string(name), value);
}

float Animator::getFloat(std::string_view name) const { return lookup(floats_, name, 0.0f); }

void Animator::setTrigger(std::string_view name) {
    // pending_ holds what is set now, while fired_ gains an entry at each call. resetTrigger
    // clears only the former, so the reflected "triggers" still shows a trigger that was reset.
    pending_.emplace(name);
    fired_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
    if (auto it = pending_.find(name); it != pending_.end()) pending_.erase(it);
}

bool Animator::isTriggerSet(std::string_view name) const {
    return pending_.find(name) != pending_.end();
}

bool Animator::validLayer(int layer) const {
    if (layer >= 0 && layer < layerCount) return true;
    Log::error("Animator on '", name(), "' has no layer ", layer, " (it has ", layerCount, ")");
    return false;
}

void Animator::fitLayers() {
    // layerCount can change between calls, so the list is fitted before each write. At least one
    // entry is kept because index 0 is written below.
    const auto count = static_cast<std::size_t>(layerCount < 1 ? 1 : layerCount);
    layerWeights_.resize(count, 0.0f);
    layerWeights_[0] = 1;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (!validLayer(layer)) return;
    fitLayers();
    // A weight for layer 0 is ignored without an error: the base layer stays at 1.
    if (layer > 0) layerWeights_[static_cast<std::size_t>(layer)] = weight;
}

float Animator::getLayerWeight(int layer) const {
    if (!validLayer(layer)) return 0;
    if (layer == 0) return 1;
    const auto k = static_cast<std::size_t>(layer);
    // The list may be shorter than layerCount until a weight is set. With three layers and an
    // empty list, layer 2 reads 0.
    return k < layerWeights_.size() ? layerWeights_[k] : 0.0f;
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.method("SetBool", &Animator::setBool)
        .method("SetInteger", &Animator::setInteger)
        .method("SetFloat", &Animator::setFloat)
        .method("SetTrigger", &Animator::setTrigger)
        .method("ResetTrigger", &Animator::resetTrigger)
        .method("SetLayerWeight", &Animator::setLayerWeight);
    t.field("applyRootMotion", &Animator::applyRootMotion)
        .field("layerCount", &Animator::layerCount)
        // The parameters as objects of names, so scenes can preset them and scenarios read them.
        .field("bool", &Animator::bools_)
        .field("int", &Animator::ints_)
        .field("float", &Animator::floats_)
        .field("triggers", &Animator::fired_)
        .field("layerWeight", &Animator::layerWeights_);
}

RESCUE_REGISTER(Animator);

}  // namespace rescue
