#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class MonsterTag;
}
namespace engine::vo {
class MonsterSkillVO;
}

namespace game::hud::dialog {

// The information page of one beast type at one form, read from the type's
// definition (so it serves beasts never owned): the form's name and rarity,
// the description and full-body picture, the four stats at the form's first
// level and the skills the type can have, in two rows of two. Reading a
// skill's description also sets up its attack shape icon. Its close tells
// the bestiary's list, on the native stage, that viewing is over.
class BeastInfoDialog : public Dialog {
    RT_DECLARE_CLASS(BeastInfoDialog)
public:
    using TagPtr = std::shared_ptr<engine::MonsterTag>;
    using SkillPtr = std::shared_ptr<engine::vo::MonsterSkillVO>;

    static constexpr const char* kFinishedViewingEvent = "finished_veiwing_beast";

    // A stage outside the type's forms is clamped into them (logged).
    BeastInfoDialog(TagPtr tag, int32_t evolutionLevel);
    ~BeastInfoDialog() override;

    const TagPtr& monsterTag() const { return m_MonsterTag; }
    int32_t evoLevel() const { return m_EvoLevel; }
    // The first level of the form shown.
    int32_t statLevel() const;

    void close() override;

    // ---- the readers "info" binds ----
    std::string petAndRarity() const;
    std::string describeBeast() const;
    std::string getFullBodyImage() const;
    double beastAttack() const;
    double beastDefense() const;
    double beastSpeed() const;
    double beastHealth() const;
    std::string firstSkillFirstEvoName() const;
    std::string firstSkillFirstEvoDesc() const;
    std::string secondSkillFirstEvoName() const;
    std::string secondSkillFirstEvoDesc() const;
    std::string firstSkillSecondEvoName() const;
    std::string firstSkillSecondEvoDesc() const;
    std::string secondSkillSecondEvoName() const;
    std::string secondSkillSecondEvoDesc() const;

    // The skill of a row (1, 2) and place (0 first, 1 second); null for none.
    SkillPtr skillAt(int32_t row, int32_t place) const;

protected:
    void setDialogFlags() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    int32_t formCount() const;
    SkillPtr option(int32_t form, bool optionA) const;
    // The skill's description; its icon shows the shape of its first action or is hidden.
    std::string describe(int32_t row, int32_t place, const char* icon) const;

    TagPtr m_MonsterTag;
    int32_t m_EvoLevel = 0;
};

} // namespace game::hud::dialog
