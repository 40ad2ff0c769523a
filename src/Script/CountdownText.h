#pragma once

#include <string>

// The reading of every countdown label: minutes and seconds, each at least two digits, joined
// by ":". Minutes are the floor of t / 60; seconds are the remainder of t by 60 (with the sign
// of t) rounded half to even, and only a rounded +60 carries into the minutes.
struct CountdownReading {
    int minutes = 0;
    int seconds = 0;
    std::string text;

    // The reading that ends a timed level.
    [[nodiscard]] bool IsZero() const { return minutes == 0 && seconds == 0; }
};

[[nodiscard]] CountdownReading ReadCountdown(float totalSeconds);

// Remaining times from 0 to this read 00:00.
inline constexpr float kCountdownEndWindow = 0.5f;

// The remaining time after `dt` more seconds for a countdown that ends at 00:00. A step that
// would jump from above the end window to below zero stops at zero, so a long frame cannot skip
// the end.
[[nodiscard]] float CountDownToEnd(float remaining, float dt);
