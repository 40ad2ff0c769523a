/*
 * Runs commands against the game loop and reduces each line to a Status. Run reads the lines and
 * passes them to Execute, which parses one, lets a scene that is still starting get its first
 * frame, calls the command's method and then weighs its error text, a quit and the limit. Step,
 * Settle and RunFor advance the frames and note a refused frame in limitHit_, which Execute reads
 * after the command. A failed line is counted and the run goes on; Quit and LimitReached end it.
 */
#include "tool/CommandInterpreter.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "tool/CommandTable.h"
#include "tool/CommandText.h"
#include "tool/LogPrinter.h"

#include <algorithm>

using namespace engine;

namespace gametool {

namespace {

// Commands that only run time or change settings: any other waits for the scene to start.
bool ActsOnTheScene(std::string_view command) {
    // A command missing from this list is taken to act on the scene, so a new one that merely runs
    // time or changes a setting has to be added here.
    static constexpr std::string_view timeOnly[] = {"wait",      "frames", "load",
                                                    "timescale", "quit",   "help"};
    return std::find(std::begin(timeOnly), std::end(timeOnly), command) == std::end(timeOnly);
}

} // namespace

CommandInterpreter::CommandInterpreter(GameLoop& loop, std::ostream& out, std::ostream& err)
    : loop_(loop), out_(out), err_(err) {}

CommandInterpreter::Status CommandInterpreter::Execute(std::string_view line,
                                                       std::string_view source, int lineNumber) {
    const Parsed parsed = Parse(line);
    // Echoed before the command runs, so the stamp is the time at which it began. Blank and
    // comment lines have no text and are not echoed.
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
    // Settle fails when the loop runs no more frames, and the command is then dropped. A quit is
    // asked about first because Step sets limitHit_ for every refused frame.
    if (ActsOnTheScene(it->name) && !Settle(true))
        return Application::quitRequested() ? Status::Quit : Status::LimitReached;
    const long long framesBefore = loop_.frames();
    std::string error;
    // An exception becomes this line's error, so one bad command does not end the script.
    try {
        error = (this->*(it->run))(args);
    } catch (const std::exception& e) {
        error = std::string(it->name) + " failed: " + e.what();
    } catch (...) {
        error = std::string(it->name) + " failed: unknown exception";
    }
    // A wait that ended on a load runs on through the new scene's first frame.
    if (loop_.frames() != framesBefore)
        Settle(false);
    // An error outranks a quit or a limit reached by the same line.
    if (!error.empty()) {
        Fail(source, lineNumber, error);
        return Status::Failed;
    }
    if (quit_ || Application::quitRequested())
        return Status::Quit;
    return limitHit_ ? Status::LimitReached : Status::Ok;
}

CommandInterpreter::Status CommandInterpreter::Run(std::istream& in, std::string_view source,
                                                   bool prompt) {
    std::string line;
    Status status = Status::Ok;
    for (int number = 1;; ++number) {
        if (prompt)
            out_ << "> " << std::flush;
        if (!std::getline(in, line))
            break;
        // The read may have blocked for as long as the typing took, so the loop is resynchronised
        // before the line runs a frame.
        if (prompt)
            loop_.Resync();
        // Typed lines are already on the screen; script lines and piped input are not.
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
        if (status == Status::Quit || status == Status::LimitReached)
            return status;
    }
    if (prompt)
        out_ << '\n';
    return Status::Ok;
}

void CommandInterpreter::Fail(std::string_view source, int lineNumber, const std::string& message) {
    ++failures_;
    // Flushed first so that, where both streams share a terminal, the error follows the output
    // that led to it.
    out_.flush();
    err_ << source << ":" << lineNumber << ": error: " << message << std::endl;
}

GameObject* CommandInterpreter::Find(const std::string& path, std::string& error) const {
    if (!path.starts_with("/") || path.size() < 2) {
        error = "an object path starts with '/', as in /Canvas/Play; not " + Quoted(path);
        return nullptr;
    }
    GameObject* go = Engine::AtPath(path);
    // An object on its way out counts as missing, so no command starts work on it.
    if (!go || go->IsBeingDestroyed()) {
        error = "no object at " + Quoted(path);
        return nullptr;
    }
    return go;
}

bool CommandInterpreter::Step() {
    if (loop_.StepFrame())
        return true;
    limitHit_ = true;
    return false;
}

bool CommandInterpreter::Settle(bool requestedLoads) {
    // A load is carried out at the end of a frame and the new scene starts up in the next. A
    // chain of scenes that each load the next at once ends the wait after a second.
    for (int i = 0; i < kMaxSettleFrames; ++i) {
        if (loop_.SceneStarted() && !(requestedLoads && SceneManager::PendingLoad()))
            return true;
        if (!Step())
            return false;
    }
    // Running out of frames also counts as settled; false is kept for a loop that ran no frame.
    return true;
}

// Stops at the first frame end at or past the target: with 20 ms frames, 50 ms takes three frames
// and 60 ms. Zero runs none. The real clock is used so that a time scale of 0 cannot hold the wait
// up.
bool CommandInterpreter::RunFor(std::int64_t us) {
    const std::int64_t target = Time::RealClockUs() + us;
    while (Time::RealClockUs() < target) {
        if (!loop_.StepFrame()) {
            limitHit_ = true;
            return false;
        }
    }
    return true;
}

std::string CommandInterpreter::Load(const Args& a) {
    const auto& list = SceneManager::BuildList();
    if (std::find(list.begin(), list.end(), a[0].text) == list.end())
        return "no scene " + Quoted(a[0].text) + " in the build list";
    SceneManager::LoadScene(a[0].text);
    // The result can be ignored: a limit met on the way is in limitHit_, which Execute reads.
    Settle(true);
    return "";
}

std::string CommandInterpreter::Quit(const Args&) {
    quit_ = true;
    return "";
}

} // namespace gametool
