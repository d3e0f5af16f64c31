/*
 * Exercises the player's display switches, the onboarding skip, two values adjusted on storing,
 * the mute options and the daily bonus offer. Event tests attach listeners first, then call
 * setters and compare the recorded event types in order. Requests that go from the player to its
 * services are read back from the fixture's call list, m_Calls. The sound switches are static and
 * shared by all tests of the process.
 */
#include "game/player/PlayerFixture.h"

#include "generated/io2/PlayerSaveData.h"
#include "gpu2d/events/Event.h"
#include "managers/sound/SoundManager.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using game::Player;
using managers::SoundManager;

class PlayerFlagsTest : public vex::test::PlayerFixture {
protected:
    // Puts the static sound switches back to one fixed state, so a test that flips them does not
    // change what the next one starts with.
    void TearDown() override {
        SoundManager::setSound(true);
        SoundManager::setMusic(true);
        PlayerFixture::TearDown();
    }

    // Records the types of the HUD events dispatched on the player.
    void listen(Player& player, std::vector<std::string>& into) {
        // The listeners hold a reference to the caller's vector, which must therefore live as long
        // as events can still be dispatched on the player.
        for (std::string_view type :
             {Player::EVENT_UPDATE_TOP_HUD, Player::EVENT_SHOW_FLEE_BUTTON, Player::EVENT_SHOW_GAMEPLAY_TIPS})
            player.addEventListener(type, gpu2d::events::EventListener([&into](gpu2d::events::Event& event) {
                                        into.push_back(event.type());
                                    }));
    }
};

// Every setter announces itself, also when the value stays the same.
TEST_F(PlayerFlagsTest, FlagSettersDispatchTheirEventEvenWithoutAChange) {
    struct Case {
        const char* name;
        // std::function calls a member function pointer with the player as first argument, so the
        // table can name setters and getters directly.
        std::function<void(Player&, bool)> set;
        std::function<bool(const Player&)> get;
        std::string_view event;
    };
    const std::vector<Case> cases = {
        {"coins", &Player::setShouldShowCoins, &Player::shouldShowCoins, Player::EVENT_UPDATE_TOP_HUD},
        {"star gems", &Player::setShouldShowStarGems, &Player::shouldShowStarGems,
         Player::EVENT_UPDATE_TOP_HUD},
        {"xp", &Player::setShouldShowXP, &Player::shouldShowXP, Player::EVENT_UPDATE_TOP_HUD},
        {"glowbugs", &Player::setShouldShowGlowbugs, &Player::shouldShowGlowbugs,
         Player::EVENT_UPDATE_TOP_HUD},
        {"flee", &Player::setShowFleeButton, &Player::showFleeButton, Player::EVENT_SHOW_FLEE_BUTTON},
        {"tips", &Player::setShowGameplayTips, &Player::showGameplayTips, Player::EVENT_SHOW_GAMEPLAY_TIPS},
    };
    auto player = makeMainPlayer();
    std::vector<std::string> events;
    listen(*player, events);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        events.clear();
        // Where a flag starts off, as coins does on a fresh main player, the first call changes
        // nothing and the second does. Both must dispatch, hence two copies of the same type.
        test.set(*player, false);
        test.set(*player, true);
        EXPECT_TRUE(test.get(*player));
        EXPECT_EQ(events, (std::vector<std::string>(2, std::string(test.event))));
    }
}

TEST_F(PlayerFlagsTest, SkippingOnboardingTurnsTheMainPlayersSwitchesOn) {
    auto main = makeMainPlayer();
    auto other = makeOtherPlayer(7);
    std::vector<std::string> mainEvents;
    std::vector<std::string> otherEvents;
    listen(*main, mainEvents);
    listen(*other, otherEvents);

    other->setSkipAllOnboarding(false);
    EXPECT_FALSE(other->skipAllOnboarding());
    EXPECT_TRUE(mainEvents.empty());
    EXPECT_FALSE(main->shouldShowCoins());

    // The call is made on the other player, yet the switches and events are the main player's.
    other->setSkipAllOnboarding(true);
    EXPECT_TRUE(other->skipAllOnboarding());
    EXPECT_TRUE(otherEvents.empty());
    const std::string hud(Player::EVENT_UPDATE_TOP_HUD);
    // The four HUD events look alike, so this fixes their number, not which flag came first; the
    // flee and tips events must follow them.
    EXPECT_EQ(mainEvents,
              (std::vector<std::string>{hud, hud, hud, hud, std::string(Player::EVENT_SHOW_FLEE_BUTTON),
                                        std::string(Player::EVENT_SHOW_GAMEPLAY_TIPS)}));
    EXPECT_TRUE(main->shouldShowCoins() && main->shouldShowStarGems() && main->shouldShowXP() &&
                main->shouldShowGlowbugs() && main->showFleeButton() && main->showGameplayTips());
    EXPECT_FALSE(other->shouldShowCoins());
}

TEST_F(PlayerFlagsTest, PlainValuesKeepTheirRules) {
    auto player = makeOtherPlayer(7);
    player->setGender(1);
    EXPECT_EQ(player->gender(), 2);
    player->setTotalPetValue(-10);
    EXPECT_EQ(player->totalPetValue(), 0);
    player->setTotalPetValue(12.5);
    EXPECT_EQ(player->totalPetValue(), 12.5);
}

// Unmuting music starts the level music only when none plays and the data is
// loaded; only the main player's options switch the sound system.
TEST_F(PlayerFlagsTest, SoundOptionsAreStoredAndTheMainPlayersSwitchTheSound) {
    auto main = makeMainPlayer();
    auto other = makeOtherPlayer(7);
    SoundManager::setMusic(true);

    main->setMutedMusic(true);
    EXPECT_TRUE(main->getMutedMusic());
    main->setMutedMusic(false);
    EXPECT_FALSE(main->getMutedMusic());
    EXPECT_FALSE(SoundManager::isMusicMuted());
    // The player data is not loaded yet, so unmuting updates the option and the switch but
    // requests no music.
    EXPECT_TRUE(m_Services->m_Calls.empty());

    SoundManager::setMusic(true);
    main->m_PlayerDataLoaded = true;
    // The option is already false here, so the request for level music depends on the loaded flag
    // and the sound system, not on the option changing.
    main->setMutedMusic(false);
    EXPECT_EQ(m_Services->m_Calls, (std::vector<std::string>{"startLevelMusic 0"}));

    // The sound starts unmuted, so it would show if the other player's option reached the shared
    // switch.
    SoundManager::setSound(false);
    other->setMutedSound(true);
    EXPECT_TRUE(other->getMutedSound());
    EXPECT_FALSE(SoundManager::isSoundMuted());
    main->setMutedSound(true);
    EXPECT_TRUE(SoundManager::isSoundMuted());
}

// 23 hours either way of the last bonus time holds the next one back; the
// record's bookkeeping is not touched here.
TEST_F(PlayerFlagsTest, DailyBonusIsOfferedOnlyOutsideTwentyThreeHours) {
    struct Case {
        const char* name;
        double hoursSinceLastBonus;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"22 hours ago", 22, false}, {"24 hours ago", 24, true}, {"24 hours ahead", -24, true}};
    auto main = makeMainPlayer();
    m_Services->m_DailyBonusReward = rt::Object::create();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        m_Services->m_Calls.clear();
        // With 1000000 as the current time in seconds, 22 hours ago is 920800, 24 hours ago 913600
        // and 24 hours ahead 1086400.
        const auto last = static_cast<int32_t>(1000000 - test.hoursSinceLastBonus * 3600);
        main->m_PlayerSaveData->setLastDailyBonusGiven(last);
        main->m_PlayerSaveData->setTotalDailyBonusGiven(3);
        main->handleDailyEvent();
        // An offer is two service calls in this order: the reward is looked up by last time and
        // total, then set as the gift.
        const std::vector<std::string> offered{"getDailyBonusReward " + std::to_string(last) + " 3",
                                               "setDailyBonusGift reward"};
        EXPECT_EQ(m_Services->m_Calls, test.offered ? offered : std::vector<std::string>{});
        EXPECT_EQ(main->m_PlayerSaveData->getLastDailyBonusGiven(), last);
        EXPECT_EQ(main->m_PlayerSaveData->getTotalDailyBonusGiven(), 3);
    }
}

} // namespace
