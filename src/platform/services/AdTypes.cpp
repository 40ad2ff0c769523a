/*
 * Maps advert formats to names and test unit ids, and works out and checks banner sizes. The
 * adaptive size depends on the network's settings and the current screen orientation at the time
 * of the call.
 */
#include "platform/services/AdNetwork.h"

#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::RewardedInterstitial:
        return "rewarded interstitial";
    case AdFormat::AppOpen:
        return "app open";
    }
    return "?";
}

std::string_view TestAdUnitIds::For(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return kBanner;
    case AdFormat::Interstitial:
        return kInterstitial;
    case AdFormat::Rewarded:
        return kRewarded;
    case AdFormat::RewardedInterstitial:
        return kRewardedInterstitial;
    case AdFormat::AppOpen:
        return kAppOpen;
    }
    return kBanner;
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
    auto settings = AdNetwork::Settings();
    bool portrait = IsPortrait(Screen::orientation());
    int screenHeight = portrait ? settings.screenLongSideDp : settings.screenShortSideDp;
    // The full-width marker is -1, so it must be replaced before the check for widths below 1.
    if (width == kFullWidth)
        width = AdNetwork::ScreenWidthDp();
    if (width < 1)
        return {0, 0, Kind::AnchoredAdaptive};
    // About a sixth of the width standing up, a twelfth lying down, within sane bounds.
    int minHeight = portrait ? 50 : 32;
    // The outer max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    int maxHeight = std::max(minHeight, std::min(90, static_cast<int>(screenHeight * 0.15)));
    // With the default screen at full width, portrait gives 411 * 0.15, rounded to 62, within 50
    // to 90. Landscape gives 891 * 0.08, rounded to 71, then cut to 61, which is 15% of the height
    // 411.
    auto height = static_cast<int>(std::lround(width * (portrait ? 0.15 : 0.08)));
    return {width, std::clamp(height, minHeight, maxHeight), Kind::AnchoredAdaptive};
}

bool AdSize::IsValid() const {
    // A smart banner carries width -1 and height 0 until it loads, so the positive-size test would
    // reject it.
    if (kind == Kind::Smart)
        return true;
    return width > 0 && height > 0;
}

} // namespace engine
