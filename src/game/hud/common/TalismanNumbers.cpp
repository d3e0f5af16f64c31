/*
 * Picks the art frame for a talisman's socket count on each update, using the same talisman lookup
 * as the jewel.
 */
#include "game/hud/common/TalismanNumbers.h"

#include "engine/records/TalismanDataVO.h"
#include "game/hud/common/TalismanJewel.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

namespace game::hud {

RT_DEFINE_CLASS(TalismanNumbers, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<TalismanNumbers>&) {})

TalismanNumbers::TalismanNumbers(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {
    if (auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get()))
        clip->gotoAndStop(0);
}

void TalismanNumbers::updateDisplayInternal() {
    // Shown again first, because an earlier update without a talisman may have hidden it.
    m_Display->setVisible(true);
    const TalismanJewel::TalismanPtr talisman = TalismanJewel::rewardOrSelectedTalisman(*this);
    if (!talisman)
        m_Display->setVisible(false);
    // An empty socket list differs from a missing one: no list gives -1 and frame 0, an empty list
    // frame 1, three sockets frame 4.
    const int32_t sockets =
        talisman && talisman->m_CrystalSlots ? static_cast<int32_t>(talisman->m_CrystalSlots->length()) : -1;
    if (auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get()))
        clip->gotoAndStop(sockets < 0 ? 0 : sockets + 1);
    HudElement::updateDisplayInternal();
}

} // namespace game::hud
