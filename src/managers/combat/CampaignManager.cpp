/*
 * Turns the campaign's definition lists into lookups and answers which planets and battles are
 * open, who stands where in a battle and what it pays. loadLocal fills the lists in the shared
 * state and loadFinalize then indexes them, so the hash lookups depend on both having run in that
 * order. Progress is read from and written to CampaignPlayer, where -1 stands for a battle never
 * fought, 0 for one without a star, and higher values are star bits. endBattleCallback compares
 * new bits with recorded ones, collects the rewards and stores the merged rating, which the
 * unlocking checks read later.
 */
#include "managers/combat/CampaignManager.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/BattleBackgroundVO.h"
#include "engine/defs/BattleFormationTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "engine/util/Utils.h"
#include "generated/io2/CampaignPlanetProgressSaveData.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/combat/vo/CampaignManagerSettingsVO.h"
#include "managers/session/StatsManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <string>

namespace managers {

namespace {

constexpr std::string_view kCampaignManagerLog = "CampaignManager";

// The key serves twice: it finds the raw data and is handed on, with the catalogue name, to the
// code that builds the typed list.
template <typename T> engine::DefsList<T> campaignManagerList(std::string_view key) {
    return engine::DefsList<T>::of(engine::DefsCatalogueSupport::dataValue(key), key,
                                   CampaignManager::kCatalogueName);
}

// The entries of an int list field (null reads as none).
std::vector<int32_t> campaignManagerInts(const rt::Value& field) {
    std::vector<int32_t> result;
    for (double value : engine::TagListFields::numbers(field))
        result.push_back(rt::num::toInt32(value));
    return result;
}

// Clones the definition because callers go on to change what they get: giveVictoryAwards writes
// the star number into it. Without the copy that mark would land in the shared definition. A null
// definition gives null, so callers test the result before adding it.
CampaignManager::RewardPtr campaignManagerRewardCopy(const rt::ObjectPtr& reward) {
    if (!reward)
        return nullptr;
    return engine::Utils::clone(rt::Value(reward)).as<engine::RewardTag>();
}

} // namespace

// ---- life cycle -------------------------------------------------------------

void CampaignManager::loadLocal() {
    // Only the lists are filled here. The hashes are built in loadFinalize, so a lookup by id does
    // not find these entries until that has run.
    auto& current = state();
    current.m_PlanetTags = campaignManagerList<engine::CampaignPlanetTag>(kDataKeyPlanets);
    current.m_FormationTags = campaignManagerList<engine::BattleFormationTag>(kDataKeyFormations);
    current.tags = campaignManagerList<engine::CampaignBattleTag>(kDataKey);
    current.m_BattleBackgrounds = campaignManagerList<engine::BattleBackgroundVO>(kDataKeyBackgrounds);
    current.m_CampaignManagerSettings = campaignManagerList<vo::CampaignManagerSettingsVO>(kDataKeySettings);
}

// Builds the id and name indexes, skipping null entries. Where two entries share an id or a name,
// the later one in the list takes the hash slot. The backgrounds must be indexed before the last
// loop, which looks up each battle's background in that hash.
void CampaignManager::loadFinalize() {
    auto& current = state();
    for (const PlanetPtr& planet : current.m_PlanetTags) {
        if (!planet)
            continue;
        current.m_PlanetTagNameHash[planet->name] = planet;
        current.m_PlanetTagHash[planet->id] = planet;
    }
    for (const FormationPtr& formation : current.m_FormationTags) {
        if (formation)
            current.m_FormationHash[formation->id] = formation;
    }
    for (const RecordPtr& battle : current.tags) {
        if (!battle)
            continue;
        current.m_BattleTagNameHash[battle->name] = battle;
        current.m_BattleTagHash[battle->id] = battle;
    }
    for (const BackgroundPtr& background : current.m_BattleBackgrounds) {
        if (background)
            current.m_BattleBackgroundHash[background->m_Id] = background;
    }
    // A battle naming a background that does not exist shows the default
    // one rather than stopping start-up.
    for (const RecordPtr& battle : current.tags) {
        // An id below 1 means the battle names no background; its m_BattleBackground is then left
        // as it is and nothing is logged.
        if (!battle || battle->m_BattleBackgroundId < 1)
            continue;
        auto found = current.m_BattleBackgroundHash.find(battle->m_BattleBackgroundId);
        if (found == current.m_BattleBackgroundHash.end()) {
            rt::Log::error(kCampaignManagerLog,
                           "battle " + std::to_string(battle->id) + " names background " +
                               std::to_string(battle->m_BattleBackgroundId) +
                               ", which does not exist; using " + std::to_string(s_DefaultBackgroundId));
            // The search is repeated with the default id, so found may still be the end iterator
            // when that background is absent too. The check below then leaves the battle without a
            // file rather than dereferencing it.
            found = current.m_BattleBackgroundHash.find(s_DefaultBackgroundId);
        }
        if (found != current.m_BattleBackgroundHash.end() && found->second)
            battle->m_BattleBackground = found->second->m_FilenameTagVO;
    }
    // The map's space picture (some 20 MB with its texture) is made when a map first shows it.
}

// Each text field is replaced in place by its localized form, so the original value is gone
// afterwards and a second run would feed display text back into localize. The name indexes are
// keyed by the name field, which is not touched here, and so stay valid.
void CampaignManager::localizeTags() {
    auto& current = state();
    for (const PlanetPtr& planet : current.m_PlanetTags) {
        if (planet)
            planet->m_LocName = localize(planet->m_LocName);
    }
    for (const RecordPtr& battle : current.tags) {
        if (!battle)
            continue;
        battle->m_LocName = localize(battle->m_LocName);
        battle->m_NpcBattleGreeting = localize(battle->m_NpcBattleGreeting);
        battle->m_NpcBattleDefeated = localize(battle->m_NpcBattleDefeated);
        battle->m_NpcBattleVictory = localize(battle->m_NpcBattleVictory);
        battle->m_NpcName = localize(battle->m_NpcName);
    }
}

// ---- lookups ----------------------------------------------------------------

CampaignManager::RecordPtr CampaignManager::getBattleTagById(int32_t id) {
    // Uses find rather than operator[], which would insert a null entry for each unknown id asked
    // for and does not compile on a const map.
    const auto& hash = state().m_BattleTagHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

CampaignManager::FormationPtr CampaignManager::getFormationTagById(int32_t id) {
    const auto& hash = state().m_FormationHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

CampaignManager::PlanetPtr CampaignManager::getCampaignPlanetTagById(int32_t id) {
    const auto& hash = state().m_PlanetTagHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

// Scans the list instead of the hash, so it needs only loadLocal. If two backgrounds share an id
// this returns the first, while the hash keeps the last.
CampaignManager::BackgroundPtr CampaignManager::getBattleBackground(int32_t id) {
    for (const BackgroundPtr& background : state().m_BattleBackgrounds) {
        if (background && background->m_Id == id)
            return background;
    }
    return nullptr;
}

CampaignManager::SettingsPtr CampaignManager::getSettingsByName(std::string_view name) {
    for (const SettingsPtr& settings : state().m_CampaignManagerSettings) {
        if (settings && settings->m_Name == name)
            return settings;
    }
    return nullptr;
}

// Three cases end at the default background: no settings entry named "main", an id below 1 in it,
// and an id that no background has. The result is null only if the default background is absent as
// well, so callers still have to check it.
CampaignManager::BackgroundPtr CampaignManager::getSettingsBackground(bool pvp) {
    BackgroundPtr background;
    if (const SettingsPtr settings = getSettingsByName(kDefaultSettingsName)) {
        const int32_t id = pvp ? settings->m_PvpBackgroundId : settings->m_DefaultBackgroundId;
        if (id >= 1)
            background = getBattleBackground(id);
    }
    return background ? background : getBattleBackground(s_DefaultBackgroundId);
}

CampaignManager::BackgroundPtr CampaignManager::getPvpBattleBackground() {
    return getSettingsBackground(true);
}

CampaignManager::BackgroundPtr CampaignManager::getDefaultBattleBackground() {
    return getSettingsBackground(false);
}

// Searches by m_BattleIndex, which is a different number from the battle's id. No index exists for
// it, so the whole list may be walked; the first match wins.
CampaignManager::RecordPtr CampaignManager::getBattleByIndex(int32_t index) {
    for (const RecordPtr& battle : tags()) {
        if (battle && battle->m_BattleIndex == index)
            return battle;
    }
    return nullptr;
}

// Battles hold no link back to their planet here, so each planet's id list is converted and
// searched in turn. That makes a call cost more than a hash lookup. A battle listed by two planets
// belongs to the first one.
CampaignManager::PlanetPtr CampaignManager::getPlanetFromBattle(int32_t battleId) {
    for (const PlanetPtr& planet : state().m_PlanetTags) {
        if (!planet)
            continue;
        const std::vector<int32_t> battleIds = campaignManagerInts(planet->m_BattleIds);
        if (std::find(battleIds.begin(), battleIds.end(), battleId) != battleIds.end())
            return planet;
    }
    return nullptr;
}

// ---- drop rules -------------------------------------------------------------

double CampaignManager::getBonusRuneDropRate(const engine::CampaignBattleTag& battle) {
    CampaignPlayer* player = CampaignPlayer::current();
    const int32_t won = player ? player->getTotalCampaignBattlesWon() : 0;
    // Counts how far the player is past this battle, the battle itself included. With 12 battles
    // won and index 10 it is 12 - (10 - 1) = 3; with 5 won it is -4, which the clamp below lifts
    // to 0 for a positive rate. Without a player the wins count as 0.
    const int32_t past =
        rt::num::toInt32(static_cast<double>(won) - (static_cast<double>(battle.m_BattleIndex) - 1));
    return engine::MathUtils::clamp(past * game::Macro::getVal("battleDynamicLootOldBattleBonusRune"), 0,
                                    game::Macro::getVal("battleDynamicLootOldBattleBonusRuneCap"));
}

int32_t CampaignManager::getEggLootId(const vo::SpawnInfoVO& spawnInfoVO) {
    CampaignLootLookups& loot = CampaignLootLookups::current();
    // A spawn type of 0 identifies the egg by its monster; other types have it looked up by rarity
    // and element. Both lookups signal "no egg" with a negative id, which the return line replaces
    // by the default egg.
    const int32_t id = spawnInfoVO.m_SpawnType != 0
                           ? loot.getEggIdByRarityAndElement(spawnInfoVO.m_RarityId, spawnInfoVO.m_ElementId)
                           : loot.getEggIdByMonsterId(spawnInfoVO.m_MonsterId);
    return id < 0 ? kDefaultEggLootId : id;
}

// ---- unlocking --------------------------------------------------------------

bool CampaignManager::isUnlocked(CampaignPlayer& player, const engine::CampaignPlanetTag& campaignPlanetTag) {
    if (state().s_DebugAllowAllCampaignBattle)
        return true;
    // The star total is checked first as a cheap gate; meeting it is not enough, since the
    // required planets below must be finished too.
    if (player.getTotalStarRating() < campaignPlanetTag.m_StarRequirement)
        return false;
    for (int32_t requiredId : campaignManagerInts(campaignPlanetTag.m_PlanetRequirements)) {
        const auto record = player.getPlanetProgressSaveData(requiredId);
        // No progress record means the player has nothing recorded on the required planet, so it
        // cannot be finished.
        if (!record)
            return false;
        const PlanetPtr required = getCampaignPlanetTagById(requiredId);
        if (!required) {
            // A requirement nothing can meet keeps the planet closed.
            rt::Log::error(kCampaignManagerLog, "planet " + std::to_string(campaignPlanetTag.id) +
                                                    " requires planet " + std::to_string(requiredId) +
                                                    ", which does not exist");
            return false;
        }
        for (int32_t battleId : campaignManagerInts(required->m_BattleIds)) {
            // Each battle of the required planet needs at least one star. The test is below 1 so
            // that both -1 (never fought) and 0 (only lost) keep the planet closed. Ids of 0 or
            // less in the list are passed over.
            if (battleId > 0 && player.getCampaignProgressSaveDataStarRating(record.get(), battleId) < 1)
                return false;
        }
    }
    return true;
}

// Battles open one after another in the order of the planet's id list. This looks only at the
// battle's place on its planet; whether the planet itself is open is for isUnlocked to answer, so
// a caller that needs both must ask both.
bool CampaignManager::isBattleUnlocked(const engine::CampaignPlanetTag& campaignPlanetTag,
                                       const engine::CampaignBattleTag& battleTag) {
    if (state().s_DebugAllowAllCampaignBattle)
        return true;
    const std::vector<int32_t> battleIds = campaignManagerInts(campaignPlanetTag.m_BattleIds);
    // The first battle has no predecessor, so it is open before any progress record exists and
    // even without a current player.
    if (!battleIds.empty() && battleIds.front() == battleTag.id)
        return true;
    CampaignPlayer* player = CampaignPlayer::current();
    if (!player)
        return false;
    const auto record = player->getPlanetProgressSaveData(campaignPlanetTag.id);
    if (!record)
        return false;
    // Fought before (a defeat records 0): stays open.
    if (player->getCampaignProgressSaveDataStarRating(record.get(), battleTag.id) != -1)
        return true;
    // Walks the list up to the wanted battle and stops at the first earlier one without a star.
    // For ids 10, 11, 12 and a question about 12, both 10 and 11 need a rating above 0. A battle
    // that is not in the list falls out of the loop and counts as closed.
    for (int32_t battleId : battleIds) {
        if (battleId == battleTag.id)
            return true;
        if (player->getCampaignProgressSaveDataStarRating(record.get(), battleId) <= 0)
            return false;
    }
    return false;
}

void CampaignManager::debugUnlockPrerequisitePlanet(const engine::CampaignPlanetTag& campaignPlanetTag) {
    CampaignPlayer* player = CampaignPlayer::current();
    if (!player)
        return;
    for (int32_t requiredId : campaignManagerInts(campaignPlanetTag.m_PlanetRequirements)) {
        const PlanetPtr required = getCampaignPlanetTagById(requiredId);
        if (!required)
            continue;
        // The record is added only when there is none, so progress already held for the planet is
        // kept, and it exists before the ratings are written.
        if (!player->getPlanetProgressSaveData(requiredId))
            player->addPlanetProgressSaveData(requiredId);
        for (int32_t battleId : campaignManagerInts(required->m_BattleIds)) {
            if (battleId <= 0)
                continue;
            if (const RecordPtr battle = getBattleTagById(battleId))
                player->setCampaignProgress(*required, *battle, 7);
        }
        // Goes on to what the required planet itself requires. If A requires B and B requires C, a
        // call for A rates the battles of B and then of C; A's own battles are not rated.
        debugUnlockPrerequisitePlanet(*required);
    }
}

// ---- enemy teams ------------------------------------------------------------

CampaignManager::MonsterList CampaignManager::positionMonsters(const MonsterList& monsters,
                                                               const engine::BattleFormationTag* formation) {
    MonsterList result(kPositionCount);
    // Declared outside the if because formation is a raw pointer that may point into it; the
    // shared pointer has to live until the last use of formation at the end of the loop.
    FormationPtr fallback;
    // A missing formation is reported only when there is a monster to place, so an empty line-up
    // passes quietly and returns six empty positions.
    if (!formation &&
        std::any_of(monsters.begin(), monsters.end(), [](const MonsterPtr& m) { return m != nullptr; })) {
        rt::Log::error(kCampaignManagerLog,
                       "a line-up without formation stands in formation " +
                           std::to_string(engine::BattleFormationTag::kDefaultFormation));
        fallback = getFormationTagById(engine::BattleFormationTag::kDefaultFormation);
        formation = fallback.get();
    }
    // If even the default formation cannot be found, the fixed table places entry 0 at position 0,
    // entry 1 at position 1 and so on, so the line-up still appears.
    const std::vector<int32_t> positions =
        formation ? campaignManagerInts(formation->m_Positions)
                  : std::vector<int32_t>(std::begin(kPositions), std::end(kPositions));
    for (size_t i = 0; i < monsters.size(); ++i) {
        if (!monsters[i])
            continue;
        // The entry's index selects its position: with positions 2, 0, 4 the first monster stands
        // at 2, the second at 0 and the third at 4. Null entries still use up their index, so the
        // others do not shift. An entry beyond the end of the list gets -1 and is reported below.
        const int32_t position = i < positions.size() ? positions[i] : -1;
        if (position < 0 || position >= kPositionCount) {
            rt::Log::error(kCampaignManagerLog, "formation " +
                                                    std::to_string(formation ? formation->id : -1) +
                                                    " has no position 0-5 for entry " + std::to_string(i) +
                                                    "; the monster is left out");
            continue;
        }
        // The range check above keeps this index inside the six slots. If a formation repeats a
        // position, the later monster takes the place of the earlier one.
        result[static_cast<size_t>(position)] = monsters[i];
    }
    return result;
}

CampaignManager::MonsterList CampaignManager::createMonstersFromBattleTag(const engine::BattleTag& battleTag,
                                                                          const CreaturePlayer* player,
                                                                          engine::Rand* rand,
                                                                          bool loadAnims) {
    std::vector<std::shared_ptr<vo::SpawnInfoVO>> spawnInfos;
    for (const auto& spawnInfo : engine::TagListFields::records<vo::SpawnInfoVO>(
             battleTag.m_SpawnInfo, "m_SpawnInfo", kCampaignManagerLog))
        spawnInfos.push_back(spawnInfo);
    const MonsterList monsters =
        MonsterManager::createMonstersFromSpawnInfos(spawnInfos, player, rand, loadAnims);
    const FormationPtr formation = getFormationTagById(battleTag.m_FormationId);
    // The formation may be null here when the id is unknown; positionMonsters deals with that. The
    // local shared pointer keeps the formation alive during the call.
    return positionMonsters(monsters, formation.get());
}

CampaignManager::MonsterList
CampaignManager::createMonstersFromCampaignBattleTag(const engine::CampaignBattleTag& battleTag,
                                                     const CreaturePlayer* player, bool loadAnims) {
    // Null is passed as the generator, so callers of this variant cannot choose their own random
    // sequence. The result has six slots with possible nulls, which applySecondSkins skips.
    MonsterList monsters = createMonstersFromBattleTag(battleTag, player, nullptr, loadAnims);
    if (battleTag.m_IsBossBattle)
        applySecondSkins(monsters);
    return monsters;
}

void CampaignManager::applySecondSkins(const MonsterList& monsters) {
    // The list is const but the monsters it points to are not, so the skins change on the caller's
    // own objects.
    for (const MonsterPtr& monster : monsters) {
        if (!monster || !monster->tag() || !monster->tag()->m_Skins ||
            monster->tag()->m_Skins->items().size() < 2)
            continue;
        if (const auto skin = monster->tag()->getSkin(1))
            monster->setSkinId(skin->m_Id);
    }
}

// ---- battle end -------------------------------------------------------------

CampaignManager::RewardList
CampaignManager::endBattleCallback(bool isVictory, const MonsterList&, uint32_t starRating,
                                   const engine::CampaignPlanetTag& campaignPlanetTag,
                                   const engine::CampaignBattleTag& battleTag) {
    CampaignPlayer* player = CampaignPlayer::current();
    if (!player) {
        rt::Log::error(kCampaignManagerLog, "a campaign battle ended without a main player");
        return std::nullopt;
    }
    int32_t old = player->getCampaignProgressStarRating(campaignPlanetTag, battleTag);
    // A battle never fought must count as no stars. Left at -1, the cast below would set all bits:
    // no star would look new, no star reward would be paid, and the merged rating would be stored
    // with every bit set.
    if (old == -1)
        old = 0;
    const uint32_t oldStars = static_cast<uint32_t>(old);
    RewardList rewards;
    if (isVictory) {
        // Masks out the stars already held. With 1 recorded and 3 earned now, 3 & ~1 leaves 2, so
        // only the second star's reward is paid.
        rewards = giveVictoryAwards(starRating & ~oldStars, battleTag);
        rewards = giveRandomReward(battleTag, std::move(rewards));
        // An old rating of 0 covers a boss never fought and one only lost so far, so the event is
        // not sent again once a star has been recorded.
        if (old == 0 && battleTag.m_IsBossBattle) {
            auto params = rt::Object::create();
            params->set("funnel", rt::Value("completed"));
            params->set("planetId", rt::Value(campaignPlanetTag.id));
            StatsManager::event("campaignPlanetProgress", params);
        }
    }
    // Runs after a defeat too: the first loss turns -1 into 0, which isBattleUnlocked reads as
    // "fought before". The OR keeps earlier stars, so 4 recorded and 1 earned gives 5.
    player->setCampaignProgress(campaignPlanetTag, battleTag, oldStars | starRating);
    return rewards;
}

CampaignManager::RewardList CampaignManager::giveVictoryAwards(uint32_t newStars,
                                                               const engine::CampaignBattleTag& battleTag) {
    if (newStars == 0)
        return std::nullopt;
    // From here on the result is a list, even if it stays empty because the earned stars have no
    // reward defined. Null is kept for the case of no new stars.
    std::vector<RewardPtr> rewards;
    const rt::ObjectPtr* starRewards[] = {&battleTag.m_FirstStarReward, &battleTag.m_SecondStarReward,
                                          &battleTag.m_ThirdStarReward};
    for (int32_t star = 0; star < 3; ++star) {
        // Star 0 is bit 1, star 1 is bit 2 and star 2 is bit 4. A value of 5 therefore pays the
        // first and third rewards; higher bits are ignored.
        if ((newStars & (1u << star)) == 0)
            continue;
        if (RewardPtr reward = campaignManagerRewardCopy(*starRewards[star])) {
            reward->setStarReward(star);
            rewards.push_back(std::move(reward));
        }
    }
    return rewards;
}

CampaignManager::RewardList CampaignManager::giveRandomReward(const engine::CampaignBattleTag& battleTag,
                                                              RewardList rewards) {
    const auto candidates = engine::TagListFields::records<engine::RewardTag>(
        battleTag.m_Rewards, "m_Rewards", kCampaignManagerLog);
    if (candidates.empty())
        return rewards;
    const double draw = engine::MathUtils::random();
    // The chance is a fraction compared with the draw: at 0.25, draws up to 0.25 pay. Written as a
    // negated comparison, it also gives no reward when the probability is not a number.
    if (!(battleTag.m_RewardProbability >= draw))
        return rewards;
    const int32_t index = engine::MathUtils::randInRangeInt(0, static_cast<int32_t>(candidates.size()) - 1);
    RewardPtr reward = campaignManagerRewardCopy(candidates[static_cast<size_t>(index)]);
    if (!reward)
        return rewards;
    // The list is null when no new star was earned, as when a battle is won again. It has to be
    // created before the push, because accessing an empty optional is undefined.
    if (!rewards)
        rewards.emplace();
    rewards->push_back(std::move(reward));
    return rewards;
}

} // namespace managers
