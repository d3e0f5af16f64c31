// The challenge map's seeded hex grid: geometry, the placement rule, the
// order of the planets, the final column, the short star field and slices.
#include "game/challenge/ChallengeGrid.h"

#include "engine/util/Rand.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::challenge::ChallengeGrid;
using game::challenge::ChallengeGridCell;

// M 0, H 100, B 450: a long column has cells at -40, 59, 158, 257, 356, 455
// (rows 1 to 3 eligible), a short one at 10, 109, 208, 307, 406, 505 (rows 0 to 3).
ChallengeGrid::Geometry challengeGridTestGeometry(double stageWidth = 300) {
    ChallengeGrid::Geometry geometry;
    geometry.marker = 0;
    geometry.bottom = 450;
    geometry.cellWidth = 80;
    geometry.cellHeight = 100;
    geometry.stageWidth = stageWidth;
    return geometry;
}

std::function<double()> challengeGridTestDraws(std::vector<double> draws) {
    auto list = std::make_shared<std::vector<double>>(std::move(draws));
    auto next = std::make_shared<size_t>(0);
    return [list, next] { return *next < list->size() ? (*list)[(*next)++] : 0.0; };
}

void challengeGridTestBuild(ChallengeGrid& grid) {
    for (int slice = 0; slice < 1000 && !grid.buildSlice(); ++slice) {
    }
    ASSERT_TRUE(grid.finished());
}

TEST(ChallengeGrid, TheSameSeedAndGeometryGiveTheSameCellsWithNoPlanetInTheFirstOrFinalColumn) {
    const ChallengeGrid::Geometry geometry = {120, 700, 95.5, 110, 1024};
    std::vector<std::vector<ChallengeGridCell>> builds;
    for (int build = 0; build < 2; ++build) {
        auto rand = std::make_shared<engine::Rand>(4242u, engine::Rand::kRandSeedInitializeSpin);
        ChallengeGrid grid([rand] { return rand->random(); }, 30, geometry);
        challengeGridTestBuild(grid);
        EXPECT_EQ(grid.planetCells(), 30);
        EXPECT_FALSE(grid.endedEarly());
        builds.push_back(grid.cells());
    }
    ASSERT_EQ(builds[0].size(), builds[1].size());
    const int32_t finalColumn = builds[0].back().column;
    for (size_t i = 0; i < builds[0].size(); ++i) {
        const ChallengeGridCell& a = builds[0][i];
        const ChallengeGridCell& b = builds[1][i];
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.planet, b.planet);
        EXPECT_EQ(a.draw, b.draw);
        if (a.column == 0 || a.column == finalColumn)
            EXPECT_EQ(a.planet, -1) << "cell " << i;
        EXPECT_EQ(a.column == finalColumn, !a.draw.has_value()) << "cell " << i;
        EXPECT_EQ(a.x, std::trunc(a.column * 95.5));
    }
}

TEST(ChallengeGrid, DrawsThresholdAndOrderPlacePlanetsFromTheLastToTheFirst) {
    // Column 0 (long, six cells) never holds a planet. Column 1 (short):
    // 0.9 places (planet 9); 0.57 places in the next eligible cell (0.61 > 0.6);
    // 0.55 does not (0.59); 0.27 places with the counter at 1 ((0.31) x 2).
    // Column 2 (long): 0.25 with the counter at 1 does not ((0.29) x 2), nor
    // do two zeros; column 3 (short): a zero with the counter at 3 does not,
    // with the counter at 4 the next eligible cell gets a planet whatever the draw.
    const std::vector<double> draws = {0,   0,    0,    0,    0, 0, //
                                       0.9, 0.57, 0.55, 0.27, 0, 0, //
                                       0,   0.25, 0,    0,    0, 0, //
                                       0,   0};
    ChallengeGrid grid(challengeGridTestDraws(draws), 10, challengeGridTestGeometry());
    challengeGridTestBuild(grid);
    std::vector<std::pair<int32_t, int32_t>> placed; // (cell index, planet)
    for (size_t i = 0; i < grid.cells().size(); ++i) {
        if (grid.cells()[i].planet >= 0)
            placed.emplace_back(static_cast<int32_t>(i), grid.cells()[i].planet);
    }
    ASSERT_GE(placed.size(), 5u);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{6, 9}, {7, 8}, {9, 7}, {19, 6}};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(placed[i], expected[i]) << "placement " << i;
    EXPECT_EQ(grid.planetCells(), 10);
    for (size_t i = 1; i < placed.size(); ++i)
        EXPECT_EQ(placed[i].second, placed[i - 1].second - 1);
}

TEST(ChallengeGrid, ThePlacementRuleAtItsEdges) {
    struct Case {
        double draw;
        int32_t planets;
        int32_t counter;
        bool places;
    };
    const Case cases[] = {{0.57, 10, 0, true},  {0.55, 10, 0, false}, {0.27, 10, 1, true},
                          {0.25, 10, 1, false}, {0.0, 10, 3, false},  {0.0, 10, 4, true},
                          {0.0, 0, 4, true},    {0.61, 0, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ChallengeGrid::placesPlanet(c.draw, c.planets, c.counter), c.places)
            << c.draw << " " << c.planets << " " << c.counter;
}

TEST(ChallengeGrid, CellsOfLongAndShortColumnsAndTheirEligibility) {
    const ChallengeGrid::Geometry geometry = challengeGridTestGeometry();
    const double longYs[] = {-40, 59, 158, 257, 356, 455};
    const double shortYs[] = {10, 109, 208, 307, 406, 505};
    for (int32_t row = 0; row < 6; ++row) {
        EXPECT_EQ(ChallengeGrid::cellY(geometry, row, true), longYs[row]);
        EXPECT_EQ(ChallengeGrid::cellY(geometry, row, false), shortYs[row]);
        EXPECT_EQ(ChallengeGrid::isEligible(geometry, longYs[row]), row >= 1 && row <= 3);
        EXPECT_EQ(ChallengeGrid::isEligible(geometry, shortYs[row]), row <= 3);
    }
}

TEST(ChallengeGrid, WithoutPlanetsEmptyColumnsCoverTheStageThenTheFinalColumn) {
    ChallengeGrid grid(challengeGridTestDraws({}), 0, challengeGridTestGeometry(300));
    challengeGridTestBuild(grid);
    // Columns at 0, 80, 160, 240 reach 320 >= 300; the final one is at 320.
    EXPECT_EQ(grid.columns(), 5);
    EXPECT_EQ(grid.cells().back().column, 4);
    EXPECT_EQ(grid.cells().back().x, 320);
    for (const ChallengeGridCell& cell : grid.cells()) {
        EXPECT_EQ(cell.planet, -1);
        // Every column ends with its first cell at or below the bottom.
        if (&cell != &grid.cells().back() && cell.column != (&cell + 1)->column)
            EXPECT_GE(cell.y, 450);
    }
}

TEST(ChallengeGrid, AStarFieldWithoutAWholeCellEndsTheGridWithOneErrorLine) {
    struct Case {
        double bottom;
        double cellHeight;
    };
    // Shorter than one cell; a cell pitch that never reaches the bottom; no field at all.
    const Case cases[] = {{50, 100}, {450, 1}, {NAN, 100}};
    for (const Case& c : cases) {
        ChallengeGrid::Geometry geometry = challengeGridTestGeometry(300);
        geometry.bottom = c.bottom;
        geometry.cellHeight = c.cellHeight;
        int errors = 0;
        auto previous = rt::Log::setSink([&errors](rt::LogLevel level, std::string_view, std::string_view) {
            if (level == rt::LogLevel::Error)
                ++errors;
        });
        ChallengeGrid grid(challengeGridTestDraws({}), 5, geometry);
        challengeGridTestBuild(grid);
        rt::Log::setSink(previous);
        EXPECT_EQ(errors, 1) << c.bottom << " " << c.cellHeight;
        EXPECT_TRUE(grid.endedEarly());
        EXPECT_EQ(grid.planetCells(), 0);
        EXPECT_LE(grid.cells().size(), 30u);
    }
}

TEST(ChallengeGrid, GeometryThatWouldGiveMoreCellsThanTheMapCanHaveIsRefusedWithOneErrorLine) {
    struct Case {
        const char* name;
        ChallengeGrid::Geometry geometry;
        int32_t planets;
        bool refused;
    };
    const Case cases[] = {
        // Cells of 0.5 x 1.118 would make columns of thousands of cells, thousands of columns.
        {"hostile cell", {120, 700, 0.5, 1.118, 1024}, 30, true},
        {"hair-thin columns", {120, 700, 0.5, 110, 1024}, 30, true},
        {"flat cells", {120, 700, 95.5, 1.05, 1024}, 30, true},
        // The bundled art's pitch on a wide stage, and a map of many planets, are kept.
        {"bundled pitch", {120, 700, 95.5, 110, 1024}, 30, false},
        {"wide stage", {120, 700, 95.5, 110, 8192}, 0, false},
        {"many planets", {120, 700, 95.5, 110, 1024}, 400, false},
    };
    for (const Case& c : cases) {
        int errors = 0;
        auto previous = rt::Log::setSink([&errors](rt::LogLevel level, std::string_view, std::string_view) {
            if (level == rt::LogLevel::Error)
                ++errors;
        });
        auto rand = std::make_shared<engine::Rand>(4242u, engine::Rand::kRandSeedInitializeSpin);
        ChallengeGrid grid([rand] { return rand->random(); }, c.planets, c.geometry);
        challengeGridTestBuild(grid);
        rt::Log::setSink(previous);
        EXPECT_LE(static_cast<int64_t>(grid.cells().size()), ChallengeGrid::maxCells(c.planets)) << c.name;
        if (c.refused) {
            EXPECT_EQ(errors, 1) << c.name;
            EXPECT_TRUE(grid.cells().empty()) << c.name;
            EXPECT_TRUE(grid.endedEarly()) << c.name;
        } else {
            EXPECT_EQ(errors, 0) << c.name;
            EXPECT_EQ(grid.planetCells(), c.planets) << c.name;
            EXPECT_FALSE(grid.endedEarly()) << c.name;
            EXPECT_LE(static_cast<double>(grid.cells().size()), ChallengeGrid::estimatedCells(c.geometry, c.planets))
                << c.name << ": the estimate bounds the build";
        }
    }
}

TEST(ChallengeGrid, ASliceNeverStartsAColumnAfterItsBudgetAndSlicesChangeNothing) {
    vex::test::ManualClock::Installed clock;
    auto rand = std::make_shared<engine::Rand>(77u, engine::Rand::kRandSeedInitializeSpin);
    std::vector<double> drawTimes;
    ChallengeGrid grid(
        [rand, &drawTimes, &clock] {
            drawTimes.push_back(rt::clock().milliseconds());
            // Each draw costs 7 ms of the runtime clock.
            clock.clock().advance(7);
            return rand->random();
        },
        12, challengeGridTestGeometry(1024));
    std::vector<double> sliceStarts;
    while (!grid.finished()) {
        sliceStarts.push_back(rt::clock().milliseconds());
        grid.buildSlice();
        ASSERT_LT(sliceStarts.size(), 1000u);
    }
    EXPECT_GT(grid.slices(), 1);
    // Each column's first draw is its start; it lies within 60 ms of its slice's start.
    size_t draw = 0;
    int32_t column = -1;
    for (const ChallengeGridCell& cell : grid.cells()) {
        if (!cell.draw)
            continue;
        if (cell.column != column) {
            column = cell.column;
            const double start = drawTimes[draw];
            double sliceStart = sliceStarts.front();
            for (double s : sliceStarts) {
                if (s <= start)
                    sliceStart = s;
            }
            EXPECT_LE(start - sliceStart, ChallengeGrid::kSliceMilliseconds) << "column " << column;
        }
        ++draw;
    }
    auto same = std::make_shared<engine::Rand>(77u, engine::Rand::kRandSeedInitializeSpin);
    ChallengeGrid whole([same] { return same->random(); }, 12, challengeGridTestGeometry(1024));
    whole.buildSlice();
    ASSERT_TRUE(whole.finished());
    ASSERT_EQ(whole.cells().size(), grid.cells().size());
    for (size_t i = 0; i < whole.cells().size(); ++i)
        EXPECT_EQ(whole.cells()[i].planet, grid.cells()[i].planet);
}

} // namespace
