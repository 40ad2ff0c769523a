#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// Vehicle carousel. _index is the chosen vehicle: process-wide, kept across scene loads.
class Garage : public engine::Component {
public:
    static inline int _index = 0;

    static void Describe(engine::Schema<Garage>& s);

    // Back to the process-start value between test worlds.
    static void ResetStatics() { _index = 0; }
};
