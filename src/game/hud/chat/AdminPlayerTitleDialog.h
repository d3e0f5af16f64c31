#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace managers::vo {
class PlayerTitle;
}

namespace game::hud {
class HudText;
class PlayerTitleScrollCollection;
} // namespace game::hud

namespace game::hud::dialog {

// The administrator's title tool, opened from the global chat for a
// message's author: the list of every player title, a sample of the one
// chosen (text, colour and background), and give or strip. Both queue their
// service without a callback; the cached summary shows the change at once.
class AdminPlayerTitleDialog : public Dialog {
    RT_DECLARE_CLASS(AdminPlayerTitleDialog)
public:
    using OnClose = std::function<void(const std::vector<rt::Value>&)>;

    static constexpr const char* kDubPlayerTitle = "dubPlayerTitle";
    static constexpr const char* kStripPlayerTitle = "stripPlayerTitle";

    AdminPlayerTitleDialog(int32_t playerId, OnClose onClose);
    // Over art of the caller's choosing (tools; art lacking parts skips them).
    AdminPlayerTitleDialog(DisplayPtr art, int32_t playerId, OnClose onClose);
    ~AdminPlayerTitleDialog() override;

    void close() override;

    int32_t getTitleIndex() const { return m_TitleIndex; }
    int32_t playerId() const { return m_PlayerId; }
    // The sample shows the title; the index chosen becomes its own.
    void updateExample(const managers::vo::PlayerTitle& title);

    // ---- parts (null where the art has none) ----
    const std::shared_ptr<HudText>& sampleTitle() const { return m_Title; }
    const std::shared_ptr<HudText>& playerName() const { return m_PlayerName; }
    const std::shared_ptr<rt::DisplayObject>& background() const { return m_Background; }
    const std::shared_ptr<ButtonElement>& giveButton() const { return m_GiveButton; }
    const std::shared_ptr<ButtonElement>& removeButton() const { return m_RemoveButton; }
    std::shared_ptr<PlayerTitleScrollCollection> titleList() const;

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onButtonClick(bool give);

    int32_t m_PlayerId;
    int32_t m_TitleIndex = -1;
    OnClose m_OnClose;
    std::shared_ptr<HudText> m_Title;
    std::shared_ptr<HudText> m_PlayerName;
    std::shared_ptr<rt::DisplayObject> m_Background;
    std::shared_ptr<ButtonElement> m_RemoveButton;
    std::shared_ptr<ButtonElement> m_GiveButton;
};

} // namespace game::hud::dialog
