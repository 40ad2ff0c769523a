/*
 * Turns log entries, scene changes, opened links and the quit request into stamped lines on one
 * stream. Log entries arrive by themselves through a sink, while CheckScene and CheckApplication
 * compare the game's state with what was last shown, so calling them again without a change prints
 * nothing.
 */
#include "tool/LogPrinter.h"

#include "platform/core/SceneManager.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"

#include <cstdio>

using namespace engine;

namespace gametool {

std::string GameSeconds(std::int64_t gameTimeUs) {
    char text[32];
    // Whole milliseconds, cut and not rounded: 9'020'999 us gives "9.020".
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(gameTimeUs / 1'000'000),
                  static_cast<long long>(gameTimeUs % 1'000'000 / 1000));
    return text;
}

std::string Stamp(std::int64_t gameTimeUs) {
    char text[40];
    // Eight columns hold up to 9999.999; a longer time widens the stamp instead of being cut.
    std::snprintf(text, sizeof text, "[%8s]", GameSeconds(gameTimeUs).c_str());
    return text;
}

std::string DescribeActiveScene() {
    Scene scene = SceneManager::GetActiveScene();
    if (scene.name.empty())
        return "(none)";
    if (scene.buildIndex < 0)
        return scene.name + " (not in the build list)";
    return scene.name + " (build index " + std::to_string(scene.buildIndex) + ")";
}

LogPrinter::LogPrinter(std::ostream& out)
    : out_(out), sinkId_(Log::AddSink([this](const LogEntry& e) { Print(e); })) {}

LogPrinter::~LogPrinter() {
    // The sink points at this object and must not outlive it.
    Log::RemoveSink(sinkId_);
}

void LogPrinter::CheckScene() {
    Scene scene = SceneManager::GetActiveScene();
    if (scene.name.empty() || scene.handle == sceneHandle_)
        return;
    // Remembered before printing, so each change gives one line.
    sceneHandle_ = scene.handle;
    out_ << Stamp(Time::ClockUs()) << " scene: " << DescribeActiveScene() << '\n';
}

void LogPrinter::CheckApplication() {
    // linksShown_ is an index into the list, so only links added at its end are picked up.
    const auto& links = Application::openedURLs();
    for (; linksShown_ < links.size(); ++linksShown_)
        out_ << Stamp(Time::ClockUs()) << " link: " << links[linksShown_]
             << " (recorded, not opened)\n";
    if (Application::quitRequested() && !quitShown_) {
        quitShown_ = true;
        out_ << Stamp(Time::ClockUs()) << " quit: the game asked to quit; the run ends\n";
    }
}

void LogPrinter::Print(const LogEntry& entry) {
    // Runs first so that a new scene's line stands above its first entry.
    CheckScene();
    std::string prefix = Stamp(entry.gameTimeUs) + " " + std::string(LogLevelName(entry.level));
    // The 2 added below for the indent is the width of this ": ".
    out_ << prefix << ": ";
    // Continuation lines line up under the message.
    const std::string indent = std::string(1, '\n').append(prefix.size() + 2, ' ');
    for (char c : entry.message) {
        if (c == '\n')
            out_ << indent;
        else
            out_ << c;
    }
    out_ << '\n';
}

} // namespace gametool
