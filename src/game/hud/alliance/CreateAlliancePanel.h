#pragma once

#include "game/hud/HudElement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace managers {
class AllianceVO;
}

namespace rt {
class Event;
class MouseEvent;
}

namespace game::hud {

class ButtonElement;
class HudEvent;
class HudImage;
class HudText;

namespace dialog {
class BrowseMascotsDialog;
}

// The alliance window's panel that founds an alliance, or lets the leader or
// a captain edit the player's: name (16 characters of the names' set),
// description (26 of the default set), open or private membership, the
// minimum medals in steps of 50, and the mascot picked from the player's own
// pets. It edits a copy ("alliance"); the live record changes only with the
// server's answer. A captain changes privacy, medals and mascot only.
// Founding asks first (the cost); an edit is sent at once.
class CreateAlliancePanel : public HudElement {
    RT_DECLARE_CLASS(CreateAlliancePanel)
public:
    using AlliancePtr = std::shared_ptr<managers::AllianceVO>;

    static constexpr std::array<std::string_view, 6> kButtonDisplayTypes = {
        "BrowseButtonMC", "OpenToAllButtonMC", "PrivateButtonMC", "AddTrophiesButton", "MinusTrophiesButton",
        "OkButtonMC"};
    // The mascot image's instance name; its picture is bound under it.
    static constexpr const char* kMascotName = "mascot";

    CreateAlliancePanel(DisplayPtr display, HudElement* parent);
    ~CreateAlliancePanel() override;

    // Edits a copy of the alliance, or a new one (id -1) for null.
    void setAlliance(const AlliancePtr& alliance);
    bool visible() const;
    void setVisible(bool visible);
    void saveAlliance();
    void onAcceptStartAlliance(int32_t result);
    void updateMascotPicture(HudEvent& event);
    void onButtonClick(rt::MouseEvent& event);

    const AlliancePtr& pendingAlliance() const { return m_PendingAlliance; }
    const std::shared_ptr<HudText>& nameText() const { return m_NameText; }
    const std::shared_ptr<HudText>& descriptionText() const { return m_DescriptionText; }
    const std::shared_ptr<HudText>& fauxName() const { return m_FauxName; }
    const std::shared_ptr<HudText>& fauxDescription() const { return m_FauxDescription; }
    const std::shared_ptr<HudImage>& mascotImage() const { return m_MascotImage; }
    // The button of that art class; null when the art has none.
    std::shared_ptr<ButtonElement> button(std::string_view displayType) const;
    // Whether a mascot browser opened here still reports to this panel.
    bool listensToMascotDialog() const { return !m_MascotDialog.expired(); }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void initTexts();
    void bindAlliance();
    void onNameTextFocus(rt::Event& event);
    void onDescriptionTextFocus(rt::Event& event);
    void onNameTextChange(rt::Event& event);
    void onDescriptionTextChange(rt::Event& event);
    void onMascotSelected(rt::Event& event);
    void stopListeningToMascotDialog();

    AlliancePtr m_PendingAlliance;
    std::shared_ptr<HudText> m_NameText;
    std::shared_ptr<HudText> m_DescriptionText;
    std::shared_ptr<HudText> m_FauxName;
    std::shared_ptr<HudText> m_FauxDescription;
    std::shared_ptr<HudImage> m_MascotImage;
    std::vector<std::shared_ptr<ButtonElement>> m_Buttons;
    std::weak_ptr<dialog::BrowseMascotsDialog> m_MascotDialog;
    bool m_TextsReady = false;
};

} // namespace game::hud
