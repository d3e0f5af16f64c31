/*
 * Ties a sprite to the tile it decorates: both dispose and removeFromTile run through the virtual
 * cleanup, which takes it off the tile's overlays.
 */
#include "engine/tiles/TileDeco.h"

#include "engine/objects/GameObj.h"
#include "engine/tiles/Tile.h"
#include "rt/lang/Num.h"

#include <memory>

namespace engine {

TileDeco::TileDeco(const std::shared_ptr<Tile>& tile, const std::shared_ptr<GameObj>& gameObj)
    : m_Tile(tile), m_GameObj(gameObj) {}

TileDeco::~TileDeco() = default;

void TileDeco::dispose() {
    cleanup();
    gpu2d::display::Sprite::dispose();
}

void TileDeco::cleanup() {
    // Forgotten first: the disposal below comes back through dispose.
    std::shared_ptr<Tile> owner = m_Tile.lock();
    m_Tile.reset();
    m_GameObj.reset();
    auto me = std::static_pointer_cast<gpu2d::display::DisplayObject>(weak_from_this().lock());
    // On the second pass the tile is already forgotten, so there is no owner and the recursion
    // ends here.
    if (owner && me)
        owner->removeOverlay(me, parent() != nullptr);
}

void TileDeco::removeFromTile() {
    cleanup();
}

void TileDeco::igRender() {}

int32_t TileDeco::sortByY(const TileDeco& a, const TileDeco& b) {
    // The fraction is dropped: 10.9 against 10.2 gives 0, 12.5 against 10 gives 2.
    return rt::num::toInt32(a.y() - b.y());
}

void TileDeco::baseRemoveFromTile() {
    TileDeco::removeFromTile();
}

} // namespace engine
