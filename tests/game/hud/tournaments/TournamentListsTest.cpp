// Tournament badges, the tournament type list and the trial list, over the
// bundled art, a small data table (rarities, four challenges, tournaments),
// the multiplayer events as the manager's replies bring them and a fake
// campaign player that holds the tournament progress. Taps go the player's
// way: a press and release at the entry through the stage.

#include "game/hud/tournaments/TournamentChallengeInfoDialog.h"
#include "game/hud/tournaments/TournamentChallengeListButton.h"
#include "game/hud/tournaments/TournamentChallengeTypeScrollCollection.h"
#include "game/hud/tournaments/TournamentEventButton.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/TournamentListScrollColleciton.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/loot/TournamentRestrictionTag.h"
#include "game/hud/HudInputSupport.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "managers/CampaignFakes.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPool.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/combat/vo/TournamentOrderTag.h"
#include "managers/combat/vo/TournamentTag.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TransactionManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::MPTournamentManager;
using game::hud::HudElement;
using game::hud::TournamentImages;
using managers::ChallengeManager;
using TournamentDialog = game::hud::dialog::TournamentDialog;

// A hub over no art that records what a list tells it, in order.
class RecordingHub : public TournamentDialog {
public:
    // At most one of the two pointers is set: the event for selectThisTournament, the tag for
    // selectThisChallenge, and neither for updateTournamentDisplay. calls() relies on this when it
    // turns a record into text.
    struct Call {
        std::string method;
        std::shared_ptr<game::TournamentEvent> event;
        std::shared_ptr<managers::vo::TournamentTag> tag;
    };
    RecordingHub() : TournamentDialog(rt::Sprite::create(), rt::Value::null()) {}

    // The base class is not called, so nothing is redrawn here and the notice itself is what the
    // tests check.
    void updateTournamentDisplay() override { m_Calls.push_back({"updateTournamentDisplay", nullptr, nullptr}); }
    // Because the base class is bypassed, the override stores the remembered selection itself. It
    // is static, so it outlives a rebuild of the list, and a later selectDefault() can find its
    // way back to the same event.
    void selectThisTournament(const std::shared_ptr<game::TournamentEvent>& event) override {
        s_LastSelectedTournament = event;
        m_Calls.push_back({"selectThisTournament", event, nullptr});
    }
    // Stores the remembered trial tournament for the same reason as the event above.
    void selectThisChallenge(const std::shared_ptr<managers::vo::TournamentTag>& tag) override {
        s_LastSelectedChallenge = tag;
        m_Calls.push_back({"selectThisChallenge", nullptr, tag});
    }
    const std::vector<Call>& calls() const { return m_Calls; }

private:
    std::vector<Call> m_Calls;
};

// Wraps plain shared pointers as a typed runtime vector. The alias names the element class, which
// the data table needs when it is written to bytes and read back. An empty input gives an empty
// vector, not null.
template <typename T> rt::Value tournamentTestVector(const char* alias, const std::vector<std::shared_ptr<T>>& items) {
    auto vector = rt::VectorObject::create(alias);
    for (const auto& item : items)
        vector->push(rt::Value(item));
    return rt::Value(vector);
}

// Builds a challenge whose normal and hard rewards are two vectors around one shared reward
// object. The reward's value equals the challenge id, so challenge 101 pays 101 of the game
// variable "token".
std::shared_ptr<managers::vo::ChallengeTag> tournamentTestChallenge(int32_t id) {
    auto challenge = std::make_shared<managers::vo::ChallengeTag>();
    challenge->id = id;
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "token";
    reward->m_Value = id;
    challenge->m_Rewards = tournamentTestVector(engine::RewardTag::kAlias, std::vector{reward});
    challenge->m_HardRewards = tournamentTestVector(engine::RewardTag::kAlias, std::vector{reward});
    return challenge;
}

// Builds a trial tournament of rarity 11, the id load() gives to "common". The ladder is taken as
// it comes and is not checked against the challenges, which lets load() put the unknown id 999
// into one.
std::shared_ptr<managers::vo::TournamentTag> tournamentTestTournament(int32_t id, const char* nameTag,
                                                                      std::vector<int32_t> ladder) {
    auto tournament = std::make_shared<managers::vo::TournamentTag>();
    tournament->id = id;
    tournament->m_NameTag = nameTag;
    tournament->m_Rarity = 11;
    tournament->m_ChallengeList = rt::Value(rt::Vector<int32_t>::create(std::move(ladder)));
    return tournament;
}

// A multiplayer event as the tournament reply carries it (rarity "rare").
rt::Value tournamentTestEvent(int32_t id, int32_t status, int32_t restriction = 0) {
    auto event = rt::Object::create();
    event->set("id", rt::Value(id));
    // Zero stands for an event without a restriction; loadEvents() passes 5 for event 82, which
    // matches the one restriction tag it registers.
    event->set("restrict_id", rt::Value(restriction));
    event->set("rarity", rt::Value("rare"));
    event->set("status", rt::Value(status));
    event->set("namespace", rt::Value("default"));
    // The three times are fixed and ascending. The tests choose an event's state through "status"
    // and leave these alone.
    event->set("registration_started_at", rt::Value(100));
    event->set("started_at", rt::Value(200));
    event->set("finished_at", rt::Value(300));
    return rt::Value(event);
}

// A pool of the player's as the pool reply carries it.
rt::Value tournamentTestPool(int32_t poolId, int32_t tournamentId, int32_t status) {
    // Starts from the event fields, so "id" and "tournamentId" hold the same number while the pool
    // id is separate. Pool 501 of tournament 71 has id 71, tournamentId 71 and tournamentPoolId
    // 501.
    const rt::Value pool = tournamentTestEvent(tournamentId, status);
    pool.asObject()->set("tournamentPoolId", rt::Value(poolId));
    pool.asObject()->set("tournamentId", rt::Value(tournamentId));
    pool.asObject()->set("cup", rt::Value(0));
    pool.asObject()->set("tier", rt::Value(1));
    pool.asObject()->set("battles", rt::Value(rt::Array::create()));
    return pool;
}

// A reply as its handler receives it: the service name, then the results.
rt::ArrayPtr tournamentTestReply(std::initializer_list<rt::Value> results) {
    auto reply = rt::Array::create();
    // Index 0 is taken by the service name, so the results start at index 1: two lists passed in
    // give an array of three.
    reply->push(rt::Value("service"));
    for (const rt::Value& result : results)
        reply->push(result);
    return reply;
}

// Builds the list that forms one result of a reply. No items gives an empty array, which is how
// loadEvents() fills the second result of the pool reply.
rt::Value tournamentTestList(std::initializer_list<rt::Value> items) {
    auto list = rt::Array::create();
    for (const rt::Value& item : items)
        list->push(item);
    return rt::Value(list);
}

// The managers and the dialog's remembered selections are static, so each test starts by resetting
// them and loading the same small table, and ends by resetting them again. Tests that need a list
// call listInDialog(); the multiplayer test calls loadEvents() before it fills its list.
class TournamentListsTest : public vex::test::HudInputFixture {
protected:
    void SetUp() override {
        HudInputFixture::SetUp();
        loadFixture("bundled");
        managers::GlobalDataManager::reset();
        managers::bindEngineServices();
        // The aliases have to be known before load() runs, since its byte round trip identifies
        // the value classes by alias.
        managers::RegisterClassAliases::registerClassAliases();
        engine::Defs::current().reset();
        m_Player = std::make_shared<vex::test::FakeCampaignPlayer>();
        m_View = std::make_shared<vex::test::FakeCampaignView>();
        // install() hands back the player that was there before. It is kept so that TearDown() can
        // put it back; the view is treated the same way.
        m_PreviousPlayer = managers::CampaignPlayer::install(m_Player);
        m_PreviousView = managers::CampaignView::install(m_View);
        // Clears the remembered selections, which are static and would otherwise carry over from
        // an earlier test and break the "nothing remembered" steps.
        TournamentDialog::reset();
        MPTournamentManager::reset();
        load();
    }
    void TearDown() override {
        // The window exists only after listInDialog(). The badge test never calls it, so the
        // pointer can be null here.
        if (m_Dialog)
            m_Dialog->cleanup();
        m_Dialog.reset();
        TournamentDialog::reset();
        MPTournamentManager::reset();
        managers::TransactionManager::reset();
        managers::DialogManager::reset();
        // Puts back what was installed before SetUp(), so the fakes do not stay in place for later
        // tests.
        managers::CampaignPlayer::install(m_PreviousPlayer);
        managers::CampaignView::install(m_PreviousView);
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        // The base fixture goes last, as the window's clean-up and the manager resets above run
        // while its runtime is still there.
        HudInputFixture::TearDown();
    }

    // Rarities of ids 11 to 16 in order; tournament 1 climbs 101, 102, 103;
    // 2 (999, which is no challenge, then 201) and 3 share one name; 4 has none.
    void load() {
        static const char* const kRarities[] = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
        std::vector<std::shared_ptr<managers::vo::MonsterRarityTagVO>> rarities;
        for (int32_t order = 0; order < 6; ++order) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            // The ids start at 11 and so stay clear of the positions 1 to 6. Id 14 is order 3,
            // "elite", the fourth rarity; a bare 4 matches no id, and the badge test uses that.
            rarity->m_Id = 11 + order;
            rarity->m_Name = kRarities[order];
            rarities.push_back(rarity);
        }
        auto table = rt::Object::create();
        table->set(managers::MonsterRarityManager::kDataKey,
                   tournamentTestVector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
        // Four challenges only. 999 is left out although tournament 2 lists it, which gives the
        // trial list an entry it has to pass over.
        table->set(ChallengeManager::kDataKey,
                   tournamentTestVector(managers::vo::ChallengeTag::kAlias,
                                        std::vector{tournamentTestChallenge(101), tournamentTestChallenge(102),
                                                    tournamentTestChallenge(103), tournamentTestChallenge(201)}));
        // The order here is the order the type list shows, so the tests can take tournaments 1 to
        // 4 as entries 0 to 3.
        table->set(ChallengeManager::kDataKeyTournaments,
                   tournamentTestVector(managers::vo::TournamentTag::kAlias,
                                        std::vector{tournamentTestTournament(1, "cup_a", {101, 102, 103}),
                                                    tournamentTestTournament(2, "cup_same", {999, 201}),
                                                    tournamentTestTournament(3, "cup_same", {}),
                                                    tournamentTestTournament(4, "", {})}));
        rt::ByteArray bytes;
        // The table goes through bytes as real data would. The managers therefore hold decoded
        // objects, not the ones built above, and the tests fetch tournaments and challenges by id.
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes; without the rewind the read would
        // start there and find nothing.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        // The managers are initialised after the table has been read, since their entries are in
        // it under the keys used above.
        managers::MonsterRarityManager::init();
        ChallengeManager::init();
    }

    // The list symbol inside a tournaments window, built as the window's child.
    template <typename T> std::shared_ptr<T> listInDialog(const char* symbol) {
        // A fresh hub for this list, so its record starts empty. Each test calls this once, as a
        // second call would replace m_Dialog and leave the first window without clean-up.
        m_Dialog = HudElement::create<RecordingHub>();
        auto list = place(symbol, 0, 0, "list");
        // The list must hang under the window before checkDisplay() runs, so that the element
        // built for it becomes a child of the hub and its reports go there.
        m_Dialog->getDisplayAsContainer()->addChild(list);
        game::hud::HudManager::checkDisplay(list, m_Dialog.get(), true);
        // The active dialog: its lists take presses.
        managers::DialogManager::pushDialog(m_Dialog);
        // The window has to be on the stage for tapEntry(), which measures an entry in stage
        // coordinates and sends the tap through the stage.
        runtime().stage().addChild(m_Dialog->getDisplay());
        game::hud::HudManager::update();
        auto element = m_Dialog->getChildElement<T>();
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The
        // result may be null, so callers assert on it before using it.
        EXPECT_TRUE(element) << symbol;
        return element;
    }

    // Restriction 5 known; pools 501 to 505 at states 2 to 6; events 81 (open) and 82 (open, restricted).
    static void loadEvents() {
        // The tag is found through its id alone. Event 82 carries restrict_id 5, and with the tag
        // known its name becomes the text of "rare_special" where event 81 shows "rare".
        auto restriction = std::make_shared<engine::TournamentRestrictionTag>();
        restriction->m_Id = 5;
        auto restrictions = rt::VectorObject::create(engine::TournamentRestrictionTag::kAlias);
        restrictions->push(rt::Value(restriction));
        // The restriction tags are put into the global data before init(), so that they are there
        // when the manager starts.
        managers::GlobalDataManager::setData(MPTournamentManager::kRestrictionTagsKey, rt::Value(restrictions));
        MPTournamentManager::init();
        // Tournament ids 71 to 75 differ from the pool ids and from the event ids, so an entry
        // that used the wrong one of a pool's two ids would show up in the checks.
        MPTournamentManager::onTournamentPoolsComplete(tournamentTestReply(
            {tournamentTestList({tournamentTestPool(501, 71, 2), tournamentTestPool(502, 72, 3),
                                 tournamentTestPool(503, 73, 4), tournamentTestPool(504, 74, 5),
                                 tournamentTestPool(505, 75, 6)}),
             tournamentTestList({})}));
        // Two open events join the five pools, which gives the seven entries the multiplayer test
        // counts.
        MPTournamentManager::onLoadTournamentsComplete(tournamentTestReply(
            {tournamentTestList({tournamentTestEvent(81, 1), tournamentTestEvent(82, 1, 5)})}));
    }

    // A press and release at the middle of the entry.
    void tapEntry(const HudElement& entry) {
        // Several taps follow one another within a test; clearing the lock keeps an earlier click
        // from swallowing this one.
        game::hud::ButtonElement::resetClickLock();
        // The bounds are taken relative to the stage, so the positions of the window, the list and
        // any scrolling are already included. An entry at x 10 with width 100 is tapped at x 60.
        const auto bounds = entry.getDisplay()->getBounds(&runtime().stage());
        runtime().tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }

    // The window's calls: a trial tournament by id, a pool by pool id, an event by id.
    std::vector<std::string> calls() const {
        // Turns the record into short lines that compare easily, such as
        // "updateTournamentDisplay", "selectThisChallenge 3", "selectThisTournament pool 501" or
        // "selectThisTournament event 81".
        std::vector<std::string> result;
        for (const auto& call : m_Dialog->calls()) {
            std::string line = call.method + (call.tag ? " " + std::to_string(call.tag->id) : std::string());
            // The pool check must come first: a pool is also an event, so with the order turned
            // round pool 501 would be written as event 71. The cast of a null event gives null,
            // which leaves the line as it is.
            if (const auto* pool = dynamic_cast<const game::TournamentPool*>(call.event.get()))
                line += " pool " + std::to_string(pool->m_PoolId);
            else if (call.event)
                line += " event " + std::to_string(call.event->m_Id);
            result.push_back(line);
        }
        return result;
    }

    std::shared_ptr<vex::test::FakeCampaignPlayer> m_Player;
    std::shared_ptr<vex::test::FakeCampaignView> m_View;
    // What was installed before this test; these two are only held here for TearDown().
    std::shared_ptr<managers::CampaignPlayer> m_PreviousPlayer;
    std::shared_ptr<managers::CampaignView> m_PreviousView;
    // Null until listInDialog() creates it. The list elements belong to this window and report to
    // it.
    std::shared_ptr<RecordingHub> m_Dialog;
};

// The label of the frame an element's clip stands on, or an empty string when its display is no
// movie clip.
std::string labelOf(const HudElement& element) {
    auto* clip = dynamic_cast<rt::MovieClip*>(element.getDisplay().get());
    return clip ? clip->currentFrameLabel() : std::string();
}

TEST_F(TournamentListsTest, ABadgeShowsTheFrameOfItsImageRarityOrCup) {
    auto badge = HudElement::create<TournamentImages>(place("tournament_images", 0, 0, "badge"), nullptr);
    // Before anything is set the badge stands on "none", so the first case below cannot pass by
    // chance.
    EXPECT_EQ(badge->shownLabel(), "none");
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*apply)(TournamentImages&);
        const char* shown;
    };
    // The cases run in order on one badge and build on each other. Input that is refused must
    // leave the frame of the case before: the empty label keeps "SPheroicDark", rarity 4 keeps
    // "MPelite", and cups -1 and 4 keep the "MPplatinum" of cup 3.
    const Case cases[] = {
        {"medal", [](TournamentImages& b) { b.setImage("SPheroicDark"); }, "SPheroicDark"},
        {"empty label", [](TournamentImages& b) { b.setImage(""); }, "SPheroicDark"},
        {"unknown label", [](TournamentImages& b) { b.setImage("MPfoo"); }, "SPheroicDark"},
        // Rarity 14 is the fourth in the order.
        {"rarity index 4", [](TournamentImages& b) { b.setRarity(14); }, "MPelite"},
        {"rarity id 4 is no rarity", [](TournamentImages& b) { b.setRarity(4); }, "MPelite"},
        {"rarity index 1", [](TournamentImages& b) { b.setRarity(11); }, "MPcommon"},
        {"cup 0", [](TournamentImages& b) { b.setCupImage(0); }, "MPbronze"},
        {"cup 1", [](TournamentImages& b) { b.setCupImage(1); }, "MPsilver"},
        {"cup 2", [](TournamentImages& b) { b.setCupImage(2); }, "MPgold"},
        {"cup 3", [](TournamentImages& b) { b.setCupImage(3); }, "MPplatinum"},
        {"cup -1", [](TournamentImages& b) { b.setCupImage(-1); }, "MPplatinum"},
        {"cup 4", [](TournamentImages& b) { b.setCupImage(4); }, "MPplatinum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply(*badge);
        EXPECT_EQ(badge->shownLabel(), c.shown);
    }
    // A label without a frame would leave the previous one showing, so this loop proves that the
    // art has a frame for the names in the list.
    for (std::string_view label : TournamentImages::allImageNames) {
        badge->setImage(label);
        EXPECT_EQ(badge->shownLabel(), label);
    }
    badge->cleanup();

    // A redraw follows the bound cup; an "info" without one keeps the frame; clean-up takes "info" along.
    auto info = rt::Object::create();
    info->set("cup", rt::Value(2));
    // The key is the instance name, a dot and "info". It has to match the name "bound" given to
    // the badge below, and it is set first so that the badge finds it at its first redraw.
    game::hud::HudVariableManager::addToHash("bound.info", rt::Value(info));
    auto bound = HudElement::create<TournamentImages>(place("tournament_images", 0, 0, "bound"), nullptr);
    game::hud::HudManager::update();
    EXPECT_EQ(bound->shownLabel(), "MPgold");
    // The new object has no cup. Reading the missing value as 0 would show "MPbronze" at the
    // redraw, so the image set by hand must survive it.
    game::hud::HudVariableManager::addToHash("bound.info", rt::Value(rt::Object::create()));
    bound->setImage("SPnormal");
    bound->updateDisplay();
    game::hud::HudManager::update();
    EXPECT_EQ(bound->shownLabel(), "SPnormal");
    bound->cleanup();
    EXPECT_TRUE(game::hud::HudVariableManager::getValue("bound.info").isNullish());
}

TEST_F(TournamentListsTest, TrialsShowProgressLocksAndClaimedRewards) {
    auto list = listInDialog<game::hud::TournamentListScrollColleciton>("TournamentListScrollMC");
    ASSERT_TRUE(list);
    // 999 names no challenge: no entry for it, one error line.
    list->setTourny(ChallengeManager::getTournament(2));
    EXPECT_EQ(loggedCount("names no challenge 999"), 1);
    ASSERT_EQ(list->entries()->size(), 1u);
    EXPECT_EQ(list->entries()->front()->getValue("challenge").as<managers::vo::ChallengeTag>()->id, 201);
    // 999 comes first in the ladder, yet entry 201 sits at 0: a challenge that is passed over
    // leaves no gap.
    EXPECT_DOUBLE_EQ(list->entries()->front()->getDisplay()->y(), 0);
    list->setTourny(ChallengeManager::getTournament(1));
    ASSERT_TRUE(list->entries());
    // A reference into the list's own entries, good only until the next setTourny() rebuilds them.
    // The steps after the loop therefore ask the list again.
    const auto& entries = *list->entries();
    ASSERT_EQ(entries.size(), 3u);
    // Entries stand one height plus a gap of 5 apart. With a height of 60 the three would be at 0,
    // 65 and 130.
    const double step = entries[0]->getDisplay()->height() + 5;
    const int32_t ids[] = {101, 102, 103};
    for (size_t index = 0; index < entries.size(); ++index) {
        SCOPED_TRACE(index);
        const auto& entry = *entries[index];
        EXPECT_EQ(entry.getValue("challenge").as<managers::vo::ChallengeTag>()->id, ids[index]);
        EXPECT_DOUBLE_EQ(entry.getDisplay()->y(), static_cast<double>(index) * step);
        // The number shown counts from 1 while the index counts from 0, so the entry for 101 reads
        // "1".
        auto number = std::dynamic_pointer_cast<game::hud::HudText>(entry.getChildElementByName("index$"));
        ASSERT_TRUE(number);
        EXPECT_EQ(number->getText(), std::to_string(index + 1));
        // Nothing is completed yet, so only the first trial is open; each further one waits for
        // the trial before it.
        EXPECT_EQ(entry.isLocked(), index > 0);
        EXPECT_EQ(entry.m_ScaleWithClick, index == 0);
        // The dark medal means not yet won. It turns to "SPnormal" once the trial is completed at
        // difficulty 1.
        EXPECT_EQ(labelOf(*entry.m_NormalMedal), "SPnormalDark");
        EXPECT_FALSE(entry.m_HeroicMedal->getDisplay()->visible());
        auto* container = entry.getDisplayAsContainer();
        EXPECT_EQ(container->getChildByName("challengeLock")->visible(), index > 0);
        EXPECT_FALSE(container->getChildByName("claimed")->visible());
    }
    // After scrolling, a rebuild starts at the top; a trial complete at normal shows it.
    list->scrollByValue(40);
    ChallengeManager::completeChallenge(*ChallengeManager::getChallenge(101), 1);
    // The completion shows up in entries built afterwards, so the list is filled again before the
    // checks.
    list->setTourny(ChallengeManager::getTournament(1));
    ASSERT_EQ(list->entries()->size(), 3u);
    EXPECT_DOUBLE_EQ(list->entries()->front()->getDisplay()->y(), 0);
    const auto& first = *list->entries()->front();
    EXPECT_EQ(labelOf(*first.m_NormalMedal), "SPnormal");
    EXPECT_TRUE(first.getDisplayAsContainer()->getChildByName("claimed")->visible());
    // A claimed reward is marked by a single filter on its display, besides the "claimed" clip.
    EXPECT_EQ(first.getChildElementByName("reward")->getDisplay()->filters().size(), 1u);
    // Completing 101 opens 102 and no more; 103 still waits for 102.
    EXPECT_FALSE((*list->entries())[1]->isLocked());
    EXPECT_TRUE((*list->entries())[2]->isLocked());

    // Heroic opens once the ladder is done at normal: difficulty 2, the heroic medal shown.
    for (int32_t id : {102, 103})
        ChallengeManager::completeChallenge(*ChallengeManager::getChallenge(id), 1);
    // 101 was completed further up, so with 102 and 103 the whole ladder is done at normal and
    // this rebuild moves on to heroic.
    list->setTourny(ChallengeManager::getTournament(1));
    EXPECT_EQ(list->difficulty(), 2);
    const auto& heroic = *list->entries()->front();
    // The difficulty is also bound to the entry itself, next to its challenge.
    EXPECT_EQ(heroic.getValue("challengeDifficulty").toInt32(), 2);
    EXPECT_TRUE(heroic.m_HeroicMedal->getDisplay()->visible());
    // Shown but still dark: heroic is open, and 101 has not been won at that difficulty.
    EXPECT_EQ(labelOf(*heroic.m_HeroicMedal), "SPheroicDark");

    // No trials: an empty vector; null: nothing at all.
    list->setTourny(ChallengeManager::getTournament(3));
    // Asserts that the vector exists before looking into it, which separates a tournament without
    // trials from no tournament at all.
    ASSERT_TRUE(list->entries());
    EXPECT_TRUE(list->entries()->empty());
    list->setTourny(nullptr);
    EXPECT_FALSE(list->entries());
    // The scrolling part has to let go of the old entries as well, not just the entry list.
    EXPECT_TRUE(list->scrollObjects().empty());
}

TEST_F(TournamentListsTest, TheTrialTournamentsKeepOneSelectionAndTwoOfOneNameEachSelectTheirOwn) {
    auto types = listInDialog<game::hud::TournamentChallengeTypeScrollCollection>(
        "TournamentChallengeTypeScrollCollectionMC");
    ASSERT_TRUE(types);
    // Other modes: empty, and the window is still told.
    types->setEvents(0);
    EXPECT_EQ(types->getListCount(), 0);
    types->setEvents(3);
    EXPECT_EQ(types->getListCount(), 0);
    // Exactly one report for each of the two setEvents() calls, even though neither gave an entry.
    EXPECT_EQ(calls(), (std::vector<std::string>{"updateTournamentDisplay", "updateTournamentDisplay"}));

    types->setEvents(TournamentDialog::kModeChallenges);
    ASSERT_EQ(types->getListCount(), 4);
    // A copy that shares ownership of the entries, so they can be compared and tapped by index
    // without going back to the list.
    const auto entries = *types->entries();
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(entry->getDisplay()->name());
        // Three entries show the localised text of their name tag. The last has an empty tag and
        // shows its own instance name, which was pushed to names just above.
        EXPECT_EQ(entry->m_ButtonText->getText(), entry == entries[3] ? names.back() : std::string("") +
                  managers::LocalizationManager::msg(
                      entry->getValue("tournament").as<managers::vo::TournamentTag>()->m_NameTag));
    }
    // Unique scopes; the nameless one keeps its default instance name.
    EXPECT_NE(names[1], names[2]);
    // The two read the same on screen, so the instance name and the bound tournament are what tell
    // them apart.
    EXPECT_EQ(entries[1]->m_ButtonText->getText(), entries[2]->m_ButtonText->getText());
    EXPECT_EQ(entries[3]->m_ButtonText->getText(), names[3]);
    EXPECT_EQ(entries[1]->getValue("tournament").as<managers::vo::TournamentTag>()->id, 2);
    EXPECT_EQ(entries[2]->getValue("tournament").as<managers::vo::TournamentTag>()->id, 3);

    // Nothing remembered: the first is selected and reported.
    types->selectDefault();
    // With no remembered tournament the choice falls on the first entry, and it is reported just
    // like a tap would be.
    EXPECT_EQ(types->selectedEntry(), entries[0]);
    EXPECT_EQ(entries[0]->backgroundLabel(), "selected");
    EXPECT_EQ(calls().back(), "selectThisChallenge 1");

    // Touches: each of the two alike reports its own tournament; the selected one nothing.
    tapEntry(*entries[2]);
    EXPECT_EQ(calls().back(), "selectThisChallenge 3");
    EXPECT_EQ(entries[0]->backgroundLabel(), "deselected");
    EXPECT_EQ(entries[2]->backgroundLabel(), "selected");
    tapEntry(*entries[1]);
    EXPECT_EQ(calls().back(), "selectThisChallenge 2");
    EXPECT_EQ(entries[2]->backgroundLabel(), "deselected");
    // The number of calls is compared, not the last line: a repeated report would again read
    // "selectThisChallenge 2" and go unnoticed.
    const size_t touched = m_Dialog->calls().size();
    tapEntry(*entries[1]);
    EXPECT_EQ(m_Dialog->calls().size(), touched);

    // The window remembers the second of the two alike; a rebuild selects that very entry.
    TournamentDialog::s_LastSelectedChallenge = ChallengeManager::getTournament(3);

    // Rebuilt: the remembered tournament again; one no longer listed gives the first.
    types->setEvents(TournamentDialog::kModeChallenges);
    // The last tap was on tournament 2 while the window was told to remember 3. Selecting 3 shows
    // that the choice follows the window's memory, by tournament and not by name.
    types->selectDefault();
    EXPECT_EQ(types->selectedEntry()->getValue("tournament").as<managers::vo::TournamentTag>()->id, 3);
    EXPECT_EQ(calls().back(), "selectThisChallenge 3");
    // Tournament 9 is not in the table, so the remembered one matches no entry and the first has
    // to step in.
    TournamentDialog::s_LastSelectedChallenge = tournamentTestTournament(9, "gone", {});
    types->setEvents(TournamentDialog::kModeChallenges);
    types->selectDefault();
    EXPECT_EQ(types->selectedEntry(), (*types->entries())[0]);
    EXPECT_EQ(calls().back(), "selectThisChallenge 1");

    // An empty multiplayer list selects nothing and reports nothing.
    types->setEvents(TournamentDialog::kModeMultiplayer);
    // Counted after setEvents(), which may report on its own, so that the comparison covers
    // selectDefault() alone. The list is empty because this test never loads any events.
    const size_t told = m_Dialog->calls().size();
    types->selectDefault();
    EXPECT_EQ(types->getListCount(), 0);
    EXPECT_EQ(types->selectedEntry(), nullptr);
    EXPECT_EQ(m_Dialog->calls().size(), told);
}

TEST_F(TournamentListsTest, ATapOpensAnOpenTrialAndALockedTrialNothing) {
    auto list = listInDialog<game::hud::TournamentListScrollColleciton>("TournamentListScrollMC");
    ASSERT_TRUE(list);
    list->setTourny(ChallengeManager::getTournament(1));
    ASSERT_EQ(list->entries()->size(), 3u);
    // Lists the open trial cards as "challenge at difficulty", with 0 for a card that has no
    // challenge. Other dialogs in the queue are passed over, so the hub does not count as
    // something opened.
    const auto opened = [] {
        std::vector<std::string> shown;
        for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
            const auto* card = dynamic_cast<const game::hud::dialog::TournamentChallengeInfoDialog*>(dialog.get());
            if (!card)
                continue;
            const auto& challenge = card->challenge();
            shown.push_back(std::to_string(challenge ? challenge->id : 0) + " at " + std::to_string(card->difficulty()));
        }
        return shown;
    };
    // The locked trial is tapped first, while no card is open, so an empty result can only mean
    // that this tap opened nothing.
    tapEntry(*(*list->entries())[1]);
    EXPECT_TRUE(opened().empty()) << "a locked trial opens nothing";
    tapEntry(*(*list->entries())[0]);
    EXPECT_EQ(opened(), std::vector<std::string>{"101 at 1"});

    // The content holds the entries only: its height is theirs.
    const auto* content = list->getDragObjectAsContainer();
    ASSERT_TRUE(content);
    const double height = list->entries()->front()->getDisplay()->height();
    // Three entries have two gaps between them and none after the last: with a height of 60 that
    // is 3 * 60 + 2 * 5 = 190. Any extra child in the content would make it taller.
    EXPECT_DOUBLE_EQ(content->height(), 3 * height + 2 * 5);
}

TEST_F(TournamentListsTest, TheMultiplayerEventsShowTheirRarityAndStateAndKeepOneSelection) {
    // The events must be with the manager before setEvents() runs, as the list is built from what
    // the manager holds at that moment.
    loadEvents();
    auto types = listInDialog<game::hud::TournamentChallengeTypeScrollCollection>(
        "TournamentChallengeTypeScrollCollectionMC");
    ASSERT_TRUE(types);
    types->setEvents(TournamentDialog::kModeMultiplayer);
    const auto events = MPTournamentManager::getAllEvents();
    ASSERT_EQ(events.size(), 7u);
    ASSERT_EQ(types->getListCount(), 7);
    const auto entries = *types->entries();

    // What one entry should show, found by its info number. A null overlay means that none of the
    // four coloured overlays is visible.
    struct Shown {
        int32_t info;
        std::string type;
        const char* overlay;
        std::string name;
    };
    const std::string art = managers::LocalizationManager::msg("Registered");
    const std::string registration = managers::LocalizationManager::msg("Registration");
    const std::string ended = managers::LocalizationManager::msg("Ended");
    // The rows follow the pool states: 2 and 3 read as registered without an overlay, 4 is active,
    // and 5 and 6 have both ended but differ in colour. The two open events share text and overlay
    // and differ in name.
    const Shown table[] = {
        {501, art, nullptr, "rare"},
        {502, art, nullptr, "rare"},
        {503, managers::LocalizationManager::msg("Active"), "green", "rare"},
        {504, ended, "yellow", "rare"},
        {505, ended, "black", "rare"},
        {81, registration, "red", "rare"},
        {82, registration, "red", managers::LocalizationManager::msg("rare_special")},
    };
    // A second instance of the symbol, apart from the list under test, gives the position of the
    // scroll area as the art has it.
    auto area = art::ArtLibrary::create("TournamentChallengeTypeScrollCollectionMC");
    ASSERT_TRUE(area);
    const double top = dynamic_cast<rt::DisplayObjectContainer*>(area.get())->getChildByName("scrollArea")->y();
    const double step = entries[0]->getDisplay()->height() + 5;
    for (size_t index = 0; index < entries.size(); ++index) {
        const auto& entry = *entries[index];
        const auto* pool = dynamic_cast<const game::TournamentPool*>(events[index].get());
        SCOPED_TRACE(entry.m_Info);
        // The manager's order; a pool by its pool id.
        EXPECT_EQ(entry.m_Info, pool ? pool->m_PoolId : events[index]->m_Id);
        // The entry must give back the manager's own object for the event, not a copy with the
        // same numbers.
        EXPECT_EQ(entry.getEventInfo(), events[index]);
        // Unlike the trial list, which starts at 0, this one starts at the top of its scroll area.
        // The spacing is again one height plus 5.
        EXPECT_DOUBLE_EQ(entry.getDisplay()->y(), top + static_cast<double>(index) * step);
        const auto shown = std::find_if(std::begin(table), std::end(table),
                                        [&](const Shown& row) { return row.info == entry.m_Info; });
        // Stops the test when an entry has no row, since the iterator is dereferenced right after.
        ASSERT_NE(shown, std::end(table));
        EXPECT_TRUE(entry.m_Type->getDisplay()->visible());
        EXPECT_EQ(entry.m_Type->getText(), shown->type);
        for (const char* overlay : {"red", "yellow", "green", "black"}) {
            // The null check has to come first: a std::string must not be built from a null
            // pointer, and pools 501 and 502 have no overlay.
            const bool wanted = shown->overlay && std::string(shown->overlay) == overlay;
            EXPECT_EQ(entry.getChildElementByName(overlay)->getDisplay()->visible(), wanted) << overlay;
        }
        EXPECT_EQ(entry.m_ButtonText->getText(), shown->name);
        EXPECT_EQ(entry.backgroundLabel(), "deselected");
    }
    // The scroll ends 30 past the content, which holds the entries only.
    const auto* container = types->getDisplayAsContainer();
    const double window = container->getChildByName("mask")->height();
    const double content = types->getDragObjectAsContainer()->height();
    // Seven entries make six steps and one last height, with no gap after the end.
    EXPECT_DOUBLE_EQ(content, 6 * step + entries[0]->getDisplay()->height());
    types->scrollByValue(100000);
    // The huge scroll is held at the end, and the position counts downwards from 0. Content of 700
    // in a window of 400 would stop at -(700 - 400 + 30) = -330.
    EXPECT_DOUBLE_EQ(types->scrollPosition(), -(content - window + 30));
    // Back to the top, so that the entries are in reach again for the taps below.
    types->scrollByValue(-100000);

    // Nothing remembered: the first; a tap on another moves the selection and binds its event.
    const auto byInfo = [&](int32_t info) {
        // Searches the entries the list has now, and gives null when no entry has that number; the
        // caller asserts on it.
        for (const auto& entry : *types->entries()) {
            if (entry->m_Info == info)
                return entry;
        }
        // Spelled out as a typed null pointer, since the returns of a lambda without a declared
        // type must agree.
        return std::shared_ptr<game::hud::TournamentEventButton>();
    };
    const auto open = byInfo(81);
    ASSERT_TRUE(open);
    types->selectDefault();
    // A pool is reported as the pool object, so the line carries 501 and not the tournament id 71.
    EXPECT_EQ(calls().back(), "selectThisTournament pool 501");
    EXPECT_EQ(entries[0]->backgroundLabel(), "selected");
    tapEntry(*open);
    EXPECT_EQ(calls().back(), "selectThisTournament event 81");
    EXPECT_EQ(entries[0]->backgroundLabel(), "deselected");
    EXPECT_EQ(open->backgroundLabel(), "selected");
    EXPECT_EQ(types->selectedEntry(), open);
    // The remembered event and the one bound to the list are both the manager's object for 81,
    // which the next rebuild starts from.
    EXPECT_EQ(TournamentDialog::s_LastSelectedTournament, MPTournamentManager::getEvent(81));
    EXPECT_EQ(types->getValue("tournamentEvent").as<game::TournamentEvent>(), MPTournamentManager::getEvent(81));
    // The selected entry again: nothing.
    const size_t told = m_Dialog->calls().size();
    tapEntry(*open);
    EXPECT_EQ(m_Dialog->calls().size(), told);
    EXPECT_EQ(open->backgroundLabel(), "selected");

    // Rebuilt after new information: the remembered event while listed, else the first.
    MPTournamentManager::onLoadTournamentsComplete(tournamentTestReply(
        {tournamentTestList({tournamentTestEvent(81, 1), tournamentTestEvent(82, 1, 5)})}));
    types->setEvents(TournamentDialog::kModeMultiplayer);
    types->selectDefault();
    // Event 81 is found again after the manager has taken in a new reply. The pools were not part
    // of that reply and stay listed.
    EXPECT_EQ(types->selectedEntry()->m_Info, 81);
    EXPECT_EQ(calls().back(), "selectThisTournament event 81");
    // Event 81 started without the player: no longer listed.
    MPTournamentManager::onLoadTournamentsComplete(tournamentTestReply(
        {tournamentTestList({tournamentTestEvent(81, 4), tournamentTestEvent(82, 1, 5)})}));
    types->setEvents(TournamentDialog::kModeMultiplayer);
    types->selectDefault();
    // 81 is still the remembered event, but no entry stands for it any more, so the choice falls
    // back to pool 501.
    EXPECT_EQ(types->selectedEntry(), (*types->entries())[0]);
    EXPECT_EQ(calls().back(), "selectThisTournament pool 501");

    // Pool 501 gone without a rebuild: its entry asks the manager, which knows nothing; a tap
    // on it does nothing and the default selection passes over it.
    MPTournamentManager::onTournamentPoolsComplete(tournamentTestReply(
        {tournamentTestList({tournamentTestPool(502, 72, 3), tournamentTestPool(503, 73, 4),
                             tournamentTestPool(504, 74, 5), tournamentTestPool(505, 75, 6)}),
         tournamentTestList({})}));
    const auto stale = (*types->entries())[0];
    // The entry keeps a number and looks its event up when asked. Pool 501 is no longer with the
    // manager, so the answer is null although the entry is still on display.
    EXPECT_EQ(stale->getEventInfo(), nullptr);
    // Moves the selection to pool 502 first, so that the tap on the stale entry has a selection it
    // could wrongly take away.
    tapEntry(*(*types->entries())[1]);
    EXPECT_EQ(calls().back(), "selectThisTournament pool 502");
    const size_t before = m_Dialog->calls().size();
    tapEntry(*stale);
    EXPECT_EQ(m_Dialog->calls().size(), before);
    EXPECT_EQ(types->selectedEntry(), (*types->entries())[1]);
    // Both the current selection and the remembered event pointed at pool 502. Clearing them makes
    // sure that the default reaches entry 1 by passing over the stale entry 0, not by memory.
    types->deselectEvent();
    TournamentDialog::reset();
    types->selectDefault();
    EXPECT_EQ(types->selectedEntry(), (*types->entries())[1]);
    EXPECT_EQ(calls().back(), "selectThisTournament pool 502");
}

} // namespace
