/*
 * Shows and hides banners through one shared path driven by slot constants. ShowSlot either shows
 * the slot's loaded view again or has ShowAdmobBanner request a new one, while HideSlot hides
 * without destroying. Load reports travel through ListenToAdEvents to ChangeBannerBools, which
 * finds the slot by view id and sets the loaded flag that the next ShowSlot call goes by.
 */
#include "AdsManager/AdmobAdManager.h"

using namespace engine;

// Holds pointers to members, so one constant describes a slot while the view and flag stay in the
// manager. `this->*slot.view` reaches the handle itself, which lets ShowSlot replace it in place.
struct AdmobAdManager::BannerSlot {
    std::shared_ptr<BannerView> AdmobAdManager::*view;
    bool AdmobAdManager::*loaded;
    AdSize (*size)(); // read when the banner is requested: adaptive sizes follow the orientation
    AdPosition anchor;
};

namespace {
AdSize FullWidthAdaptive() {
    return AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth);
}
AdSize CustomWidthAdaptive() {
    return AdSize::CurrentOrientationAnchoredAdaptive(500);
}
} // namespace

using Self = AdmobAdManager;

// These constants store the address of a size function without calling it. A new slot must also
// join the list in ChangeBannerBools, or its loaded flag stays false.
const Self::BannerSlot Self::kTopLeft{&Self::bannerViewTopLeft, &Self::bannerViewTopLeftLoaded,
                                      &AdSize::Banner, AdPosition::TopLeft};
const Self::BannerSlot Self::kTopRight{&Self::bannerViewTopRight, &Self::bannerViewTopRightLoaded,
                                       &AdSize::Banner, AdPosition::TopRight};
const Self::BannerSlot Self::kTop{&Self::bannerViewTop, &Self::bannerViewTopLoaded, &AdSize::Banner,
                                  AdPosition::Top};
const Self::BannerSlot Self::kRectangleBottomLeft{&Self::bannerViewRectangleBottomLeft,
                                                  &Self::bannerViewRectangleBottomLeftLoaded,
                                                  &AdSize::MediumRectangle, AdPosition::BottomLeft};
const Self::BannerSlot Self::kFullAdaptiveTop{&Self::bannerViewFullAdaptiveTop,
                                              &Self::bannerViewFullAdaptiveTopLoaded,
                                              &FullWidthAdaptive, AdPosition::Top};
const Self::BannerSlot Self::kCustomWidthAdaptiveTop{&Self::bannerViewCustomWidthAdaptiveTop,
                                                     &Self::bannerViewCustomWidthAdaptiveTopLoaded,
                                                     &CustomWidthAdaptive, AdPosition::Top};
const Self::BannerSlot Self::kSmartTop{&Self::bannerViewSmartTop, &Self::bannerViewSmartTopLoaded,
                                       &AdSize::SmartBanner, AdPosition::Top};

void AdmobAdManager::ShowAdMobBannerTopLeft() {
    ShowSlot(kTopLeft);
}
void AdmobAdManager::ShowAdMobBannerTopRight() {
    ShowSlot(kTopRight);
}
void AdmobAdManager::ShowAdMobBannerTop() {
    ShowSlot(kTop);
}
void AdmobAdManager::ShowAdMobRectangleBannerBottomLeft() {
    ShowSlot(kRectangleBottomLeft);
}
void AdmobAdManager::ShowAdmobAdpativeBannerTop() {
    ShowSlot(kFullAdaptiveTop);
}
void AdmobAdManager::ShowAdmobAdpativeBannerTopCustomWidth() {
    ShowSlot(kCustomWidthAdaptiveTop);
}
void AdmobAdManager::ShowAdmobSmartBannerTop() {
    ShowSlot(kSmartTop);
}

void AdmobAdManager::HideAllAdmobBanners() {
    HideAdmobTopBannerss();
    HideSlot(kRectangleBottomLeft);
    HideSlot(kTopLeft);
    HideSlot(kTopRight);
}

void AdmobAdManager::HideAdmobTopBannerss() {
    HideSlot(kFullAdaptiveTop);
    HideSlot(kCustomWidthAdaptiveTop);
    HideSlot(kSmartTop);
}

void AdmobAdManager::HideAdmobBottomLeftBanner() {
    HideSlot(kRectangleBottomLeft);
}
void AdmobAdManager::HideAdmobTopLeftBanner() {
    HideSlot(kTopLeft);
}
void AdmobAdManager::HideAdmobTopRightBanner() {
    HideSlot(kTopRight);
}
void AdmobAdManager::HideAdmobTopBanner() {
    HideSlot(kTop);
}

// The flag is already false whenever a request goes out from here, so it needs no reset. Calling
// again after a failed or still pending load destroys the old view and requests another.
void AdmobAdManager::ShowSlot(const BannerSlot& slot) {
    auto& view = this->*slot.view;
    if (this->*slot.loaded) {
        if (view)
            view->Show();
        return;
    }
    view = ShowAdmobBanner(view, slot.size(), slot.anchor);
}

// Keeps the view and its flag, so a later ShowSlot brings a loaded banner back without a new
// request.
void AdmobAdManager::HideSlot(const BannerSlot& slot) {
    if (auto& view = this->*slot.view)
        view->Hide();
}

std::shared_ptr<BannerView> AdmobAdManager::ShowAdmobBanner(const std::shared_ptr<BannerView>& old,
                                                            AdSize size, AdPosition anchor) {
    if (old)
        old->Destroy();
    std::string unitId(TestAdUnitIds::kBanner);
    // With ids {A, B}, bannerInc runs 0, 1, 0 and successive requests use A, B, A. The slots share
    // the counter, so an id belongs to a request, not to a position.
    if (!ShowTestAds) {
        int count = static_cast<int>(admobBannerIds.size());
        // An empty list or a blank entry keeps the test id set above; a blank entry still uses up
        // its turn.
        if (bannerInc >= 0 && bannerInc < count && !admobBannerIds[bannerInc].empty())
            unitId = admobBannerIds[bannerInc];
        ++bannerInc;
        if (bannerInc >= count)
            bannerInc = 0;
    }
    auto view = BannerView::Create(unitId, size, anchor);
    view->LoadAd(CreateAdRequest());
    ListenToAdEvents(view);
    return view;
}

void AdmobAdManager::ListenToAdEvents(const std::shared_ptr<BannerView>& view) {
    // Handlers capture the id, not the view, so a view never owns itself through its own
    // subscriptions. They run from the main-thread queue, once ShowSlot has stored the new view.
    int viewId = view->Id();
    view->Subscribe({
        .loaded = OnMainEvent(
            "banner load",
            [viewId](AdmobAdManager& manager) { manager.ChangeBannerBools(viewId, true); }),
        .failedToLoad = OnMainEvent<AdError>("banner load",
                                             [viewId](AdmobAdManager& manager, const AdError&) {
                                                 manager.ChangeBannerBools(viewId, false);
                                             }),
    });
}

// A late report from a replaced view matches no slot and changes nothing, so it cannot alter its
// successor's flag. This relies on views having distinct ids.
void AdmobAdManager::ChangeBannerBools(int viewId, bool value) {
    for (const BannerSlot* slot : {&kTopLeft, &kTopRight, &kTop, &kRectangleBottomLeft,
                                   &kFullAdaptiveTop, &kCustomWidthAdaptiveTop, &kSmartTop}) {
        const auto& view = this->*slot->view;
        if (view && view->Id() == viewId) {
            this->*slot->loaded = value;
            return;
        }
    }
}
