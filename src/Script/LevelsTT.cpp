#include "LevelsTT.h"

using namespace engine;

void LevelsTT::Describe(Schema<LevelsTT>& s) {}
