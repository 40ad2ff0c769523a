/*
 * Moves, scales and pauses the game's time from the prompt. Arguments are checked before anything
 * changes, and a refusal comes back as text while success returns an empty string. Wait, Frames
 * and TimeScale read a[0] unchecked, so they need at least one word.
 */
#include "platform/core/Engine.h"
#include "platform/time/Time.h"
#include "tool/CommandInterpreter.h"
#include "tool/CommandTable.h"
#include "tool/CommandText.h"

#include <charconv>

using namespace engine;

namespace gametool {

std::string CommandInterpreter::Wait(const Args& a) {
    auto seconds = ParseNumber(a[0].text);
    if (!seconds || *seconds < 0 || *seconds > kMaxWaitSeconds)
        return NeedsUpTo("wait", "a number of seconds", kMaxWaitSeconds, a[0].text);
    RunFor(SecondsToUs(*seconds));
    return "";
}

std::string CommandInterpreter::Frames(const Args& a) {
    long long n = 0;
    const std::string& t = a[0].text;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    // from_chars stops at the first character it cannot use: "12x" yields 12 with end at the x, so
    // end must also reach the end of the word.
    if (ec != std::errc() || end != t.data() + t.size() || n < 0 || n > kMaxFrames)
        return NeedsUpTo("frames", "a whole number", static_cast<double>(kMaxFrames), t);
    // Zero runs no frame. A refused step ends the run early and is reported through limitHit_, not
    // through the returned text.
    for (long long i = 0; i < n; ++i)
        if (!loop_.StepFrame()) {
            limitHit_ = true;
            break;
        }
    return "";
}

std::string CommandInterpreter::TimeScale(const Args& a) {
    auto scale = ParseNumber(a[0].text);
    if (!scale || *scale < 0 || *scale > Time::kMaxTimeScale)
        return NeedsUpTo("timescale", "a number", Time::kMaxTimeScale, a[0].text);
    Time::timeScale = static_cast<float>(*scale);
    return "";
}

std::string CommandInterpreter::Pause(const Args&) {
    Engine::SendApplicationPause(true);
    return "";
}

std::string CommandInterpreter::Resume(const Args&) {
    Engine::SendApplicationPause(false);
    return "";
}

} // namespace gametool
