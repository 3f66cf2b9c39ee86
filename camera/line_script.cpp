/*
 * Turns button 0 into straight lines: update polls the button each frame, has createLine make a
 * renderer on a press and moves its points to touchPoint. The member line carries the state
 * between frames: while it is set a drag is under way, and null means the next press needs a new
 * object.
 */
#include "camera/line_script.h"

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene.h"

namespace rescue {

vec3 LineScript::touchPoint() const {
    const Camera* cam = mainCamera();
    if (!cam) throw MissingReference("no main camera to convert the touch point");
    vec3 p = cam->screenToWorld(vec3(Input::pointerPosition(), 0));
    p.z = 0;
    return p;
}

void LineScript::update() {
    if (Input::mouseButtonDown(0)) {
        // A line still set from an earlier press is reused, so no second object appears.
        if (!line) createLine();
        mousePos = touchPoint();
        line->setPosition(0, mousePos);
        line->setPosition(1, mousePos);
    } else if (Input::mouseButtonUp(0) && line) {
        mousePos = touchPoint();
        line->setPosition(1, mousePos);
        // Lets go of the finished line without destroying it; the raised count names the next one,
        // Line0 then Line1.
        line = nullptr;
        ++currLines;
    } else if (Input::mouseButton(0) && line) {
        mousePos = touchPoint();
        line->setPosition(1, mousePos);
    }
}

void LineScript::createLine() {
    GameObject& go = createObject("Line" + std::to_string(currLines));
    LineRenderer& r = go.addComponent<LineRenderer>();
    r.material = material;
    r.setPositionCount(2);
    r.startWidth = 0.15f;
    r.endWidth = 0.15f;
    r.useWorldSpace = false;
    r.numCapVertices = 50;
    line = &r;
}

void LineScript::reflect(TypeBuilder<LineScript>& t) {
    t.field("line", &LineScript::line)
        .field("mousePos", &LineScript::mousePos)
        .field("material", &LineScript::material)
        .field("currLines", &LineScript::currLines);
    t.method("createLine", &LineScript::createLine);
}

RESCUE_REGISTER(LineScript);

}  // namespace rescue
