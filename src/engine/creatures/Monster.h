#pragma once

#include "engine/iso/IsoVec.h"
#include "engine/objects/Moby.h"
#include "rt/Forward.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace managers::vo {
class MonsterModShape;
class SpawnInfoVO;
} // namespace managers::vo
namespace game::tracked {
class CrystalDataVO;
class TalismanDataVO;
} // namespace game::tracked

namespace engine {

class MonsterTag;
namespace vo {
class MonsterEvoVO;
class MonsterSkillVO;
} // namespace vo

// One beast of a species: its level, evolution stage, skin, echelon, crystal
// enhancement, the stat increments gained from crystals and from fusion, the
// skill options chosen at each stage and an equipped talisman, with the
// stats and skills that follow from them. Wild beasts, battle line-ups and
// beasts rebuilt from their plain object are Monsters; the player's own are
// Pets, which store what changes.
//
// Stat indices: 0 attack, 1 defense, 2 speed, 3 health.
class Monster : public Moby {
public:
    using SkillPtr = std::shared_ptr<vo::MonsterSkillVO>;
    using SkillList = std::vector<SkillPtr>;
    using TalismanPtr = std::shared_ptr<game::tracked::TalismanDataVO>;

    static constexpr int32_t GENDER_FEMALE = 1;
    static constexpr int32_t GENDER_MALE = 2;

    static constexpr int32_t ACTION_IDLE = 0;
    static constexpr int32_t ACTION_WALK = 1;
    static constexpr int32_t ACTION_ATTACK = 2;
    static constexpr int32_t ACTION_HIT = 3;
    static constexpr int32_t ACTION_DEATH = 4;
    static constexpr int32_t ACTION_WAIT = 5;
    static constexpr int32_t ACTION_AGGRO = 6;
    static constexpr int32_t ACTION_GO_HOME = 7;
    static constexpr int32_t ANIM_IDLE = 0;
    static constexpr int32_t ANIM_WALK = 1;
    static constexpr int32_t ANIM_ATTACK = 2;
    static constexpr int32_t ANIM_HIT = 3;
    static constexpr int32_t ANIM_DEATH = 4;
    static constexpr int32_t IDLE_SUBSTATE_MEANDER = 0;

    static constexpr int32_t MAX_LEVEL = 25;
    static constexpr int32_t MAX_EVOLUTION_STAGE = 2;
    static constexpr int32_t MAX_ABILITIES = 8;
    static constexpr int32_t STARTING_MAX_ABILITIES = 4;
    static constexpr int32_t kEchelonMax = 3;
    static constexpr int32_t kCrystalLevelTiers = 5;
    static constexpr int32_t kCrystalLevelTiersSize = 5;
    static constexpr double kFuseCostLunarPerStatPoint = 35;
    static constexpr double MAX_ACTION_TIME_INTERVAL_IN_SECS = 0.2;

    static constexpr std::string_view kEvolutionSkillOptionNone = "";
    static constexpr std::string_view kEvolutionSkillOptionA = "a";
    static constexpr std::string_view kEvolutionSkillOptionB = "b";
    static constexpr std::string_view kSkillOptionA = kEvolutionSkillOptionA;
    static constexpr std::string_view kSkillOptionB = kEvolutionSkillOptionB;

    // Options (a dynamic record or null): "waitForAnims" (true: no art is
    // loaded until finishWaitingForAnims) and "noAnims" (true: never any art).
    // The level is kept within 1..25. A null tag raises a TypeError ("Null
    // mobyTag."). Gender and the first cooldown (1 to 2 s) are drawn from the
    // general random source.
    Monster(std::shared_ptr<MonsterTag> tag, int32_t level, const rt::Value& options);
    virtual ~Monster();
    Monster(const Monster&) = delete;
    Monster& operator=(const Monster&) = delete;

    // ---- identity ----
    const std::shared_ptr<MonsterTag>& tag() const { return m_Tag; }
    int32_t id() const;
    int32_t getElementId() const;
    bool isElement(int32_t elementId) const { return elementId == getElementId(); }
    // The name of the species' rarity ("" when the catalogue has none).
    std::string getRarityName() const;
    // Below zero when a's rarity comes earlier in the rarity order.
    static int32_t compareByRarity(const Monster& a, const Monster& b);
    int32_t gender() const { return m_Gender; }
    void setGender(int32_t gender) { m_Gender = gender; }

    // ---- level ----
    int32_t level() const { return m_Level; }
    // Kept within 1..25.
    virtual void setLevel(int32_t level);
    // One up, but not past the current stage's highest level.
    virtual void incLevel();
    // level + 1, at most 25.
    int32_t getNextLevel() const;

    // ---- stats ----
    // The species' value at this level (speed as is, health by rarity).
    virtual double getBaseStat(int32_t stat) const;
    // The base scaled by the passive skills' stat boosts (unless
    // withoutSkillBonus), plus the crystal, fusion and talisman increments.
    virtual double getStat(int32_t stat, bool withoutSkillBonus = false) const;
    double attack() const { return getStat(0); }
    double defense() const { return getStat(1); }
    double speed() const { return getStat(2); }
    double maxHealth() const { return getStat(3); }
    // The same rounded half up.
    int32_t attacki() const;
    int32_t defensei() const;
    int32_t speedi() const;
    int32_t maxHealthi() const;
    // Seconds between attacks (80 / speed; infinite at speed 0).
    double speedAsTime() const;
    // MonsterManager::calculateMonsterPowerFromMonster of this beast.
    double power() const;
    double dps() const { return power(); }
    // The stat with the highest value; ties and all-zero go to the lower index.
    int32_t getHighestStat() const;
    // The four stat indices from the lowest stat to the highest (stable).
    std::vector<int32_t> getStatOrder() const;
    // Half of the boost (rounded down) to attack's crystal increment, the rest to defense's.
    void addCampaignStatBoost(int32_t boost);
    // The crystal increments by stat index.
    const std::array<int32_t, 4>& crystalStatIncrease() const { return m_CrystalStats; }

    // Damage multipliers by attack type; 1 until the creature's effects apply.
    virtual double getAttackMultiplierByType(int32_t attackType) const;
    virtual double getDefenseMultiplierByType(int32_t attackType) const;

    // ---- evolution ----
    int32_t getEvolutionStage() const { return m_EvolutionStage; }
    // Stored as given (readers of outside data bound it themselves).
    virtual void setEvolutionStage(int32_t stage);
    // -1: the current stage; null past the species' stages.
    std::shared_ptr<vo::MonsterEvoVO> getEvolution(int32_t stage) const;
    int32_t getMaxEvolutionStage() const;
    // The current stage's highest level; 25 in the last stage.
    int32_t getMaxLevelForEvolutionStage() const;
    // Below the last stage and at (or past) the stage's highest level.
    virtual bool mustEvolve() const;
    virtual bool canEvolve() const;
    // To the next stage, unless at the last.
    virtual void doEvolution();

    // ---- skill options and skills ----
    // "" when none was chosen for the stage.
    std::string getEvolutionSkillOption(int32_t stage) const;
    // "", "a" or "b" (anything else is ignored); stages before it that have
    // none get "". Rebuilds the skills.
    virtual void setEvolutionSkillOption(int32_t stage, std::string_view option);
    // By stage; empty while none was set.
    const std::vector<std::string>& evolutionSkillOptions() const { return m_EvolutionSkillOptions; }
    // Stage >= 0: that stage alone; negative: every stage up to the current.
    // Whether one of them has no option while offering both.
    bool hasUndeterminedEvolutionSkillOption(int32_t stage) const;
    // The species' skills and those of the chosen options; null when none.
    const std::optional<SkillList>& getSkills() const { return m_Skills; }
    // The skills in effect: groups expanded, the talisman's added.
    const std::optional<SkillList>& getFlattenedSkills() const { return m_FlattenedSkills; }
    // The skills in effect with that trigger; null when none.
    std::optional<SkillList> getSkillsByTriggerType(std::string_view triggerType) const;
    // The passive skills' "stat boost" values for the stat, summed.
    double getBonusStatFromSkills(int32_t stat) const;
    // The shape of the first passive skill that is one "shape attack"; null when none.
    std::shared_ptr<managers::vo::MonsterModShape> getAttackShapeFromSkills() const;

    // ---- crystals ----
    int32_t getCrystalEnhancementMax() const;
    // The points gathered, at most the maximum.
    int32_t getCrystalEnhancement() const;
    // 0 to 1 (0 when the maximum is 0).
    double getCrystalEnhancementProgress() const;
    virtual void incCrystalEnhancement(int32_t points);
    virtual void resetCrystalEnhancement();
    // Adds the crystal's attack and defense and its points; refused (logged)
    // once the enhancement is full.
    void fuseCrystal(const game::tracked::CrystalDataVO& crystal);
    static int32_t crystalValue(int32_t statValue, int32_t level, int32_t rarityOrder);
    // Fills a crystal made from this beast: attack, defense, element.
    void populateCrystal(game::tracked::CrystalDataVO& crystal) const;
    // Seconds.
    double calcCrystallizationTime() const;
    int32_t calcCrystalizationCost() const { return 0; }

    // ---- echelon and fusion ----
    int32_t getEchelon() const { return m_Echelon; }
    virtual void setEchelon(int32_t echelon);
    // One up and the crystal enhancement back to 0.
    void incEchelon();
    virtual bool canFuseAsBase() const;
    // A different beast of the same species at no lower echelon.
    virtual bool canFuseAsFeederTo(const Monster* base) const;
    // The fusion increments by stat index.
    const std::array<int32_t, 4>& echelonStats() const { return m_EchelonStats; }
    static double getFuseCostLunarPerStatPoint();
    // What fusing feeder into base would give (both unchanged).
    static rt::ObjectPtr describeFusion(const Monster& base, const Monster& feeder);
    // Applies it: the base's increments and echelon; a feeder that is a pet
    // is deleted by its owner. The caller checks that both may fuse.
    static void fuse(Monster& base, Monster& feeder);

    // ---- talisman ----
    virtual TalismanPtr getEquipedTalisman() const;
    virtual bool canEquipTalisman() const;
    // Refused (logged) while one is worn; the skills are not rebuilt.
    virtual void equipTalisman(const TalismanPtr& talisman);
    virtual void removeTalisman();

    // ---- skin and art ----
    virtual void setSkinId(int32_t skinId);
    // -1 when the skin index names no skin.
    int32_t getSkinId() const;
    int32_t skinId() const { return getSkinId(); }
    int32_t skinIndex() const { return m_SkinIndex; }
    std::string getFilename(std::string_view name = {}, int32_t index = 0) const;
    std::string getHudFilename(std::string_view name = {}, int32_t index = 0) const;
    std::string getHudFilenameFullBody() const;
    // The variant is not used: there is one portrait per stage and skin.
    std::string getHudFilenamePortrait(int32_t variant = 0) const;
    bool waitingForAnims() const { return m_WaitingForAnims; }
    bool animsLoaded() const { return m_AnimsLoaded; }
    // Loads the art now when the beast was made waiting for it.
    void finishWaitingForAnims();

    // ---- texts ----
    // The current stage's name and the rarity: "Name [rare]".
    virtual std::string petNameAndLevel() const;
    // Each skill's text and a newline; "monster_no_skills" when that is empty.
    std::string describeMonsterSkills() const;
    // name, elementName, rarityName, skills, level, trainingXp, echelon and the four stats.
    virtual rt::ObjectPtr describe() const;
    virtual void traceDebugInfo() const;

    // ---- plain object ----
    // "tagId", "level", "crystalEnhancement", "echelon", "evolutionStage",
    // "skinIndex", "crystalStats" and "echelonStats" (int vectors of 4),
    // "skillOptions" (String vector, one per stage up to the current) and
    // "tal" when a talisman is worn.
    rt::ObjectPtr createObject() const;
    // A beast rebuilt from its plain object; options as for the constructor.
    // Null without "tagId" or for an unknown species (logged). Stat and
    // option lists of another type count as absent; short stat lists read
    // as 0; the stage is kept within the species' stages, a skin index past
    // its skins reads 0. Increments that leave the health outside
    // 1..2^31-1 or the attack interval outside 1..2^31-1 battle ticks are refused
    // (null, logged, and said in refusal when given), naming the beast.
    static std::shared_ptr<Monster> objectConstructor(const rt::Value& data, const rt::Value& options,
                                                      std::string* refusal = nullptr);
    // A data checksum of the plain object with a seed.
    int32_t getChecksum(int32_t seed) const;
    // A specific spawn of this species at exactly this level.
    std::shared_ptr<managers::vo::SpawnInfoVO> createSpawnInfo() const;

    // ---- field behaviour (MonsterField.cpp) ----
    static constexpr double kAttackFallbackSecs = 0.5;
    static constexpr double POST_ATTACK_COOLDOWN_TIME = 7.0;
    static constexpr double kAggroRadius = 10;
    static constexpr double DEFAULT_LOSE_AGGRO_TIME = 5000;
    static constexpr double kAggroGiveUpDelayMs = 1000;
    static constexpr double kAggroGiveUpDistance = 11;
    static constexpr double kHomeReachedDistance = 0.4;

    // Process-clock time (ms) at which the cooldown ends.
    double coolDownTimer = 0;
    // Process-clock time (ms) at which the current chase began.
    double m_InitialAggroStartTime = 0;
    void setCooldownTime(double seconds);
    // The Moby bookkeeping (the options are not passed on); with an empty
    // name, the action's own animation and entry effects.
    void setAction(int32_t action, std::string_view animName, const rt::Value& params) override;
    // The Moby update, then updateActions.
    void update() override;
    // One step of the action machine; nothing without a playfield.
    virtual void updateActions();
    void igRender(double t) override;
    // Wild beasts have no attack transitions yet; said once in the log.
    virtual void updateAttackTransitions();
    // Walks toward the destination along a short-range route (straight when
    // the route is empty).
    void walkTo(const IsoVec& destination, const std::shared_ptr<GameObj>& target);
    void die();
    // Off the playfield and cleaned up; nothing without a playfield.
    void bury();
    // The beasts of the playfield within range (negative: 10) and half a
    // level of height, this one among them, in the playfield's order; empty
    // when there is none.
    std::vector<std::shared_ptr<Monster>> getAggroMonstersInRange(double range) const;
    // Field statics back to their start (tests).
    static void resetField();

protected:
    virtual void updateSkills();
    virtual void incStatFromCrystal(int32_t stat, int32_t amount);
    int32_t getStatFromCrystals(int32_t stat) const;
    virtual void incStatFromFusion(int32_t stat, int32_t amount);
    int32_t getStatFromFusion(int32_t stat) const;
    int32_t getStatFromTalisman(int32_t stat) const;
    void loadAnims();

    int32_t m_Gender = 0;
    int32_t m_Echelon = 0;
    std::array<int32_t, 4> m_EchelonStats = {0, 0, 0, 0};
    int32_t m_CrystalEnhancement = 0;
    std::array<int32_t, 4> m_CrystalStats = {0, 0, 0, 0};
    int32_t m_SkinIndex = 0;
    int32_t m_EvolutionStage = 0;
    std::vector<std::string> m_EvolutionSkillOptions;
    std::optional<SkillList> m_Skills;
    std::optional<SkillList> m_FlattenedSkills;
    TalismanPtr m_EquipedTalismanData;
    // At the end, before the flags only, so that a pet's own busy flags and
    // index follow them: collecting a large home world's habitats reads these
    // of every housed pet. Within 32 bytes they share one cache line for
    // about half the pets; apart they always took two.
    std::shared_ptr<MonsterTag> m_Tag;
    int32_t m_Level = 1;
    bool m_WaitingForAnims = false;
    bool m_NoAnims = false;
    bool m_AnimsLoaded = false;

private:
    void aggroCloseMonsters();
    // While a plain object is read, the skills are rebuilt once at the end.
    bool m_SkillsDeferred = false;
    static rt::Value talismanAsObject(const TalismanPtr& talisman);
    static TalismanPtr talismanFromObject(const rt::Value& object);
};

} // namespace engine
