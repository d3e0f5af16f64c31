#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game {
class TournamentPool;
class TournamentPoolBattleRecord;
} // namespace game

namespace game::hud {

class MPTournamentBattlesScrollItem;

// The battles of a tournament pool, in the pool's order: one
// MPTournamentBattlesScrollItem row each, rows 12 apart.
class MPTournamentBattlesScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(MPTournamentBattlesScrollCollection)
public:
    static constexpr const char* kRowSymbol = "MPTournamentBattlesScrollItemMC";
    static constexpr int32_t m_YSpacing = 12;
    static constexpr int32_t m_XBuffer = 0;

    MPTournamentBattlesScrollCollection(DisplayPtr display, HudElement* parent);
    ~MPTournamentBattlesScrollCollection() override;

    void createList(const std::shared_ptr<TournamentPool>& pool);
    // The row's clip; null when the art makes no row.
    std::shared_ptr<rt::DisplayObject> addCollectionElement(const std::shared_ptr<TournamentPoolBattleRecord>& battle,
                                                            const std::shared_ptr<TournamentPool>& pool);
    void resetList();
    void setTournament(const std::shared_ptr<TournamentPool>& pool);

    // The rows in order; none before a list is made or after a reset.
    const std::optional<std::vector<std::shared_ptr<MPTournamentBattlesScrollItem>>>& rows() const {
        return m_AllButtons;
    }

protected:
    void initBehaviour() override;
    void cleanupInternal() override;

private:
    void unbindRow(const std::string& name);

    std::optional<std::vector<std::shared_ptr<MPTournamentBattlesScrollItem>>> m_AllButtons;
};

} // namespace game::hud
