#include "tool/ScreenView.h"

#include "platform/anim/PlayableDirector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <sstream>

using namespace engine;

namespace gametool {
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

// A child image of a button that is on screen: the button's mark when a sibling button has a
// child of the same name off screen (the selection mark of a group of choices).
bool ImageShown(const GameObject& go) {
    const auto* image = go.GetComponent<Image>();
    return image && image->enabled() && go.activeInHierarchy();
}

const GameObject* ChildNamed(const GameObject& go, const std::string& name) {
    for (const Transform* child : go.transform().children())
        if (child->gameObject().name == name)
            return &child->gameObject();
    return nullptr;
}

bool HiddenOnASibling(const GameObject& button, const std::string& childName) {
    const Transform* parent = button.transform().parent();
    if (!parent)
        return false;
    for (const Transform* sibling : parent->children()) {
        const GameObject& other = sibling->gameObject();
        if (&other == &button || !other.GetComponent<Button>())
            continue;
        if (const GameObject* child = ChildNamed(other, childName); child && !ImageShown(*child))
            return true;
    }
    return false;
}

bool Marked(const GameObject& button) {
    for (const Transform* child : button.transform().children()) {
        const GameObject& mark = child->gameObject();
        if (ImageShown(mark) && HiddenOnASibling(button, mark.name))
            return true;
    }
    return false;
}

std::string Number(float v) {
    std::ostringstream s;
    s << std::setprecision(3) << v;
    return s.str();
}

// The line of a widget that shows a value (a label, an input field, a slider, a cut-scene that
// plays); empty for anything else.
std::string ValueLine(const GameObject& go) {
    if (const auto* field = go.GetComponent<InputField>(); field && field->enabled())
        return go.Path() + ": input \"" + Cut(field->text()) + "\"";
    if (const auto* slider = go.GetComponent<Slider>(); slider && slider->enabled())
        return go.Path() + ": slider " + Number(slider->value()) + " (" +
               Number(slider->minValue()) + " to " + Number(slider->maxValue()) + ")";
    if (const auto* text = go.GetComponent<Text>(); text && !text->text.empty())
        return go.Path() + ": \"" + Cut(text->text) + "\"";
    // A timeline holding at its end shows its last frame: it no longer plays.
    if (const auto* scene = go.GetComponent<PlayableDirector>();
        scene && scene->enabled() && scene->playing() && scene->time() < scene->length())
        return "cut-scene playing: " + go.Path() + " (" + Number(scene->time()) + " of " +
               Number(scene->length()) + " s)";
    return "";
}

} // namespace

void VisitShown(const std::function<bool(GameObject&)>& visit) {
    std::vector<GameObject*> stack;
    auto roots = Engine::LiveRoots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeInHierarchy())
            continue;
        if (!visit(*go))
            continue;
        const auto& children = go->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
}

void PrintScreen(std::ostream& out) {
    out << "screen: scene \"" << SceneManager::GetActiveScene().name << "\"\n";
    std::size_t lines = 0;
    VisitShown([&](GameObject& go) {
        if (Clickable(go)) {
            if (lines++ < kMaxLines)
                out << "  [" << Cut(Label(go)) << "] " << go.Path()
                    << (Marked(go) ? " (marked)" : "") << "\n";
            return false;
        }
        if (const std::string line = ValueLine(go); !line.empty() && lines++ < kMaxLines)
            out << "  " << line << "\n";
        return true;
    });
    if (lines > kMaxLines)
        out << "  ... and " << lines - kMaxLines << " more\n";
}

std::vector<GameObject*> ButtonsLabelled(const std::string& label) {
    std::vector<GameObject*> found;
    const std::string wanted = Lower(label);
    VisitShown([&](GameObject& go) {
        if (!Clickable(go))
            return true;
        if (Lower(Label(go)) == wanted || Lower(go.name) == wanted)
            found.push_back(&go);
        return false;
    });
    return found;
}

} // namespace gametool
