#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

namespace engine {

// A route for AI cars: the waypoints are the children of the container's object, in order.
class AIWaypointsContainer : public Component {
public:
    [[nodiscard]] int Count() const { return transform().childCount(); }
    // Waypoint i of the route; throws IndexOutOfRangeError outside 0 to Count() - 1.
    [[nodiscard]] Transform& Waypoint(int index) const;
};

} // namespace engine
