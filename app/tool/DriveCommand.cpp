#include "platform/time/Time.h"
#include "platform/vehicle/CarController.h"
#include "tool/CommandInterpreter.h"
#include "tool/CommandText.h"

#include <cmath>

using namespace engine;

namespace gametool {

namespace {

// Faster than any car: a typo such as 10000 instead of 10 is refused.
constexpr double kMaxDriveSpeed = 1000.0;
constexpr std::int64_t kMaxDriveStallUs = 60'000'000;
// Farther than a drive's rounding: something else moved the car.
constexpr float kDriveMovedBy = 1e-3f;

// A car whose controller has its engine running; objects without one are pushed along as they are.
bool EngineRunning(const GameObject& go) {
    auto* car = go.GetComponent<CarController>();
    return car && car->engineRunning;
}

} // namespace

std::string CommandInterpreter::Drive(const Args& a) {
    auto speed = ParseNumber(a.back().text);
    if (!speed || *speed <= 0 || *speed > kMaxDriveSpeed)
        return "drive needs a speed above 0 (units a second) as its last word; not " +
               Quoted(a.back().text);
    std::string error;
    GameObject* go = Find(a[0].text, error);
    if (!go)
        return error;
    std::vector<Ref<GameObject>> markers;
    for (std::size_t i = 1; i + 1 < a.size(); ++i) {
        GameObject* marker = Find(a[i].text, error);
        if (!marker)
            return error;
        markers.emplace_back(marker);
    }
    const Ref<GameObject> car(go);
    const std::string path = go->Path();
    for (std::size_t i = 0; i < markers.size() && !limitHit_; ++i) {
        DriveEnd end = DriveTo(car, markers[i], *speed);
        if (end.why.empty())
            continue;
        std::string text = path + " stopped on the way to " + a[i + 1].text + ": " + end.why;
        if (end.failed)
            return "drive: " + text;
        out_ << "drive: " << text << "\n";
        return "";
    }
    return "";
}

CommandInterpreter::DriveEnd CommandInterpreter::DriveTo(const Ref<GameObject>& car,
                                                         const Ref<GameObject>& marker,
                                                         double speed) {
    const bool hadEngine = EngineRunning(*car);
    auto takenAway = [&]() -> std::string {
        if (!car || car->IsBeingDestroyed())
            return "it is gone";
        if (!car->activeInHierarchy())
            return "it is inactive";
        if (hadEngine && !EngineRunning(*car))
            return "its engine was killed";
        if (!marker || marker->IsBeingDestroyed())
            return "the marker is gone";
        return "";
    };
    // The leg runs from where the car stands; when the game moves the car (a finish snapping it
    // onto its trigger), the leg starts again from there.
    Vector3 start;
    Vector3 target;
    Vector3 placed;
    std::int64_t legUs = 0;
    std::int64_t stalledUs = 0;
    bool newLeg = true;
    while (true) {
        if (std::string why = takenAway(); !why.empty())
            return {why, false};
        Transform& t = car->transform();
        if (newLeg || Vector3::Distance(t.position(), placed) > kDriveMovedBy) {
            start = placed = t.position();
            target = marker->transform().position();
            legUs = 0;
            newLeg = false;
        }
        const Vector3 way = target - start;
        const double length = way.magnitude();
        const double travelled = speed * (static_cast<double>(legUs) / 1e6);
        if (travelled >= length)
            return {};
        if (!loop_.StepFrame()) {
            limitHit_ = true;
            return {};
        }
        if (std::string why = takenAway(); !why.empty())
            return {why, false};
        // Time scale 0 moves nothing: give up rather than wait for ever.
        stalledUs = Time::DeltaUs() > 0 ? 0 : stalledUs + SecondsToUs(Time::unscaledDeltaTime);
        if (stalledUs > kMaxDriveStallUs)
            return {"the time scale has held it still for " +
                        std::to_string(kMaxDriveStallUs / 1'000'000) + " s",
                    true};
        if (Vector3::Distance(car->transform().position(), placed) > kDriveMovedBy)
            continue;
        legUs += Time::DeltaUs();
        const double now = speed * (static_cast<double>(legUs) / 1e6);
        placed = now >= length ? target : start + way * static_cast<float>(now / length);
        car->transform().SetPosition(placed);
        if (way.x != 0.0f || way.z != 0.0f)
            car->transform().SetRotation(Quaternion::LookRotation(way));
    }
}

} // namespace gametool
