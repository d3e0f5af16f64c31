#pragma once

namespace game {

// Binds the loot service to the current player: the player's facts the
// loot manager reads (managers::LootServices). The player-side members of
// PlayerServices, GameServices and EconomyServices that stand for the loot
// service forward to managers::LootManager (LootBindings.cpp).
void installLootBindings();

} // namespace game
