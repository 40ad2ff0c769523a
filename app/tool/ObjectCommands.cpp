/*
 * Implements the interpreter's commands that act on or print scene objects: signal, set-active,
 * place, state and tree. Each takes its words, turns paths into objects with Find, and returns an
 * error text, or an empty string on success; reports go to out_ instead. The words are indexed
 * without a size check, so the required ones must be present before a command is run.
 */
#include "platform/core/Engine.h"
#include "platform/core/ErrorUnit.h"
#include "platform/core/JsonReader.h"
#include "platform/core/OpBinding.h"
#include "platform/core/Schema.h"
#include "tool/CommandInterpreter.h"
#include "tool/CommandText.h"

#include <utility>

using namespace engine;

namespace gametool {

std::string CommandInterpreter::Signal(const Args& a) {
    std::string error;
    GameObject* go = Find(a[0].text, error);
    if (!go)
        return error;
    const std::string& opName = a[1].text;
    std::optional<Json> value;
    if (a.size() == 3) {
        // An unquoted word that is not JSON is a string.
        std::string notJson;
        // Quoting decides the type: an unquoted 5 becomes a number, a quoted 5 stays the string
        // "5", and an unquoted hello fails to parse and becomes a string below.
        if (!a[2].quoted)
            value = ReadJson(a[2].text, notJson, {.comments = false});
        if (!value)
            value = Json(a[2].text);
    }

    // The empty component name and empty argument leave only the operation's name to select by;
    // the value is passed later, in the calls.
    const auto receivers = BoundOp{Ref<GameObject>(go), "", opName, Json()}.Receivers(*go);
    if (receivers.empty()) {
        // The error lists the operations the object does have, as type and operation name, passing
        // over components already being destroyed.
        std::string list;
        for (auto& c : go->components()) {
            if (Engine::IsBeingDestroyed(*c))
                continue;
            const TypeInfo& type = Registry::Of(*c);
            for (const OpInfo& o : type.schema.ops)
                list += (list.empty() ? "" : ", ") + type.name + "." + o.name;
        }
        return "no component of " + go->Path() + " has an operation " + Quoted(opName) +
               (list.empty() ? " (it has no operations)" : " (its operations: " + list + ")");
    }
    // All receivers are checked before any is called, so a missing or unwanted VALUE leaves the
    // object untouched instead of half signalled.
    for (const Ref<Component>& r : receivers) {
        const TypeInfo& type = Registry::Of(*r.get());
        const bool takesArgument = type.schema.FindOp(opName)->takesArgument;
        if (takesArgument && !value)
            return type.name + "." + opName + " needs a VALUE";
        if (!takesArgument && value)
            return type.name + "." + opName + " takes no VALUE";
    }
    // A failing receiver does not stop the later ones; the reasons are gathered and joined with ";
    // ".
    std::string failures;
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (!c)
            continue; // destroyed by an earlier receiver's call
        // One unit each, as a button's bindings are: an error is logged with the path.
        auto why = GuardWithReason(c, "signal " + opName,
                                   [&] { (void)CallOp(*c, opName, value ? &*value : nullptr); });
        if (why)
            failures += (failures.empty() ? "" : "; ") + *why;
    }
    return failures.empty() ? ""
                            : "signal " + opName + " on " + go->Path() + " failed: " + failures;
}

std::string CommandInterpreter::SetActive(const Args& a) {
    std::string error;
    GameObject* go = Find(a[0].text, error);
    if (!go)
        return error;
    // Only these two exact words pass, so the comparison below can take anything but "on" as off.
    if (a[1].text != "on" && a[1].text != "off")
        return "set-active takes on or off, not " + Quoted(a[1].text);
    go->SetActive(a[1].text == "on");
    return "";
}

std::string CommandInterpreter::Place(const Args& a) {
    std::string error;
    GameObject* go = Find(a[0].text, error);
    if (!go)
        return error;
    // Both objects are found before anything moves, so a wrong marker path changes nothing.
    GameObject* marker = Find(a[1].text, error);
    if (!marker)
        return error;
    // Copies world position and rotation, so the two may have different parents; scale and parent
    // stay as they were.
    go->transform().SetPosition(marker->transform().position());
    go->transform().SetRotation(marker->transform().rotation());
    return "";
}

std::string CommandInterpreter::State(const Args& a) {
    if (a.empty()) {
        // The summary is a callback that may not be set; with a path, state works without it.
        if (!stateReport_)
            return "state needs a PATH: no game summary is installed";
        stateReport_(out_);
        return "";
    }
    std::string error;
    GameObject* go = Find(a[0].text, error);
    if (!go)
        return error;
    const Transform& t = go->transform();
    out_ << go->Path() << "\n"
         << "  active: self " << OnOff(go->activeSelf()) << ", in hierarchy "
         << OnOff(go->activeInHierarchy()) << "\n"
         << "  tag: " << go->tag() << ", layer: " << go->layer << "\n"
         << "  position: " << FormatVector(t.position())
         << ", local: " << FormatVector(t.localPosition()) << "\n"
         << "  rotation (degrees): " << FormatVector(t.eulerAngles())
         << ", local: " << FormatVector(t.localEulerAngles()) << "\n"
         << "  scale: " << FormatVector(t.localScale()) << "\n";
    for (auto& c : go->components()) {
        if (Engine::IsBeingDestroyed(*c))
            continue;
        const TypeInfo& type = Registry::Of(*c);
        Json fields = type.schema.WriteFields(type.self(c.get()), WriteContext{});
        // Without this, a float 0.1 widened to double would print as 0.10000000149011612 instead
        // of 0.1.
        TidyFloats(fields);
        out_ << "  " << type.name << " (" << (c->enabled() ? "enabled" : "disabled")
             << "): " << Printable(fields) << "\n";
    }
    return "";
}

std::string CommandInterpreter::Tree(const Args& a) {
    std::vector<std::pair<GameObject*, int>> stack; // object and depth, without recursion
    if (!a.empty()) {
        std::string error;
        GameObject* go = Find(a[0].text, error);
        if (!go)
            return error;
        stack.emplace_back(go, 0);
    } else {
        // Roots are pushed last to first, because the stack hands back the latest entry first and
        // they should print in scene order.
        auto roots = Engine::LiveRoots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (!(*it)->IsBeingDestroyed())
                stack.emplace_back(*it, 0);
    }
    while (!stack.empty()) {
        // A copy, since the entry is popped at once and pushing children may move the stack's
        // storage.
        auto [go, depth] = stack.back();
        stack.pop_back();
        // Two spaces a level, so depth 3 starts at column 6. "(off)" marks an object that is
        // itself switched off, "(inactive parent)" one that is on below something off.
        out_ << std::string(2 * static_cast<std::size_t>(depth), ' ') << go->name
             << (go->activeInHierarchy() ? ""
                 : go->activeSelf()      ? " (inactive parent)"
                                         : " (off)");
        // Doubles as a flag: it starts with a comma only once a component has been printed, which
        // decides below whether a bracket needs closing.
        const char* sep = " [";
        for (auto& c : go->components())
            if (!Engine::IsBeingDestroyed(*c)) {
                out_ << sep << Registry::Of(*c).name;
                sep = ", ";
            }
        out_ << (*sep == ',' ? "]" : "") << "\n";
        // Pushed in reverse for the same reason as the roots: with children A and B, A comes off
        // first and its whole subtree prints before B.
        const auto& children = go->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back(&(*it)->gameObject(), depth + 1);
    }
    return "";
}

} // namespace gametool
