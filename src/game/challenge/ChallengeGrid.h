#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace game::challenge {

// One cell of the challenge map's hex grid, in map coordinates.
struct ChallengeGridCell {
    int32_t column = 0;
    // The cell's index within its column, from the top.
    int32_t row = 0;
    double x = 0;
    double y = 0;
    // The layout draw of the cell; none in the final column.
    std::optional<double> draw;
    // The cell lies wholly inside the star field.
    bool eligible = false;
    // Index into the map's planet list; -1 for an empty hex.
    int32_t planet = -1;
};

// The seeded layout of the challenge map: columns of hex cells over the star
// field, planets scattered into them by one draw a cell, from the last planet
// of the list to the first. It is built in slices so that a frame never
// spends much more than kSliceMilliseconds of the runtime clock on it. The
// result depends only on the seed, the planet count and the geometry, so
// clients with the same art and screen agree.
class ChallengeGrid {
public:
    static constexpr double kChanceForPlanet = 0.6;
    static constexpr int32_t kMaxThreshold = 3;
    static constexpr double kSliceMilliseconds = 60;
    static constexpr std::string_view kLogChannel = "ChallengePlanetsScrollMap";
    // The most cells a map may have: a wide stage's worth, or this many a
    // planet, many times what the bundled art gives. Geometry that would give
    // more is refused before a cell is made; a build that still grows past it
    // ends early.
    static constexpr int64_t kMinCellBudget = 2000;
    static constexpr int64_t kCellsPerPlanet = 100;

    struct Geometry {
        // The y at which the star field starts (M) and its bottom (B).
        double marker = 0;
        double bottom = 0;
        // The distance between columns (W) and the cell height (H).
        double cellWidth = 0;
        double cellHeight = 0;
        double stageWidth = 0;
    };

    // The draws come from `draw` (the seeded generator in the view; tests pass their own).
    ChallengeGrid(std::function<double()> draw, int32_t planetCount, const Geometry& geometry);

    // Called with each cell as it is made (the view makes its tile there, inside the slice).
    void setOnCell(std::function<void(const ChallengeGridCell&)> onCell) { m_OnCell = std::move(onCell); }

    // Builds columns until the grid is complete or the slice has spent its
    // budget; true once the grid is complete.
    bool buildSlice();
    bool finished() const { return m_Finished; }
    // The grid ended before every planet had a cell (logged once).
    bool endedEarly() const { return m_EndedEarly; }

    const std::vector<ChallengeGridCell>& cells() const { return m_Cells; }
    int32_t columns() const { return m_RowCounter + (m_Finished && !m_Cells.empty() ? 1 : 0); }
    int32_t slices() const { return m_Slices; }
    // Cells holding a planet.
    int32_t planetCells() const { return m_PlanetCells; }
    const Geometry& geometry() const { return m_Geometry; }
    int32_t planetCount() const { return m_PlanetCount; }

    // The y of cell `row` of a long (shifted up by half a cell) or short column.
    static double cellY(const Geometry& geometry, int32_t row, bool longColumn);
    static bool isEligible(const Geometry& geometry, double y);
    // An upper estimate of the cells the geometry gives a map of that many
    // planets (a sound geometry), and the most a map of them may have.
    static double estimatedCells(const Geometry& geometry, int32_t planetCount);
    static int64_t maxCells(int32_t planetCount);
    // The placement rule for an eligible cell of a column after the first.
    static bool placesPlanet(double draw, int32_t planetCount, int32_t thresholdCounter);

private:
    // Returns the number of eligible cells of the column.
    int32_t buildColumn();
    void buildFinalColumn();

    std::function<double()> m_Draw;
    std::function<void(const ChallengeGridCell&)> m_OnCell;
    int32_t m_PlanetCount = 0;
    Geometry m_Geometry;
    std::vector<ChallengeGridCell> m_Cells;
    int32_t m_RowCounter = 0;
    bool m_LongRow = true;
    bool m_CourtesyColumn = false;
    int32_t m_PlanetsLeft = -1;
    int32_t m_ThresholdCounter = 0;
    double m_LastHexColumn = 0;
    // Consecutive columns just built without any eligible cell.
    int32_t m_BarrenColumns = 0;
    int32_t m_PlanetCells = 0;
    int32_t m_Slices = 0;
    bool m_Finished = false;
    bool m_EndedEarly = false;
};

} // namespace game::challenge
