/*
 * Turns the active UI objects into text and finds buttons by label. PrintScreen and
 * ButtonsLabelled both walk the object tree through ForEachVisible and share Clickable and Label,
 * so a button that is listed can also be found by its full label. The visitor's result steers the
 * walk: true goes on into the children, false skips them.
 */
#include "platform/tools/ScreenView.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectTable.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace engine::tools {
namespace {

// Long screens are cut here: a prompt line should stay readable.
constexpr std::size_t kMaxLines = 40;
constexpr std::size_t kMaxText = 60;

bool Clickable(const GameObject& go) {
    const auto* button = go.GetComponent<Button>();
    return button && button->enabled() && button->interactable;
}

// A button's label: the text on it or on the first of its visible children that has one; its
// object's name otherwise.
std::string Label(GameObject& go) {
    if (const auto* text = go.GetComponentInChildren<Text>(); text && !text->text.empty())
        return text->text;
    return go.name;
}

std::string Cut(const std::string& s) {
    return s.size() > kMaxText ? s.substr(0, kMaxText) + "..." : s;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Visits visible objects depth first, without recursion, in tree order. A button's subtree
// belongs to the button.
void ForEachVisible(const std::function<bool(GameObject&)>& visit) {
    std::vector<GameObject*> stack;
    auto roots = ObjectTable::AllRoots();
    // The stack pops the last entry first, so roots and children are pushed in reverse. Roots A, B
    // go in as B, A; A comes out first, and its children land above B and are visited before it.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Skipping an inactive object also drops everything below it.
        if (!go->activeInHierarchy())
            continue;
        if (!visit(*go))
            continue;
        const auto& children = go->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
}

} // namespace

void PrintScreen(std::ostream& out) {
    out << "screen: scene \"" << SceneManager::GetActiveScene().name << "\"\n";
    std::size_t lines = 0;
    ForEachVisible([&](GameObject& go) {
        if (Clickable(go)) {
            // The counter keeps rising past the cap, because the closing line needs the total: 43
            // entries print 40 and then "... and 3 more".
            if (lines++ < kMaxLines)
                out << "  [" << Cut(Label(go)) << "] " << go.Path() << "\n";
            // The button's line already carries its label, so its child texts are not listed
            // again. A button that is not clickable falls through and is treated like other
            // objects.
            return false;
        }
        if (const auto* text = go.GetComponent<Text>(); text && !text->text.empty())
            if (lines++ < kMaxLines)
                out << "  " << go.Path() << ": \"" << Cut(text->text) << "\"\n";
        return true;
    });
    if (lines > kMaxLines)
        out << "  ... and " << lines - kMaxLines << " more\n";
}

std::vector<GameObject*> ButtonsLabelled(const std::string& label) {
    std::vector<GameObject*> found;
    const std::string wanted = Lower(label);
    ForEachVisible([&](GameObject& go) {
        if (!Clickable(go))
            return true;
        // Compares whole strings, never parts, and uses the uncut label. The object's name matches
        // too, even when the button shows a different text. Several matches are all returned, in
        // tree order.
        if (Lower(Label(go)) == wanted || Lower(go.name) == wanted)
            found.push_back(&go);
        return false;
    });
    return found;
}

} // namespace engine::tools
