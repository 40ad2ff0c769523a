#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ShippedContent.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

// A game world for one test: fixed frame time, scenes from text or from content/, a log
// capture and a clean slate of every process-wide value on construction and destruction.
class World {
public:
    // Registers the component types the tests play with (the engine's and the game's). Set once
    // per test program, before the first World; without it only the engine's types exist.
    using Registration = void (*)();
    static void SetRegistration(Registration registerTypes);

    struct Options {
        double frameSeconds = 0.02;
        std::filesystem::path contentRoot = ShippedContentRoot();
        // Empty: an in-memory preference store.
        std::filesystem::path prefsPath;
    };

    World();
    explicit World(Options options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Builds a scene from scene-file text as the active scene; returns the diagnostics.
    std::vector<std::string> LoadSceneText(const std::string& text,
                                           const std::string& name = "Test", int buildIndex = -1);
    // Loads content/scenes/<name>.json now; false when refused.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);

    void StepFrames(int n = 1);
    // Runs frames until at least `seconds` of real frame time have passed.
    void Advance(double seconds);
    // Steps frames until the condition holds (checked before each frame); false on timeout.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 100000);

    void SetFrameSeconds(double seconds);
    [[nodiscard]] std::int64_t FrameUs() const { return frameUs_; }

    // Object at a path ("/Root/Child"), active or not; throws when absent.
    [[nodiscard]] GameObject& Get(const std::string& path) const;
    // The same, or nullptr when absent.
    [[nodiscard]] GameObject* Find(const std::string& path) const;
    template <class T> [[nodiscard]] T& Get(const std::string& path) const {
        T* c = Get(path).GetComponent<T>();
        if (!c)
            throw RuntimeError("no such component on " + path);
        return *c;
    }

    // Every component that came to life on an active object hears the pause or resume.
    void SendApplicationPause(bool paused);

    // Log capture.
    [[nodiscard]] const std::vector<LogEntry>& LogEntries() const { return Log::Entries(); }
    [[nodiscard]] std::vector<std::string> Messages() const;
    [[nodiscard]] std::vector<std::string> Messages(LogLevel level) const;
    [[nodiscard]] bool Logged(const std::string& message) const;
    [[nodiscard]] int CountLogged(const std::string& message) const;
    // Lines containing the text.
    [[nodiscard]] bool LoggedContaining(const std::string& part) const;
    void ClearLog() { Log::Reset(); }

    // Resets every process-wide value: objects, scenes, clock, log, queues, stores.
    static void ResetStatics();

private:
    std::int64_t frameUs_;
};

} // namespace engine::testing
