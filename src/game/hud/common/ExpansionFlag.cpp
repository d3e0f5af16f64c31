/*
 * Puts a flag model over a tile and turns a click inside the model's bounds into a purchase offer.
 * create() builds the object and then runs init(), which fetches the art, places it and joins the
 * input chain. From there a click goes through onInput() to the s_OpenPurchaseDialog hook, whose
 * callback leads to onPurchase() and the s_BuyExpansion hook. The tile is held weakly and the
 * callbacks capture weak pointers, so neither the input chain nor an open dialog keeps a flag
 * alive.
 */
#include "game/hud/common/ExpansionFlag.h"

#include "engine/events/MouseEvent.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Model.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/session/Debug.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/UIManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Log.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Object.h"

#include <string>

namespace game::hud {

namespace {

constexpr std::string_view kExpansionFlagLog = "ExpansionFlag";

// Ignores the callback, so with this default a click never reaches onPurchase().
void expansionFlagOpenDialogDefault(const ExpansionFlag::PurchaseCallback&, const rt::Value& args) {
    rt::Log::info(kExpansionFlagLog, "newExpansionPurchaseDialog storeItemId " +
                                         std::to_string(args.get("storeItemId").toInt32()));
}

// Answering false sends onPurchase() on to its error line.
bool expansionFlagBuyDefault(int32_t) {
    return false;
}

} // namespace

// Both hooks are static: replacing one changes it for every flag at once.
ExpansionFlag::OpenPurchaseDialog ExpansionFlag::s_OpenPurchaseDialog = expansionFlagOpenDialogDefault;
ExpansionFlag::BuyExpansion ExpansionFlag::s_BuyExpansion = expansionFlagBuyDefault;

// The item id is copied once, so later changes to the tile's data do not reach the flag. It stays
// 0 without a tile or game data.
ExpansionFlag::ExpansionFlag(const std::shared_ptr<engine::Tile>& tile) : m_ParentTile(tile) {
    setName("ExpansionFlag");
    if (tile && tile->tileGameData())
        m_StoreItemId = tile->tileGameData()->storeItemId;
}

// A flag dropped without cleanup leaves a handler that answers as a miss.
ExpansionFlag::~ExpansionFlag() = default;

// Two steps, because init() calls sharedAs(), which needs an owning shared_ptr; inside the
// constructor there is none yet.
std::shared_ptr<ExpansionFlag> ExpansionFlag::create(const std::shared_ptr<engine::Tile>& tile) {
    std::shared_ptr<ExpansionFlag> flag(new ExpansionFlag(tile));
    flag->init();
    return flag;
}

void ExpansionFlag::reset() {
    s_OpenPurchaseDialog = expansionFlagOpenDialogDefault;
    s_BuyExpansion = expansionFlagBuyDefault;
}

std::shared_ptr<gpu2d::display::DisplayObject> ExpansionFlag::display() {
    return sharedAs<gpu2d::display::DisplayObject>();
}

void ExpansionFlag::init() {
    const std::string name = managers::UIManager::getImageFilename("expansion_flag", 0).value_or("");
    auto tile = m_ParentTile.lock();
    if (name.empty() || !tile)
        return;
    const double s = tile->getInstanceScale(0);
    auto options = rt::Object::create();
    options->set("scaleX", rt::Value(s));
    options->set("scaleY", rt::Value(s));
    options->set("mipMapped", rt::Value(true));
    m_Flag = managers::ModelManager::getModel(name, "", rt::Value(options));
    // Leaving before registration keeps m_Listening false, so cleanup() has no handler to remove.
    if (!m_Flag)
        return;
    addChild(m_Flag);
    igRender();
    std::weak_ptr<ExpansionFlag> weak = sharedAs<ExpansionFlag>();
    m_Handler = managers::InputManager::HandlerFunction([weak](gpu2d::events::Event& event) {
        auto self = weak.lock();
        return self ? self->onInput(event) : managers::InputManager::STATUS_OK;
    });
    managers::InputManager::registerHandler(m_Handler, kInputHandlerName, 0);
    m_Listening = true;
}

void ExpansionFlag::igRender() {
    auto tile = m_ParentTile.lock();
    if (!tile)
        return;
    // Shifts the flag from the tile's origin to the middle of its footprint. A 3 by 2 tile gives
    // col = -(3-1)/2 = -1 and row = -(2-1)/2 = -0.5; a 1 by 1 tile stays at the origin. The sizes
    // are doubles so that the half survives the division.
    const auto& tag = tile->tag();
    const double xTiles = tag ? tag->xTiles : 1;
    const double yTiles = tag ? tag->yTiles : 1;
    const double col = -(xTiles - 1) / 2;
    const double row = -(yTiles - 1) / 2;
    setX(engine::Iso::screenX(col, row, 0));
    setY(engine::Iso::screenY(col, row, 0));
    if (m_Flag) {
        const double g = tile->getInstanceScale(0);
        m_Flag->setScaleWithBakeDelay(g, g, 1);
    }
}

int32_t ExpansionFlag::storeItemId() const {
    return m_StoreItemId;
}

int32_t ExpansionFlag::onInput(gpu2d::events::Event& event) {
    auto* mouse = dynamic_cast<engine::MouseEvent*>(&event);
    if (!mouse || mouse->type() != engine::MouseEvent::CLICK || !m_Flag)
        return managers::InputManager::STATUS_OK;
    // The bounds are asked for in this sprite's space, so the point has to be brought into the
    // same space first.
    const rt::Point local = globalToLocal(rt::Point(mouse->localX(), mouse->localY()));
    if (!m_Flag->getBounds(this).contains(local.x, local.y))
        return managers::InputManager::STATUS_OK;
    if (s_OpenPurchaseDialog) {
        auto args = rt::Object::create();
        args->set("storeItemId", rt::Value(storeItemId()));
        std::weak_ptr<ExpansionFlag> weak = sharedAs<ExpansionFlag>();
        s_OpenPurchaseDialog(
            [weak](const rt::Value& result) {
                if (auto self = weak.lock())
                    self->onPurchase(result);
            },
            rt::Value(args));
    }
    return managers::InputManager::STATUS_OK;
}

// The error line covers a refused id as well as an empty hook.
void ExpansionFlag::onPurchase(const rt::Value&) {
    const int32_t id = storeItemId();
    if (s_BuyExpansion && s_BuyExpansion(id))
        return;
    Debug::error("Attempt to purchase expansion with non-existent storeItemId " + std::to_string(id));
}

// A second call finds nothing left to do. Afterwards onInput() answers STATUS_OK for want of a
// flag, and igRender() returns for want of a tile.
void ExpansionFlag::cleanup() {
    if (m_Listening) {
        managers::InputManager::removeHandler(m_Handler);
        m_Handler = nullptr;
        m_Listening = false;
    }
    if (m_Flag) {
        m_Flag->removeFromParent(true);
        m_Flag = nullptr;
    }
    m_ParentTile.reset();
}

} // namespace game::hud
