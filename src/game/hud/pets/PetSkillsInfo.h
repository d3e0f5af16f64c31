#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class ColorMatrixFilter;
}
namespace engine::vo {
class MonsterSkillVO;
}

namespace game::hud {

// One skill option of one evolution of the bound "pet": its name,
// description and attack shape. The display's name says which ("a$1" is
// option a of evolution 1); that and the skill are fixed when the variables
// are set up, the look follows the pet at each redraw: greyed when the other
// option was taken, faded while the evolution is not reached. Its frames are
// named the other way round from the calls: select() shows "deselected"
// (an option not picked), deselect() "selected" (the picked one).
class PetSkillsInfo : public ButtonElement {
    RT_DECLARE_CLASS(PetSkillsInfo)
public:
    using SkillPtr = std::shared_ptr<engine::vo::MonsterSkillVO>;

    static constexpr double kUnreachedAlpha = 0.3;

    // The grey of an option the pet did not take (the alpha row takes grey too).
    static const std::shared_ptr<rt::ColorMatrixFilter>& s_TakenOtherFilter();

    PetSkillsInfo(DisplayPtr display, HudElement* parent);
    ~PetSkillsInfo() override;

    void select() override;
    void deselect() override;

    int32_t evolutionStage() const { return m_EvolutionStage; }
    const std::string& skillOption() const { return m_SkillOption; }
    const SkillPtr& skill() const { return m_Skill; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void showFrame(const char* label);
    void readSkill();

    int32_t m_EvolutionStage = 0;
    std::string m_SkillOption;
    SkillPtr m_Skill;
};

} // namespace game::hud
