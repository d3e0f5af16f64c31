// The trial card against the stand-in server on loopback: a trial won on
// normal (the progress the end of a trial battle records) is saved on the
// timer; after a restart the card of that trial shows it claimed with the
// reward greyed on normal, and unclaimed on hard, with the hub's enemies of
// each difficulty on its portraits.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/hud/HudStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/TournamentChallengeInfoDialog.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::dialog::TournamentChallengeInfoDialog;
using game::hud::dialog::TournamentDialog;
using managers::ChallengeManager;
using managers::DialogManager;

// Plays one trial across two client sessions to prove that its completion travels through the
// server's save and not through memory. The order is fixed: complete the trial, save, let go of
// the player, reset the client, start again. openCard() opens a card, copies what it shows into a
// plain struct and closes it, so each reading stands apart from the others.
constexpr int32_t kTrialStandinTrial = 101;

class TrialCardStandinTest : public vex::test::HudStandinFixture {
protected:
    void SetUp() override {
        HudStandinFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked
        // before building on the session.
        if (HasFatalFailure())
            return;
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        TournamentDialog::reset();
    }
    // Dialogs and HUD state go first, while the services they were opened with are still
    // installed; the base fixture comes last.
    void TearDown() override {
        DialogManager::reset();
        TournamentDialog::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        HudStandinFixture::TearDown();
    }

    game::Player::PlayerPtr start() {
        return startOnStage();
    }
    struct Shown {
        bool claimed = false;
        size_t filters = 0;
        size_t enemies = 0;
    };
    // Returns the defaults when no card opens, with the failure already recorded, because a
    // function with a result cannot use ASSERT.
    Shown openCard(int32_t difficulty) {
        Shown shown;
        auto card = game::hud::HudCreationManager::tournyChallengeInfoDialog(
            ChallengeManager::getChallenge(kTrialStandinTrial), difficulty);
        EXPECT_TRUE(card);
        if (!card)
            return shown;
        game::hud::HudManager::update();
        const auto* art = dynamic_cast<const rt::DisplayObjectContainer*>(card->getDisplay().get());
        const auto claimed = art ? art->getChildByName("claimed") : nullptr;
        // A card without the child counts as unclaimed, the same as one that hides it.
        shown.claimed = claimed && claimed->visible();
        if (const auto reward = card->getChildElementByName("reward"))
            shown.filters = reward->getDisplay()->filters().size();
        shown.enemies = card->boundEnemySlots().size();
        card->close();
        game::hud::HudManager::update();
        return shown;
    }

};

TEST_F(TrialCardStandinTest, AWonTrialIsClaimedOnItsDifficultyAfterARestart) {
    auto first = start();
    ASSERT_TRUE(first && first->m_PlayerDataLoaded) << allLog();
    const auto before = openCard(1);
    EXPECT_FALSE(before.claimed);
    EXPECT_EQ(before.filters, 0u);
    // Completes difficulty 1 only; the hard card checked at the end relies on 2 staying open.
    ChallengeManager::completeChallenge(*ChallengeManager::getChallenge(kTrialStandinTrial), 1);
    // Emptied so that the count of saves below covers the timer's save alone.
    clearServerLog();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    std::vector<std::string> services;
    for (const auto& request : serverLog())
        if (request.contains("service"))
            services.push_back(request["service"].get<std::string>());
    EXPECT_EQ(std::count(services.begin(), services.end(), "io2Save"), 1) << serverLog().dump();
    // The old player is released before the reset, so the second session starts without it.
    first.reset();
    TournamentDialog::reset();

    resetClient();
    auto second = start();
    ASSERT_TRUE(second && second->m_PlayerDataLoaded) << allLog();
    // Checks the loaded progress before the card, which separates a save that failed from a card
    // that draws wrongly.
    ASSERT_TRUE(ChallengeManager::isChallengeComplete(*ChallengeManager::getChallenge(kTrialStandinTrial), 1));
    const auto normal = openCard(1);
    EXPECT_TRUE(normal.claimed);
    EXPECT_EQ(normal.filters, 1u);
    EXPECT_EQ(normal.enemies, 4u);
    const auto hard = openCard(2);
    EXPECT_FALSE(hard.claimed);
    EXPECT_EQ(hard.filters, 0u);
    EXPECT_EQ(hard.enemies, 5u);
}

} // namespace

#endif
