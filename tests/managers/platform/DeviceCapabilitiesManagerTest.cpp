/*
 * Checks how the running device is picked from a table of known devices and how its memory decides
 * whether it counts as low on memory. The device name comes from the deviceOs setting, and the
 * table is given either directly through loadFinalize() or through the data table and init(). The
 * choice is static state that the next load replaces, which lets one test run several tables in a
 * row.
 */
#include "managers/platform/DeviceCapabilitiesManager.h"

#include "managers/DataTableFixture.h"

#include "managers/session/vo/DeviceTag.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::DeviceCapabilitiesManager;
using managers::vo::DeviceTag;

// Makes a table entry from the two fields the choice and the memory check use.
std::shared_ptr<DeviceTag> device(std::string name, int32_t megabytes) {
    auto tag = std::make_shared<DeviceTag>();
    tag->m_DeviceName = std::move(name);
    tag->m_TotalMemoryMegabytes = megabytes;
    return tag;
}

class DeviceCapabilitiesManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        DeviceCapabilitiesManager::reset();
        DeviceCapabilitiesManager::registerClassAliases();
        // The last word, iPhone7,2, is the device name the tables are matched against.
        rt::Config::instance().set("deviceOs", "iPhone OS 8.1 iPhone7,2");
    }
    void TearDown() override {
        DeviceCapabilitiesManager::reset();
        DataTableTest::TearDown();
    }

    // The name of the chosen device, or "none".
    static std::string chosen() {
        const auto& tag = DeviceCapabilitiesManager::deviceTag();
        // An unknown device is a null tag, turned into a word here so that the cases can compare
        // plain strings.
        return tag ? tag->m_DeviceName : "none";
    }
};

TEST_F(DeviceCapabilitiesManagerTest, AnExactNameWinsOverAFamilyInEitherOrder) {
    const auto exact = device("iPhone7,2", 2048);
    const auto family = device("iPhone7", 512);
    const auto other = device("iPad", 4096);
    struct Case {
        std::vector<std::shared_ptr<DeviceTag>> table;
        std::string expected;
        bool isLowMemory;
    };
    // A family name matches as the beginning of the device name, an exact name beats it in either
    // order, and an unknown device counts as low on memory. In the fourth case the null entry is
    // skipped and the empty name, which begins any name, wins over the later iPhone7.
    const Case cases[] = {
        {{exact, family}, "iPhone7,2", false},
        {{family, exact}, "iPhone7,2", false},
        {{other, family}, "iPhone7", true},
        {{nullptr, device("", 1024), family}, "", false},
        {{other}, "none", true},
        {{}, "none", true},
    };
    for (const Case& test : cases) {
        DeviceCapabilitiesManager::loadFinalize(test.table);
        EXPECT_EQ(chosen(), test.expected);
        EXPECT_EQ(DeviceCapabilitiesManager::isLowMemory(), test.isLowMemory) << test.expected;
    }
    // Only the first two cases choose the exact name, and only the last two find no device, hence
    // 2 each time.
    EXPECT_EQ(countLog("Found deviceType: iPhone7,2"), 2);
    EXPECT_EQ(countLog("Total memory available: 2048 mb"), 2);
    EXPECT_EQ(countLog("Could not identify os: iPhone OS 8.1 iPhone7,2 man: Vexmoor Linux device: iPhone7,2"),
              2);
}

TEST_F(DeviceCapabilitiesManagerTest, LowMemoryIsBelow1024Megabytes) {
    // Before any table is loaded the device is unknown, which counts as low.
    EXPECT_TRUE(DeviceCapabilitiesManager::isLowMemory());
    for (const auto& [megabytes, isLow] :
         {std::pair{1023, true}, std::pair{1024, false}, std::pair{0, true}}) {
        // The limit itself is not low: 1023 is, 1024 is not.
        DeviceCapabilitiesManager::loadFinalize({device("iPhone7,2", megabytes)});
        EXPECT_EQ(DeviceCapabilitiesManager::isLowMemory(), isLow) << megabytes;
    }
}

TEST_F(DeviceCapabilitiesManagerTest, TheTableComesFromTheDataFileAsArrayOrTypedVector) {
    auto vector = rt::VectorObject::create(DeviceTag::kAlias);
    vector->push(rt::Value(device("iPhone7", 512)));
    // The exact name stands second, so taking the first match would wrongly give iPhone7.
    vector->push(rt::Value(device("iPhone7,2", 2048)));
    auto table = rt::Object::create();
    table->set(DeviceCapabilitiesManager::kDataKeyDevices, rt::Value(vector));
    loadDataTable(table);
    DeviceCapabilitiesManager::init();
    EXPECT_TRUE(DeviceCapabilitiesManager::inited());
    EXPECT_EQ(chosen(), "iPhone7,2");
    EXPECT_EQ(DeviceCapabilitiesManager::deviceTag()->m_TotalMemoryMegabytes, 2048);

    // The second round uses a plain array with a null in front. init() is called again without a
    // reset and must replace the earlier choice.
    table->set(DeviceCapabilitiesManager::kDataKeyDevices,
               rt::Value(rt::Array::of({rt::Value::null(), rt::Value(device("iPhone7", 3000))})));
    loadDataTable(table);
    DeviceCapabilitiesManager::init();
    EXPECT_EQ(chosen(), "iPhone7");
    // The null entry is skipped without a complaint about the table.
    EXPECT_EQ(countLog("s_Devices"), 0);
}

TEST_F(DeviceCapabilitiesManagerTest, AnUnusableTableLeavesTheDeviceUnknown) {
    auto table = rt::Object::create();
    // The three cases are a missing key, a value that is no list, and a list with a foreign
    // object. In the last one the matching device comes first, yet the whole table is refused.
    for (const rt::Value& devices : {rt::Value(), rt::Value("iPhone7,2"),
                                     rt::Value(rt::Array::of({rt::Value(device("iPhone7,2", 2048)),
                                                              rt::Value(rt::Object::create())}))}) {
        // The counts below are per round, so the lines of the previous round have to go.
        logLines.clear();
        DeviceCapabilitiesManager::reset();
        // The missing key has to be the first round, because the table is reused and keeps the key
        // once it is set.
        if (!devices.isUndefined())
            table->set(DeviceCapabilitiesManager::kDataKeyDevices, devices);
        loadDataTable(table);
        DeviceCapabilitiesManager::init();
        EXPECT_EQ(chosen(), "none");
        EXPECT_TRUE(DeviceCapabilitiesManager::isLowMemory());
        EXPECT_EQ(countLog("DeviceCapabilitiesManager.s_Devices"), 1);
        EXPECT_EQ(countLog("Could not identify os"), 1);
    }
}

} // namespace
