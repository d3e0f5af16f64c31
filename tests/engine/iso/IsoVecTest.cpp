/*
 * Checks the isometric projection and the vector type it works on: tile to screen and back, packed
 * integer keys, text forms, lengths and distances, and a pool of reusable vectors. The expected
 * keys and depths are fixed numbers, so a change of packing or rounding shows up here.
 */
#include "engine/iso/Iso.h"
#include "engine/iso/IsoVec.h"
#include "engine/iso/IsoVecScratchPool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// The scale is static and the first test changes it, so it is reset around every test to keep the
// projected numbers valid.
class IsoVecTest : public ::testing::Test {
protected:
    void SetUp() override { Iso::reset(); }
    void TearDown() override { Iso::reset(); }
};

TEST_F(IsoVecTest, ProjectsAndInvertsAtScaleOne) {
    // At scale one a tile is 116 by 58. For column 3, row 1, x is (3 - 1) * 58 = 116 and y is (3 +
    // 1) * 29 = 116; one level of height lifts y by 58.
    EXPECT_EQ(Iso::getXSimple(IsoVec(3, 1, 0)), 116);
    EXPECT_EQ(Iso::getYSimple(IsoVec(3, 1, 0)), 116);
    EXPECT_EQ(Iso::getYSimple(IsoVec(3, 1, 1)), 58);
    EXPECT_EQ(Iso::getCol(116, 116), 3);
    EXPECT_EQ(Iso::getRow(116, 116), 1);
    EXPECT_EQ(Iso::screenX(3, 1, 0, rt::Value()), 116);
    Iso::setScale(0.5);
    EXPECT_EQ(Iso::getTileWidth(), 58);
    EXPECT_EQ(Iso::getTileHeight(), 29);
    EXPECT_EQ(Iso::getInvScale(), 2);
}

TEST_F(IsoVecTest, KeysAndDepthsFollowTheirTables) {
    struct DepthCase {
        double col, row;
        int32_t depth;
    };
    // The cases fit (col + row + 2) * 1000 + (row + 1) * 10. Tile 2,3 gives 7000 + 40, and 3,2 on
    // the same diagonal gives 7000 + 30, so the row breaks the tie.
    for (const DepthCase& c : {DepthCase{0, 0, 2010}, {2, 3, 7040}, {3, 2, 7030}, {-1, -1, 0}})
        EXPECT_EQ(Iso::getDepth(c.col, c.row), c.depth) << c.col << "," << c.row;

    struct NodeCase {
        double x, y;
        uint16_t key;
    };
    // The column fills the high byte and the row the low one: 3 * 256 + 5 = 773. Halves round up,
    // so 2.5, -2.5 becomes 3, -2. Column 200 is out of range and keeps only 72, giving 72 * 256 =
    // 18432.
    for (const NodeCase& c : {NodeCase{3, 5, 773}, {-1, 0, 65280}, {0, -1, 255}, {-1, -1, 65535}, {2.5, -2.5, 1022},
                              {200, 0, 18432}})
        EXPECT_EQ(IsoVec(c.x, c.y, 0).node2dKey(), c.key) << c.x << "," << c.y;

    struct UintCase {
        double x, y, z;
        uint32_t key;
    };
    // Here x starts at bit 20, y at bit 8 and z takes the low byte: 3145728 + 1280 + 1 = 3147009.
    // Unlike the key above, fractions are cut off, so 1.9 counts as 1.
    for (const UintCase& c : {UintCase{3, 5, 1, 3147009}, {1.9, 2.9, -1, 1049343}, {-1, 0, 0, 4293918720u}})
        EXPECT_EQ(IsoVec(c.x, c.y, c.z).uintKey(), c.key) << c.x << "," << c.y << "," << c.z;

    EXPECT_EQ(IsoVec(2.5, -2.5, 0).nodeStr(), "3,-2,0");
    EXPECT_EQ(IsoVec(3, 5, 9).nodeStr2d(), "773");
    // At most two decimals are written, without trailing zeros, and a tiny negative value prints
    // as 0 without a sign.
    EXPECT_EQ(IsoVec(1.005, 2, -0.001).toString(), "(1,2,0)");
    EXPECT_EQ(IsoVec(3, 4.25, 0).toString(), "(3,4.25,0)");
    EXPECT_EQ(IsoVec(-0.5, 2.5, 0).col(), 0);
    EXPECT_EQ(IsoVec(-0.5, 2.5, 0).row(), 3);
}

TEST_F(IsoVecTest, ReadsTextForms) {
    EXPECT_TRUE(IsoVec::nodeStrToPos("4,7")->equalsScalar(4, 7, 0));
    // Fractions are cut off and a part that is not a number reads as 0.
    EXPECT_TRUE(IsoVec::nodeStrToPos("4.9,x,2")->equalsScalar(4, 0, 2));
    auto coords = IsoVec::parseCoords("(1,2) (3.5,-4)");
    ASSERT_EQ(coords.size(), 2u);
    EXPECT_TRUE(coords[0]->equalsScalar(1, 2, 0));
    EXPECT_TRUE(coords[1]->equalsScalar(3.5, -4, 0));
    EXPECT_TRUE(IsoVec::parseCoords("(1,2").empty());
    auto three = IsoVec::parseCoords("(1,2,3)");
    ASSERT_EQ(three.size(), 1u);
    // A third part is not read as z; it spoils the second, which becomes NaN.
    EXPECT_TRUE(std::isnan(three[0]->y));
}

TEST_F(IsoVecTest, WallsLengthsAndDistances) {
    EXPECT_TRUE(Iso::getPosWithWalls(-232, 0)->equalsScalar(-1, 4, 0));
    EXPECT_TRUE(Iso::getPosWithWalls(232, 0)->equalsScalar(4, -1, 0));
    EXPECT_TRUE(Iso::getPosWithWalls(116, 116)->equalsScalar(3, 1, 0));

    IsoVec zero;
    // A zero vector has no direction and stays zero instead of turning into NaN.
    zero.scale(5);
    EXPECT_TRUE(zero.equalsScalar(0, 0, 0));
    IsoVec v(3, 4, 0);
    // The argument is the new length, not a factor: 3,4 has length 5 and becomes 6,8. scale2D does
    // the same on x and y and leaves z as it is.
    v.scale(10);
    EXPECT_TRUE(v.equalsScalar(6, 8, 0));
    IsoVec w(3, 4, 7);
    w.scale2D(10);
    EXPECT_TRUE(w.equalsScalar(6, 8, 7));

    // Only the argument is rounded, so the comparison is not symmetric: 1.04 rounds to 1 as the
    // argument but stays 1.04 as the receiver.
    EXPECT_TRUE(IsoVec(1, 2, 3).equalsRounded(IsoVec(1.04, 2, 3), 1));
    EXPECT_FALSE(IsoVec(1.04, 2, 3).equalsRounded(IsoVec(1, 2, 3), 1));

    IsoVec a(1, 1, 0), b(4, 5, 0);
    EXPECT_EQ(IsoVec::dist2D(&a, nullptr), 0);
    EXPECT_EQ(IsoVec::dist(&a, &b), 5);
    EXPECT_EQ(IsoVec::distSqr(nullptr, &b), 0);
    EXPECT_EQ(IsoVec::dot(a, b), 9);
    EXPECT_EQ(IsoVec::angleDiff(IsoVec(1, 0, 0), IsoVec(-1, -0.0, 0)), 180);

    // One shared vector is handed out and overwritten by the next call, so a reference must not be
    // kept across calls.
    IsoVec& imm = IsoVec::imm(1, 2, 3);
    EXPECT_EQ(&IsoVec::imm(4, 5, 6), &imm);
    EXPECT_TRUE(imm.equalsScalar(4, 5, 6));
}

TEST_F(IsoVecTest, ScratchPoolGrowsOneAtATimeAndReuses) {
    IsoVecScratchPool pool(2);
    IsoVec& first = pool.alloc();
    IsoVec source(7, 8, 9);
    IsoVec& second = pool.alloc(&source);
    EXPECT_TRUE(second.equalsScalar(7, 8, 9));
    EXPECT_EQ(pool.size(), 2);
    // The third vector exceeds the initial two and adds just one. The reference to the first must
    // stay valid through the growth, as it is written to below.
    pool.alloc();
    EXPECT_EQ(pool.size(), 3);
    EXPECT_EQ(pool.highWater(), 3);
    first.setFromScalars(1, 1, 1);
    // A reset makes the vectors available again from the first one on. A reused vector is zeroed
    // when handed out, and the high water mark survives.
    pool.reset();
    IsoVec& again = pool.alloc();
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.equalsScalar(0, 0, 0));
    EXPECT_EQ(pool.highWater(), 3);
}

} // namespace
} // namespace engine
