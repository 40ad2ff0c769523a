#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

[[nodiscard]] std::string_view AdFormatName(AdFormat format);

// The network's published test unit ids, one per format.
namespace TestAdUnitIds {
inline constexpr std::string_view kBanner = "test-banner-0001";
inline constexpr std::string_view kInterstitial = "test-interstitial-0001";
inline constexpr std::string_view kRewarded = "test-rewarded-0001";
inline constexpr std::string_view kRewardedInterstitial = "test-rewarded-interstitial-0001";
inline constexpr std::string_view kAppOpen = "test-app-open-0001";
[[nodiscard]] std::string_view For(AdFormat format);
} // namespace TestAdUnitIds

enum class AdErrorCode { InvalidRequest, NoFill, NetworkError, AlreadyShown, Expired, Internal };

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;
};

// A request for an advert. Each advert load takes one.
struct AdRequest {
    std::set<std::string> keywords;

    void AddKeyword(std::string keyword) { keywords.insert(std::move(keyword)); }
};

// What a full-screen advert earned, in micros of the currency.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Banner sizes in density-independent units.
struct AdSize {
    enum class Kind { Standard, Smart, AnchoredAdaptive };

    // As a width: the full width of the screen in the current orientation.
    static constexpr int kFullWidth = -1;

    int width = 0;
    int height = 0;
    Kind kind = Kind::Standard;

    [[nodiscard]] static AdSize Banner() { return {320, 50, Kind::Standard}; }
    [[nodiscard]] static AdSize MediumRectangle() { return {300, 250, Kind::Standard}; }
    // Full width; the height follows the screen's height when the banner loads.
    [[nodiscard]] static AdSize SmartBanner() { return {kFullWidth, 0, Kind::Smart}; }
    // The anchored adaptive banner for the screen's current orientation at `width`
    // (or kFullWidth). A width below 1 gives the invalid size 0 by 0, which fails to load.
    [[nodiscard]] static AdSize CurrentOrientationAnchoredAdaptive(int width);

    [[nodiscard]] bool IsValid() const;

    bool operator==(const AdSize&) const = default;
};

} // namespace engine
