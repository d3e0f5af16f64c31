#pragma once

namespace game {

// Binds what the store asks of the game and what the event hub asks of the
// store: the VIP promotion dialog (HudCreationManager::promotionDialogVIP)
// and EventServices' store section (the VIP flag and the store's dispatcher
// of "vip promotion change"); the event services installed before keep
// answering everything else; the buying side's StorePurchaseServices (the
// main player, the dialogs, the main HUD) and the stand-in store's session
// (StoreBindings.cpp).
void installStoreBindings();

} // namespace game
