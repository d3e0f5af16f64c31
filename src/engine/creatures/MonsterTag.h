#pragma once

#include "engine/objects/MobyTag.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine::vo {
class MonsterEvoVO;
}
namespace managers::vo {
class ElementVO;
class MonsterRarityTagVO;
} // namespace managers::vo

namespace engine {

class MonsterSkinTag;

// The definition of a beast: element, rarity, skills, skins, evolution
// stages and its own production and slot overrides. Its art comes from its
// skins, so its tileCoords and filenames stay null unless the data sets them.
class MonsterTag : public MobyTag {
    RT_DECLARE_CLASS(MonsterTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.MonsterTag";

    static constexpr double DEFAULT_AGGRO_RADIUS = 3.5;
    static constexpr double DEFAULT_SECONDARY_AGGRO_RADIUS = 5.5;
    static constexpr int32_t DEFAULT_CATCH_RATE = 200;
    static constexpr int32_t DEFAULT_WEIGHT = 10;
    static constexpr double DEFAULT_HEIGHT = 1.5;
    static constexpr std::array<int32_t, 6> STARTER_PET_IDS = {21, 484, 239, 534, 105, 66};
    static constexpr std::array<std::string_view, 6> STARTER_PET_TYPES = {"flame", "flora", "aquatic",
                                                                          "snow",  "terra", "lightning"};
    static constexpr int32_t kHudFilenameIndexPortrait = 0;
    static constexpr int32_t kHudFilenameIndexFullBody = 1;
    // A variable: tests and tools start pets elsewhere.
    static inline int32_t kStartPetLevel = 1;

    MonsterTag();

    // ---- identity ----
    bool isStarterPet() const;
    int32_t getRarityId() const { return rarityId; }
    int32_t getElementId() const { return elementId; }
    // The rarity and element records of the catalogues; null when unknown.
    std::shared_ptr<managers::vo::MonsterRarityTagVO> rarity() const;
    std::shared_ptr<managers::vo::ElementVO> element() const;
    // A running special event's override when it is a non-zero whole number,
    // else m_BreedingScarcity.
    double getBreedingScarcity() const;
    // Whether the rarity allows breeding (false for an unknown rarity).
    bool canBreed() const;
    // The rarity's sell price (0 for an unknown rarity).
    int32_t calcSellValue() const;
    // By the m_Name of the first stage, in code units: -1, 0 or 1.
    static int32_t compareByName(const MonsterTag& tag0, const MonsterTag& tag1);
    static double getCollectionDropChanceByType(int32_t) { return 0; }

    // ---- stats ----
    // Speed (2) as stored; health (3) from the rarity order alone; the others
    // scaled to the level. 0 past the end of statCoeffs.
    double getStatFromLevel(int32_t statIndex, int32_t level) const;
    // The mean of the four base stats, rounded half up.
    double getAvgBaseStat() const;

    // ---- production and slots (own values; negative: the rarity's apply) ----
    int32_t lunarProductionPerHourBase() const;
    void setLunarProductionPerHourBase(int32_t value) { m_LunarProductionPerHour = value; }
    int32_t spaceShipSlots() const;
    void setSpaceShipSlots(int32_t value) { m_SpaceShipSlots = value; }
    // The hourly increment when rising from a level: the first per-level row
    // above it, else the rarity's flat increment.
    int32_t getLunarIncAtLevel(int32_t level) const;
    // The base plus every increment from level 1 up to the level.
    int32_t calcLunarProductionPerHourForLevel(int32_t level) const;

    // ---- levelling and evolution costs (lunar, multiples of 20) ----
    // The stages' shares of the levelling budget (NaN shares skipped).
    double monsterTotalEvolutionCostPercent() const;
    double monsterTotalLevelCostPercent() const;
    int32_t monsterLevelCost(int32_t level) const;
    // 0 for a stage without a share; a RangeError past the last stage.
    int32_t monsterEvoCost(int32_t evo) const;
    // Levels startLevel to endLevel - 1.
    int32_t monsterTotalLevelCost(int32_t startLevel = 1, int32_t endLevel = 25) const;
    // The stages from the one at startLevel to the last.
    int32_t monsterTotalEvoCost(int32_t startLevel) const;

    // ---- stages ----
    // The first stage whose m_MaxLevel reaches level; the stage count when none does.
    int32_t getEvoIndexAtLevel(int32_t level) const;
    // Raises a RangeError above the last stage's m_MaxLevel.
    std::shared_ptr<vo::MonsterEvoVO> getEvoAtLevel(int32_t level) const;

    // ---- skins and their art ----
    // The position of skinId in m_Skins, 0 when absent.
    int32_t getSkinIndex(int32_t skinId) const;
    // The skin at a position of m_Skins (null when the catalogue lacks it);
    // raises a RangeError past the end.
    std::shared_ptr<MonsterSkinTag> getSkin(int32_t skinIndex) const;
    std::string getFilename(std::string_view anim = {}, int32_t rotation = 0) const override;
    std::string getFilenameForEvo(std::string_view anim = {}, int32_t rotation = 0, int32_t evo = 0,
                                  int32_t skinIndex = 0) const;
    std::string getHudFilename(std::string_view anim = {}, int32_t rotation = 0) const;
    // The reader "getHudFilename" of the art's bindings: the first interface
    // file, "" when the species has none (a redraw must not fail on it).
    std::string hudFilenameReader() const;
    std::string getHudFilenameForEvo(std::string_view anim = {}, int32_t rotation = 0, int32_t evo = 0,
                                     int32_t skinIndex = 0) const;
    // "" when the stage has fewer interface files.
    std::string getHudFilenameIndexForEvo(int32_t index = 0, int32_t evo = 0, int32_t skinIndex = 0) const;
    std::string getHudFilenamePortrait(int32_t evo = 0, int32_t skinIndex = 0) const {
        return getHudFilenameIndexForEvo(kHudFilenameIndexPortrait, evo, skinIndex);
    }
    std::string getHudFilenameFullBody(int32_t evo = 0, int32_t skinIndex = 0) const {
        return getHudFilenameIndexForEvo(kHudFilenameIndexFullBody, evo, skinIndex);
    }

    int32_t elementId = 0;
    int32_t rarityId = 0;
    // -1 (MonsterManager::kBreedingScarcityInfinite) for a beast that cannot be bred.
    double m_BreedingScarcity = rt::num::kNaN;
    int32_t m_LunarProductionPerHour = -1;
    int32_t m_SpaceShipSlots = 0;
    // A loot table id (a whole number).
    double lootTable = 0;
    double collRadius = 0.35;
    std::string descTag;
    std::string description;
    bool isLive = false;
    bool viewedInBeastJournal = false;
    // MonsterSkillVO ids.
    std::shared_ptr<rt::Vector<int32_t>> m_Skills;
    // MonsterSkinTag ids; a position is a skin index, 0 the default skin.
    std::shared_ptr<rt::Vector<int32_t>> m_Skins;
    // Of MonsterEvoVO, first stage first.
    std::shared_ptr<rt::VectorObject> m_Evos;

private:
    std::shared_ptr<rt::VectorObject> skinEvoFiles(int32_t evo, int32_t skinIndex, bool isHud) const;
};

} // namespace engine
