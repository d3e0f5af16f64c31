#pragma once

#include "game/hud/HudElement.h"

#include <memory>

namespace rt {
class Event;
}
namespace game {
class TournamentPool;
}

namespace game::hud {

class HudText;
class MPTournamentScrollCollection;

// The hub's panel of a running tournament pool: the player's medals and
// attacks in it, the time to its finish, its rarity and its players. While
// enabled it follows the manager's pool event, lets the manager reload once
// enough time passed and shows the hub's battle-log button once the pool has
// battles; once per event it tells the player when the pool's tier is above
// the one their medals give.
class MPTournamentPoolElements : public HudElement {
    RT_DECLARE_CLASS(MPTournamentPoolElements)
public:
    using PoolPtr = std::shared_ptr<TournamentPool>;

    MPTournamentPoolElements(DisplayPtr display, HudElement* parent);
    ~MPTournamentPoolElements() override;

    // A pool the hub selects, with its battle-log button (or none).
    void enable(const PoolPtr& pool, const std::shared_ptr<HudElement>& element = nullptr);
    void disable();
    void updateTimer(rt::Event& event);

    const PoolPtr& pool() const { return m_Pool; }
    const std::shared_ptr<MPTournamentScrollCollection>& list() const { return m_MPScrollCollection; }
    bool isEnabled() const { return m_Listening; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    // The manager's pool event: the shown pool's newest record, or nothing without one.
    void onPoolInfoChanged(rt::Event& event);
    void show(const PoolPtr& pool, const std::shared_ptr<HudElement>& element);
    void checkTier();
    void showTime();

    std::shared_ptr<HudText> m_Medals;
    std::shared_ptr<HudText> m_Attacks;
    std::shared_ptr<HudText> m_EventTimeRemaining;
    std::shared_ptr<MPTournamentScrollCollection> m_MPScrollCollection;
    PoolPtr m_Pool;
    std::shared_ptr<HudElement> m_Element;
    bool m_Listening = false;
    bool m_PoolBound = false;
    bool m_ElementPlayerBound = false;
};

} // namespace game::hud
