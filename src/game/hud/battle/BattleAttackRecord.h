#pragma once

#include "game/hud/HudElement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Monster;
}
namespace managers {
class PlayerInfoVO;
}
namespace managers::vo {
class BattleLogRecordVO;
}
namespace game::battle {
class BattleRecordData;
}

namespace game::hud {

class ButtonElement;

// One battle of the player's log (bound as "attackRecord"): the opponent's
// name, alliance and medals, the result, stars, medals and lunar won or lost,
// the battle's age and the opponent's side of up to six pets, with buttons
// to watch the replay, share it with the alliance and avenge a defence.
class BattleAttackRecord : public HudElement {
    RT_DECLARE_CLASS(BattleAttackRecord)
public:
    static constexpr int32_t kPetCount = 6;
    static constexpr const char* kPetValue = "pet";
    // The pets are built for display only.
    static rt::Value kMonsterOptions();

    BattleAttackRecord(DisplayPtr display, HudElement* parent);
    ~BattleAttackRecord() override;

    // The row's record, as the last redraw took it; null before one.
    const std::shared_ptr<managers::vo::BattleLogRecordVO>& record() const { return m_BattleLog; }
    const std::shared_ptr<battle::BattleRecordData>& battleRecord() const { return m_BattleRecord; }
    // The pets the row has built for its record (null where none stands).
    const std::array<std::shared_ptr<engine::Monster>, kPetCount>& pets() const { return m_Pets; }
    // The local player fought the row's battle as its attacker.
    bool viewerIsAttacker() const;

    void onShareClick();
    void onRecordShare(int32_t result);
    void onReplayClick();
    void onRevengeClick();

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    using RecordPtr = std::shared_ptr<managers::vo::BattleLogRecordVO>;

    void initReplay();
    // The record as bound now; null when none is.
    RecordPtr boundRecord() const;
    void setText(const char* name, const std::string& text, bool fitFont = false, bool resize = false) const;
    void showChild(const char* name, bool shown) const;
    void showOpponent(const managers::PlayerInfoVO* opponent, int32_t medals, bool named) const;
    // Decodes the record and builds its pets, once per record (id and text).
    void loadReplay();
    void releasePets();

    std::shared_ptr<ButtonElement> m_ReplayButton;
    std::shared_ptr<ButtonElement> m_ShareButton;
    std::shared_ptr<ButtonElement> m_RevengeButton;
    RecordPtr m_BattleLog;
    std::shared_ptr<battle::BattleRecordData> m_BattleRecord;
    // What the pets and the decoded record were made from.
    bool m_ReplayLoaded = false;
    int32_t m_LoadedId = 0;
    std::string m_LoadedText;
    std::array<std::shared_ptr<engine::Monster>, kPetCount> m_Pets;
};

} // namespace game::hud
