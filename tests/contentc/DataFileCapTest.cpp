// The tools read data files (playerload --data, battlerun --data, defs_dump,
// contentc dump) through DataCompiler::decode: a small hostile file must
// stop at the client's inflate cap there too.

#include "contentc/ContentError.h"
#include "contentc/DataCompiler.h"

#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/loader/SnoVO.h"
#include "support/DeflateBomb.h"
#include "support/HeapPeak.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(DataFileCap, ADataFileInflatingPastTheClientsCapIsRefusedSmall) {
    const managers::loader::SnoVO sno = contentc::DataCompiler::scrambling();
    struct Case {
        const char* what;
        uint64_t inflated;
        bool isRefused;
    };
    const Case cases[] = {
        // About 1 MB that would inflate to 1 GiB.
        {"far past the cap", uint64_t(1) << 30, true},
        {"just past the cap", uint64_t(managers::SnoAssetManager::maxDataFileBytes()) + 4096, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = vex::test::deflateBomb(c.inflated);
        managers::loader::scramble(bytes, sno);
        std::string failure;
        const std::optional<size_t> growth = vex::test::peakHeapGrowth([&] {
            try {
                contentc::DataCompiler::decode(bytes, sno);
            } catch (const contentc::ContentError& error) {
                failure = error.what();
            }
        });
        EXPECT_EQ(!failure.empty(), c.isRefused);
        if (growth) {
            EXPECT_LT(*growth, managers::SnoAssetManager::maxDataFileBytes() + (size_t(16) << 20));
        }
    }
}

} // namespace
