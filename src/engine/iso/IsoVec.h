#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A world position in tile units: x the column, y the row, z the height
// (positive is up). Mutable; shared by reference like the other records.
class IsoVec : public rt::Object {
    RT_DECLARE_CLASS(IsoVec)

public:
    // The largest non-negative column or row node2dKey holds unwrapped.
    static constexpr int32_t kMaxExtent = 127;

    IsoVec() = default;
    IsoVec(double xValue, double yValue, double zValue = 0) : x(xValue), y(yValue), z(zValue) {}

    void setFromScalars(double xValue, double yValue, double zValue) {
        x = xValue;
        y = yValue;
        z = zValue;
    }
    void copy(const IsoVec& v) { setFromScalars(v.x, v.y, v.z); }
    std::shared_ptr<IsoVec> clone() const { return std::make_shared<IsoVec>(x, y, z); }
    void add(const IsoVec& v) { setFromScalars(x + v.x, y + v.y, z + v.z); }
    void sub(const IsoVec& v) { setFromScalars(x - v.x, y - v.y, z - v.z); }
    void mul(double s) { setFromScalars(x * s, y * s, z * s); }
    // To length len; a zero vector stays as it is.
    void scale(double len);
    // x and y to 2-D length len, z untouched; the 2-D length must not be 0.
    void scale2D(double len);
    double length() const;
    double length2D() const;
    double length2DSqr() const { return x * x + y * y; }
    // Each field to `precision` decimals, halves toward +infinity.
    void round(int32_t precision = 0);
    void roundFrom(const IsoVec& v, int32_t precision = 0);
    bool equals(const IsoVec& v) const { return x == v.x && y == v.y && z == v.z; }
    bool equalsScalar(double xValue, double yValue, double zValue) const {
        return x == xValue && y == yValue && z == zValue;
    }
    // Compares this vector with v rounded; this one is not rounded.
    bool equalsRounded(const IsoVec& v, int32_t precision = 0) const;

    // The cell: the rounded components as ints.
    int32_t col() const;
    int32_t row() const;
    int32_t zGrid() const;
    // Direction of (x, y) in degrees, -180..180.
    double angle() const;

    double screenX() const;
    double screenY() const;

    // 12 bits of int(x), 12 of int(y), 8 of int(z).
    uint32_t uintKey() const;
    // Sign and 7 bits each of the rounded column and row.
    uint16_t node2dKey() const;
    // "col,row,z" of the rounded components.
    std::string nodeStr() const;
    std::string nodeStr2d() const;
    // "(x,y,z)", each rounded to 2 decimals.
    std::string toString() const override;

    // One shared vector set to (x, y, z): valid until the next call only.
    static IsoVec& imm(double xValue, double yValue, double zValue);
    static std::shared_ptr<IsoVec> addVecs(const IsoVec& a, const IsoVec& b);
    static std::shared_ptr<IsoVec> subVecs(const IsoVec& a, const IsoVec& b);
    static double dot(const IsoVec& a, const IsoVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The distances are 0 when either side is missing.
    static double dist(const IsoVec* a, const IsoVec* b);
    static double distSqr(const IsoVec* a, const IsoVec* b);
    static double dist2D(const IsoVec* a, const IsoVec* b);
    static double dist2DSqr(const IsoVec* a, const IsoVec* b);
    // |a.angle() - b.angle()|, not wrapped.
    static double angleDiff(const IsoVec& a, const IsoVec& b);
    // "x,y,z" with missing or unreadable pieces 0.
    static std::shared_ptr<IsoVec> nodeStrToPos(std::string_view text);
    // Every "(a,b)" group of the text, stopping at the first incomplete one.
    static std::vector<std::shared_ptr<IsoVec>> parseCoords(std::string_view text);

    double x = 0;
    double y = 0;
    double z = 0;
};

using IsoVecPtr = std::shared_ptr<IsoVec>;

} // namespace engine
