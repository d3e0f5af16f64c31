#include "standin/AdminCommand.h"
#include "standin/Database.h"
#include "standin/PlayerTable.h"
#include "standin/ServiceRegistry.h"
#include "standin/Services.h"
#include "standin/Statement.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

constexpr int64_t kAdminCommandTestTime = 1700000000;

class AdminCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceRegistry services;
        registerAllServices(services);
        std::string error;
        const auto database = openStorage(databasePath(), services, &error);
        ASSERT_TRUE(database) << error;
        m_PlayerId =
            PlayerTable::create(*database, "admin-command-uuid", kAdminCommandTestTime, false, "en").id;
    }

    int run(std::vector<std::string> arguments, std::string* errorText = nullptr) {
        std::ostringstream out;
        std::ostringstream errors;
        const int status = runAdminCommand(arguments, out, errors, kAdminCommandTestTime);
        if (errorText)
            *errorText = errors.str();
        return status;
    }

    std::string db() const { return "--db=" + databasePath().string(); }
    std::string player() const { return std::to_string(m_PlayerId); }
    std::filesystem::path databasePath() const { return m_Folder.file("standin.db"); }

    int64_t count(const char* table) {
        std::string error;
        const auto database = Database::open(databasePath(), &error);
        Statement row = database->query(std::string("SELECT COUNT(*) FROM ") + table);
        return row.step() ? row.columnInt(0) : -1;
    }

    vex::test::TempDir m_Folder;
    int64_t m_PlayerId = 0;
};

TEST_F(AdminCommand, MalformedCommandsAreUsageErrorsAndWriteNothing) {
    const std::vector<std::vector<std::string>> malformed = {
        {db()},
        {db(), "give-everything", "--player", player()},
        {db(), "queue-action", "--function", "1"},
        {db(), "queue-action", "--player", player()},
        {db(), "queue-action", "--player", "seven", "--function", "1"},
        {db(), "queue-action", "--player", player(), "--function", "1.5"},
        {db(), "queue-action", "--player", player(), "--function", "1", "--sub", "currency2"},
        {db(), "queue-action", "--player", player(), "--function", "1", "--amount", "nan"},
        {db(), "queue-action", "--player", player(), "--function", "1", "--amount", "2147483648"},
        {db(), "queue-action", "--player", player(), "--function", "1", "--amount", "-2147483649"},
        {db(), "queue-action", "--player", player(), "--function", "1", "--amount", "1e12"},
        {db(), "queue-action", "--player", player(), "--function", "1", "--amount", "12.5"},
        {db(), "queue-action", "--player", player(), "--function", "1", "--amount", "-0.25"},
        {db(), "queue-action", "--player", player(), "--function", "1", "--role", "2"},
        {db(), "queue-action", "--player", player(), "--function", "1", "--reason"},
        {db(), "queue-action", "--player", player(), "--function", "1", "--function", "2"},
        {"queue-action", "--player", player(), "--function", "1"},
        {db(), "set-role", "--player", player(), "--role", "1"},
        {db(), "grant-offer", "--player", player(), "--offer", "-1"},
    };
    for (const auto& arguments : malformed) {
        std::string errors;
        EXPECT_EQ(run(arguments, &errors), 2) << arguments.back();
        EXPECT_NE(errors.find("usage: standin admin"), std::string::npos);
    }
    EXPECT_EQ(count("admin_actions") + count("player_roles") + count("special_offers"), 0);
}

TEST_F(AdminCommand, AMissingFileOrPlayerIsRefused) {
    const std::filesystem::path missing = m_Folder.file("typo.db");
    EXPECT_EQ(run({"--db=" + missing.string(), "grant-offer", "--player", player(), "--offer", "1"}), 1);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(run({db(), "grant-offer", "--player", std::to_string(m_PlayerId + 1), "--offer", "1"}), 1);
    EXPECT_EQ(count("special_offers"), 0);
}

TEST_F(AdminCommand, EachCommandWritesItsRow) {
    EXPECT_EQ(run({db(), "queue-action", "--player=" + player(), "--function=1", "--amount", "-2"}), 0);
    EXPECT_EQ(run({db(), "set-role", "--player", player(), "--role", "2"}), 0);
    EXPECT_EQ(run({"grant-offer", "--offer", "1", db(), "--player", player()}), 0);
    EXPECT_EQ(count("admin_actions"), 1);
    EXPECT_EQ(count("player_roles"), 1);
    EXPECT_EQ(count("special_offers"), 1);
}

} // namespace
} // namespace standin::test
