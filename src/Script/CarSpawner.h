#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

#include <vector>

// AI traffic: cars from templates on random waypoints of nine routes, each destroyed car of its
// own replaced by a new one, and every car tagged "Car" beyond the radius destroyed.
class CarSpawner : public engine::Component {
public:
    static constexpr int kGroupCount = 9;

    engine::Array<engine::Ref<engine::GameObject>> cars;
    engine::Array<engine::Ref<engine::GameObject>> waypoints1, waypoints2, waypoints3, waypoints4,
        waypoints5, waypoints6, waypoints7, waypoints8, waypoints9;
    float minSpawnRadius = 40; // shown by editors only
    float maxSpawnRadius = 70;
    int maxCars = 5;

    static void Describe(engine::Schema<CarSpawner>& s);

    void Start() override;
    void Update() override;

    void InitializeWaypoints();
    void SpawnCars(int count);
    void SpawnCar();
    void HandleCarDestroyed();

    [[nodiscard]] int CurrentCarCount() const { return currentCarCount; }

private:
    // Whether this spawner's own object is going away (its scene closing, or destroyed).
    [[nodiscard]] bool Closing() const;

    int currentCarCount = 0;
    std::vector<engine::Array<engine::Ref<engine::GameObject>>> waypointGroups;
};
