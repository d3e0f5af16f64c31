/*
 * Implements the arithmetic, rounding, cell keys and text forms of a tile position. The cell
 * accessors, node2dKey and nodeStr round to the nearest cell, while uintKey truncates, so the two
 * kinds of key can name different cells for one position. addVecs, subVecs and the parsers return
 * new vectors, but imm hands out shared storage.
 */
#include "engine/iso/IsoVec.h"

#include "engine/iso/Iso.h"
#include "engine/util/MathUtils.h"
#include "rt/lang/Num.h"

#include <cmath>

namespace engine {

RT_DEFINE_CLASS(IsoVec, "com.vexmoor.engine", rt::Object, [](rt::ClassBuilder<IsoVec>& c) {
    c.field("x", &IsoVec::x).field("y", &IsoVec::y).field("z", &IsoVec::z);
})

namespace {
int32_t roundedInt(double value) {
    // Rounding must come first, since the int conversion alone truncates and would put 2.7 in cell
    // 2 instead of 3.
    return rt::num::toInt32(rt::num::round(value));
}
} // namespace

void IsoVec::scale(double len) {
    const double l = length();
    // A NaN length fails this test too, so such a vector is also left unchanged.
    if (l > 0)
        setFromScalars(x * len / l, y * len / l, z * len / l);
}

void IsoVec::scale2D(double len) {
    // Taken before x changes, so that both components get the same factor: (3, 4) to length 10
    // becomes (6, 8).
    const double l = length2D();
    x = x * len / l;
    y = y * len / l;
}

double IsoVec::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

double IsoVec::length2D() const {
    return std::sqrt(x * x + y * y);
}

void IsoVec::round(int32_t precision) {
    roundFrom(*this, precision);
}

void IsoVec::roundFrom(const IsoVec& v, int32_t precision) {
    setFromScalars(MathUtils::round(v.x, precision), MathUtils::round(v.y, precision),
                   MathUtils::round(v.z, precision));
}

bool IsoVec::equalsRounded(const IsoVec& v, int32_t precision) const {
    // The comparison is exact, so this vector must already be rounded to the same precision: 1.2
    // against 1.2 at precision 0 compares 1.2 with 1 and fails.
    return x == MathUtils::round(v.x, precision) && y == MathUtils::round(v.y, precision) &&
           z == MathUtils::round(v.z, precision);
}

int32_t IsoVec::col() const {
    return roundedInt(x);
}

int32_t IsoVec::row() const {
    return roundedInt(y);
}

int32_t IsoVec::zGrid() const {
    return roundedInt(z);
}

double IsoVec::angle() const {
    // Zero degrees points along growing columns and 90 along growing rows.
    return std::atan2(y, x) * 180 / M_PI;
}

double IsoVec::screenX() const {
    return Iso::getXSimple(*this);
}

double IsoVec::screenY() const {
    return Iso::getYSimple(*this);
}

uint32_t IsoVec::uintKey() const {
    // The masks wrap: a column of -1 is stored as 0xFFF, the same as 4095, and heights repeat
    // every 256.
    const uint32_t c = rt::num::toUint32(x) & 0xFFF;
    const uint32_t r = rt::num::toUint32(y) & 0xFFF;
    const uint32_t h = rt::num::toUint32(z) & 0xFF;
    return (c << 20) | (r << 8) | h;
}

uint16_t IsoVec::node2dKey() const {
    const int32_t c = col();
    const int32_t r = row();
    // The column fills bits 8 to 14 and the row bits 0 to 6, each with its sign in the bit above.
    // (3, 5) gives 0x0305, or 773; a column of -1 gives 0xFF in the high byte, and a column of 128
    // wraps to the key of column 0.
    uint32_t key = (static_cast<uint32_t>(c) & 0x7F) << 8 | (static_cast<uint32_t>(r) & 0x7F);
    if (c < 0)
        key |= 0x8000;
    if (r < 0)
        key |= 0x80;
    return static_cast<uint16_t>(key);
}

std::string IsoVec::nodeStr() const {
    return rt::num::toString(rt::num::round(x)) + "," + rt::num::toString(rt::num::round(y)) + "," +
           rt::num::toString(rt::num::round(z));
}

std::string IsoVec::nodeStr2d() const {
    return std::to_string(node2dKey());
}

std::string IsoVec::toString() const {
    return "(" + rt::num::toString(MathUtils::round(x, 2)) + "," + rt::num::toString(MathUtils::round(y, 2)) +
           "," + rt::num::toString(MathUtils::round(z, 2)) + ")";
}

IsoVec& IsoVec::imm(double xValue, double yValue, double zValue) {
    // Two results of imm used in one expression are the same object and hold the values of
    // whichever call ran last.
    static IsoVec s_ImmediateVec;
    s_ImmediateVec.setFromScalars(xValue, yValue, zValue);
    return s_ImmediateVec;
}

std::shared_ptr<IsoVec> IsoVec::addVecs(const IsoVec& a, const IsoVec& b) {
    return std::make_shared<IsoVec>(a.x + b.x, a.y + b.y, a.z + b.z);
}

std::shared_ptr<IsoVec> IsoVec::subVecs(const IsoVec& a, const IsoVec& b) {
    return std::make_shared<IsoVec>(a.x - b.x, a.y - b.y, a.z - b.z);
}

double IsoVec::dist(const IsoVec* a, const IsoVec* b) {
    return std::sqrt(distSqr(a, b));
}

double IsoVec::distSqr(const IsoVec* a, const IsoVec* b) {
    // A missing position counts as no distance at all, so a caller that wants it to be far away
    // has to test for null itself.
    if (!a || !b)
        return 0;
    const double dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
    return dx * dx + dy * dy + dz * dz;
}

double IsoVec::dist2D(const IsoVec* a, const IsoVec* b) {
    return std::sqrt(dist2DSqr(a, b));
}

double IsoVec::dist2DSqr(const IsoVec* a, const IsoVec* b) {
    if (!a || !b)
        return 0;
    const double dx = a->x - b->x, dy = a->y - b->y;
    return dx * dx + dy * dy;
}

double IsoVec::angleDiff(const IsoVec& a, const IsoVec& b) {
    // Directions of 170 and -170 degrees give 340, not 20.
    return std::fabs(a.angle() - b.angle());
}

std::shared_ptr<IsoVec> IsoVec::nodeStrToPos(std::string_view text) {
    double parts[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        // Each piece is cut to an int, so "4,-2.9" gives (4, -2, 0); a NaN from unreadable text
        // becomes 0 here.
        parts[i] = rt::num::toInt32(rt::num::toNumber(piece));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return std::make_shared<IsoVec>(parts[0], parts[1], parts[2]);
}

std::vector<std::shared_ptr<IsoVec>> IsoVec::parseCoords(std::string_view text) {
    std::vector<std::shared_ptr<IsoVec>> result;
    size_t start = 0;
    while (true) {
        // Text between groups is skipped, and "(1,2) x (3,4" yields just (1, 2, 0). Unlike
        // nodeStrToPos, fractions are kept.
        const size_t open = text.find('(', start);
        if (open == text.npos)
            break;
        const size_t comma = text.find(',', open + 1);
        if (comma == text.npos)
            break;
        const double a = rt::num::toNumber(text.substr(open + 1, comma - open - 1));
        const size_t close = text.find(')', comma + 1);
        if (close == text.npos)
            break;
        const double b = rt::num::toNumber(text.substr(comma + 1, close - comma - 1));
        result.push_back(std::make_shared<IsoVec>(a, b, 0));
        start = comma + 1;
    }
    return result;
}

} // namespace engine
