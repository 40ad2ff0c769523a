#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// Level select. LevelNo is the story level that the gameplay scene stages: process-wide, kept
// across scene loads, never saved.
class LevelsTT : public engine::Component {
public:
    static inline int LevelNo = 0;

    static void Describe(engine::Schema<LevelsTT>& s);

    // Back to the process-start value between test worlds.
    static void ResetStatics() { LevelNo = 0; }
};
