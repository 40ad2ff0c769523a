#pragma once

#include "platform/anim/TimedOp.h"
#include "platform/core/Schema.h"

#include <cstdint>
#include <vector>

namespace engine {

// What a timeline does on reaching its end: stay there playing, start over, or stop.
enum class DirectorWrapMode { Hold, Loop, None };

// The cut-scene timeline stand-in: a clock on scaled time from 0 to duration, and signals that
// call named operations when the clock reaches their times, once per pass. With playOnAwake it
// plays from the start at each enable; disabling it stops it.
class PlayableDirector : public Component {
public:
    bool playOnAwake = true;
    double duration = 0.0; // 0: the time of the last signal
    DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;
    std::vector<TimedOp> signals;

    void Play();
    void Pause();
    // Stops and rewinds to 0.
    void Stop();
    [[nodiscard]] bool playing() const { return playing_; }
    [[nodiscard]] double time() const { return static_cast<double>(timeUs_) / 1e6; }
    // Moves the clock (0 at least); signals before the new time count as passed.
    void SetTime(double seconds);
    [[nodiscard]] double length() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(Schema<PlayableDirector>& s);

private:
    [[nodiscard]] std::int64_t DurationUs() const;
    void Rearm();
    // Fires the signals up to the clock; false when a signal stopped or restarted the pass.
    bool FireDue();
    void Advance(std::int64_t deltaUs);

    std::int64_t timeUs_ = 0;
    bool playing_ = false;
    std::vector<std::size_t> order_; // indices into signals, by time
    std::size_t next_ = 0;
    std::uint64_t pass_ = 0;
    bool armed_ = false;
};

template <> struct FieldCodec<DirectorWrapMode> : detail::CopiedAsIs<DirectorWrapMode> {
    static void Read(const Json& v, DirectorWrapMode& out, LoadContext& ctx);
    static Json Write(DirectorWrapMode v, const WriteContext& ctx);
};

} // namespace engine
