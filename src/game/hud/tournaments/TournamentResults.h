#pragma once

#include "game/hud/HudElement.h"

#include <memory>

namespace game {
class TournamentPool;
}

namespace game::hud {

class TournamentResultsScrollList;

// The hub's panel of an ended pool: the four column headings and the pool's
// standings, rebuilt only when another pool is shown.
class TournamentResults : public HudElement {
    RT_DECLARE_CLASS(TournamentResults)
public:
    using PoolPtr = std::shared_ptr<TournamentPool>;

    TournamentResults(DisplayPtr display, HudElement* parent);
    ~TournamentResults() override;

    void enable(const PoolPtr& pool);
    void disable();
    bool isEnabled() const;

    const PoolPtr& pool() const { return m_Pool; }
    const std::shared_ptr<TournamentResultsScrollList>& list() const { return m_ScrollList; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    PoolPtr m_Pool;
    std::shared_ptr<TournamentResultsScrollList> m_ScrollList;
};

} // namespace game::hud
