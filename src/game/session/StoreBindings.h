#pragma once

namespace game {

// Binds what the store asks of the game and what the event hub asks of the
// store: the VIP promotion dialog (HudCreationManager::promotionDialogVIP)
// and EventServices' store section (the VIP flag and the store's dispatcher
// of "vip promotion change"); the event services installed before keep
// answering everything else (StoreBindings.cpp).
void installStoreBindings();

} // namespace game
