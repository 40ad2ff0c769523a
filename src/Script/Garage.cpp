/*
 * Steps a process-wide index round the vehicle list and shows the one display object it names.
 * Left and Right both move _index first and then call SetVehicle, which hides the whole list
 * before showing the choice.
 */
#include "Script/Garage.h"
#include "PrefKeys.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Time.h"

#include <string>

using namespace engine;

void Garage::Describe(Schema<Garage>& s) {
    s.Field("Vehicle", &Garage::Vehicle);
    s.Field("BtnLeft", &Garage::BtnLeft);
    s.Field("BtnRight", &Garage::BtnRight);
    s.Op("Left", &Garage::Left);
    s.Op("Right", &Garage::Right);
    s.Op("SetVehicle", &Garage::SetVehicle);
    s.Op("DisableAllVehicles", &Garage::DisableAllVehicles);
}

void Garage::Start() {
    Time::timeScale = 1.0f;
    // A choice made earlier lasts only until a carousel starts again.
    _index = 0;
    PlayerPrefs::SetInt(PrefKeys::VehicleUnlocked(0), 1);
    for (int i = 0; i < Vehicle.Length(); ++i)
        PlayerPrefs::SetInt(PrefKeys::VehicleUnlocked(i), 1);
}

// Throwing here protects the wrap-around: with no vehicles, Left would set _index to -1. With
// three, Left from 0 gives 2 and Right from 2 gives 0.
int Garage::Count() const {
    if (Vehicle.empty())
        throw RuntimeError("the carousel has no vehicles");
    return Vehicle.Length();
}

void Garage::Left() {
    const int n = Count();
    _index = _index > 0 ? _index - 1 : n - 1;
    SetVehicle();
}

void Garage::Right() {
    const int n = Count();
    _index = _index < n - 1 ? _index + 1 : 0;
    SetVehicle();
}

void Garage::SetVehicle() {
    DisableAllVehicles();
    Vehicle[_index]->SetActive(true);
}

void Garage::DisableAllVehicles() {
    for (auto& vehicle : Vehicle)
        vehicle->SetActive(false);
}
