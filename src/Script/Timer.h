#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Text.h"

namespace engine {
class AIWaypointsContainer;
}

// The timed chase: three AI cars on the road while a countdown runs; lasting it out wins. At
// 00:00 both player vehicles are braked, the player's car is retagged "Car", the AI cars are
// released onto a separate route, and Delayy leads to the level-complete panel.
class Timer : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;
    using Route = engine::Ref<engine::AIWaypointsContainer>;

    engine::Ref<engine::Text> timer;
    engine::Array<float> levelTime; // [0] is the start value in seconds
    int timme = 0;                  // 1 once the end has begun
    Object player;
    Object player0;
    engine::Array<Object> AIplayer;
    engine::Array<Route> AIwp; // [0] with player, [1] with player0
    Route dummywp;
    Object canvas;
    Object winimg;
    Object inst;
    Object timmmee;
    engine::Array<Object> cams;

    static void Describe(engine::Schema<Timer>& s);

    void Start() override;
    void Update() override;

    void UpdateLevelTimer(float totalSeconds);

private:
    void SetRoutes(const Route& route);
    engine::Routine Delayy();

    float totalTime = 0;
};
