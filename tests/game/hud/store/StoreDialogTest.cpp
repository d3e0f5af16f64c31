// The store window over the bundled art and content with a loaded main
// player: its two windows and the trail of tabs, the ways it opens, the item
// list's filters and at-limit table, and the grid laid out from the test
// library's templates.

#include "game/hud/store/StoreDialog.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/hud/store/StoreItems.h"
#include "game/hud/store/StoreMain.h"
#include "game/hud/store/StoreTabButton.h"

#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/objects/GameObj.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HomeScreenFixture.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/session/TutorialBindings.h"
#include "generated/io2/PlayerGiftSaveData.h"
#include "generated/io2/StoreItemSaveData.h"
#include "gpu2d/display/Stage.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Graphics.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#include "support/ManualClock.h"
#include "managers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::RewardTag;
using game::hud::ButtonElement;
using game::hud::HudManager;
using game::hud::StoreItems;
using game::vo::StoreTabItemVO;
using managers::StoreManager;
using managers::vo::StoreItemVO;
using managers::vo::StoreTabVO;
namespace dlg = game::hud::dialog;

// Opens the store window over the loaded content and follows its trail of tabs, which decides the
// page, the title and whether the back button shows. Window tests go through open() and tap(),
// which run the HUD update that draws the result, and then read the dialog back with title(),
// trail() and listed(). List and layout tests mostly build a StoreItems alone from the test art,
// with the tab placed in the HUD variable hash beforehand. Store content, device type, stage and
// scale are global, so tests set them before the part that reads them is built, and the fixture's
// TearDown resets most of that state.
constexpr int32_t kTechnologyTab = 12;
constexpr int32_t kEggsTab = 5;
constexpr int32_t kCommonEggsTab = 6;
constexpr int32_t kBuildingsTab = 4;
constexpr int32_t kChallengeTab = 9;

std::shared_ptr<StoreTabItemVO> entryOf(int32_t type, int32_t id) {
    auto entry = std::make_shared<StoreTabItemVO>();
    entry->m_Type = type;
    entry->m_Id = id;
    return entry;
}

// The list is created on the first entry, so a tab that never gets one keeps its items nullish.
// Pushing onto a tab fetched from StoreManager changes the content the store itself reads.
void addEntry(StoreTabVO& tab, int32_t type, int32_t id) {
    if (tab.m_Items.isNullish())
        tab.m_Items = rt::Value(rt::VectorObject::create(StoreTabItemVO::kAlias));
    tab.m_Items.as<rt::VectorObject>()->push(rt::Value(entryOf(type, id)));
}

// Builds a tab that is handed straight to the dialog or list and not registered with StoreManager.
// The pairs are entry type and id, in list order; with no pairs the item list is not created at
// all.
std::shared_ptr<StoreTabVO> tabOf(int32_t id, const std::vector<std::pair<int32_t, int32_t>>& entries) {
    auto tab = std::make_shared<StoreTabVO>();
    tab->id = id;
    tab->name = "Test tab";
    for (const auto& [type, entryId] : entries)
        addEntry(*tab, type, entryId);
    return tab;
}

// Replaces whatever conditions the item had with a single level requirement. The tests pass 99 to
// make an item locked for the fixture's player.
void setConditionLevel(StoreItemVO& item, double level) {
    auto list = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
    auto condition = std::make_shared<managers::vo::GameConditionVO>();
    condition->m_Type = "player level";
    condition->m_Count = level;
    list->push(rt::Value(condition));
    item.m_Conditions = rt::Value(list);
}

// Replaces the item's rewards with exactly one, because the at-limit check treats an item with two
// rewards differently. The type is set before fill runs, so fill only adds the fields that this
// type needs.
void setOneReward(StoreItemVO& item, int32_t type, const std::function<void(RewardTag&)>& fill) {
    auto rewards = rt::VectorObject::create(RewardTag::kAlias);
    auto reward = std::make_shared<RewardTag>();
    reward->m_Type = type;
    fill(*reward);
    rewards->push(rt::Value(reward));
    item.m_Rewards = rt::Value(rewards);
}

// Brings up the content, the definitions and the managers that the store reads, and takes them
// down again. m_Opened keeps opened dialogs alive until TearDown, and m_GpuStage owns the stage
// that Globals only points to.
class StoreWindowTest : public vex::test::HomeScreenFixture {
protected:
    void SetUp() override {
        // Set ahead of the base fixture, so whatever its start-up reads from the clock already
        // sees this time.
        m_Clock->setTime(10000);
        HomeScreenFixture::SetUp();
        managers::TimeManager::postInit();
        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        managers::LocalizationManager::reset();
        managers::LocalizationManager::init();
        // The definition steps run in their given order, after the class aliases, the content
        // table and the localization have been set up.
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        managers::BuildingManager::reset();
        managers::BuildingManager::init();
        // Tiles reach building tags through this hook, so the building manager is reset and
        // initialised just before it is installed.
        engine::Tile::setBuildingTagLookup([](int32_t id) { return managers::BuildingManager::getTag(id); });
        engine::GameObj::initLevelUIDs();
        game::installTutorialBindings();
        managers::CatalogueBindings::install();
        managers::DialogManager::reset();
    }
    void TearDown() override {
        // Dialogs are closed while the managers still exist. A dialog can be in the list twice,
        // since open() returns the store that is already open; the closed check makes the second
        // visit do nothing.
        for (const auto& dialog : m_Opened) {
            if (!dialog->isClosed())
                dialog->close();
        }
        m_Opened.clear();
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        managers::DialogManager::reset();
        game::Globals::s_DeviceType = game::Globals::kDeviceTypePc;
        // The global is a raw pointer into m_GpuStage, so it is cleared before the stage is
        // released and never points at a freed object.
        game::Globals::stage = nullptr;
        m_GpuStage.reset();
        StoreManager::reset();
        managers::CatalogueBindings::reset();
        managers::BuildingManager::reset();
        engine::Tile::reset();
        // The start-up steps also started managers the definitions do not hold.
        vex::test::resetStartupStepManagers();
        HomeScreenFixture::TearDown();
    }

    // The store as the creator opens it, on the stage and first drawn.
    std::shared_ptr<dlg::StoreDialog> open(const rt::Value& argument) {
        auto dialog = game::hud::HudCreationManager::storeDialog(argument);
        // A store that is already open comes back with its display on the stage, and the parent
        // check keeps it from being added a second time.
        if (dialog && !dialog->getDisplay()->parent())
            m_Stage->addChild(dialog->getDisplay());
        // The window draws on the HUD update, so without this call the tests would read a page
        // that is not drawn yet.
        HudManager::update();
        m_Opened.push_back(dialog);
        return dialog;
    }
    static rt::Value tab(int32_t id) { return rt::Value(StoreManager::getStoreTabByID(id)); }
    static rt::Value item(int32_t id) { return rt::Value(StoreManager::getItemById(id)); }
    // An item that carries only an id and is not known to StoreManager. It shows that the store
    // finds the tab by comparing ids.
    static rt::Value madeItem(int32_t id) {
        auto made = std::make_shared<StoreItemVO>();
        made->id = id;
        return rt::Value(made);
    }
    // Time moves on and the click lock is reset so that taps in a row all count. The press must be
    // accepted as a player's own press, which a direct call to a handler would not check; the
    // update then draws the outcome.
    void tap(ButtonElement& button) {
        m_Clock->advance(1000);
        ButtonElement::resetClickLock();
        EXPECT_EQ(button.pressAsPlayer(), ButtonElement::PlayerPress::Pressed) << button.getRootName();
        HudManager::update();
    }
    void tapMain(dlg::StoreDialog& dialog, const char* link) {
        // The link is the name of the button in the main window, which is found through the
        // dialog's own child elements.
        auto button =
            std::dynamic_pointer_cast<ButtonElement>(dialog.storeMain()->getChildElementByName(link));
        ASSERT_TRUE(button) << link;
        tap(*button);
    }
    // The first sub-tab button of the item window.
    std::shared_ptr<ButtonElement> subTabButton(const dlg::StoreDialog& dialog) {
        for (const auto& child : dialog.storeItems()->children()) {
            if (auto button = std::dynamic_pointer_cast<game::hud::StoreTabButton>(child))
                return button;
        }
        return nullptr;
    }
    // Reads the title from the drawn text field and not from the dialog's state, so it also checks
    // that the field was refreshed. A missing field gives a text that no tab has, and the
    // comparison fails readably.
    static std::string title(const dlg::StoreDialog& dialog) {
        const auto field = text(dialog, "storeMain$getStoreTabName");
        return field ? field->getText() : "(no title)";
    }
    // Shown means three things at once: the button exists, is visible and still has a parent. A
    // button taken out of the display list counts as not shown even if its visible flag is set.
    static bool backShown(const dlg::StoreDialog& dialog) {
        return dialog.backButton() && dialog.backButton()->getDisplay()->visible() &&
               dialog.backButton()->getDisplay()->parent();
    }
    static bool mainShown(const dlg::StoreDialog& dialog) {
        return dialog.storeMain()->getDisplay()->visible();
    }
    // A bar that is absent from the art counts as not shown, just like a hidden one.
    static bool barShown(const dlg::StoreDialog& dialog, const char* name) {
        const auto bar = dialog.getDisplayAsContainer()->getChildByName(name);
        return bar && bar->visible();
    }
    // Ids from the tab opened first to the one on top. The same id can appear twice in a row.
    static std::vector<int32_t> trail(const dlg::StoreDialog& dialog) {
        std::vector<int32_t> ids;
        for (const auto& tab : dialog.tabTrail())
            ids.push_back(tab->id);
        return ids;
    }
    // The listed entries in child order: item ids, sub-tabs as minus their id.
    static std::vector<int32_t> listed(const game::hud::HudElement& list) {
        std::vector<int32_t> ids;
        for (const auto& child : list.children()) {
            if (auto button = std::dynamic_pointer_cast<game::hud::StoreItemButton>(child))
                ids.push_back(button->selectedItem() ? button->selectedItem()->id : 0);
            else if (std::dynamic_pointer_cast<game::hud::StoreTabButton>(child))
                ids.push_back(-child->getValue("storeTab").as<StoreTabVO>()->id);
        }
        return ids;
    }
    // A list over the test library's templates, bound to the tab and first drawn.
    std::shared_ptr<StoreItems> list(const std::shared_ptr<StoreTabVO>& shown) {
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        game::hud::HudVariableManager::addToHash("R.it.storeTab", rt::Value(shown));
        return build<StoreItems>("StoreItemsMC");
    }
    void loadTestTemplates() {
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("hud_test"), "hud_test"));
    }
    // Filters the recorded HUD calls down to those for the building tab target, in call order.
    // Tests clear the record before a step, so the result covers that step alone.
    std::vector<std::string> buildingTabCalls() const {
        std::vector<std::string> found;
        for (const auto& call : m_Hud->m_Calls) {
            if (call.find("building tab") != std::string::npos)
                found.push_back(call);
        }
        return found;
    }
    // The player's record for the item is created before its status is forced. The assertion then
    // confirms that the store really sees the item as unseen, on which the counts and the scroll
    // position depend.
    void markUnseen(int32_t id) {
        m_Player->addStoreItemData(id);
        StoreManager::forceSetStoreItemStatus(id, StoreManager::kStatusUnlockedButUnseen);
        ASSERT_TRUE(StoreManager::isUnlockedAndUnseen(id)) << id;
    }
    // The stage is 1024 wide in either case and only the height varies, which is what chooses the
    // layout. A list built earlier keeps its layout, so tests call this before they build the next
    // one.
    void useGpuStage(int32_t height) {
        m_GpuStage = std::make_shared<gpu2d::display::Stage>(1024, height);
        game::Globals::stage = m_GpuStage.get();
    }

    vex::test::ManualClock::Installed m_Clock;
    std::vector<std::shared_ptr<dlg::StoreDialog>> m_Opened;
    std::shared_ptr<gpu2d::display::Stage> m_GpuStage;
};

// ---- the window ----

TEST_F(StoreWindowTest, TheMainWindowLeadsToATabAndBackAndAPriceChangeRedrawsInPlace) {
    markUnseen(3101);
    markUnseen(3103);
    // Fixture start-up may already have recorded calls; clearing them makes the single
    // registration below the work of opening the store.
    m_Hud->m_Calls.clear();
    auto store = open(rt::Value::null());
    ASSERT_TRUE(store && store->storeMain() && store->storeItems() && store->backButton());
    EXPECT_EQ(store->m_DialogFlag, 164u);
    EXPECT_TRUE(mainShown(*store));
    EXPECT_FALSE(store->storeItems()->getDisplay()->visible());
    EXPECT_EQ(title(*store), "Store");
    EXPECT_FALSE(backShown(*store));
    // Compares the number drawn on a button with the count of the tab bound to it, so the check
    // holds whatever the content has. The badge is visible only above 0.
    for (const char* link : {"buildings", "eggs", "islands", "specials", "technology", "treasure"}) {
        SCOPED_TRACE(link);
        const auto button = store->storeMain()->getChildElementByName(link);
        ASSERT_TRUE(button);
        const auto shown = button->getValue("storeTab").as<StoreTabVO>();
        const auto count = button->getChildElementByName("storeTab$getUnlockedAndUnseenItemCount");
        ASSERT_TRUE(shown && count);
        const auto amount = text(*count, "notificationAmount");
        ASSERT_TRUE(amount);
        EXPECT_EQ(amount->getText(), std::to_string(shown->getUnlockedAndUnseenItemCount()));
        EXPECT_EQ(count->getDisplay()->visible(), shown->getUnlockedAndUnseenItemCount() > 0);
    }
    // Items 3101 and 3103, marked unseen at the start, are both on the technology tab. This makes
    // sure the loop above met at least one badge above zero.
    EXPECT_EQ(StoreManager::getStoreTabByID(kTechnologyTab)->getUnlockedAndUnseenItemCount(), 2);
    EXPECT_EQ(buildingTabCalls(), std::vector<std::string>{"addTutorialTarget building tab"});

    tapMain(*store, "technology");
    EXPECT_EQ(trail(*store), std::vector<int32_t>{kTechnologyTab});
    EXPECT_FALSE(mainShown(*store));
    EXPECT_TRUE(store->storeItems()->getDisplay()->visible());
    EXPECT_EQ(title(*store), "Technology");
    EXPECT_TRUE(backShown(*store));
    EXPECT_EQ(listed(*store->storeItems()), (std::vector<int32_t>{3101, 3103, 3105}));

    // A price change redraws the page (new buttons) and keeps the trail.
    const auto before = store->storeItems()->children();
    rt::Event changed(std::string(dlg::StoreDialog::kEventPriceChanged));
    // Sent through the store's own dispatcher, the way the dialog listens for it. The list is
    // compared after the update.
    StoreManager::eventDispatcher()->dispatchEvent(changed);
    HudManager::update();
    EXPECT_EQ(trail(*store), std::vector<int32_t>{kTechnologyTab});
    EXPECT_EQ(listed(*store->storeItems()), (std::vector<int32_t>{3101, 3103, 3105}));
    EXPECT_NE(store->storeItems()->children().back(), before.back()) << "listed again";

    m_Hud->m_Calls.clear();
    tap(*store->backButton());
    EXPECT_TRUE(store->tabTrail().empty());
    EXPECT_TRUE(mainShown(*store));
    EXPECT_EQ(title(*store), "Store");
    EXPECT_FALSE(backShown(*store));
    EXPECT_EQ(buildingTabCalls(), std::vector<std::string>{"addTutorialTarget building tab"})
        << "registered again";
}

// The eggs page is opened before closing so that both windows hold content to let go of. The price
// listener matters most, as its dispatcher belongs to StoreManager and outlives the dialog.
TEST_F(StoreWindowTest, ClosingLetsGoOfTheBindingsListenersAndTheTutorialTarget) {
    auto store = open(rt::Value::null());
    tapMain(*store, "eggs");
    m_Hud->m_Calls.clear();
    ASSERT_TRUE(store->closeButton());
    tap(*store->closeButton());
    EXPECT_TRUE(store->isClosed());
    EXPECT_TRUE(store->storeMain()->tabs().empty());
    EXPECT_TRUE(store->storeItems()->children().empty());
    EXPECT_FALSE(StoreManager::eventDispatcher()->hasEventListener(dlg::StoreDialog::kEventPriceChanged));
    EXPECT_TRUE(managers::DialogManager::queueSnapshot().empty());
    const auto& calls = m_Hud->m_Calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "removeTutorialTarget building tab null"), calls.end());
}

// ---- opening ----

TEST_F(StoreWindowTest, OpenedAtTheChallengeTabItsPageShowsAtOnceWithTheTokenBarAndTheBackKeyCloses) {
    // A sub-tab on the challenge page, for the depth below it.
    addEntry(*StoreManager::getStoreTabByID(kChallengeTab), StoreTabItemVO::kTypeStoreTab, kCommonEggsTab);
    auto store = open(tab(kChallengeTab));
    EXPECT_EQ(trail(*store), std::vector<int32_t>{kChallengeTab});
    // Here the first level of the trail counts as the start, so the back button stays hidden at
    // depth 1 and appears at depth 2, when the sub-tab has been opened.
    EXPECT_EQ(store->backButtonLength(), 1);
    EXPECT_FALSE(mainShown(*store));
    EXPECT_EQ(title(*store), "Challenge Store");
    EXPECT_FALSE(barShown(*store, "lunarBar"));
    EXPECT_FALSE(barShown(*store, "starGemBar"));
    EXPECT_TRUE(barShown(*store, "tokenBar"));
    EXPECT_FALSE(backShown(*store));
    EXPECT_EQ(listed(*store->storeItems()), (std::vector<int32_t>{140, -kCommonEggsTab}));

    const auto sub = subTabButton(*store);
    ASSERT_TRUE(sub);
    tap(*sub);
    EXPECT_EQ(trail(*store), (std::vector<int32_t>{kChallengeTab, kCommonEggsTab}));
    EXPECT_EQ(title(*store), "Common Eggs");
    EXPECT_TRUE(backShown(*store));
    // With two tabs in the trail the key removes the top one and keeps the store open. The second
    // press below finds one tab left and closes the store.
    store->onAndroidBackButton();
    HudManager::update();
    EXPECT_EQ(trail(*store), std::vector<int32_t>{kChallengeTab}) << "the back key acts as back";
    EXPECT_FALSE(backShown(*store));
    EXPECT_FALSE(store->isClosed());
    store->onAndroidBackButton();
    EXPECT_TRUE(store->isClosed()) << "at the first level the back key closes the store";
}

TEST_F(StoreWindowTest, TheWaysToOpenTheStore) {
    // The trail is the one expected right after opening. back says whether the dialog has a back
    // button at all, not whether it is visible: it is hidden at the start in these cases.
    struct Case {
        const char* name;
        rt::Value argument;
        std::vector<int32_t> trail;
        bool back;
        bool tokenBar;
    };
    const Case cases[] = {
        {"nothing", rt::Value::null(), {}, true, false},
        {"another tab", tab(kTechnologyTab), {kTechnologyTab}, true, false},
        // Opened at a tab, it shows even with nothing to list.
        {"an empty tab", rt::Value(tabOf(95, {})), {95}, true, false},
        // The entry's kind is not compared: the eggs tab's sub-tab 6 lists as an item 6.
        {"an item of eggs", madeItem(kCommonEggsTab), {kEggsTab}, false, false},
        {"an item in two tabs", item(9001), {kBuildingsTab}, false, false},
        {"an item only in a sub-tab", item(130), {}, false, false},
    };
    // The main window shows exactly when the trail is empty, so both windows are checked against
    // the trail. Opening at an item drops the back button even when no listed tab was found for
    // it, as with item 130.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = open(c.argument);
        EXPECT_EQ(trail(*store), c.trail);
        EXPECT_EQ(mainShown(*store), c.trail.empty());
        EXPECT_EQ(store->backButton() != nullptr, c.back);
        EXPECT_FALSE(backShown(*store));
        EXPECT_EQ(barShown(*store, "tokenBar"), c.tokenBar);
        EXPECT_TRUE(barShown(*store, "lunarBar"));
        EXPECT_EQ(store->storeItems()->getDisplay()->visible(), !c.trail.empty());
        // A tab without entries still opens its page; there is just nothing to scroll.
        if (c.trail == std::vector<int32_t>{95})
            EXPECT_TRUE(store->storeItems()->scrollObjects().empty());
        if (!c.back) {
            EXPECT_FALSE(store->getDisplayAsContainer()->getChildByName("backButton"))
                << "taken out of the art";
            // Not every page has a sub-tab, so the deeper check runs only where one is drawn. It
            // shows that the button stays away after the trail has grown to two tabs.
            if (const auto sub = c.trail.empty() ? nullptr : subTabButton(*store)) {
                tap(*sub);
                EXPECT_EQ(store->tabTrail().size(), 2u);
                EXPECT_FALSE(backShown(*store)) << "no back button at any depth";
            }
        }
        // Closed within the loop because an open store would be reused by the next call and
        // pointed at another tab, so the next case would not test opening.
        store->close();
        EXPECT_TRUE(managers::DialogManager::queueSnapshot().empty());
    }
}

// A second request while the store is open returns the same dialog and adds to its trail. The
// queue keeps a single entry, so the player never gets two stores on top of each other.
TEST_F(StoreWindowTest, AnOpenStoreIsPointedAtTheItemsTabOnTopOfItsTrail) {
    auto store = open(rt::Value::null());
    auto again = open(item(2601));
    EXPECT_EQ(again, store);
    ASSERT_EQ(managers::DialogManager::queueSnapshot().size(), 1u);
    EXPECT_EQ(trail(*store), std::vector<int32_t>{11}) << "the specials tab";
    EXPECT_EQ(title(*store), "Specials");
    // No tab lists it: the last target button's tab goes on top all the same, as the steps state.
    open(madeItem(999999));
    EXPECT_EQ(trail(*store), (std::vector<int32_t>{11, 11}));
    // Null only redraws.
    open(rt::Value::null());
    EXPECT_EQ(trail(*store), (std::vector<int32_t>{11, 11}));
    EXPECT_EQ(managers::DialogManager::queueSnapshot().size(), 1u);
}

// With the art library emptied the dialog has no windows and no back button, yet its logic still
// runs. The title comes from the trail, and the back key closes the store because only one tab is
// open.
TEST_F(StoreWindowTest, MissingArtPartsAreSkipped) {
    art::ArtLibrary::reset();
    auto store = open(tab(kTechnologyTab));
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->storeMain());
    EXPECT_FALSE(store->storeItems());
    EXPECT_FALSE(store->backButton());
    EXPECT_EQ(store->getStoreTabName(), "Technology");
    store->updateWindowWithItem(item(2601));
    store->onAndroidBackButton();
    EXPECT_TRUE(store->isClosed());
}

// ---- the list ----

TEST_F(StoreWindowTest, TheListShowsOnlyWhatThePlayerMaySee) {
    // Returns the item StoreManager holds, not a copy, so the changes below are seen by the list
    // when it looks the item up by id.
    const auto live = [](int32_t id) { return StoreManager::getItemById(id); };
    // 3101: not live, whatever else it allows.
    live(3101)->m_Live = false;
    live(3101)->m_ShowIfLocked = true;
    live(3101)->m_ShowIfAtLimit = true;
    // 3103: locked, shown only with its flag; 3104 is the bundled locked one (not shown).
    setConditionLevel(*live(3103), 99);
    live(3103)->m_ShowIfLocked = true;
    // 2601: a tile item of limit 1 that the player owns, not shown at its limit.
    const auto ownedTile = live(2601);
    setOneReward(*ownedTile, RewardTag::kRewardTypeTile, [](RewardTag& reward) {
        reward.m_Id = 306;
        reward.m_Value = 1;
    });
    ownedTile->m_Limit = 1;
    m_Player->newBuildTableTile(engine::TileTag::getTagByID(306), engine::GameObj::getNewBuildUID(),
                                std::make_shared<engine::IsoVec>(2, 3, 0));
    // Marked unseen although it won't be listed, to show that the list clears the mark for an item
    // it hides at its limit. Otherwise a badge could count an item the player can't find.
    markUnseen(2601);
    // 2602: the same tile without a limit.
    setOneReward(*live(2602), RewardTag::kRewardTypeTile, [](RewardTag& reward) {
        reward.m_Id = 306;
        reward.m_Value = 1;
    });
    // -1 means no limit, so owning the same tile does not hide this item. Compared with 2601, it
    // shows that the limit and not ownership alone decides.
    live(2602)->m_Limit = -1;
    // Sub-tab 8 shows nothing: both of its items are locked and not shown while locked.
    for (int32_t id : {134, 135}) {
        setConditionLevel(*live(id), 99);
        live(id)->m_ShowIfLocked = false;
    }
    // In order: 3101 is not live, 3103 is locked but allowed, 3104 is locked, 2601 is at its limit
    // and sub-tab 8 has nothing to show. 2602 and sub-tab 7 stay. The entries with unknown ids or
    // kinds drop out, and the last 3105 stays, which gives 3103, 2602, -7, 3105.
    const auto shown = tabOf(90, {{2, 3101},
                                  {2, 3103},
                                  {2, 3104},
                                  {2, 2601},
                                  {1, 8},
                                  {2, 2602},
                                  {1, 7},
                                  // Entries naming nothing: skipped, no cell taken.
                                  {2, 987654},
                                  {1, 987654},
                                  {2, std::numeric_limits<int32_t>::max()},
                                  {1, std::numeric_limits<int32_t>::min()},
                                  // Neither a tab nor an item.
                                  {3, 3105},
                                  {0, 3105},
                                  {2, 3105}});
    loadTestTemplates();
    auto it = list(shown);
    ASSERT_TRUE(it);
    EXPECT_EQ(listed(*it), (std::vector<int32_t>{3103, 2602, -7, 3105}));
    EXPECT_EQ(StoreManager::getStatus(2601), StoreManager::kStatusUnlocked) << "at its limit: marked seen";
    // Skipped entries take no cell: the four shown fill the first two columns.
    std::vector<std::pair<double, double>> cells;
    for (const auto& display : it->scrollObjects())
        cells.emplace_back(display->x(), display->y());
    EXPECT_EQ(cells, (std::vector<std::pair<double, double>>{{20, 40}, {20, 160}, {150, 40}, {150, 160}}));
}

// Prepares a player who owns one of each kind of upgrade and then asks isAtLimit about items that
// would grant the same or the next one.
TEST_F(StoreWindowTest, TheAtLimitTable) {
    const auto habitat =
        m_Player->newBuildTableTile(engine::TileTag::getTagByID(306), engine::GameObj::getNewBuildUID(),
                                    std::make_shared<engine::IsoVec>(2, 3, 0));
    ASSERT_TRUE(habitat);
    auto data = m_Player->createBuildingData(habitat->luid(), 244);
    // Gives the habitat's building the upgrade that item 110 is checked against at the end of the
    // test.
    data->setUpgrade(1);
    habitat->setBuildingData(data);
    // A grouped tile at stage 2 of its group.
    auto staged = std::make_shared<engine::TileTag>(*engine::TileTag::getTagByID(3));
    staged->id = 9903;
    staged->tileGroup = 77;
    staged->groupIndex = 2;
    const auto grouped =
        m_Player->newBuildTableTile(engine::TileTag::getTagByID(3), engine::GameObj::getNewBuildUID(),
                                    std::make_shared<engine::IsoVec>(5, 5, 0));
    grouped->setTag(staged);
    ASSERT_TRUE(m_Player->m_PlayerSaveData->m_GiftSaveData);
    m_Player->m_PlayerSaveData->m_GiftSaveData->setGiftUpgradeLevel(3);
    m_Player->m_PlayerSaveData->setFuelSpeedUpgrade(3);

    // Captures by value since the returned function is kept in the case table and runs after
    // instant() has returned.
    const auto instant = [](uint32_t function, const char* gameVar, int32_t value) {
        return [=](RewardTag& reward) {
            reward.m_InstantFunction = function;
            reward.m_GameVar = gameVar;
            reward.m_Value = value;
        };
    };
    struct Case {
        const char* name;
        int32_t type;
        std::function<void(RewardTag&)> fill;
        bool atLimit;
    };
    // The rule in numbers: at stage 2 an upgrade to 2 is at the limit and one to 3 is not; at gift
    // level 3 the same holds for 3 and 4. A missing group is not at its limit even for stage 0.
    // The last cases use very low values, 0 and -5, so a false result shows that the kind of
    // reward decides and not a comparison of amounts.
    const Case cases[] = {
        {"group upgrade at stage 2 of 2", RewardTag::kRewardTypeTileGroupUpgrade,
         [](RewardTag& reward) {
             reward.m_Id = 77;
             reward.m_Count = 2;
         },
         true},
        {"group upgrade to stage 3", RewardTag::kRewardTypeTileGroupUpgrade,
         [](RewardTag& reward) {
             reward.m_Id = 77;
             reward.m_Count = 3;
         },
         false},
        {"a group the player lacks", RewardTag::kRewardTypeTileGroupUpgrade,
         [](RewardTag& reward) {
             reward.m_Id = 78;
             reward.m_Count = 0;
         },
         false},
        {"gift upgrade 3 at level 3", RewardTag::kRewardTypeInstant,
         instant(RewardTag::kActionInstantUpgradeGift, "", 3), true},
        {"gift upgrade 4 at level 3", RewardTag::kRewardTypeInstant,
         instant(RewardTag::kActionInstantUpgradeGift, "", 4), false},
        {"fuel speed 3 at 3", RewardTag::kRewardTypeInstant,
         instant(RewardTag::kActionInstantUpgradeSpeed, "fuel", 3), true},
        {"speed of another variable", RewardTag::kRewardTypeInstant,
         instant(RewardTag::kActionInstantUpgradeSpeed, "dust", 3), false},
        {"another instant", RewardTag::kRewardTypeInstant, instant(1, "fuel", 0), false},
        {"a plain game variable", RewardTag::kRewardTypeGameVar, instant(0, "dust", -5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreItemVO made;
        // With no limit on the item itself, the answer can come only from its reward.
        made.m_Limit = -1;
        setOneReward(made, c.type, c.fill);
        EXPECT_EQ(StoreItems::isAtLimit(made), c.atLimit);
    }
    const auto upgrade = StoreManager::getItemById(110);
    ASSERT_TRUE(upgrade);
    EXPECT_TRUE(StoreItems::isAtLimit(*upgrade)) << "the habitat's upgrade is owned";
    // Two rewards: never at a limit.
    StoreItemVO two;
    // This reward alone is at its limit, as the gift level is 3. The same reward is then added
    // again, so the false below comes from there being two.
    setOneReward(two, RewardTag::kRewardTypeInstant, instant(RewardTag::kActionInstantUpgradeGift, "", 3));
    two.m_Rewards.as<rt::VectorObject>()->push(two.m_Rewards.as<rt::VectorObject>()->items().front());
    EXPECT_FALSE(StoreItems::isAtLimit(two));
}

TEST_F(StoreWindowTest, TheListScrollsToTheFirstUnseenItemOnly) {
    loadTestTemplates();
    // Thirty entries: fifteen columns, far wider than the stage.
    std::vector<std::pair<int32_t, int32_t>> entries;
    // Items 2601 to 2603 repeat ten times, and then two positions are replaced by items that
    // appear nowhere else in the list. Marking those as unseen later affects exactly one cell
    // each.
    for (int round = 0; round < 10; ++round) {
        for (int32_t id : {2601, 2602, 2603})
            entries.emplace_back(2, id);
    }
    entries[4] = {2, 2605};
    entries[6] = {2, 2607};
    const auto shown = tabOf(91, entries);
    // The same tab with nothing unseen comes first, to show where the cells lie without scrolling.
    // Index 4 is the top of the third column: 20 + 2 * 130 = 280.
    auto still = list(shown);
    ASSERT_TRUE(still);
    ASSERT_EQ(still->scrollObjects().size(), 30u);
    EXPECT_EQ(still->scrollPosition(), 0) << "nothing unseen: no scroll";
    EXPECT_EQ(still->scrollObjects()[4]->x(), 280);

    markUnseen(2605);
    markUnseen(2607);
    // Built anew, since the position is checked for a list that is first drawn with the unseen
    // items already marked.
    auto it = list(shown);
    ASSERT_TRUE(it);
    ASSERT_EQ(it->scrollObjects().size(), 30u);
    // Scrolling by -280 brings the cell at 280 to 0, and the first cell moves from 20 to -260.
    EXPECT_EQ(it->scrollPosition(), -280) << "to the first unseen (x 280), not the second (x 410)";
    EXPECT_EQ(it->scrollObjects()[4]->x(), 0);
    EXPECT_EQ(it->scrollObjects()[0]->x(), -260);
}

// ---- the layout ----

TEST_F(StoreWindowTest, TheGridComesFromTheTemplates) {
    loadTestTemplates();
    auto five = tabOf(92, {{2, 3101}, {2, 3103}, {2, 3105}, {2, 2601}, {2, 2602}});
    auto it = list(five);
    ASSERT_TRUE(it);
    // rowCount() is 1 here although the cells fill two rows, at y 40 and 160, so don't read it as
    // the number of rows.
    EXPECT_EQ(it->rowCount(), 1);
    EXPECT_EQ(it->spaceX(), 130);
    EXPECT_EQ(it->spaceY(), 120);
    std::vector<std::pair<double, double>> cells;
    for (const auto& display : it->scrollObjects()) {
        cells.emplace_back(display->x(), display->y());
        EXPECT_EQ(display->scaleX(), 1);
    }
    EXPECT_EQ(cells, (std::vector<std::pair<double, double>>{
                         {20, 40}, {20, 160}, {150, 40}, {150, 160}, {280, 40}}));
    EXPECT_EQ(it->finalScrollX(), 0) << "the content fits the stage";

    // A small iOS screen: one row at double scale, 120 * 2 * 1.03 apart.
    game::Globals::s_DeviceType = game::Globals::kDeviceTypeiOS;
    // Device type and stage height are both set before the list is built, because the layout is
    // worked out for the screen found then.
    useGpuStage(640);
    it = list(five);
    ASSERT_TRUE(it);
    for (size_t n = 0; n < it->scrollObjects().size(); ++n) {
        const auto& display = it->scrollObjects()[n];
        // The step of 247.2 comes from a factor that has no exact binary form, so x is compared
        // with a tolerance. The fifth cell is at 20 + 4 * 247.2 = 1008.8, and y stays at 40
        // because there is one row.
        EXPECT_NEAR(display->x(), 20 + n * 247.2, 1e-9) << n;
        EXPECT_EQ(display->y(), 40);
        EXPECT_EQ(display->scaleX(), 2);
    }
    // A GPU stage of 768: two rows again.
    useGpuStage(768);
    it = list(five);
    EXPECT_EQ(it->scrollObjects()[1]->y(), 160);
}

TEST_F(StoreWindowTest, OneTemplateKeepsTheDistancesAtAThousand) {
    auto display = art::ArtLibrary::create("StoreItemsMC");
    ASSERT_TRUE(display);
    // Without the second cell there is nothing to measure a distance from, so both spacings stay
    // at 1000. The offsets still come from the first cell.
    display->removeChild(display->getChildByName("secondCell").get());
    display->setName("it");
    auto one = adopt<StoreItems>(display);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->rowCount(), 1);
    EXPECT_EQ(one->spaceX(), 1000);
    EXPECT_EQ(one->spaceY(), 1000);
    EXPECT_EQ(one->offsetX(), 20);
    EXPECT_EQ(one->offsetY(), 40);
    EXPECT_FALSE(display->getChildByName("firstCell")) << "templates are taken out of the art";
}

// The first part measures how far a list can scroll at scale 2, and the second where the list is
// put under a shifted parent.
TEST_F(StoreWindowTest, TheScrollEndAndTheShiftedListFollowTheHudScale) {
    loadTestTemplates();
    game::Globals::s_GlobalScale = 2;
    // The tab is empty, so the block added below is the only content that counts towards the
    // width.
    auto it = list(tabOf(93, {}));
    ASSERT_TRUE(it);
    struct Case {
        double width;
        double end;
    };
    // At scale 2 a block 500 wide leaves nothing to scroll, while one 600 wide gives an end of
    // 198.
    for (const Case& c : {Case{500, 0}, Case{600, 198}}) {
        SCOPED_TRACE(c.width);
        auto block = rt::Sprite::create();
        block->graphics().beginFill(0xFFFFFF, 1);
        block->graphics().drawRect(0, 0, c.width, 50);
        block->graphics().endFill();
        it->addScrollableObject(block);
        EXPECT_EQ(it->finalScrollX(), c.end);
        // Removed again so that the next width is measured alone and not together with this block.
        it->removeScrollableObject(block);
    }

    // A list at x 55 under a parent at x 110 is moved back by the parent's offset at the HUD scale.
    m_Root->cleanup();
    m_Root.reset();
    auto parent = rt::Sprite::create();
    parent->setX(110);
    auto display = art::ArtLibrary::create("StoreItemsMC");
    display->setX(55);
    parent->addChild(display);
    auto shifted = adopt<StoreItems>(parent);
    ASSERT_TRUE(shifted);
    // The parent's 110 on the stage is 110 / 2 = 55 at the HUD scale, and 55 - 55 = 0.
    EXPECT_EQ(display->x(), 0);
    // The fixture's own TearDown resets the device type and the stage but not the scale, so the
    // test sets it to NaN itself and does not leave the 2 to later tests.
    game::Globals::s_GlobalScale = std::numeric_limits<double>::quiet_NaN();
}

} // namespace
