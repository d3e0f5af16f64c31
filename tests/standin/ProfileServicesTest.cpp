/*
 * Checks the services for a player's name, extra fields and last active time, both through
 * requests and by reading or changing the database file behind them. The name rule is tested from
 * two sides: acceptedPlayerName is called directly with edge cases, and setPlayerName is driven
 * with names that must pass or fail, where a refusal must also leave the stored name in place. A
 * refused field update must likewise leave no trace in its table.
 */
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "standin/Database.h"
#include "standin/ProfileServices.h"
#include "standin/Statement.h"
#include "support/NameRuleCases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace standin::test {
namespace {

class ProfileServices : public StandinFixture {
protected:
    // Gives the first column of each row as text, so a query that needs several columns joins them
    // with || into one string.
    std::vector<std::string> rows(const char* sql) {
        std::vector<std::string> result;
        const auto database = openFile();
        Statement row = database->query(sql);
        while (row.step())
            result.push_back(row.columnText(0));
        return result;
    }

    rt::Value rename(const Session& session, const std::string& name) {
        return answer(session, "setPlayerName", {rt::Value(name)});
    }
};

rt::Value fieldsOf(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
    auto object = rt::Object::create();
    for (const auto& [name, value] : fields)
        object->set(name, value);
    return rt::Value(object);
}

TEST_F(ProfileServices, ARenameRoundTripsAndRefusedNamesKeepTheStoredOne) {
    const Session session = client().start("name-uuid");
    rt::Value reply = rename(session, "  Ada Lovelace \t");
    EXPECT_EQ(reply.get("success"), rt::Value(true));
    EXPECT_EQ(reply.get("username"), rt::Value("Ada Lovelace"));

    // One character, seventeen characters and nothing but blanks: each breaks a different edge of
    // the rule. The reply still carries the stored name, which tells the caller what to go back
    // to.
    for (const std::string& refused : {std::string("A"), std::string(17, 'x'), std::string("   ")}) {
        reply = rename(session, refused);
        EXPECT_EQ(reply.get("success"), rt::Value(false)) << refused;
        EXPECT_EQ(reply.get("username"), rt::Value("Ada Lovelace")) << refused;
    }
    EXPECT_EQ(answer(session, "setPlayerName", {rt::Value(42)}).get("success"), rt::Value(false));
    // A new session reports the stored name.
    EXPECT_EQ(client().startSession({"name-uuid"}).value("playerName", std::string()), "Ada Lovelace");
}

// The client's rule and the service give the same answer at its edges.
TEST_F(ProfileServices, NamesFollowTheClientsRule) {
    const Session session = client().start("rule-uuid");
    ASSERT_EQ(rename(session, "Keep").get("success"), rt::Value(true));
    // Follows the name the server should hold. Starting from an accepted name gives even a refused
    // first case something definite to report.
    std::string current = "Keep";
    for (const vex::test::NameRuleCase& entry : vex::test::nameRuleEdgeCases()) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(acceptedPlayerName(entry.name), entry.stored);
        const rt::Value reply = rename(session, entry.name);
        EXPECT_EQ(reply.get("success"), rt::Value(entry.stored.has_value()));
        // A refused case leaves current alone, so the next check expects the last accepted name
        // and not the one just sent.
        if (entry.stored)
            current = *entry.stored;
        EXPECT_EQ(reply.get("username"), rt::Value(current));
    }
}

TEST(ProfileServicesNames, TrimmedTwoToSixteenCharactersWithoutControlCharacters) {
    // One character of two UTF-8 bytes, so sixteen of them make 32 bytes and show that the limit
    // counts characters.
    const std::string eAcute = "\xC3\xA9";
    std::string sixteenAccents;
    for (int index = 0; index < 16; ++index)
        sixteenAccents += eAcute;
    // An empty stored means the name is refused. Some literals are split after a hex escape
    // because a following A or B would be read as another hex digit, and the name with a zero byte
    // gives its length of 5 because a plain C string would end at that byte.
    const struct {
        std::string name;
        std::optional<std::string> stored;
    } cases[] = {
        {"Al", "Al"},
        {" Al ", "Al"},
        {"\xE3\x80\x80"
         "Al\xC2\xA0",
         "Al"}, // ideographic and no-break spaces
        {"A", std::nullopt},
        {"  A  ", std::nullopt},
        {"", std::nullopt},
        {std::string(16, 'x'), std::string(16, 'x')},
        {std::string(17, 'x'), std::nullopt},
        {sixteenAccents, sixteenAccents}, // 32 bytes, 16 characters
        {sixteenAccents + eAcute, std::nullopt},
        {"Al\tBo", std::nullopt},
        {std::string("Al\0Bo", 5), std::nullopt},
        {"Al\x7F"
         "Bo",
         std::nullopt},
        {"Al\xC2\x85"
         "Bo",
         std::nullopt}, // C1 control
        {"Al\xFF"
         "Bo",
         std::nullopt}, // not UTF-8
        // The client's rule: no format or separator characters, something visible.
        {"Al\xE2\x80\xAE"
         "Bo",
         std::nullopt}, // right-to-left override
        {"Al\xE2\x80\x8B"
         "Bo",
         std::nullopt}, // zero-width space
        {"Al\xE2\x80\xA8"
         "Bo",
         std::nullopt}, // line separator
        {"\xE2\x80\x8B\xE2\x80\x8B\xE2\x80\x8B", std::nullopt},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(acceptedPlayerName(entry.name), entry.stored) << entry.name;
}

TEST_F(ProfileServices, OnlyTheGlowBugColourIsWritten) {
    const Session session = client().start("fields-uuid");
    EXPECT_EQ(answer(session, "updatePlayerFields", {fieldsOf({{"glowBugColorIndex", rt::Value(4)}})}),
              rt::Value(true));
    // The index 4 accepted above is the highest that passes; 5, a negative, a fraction and a
    // string are refused. An allowed field sent along with a foreign one is refused as a whole, so
    // its value 1 must not replace the 4.
    const rt::Value refused[] = {
        fieldsOf({{"glowBugColorIndex", rt::Value(5)}}),
        fieldsOf({{"glowBugColorIndex", rt::Value(-1)}}),
        fieldsOf({{"glowBugColorIndex", rt::Value(2.5)}}),
        fieldsOf({{"glowBugColorIndex", rt::Value("1")}}),
        fieldsOf({{"playerType", rt::Value(2)}}),
        fieldsOf({{"glowBugColorIndex", rt::Value(1)}, {"name", rt::Value("x")}}),
        fieldsOf({}),
        rt::Value("glowBugColorIndex"),
    };
    for (const rt::Value& fields : refused)
        EXPECT_EQ(answer(session, "updatePlayerFields", {fields}), rt::Value(false));
    EXPECT_EQ(rows("SELECT field || ' ' || value FROM player_fields"),
              std::vector<std::string>{"glowBugColorIndex 4"});
}

TEST_F(ProfileServices, LastActiveTimeIsTheStoredOne) {
    const Session asking = client().start("asking-uuid");
    const Session away = client().start("away-uuid");
    // Sets a time an hour before the server's, which cannot be mistaken for the moment the session
    // started.
    openFile()
        ->query("UPDATE players SET last_active = ? WHERE id = ?", kServerTime - 3600, away.playerId)
        .run();

    EXPECT_EQ(answer(asking, "getLastActiveTime", {rt::Value(static_cast<double>(away.playerId))}).toNumber(),
              static_cast<double>(kServerTime - 3600));
    // An unknown id and a missing one both answer 0 rather than an error.
    EXPECT_EQ(answer(asking, "getLastActiveTime", {rt::Value(9999)}).toNumber(), 0.0);
    EXPECT_EQ(answer(asking, "getLastActiveTime", {}).toNumber(), 0.0);
}

} // namespace
} // namespace standin::test
