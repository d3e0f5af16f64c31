#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>
#include <memory>

namespace rt {
class MouseEvent;
}

namespace game::hud {

// A pet's portrait tile with its power figure ("pet$dps"). Outside a list
// entry a tap opens the pet's information: the light dialog, or the full
// one when "petInfoOverrider" is true (the portrait is redrawn when that one
// closes, since the pet may have changed there). Inside a list entry the list
// takes the taps. Children never take a tap themselves.
class PetProfileIcon : public HudElement {
    RT_DECLARE_CLASS(PetProfileIcon)
public:
    PetProfileIcon(DisplayPtr display, HudElement* parent);
    ~PetProfileIcon() override;

    virtual void showPetInfo(rt::MouseEvent* event);
    // Opens the pet's information as a tap does; the event may be null.
    virtual void onProfileClick(rt::MouseEvent* event);

    bool listensForTaps() const { return m_ClickListening; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void initButton();
    void onTap(rt::MouseEvent& event) { showPetInfo(&event); }
    void updateThisAfterInfoClose(rt::Event& event);

    bool m_ClickListening = false;
};

// The badge of what keeps a pet busy: one of four icons (heart: breeding,
// ship: in the party, fusion, shield: defending), by that priority after
// "petStatusOverrider" took its bits away (15 hides every icon). The party
// counts only for a badge inside a list entry.
class PetStatusIcon : public HudElement {
    RT_DECLARE_CLASS(PetStatusIcon)
public:
    static constexpr uint32_t kPetStatusNone = 0;
    static constexpr uint32_t kPetStatusBreeding = 1;
    static constexpr uint32_t kPetStatusInParty = 2;
    static constexpr uint32_t kPetStatusInFusion = 4;
    static constexpr uint32_t kPetStatusInDefense = 8;
    static constexpr uint32_t kPetStatusDontShow = 15;

    using HudElement::HudElement;

    // The status bits shown after the overrider: s XOR o when they share a bit, else s.
    static uint32_t shownStatus(uint32_t status, uint32_t overrider);

    const std::shared_ptr<HudElement>& heartIcon() const { return m_HeartIcon; }
    const std::shared_ptr<HudElement>& shipIcon() const { return m_ShipIcon; }
    const std::shared_ptr<HudElement>& fusionIcon() const { return m_FusionIcon; }
    const std::shared_ptr<HudElement>& shieldIcon() const { return m_ShieldIcon; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;

private:
    std::shared_ptr<HudElement> m_HeartIcon;
    std::shared_ptr<HudElement> m_ShipIcon;
    std::shared_ptr<HudElement> m_FusionIcon;
    std::shared_ptr<HudElement> m_ShieldIcon;
};

} // namespace game::hud
