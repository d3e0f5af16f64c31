#pragma once

#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <span>

namespace rt {

// How far a filter's output reaches beyond its input, in pixels per side.
struct FilterMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    void add(const FilterMargins& other) {
        left += other.left;
        top += other.top;
        right += other.right;
        bottom += other.bottom;
    }
    friend bool operator==(const FilterMargins&, const FilterMargins&) = default;
};

// Base of the runtime's bitmap filters. Filters work on pixels in stage (or
// bitmap) space: their distances are pixels whatever the object's scale.
// Display objects keep copies of the filters they are given, so a filter
// changed after it was assigned takes effect only when assigned again.
class BitmapFilter : public Object {
public:
    ~BitmapFilter() override;

    virtual std::shared_ptr<BitmapFilter> clone() const = 0;
    virtual FilterMargins margins() const = 0;
    // Filters premultiplied 0xAARRGGBB pixels (width per row) in place. The
    // caller has left margins() of room around what is to be filtered.
    virtual void apply(std::span<uint32_t> pixels, int width, int height) const = 0;
};

} // namespace rt
