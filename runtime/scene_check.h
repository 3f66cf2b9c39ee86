#pragma once
// `rescue check`: loads scene and template files without running them and reports every problem
// with its place, one line each: "FILE: object 'ID': field 'F': message".
#include <ostream>
#include <string>
#include <vector>

#include "runtime/world.h"

namespace rescue {

class Component;
class SceneCheckReport;

// The problems of one scene or template file: JSON syntax (with its line), unknown component
// types, fields, ids and bound methods, values of the wrong type, and the expectations that the
// behaviours in it declare (field options and their static `check`).
// A file that would make more than `maxObjects` objects is one problem.
std::vector<std::string> checkSceneFile(const std::string& file,
                                        std::size_t maxObjects = WorldSettings{}.maxObjectsPerLoad);

// What one component's type declares of its scene: its field options (required, range), then its
// check. A check that throws is reported as a problem.
void checkComponent(const Component& component, SceneCheckReport& report);

// Checks every file (content/scenes/*.json and content/templates/*.json when `files` is empty; a
// scene name that is not a file stands for content/scenes/NAME.json), prints each problem and then
// "N files checked, M problems". Returns 1 when anything was found.
int checkScenes(const std::vector<std::string>& files, std::ostream& out,
                std::size_t maxObjects = WorldSettings{}.maxObjectsPerLoad);

}  // namespace rescue
