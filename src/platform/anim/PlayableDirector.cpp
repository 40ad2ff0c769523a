/*
 * Update passes scaled frame time to Advance, which moves the clock, holds it to the end and lets
 * FireDue call the signals that have come due. Rearm sorts the signals, places next_ for the
 * current clock and raises pass_. FireDue compares pass_ around each call to notice that a signal
 * has stopped or moved the timeline, and Advance then leaves the new state alone.
 */
#include "platform/anim/PlayableDirector.h"

#include "platform/time/Time.h"

#include <algorithm>

namespace engine {

void PlayableDirector::Play() {
    if (playing_)
        return;
    // After a Pause the timeline is still armed and goes on from next_; rearming could fire a
    // signal at the current time twice.
    if (!armed_)
        Rearm();
    playing_ = true;
}

void PlayableDirector::Pause() {
    playing_ = false;
}

void PlayableDirector::Stop() {
    playing_ = false;
    timeUs_ = 0;
    Rearm();
}

void PlayableDirector::SetTime(double seconds) {
    timeUs_ = std::max<std::int64_t>(0, SecondsToUs(seconds));
    Rearm();
}

double PlayableDirector::length() const {
    return static_cast<double>(DurationUs()) / 1e6;
}

// A positive duration wins over the signals. With duration 5, a signal at 6 stays unfired, since
// the clock is held at 5.
std::int64_t PlayableDirector::DurationUs() const {
    if (duration > 0)
        return SecondsToUs(duration);
    std::int64_t last = 0;
    for (const TimedOp& s : signals)
        last = std::max(last, s.TimeUs());
    return last;
}

void PlayableDirector::OnEnable() {
    if (!playOnAwake)
        return;
    timeUs_ = 0;
    Rearm();
    playing_ = true;
}

void PlayableDirector::OnDisable() {
    Stop();
}

void PlayableDirector::Update() {
    if (playing_)
        Advance(Time::DeltaUs());
}

void PlayableDirector::Rearm() {
    order_ = ByTime(signals);
    next_ = 0;
    // Strictly earlier signals are skipped: after SetTime(2), with signals at 1, 2 and 3, the one
    // at 2 is still due.
    while (next_ < order_.size() && signals[order_[next_]].TimeUs() < timeUs_)
        ++next_;
    ++pass_;
    armed_ = true;
}

bool PlayableDirector::FireDue() {
    const std::uint64_t pass = pass_;
    while (next_ < order_.size()) {
        std::size_t i = order_[next_];
        if (i >= signals.size() || signals[i].TimeUs() > timeUs_)
            break;
        // Moved on before the call, because a signal that calls Stop or SetTime sets next_ anew.
        ++next_;
        // A copy: the signal's operation may change the list.
        const TimedOp signal = signals[i];
        signal.Fire(*this, "timeline signal");
        // A signal may stop, pause, move or switch off this timeline.
        if (pass != pass_ || !playing_ || !isActiveAndEnabled())
            return false;
    }
    return true;
}

void PlayableDirector::Advance(std::int64_t deltaUs) {
    const std::int64_t end = DurationUs();
    timeUs_ += deltaUs;
    if (timeUs_ < end)
        return void(FireDue());
    // A length of 0 must not enter the loop, since the clock could never fall below the end.
    if (extrapolationMode == DirectorWrapMode::Loop && end > 0) {
        while (timeUs_ >= end) {
            std::int64_t over = timeUs_ - end;
            timeUs_ = end;
            if (!FireDue())
                return;
            timeUs_ = over;
            Rearm();
        }
        FireDue();
        return;
    }
    // Hold keeps playing_ true with the clock resting at the end. None rewinds to 0 through Stop,
    // unless a signal has already paused or changed the timeline.
    timeUs_ = end;
    if (FireDue() && extrapolationMode == DirectorWrapMode::None)
        Stop();
}

void PlayableDirector::Describe(Schema<PlayableDirector>& s) {
    s.Field("playOnAwake", &PlayableDirector::playOnAwake);
    s.Field("duration", &PlayableDirector::duration);
    s.Field("extrapolationMode", &PlayableDirector::extrapolationMode);
    s.Field("signals", &PlayableDirector::signals);
    s.Op("Play", &PlayableDirector::Play);
    s.Op("Pause", &PlayableDirector::Pause);
    s.Op("Stop", &PlayableDirector::Stop);
}

// Modes are stored by name, in place of the number the general enum codec uses; an unknown name is
// reported and leaves the field as it was.
void FieldCodec<DirectorWrapMode>::Read(const Json& v, DirectorWrapMode& out, LoadContext& ctx) {
    if (v == "Hold")
        out = DirectorWrapMode::Hold;
    else if (v == "Loop")
        out = DirectorWrapMode::Loop;
    else if (v == "None")
        out = DirectorWrapMode::None;
    else
        ctx.Error("expected \"Hold\", \"Loop\" or \"None\", found " + v.dump());
}

Json FieldCodec<DirectorWrapMode>::Write(DirectorWrapMode v, const WriteContext&) {
    switch (v) {
    case DirectorWrapMode::Loop:
        return "Loop";
    case DirectorWrapMode::None:
        return "None";
    default:
        return "Hold";
    }
}

} // namespace engine
