#include "generated/io2/PlayerStatsSaveData.h"

#include "engine/records/DDLRegistry.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"

#include <vector>

namespace io2 {

namespace {

rt::ArrayPtr zeros(size_t count) {
    return rt::Array::create(std::vector<rt::Value>(count, rt::Value(int32_t{0})));
}

} // namespace

void PlayerStatsSaveData::registerVersionUpgrades() {
    // The crystal and maximum-level counters restarted with version 2, every
    // one of their six entries (one per rarity) included.
    engine::DDLRegistry::addVersionUpgrade(classNameHash(), "1", [](rt::Object& data) {
        data.set(kFieldLabelTotalCrystalsUsed, rt::Value(zeros(6)));
        data.set(kFieldLabelTotalCrystalsCreated, rt::Value(zeros(6)));
        data.set(kFieldLabelTotalPetsThatReachedMax, rt::Value(zeros(6)));
        data.set(kFieldLabelVersion, rt::Value("2"));
        rt::Log::info("PlayerStatsSaveData", "PlayerStatsSaveData 1->2 upgraded");
    });
}

} // namespace io2
