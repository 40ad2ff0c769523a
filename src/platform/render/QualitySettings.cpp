/*
 * Keeps the quality level a valid index into names().
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace engine {

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> levels = {"Very Low", "Low",       "Medium",
                                                    "High",     "Very High", "Ultra"};
    return levels;
}

void QualitySettings::SetQualityLevel(int index, bool) {
    // With six names, 9 becomes 5 and -1 becomes 0. The unnamed flag has no effect.
    level_ = std::clamp(index, 0, static_cast<int>(names().size()) - 1);
}

void QualitySettings::Reset() {
    level_ = kDefaultLevel;
}

} // namespace engine
