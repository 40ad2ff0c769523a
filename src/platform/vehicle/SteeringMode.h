#pragma once

namespace engine {

enum class SteeringMode { TouchScreen, SteeringWheel, Tilt };

// The package's mobile steering choice: process-wide, kept across scene loads.
class MobileSteering {
public:
    [[nodiscard]] static SteeringMode mode() { return mode_; }
    static void SetMode(SteeringMode mode) { mode_ = mode; }

    static void Reset() { mode_ = SteeringMode::TouchScreen; }

private:
    static inline SteeringMode mode_ = SteeringMode::TouchScreen;
};

[[nodiscard]] const char* SteeringModeName(SteeringMode mode);

} // namespace engine
