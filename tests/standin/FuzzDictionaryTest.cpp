// The request fuzzer's dictionary names every service the stand-in
// registers: a service missing there is one the fuzzer seldom reaches.

#include "standin/ServiceRegistry.h"
#include "standin/Services.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace standin::test {
namespace {

TEST(FuzzDictionary, NamesEveryRegisteredService) {
    const auto path = vex::test::testDataFolder() / ".." / ".." / "fuzz" / "dicts" / "standin_requests.dict";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::set<std::string> entries;
    for (std::string line; std::getline(file, line);) {
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            entries.insert(line.substr(1, line.size() - 2));
    }
    ServiceRegistry services;
    registerAllServices(services);
    std::vector<std::string> missing;
    for (const std::string& name : services.names())
        if (!entries.contains(name))
            missing.push_back(name);
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_FALSE(services.names().empty());
}

} // namespace
} // namespace standin::test
