#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class MouseEvent;
}
namespace game {
class TournamentEvent;
}
namespace game::hud::dialog {
class TournamentDialog;
}

namespace game::hud {

class TournamentEventButton;

// The tournaments window's list of what can be entered: the multiplayer
// events and pools the manager knows (mode 1) or the single-player
// tournaments (mode 2). Once asked for a default it keeps one entry
// selected, the one selected last time while it is listed, and reports
// every selection to the window.
class TournamentChallengeTypeScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(TournamentChallengeTypeScrollCollection)
public:
    static constexpr const char* kEntrySymbol = "TournamentEventButtonMC";
    static constexpr const char* kValueTournament = "tournament";
    static constexpr const char* kValueTournamentEvent = "tournamentEvent";
    static constexpr double kEntryGap = 5;

    TournamentChallengeTypeScrollCollection(DisplayPtr display, HudElement* parent);
    ~TournamentChallengeTypeScrollCollection() override;

    // Rebuilds for the mode (other modes leave the list empty), then tells the window.
    void setEvents(int32_t mode);
    void selectDefault();
    void selectTournamentEvent(const TournamentEvent& event);
    void deselectEvent();
    int32_t getListCount() const;
    int32_t getLength() const;
    void enable() override;
    void disable() override;

    int32_t mode() const { return m_Mode; }
    const std::optional<std::vector<std::shared_ptr<TournamentEventButton>>>& entries() const {
        return m_AllButtons;
    }
    const std::shared_ptr<TournamentEventButton>& selectedEntry() const { return m_SelectedButton; }

protected:
    void initBehaviour() override;
    void setFinalObjects() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    dialog::TournamentDialog* dialog() const;
    void resetList();
    // A new entry clip at its place in the list; null when the art has none.
    std::shared_ptr<rt::DisplayObject> placeEntry(const std::string& name, int32_t index);
    // The clip's entry element; null when the clip made none.
    std::shared_ptr<TournamentEventButton> addEntry(const std::shared_ptr<rt::DisplayObject>& clip);
    void setupMultiplayerTournyList();
    void setupChallengesList();
    void selectTournament(const std::shared_ptr<TournamentEventButton>& button);
    void onTournamentSelected(rt::MouseEvent& event);
    void onChallengeSelected(rt::MouseEvent& event);

    int32_t m_Mode = 0;
    std::optional<std::vector<std::shared_ptr<TournamentEventButton>>> m_AllButtons;
    std::shared_ptr<TournamentEventButton> m_SelectedButton;
    double m_InitialY = std::numeric_limits<double>::quiet_NaN();
};

} // namespace game::hud
