// The cells of a habitat on which its pet figures stand: reserved on
// arrival, swapped on each hop, freed on leaving, never shared; and the
// figures themselves kept in step with the pets the building holds.
#include "engine/creatures/Pet.h"
#include "engine/iso/IsoVec.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileDeco.h"
#include "engine/tiles/TileDecoPet.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Offsets -1 .. -n map to indices 0 .. n-1; anything else is no position.
std::optional<std::size_t> decoCellIndex(int32_t x, int32_t y, int32_t columns, int32_t rows) {
    // The bounds are tested before the casts below, where a negative number would turn into a huge
    // index.
    if (x > -1 || y > -1 || x < -columns || y < -rows)
        return std::nullopt;
    // Column by column: with 3 columns and 2 rows, (-2, -1) gives 1 * 2 + 0 = 2, and (-3, -2)
    // gives 5, the last.
    return static_cast<std::size_t>(-x - 1) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(-y - 1);
}

} // namespace

void Tile::createDecoPositions() {
    // Only the inner cells: a figure on the border would hang over the edge.
    const int32_t xTiles = m_Tag ? m_Tag->xTiles : 0;
    const int32_t yTiles = m_Tag ? m_Tag->yTiles : 0;
    // A 5 by 4 habitat has 3 by 2 inner cells. One that is 2 wide or less, or has no tag, has
    // none, and each reservation then fails.
    m_DecoColumns = std::max(0, xTiles - 2);
    m_DecoRows = std::max(0, yTiles - 2);
    m_DecoPossiblePositions.assign(static_cast<std::size_t>(m_DecoColumns) * static_cast<std::size_t>(m_DecoRows),
                                   nullptr);
    // Set even when there are no cells, so the table is laid out once and later calls keep its
    // reservations.
    m_DecoPositionsBuilt = true;
}

std::optional<IsoVec> Tile::reserveDecoPosition(const TileDeco& deco, int32_t x, int32_t y) {
    if (!m_DecoPositionsBuilt)
        createDecoPositions();
    const std::optional<std::size_t> index = decoCellIndex(x, y, m_DecoColumns, m_DecoRows);
    // A taken cell is refused even to the figure that holds it.
    if (!index || m_DecoPossiblePositions[*index] != nullptr)
        return std::nullopt;
    m_DecoPossiblePositions[*index] = &deco;
    return IsoVec(x, y, 0);
}

std::optional<IsoVec> Tile::reserveRandomDecoPosition(const TileDeco& deco) {
    if (!m_DecoPositionsBuilt)
        createDecoPositions();
    std::vector<std::pair<int32_t, int32_t>> freeCells;
    for (int32_t column = 0; column < m_DecoColumns; ++column) {
        for (int32_t row = 0; row < m_DecoRows; ++row) {
            // The same column-by-column index as decoCellIndex; the two must agree, or a free cell
            // would be reported at the wrong offset.
            if (!m_DecoPossiblePositions[static_cast<std::size_t>(column * m_DecoRows + row)])
                freeCells.emplace_back(-column - 1, -row - 1);
        }
    }
    // A full habitat has no cell to give: the figure asking stays without one.
    if (freeCells.empty())
        return std::nullopt;
    // Shuffles the whole list, so its front is a random free cell.
    for (int32_t n = static_cast<int32_t>(freeCells.size()) - 1; n >= 1; --n)
        std::swap(freeCells[static_cast<std::size_t>(n)],
                  freeCells[static_cast<std::size_t>(MathUtils::randInRangeInt(0, n))]);
    return reserveDecoPosition(deco, freeCells.front().first, freeCells.front().second);
}

// Clears the cell whoever holds it. Callers must pass only a cell they hold, and forget it
// afterwards.
void Tile::unreserveDecoPosition(const IsoVec& position) {
    if (!m_DecoPositionsBuilt)
        return;
    const auto x = static_cast<int32_t>(position.x);
    const auto y = static_cast<int32_t>(position.y);
    if (const std::optional<std::size_t> index = decoCellIndex(x, y, m_DecoColumns, m_DecoRows))
        m_DecoPossiblePositions[*index] = nullptr;
}

const TileDeco* Tile::decoAtPosition(int32_t x, int32_t y) const {
    if (!m_DecoPositionsBuilt)
        return nullptr;
    const std::optional<std::size_t> index = decoCellIndex(x, y, m_DecoColumns, m_DecoRows);
    return index ? m_DecoPossiblePositions[*index] : nullptr;
}

// Pets that are still present keep their figures, so these neither drop in again nor lose their
// cells. What remains in stale after the matching has left.
void Tile::setDecoGameObjs(const std::vector<std::shared_ptr<GameObj>>& objects) {
    std::vector<std::shared_ptr<GameObj>> toAdd;
    std::vector<std::shared_ptr<TileDeco>> stale = m_Decos;
    for (const std::shared_ptr<GameObj>& object : objects) {
        const auto shown = std::find_if(stale.begin(), stale.end(), [&](const std::shared_ptr<TileDeco>& deco) {
            return deco && deco->gameObj() == object;
        });
        // Each match uses up one figure, so an object listed twice ends up with two.
        if (shown != stale.end())
            stale.erase(shown);
        else
            toAdd.push_back(object);
    }
    // The departing go first: removeFromTile frees their cells at once, and the newcomers below
    // can take them. Each is off the list before its removal starts, so sortDecos no longer lays
    // it over the tile during its fade.
    for (const std::shared_ptr<TileDeco>& deco : stale) {
        const auto at = std::find(m_Decos.begin(), m_Decos.end(), deco);
        if (at != m_Decos.end())
            m_Decos.erase(at);
        if (deco)
            deco->removeFromTile();
    }
    stale.clear();
    const std::shared_ptr<Tile> me = self();
    for (const std::shared_ptr<GameObj>& object : toAdd) {
        // An object that is no pet gets no figure.
        if (auto pet = std::dynamic_pointer_cast<Pet>(object))
            m_Decos.push_back(TileDecoPet::create(me, pet));
    }
    sortDecos();
    igRenderDecos();
}

void Tile::sortDecos() {
    // Sorting a copy leaves m_Decos in order of arrival, which the stable sort keeps for figures
    // at the same height.
    std::vector<std::shared_ptr<TileDeco>> sorted = m_Decos;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return TileDeco::sortByY(*a, *b) < 0;
    });
    // Figures further down the screen get the higher index.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        addOverlay(sorted[i], static_cast<int32_t>(i));
}

void Tile::igRenderDecos() {
    // A copy: a render pass may not change the list, but a callback could.
    const std::vector<std::shared_ptr<TileDeco>> decos = m_Decos;
    for (const std::shared_ptr<TileDeco>& deco : decos)
        deco->igRender();
    // The render pass may have moved figures to other screen heights.
    sortDecos();
}

void Tile::cleanupDecos() {
    // The list is emptied first, so a callback during the clean-up finds no figures, while the
    // local copy keeps them alive until all are done. Nothing fades here.
    std::vector<std::shared_ptr<TileDeco>> decos = std::move(m_Decos);
    m_Decos.clear();
    for (const std::shared_ptr<TileDeco>& deco : decos)
        deco->cleanup();
}

} // namespace engine
