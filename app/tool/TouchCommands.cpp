/*
 * Turns prompt commands into player input: button clicks, typed text, taps and swipes. Tap and
 * Type find an object, check that a player could reach it and then call its widget directly.
 * TouchAt and SwipeFrom queue touch changes instead, which PlayTouches feeds to the game frame by
 * frame. Each command returns an empty string on success and the reason otherwise.
 */
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "tool/CommandInterpreter.h"
#include "tool/CommandText.h"
#include "tool/ScreenView.h"

#include <algorithm>
#include <cctype>

using namespace engine;

namespace gametool {

namespace {

// A button named by its label, as a player sees it on screen.
GameObject* ButtonByLabel(const std::string& label, std::string& error) {
    auto found = ButtonsLabelled(label);
    // Only a single match is accepted; with several, guessing could press the wrong button, so
    // their paths are listed for the next try.
    if (found.size() == 1)
        return found.front();
    if (found.empty()) {
        error = "no button on screen reads " + Quoted(label) + "; a path starts with '/'";
        return nullptr;
    }
    error = Quoted(label) + " names " + std::to_string(found.size()) + " buttons; tap one by path:";
    for (const GameObject* go : found)
        error.append(" ").append(go->Path());
    return nullptr;
}

// Why a player cannot reach the `type` component `c` of `go` (null: it has none); empty when
// the player can.
std::string Unreachable(const GameObject& go, const Component* c, const std::string& type,
                        const std::string& verb) {
    const std::string path = go.Path();
    // The null test comes first because the enabled() check below dereferences c.
    if (!c)
        return path + " has no " + type;
    // An object that is active itself but not in the hierarchy has an inactive ancestor, and the
    // message says so to point the reader up the tree.
    if (!go.activeInHierarchy())
        return path + " is not active" +
               (go.activeSelf() ? " (a parent is inactive)" : std::string()) + ": its " + type +
               " cannot be " + verb;
    if (!c->enabled())
        return "the " + type + " of " + path + " is disabled";
    return "";
}

} // namespace

GameObject* CommandInterpreter::FindOnScreen(const std::string& word, FindByName byName,
                                             std::string& error) const {
    // A leading slash selects lookup by path; other words go to the caller's byName. A null result
    // comes with the reason in error.
    return word.starts_with("/") ? Find(word, error) : byName(word, error);
}

std::string CommandInterpreter::Tap(const Args& a) {
    std::string error;
    GameObject* go = FindOnScreen(a[0].text, ButtonByLabel, error);
    if (!go)
        return error;
    auto* button = go->GetComponent<Button>();
    // Unreachable also reports a missing Button, so button is not null past this check.
    if (std::string why = Unreachable(*go, button, "Button", "clicked"); !why.empty())
        return why;
    if (!button->interactable)
        return "the Button of " + go->Path() + " is not interactable";
    button->Click();
    return "";
}

namespace {

// The input field on screen whose object is named `name` (case-insensitive).
GameObject* FieldByName(const std::string& name, std::string& error) {
    auto same = [&name](const std::string& other) {
        // The four-iterator form of equal compares lengths too, so "Name" does not match
        // "NameField". The casts matter because tolower is undefined for negative char values.
        return std::equal(name.begin(), name.end(), other.begin(), other.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
        });
    };
    std::vector<GameObject*> found;
    // Children are taken from the back of the stack, so the visit is not in tree order; that is
    // harmless here, since only a sole match is returned.
    std::vector<GameObject*> stack = Engine::LiveRoots();
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Skipping an object here also skips its whole subtree, as its children are never pushed.
        if (!go->activeInHierarchy() || go->IsBeingDestroyed())
            continue;
        // A disabled field still matches, which lets Type answer that it is disabled rather than
        // that no such field exists.
        if (go->GetComponent<InputField>() && same(go->name))
            found.push_back(go);
        for (const auto& child : go->transform().children())
            stack.push_back(&child->gameObject());
    }
    if (found.size() == 1)
        return found.front();
    error = found.empty()
                ? "no input field on screen is named " + Quoted(name) + "; a path starts with '/'"
                : Quoted(name) + " names " + std::to_string(found.size()) +
                      " input fields; type into one by path";
    return nullptr;
}

// Where each UTF-8 character of `text` ends.
std::vector<std::size_t> CharacterEnds(const std::string& text) {
    std::vector<std::size_t> ends;
    // A byte of the form 10xxxxxx continues a character, so a character ends just before any other
    // byte or at the end of the text. For "a" followed by a two-byte letter the ends are 1 and 3;
    // empty text has none.
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ends.push_back(i);
    return ends;
}

} // namespace

std::string CommandInterpreter::Type(const Args& a) {
    std::string error;
    GameObject* go = FindOnScreen(a[0].text, FieldByName, error);
    if (!go)
        return error;
    // The path is copied now because the messages below may be needed after the object has gone.
    const std::string path = go->Path();
    const Ref<InputField> field(go->GetComponent<InputField>());
    if (std::string why = Unreachable(*go, field.get(), "InputField", "typed into"); !why.empty())
        return why;
    // The field's handlers may take it away while the player types.
    auto gone = [&field] {
        return !field || !field->enabled() || !field->gameObject().activeInHierarchy();
    };
    const std::string text = JoinWords(a, 1);
    // The field is cleared and then given ever longer prefixes: "ab" sets "", "a" and "ab", so
    // handlers see the text grow as it would under a player's typing. Empty text only clears it.
    field->SetText("");
    for (std::size_t end : CharacterEnds(text)) {
        if (gone())
            return "the InputField of " + path + " went away while the text was typed";
        field->SetText(text.substr(0, end));
    }
    // The loop checks before each change, so the effect of the last one, or of the clearing when
    // the text is empty, is checked here.
    if (gone())
        return "the InputField of " + path + " went away before the edit ended";
    field->EndEdit();
    return "";
}

// Frames until every queued touch change has been seen.
void CommandInterpreter::PlayTouches() {
    // Stops as soon as the queue is empty; if a step is refused first, the remaining changes stay
    // queued.
    while (Input::HasQueuedChanges())
        if (!loop_.StepFrame()) {
            limitHit_ = true;
            return;
        }
}

std::string CommandInterpreter::ScreenPoint(const Args& a, std::size_t first, Vector3& at) const {
    auto x = ParseNumber(a[first].text);
    // The second word may be absent, so its index is tested before it is read; a missing Y then
    // fails like a malformed one.
    auto y = first + 1 < a.size() ? ParseNumber(a[first + 1].text) : std::nullopt;
    if (!x || !y) {
        std::string given = Quoted(a[first].text);
        if (first + 1 < a.size())
            given.append(" ").append(Quoted(a[first + 1].text));
        return "a screen point is two numbers of pixels, X and Y; not " + given;
    }
    at = {static_cast<float>(*x), static_cast<float>(*y), 0};
    return "";
}

std::string CommandInterpreter::TouchAt(const Args& a) {
    Vector3 at;
    if (std::string error = ScreenPoint(a, 0, at); !error.empty())
        return error;
    // Queuing alone does nothing visible: the game sees the touch only as PlayTouches runs frames.
    Input::QueueTap(0, at);
    PlayTouches();
    return "";
}

std::string CommandInterpreter::SwipeFrom(const Args& a) {
    static const std::pair<std::string_view, Vector3> directions[] = {
        {"left", {-1, 0, 0}}, {"right", {1, 0, 0}}, {"up", {0, 1, 0}}, {"down", {0, -1, 0}}};
    // The direction is the last word in both forms, after either a point or an object's path.
    const std::string& name = a.back().text;
    auto dir = std::find_if(std::begin(directions), std::end(directions),
                            [&](const auto& d) { return d.first == name; });
    if (dir == std::end(directions))
        return "swipe goes left, right, up or down, not " + Quoted(name);
    Vector3 from;
    // Three words mean X, Y and a direction; otherwise the first word names the object to swipe
    // from.
    if (a.size() == 3) {
        if (std::string error = ScreenPoint(a, 0, from); !error.empty())
            return error;
    } else {
        std::string error;
        GameObject* go = Find(a[0].text, error);
        if (!go)
            return error;
        Ref<Camera> cam = Camera::main();
        if (!cam)
            return "there is no main camera to see " + go->Path() + " through";
        from = cam->WorldToScreenPoint(go->transform().position());
        // A z of zero or less puts the object level with or behind the camera, where x and y mean
        // nothing. The upper bounds are exclusive: on a screen 800 wide, x = 799 is accepted and
        // 800 refused.
        if (from.z <= 0 || from.x < 0 || from.y < 0 || from.x >= Screen::width() ||
            from.y >= Screen::height())
            return go->Path() + " is not on the screen";
        // What is left in z is the distance from the camera, which has no place in a touch
        // position.
        from.z = 0;
    }
    // The direction is a unit vector, so "left" from (300, 200) ends kSwipePixels to the left at
    // the same height.
    Input::QueueDrag(0, from, from + dir->second * kSwipePixels, kSwipeMoves);
    PlayTouches();
    return "";
}

} // namespace gametool
