/*
 * Fills hex columns from left to right and scatters the planets into them. The constructor refuses
 * geometry that is unusable or would give too many cells; after that the owner calls buildSlice
 * until it returns true. Each slice adds whole columns through buildColumn, and one last column
 * without planets closes the grid. The draw and cell callbacks run inside those calls, so
 * setOnCell has to come before the first slice for the view to see every cell.
 */
#include "game/challenge/ChallengeGrid.h"

#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace game::challenge {

namespace {

// Cells of one column are H - 1 apart: without at least that much the
// column would never reach the bottom.
bool challengeGridSound(const ChallengeGrid::Geometry& geometry) {
    return std::isfinite(geometry.marker) && std::isfinite(geometry.bottom) &&
           std::isfinite(geometry.cellWidth) && std::isfinite(geometry.cellHeight) &&
           std::isfinite(geometry.stageWidth) && geometry.cellWidth > 0 && geometry.cellHeight > 1;
}

} // namespace

// m_PlanetsLeft is the index of the next planet to place, not a count: 5 planets start at 4, and
// -1 means none is left. Its initializer reads m_PlanetCount, which must therefore stay declared
// before it.
ChallengeGrid::ChallengeGrid(std::function<double()> draw, int32_t planetCount, const Geometry& geometry)
    : m_Draw(std::move(draw)), m_PlanetCount(planetCount < 0 ? 0 : planetCount), m_Geometry(geometry),
      m_PlanetsLeft(m_PlanetCount - 1) {
    if (!challengeGridSound(m_Geometry)) {
        rt::Log::error(kLogChannel, "no grid: the cell pitch or the star field is unusable");
        m_Finished = true;
        m_EndedEarly = m_PlanetCount > 0;
        return;
    }
    const double cells = estimatedCells(m_Geometry, m_PlanetCount);
    if (cells > static_cast<double>(maxCells(m_PlanetCount))) {
        rt::Log::error(kLogChannel, "no grid: cells of " + rt::num::toString(m_Geometry.cellWidth) + " x " +
                                        rt::num::toString(m_Geometry.cellHeight) + " would make about " +
                                        rt::num::toString(std::round(cells)) + " cells where a map of " +
                                        std::to_string(m_PlanetCount) + " planets has at most " +
                                        std::to_string(maxCells(m_PlanetCount)));
        m_Finished = true;
        m_EndedEarly = m_PlanetCount > 0;
    }
}

// With marker 0, bottom 500, cells 100 x 101, a stage of 800 and 10 planets: rows = floor(550.5 /
// 100) + 2 = 7, stage columns 9, planet columns ceil(50 / 4) + 1 = 14, so 7 * (15 + 1) = 112
// cells.
double ChallengeGrid::estimatedCells(const Geometry& geometry, int32_t planetCount) {
    // Rows until a cell reaches the bottom (the long column's are half a cell higher).
    const double rows =
        std::floor(std::max(0.0, geometry.bottom - geometry.marker + geometry.cellHeight / 2) /
                   (geometry.cellHeight - 1)) +
        2;
    // Columns over the stage, then enough for every planet: one lands in
    // every kMaxThreshold + 2 eligible cells at the latest.
    const double stageColumns = std::ceil(std::max(0.0, geometry.stageWidth) / geometry.cellWidth) + 1;
    const double eligibleRows = std::max(1.0, rows - 3);
    const double planetColumns = std::ceil(std::max(0, planetCount) * (kMaxThreshold + 2.0) / eligibleRows) + 1;
    return rows * (std::max(stageColumns, planetColumns + 1) + 1);
}

// Up to 20 planets the floor of 2000 applies; 50 planets allow 5000. The product is taken in 64
// bits so a huge count cannot overflow.
int64_t ChallengeGrid::maxCells(int32_t planetCount) {
    return std::max<int64_t>(kMinCellBudget, static_cast<int64_t>(std::max(0, planetCount)) * kCellsPerPlanet);
}

// Neighbors overlap by one unit, hence the subtracted row. Marker 100 and height 80 give 70, 149,
// 228 in a long column and 110, 189, 268 in a short one.
double ChallengeGrid::cellY(const Geometry& geometry, int32_t row, bool longColumn) {
    const double height = geometry.cellHeight;
    double y =
        longColumn ? geometry.marker + height * row - height / 2 + 10 : geometry.marker + height * row + 10;
    if (row > 0)
        y -= row;
    return y;
}

bool ChallengeGrid::isEligible(const Geometry& geometry, double y) {
    return y + geometry.cellHeight < geometry.bottom && y > geometry.marker;
}

// Each miss raises the odds, and after four the fifth eligible cell is certain. With 50 planets
// the bonus is 0.2, so a draw of 0.3 gives 0.5 at counter 0 (no planet) and 1.0 at counter 1
// (planet).
bool ChallengeGrid::placesPlanet(double draw, int32_t planetCount, int32_t thresholdCounter) {
    return thresholdCounter > kMaxThreshold ||
           (draw + planetCount * 0.4 / 100) * (thresholdCounter + 1) > kChanceForPlanet;
}

bool ChallengeGrid::buildSlice() {
    if (m_Finished)
        return true;
    ++m_Slices;
    const int start = rt::getTimer();
    while (true) {
        // Both must hold: planets left over widen the map past the stage, and a map with few
        // planets still fills the stage.
        if (m_PlanetsLeft < 0 && m_LastHexColumn >= m_Geometry.stageWidth) {
            buildFinalColumn();
            return true;
        }
        const int32_t eligible = buildColumn();
        if (static_cast<int64_t>(m_Cells.size()) > maxCells(m_PlanetCount)) {
            rt::Log::error(kLogChannel, "the grid outgrew " + std::to_string(maxCells(m_PlanetCount)) +
                                            " cells: " + std::to_string(std::max(0, m_PlanetsLeft + 1)) +
                                            " planets stay off the map");
            m_EndedEarly = m_PlanetsLeft >= 0;
            buildFinalColumn();
            return true;
        }
        m_BarrenColumns = eligible > 0 ? 0 : m_BarrenColumns + 1;
        // A cell's eligibility follows from its column's shift alone, so after
        // a long and a short column without any, no column will have one.
        if (m_PlanetsLeft >= 0 && m_BarrenColumns >= 2) {
            rt::Log::error(kLogChannel, "the star field holds no whole cell: " +
                                            std::to_string(m_PlanetsLeft + 1) + " planets stay off the map");
            m_EndedEarly = true;
            buildFinalColumn();
            return true;
        }
        // The clock is read only after a column, so every unfinished call makes progress, however
        // slow the device.
        if (rt::getTimer() - start > kSliceMilliseconds)
            return false;
    }
}

int32_t ChallengeGrid::buildColumn() {
    const double x = std::trunc(m_RowCounter * m_Geometry.cellWidth);
    int32_t eligibleCells = 0;
    for (int32_t row = 0;; ++row) {
        ChallengeGridCell cell;
        cell.column = m_RowCounter;
        cell.row = row;
        cell.x = x;
        cell.y = cellY(m_Geometry, row, m_LongRow);
        // Drawn for every cell, eligible or not, so the sequence of draws does not depend on which
        // cells can hold a planet.
        const double draw = m_Draw();
        cell.draw = draw;
        cell.eligible = isEligible(m_Geometry, cell.y);
        if (cell.eligible)
            ++eligibleCells;
        // m_CourtesyColumn is false during the first column, which therefore stays empty and does
        // not raise the counter.
        if (cell.eligible && m_PlanetsLeft >= 0 && m_CourtesyColumn &&
            placesPlanet(draw, m_PlanetCount, m_ThresholdCounter)) {
            cell.planet = m_PlanetsLeft--;
            ++m_PlanetCells;
            m_ThresholdCounter = 0;
        } else if (cell.eligible && m_CourtesyColumn) {
            ++m_ThresholdCounter;
        }
        m_Cells.push_back(cell);
        // The reference points into m_Cells and is valid only until the next cell is added.
        if (m_OnCell)
            m_OnCell(m_Cells.back());
        // Tested after the cell is stored, so the column reaches down to the bottom edge.
        if (cell.y >= m_Geometry.bottom)
            break;
    }
    m_CourtesyColumn = true;
    m_LongRow = !m_LongRow;
    ++m_RowCounter;
    m_LastHexColumn = m_Geometry.cellWidth * m_RowCounter;
    return eligibleCells;
}

// Takes no draws and leaves m_RowCounter alone; columns() adds this column once the grid is
// finished.
void ChallengeGrid::buildFinalColumn() {
    const double x = std::trunc(m_RowCounter * m_Geometry.cellWidth);
    for (int32_t row = 0;; ++row) {
        ChallengeGridCell cell;
        cell.column = m_RowCounter;
        cell.row = row;
        cell.x = x;
        cell.y = cellY(m_Geometry, row, m_LongRow);
        cell.eligible = isEligible(m_Geometry, cell.y);
        m_Cells.push_back(cell);
        if (m_OnCell)
            m_OnCell(m_Cells.back());
        if (cell.y >= m_Geometry.bottom)
            break;
    }
    m_Finished = true;
}

} // namespace game::challenge
