#pragma once

#include "game/hud/HudElement.h"
#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers {
class PlayerInfoVO;
}
namespace managers::vo {
class AllianceMessageVO;
class BattleLogRecordVO;
} // namespace managers::vo
namespace game::battle {
class BattleRecordData;
}
namespace rt {
class DisplayObject;
class MovieClip;
} // namespace rt

namespace game::hud {

class ButtonElement;
class HudText;

// The card of an alliance chat message that shares a battle (bound as
// "chatMessage"): the opponent, the kind of battle from the sharer's side,
// stars, lunar and medals, and a replay button. Until the opponent's
// summary has come the card shows no player and checks once a second.
class ReplayShare : public HudElement {
    RT_DECLARE_CLASS(ReplayShare)
public:
    ReplayShare(DisplayPtr display, HudElement* parent);
    ~ReplayShare() override;

    bool hasInfo() const { return m_Record && m_Opponent; }
    // The sharer fought the battle as its attacker.
    bool sharerAttacked() const;
    int32_t medalDelta() const;
    int32_t lunarStolen() const;
    // Listening to the second timer (tests).
    bool isWaiting() const { return m_TimerListener != rt::kNoListener; }
    const std::shared_ptr<ButtonElement>& replayButton() const { return m_ReplayButton; }

    void onReplayClick();

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void updateStars(uint32_t stars) const;
    void updateAlliance() const;
    void setAllianceVisibility(bool shown) const;
    void setPlayerVisibility(bool shown) const;
    void updateReplayTypeText() const;
    void setInfo();
    void onTimer();
    void listenToTimer(bool on);
    std::shared_ptr<rt::MovieClip> clip(const char* name) const;
    void showChild(const char* name, bool shown) const;

    std::shared_ptr<managers::vo::AllianceMessageVO> m_Message;
    std::shared_ptr<managers::vo::BattleLogRecordVO> m_Record;
    std::shared_ptr<managers::PlayerInfoVO> m_Opponent;
    std::shared_ptr<battle::BattleRecordData> m_ReplayData;
    // The record text m_ReplayData was decoded from.
    std::string m_DecodedText;
    bool m_Decoded = false;
    std::shared_ptr<rt::MovieClip> m_StarOneDisplay;
    std::shared_ptr<rt::MovieClip> m_StarTwoDisplay;
    std::shared_ptr<rt::MovieClip> m_StarThreeDisplay;
    std::shared_ptr<rt::DisplayObject> m_MedalsLogo;
    std::shared_ptr<rt::DisplayObject> m_LunarsLogo;
    std::shared_ptr<ButtonElement> m_ReplayButton;
    std::shared_ptr<HudText> m_ReplayTypeText;
    std::shared_ptr<HudText> m_LunarInfo;
    std::shared_ptr<HudText> m_MedalInfo;
    std::shared_ptr<HudText> m_Sign;
    rt::ListenerId m_TimerListener = rt::kNoListener;
};

} // namespace game::hud
