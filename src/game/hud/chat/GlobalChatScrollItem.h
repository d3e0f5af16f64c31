#pragma once

#include "game/hud/HudElement.h"
#include "rt/geom/ColorTransform.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace managers {
class PlayerInfoVO;
}
namespace managers::vo {
class GlobalChatMessageVO;
}

namespace game::hud {

class HudText;

// One row of the global chat: the bound message ("chatMessage") with its
// author's name, title and age, and the options button holding the author's
// mascot. The background grows with the text and the list lays the rows out
// again.
class GlobalChatScrollItem : public HudElement {
    RT_DECLARE_CLASS(GlobalChatScrollItem)
public:
    static constexpr std::string_view kBackgroundClass = "ModalBackgroundMC";
    static constexpr std::string_view kOptionsButtonClass = "ProfileVisitButtonSmallMC";
    static constexpr std::string_view kMascotClass = "PlayerMascotButtonMC";
    // What the background reaches below the text.
    static constexpr double kBackgroundMargin = 10;

    // The first row background's look, shared by every row.
    static inline std::optional<rt::ColorTransform> s_OriginalColorTransform;
    static inline double s_OriginalBackgroundSize = std::numeric_limits<double>::quiet_NaN();

    GlobalChatScrollItem(DisplayPtr display, HudElement* parent);
    ~GlobalChatScrollItem() override;

    // Binds the author's summary as "friend" and redraws.
    void setAuthorInfo(const std::shared_ptr<managers::PlayerInfoVO>& info);
    // Fits the background around the text.
    void onSetText(HudText& text);

    // ---- what the row holds (tests, tools) ----
    std::shared_ptr<managers::vo::GlobalChatMessageVO> message() const;
    std::shared_ptr<managers::PlayerInfoVO> authorInfo() const;
    const std::shared_ptr<HudText>& contentText() const { return m_ContentText; }
    const std::shared_ptr<HudText>& titleText() const { return m_TitleText; }
    const std::shared_ptr<rt::DisplayObject>& background() const { return m_Background; }
    const std::shared_ptr<rt::DisplayObject>& optionsButton() const { return m_OptionsButton; }
    const std::shared_ptr<rt::DisplayObject>& mascot() const { return m_Mascot; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void tellListToReposition();

    std::shared_ptr<HudText> m_ContentText;
    std::shared_ptr<HudText> m_TitleText;
    std::shared_ptr<rt::DisplayObject> m_Background;
    std::shared_ptr<rt::DisplayObject> m_OptionsButton;
    std::shared_ptr<rt::DisplayObject> m_Mascot;
};

} // namespace game::hud
