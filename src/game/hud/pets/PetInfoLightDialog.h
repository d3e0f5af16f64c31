#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Monster;
}

namespace game::hud::dialog {

// The read-only card of any creature (the player's, another player's, one
// from a battle record): name and level, stats, the first two skills, the
// talisman with its skill, the crystal enhancement, the attack shape and the
// echelon. Its one action opens the talisman's information. It redraws when
// the creature's level or training points change.
//
// Two-phase: the constructor takes the creature; create<>() runs the life
// cycle, then the crystal text and the attack shape are set once.
class PetInfoLightDialog : public Dialog {
    RT_DECLARE_CLASS(PetInfoLightDialog)
public:
    using MonsterPtr = std::shared_ptr<engine::Monster>;

    explicit PetInfoLightDialog(MonsterPtr monster);
    ~PetInfoLightDialog() override;

    const MonsterPtr& monster() const { return m_PetInfo; }
    // Redraws run so far (tests and the probe).
    int32_t redrawCount() const { return m_Redraws; }

    // ---- the readers "info" binds ----
    std::string skillOneTitle() const;
    std::string skillOneInfo() const;
    std::string skillTwoTitle() const;
    std::string skillTwoInfo() const;
    std::string talismanSkillTitle() const;
    std::string talismanSkillInfo() const;

    void onClickTalisman(rt::MouseEvent& event);

protected:
    void constructed() override;
    void setDialogFlags() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void updateCrystalStatsAmount();
    void setChildVisible(const char* name, bool visible);

    MonsterPtr m_PetInfo;
    int32_t m_Redraws = 0;
};

} // namespace game::hud::dialog
