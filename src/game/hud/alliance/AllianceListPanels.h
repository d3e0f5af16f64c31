#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace managers {
class AllianceVO;
}
namespace rt {
class Event;
class MouseEvent;
}

namespace game::hud {

class AllianceScrollCollection;
class ButtonElement;
class HudText;

// The alliance window's list of the alliances the server proposes to a
// player in no alliance: asked for once, when the window is built.
class JoinAlliancePanel : public HudElement {
    RT_DECLARE_CLASS(JoinAlliancePanel)
public:
    using AlliancePtr = std::shared_ptr<managers::AllianceVO>;

    static constexpr int32_t kProposedCount = 30;

    JoinAlliancePanel(DisplayPtr display, HudElement* parent);
    ~JoinAlliancePanel() override;

    void setAllianceList(const std::vector<AlliancePtr>& list);
    bool visible() const;
    void setVisible(bool visible);
    std::shared_ptr<AllianceScrollCollection> list() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    bool m_Asked = false;
};

// The alliance window's search: the typed text (at most 16 characters, as
// typed) goes to the server after "search~"; its answer replaces the rows,
// and "noResults" shows for an empty one. The input stays transparent
// without focus while "fauxInput" shows its text trimmed.
class SearchAlliancesPanel : public HudElement {
    RT_DECLARE_CLASS(SearchAlliancesPanel)
public:
    using AlliancePtr = std::shared_ptr<managers::AllianceVO>;

    static constexpr int32_t kSearchCount = 50;
    static constexpr const char* kSearchFilter = "search~";

    SearchAlliancesPanel(DisplayPtr display, HudElement* parent);
    ~SearchAlliancesPanel() override;

    void setAllianceList(const std::vector<AlliancePtr>& list);
    bool visible() const;
    void setVisible(bool visible);
    void onButtonClick(rt::MouseEvent& event);
    void onChangeInput(rt::Event& event);
    void onInputFocus(rt::Event& event);

    std::shared_ptr<AllianceScrollCollection> list() const;
    const std::shared_ptr<HudText>& searchText() const { return m_SearchText; }
    const std::shared_ptr<HudText>& fauxSearchText() const { return m_FauxSearchText; }
    const std::shared_ptr<ButtonElement>& searchButton() const { return m_SearchButton; }
    // Whether "noResults" shows.
    bool showsNoResults() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<HudText> m_SearchText;
    std::shared_ptr<HudText> m_FauxSearchText;
    std::shared_ptr<ButtonElement> m_SearchButton;
};

} // namespace game::hud
