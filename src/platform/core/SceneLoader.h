#pragma once

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Builds object trees from scene-file data. Everything is built dormant (no handler runs) and
// handed over only when the file had no error at all.
namespace SceneLoader {

struct Built {
    std::vector<GameObject*> roots;
    std::vector<GameObject*> templates;
    std::vector<std::unique_ptr<Asset>> assets;
    std::vector<std::string> diagnostics;

    [[nodiscard]] bool ok() const { return diagnostics.empty(); }
    // Deletes what was built (a refused file).
    void Discard();
};

// Templates not found in a scene file are looked up through this (content/templates).
using TemplateSource = std::function<GameObject*(const std::string& name)>;

[[nodiscard]] Built Build(const std::string& text, const std::string& fileLabel, int sceneHandle,
                          const TemplateSource& globalTemplates);
// The same from text parsed already.
[[nodiscard]] Built Build(const Json& doc, const std::string& fileLabel, int sceneHandle,
                          const TemplateSource& globalTemplates);
// A template file, parsed: one object tree, dormant, persistent.
[[nodiscard]] Built BuildTemplate(const Json& doc, const std::string& fileLabel);

// A dormant copy of a subtree, references inside it pointing into the copy. A copy that cannot
// be made (too deep, a type that cannot be created) throws RuntimeError, leaving nothing.
GameObject& Clone(const GameObject& original, Transform* parent);

// An object tree as scene-file data; component fields included.
[[nodiscard]] Json Serialize(const GameObject& go, const WriteContext& ctx = {});

// Parses scene-file text: JSON with comments.
[[nodiscard]] Json Parse(const std::string& text, const std::string& fileLabel,
                         std::vector<std::string>& diagnostics);

} // namespace SceneLoader

} // namespace engine
