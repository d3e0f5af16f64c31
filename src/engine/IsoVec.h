#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <memory>

namespace engine {

// A world position in tile units: x the column, y the row, z the height
// (positive is up). Mutable; shared by reference like the other records.
class IsoVec : public rt::Object {
    RT_DECLARE_CLASS(IsoVec)

public:
    IsoVec() = default;
    IsoVec(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    // New vectors a + b and a - b.
    static std::shared_ptr<IsoVec> addVecs(const IsoVec& a, const IsoVec& b);
    static std::shared_ptr<IsoVec> subVecs(const IsoVec& a, const IsoVec& b);

    double x = 0;
    double y = 0;
    double z = 0;
};

} // namespace engine
