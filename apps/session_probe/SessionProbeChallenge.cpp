/*
 * Drives the alliance challenge through AllianceManager and prints its state as text lines. An
 * operation starts its request, then returns a closure that is polled until it reports true; most
 * first refresh the alliance, and some the challenge too, with a shared `ready` flag set by the
 * last callback. An attack is a small state machine that moves one step per idle poll, with a
 * substitute for the game's challenge services installed meanwhile. Rewards arrive through a trace
 * hook that collectChallengeRewards must set beforehand, and wait in a static queue until claimed.
 */
#include "session_probe/SessionProbeChallenge.h"

#include "engine/creatures/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/challenge/ChallengeHud.h"
#include "game/hud/challenge/ChallengeResultsDialogs.h"
#include "game/hud/common/HudText.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlayerStateValue.h"
#include "managers/challenge/vo/ChallengeEventStateVO.h"
#include "managers/challenge/vo/ChallengePlayerStateVO.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/combat/PvpManager.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"

#include <algorithm>
#include <memory>

namespace sessionprobe {

namespace {

using managers::AllianceManager;
using Print = std::function<void(const std::string&)>;

// Pet indexes 3 and 7 give "3,7"; a missing or empty party gives "-", so the field is never blank.
std::string challengeProbeParty(const managers::vo::ChallengePlanetStateVO& planet) {
    if (!planet.m_DefendingParty || planet.m_DefendingParty->empty())
        return "-";
    std::string text;
    for (const int32_t index : *planet.m_DefendingParty)
        text += (text.empty() ? "" : ",") + std::to_string(index);
    return text;
}

void printChallenge(const Print& print) {
    const auto state = AllianceManager::getChallengeState();
    const std::string status = std::to_string(AllianceManager::getChallengeStatus());
    // The status is printed even without a challenge, because it is held apart from the challenge
    // state.
    if (!state) {
        print("challenge none status " + status);
        return;
    }
    const auto event = AllianceManager::getChallengeEventState();
    // A challenge without event data shows event -1.
    print("challenge " + std::to_string(state->m_ChallengeId) + " status " + status + " event " +
          std::to_string(event ? event->m_ChallengeEventId : -1) + " planets " +
          std::to_string(state->m_ChallengePlanetStates.size()) + " points " +
          std::to_string(state->m_Points0) + " " + std::to_string(state->m_Points1));
    // The checksum line is left out until the map has been generated.
    if (const auto map = AllianceManager::getChallengeMap(); map && map->isGenerated())
        print(map->checksumLine());
    for (const auto& planet : state->m_ChallengePlanetStates) {
        print("planet " + std::to_string(planet->m_Id) + " alliance " +
              std::to_string(planet->m_DefendingAllianceId) + " player " +
              std::to_string(planet->m_DefendingPlayerId) + " party " + challengeProbeParty(*planet));
    }
    // Only the pointers are gathered for sorting; the player states themselves stay untouched in
    // the manager.
    std::vector<AllianceManager::ChallengePlayerStatePtr> players;
    for (const auto& [id, player] : state->m_ChallengePlayerStates)
        players.push_back(player);
    // Sorting by player id makes the output independent of the container's own order, so two runs
    // can be compared line by line.
    std::sort(players.begin(), players.end(),
              [](const auto& a, const auto& b) { return a->m_PlayerId < b->m_PlayerId; });
    for (const auto& player : players) {
        print("player " + std::to_string(player->m_PlayerId) + " points " + std::to_string(player->m_Points) +
              " pending " +
              std::to_string(AllianceManager::getChallengePendingPointsForPlayer(player->m_PlayerId)) +
              " defending " + std::to_string(player->m_DefendingPets.size()));
    }
}

// How long challenge-screen lets the open screen run before it is read.
constexpr double kChallengeScreenMs = 10000;

// "screen mine <n> enemy <n> left "<name>" right "<name>" fuel "<text>"|hidden": the open
// screen's counts, the alliance records held for its two sides and its next-fuel text.
void printChallengeScreen(const Print& print) {
    // The screen is looked up among the open dialogs at the time of printing, so one that has
    // closed in the meantime yields "screen none".
    auto* screen = managers::DialogManager::getDialogByType<game::hud::dialog::ChallengeHud>();
    if (!screen) {
        print("screen none");
        return;
    }
    // An id with no alliance record prints as "", which shows that the lookup has not delivered
    // that side.
    const auto name = [](int32_t id) {
        const auto alliance = AllianceManager::findAlliance(id);
        return "\"" + (alliance ? alliance->name : std::string()) + "\"";
    };
    std::string fuel = "hidden";
    // The text counts as shown only when the field exists, has a display object and that object is
    // visible; otherwise the unquoted word hidden is printed, which cannot be confused with a
    // quoted text.
    if (const auto& text = screen->timeToNextAttackText(); text && text->getDisplay() && text->getDisplay()->visible())
        fuel = "\"" + text->getText() + "\"";
    print("screen mine " + std::to_string(game::hud::dialog::ChallengeHud::myAlliancePlanets()) + " enemy " +
          std::to_string(game::hud::dialog::ChallengeHud::enemyAlliancePlanets()) + " left " +
          name(screen->ownAllianceId()) + " right " + name(screen->opponentAllianceId()) + " fuel " + fuel);
}

// Done once every reply is handled and `ready` holds; then `finish` prints.
ChallengeProgress challengeProbeWhen(std::function<bool()> idle, std::shared_ptr<bool> ready,
                                     std::function<void()> finish) {
    // `ready` is tested first, so idle() is not consulted before the callback has run. `finish`
    // runs on every poll that passes, so the caller must stop polling after true; for a claim,
    // another poll would take another reward.
    return {[idle = std::move(idle), ready = std::move(ready), finish = std::move(finish)] {
        if (!*ready || !idle())
            return false;
        finish();
        return true;
    }};
}

// The probe's game during one attack: an accepted start is noted instead of
// a battle shown.
class ChallengeProbeAttackGame final : public managers::AllianceChallengeServices {
public:
    // Keeping the planet is the sign that the start was accepted; the Starting step tests this
    // pointer.
    void startBattleWithChallengePlanet(const std::shared_ptr<managers::ChallengePlanet>& planet) override {
        started = planet;
    }
    // Spending fuel and removing the screen are ignored, as the probe has no battle transition to
    // carry out.
    void consumeChallengeFuel(double) override {}
    void removeChallengeScreen() override {}
    std::shared_ptr<managers::ChallengePlanet> started;
};

// One attack, step by step as its replies arrive: the start, the battle's
// registration, the end callback's reports, then the lines.
struct ChallengeProbeAttack {
    // Normal order is Refreshing, Starting, Registering, Reporting, Done, with one transition per
    // idle poll. A planet that isn't found or a start that isn't accepted goes straight to Done.
    enum class Step { Refreshing, Starting, Registering, Reporting, Done };
    int32_t planetId = -1;
    bool win = false;
    int32_t playerId = -1;
    Step step = Step::Refreshing;
    std::shared_ptr<ChallengeProbeAttackGame> game = std::make_shared<ChallengeProbeAttackGame>();
    // The services and the dialog trace that were in place before the attack, put back when it
    // ends.
    std::shared_ptr<managers::AllianceChallengeServices> previous;
    AllianceManager::DialogTrace previousTrace;
    std::shared_ptr<managers::ChallengePlanet> planet;
    // Text of the latest dialog raised during the attack, or no_planet. printAttack reports "ok"
    // when it is empty.
    std::string refusal;
    // Stays -1 until the battle registration calls back with an id.
    int32_t battleId = -1;
};

// The lowest pet index that defends no planet: the probe's party of one.
int32_t challengeProbeFreeIndex() {
    const auto player = AllianceManager::getChallengePlayerState();
    int32_t index = 0;
    // With defenders 0, 1 and 3 the search stops at 2. With no player state it doesn't run and the
    // result is 0. Whether a pet with that index exists is not checked.
    while (player && std::find(player->m_DefendingPets.begin(), player->m_DefendingPets.end(), index) !=
                         player->m_DefendingPets.end())
        ++index;
    return index;
}

void printAttack(const ChallengeProbeAttack& attack, const Print& print) {
    print("attack " + std::to_string(attack.planetId) +
          (attack.refusal.empty() ? std::string(" ok") : " refused \"" + attack.refusal + "\""));
    const auto state = AllianceManager::getChallengeState();
    // The planet id doubles as the position in the state's list. With five planets, ids 0 to 4 get
    // a second line, while 5 or -1 end after the attack line.
    if (!state || attack.planetId < 0 ||
        static_cast<size_t>(attack.planetId) >= state->m_ChallengePlanetStates.size())
        return;
    const int32_t holder =
        state->m_ChallengePlanetStates[static_cast<size_t>(attack.planetId)]->m_DefendingPlayerId;
    // A holder without a player state in the challenge is printed with 0 points.
    const auto found = state->m_ChallengePlayerStates.find(holder);
    const int32_t points =
        found != state->m_ChallengePlayerStates.end() && found->second ? found->second->m_Points : 0;
    print("planet " + std::to_string(attack.planetId) + " holder " + std::to_string(holder) + " points " +
          std::to_string(points));
}

// Advances the attack once every reply is handled; true when it is done.
bool advanceAttack(ChallengeProbeAttack& attack, const Print& print) {
    using Step = ChallengeProbeAttack::Step;
    // Within the switch, `return false` means more replies are awaited, and `break` leads to the
    // common ending that restores the hooks and prints. A full attack thus takes four idle polls:
    // start, register, report, print.
    switch (attack.step) {
    case Step::Refreshing: {
        const auto map = AllianceManager::getChallengeMap();
        attack.planet = map ? map->getPlanet(attack.planetId) : nullptr;
        if (!attack.planet) {
            attack.refusal = "no_planet";
            break;
        }
        // The substitute must be in place before startChallengeBattle, so that an accepted start
        // is recorded on it and no battle is shown.
        attack.previous = managers::AllianceChallengeServices::install(attack.game);
        attack.previousTrace = AllianceManager::dialogTrace();
        // The hook refers to `attack` directly, so the attack must stay alive until the old trace
        // is restored; the polled closure holds it by shared_ptr. Dialogs are still passed on to
        // the earlier trace.
        AllianceManager::dialogTrace() = [&attack](std::string_view title, std::string_view text) {
            attack.refusal = std::string(text);
            if (attack.previousTrace)
                attack.previousTrace(title, text);
        };
        attack.step = Step::Starting;
        AllianceManager::startChallengeBattle(attack.planet);
        return false;
    }
    case Step::Starting:
        // No recorded planet after the replies means the start was not accepted, so no battle is
        // registered and the attack ends here.
        if (!attack.game->started)
            break;
        attack.step = Step::Registering;
        // The id arrives through the callback, which is why the end of the battle is reported only
        // on the next idle poll.
        managers::PvpManager::initBattle(attack.playerId, attack.planet->getDefendingPlayerId(),
                                         managers::PvpManager::kBattleTypeChallenge,
                                         [&attack](int32_t battleId) { attack.battleId = battleId; });
        return false;
    case Step::Registering: {
        attack.step = Step::Reporting;
        // Unused slots hold -1; only the first gets a pet, one that isn't already defending a
        // planet.
        std::vector<int32_t> indexes(AllianceManager::kChallengeBattleSlots, -1);
        indexes[0] = challengeProbeFreeIndex();
        // No fight is simulated: the outcome is the `win` flag from the arguments, reported
        // through the same callback that ends a battle.
        AllianceManager::endChallengeBattleCallback(attack.win, indexes, *attack.planet, attack.battleId);
        return false;
    }
    case Step::Reporting:
    case Step::Done:
        break;
    }
    // Leaving from Refreshing without a planet means nothing was installed, so nothing is
    // restored. The step is tested as well because the previous services may have been null, and
    // then null has to be put back.
    if (attack.previous || attack.step != Step::Refreshing) {
        managers::AllianceChallengeServices::install(attack.previous);
        AllianceManager::dialogTrace() = attack.previousTrace;
    }
    // Set before printing so that later polls see a finished attack and don't repeat its lines.
    attack.step = Step::Done;
    printAttack(attack, print);
    return true;
}

// One queue for the whole process, filled by the reward trace and emptied from the front by
// challenge-claim.
std::vector<std::string>& challengeProbeRewards() {
    static std::vector<std::string> lines;
    return lines;
}

} // namespace

// Has to run before the replies that grant rewards, as earlier ones are not recorded. It drops
// lines left from before and replaces whatever reward trace was set.
void collectChallengeRewards() {
    challengeProbeRewards().clear();
    AllianceManager::rewardTrace() = [](int32_t, int32_t lunar, int32_t starGems, int32_t tokens) {
        challengeProbeRewards().push_back("reward lunar " + std::to_string(lunar) + " gems " +
                                          std::to_string(starGems) + " tokens " + std::to_string(tokens));
    };
}

// Names are compared in turn, and one that matches none of them is handled as challenge-pets. The
// flag `ready` is shared with the callbacks, which may run long after this function has returned.
ChallengeProgress startChallengeOperation(std::string_view name, const std::vector<int32_t>& arguments,
                                          Print print, std::function<bool()> idle) {
    auto ready = std::make_shared<bool>(false);
    if (name == "challenge") {
        // The alliance's status first: a reply is only merged when it agrees.
        AllianceManager::refreshPlayerAlliance(
            [ready] { AllianceManager::refreshChallengeWithPlayers([ready] { *ready = true; }); });
        return challengeProbeWhen(std::move(idle), ready, [print] { printChallenge(print); });
    }
    if (name == "challenge-screen") {
        // As the alliance panel opens it: the refreshed challenge, then the screen, which runs
        // its ticks and lookups for a while before it is read.
        // The 10 s count from the step's start, the refresh's frames among them: the runner
        // gives a step no more.
        const double started = managers::TimeManager::getTime();
        auto opened = std::make_shared<bool>(false);
        AllianceManager::refreshPlayerAlliance(
            [ready] { AllianceManager::refreshChallengeWithPlayers([ready] { *ready = true; }); });
        return {[ready, opened, started, idle = std::move(idle), print] {
            if (!*ready || !idle())
                return false;
            // The screen is opened on the first poll after the refresh is complete. Returning
            // false here lets frames run before it is read.
            if (!*opened) {
                AllianceManager::showChallengeMap(nullptr, 0, false);
                *opened = true;
                return false;
            }
            // A refresh that takes 4000 ms leaves the screen about 6000 ms to run. If the refresh
            // alone uses up the time, the screen is read on the first idle poll after the one that
            // opened it.
            if (managers::TimeManager::getTime() - started < kChallengeScreenMs)
                return false;
            printChallengeScreen(print);
            return true;
        }};
    }
    if (name == "challenge-standings") {
        // As the challenge screen's standings button opens it: the dialog asks for the players
        // itself and ends its wait with the reply; "standings <id>:<points> ..." in its order.
        auto dialog = std::make_shared<std::shared_ptr<game::hud::dialog::CurrentChallengeStandingsDialog>>();
        AllianceManager::refreshPlayerAlliance([ready] { *ready = true; });
        return {[ready, dialog, idle = std::move(idle), print] {
            using Standings = game::hud::dialog::CurrentChallengeStandingsDialog;
            if (!*ready || !idle())
                return false;
            // `dialog` is a shared slot that starts out empty; the first poll that gets through
            // fills it, and later polls work on that same dialog.
            if (!*dialog) {
                *dialog = game::hud::HudCreationManager::currentChallengeStandingsDialog();
                return false;
            }
            // Idle alone is not enough here: the dialog's loading key must also be gone from the
            // summary, or its player list could be read too early.
            if (game::hud::HudManager::loadingSummary().find(Standings::kLoadingKey) != std::string::npos)
                return false;
            std::string line = "standings";
            // If the value is not an array, the line is just "standings"; elements that don't
            // unwrap to a player are skipped.
            if (const auto players = (*dialog)->getValue("challengePlayers").as<rt::Array>()) {
                players->forEachElement([&line](uint32_t, const rt::Value& one) {
                    if (const auto player = managers::ChallengePlayerStateValue::unwrap(one))
                        line += " " + std::to_string(player->m_PlayerId) + ":" + std::to_string(player->getPoints());
                });
            }
            // The line is finished before the dialog is closed, so no later operation finds it
            // still open.
            print(line);
            (*dialog)->close();
            return true;
        }};
    }
    if (name == "challenge-attack") {
        auto attack = std::make_shared<ChallengeProbeAttack>();
        // The arguments are planet, outcome and player: 12 1 77 attacks planet 12 as player 77 and
        // wins. A missing planet or player becomes -1, and a missing outcome is a loss.
        attack->planetId = arguments.size() > 0 ? arguments[0] : -1;
        attack->win = arguments.size() > 1 && arguments[1] != 0;
        attack->playerId = arguments.size() > 2 ? arguments[2] : -1;
        AllianceManager::refreshPlayerAlliance(
            [ready] { AllianceManager::refreshChallengeWithPlayers([ready] { *ready = true; }); });
        return {[attack, ready, idle = std::move(idle), print] {
            if (!*ready || !idle())
                return false;
            // A finished attack answers true without being advanced again.
            return attack->step == ChallengeProbeAttack::Step::Done || advanceAttack(*attack, print);
        }};
    }
    if (name == "challenge-claim") {
        AllianceManager::refreshPlayerAlliance([ready] { *ready = true; });
        return challengeProbeWhen(std::move(idle), ready, [print] {
            auto& rewards = challengeProbeRewards();
            if (rewards.empty()) {
                print("reward none");
                return;
            }
            // One claim takes one reward, oldest first. Two rewards collected by the same refresh
            // therefore need two claims, and a third prints "reward none".
            print(rewards.front());
            rewards.erase(rewards.begin());
        });
    }
    *ready = true;
    // From here on no refresh comes first: `ready` is already true, so these operations wait for
    // idle alone and work on the challenge data the client already holds.
    if (name == "challenge-register" || name == "challenge-deregister") {
        if (name == "challenge-register")
            AllianceManager::registerForChallenge(1);
        else
            AllianceManager::deregisterFromChallenge(1);
        return challengeProbeWhen(std::move(idle), ready, [print] {
            print("challenge-status " + std::to_string(AllianceManager::getChallengeStatus()));
        });
    }
    // Without an argument the id is -1.
    const int32_t planetId = arguments.empty() ? -1 : arguments.front();
    if (name == "challenge-abandon") {
        AllianceManager::abandonChallengePlanet(planetId);
        return challengeProbeWhen(std::move(idle), ready, [print] { printChallenge(print); });
    }
    // challenge-pets
    return challengeProbeWhen(std::move(idle), ready, [print, planetId] {
        // Map and planet are looked up when the line is printed, after outstanding replies.
        // Without a map the planet is null, and the pets are asked for with that null pointer.
        const auto map = AllianceManager::getChallengeMap();
        const auto planet = map ? map->getPlanet(planetId) : nullptr;
        std::string line = "pets";
        for (const auto& pet : AllianceManager::getAvailableChallengePets(planet.get()))
            line += " " + std::to_string(pet->getIndex());
        print(line);
    });
}

} // namespace sessionprobe
