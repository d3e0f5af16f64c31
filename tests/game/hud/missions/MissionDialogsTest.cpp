// The missions window (its list, switches, marks and count) and the
// mission-complete dialog (its reward lines, collecting once, its sound) over
// the bundled art, with missions whose records the test keeps and the
// player's presses through the input runtime.

#include "game/hud/missions/AchievementScrollCollection.h"
#include "game/hud/missions/AchievementsDialog.h"
#include "game/hud/missions/CompleteMissionDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/SkillPointTag.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "game/hud/DialogTestSupport.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/SkillPointServices.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/loot/LootManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Vector.h"
#include "rt/text/TextField.h"
#include "support/FakeEventPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

namespace dlg = game::hud::dialog;
using game::hud::AchievementScrollCollection;
using game::hud::HudCreationManager;
using managers::DialogManager;
using managers::SkillPointManager;

// The player's mission records as the test keeps them; the dialogs the
// missions ask for are counted, not opened.
class MissionDialogServices : public managers::SkillPointServices {
public:
    bool hasPlayer() override { return true; }
    // Null stands for a mission without a record, which is how define() leaves the locked ones.
    std::shared_ptr<io2::SkillPointSaveData> getSkillPointProgress(int32_t id) override {
        const auto found = records.find(id);
        return found == records.end() ? nullptr : found->second;
    }
    // A record that exists is kept with its state, so asking twice does not set a mission back to
    // 0. define() relies on its own setState call afterwards to give a mission the status of its
    // row.
    void addSkillPointProgress(int32_t id) override {
        if (records.count(id) != 0)
            return;
        auto record = io2::SkillPointSaveData::create("skillpoint-" + std::to_string(id),
                                                      engine::DDLObject::kSaveDataNullParent);
        record->setSkillPointId(id);
        record->setState(0);
        records[id] = record;
    }
    void deleteSkillPointProgress(int32_t id) override { records.erase(id); }
    // Only the request is counted. The tests open the mission-complete dialog themselves through
    // HudCreationManager, so no second one appears on its own.
    void completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>&) override { ++dialogsAsked; }
    void rateThisAppDialog() override {}
    void closeAllCompleteMissionDialogs() override {}

    // The records are shared with whoever asks for them, so a test can read here the state that
    // collecting a mission has written.
    std::map<int32_t, std::shared_ptr<io2::SkillPointSaveData>> records;
    int dialogsAsked = 0;
};

// One mission for define(). The status uses the numbers of SkillPointManager; in the rows below 1
// is the locked mission, 2 a new one, 3 one already seen, 4 a complete one and 5 a collected one.
struct MissionRow {
    int32_t id;
    int32_t status;
    bool primary = false;
    // The default members let a short row such as {11, 2} stand for a mission that is not primary
    // and gives nothing.
    std::vector<std::shared_ptr<engine::RewardTag>> rewards = {};
};

// Value and id go through the setters and are whole numbers here. The id names the loot for loot
// rewards: 501 is the crystal that define() adds, while 999 is left undefined on purpose.
std::shared_ptr<engine::RewardTag> missionReward(int32_t type, std::string gameVar, int32_t value, int32_t id = 0) {
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = type;
    reward->m_GameVar = std::move(gameVar);
    reward->setValue(value);
    reward->setId(id);
    return reward;
}

std::shared_ptr<engine::RewardTag> xpReward(int32_t value) {
    return missionReward(engine::RewardTag::kRewardTypeGameVar, "xp", value);
}

// The "currency2" game value is also the name of the icon frame that the reward-line cases expect.
std::shared_ptr<engine::RewardTag> starGemReward(int32_t value) {
    return missionReward(engine::RewardTag::kRewardTypeGameVar, "currency2", value);
}

} // namespace

class MissionDialogsTest : public DialogFixture {
protected:
    // The base fixture goes first, then the managers are emptied so that nothing from another test
    // remains. The class aliases are registered here because define() writes its typed objects to
    // bytes and has them read back.
    void SetUp() override {
        DialogFixture::SetUp();
        loadFixture("bundled");
        managers::GlobalDataManager::reset();
        managers::RegisterClassAliases::registerClassAliases();
        managers::EventManager::reset();
        SkillPointManager::reset();
        managers::LootManager::reset();
        engine::DDLRegistry::reset();
        // install() hands back what was installed before, and both results are kept so that
        // TearDown can restore them. The test's player and services are in place before
        // onGameLoadComplete runs.
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
        m_PreviousServices = managers::SkillPointServices::install(m_Services);
        managers::EventManager::onGameLoadComplete();
        // Sound names are gathered in the order they are played; soundsPlayed() picks out the one
        // the mission-complete dialog uses.
        managers::SoundManager::setPlayObserver([this](const std::string& sound) { m_Sounds.push_back(sound); });
    }
    void TearDown() override {
        // The dialogs and managers are reset while the test's own services are still installed, so
        // whatever they call on the way out reaches the fakes. Only then are the earlier player
        // and services put back, and the base fixture ends last.
        DialogManager::reset();
        HudCreationManager::reset();
        managers::SoundManager::reset();
        SkillPointManager::reset();
        managers::EventManager::reset();
        managers::LootManager::reset();
        managers::SkillPointServices::install(m_PreviousServices);
        managers::EventPlayer::install(m_PreviousPlayer);
        managers::LocalizationManager::reset();
        engine::DDLRegistry::reset();
        managers::GlobalDataManager::reset();
        DialogFixture::TearDown();
    }

    // The missions in catalogue order, each at its status (a locked one keeps
    // no record), never completing while the test runs; English texts; loot
    // 501 a crystal.
    void define(const std::vector<MissionRow>& rows) {
        // The missions, texts and loot are gathered in one table, written to bytes and loaded
        // through GlobalDataManager, so the managers are initialised from data and not handed
        // these objects. Tests therefore fetch a mission with getSkillPoint().
        auto tags = rt::VectorObject::create(engine::SkillPointTag::kAlias);
        for (const MissionRow& row : rows) {
            auto tag = std::make_shared<engine::SkillPointTag>();
            tag->id = row.id;
            tag->name = "mission" + std::to_string(row.id);
            tag->m_PrimaryAchievement = row.primary;
            tag->m_SkillPointTitle = "mission_title";
            tag->m_SkillPointDescription = "mission_desc";
            tag->m_SkillPointComplete = "mission_hint";
            auto conditions = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
            auto condition = std::make_shared<managers::vo::GameConditionVO>();
            condition->m_Type = managers::EventManager::kConditionPlayerLevel;
            // A player level of 99 is out of reach in these tests, so a mission keeps the status
            // its row gave it. A locked mission uses the same list as its prerequisites, which
            // keeps it locked as well.
            condition->m_Count = 99;
            conditions->push(rt::Value(condition));
            tag->m_CompleteConditions = conditions;
            // A locked mission waits for a level the test never reaches.
            if (row.status == SkillPointManager::kStatusLocked)
                tag->m_Prerequisites = conditions;
            tag->m_Rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
            for (const auto& reward : row.rewards)
                tag->m_Rewards->push(rt::Value(reward));
            tags->push(rt::Value(tag));
        }
        // Each entry is an array with one slot for each of seven languages: the English text at
        // index 0, then six more from the loop over 1 to 6. Leaving out the loop would make the
        // entries shorter than that.
        auto messages = rt::Dictionary::create();
        for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
                 {"mission_title", "Gem Seeker"},
                 {"mission_desc", "Reach level 4."},
                 {"mission_hint", "Goal complete!"},
                 {"infodialog_19_title", "Missions"},
                 {"infodialog_27_info", "Finish missions for rewards."}}) {
            auto entry = rt::Array::create();
            entry->push(rt::Value(text));
            for (int language = 1; language < 7; ++language)
                entry->push(rt::Value(""));
            // The key goes through getCleanArrayKey, so that it is stored in the cleaned form and
            // not as written in the list above.
            messages->set(managers::LocalizationManager::getCleanArrayKey(key), rt::Value(entry));
        }
        // The loot cases look this item up by its id and expect the text "crystal", the same word
        // as its invenType.
        auto crystal = std::make_shared<engine::LootTag>();
        crystal->id = 501;
        crystal->name = "crystal_501";
        crystal->type = "inventory";
        crystal->invenType = "crystal";
        auto loot = rt::VectorObject::create(engine::LootTag::kAlias);
        loot->push(rt::Value(crystal));
        auto table = rt::Object::create();
        table->set(std::string(SkillPointManager::kDataKey), rt::Value(tags));
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(messages));
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        table->set("LootManager.lootTags", rt::Value(loot));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes; without the step back to 0 the
        // reader would find nothing to read.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // The texts and the loot are reset before init so that a test may call define() again. The
        // mission manager is not reset here: a test that defines twice calls
        // SkillPointManager::reset() in between.
        managers::LocalizationManager::reset();
        managers::LocalizationManager::init();
        managers::LootManager::reset();
        managers::LootManager::init();
        SkillPointManager::init();
        // This runs after init, when the missions are known. A locked mission is passed over and
        // keeps no record; the others get one, or keep the one they have, and the status is then
        // written over it.
        for (const MissionRow& row : rows) {
            if (row.status == SkillPointManager::kStatusLocked)
                continue;
            m_Services->addSkillPointProgress(row.id);
            m_Services->records[row.id]->setState(row.status);
        }
        // The statuses are read from the records as a load does.
        SkillPointManager::onGameLoadComplete();
    }

    // A player's press in the middle of the display, after the buttons' shared press lock.
    void press(const rt::DisplayObject& display) {
        // The eight frames let the lock of an earlier press run out; without them the second of
        // two quick presses could be ignored.
        runtime().runFrames(8);
        // The bounds are taken in stage coordinates because the tap is given as a point on the
        // stage. A button at x 100 with width 40 is tapped at x 120. The frame afterwards lets the
        // press take effect before the test looks.
        const rt::Rectangle box = display.getBounds(&runtime().stage());
        runtime().tap(box.x + box.width / 2, box.y + box.height / 2);
        runtime().runFrame();
    }
    // Gives null when the clip is no container or has no child of that name. The pointer does not
    // own the child, so it is good only while the container keeps it.
    static rt::DisplayObject* part(const rt::DisplayObject& clip, std::string_view name) {
        const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&clip);
        return container ? container->getChildByName(name).get() : nullptr;
    }
    // A missing child counts as not shown, so an expected false also holds for art without that
    // part.
    static bool shows(const rt::DisplayObject& clip, std::string_view name) {
        const auto* found = part(clip, name);
        return found && found->visible();
    }
    static std::string shown(const game::hud::HudElement& dialog, std::string_view name) {
        auto field = std::dynamic_pointer_cast<game::hud::HudText>(dialog.getChildElementByName(name));
        // The marker "(none)" keeps a missing field apart from a field whose text is empty, which
        // some reward cases expect.
        return field ? field->textField()->text() : "(none)";
    }
    static std::string label(const std::shared_ptr<game::hud::HudElement>& element) {
        auto* clip = element ? dynamic_cast<rt::MovieClip*>(element->getDisplay().get()) : nullptr;
        return clip ? clip->currentFrameLabel() : "(none)";
    }
    static std::string labelOf(const rt::DisplayObject* display) {
        const auto* clip = dynamic_cast<const rt::MovieClip*>(display);
        return clip ? clip->currentFrameLabel() : "(none)";
    }
    // The ids come in the order of the list's missions, so comparing them checks sorting and
    // filtering together.
    static std::vector<int32_t> listedIds(const AchievementScrollCollection& list) {
        std::vector<int32_t> ids;
        for (const auto& mission : list.missions())
            ids.push_back(mission->id);
        return ids;
    }
    // Reads the unclaimed rewards kept by LootManager and counts those whose source is the
    // missions, so rewards from elsewhere do not disturb the number.
    int rewardsGiven() const {
        int count = 0;
        for (const auto& record : managers::LootManager::unclaimedRewards())
            count += record->m_Source == SkillPointManager::kRewardSource ? 1 : 0;
        return count;
    }
    int soundsPlayed() const {
        return static_cast<int>(std::count(m_Sounds.begin(), m_Sounds.end(), dlg::CompleteMissionDialog::kSound));
    }
    // The HUD services of the test runtime log their calls as text, the name followed by the
    // argument, and the match is exact: "showTutorialDialog 205" finds that call and no other.
    bool called(std::string_view call) {
        const auto& calls = runtime().hudServices().m_Calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    std::shared_ptr<FakeEventPlayer> m_Player = std::make_shared<FakeEventPlayer>();
    std::shared_ptr<MissionDialogServices> m_Services = std::make_shared<MissionDialogServices>();
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
    std::shared_ptr<managers::SkillPointServices> m_PreviousServices;
    std::vector<std::string> m_Sounds;
};

// ---- the missions window ----

TEST_F(MissionDialogsTest, PrimaryEntriesStackAtTheBufferAndAllListsEveryEntryOnce) {
    // Five primary and three others; statuses 2, 3 and 4 spread over both, one locked.
    define({{10, 4, true}, {11, 2}, {12, 3, true}, {13, 2, true}, {14, 4}, {15, 3, true},
            {16, 1, true}, {17, 2, true}, {18, 3}});
    auto window = HudCreationManager::achievementsDialog();
    runtime().runFrame();
    auto list = window->achievementCollection();
    ASSERT_TRUE(list);
    // The resting position is noted before anything scrolls; the switch back to the primary list
    // is compared with it further down.
    const double start = list->scrollPosition();
    // Lowest status first, catalogue order among equals; the locked one left out.
    EXPECT_EQ(listedIds(*list), (std::vector<int32_t>{11, 13, 17, 12, 15, 18, 10, 14}));
    // Entries exist for all eight listed missions from the start, although only the five primary
    // ones (10, 12, 13, 15 and 17) are stacked at first. Mission 16 is primary too, but locked.
    ASSERT_EQ(list->achievementObjects().size(), 8u);
    const double height = list->achievementObjects().front()->getDisplay()->height();
    // With a height of 0 the expected rows would lie only the spacing apart, and the stacking
    // checks would say little.
    ASSERT_GT(height, 0);

    const auto positions = [&list] {
        std::vector<std::pair<double, double>> at;
        for (const auto& clip : list->scrollObjects())
            at.emplace_back(clip->x(), clip->y());
        return at;
    };
    // Entries stand at x 10, each one its height plus 5 below the last. With a height of 60 the
    // first three would be at y 0, 65 and 130.
    const auto stacked = [height](size_t count) {
        std::vector<std::pair<double, double>> at;
        for (size_t n = 0; n < count; ++n)
            at.emplace_back(10, static_cast<double>(n) * (height + 5));
        return at;
    };
    EXPECT_TRUE(list->isShowingPrimary());
    EXPECT_EQ(positions(), stacked(5));
    EXPECT_EQ(label(window->primaryButton()), "selected");
    EXPECT_EQ(label(window->allButton()), "deselected");

    press(*window->allButton()->getDisplay());
    EXPECT_FALSE(list->isShowingPrimary());
    EXPECT_EQ(positions(), stacked(8));
    // Mission 11 comes first and is not primary, so it appears only now. The very entry built at
    // the start must be used, not a new one.
    EXPECT_EQ(list->scrollObjects().front(), list->achievementObjects().front()->getDisplay());
    EXPECT_EQ(label(window->primaryButton()), "deselected");
    EXPECT_EQ(label(window->allButton()), "selected");
    // A second press of the shown list rebuilds nothing.
    const auto before = list->scrollObjects();
    const size_t elements = list->children().size();
    // The list is moved first, so that a rebuild or a jump back to the top on the second press
    // would be noticed in the position as well as in the objects and the child count.
    list->scrollByValue(40);
    const double scrolled = list->scrollPosition();
    press(*window->allButton()->getDisplay());
    EXPECT_EQ(list->scrollObjects(), before);
    EXPECT_EQ(list->children().size(), elements);
    EXPECT_EQ(list->scrollPosition(), scrolled);

    press(*window->primaryButton()->getDisplay());
    EXPECT_TRUE(list->isShowingPrimary());
    EXPECT_EQ(positions(), stacked(5));
    EXPECT_EQ(list->scrollPosition(), start) << "back to the first position";
    // The same rule for a direct call: switching to the list already shown must not stack the
    // entries again.
    list->switchToPrimaryAchievements();
    EXPECT_EQ(positions(), stacked(5));
    window->close();
}

TEST_F(MissionDialogsTest, TheScrollEndIsTheContentLessTheWindowAndTheBottomSpacing) {
    std::vector<MissionRow> rows;
    // Even ids are primary, which gives 20 entries in the first list and 40 in the full one, so
    // the scroll end is checked for two content heights.
    for (int32_t id = 1; id <= 40; ++id)
        rows.push_back({id, 2, id % 2 == 0});
    define(rows);
    auto window = HudCreationManager::achievementsDialog();
    auto list = window->achievementCollection();
    ASSERT_TRUE(list);
    const auto* content = list->getDragObjectAsContainer();
    const auto mask = list->getChildElementByName("mask");
    ASSERT_TRUE(content && mask);
    // The window opens on the primary list, so that one is measured first; the second round
    // switches to all missions and measures the content anew.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all);
        if (all)
            window->showAllAchievements();
        const auto& last = list->scrollObjects().back();
        ASSERT_GT(last->y() + last->height(), mask->getDisplay()->height()) << "the list is longer than its window";
        // Scrolled to its end, the list stops 25 below its last entry.
        const double end = content->height() - mask->getDisplay()->height() + 25;
        // The amount is far more than the list can move, so the position reached is the limit and
        // not the amount asked for.
        list->scrollByValue(100000);
        EXPECT_DOUBLE_EQ(list->scrollPosition(), -end);
    }
    window->close();
}

TEST_F(MissionDialogsTest, TheCountAndTheMarksOfNewCompleteAndSeenMissions) {
    // 3 complete or collected, 7 begun (the collected one counts but is not listed), one locked.
    define({{1, 2, true}, {2, 3, true}, {3, 4, true}, {5, 5, true}, {6, 2, true}, {7, 3, true}, {8, 1, true},
            {329, 4, true}});
    // The list's missions and its entries run in step, so an index found in one is used in the
    // other. The function returns a reference and has no null to give, so it throws for a mission
    // not listed, which fails the test.
    const auto entryOf = [](const AchievementScrollCollection& list, int32_t id) -> rt::DisplayObject& {
        for (size_t index = 0; index < list.missions().size(); ++index) {
            if (list.missions()[index]->id == id)
                return *list.achievementObjects()[index]->getDisplay();
        }
        throw std::runtime_error("mission not listed");
    };
    auto window = HudCreationManager::achievementsDialog();
    runtime().runFrame();
    // Seven is all rows but the locked mission 8. Three are finished: 3 and 329, which are
    // complete, and 5, which is collected.
    EXPECT_EQ(shown(*window, "achievementCount"), "3 / 7");
    auto list = window->achievementCollection();
    ASSERT_TRUE(list);
    struct Mark {
        int32_t id;
        bool warning;
        bool bar;
        std::string warningText;
    };
    // One mission for each look: 1 is new and has a warning and a progress bar, 2 has been seen
    // and has the bar alone, 3 and 329 are complete and have the "!" mark in place of the bar. An
    // empty warningText here means that the text is not checked.
    for (const Mark& mark : {Mark{1, true, true, ""}, Mark{2, false, true, ""}, Mark{3, true, false, "!"},
                             Mark{329, true, false, "!"}}) {
        SCOPED_TRACE(mark.id);
        rt::DisplayObject& entry = entryOf(*list, mark.id);
        EXPECT_EQ(shows(entry, "achievementWarning"), mark.warning);
        EXPECT_EQ(shows(entry, "achievementBar"), mark.bar);
        EXPECT_EQ(shows(entry, "info$achievementTextProgress"), mark.bar);
        if (!mark.warningText.empty()) {
            auto* text = dynamic_cast<rt::TextField*>(part(*part(entry, "achievementWarning"), "warningText"));
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text(), mark.warningText);
        }
    }
    // Opening the window has already moved the new missions to the seen status, while their
    // entries still show the warning. So the marks belong to the status at opening, and the change
    // appears only in the next window.
    EXPECT_EQ(SkillPointManager::getStatus(1), SkillPointManager::kStatusInProgressAndSeen);
    EXPECT_EQ(SkillPointManager::getStatus(6), SkillPointManager::kStatusInProgressAndSeen);
    // Mission 329's collect button is the tutorial's target while the window is open.
    EXPECT_TRUE(called("addTutorialTarget first skill point collect button"));
    EXPECT_EQ(runtime().hudServices().m_LastTutorialTarget.get(), part(entryOf(*list, 329), "collectRewardButton"));
    // The target must stay while the window is open and go when it closes; checking before and
    // after close() ties the removal to the closing.
    EXPECT_FALSE(called("removeTutorialTarget first skill point collect button"));
    window->close();
    EXPECT_TRUE(called("removeTutorialTarget first skill point collect button"));

    // Opened again, the missions once new show no warning.
    auto again = HudCreationManager::achievementsDialog();
    EXPECT_FALSE(shows(entryOf(*again->achievementCollection(), 1), "achievementWarning"));
    EXPECT_FALSE(shows(entryOf(*again->achievementCollection(), 6), "achievementWarning"));
    again->close();
}

TEST_F(MissionDialogsTest, TheInfoButtonExplainsAndClosingShowsTheClosingTutorialOnce) {
    define({{1, 2, true}});
    auto window = HudCreationManager::achievementsDialog();
    // This tutorial is asked for on opening, with no press needed, unlike number 205, which has to
    // wait for the close.
    EXPECT_TRUE(called("showTutorialDialog 417"));
    ASSERT_TRUE(window->infoButton());
    press(*window->infoButton()->getDisplay());
    auto* info = DialogManager::getDialogByType<dlg::InfoDialog>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoTitle(), "Missions");
    EXPECT_EQ(info->infoText(), "Finish missions for rewards.");
    // The info dialog lies over the window, so it is closed first; otherwise the press on the
    // close button would not be meant for the dialog on top.
    info->close();
    // Closing the info dialog must not bring up the closing tutorial; only closing the missions
    // window does, and it also marks the tutorial as viewed.
    EXPECT_FALSE(called("showTutorialDialog 205"));
    ASSERT_TRUE(window->closeButton());
    press(*window->closeButton()->getDisplay());
    EXPECT_TRUE(window->isClosed());
    EXPECT_TRUE(called("showTutorialDialog 205"));
    EXPECT_TRUE(called("setTutorialDialogViewed 205"));
}

// ---- the mission-complete dialog ----

TEST_F(MissionDialogsTest, TheRewardLinesShowTheExperienceBesideTheOneOtherReward) {
    using engine::RewardTag;
    // The two flags stand apart from the texts because a reward may be shown without one: loot 999
    // names nothing, so its text is empty while its icon and field stay visible.
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<RewardTag>> rewards;
        std::string experience;
        std::string other;
        std::string iconFrame;
        bool xpShown;
        bool otherShown;
    };
    const std::vector<Case> cases = {
        {"experience and star gems", {xpReward(50), starGemReward(1200)}, "50", "1,200", "currency2", true, true},
        {"experience alone", {xpReward(50)}, "50", "", "special", true, false},
        {"an egg", {xpReward(10), missionReward(RewardTag::kRewardTypeEgg, "", 1)}, "10", "egg", "special", true,
         true},
        {"a loot item", {missionReward(RewardTag::kRewardTypeLoot, "", 1, 501)}, "", "crystal", "special", false,
         true},
        {"a loot item naming nothing", {xpReward(5), missionReward(RewardTag::kRewardTypeLoot, "", 1, 999)}, "5",
         "", "special", true, true},
        {"no experience", {starGemReward(3)}, "", "3", "currency2", false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case defines mission 40 again, complete and with its own rewards, and takes the tag
        // from the manager, since that is the one loaded from the data.
        define({{40, 4, true, test.rewards}});
        const auto mission = SkillPointManager::getSkillPoint(40);
        auto dialog = HudCreationManager::completeMissionDialog(mission);
        runtime().runFrame();
        EXPECT_EQ(shown(*dialog, "info$missionName"), "Gem Seeker");
        EXPECT_EQ(shown(*dialog, "info$missionConditions"), "Reach level 4.");
        EXPECT_EQ(shown(*dialog, "info$missionHint"), "Goal complete!");
        EXPECT_EQ(dialog->expReward(), test.experience);
        EXPECT_EQ(dialog->stargemReward(), test.other);
        const rt::DisplayObject& art = *dialog->getDisplay();
        EXPECT_EQ(labelOf(part(art, "rewardIcon")), test.iconFrame);
        EXPECT_EQ(shows(art, "xpIcon"), test.xpShown);
        EXPECT_EQ(shows(art, "info$expReward"), test.xpShown);
        EXPECT_EQ(shows(art, "rewardIcon"), test.otherShown);
        EXPECT_EQ(shows(art, "info$stargemReward"), test.otherShown);
        if (test.otherShown) {
            EXPECT_EQ(shown(*dialog, "info$stargemReward"), test.other);
        } else {
            // The experience takes the reward's place.
            EXPECT_EQ(part(art, "xpIcon")->x(), part(art, "rewardIcon")->x());
            // With no other reward the icon and the text of the experience must stand exactly
            // where those of the other reward would be, in both directions; the hidden parts still
            // give the place to compare with.
            EXPECT_EQ(part(art, "xpIcon")->y(), part(art, "rewardIcon")->y());
            EXPECT_EQ(part(art, "info$expReward")->x(), part(art, "info$stargemReward")->x());
            EXPECT_EQ(part(art, "info$expReward")->y(), part(art, "info$stargemReward")->y());
        }
        if (test.xpShown)
            EXPECT_EQ(shown(*dialog, "info$expReward"), test.experience);
        // The dialog is closed before its mission goes away. The reset then lets the next define()
        // load mission 40 with new rewards.
        dialog->close();
        SkillPointManager::reset();
    }
}

TEST_F(MissionDialogsTest, DoneCollectsOnceEvenWhenTheDialogOpenedTwiceForOneMission) {
    define({{40, 4, true, {xpReward(50), starGemReward(1200)}}});
    const auto mission = SkillPointManager::getSkillPoint(40);
    auto first = HudCreationManager::completeMissionDialog(mission);
    // Nothing stops a second dialog from being made for the same mission; it waits behind the
    // first. Both hold the same mission, so only its status can keep the rewards from being given
    // twice.
    auto second = HudCreationManager::completeMissionDialog(mission);
    ASSERT_TRUE(DialogManager::isActive(first.get())) << "one mission-complete dialog at a time";
    ASSERT_TRUE(first->closeButton());
    // The tutorial target is set when a dialog is made, not when it comes to the top, so the last
    // one belongs to the waiting second dialog.
    EXPECT_EQ(runtime().hudServices().m_LastTutorialTarget, second->closeButton()->getDisplay());
    press(*first->closeButton()->getDisplay());
    EXPECT_TRUE(first->isClosed());
    EXPECT_EQ(rewardsGiven(), 2) << "the experience and the star gems";
    // The manager and the saved record must both say collected, because the second dialog and a
    // later load depend on that.
    EXPECT_EQ(SkillPointManager::getStatus(40), SkillPointManager::kStatusCollected);
    EXPECT_EQ(m_Services->records[40]->getState(), SkillPointManager::kStatusCollected);
    ASSERT_TRUE(DialogManager::isActive(second.get()));
    // By now the mission is collected, so this press has to close the dialog and add nothing: the
    // count stays at 2 and does not become 4.
    press(*second->closeButton()->getDisplay());
    EXPECT_TRUE(second->isClosed());
    EXPECT_EQ(rewardsGiven(), 2) << "collected once";
}

TEST_F(MissionDialogsTest, TheSoundPlaysEachTimeTheDialogComesToTheTopAndNotBelowAnother) {
    define({{40, 4, true, {xpReward(50)}}, {41, 4, true, {xpReward(60)}}});
    auto dialog = HudCreationManager::completeMissionDialog(SkillPointManager::getSkillPoint(40));
    // The first dialog becomes active as soon as it is made, so its sound has played before any
    // frame runs.
    EXPECT_EQ(soundsPlayed(), 1);
    // Unlike a second mission-complete dialog, this one goes on top at once. The mission dialog
    // stays open below it and must neither play its sound for the newcomer nor miss its own return
    // to the top.
    auto above = make(game::hud::dialog::Dialog::kDialogFlagNeverHide, "Above");
    DialogManager::pushDialog(above);
    ASSERT_TRUE(DialogManager::isActive(above.get()));
    EXPECT_EQ(soundsPlayed(), 1) << "another dialog on top";
    above->close();
    ASSERT_TRUE(DialogManager::isActive(dialog.get()));
    EXPECT_EQ(soundsPlayed(), 2) << "on top again";
    // Made while the first is still active, so it is silent for now; its sound has to come when
    // closing the first brings it to the top, which makes the third.
    auto waiting = HudCreationManager::completeMissionDialog(SkillPointManager::getSkillPoint(41));
    EXPECT_FALSE(DialogManager::isActive(waiting.get()));
    EXPECT_EQ(soundsPlayed(), 2) << "the second mission waits for the first";
    dialog->close();
    ASSERT_TRUE(DialogManager::isActive(waiting.get()));
    EXPECT_EQ(soundsPlayed(), 3);
    waiting->close();
    // Both mission dialogs are closed by now. Another change of the top dialog would make a
    // listener left behind play the sound a fourth time.
    auto next = make(0, "Next");
    DialogManager::pushDialog(next);
    EXPECT_EQ(soundsPlayed(), 3) << "closed dialogs no longer listen";
    next->close();
}

} // namespace vex::test
