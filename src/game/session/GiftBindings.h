#pragma once

namespace game {

// Binds the gift and special-event managers to the main player
// (managers::GiftServices): its gift slots and counters, game variables,
// reward-gift inbox, special-event records and the dialog factory's
// information dialog.
void installGiftBindings();

} // namespace game
