#pragma once

#include "engine/iso/IsoVec.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

namespace engine::nav {

// A position's cell at full width: x, y and z rounded with halves up. Two
// positions share a cell exactly when their node keys ("x,y,z") are equal,
// so the path finder keys its tables by this instead of building strings.
struct NavCell {
    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;

    static int64_t coord(double v) {
        const double r = std::floor(v + 0.5);
        // Out-of-range values get fixed keys instead of undefined conversions.
        if (std::isnan(r))
            return std::numeric_limits<int64_t>::min();
        if (r >= 9.2e18)
            return std::numeric_limits<int64_t>::max();
        if (r <= -9.2e18)
            return std::numeric_limits<int64_t>::min() + 1;
        return static_cast<int64_t>(r);
    }
    static NavCell of(const IsoVec& pos) { return NavCell{coord(pos.x), coord(pos.y), coord(pos.z)}; }

    IsoVec toPos() const {
        return IsoVec(static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
    }
    bool operator==(const NavCell& other) const = default;
};

struct NavCellHash {
    size_t operator()(const NavCell& c) const {
        uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(c.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(c.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

} // namespace engine::nav
