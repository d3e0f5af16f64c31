#pragma once

#include "game/hud/dialog/Dialog.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace managers::vo {
class BattleLogRecordVO;
}

namespace game::hud::dialog {

// Greets a returning player with the raids since the last login: a row per
// record, the sum of the player's medal changes over them, a decorative star
// date and a button to the full battle log.
class LoginBattleReportDialog : public Dialog {
    RT_DECLARE_CLASS(LoginBattleReportDialog)
public:
    using RecordPtr = std::shared_ptr<managers::vo::BattleLogRecordVO>;
    // The device's local date and time; tests put their own in.
    using LocalClock = std::function<std::tm()>;

    static constexpr int32_t kExtraStarDateValues = 2;
    static const std::array<std::string, 13> kAllPossibleStarDateValues;

    explicit LoginBattleReportDialog(std::vector<RecordPtr> records);
    // The records of a list (kept "$battleLogRecord" arguments or bound
    // records); anything else in it is skipped.
    static std::vector<RecordPtr> recordsOf(const rt::Value& records);
    ~LoginBattleReportDialog() override;

    int32_t totalMedals() const { return m_TotalMedalDelta; }
    // A new star date on every call: month, two random groups, hour, "." and a random group.
    std::string starDate() const;
    static void setLocalClock(LocalClock clock);

    const std::vector<RecordPtr>& mostRecentRecords() const { return m_MostRecentRecords; }
    const std::shared_ptr<ButtonElement>& battleLogButton() const { return m_BattleLogButton; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void initClose() override;
    void cleanupInternal() override;

private:
    void populateRecentRecords();
    void onBattleLogClick();

    int32_t m_TotalMedalDelta = 0;
    std::vector<RecordPtr> m_MostRecentRecords;
    std::shared_ptr<ButtonElement> m_BattleLogButton;
};

} // namespace game::hud::dialog
