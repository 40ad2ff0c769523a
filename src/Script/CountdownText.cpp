#include "Script/CountdownText.h"

#include "platform/core/LastResult.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A float minute count may be far outside int; such readings saturate instead of overflowing.
int SaturatingInt(float value) {
    if (std::isnan(value))
        return 0;
    constexpr float kMax = 2147483520.0f; // the largest float below 2^31
    if (value >= kMax)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Halves go to the even neighbour (the default rounding mode, which the game never changes).
int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

std::string TwoDigits(int n) {
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(n));
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2)
        digits.insert(0, 1, '0');
    return n < 0 ? "-" + digits : digits;
}

// A label shows the same second for many frames in a row: its text is built once for it.
const std::string& Text(int minutes, int seconds) {
    struct Shown {
        int minutes, seconds;
    };
    static engine::LastResult<Shown, std::string> text;
    return text.Get(Shown{minutes, seconds},
                    [&] { return TwoDigits(minutes) + ":" + TwoDigits(seconds); });
}

} // namespace

CountdownReading ReadCountdown(float totalSeconds) {
    CountdownReading r;
    r.minutes = SaturatingInt(std::floor(totalSeconds / 60.0f));
    // fmod is exact and keeps the sign of t; NaN and infinities have no seconds to show.
    const float remainder = std::isfinite(totalSeconds) ? std::fmod(totalSeconds, 60.0f) : 0.0f;
    r.seconds = RoundHalfEven(remainder);
    if (r.seconds == 60) {
        r.seconds = 0;
        if (r.minutes < std::numeric_limits<int>::max())
            ++r.minutes;
    }
    r.text = Text(r.minutes, r.seconds);
    return r;
}

float CountDownToEnd(float remaining, float dt) {
    const float next = remaining - dt;
    if (remaining > kCountdownEndWindow && next < 0.0f)
        return 0.0f;
    return next;
}
