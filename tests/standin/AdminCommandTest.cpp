/*
 * Runs the admin command in-process against a real database file in a temporary folder and checks
 * its exit status, its error text and the rows it leaves behind. The fixture creates the storage
 * and one player, each test passes argument lists to run, and count then reads the tables through
 * a connection of its own. Across the tests status 0 means done, 1 means a well-formed command
 * that was refused or failed, and 2 means a usage error.
 */
#include "standin/AdminCommand.h"
#include "standin/Database.h"
#include "standin/PlayerTable.h"
#include "standin/ServiceRegistry.h"
#include "standin/Services.h"
#include "standin/Statement.h"
#include "support/TempDir.h"

#include "engine/records/DDLBlobLoader.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

// Fixed time handed to player creation and to the commands, so the tests do not depend on the
// clock.
constexpr int64_t kAdminCommandTestTime = 1700000000;

class AdminCommand : public ::testing::Test {
protected:
    // The services are registered before the storage is opened with them. The database handle is
    // local to this method; the commands open the file again by its path.
    void SetUp() override {
        ServiceRegistry services;
        registerAllServices(services);
        std::string error;
        const auto database = openStorage(databasePath(), services, &error);
        ASSERT_TRUE(database) << error;
        m_PlayerId =
            PlayerTable::create(*database, "admin-command-uuid", kAdminCommandTestTime, false, "en").id;
    }

    // Returns the exit status. Standard output is dropped, and error text is copied only when the
    // caller passes a string for it.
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

    // Opens the file anew on each call, so it sees what a command really stored. The result is -1
    // if the query yields no row.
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
    // The rows cover a missing command, unknown commands, missing or repeated options, an option
    // of another command, an option without its value, and a missing --db. The amounts 2147483648
    // and -2147483649 lie one step outside the 32-bit integer range, and 12.5 and -0.25 show that
    // fractions are refused rather than rounded.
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
    // The sum covers the tables that the well-formed versions of these commands write to.
    EXPECT_EQ(count("admin_actions") + count("player_roles") + count("special_offers"), 0);
}

TEST_F(AdminCommand, AMissingFileOrPlayerIsRefused) {
    const std::filesystem::path missing = m_Folder.file("typo.db");
    EXPECT_EQ(run({"--db=" + missing.string(), "grant-offer", "--player", player(), "--offer", "1"}), 1);
    // Opening a mistyped path must not create a new, empty database there.
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The fixture created a single player, so the next id belongs to nobody.
    EXPECT_EQ(run({db(), "grant-offer", "--player", std::to_string(m_PlayerId + 1), "--offer", "1"}), 1);
    EXPECT_EQ(count("special_offers"), 0);
}

TEST_F(AdminCommand, EachCommandWritesItsRow) {
    // Both spellings, --name=value and --name value, work within one command. The -2 after
    // --amount has to be read as its value although it starts with a dash.
    EXPECT_EQ(run({db(), "queue-action", "--player=" + player(), "--function=1", "--amount", "-2"}), 0);
    EXPECT_EQ(run({db(), "set-role", "--player", player(), "--role", "2"}), 0);
    // Options may stand in any order, and --db may follow the command name.
    EXPECT_EQ(run({"grant-offer", "--offer", "1", db(), "--player", player()}), 0);
    EXPECT_EQ(count("admin_actions"), 1);
    EXPECT_EQ(count("player_roles"), 1);
    EXPECT_EQ(count("special_offers"), 1);
}

// The journeys' fixtures: a script of rows goes in whole or not at all.
TEST_F(AdminCommand, AnSqlScriptGoesInWholeOrNotAtAll) {
    const auto good = m_Folder.write("good.sql", "INSERT INTO alliances (id, name) VALUES (7, 'Moonwardens');\n"
                                                 "INSERT INTO alliance_members (player_id, alliance_id, rank) "
                                                 "VALUES (1, 7, 0);\n");
    // The first statement is valid and the second fails. Finding no alliance afterwards shows that
    // the first insert was undone.
    const auto bad = m_Folder.write("bad.sql", "INSERT INTO alliances (id, name) VALUES (8, 'Dawnriders');\n"
                                               "INSERT INTO no_such_table VALUES (1);\n");
    std::string errors;
    EXPECT_EQ(run({db(), "run-sql", "--file", bad.string()}, &errors), 1);
    EXPECT_NE(errors.find("no_such_table"), std::string::npos) << errors;
    EXPECT_EQ(count("alliances"), 0);
    EXPECT_EQ(run({db(), "run-sql", "--file", good.string()}), 0);
    EXPECT_EQ(count("alliances"), 1);
    EXPECT_EQ(count("alliance_members"), 1);
    // A script file that does not exist gives status 1, not a usage error.
    EXPECT_EQ(run({db(), "run-sql", "--file", m_Folder.file("missing.sql").string()}), 1);
}

// A stored load reply becomes the player's saved rows, as "io2LoadMain"
// serves them; a reply holding another player's record writes nothing.
TEST_F(AdminCommand, ASavedPlayerIsImportedOnlyUnderItsOwnId) {
    // Writes a load reply with one blob per path and returns the name of the file. The reply is an
    // array of three elements: an empty object, the list of blobs, and a number.
    const auto reply = [this](const std::vector<std::string>& paths, const std::string& name) {
        auto blobs = rt::Array::create();
        for (const std::string& path : paths) {
            auto blob = rt::Object::create();
            blob->set(engine::DDLBlobLoader::kBlobFieldSpecName, rt::Value(path));
            blob->set(engine::DDLBlobLoader::kBlobFieldSpecNameHash, rt::Value("hash-" + path));
            blob->set(engine::DDLBlobLoader::kBlobData, rt::Value(std::string("CgsBAQ==")));
            blob->set(engine::DDLBlobLoader::kBlobVersion, rt::Value(1003));
            blob->set(engine::DDLBlobLoader::kBlobClassNameHash, rt::Value(1954682401.0));
            blob->set(engine::DDLBlobLoader::kBlobAppVersion, rt::Value(0));
            blobs->push(rt::Value(blob));
        }
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(rt::Array::of({rt::Value(rt::Object::create()), rt::Value(blobs), rt::Value(1)})));
        const auto file = m_Folder.file(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to a command. Binary mode keeps the bytes unchanged.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.bytes().data()),
                   static_cast<std::streamsize>(bytes.bytes().size()));
        return file.string();
    };
    const std::string own = player();
    // For a player with id 1 the paths would be "1", "1/pets/p0" and "2/pets/p0". The foreign
    // record comes last, so a command that stored records while still checking them would leave
    // two rows behind.
    const std::string foreign = reply({own, own + "/pets/p0", std::to_string(m_PlayerId + 1) + "/pets/p0"}, "b.amf");
    std::string errors;
    EXPECT_EQ(run({db(), "import-save", "--player", own, "--reply", foreign}, &errors), 1);
    EXPECT_NE(errors.find("is not one of player"), std::string::npos) << errors;
    EXPECT_EQ(count("save_records"), 0);
    EXPECT_EQ(run({db(), "import-save", "--player", own, "--reply", reply({own, own + "/pets/p0"}, "a.amf")}), 0);
    // One row for the player's own record and one for the record below it.
    EXPECT_EQ(count("save_records"), 2);
    // Reuses the file written by the successful import, this time for a player id that does not
    // exist.
    EXPECT_EQ(run({db(), "import-save", "--player", "99", "--reply", m_Folder.file("a.amf").string()}), 1);
    // The content is not a load reply, so the import fails, and the count below shows that the
    // rows saved earlier are still there.
    EXPECT_EQ(run({db(), "import-save", "--player", own, "--reply", m_Folder.write("c.amf", "junk").string()}), 1);
    EXPECT_EQ(count("save_records"), 2);
}

} // namespace
} // namespace standin::test
