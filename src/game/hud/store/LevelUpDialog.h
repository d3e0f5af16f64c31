#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace managers::vo {
class StoreItemVO;
}

namespace game::hud::dialog {

// The congratulation on a new level with what the level unlocks: the store
// items whose unlock level it is (their names in the text, their pictures in
// "unlock0".."unlock4") and the battles against players when they open at
// exactly this level. Its contents are fixed when it is built; Done closes.
class LevelUpDialog : public Dialog {
    RT_DECLARE_CLASS(LevelUpDialog)
public:
    LevelUpDialog();

    std::string newPlayerLevel() const;
    std::string newStuff() const;
    int32_t playerLevel() const { return m_PlayerLevel; }
    const std::vector<std::shared_ptr<managers::vo::StoreItemVO>>& unlockedTags() const { return m_UnlockedTags; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;
    void initClose() override;
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront;
    }

private:
    int32_t m_PlayerLevel = 0;
    std::vector<std::shared_ptr<managers::vo::StoreItemVO>> m_UnlockedTags;
};

} // namespace game::hud::dialog
