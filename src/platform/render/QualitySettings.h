#pragma once

#include <string>
#include <vector>

namespace engine {

// The graphics quality level: an index into the level names.
class QualitySettings {
public:
    [[nodiscard]] static const std::vector<std::string>& names();
    [[nodiscard]] static int GetQualityLevel() { return level_; }
    // An index outside the names is clamped into range.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);

    // Back to the default level (engine reset).
    static void Reset();

private:
    static constexpr int kDefaultLevel = 5;
    static inline int level_ = kDefaultLevel;
};

} // namespace engine
