/*
 * Keeps the screen's size and orientation and the application's requests as static state.
 * SetOrientation may swap the size, but SetResolution leaves the orientation alone.
 */
#include "platform/render/Screen.h"

#include "platform/core/Log.h"
#include "platform/core/RuntimeError.h"

#include <utility>

namespace engine {

void Screen::SetResolution(int width, int height) {
    // Checked before either assignment, so a refused size leaves the old one in place.
    if (width <= 0 || height <= 0)
        throw RuntimeError("screen resolution " + std::to_string(width) + "x" +
                           std::to_string(height) + " is not positive");
    width_ = width;
    height_ = height;
}

void Screen::SetOrientation(ScreenOrientation value) {
    orientation_ = value;
    bool portrait = IsPortrait(value);
    bool landscape =
        value == ScreenOrientation::LandscapeLeft || value == ScreenOrientation::LandscapeRight;
    // Turning 1920x1080 to Portrait gives 1080x1920. A size that already fits, a square one or
    // AutoRotation changes nothing.
    if ((portrait && width_ > height_) || (landscape && height_ > width_))
        std::swap(width_, height_);
}

void Screen::Reset() {
    // Size and orientation are set directly, as the defaults already agree.
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
    orientation_ = ScreenOrientation::LandscapeLeft;
    autorotateToPortrait = autorotateToPortraitUpsideDown = true;
    autorotateToLandscapeLeft = autorotateToLandscapeRight = true;
    sleepTimeout = SleepTimeout::SystemSetting;
}

// Only counts the request, so the caller carries on running.
void Application::Quit() {
    ++quitCount_;
}

void Application::OpenURL(const std::string& url) {
    if (url.empty()) {
        Debug::LogWarning("OpenURL: the address is empty");
        return;
    }
    openedURLs_.push_back(url);
}

void Application::Reset() {
    targetFrameRate = -1;
    quitCount_ = 0;
    openedURLs_.clear();
}

} // namespace engine
