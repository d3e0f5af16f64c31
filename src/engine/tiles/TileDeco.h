#pragma once

#include "gpu2d/display/Sprite.h"

#include <cstdint>
#include <memory>

namespace engine {

class GameObj;
class Tile;

// Something a tile shows on itself, laid over it as an overlay: the general
// decoration. TileDecoPet, the figure of a pet, is its one kind. The tile
// owns the list of its decorations; a decoration knows its tile weakly.
class TileDeco : public gpu2d::display::Sprite {
public:
    TileDeco(const std::shared_ptr<Tile>& tile, const std::shared_ptr<GameObj>& gameObj);
    ~TileDeco() override;

    // cleanup, then the sprite's disposal.
    void dispose() override;
    // Off the tile's overlays; tile and object forgotten.
    virtual void cleanup();
    // The object leaves the tile: the most derived clean-up.
    virtual void removeFromTile();
    const std::shared_ptr<GameObj>& gameObj() const { return m_GameObj; }
    std::shared_ptr<Tile> tile() const { return m_Tile.lock(); }
    // The tile's render pass; nothing for the general decoration.
    virtual void igRender();

    // Upward by screen y; sub-pixel differences count as equal.
    static int32_t sortByY(const TileDeco& a, const TileDeco& b);

protected:
    // The base removal, which a fade-out ends with.
    void baseRemoveFromTile();

    std::weak_ptr<Tile> m_Tile;
    std::shared_ptr<GameObj> m_GameObj;
};

} // namespace engine
