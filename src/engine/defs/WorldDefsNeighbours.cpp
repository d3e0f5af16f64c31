#include "engine/defs/WorldDefsNeighbours.h"

#include "engine/defs/TagListFields.h"
#include "engine/defs/vo/StoreTabVO.h"

namespace engine {

namespace {

std::shared_ptr<WorldDefsNeighbours>& worldDefsNeighboursSlot() {
    static std::shared_ptr<WorldDefsNeighbours> neighbours = std::make_shared<WorldDefsNeighbours>();
    return neighbours;
}

} // namespace

WorldDefsNeighbours& WorldDefsNeighbours::current() {
    return *worldDefsNeighboursSlot();
}

void WorldDefsNeighbours::install(std::shared_ptr<WorldDefsNeighbours> neighbours) {
    worldDefsNeighboursSlot() = neighbours ? std::move(neighbours) : std::make_shared<WorldDefsNeighbours>();
}

// Without the event system no condition can be shown to hold.
bool WorldDefsNeighbours::checkConditionsComplete(const rt::Value& conditions) {
    return TagListFields::length(conditions) == 0;
}

void WorldDefsNeighbours::resetConditions(const rt::Value&) {}

// Without the tuning table a multiplier leaves the base value as it is.
double WorldDefsNeighbours::tuningValue(std::string_view) {
    return 1;
}

bool WorldDefsNeighbours::hasBuildingTag(int32_t) {
    return false;
}

std::shared_ptr<managers::vo::StoreTabVO> WorldDefsNeighbours::getStoreTabByID(int32_t) {
    return nullptr;
}

bool WorldDefsNeighbours::isStoreItemShown(int32_t) {
    return false;
}

bool WorldDefsNeighbours::isUnlockedAndUnseen(int32_t) {
    return false;
}

} // namespace engine
