#pragma once

#include "engine/playfield/PlayfieldServices.h"
#include "gpu2d/display/Sprite.h"
#include "managers/ui/vo/InputHandlerVO.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace gpu2d::events {
class Event;
}
namespace engine {
class Model;
}

namespace game::hud {

// The flag on a locked expansion: a click on it offers the expansion of the
// tile's store item for purchase. Hung on the tile's overlays at the centre
// of the tile's footprint. Without the "expansion_flag" art it shows nothing
// and listens to nothing.
class ExpansionFlag : public gpu2d::display::Sprite, public engine::TileWidget {
public:
    using PurchaseCallback = std::function<void(const rt::Value& result)>;
    // Opens the expansion purchase dialog with {"storeItemId": id}; its
    // confirm calls onPurchase. The default logs one line.
    using OpenPurchaseDialog = std::function<void(const PurchaseCallback& onPurchase, const rt::Value& args)>;
    static OpenPurchaseDialog s_OpenPurchaseDialog;
    // Buys the expansion of a store item; false when the store has no such
    // item. The default knows no store items.
    using BuyExpansion = std::function<bool(int32_t storeItemId)>;
    static BuyExpansion s_BuyExpansion;
    static constexpr const char* kInputHandlerName = "ExpansionFlag";

    static std::shared_ptr<ExpansionFlag> create(const std::shared_ptr<engine::Tile>& tile);
    ~ExpansionFlag() override;

    // engine::TileWidget
    std::shared_ptr<gpu2d::display::DisplayObject> display() override;
    void igRender() override;
    // Stops listening and disposes the flag.
    void cleanup() override;

    // Back to the default hooks (tests).
    static void reset();

    const std::shared_ptr<engine::Model>& flag() const { return m_Flag; }
    bool listening() const { return m_Listening; }
    // The input chain's call; a click inside the flag opens the dialog.
    int32_t onInput(gpu2d::events::Event& event);
    // The dialog's confirm; the result is not read.
    void onPurchase(const rt::Value& result);

private:
    explicit ExpansionFlag(const std::shared_ptr<engine::Tile>& tile);
    void init();
    int32_t storeItemId() const;

    std::weak_ptr<engine::Tile> m_ParentTile;
    std::shared_ptr<engine::Model> m_Flag;
    int32_t m_StoreItemId = 0;
    managers::vo::InputHandlerVO::Function m_Handler;
    bool m_Listening = false;
};

} // namespace game::hud
