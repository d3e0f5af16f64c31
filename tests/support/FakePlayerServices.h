/*
 * Lets tests run player code without a real playfield, server or dialogs behind it. Calls that act
 * on a neighbour append a text line to the shared m_Calls in call order, while many plain queries
 * answer from a member and leave no line. A test sets the answer members, runs the player code,
 * then compares m_Calls with the lines it expects. Callbacks for gifts, battle records and the egg
 * dialog are stored, so the test picks the moment they run. Recording an action such as scheduling
 * a job does not change the matching answers; the test updates those itself.
 */
#pragma once

#include "engine/tiles/Tile.h"
#include "game/player/PlayerServices.h"

// For the buildings section.
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "rt/lang/Value.h"

// For the competition section.
#include "game/player/vo/BattleLogRecordVO.h"

// For the rewards section.
#include "engine/defs/loot/RewardTag.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/UnclaimedRewardVO.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace vex::test {

// Records the player model's calls to its neighbours, in order, as
// "name arg..." lines; answers come from public members a test sets.
// Each topic of the player keeps its overrides between its own markers.
class FakePlayerServices : public game::PlayerServices {
public:
    // Shared by the sections below, so a test can check the order of calls across topics.
    // rewardHandlerLive also reads it: clearing it in mid-test makes unregistered reward handlers
    // count as live again.
    std::vector<std::string> m_Calls;

    // ---- core ----
    // Answers: the tutorial (any id), the playfield's tile for m_PlayfieldTileLuid,
    // the daily reward; the gift callback waits in m_GiftCallback.
    std::shared_ptr<const TutorialInfo> m_Tutorial;
    // m_PlayfieldTile is handed out for this luid alone, and other luids get null. Set both
    // together, because a tile set on its own is found only when -1 is asked for.
    int32_t m_PlayfieldTileLuid = -1;
    std::shared_ptr<engine::Tile> m_PlayfieldTile;
    rt::ObjectPtr m_DailyBonusReward;
    // Holds a single callback: a second getGiftsToClaim replaces the first, so a test that needs
    // both takes this one out before the next request.
    GiftListCallback m_GiftCallback;

    void migrateHudBindings(game::Player&, game::Player&) override {
        m_Calls.push_back("migrateHudBindings");
    }
    // rewardHandlerLive searches m_Calls for exactly this text, so the wording here and there has
    // to change together. The handler's entry stays in m_RewardHandlers.
    void unregisterUnclaimedRewardHandler(int32_t handlerId) override {
        m_Calls.push_back("unregisterUnclaimedRewardHandler " + std::to_string(handlerId));
    }
    void loadBattleLog() override { m_Calls.push_back("loadBattleLog"); }
    // The cast keeps decimals out of the line: player 42 gives "getGiftsToClaim 42", where
    // std::to_string on the double would give "42.000000". The callback is not run here, so the
    // caller always returns before its gifts arrive.
    void getGiftsToClaim(double playerId, GiftListCallback callback) override {
        m_Calls.push_back("getGiftsToClaim " + std::to_string(static_cast<int64_t>(playerId)));
        m_GiftCallback = std::move(callback);
    }
    std::shared_ptr<const TutorialInfo> getTutorial(int32_t tutorialId) override {
        m_Calls.push_back("getTutorial " + std::to_string(tutorialId));
        return m_Tutorial;
    }
    std::shared_ptr<engine::Tile> getPlayfieldTileByLuid(int32_t luid) override {
        m_Calls.push_back("getPlayfieldTileByLuid " + std::to_string(luid));
        return luid == m_PlayfieldTileLuid ? m_PlayfieldTile : nullptr;
    }
    void startLevelMusic(int32_t region) override {
        m_Calls.push_back("startLevelMusic " + std::to_string(region));
    }
    // Both counters reach the line but do not affect the answer, so the test checks them through
    // m_Calls.
    rt::ObjectPtr getDailyBonusReward(int32_t lastDailyBonusGiven, int32_t totalDailyBonusGiven) override {
        m_Calls.push_back("getDailyBonusReward " + std::to_string(lastDailyBonusGiven) + " " +
                          std::to_string(totalDailyBonusGiven));
        return m_DailyBonusReward;
    }
    // The line tells only whether a reward was passed, not which one. m_HasDailyBonusGift is left
    // alone, so hasDailyBonusGift() does not turn true through this call.
    void setDailyBonusGift(const rt::ObjectPtr& reward) override {
        m_Calls.push_back(std::string("setDailyBonusGift ") + (reward ? "reward" : "null"));
    }
    // ---- end core ----

    // ---- server ----
    // Loot ids that exist for giveLoot.
    std::vector<int32_t> m_KnownLootIds;
    // The line is written before the lookup, so refused loot is logged too. With m_KnownLootIds =
    // {5}, giveLoot(5, 2, "quest") logs "giveLoot 5 2 quest" and returns true; id 6 logs a similar
    // line and returns false. Count and reason never affect the result.
    bool giveLoot(int32_t lootId, int32_t count, std::string_view reason) override {
        m_Calls.push_back("giveLoot " + std::to_string(lootId) + " " + std::to_string(count) + " " +
                          std::string(reason));
        for (int32_t known : m_KnownLootIds) {
            if (known == lootId)
                return true;
        }
        return false;
    }
    void debugCompleteTutorial() override { m_Calls.emplace_back("debugCompleteTutorial"); }
    void loadLevel(int32_t levelId) override { m_Calls.push_back("loadLevel " + std::to_string(levelId)); }
    // The bar marks where the title ends, since both title and text may contain spaces.
    void infoDialog(std::string_view title, std::string_view text) override {
        m_Calls.push_back("infoDialog " + std::string(title) + "|" + std::string(text));
    }
    // A dialog that is not fatal gets no suffix, so its line ends with the text itself.
    void errorDialog(std::string_view text, bool fatal) override {
        m_Calls.push_back("errorDialog " + std::string(text) + (fatal ? " fatal" : ""));
    }
    void invalidateCachedAllianceMessages() override {
        m_Calls.emplace_back("invalidateCachedAllianceMessages");
    }
    void updateMainHudDisplay() override { m_Calls.emplace_back("updateMainHudDisplay"); }
    // "list" means a non-null pointer and says nothing about the number of gifts in it.
    void populateGiftsFromLoad(const rt::ArrayPtr& gifts) override {
        m_Calls.push_back("populateGiftsFromLoad " + std::string(gifts ? "list" : "null"));
    }
    void setVipPromotionUnderway(bool underway) override {
        m_Calls.push_back(std::string("setVipPromotionUnderway ") + (underway ? "true" : "false"));
    }
    // ---- end server ----

    // ---- load ----
    bool m_ShowTotalControlButton = false;
    bool m_StoreInited = false;
    // Separate from m_CurLevel, which answers getCurLevel(); a test whose code asks both sets
    // both. loadLevel only logs, so the test also moves this on when the level is meant to have
    // changed.
    int32_t m_CurrentLevelId = -1;
    // What cancelAppointment answers.
    int32_t m_CancelAppointmentResult = 0;
    void startTipsListening(game::Player&) override { m_Calls.emplace_back("startTipsListening"); }
    // This query and the two after it leave no line, so the expected log does not depend on how
    // often they are asked.
    bool showTotalControlButton() override { return m_ShowTotalControlButton; }
    bool storeInited() override { return m_StoreInited; }
    int32_t currentLevelId() override { return m_CurrentLevelId; }
    void selectFirstPetDialog() override { m_Calls.emplace_back("selectFirstPetDialog"); }
    // Takes the building by reference and reads its luid at once, so there is no "null" form of
    // this line as there is for the shared_ptr calls. m_ScheduledAppointments keeps the job until
    // the test removes it.
    int32_t cancelAppointment(engine::Tile& building, int32_t type, int32_t slot) override {
        m_Calls.push_back("cancelAppointment " + std::to_string(building.luid()) + " " + std::to_string(type) +
                          " " + std::to_string(slot));
        return m_CancelAppointmentResult;
    }
    // The reward tag is left out of the line; a test tells gifts apart by the unique id, source,
    // giver name and sort key.
    void addRewardGiftToList(const std::string& uniqueId, int32_t giftSource,
                             const std::shared_ptr<engine::RewardTag>&, const std::string& giverName,
                             int64_t sortKey) override {
        m_Calls.push_back("addRewardGiftToList " + uniqueId + " " + std::to_string(giftSource) + " " + giverName +
                          " " + std::to_string(sortKey));
    }
    // ---- end load ----

    // ---- vars ----
    std::vector<int32_t> m_CompleteTutorials;
    // The lowest level at which canPvpAtLevel answers true. With the default, level 999 is refused
    // and level 1000 passes.
    int32_t m_PvpUnlockLevel = 1000;
    bool m_GameExists = false;
    int32_t m_CampaignBattleFuelCost = -1;
    bool m_StoreItemsAtEveryLevel = false;
    int32_t m_ChallengeFuelMax = 0;
    int32_t m_ChallengeFuelRegenPeriodMinutes = 0;
    int32_t m_FirstCosmicForgeCapacity = 0;

    // Answers from the list alone, so an empty list means no tutorial is complete. Neither
    // debugCompleteTutorial nor setTutorialDialogViewed adds to it; a test that needs the tutorial
    // finished pushes the id itself.
    bool tutorialComplete(int32_t tutorialId) override {
        for (int32_t complete : m_CompleteTutorials) {
            if (complete == tutorialId)
                return true;
        }
        return false;
    }
    void showTutorialDialog(int32_t dialogId) override {
        m_Calls.push_back("showTutorialDialog " + std::to_string(dialogId));
    }
    void setTutorialDialogViewed(int32_t dialogId) override {
        m_Calls.push_back("setTutorialDialogViewed " + std::to_string(dialogId));
    }
    bool canPvpAtLevel(int32_t level) override { return level >= m_PvpUnlockLevel; }
    bool gameExists() override { return m_GameExists; }
    int32_t campaignBattleFuelCost() override { return m_CampaignBattleFuelCost; }
    void showPlayerLevelUpSplash() override { m_Calls.push_back("showPlayerLevelUpSplash"); }
    void levelUpDialog() override { m_Calls.push_back("levelUpDialog"); }
    // The level is ignored: one flag answers for all of them, so a test cannot give items to some
    // levels and not to others.
    bool hasStoreItemsAtLevel(int32_t) override { return m_StoreItemsAtEveryLevel; }
    int32_t challengeFuelMax() override { return m_ChallengeFuelMax; }
    int32_t challengeFuelRegenPeriodMinutes() override { return m_ChallengeFuelRegenPeriodMinutes; }
    int32_t firstCosmicForgeCapacity() override { return m_FirstCosmicForgeCapacity; }
    // Every pet is worth this much.
    double m_PetValue = 0;
    double calcPetValue(const engine::Pet&) override { return m_PetValue; }
    // ---- end vars ----

    // ---- buildings ----
    // Jobs are answered by (tile luid, appointment type, slot selector).
    using JobKey = std::tuple<int32_t, uint32_t, int32_t>;
    using Jobs = std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>>;
    bool m_OnHomeWorld = true;
    int32_t m_CurLevel = -1;
    bool m_HasPlayfield = true;
    // Keyed by the building id passed to getBuildingTag, not by a tile's luid as the job maps are.
    std::map<int32_t, std::shared_ptr<managers::vo::BuildingTagVO>> m_BuildingTags;
    // By upgrade level.
    std::map<int32_t, std::shared_ptr<managers::vo::BuildingUpgradeVO>> m_BuildingUpgrades;
    // Independent of m_AppointmentDatas and m_ScheduledAppointments. A job that the player should
    // see through all three queries needs an entry in each, under the same key; jobKey() builds
    // it.
    std::map<JobKey, std::shared_ptr<game::tracked::BuildingAppointmentDataVO>> m_AppointmentData;
    // A key with an empty vector differs from a missing key: the first answers with an empty list,
    // the second with no list at all.
    std::map<JobKey, Jobs> m_AppointmentDatas;
    std::set<JobKey> m_ScheduledAppointments;
    // Luids of buildings that can take an upgrade job.
    std::set<int32_t> m_CanSchedule;

    // Gives log lines a fixed word for a null tile, so a call made without a tile is recorded
    // instead of crashing the test.
    static std::string luidOf(const std::shared_ptr<engine::Tile>& tile) {
        return tile ? std::to_string(tile->luid()) : "null";
    }
    // The part shared by the job lines: a tile with luid 7, type 2 and slot 0 give "7 2 0", and a
    // null tile gives "null 2 0".
    static std::string jobText(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot) {
        return luidOf(tile) + " " + std::to_string(type) + " " + std::to_string(slot);
    }
    // Only these two options reach the log. Another option set by the player passes unnoticed
    // unless it is added here, which changes the expected lines of the scheduling and cost calls.
    static std::string optionsText(const rt::Value& options) {
        return "fromLevel=" + options.get("fromLevel").toString() +
               " flags=" + options.get("flags").toString();
    }
    // A null tile is filed under luid 0, so it shares its entries with a real tile whose luid is
    // 0. Tests that tell the two apart need another luid for the tile.
    static JobKey jobKey(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot) {
        return {tile ? tile->luid() : 0, type, slot};
    }

    bool onHomeWorld() override { return m_OnHomeWorld; }
    int32_t getCurLevel() override { return m_CurLevel; }
    bool hasPlayfield() override { return m_HasPlayfield; }
    // Only logs the tile; m_PlayfieldTile, which getPlayfieldTileByLuid answers from, stays as the
    // test set it.
    void playfieldAddTile(const std::shared_ptr<engine::Tile>& tile, int32_t layer) override {
        m_Calls.push_back("playfieldAddTile " + luidOf(tile) + " " + std::to_string(layer));
    }
    // The target position is not in the line, so a test that cares about it has to check the tile
    // or the position some other way.
    void playfieldMoveTile(const std::shared_ptr<engine::Tile>& tile, const engine::IsoVec&,
                           int32_t layer) override {
        m_Calls.push_back("playfieldMoveTile " + luidOf(tile) + " " + std::to_string(layer));
    }
    // std::to_string turns the flags into 1 or 0: a tile with luid 7, true and false give
    // "playfieldRemoveObject 7 1 0".
    void playfieldRemoveObject(const std::shared_ptr<engine::Tile>& tile, bool flag1, bool flag2) override {
        m_Calls.push_back("playfieldRemoveObject " + luidOf(tile) + " " + std::to_string(flag1) + " " +
                          std::to_string(flag2));
    }
    void loadTile(const std::shared_ptr<engine::Tile>& tile) override {
        m_Calls.push_back("loadTile " + luidOf(tile));
    }
    void unloadTile(const std::shared_ptr<engine::Tile>& tile) override {
        m_Calls.push_back("unloadTile " + luidOf(tile));
    }
    // The coordinates use the text form of rt::Value, not std::to_string with its fixed six
    // decimals, so expected lines must be written in that form.
    void renderTileAt(const std::shared_ptr<engine::Tile>& tile, double column, double row,
                      double z) override {
        m_Calls.push_back("renderTileAt " + luidOf(tile) + " " + rt::Value(column).toString() + " " +
                          rt::Value(row).toString() + " " + rt::Value(z).toString());
    }
    void manageBuilding(const std::shared_ptr<engine::Tile>& tile) override {
        m_Calls.push_back("manageBuilding " + luidOf(tile));
    }
    void unmanageBuilding(const std::shared_ptr<engine::Tile>& tile) override {
        m_Calls.push_back("unmanageBuilding " + luidOf(tile));
    }
    // Always answers null and has no member to change that, so callers follow their path for a
    // building without data.
    std::shared_ptr<game::tracked::BuildingDataVO>
    createBuildingDataFromTile(const std::shared_ptr<engine::Tile>& tile) override {
        m_Calls.push_back("createBuildingDataFromTile " + luidOf(tile));
        return nullptr;
    }
    void destroyBuildingDataFromTile(const std::shared_ptr<engine::Tile>& tile) override {
        m_Calls.push_back("destroyBuildingDataFromTile " + luidOf(tile));
    }
    void removeTileData(int32_t luid, int32_t level) override {
        m_Calls.push_back("removeTileData " + std::to_string(luid) + " " + std::to_string(level));
    }
    std::shared_ptr<managers::vo::BuildingTagVO> getBuildingTag(int32_t buildingId) override {
        auto found = m_BuildingTags.find(buildingId);
        return found == m_BuildingTags.end() ? nullptr : found->second;
    }
    // Only the level picks the answer; tag and building data are ignored. Two buildings asked
    // about the same level therefore get the same upgrade object.
    std::shared_ptr<managers::vo::BuildingUpgradeVO>
    getBuildingUpgrade(const std::shared_ptr<managers::vo::BuildingTagVO>&,
                       const std::shared_ptr<game::tracked::BuildingDataVO>&, int32_t upgradeLevel) override {
        auto found = m_BuildingUpgrades.find(upgradeLevel);
        return found == m_BuildingUpgrades.end() ? nullptr : found->second;
    }
    // The slot selector is compared as a plain number. A selector of -1 finds only an entry stored
    // under -1, never the entries of the other slots.
    std::shared_ptr<game::tracked::BuildingAppointmentDataVO>
    getAppointmentData(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot) override {
        auto found = m_AppointmentData.find(jobKey(tile, type, slot));
        return found == m_AppointmentData.end() ? nullptr : found->second;
    }
    // The last two arguments are ignored. The list is returned as a copy, but its pointers are
    // shared, so changes to a job show up in the test's own objects.
    std::optional<Jobs> getAppointmentDatas(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                            int32_t slot, int32_t, bool) override {
        auto found = m_AppointmentDatas.find(jobKey(tile, type, slot));
        if (found == m_AppointmentDatas.end())
            return std::nullopt;
        return found->second;
    }
    bool isAppointmentScheduled(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                int32_t slot) override {
        return m_ScheduledAppointments.count(jobKey(tile, type, slot)) > 0;
    }
    // The luid alone decides: a building in m_CanSchedule accepts every type, slot and set of
    // options. A null tile is still logged, then refused before its luid is read.
    bool canScheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot,
                                const rt::Value& options) override {
        m_Calls.push_back("canScheduleAppointment " + jobText(tile, type, slot) + " " + optionsText(options));
        return tile && m_CanSchedule.count(tile->luid()) > 0;
    }
    // Always answers 0 and adds nothing to m_ScheduledAppointments, so isAppointmentScheduled
    // gives the same answer before and after the call.
    int32_t scheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot,
                                const rt::Value& options) override {
        m_Calls.push_back("scheduleAppointment " + jobText(tile, type, slot) + " " + optionsText(options));
        return 0;
    }
    void speedUpAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot) override {
        m_Calls.push_back("speedUpAppointment " + jobText(tile, type, slot));
    }
    // Logs without removing the job from the maps or the set. Player code that asks again
    // afterwards still finds it, unless the test has erased it.
    void completeAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                             int32_t slot) override {
        m_Calls.push_back("completeAppointment " + jobText(tile, type, slot));
    }
    // No costs are ever supplied, so what the player does with a price cannot be tested through
    // this fake; the line shows only that it asked.
    std::optional<std::vector<std::shared_ptr<engine::vo::CostVO>>>
    getCostsForAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot,
                           const rt::Value& options) override {
        m_Calls.push_back("getCostsForAppointment " + jobText(tile, type, slot) + " " + optionsText(options));
        return std::nullopt;
    }
    void setBuildingHarvestPercent(const std::shared_ptr<engine::Tile>& tile, double percent,
                                   int32_t timestamp) override {
        m_Calls.push_back("setBuildingHarvestPercent " + luidOf(tile) + " " + rt::Value(percent).toString() +
                          " " + std::to_string(timestamp));
    }
    // ---- end buildings ----

    // ---- stats ----
    // Store items: (id, item).
    std::vector<std::pair<int32_t, rt::ObjectPtr>> m_StoreItems;
    int32_t m_UnlockedAndUnseenStoreItems = 0;
    // The first entry with the id wins when the list holds duplicates. An entry with a null item
    // answers the same as a missing id.
    rt::ObjectPtr getStoreItemById(int32_t storeItemId) override {
        m_Calls.push_back("getStoreItemById " + std::to_string(storeItemId));
        for (const auto& [id, item] : m_StoreItems) {
            if (id == storeItemId)
                return item;
        }
        return nullptr;
    }
    int32_t getMainStoreItemsUnlockedAndUnseenCount() override {
        m_Calls.push_back("getMainStoreItemsUnlockedAndUnseenCount");
        return m_UnlockedAndUnseenStoreItems;
    }
    // ---- end stats ----

    // ---- pets ----
    bool m_OnHomePlayfield = false;
    bool m_CurLevelOwnerIsPlayer = true;
    double m_PlayfieldX = 0;
    double m_PlayfieldY = 0;
    // Casting cuts toward zero: x = 3.7 and y = -0.5 log "addPetToHomePlayfield 3 0", while
    // m_PlayfieldX and m_PlayfieldY keep 3.7 and -0.5. They hold the last pet only, so check them
    // before another pet is added.
    bool addPetToHomePlayfield(const std::shared_ptr<engine::Pet>&, double x, double y) override {
        // Whole coordinates in the line; the exact ones kept beside it.
        m_Calls.push_back("addPetToHomePlayfield " + std::to_string(static_cast<long long>(x)) + " " +
                          std::to_string(static_cast<long long>(y)));
        m_PlayfieldX = x;
        m_PlayfieldY = y;
        return m_OnHomePlayfield;
    }
    void findHomesForWaywardPets() override { m_Calls.push_back("findHomesForWaywardPets"); }
    void cancelAppointmentsUsingPet(int32_t petIndex) override {
        m_Calls.push_back("cancelAppointmentsUsingPet " + std::to_string(petIndex));
    }
    // The player passed in is not looked at; the flag answers for whichever player is asked about.
    bool isCurLevelOwner(const game::Player&) override { return m_CurLevelOwnerIsPlayer; }
    void giveEvoRune(int32_t elementId, int32_t rarityId, int32_t count, std::string_view reason) override {
        m_Calls.push_back("giveEvoRune " + std::to_string(elementId) + " " + std::to_string(rarityId) + " " +
                          std::to_string(count) + " " + std::string(reason));
    }
    // ---- end pets ----

    // ---- rewards ----
    // Registered handlers by id, in registration order; giveReward offers a
    // reward as the loot service does and names the handler that claimed it.
    struct RewardHandlerEntry {
        int32_t m_Id = 0;
        uint32_t m_Mask = 0;
        RewardHandler m_Handler;
    };
    // Entries are never erased, not even on unregistering, because new ids are worked out from the
    // size. Removing one would let a later handler get an id already in use.
    std::vector<RewardHandlerEntry> m_RewardHandlers;
    std::map<int32_t, std::shared_ptr<engine::LootTag>> m_LootTags;
    // Null, the default, answers that no valid placement was found.
    std::shared_ptr<engine::IsoVec> m_NearestPlacement;
    bool m_HasMainHud = false;
    // Every fill gives this many per whole variable.
    double m_FillPerWhole = 100;

    // Ids count up from 10: the first handler gets 0 + 10 = 10, the next 1 + 10 = 11. They are not
    // positions in m_RewardHandlers.
    int32_t registerUnclaimedRewardHandler(uint32_t mask, RewardHandler handler) override {
        m_Calls.push_back("registerUnclaimedRewardHandler " + std::to_string(mask));
        const int32_t id = static_cast<int32_t>(m_RewardHandlers.size()) + 10;
        m_RewardHandlers.push_back({id, mask, std::move(handler)});
        return id;
    }
    // The handlers not unregistered since ("unregisterUnclaimedRewardHandler <id>" calls).
    bool rewardHandlerLive(int32_t id) const {
        // Liveness is read from the log, not stored: one matching unregister line anywhere makes
        // the id dead for good. An id that was never registered counts as live.
        for (const std::string& call : m_Calls) {
            if (call == "unregisterUnclaimedRewardHandler " + std::to_string(id))
                return false;
        }
        return true;
    }
    // "<mask>:<result>" of the handler that claimed it, or "unclaimed".
    std::string giveReward(const game::vo::UnclaimedRewardVO& reward) {
        // Registration order decides who is asked first. With masks 1 and 6 and a type value of 2,
        // 1 & 2 = 0 skips the first handler and 6 & 2 = 2 picks the second. A type value of 0
        // matches no mask and ends as "unclaimed". The reward must carry a tag, as its type is
        // read without a null check.
        for (const auto& entry : m_RewardHandlers) {
            if ((entry.m_Mask & static_cast<uint32_t>(reward.m_RewardTag->m_Type)) == 0 ||
                !rewardHandlerLive(entry.m_Id))
                continue;
            if (entry.m_Handler(reward))
                return std::to_string(entry.m_Mask) + ":true";
            return std::to_string(entry.m_Mask) + ":false";
        }
        return "unclaimed";
    }
    std::shared_ptr<engine::LootTag> getLootTagById(int32_t lootId) override {
        auto found = m_LootTags.find(lootId);
        return found == m_LootTags.end() ? nullptr : found->second;
    }
    // The cast cuts the fraction off instead of rounding: 0.25 gives 25 with the default of 100,
    // and 0.999 gives 99. The variable's name only reaches the log.
    int32_t getFillAmount(std::string_view gameVar, double fraction) override {
        m_Calls.push_back("getFillAmount " + std::string(gameVar) + " " + rt::Value(fraction).toString());
        return static_cast<int32_t>(fraction * m_FillPerWhole);
    }
    void purchaseExpansion(game::Player&, int32_t expansionId) override {
        m_Calls.push_back("purchaseExpansion " + std::to_string(expansionId));
    }
    // Does not affect nearestValidBuildingPlacement; the two lines in m_Calls let a test check
    // which of them came first.
    void calcValidBuildingPlacementIslands(const std::shared_ptr<engine::TileTag>&) override {
        m_Calls.push_back("calcValidBuildingPlacementIslands");
    }
    // Hands out the test's own object, not a copy, so a caller that changes the position changes
    // m_NearestPlacement too.
    std::shared_ptr<engine::IsoVec> nearestValidBuildingPlacement(const std::shared_ptr<engine::TileTag>&,
                                                                  int32_t x, int32_t y) override {
        m_Calls.push_back("nearestValidBuildingPlacement " + std::to_string(x) + " " + std::to_string(y));
        return m_NearestPlacement;
    }
    bool hasMainHud() override { return m_HasMainHud; }
    void mainHudTargetTile(const std::shared_ptr<engine::Tile>& tile) override {
        m_Calls.push_back("mainHudTargetTile " + luidOf(tile));
    }
    void talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>& recipe) override {
        m_Calls.push_back(std::string("talismanRecipeDialog ") + (recipe ? "recipe" : "null"));
    }
    void talismanDialog(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman) override {
        m_Calls.push_back(std::string("talismanDialog ") + (talisman ? "talisman" : "null"));
    }
    // ---- end rewards ----

    // ---- queues ----
    // Answers: the egg loot id (m_EggLootId, -1 for none), whether an incubator
    // takes the egg, the friends widget's waiting gifts; the last egg
    // dialog's closing callback waits in m_EggDialogOnClose.
    int32_t m_EggLootId = -1;
    bool m_HasIncubator = true;
    bool m_HasDailyBonusGift = false;
    int32_t m_RewardGiftCount = 0;
    std::function<void()> m_EggDialogOnClose;

    int32_t getBreedEggLootIdByMonsterId(int32_t monsterId) override {
        m_Calls.push_back("getBreedEggLootIdByMonsterId " + std::to_string(monsterId));
        return m_EggLootId;
    }
    // The egg is not in the line, only the source. The dialog counts as open until the test runs
    // m_EggDialogOnClose; a further dialog replaces that callback, so the earlier one can no
    // longer be run from here.
    void newBattleEggDialog(const std::shared_ptr<managers::vo::EggDataVO>&, std::string_view source,
                            std::function<void()> onClose) override {
        m_Calls.push_back("newBattleEggDialog " + std::string(source));
        m_EggDialogOnClose = std::move(onClose);
    }
    void newCrystalDialog(const std::shared_ptr<game::tracked::CrystalDataVO>&) override {
        m_Calls.emplace_back("newCrystalDialog");
    }
    // Logged although it is a query, so each question about an incubator adds a line that the
    // expected log must contain.
    bool hasIncubatorForEgg(const std::shared_ptr<managers::vo::EggDataVO>&) override {
        m_Calls.emplace_back("hasIncubatorForEgg");
        return m_HasIncubator;
    }
    void checkCargo() override { m_Calls.emplace_back("checkCargo"); }
    // This answer and the gift count are set separately: a waiting daily gift does not raise
    // getRewardGiftCount().
    bool hasDailyBonusGift() override { return m_HasDailyBonusGift; }
    int32_t getRewardGiftCount() override { return m_RewardGiftCount; }
    // ---- end queues ----

    // ---- competition ----
    // Battle-record requests wait in m_BattleRecordRequests (ids, callback);
    // the other answers come from the members.
    std::vector<std::pair<std::vector<int32_t>, BattleLogRecordsCallback>> m_BattleRecordRequests;
    bool m_LosingAnyTournament = false;
    std::optional<std::vector<int32_t>> m_CurrentTournamentEventIds;
    bool m_InAllianceChallenge = false;
    double m_ChallengeTimeCompleted = 0;
    std::optional<AllianceChallengeState> m_ChallengeState;
    double m_PlayerAllianceId = 0;
    // Looked up by the exact double, so the key must be the same value the player passes. A
    // missing alliance answers 0, the same as one stored with 0 points.
    std::map<double, double> m_PendingAlliancePoints;
    // Keyed by the tile's address, not its luid, so the test must register the very object the
    // player uses. The map does not keep the tile alive.
    std::map<const engine::Tile*, double> m_BuildingHarvest;
    std::map<const engine::Tile*, double> m_BuildingHarvestMax;

    // Ids 3 and 7 give "getBattleRecords 3 7", and an empty list gives the bare name. Requests
    // pile up in order and stay after being answered, so a test can answer them late or out of
    // order.
    void getBattleRecords(const std::vector<int32_t>& battleIds, BattleLogRecordsCallback callback) override {
        std::string line = "getBattleRecords";
        for (const int32_t id : battleIds)
            line += " " + std::to_string(id);
        m_Calls.push_back(line);
        m_BattleRecordRequests.emplace_back(battleIds, std::move(callback));
    }
    // Unlike getBattleRecords, this runs its callback before returning. The line goes in first, so
    // whatever the callback logs comes after it.
    void loadReplayPlayerInfo(const BattleLogRecords& records, std::function<void()> callback) override {
        m_Calls.push_back("loadReplayPlayerInfo " + std::to_string(records.size()));
        if (callback)
            callback();
    }
    bool isLosingAnyTournament() override { return m_LosingAnyTournament; }
    std::optional<std::vector<int32_t>> currentTournamentEventIds() override {
        return m_CurrentTournamentEventIds;
    }
    bool isInAllianceChallenge() override { return m_InAllianceChallenge; }
    double getChallengeTimeCompletedNormalized() override { return m_ChallengeTimeCompleted; }
    std::optional<AllianceChallengeState> getChallengeState() override { return m_ChallengeState; }
    double playerAllianceId() override { return m_PlayerAllianceId; }
    double getChallengePendingPointsForAlliance(double allianceId) override {
        const auto found = m_PendingAlliancePoints.find(allianceId);
        return found == m_PendingAlliancePoints.end() ? 0 : found->second;
    }
    double getBuildingHarvest(const std::shared_ptr<engine::Tile>& tile) override {
        const auto found = m_BuildingHarvest.find(tile.get());
        return found == m_BuildingHarvest.end() ? 0 : found->second;
    }
    double getBuildingHarvestMax(const std::shared_ptr<engine::Tile>& tile) override {
        const auto found = m_BuildingHarvestMax.find(tile.get());
        return found == m_BuildingHarvestMax.end() ? 0 : found->second;
    }
    // ---- end competition ----

    // ---- social ----
    int32_t m_AllianceNewMessageCount = 0;
    // Tournament events open to the player.
    std::set<int32_t> m_OpenTournamentEvents;
    void globalChatMutePlayer(int32_t playerId) override {
        m_Calls.push_back("globalChatMutePlayer " + std::to_string(playerId));
    }
    void globalChatUnmutePlayer(int32_t playerId) override {
        m_Calls.push_back("globalChatUnmutePlayer " + std::to_string(playerId));
    }
    int32_t allianceNewMessageCount() override { return m_AllianceNewMessageCount; }
    bool tournamentEventOpenToPlayer(int32_t eventId) override {
        return m_OpenTournamentEvents.count(eventId) > 0;
    }
    // ---- end social ----

    // ---- campaign ----
    // Every list of conditions has this promotion level.
    int32_t m_PromotionLevel = 0;
    // The conditions are neither read nor logged; the bare line shows only that, and when, the
    // level was asked for.
    int32_t getPromotionLevel(const rt::Value&) override {
        m_Calls.push_back("getPromotionLevel");
        return m_PromotionLevel;
    }
    // ---- end campaign ----
};

} // namespace vex::test
