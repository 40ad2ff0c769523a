/*
 * Drives the engine for a test: it resets process-wide state, applies the options, runs frames of
 * a set length through RunFrame, and reads back objects and log entries. World itself holds just
 * the frame length; the rest lives in the engine's statics. Two Worlds alive at once would
 * therefore share it all, and creating or destroying one resets what the other was using.
 */
#include "platform/testing/World.h"

#include "platform/core/SceneLoading.h"
#include "platform/core/internal/HandlerOrder.h"
#include "platform/core/internal/ObjectTable.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/EngineTypes.h"
#include "platform/runtime/Frame.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace engine::testing {

namespace {

// A function-local static is built on first use, so SetRegistration works even from another source
// file's static initialiser.
World::Registration& RegistrationSetting() {
    static World::Registration registration = nullptr;
    return registration;
}

} // namespace

void World::SetRegistration(Registration registerTypes) {
    RegistrationSetting() = registerTypes;
}

World::World() : World(Options{}) {}

World::World(Options options) : frameUs_(SecondsToUs(options.frameSeconds)) {
    // Runs once per process, in the first World constructed; a SetRegistration call after that
    // changes nothing.
    static const bool registered = [] {
        if (Registration registerTypes = RegistrationSetting())
            registerTypes();
        else
            RegisterEngineTypes();
        return true;
    }();
    (void)registered;
    ResetStatics();
    // The process id in the name keeps test programs running side by side from sharing one file.
    Analytics::SetLogPath(std::filesystem::temp_directory_path() /
                          ("farmgame-test-analytics-" + std::to_string(::getpid()) + ".jsonl"));
    SceneLoading::SetContentRoot(options.contentRoot);
    if (options.prefsPath.empty())
        PrefsStore::OpenInMemory();
    else
        PrefsStore::Open(options.prefsPath);
}

World::~World() {
    ResetStatics();
}

void World::ResetStatics() {
    ResetRuntime();
    Log::Reset();
    // The log queries below read kept entries, so a reset ends by turning that on.
    Log::SetKeepEntries(true);
}

std::vector<std::string> World::LoadSceneText(const std::string& text, const std::string& name,
                                              int buildIndex) {
    return SceneLoading::LoadFromText(text, name, buildIndex);
}

bool World::LoadScene(const std::string& name) {
    return SceneLoading::LoadNow(name);
}

bool World::LoadScene(int buildIndex) {
    auto& list = SceneManager::BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
        return false;
    return SceneLoading::LoadNow(list[static_cast<std::size_t>(buildIndex)]);
}

void World::StepFrames(int n) {
    for (int i = 0; i < n; ++i)
        RunFrame(frameUs_);
}

void World::Advance(double seconds) {
    // Rounds up to whole frames: with 20000 us frames, 50000 us gives 2.5 and so 3 frames.
    // Dividing as double keeps the fraction that ceil needs.
    auto frames = static_cast<int>(std::ceil(SecondsToUs(seconds) / static_cast<double>(frameUs_)));
    StepFrames(frames);
}

bool World::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition())
            return true;
        RunFrame(frameUs_);
    }
    // The last frame may have met the condition, so it is tested once more; with maxFrames 0 this
    // is the only test.
    return condition();
}

void World::SetFrameSeconds(double seconds) {
    frameUs_ = SecondsToUs(seconds);
}

GameObject* World::Find(const std::string& path) const {
    return ObjectTable::FindByPath(path);
}

GameObject& World::Get(const std::string& path) const {
    GameObject* g = Find(path);
    if (!g)
        throw RuntimeError("no object at " + path);
    return *g;
}

void World::SendApplicationPause(bool paused) {
    HandlerOrder::SendApplicationPause(paused);
}

std::vector<std::string> World::Messages() const {
    std::vector<std::string> out;
    for (auto& e : Log::Entries())
        out.push_back(e.message);
    return out;
}

std::vector<std::string> World::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& e : Log::Entries())
        if (e.level == level)
            out.push_back(e.message);
    return out;
}

bool World::Logged(const std::string& message) const {
    return CountLogged(message) > 0;
}

int World::CountLogged(const std::string& message) const {
    // Counts whole-message matches; a partial match is found by LoggedContaining instead.
    return static_cast<int>(std::count_if(Log::Entries().begin(), Log::Entries().end(),
                                          [&](const LogEntry& e) { return e.message == message; }));
}

bool World::LoggedContaining(const std::string& part) const {
    return std::any_of(Log::Entries().begin(), Log::Entries().end(), [&](const LogEntry& e) {
        return e.message.find(part) != std::string::npos;
    });
}

} // namespace engine::testing
