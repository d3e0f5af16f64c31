// The ends of alliance-challenge, trial and tournament battles over the
// bundled content and art: the party that fought, the frame, Done, the
// bindings dropped at the close, each dialog's own outcome and tip.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/loot/RewardTag.h"
#include "game/battle/BattleOutcome.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/hud/ChallengePlanetBinding.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/battle/EndAllianceChallengeBattleDialog.h"
#include "game/hud/battle/EndChallengeBattleDialog.h"
#include "game/hud/battle/EndMPTournamentBattleDialog.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPool.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/session/TransactionManager.h"
#include "managers/ui/TipsManager.h"
#include "managers/ui/vo/GameplayTipVO.h"

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using game::MPTournamentManager;
using managers::TipsManager;
using Items = game::battle::EndBattleItemsVO;

// Opens each of the three result dialogs through HudCreationManager and checks what it binds,
// shows and answers. The fixture first resets the tournament manager, sets up the tips and gives
// the player three pets. A test then opens a dialog, runs HudManager::update and reads the
// bindings back by the element names the dialog itself supplies. Button answers travel through the
// callback of record() into m_Results, and press() does the clicking. Each dialog stays held by
// the test after its close, so its element names can still be asked for when checking that the
// bindings are gone.
constexpr int32_t kResultPoolId = 5;
// Stands both in Globals::playerID and in the pool member's player_id; the two must agree for the
// pool to hold the local player.
constexpr int32_t kResultOwnId = 42;

// Turns key and value pairs into one dynamic object, wrapped as a Value so it can be pushed
// straight into the arrays of a reply.
rt::Value resultObject(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : fields)
        object->set(key, value);
    return rt::Value(object);
}

// Puts a service name in slot 0 and the payload from slot 1 on. For pool() that gives three
// entries: the name, the pools and the members.
rt::ArrayPtr resultReply(std::initializer_list<rt::Value> entries) {
    auto reply = rt::Array::create();
    reply->push(rt::Value("service"));
    for (const rt::Value& entry : entries)
        reply->push(entry);
    return reply;
}

class BattleResultDialogsTest : public EconomyDialogsFixture {
protected:
    // The base fixture goes first because m_Player comes from it, and both the tips and the pets
    // below are given to that player.
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        game::Globals::playerID = kResultOwnId;
        MPTournamentManager::reset();
        MPTournamentManager::initDefinitions();
        // One unlocked tip in each result category, so each dialog's tip is known.
        std::vector<TipsManager::TipPtr> tips;
        // The ids are 900 plus the category and the text names the category, so category 10 gives
        // tip 910 reading "tip of category 10". A dialog that picks the wrong category then fails
        // with a readable text.
        for (uint32_t category : {TipsManager::kCategoryAllianceChallenge, TipsManager::kCategoryTournament,
                                  TipsManager::kCategoryTrial}) {
            auto tip = std::make_shared<managers::vo::GameplayTipVO>();
            tip->id = static_cast<int32_t>(900 + category);
            tip->m_Category = category;
            tip->tipText = "tip of category " + std::to_string(category);
            TipsManager::unlockTip(m_Player->gameplayTipTable, tip->id);
            tips.push_back(tip);
        }
        // The tips are handed over together once the loop has built all three.
        TipsManager::setTips(tips);
        // The order matters: m_Pets[0] and m_Pets[2] are seated in the parties, while m_Pets[1] is
        // owned but left out, so a dialog that showed owned pets instead of the party would be
        // caught.
        for (int32_t species : {21, 484, 202})
            m_Pets.push_back(m_Player->newPetById(species, 5, rt::Value::null(), "", rt::Value::null()));
    }
    // Dialogs are closed and the HUD updated while the managers they use are still set up; the
    // resets follow, and the base fixture goes last.
    void TearDown() override {
        DialogManager::closeAll();
        HudManager::update();
        TipsManager::reset();
        MPTournamentManager::reset();
        // The tournament test's observer writes to a vector local to that test, so it must not
        // stay installed for the next one.
        managers::TransactionManager::setQueueObserver(nullptr);
        managers::TransactionManager::reset();
        m_Pets.clear();
        EconomyDialogsFixture::TearDown();
    }

    // The pool of the common rarity holding the local player with these medals.
    std::shared_ptr<game::TournamentPool> pool(int32_t medals) {
        // The entry and the member below carry the same tournamentPoolId, which ties the player to
        // this pool. The list of battles is present but empty.
        const rt::Value entry = resultObject({{"tournamentPoolId", rt::Value(kResultPoolId)},
                                              {"id", rt::Value(3)},
                                              {"rarity", rt::Value("common")},
                                              {"status", rt::Value(4)},
                                              {"cup", rt::Value(0)},
                                              {"tier", rt::Value(1)},
                                              {"battles", rt::Value(rt::Array::create())}});
        // The medals go in under "commonMedals", matching the "common" rarity of the entry above.
        const rt::Value member = resultObject({{"tournamentPoolId", rt::Value(kResultPoolId)},
                                               {"player_id", rt::Value(kResultOwnId)},
                                               {"username", rt::Value("me")},
                                               {"commonMedals", rt::Value(medals)}});
        auto pools = rt::Array::create();
        pools->push(entry);
        auto members = rt::Array::create();
        members->push(member);
        // The pool is made by the manager's own reply handler and then looked up by id, so the
        // dialog gets the object the manager holds. Calling this again with other medals reuses
        // the same pool id.
        MPTournamentManager::onTournamentPoolsComplete(resultReply({rt::Value(pools), rt::Value(members)}));
        return MPTournamentManager::getPool(kResultPoolId);
    }
    // Stores the first argument of each answer in order. A call with no arguments is stored as -1,
    // which can't be mistaken for Done's 1 or battle-again's 0. The callback captures the fixture,
    // so it must not be called after the fixture is gone.
    dlg::ConfirmationDialog::Callback record() {
        return [this](const std::vector<rt::Value>& arguments) {
            m_Results.push_back(arguments.empty() ? -1 : arguments[0].toInt32());
        };
    }
    // Sets the victory flag alone; all other fields keep their defaults.
    static game::battle::BattleOutcome outcome(bool victory) {
        game::battle::BattleOutcome result;
        result.victory = victory;
        return result;
    }
    static std::shared_ptr<Items> items() { return std::make_shared<Items>(); }
    // Runs a few frames and releases the click lock first, so an earlier press can't block this
    // one. The update afterwards lets the HUD act on the click before the test looks at it. A null
    // button ends this helper, not the calling test.
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        m_Runtime->runFrames(8);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        HudManager::update();
    }
    // Asks the dialog for its element name and reads the value bound under it. The child part is
    // needed for the party, whose slots are "pet0" to "pet5" under "pet".
    static rt::Value bound(const HudElement& dialog, std::string_view name, std::string_view child = {}) {
        return HudVariableManager::getValue(dialog.getHudElementName(name, child));
    }
    static std::string rootLabel(const HudElement& dialog) {
        auto* clip = dynamic_cast<rt::MovieClip*>(dialog.getDisplay().get());
        return clip ? clip->currentLabel() : "<none>";
    }
    // Looks through the dialog's direct children for a TournamentImages whose display has this
    // name, and gives the frame label it shows. Nested children are not searched.
    static std::string symbolLabel(const HudElement& dialog, const char* name) {
        for (const auto& child : dialog.children()) {
            auto symbol = std::dynamic_pointer_cast<game::hud::TournamentImages>(child);
            if (symbol && symbol->getDisplay()->name() == name)
                return symbol->shownLabel();
        }
        return "<none>";
    }

    std::vector<std::shared_ptr<engine::Pet>> m_Pets;
    std::vector<int32_t> m_Results;
};

// Each result dialog: its own party in slots 0 and 2 bound, the other four
// slots null, no status badges, the outcome's frame, Done answering 1 once,
// and nothing of it bound after the close.
TEST_F(BattleResultDialogsTest, TheThreeShareThePartyTheFrameDoneAndTheCleanUp) {
    using Opener = std::function<std::shared_ptr<dlg::BattleResultDialog>(bool victory)>;
    // One dialog kind: the party it must show and a way to open it. The openers hide the different
    // arguments of the three creation calls, so one loop can check them all.
    struct Row {
        const char* name;
        int32_t party;
        Opener open;
    };
    // Made before the rows because the tournament opener captures it by reference and runs later,
    // inside the loop.
    const auto tournament = pool(10);
    const Row rows[] = {
        {"alliance challenge", game::Player::kPartyIdAllianceChallenge,
         [&](bool victory) {
             return HudCreationManager::endAllianceChallengeBattleDialog(record(), outcome(victory), items(),
                                                                          rt::Value::null());
         }},
        {"trial", game::Player::kPartyIdChallenge,
         [&](bool victory) {
             return HudCreationManager::endChallengeBattleDialog(record(), outcome(victory), items(), nullptr, 1);
         }},
        {"tournament", game::Player::kPartyIdTournament,
         [&](bool victory) {
             return HudCreationManager::endMPTournamentBattleDialog(record(), outcome(victory), tournament);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied first, so slots 0 and 2 are the only ones filled whatever the party held before.
        m_Player->clearParty(row.party);
        // A slot takes the pet's own index, not its species id or its position in m_Pets.
        m_Player->setPartySlot(0, m_Pets[0]->getIndex(), row.party);
        m_Player->setPartySlot(2, m_Pets[2]->getIndex(), row.party);
        // The defeat pass reuses the party of the victory pass, so it also shows that closing the
        // first dialog left the player's party as it was.
        for (const bool victory : {true, false}) {
            // Cleared for each pass, so the check below counts the answers of one dialog.
            m_Results.clear();
            auto dialog = row.open(victory);
            ASSERT_TRUE(dialog);
            HudManager::update();
            EXPECT_EQ(dialog->partyId(), row.party);
            EXPECT_EQ(rootLabel(*dialog), victory ? "victory" : "defeat");
            // All six slots are collected before comparing, so a pet in the wrong slot shows up as
            // well as a missing one. The comparison is by pointer: the dialog must bind the
            // player's own pet objects, not copies.
            std::vector<std::shared_ptr<engine::Pet>> shown;
            for (int slot = 0; slot < 6; ++slot)
                shown.push_back(game::hud::MonsterBinding::pet(bound(*dialog, "pet", "pet" + std::to_string(slot))));
            EXPECT_EQ(shown, (std::vector<std::shared_ptr<engine::Pet>>{m_Pets[0], nullptr, m_Pets[2], nullptr,
                                                                        nullptr, nullptr}));
            EXPECT_EQ(bound(*dialog, "petStatusOverrider").toInt32(), 15);
            // The dialog binds itself as "info". That binding must go at the close, which is
            // checked below.
            EXPECT_EQ(bound(*dialog, "info").as<dlg::BattleResultDialog>(), dialog);
            press(dialog->acceptButton());
            // Closes again after Done has been pressed; m_Results must still hold a single 1, so
            // the second close may not answer again.
            dialog->close();
            EXPECT_EQ(m_Results, std::vector<int32_t>{1}) << "Done answers once";
            EXPECT_TRUE(dialog->isClosed());
            // Slots 0 and 2 held pets a moment ago, so the loop proves they were dropped; the
            // others must simply stay null.
            for (int slot = 0; slot < 6; ++slot)
                EXPECT_TRUE(bound(*dialog, "pet", "pet" + std::to_string(slot)).isNullish()) << slot;
            EXPECT_TRUE(bound(*dialog, "petStatusOverrider").isNullish());
            EXPECT_TRUE(bound(*dialog, "info").isNullish());
        }
    }
}

// 350 points in the record: the points text, the planet bound for its art,
// the alliance challenge's tip; the planet's binding dropped at the close.
TEST_F(BattleResultDialogsTest, TheAllianceChallengeShowsItsPointsPlanetAndTip) {
    // Built from nulls because its identity is all that is checked: the pointer read from the
    // binding must be this one.
    const auto planet = std::make_shared<managers::ChallengePlanet>(nullptr, nullptr, nullptr);
    auto gained = items();
    // Set before the dialog opens, since the record is passed in at creation.
    gained->m_ChallengePlanetPoints = 350;
    auto dialog = HudCreationManager::endAllianceChallengeBattleDialog(
        [](const std::vector<rt::Value>&) {}, outcome(true), gained, managers::ChallengePlanetValue::wrap(planet));
    HudManager::update();
    EXPECT_EQ(dialog->challengePoints(), "350 points");
    // The same text is checked twice, once as the dialog's own value and once as the field on
    // screen shows it.
    EXPECT_EQ(text(*dialog, "info$challengePoints"), "350 points");
    EXPECT_EQ(game::hud::ChallengePlanetBinding::planet(bound(*dialog, "challengePlanet")), planet);
    EXPECT_EQ(dialog->getBattleTip(), "tip of category 10");
    dialog->close();
    EXPECT_TRUE(bound(*dialog, "challengePlanet").isNullish());
}

// The trial's reward caption and reward by the record's list, its two
// symbols by the difficulty, the battle-again button answering 0.
TEST_F(BattleResultDialogsTest, TheTrialShowsItsFirstRewardAndDifficultyAndFightsAgain) {
    // The value serves as the reward's mark: finding 7 in the binding tells which of the listed
    // rewards was bound.
    const auto reward = [](int32_t value) {
        auto tag = std::make_shared<engine::RewardTag>();
        tag->m_Type = engine::RewardTag::kRewardTypeGameVar;
        tag->m_GameVar = "currency";
        tag->m_Value = value;
        return tag;
    };
    using Rewards = std::vector<std::shared_ptr<engine::RewardTag>>;
    // The optional keeps a record with no list apart from one with an empty list, as the two
    // differ: no list hides the caption, an empty list shows it with no reward bound. A bound of
    // -1 means none.
    struct RewardCase {
        const char* name;
        std::optional<Rewards> list;
        bool caption;
        int32_t bound;
    };
    // With 7, 8 and 9 listed, 7 is expected, so the first reward is the one bound.
    const RewardCase rewardCases[] = {{"no list", std::nullopt, false, -1},
                                      {"an empty list", Rewards{}, true, -1},
                                      {"three rewards", Rewards{reward(7), reward(8), reward(9)}, true, 7}};
    for (const RewardCase& c : rewardCases) {
        SCOPED_TRACE(c.name);
        auto gained = items();
        if (c.list)
            gained->m_Rewards = std::make_shared<Rewards>(*c.list);
        auto dialog = HudCreationManager::endChallengeBattleDialog(record(), outcome(true), gained, nullptr, 1);
        HudManager::update();
        EXPECT_EQ(visible(*dialog, "rewardText"), c.caption);
        if (c.caption)
            EXPECT_EQ(text(*dialog, "rewardText"), LocalizationManager::msg("tournament_challenge_reward"));
        const auto shown = bound(*dialog, "reward").as<engine::RewardTag>();
        EXPECT_EQ(shown ? static_cast<int32_t>(shown->m_Value) : -1, c.bound);
        dialog->close();
        EXPECT_TRUE(bound(*dialog, "reward").isNullish());
    }

    // The art's own frame, as a dialog of no known difficulty leaves it.
    auto plain = HudCreationManager::endChallengeBattleDialog(record(), outcome(true), items(), nullptr, 0);
    // Read from the art at run time rather than written down, so the cases for 0 and 3 still hold
    // if the art's first frame is renamed.
    const std::string artFrame = symbolLabel(*plain, "leftSymbol");
    plain->close();
    struct DifficultyCase {
        int32_t difficulty;
        std::string label;
    };
    // Difficulties 2 and 1 have frames of their own. 0 and 3 lie on either side of that range and
    // must leave the symbols on the art's frame.
    for (const DifficultyCase& c : {DifficultyCase{2, "SPheroic"}, DifficultyCase{1, "SPnormal"},
                                    DifficultyCase{0, artFrame}, DifficultyCase{3, artFrame}}) {
        SCOPED_TRACE(c.difficulty);
        auto dialog = HudCreationManager::endChallengeBattleDialog(record(), outcome(true), items(), nullptr,
                                                                   c.difficulty);
        // Read without a HUD update in between, so the symbols must have their frame by the time
        // the creation call returns.
        EXPECT_EQ(symbolLabel(*dialog, "leftSymbol"), c.label);
        EXPECT_EQ(symbolLabel(*dialog, "rightSymbol"), c.label);
        dialog->close();
    }

    // The dialogs above used record() too, so their answers are dropped before this one's is
    // checked.
    m_Results.clear();
    auto dialog = HudCreationManager::endChallengeBattleDialog(record(), outcome(false), items(), nullptr, 2);
    HudManager::update();
    EXPECT_EQ(dialog->getBattleTip(), "tip of category 12");
    press(dialog->rebattleButton());
    EXPECT_EQ(m_Results, std::vector<int32_t>{0});
}

// The tournament's: one pool reload when it opens, the stakes as medals won
// or lost (a loss at most the medals held), the pool's rarity on the four
// symbols, the rewards caption and the tournament's tip.
TEST_F(BattleResultDialogsTest, TheTournamentShowsTheStakesInThePoolsRarity) {
    // The queue must be running before the observer is set, as the reload is recognised by the
    // service name the observer sees.
    managers::TransactionManager::init();
    std::vector<std::string> sent;
    managers::TransactionManager::setQueueObserver(
        [&sent](std::string_view service, const rt::ArrayPtr&) { sent.emplace_back(service); });
    // A win is worth 20 and a loss costs 25. Holding 10 medals, a loss shows 10, the smaller of 25
    // and 10; holding 40, it shows the full 25. The sign is not shown.
    MPTournamentManager::setStakes(20, -25);
    struct Case {
        bool victory;
        int32_t medals;
        const char* field;
        const char* shown;
    };
    for (const Case& c : {Case{true, 10, "elo", "20"}, Case{false, 10, "defeat_elo", "10"},
                          Case{false, 40, "defeat_elo", "25"}}) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.medals));
        // The pool is built before the list is cleared, so whatever that might queue is not
        // counted as the dialog's reload.
        const auto held = pool(c.medals);
        sent.clear();
        auto dialog = HudCreationManager::endMPTournamentBattleDialog(record(), outcome(c.victory), held);
        HudManager::update();
        // Exactly one: both a missing reload and a repeated one fail.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "getTournamentPoolInfo"), 1);
        EXPECT_EQ(text(*dialog, c.field), c.shown);
        // Only the outcome's medals show where the art holds both.
        EXPECT_EQ(visible(*dialog, "elo"), c.victory);
        EXPECT_EQ(visible(*dialog, "medals"), c.victory);
        EXPECT_EQ(visible(*dialog, "defeat_elo"), !c.victory);
        EXPECT_EQ(visible(*dialog, "defeat_medals"), !c.victory);
        // All four symbols must carry the rarity, including the medal symbol that is hidden for
        // this outcome.
        for (const char* symbol : {"leftSymbol", "rightSymbol", "medals", "defeat_medals"})
            EXPECT_EQ(symbolLabel(*dialog, symbol), "MPcommon") << symbol;
        EXPECT_EQ(text(*dialog, "rewardText"), LocalizationManager::msg("REWARDS:"));
        EXPECT_EQ(dialog->getBattleTip(), "tip of category 11");
        dialog->close();
    }
}

} // namespace
} // namespace vex::test

#endif
