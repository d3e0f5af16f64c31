// The level-up list, the daily bonus chests and the paged news over the
// bundled art, with a loaded main player, the player's presses through the
// input runtime and a recording URL opener.

#include "game/hud/store/DailyBonusDialog.h"
#include "game/hud/store/LevelUpDialog.h"
#include "game/hud/store/NewsInfoDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/records/DDLRegistry.h"
#include "game/GameServicesScope.h"
#include "game/hud/DialogTestSupport.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/DailyBonusChest.h"
#include "game/player/Player.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "rt/amf/ByteArray.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/loot/DailyBonusManager.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/vo/DailyBonusVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/vo/NewsPanelInfoVO.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Vector.h"
#include "rt/platform/UrlOpener.h"
#include "rt/text/TextField.h"
#include "support/FakePlayerServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

namespace dlg = game::hud::dialog;
using game::hud::HudCreationManager;
using managers::DialogManager;

// A store item whose only condition is the player level, which is what the level-up dialog lists
// it by. Its picture path follows from the name: "A" gives "store/A.png".
std::shared_ptr<managers::vo::StoreItemVO> rewardDialogsItem(int32_t id, std::string name, int32_t level) {
    auto item = std::make_shared<managers::vo::StoreItemVO>();
    item->id = id;
    item->name = std::move(name);
    item->m_Filename = std::make_shared<engine::vo::FilenameTagVO>();
    // Built from item->name, because the parameter has already been moved from.
    item->m_Filename->_filename = "store/" + item->name + ".png";
    auto conditions = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
    auto condition = std::make_shared<managers::vo::GameConditionVO>();
    condition->m_Type = "player level";
    condition->m_Count = level;
    conditions->push(rt::Value(condition));
    item->m_Conditions = rt::Value(conditions);
    return item;
}

// A news page with text and, if given, the address its link opens. An empty link means the page
// has none.
std::shared_ptr<managers::vo::NewsPanelInfoVO> rewardDialogsPage(std::string content, std::string link = "") {
    auto page = std::make_shared<managers::vo::NewsPanelInfoVO>();
    page->m_Content = std::move(content);
    page->m_Link = std::move(link);
    return page;
}

} // namespace

// Base for the level-up, daily bonus and news tests. SetUp() creates a loaded main player against
// fake services, load() feeds a small hand-made data table through the game's own reader, and the
// tests then open dialogs and tap them through the input runtime. The managers keep their state in
// statics, so both SetUp() and TearDown() reset them, or one test's data would show up in the
// next.
class RewardDialogsTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        loadFixture("bundled");
        managers::GlobalDataManager::reset();
        engine::Defs::current().reset();
        // The aliases must be known before load() sends typed objects through a ByteArray, since
        // the alias is what lets the reader rebuild their classes.
        managers::RegisterClassAliases::registerClassAliases();
        managers::LootManager::reset();
        managers::DailyBonusManager::reset();
        // Installed before the player is created, so that the player meets the fake services from
        // the start. The former ones are kept for TearDown().
        m_PreviousServices = game::PlayerServices::install(m_Services);
        game::Player::reset();
        managers::SaveDataManager::reset();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_Player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(m_Player);
        // Set by hand, because the options above switch off the loading of the player's stored
        // data.
        m_Player->m_PlayerDataLoaded = true;
        m_Opener = std::make_shared<rt::RecordingUrlOpener>();
        // Addresses opened from here on are recorded in m_Opener and can be compared, and no
        // browser starts.
        m_PreviousOpener = rt::UrlOpener::install(m_Opener);
    }
    void TearDown() override {
        // Dialogs go first, while the player, the services and the texts they may refer to still
        // exist. The base class is torn down last.
        DialogManager::reset();
        HudCreationManager::reset();
        rt::UrlOpener::install(m_PreviousOpener);
        // The fixture's own reference is dropped before the static player is reset, so that it
        // does not keep the old player alive.
        m_Player.reset();
        game::Player::reset();
        managers::SaveDataManager::reset();
        engine::DDLRegistry::reset();
        game::PlayerServices::install(std::move(m_PreviousServices));
        managers::DailyBonusManager::reset();
        managers::LootManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        DialogFixture::TearDown();
    }

    // Battles against players open at `pvpLevel`; `days` daily bonus days,
    // day d paying 100 + d lunar at every level (0: a day without reward).
    void load(int32_t pvpLevel, int32_t days = 7, int32_t dayWithoutReward = -1) {
        // The table is assembled in memory in the shape the managers read, then written out and
        // read back at the end of this method. A test may call load() several times to change the
        // numbers.
        auto macros = rt::Array::create();
        int32_t macroId = 1;
        for (const auto& [name, value] : std::vector<std::pair<std::string, double>>{
                 {"pvpUnlockPlayerLevel", pvpLevel}, {"challengePowerRarityMultiplierBase", 1}}) {
            auto tag = std::make_shared<game::MacroValVO>();
            tag->id = macroId++;
            tag->name = name;
            auto rows = rt::Array::create();
            // A macro's value is a list of rows, each a vector of doubles, so a single number is
            // wrapped twice.
            rows->push(rt::Value(rt::Vector<double>::create({value})));
            tag->valArr = rt::Value(rows);
            macros->push(rt::Value(tag));
        }
        auto messages = rt::Dictionary::create();
        for (const auto& [tag, text] : std::vector<std::pair<std::string, std::string>>{
                 {"level_up_unlock", "Unlocked:"},
                 {"unlocked_pvp_at_level", "Battles against other players are now open!"},
                 {"announcement_title", "News"}}) {
            auto entry = rt::Array::create();
            entry->push(rt::Value(text));
            // A message holds seven entries, one for each language: the text in the first and
            // empty strings in the other six.
            for (int language = 1; language < 7; ++language)
                entry->push(rt::Value(""));
            // Messages are stored under the cleaned form of the tag, not under the tag as written.
            messages->set(managers::LocalizationManager::getCleanArrayKey(tag), rt::Value(entry));
        }
        auto bonuses = rt::VectorObject::create(managers::vo::DailyBonusVO::kAlias);
        auto items = rt::VectorObject::create(managers::vo::DailyBonusItemVO::kAlias);
        for (int32_t day = 0; day < days; ++day) {
            auto bonus = std::make_shared<managers::vo::DailyBonusVO>();
            bonus->day = day;
            // Days count from 0 and item ids from 1, and this id joins the two tables: day 2
            // points to item 3, which pays 102.
            bonus->m_ItemId = day + 1;
            bonus->m_ItemName = "lunar";
            bonuses->push(rt::Value(bonus));
            // The day itself has already been added, so the cycle keeps its length. Only the item
            // is left out, and the day points to an id that is not in the table.
            if (day == dayWithoutReward)
                continue;
            auto item = std::make_shared<managers::vo::DailyBonusItemVO>();
            item->id = day + 1;
            item->name = "item_" + std::to_string(day + 1);
            // One level band from 0 to 999, so the player levels used in these tests all get the
            // same reward.
            item->m_MinLevels = rt::Value(rt::VectorInt::create({0}));
            item->m_MaxLevels = rt::Value(rt::VectorInt::create({999}));
            auto band = std::make_shared<managers::vo::DailyBonusItemRewardsVO>();
            auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
            auto reward = std::make_shared<engine::RewardTag>();
            reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
            reward->m_GameVar = "currency";
            reward->setValue(100 + day);
            rewards->push(rt::Value(reward));
            band->m_RewardsPerLevel = rt::Value(rewards);
            auto bands = rt::VectorObject::create(managers::vo::DailyBonusItemRewardsVO::kAlias);
            bands->push(rt::Value(band));
            item->m_Rewards = rt::Value(bands);
            items->push(rt::Value(item));
        }
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(macros));
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(messages));
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        table->set(managers::DailyBonusManager::kDataKeyDailyBonuses, rt::Value(bonuses));
        table->set(managers::DailyBonusManager::kDataKeyDailyBonusItems, rt::Value(items));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end; without the rewind the reader would start behind
        // the data.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // The managers take their tables from the global data, so their init() calls must follow
        // the read.
        game::Macro::init();
        // Reset before init() so that a repeated load() starts from empty texts. The daily bonus
        // manager is not reset here; a test that loads a different number of days does that itself
        // first.
        managers::LocalizationManager::reset();
        managers::LocalizationManager::init();
        managers::DailyBonusManager::init();
    }
    // The player holds records of these items (the store's answer to each id).
    void own(const std::vector<std::shared_ptr<managers::vo::StoreItemVO>>& items) {
        for (const auto& item : items) {
            // The answer is registered before the player is given the id, since addStoreItemData()
            // receives nothing but that id.
            m_Services->m_StoreItems.emplace_back(item->id, item);
            m_Player->addStoreItemData(item->id);
        }
    }
    // A player's press in the middle of the display, after the buttons' shared
    // press lock (210 ms; each frame sets the clock to its own start).
    void press(const rt::DisplayObject& display) {
        // The number of frames is tied to the lock: together they must last longer than 210 ms.
        // With shorter frames or a longer lock, the second of two presses would be ignored.
        runtime().runFrames(8);
        // Read after those frames, so that a display that moved or was laid out meanwhile is hit
        // at its present place.
        const rt::Rectangle box = display.getBounds(&runtime().stage());
        runtime().tap(box.x + box.width / 2, box.y + box.height / 2);
        runtime().runFrame();
    }
    // Null when the name is unknown or belongs to an element that is not a text.
    static std::shared_ptr<game::hud::HudText> text(const game::hud::HudElement& dialog, std::string_view name) {
        return std::dynamic_pointer_cast<game::hud::HudText>(dialog.getChildElementByName(name));
    }
    static std::string shown(const game::hud::HudElement& dialog, std::string_view name) {
        auto field = text(dialog, name);
        // A missing field yields "(none)", which differs from an empty field and lets a comparison
        // fail with a readable message instead of dereferencing null.
        return field ? field->textField()->text() : "(none)";
    }
    // Finds the button by its art class among the direct children, so it needs no element name and
    // serves different dialogs. Null when there is none.
    std::shared_ptr<game::hud::ButtonElement> doneButton(const game::hud::HudElement& dialog) {
        for (const auto& child : dialog.children()) {
            if (child->getDisplay()->qualifiedClassName() == "DoneButtonMC")
                return std::dynamic_pointer_cast<game::hud::ButtonElement>(child);
        }
        return nullptr;
    }
    static bool locked(const game::hud::DailyBonusChest& chest) {
        return chest.getChildElementByName("lock")->getDisplay()->visible();
    }
    int dailyRewardsGiven() const {
        int count = 0;
        // Rewards from other sources may sit in the same list, so only those marked as daily bonus
        // are counted.
        for (const auto& record : managers::LootManager::unclaimedRewards())
            count += record->m_Source == "daily bonus" ? 1 : 0;
        return count;
    }

    // Created with the fixture itself, since SetUp() already installs it.
    std::shared_ptr<FakePlayerServices> m_Services = std::make_shared<FakePlayerServices>();
    std::shared_ptr<game::PlayerServices> m_PreviousServices;
    game::Player::PlayerPtr m_Player;
    std::shared_ptr<rt::RecordingUrlOpener> m_Opener;
    std::shared_ptr<rt::UrlOpener> m_PreviousOpener;
};

// ---- level-up ----

TEST_F(RewardDialogsTest, ALevelListsWhatItUnlocksAndTheBattlesOpeningAtExactlyThatLevel) {
    struct Case {
        int32_t pvpLevel;
        std::string expected;
    };
    // The level 9 item stands between the others to show that it is filtered out and that the rest
    // keep their order and move up without a gap.
    own({rewardDialogsItem(71, "A", 10), rewardDialogsItem(72, "B", 10), rewardDialogsItem(73, "Other", 9),
         rewardDialogsItem(74, "C", 10)});
    m_Player->setLevel(10);
    // The battle line appears only when the unlock level equals the new level 10. At 9 the battles
    // were open before and at 11 they are not open yet, so the text ends after the item list and
    // its line break.
    for (const Case& test : {Case{10, "Unlocked: A, B, C.\nBattles against other players are now open!"},
                             Case{9, "Unlocked: A, B, C.\n"}, Case{11, "Unlocked: A, B, C.\n"}}) {
        SCOPED_TRACE(test.pvpLevel);
        load(test.pvpLevel);
        auto dialog = HudCreationManager::levelUpDialog();
        runtime().runFrame();
        EXPECT_EQ(shown(*dialog, "info$newPlayerLevel"), "10!");
        EXPECT_EQ(dialog->newStuff(), test.expected);
        // Kept in a local because the variables are looked up under this name once more after the
        // dialog has closed.
        const std::string root = dialog->getRootName();
        EXPECT_EQ(game::hud::HudVariableManager::getValue(root + ".unlock0.filename").toString(), "store/A.png");
        EXPECT_EQ(game::hud::HudVariableManager::getValue(root + ".unlock2.filename").toString(), "store/C.png");
        // Three items fill slots 0 to 2, so slot 3 must have no picture.
        EXPECT_TRUE(game::hud::HudVariableManager::getValue(root + ".unlock3.filename").isNullish());
        EXPECT_TRUE(dialog->getChildElementByName("unlock2")->getDisplay()->visible());
        EXPECT_FALSE(dialog->getChildElementByName("unlock3")->getDisplay()->visible()) << "an empty slot is hidden";
        dialog->close();
        // Closing also removes the dialog's variables, so nothing of it remains for the next case.
        EXPECT_TRUE(game::hud::HudVariableManager::getValue(root + ".unlock0.filename").isNullish());
    }
}

TEST_F(RewardDialogsTest, DoneClosesALevelUpAndASecondLevelMeanwhileOpensASecondOne) {
    // Unlock level 99 keeps the battle line out of both dialogs.
    load(99);
    m_Player->setLevel(4);
    auto first = HudCreationManager::levelUpDialog();
    m_Player->setLevel(5);
    auto second = HudCreationManager::levelUpDialog();
    // Each dialog keeps the level it was opened with, even though the player moves on to 5 while
    // the first one is still open.
    EXPECT_EQ(first->newPlayerLevel(), "4!");
    EXPECT_EQ(second->newPlayerLevel(), "5!");
    // With nothing unlocked the heading stands alone, without the full stop and line break that
    // follow a list.
    EXPECT_EQ(first->newStuff(), "Unlocked: ");
    ASSERT_TRUE(DialogManager::isActive(second.get()));
    auto done = doneButton(*second);
    ASSERT_TRUE(done);
    // The second dialog was opened last, so its button is the latest tutorial target.
    EXPECT_EQ(runtime().hudServices().m_LastTutorialTarget, done->getDisplay());
    press(*done->getDisplay());
    EXPECT_TRUE(second->isClosed());
    // Done closes just the dialog it belongs to; the first one waits underneath until all are
    // closed below.
    EXPECT_FALSE(first->isClosed());
    HudCreationManager::closeAllLevelUpDialogs();
    EXPECT_TRUE(first->isClosed());
}

// ---- daily bonus ----

TEST_F(RewardDialogsTest, TheCountPicksTodaysChestAndTheEarlierOnesStandOpen) {
    struct Case {
        int32_t count;
        int32_t today;
    };
    load(99);
    // The count wraps around the seven days: 9 leaves 2, and 0 is the first chest. -1 has to give
    // 6, whereas the plain C++ remainder of -1 by 7 would be -1 and name no chest.
    for (const Case& test : {Case{9, 2}, Case{0, 0}, Case{-1, 6}}) {
        SCOPED_TRACE(test.count);
        auto dialog = HudCreationManager::dailyBonusDialog(0, test.count);
        runtime().runFrame();
        ASSERT_TRUE(dialog->selectedChest());
        EXPECT_EQ(dialog->selectedChest()->getDisplay()->name(), "chest" + std::to_string(test.today));
        for (int32_t index = 0; index < 7; ++index) {
            auto chest = std::dynamic_pointer_cast<game::hud::DailyBonusChest>(
                dialog->getChildElementByName("chest" + std::to_string(index)));
            ASSERT_TRUE(chest);
            // Chests up to and including today's are unlocked, the later ones locked. For count 9
            // that means 0 to 2 open and 3 to 6 locked.
            EXPECT_EQ(locked(*chest), index > test.today) << index;
        }
        // The art has an eighth chest, which a cycle of seven days leaves unused.
        EXPECT_FALSE(dialog->getChildElementByName("chest7")->getDisplay()->visible()) << "no day of the cycle";
        auto reward = dialog->selectedChest()->getValue(game::hud::HudVariableManager::kValueReward)
                          .as<engine::RewardTag>();
        ASSERT_TRUE(reward);
        // Ties the chest to its own day's reward: 102, 100 and 106 for the three cases.
        EXPECT_EQ(reward->getValue(), 100 + test.today);
        dialog->close();
    }
}

TEST_F(RewardDialogsTest, TodaysChestPaysOnceAndCountsTheDay) {
    load(99);
    // The saved total matches the count given to the dialog, so the payment can be seen to raise
    // it from 9 to 10.
    m_Player->m_PlayerSaveData->setTotalDailyBonusGiven(9);
    auto dialog = HudCreationManager::dailyBonusDialog(0, 9);
    auto chest = dialog->selectedChest();
    ASSERT_TRUE(chest);
    press(*chest->getDisplay());
    EXPECT_EQ(dailyRewardsGiven(), 1);
    EXPECT_EQ(m_Player->getDailyBonusCount(), 10);
    // The time stamp depends on the clock, so the test only asks that one was written.
    EXPECT_GT(m_Player->m_PlayerSaveData->getLastDailyBonusGiven(), 0);
    EXPECT_TRUE(chest->m_DailyChest->isPlaying());
    // This press waits out the shared lock first, so it is the collected chest that refuses a
    // second payment and not the lock.
    press(*chest->getDisplay());
    EXPECT_EQ(dailyRewardsGiven(), 1) << "a second tap gives nothing";
    EXPECT_EQ(m_Player->getDailyBonusCount(), 10);
    EXPECT_FALSE(dialog->isClosed());
    dialog->close();
}

TEST_F(RewardDialogsTest, ACycleWithoutDaysOrBeyondTheChestsOrWithoutTodaysRewardGrantsNothing) {
    struct Case {
        const char* name;
        int32_t days;
        int32_t count;
        int32_t dayWithoutReward;
    };
    // Three ways to end up without a chest: an empty cycle, day 16 of 20 for which the dialog has
    // no chest, and day 3 whose reward load() left out.
    for (const Case& test : {Case{"no days", 0, 5, -1}, Case{"20 days, count 16", 20, 16, -1},
                             Case{"today has no reward", 7, 3, 3}}) {
        SCOPED_TRACE(test.name);
        // Needed before each load, because the cases differ in their number of days.
        managers::DailyBonusManager::reset();
        load(99, test.days, test.dayWithoutReward);
        // The log is cleared so that the message is counted for this case alone.
        logLines.clear();
        auto dialog = HudCreationManager::dailyBonusDialog(0, test.count);
        runtime().runFrame();
        EXPECT_FALSE(dialog->selectedChest());
        if (test.days > 0)
            EXPECT_EQ(loggedCount("nothing to collect"), 1);
        // The first chest may be absent. Where it exists it is tapped, to show that a chest other
        // than today's pays nothing.
        if (auto first = dialog->getChildElementByName("chest0"))
            press(*first->getDisplay());
        EXPECT_EQ(dailyRewardsGiven(), 0);
        EXPECT_EQ(m_Player->getDailyBonusCount(), 0);
        dialog->close();
    }
}

// ---- news ----

class NewsDialogTest : public RewardDialogsTest {
protected:
    // Builds the dialog directly from the given pages and queues it, so the title is the one
    // passed here. The frame lets it be laid out before a test reads or taps it.
    std::shared_ptr<dlg::NewsInfoDialog> open(std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>> pages) {
        auto dialog = game::hud::HudElement::create<dlg::NewsInfoDialog>("News", std::move(pages));
        DialogManager::pushDialog(dialog);
        runtime().runFrame();
        return dialog;
    }
    static bool visible(const dlg::NewsInfoDialog& dialog, std::string_view name) {
        auto element = dialog.getChildElementByName(name);
        // A missing element counts as not visible, so a false result does not prove that the
        // element exists.
        return element && element->getDisplay()->visible();
    }
};

TEST_F(NewsDialogTest, ThreePagesTurnWithTheArrowsAndStopAtTheEnds) {
    load(99);
    auto dialog = open({rewardDialogsPage("one"), rewardDialogsPage("two"), rewardDialogsPage("three")});
    EXPECT_EQ(shown(*dialog, "info$infoTitle"), "News");
    EXPECT_EQ(shown(*dialog, "info$currentPanel"), "1");
    EXPECT_EQ(shown(*dialog, "info$totalPanel"), "3");
    EXPECT_EQ(dialog->textField()->textField()->text(), "one");
    // The first page has nothing before it, so only the right arrow is enabled; on the last page
    // it is the other way round.
    EXPECT_FALSE(dialog->arrowLeft()->m_ButtonEnabled);
    EXPECT_TRUE(dialog->arrowRight()->m_ButtonEnabled);
    press(*dialog->arrowRight()->getDisplay());
    press(*dialog->arrowRight()->getDisplay());
    EXPECT_EQ(shown(*dialog, "info$currentPanel"), "3");
    EXPECT_EQ(dialog->textField()->textField()->text(), "three");
    EXPECT_FALSE(dialog->arrowRight()->m_ButtonEnabled);
    EXPECT_TRUE(dialog->arrowLeft()->m_ButtonEnabled);
    // A press on the disabled arrow changes nothing: the pages do not wrap from 3 to 1.
    press(*dialog->arrowRight()->getDisplay());
    EXPECT_EQ(shown(*dialog, "info$currentPanel"), "3");
    dialog->close();
}

TEST_F(NewsDialogTest, OnePageHidesTheArrowsAndTheCounterAndDoneCloses) {
    load(99);
    auto dialog = open({rewardDialogsPage("only")});
    // With a single page there is nothing to turn or count, so both arrows, both numbers and the
    // divider are expected to be gone.
    for (std::string_view name : {"arrowLeft", "arrowRight", "info$currentPanel", "info$totalPanel", "pageSplit"})
        EXPECT_FALSE(visible(*dialog, name)) << name;
    auto done = doneButton(*dialog);
    ASSERT_TRUE(done);
    press(*done->getDisplay());
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(NewsDialogTest, ABannerLoadedLaterShowsAfterPagingBackScaledIntoTheBox) {
    load(99);
    auto first = rewardDialogsPage("first");
    auto dialog = open({first, rewardDialogsPage("second")});
    auto banner = rt::Shape::create();
    banner->graphics().beginFill(0xFF0000);
    banner->graphics().drawRect(0, 0, 400, 100);
    // The banner is set on the page object after the dialog has opened, as with a picture that
    // arrives late. The dialog shares that object but does not notice the change by itself, hence
    // no parent yet.
    first->m_Banner = banner;
    EXPECT_FALSE(banner->parent());
    press(*dialog->arrowRight()->getDisplay());
    // Coming back draws the first page again, and this time its banner is there to be added to the
    // dialog's display.
    press(*dialog->arrowLeft()->getDisplay());
    ASSERT_EQ(banner->parent(), dialog->getDisplay().get());
    auto box = dialog->getChildElementByName("info$infoImage");
    ASSERT_TRUE(box);
    EXPECT_EQ(banner->x(), box->getDisplay()->x());
    EXPECT_EQ(banner->y(), box->getDisplay()->y());
    auto image = std::dynamic_pointer_cast<game::hud::HudImage>(box);
    ASSERT_TRUE(image);
    // Width and height are both fitted to the box, so a banner of 400 by 100 takes the box's
    // proportions and not its own. The tolerance allows for rounding in the scale.
    EXPECT_NEAR(banner->width(), image->m_Width, 0.01);
    EXPECT_NEAR(banner->height(), image->m_Height, 0.01);
    press(*dialog->arrowRight()->getDisplay());
    EXPECT_FALSE(banner->parent()) << "paging takes the banner off";
    dialog->close();
}

TEST_F(NewsDialogTest, TheLinkIsGreenAndUnderlinedAndATapOnItOpensTheAddressOnce) {
    load(99);
    const std::string link = "https://example.org/news";
    auto dialog = open({rewardDialogsPage("<a href=\"" + link + "\">" + link + "</a> more text", link)});
    rt::TextField& field = *dialog->textField()->textField();
    // The range is half open and counts characters of the shown text, not of the markup: the 24
    // characters of the link give 0 to 24.
    ASSERT_EQ(dialog->linkRange(), std::make_pair(0, static_cast<int>(link.size())));
    // Checking the first and the last character shows that the format covers the link from end to
    // end.
    for (int index : {0, static_cast<int>(link.size()) - 1}) {
        const rt::TextFormat format = field.getTextFormat(index, index + 1);
        EXPECT_EQ(format.color, 0x00FF00u) << index;
        EXPECT_EQ(format.underline, true) << index;
    }
    // Two characters past the end lies inside the following words, which keep their own colour.
    EXPECT_NE(field.getTextFormat(static_cast<int>(link.size()) + 2, static_cast<int>(link.size()) + 3).color,
              0x00FF00u);
    const auto box = field.getCharBoundaries(2);
    ASSERT_TRUE(box);
    // Character boxes are in the field's own coordinates, while the tap needs a point on the
    // stage.
    const rt::Point at = field.localToGlobal(rt::Point(box->x + box->width / 2, box->y + box->height / 2));
    runtime().tap(at.x, at.y);
    EXPECT_EQ(m_Opener->m_Opened, std::vector<std::string>{link});
    const auto after = field.getCharBoundaries(static_cast<int>(link.size()) + 3);
    ASSERT_TRUE(after);
    const rt::Point outside = field.localToGlobal(rt::Point(after->x + 1, after->y + after->height / 2));
    runtime().tap(outside.x, outside.y);
    // The tap on the words after the link adds nothing, so the count stays at the one address
    // opened before.
    EXPECT_EQ(m_Opener->m_Opened.size(), 1u);
    dialog->close();
}

TEST_F(NewsDialogTest, APageWhoseLinkIsMissingOrNotAWebPageIsNotFormattedOrNotOpened) {
    load(99);
    // The first page names a link that its text does not contain, and the second contains its link
    // but with a file address.
    auto dialog = open({rewardDialogsPage("plain words only", "https://example.org/gone"),
                        rewardDialogsPage("<a href=\"file:///etc/passwd\">file:///etc/passwd</a>", "file:///etc/passwd")});
    // -1 means that no link was found in the text, so nothing is coloured either.
    EXPECT_EQ(dialog->linkRange().first, -1);
    EXPECT_NE(dialog->textField()->textField()->getTextFormat(0, 1).color, 0x00FF00u);
    press(*dialog->arrowRight()->getDisplay());
    rt::TextField& field = *dialog->textField()->textField();
    // The second character lies within the link text, so the tap does hit the link; nothing opens
    // because the address is not a web page.
    const auto box = field.getCharBoundaries(1);
    ASSERT_TRUE(box);
    const rt::Point at = field.localToGlobal(rt::Point(box->x + box->width / 2, box->y + box->height / 2));
    runtime().tap(at.x, at.y);
    EXPECT_TRUE(m_Opener->m_Opened.empty());
    dialog->close();
}

TEST_F(NewsDialogTest, TheGameShowsReceivedPagesAndNoDialogWithoutPagesAndEndsTheWaitEitherWay) {
    load(99);
    GameServicesScope scope;
    game::installGameServices();
    // Two pages must open a dialog and zero pages must not, but in both cases the loading wait has
    // to end.
    for (const size_t count : {size_t{2}, size_t{0}}) {
        SCOPED_TRACE(count);
        DialogManager::reset();
        // Starts the wait that receiving the pages is expected to end. If it stayed in the
        // summary, the game would go on showing itself as loading.
        game::hud::HudManager::startLoading("Game:NewsInfoDialog", true);
        std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>> pages;
        for (size_t index = 0; index < count; ++index)
            pages.push_back(rewardDialogsPage("page " + std::to_string(index)));
        game::GameServices::get().newsPanelsReceived(pages);
        // The name is gone from the summary as soon as the call returns, without a frame being
        // run.
        EXPECT_EQ(game::hud::HudManager::loadingSummary().find("Game:NewsInfoDialog"), std::string::npos);
        std::shared_ptr<dlg::NewsInfoDialog> shownDialog;
        for (const auto& queued : DialogManager::queueSnapshot()) {
            if (auto news = std::dynamic_pointer_cast<dlg::NewsInfoDialog>(queued))
                shownDialog = news;
        }
        EXPECT_EQ(static_cast<bool>(shownDialog), count > 0);
        if (shownDialog) {
            // No title is passed in this test; the expected one matches the "announcement_title"
            // text from load().
            EXPECT_EQ(shownDialog->infoTitle(), "News");
            EXPECT_EQ(shownDialog->totalPanel(), 2);
            shownDialog->close();
        }
    }
}

} // namespace vex::test
