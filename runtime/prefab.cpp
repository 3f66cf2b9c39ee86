/*
 * Spawns the held object when no template name is set, otherwise the named template, which is
 * posed after creation and may be null.
 */
#include "platform/prefab.h"

#include "platform/scene.h"

namespace rescue {

GameObject* Prefab::instantiate(vec3 position, quat rotation, Transform* parent) const {
    if (templateName.empty()) return &rescue::instantiate(object.get(), position, rotation, parent);
    GameObject* made = rescue::instantiate(templateName, parent);
    if (!made) return nullptr;
    made->transform().setPosition(position);
    made->transform().setRotation(rotation);
    return made;
}

}  // namespace rescue
