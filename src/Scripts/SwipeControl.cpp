/*
 * Records where a lone touch began and where it last was, then classifies the pair when the touch
 * ends. Frames with no touch or several are skipped, and a cancelled touch logs nothing.
 */
#include "Scripts/SwipeControl.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

#include <cmath>

using namespace engine;

void SwipeControl::Describe(Schema<SwipeControl>& s) {
    s.Field("fp", &SwipeControl::fp);
    s.Field("lp", &SwipeControl::lp);
    s.Field("dragDistance", &SwipeControl::dragDistance);
}

void SwipeControl::Start() {
    // The tap limit is 15 percent of the screen height: 1920 gives 288.
    dragDistance = static_cast<float>(Screen::height() * 15 / 100);
}

void SwipeControl::Update() {
    if (Input::touchCount() != 1)
        return;
    const Touch touch = Input::GetTouch(0);
    const Vector3 at{touch.position.x, touch.position.y, 0};
    switch (touch.phase) {
    case TouchPhase::Began:
        fp = lp = at;
        return;
    case TouchPhase::Moved:
        lp = at;
        return;
    case TouchPhase::Ended:
        lp = at;
        Debug::Log(Classify());
        return;
    case TouchPhase::Stationary:
    case TouchPhase::Canceled:
        return;
    }
}

const char* SwipeControl::Classify() const {
    const float dx = std::abs(lp.x - fp.x);
    const float dy = std::abs(lp.y - fp.y);
    if (dx <= dragDistance && dy <= dragDistance)
        return "Tap";
    // The longer axis decides and a tie counts as vertical: 300 left and 100 up is a Left Swipe.
    if (dx > dy)
        return lp.x > fp.x ? "Right Swipe" : "Left Swipe";
    return lp.y > fp.y ? "Up Swipe" : "Down Swipe";
}
