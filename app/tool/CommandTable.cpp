/*
 * Holds the one table that parsing, running and the help text share. Parse matches a line's first
 * word against the names and checks the argument count, Execute calls the row's method, and
 * CommandHelp prints the usage, description and example. A new command therefore needs a row and a
 * method, and also an entry in ActsOnTheScene if it should not wait for the scene to start.
 */
#include "tool/CommandTable.h"
#include "tool/CommandText.h"

#include <algorithm>

using namespace engine;

namespace gametool {

// Built at the first call and not changed afterwards, so the pointers to rows that Parse hands out
// stay valid.
const std::vector<CommandInterpreter::Command>& CommandInterpreter::Commands() {
    using C = CommandInterpreter;
    // A row gives the name, the fewest and most arguments, the usage, the description, the method
    // and an example. The counts leave out the command word itself: drive's 3 to 66 are a path, a
    // speed and 1 to 64 markers, and swipe's 2 or 3 are a path or two pixel numbers, then a
    // direction. Methods index their arguments relying on these bounds, as Load does with a[0].
    // The help lists the rows in this order.
    static const std::vector<Command> commands = {
        {"wait", 1, 1, "wait SECONDS", "run frames for SECONDS of frame time", &C::Wait,
         "wait 2.5"},
        {"frames", 1, 1, "frames N", "run N frames", &C::Frames, "frames 10"},
        {"tap", 1, 1, "tap PATH|LABEL",
         "click the Button of the object at PATH, or the button on screen that reads LABEL",
         &C::Tap, "tap Play   (in Menu; by path: tap /Canvas/MainPanel/Play)"},
        {"type", 2, 64, "type PATH|NAME TEXT",
         "type TEXT into the input field at PATH (or the one on screen named NAME) as a player "
         "would: its text replaced a character at a time, then the edit ended",
         &C::Type, "type NameField Player One   (in Intro, after wait 6)"},
        {"touch", 2, 2, "touch X Y",
         "touch the screen at pixel X, Y (from the bottom left) and lift", &C::TouchAt,
         "touch 540 960"},
        {"swipe", 2, 3, "swipe PATH|X Y DIR",
         "drag a finger from the object's screen point (or pixel X, Y) toward DIR: left, right, "
         "up or down",
         &C::SwipeFrom, "swipe \"/ParkingLevel1(Clone)/Car4\" up   (in Mode2TrafficJam, level 1)"},
        {"load", 1, 1, "load SCENE",
         "load a scene of the build list by name and run its first frame", &C::Load, "load Menu"},
        {"signal", 2, 3, "signal PATH OP [VALUE]",
         "call the named operation OP on every component of PATH that has it", &C::Signal,
         "signal /OnFoot/Man TakeDamage 10   (in FarmerGamePlay)"},
        {"set-active", 2, 2, "set-active PATH on|off", "activate or deactivate an object",
         &C::SetActive, "set-active /UI/PausePanel on   (in FarmerGamePlay)"},
        {"place", 2, 2, "place PATH MARKERPATH",
         "move PATH to the marker's position, then turn it to its rotation", &C::Place,
         "place /OnFoot/Man /Markers/ThirdpersonPosL1   (in FarmerGamePlay)"},
        {"drive", 3, 66, "drive PATH MARKER [MARKER...] SPEED",
         "move PATH to each marker in turn at SPEED units a second of game time, facing its way",
         &C::Drive,
         "drive /Vehicles/Tractor /Level6/Route/FinishLine 12   (in FarmerGamePlay, level 6)"},
        {"tree", 0, 1, "tree [PATH]",
         "list the objects (below PATH, or every one) with their activity and components", &C::Tree,
         "tree /Canvas/MainPanel   (in Menu)"},
        {"state", 0, 1, "state [PATH]",
         "print activity, transform and every component's fields of an object; without PATH, "
         "the game's summary (HUD texts and panels)",
         &C::State, "state /Director   (in FarmerGamePlay)"},
        {"prefs", 0, 0, "prefs", "print every key of the preference store", &C::Prefs, "prefs"},
        {"scene", 0, 0, "scene", "print the active scene", &C::SceneInfo, "scene"},
        {"summary", 0, 0, "summary",
         "print the run's figures so far: levels completed, coins, parking-jam level, adverts "
         "shown, errors logged",
         &C::Summary, "summary"},
        {"timescale", 1, 1, "timescale X", "set the time scale (0 to 100)", &C::TimeScale,
         "timescale 0.5"},
        {"pause", 0, 0, "pause", "send the application pause to every component", &C::Pause,
         "pause"},
        {"resume", 0, 0, "resume", "send the application resume to every component", &C::Resume,
         "resume"},
        {"quit", 0, 0, "quit", "end the run now", &C::Quit, "quit"},
        {"help", 0, 0, "help", "list the commands", &C::Help, "help"},
    };
    return commands;
}

// The text is composed once and kept in a static string, because the caller receives only a view
// of it.
std::string_view CommandInterpreter::CommandHelp() {
    static const std::string text = [] {
        std::string t;
        for (const Command& c : Commands()) {
            std::string usage(c.usage);
            // Pads the usage to 28 characters, which with the two leading spaces starts the
            // descriptions at column 30, where the example lines are indented to as well. The
            // extra 1 keeps a space after a long usage: drive's 35 characters become 36 and push
            // its description to the right.
            usage.resize(std::max<std::size_t>(usage.size() + 1, 28), ' ');
            t += "  " + usage + std::string(c.help) + "\n";
            if (!c.example.empty())
                t += std::string(30, ' ') + "e.g. " + std::string(c.example) + "\n";
        }
        // The limits are put in from their constants, so the help changes with them.
        t +=
            "  PATH is an object path such as /Canvas/MainPanel/Play, active or not; tree lists\n"
            "  them. An example marked (in SCENE) works in that scene: play on to it, or start\n"
            "  there with --scene SCENE (and --level N for a level), after the commands it names.\n"
            "  Frame time is game time at time scale 1; waits end even while the time scale is\n"
            "  0. SECONDS is 0\n  to " +
            std::to_string(kMaxWaitSeconds) + ", N 0 to " + std::to_string(kMaxFrames) +
            ". VALUE is a number, true, false or a (quoted) string for an\n"
            "  operation that takes one.\n";
        return t;
    }();
    return text;
}

// Takes arguments it does not use because the table holds every command as the same kind of method
// pointer.
std::string CommandInterpreter::Help(const Args&) {
    out_ << CommandHelp();
    return "";
}

} // namespace gametool
