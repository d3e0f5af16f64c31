/*
 * Registers the three coordinates with the runtime's class registry under their field names, and
 * builds component-wise sums and differences as new objects, leaving both operands unchanged.
 */
#include "engine/IsoVec.h"

namespace engine {

RT_DEFINE_CLASS(IsoVec, "com.vexmoor.engine", rt::Object, [](rt::ClassBuilder<IsoVec>& c) {
    c.field("x", &IsoVec::x).field("y", &IsoVec::y).field("z", &IsoVec::z);
})

std::shared_ptr<IsoVec> IsoVec::addVecs(const IsoVec& a, const IsoVec& b) {
    return std::make_shared<IsoVec>(a.x + b.x, a.y + b.y, a.z + b.z);
}

std::shared_ptr<IsoVec> IsoVec::subVecs(const IsoVec& a, const IsoVec& b) {
    return std::make_shared<IsoVec>(a.x - b.x, a.y - b.y, a.z - b.z);
}

} // namespace engine
