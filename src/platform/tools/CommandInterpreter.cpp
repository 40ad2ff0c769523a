/*
 * Turns a line of text into a command, checks its word count against a table and runs the member
 * function the table names, stepping the game loop as far as that command needs. Parse leaves the
 * game alone, so Check can vet a line without running it; Execute first lets the scene settle,
 * then runs the command. A command reports failure by returning non-empty text, while a frame that
 * could not be run is recorded apart, in limitHit_, which Execute turns into a status. Commands
 * that take an object path resolve it through Find, which treats objects awaiting destruction as
 * absent. Listings go to out_ and errors to err_.
 */
#include "platform/tools/CommandInterpreter.h"

#include "platform/core/EngineAccess.h"
#include "platform/core/ErrorUnit.h"
#include "platform/core/HandlerOrder.h"
#include "platform/core/JsonReader.h"
#include "platform/core/ObjectTable.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Schema.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/tools/LogPrinter.h"
#include "platform/tools/ScreenView.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace engine::tools {

namespace {

using Token = CommandInterpreter::Token;

// Splits a line into words; double quotes hold a word with spaces, '#' at a word's start begins
// a comment. Returns an error for an unclosed quote; `end` is where the command text ends.
std::string Tokenize(std::string_view line, std::vector<Token>& out, std::size_t& end) {
    std::size_t i = 0;
    // Stays at the end of the last complete word, so trailing blanks and a comment are left out of
    // the command text. After an unclosed quote it still marks the word before the quote.
    end = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '#')
            break;
        Token t;
        if (line[i] == '"') {
            auto close = line.find('"', i + 1);
            if (close == std::string_view::npos)
                return "unclosed quote";
            // Quotes have no escapes, so a quoted word cannot contain a double quote. The closing
            // quote ends the word even without a space after it: "ab"cd gives ab and cd. A quote
            // inside an unquoted word is an ordinary character.
            t = {std::string(line.substr(i + 1, close - i - 1)), true};
            i = close + 1;
        } else {
            std::size_t wordEnd = i;
            while (wordEnd < line.size() &&
                   !std::isspace(static_cast<unsigned char>(line[wordEnd])))
                ++wordEnd;
            t.text = std::string(line.substr(i, wordEnd - i));
            i = wordEnd;
        }
        out.push_back(std::move(t));
        end = i;
    }
    return "";
}

std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    // from_chars stops at the first character it cannot use, so the whole word counts as a number
    // only when end reaches its last character: 2.5 passes, 2.5s does not. The words inf and nan
    // do parse, which is why finiteness is tested too.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatFloat(float f) {
    char text[32];
    // Without a precision to_chars writes the shortest text that reads back as the same float,
    // such as 0.1, and that always fits in 32 characters. The result has no terminating zero, so
    // the string is built from end.
    auto [end, ec] = std::to_chars(text, text + sizeof text, f);
    return std::string(text, end);
}

std::string FormatVector(Vector3 v) {
    std::string out = "(";
    out.append(FormatFloat(v.x)).append(", ").append(FormatFloat(v.y)).append(", ");
    return out.append(FormatFloat(v.z)).append(")");
}

// Field values written from floats print as the float's shortest form, not the double's.
void TidyFloats(Json& j) {
    if (j.is_number_float()) {
        // The float 0.1 held as a double would print as 0.10000000149011612. When the cast to
        // float loses nothing, the value is swapped for the double nearest to the short text, here
        // 0.1. A number that needs double precision is kept. The swap changes the value slightly,
        // so it suits printing only.
        double d = j.get<double>();
        auto f = static_cast<float>(d);
        if (static_cast<double>(f) == d)
            j = std::strtod(FormatFloat(f).c_str(), nullptr);
        return;
    }
    if (j.is_structured())
        for (auto& item : j)
            TidyFloats(item);
}

std::string Printable(const Json& j) {
    // The replace handler puts a substitute character in place of invalid UTF-8; with the default
    // handler dump would throw on such text.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Words come from the user and may be of any length.
std::string Quoted(const std::string& s) {
    // Going through a JSON string escapes quotes, line breaks and control characters, so a message
    // that repeats user input stays on one line.
    return Printable(Json(Excerpt(s)));
}

// A command's number out of its range, saying the range.
std::string NeedsUpTo(std::string_view command, std::string_view what, double max,
                      const std::string& word) {
    return std::string(command) + " needs " + std::string(what) + " from 0 to " +
           FormatFloat(static_cast<float>(max)) + "; not " + Quoted(word);
}

// An hour of game time at most, in a wait or in 20 ms frames: longer is a typo, and would run
// for ever to the person who typed it.
constexpr int kMaxWaitSeconds = 3600;
constexpr long long kMaxFrames = 180'000;

// The words from `first` on, as one text with a space between words.
std::string JoinWords(const std::vector<Token>& words, std::size_t first) {
    std::string text;
    // The gaps between words were dropped by the tokenizer, so several spaces typed between
    // unquoted words come back as one. Spaces inside a quoted word are kept.
    for (std::size_t i = first; i < words.size(); ++i)
        text += (i == first ? "" : " ") + words[i].text;
    return text;
}

// Commands that only run time or change settings: any other waits for the scene to start.
bool ActsOnTheScene(std::string_view command) {
    // A command missing from this list is taken to act on the scene. Forgetting to add a new one
    // therefore costs some frames of settling, rather than letting it meet a scene that has not
    // started.
    static constexpr std::string_view timeOnly[] = {"wait",      "frames", "load",
                                                    "timescale", "quit",   "help"};
    return std::find(std::begin(timeOnly), std::end(timeOnly), command) == std::end(timeOnly);
}

// Faster than any car: a typo such as 10000 instead of 10 is refused.
constexpr double kMaxDriveSpeed = 1000.0;
// Sixty seconds counted in the frames' unscaled time, so it passes as fast as the loop steps
// frames and not by the wall clock.
constexpr std::int64_t kMaxDriveStallUs = 60'000'000;
// Farther than a drive's rounding: something else moved the car.
constexpr float kDriveMovedBy = 1e-3f;

// A car whose controller has its engine running; objects without one are pushed along as they are.
bool EngineRunning(const GameObject& go) {
    // False both without a controller and with the engine off. DriveTo therefore compares the
    // answer with the one it got at the start instead of taking false alone as a reason to stop.
    auto* car = go.GetComponent<CarController>();
    return car && car->engineRunning;
}

std::string OnOff(bool b) {
    return b ? "on" : "off";
}

} // namespace

// One row of the command table. minArgs and maxArgs count the words after the command's name, and
// Parse enforces them before run is called, so a command may index its first minArgs words without
// a test of its own.
struct CommandInterpreter::Command {
    std::string_view name;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string_view usage;
    std::string_view help;
    std::string (CommandInterpreter::*run)(const Args&);
    std::string_view example = {};
};

const std::vector<CommandInterpreter::Command>& CommandInterpreter::Commands() {
    using C = CommandInterpreter;
    // Built on the first call and never changed afterwards, so the element pointer that Parse
    // stores in Parsed::command stays valid. Help lists the commands in this order. The 66 words
    // of drive are the path, up to 64 markers and the speed.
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

std::string_view CommandInterpreter::CommandHelp() {
    // Kept in a static because the function returns a view, which needs text that outlives the
    // call.
    static const std::string text = [] {
        std::string t;
        for (const Command& c : Commands()) {
            std::string usage(c.usage);
            // Pads the usage to 28 columns, which with the indent of two starts the help at column
            // 30, where the example lines start too. A usage of 28 characters or more gets one
            // space instead, so the two texts never touch.
            usage.resize(std::max<std::size_t>(usage.size() + 1, 28), ' ');
            t += "  " + usage + std::string(c.help) + "\n";
            if (!c.example.empty())
                t += std::string(30, ' ') + "e.g. " + std::string(c.example) + "\n";
        }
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

CommandInterpreter::CommandInterpreter(GameLoop& loop, std::ostream& out, std::ostream& err)
    : loop_(loop), out_(out), err_(err) {}

// Has three outcomes: an error, a command with its words, or neither for a blank or comment-only
// line. Execute relies on the third to accept such a line without running a frame.
CommandInterpreter::Parsed CommandInterpreter::Parse(std::string_view line) {
    Parsed p;
    std::size_t end = 0;
    Args words;
    p.error = Tokenize(line, words, end);
    // Set before the first return, so that Execute can echo the line even when it is refused.
    p.text = line.substr(0, end);
    if (!p.error.empty() || words.empty())
        return p;
    auto& commands = Commands();
    auto it = std::find_if(commands.begin(), commands.end(),
                           [&](const Command& c) { return c.name == words[0].text; });
    if (it == commands.end()) {
        p.error = "unknown command " + Quoted(words[0].text) + " (try help)";
        return p;
    }
    p.args.assign(words.begin() + 1, words.end());
    // A label read off the screen may hold spaces: tap Level 1.
    if (it->name == "tap" && p.args.size() > 1 && !p.args[0].text.starts_with("/"))
        p.args = {Token{JoinWords(p.args, 0), true}};
    // A tap whose first word starts with '/' was not joined above, so stray words after a path
    // still end here as too many.
    if (p.args.size() < it->minArgs || p.args.size() > it->maxArgs) {
        // The hint about quotes is given only where quoting could help: it is left out when words
        // are missing and for commands that take none, such as quit.
        const bool tooMany = p.args.size() > it->maxArgs && it->maxArgs > 0;
        p.error = "usage: " + std::string(it->usage) +
                  (tooMany ? " (quote a word that holds spaces)" : std::string());
        return p;
    }
    p.command = &*it;
    return p;
}

// Finds what can be known without the game: a bad quote, an unknown command or a wrong number of
// words. The words themselves are judged only on execution, so "wait abc" passes here and fails
// there.
std::string CommandInterpreter::Check(std::string_view line) {
    return Parse(line).error;
}

CommandInterpreter::Status CommandInterpreter::Execute(std::string_view line,
                                                       std::string_view source, int lineNumber) {
    const Parsed parsed = Parse(line);
    // Echoed before the error is reported, so the output shows the line ahead of its failure.
    if (echo_ && !parsed.text.empty())
        out_ << Stamp(Time::ClockUs()) << " > " << parsed.text << '\n';
    if (!parsed.error.empty()) {
        Fail(source, lineNumber, parsed.error);
        return Status::Failed;
    }
    if (!parsed.command)
        return Status::Ok;
    const Command* it = parsed.command;
    const Args& args = parsed.args;
    // Settling may run frames before the command does. It fails only when a frame could not be
    // run, and then the command is skipped and the status tells a requested quit from a reached
    // limit.
    if (ActsOnTheScene(it->name) && !Settle(true))
        return Application::quitRequested() ? Status::Quit : Status::LimitReached;
    // Taken after settling, so that only frames the command itself ran lead to the second Settle
    // below. A command that ran none, such as tree, leaves the clock where it was.
    const long long framesBefore = loop_.frames();
    std::string error;
    try {
        // An exception becomes the command's error text, so a command that throws is counted and
        // reported like any other failure and the lines after it can still run.
        error = (this->*(it->run))(args);
    } catch (const std::exception& e) {
        error = std::string(it->name) + " failed: " + e.what();
    } catch (...) {
        error = std::string(it->name) + " failed: unknown exception";
    }
    // A wait that ended on a load runs on through the new scene's first frame.
    if (loop_.frames() != framesBefore)
        Settle(false);
    // An error is looked at before a quit or a reached limit, so a line that met both comes back
    // as Failed.
    if (!error.empty()) {
        Fail(source, lineNumber, error);
        return Status::Failed;
    }
    if (quit_ || Application::quitRequested())
        return Status::Quit;
    return limitHit_ ? Status::LimitReached : Status::Ok;
}

// Runs lines until the input ends, a quit or the limit. With a prompt the lines come from a
// person, which changes the echo, the resync and the view printed after each line.
CommandInterpreter::Status CommandInterpreter::Run(std::istream& in, std::string_view source,
                                                   bool prompt) {
    std::string line;
    Status status = Status::Ok;
    for (int number = 1;; ++number) {
        if (prompt)
            out_ << "> " << std::flush;
        if (!std::getline(in, line))
            break;
        if (prompt)
            loop_.Resync();
        // A typed line can already be seen at the prompt, so only the lines of a script are
        // echoed. The flag is lowered right after, so that a later Execute call from elsewhere
        // stays silent.
        echo_ = !prompt;
        status = Execute(line, source, number);
        echo_ = false;
        if (prompt && viewReport_ && status != Status::Quit) {
            // The screen shows what the line did: a scene load it started has run.
            Settle(true);
            viewReport_(out_);
        }
        if (status == Status::LimitReached)
            out_ << source << ":" << number
                 << ": the game-time limit is reached; the run ends here\n";
        // A failed line does not end the loop: Fail has already counted it, and the next line is
        // read.
        if (status == Status::Quit || status == Status::LimitReached)
            return status;
    }
    if (prompt)
        out_ << '\n';
    // The end of the input is Ok even when lines failed on the way; those show in failures_, not
    // in this status.
    return Status::Ok;
}

void CommandInterpreter::Fail(std::string_view source, int lineNumber, const std::string& message) {
    ++failures_;
    // Flushed first so that, when both streams go to one terminal, the error appears after the
    // output that led to it.
    out_.flush();
    err_ << source << ":" << lineNumber << ": error: " << message << std::endl;
}

// Returns null with error filled in, or the object with error untouched. A path needs a slash and
// at least one more character, so "/" alone is refused.
GameObject* CommandInterpreter::Find(const std::string& path, std::string& error) const {
    if (!path.starts_with("/") || path.size() < 2) {
        error = "an object path starts with '/', as in /Canvas/Play; not " + Quoted(path);
        return nullptr;
    }
    GameObject* go = ObjectTable::FindByPath(path);
    // The table can still hold an object that is marked for destruction. It is reported as absent,
    // so no command acts on something about to vanish.
    if (!go || EngineAccess::State(*go).destroyPending) {
        error = "no object at " + Quoted(path);
        return nullptr;
    }
    return go;
}

bool CommandInterpreter::Step() {
    if (loop_.StepFrame())
        return true;
    // Execute tests for a quit before it reads this flag, so a frame refused after a quit request
    // still ends the line as Quit and not as the limit.
    limitHit_ = true;
    return false;
}

// Steps frames until the active scene has started; with requestedLoads it also waits until no load
// is pending. False means that a frame could not be run.
bool CommandInterpreter::Settle(bool requestedLoads) {
    // A load is carried out at the end of a frame and the new scene starts up in the next. A
    // chain of scenes that each load the next at once ends the wait after a second.
    for (int i = 0; i < kMaxSettleFrames; ++i) {
        if (loop_.SceneStarted() && !(requestedLoads && SceneManager::PendingLoad()))
            return true;
        if (!Step())
            return false;
    }
    // Running out of settle frames still counts as success: the command then acts on whichever
    // scene the chain has reached, instead of waiting without end.
    return true;
}

bool CommandInterpreter::RunFor(std::int64_t us) {
    // Measured on the real clock, which moves on even at time scale 0. The wait ends with the
    // first frame that reaches the target, so 0.03 s in frames of 20 ms takes two frames, and a
    // wait of 0 takes none.
    const std::int64_t target = Time::RealClockUs() + us;
    while (Time::RealClockUs() < target) {
        if (!loop_.StepFrame()) {
            limitHit_ = true;
            return false;
        }
    }
    return true;
}

std::string CommandInterpreter::Wait(const Args& a) {
    auto seconds = ParseNumber(a[0].text);
    if (!seconds || *seconds < 0 || *seconds > kMaxWaitSeconds)
        return NeedsUpTo("wait", "a number of seconds", kMaxWaitSeconds, a[0].text);
    // The result can be dropped because RunFor records a refused frame in limitHit_, which Execute
    // reads. Reaching the limit is a status, not an error of this command.
    RunFor(SecondsToUs(*seconds));
    return "";
}

std::string CommandInterpreter::Frames(const Args& a) {
    long long n = 0;
    const std::string& t = a[0].text;
    // Parsing as an integer stops at a decimal point, so 2.5 fails the test on end, and a number
    // too large for the type sets ec instead of wrapping round.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || n < 0 || n > kMaxFrames)
        return NeedsUpTo("frames", "a whole number", static_cast<double>(kMaxFrames), t);
    for (long long i = 0; i < n; ++i)
        if (!loop_.StepFrame()) {
            limitHit_ = true;
            break;
        }
    return "";
}

namespace {

// A button named by its label, as a player sees it on screen.
GameObject* ButtonByLabel(const std::string& label, std::string& error) {
    auto found = ButtonsLabelled(label);
    // Only a single match is clicked. When several buttons read the same, the error lists their
    // paths, so that the next line can name one of them.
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
    // The order matters: the null test has to precede the call to enabled. An object that is
    // active itself but not in the hierarchy must have an inactive parent, which the message then
    // points out.
    if (!c)
        return path + " has no " + type;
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
    // The leading slash alone decides, so a label or name that starts with one can only be reached
    // through the object's path.
    return word.starts_with("/") ? Find(word, error) : byName(word, error);
}

std::string CommandInterpreter::Tap(const Args& a) {
    std::string error;
    GameObject* go = FindOnScreen(a[0].text, ButtonByLabel, error);
    if (!go)
        return error;
    auto* button = go->GetComponent<Button>();
    if (std::string why = Unreachable(*go, button, "Button", "clicked"); !why.empty())
        return why;
    if (!button->interactable)
        return "the Button of " + go->Path() + " is not interactable";
    // Clicks the component directly: no touch is queued and no frame is run here. TouchAt is the
    // command that goes through the input queue.
    button->Click();
    return "";
}

namespace {

// The input field on screen whose object is named `name` (case-insensitive).
GameObject* FieldByName(const std::string& name, std::string& error) {
    // Compares byte by byte after lowering each one. The casts are needed because tolower is
    // undefined for negative values, which a plain char may hold for bytes outside ASCII.
    auto same = [&name](const std::string& other) {
        return std::equal(name.begin(), name.end(), other.begin(), other.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
        });
    };
    std::vector<GameObject*> found;
    std::vector<GameObject*> stack = ObjectTable::AllRoots();
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Skipping an inactive object skips everything below it as well, which loses nothing,
        // since no child of it can be active in the hierarchy. A disabled field on an active
        // object is still found, and Unreachable then says why it cannot be typed into.
        if (!go->activeInHierarchy() || EngineAccess::State(*go).destroyPending)
            continue;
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
    // An end is a position whose next byte does not continue a character, that is, does not have
    // the bits 10 on top. For the bytes 61 C3 A9 the ends are 1 and 3: position 2 is passed over
    // because A9 continues C3. Empty text has no ends.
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
    // Copied now, because the messages below need the path when the object may no longer exist.
    const std::string path = go->Path();
    const Ref<InputField> field(go->GetComponent<InputField>());
    if (std::string why = Unreachable(*go, field.get(), "InputField", "typed into"); !why.empty())
        return why;
    // The field's handlers may take it away while the player types.
    auto gone = [&field] {
        return !field || !field->enabled() || !field->gameObject().activeInHierarchy();
    };
    const std::string text = JoinWords(a, 1);
    // Typing abc sets the field to empty, a, ab and abc in turn, so its handlers see each stage.
    // Cutting only at character ends keeps a character of several bytes from being shown in
    // halves.
    field->SetText("");
    for (std::size_t end : CharacterEnds(text)) {
        if (gone())
            return "the InputField of " + path + " went away while the text was typed";
        field->SetText(text.substr(0, end));
    }
    // Tested again because the last change, or the clearing when there is no text to type, may
    // itself have removed the field.
    if (gone())
        return "the InputField of " + path + " went away before the edit ended";
    field->EndEdit();
    return "";
}

// Frames until every queued touch change has been seen.
void CommandInterpreter::PlayTouches() {
    while (Input::HasQueuedChanges())
        if (!loop_.StepFrame()) {
            limitHit_ = true;
            return;
        }
}

// Reads the words at first and first + 1 as pixels. On an error the message is returned and at
// keeps its value.
std::string CommandInterpreter::ScreenPoint(const Args& a, std::size_t first, Vector3& at) const {
    auto x = ParseNumber(a[first].text);
    auto y = first + 1 < a.size() ? ParseNumber(a[first + 1].text) : std::nullopt;
    if (!x || !y)
        return "a screen point is two numbers of pixels, X and Y; not " + Quoted(a[first].text) +
               (first + 1 < a.size() ? " " + Quoted(a[first + 1].text) : std::string());
    at = {static_cast<float>(*x), static_cast<float>(*y), 0};
    return "";
}

std::string CommandInterpreter::TouchAt(const Args& a) {
    Vector3 at;
    if (std::string error = ScreenPoint(a, 0, at); !error.empty())
        return error;
    Input::QueueTap(0, at);
    // A queued touch does nothing until frames consume it, so the command plays them out before it
    // returns and the next line meets the result.
    PlayTouches();
    return "";
}

std::string CommandInterpreter::SwipeFrom(const Args& a) {
    static const std::pair<std::string_view, Vector3> directions[] = {
        {"left", {-1, 0, 0}}, {"right", {1, 0, 0}}, {"up", {0, 1, 0}}, {"down", {0, -1, 0}}};
    const std::string& name = a.back().text;
    auto dir = std::find_if(std::begin(directions), std::end(directions),
                            [&](const auto& d) { return d.first == name; });
    if (dir == std::end(directions))
        return "swipe goes left, right, up or down, not " + Quoted(name);
    Vector3 from;
    // The direction is the last word, so the count tells the two forms apart: three words are X, Y
    // and DIR, two are PATH and DIR.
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
        // Pixels run from 0 to one below the width and height, so a point exactly at the width is
        // already off the screen. z serves only this test and is then set to 0, as it is for a
        // point typed in pixels.
        if (from.z <= 0 || from.x < 0 || from.y < 0 || from.x >= Screen::width() ||
            from.y >= Screen::height())
            return go->Path() + " is not on the screen";
        from.z = 0;
    }
    Input::QueueDrag(0, from, from + dir->second * kSwipePixels, kSwipeMoves);
    PlayTouches();
    return "";
}

std::string CommandInterpreter::Load(const Args& a) {
    const auto& list = SceneManager::BuildList();
    // Checked before anything is requested, so a misspelt name leaves the current scene running.
    if (std::find(list.begin(), list.end(), a[0].text) == list.end())
        return "no scene " + Quoted(a[0].text) + " in the build list";
    SceneManager::LoadScene(a[0].text);
    // Has to wait for requested loads: the old scene has already started, so without the flag
    // Settle could return at once with the load still pending.
    Settle(true);
    return "";
}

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
        // An unquoted 10 becomes a number and an unquoted true a boolean, while "10" in quotes
        // skips this step and stays a string. The parser's message is dropped, because failing
        // here only means that the word is taken as text.
        if (!a[2].quoted)
            value = ReadJson(a[2].text, notJson, {.comments = false});
        if (!value)
            value = Json(a[2].text);
    }

    // Receivers are gathered in full before the first call. A component that disagrees about VALUE
    // thus refuses the whole command while nothing has run yet, instead of leaving it half done.
    std::vector<Component*> receivers;
    std::vector<std::string> available;
    for (auto& c : go->components()) {
        if (EngineAccess::State(*c).destroyPending)
            continue;
        const TypeInfo& type = Registry::Of(*c);
        const OpInfo* op = type.schema.FindOp(opName);
        // Collected from every live component, matching or not, for the message that lists what
        // the object does offer.
        for (const OpInfo& o : type.schema.ops)
            available.push_back(type.name + "." + o.name);
        if (!op)
            continue;
        if (op->takesArgument && !value)
            return type.name + "." + opName + " needs a VALUE";
        if (!op->takesArgument && value)
            return type.name + "." + opName + " takes no VALUE";
        receivers.push_back(c.get());
    }
    if (receivers.empty()) {
        std::string list;
        for (const auto& name : available)
            list += (list.empty() ? "" : ", ") + name;
        return "no component of " + go->Path() + " has an operation " + Quoted(opName) +
               (list.empty() ? " (it has no operations)" : " (its operations: " + list + ")");
    }
    // A failing receiver does not keep the others from being called; the reasons are joined and
    // returned together at the end.
    std::string failures;
    for (Component* c : receivers) {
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
    // Any other word is refused rather than read as off, so a typo cannot hide an object.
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
    GameObject* marker = Find(a[1].text, error);
    if (!marker)
        return error;
    // Uses world position and rotation, so object and marker may have different parents. The scale
    // is left as it is.
    go->transform().SetPosition(marker->transform().position());
    go->transform().SetRotation(marker->transform().rotation());
    return "";
}

std::string CommandInterpreter::Drive(const Args& a) {
    auto speed = ParseNumber(a.back().text);
    // The last word is always read as the speed, so leaving it out makes a marker's path fail here
    // before anything has moved.
    if (!speed || *speed <= 0 || *speed > kMaxDriveSpeed)
        return "drive needs a speed above 0 (units a second) as its last word; not " +
               Quoted(a.back().text);
    std::string error;
    GameObject* go = Find(a[0].text, error);
    if (!go)
        return error;
    // Every marker is looked up before the first leg, so a wrong path at the end of the list
    // leaves the object where it stands. They are held as Ref because the frames run by a leg may
    // destroy them.
    std::vector<Ref<GameObject>> markers;
    for (std::size_t i = 1; i + 1 < a.size(); ++i) {
        GameObject* marker = Find(a[i].text, error);
        if (!marker)
            return error;
        markers.emplace_back(marker);
    }
    const Ref<GameObject> car(go);
    const std::string path = go->Path();
    // A leg cut short by the limit returns no reason, so limitHit_ is what keeps the next leg from
    // starting.
    for (std::size_t i = 0; i < markers.size() && !limitHit_; ++i) {
        DriveEnd end = DriveTo(car, markers[i], *speed);
        if (end.why.empty())
            continue;
        // Marker i is word i + 1, since word 0 is the path of the driven object.
        std::string text = path + " stopped on the way to " + a[i + 1].text + ": " + end.why;
        if (end.failed)
            return "drive: " + text;
        // Being stopped by the game, such as by a killed engine, may be what the script was after.
        // It is printed and the remaining markers are dropped, but the command succeeds; only an
        // end marked as failed counts as an error.
        out_ << "drive: " << text << "\n";
        return "";
    }
    return "";
}

// Moves the car along a straight line, one step after each frame, until it reaches the marker or
// something takes the car or marker away. An empty reason means arrival or the limit, which Drive
// tells apart through limitHit_.
CommandInterpreter::DriveEnd CommandInterpreter::DriveTo(const Ref<GameObject>& car,
                                                         const Ref<GameObject>& marker,
                                                         double speed) {
    const bool hadEngine = EngineRunning(*car);
    // Gives an empty text while the leg can go on. The car is tested for null first because the
    // later tests dereference it. The engine counts only if it ran at the start, so an object
    // without one is never stopped for it.
    auto takenAway = [&]() -> std::string {
        if (!car || car->IsBeingDestroyed())
            return "it is gone";
        if (!car->activeInHierarchy())
            return "it is inactive";
        if (hadEngine && !EngineRunning(*car))
            return "its engine was killed";
        if (!marker || marker->IsBeingDestroyed())
            return "the marker is gone";
        return "";
    };
    // The leg runs from where the car stands; when the game moves the car (a finish snapping it
    // onto its trigger), the leg starts again from there.
    Vector3 start;
    Vector3 target;
    Vector3 placed;
    std::int64_t legUs = 0;
    std::int64_t stalledUs = 0;
    bool newLeg = true;
    while (true) {
        if (std::string why = takenAway(); !why.empty())
            return {why, false};
        Transform& t = car->transform();
        // Comparing the position with the one last written shows whether something else moved the
        // car. The marker is read only here, so one that moves during a leg is followed only if a
        // new leg begins.
        if (newLeg || Vector3::Distance(t.position(), placed) > kDriveMovedBy) {
            start = placed = t.position();
            target = marker->transform().position();
            legUs = 0;
            newLeg = false;
        }
        const Vector3 way = target - start;
        const double length = way.magnitude();
        // The place is worked out from the start of the leg and its total time, not added up frame
        // by frame, so rounding does not gather. At speed 10 over a length of 25, half a second
        // gives 5 units, a fifth of the way.
        const double travelled = speed * (static_cast<double>(legUs) / 1e6);
        // Tested before a frame is run, so a car already at the marker arrives without one. It
        // also means that length is above zero wherever it divides below.
        if (travelled >= length)
            return {};
        if (!loop_.StepFrame()) {
            limitHit_ = true;
            return {};
        }
        // The frame has run game code, so everything is tested again before the car is touched.
        if (std::string why = takenAway(); !why.empty())
            return {why, false};
        // Time scale 0 moves nothing: give up rather than wait for ever.
        stalledUs = Time::DeltaUs() > 0 ? 0 : stalledUs + SecondsToUs(Time::unscaledDeltaTime);
        // A single frame with scaled time sets the count back to zero, so only an unbroken
        // standstill gets here. In frames of 20 ms that takes 3,001 of them, since exactly sixty
        // seconds is still allowed.
        if (stalledUs > kMaxDriveStallUs)
            return {"the time scale has held it still for " +
                        std::to_string(kMaxDriveStallUs / 1'000'000) + " s",
                    true};
        // The game moved the car during this frame. Its new place is kept, and the test at the top
        // of the loop then starts a fresh leg from there.
        if (Vector3::Distance(car->transform().position(), placed) > kDriveMovedBy)
            continue;
        legUs += Time::DeltaUs();
        const double now = speed * (static_cast<double>(legUs) / 1e6);
        // The last step lands exactly on the target instead of overshooting it by part of a frame.
        placed = now >= length ? target : start + way * static_cast<float>(now / length);
        car->transform().SetPosition(placed);
        // A way that goes straight up or down has no heading, so the car keeps the rotation it
        // had.
        if (way.x != 0.0f || way.z != 0.0f)
            car->transform().SetRotation(Quaternion::LookRotation(way));
    }
}

std::string CommandInterpreter::State(const Args& a) {
    if (a.empty()) {
        // The summary comes from a callback that the program may not have set; without one the
        // command fails with a reason instead of printing nothing.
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
        if (EngineAccess::State(*c).destroyPending)
            continue;
        const TypeInfo& type = Registry::Of(*c);
        // The fields are written through the component's schema, so the listing shows what the
        // schema knows. They are tidied before printing, so that floats appear in their short
        // form.
        Json fields = type.schema.WriteFields(type.self(c.get()), WriteContext{});
        TidyFloats(fields);
        out_ << "  " << type.name << " (" << (c->enabled() ? "enabled" : "disabled")
             << "): " << Printable(fields) << "\n";
    }
    return "";
}

std::string CommandInterpreter::Prefs(const Args&) {
    auto entries = PrefsStore::Dump();
    out_ << "prefs: " << entries.size() << (entries.size() == 1 ? " key" : " keys") << "\n";
    for (const auto& e : entries) {
        // Keys and string values pass through Quoted, which escapes line breaks, so every entry
        // keeps to one line.
        out_ << "  " << Quoted(e.key) << " ";
        switch (e.type) {
        case PrefsStore::Entry::Type::Int:
            out_ << "(int) = " << e.i;
            break;
        case PrefsStore::Entry::Type::Float:
            out_ << "(float) = " << FormatFloat(e.f);
            break;
        case PrefsStore::Entry::Type::String:
            out_ << "(string) = " << Quoted(e.s);
            break;
        }
        out_ << "\n";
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
        auto roots = ObjectTable::AllRoots();
        // Pushed in reverse because the stack hands back the last one first: roots A and B are
        // pushed as B, A, and A is printed with all below it before B. The children further down
        // are pushed the same way.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (!EngineAccess::State(**it).dormant && !EngineAccess::State(**it).destroyPending)
                stack.emplace_back(*it, 0);
    }
    while (!stack.empty()) {
        auto [go, depth] = stack.back();
        stack.pop_back();
        out_ << std::string(2 * static_cast<std::size_t>(depth), ' ') << go->name
             << (go->activeInHierarchy() ? ""
                 : go->activeSelf()      ? " (inactive parent)"
                                         : " (off)");
        // Also records whether a component was printed: it begins with a comma only after the
        // first one, and the closing bracket depends on that. An object without components gets no
        // brackets at all.
        const char* sep = " [";
        for (auto& c : go->components())
            if (!EngineAccess::State(*c).destroyPending) {
                out_ << sep << Registry::Of(*c).name;
                sep = ", ";
            }
        out_ << (*sep == ',' ? "]" : "") << "\n";
        const auto& children = go->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back(&(*it)->gameObject(), depth + 1);
    }
    return "";
}

std::string CommandInterpreter::SceneInfo(const Args&) {
    out_ << "scene: " << DescribeActiveScene() << "\n";
    return "";
}

std::string CommandInterpreter::Summary(const Args&) {
    if (!summaryReport_)
        return "summary: no run summary is installed";
    summaryReport_(out_);
    return "";
}

std::string CommandInterpreter::TimeScale(const Args& a) {
    auto scale = ParseNumber(a[0].text);
    if (!scale || *scale < 0 || *scale > Time::kMaxTimeScale)
        return NeedsUpTo("timescale", "a number", Time::kMaxTimeScale, a[0].text);
    // Only stores the value. BeginFrame reads it at the start of the next frame, so the frame
    // already finished keeps the scale it ran at.
    Time::timeScale = static_cast<float>(*scale);
    return "";
}

std::string CommandInterpreter::Pause(const Args&) {
    // This command only sends the notice and sets no time scale itself; use timescale 0 to hold
    // scaled time still.
    HandlerOrder::SendApplicationPause(true);
    return "";
}

std::string CommandInterpreter::Resume(const Args&) {
    HandlerOrder::SendApplicationPause(false);
    return "";
}

std::string CommandInterpreter::Quit(const Args&) {
    // Only raises the flag; Execute reads it once the command has returned and answers with Quit,
    // on which Run stops reading.
    quit_ = true;
    return "";
}

std::string CommandInterpreter::Help(const Args&) {
    out_ << CommandHelp();
    return "";
}

} // namespace engine::tools
