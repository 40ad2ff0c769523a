/*
 * Checks a waypoint index against the current child count before fetching the child, so the error
 * can name the route and its length.
 */
#include "platform/vehicle/AIWaypointsContainer.h"

namespace engine {

Transform& AIWaypointsContainer::Waypoint(int index) const {
    if (index < 0 || index >= Count())
        throw IndexOutOfRangeError("waypoint " + std::to_string(index) + " is outside the route " +
                                   gameObject().Path() + " of " + std::to_string(Count()));
    return transform().GetChild(index);
}

} // namespace engine
