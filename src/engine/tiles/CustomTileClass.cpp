/*
 * Stores the tile before running the hook, so onInitComplete can use it.
 */
#include "engine/tiles/CustomTileClass.h"

namespace game::customTileClasses {

CustomTileClass::~CustomTileClass() = default;

void CustomTileClass::init(engine::Tile* tileToKeep) {
    tile = tileToKeep;
    onInitComplete();
}

} // namespace game::customTileClasses
