#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// Vehicle carousel: one display object of `Vehicle` shown at a time, stepped by two buttons.
// _index is the chosen vehicle: process-wide, kept across scene loads, never saved; other
// components' per-vehicle lists are indexed by it.
class Garage : public engine::Component {
public:
    engine::Array<engine::Ref<engine::GameObject>> Vehicle;
    engine::Ref<engine::GameObject> BtnLeft;
    engine::Ref<engine::GameObject> BtnRight;

    static inline int _index = 0;

    static void Describe(engine::Schema<Garage>& s);

    void Start() override;

    void Left();
    void Right();
    void SetVehicle();
    void DisableAllVehicles();

    // Back to the process-start value between test worlds.
    static void ResetStatics() { _index = 0; }

private:
    // The number of vehicles; an empty carousel is an authoring error.
    [[nodiscard]] int Count() const;
};
