/*
 * Builds dialogs and screens with HudElement::create and hands them to push or unshift, whose
 * result is the typed pointer the caller receives. Which of the two is used is fixed here for each
 * dialog, not chosen by the caller. Arguments that arrive as runtime values are converted on the
 * way in, by as<>, by an unwrap helper or, for battle results, by two local builders that fill
 * typed records. The end-of-battle creators come in pairs, where the runtime-value form converts
 * its arguments and calls the typed form. The two tournament announcements share a helper that
 * sets extra dialog flags first.
 */
#include "game/hud/HudCreationManager.h"

#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationVariants.h"
#include "game/hud/HudServices.h"
#include "game/battle/BattleOutcome.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/hud/battle/BattleSelectDialog.h"
#include "game/hud/battle/EndAllianceChallengeBattleDialog.h"
#include "game/hud/battle/EndChallengeBattleDialog.h"
#include "game/hud/battle/EndMPTournamentBattleDialog.h"
#include "game/hud/battle/EndBattleDialog.h"
#include "game/hud/battle/GettingAttackedDialog.h"
#include "game/hud/battle/InboxDialog.h"
#include "game/hud/battle/LoginBattleReportDialog.h"
#include "game/hud/battle/NpcDefeatDialog.h"
#include "game/hud/battle/PvePreBattleDialog.h"
#include "game/hud/battle/PvpPreBattleDialog.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/campaign/CampaignHud.h"
#include "game/hud/challenge/ChallengeHud.h"
#include "game/hud/challenge/ChallengeNoticeDialogs.h"
#include "game/hud/challenge/ChallengePlanetInfoDialog.h"
#include "game/hud/challenge/OccPreBattleDialog.h"
#include "game/hud/challenge/ChallengeResultsDialogs.h"
#include "game/hud/challenge/TeamChallengeSelectDialog.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/ChallengePreBatleDialog.h"
#include "game/hud/tournaments/TournamentChallengeInfoDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/MPPreBattleDialog.h"
#include "game/hud/tournaments/TournamentBattleLog.h"
#include "game/hud/tournaments/TournamentMultiplayerInfoDialog.h"
#include "game/hud/tournaments/TournamentRewardDialog.h"
#include "game/hud/tournaments/TournamentTierChangeDialog.h"
#include "game/hud/tournaments/UnlockNextChallengeDifficultyDialog.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "game/player/Player.h"
#include "managers/challenge/ChallengeStateValue.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/combat/vo/TournamentTag.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/lang/Array.h"

#include <algorithm>
#include <cmath>

// The battle, competition and tournament creators and the campaign and
// challenge screens.

namespace game::hud {

using namespace creation;

std::shared_ptr<dialog::PvePreBattleDialog>
HudCreationManager::pvePreBattleDialog(const std::shared_ptr<dialog::CampaignHud>& campaignHud,
                                       const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                                       const std::shared_ptr<engine::CampaignBattleTag>& battle) {
    return push(HudElement::create<dialog::PvePreBattleDialog>(campaignHud, planet, battle));
}

std::shared_ptr<dialog::PvpPreBattleDialog> HudCreationManager::pvpPreBattleDialog() {
    auto created = push(HudElement::create<dialog::PvpPreBattleDialog>());
    // The mark is requested after the push, so the dialog has already been handed over when the
    // tutorial reacts; the pointer is kept in a local for that reason instead of being returned
    // directly.
    tutorialShowMark(319);
    return created;
}

std::shared_ptr<dialog::PvpPreRevengeDialog> HudCreationManager::pvpPreRevengeDialog(int32_t first,
                                                                                     int32_t second) {
    return push(HudElement::create<dialog::PvpPreRevengeDialog>(first, second));
}

std::shared_ptr<dialog::MPPreBattleDialog>
HudCreationManager::mpPreBattleDialog(const std::shared_ptr<Player>& opponent, const rt::Value& entry,
                                      const rt::Value& pool) {
    // The entry and the pool come as runtime values and are narrowed to their classes here. A
    // value of another class becomes a null pointer, so the dialog's constructor has to cope with
    // null for either one.
    return push(HudElement::create<dialog::MPPreBattleDialog>(opponent, entry.as<TournamentPlayer>(),
                                                              pool.as<TournamentPool>()));
}

std::shared_ptr<dialog::ChallengePreBatleDialog>
HudCreationManager::challengePreBatleDialog(const std::shared_ptr<managers::vo::ChallengeTag>& challenge,
                                            int32_t difficulty) {
    return push(HudElement::create<dialog::ChallengePreBatleDialog>(challenge, difficulty));
}

std::shared_ptr<dialog::OccPreBattleDialog> HudCreationManager::occPreBattleDialog(const rt::Value& planet) {
    // The planet is passed on as the runtime value it came in, without unwrapping, so the dialog
    // is the one that interprets it. The planet info dialog and the end of an alliance challenge
    // battle are treated the same way.
    return push(HudElement::create<dialog::OccPreBattleDialog>(planet));
}

std::shared_ptr<dialog::SpaceshipDialog> HudCreationManager::spaceshipDialog(int32_t first, bool second,
                                                                             const rt::Value& third) {
    return unshift(HudElement::create<dialog::SpaceshipDialog>(first, second, third));
}

std::shared_ptr<dialog::BattleSelectDialog>
HudCreationManager::battleSelect(const std::shared_ptr<engine::CampaignPlanetTag>& planet) {
    return push(HudElement::create<dialog::BattleSelectDialog>(planet));
}

std::shared_ptr<dialog::TeamChallengeSelectDialog> HudCreationManager::teamChallengeSelectDialog() {
    return unshift(HudElement::create<dialog::TeamChallengeSelectDialog>());
}

std::shared_ptr<dialog::NpcDefeatDialog> HudCreationManager::npcDefeatDialog(
    Callback callback, const std::shared_ptr<engine::CampaignBattleTag>& battle, bool battleWon) {
    // The callback is taken by value and moved into the dialog, so this function holds no copy of
    // it afterwards and what it captured lives on with the new owner.
    return unshift(HudElement::create<dialog::NpcDefeatDialog>(std::move(callback), battle, battleWon));
}

std::shared_ptr<dialog::EndBattleDialog>
HudCreationManager::endBattleDialog(Callback callback, const battle::BattleOutcome& outcome,
                                    std::shared_ptr<const battle::EndBattleItemsVO> items,
                                    const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                                    const std::shared_ptr<engine::CampaignBattleTag>& campaignBattle) {
    // The items are shared as a pointer to const: the dialog can keep the record alive and read
    // it, but cannot change it through this pointer.
    return unshift(HudElement::create<dialog::EndBattleDialog>(std::move(callback), outcome, std::move(items),
                                                              planet, campaignBattle));
}

namespace {

// The outcome as tools give it: {"victory", "stars", "lunarTaken", "lunarShare"}.
battle::BattleOutcome creationOutcome(const rt::Value& battle) {
    using engine::Utils;
    // Starts from a default outcome and then sets the four fields below. The last argument of each
    // lookup is the fallback, so a tool may give just the keys it cares about; an outcome with no
    // keys is a defeat with no stars and nothing taken.
    battle::BattleOutcome outcome;
    outcome.victory = Utils::getObjectVal(battle, "victory", rt::Value(false)).toBoolean();
    // Keeps the low three bits, so the result lies in 0 to 7 but is wrapped, not clamped: 3 stays
    // 3, 8 becomes 0 and -1 becomes 7. The cast to unsigned comes before the mask so that a
    // negative number is masked as a plain bit pattern.
    outcome.stars = static_cast<uint32_t>(Utils::getObjectVal(battle, "stars", rt::Value(0)).toInt32()) & 7u;
    outcome.lunarTaken = Utils::getObjectVal(battle, "lunarTaken", rt::Value(0)).toInt32();
    const double share = Utils::getObjectVal(battle, "lunarShare", rt::Value(0)).toNumber();
    // The finite check has to come before the clamp, because std::clamp hands NaN back unchanged.
    // With both in place 0.25 stays 0.25, 1.5 becomes 1, -0.2 becomes 0, and NaN or either
    // infinity becomes 0.
    outcome.lunarShare = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0;
    return outcome;
}

// The result record as tools give it: {"xpGained", "lunarAwarded", "medalsDifference", "isPvpBattle",
// "conditionalTipFlag", "challengePlanetPoints", "rewards": [RewardTag]}.
std::shared_ptr<battle::EndBattleItemsVO> creationItems(const rt::Value& items) {
    using engine::Utils;
    // The record is filled while still mutable and turns into a pointer to const when it is passed
    // to the typed creators, so this is the place to add a field that tools should be able to set.
    auto record = std::make_shared<battle::EndBattleItemsVO>();
    record->m_XpGained = Utils::getObjectVal(items, "xpGained", rt::Value(0)).toInt32();
    record->m_LunarAwarded = Utils::getObjectVal(items, "lunarAwarded", rt::Value(0)).toInt32();
    record->m_MedalsDifference = Utils::getObjectVal(items, "medalsDifference", rt::Value(0)).toInt32();
    record->m_IsPvpBattle = Utils::getObjectVal(items, "isPvpBattle", rt::Value(false)).toBoolean();
    // Read as a signed integer and then reinterpreted as unsigned, which keeps the bits as they
    // are: -1 sets all 32 flags.
    record->m_ConditionalTipFlag =
        static_cast<uint32_t>(Utils::getObjectVal(items, "conditionalTipFlag", rt::Value(0)).toInt32());
    record->m_ChallengePlanetPoints = Utils::getObjectVal(items, "challengePlanetPoints", rt::Value(0)).toInt32();
    // A missing "rewards" key, or a value that is not an array, skips this block and leaves
    // m_Rewards as the record's constructor set it. An empty array does enter it and gives an
    // empty list, so the two cases can be told apart.
    if (const auto rewards = Utils::getObjectVal(items, "rewards", rt::Value::null()).as<rt::Array>()) {
        record->m_Rewards = std::make_shared<std::vector<std::shared_ptr<engine::RewardTag>>>();
        for (uint32_t index = 0; index < rewards->length(); ++index) {
            // Entries that are not a RewardTag are dropped without leaving a gap. The order of the
            // rest is kept, but the list can be shorter than the array: a tag, a number and a tag
            // give two rewards, and the second tag moves from index 2 to index 1.
            if (auto reward = rewards->at(index).as<engine::RewardTag>())
                record->m_Rewards->push_back(std::move(reward));
        }
    }
    return record;
}

} // namespace

std::shared_ptr<dialog::EndBattleDialog>
HudCreationManager::endBattleDialog(Callback callback, const rt::Value& battle, const rt::Value& items,
                                    const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                                    const std::shared_ptr<engine::CampaignBattleTag>& campaignBattle) {
    // The converted arguments have the types of the other overload, so this call goes there and
    // does not recurse. Tools therefore get a dialog built in exactly the same way as one made
    // from a real battle.
    return endBattleDialog(std::move(callback), creationOutcome(battle), creationItems(items), planet, campaignBattle);
}

std::shared_ptr<dialog::EndAllianceChallengeBattleDialog>
HudCreationManager::endAllianceChallengeBattleDialog(Callback callback, const battle::BattleOutcome& outcome,
                                                     std::shared_ptr<const battle::EndBattleItemsVO> items,
                                                     const rt::Value& planet) {
    // Uses unshift, as the campaign battle's end dialog does, whereas the end dialogs of the
    // single challenge and of the multiplayer tournament use push. Keep that difference in mind
    // when copying one creator to make another.
    return unshift(HudElement::create<dialog::EndAllianceChallengeBattleDialog>(std::move(callback), outcome,
                                                                               std::move(items), planet));
}

std::shared_ptr<dialog::EndAllianceChallengeBattleDialog>
HudCreationManager::endAllianceChallengeBattleDialog(Callback callback, const rt::Value& battle,
                                                     const rt::Value& items, const rt::Value& planet) {
    // Just the battle and the items are converted; the planet stays a runtime value because the
    // typed overload takes it in that form as well.
    return endAllianceChallengeBattleDialog(std::move(callback), creationOutcome(battle), creationItems(items),
                                            planet);
}

std::shared_ptr<dialog::EndChallengeBattleDialog> HudCreationManager::endChallengeBattleDialog(
    Callback callback, const battle::BattleOutcome& outcome, std::shared_ptr<const battle::EndBattleItemsVO> items,
    const std::shared_ptr<managers::vo::ChallengeTag>& challenge, int32_t difficulty) {
    return push(HudElement::create<dialog::EndChallengeBattleDialog>(std::move(callback), outcome, std::move(items),
                                                                    challenge, difficulty));
}

std::shared_ptr<dialog::EndChallengeBattleDialog> HudCreationManager::endChallengeBattleDialog(
    Callback callback, const rt::Value& battle, const rt::Value& items,
    const std::shared_ptr<managers::vo::ChallengeTag>& challenge, int32_t difficulty) {
    // The challenge and the difficulty are already typed, so they pass through unchanged beside
    // the two converted records.
    return endChallengeBattleDialog(std::move(callback), creationOutcome(battle), creationItems(items), challenge,
                                    difficulty);
}

std::shared_ptr<dialog::EndMPTournamentBattleDialog>
HudCreationManager::endMPTournamentBattleDialog(Callback callback, const battle::BattleOutcome& outcome,
                                                const std::shared_ptr<TournamentPool>& pool) {
    // Takes no items record, unlike the other end-of-battle creators: the dialog is given the
    // outcome and the pool and nothing about experience, rewards or medals.
    return push(HudElement::create<dialog::EndMPTournamentBattleDialog>(std::move(callback), outcome, pool));
}

std::shared_ptr<dialog::EndMPTournamentBattleDialog>
HudCreationManager::endMPTournamentBattleDialog(Callback callback, const rt::Value& battle,
                                                const rt::Value& pool) {
    // Here the pool is narrowed as well as the outcome. A value that is not a TournamentPool
    // reaches the typed overload as null.
    return endMPTournamentBattleDialog(std::move(callback), creationOutcome(battle), pool.as<TournamentPool>());
}

std::shared_ptr<dialog::LoginBattleReportDialog>
HudCreationManager::loginBattleReportDialog(const rt::Value& records) {
    // The dialog class converts the runtime value itself through its static recordsOf, which runs
    // before construction, so the constructor receives finished records and the format is known to
    // that class alone.
    return unshift(
        HudElement::create<dialog::LoginBattleReportDialog>(dialog::LoginBattleReportDialog::recordsOf(records)));
}

std::shared_ptr<dialog::GettingAttackedDialog> HudCreationManager::gettingAttackedDialog() {
    return unshift(HudElement::create<dialog::GettingAttackedDialog>());
}

std::shared_ptr<dialog::InboxDialog> HudCreationManager::inboxDialog(Callback callback,
                                                                     int32_t startingFlag) {
    return push(HudElement::create<dialog::InboxDialog>(std::move(callback), startingFlag));
}

// ---- HUD screens and alliance challenges ----

std::shared_ptr<dialog::CampaignHud>
HudCreationManager::campaignHud(const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                                const std::shared_ptr<engine::CampaignBattleTag>& battle, bool flag) {
    // The world selection is cleared before the campaign screen is created, so neither the
    // screen's constructor nor the push runs with the old selection still in place.
    clearWorldSelection(false);
    return push(HudElement::create<dialog::CampaignHud>(planet, battle, flag));
}

std::shared_ptr<dialog::ChallengeHud> HudCreationManager::challengeHud(const rt::Value& state) {
    // The challenge state travels inside a ChallengeStateValue, and unwrap takes it out so that
    // the screen works with the state directly. The two result dialogs and the begin dialog below
    // do the same; a new creator that takes a state should follow them.
    return push(HudElement::create<dialog::ChallengeHud>(managers::ChallengeStateValue::unwrap(state)));
}

std::shared_ptr<dialog::ChallengePlanetInfoDialog>
HudCreationManager::challengePlanetInfoDialog(const rt::Value& planet) {
    return push(HudElement::create<dialog::ChallengePlanetInfoDialog>(planet));
}

std::shared_ptr<dialog::ChallengeResultsAllianceDialog>
HudCreationManager::challengeResultsAllianceDialog(const rt::Value& state) {
    return push(HudElement::create<dialog::ChallengeResultsAllianceDialog>(managers::ChallengeStateValue::unwrap(state)));
}

std::shared_ptr<dialog::ChallengeResultsPersonalDialog>
HudCreationManager::challengeResultsPersonalDialog(const rt::Value& state, int32_t playerId) {
    // The state is shared with the alliance results dialog's form of call; the player id is the
    // extra argument that says whose personal results are meant.
    return push(
        HudElement::create<dialog::ChallengeResultsPersonalDialog>(managers::ChallengeStateValue::unwrap(state), playerId));
}

std::shared_ptr<dialog::CurrentChallengeStandingsDialog>
HudCreationManager::currentChallengeStandingsDialog() {
    return push(HudElement::create<dialog::CurrentChallengeStandingsDialog>());
}

std::shared_ptr<dialog::ChallengeAnnounceDialog> HudCreationManager::challengeAnnounceDialog() {
    return push(HudElement::create<dialog::ChallengeAnnounceDialog>());
}

std::shared_ptr<dialog::BeginChallengeDialog>
HudCreationManager::beginChallengeDialog(const std::string& title, const std::string& text,
                                         const rt::Value& state) {
    // The title and the text come from the caller ready to show, and just the state needs
    // converting.
    return push(
        HudElement::create<dialog::BeginChallengeDialog>(title, text, managers::ChallengeStateValue::unwrap(state)));
}

std::shared_ptr<dialog::ChallengeMapInfoDialog>
HudCreationManager::challengeMapInfoDialog(const std::string& title, const std::string& text) {
    return push(HudElement::create<dialog::ChallengeMapInfoDialog>(title, text));
}

std::shared_ptr<dialog::ChallengeInfoDialog>
HudCreationManager::challengeInfoDialog(const std::string& title, const std::string& text) {
    return push(HudElement::create<dialog::ChallengeInfoDialog>(title, text));
}

// ---- tournaments and trials ----

std::shared_ptr<dialog::TournamentChallengeInfoDialog>
HudCreationManager::tournyChallengeInfoDialog(const std::shared_ptr<managers::vo::ChallengeTag>& challenge,
                                              int32_t difficulty) {
    return push(HudElement::create<dialog::TournamentChallengeInfoDialog>(challenge, difficulty));
}

std::shared_ptr<dialog::UnlockNextChallengeDifficultyDialog>
HudCreationManager::unlockNextChallengeDifficultyDialog(
    const std::shared_ptr<managers::vo::TournamentTag>& tournament, int32_t difficulty) {
    return push(HudElement::create<dialog::UnlockNextChallengeDifficultyDialog>(tournament, difficulty));
}

std::shared_ptr<dialog::TournamentDialog> HudCreationManager::tournamentDialog(const rt::Value& options) {
    // The options are handed over untouched, so their keys and defaults are a matter between the
    // caller and the dialog.
    return push(HudElement::create<dialog::TournamentDialog>(options));
}

std::shared_ptr<dialog::TournamentBattleLog> HudCreationManager::tournamentBattleLog(const rt::Value& pool) {
    return push(HudElement::create<dialog::TournamentBattleLog>(pool.as<TournamentPool>()));
}

std::shared_ptr<dialog::TournamentMultiplayerInfoDialog>
HudCreationManager::tournamentPlayerInfoDialog(const rt::Value& entry, const std::shared_ptr<Player>& player,
                                               const rt::Value& pool) {
    // The entry and the pool are narrowed separately, so one may be null while the other is not.
    // The player is already typed and sits between them, in the same order as in this function's
    // own parameters.
    return push(HudElement::create<dialog::TournamentMultiplayerInfoDialog>(entry.as<TournamentPlayer>(), player,
                                                                           pool.as<TournamentPool>()));
}

std::shared_ptr<dialog::TournamentRewardDialog>
HudCreationManager::tournamentRewardDialog(int32_t place, const rt::Value& pool) {
    return push(HudElement::create<dialog::TournamentRewardDialog>(place, pool.as<TournamentPool>()));
}

std::shared_ptr<dialog::TournamentTierChangeDialog>
HudCreationManager::tournamentTierChangeDialog(const rt::Value& pool) {
    return push(HudElement::create<dialog::TournamentTierChangeDialog>(pool.as<TournamentPool>()));
}

namespace {

// The tutorial look, homeworld-only, on a black backdrop, alone; pushed.
constexpr uint32_t kHudCreationAnnounceFlags = dialog::Dialog::kDialogFlagHomeworldOnly |
                                               dialog::Dialog::kDialogFlagHaveBlackBackground |
                                               dialog::Dialog::kDialogFlagTheLoneliestDialog;

HudCreationManager::DialogPtr hudCreationAnnounce(int32_t recordId) {
    // The record is looked up by id at the time of the call, and the dialog is built from whatever
    // the lookup returns.
    auto created = HudElement::create<dialog::TutorialDialog>(HudServices::get().getTutorialDialog(recordId));
    // The flags are added with |= so that those set by the dialog's constructor survive. This has
    // to happen before the push, so that the dialog already carries its full set of flags when it
    // is handed over.
    created->m_DialogFlag |= kHudCreationAnnounceFlags;
    // Cast up to the base class because callers get a plain DialogPtr; they are not told that the
    // announcement is a tutorial dialog underneath.
    return push(std::static_pointer_cast<dialog::Dialog>(created));
}

} // namespace

HudCreationManager::DialogPtr HudCreationManager::tournamentStartAnnounceDialog() {
    // The number is the id of the tutorial dialog record that supplies the content; the start and
    // signup announcements differ in nothing else.
    return hudCreationAnnounce(134);
}

HudCreationManager::DialogPtr HudCreationManager::tournamentSignupAnnounceDialog() {
    return hudCreationAnnounce(7);
}

} // namespace game::hud
