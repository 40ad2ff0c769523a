#pragma once

#include <string>
#include <vector>

namespace engine {

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

// Standing up; every other orientation (automatic rotation included) lies down.
[[nodiscard]] constexpr bool IsPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
} // namespace SleepTimeout

// The device screen: its size in pixels, orientation and the settings games change. Headless, so
// these are only state for components and tests to read.
class Screen {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    [[nodiscard]] static int width() { return width_; }
    [[nodiscard]] static int height() { return height_; }
    // Throws RuntimeError unless both are positive.
    static void SetResolution(int width, int height);

    [[nodiscard]] static ScreenOrientation orientation() { return orientation_; }
    // A portrait orientation makes the screen taller than wide, a landscape one wider than tall,
    // as turning the device does.
    static void SetOrientation(ScreenOrientation value);

    static inline bool autorotateToPortrait = true;
    static inline bool autorotateToPortraitUpsideDown = true;
    static inline bool autorotateToLandscapeLeft = true;
    static inline bool autorotateToLandscapeRight = true;
    // Seconds of inactivity before the screen dims, or a SleepTimeout value.
    static inline int sleepTimeout = SleepTimeout::SystemSetting;

    static void Reset();

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
};

// The application's requests to the platform. Nothing leaves the process: quitting and opening
// links are recorded for the executable and tests to act on.
class Application {
public:
    // Frames per second the platform aims for; -1 or 0 is the platform's default.
    static inline int targetFrameRate = -1;

    static void Quit();
    [[nodiscard]] static bool quitRequested() { return quitCount_ > 0; }
    [[nodiscard]] static int quitCount() { return quitCount_; }

    // Recorded, never handed to a shell or browser. An empty address is refused with a warning.
    static void OpenURL(const std::string& url);
    [[nodiscard]] static const std::vector<std::string>& openedURLs() { return openedURLs_; }

    static void Reset();

private:
    static inline int quitCount_ = 0;
    static inline std::vector<std::string> openedURLs_;
};

} // namespace engine
