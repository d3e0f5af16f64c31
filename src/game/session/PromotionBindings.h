#pragma once

namespace game {

// Binds what the promotions ask of the game: the two promotion dialogs of
// the dialog factory, closing the single one, and the main HUD's promotion
// button (PromotionBindings.cpp).
void installPromotionBindings();

} // namespace game
