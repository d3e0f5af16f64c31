/*
 * Starts one tournament operation at a time and turns its replies into printed result lines. Each
 * branch sends its request at once and returns a done function for the caller to poll, which
 * reports true once the replies are in and the result is printed. Replies and done functions share
 * a small state object, since replies can arrive after the starting call has returned. Rewards
 * take a separate path: the presenter installed beforehand collects them in a process-wide list,
 * which the next "tournaments" operation prints and empties.
 */
#include "session_probe/SessionProbeTournaments.h"

#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/combat/PvpManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace sessionprobe {

namespace {

using game::MPTournamentManager;

// Holds the reward lines between the presenter that appends them and printTournaments, which
// prints and clears them. The function-local static is created on first use, so the presenter can
// be installed before anything else here has run.
std::vector<std::string>& presentedRewards() {
    static std::vector<std::string> lines;
    return lines;
}

// Sorts its own copy, so the output does not depend on the order of the source container and the
// caller's list stays as it was. Each id brings its own leading space: {7, 3} gives " 3 7", and an
// empty list gives "", so callers append the result directly to a label.
std::string tournamentIdList(std::vector<int32_t> ids) {
    std::sort(ids.begin(), ids.end());
    std::string text;
    for (const int32_t id : ids)
        text += " " + std::to_string(id);
    return text;
}

std::string registeredLine() {
    std::vector<int32_t> ids;
    for (const auto& [id, event] : MPTournamentManager::currentTournaments()) {
        if (MPTournamentManager::isRegistered(id))
            ids.push_back(id);
    }
    return "registered" + tournamentIdList(ids);
}

// Reads the manager's current state, so it must run after the load has finished. For pools, the
// map key is printed as the pool and m_Id as the event.
void printTournaments(const std::function<void(const std::string&)>& print) {
    for (const auto& [id, event] : MPTournamentManager::currentTournaments())
        print("event " + std::to_string(id) + " status " + std::to_string(event->m_Status) + " rarity " +
              (event->m_Rarity.isNullish() ? std::string("none") : event->m_Rarity.toString()));
    for (const auto& [id, pool] : MPTournamentManager::currentPools()) {
        std::vector<int32_t> players;
        for (const auto& player : pool->getPlayers())
            players.push_back(player->m_PlayerId);
        print("pool " + std::to_string(id) + " event " + std::to_string(pool->m_Id) + " cup " +
              std::to_string(pool->m_Cup) + " tier " + std::to_string(pool->m_Tier) + " players" +
              tournamentIdList(players));
    }
    print(registeredLine());
    std::string medals = "me medals";
    if (const auto& own = MPTournamentManager::player()) {
        // Rarities count from 1 here, so the loop includes the table's size as its last value.
        for (int32_t rarity = 1; rarity <= static_cast<int32_t>(game::TournamentPlayer::kRarityMedals.size());
             ++rarity)
            medals += " " + std::to_string(own->getMedalsForRarity(rarity));
    } else {
        medals += " none";
    }
    print(medals);
    for (const std::string& line : presentedRewards())
        print(line);
    // Clearing after printing is what makes each reward appear in one "tournaments" result only.
    presentedRewards().clear();
}

int32_t tournamentProbeMyId() {
    const auto& player = game::Player::player();
    return player ? static_cast<int32_t>(player->playerID) : -1;
}

// For every operation that uses it, called means the first callback has run; printed is set only
// by "victory", whose result needs a second reply.
struct TournamentOperationState {
    bool called = false;
    bool printed = false;
};

} // namespace

// Replaces the manager's whole presenter, and drops lines noted earlier so that a new run starts
// with an empty list.
void installTournamentTrace() {
    presentedRewards().clear();
    MPTournamentManager::Presenter presenter;
    presenter.tournamentRewardDialog = [](int32_t place, const MPTournamentManager::PoolPtr& pool) {
        presentedRewards().push_back("reward " + std::to_string(pool->m_PoolId) + " place " +
                                     std::to_string(place));
        // The dialog is still opened after the reward is noted, so the game goes on as it would
        // without the trace.
        game::hud::HudCreationManager::tournamentRewardDialog(
            place, rt::Value(std::static_pointer_cast<rt::Object>(pool)));
    };
    MPTournamentManager::setPresenter(std::move(presenter));
}

TournamentProgress startTournamentOperation(std::string_view name, const std::vector<int32_t>& arguments,
                                            std::function<void(const std::string&)> print,
                                            std::function<bool()> idle) {
    auto state = std::make_shared<TournamentOperationState>();
    // A missing argument reads as 0. The lambda refers to the caller's vector, so it may be used
    // only during this call; anything needed later is copied into the callbacks.
    const auto arg = [&arguments](size_t index) { return index < arguments.size() ? arguments[index] : 0; };
    if (name == "tournaments") {
        // Set before loadInfo, so that a load which finishes immediately is still noticed.
        MPTournamentManager::setLoadCallback([state] { state->called = true; });
        MPTournamentManager::loadInfo();
        return {[state, print, idle] {
                    // Both conditions are needed: called shows that the load callback ran, idle
                    // that no other reply is still being handled.
                    if (!state->called || !idle())
                        return false;
                    printTournaments(print);
                    return true;
                },
                nullptr};
    }
    if (name == "register" || name == "unregister") {
        if (name == "register")
            MPTournamentManager::registerForTournament(arg(0));
        else
            MPTournamentManager::cancelRegistration(1, nullptr, arg(0));
        // No callback is passed for either request, so idle alone decides when the registered list
        // is read.
        return {[print, idle] {
                    if (!idle())
                        return false;
                    print(registeredLine());
                    return true;
                },
                nullptr};
    }
    if (name == "can-battle" || name == "charge") {
        const std::string head =
            std::string(name) + " " + std::to_string(arg(0)) + " " + std::to_string(arg(1));
        // The result is the second element of the reply entry; a null or shorter entry counts as a
        // null result. The operation is captured as a bool because name is only a view, which may
        // not outlive this call.
        auto reply = [state, print, head, isCharge = name == "charge"](const rt::ArrayPtr& entry) {
            const rt::Value result = entry && entry->length() > 1 ? entry->at(1) : rt::Value::null();
            const bool success = result.get("success").toBoolean();
            if (!isCharge)
                print(head + " success " + (success ? "1" : "0") + " win " +
                      std::to_string(MPTournamentManager::winElo()) + " lose " +
                      std::to_string(MPTournamentManager::loseElo()));
            else if (success)
                print(head + " battle " + std::to_string(result.get("tournamentBattleId").toInt32()));
            else
                print(head + " refused " + result.get("errorMsg").toString());
            // Set after printing, so done cannot report true before the result line is out.
            state->called = true;
        };
        if (name == "charge")
            MPTournamentManager::chargeAttack(std::move(reply), arg(0), arg(1));
        else
            MPTournamentManager::canBattlePlayer(std::move(reply), arg(0), arg(1));
        return {[state, idle] { return state->called && idle(); }, nullptr};
    }
    if (name == "victory") {
        const int32_t pool = arg(0);
        const int32_t tournamentBattle = arg(1);
        const bool victory = arg(2) != 0;
        const std::string head = "victory " + std::to_string(pool) + " " + std::to_string(tournamentBattle);
        // Two requests in a chain: the battle must be registered first, because its battleId goes
        // into the victory report. With arguments 12 34 1, pool 12 and tournament battle 34 are
        // reported as won, and a successful reply prints "victory 12 34 success 1".
        managers::PvpManager::initBattle(
            tournamentProbeMyId(), 0, managers::PvpManager::kBattleTypeTournament,
            [state, print, head, pool, tournamentBattle, victory](int32_t battleId) {
                MPTournamentManager::tournamentBattleVictory(
                    victory,
                    [state, print, head](const rt::ArrayPtr& entry) {
                        const rt::Value result =
                            entry && entry->length() > 1 ? entry->at(1) : rt::Value::null();
                        print(head + " success " + (result.get("success").toBoolean() ? "1" : "0"));
                        state->printed = true;
                    },
                    tournamentProbeMyId(), pool, tournamentBattle, battleId);
                state->called = true;
            });
        return {[state, print, idle] {
                    if (!idle())
                        return false;
                    // Idle without a call means that no battle was registered, so the operation
                    // ends with "victory none". If the battle was registered but the report is
                    // unanswered, done stays false and polling continues.
                    if (!state->called)
                        print("victory none");
                    return !state->called || state->printed;
                },
                nullptr};
    }
    // claim
    const auto pool = MPTournamentManager::getPool(arg(0));
    // The pool must be held locally, as claimRewards takes the pool itself and not its id.
    // Otherwise nothing is sent and the operation is done at once.
    if (!pool) {
        print("claim " + std::to_string(arg(0)) + " none");
        return {[] { return true; }, nullptr};
    }
    MPTournamentManager::claimRewards(*pool);
    // Copies the id, since arg would refer to the caller's vector when done is polled later. The
    // line confirms sending, not what the server answered.
    return {[print, idle, id = arg(0)] {
                if (!idle())
                    return false;
                print("claim " + std::to_string(id) + " sent");
                return true;
            },
            nullptr};
}

} // namespace sessionprobe
