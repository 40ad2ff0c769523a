#include "platform/anim/Animator.h"

#include "platform/core/Log.h"
#include "platform/time/Time.h"

#include <cmath>

namespace engine {

void Animator::SetBool(const std::string& name, bool value) {
    auto it = parameters.find(name);
    if (it == parameters.end()) {
        Debug::LogWarning("Parameter '" + name + "' does not exist.");
        return;
    }
    it->second = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = parameters.find(name);
    if (it == parameters.end()) {
        Debug::LogWarning("Parameter '" + name + "' does not exist.");
        return false;
    }
    return it->second;
}

void Animator::Play(const std::string& stateName) {
    state_ = stateName;
    Restart();
}

void Animator::Rebind() {
    Restart();
}

void Animator::OnEnable() {
    Restart();
}

void Animator::Restart() {
    clockUs_ = 0;
    // The order is taken once per play, so an event added later waits for the next restart to be
    // scheduled.
    pending_ = ByTime(events);
    next_ = 0;
    ++play_;
}

namespace {

// The step rounded to whole microseconds; at the usual speed of 1 it is the step itself, without
// the cost of a rounding call.
std::int64_t Scaled(std::int64_t us, float speed) {
    constexpr std::int64_t kExactInDouble = std::int64_t{1} << 53;
    if (speed == 1.0f && us > -kExactInDouble && us < kExactInDouble)
        return us;
    return std::llround(static_cast<double>(us) * speed);
}

} // namespace

void Animator::Update() {
    clockUs_ += Scaled(Time::DeltaUs(), speed);
    const std::uint64_t play = play_;
    // An event may disable this animator, deactivate its object or start a new play.
    while (next_ < pending_.size() && play == play_ && isActiveAndEnabled()) {
        std::size_t i = pending_[next_];
        if (i >= events.size() || events[i].TimeUs() > clockUs_)
            break;
        ++next_;
        // A copy: the event's operation may change the list.
        const TimedOp event = events[i];
        event.Fire(*this, "animation event");
    }
}

void Animator::Describe(Schema<Animator>& s) {
    s.Field("parameters", &Animator::parameters);
    s.Field("events", &Animator::events);
    s.Field("speed", &Animator::speed);
    s.Field("state", &Animator::state_);
}

} // namespace engine
