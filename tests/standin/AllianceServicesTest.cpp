// Alliances on the stand-in, as an outside peer sees them: founding and its
// limits, joining, requests, ranks under the shared rule, leaving, and what
// other players' lookups show.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"
#include "standin/Database.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

class AllianceServices : public StandinFixture {
protected:
    Session player(const std::string& name, int64_t medals = 0) {
        Session session = client().start("alliance-" + name);
        std::ostringstream out;
        std::ostringstream errors;
        EXPECT_EQ(runAdminCommand({"--db=" + databasePath().string(), "set-medals", "--player",
                                   std::to_string(session.playerId), "--medals", std::to_string(medals)},
                                  out, errors, kServerTime),
                  0);
        return session;
    }
    static rt::Value id(const Session& session) { return rt::Value(static_cast<double>(session.playerId)); }
    rt::Value found(const Session& session, const std::string& name, int isPrivate = 0, int medals = 0,
                    const std::string& description = "den") {
        return answer(session, "startAlliance",
                      {rt::Value(name), rt::Value(description), rt::Value(3), rt::Value(1), rt::Value(0),
                       rt::Value(isPrivate), rt::Value(medals)});
    }
    static bool succeeded(const rt::Value& reply) {
        return reply.isObject() && reply.get("success").toBoolean();
    }
    static std::string refusal(const rt::Value& reply) {
        return succeeded(reply) ? "success" : reply.get("errorMsg").toString();
    }
    int rank(const Session& session) {
        return answer(session, "refreshPlayerAlliance").get("alliance_rank").toInt32();
    }
    rt::Value setRank(const Session& by, const Session& member, int newRank) {
        return answer(by, "changeAllianceMemberRank", {id(member), rt::Value(newRank)});
    }
};

TEST_F(AllianceServices, FoundingJoiningRequestsAndRanks) {
    const Session a = player("a", 500);
    const Session b = player("b", 200);
    const Session c = player("c", 50);
    const Session d = player("d", 500);
    const Session e = player("e", 500);
    const rt::Value founded = found(a, "Wolves", 0, 120);
    ASSERT_TRUE(succeeded(founded));
    const int allianceId = founded.get("alliance_id").toInt32();
    EXPECT_EQ(founded.get("alliance_rank").toInt32(), 0);
    EXPECT_EQ(founded.get("alliance_data").get("member_min_medals").toInt32(), 100);
    EXPECT_EQ(refusal(found(e, "wOLVES")), "alliance_creation_error");
    EXPECT_EQ(refusal(found(e, std::string(17, 'x'))), "alliance_creation_error");
    EXPECT_EQ(refusal(found(e, "Bears", 0, 0, std::string(27, 'd'))), "alliance_creation_error");
    EXPECT_EQ(refusal(found(e, "Bears", 2)), "alliance_creation_error");
    EXPECT_EQ(refusal(answer(e, "startAlliance", {rt::Value("Bears")})), "alliance_creation_error");
    const rt::Value alliance = rt::Value(allianceId);

    EXPECT_TRUE(succeeded(answer(b, "joinAlliance", {alliance})));
    EXPECT_EQ(rank(b), 4);
    EXPECT_EQ(refusal(answer(c, "joinAlliance", {alliance})), "alliance_join_not_enough_medals");
    // The same join again is the re-send of the one that took b in.
    EXPECT_EQ(refusal(answer(b, "joinAlliance", {alliance})), "success");
    EXPECT_EQ(rank(b), 4);

    EXPECT_EQ(refusal(answer(b, "setAlliancePrivate", {rt::Value(1)})), "alliance_edit_error");
    EXPECT_TRUE(succeeded(answer(a, "setAlliancePrivate", {rt::Value(1)})));
    EXPECT_EQ(refusal(answer(d, "joinAlliance", {alliance})), "alliance_failed_to_join");
    EXPECT_EQ(refusal(answer(d, "joinAllianceRequest", {alliance, rt::Value(std::string(101, 't'))})),
              "alliance_join_request_error");
    EXPECT_TRUE(succeeded(answer(d, "joinAllianceRequest", {alliance, rt::Value("let me in")})));
    EXPECT_EQ(rank(d), 7);

    EXPECT_EQ(refusal(setRank(b, d, 5)), "alliance_member_rank_error");
    EXPECT_TRUE(succeeded(setRank(a, b, 3)));
    EXPECT_EQ(refusal(setRank(b, d, 5)), "alliance_member_rank_error");
    EXPECT_EQ(refusal(setRank(b, d, 9)), "alliance_member_rank_error");
    EXPECT_TRUE(succeeded(setRank(a, d, 4)));
    EXPECT_EQ(rank(d), 4);
    EXPECT_EQ(refusal(answer(b, "removeAllianceMember", {id(d)})), "alliance_member_remove_error");
    EXPECT_TRUE(succeeded(answer(a, "removeAllianceMember", {id(d)})));
    const rt::Value removed = answer(d, "refreshPlayerAlliance");
    EXPECT_EQ(removed.get("alliance_rank").toInt32(), 6);
    EXPECT_EQ(removed.get("alliance_id").toInt32(), allianceId);
    EXPECT_TRUE(removed.get("alliance_data").isUndefined());

    ASSERT_TRUE(succeeded(found(e, "Bears")));
    EXPECT_EQ(refusal(setRank(e, a, 4)), "alliance_member_rank_error");
    EXPECT_EQ(refusal(setRank(a, a, 1)), "alliance_member_rank_error");

    const std::vector<rt::Value> edit = {rt::Value("Wolves"), rt::Value("pack"), rt::Value(3), rt::Value(1),
                                         rt::Value(0),        rt::Value(0),      rt::Value(74)};
    EXPECT_EQ(refusal(answer(b, "editAlliance", edit)), "alliance_edit_error");
    const rt::Value edited = answer(a, "editAlliance", edit);
    ASSERT_TRUE(succeeded(edited));
    EXPECT_EQ(edited.get("alliance_data").get("description").toString(), "pack");
    EXPECT_EQ(edited.get("alliance_data").get("member_min_medals").toInt32(), 50);

    const rt::Value full = answer(a, "getAlliance", {alliance, rt::Value(true)});
    EXPECT_EQ(full.get("leader_name").toString(), answer(a, "getPlayerInfos", {[&] {
                                                             auto ids = rt::Array::create();
                                                             ids->push(id(a));
                                                             return rt::Value(ids);
                                                         }()})
                                                      .as<rt::Array>()
                                                      ->at(0)
                                                      .get("username")
                                                      .toString());
    EXPECT_EQ(full.get("members").as<rt::Array>()->length(), 2u);
    EXPECT_EQ(answer(a, "getAlliance", {rt::Value(999)}).get("errorMsg").toString(), "alliance_not_found");

    EXPECT_TRUE(succeeded(answer(b, "leaveAlliance")));
    EXPECT_EQ(rank(b), 5);
    auto ids = rt::Array::create();
    ids->push(id(a));
    const rt::Value info = answer(c, "getPlayerInfos", {rt::Value(ids)}).as<rt::Array>()->at(0);
    EXPECT_EQ(info.get("alliance_id").toInt32(), allianceId);
    EXPECT_EQ(info.get("alliance_rank").toInt32(), 0);
    EXPECT_EQ(info.get("alliance_name").toString(), "Wolves");
}

TEST_F(AllianceServices, AnOpenAllianceHoldsFiftyAndTheLastLeaverDisbandsIt) {
    const Session leader = player("leader");
    const int allianceId = found(leader, "Crowd").get("alliance_id").toInt32();
    for (int index = 1; index < 50; ++index)
        ASSERT_TRUE(
            succeeded(answer(player("m" + std::to_string(index)), "joinAlliance", {rt::Value(allianceId)})));
    const Session late = player("late");
    EXPECT_EQ(refusal(answer(late, "joinAlliance", {rt::Value(allianceId)})), "alliance_join_already_full");
    EXPECT_EQ(refusal(answer(late, "joinAllianceRequest", {rt::Value(allianceId), rt::Value("")})),
              "alliance_join_already_full");
    EXPECT_EQ(answer(late, "getAlliances", {rt::Value("join"), rt::Value(30)}).as<rt::Array>()->length(), 0u);
    EXPECT_EQ(
        answer(late, "getAlliances", {rt::Value("search~ROW"), rt::Value(500)}).as<rt::Array>()->length(),
        1u);

    // The leader leaves: the earliest-joined member leads.
    EXPECT_TRUE(succeeded(answer(leader, "leaveAlliance")));
    EXPECT_EQ(rank(client().start("alliance-m1")), 0);

    const Session solo = player("solo");
    const int soloId = found(solo, "Alone").get("alliance_id").toInt32();
    const Session asker = player("asker");
    ASSERT_TRUE(succeeded(answer(asker, "joinAllianceRequest", {rt::Value(soloId), rt::Value("")})));
    EXPECT_TRUE(succeeded(answer(solo, "leaveAlliance")));
    EXPECT_EQ(rank(asker), 9);
    EXPECT_EQ(
        answer(late, "getAlliances", {rt::Value("search~alone"), rt::Value(50)}).as<rt::Array>()->length(),
        0u);
    EXPECT_TRUE(succeeded(found(late, "Alone")));
}

TEST_F(AllianceServices, ANonMemberBecomesAMemberOnlyFromARequest) {
    const Session leader = player("re-leader");
    const rt::Value alliance = found(leader, "Gate").get("alliance_id");
    const auto admit = [&](const std::string& name, int rankBefore) {
        const Session member = player(name);
        EXPECT_TRUE(succeeded(answer(member, "joinAllianceRequest", {alliance, rt::Value("hello")})));
        // The rank the member now holds, as leaving, a removal or a rejection leaves it.
        openFile()
            ->query("UPDATE alliance_members SET rank = ? WHERE player_id = ?", rankBefore, member.playerId)
            .run();
        const std::string answered = refusal(setRank(leader, member, 4));
        return std::make_pair(answered, rank(member));
    };
    const struct {
        const char* name;
        int rankBefore;
        std::string answer;
        int rankAfter;
    } cases[] = {
        {"left", 5, "alliance_member_rank_error", 5},
        {"removed", 6, "alliance_member_rank_error", 6},
        {"rejected", 9, "alliance_member_rank_error", 9},
        {"requested", 7, "success", 4},
    };
    for (const auto& row : cases) {
        const auto [answered, after] = admit(row.name, row.rankBefore);
        EXPECT_EQ(answered, row.answer) << row.name;
        EXPECT_EQ(after, row.rankAfter) << row.name;
    }
}

TEST_F(AllianceServices, OnlyTheLeaderRenames) {
    const Session leader = player("name-leader");
    const Session captain = player("name-captain");
    const rt::Value alliance = found(leader, "Owls", 0, 0, "night").get("alliance_id");
    ASSERT_TRUE(succeeded(answer(captain, "joinAlliance", {alliance})));
    ASSERT_TRUE(succeeded(setRank(leader, captain, 1)));
    const auto edit = [&](const Session& by, const char* name, const char* description, int isPrivate) {
        return refusal(answer(by, "editAlliance",
                              {rt::Value(name), rt::Value(description), rt::Value(3), rt::Value(1), rt::Value(0),
                               rt::Value(isPrivate), rt::Value(0)}));
    };
    EXPECT_EQ(edit(captain, "Hawks", "night", 0), "alliance_edit_error");
    EXPECT_EQ(edit(captain, "Owls", "day", 0), "alliance_edit_error");
    EXPECT_EQ(edit(captain, "Owls", "night", 1), "success") << "the rest is the captain's too";
    EXPECT_EQ(edit(leader, "Hawks", "day", 1), "success");
    EXPECT_EQ(answer(leader, "getAlliance", {alliance}).get("name").toString(), "Hawks");
}

TEST_F(AllianceServices, PlayersTextsHoldOnlyWhatTheInputsLetBeTyped) {
    const Session leader = player("text-leader");
    const rt::Value alliance = found(leader, "Quill").get("alliance_id");
    ASSERT_TRUE(answer(leader, "updatePlayerLanguage", {rt::Value("en0")}).toBoolean());
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"a bell", "ring\aring"},
        {"an escape", "esc\x1B[31m"},
        {"a line break", "two\nlines"},
        {"NUL", std::string("nul\0byte", 8)},
        {"a right-to-left override", "abc\xE2\x80\xAE" "def"},
        {"a zero-width space", "zero\xE2\x80\x8Bwidth"},
        {"markup", "<font size='80'>big"},
        {"a closing tag", "x</b>"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        const std::string name = row.text.substr(0, 16);
        EXPECT_EQ(refusal(answer(leader, "editAlliance",
                                 {rt::Value(name), rt::Value("den"), rt::Value(3), rt::Value(1), rt::Value(0),
                                  rt::Value(0), rt::Value(0)})),
                  "alliance_edit_error")
            << "as a name";
        EXPECT_EQ(refusal(answer(leader, "editAlliance",
                                 {rt::Value("Quill"), rt::Value(row.text.substr(0, 26)), rt::Value(3), rt::Value(1),
                                  rt::Value(0), rt::Value(0), rt::Value(0)})),
                  "alliance_edit_error")
            << "as a description";
        const Session asker = player("asker-" + std::to_string(&row - refused));
        EXPECT_EQ(refusal(answer(asker, "joinAllianceRequest", {alliance, rt::Value(row.text)})),
                  "alliance_join_request_error")
            << "as a join message";
        EXPECT_FALSE(succeeded(answer(leader, "sendAllianceMessage", {rt::Value(1), rt::Value(row.text), rt::Value(0)})))
            << "as an alliance message";
        EXPECT_FALSE(succeeded(answer(leader, "sendGlobalChatMessage", {rt::Value(row.text)})))
            << "as a chat message";
    }
    // What the inputs offer passes: letters of the sets, punctuation, "<" that opens no tag.
    EXPECT_EQ(refusal(answer(leader, "editAlliance",
                             {rt::Value("Żółw Ёж, ok?"), rt::Value("a < b & c > d"), rt::Value(3), rt::Value(1),
                              rt::Value(0), rt::Value(0), rt::Value(0)})),
              "success");
    EXPECT_TRUE(succeeded(answer(leader, "sendGlobalChatMessage", {rt::Value("3 < 4, isn't it?")})));
}

TEST_F(AllianceServices, TheSessionStartCarriesTheStoredMembership) {
    const Session a = player("starter");
    EXPECT_EQ(rank(a), -1);
    ASSERT_TRUE(succeeded(found(a, "Starters")));
    const rt::Value again = answer(a, "refreshPlayerAlliance");
    EXPECT_GT(again.get("alliance_id").toInt32(), 0);
    EXPECT_EQ(again.get("refresh_time").toNumber(), static_cast<double>(kServerTime));
    const nlohmann::json started = client().startSession({a.uuid});
    EXPECT_EQ(started["alliance_id"], again.get("alliance_id").toInt32());
    EXPECT_EQ(started["alliance_rank"], 0);
}

} // namespace
} // namespace standin::test
