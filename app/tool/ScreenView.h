#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace gametool {

// What a player would see of the UI: the active scene, then, in tree order, every visible button
// with its label (and "(marked)" when it is the chosen one of a group of choices: a child image
// shown on it and hidden on a sibling button), every visible text label with its text, input
// field with its text and slider with its value, and the cut-scenes that play. Headless, so
// "visible" means active in the hierarchy (and, for a button, enabled and interactable).
void PrintScreen(std::ostream& out);

// Visits the objects active in the hierarchy depth first, in tree order; a visit that returns
// false skips the object's subtree.
void VisitShown(const std::function<bool(engine::GameObject&)>& visit);

// The visible, clickable buttons whose label is `label` (case-insensitive).
[[nodiscard]] std::vector<engine::GameObject*> ButtonsLabelled(const std::string& label);

} // namespace gametool
