#pragma once

#include "platform/core/Object.h"

#include <string>

namespace engine {

// Shared data that scene files declare by name (materials, audio clips, sprites).
class Asset : public Object {
public:
    std::string name;
    [[nodiscard]] std::string DebugName() const override { return name; }
};

} // namespace engine
