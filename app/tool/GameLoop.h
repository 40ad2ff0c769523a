#pragma once

#include "platform/time/Time.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace gametool {

// Runs frames for the `game` executable: fast-forward with a fixed real frame time, or paced to
// the wall clock, up to an optional limit of game time.
class GameLoop {
public:
    struct Settings {
        bool realtime = false;
        std::int64_t frameUs = 20'000; // the fixed frame, and the pace in real time
        std::optional<std::int64_t> limitUs;
    };

    explicit GameLoop(Settings settings);

    // Runs one frame; false, running none, once the limit is reached or the game has asked to
    // quit.
    bool StepFrame();
    // Frames until the limit; does nothing without one.
    void RunToLimit();
    [[nodiscard]] bool LimitReached() const;
    [[nodiscard]] long long frames() const { return frames_; }
    [[nodiscard]] const Settings& settings() const { return settings_; }

    // Whether the active scene has had a whole frame, start-up handlers included: false from a
    // load until the end of the next frame.
    [[nodiscard]] bool SceneStarted() const;

    // Real time: the next frame starts the clock afresh, so time spent at a prompt is not
    // one long frame.
    void Resync();
    // Runs after every frame (the scene line of the log printer).
    void SetAfterFrame(std::function<void()> fn) { afterFrame_ = std::move(fn); }
    // Runs just before every frame (benchmarks time the frames).
    void SetBeforeFrame(std::function<void()> fn) { beforeFrame_ = std::move(fn); }

private:
    using Clock = std::chrono::steady_clock;

    [[nodiscard]] std::int64_t NextRealFrameUs();
    // Shortens the last frame so that the run ends on the limit, not past it.
    [[nodiscard]] std::int64_t FitToLimit(std::int64_t realUs) const;

    Settings settings_;
    long long frames_ = 0;
    // Game time run so far, counting a frame at time scale 0 by its real time: a paused game
    // still reaches the limit.
    std::int64_t spentUs_ = 0;
    std::optional<Clock::time_point> lastFrame_;
    int startedScene_; // the handle of the last scene that a whole frame ran in
    std::function<void()> beforeFrame_;
    std::function<void()> afterFrame_;
};

} // namespace gametool
