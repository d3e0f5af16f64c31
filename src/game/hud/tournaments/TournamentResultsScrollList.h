#pragma once

#include "game/hud/HudElement.h"
#include "game/hud/common/ScrollCollection.h"

#include <memory>
#include <optional>
#include <vector>

namespace game::hud {

// One row of a pool's standings: place, name, wins, losses and tokens through
// its "player" binding, and the rewards of its place ("info"'s index) for the
// pool's cup and tier.
class TournamentResultsScrollItem : public HudElement {
    RT_DECLARE_CLASS(TournamentResultsScrollItem)
public:
    using HudElement::HudElement;
    ~TournamentResultsScrollItem() override;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

// The standings of the pool bound as "tournamentPool", one row per player in
// place order, rebuilt from scratch on every createList.
class TournamentResultsScrollList : public ScrollCollection {
    RT_DECLARE_CLASS(TournamentResultsScrollList)
public:
    static constexpr const char* kRowSymbol = "TournamentResultBarMC";
    static constexpr double m_YSpacing = 12;

    TournamentResultsScrollList(DisplayPtr display, HudElement* parent);
    ~TournamentResultsScrollList() override;

    // Without a bound pool the rows stay as they are.
    void createList();
    void clearList();

    const std::optional<std::vector<std::shared_ptr<TournamentResultsScrollItem>>>& items() const {
        return m_AllItems;
    }

protected:
    void initBehaviour() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    std::optional<std::vector<std::shared_ptr<TournamentResultsScrollItem>>> m_AllItems;
};

} // namespace game::hud
