#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game {
class TournamentPlayer;
}

namespace game::hud {

class MPTournamentScrollItem;

// The players of the pool bound as "tournamentPool", in the pool's order:
// one MPTournamentScrollItem row each, rows 12 apart.
class MPTournamentScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(MPTournamentScrollCollection)
public:
    static constexpr const char* kRowSymbol = "TournamentsMultiplayerNameButtonMC";
    static constexpr int32_t m_YSpacing = 12;
    static constexpr int32_t m_XBuffer = 0;

    MPTournamentScrollCollection(DisplayPtr display, HudElement* parent);
    ~MPTournamentScrollCollection() override;

    void setTournament();
    void createList();
    // The row's clip; null when the art makes no row.
    std::shared_ptr<rt::DisplayObject> addCollectionElement(const std::shared_ptr<TournamentPlayer>& player);
    void removeCollectionElement(const std::shared_ptr<rt::DisplayObject>& clip);
    void resetList();

    // The rows in order; none when the list is empty.
    const std::optional<std::vector<std::shared_ptr<MPTournamentScrollItem>>>& rows() const { return m_AllButtons; }

protected:
    void initBehaviour() override;
    void cleanupInternal() override;

private:
    std::optional<std::vector<std::shared_ptr<MPTournamentScrollItem>>> m_AllButtons;
};

} // namespace game::hud
