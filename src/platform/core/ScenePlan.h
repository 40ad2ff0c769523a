#pragma once

#include "platform/core/SceneLoader.h"

#include <map>
#include <memory>
#include <string>

namespace engine::SceneLoader {

// A scene file's build worked out once from a checked build of its text: types, fields and
// references resolved, the values held by dormant copies outside any scene. A later build of
// the same text creates the same objects in the same order and copies the values in. Holds no
// live object, so it outlives resets.
class Plan;

// The plan of a document built without error into `built`, before anything of it ran;
// `shared` are the shared templates by name. Null when the build reaches an object it cannot
// name again.
[[nodiscard]] std::shared_ptr<const Plan> Compile(const Json& doc, const Built& built,
                                                  const std::map<std::string, GameObject*>& shared);

// The plan of a template file's tree built without error into `built`.
[[nodiscard]] std::shared_ptr<const Plan> CompileTemplate(const Json& tree, const Built& built);

// Whether the plan still describes the registered types.
[[nodiscard]] bool IsCurrent(const Plan& plan);

// Builds what the checked build built, dormant. False, with nothing built, when a shared
// template it names cannot be had.
[[nodiscard]] bool BuildFromPlan(const Plan& plan, int sceneHandle,
                                 const TemplateSource& globalTemplates, Built& out);

} // namespace engine::SceneLoader
