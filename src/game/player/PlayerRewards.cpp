/*
 * Turns unclaimed rewards into things the player owns. Three handlers are registered, each with
 * its own mask: one for game variables, one for loot items and one for the other reward types. A
 * handler returns true when the reward is dealt with and false to leave it unclaimed, so the
 * return value matters as much as the effect. The loot and misc handlers branch on the item kind
 * or reward type and share helpers for eggs, talismans and crystals. Some effects go to player(),
 * the main player, and others to this object, which can differ while a replacement player is being
 * built.
 */
#include "engine/app/Globals.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerGiftSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "gpu2d/display/Stage.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerRewardsLog = "Player";
constexpr uint32_t kPlayerRewardsGameVarMask = 4;
constexpr uint32_t kPlayerRewardsLootMask = 1;
constexpr uint32_t kPlayerRewardsMiscMask = 28664;
constexpr int32_t kPlayerRewardsDialogFirstRune = 395;
// Not an element to be delivered: rewardsDeliverCrystal swaps this id for a randomly chosen one.
constexpr int32_t kPlayerRewardsRandomElement = 93;
// The building service's construction job, in no particular slot.
constexpr uint32_t kPlayerRewardsConstructionJob = 12;
constexpr int32_t kPlayerRewardsConstructionSlot = -2;

std::string playerRewardsNumber(double value) {
    return rt::Value(value).toString();
}

} // namespace

void Player::registerLootHandler() {
    // Rewards go to the signed-in player only (the main one, or the one built
    // to replace it), and a second registration would offer every reward twice.
    if (!(isMainPlayer() || m_IsMainPlayerOption) || m_GameVarHandlerId >= 0 || m_EvoRuneHandlerId >= 0 ||
        m_MiscHandlerId >= 0)
        return;
    auto& services = PlayerServices::get();
    // A handler id of 0 or more means registered, which is what the guard above tests. The lambdas
    // hold a plain this pointer, so the registrations must be ended before the player is
    // destroyed.
    m_GameVarHandlerId = services.registerUnclaimedRewardHandler(
        kPlayerRewardsGameVarMask,
        [this](const vo::UnclaimedRewardVO& r) { return onGameVarRewardHandler(r); });
    m_EvoRuneHandlerId = services.registerUnclaimedRewardHandler(
        kPlayerRewardsLootMask, [this](const vo::UnclaimedRewardVO& r) { return onLootRewardHandler(r); });
    m_MiscHandlerId = services.registerUnclaimedRewardHandler(
        kPlayerRewardsMiscMask, [this](const vo::UnclaimedRewardVO& r) { return onMiscRewardHandler(r); });
}

bool Player::onGameVarRewardHandler(const vo::UnclaimedRewardVO& reward) {
    // With no main player yet, the reward stays unclaimed instead of being lost.
    const auto& main = player();
    if (!main || !reward.m_RewardTag)
        return false;
    const engine::RewardTag& tag = *reward.m_RewardTag;
    main->adjustGameVar(tag.m_GameVar, tag.getValue(), reward.m_Source, rt::Value(reward.m_SourceInfo));
    // Claimed whatever adjustGameVar returns, unlike the fill reward in onMiscRewardHandler, which
    // checks for -1.
    return true;
}

bool Player::onLootRewardHandler(const vo::UnclaimedRewardVO& reward) {
    if (!reward.m_RewardTag)
        return false;
    const engine::RewardTag& tag = *reward.m_RewardTag;
    auto& services = PlayerServices::get();
    const int32_t id = tag.getId();
    const auto loot = services.getLootTagById(id);
    if (!loot) {
        rt::Log::info(kPlayerRewardsLog,
                      "Player.onEvoRuneRewardHandler: invalid reward loot id: " + std::to_string(id));
        // An unknown loot id can never be delivered, so it is reported as handled and not left to
        // be offered again.
        return true;
    }
    const std::string& kind = loot->invenType;
    if (kind == "rune") {
        services.showTutorialDialog(kPlayerRewardsDialogFirstRune);
        services.setTutorialDialogViewed(kPlayerRewardsDialogFirstRune);
        // Runes are added to this player and not to player(). The count comes from the reward tag,
        // while the eggs, talismans and recipes below are given one at a time.
        incEvoItemCount(id, tag.getCount());
        return true;
    }
    if (kind == "egg") {
        // The roll raises when no breedable monster matches: logged and left
        // unclaimed rather than raised inside the loot service's dispatch.
        managers::MonsterManager::RecordPtr monster;
        try {
            monster = managers::MonsterManager::rollBreedingMonsterWithRarityAndElement(
                loot->eggRarityTypeId, loot->eggElementId, -1, nullptr);
        } catch (const rt::Error& error) {
            rt::Log::error(kPlayerRewardsLog, "Player.onEvoRuneRewardHandler: egg loot " +
                                                  std::to_string(id) + ": " + error.message());
        }
        // Covers both a roll that raised an error and one that returned nothing.
        if (!monster)
            return false;
        rewardsQueueEgg(monster->id);
        return true;
    }
    if (kind == "talisman") {
        const auto recipe = managers::TalismanManager::getRandomRecipeTagByRarity(loot->m_ItemRarityId);
        if (!recipe) {
            rt::Log::info(kPlayerRewardsLog,
                          "couldn't find a recipe for rarity: " + std::to_string(loot->m_ItemRarityId));
            return false;
        }
        rewardsTalismanFromRecipe(recipe->id);
        return true;
    }
    if (kind == "recipe") {
        const auto fresh = managers::TalismanManager::getNewRandomRecipeTagByRarity(loot->m_ItemRarityId);
        // Checks ownership again before granting, so a recipe that is already owned falls through
        // to the talisman below.
        if (fresh && !managers::TalismanManager::doesOwnRecipe(fresh->id)) {
            // Marked as owned before the dialog opens, and the tag shown is looked up again by id.
            managers::TalismanManager::ownRecipe(fresh->id);
            services.talismanRecipeDialog(managers::TalismanManager::getRecipeTag(fresh->id));
            return true;
        }
        // Every recipe of the rarity is owned: a talisman of it instead.
        const auto any = managers::TalismanManager::getRandomRecipeTagByRarity(loot->m_ItemRarityId);
        // The rarity has no recipe at all, so there is nothing to build a talisman from.
        if (!any)
            return false;
        rewardsTalismanFromRecipe(any->id);
        return true;
    }
    if (kind == "crystal") {
        rt::Log::error(kPlayerRewardsLog, "Don't give loot crystals anymore.  Use loot reward tags.");
        // Crystals arrive as kRewardTypeCrystal through onMiscRewardHandler, so this route refuses
        // them.
        return false;
    }
    return false;
}

// Shared by the talisman branch and the recipe fallback of onLootRewardHandler. The talisman is
// stored with the main player, but the dialog opens even if there is none.
void Player::rewardsTalismanFromRecipe(int32_t recipeId) {
    const auto talisman = managers::TalismanManager::createTalismanDataFromRecipe(recipeId, true);
    if (const auto& main = player())
        main->addTalismanData(talisman);
    PlayerServices::get().talismanDialog(talisman);
}

bool Player::onMiscRewardHandler(const vo::UnclaimedRewardVO& reward) {
    if (!reward.m_RewardTag)
        return false;
    const engine::RewardTag& tag = *reward.m_RewardTag;
    auto& services = PlayerServices::get();
    // May be null. Only the cases that need the main player test it, so the others still work
    // without one.
    const auto& main = player();
    switch (tag.m_Type) {
    case engine::RewardTag::kRewardTypeEgg: {
        // A spawn info that is missing or of another type gives a null pointer, which then leads
        // to a null monster and an unclaimed reward.
        const auto spawn = std::dynamic_pointer_cast<managers::vo::SpawnInfoVO>(tag.m_SpawnInfoVO);
        const auto monster =
            spawn ? managers::MonsterManager::getMonsterTagFromSpawnInfo(*spawn, nullptr, 0) : nullptr;
        if (!monster)
            return false;
        rewardsQueueEgg(monster->id);
        return true;
    }
    case engine::RewardTag::kRewardTypeTile:
        return rewardsPlaceTile(reward);
    case engine::RewardTag::kRewardTypeExpansion:
        // An id below 1 is logged but still counts as handled, so a malformed expansion reward is
        // not offered again.
        if (tag.getId() < 1)
            rt::Log::info(kPlayerRewardsLog, "Could not purchase expansion: reward tag id <= 0");
        else
            services.purchaseExpansion(*this, tag.getId());
        return true;
    case engine::RewardTag::kRewardTypeShield:
        // A shield reward without a duration adds nothing and is still claimed.
        if (tag.m_ShieldTime)
            addShieldTime(rt::num::toInt32(tag.m_ShieldTime->getTotalSeconds()));
        return true;
    case engine::RewardTag::kRewardTypeInstant:
        return rewardsInstantUpgrade(tag);
    case engine::RewardTag::kRewardTypeFill: {
        if (!main)
            return false;
        // The tag's value is a percentage: 25 is passed on as the fraction 0.25.
        const int32_t amount = services.getFillAmount(tag.m_GameVar, tag.getValue() / 100.0);
        // A result of -1 from adjustGameVar leaves the fill reward unclaimed.
        return main->adjustGameVar(tag.m_GameVar, amount, reward.m_Source, rt::Value(reward.m_SourceInfo)) !=
               -1;
    }
    case engine::RewardTag::kRewardTypeTileGroupUpgrade: {
        // For this type the tag's fields take on other meanings: the id is the tile group and the
        // count is the index within it.
        const auto upgrade = engine::TileTag::getTagByGroupAndIndex(tag.getId(), tag.getCount());
        if (!upgrade || !main)
            return false;
        main->upgradeGroup(upgrade);
        return true;
    }
    case engine::RewardTag::kRewardTypeBuildingUpgrade:
        if (!main)
            return false;
        // Only the lowest bit of the tile flags is passed on; the other bits are ignored here.
        main->upgradeBuildings(tag.m_BuildingType, tag.getBuildingUpgradeLevel(),
                               static_cast<uint32_t>(tag.m_TileFlags) & 1u);
        return true;
    case engine::RewardTag::kRewardTypeCrystal:
        return rewardsDeliverCrystal(tag);
    case engine::RewardTag::kRewardTypeRecipe:
        return rewardsGrantRecipe(tag);
    case engine::RewardTag::kRewardTypeTalisman:
        return rewardsGrantTalisman(tag);
    default:
        return false;
    }
}

bool Player::rewardsPlaceTile(const vo::UnclaimedRewardVO& reward) {
    // Dereferenced without a test, because onMiscRewardHandler has already turned away rewards
    // without a tag.
    const engine::RewardTag& tag = *reward.m_RewardTag;
    auto& services = PlayerServices::get();
    const auto definition = engine::TileTag::getTagByID(tag.getId());
    if (!definition) {
        rt::Log::error(kPlayerRewardsLog,
                       "Player.onMiscRewardHandler: no tile with id " + std::to_string(tag.getId()));
        return false;
    }
    std::shared_ptr<engine::IsoVec> position;
    // A position supplied by the source of the reward wins over the automatic search.
    if (reward.m_SourceInfo)
        position = reward.m_SourceInfo->get("pos").as<engine::IsoVec>();
    if (!position) {
        // The search starts at the middle of the stage, in whole pixels, so a width of 1025 gives
        // 512. Without a stage it starts at 0, 0.
        const int32_t halfWidth = Globals::stage ? rt::num::toInt32(Globals::stage->stageWidth() / 2.0) : 0;
        const int32_t halfHeight = Globals::stage ? rt::num::toInt32(Globals::stage->stageHeight() / 2.0) : 0;
        services.calcValidBuildingPlacementIslands(definition);
        position = services.nearestValidBuildingPlacement(definition, halfWidth, halfHeight);
    }
    if (!position) {
        rt::Log::error(kPlayerRewardsLog,
                       "Player.onMiscRewardHandler: no place for tile " + std::to_string(definition->id));
        return false;
    }
    // From here on the tile exists, so every later step returns true. Returning false would leave
    // the reward open and could place a second tile.
    const auto tile = addNewTile(definition, position);
    if (!tile)
        return false;
    if (tile->isABuilding()) {
        // Without the instant flag a new building has to go through its construction job. With the
        // flag the job is skipped.
        if ((tag.m_TileFlags & engine::RewardTag::kRewardTileFlagsInstant) == 0)
            services.scheduleAppointment(tile, kPlayerRewardsConstructionJob, kPlayerRewardsConstructionSlot,
                                         rt::Value::null());
        // The view moves to the building only for the signed-in player, on the home world and with
        // the main HUD present.
        if (isMainPlayer() && services.onHomeWorld() && services.hasMainHud())
            services.mainHudTargetTile(tile);
    }
    const auto& main = player();
    // Group -1 means the tile belongs to no group. The group upgrade follows addNewTile, so the
    // new tile is already in place when it runs.
    if (definition->tileGroup != -1 && main)
        main->upgradeGroupedTiles(definition->tileGroup);
    if (main) {
        auto data = rt::Object::create();
        data->set("id", definition->id);
        // The definition id says what kind of tile was placed, and the luid says which one, so
        // listeners can find this very tile.
        data->set("luid", tile->luid());
        CustomEvent event{std::string(EVENT_TILE_PLACED), rt::Value(data)};
        main->dispatchEvent(event);
    }
    return true;
}

// Only fuel has instant upgrades; anything else is logged and left unclaimed
// rather than raised inside the loot service's dispatch.
bool Player::rewardsInstantUpgrade(const engine::RewardTag& tag) {
    const int32_t value = tag.getValue();
    const std::string missing = "Missing gamevar instant function handler for gamevar: " + tag.m_GameVar;
    switch (tag.m_InstantFunction) {
    case engine::RewardTag::kActionInstantUpgradeSpeed:
        rt::Log::info(kPlayerRewardsLog, "instant speed upgrade " + tag.m_GameVar + " upgrade " +
                                             std::to_string(value) +
                                             " duration: " + std::to_string(tag.getCount()) + " minutes");
        // Checked before anything changes, so a refused reward has no side effect beyond the log.
        if (tag.m_GameVar != "fuel") {
            rt::Log::error(kPlayerRewardsLog, missing);
            return false;
        }
        // The second argument is the duration in minutes, taken from the tag's count. The cap
        // upgrade below has no duration.
        setFuelSpeedUpgrade(value, tag.getCount());
        return true;
    case engine::RewardTag::kActionInstantUpgradeCap:
        rt::Log::info(kPlayerRewardsLog,
                      "instant upgrade cap " + tag.m_GameVar + " upgrade " + std::to_string(value));
        if (tag.m_GameVar != "fuel") {
            rt::Log::error(kPlayerRewardsLog, missing);
            return false;
        }
        setFuelCapUpgrade(value);
        return true;
    case engine::RewardTag::kActionInstantUpgradeGift: {
        rt::Log::info(kPlayerRewardsLog, "instant gift upgrade " + std::to_string(value));
        const auto& main = player();
        // Checked here because the level is stored in the main player's gift record, which may not
        // exist yet.
        if (!main || !main->m_PlayerSaveData || !main->m_PlayerSaveData->m_GiftSaveData) {
            rt::Log::error(kPlayerRewardsLog, "instant gift upgrade: no gift record");
            return false;
        }
        // The value replaces the level and is not added to it. giftSlotCountQueues reads this
        // level to work out how many gifts can be given per day.
        main->m_PlayerSaveData->m_GiftSaveData->setGiftUpgradeLevel(value);
        CustomEvent event{std::string(kUpgradeGiftChange), rt::Value(-1)};
        main->dispatchEvent(event);
        return true;
    }
    default:
        rt::Log::error(kPlayerRewardsLog,
                       "Error: unrecognized instant function enum: " + std::to_string(tag.m_InstantFunction));
        return false;
    }
}

bool Player::rewardsDeliverCrystal(const engine::RewardTag& tag) {
    const auto crystal = std::dynamic_pointer_cast<tracked::CrystalDataVO>(tag.m_CrystalData);
    if (!crystal) {
        rt::Log::error(kPlayerRewardsLog, "Player.onMiscRewardHandler: crystal reward without a crystal");
        return false;
    }
    // The replacement is written into the tag's own crystal, since the cast shares the object and
    // does not copy it. With five element ids the index is drawn from 0 to 4. If there are no ids,
    // the marker stays in place.
    if (crystal->getElementId() == kPlayerRewardsRandomElement) {
        const std::vector<int32_t> ids = managers::ElementManager::getAllIds(false);
        if (!ids.empty())
            crystal->setElementId(ids[static_cast<size_t>(
                engine::MathUtils::randInRangeInt(0, static_cast<int32_t>(ids.size()) - 1))]);
    }
    std::shared_ptr<tracked::CrystalDataVO> shown;
    // A free crystalizer slot comes first. The crystal travels to the job in the options object,
    // and the slot is then read back to see what it really holds.
    if (const auto slot = getFreeCrystalizerAppointment()) {
        auto options = rt::Object::create();
        options->set("crystalData", rt::Value(crystal));
        PlayerServices::get().scheduleAppointment(getTileFromBuildTable(slot->getTileLuid()),
                                                  static_cast<uint32_t>(slot->getType()), slot->getSlot(),
                                                  rt::Value(options));
        shown = slot->getCrystalData();
    }
    // Either no slot was free or the slot ended up without a crystal. In both cases the crystal
    // goes to the queue, so it is not lost.
    if (!shown)
        shown = rewardsQueueCrystal(crystal);
    // The dialog gets the crystal as it was read from the slot or returned by the queue, not the
    // one in the tag.
    PlayerServices::get().newCrystalDialog(shown);
    return true;
}

bool Player::rewardsGrantRecipe(const engine::RewardTag& tag) {
    auto& services = PlayerServices::get();
    const int32_t id = tag.getId();
    const int32_t rarity = tag.getValue();
    // Id -1 asks for a random recipe the player does not own yet, with the tag's value as its
    // rarity. Any other id names one fixed recipe.
    if (id == -1) {
        const auto recipe = managers::TalismanManager::getNewRandomRecipeTagByRarity(rarity);
        if (recipe) {
            services.talismanRecipeDialog(recipe);
            managers::TalismanManager::ownRecipe(recipe->id);
        } else {
            rt::Log::info(kPlayerRewardsLog,
                          "this player has all recipes of rarity id: " + std::to_string(rarity));
        }
        // Claimed even when every recipe of the rarity is already owned. Unlike the loot route in
        // onLootRewardHandler, no talisman is given instead.
        return true;
    }
    // A fixed recipe that is already owned is used up without a dialog or a replacement.
    if (!managers::TalismanManager::doesOwnRecipe(id)) {
        services.talismanRecipeDialog(managers::TalismanManager::getRecipeTag(id));
        managers::TalismanManager::ownRecipe(id);
    }
    return true;
}

bool Player::rewardsGrantTalisman(const engine::RewardTag& tag) {
    std::shared_ptr<tracked::TalismanDataVO> talisman;
    if (tag.m_TalismanData) {
        // A copy of its own, with a new record of the main player's talismans.
        talisman = std::make_shared<tracked::TalismanDataVO>();
        // Copying keeps the tag's talisman separate from the player's, so later changes to one do
        // not reach the other.
        tag.m_TalismanData->copyToSource(*talisman);
        talisman->createSaveData();
    } else if (const auto recipe = managers::TalismanManager::getRandomRecipeTagByRarity(tag.getId())) {
        // Without ready-made data the tag's id is read as a rarity and not as a recipe id.
        talisman = managers::TalismanManager::createTalismanDataFromRecipe(recipe->id, true);
    }
    // Stored through this object, while rewardsTalismanFromRecipe goes through player().
    addTalismanData(talisman);
    if (talisman)
        PlayerServices::get().talismanDialog(talisman);
    // Claimed even if no recipe of the rarity was found. In that case no dialog opens.
    return true;
}

} // namespace game
