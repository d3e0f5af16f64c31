#pragma once

#include "engine/Moby.h"
#include "rt/Forward.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace managers::vo {
class SpawnInfoVO;
}

namespace engine {

class MonsterTag;

// A beast built from its definition: its level, evolution stage, skin, the
// skill options chosen at each stage and the campaign stat boosts, with the
// stats that follow from them. It stands for the playfield creature until
// that exists; the creature grows it without changing these members.
class Monster : public Moby {
public:
    static constexpr int32_t GENDER_FEMALE = 1;
    static constexpr int32_t GENDER_MALE = 2;
    static constexpr std::string_view kSkillOptionA = "a";
    static constexpr std::string_view kSkillOptionB = "b";

    // Options (a dynamic record or null): "waitForAnims" (true: no art is
    // loaded until finishWaitingForAnims) and "noAnims" (true: never any art).
    // A null tag raises a TypeError.
    Monster(std::shared_ptr<MonsterTag> tag, int32_t level, const rt::Value& options);
    virtual ~Monster();

    // A monster from its stored form (createObject); options as above.
    // Null when the form names no known definition.
    static std::shared_ptr<Monster> objectConstructor(const rt::Value& storedForm, const rt::Value& options);
    // The stored form: a dynamic record of the definition id, level, gender,
    // stage, skin, skill options and stat boosts.
    rt::ObjectPtr createObject() const;

    const std::shared_ptr<MonsterTag>& tag() const { return m_Tag; }
    int32_t level() const { return m_Level; }
    void incLevel() { ++m_Level; }
    int32_t gender() const { return m_Gender; }
    void setGender(int32_t gender) { m_Gender = gender; }
    int32_t getElementId() const;
    // The name of the definition's rarity ("" when the catalogue has none).
    std::string getRarityName() const;
    // The HUD art for the current evolution stage and skin; callers of the
    // portrait pass 0, the only variant there is.
    std::string getHudFilenameFullBody() const;
    std::string getHudFilenamePortrait(int32_t variant = 0) const;

    // ---- stats: the definition's at this level plus the stat boosts ----
    double attack() const;
    double defense() const;
    double speed() const;
    double maxHealth() const;
    // MonsterManager::calculateMonsterPowerFromMonster of this monster.
    double power() const;
    // Half of the boost (rounded down) to attack, the rest to defense.
    void addCampaignStatBoost(int32_t boost);
    // The added stat points by stat index (0 attack, 1 defense, 2 speed, 3 health).
    const std::array<double, 4>& crystalStatIncrease() const { return m_CrystalStatIncrease; }

    // Damage multipliers by attack type; 1 until the creature's effects apply.
    virtual double getAttackMultiplierByType(int32_t attackType) const;
    virtual double getDefenseMultiplierByType(int32_t attackType) const;

    // ---- evolution ----
    // 0 is the first stage.
    int32_t getEvolutionStage() const { return m_EvolutionStage; }
    // Below the last stage and at the current stage's m_MaxLevel.
    bool canEvolve() const;
    // To the next stage, unless at the last.
    void doEvolution();

    // ---- skills ----
    // "a" or "b" chosen at a stage ("" clears it); any other text is ignored.
    void setEvolutionSkillOption(int32_t evolutionStage, std::string_view option);
    // By stage; "" where none was chosen.
    const std::vector<std::string>& evolutionSkillOptions() const { return m_EvolutionSkillOptions; }
    // The definition's skills, then the skills of each stage's chosen option.
    const std::vector<int32_t>& skillIds() const { return m_SkillIds; }

    // ---- skin ----
    void setSkinId(int32_t skinId);
    int32_t skinId() const { return m_SkinId; }
    // The skin's position in the definition's skin list (0 when not there).
    int32_t skinIndex() const { return m_SkinIndex; }

    // ---- art ----
    bool waitingForAnims() const { return m_WaitingForAnims; }
    bool animsLoaded() const { return m_AnimsLoaded; }
    // Loads the art now when the monster was made waiting for it.
    void finishWaitingForAnims();

    // A specific spawn of this definition at exactly this level.
    std::shared_ptr<managers::vo::SpawnInfoVO> createSpawnInfo() const;

protected:
    double statFromDefinition(int32_t statIndex) const;
    void loadAnims();
    void updateSkills();

    std::shared_ptr<MonsterTag> m_Tag;
    int32_t m_Level = 1;
    int32_t m_Gender = 0;
    int32_t m_EvolutionStage = 0;
    int32_t m_SkinId = 0;
    int32_t m_SkinIndex = 0;
    std::array<double, 4> m_CrystalStatIncrease = {0, 0, 0, 0};
    std::vector<std::string> m_EvolutionSkillOptions;
    std::vector<int32_t> m_SkillIds;
    bool m_WaitingForAnims = false;
    bool m_NoAnims = false;
    bool m_AnimsLoaded = false;
};

} // namespace engine
