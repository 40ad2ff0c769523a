/*
 * Checks how the ad manager creates, loads, shows, hides and replaces the banners in its seven
 * slots. Each test builds a manager through the shared fixture, calls its show and hide methods,
 * then reads the ad network's recorded calls and the list of banners on screen. Load results are
 * simulated, and a loaded report waits in a main-thread queue until a frame runs it. The slots
 * draw on one list of ad unit ids through one index, bannerInc, so the order of the show calls
 * decides which id a slot gets.
 */
#include "AdManagerFixture.h"
#include "platform/testing/AdNetworkTesting.h"

using namespace engine;
using namespace ads_test;

namespace {

// Neither suite adds anything to the fixture. The tests that finish or fail a load are in the
// Threaded one.
class AdmobBanners : public AdManagerTest {};
class AdmobBannersThreaded : public AdManagerTest {};

using ShowOp = void (AdmobAdManager::*)();

// One row per slot, held as pointers to members so that the same loop can drive every slot of any
// manager instance.
struct SlotCase {
    const char* name;
    ShowOp show;
    std::shared_ptr<BannerView> AdmobAdManager::*view;
    bool AdmobAdManager::*loaded;
    AdSize size;
    AdPosition anchor;
};

// The row order matters: the tests below refer to slots by index, with 0 top-left, 2 top, 3
// rectangle and 4 to 6 the adaptive and smart banners.
std::vector<SlotCase> Slots() {
    return {
        {"top-left", &AdmobAdManager::ShowAdMobBannerTopLeft, &AdmobAdManager::bannerViewTopLeft,
         &AdmobAdManager::bannerViewTopLeftLoaded, AdSize::Banner(), AdPosition::TopLeft},
        {"top-right", &AdmobAdManager::ShowAdMobBannerTopRight, &AdmobAdManager::bannerViewTopRight,
         &AdmobAdManager::bannerViewTopRightLoaded, AdSize::Banner(), AdPosition::TopRight},
        {"top", &AdmobAdManager::ShowAdMobBannerTop, &AdmobAdManager::bannerViewTop,
         &AdmobAdManager::bannerViewTopLoaded, AdSize::Banner(), AdPosition::Top},
        {"rectangle", &AdmobAdManager::ShowAdMobRectangleBannerBottomLeft,
         &AdmobAdManager::bannerViewRectangleBottomLeft,
         &AdmobAdManager::bannerViewRectangleBottomLeftLoaded, AdSize::MediumRectangle(),
         AdPosition::BottomLeft},
        {"full adaptive", &AdmobAdManager::ShowAdmobAdpativeBannerTop,
         &AdmobAdManager::bannerViewFullAdaptiveTop,
         &AdmobAdManager::bannerViewFullAdaptiveTopLoaded,
         AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth), AdPosition::Top},
        {"custom adaptive", &AdmobAdManager::ShowAdmobAdpativeBannerTopCustomWidth,
         &AdmobAdManager::bannerViewCustomWidthAdaptiveTop,
         &AdmobAdManager::bannerViewCustomWidthAdaptiveTopLoaded,
         AdSize::CurrentOrientationAnchoredAdaptive(500), AdPosition::Top},
        {"smart", &AdmobAdManager::ShowAdmobSmartBannerTop, &AdmobAdManager::bannerViewSmartTop,
         &AdmobAdManager::bannerViewSmartTopLoaded, AdSize::SmartBanner(), AdPosition::Top},
    };
}

TEST_F(AdmobBanners, EachSlotHasItsSizeAndAnchorAndTheIdsGoInTurn) {
    auto& manager = Build();
    // The parentheses are required, because a call binds tighter than .* does.
    for (const auto& slot : Slots())
        (manager.*slot.show)();

    auto created = Calls(AdCallKind::CreateBanner);
    auto slots = Slots();
    ASSERT_EQ(created.size(), slots.size());
    const char* ids[] = {"A", "B", "C"};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(slots[i].name);
        EXPECT_EQ(created[i].size, slots[i].size);
        EXPECT_EQ(created[i].position, slots[i].anchor);
        // The ids wrap after three, so the fourth slot, the rectangle, gets "A" again.
        EXPECT_EQ(created[i].unitId, ids[i % 3]);
        EXPECT_EQ((manager.*slots[i].view)->Id(), created[i].objectId);
    }
    EXPECT_EQ(Count(AdCallKind::LoadBanner), 7);
    // Seven requests over three ids leave the index at 7 % 3 = 1, so the next banner would ask for
    // "B".
    EXPECT_EQ(manager.bannerInc, 1);
}

TEST_F(AdmobBanners, ShowWhileLoadingReplacesTheViewWithTheNextId) {
    auto& manager = Build();
    manager.ShowAdMobBannerTopLeft();
    int first = manager.bannerViewTopLeft->Id();
    manager.ShowAdMobBannerTopLeft();

    // The extra parentheses keep the commas inside the braces from being read as macro argument
    // separators.
    EXPECT_EQ(UnitIds(AdCallKind::CreateBanner), (std::vector<std::string>{"A", "B"}));
    auto destroyed = Calls(AdCallKind::DestroyBanner);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].objectId, first);
    // The slot must hold the new view, since the old id now belongs to a destroyed banner.
    EXPECT_NE(manager.bannerViewTopLeft->Id(), first);
}

TEST_F(AdmobBanners, EmptyEntryGivesTheTestIdAndStillAdvances) {
    Json fields = FullFields();
    fields["admobBannerIds"] = {"A", "", "C"};
    auto& manager = Build(fields);
    // The fourth show goes past the end of the three entries and wraps to "A". The blank second
    // entry uses up its turn although the test id stands in for it.
    for (int i = 0; i < 4; ++i)
        manager.ShowAdMobBannerTop();
    EXPECT_EQ(UnitIds(AdCallKind::CreateBanner),
              (std::vector<std::string>{"A", std::string(TestAdUnitIds::kBanner), "C", "A"}));
}

TEST_F(AdmobBanners, EmptyListOrTestModeUsesTheTestIdAndNeverMoves) {
    for (bool testMode : {false, true}) {
        Json fields = FullFields();
        fields["ShowTestAds"] = testMode;
        // The first pass empties the list with test mode off. The second keeps the full list, so
        // there test mode alone must bring in the test id.
        if (!testMode)
            fields["admobBannerIds"] = Json::array();
        auto& manager = Build(fields, testMode ? "Test" : "Empty");
        // Both passes run in one world, so the calls recorded so far are dropped; otherwise the
        // second pass would also count the banners of the first.
        AdNetwork::ClearCalls();
        manager.ShowAdMobBannerTopLeft();
        manager.ShowAdMobBannerTopRight();
        EXPECT_EQ(UnitIds(AdCallKind::CreateBanner),
                  std::vector<std::string>(2, std::string(TestAdUnitIds::kBanner)));
        // The index stays at 0 when no id is taken from the list, unlike the blank entry above,
        // which moves it on.
        EXPECT_EQ(manager.bannerInc, 0);
    }
}

TEST_F(AdmobBannersThreaded, HiddenLoadedBannerIsShownAgainWithoutANewRequest) {
    auto& manager = Build();
    manager.ShowAdMobBannerTopLeft();
    int view = Complete(AdFormat::Banner);
    EXPECT_TRUE(manager.bannerViewTopLeftLoaded);
    EXPECT_EQ(AdNetwork::BannersOnScreen(), std::vector<int>{view});

    manager.HideAdmobTopLeftBanner();
    EXPECT_TRUE(AdNetwork::BannersOnScreen().empty());
    EXPECT_TRUE(manager.bannerViewTopLeftLoaded) << "hiding keeps the loaded flag";

    // The manager and its banner outlive the scene change, so the second show can reuse the view
    // that is already loaded.
    world_.LoadSceneText(R"({"objects": [{"name": "Next"}]})", "Next");
    manager.ShowAdMobBannerTopLeft();
    EXPECT_EQ(AdNetwork::BannersOnScreen(), std::vector<int>{view});
    EXPECT_EQ(Count(AdCallKind::CreateBanner), 1);
}

TEST_F(AdmobBannersThreaded, FailedBannerIsReplacedOnTheNextShow) {
    auto& manager = Build();
    manager.ShowAdMobRectangleBannerBottomLeft();
    Fail(AdFormat::Banner, "No fill.");
    EXPECT_FALSE(manager.bannerViewRectangleBottomLeftLoaded);
    EXPECT_TRUE(world_.Messages().empty()) << "banner events write no log";

    manager.ShowAdMobRectangleBannerBottomLeft();
    // The retry takes the next id, "B", and does not ask for the failed "A" again.
    EXPECT_EQ(UnitIds(AdCallKind::CreateBanner), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Count(AdCallKind::DestroyBanner), 1);
    int view = Complete(AdFormat::Banner);
    EXPECT_TRUE(manager.bannerViewRectangleBottomLeftLoaded);
    EXPECT_EQ(AdNetwork::BannersOnScreen(), std::vector<int>{view});
}

TEST_F(AdmobBannersThreaded, EventOfAReplacedViewChangesNoSlot) {
    auto& manager = Build();
    manager.ShowAdMobBannerTop();
    int load = AdNetworkTesting::FindPendingLoad(AdFormat::Banner);
    AdNetworkTesting::CompleteLoad(load);
    ASSERT_TRUE(AdNetwork::WaitIdle()); // the loaded report waits in the main-thread queue
    manager.ShowAdMobBannerTop();       // ... while the slot takes a new view
    world_.StepFrames(1);

    // The queued report belongs to the first view. If it were matched by slot alone, it would mark
    // the new, still loading view as loaded.
    EXPECT_FALSE(manager.bannerViewTopLoaded);
    EXPECT_EQ(Count(AdCallKind::CreateBanner), 2);
}

TEST_F(AdmobBannersThreaded, HideAllKeepsTheTopSlotAndHidesInItsOrder) {
    auto& manager = Build();
    auto slots = Slots();
    for (const auto& slot : slots) {
        (manager.*slot.show)();
        Complete(AdFormat::Banner);
    }
    // Reads the id through the slot at call time, so it follows whichever view the slot holds
    // then.
    auto id = [&](std::size_t i) { return (manager.*slots[i].view)->Id(); };
    // Drops the seven creations made above, so that the later count of 0 proves the banners were
    // reused.
    AdNetwork::ClearCalls();

    manager.HideAllAdmobBanners();
    // full adaptive, custom adaptive, smart, rectangle, top-left, top-right
    EXPECT_EQ(ObjectIds(AdCallKind::HideBanner),
              (std::vector<int>{id(4), id(5), id(6), id(3), id(0), id(1)}));
    // The top banner, index 2, is the one that hiding all leaves on screen.
    EXPECT_EQ(AdNetwork::BannersOnScreen(), std::vector<int>{id(2)});

    // Entering the parking-jam mode, then leaving it.
    manager.ShowAdMobBannerTopLeft();
    manager.HideAdmobTopBanner();
    EXPECT_EQ(AdNetwork::BannersOnScreen(), std::vector<int>{id(0)});
    EXPECT_EQ(Count(AdCallKind::CreateBanner), 0);

    AdNetwork::ClearCalls();
    manager.HideAdmobTopBannerss();
    // These three were already hidden by the hide-all call, yet each gets another hide request:
    // the manager does not track what is on screen.
    EXPECT_EQ(ObjectIds(AdCallKind::HideBanner), (std::vector<int>{id(4), id(5), id(6)}));
}

// No banner has been created here, so every slot is still empty and each hide must return without
// calling the network.
TEST_F(AdmobBanners, HideOfAnEmptySlotDoesNothing) {
    auto& manager = Build();
    manager.HideAllAdmobBanners();
    manager.HideAdmobTopBanner();
    manager.HideAdmobBottomLeftBanner();
    manager.HideAdmobTopRightBanner();
    EXPECT_EQ(Count(AdCallKind::HideBanner), 0);
}

} // namespace
