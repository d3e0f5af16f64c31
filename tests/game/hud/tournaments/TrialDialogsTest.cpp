// The trial card, the trial pre-battle dialog and the unlock notice over the
// bundled content and art: the content's tournament 1 (trials 101, 102 and
// the mirror trial 103, common rarity), a player whose common pets live in a
// habitat, the hub's enemies as the tournaments window prepares them, the
// recording HUD services standing in for the game, and the game's campaign
// view, which opens the notice. Presses go the player's way.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/RewardTag.h"
#include "game/campaign/GameCampaignView.h"
#include "game/hud/HudEvent.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/buttons/BattleStyleButton.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/ChallengePreBatleDialog.h"
#include "game/hud/tournaments/TournamentChallengeInfoDialog.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/hud/tournaments/UnlockNextChallengeDifficultyDialog.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/combat/vo/TournamentTag.h"
#include "managers/ui/InputManager.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "support/FakeHudServices.h"

#include <algorithm>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using managers::ChallengeManager;
using TournamentDialog = dlg::TournamentDialog;

// Follows a trial from its card through the party editor and the pre-battle dialog to the start of
// the battle. The enemies are the thread through it: TournamentDialog holds them statically, the
// card and the pre-battle dialog show those same objects, and a successful start passes them on to
// the HUD services. The fixture installs a recording FakeHudServices and a campaign view and puts
// the earlier ones back afterwards. Since completions and held enemies outlast a dialog, the order
// of steps within a test matters.
constexpr int32_t kTrialHabitatTile = 306;
// Common flame and terra creatures: the content's tournament 1 takes common ones.
constexpr int32_t kTrialPetSpecies[] = {21, 484};

class TrialDialogsTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        managers::CampaignManager::init();
        ChallengeManager::init();
        // The held enemies are static, so leftovers of an earlier test would otherwise be bound by
        // the first card.
        TournamentDialog::reset();
        // install() hands back what was installed before; it is kept so that TearDown can restore
        // it.
        m_PreviousHud = game::hud::HudServices::install(m_Hud);
        m_PreviousView = managers::CampaignView::install(std::make_shared<game::campaign::GameCampaignView>());
        managers::InputManager::init();
    }
    void TearDown() override {
        // Dialogs close while the enemies and services they use still exist. The references to
        // monsters, pets and the habitat are dropped next, and the base fixture goes last.
        DialogManager::closeAll();
        HudManager::update();
        TournamentDialog::reset();
        m_Hud->m_TrialMonsters.clear();
        m_Pets.clear();
        m_Habitat.reset();
        managers::InputManager::reset();
        managers::CampaignView::install(m_PreviousView);
        game::hud::HudServices::install(m_PreviousHud);
        EconomyDialogsFixture::TearDown();
    }

    // Gives the manager's shared definition, so the tests can compare it by pointer with the trial
    // a dialog holds.
    static std::shared_ptr<managers::vo::ChallengeTag> trial(int32_t id) { return ChallengeManager::getChallenge(id); }

    // The common pets, housed in a habitat, the first two in the trial party.
    void housePets() {
        m_Habitat = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kTrialHabitatTile),
                                                engine::GameObj::getNewBuildUID(), std::make_shared<engine::IsoVec>(2, 8, 0));
        // The building data must exist before an appointment can be scheduled on the habitat
        // below.
        BM::createBuildingDataFromTile(m_Habitat);
        for (const int32_t species : kTrialPetSpecies) {
            auto pet = m_Player->newPetById(species, 5, rt::Value::null(), "", rt::Value::null());
            ASSERT_TRUE(pet) << species;
            // A new pet may already have a home; the appointment is made only for one that has
            // none.
            if (!BM::getPetHome(pet)) {
                managers::AppointmentOptions home;
                home.petIndex = pet->getIndex();
                ASSERT_EQ(BM::scheduleAppointment(m_Habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, home), 0);
            }
            // The size is read before the push below, so the first pet takes slot 0 and the second
            // slot 1. Swapping the two lines would leave slot 0 empty.
            m_Player->setPartySlot(static_cast<int32_t>(m_Pets.size()), pet->getIndex(), game::Player::kPartyIdChallenge);
            m_Pets.push_back(pet);
        }
        // Makes sure the trial accepts at least one of these pets; otherwise Battle Now would
        // refuse and the tests using this party would fail for an unclear reason.
        ASSERT_FALSE(ChallengeManager::getAvailableChallengePets(*trial(101)).empty());
    }
    // The two frames let the HUD process the new card before a test reads its children.
    std::shared_ptr<dlg::TournamentChallengeInfoDialog> openCard(int32_t id, int32_t difficulty) {
        auto card = HudCreationManager::tournyChallengeInfoDialog(trial(id), difficulty);
        m_Runtime->runFrames(2);
        return card;
    }
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        m_Runtime->runFrames(8);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        HudManager::update();
    }
    // Finds the queued dialogs of one type, in queue order. It works on a snapshot and returns
    // shared pointers, so a dialog found here can still be asked whether it is closed after it has
    // left the queue.
    template <typename T> static std::vector<std::shared_ptr<T>> queued() {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                found.push_back(typed);
        return found;
    }
    // The fake records a call as its name followed by its arguments, so a name as the prefix finds
    // the calls whatever their arguments were.
    std::vector<std::string> calls(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& call : m_Hud->m_Calls)
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }
    // Returns a copy of the list that shares the monsters, and an empty one when nothing is held.
    // The copy stays usable after the hub has let go of its own list.
    static std::vector<std::shared_ptr<engine::Monster>> hubMonsters() {
        const auto& held = TournamentDialog::getChallengeMonsters();
        return held ? *held : std::vector<std::shared_ptr<engine::Monster>>{};
    }
    // Slots without an enemy are null and keep their position, so the size of the list is not the
    // number of enemies.
    static size_t present(const std::vector<std::shared_ptr<engine::Monster>>& monsters) {
        return static_cast<size_t>(std::count_if(monsters.begin(), monsters.end(), [](const auto& m) { return m != nullptr; }));
    }
    // A child missing from the art counts as hidden.
    static bool visible(const game::hud::HudElement& owner, std::string_view child) {
        const auto* art = dynamic_cast<const rt::DisplayObjectContainer*>(owner.getDisplay().get());
        const auto shown = art ? art->getChildByName(child) : nullptr;
        return shown && shown->visible();
    }

    std::shared_ptr<FakeHudServices> m_Hud = std::make_shared<FakeHudServices>();
    std::shared_ptr<game::hud::HudServices> m_PreviousHud;
    std::shared_ptr<managers::CampaignView> m_PreviousView;
    std::shared_ptr<engine::Tile> m_Habitat;
    std::vector<std::shared_ptr<engine::Pet>> m_Pets;
};

// Each case opens the card afresh: the enemies the hub built bound to the
// portraits they fill, the first reward of the difficulty, the claimed mark
// and the greyed reward only once the trial is won at that difficulty, and
// nothing of the enemy party for the mirror trial.
TEST_F(TrialDialogsTest, TheCardShowsTheHubsEnemiesTheFirstRewardAndTheClaimedMark) {
    struct Case {
        int32_t trial;
        int32_t difficulty;
        bool complete;
        size_t enemies;
        int32_t reward;
    };
    // The order counts: completing trial 101 on normal is not undone between passes, so its
    // unclaimed case has to run before the claimed one.
    for (const Case& c : {Case{101, 1, false, 4, 5}, Case{101, 2, false, 5, 10}, Case{101, 1, true, 4, 5},
                          Case{103, 1, false, 0, 8}}) {
        SCOPED_TRACE(std::to_string(c.trial) + " at " + std::to_string(c.difficulty));
        // Drops the enemies of the pass before, so the ones counted below were built for this
        // card.
        TournamentDialog::reset();
        if (c.complete)
            ChallengeManager::completeChallenge(*trial(c.trial), c.difficulty);
        auto card = openCard(c.trial, c.difficulty);
        ASSERT_TRUE(card);
        const auto monsters = hubMonsters();
        EXPECT_EQ(present(monsters), c.enemies);
        EXPECT_EQ(card->boundEnemySlots().size(), c.enemies);
        // The slot number indexes both the portraits and the monster list, which also checks that
        // an enemy stands at its own position.
        for (const int32_t slot : card->boundEnemySlots()) {
            const auto portrait = card->getChildElementByName("enemy" + std::to_string(slot));
            ASSERT_TRUE(portrait);
            EXPECT_EQ(game::hud::MonsterBinding::monster(portrait->getValue("pet")), monsters[slot]) << slot;
        }
        const bool mirror = c.trial == 103;
        // Null is expected here, not an empty list: nothing has been built, because the party that
        // the enemies copy is not chosen yet.
        EXPECT_EQ(mirror, !TournamentDialog::getChallengeMonsters()) << "the mirror trial builds nothing yet";
        // All six portraits show for an ordinary trial, although trial 101 fills only four of them
        // on normal; the mirror trial hides all six.
        for (int32_t slot = 0; slot < 6; ++slot)
            EXPECT_EQ(visible(*card, "enemy" + std::to_string(slot)), !mirror) << slot;
        EXPECT_EQ(visible(*card, "enemyParty"), !mirror);
        EXPECT_EQ(card->getValue("challenge").as<managers::vo::ChallengeTag>(), trial(c.trial));
        const auto reward = card->getChildElementByName("reward");
        ASSERT_TRUE(reward);
        const auto shown = reward->getValue("reward").as<engine::RewardTag>();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getValue(), c.reward);
        EXPECT_EQ(visible(*card, "claimed"), c.complete);
        const auto& filters = reward->getDisplay()->filters();
        EXPECT_EQ(filters.size(), c.complete ? 1u : 0u);
        if (c.complete && !filters.empty()) {
            const auto matrix = std::dynamic_pointer_cast<rt::ColorMatrixFilter>(filters.front());
            ASSERT_TRUE(matrix);
            // The matrix is compared as well as the count, so any other filter on the reward would
            // fail.
            EXPECT_EQ(matrix->matrix(), game::hud::ButtonElement::s_DesaturateFilter()->matrix());
        }
        card->close();
        HudManager::update();
    }
}

// Both badges of each of the three dialogs follow the difficulty; any
// difficulty but normal and hard leaves the badges' own frame.
TEST_F(TrialDialogsTest, TheDifficultyBadgesOfTheThreeDialogs) {
    const auto tournament = ChallengeManager::getTournament(1);
    ASSERT_TRUE(tournament);
    // 0 and 3 lie just outside the two known difficulties and must both leave the badge at "none".
    for (const auto& [difficulty, label] : std::vector<std::pair<int32_t, std::string>>{
             {1, "SPnormal"}, {2, "SPheroic"}, {0, "none"}, {3, "none"}}) {
        SCOPED_TRACE(difficulty);
        std::vector<const game::hud::TrialDifficultySymbols*> symbols;
        auto card = openCard(101, difficulty);
        auto preBattle = HudCreationManager::challengePreBatleDialog(trial(101), difficulty);
        // The notice takes the tournament, while the other two dialogs take one of its trials.
        auto notice = HudCreationManager::unlockNextChallengeDifficultyDialog(tournament, difficulty);
        m_Runtime->runFrames(2);
        ASSERT_TRUE(card && preBattle && notice);
        for (const auto* each : {&card->symbols(), &preBattle->symbols(), &notice->symbols()}) {
            ASSERT_TRUE(each->left() && each->right());
            EXPECT_EQ(each->left()->shownLabel(), label);
            EXPECT_EQ(each->right()->shownLabel(), label);
        }
        // Every pass opens three dialogs, so they are cleared before the next difficulty.
        DialogManager::closeAll();
        HudManager::update();
    }
}

// Leaves out housePets(), so the trial party is empty. The press must then end in a message with
// the card still open, and no editor may be queued.
TEST_F(TrialDialogsTest, BattleNowRefusesWithoutABeastTheTrialTakes) {
    auto card = openCard(101, 1);
    ASSERT_TRUE(card);
    press(card->battleButton());
    const auto infos = queued<dlg::InfoDialog>();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0]->infoTitle(), LocalizationManager::msg("infodialog_21_title"));
    EXPECT_EQ(infos[0]->infoText(), LocalizationManager::msg("trials_team_req"));
    EXPECT_TRUE(queued<dlg::SpaceshipDialog>().empty());
    EXPECT_FALSE(card->isClosed());
}

// The editor opens on the trial party; its close (its Confirm) leads to
// exactly one pre-battle dialog and closes the card; a second close event
// reaches nobody.
TEST_F(TrialDialogsTest, TheEditorsCloseOpensOnePreBattleDialogAndClosesTheCard) {
    // The assertions inside housePets() end only that helper; this wrapper stops the test as well
    // when one of them fails.
    ASSERT_NO_FATAL_FAILURE(housePets());
    auto card = openCard(101, 2);
    ASSERT_TRUE(card);
    press(card->battleButton());
    auto editors = queued<dlg::SpaceshipDialog>();
    ASSERT_EQ(editors.size(), 1u);
    const auto editor = editors[0];
    EXPECT_EQ(editor->whichParty(), game::Player::kPartyIdChallenge);
    EXPECT_FALSE(editor->allowNoPets());
    // The trial reached the editor: its ship holds the trial's three common beasts.
    EXPECT_EQ(editor->getTotalSpaceShipSize(), 3);
    // The card keeps the editor it opened while waiting for its close, and must have let go of it
    // once that has happened.
    EXPECT_EQ(card->spaceshipDialog(), editor);
    EXPECT_TRUE(queued<dlg::ChallengePreBatleDialog>().empty());

    // The trial party is left through Confirm.
    press(editor->confirmButton());
    EXPECT_TRUE(editor->isClosed());
    auto preBattles = queued<dlg::ChallengePreBatleDialog>();
    ASSERT_EQ(preBattles.size(), 1u);
    EXPECT_EQ(preBattles[0]->challenge(), trial(101));
    // The difficulty the card was opened with has to survive the detour through the editor.
    EXPECT_EQ(preBattles[0]->difficulty(), 2);
    EXPECT_TRUE(card->isClosed());
    EXPECT_FALSE(card->spaceshipDialog());

    game::hud::HudEvent again(std::string(dlg::Dialog::kEventTypeClose), rt::Value::null(), false, false);
    // Sends the close event a second time by hand. A listener left on the editor would queue
    // another pre-battle dialog and raise the count to 2.
    editor->dispatchEvent(again);
    EXPECT_EQ(queued<dlg::ChallengePreBatleDialog>().size(), 1u);
}

// The mirror trial's enemies are the party chosen in the editor, built only when it closes.
TEST_F(TrialDialogsTest, TheMirrorTrialBuildsItsEnemiesFromTheChosenParty) {
    ASSERT_NO_FATAL_FAILURE(housePets());
    auto card = openCard(103, 1);
    ASSERT_TRUE(card);
    press(card->battleButton());
    auto editors = queued<dlg::SpaceshipDialog>();
    ASSERT_EQ(editors.size(), 1u);
    // Even with the editor open nothing is built, since the party can still change.
    EXPECT_FALSE(TournamentDialog::getChallengeMonsters());
    press(editors[0]->confirmButton());
    const auto monsters = hubMonsters();
    // One enemy for each pet in the party, which makes two here.
    ASSERT_EQ(present(monsters), m_Pets.size());
    for (const auto& pet : m_Pets) {
        // Looks for the tag rather than the same object or slot: the enemies have to be of the
        // party's kinds, wherever they stand.
        EXPECT_TRUE(std::any_of(monsters.begin(), monsters.end(), [&](const auto& monster) {
            return monster && monster->tag() == pet->tag();
        }));
    }
    auto preBattles = queued<dlg::ChallengePreBatleDialog>();
    ASSERT_EQ(preBattles.size(), 1u);
    // The dialog shows the very monsters the hub holds, compared by pointer and position.
    EXPECT_EQ(preBattles[0]->enemyMonsters(), monsters);
}

// The trial party faces the hub's enemies, both sliding in from their sides;
// the style button toggles the player's style once; Start runs the curtain,
// then the battle with those same enemies and the player's style, closes the
// hub and the dialog. The enemies then belong to the battle: the hub's
// clean-up no longer reaches them.
TEST_F(TrialDialogsTest, StartHandsTheHubsEnemiesToTheBattleAndClosesTheHub) {
    ASSERT_NO_FATAL_FAILURE(housePets());
    // Opened only so that Start has a hub to close; the enemies are built directly below, without
    // going through a card.
    auto hub = HudCreationManager::tournamentDialog(rt::Value::null());
    ASSERT_TRUE(hub);
    TournamentDialog::createMonstersFromChallenge(*trial(101), 1);
    // Kept in a local copy, because the hub's own list is gone by the time the last checks run.
    const auto enemies = hubMonsters();
    ASSERT_EQ(present(enemies), 4u);
    auto dialog = HudCreationManager::challengePreBatleDialog(trial(101), 1);
    m_Runtime->runFrames(2);
    ASSERT_TRUE(dialog && dialog->attackers() && dialog->defenders());
    EXPECT_EQ(dialog->attackers()->side(), game::hud::PartySetupCollection::kSideAttacker);
    EXPECT_EQ(dialog->defenders()->side(), game::hud::PartySetupCollection::kSideDefender);
    EXPECT_EQ(dialog->enemyMonsters(), enemies);
    const auto party = m_Player->createPartyAsPets(true, game::Player::kPartyIdChallenge, -1);
    for (size_t slot = 0; slot < party.size(); ++slot) {
        const auto& portraits = dialog->attackers()->partySlots();
        ASSERT_LT(slot, portraits.size());
        ASSERT_TRUE(portraits[slot]);
        // The party is built a second time for comparison, and the portraits must hold those same
        // pets. An empty slot has to match as null.
        EXPECT_EQ(game::hud::MonsterBinding::monster(portraits[slot]->getValue("pet")),
                  std::static_pointer_cast<engine::Monster>(party[slot]))
            << slot;
        // A portrait on the enemy side is bound exactly when its slot has an enemy.
        EXPECT_EQ(dialog->defenders()->partySlots()[slot]->getValue("pet").isNullish(), !enemies[slot]) << slot;
    }
    EXPECT_EQ(dialog->attackers()->getValue("petStatusOverrider").toInt32(), 15);

    const int32_t style = m_Player->getBattleStyle();
    press(dialog->battleStyleButton());
    const int32_t toggled = m_Player->getBattleStyle();
    EXPECT_NE(toggled, style);

    // Forgets the calls made while opening the dialog and toggling the style, so the lists below
    // hold only what Start causes.
    m_Hud->m_Calls.clear();
    press(dialog->startButton());
    EXPECT_TRUE(calls("startBattleWithSinglePlayerChallenge").empty()) << "the curtain first";
    EXPECT_FALSE(dialog->isClosed());
    // The battle starts within these frames, after the curtain; right after the press nothing may
    // have been called and the dialog must still be open.
    m_Runtime->runFrames(12);
    EXPECT_EQ(calls("startBattleWithSinglePlayerChallenge"),
              std::vector<std::string>{"startBattleWithSinglePlayerChallenge 101 1 6"});
    // The style handed to the battle is the one just toggled, not the one the player had when the
    // dialog opened.
    EXPECT_EQ(calls("setBattleStyle"), std::vector<std::string>{"setBattleStyle " + std::to_string(toggled)});
    EXPECT_EQ(m_Hud->m_TrialMonsters, enemies);
    EXPECT_TRUE(hub->isClosed());
    EXPECT_TRUE(dialog->isClosed());
    // Runs the clean-up once more by hand: the list is already handed over, so this must not
    // release the monsters of the battle.
    TournamentDialog::cleanupChallengeMonsters();
    EXPECT_FALSE(TournamentDialog::getChallengeMonsters());
    for (const auto& monster : enemies) {
        // A count below zero marks a released monster, as the refused start in the next test
        // shows.
        if (monster)
            EXPECT_GE(monster->instanceCount, 0) << "released under the running battle";
    }
}

// A start the game refuses leaves the enemies with the hub, whose clean-up releases them.
TEST_F(TrialDialogsTest, ARefusedStartLeavesTheEnemiesToTheHub) {
    ASSERT_NO_FATAL_FAILURE(housePets());
    TournamentDialog::createMonstersFromChallenge(*trial(101), 1);
    const auto enemies = hubMonsters();
    // Makes the recording services answer the start with a refusal, while the call itself is still
    // recorded.
    m_Hud->m_StartBattleAnswer = false;
    auto dialog = HudCreationManager::challengePreBatleDialog(trial(101), 1);
    ASSERT_TRUE(dialog);
    press(dialog->startButton());
    m_Runtime->runFrames(12);
    EXPECT_EQ(calls("startBattleWithSinglePlayerChallenge").size(), 1u);
    // After a refusal the same monsters are still held by the hub, so it remains the one that has
    // to release them.
    EXPECT_EQ(hubMonsters(), enemies);
    TournamentDialog::cleanupChallengeMonsters();
    for (const auto& monster : enemies) {
        // The opposite of the accepted start: here the clean-up does reach the monsters and takes
        // their count below zero.
        if (monster)
            EXPECT_LT(monster->instanceCount, 0);
    }
}

TEST_F(TrialDialogsTest, TheCancelButtonOnlyClosesThePreBattleDialog) {
    auto hub = HudCreationManager::tournamentDialog(rt::Value::null());
    TournamentDialog::createMonstersFromChallenge(*trial(101), 1);
    auto dialog = HudCreationManager::challengePreBatleDialog(trial(101), 1);
    ASSERT_TRUE(dialog && dialog->closeButton());
    m_Hud->m_Calls.clear();
    press(dialog->closeButton());
    // As many frames as the accepted start is given, so a battle begun late behind a curtain would
    // be seen too.
    m_Runtime->runFrames(12);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(hub->isClosed());
    EXPECT_TRUE(calls("startBattleWithSinglePlayerChallenge").empty());
    // The enemies stay with the hub after cancelling, since neither a battle nor a clean-up has
    // taken them.
    EXPECT_EQ(present(hubMonsters()), 4u);
}

// Winning the last trial on normal opens the notice once, for hard, with the
// tournament's rarity named; its OK closes it.
TEST_F(TrialDialogsTest, TheLastTrialWonOnNormalAnnouncesHardOnce) {
    for (const int32_t id : {101, 102})
        ChallengeManager::completeChallenge(*trial(id), 1);
    // Two of the three trials are not enough; the notice waits for the last one.
    EXPECT_TRUE(queued<dlg::UnlockNextChallengeDifficultyDialog>().empty());
    ChallengeManager::completeChallenge(*trial(103), 1);
    // Won a second time on purpose: the tournament is already complete on normal, so the count of
    // notices has to stay at 1.
    ChallengeManager::completeChallenge(*trial(103), 1);
    const auto notices = queued<dlg::UnlockNextChallengeDifficultyDialog>();
    ASSERT_EQ(notices.size(), 1u);
    const auto& notice = notices[0];
    EXPECT_EQ(notice->difficulty(), 2);
    EXPECT_EQ(notice->infoTitle(), LocalizationManager::msg("tournament_unlock_hard_title"));
    // The message takes its values as a list, here the name of the rarity with id 1.
    auto parameters = rt::Array::create();
    parameters->push(rt::Value(managers::MonsterRarityManager::getRarity(rt::Value(1))->m_Name));
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("tournament_unlock_hard_info", rt::Value(parameters)));
    // The comparison above would also hold if both texts had failed to fill in the name, so the
    // word itself is looked for.
    EXPECT_NE(notice->infoText().find("Common"), std::string::npos) << notice->infoText();
    EXPECT_EQ(notice->m_DialogFlag, 7u);
    press(notice->acceptButton());
    EXPECT_TRUE(notice->isClosed());
}

} // namespace
} // namespace vex::test

#endif
