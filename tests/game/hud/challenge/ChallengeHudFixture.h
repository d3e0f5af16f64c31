/*
 * Puts the player, two alliances and an active challenge into the managers' static state, so that
 * a test can open the real screen or a single widget over it. A test calls startChallenge first
 * and open second, because open wraps the challenge state that startChallenge has parsed. Widgets
 * that need no whole screen go through hostOf, which builds one symbol on the stage, and bindOn,
 * which gives it a value. Map calls land in the recording screen service and requests are counted
 * with sentCount. TearDown undoes it all, since the managers outlive a single test.
 */
#pragma once

// The alliance challenge's screen and the challenge widgets over the bundled
// art: the player (42) in alliance 57 matched against alliance 58, the
// challenge's map generated from the bundled planet tags, the screen's map
// calls recorded by a stand-in screen service.

#include "game/hud/MemberOptionsFixture.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "game/challenge/ChallengeHudState.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/challenge/ChallengeHud.h"
#include "game/hud/challenge/ChallengeNoticeDialogs.h"
#include "game/hud/challenge/ChallengePlanetDefender.h"
#include "game/hud/challenge/ChallengeResultsDialogs.h"
#include "game/hud/challenge/ChallengeResultsScrollCollection.h"
#include "game/hud/challenge/CurrentChallengeScrollCollection.h"
#include "game/hud/challenge/TeamChallengeScrollCollection.h"
#include "game/hud/challenge/TeamChallengeSelectDialog.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/alliance/AllianceDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/social/LeaderboardAllianceBinding.h"
#include "game/hud/social/LeaderboardChallengeObject.h"
#include "managers/alliance/ChallengeScreenServices.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlayerStateValue.h"
#include "managers/challenge/ChallengeStateValue.h"
#include "managers/challenge/vo/ChallengePlayerStateVO.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/SessionServices.h"
#include "managers/social/vo/LeaderboardAllianceVO.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

using game::hud::dialog::ChallengeHud;

// Builds the objects that stand for server replies. Members are set in the order given, so a key
// listed twice would keep its last value, and calls can be nested to give objects within objects.
inline rt::Value challengeHudObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto made = rt::Object::create();
    for (const auto& [key, value] : members)
        made->set(key, value);
    return rt::Value(made);
}

// Records what the screen asks of the map.
class ChallengeHudTestScreen final : public managers::ChallengeScreenServices {
public:
    // Each call is appended, so a test can check the order and the number of switches as well as
    // the last state. Tests clear the list just before the step they look at.
    void setMapEnabled(bool enabled) override { m_Enabled.push_back(enabled); }
    // The screen reads the mode through this call, so a test picks the mode by writing m_GameMode
    // before it presses anything.
    int32_t gameMode() override { return m_GameMode; }
    // Leaving the screen runs behind the curtain: counted, not run.
    void behindHudCurtain(std::function<void()>) override { ++m_Exits; }
    std::vector<bool> m_Enabled;
    int32_t m_GameMode = 0;
    int m_Exits = 0;
};

// Holds the services it replaces, the screen under test and the widget hosts. The base fixture is
// set up first and torn down last, because the steps here use its runtime and services.
class ChallengeHudTest : public MemberOptionsFixture {
protected:
    void SetUp() override {
        MemberOptionsFixture::SetUp();
        // The pets the team picker's tests make.
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        managers::AllianceManager::init();
        managers::TimeManager::init();
        // The time units are the localized texts the default session services give.
        m_PreviousSession = managers::SessionServices::install(nullptr);
        // Runs after the session services are installed, because the unit texts are taken from
        // them.
        managers::TimeManager::postInit();
        services().m_AlliancesUnlocked = true;
        // Some of its tests start the tutorials; none starts with them.
        managers::TutorialManager::reset();
        // The planet counts are read through static functions of the screen class, so the class is
        // reset on both sides of a test to keep one test's counts out of the next.
        ChallengeHud::reset();
        m_Screen = std::make_shared<ChallengeHudTestScreen>();
        // install hands back the service that was there before, and TearDown puts that one back.
        m_PreviousScreen = managers::ChallengeScreenServices::install(m_Screen);
    }
    void TearDown() override {
        // A test may already have closed the screen while m_Hud still holds it, so close has to
        // bear a second call.
        if (m_Hud)
            m_Hud->close();
        m_Hud.reset();
        // Hosts are cleaned up while the managers and the stage still exist; dropping the pointers
        // comes after.
        for (const auto& host : m_Hosts)
            host->cleanup();
        m_Hosts.clear();
        managers::ChallengeScreenServices::install(m_PreviousScreen);
        ChallengeHud::reset();
        managers::TutorialManager::reset();
        managers::TimeManager::reset();
        managers::SessionServices::install(std::move(m_PreviousSession));
        MemberOptionsFixture::TearDown();
    }

    // An active challenge of the two alliances (the player's in `ownSlot`),
    // the first planets held by the alliances given, the rest neutral; the
    // player takes part unless told otherwise.
    void startChallenge(int32_t ownSlot, const std::vector<int32_t>& defenders, bool participant = true) {
        // The alliance record names its active challenge, with the members of the fixture.
        auto members = rt::Array::create();
        // Four members with ranks 0, 1, 3 and 4; the player, 42, comes first with rank 0. The name
        // is the id behind an M, as in M900001.
        for (const auto& [id, rank] : std::vector<std::pair<int32_t, int32_t>>{{42, 0}, {900001, 1}, {900002, 3}, {900003, 4}})
            members->push(challengeHudObject({{"player_id", rt::Value(id)},
                                              {"name", rt::Value("M" + std::to_string(id))},
                                              {"alliance_id", rt::Value(kAlliance)},
                                              {"alliance_rank", rt::Value(rank)},
                                              {"level", rt::Value(12)}}));
        managers::AllianceManager::onPlayerAllianceResponse(challengeHudObject(
            {{"success", rt::Value(true)},
             {"alliance_id", rt::Value(kAlliance)},
             {"alliance_rank", rt::Value(0)},
             {"alliance_data", challengeHudObject({{"id", rt::Value(kAlliance)},
                                                   {"name", rt::Value("Night Owls")},
                                                   {"members", rt::Value(members)},
                                                   {"status", rt::Value(managers::AllianceManager::kChallengeStatusActive)},
                                                   {"active_challenge_id", rt::Value(4242)}})}}));
        // Start and end are set relative to the server time read here, so the challenge is running
        // whenever the test is run.
        const double now = managers::TimeManager::getServerTime();
        auto planets = rt::Array::create();
        // Every planet id up to the maximum gets an entry, and ids past the end of the given list
        // become neutral. With {0, 57}, planet 0 is neutral, planet 1 belongs to 57 and planets 2
        // and up are neutral again.
        for (int32_t id = 0; id < managers::AllianceManager::kChallengeMaxPlanets; ++id) {
            const int32_t defender = id < static_cast<int32_t>(defenders.size()) ? defenders[static_cast<size_t>(id)] : 0;
            // A held planet names player 900001 as its defender whichever alliance holds it; a
            // neutral one has 0 in both fields.
            planets->push(challengeHudObject({{"planetId", rt::Value(id)},
                                              {"defendingAllianceId", rt::Value(defender)},
                                              {"defendingPlayerId", rt::Value(defender ? 900001 : 0)}}));
        }
        // ownSlot only swaps the two alliance ids: slot 0 gives 57 against 58, slot 1 gives 58
        // against 57. The end lies 3725 seconds ahead, which is 1 hour, 2 minutes and 5 seconds.
        // Without participation the player entry is null.
        managers::AllianceManager::parseChallengeResponse(challengeHudObject(
            {{"success", rt::Value(true)},
             {"status", rt::Value(managers::AllianceManager::kChallengeStatusActive)},
             {"challengeEvent", challengeHudObject({{"challengeEventId", rt::Value(3)},
                                                    {"startTimeSec", rt::Value(now - 3600)},
                                                    {"endTimeSec", rt::Value(now + 3725)}})},
             {"challenge", challengeHudObject({{"challengeEventId", rt::Value(3)},
                                               {"challengeId", rt::Value(4242)},
                                               {"status", rt::Value(managers::AllianceManager::kChallengeStatusActive)},
                                               {"allianceId0", rt::Value(ownSlot == 0 ? kAlliance : 58)},
                                               {"allianceId1", rt::Value(ownSlot == 0 ? 58 : kAlliance)},
                                               {"playerCount", rt::Value(17)},
                                               {"tier", rt::Value(2)},
                                               {"challengePlanets", rt::Value(planets)}})},
             {"challengePlayer", participant ? challengeHudObject({{"playerId", rt::Value(42)},
                                                                   {"allianceId", rt::Value(kAlliance)}})
                                             : rt::Value::null()}}));
        // Forgets the requests made while setting up, so sentCount starts from zero for the test's
        // own steps.
        m_Sent.clear();
    }

    // Needs startChallenge before it. The returned reference stays valid after close, because
    // m_Hud keeps the screen until TearDown.
    ChallengeHud& open() {
        m_Hud = game::hud::HudCreationManager::challengeHud(
            managers::ChallengeStateValue::wrap(managers::AllianceManager::getChallengeState()));
        game::hud::HudManager::update();
        return *m_Hud;
    }

    // Counts the sent lines that start with the service name and a space. The space keeps a longer
    // service name with the same beginning from being counted.
    int sentCount(std::string_view service) const {
        int count = 0;
        for (const auto& sent : m_Sent)
            count += sent.rfind(std::string(service) + " ", 0) == 0 ? 1 : 0;
        return count;
    }

    // A host on the stage holding a new instance of the symbol, named `name`, converted below it.
    std::shared_ptr<game::hud::HudElement> hostOf(std::string_view symbol, std::string_view name) {
        auto holder = rt::Sprite::create();
        holder->setName(std::string("host") + std::string(name));
        runtime().stage().addChild(holder);
        auto host = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
        auto art = art::ArtLibrary::create(symbol);
        EXPECT_TRUE(art) << symbol;
        art->setName(std::string(name));
        holder->addChild(art);
        // The art is named and attached before the conversion, and that name is the one to pass to
        // bindOn as the child.
        game::hud::HudManager::checkDisplay(art, host.get(), true);
        m_Hosts.push_back(host);
        return host;
    }
    // The key comes from the host itself, so the value reaches the element called child below that
    // host and not a widget of the same name under another one.
    void bindOn(game::hud::HudElement& host, std::string_view root, std::string_view child, const rt::Value& value) {
        game::hud::HudVariableManager::addToHash(host.getHudElementName(root, child), value);
    }

    std::shared_ptr<ChallengeHudTestScreen> m_Screen;
    std::shared_ptr<managers::ChallengeScreenServices> m_PreviousScreen;
    std::shared_ptr<managers::SessionServices> m_PreviousSession;
    std::shared_ptr<ChallengeHud> m_Hud;
    std::vector<std::shared_ptr<game::hud::HudElement>> m_Hosts;
};

} // namespace vex::test
