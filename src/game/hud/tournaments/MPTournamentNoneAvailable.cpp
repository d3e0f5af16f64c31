/*
 * Toggles one piece of hub art: the display's visible flag is the only state kept here, so
 * isEnabled() reads it back and repeating enable() or disable() changes nothing further.
 */
#include "game/hud/tournaments/MPTournamentNoneAvailable.h"

#include "rt/display/DisplayObject.h"

#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(MPTournamentNoneAvailable, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<MPTournamentNoneAvailable>&) {})

MPTournamentNoneAvailable::MPTournamentNoneAvailable(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {
    // Stays hidden until the first enable().
    m_Display->setVisible(false);
}

MPTournamentNoneAvailable::~MPTournamentNoneAvailable() = default;

void MPTournamentNoneAvailable::enable() { m_Display->setVisible(true); }

void MPTournamentNoneAvailable::disable() { m_Display->setVisible(false); }

bool MPTournamentNoneAvailable::isEnabled() const { return m_Display->visible(); }

} // namespace game::hud
