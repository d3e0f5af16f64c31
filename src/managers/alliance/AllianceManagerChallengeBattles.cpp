// The alliance challenge's battles: the start the server checks against its
// map, the report of the result (and of a planet taken from another player)
// at the battle's end, and their replies.
#include "managers/alliance/AllianceManager.h"

#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceManagerChallengeState.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/ChallengeScreenServices.h"

#include "engine/creatures/Pet.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/session/RequestId.h"
#include "managers/session/TransactionManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <string>

namespace managers {

namespace {

// The payload of a reply sits at index 1. A null or shorter array gives undefined, which the reply
// handlers below read as neither success nor error.
rt::Value challengeBattlesBody(const rt::ArrayPtr& data) {
    return data && data->length() > 1 ? data->at(1) : rt::Value::undefined();
}

// Reading from anything but an object gives undefined, so callers can test a flag with toBoolean()
// without checking the body first.
rt::Value challengeBattlesField(const rt::Value& body, std::string_view key) {
    return body.isObject() ? body.get(key) : rt::Value::undefined();
}

// Id 0 stands for a planet without a tag, so the result report can send a plain number in either
// case.
int32_t challengeBattlesTagId(const ChallengePlanet& planet) {
    return planet.m_PlanetTagForName ? planet.m_PlanetTagForName->id : 0;
}

// Does nothing when no dialog of this kind is found, so the abort methods may be called at any
// time.
void challengeBattlesCloseDialog(ChallengeScreenServices::Dialog kind) {
    if (ManagedDialog* dialog = ChallengeScreenServices::get().findDialog(kind))
        dialog->close();
}

} // namespace

// ---- from a planet to the battle -------------------------------------------------------------

void AllianceManager::viewChallengePlanet(const ChallengePlanetPtr& planet, bool refresh) {
    if (!planet)
        return;
    // Runs in two passes: with refresh set it only asks for new planet data, and the callback
    // calls back in with refresh false to open the dialog. Passing true there again would refresh
    // without end and never reach the dialog.
    if (refresh) {
        AllianceServices::get().startLoading(kLoadingViewChallengePlanet);
        refreshChallengePlanet(
            planet->getId(), [planet] { viewChallengePlanet(planet, false); }, true);
        return;
    }
    // Ends the loading state begun by the first pass; a direct call with refresh false comes
    // through here too, without having started one.
    AllianceServices::get().doneLoading(kLoadingViewChallengePlanet);
    setChallengeMapEnabled(false);
    ChallengeScreenServices::get().openDialog(ChallengeScreenServices::Dialog::PlanetInfo, planet);
}

// The planet is stored in the shared challenge state because the close handlers receive only an
// event. They and the pre-battle dialog read it back from there.
void AllianceManager::loadoutForChallengeBattle(const ChallengePlanetPtr& planet) {
    challenge().s_CurrentChallengePlanet = planet;
    ManagedDialog* dialog =
        ChallengeScreenServices::get().openDialog(ChallengeScreenServices::Dialog::Loadout, planet);
    // Closing the loadout counts as going on to the battle unless
    // cancelLoadoutForChallengeBattle() or abortLoadoutForChallengeBattle() has changed the
    // listeners first. Without a dialog no listener is set and the flow stops here.
    if (dialog)
        dialog->dialogEvents().addEventListener(DialogManager::kEventTypeClose,
                                                &AllianceManager::onLoadoutForChallengeBattleComplete);
}

AllianceManager::ChallengePlanetPtr AllianceManager::getCurrentChallengePlanet() {
    return challenge().s_CurrentChallengePlanet;
}

// Takes itself off the dialog first, so a later close of the same dialog object can't run this
// step a second time.
void AllianceManager::onLoadoutForChallengeBattleComplete(rt::Event& event) {
    if (rt::EventDispatcher* target = event.currentTarget())
        target->removeEventListener(DialogManager::kEventTypeClose,
                                    &AllianceManager::onLoadoutForChallengeBattleComplete);
    showOccupationPreBattleDialog(true);
}

// Doesn't close the dialog, only swaps what its close will do: back to the planet instead of on to
// the pre-battle dialog. It therefore has to run before the dialog closes.
void AllianceManager::cancelLoadoutForChallengeBattle() {
    ManagedDialog* dialog =
        ChallengeScreenServices::get().findDialog(ChallengeScreenServices::Dialog::Loadout);
    if (!dialog)
        return;
    rt::EventDispatcher& events = dialog->dialogEvents();
    events.removeEventListener(DialogManager::kEventTypeClose,
                               &AllianceManager::onLoadoutForChallengeBattleComplete);
    events.addEventListener(DialogManager::kEventTypeClose,
                            &AllianceManager::onLoadoutForChallengeBattleCancelled);
}

void AllianceManager::onLoadoutForChallengeBattleCancelled(rt::Event& event) {
    if (rt::EventDispatcher* target = event.currentTarget())
        target->removeEventListener(DialogManager::kEventTypeClose,
                                    &AllianceManager::onLoadoutForChallengeBattleCancelled);
    // Asks for a refresh, so the player returns to current planet data. If no planet is stored,
    // viewChallengePlanet() returns at once.
    viewChallengePlanet(challenge().s_CurrentChallengePlanet, true);
}

void AllianceManager::showOccupationPreBattleDialog(bool refresh) {
    const ChallengePlanetPtr planet = challenge().s_CurrentChallengePlanet;
    // Only a planet held by a player needs that player's data first. With defender id 0 the dialog
    // opens straight away; with id 57 the data is requested and the callback opens it. That second
    // pass reads the stored planet again, so it shows whichever is current by then.
    if (refresh && planet && planet->getDefendingPlayerId() > 0) {
        AllianceServices::get().startLoading(kLoadingOccupationPreBattle);
        refreshChallengePlanetPlayer(planet->m_PlanetState, [] { showOccupationPreBattleDialog(false); });
        return;
    }
    AllianceServices::get().doneLoading(kLoadingOccupationPreBattle);
    ChallengeScreenServices::get().openDialog(ChallengeScreenServices::Dialog::OccupationPreBattle, planet);
}

void AllianceManager::abortLoadoutForChallengeBattle() {
    ManagedDialog* dialog =
        ChallengeScreenServices::get().findDialog(ChallengeScreenServices::Dialog::Loadout);
    if (!dialog)
        return;
    rt::EventDispatcher& events = dialog->dialogEvents();
    // Either listener may be attached, depending on whether a cancel came before. Both must go
    // before close(), or closing would open the next dialog of the flow instead of ending it.
    events.removeEventListener(DialogManager::kEventTypeClose,
                               &AllianceManager::onLoadoutForChallengeBattleComplete);
    events.removeEventListener(DialogManager::kEventTypeClose,
                               &AllianceManager::onLoadoutForChallengeBattleCancelled);
    dialog->close();
}

void AllianceManager::abortOccupationPreBattleDialog() {
    challengeBattlesCloseDialog(ChallengeScreenServices::Dialog::OccupationPreBattle);
}

void AllianceManager::abortViewChallengePlanet() {
    challengeBattlesCloseDialog(ChallengeScreenServices::Dialog::PlanetInfo);
}

// ---- the start and the reports -----------------------------------------------------------------

void AllianceManager::startChallengeBattle(const std::shared_ptr<ChallengePlanet>& planet) {
    if (!planet)
        return;
    AllianceServices::get().startLoading(kLoadingStartChallengeBattle);
    // Queued ahead of the start and sent by the same flush. The order matters if the constants are
    // to reach the server before the request that follows them.
    queueSetChallengeConstantOverrides();
    // The callback holds the planet, so it is still there when the reply arrives, even if the
    // stored current planet has changed. The defender id sent is the one known to this client at
    // the time of the call.
    TransactionManager::queue("startChallengeBattle",
                              TransactionManager::Callback([planet](const rt::ArrayPtr& data) {
                                  onStartChallengeBattleComplete(planet, data);
                              }),
                              planet->getId(), planet->getDefendingPlayerId());
    TransactionManager::flush();
}

void AllianceManager::onStartChallengeBattleComplete(const std::shared_ptr<ChallengePlanet>& planet,
                                                     const rt::ArrayPtr& data) {
    // Comes before the reply is looked at, so loading ends on success, on error and on an empty
    // reply alike.
    AllianceServices::get().doneLoading(kLoadingStartChallengeBattle);
    const rt::Value body = challengeBattlesBody(data);
    if (challengeBattlesField(body, "success").toBoolean()) {
        AllianceChallengeServices& services = AllianceChallengeServices::get();
        // Fuel is taken only after the server has agreed, so a refused start costs the player
        // nothing.
        services.consumeChallengeFuel(planet->getChallengeFuelCost());
        services.removeChallengeScreen();
        services.startBattleWithChallengePlanet(planet);
    } else if (challengeBattlesField(body, "error").toBoolean()) {
        // The player stays on the challenge screen.
        onAllianceRequestError(kAllianceRequestChallengeMap, data, "onStartChallengeBattleComplete", {},
                               "challenge_occupation_title");
    }
}

std::vector<int32_t> AllianceManager::challengePetIndexes(
    const std::function<std::shared_ptr<engine::Monster>(int32_t slot)>& monsterInSlot) {
    // Each slot keeps its place, and -1 marks one that is empty or holds a monster that is not a
    // Pet. Pets with indexes 4 and 9 in slots 0 and 2 give 4, -1, 9, -1, -1, -1. An empty function
    // gives -1 throughout.
    std::vector<int32_t> indexes(kChallengeBattleSlots, -1);
    for (size_t slot = 0; slot < kChallengeBattleSlots; ++slot) {
        const auto monster = monsterInSlot ? monsterInSlot(static_cast<int32_t>(slot)) : nullptr;
        if (const auto pet = std::dynamic_pointer_cast<engine::Pet>(monster))
            indexes[slot] = pet->getIndex();
    }
    return indexes;
}

void AllianceManager::endChallengeBattleCallback(bool victory, const std::vector<int32_t>& petIndexes,
                                                 const ChallengePlanet& planet, int32_t battleId) {
    // A loss sends null in place of the pet list and leaves before the stolen planet report, since
    // the planet has not changed hands.
    if (!victory) {
        reportChallengeBattleResult(planet.getId(), kChallengeBattleResultLoss, rt::Value::null(),
                                    planet.getStars(), planet.getRarityOrderCap(),
                                    challengeBattlesTagId(planet), battleId);
        return;
    }
    // Always six entries, whatever the caller passed.
    auto indexes = rt::Array::create();
    // Short lists are filled up with -1 and extra entries are dropped: {4, 9} becomes 4, 9, -1,
    // -1, -1, -1.
    for (size_t slot = 0; slot < kChallengeBattleSlots; ++slot)
        indexes->push(rt::Value(slot < petIndexes.size() ? petIndexes[slot] : -1));
    // Must stay ahead of the result report, whose flush sends both. Defender id 0 means there is
    // nobody to report the loss for.
    if (const int32_t defender = planet.getDefendingPlayerId(); defender != 0)
        reportPlanetStolen(defender, planet.getName());
    reportChallengeBattleResult(planet.getId(), kChallengeBattleResultVictory, rt::Value(indexes),
                                planet.getStars(), planet.getRarityOrderCap(), challengeBattlesTagId(planet),
                                battleId);
}

void AllianceManager::reportPlanetStolen(int32_t playerId, const std::string& planetName) {
    // Not flushed: it travels with the result that follows.
    TransactionManager::queue("planetStolen",
                              TransactionManager::Callback(&AllianceManager::onReportPlanetStolenComplete),
                              playerId, planetName);
}

// Success and error are both ignored; the reply to the result report is the one acted on.
void AllianceManager::onReportPlanetStolenComplete(const rt::ArrayPtr&) {}

void AllianceManager::reportChallengeBattleResult(int32_t planetId, int32_t result,
                                                  const rt::Value& petIndexes, int32_t stars,
                                                  int32_t rarityOrderCap, int32_t planetTagId,
                                                  int32_t battleId) {
    queueSetChallengeConstantOverrides();
    // Each call carries a newly made request id as its last argument. The pet list is an array
    // after a victory and null after a loss.
    TransactionManager::queue(
        "reportChallengeBattleResult",
        TransactionManager::Callback(&AllianceManager::onReportChallengeBattleResultComplete), planetId,
        result, petIndexes, stars, rarityOrderCap, planetTagId, battleId, rt::Value(newRequestId()));
    TransactionManager::flush();
}

void AllianceManager::onReportChallengeBattleResultComplete(const rt::ArrayPtr& data) {
    const rt::Value body = challengeBattlesBody(data);
    if (challengeBattlesField(body, "success").toBoolean()) {
        // The challenge object is optional: without it a success leaves the local state as it was.
        // The parser is given the whole body, not just that field.
        if (challengeBattlesField(body, "challenge").isObject())
            parseChallengeResponse(body);
    } else if (challengeBattlesField(body, "error").toBoolean()) {
        onAllianceRequestError(kAllianceRequestChallengeMap, data, "onReportChallengeBattleComplete", {},
                               "challenge_occupation_title");
    }
}

} // namespace managers
