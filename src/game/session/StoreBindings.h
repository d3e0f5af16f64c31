#pragma once

#include <memory>

namespace managers {
class StorePurchaseServices;
}

namespace game {

// Binds what the store asks of the game and what the event hub asks of the
// store: the VIP promotion dialog (HudCreationManager::promotionDialogVIP)
// and EventServices' store section (the VIP flag and the store's dispatcher
// of "vip promotion change"); the event services installed before keep
// answering everything else; the buying side's StorePurchaseServices (the
// main player, the dialogs, the main HUD) and the stand-in store's session
// (StoreBindings.cpp).
void installStoreBindings();

// The buying side's services alone (fuel, promotions' records, the store's
// dialogs), for tools that run the player without the whole game.
std::shared_ptr<managers::StorePurchaseServices> gameStorePurchaseServices();

} // namespace game
