/*
 * Stands in for the services around the HUD, so that screens can be driven without a running game.
 * Actions are turned into text in m_Calls, which a test checks by index or through called, while
 * answers come from fields the test sets beforehand. Some setters also change the field behind the
 * matching query, so muting, viewing a tutorial or closing the referral window is visible to later
 * calls. Callbacks for a new name and for replays are stored for the test to run, whereas the
 * referral callback runs at once. Objects handed to battle and replay calls are kept beside the
 * log, since a line carries just ids, names and sizes.
 */
#pragma once

#include "game/hud/HudServices.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/tiles/Tile.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/ui/vo/TutorialDialogTag.h"

namespace vex::test {

// Records the HUD's calls to its neighbours, in order, as "name arg..." lines;
// answers come from public members a test sets. Queries (the game mode, the
// main HUD's state) are answered without a line.
class FakeHudServices : public game::hud::HudServices {
public:
    // Grows for the life of the object; a test that cares about one step clears it first or
    // compares from a remembered size.
    std::vector<std::string> m_Calls;
    // The display of the last addTutorialTarget.
    std::shared_ptr<rt::DisplayObject> m_LastTutorialTarget;
    // Starts as a null value, so code that reads the game instance needs the test to supply an
    // object first.
    rt::Value m_Game = rt::Value::null();
    uint32_t m_StoreItemCostType = 0;
    int32_t m_GameMode = 15;
    bool m_ChatWindowOpen = false;
    bool m_HasTargetTile = false;
    bool m_CancelPlacementButtonVisible = false;
    bool m_TileSelectInProgress = false;
    bool m_PlacementInProgress = false;
    bool m_HasReplayView = false;
    bool m_MutedSound = false;
    bool m_MutedMusic = false;
    bool m_CanViewRateAppDialog = true;
    bool m_ReferralWindowOpen = true;
    std::string m_ReferralCode = "...";
    // addReferral's answer: below 1 refuses.
    int32_t m_ReferralAnswerId = -1;
    std::string m_ReferralAnswerName;

    void initHudCreationManager() override { m_Calls.push_back("initHudCreationManager"); }
    void initBattleElementWheel() override { m_Calls.push_back("initBattleElementWheel"); }
    rt::Value gameInstance() override { return m_Game; }
    // Logged although it is a query. The item is ignored, so one cost type is answered for
    // whatever is asked.
    uint32_t storeItemCostType(const rt::Value&) override {
        m_Calls.push_back("storeItemCostType");
        return m_StoreItemCostType;
    }
    void resetLastInputTime() override { m_Calls.push_back("resetLastInputTime"); }

    void addBackdropOnMultipleDialogs() override { m_Calls.push_back("addBackdropOnMultipleDialogs"); }
    void removeBackdropOnMultipleDialogs() override { m_Calls.push_back("removeBackdropOnMultipleDialogs"); }
    void hideOnFullscreenDialog() override { m_Calls.push_back("hideOnFullscreenDialog"); }
    void showOnFullscreenDialog() override { m_Calls.push_back("showOnFullscreenDialog"); }
    bool isChatWindowOpen() override { return m_ChatWindowOpen; }
    void mainHudBackButton() override { m_Calls.push_back("mainHudBackButton"); }
    bool hasTargetTile() override { return m_HasTargetTile; }
    void clearTargetTile() override { m_Calls.push_back("clearTargetTile"); }
    void promoPurchased() override { m_Calls.push_back("promoPurchased"); }
    bool cancelPlacementButtonIsVisible() override { return m_CancelPlacementButtonVisible; }
    void clearTargetTileHard(bool forget) override {
        m_Calls.push_back(std::string("clearTargetTileHard ") + (forget ? "true" : "false"));
    }
    // A tile is logged by its luid and a missing one as "null", so "targetTile null" tells a
    // cleared target from a call that never came.
    void targetTile(const std::shared_ptr<engine::Tile>& tile) override {
        m_Calls.push_back("targetTile " + (tile ? std::to_string(tile->luid()) : std::string("null")));
    }
    void clearPlayfieldInterations() override { m_Calls.push_back("clearPlayfieldInterations"); }
    // The tutorial manager's rules: a viewed record is not shown again.
    void showTutorialDialog(int32_t id) override {
        // Showing does not mark the record as viewed: two calls for id 5 log two lines, and the
        // third is silent only if setTutorialDialogViewed(5) came in between.
        if (!m_ViewedTutorials.contains(id))
            m_Calls.push_back("showTutorialDialog " + std::to_string(id));
    }
    bool isTutorialDialogViewed(int32_t id) override { return m_ViewedTutorials.contains(id); }
    void setTutorialDialogViewed(int32_t id) override {
        // Inserting an id twice leaves the set unchanged, but the line is logged each time, so
        // repeated marking can be seen.
        m_ViewedTutorials.insert(id);
        m_Calls.push_back("setTutorialDialogViewed " + std::to_string(id));
    }
    // A record of that id with tags "tutorial_<id>_title" and "tutorial_<id>_text".
    std::shared_ptr<managers::vo::TutorialDialogTag> getTutorialDialog(int32_t id) override {
        // A new record is built on each call and never null, whatever the id, so a test cannot
        // rely on pointer equality or on changes to an earlier record.
        auto tag = std::make_shared<managers::vo::TutorialDialogTag>();
        tag->m_Id = id;
        // Wraps every 32 ids: id 35 gives 3, the same index as id 3.
        tag->m_SaveIndex = id % 32;
        tag->m_TitleTag = "tutorial_" + std::to_string(id) + "_title";
        tag->m_MessageTag = "tutorial_" + std::to_string(id) + "_text";
        return tag;
    }
    bool getAlliancesUnlocked() override { return m_AlliancesUnlocked; }
    rt::Value getDailyBonus() override { return m_DailyBonus; }
    int32_t getMaxCurrency() override { return m_MaxCurrency; }
    int32_t getMaxDust() override { return m_MaxDust; }
    // The flags are logged but do not filter the answer. The field starts as nullopt, which
    // differs from an optional holding an empty vector, so a test picks which of the two cases it
    // means.
    std::optional<std::vector<std::shared_ptr<engine::Pet>>> getHabitatAndCryoPets(int32_t flags) override {
        m_Calls.push_back("getHabitatAndCryoPets " + std::to_string(flags));
        return m_HabitatAndCryoPets;
    }
    std::shared_ptr<engine::Tile> getCosmicForge() override { return m_CosmicForge; }
    // Type and level only reach the log: the same m_BuildingToUpgrade, null until set, is answered
    // for any pair.
    std::shared_ptr<engine::Tile> getBuildingToUpgrade(std::string_view type, int32_t level) override {
        m_Calls.push_back("getBuildingToUpgrade " + std::string(type) + " " + std::to_string(level));
        return m_BuildingToUpgrade;
    }
    bool isAdmin() override { return m_IsAdmin; }
    // Scheduled: an upgrade (type 4, any slot) of m_UpgradingTile.
    bool isAppointmentScheduled(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                int32_t slot) override {
        // The null check comes first because m_UpgradingTile is null by default, and two null
        // pointers compare equal; without it a null tile would count as being upgraded. Tiles are
        // matched by identity, so another tile with the same luid answers false.
        return tile && tile == m_UpgradingTile && type == 4 && slot == -1;
    }
    std::set<int32_t> m_ViewedTutorials;
    bool m_AlliancesUnlocked = false;
    rt::Value m_DailyBonus = rt::Value::null();
    int32_t m_MaxCurrency = 0;
    int32_t m_MaxDust = 0;
    std::optional<std::vector<std::shared_ptr<engine::Pet>>> m_HabitatAndCryoPets;
    std::shared_ptr<engine::Tile> m_CosmicForge;
    std::shared_ptr<engine::Tile> m_UpgradingTile;
    std::shared_ptr<engine::Tile> m_BuildingToUpgrade;
    bool m_IsAdmin = false;
    // The action bar's neighbours: a store item per tile luid, the tutorial
    // gates, the alliance state.
    std::map<int32_t, rt::Value> m_StoreItemsByLuid;
    // These three gates start open while the alliance flags below start closed, so a test changes
    // just those its case depends on.
    bool m_CanUpgradeBuilding = true;
    bool m_CanEditTeam = true;
    bool m_CanCancelBreeding = true;
    int32_t m_ChallengeStatus = 0;
    bool m_InAlliance = false;
    bool m_CanManageChallenges = false;
    bool m_InAllianceChallenge = false;
    bool m_CanSendAllianceMessage = false;
    rt::Value getStoreItemFromTile(const std::shared_ptr<engine::Tile>& tile) override {
        // A null tile takes the end iterator, so it shares the path of a luid without an entry,
        // and both answer a null value. With one entry under luid 12, only a tile whose luid is 12
        // gets an item.
        const auto found = tile ? m_StoreItemsByLuid.find(tile->luid()) : m_StoreItemsByLuid.end();
        return found == m_StoreItemsByLuid.end() ? rt::Value::null() : found->second;
    }
    bool canUpgradeBuilding() override { return m_CanUpgradeBuilding; }
    bool canEditTeam() override { return m_CanEditTeam; }
    bool canCancelBreeding() override { return m_CanCancelBreeding; }
    int32_t getChallengeStatus() override { return m_ChallengeStatus; }
    bool isInAlliance() override { return m_InAlliance; }
    bool canManageChallenges() override { return m_CanManageChallenges; }
    bool isInAllianceChallenge() override { return m_InAllianceChallenge; }
    bool canSendAllianceMessage() override { return m_CanSendAllianceMessage; }
    int32_t gameMode() override { return m_GameMode; }
    void startLevelMusic() override { m_Calls.push_back("startLevelMusic"); }
    // "startBattleWithBattleTag <planet id> <battle id>"; answers m_StartBattleAnswer.
    bool m_StartBattleAnswer = true;
    // Either tag may be null and is then logged as "null": battle 14 without a planet gives
    // "startBattleWithBattleTag null 14". Set m_StartBattleAnswer to false to follow the path of a
    // refused start.
    bool startBattleWithBattleTag(const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                                  const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        m_Calls.push_back("startBattleWithBattleTag " + (planet ? std::to_string(planet->id) : std::string("null")) +
                          " " + (battle ? std::to_string(battle->id) : std::string("null")));
        return m_StartBattleAnswer;
    }
    // "rollRandomLootBeforePveBattle <battle id>"; answers m_RandomLoot.
    std::shared_ptr<engine::RewardTag> m_RandomLoot;
    // Nothing is rolled: the same m_RandomLoot object, null until set, is answered here and before
    // a player battle, so a change made to it through one answer shows in the other.
    std::shared_ptr<engine::RewardTag>
    rollRandomLootBeforePveBattle(const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        m_Calls.push_back("rollRandomLootBeforePveBattle " + (battle ? std::to_string(battle->id) : std::string("null")));
        return m_RandomLoot;
    }
    // "createMonstersWithBattleTagBeforeBattle <battle id>"; answers m_EnemyMonsters.
    std::vector<std::shared_ptr<engine::Monster>> m_EnemyMonsters;
    // The vector is copied but its monsters are shared, so changes the caller makes to a monster
    // are visible through m_EnemyMonsters.
    std::vector<std::shared_ptr<engine::Monster>>
    createMonstersWithBattleTagBeforeBattle(const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        m_Calls.push_back("createMonstersWithBattleTagBeforeBattle " +
                          (battle ? std::to_string(battle->id) : std::string("null")));
        return m_EnemyMonsters;
    }
    // "setBattleStyle <style>".
    void setBattleStyle(int32_t style) override { m_Calls.push_back("setBattleStyle " + std::to_string(style)); }
    // "startBattleWithSinglePlayerChallenge <trial id> <difficulty> <enemies>"; the enemies are
    // kept in m_TrialMonsters; answers m_StartBattleAnswer.
    std::vector<std::shared_ptr<engine::Monster>> m_TrialMonsters;
    // The line holds just the number of enemies; to check which ones were sent, read
    // m_TrialMonsters, which each call overwrites. It is filled even when the answer is false.
    bool startBattleWithSinglePlayerChallenge(const std::shared_ptr<managers::vo::ChallengeTag>& challenge,
                                              int32_t difficulty,
                                              const std::vector<std::shared_ptr<engine::Monster>>& monsters) override {
        m_Calls.push_back("startBattleWithSinglePlayerChallenge " +
                          (challenge ? std::to_string(challenge->id) : std::string("null")) + " " +
                          std::to_string(difficulty) + " " + std::to_string(monsters.size()));
        m_TrialMonsters = monsters;
        return m_StartBattleAnswer;
    }
    // "rollRandomLootBeforePvpBattle <monsters>"; answers m_RandomLoot.
    std::shared_ptr<engine::RewardTag>
    rollRandomLootBeforePvpBattle(const std::vector<std::shared_ptr<engine::Monster>>& monsters) override {
        m_Calls.push_back("rollRandomLootBeforePvpBattle " + std::to_string(monsters.size()));
        return m_RandomLoot;
    }
    // "startBattleWithPlayer <type>"; the opponent is kept; answers m_StartBattleAnswer.
    std::shared_ptr<game::Player> m_BattleOpponent;
    // The line shows only the battle type, so a null opponent can be noticed only in
    // m_BattleOpponent.
    bool startBattleWithPlayer(const std::shared_ptr<game::Player>& opponent, int32_t pvpBattleType) override {
        m_BattleOpponent = opponent;
        m_Calls.push_back("startBattleWithPlayer " + std::to_string(pvpBattleType));
        return m_StartBattleAnswer;
    }
    // "startBattleReplayFromLog <battle id> <done|none>"; the record and onDone are kept.
    std::shared_ptr<managers::vo::BattleLogRecordVO> m_ReplayRecord;
    std::function<void()> m_ReplayDone;
    // The line is built before onDone is moved away, because "done" or "none" depends on whether
    // the callback is still there. The replay never finishes by itself: a test calls m_ReplayDone
    // to end it, after checking that it is not empty.
    void startBattleReplayFromLog(const std::shared_ptr<managers::vo::BattleLogRecordVO>& record,
                                  std::function<void()> onDone) override {
        m_Calls.push_back("startBattleReplayFromLog " + (record ? std::to_string(record->m_Id) : std::string("null")) +
                          (onDone ? " done" : " none"));
        m_ReplayRecord = record;
        m_ReplayDone = std::move(onDone);
    }
    // "startBattleWithMultiplayer <party size> <opponent id> <pool id> <battle id>"; answers m_MultiplayerAnswer.
    bool m_MultiplayerAnswer = true;
    std::vector<std::shared_ptr<engine::Monster>> m_MultiplayerParty;
    // The ids are read only when the value is an object, otherwise "null" is logged. Three
    // monsters, no opponent, a pool whose m_PoolId prints as 7 and battle 9 give
    // "startBattleWithMultiplayer 3 null 7 9".
    bool startBattleWithMultiplayer(const std::vector<std::shared_ptr<engine::Monster>>& party,
                                    const rt::Value& opponent, const rt::Value& pool,
                                    int32_t tournamentBattleId) override {
        m_Calls.push_back("startBattleWithMultiplayer " + std::to_string(party.size()) + " " +
                          (opponent.isObject() ? opponent.get("m_PlayerId").toString() : std::string("null")) + " " +
                          (pool.isObject() ? pool.get("m_PoolId").toString() : std::string("null")) + " " +
                          std::to_string(tournamentBattleId));
        m_MultiplayerParty = party;
        return m_MultiplayerAnswer;
    }
    // "startBattleReplayFromTournamentLog <attacker> <defender> <record|null> <exit|none> null"; the record and onExit are kept.
    std::shared_ptr<game::battle::BattleRecordData> m_TournamentReplayRecord;
    std::function<void()> m_TournamentReplayExit;
    // The closing "null" is fixed text, not taken from an argument. As with the other replay, the
    // callback is tested for the line first and moved into its field last; a test runs
    // m_TournamentReplayExit to leave the replay.
    void startBattleReplayFromTournamentLog(const std::string& attacker, const std::string& defender,
                                            const std::shared_ptr<game::battle::BattleRecordData>& record,
                                            std::function<void()> onExit) override {
        m_Calls.push_back("startBattleReplayFromTournamentLog " + attacker + " " + defender +
                          (record ? " record" : " null") + (onExit ? " exit" : " none") + " null");
        m_TournamentReplayRecord = record;
        m_TournamentReplayExit = std::move(onExit);
    }
    bool isTileSelectInProgress() override { return m_TileSelectInProgress; }
    void cancelTileSelect() override { m_Calls.push_back("cancelTileSelect"); }
    bool isPlacementInProgress() override { return m_PlacementInProgress; }
    void cancelPlacement() override { m_Calls.push_back("cancelPlacement"); }
    bool hasReplayView() override { return m_HasReplayView; }
    void replayBackButton() override { m_Calls.push_back("replayBackButton"); }
    // Keeping the pointer shares ownership, so the display stays alive until the next add or the
    // end of this object, even if its screen has gone.
    void addTutorialTarget(std::string_view name, const std::shared_ptr<rt::DisplayObject>& target) override {
        m_Calls.push_back("addTutorialTarget " + std::string(name));
        m_LastTutorialTarget = target;
    }
    // Does not reset m_LastTutorialTarget, which still names the last one added. The suffix "
    // null" marks a removal that passed no display.
    void removeTutorialTarget(std::string_view name, const std::shared_ptr<rt::DisplayObject>& target) override {
        m_Calls.push_back("removeTutorialTarget " + std::string(name) + (target ? "" : " null"));
    }
    // Leaves no line, so calls to it neither disturb an expected sequence nor can be checked.
    void checkArrowDisplay() override {}
    void updateMainHudDisplay() override { m_Calls.push_back("updateMainHudDisplay"); }
    void chatKeepExtended(bool keep) override {
        m_Calls.push_back(std::string("chatKeepExtended ") + (keep ? "true" : "false"));
    }
    bool getMutedSound() override { return m_MutedSound; }
    bool getMutedMusic() override { return m_MutedMusic; }
    // Updates the field before logging, so getMutedSound answers the new state from then on.
    // Setting the state it already has still logs a line.
    void setMutedSound(bool muted) override {
        m_MutedSound = muted;
        m_Calls.push_back(std::string("setMutedSound ") + (muted ? "true" : "false"));
    }
    void setMutedMusic(bool muted) override {
        m_MutedMusic = muted;
        m_Calls.push_back(std::string("setMutedMusic ") + (muted ? "true" : "false"));
    }
    bool canViewRateAppDialog() override { return m_CanViewRateAppDialog; }
    // Also closes the gate behind canViewRateAppDialog, so asking again answers false until a test
    // sets the field back to true.
    void setNewRateAppLastVersion(const std::string& version) override {
        m_CanViewRateAppDialog = false;
        m_Calls.push_back("setNewRateAppLastVersion " + version);
    }
    // The callback is held, not run, which lets a test look at the state while the name is still
    // pending. A second call replaces the first callback.
    void setPlayerName(const std::string& name, std::function<void()> callback) override {
        m_Calls.push_back("setPlayerName " + name);
        m_NameCallback = std::move(callback);
    }
    bool getReferralWindowOpen() override { return m_ReferralWindowOpen; }
    void setReferralWindowClosed() override {
        m_ReferralWindowOpen = false;
        m_Calls.push_back("setReferralWindowClosed");
    }
    std::string formattedReferralCode() override { return m_ReferralCode; }
    // Answers inside the call, so lines the callback writes come right after "addReferral". With
    // the default id of -1 the caller sees a refusal; for an accepted code, set an id of 1 or more
    // and a name beforehand.
    void addReferral(const std::string& code,
                     std::function<void(int32_t playerId, const std::string& playerName)> callback) override {
        m_Calls.push_back("addReferral " + code);
        if (callback)
            callback(m_ReferralAnswerId, m_ReferralAnswerName);
    }
    void playSound(int32_t soundId) override { m_Calls.push_back("playSound " + std::to_string(soundId)); }
    // Only logged, so the caller carries on after it and later lines show what it did.
    void exitApplication(int32_t code) override { m_Calls.push_back("exitApplication " + std::to_string(code)); }
    // nullopt until a test sets a name, which is the case of a player without one.
    std::optional<std::string> gameCenterPlayerName() override { return m_GameCenterName; }
    std::optional<std::string> m_GameCenterName;
    // Joins the parts as "stat name key=value": name "hud", key "open" and value "shop" give "stat
    // hud open=shop".
    void statEvent(std::string_view name, std::string_view key, std::string_view value) override {
        m_Calls.push_back("stat " + std::string(name) + " " + std::string(key) + "=" + std::string(value));
    }

    // The continuation handed over with the last name.
    std::function<void()> m_NameCallback;

    // The home screen's neighbours: store items, tutorial gates, the next alliance challenge.
    rt::Value m_BuyLunarItem = rt::Value::null();
    rt::Value m_BuyDustItem = rt::Value::null();
    rt::Value m_BuyStarGemsItem = rt::Value::null();
    rt::Value m_BuyFuelRefillItem = rt::Value::null();
    bool m_ShowSocialButton = true;
    bool m_ShowShopButton = true;
    double m_TimeToNextChallenge = 0;
    rt::Value getBuyLunarItem() override { return m_BuyLunarItem; }
    rt::Value getBuyDustItem() override { return m_BuyDustItem; }
    rt::Value getBuyStarGemsItem() override { return m_BuyStarGemsItem; }
    rt::Value getBuyFuelRefillItem() override { return m_BuyFuelRefillItem; }
    bool showSocialButton() override { return m_ShowSocialButton; }
    bool showShopButton() override { return m_ShowShopButton; }
    double getTimeToNextChallenge() override { return m_TimeToNextChallenge; }

    // Matches a whole line with its arguments: "playSound 4" is not found when only "playSound 45"
    // was logged. It tells neither how often nor in what order; for that, compare m_Calls itself.
    bool called(const std::string& line) const {
        for (const auto& call : m_Calls) {
            if (call == line)
                return true;
        }
        return false;
    }
};

} // namespace vex::test
