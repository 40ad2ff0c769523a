/*
 * Keeps up to maxCars traffic cars on nine waypoint routes. Start gathers the routes and makes the
 * first cars; Update destroys cars farther than maxSpawnRadius from the spawner; a destroyed car
 * reports back, and that report spawns a replacement. The count of living cars ties these
 * together: it rises with each spawn and falls with each report.
 */
#include "Script/CarSpawner.h"

#include "Script/CarDestroyHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/AIWaypointsContainer.h"

#include <string>

using namespace engine;

void CarSpawner::Describe(Schema<CarSpawner>& s) {
    s.Field("cars", &CarSpawner::cars);
    s.Field("waypoints1", &CarSpawner::waypoints1);
    s.Field("waypoints2", &CarSpawner::waypoints2);
    s.Field("waypoints3", &CarSpawner::waypoints3);
    s.Field("waypoints4", &CarSpawner::waypoints4);
    s.Field("waypoints5", &CarSpawner::waypoints5);
    s.Field("waypoints6", &CarSpawner::waypoints6);
    s.Field("waypoints7", &CarSpawner::waypoints7);
    s.Field("waypoints8", &CarSpawner::waypoints8);
    s.Field("waypoints9", &CarSpawner::waypoints9);
    s.Field("minSpawnRadius", &CarSpawner::minSpawnRadius);
    s.Field("maxSpawnRadius", &CarSpawner::maxSpawnRadius);
    s.Field("maxCars", &CarSpawner::maxCars);
}

void CarSpawner::Start() {
    InitializeWaypoints();
    SpawnCars(maxCars);
}

void CarSpawner::InitializeWaypoints() {
    waypointGroups = {waypoints1, waypoints2, waypoints3, waypoints4, waypoints5,
                      waypoints6, waypoints7, waypoints8, waypoints9};
}

void CarSpawner::SpawnCars(int count) {
    if (cars.empty() || waypointGroups.empty()) {
        Debug::LogWarning("Cars or Waypoints are not assigned!");
        return;
    }
    for (int i = 0; i < count; ++i)
        SpawnCar();
}

void CarSpawner::SpawnCar() {
    if (currentCarCount >= maxCars)
        return;
    const int a = Random::Range(0, cars.Length());
    const int b = Random::Range(0, kGroupCount);
    auto& group = At(waypointGroups, b);
    // A drawn route without waypoints ends this call without a car; no other route is drawn in its
    // place.
    if (group.empty())
        return;
    const int d = Random::Range(0, group.Length());

    GameObject& original = *cars[a];
    Transform& waypoint = group[d]->transform();
    GameObject& car = Instantiate(original, waypoint.position(), waypoint.rotation());
    car.SetTag("Car");
    ++currentCarCount;
    Debug::Log("Spawned car: " + original.name + " at waypoint group " + std::to_string(b) +
               ", waypoint " + std::to_string(d));

    if (auto* ai = car.GetComponent<AICarController>()) {
        // The first waypoint's parent stands for the whole route, so the waypoints of a group must
        // share one parent, the object that holds the container. Their order has to match the
        // container's, since `d` serves as the index in both.
        Transform* route = group[0]->transform().parent();
        if (!route)
            throw NullReferenceError("waypoint " + group[0]->Path() + " has no parent route");
        ai->waypointsContainer = route->gameObject().GetComponent<AIWaypointsContainer>();
        ai->currentWaypointIndex = d;
    }
    auto& handler = car.AddComponent<CarDestroyHandler>();
    (void)handler.OnCarDestroyed.Subscribe([spawner = Ref<CarSpawner>(this)] {
        if (CarSpawner* s = spawner.get())
            s->HandleCarDestroyed();
    });
}

void CarSpawner::HandleCarDestroyed() {
    // Lowered before spawning, because SpawnCar returns at once when the count is at maxCars. With
    // a maximum of 10, the count goes from 10 to 9 and back to 10.
    --currentCarCount;
    // A replacement made while the scene closes would outlive it.
    if (!Closing())
        SpawnCar();
}

void CarSpawner::Update() {
    const Vector3 centre = transform().position();
    // Cars are found by tag, which SpawnCar sets on each new one. Destroying a car here leads to a
    // replacement through its handler.
    for (GameObject* car : GameObject::FindGameObjectsWithTag("Car"))
        if (Vector3::Distance(car->transform().position(), centre) > maxSpawnRadius)
            Destroy(car);
}

bool CarSpawner::Closing() const {
    return gameObject().IsBeingDestroyed();
}
