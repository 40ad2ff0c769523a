#include "Garage.h"

using namespace engine;

void Garage::Describe(Schema<Garage>& s) {}
