#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <memory>
#include <vector>

namespace game::hud {

class ButtonElement;

// The title tool's list: one "PlayerTitleButtonMC" row per player title of
// the catalogue, bound as "title"; the chosen one in normal colours, the
// others greyed. A choice hands its title to the tool's sample.
class PlayerTitleScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(PlayerTitleScrollCollection)
public:
    static constexpr const char* kRowSymbol = "PlayerTitleButtonMC";
    static constexpr double s_YSpacing = 12;

    PlayerTitleScrollCollection(DisplayPtr display, HudElement* parent);
    ~PlayerTitleScrollCollection() override;

    const std::vector<std::shared_ptr<ButtonElement>>& buttons() const { return m_Buttons; }
    const std::shared_ptr<ButtonElement>& selectedButton() const { return m_SelectedButton; }
    void onSelect(const std::shared_ptr<ButtonElement>& button);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::vector<std::shared_ptr<ButtonElement>> m_Buttons;
    std::shared_ptr<ButtonElement> m_SelectedButton;
};

} // namespace game::hud
