#pragma once

namespace engine {
class Tile;
}

namespace game::customTileClasses {

// The hook base for behaviour attached to one tile: a tile whose definition
// names a custom class makes one and calls init with itself.
class CustomTileClass {
public:
    virtual ~CustomTileClass();

    // Keeps the tile (which owns this instance) and runs the hook.
    void init(engine::Tile* tile);

protected:
    // What a subclass does once it knows its tile; nothing here.
    virtual void onInitComplete() {}

    // Not owned: the tile holds this instance.
    engine::Tile* tile = nullptr;
};

} // namespace game::customTileClasses
