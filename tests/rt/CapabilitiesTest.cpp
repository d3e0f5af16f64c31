#include "rt/platform/Capabilities.h"

#include "rt/app/Config.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

namespace {

class CapabilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Config::instance().reset(); }
    void TearDown() override { rt::Config::instance().reset(); }
};

TEST_F(CapabilitiesTest, TheOsTextNamesTheMachineLastUnlessASettingReplacesIt) {
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    EXPECT_EQ(rt::Capabilities::os(), std::string("Linux ") + name.release + " " + name.machine);
    rt::Config::instance().set("deviceOs", "iPhone OS 8.1 iPhone7,2");
    EXPECT_EQ(rt::Capabilities::os(), "iPhone OS 8.1 iPhone7,2");
    EXPECT_FALSE(rt::Capabilities::manufacturer().empty());
}

TEST_F(CapabilitiesTest, LanguagesComeFromTheLanguageSetting) {
    EXPECT_EQ(rt::Capabilities::language(), "en");
    rt::Config::instance().set("language", "pt-BR");
    EXPECT_EQ(rt::Capabilities::language(), "pt");
    EXPECT_EQ(rt::Capabilities::languages(), std::vector<std::string>{"pt-BR"});
}

} // namespace
