#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::tools {

// What a player would see of the UI: the active scene, then every visible button with its label
// and every visible text label, in tree order. Headless, so "visible" means active in the
// hierarchy (and, for a button, enabled and interactable).
void PrintScreen(std::ostream& out);

// The visible, clickable buttons whose label is `label` (case-insensitive).
[[nodiscard]] std::vector<GameObject*> ButtonsLabelled(const std::string& label);

} // namespace engine::tools
