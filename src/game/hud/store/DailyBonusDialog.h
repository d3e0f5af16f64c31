#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>

namespace rt {
class Event;
}

namespace game::hud {
class DailyBonusChest;
}

namespace game::hud::dialog {

// The daily login bonus as a row of chests, one a day of the cycle: earlier
// days open, today's waiting for a tap that grants its reward once, later
// days locked. Chests the art lacks are skipped; without today's chest or
// reward nothing can be tapped.
class DailyBonusDialog : public Dialog {
    RT_DECLARE_CLASS(DailyBonusDialog)
public:
    DailyBonusDialog(int32_t lastDailyTime, int32_t totalCount);

    const std::shared_ptr<DailyBonusChest>& selectedChest() const { return m_SelectedChest; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagAlwaysInFront | kDialogFlagOnlyShowThisOne; }

private:
    void onDailyBonusChestClick(rt::Event& event);
    void stopListening();

    int32_t m_LastDailyTime = 0;
    int32_t m_TotalCount = 0;
    std::shared_ptr<DailyBonusChest> m_SelectedChest;
};

} // namespace game::hud::dialog
