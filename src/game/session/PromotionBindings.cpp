/*
 * Lets the promotion code open and close dialogs and toggle the main HUD's button without knowing
 * the HUD classes. The service keeps no state: the single dialog is handed to the caller, who
 * gives it back to have it closed.
 */
#include "game/session/PromotionBindings.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/pending/PendingStoreDialogs.h"
#include "game/hud/main/MainHud.h"
#include "game/session/Game.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Value.h"

#include <memory>

namespace game {

namespace {

class GamePromotionServices final : public managers::PromotionServices {
public:
    void promotionDialog(const ItemPtr& first, const ItemPtr& second) override {
        hud::HudCreationManager::promotionDialog(rt::Value(first), rt::Value(second));
    }
    DialogPtr promotionDialogSingle(const ItemPtr& item) override {
        if (!item)
            return nullptr;
        return hud::HudCreationManager::promotionDialogSingle(rt::Value(item));
    }
    // The cast is unchecked, so the pointer must be one that came from promotionDialogSingle. Null
    // is accepted and does nothing.
    void closeDialog(const DialogPtr& dialog) override {
        if (dialog)
            std::static_pointer_cast<hud::dialog::PromotionDialog>(dialog)->close();
    }
    void switchPromoButton(bool show) override {
        const auto& game = Game::getInstance();
        // The call has no effect when there is no game, no main HUD, or a HUD of another type.
        if (auto hud = game ? std::dynamic_pointer_cast<hud::MainHud>(game->m_MainHud) : nullptr)
            hud->switchPromoButton(show);
    }
};

} // namespace

void installPromotionBindings() {
    managers::PromotionServices::install(std::make_shared<GamePromotionServices>());
}

} // namespace game
