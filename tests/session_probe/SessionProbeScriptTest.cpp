// session_probe's --script: its lines checked before anything runs, and two
// players on one stand-in of the test's own (its clock the test's): the
// opponent search, a raid moving the server's medal ledger, and the raided
// player's login waiting until the attacker's view ends.

#include "session_probe/SessionProbeScript.h"
#include "session_probe/SessionProbe.h"

#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "standin/AdminCommand.h"
#include "standin/ChallengeServices.h"
#include "standin/Database.h"
#include "standin/Server.h"
#include "standin/ServerOptions.h"
#include "standin/Statement.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using sessionprobe::Script;

// The eleven lines of text give nine steps: the comment and the blank line give none, and the last
// line counts although no newline follows it. The carriage return after "Ada Lovelace" must not
// end up in the argument, and the name stays one argument despite its space. Steps are indexed
// from 0, so steps()[3] is "search 3 4", the second search.
TEST(SessionProbeScript, EveryLineIsCheckedBeforeTheRun) {
    std::string error;
    const auto script = Script::parse("# a comment\n\nname Ada Lovelace\r\ninfo 5 8\nsearch\nsearch 3 4\n"
                                      "stop-search\ncheck 5\nraid 5 3 100\nwait 2\nwhoami",
                                      &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps().size(), 9u);
    EXPECT_EQ(script->steps()[0].arguments, (std::vector<std::string>{"Ada Lovelace"}));
    EXPECT_EQ(script->steps()[3].arguments, (std::vector<std::string>{"3", "4"}));

    // Texts that parse must refuse, with a part of the expected message. The numeric rows sit just
    // outside a limit: 4 stars, lunar -1 and 3601 seconds each miss by one. In "whoami\ninfo" the
    // first line is good, so the message has to name the second.
    const struct {
        const char* text;
        const char* why;
    } refused[] = {
        {"jump", "line 1 \"jump\": unknown operation"},
        {"whoami\ninfo", "line 2 \"info\": wrong number of arguments"},
        {"check 5 6", "wrong number of arguments"},
        {"check five", "\"five\" is not a whole number"},
        {"info 5 99999999999", "\"99999999999\" is not a whole number"},
        {"raid 5 4 0", "stars from 0 to 3"},
        {"raid 5 3 -1", "lunar of 0 or more"},
        {"raid 5 3", "wrong number of arguments"},
        {"wait 3601", "seconds from 0 to 3600"},
        {"name", "wrong number of arguments"},
        {"whoami me", "wrong number of arguments"},
    };
    for (const auto& row : refused) {
        // Emptied before each row, so that the message of the previous refusal cannot satisfy the
        // search below.
        error.clear();
        EXPECT_FALSE(Script::parse(row.text, &error)) << row.text;
        EXPECT_NE(error.find(row.why), std::string::npos) << row.text << ": " << error;
    }
}

// A missing script and one that does not parse both end the run with exit code 2. The
// configuration and the log are process-wide, so they are reset before and after to keep this test
// apart from its neighbours.
TEST(SessionProbeScript, AScriptThatCannotBeReadIsABadSetting) {
    rt::Config::instance().reset();
    rt::Log::reset();
    rt::Log::setConsoleOutput(false);
    const vex::test::TempDir folder;
    std::ostringstream out;
    EXPECT_EQ(sessionprobe::run({"--script=" + folder.file("missing.txt").string()}, out), 2);
    // The first line is valid on its own. The output staying empty shows that "whoami" did not run
    // before the bad second line was found.
    const auto bad = folder.write("bad.txt", "whoami\njump\n");
    EXPECT_EQ(sessionprobe::run({"--script=" + bad.string()}, out), 2);
    EXPECT_EQ(out.str(), "");
    rt::Log::reset();
    rt::Config::instance().reset();
}

// Runs clients inside the test process against a real server on a local port. The server, the
// admin commands and the tests' own queries meet in one database file, standin.db, in
// m_ServerFolder. A player is the storage folder passed to play: running again with the same
// folder continues as the same player, and a second folder is a second player. Time on the server
// is m_Now, which the tests move by hand.
class SessionProbeLoopback : public ::testing::Test {
protected:
    // The clock's first value. The challenge tests write their event times relative to it, for
    // example a start at kStartTime - 100, so an event is already running when the first client
    // connects.
    static constexpr int64_t kStartTime = 1700000000;

    void SetUp() override {
        rt::Config::instance().reset();
        rt::Log::reset();
        rt::Log::setConsoleOutput(false);
        // Collects the log lines that allLog shows when a check fails. The client runs on the
        // test's thread while the server answers beside it, so the lists are written under the
        // mutex.
        rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
            const std::lock_guard lock(m_Mutex);
            m_Lines.push_back(std::string(channel) + ": " + std::string(message));
            // Notes, at the moment a client enters play, whether the attacker's view was over by
            // then. The match is on the exact message text, so a changed log message would leave
            // the list empty.
            if (message == "mode GAME_MODE_PLAY")
                m_PlayedAfterTheViewEnded.push_back(m_ViewEnded.load());
        });
        standin::ServerOptions options(m_ServerFolder.file("standin.db"), VEX_SESSION_PROBE_TEST_CDN, true);
        // Read again on each call, so moving m_Now ages offers, views, tournaments and challenges
        // without any real waiting.
        options.clock = [this] { return m_Now.load(); };
        m_Server = std::make_unique<standin::Server>(std::move(options));
        // Port 0 lets the system choose a free port. play and served ask the server for the one it
        // got.
        ASSERT_GT(m_Server->start(0), 0);
    }
    void TearDown() override {
        // The server stops first, while the members its clock and the log sink use still exist.
        // m_Mutex and m_Lines are declared after m_Server and so are destroyed before it; leaving
        // the stop to the destructor would let a late log line reach dead members.
        m_Server->stop();
        rt::Log::reset();
        rt::Config::instance().reset();
    }

    // One client run of the player kept in `storage` with these script lines; its printed lines.
    std::vector<std::string> play(const vex::test::TempDir& storage, const std::string& script, int* exitCode,
                                  std::vector<std::string> arguments = {}) {
        // The configuration is shared by the whole process, so it is cleared before each run and a
        // run starts from its own arguments.
        rt::Config::instance().reset();
        // The same file is overwritten by each run. That works because play returns only after its
        // client has finished, so two runs of one test must not overlap.
        const auto file = m_ScriptFolder.write("script.txt", script);
        arguments.push_back("--script=" + file.string());
        arguments.push_back("--serverPort=" + std::to_string(m_Server->port()));
        arguments.push_back("--storageDir=" + storage.path().string());
        // The printed text is captured here rather than shown. The exit code goes back through
        // exitCode unchecked, so callers that care about it must test it themselves.
        std::ostringstream out;
        *exitCode = sessionprobe::run(arguments, out);
        std::vector<std::string> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
    // A new player named so: its id.
    int32_t newPlayer(const vex::test::TempDir& storage, const std::string& name) {
        // Starts at -1, so a run that did not set it cannot pass for a success. The "name" step
        // prints nothing, which is why a single line is expected from the two steps.
        int exitCode = -1;
        const auto lines = play(storage, "name " + name + "\nwhoami\n", &exitCode);
        EXPECT_EQ(exitCode, 0) << allLog();
        EXPECT_EQ(lines.size(), 1u) << allLog();
        // "me 17" gives 17. Anything else gives -1, which the callers' ASSERT_GT(a, 0) turns into
        // a stop; the function returns a value and so cannot use ASSERT itself.
        return lines.size() == 1 && lines[0].rfind("me ", 0) == 0 ? std::stoi(lines[0].substr(3)) : -1;
    }
    // The defender as the opponent search offered it to the attacker, now:
    // the server begins a raid only on such a player.
    void offer(int32_t attacker, int32_t defender) {
        std::string error;
        // A second connection to the file the running server works on, so the row is there for the
        // server's next query.
        auto database = standin::Database::open(m_ServerFolder.file("standin.db"), &error);
        // A fatal check in a helper leaves only the helper. The test that called it goes on and
        // fails later, for example when its raid prints no battle number.
        ASSERT_TRUE(database) << error;
        database
            ->query("INSERT OR REPLACE INTO pvp_offers (viewer_id, player_id, offered_at) VALUES (?, ?, ?)",
                    int64_t{attacker}, int64_t{defender}, m_Now.load())
            .run();
    }
    // Writes the ledger through the same admin command an operator would use, run in this process
    // with the test's clock. The tests set medals before a raid because the raid's worth is worked
    // out from both players' medals.
    void setMedals(int32_t player, int32_t medals) {
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_EQ(
            standin::runAdminCommand({"--db=" + m_ServerFolder.file("standin.db").string(), "set-medals",
                                      "--player", std::to_string(player), "--medals", std::to_string(medals)},
                                     out, errors, m_Now.load()),
            0)
            << errors.str();
    }
    // Counts the requests for one service in the server's own log. The count covers the server's
    // whole life, so a test interested in one stretch takes a count beforehand and compares
    // against it. Gives -1 when the server does not answer.
    int served(const std::string& service) {
        httplib::Client hooks("127.0.0.1", m_Server->port());
        auto result = hooks.Get("/__standin/log");
        if (!result)
            return -1;
        int count = 0;
        // An entry without a "service" field counts as an empty name instead of throwing.
        for (const auto& entry : nlohmann::json::parse(result->body))
            count += entry.value("service", "") == service ? 1 : 0;
        return count;
    }
    // Used as the text behind failed checks. GoogleTest evaluates what is streamed into a check
    // only when the check fails, so passing tests do not pay for the joining.
    std::string allLog() {
        const std::lock_guard lock(m_Mutex);
        std::string text;
        for (const std::string& line : m_Lines)
            text += line + "\n";
        return text;
    }
    // Runs one admin command on the fixture's database. The arguments are taken by value because
    // the database option is put in front of them. A failure is recorded but does not stop the
    // test.
    void admin(std::vector<std::string> arguments) {
        std::ostringstream out, errors;
        arguments.insert(arguments.begin(), "--db=" + m_ServerFolder.file("standin.db").string());
        EXPECT_EQ(standin::runAdminCommand(arguments, out, errors, m_Now.load()), 0) << errors.str();
    }
    // The alliances "Wolves" of A and "Bears" of B, with `extraMembers` more
    // members (without clients of their own) shared out in turn.
    std::vector<int64_t> twoAlliances(const vex::test::TempDir& storageA, int32_t a,
                                      const vex::test::TempDir& storageB, int32_t b, int64_t extraMembers) {
        // The exit codes of the two founding runs are not checked here. A founding that failed
        // shows up below, where the leader's membership row is missing.
        int exitCode = -1;
        play(storageA, "alliance-found Wolves 0 0\n", &exitCode);
        play(storageB, "alliance-found Bears 0 0\n", &exitCode);
        std::vector<int64_t> alliances;
        std::string error;
        auto database = standin::Database::open(m_ServerFolder.file("standin.db"), &error);
        EXPECT_TRUE(database) << error;
        // Callers assert that two alliances came back, so the empty list stops them before they
        // index into it.
        if (!database)
            return alliances;
        // The order of the leaders fixes the result: element 0 is A's alliance and element 1 is
        // B's. The challenge tests rely on this when they pass the ids to the admin commands.
        for (const int32_t leader : {a, b}) {
            auto row =
                database->query("SELECT alliance_id FROM alliance_members WHERE player_id = ?", leader);
            EXPECT_TRUE(row.step());
            alliances.push_back(row.columnInt(0));
        }
        // Even offsets go to A's alliance and odd ones to B's. With 6 extra members A's side gets
        // 900000, 900002 and 900004, so each side has four with its founder; with 14 each side has
        // eight. They enter at rank 4, the rank a player has after joining through the client.
        for (int64_t member = 0; member < extraMembers; ++member)
            database
                ->query("INSERT INTO alliance_members (player_id, alliance_id, rank, points, joined, "
                        "request_text) "
                        "VALUES (?, ?, 4, 0, 0, '')",
                        900000 + member, alliances[static_cast<size_t>(member % 2)])
                .run();
        return alliances;
    }

    // Atomic because the server reads it while answering and the raid test advances it from a
    // second thread while a client is running.
    std::atomic<int64_t> m_Now{kStartTime};
    // Set by the raid test's helper thread and read by the log sink, hence atomic.
    std::atomic<bool> m_ViewEnded{false};
    // One entry for each time a client entered play, in order. Runs before the raided login add
    // entries too, so the raid test looks at the last one.
    std::vector<bool> m_PlayedAfterTheViewEnded;
    // Declared before m_Server and therefore destroyed after it: the folder with the database
    // outlives the server that has the file open.
    vex::test::TempDir m_ServerFolder;
    vex::test::TempDir m_ScriptFolder;
    std::unique_ptr<standin::Server> m_Server;

private:
    // Guards m_Lines, and the sink's writes to m_PlayedAfterTheViewEnded.
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

TEST_F(SessionProbeLoopback, ASearchFindsTheOtherPlayerARaidMovesTheLedgerAndTheRaidedPlayerWaits) {
    const vex::test::TempDir storageA;
    const vex::test::TempDir storageB;
    const int32_t a = newPlayer(storageA, "Alice");
    const int32_t b = newPlayer(storageB, "Bob");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ASSERT_NE(a, b);
    // The medals are fixed before the raid so that its result can be checked exactly. New players
    // start without them, and the values must be close for the small difference of 10 to matter.
    setMedals(a, 1000);
    setMedals(b, 990);

    // A finds B (the only other player), loaded with its name and ledger
    // medals, and raids it with three stars: 1000 against 990 is worth 22.
    int exitCode = -1;
    const std::string bs = std::to_string(b);
    // Then B's own requests a moment ago make it active; with B excluded
    // nobody is left, and the search goes on until stopped.
    const auto lines = play(storageA,
                            "search\nraid " + bs + " 3 0\ninfo " + std::to_string(a) + " " + bs + "\ncheck " +
                                bs + "\nsearch " + bs + "\nstop-search\n",
                            &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    // The search prints two lines (the opponent and its info), the raid one, "info" with two ids
    // two, "check" one, and the stopped second search one: seven together.
    ASSERT_EQ(lines.size(), 7u) << allLog();
    EXPECT_EQ(lines[0], "opponent " + bs + " attempts 0");
    EXPECT_EQ(lines[1].rfind("info " + bs + " name \"Bob\" level ", 0), 0u) << lines[1];
    // The figures before the raid: still 990 medals, and the alliance -1 of a player who has
    // joined none.
    EXPECT_NE(lines[1].find(" medals 990 lunar 0 alliance -1 rank 9 "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("battle ", 0), 0u);
    // A raid that did not begin also prints a line starting with "battle ", so the prefix alone
    // would not show success.
    EXPECT_NE(lines[2], "battle none");
    EXPECT_EQ(lines[3].rfind("info " + std::to_string(a) + " name \"Alice\" ", 0), 0u) << lines[3];
    // 1000 + 22 for the attacker. The defender's line below loses the same 22: 990 - 22 = 968.
    EXPECT_NE(lines[3].find(" medals 1022 "), std::string::npos) << lines[3];
    EXPECT_EQ(lines[4].rfind("info " + bs + " name \"Bob\" ", 0), 0u) << lines[4];
    EXPECT_NE(lines[4].find(" medals 968 "), std::string::npos) << lines[4];
    EXPECT_EQ(lines[5], "check " + bs + " 2");
    // The number of attempts depends on how long the search ran before it was stopped, so just the
    // words before it are compared.
    EXPECT_EQ(lines[6].rfind("opponent none attempts ", 0), 0u) << lines[6];

    // B starts 100 s after the offer began A's view: its login waits (each
    // wait asks again) and goes on only once the server's clock has passed
    // the view's 150 s.
    m_Now += 100;
    // Taken before B starts, because A's and B's earlier runs may have added requests of this kind
    // already.
    const int asksBefore = served("getLastViewTime");
    // Lets the helper thread finish even if B's run ends before it has asked twice. Without it the
    // join below would wait for ever.
    std::atomic<bool> stop{false};
    // Has to be a second thread because play blocks the test's own until B's client is done. It
    // waits for two questions from B, which shows that B was held and asked again, and then moves
    // the clock from 100 to 150 seconds after the offer.
    std::thread viewEnd([&] {
        while (!stop && served("getLastViewTime") < asksBefore + 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_Now += 50;
        m_ViewEnded = true;
    });
    const auto linesB = play(storageB, "whoami\n", &exitCode, {"--frames=20000"});
    // Set before the join, so that the loop above can end.
    stop = true;
    viewEnd.join();
    EXPECT_EQ(exitCode, 0) << allLog();
    // Meanwhile the under-attack notice counts down the view's time left, a
    // line a second: from 50 s, and from 50 s again after each wait's new
    // question (this server's clock stands still until the view ends); then B plays.
    ASSERT_GE(linesB.size(), 2u) << allLog();
    // The last line is the script's own "whoami", printed once the login got through. The lines
    // before it are the notices.
    EXPECT_EQ(linesB.back(), "me " + bs);
    const std::string before = "attacked \"Another player is attacking your home world. You can return in ";
    std::string shown;
    for (const std::string& line : linesB)
        shown += line + "\n";
    // With 0 here, previous - 1 is -1, so the first notice can pass only with 50.
    int previous = 0;
    // Stops one short of the end to leave out B's "me" line.
    for (size_t index = 0; index + 1 < linesB.size(); ++index) {
        const std::string& line = linesB[index];
        ASSERT_EQ(line.rfind(before, 0), 0u) << shown;
        ASSERT_EQ(line.substr(line.size() - 3), "s.\"") << shown;
        // Under a minute the time is its seconds alone ("50s").
        const int seconds = std::stoi(line.substr(before.size(), line.size() - 3 - before.size()));
        // A valid run looks like 50, 49, 48, 50, 49: each notice is one second below the last or
        // starts again at 50 after a new question. A skipped or repeated second fails.
        EXPECT_TRUE(seconds == 50 || seconds == previous - 1) << shown;
        EXPECT_GT(seconds, 0) << shown;
        previous = seconds;
    }
    // Ten notices and the closing "me" line make eleven.
    EXPECT_GE(linesB.size(), 11u) << "ten seconds at least counted: " << shown;
    // Two questions were answered while the view lasted, and at least one more was needed to learn
    // that it had ended.
    EXPECT_GE(served("getLastViewTime"), asksBefore + 3);
    ASSERT_FALSE(m_PlayedAfterTheViewEnded.empty()) << allLog();
    // Looks at the last entry, which is B's waiting login. The entries before it come from runs
    // made while the flag was still false.
    EXPECT_TRUE(m_PlayedAfterTheViewEnded.back()) << "B played before the view ended";
}

// Three players register for a tournament; after the start they share one
// pool, A charges an attack on B and reports its victory; after the end A's
// reward is presented once and A's claim is stored.
TEST_F(SessionProbeLoopback, TournamentRegistrationPoolChargeVictoryAndClaim) {
    const vex::test::TempDir storageA;
    const vex::test::TempDir storageB;
    const vex::test::TempDir storageC;
    const int32_t a = newPlayer(storageA, "Tia");
    const int32_t b = newPlayer(storageB, "Tom");
    const int32_t c = newPlayer(storageC, "Tod");
    ASSERT_GT(a, 0);
    const std::string as = std::to_string(a), bs = std::to_string(b), cs = std::to_string(c);
    // Registration opened 10 seconds ago and the start lies 100 seconds ahead, so the players
    // register inside the window. The event runs for 900 seconds from its start.
    const int64_t start = m_Now.load() + 100;
    std::ostringstream out;
    std::ostringstream errors;
    ASSERT_EQ(
        standin::runAdminCommand({"--db=" + m_ServerFolder.file("standin.db").string(), "add-tournament",
                                  "--rarity", "rare", "--register", std::to_string(m_Now.load() - 10),
                                  "--start", std::to_string(start), "--finish", std::to_string(start + 900)},
                                 out, errors, m_Now.load()),
        0)
        << errors.str();
    int exitCode = -1;
    // Before the start the event shows status 1 and there is no pool line. The second "registered
    // 1" belongs to the "tournaments" listing, not to the registration.
    EXPECT_EQ(play(storageA, "register 1\ntournaments\n", &exitCode),
              (std::vector<std::string>{"registered 1", "event 1 status 1 rarity rare", "registered 1",
                                        "me medals 0 0 0 0 0 0"}))
        << allLog();
    // B and C register before the clock moves, as they have to be entered by the start to share
    // A's pool.
    EXPECT_EQ(play(storageB, "register 1\n", &exitCode), (std::vector<std::string>{"registered 1"}));
    EXPECT_EQ(play(storageC, "register 1\n", &exitCode), (std::vector<std::string>{"registered 1"}));

    // Brings the clock exactly to the start. The listing now shows status 4 and a pool with the
    // three players.
    m_Now += 100;
    const auto battle = play(
        storageA, "tournaments\ncan-battle " + bs + " 1\ncharge " + bs + " 1\nvictory 1 1 1\ntournaments\n",
        &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    // "can-battle" announces 24 for a win, and after the victory report the third medal figure
    // goes from 0 to 24. The pool and registration lines are the same before and after, so the
    // attack changed nothing else that is listed.
    EXPECT_EQ(
        battle,
        (std::vector<std::string>{
            "event 1 status 4 rarity rare", "pool 1 event 1 cup 0 tier 1 players " + as + " " + bs + " " + cs,
            "registered 1", "me medals 0 0 0 0 0 0", "can-battle " + bs + " 1 success 1 win 24 lose -24",
            "charge " + bs + " 1 battle 1", "victory 1 1 success 1", "event 1 status 4 rarity rare",
            "pool 1 event 1 cup 0 tier 1 players " + as + " " + bs + " " + cs, "registered 1",
            "me medals 0 0 24 0 0 0"}))
        << allLog();

    // From the start, 900 seconds reach the finish and 3600 more put the clock an hour past it.
    m_Now += 900 + 3600;
    const auto ended = play(storageA, "tournaments\nclaim 1\ntournaments\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    // Counts reward lines over both listings of the run. The one before the claim must show the
    // reward and the one after it must not, so the sum is 1.
    int rewards = 0;
    for (const std::string& line : ended)
        rewards += line.rfind("reward 1 place ", 0) == 0 ? 1 : 0;
    std::string endedText;
    for (const std::string& line : ended)
        endedText += line + "\n";
    EXPECT_EQ(rewards, 1) << endedText;
    EXPECT_NE(std::find(ended.begin(), ended.end(), "claim 1 sent"), ended.end());
    EXPECT_NE(std::find(ended.begin(), ended.end(), "event 1 status 6 rarity rare"), ended.end());
    // The claim is the server's now: a later start presents nothing.
    const auto later = play(storageA, "tournaments\n", &exitCode);
    for (const std::string& line : later)
        EXPECT_NE(line.rfind("reward ", 0), 0u) << line;
    // Both runs after the end are covered by this count: the claim reached the server once, and
    // the later start did not send it again.
    EXPECT_EQ(served("claimTournamentRewards"), 1);
}

TEST_F(SessionProbeLoopback, AlliancesFoundJoinRequestAcceptPromoteRemoveAndLeave) {
    const vex::test::TempDir storageA;
    const vex::test::TempDir storageB;
    const vex::test::TempDir storageC;
    const int32_t a = newPlayer(storageA, "Ann");
    const int32_t b = newPlayer(storageB, "Ben");
    const int32_t c = newPlayer(storageC, "Cid");
    ASSERT_GT(a, 0);
    const std::string as = std::to_string(a), bs = std::to_string(b), cs = std::to_string(c);
    int exitCode = -1;
    // Founding prints a dialog and the alliance's line, and switching to private prints that line
    // again, so three lines are expected.
    const auto found = play(storageA, "alliance-found Wolves 0 0\nalliance-private 1\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    ASSERT_EQ(found.size(), 3u) << allLog();
    EXPECT_EQ(found[0], "dialog \"alliance\" \"alliance_creation_success\"");
    ASSERT_EQ(found[1].rfind("alliance ", 0), 0u);
    // The id runs from position 9, just after "alliance ", to the next space. In "alliance 12 rank
    // 0" that space is at 11, so two characters are taken and the id is "12".
    const std::string id = found[1].substr(9, found[1].find(' ', 9) - 9);
    EXPECT_EQ(found[1], "alliance " + id + " rank 0 points 0 members " + as + ":0");
    // Going private leaves rank, points and members as they were, so the two lines are equal.
    EXPECT_EQ(found[2], found[1]);

    const auto join = play(storageB, "alliance-join " + id + "\n", &exitCode);
    // A direct join to a private alliance is turned away: B still has alliance -1 and rank -1, and
    // no dialog appears.
    EXPECT_EQ(join, (std::vector<std::string>{"alliance -1 rank -1 points 0 members"})) << allLog();
    // Asking is possible where joining is not. C holds rank 7 while the request is open and sees
    // no members yet.
    EXPECT_EQ(play(storageC, "alliance-request " + id + " let me in\n", &exitCode),
              (std::vector<std::string>{"dialog \"alliance\" \"alliance_join_request_sent\"",
                                        "alliance " + id + " rank 7 points 0 members"}));
    // Opens the alliance again, which B's second attempt needs, and accepts C by giving the
    // waiting player rank 4.
    const auto manage = play(storageA, "alliance-private 0\nalliance-rank " + cs + " 4\n", &exitCode);
    ASSERT_EQ(manage.size(), 2u) << allLog();
    EXPECT_EQ(manage[1], "alliance " + id + " rank 0 points 0 members " + as + ":0 " + cs + ":4");
    // C was not running when A accepted. The refresh fetches the new rank and shows the notice
    // that belongs to the change from 7 to 4.
    EXPECT_EQ(
        play(storageC, "alliance-refresh\n", &exitCode),
        (std::vector<std::string>{"dialog \"alliance\" \"alliance_joined_notification\"",
                                  "alliance " + id + " rank 4 points 0 members " + as + ":0 " + cs + ":4"}));
    // The same command that was turned away before now succeeds, since the alliance is open. B
    // joined last yet is listed between A and C, so the members do not appear in the order of
    // joining.
    EXPECT_EQ(play(storageB, "alliance-join " + id + "\n", &exitCode),
              (std::vector<std::string>{"dialog \"alliance\" \"alliance_joined_notification\"",
                                        "alliance " + id + " rank 4 points 0 members " + as + ":0 " + bs +
                                            ":4 " + cs + ":4"}));
    // Two changes to absent players in one run, a promotion from rank 4 to 3 and a removal. B and
    // C learn of them in their own refreshes below.
    play(storageA, "alliance-rank " + bs + " 3\nalliance-remove " + cs + "\n", &exitCode);
    EXPECT_EQ(
        play(storageB, "alliance-refresh\n", &exitCode),
        (std::vector<std::string>{"dialog \"alliance\" \"alliance_promotion\"",
                                  "alliance " + id + " rank 3 points 0 members " + as + ":0 " + bs + ":3"}));
    // Removal leaves C with rank 6 and an empty member list, while the alliance id is still shown.
    // Leaving by choice, as B does next, ends in rank 5 instead.
    EXPECT_EQ(play(storageC, "alliance-refresh\n", &exitCode),
              (std::vector<std::string>{"dialog \"alliance\" \"alliance_member_removed_notification\"",
                                        "alliance " + id + " rank 6 points 0 members"}));
    // The last command lists alliances after B has left. The alliance is still found, as its
    // founder A remains in it.
    EXPECT_EQ(play(storageB, "alliance-leave\nalliances join\n", &exitCode),
              (std::vector<std::string>{"dialog \"alliance\" \"alliance_leave_success\"",
                                        "alliance " + id + " rank 5 points 0 members", "alliances " + id}));
}

TEST_F(SessionProbeLoopback, TwoMembersChatInTheirAllianceAndShareAReplay) {
    const vex::test::TempDir storageA;
    const vex::test::TempDir storageB;
    const int32_t a = newPlayer(storageA, "Ada");
    const int32_t b = newPlayer(storageB, "Bob");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    int exitCode = -1;
    const auto found = play(storageA, "alliance-found Wolves 0 0\n", &exitCode);
    ASSERT_EQ(found.size(), 2u) << allLog();
    const std::string id = found[1].substr(9, found[1].find(' ', 9) - 9);
    // B joins and has seen everything so far (the notice of his join).
    const auto joined =
        play(storageB, "alliance-join " + id + "\nalliance-chat\nalliance-viewed\n", &exitCode);
    // Joining prints a dialog and the alliance's line, the chat prints one message and its unread
    // line, and marking it viewed prints the unread line again: five lines.
    ASSERT_EQ(joined.size(), 5u) << allLog();
    EXPECT_EQ(joined[2].rfind("msg ", 0), 0u) << joined[2];
    EXPECT_NE(joined[2].find(" type 5 sub 1 "), std::string::npos) << joined[2];
    EXPECT_EQ(joined[4], "unread 0 arrived 0");

    // Puts A's message later than the moment up to which B has viewed the chat, so that it counts
    // as new.
    m_Now += 10;
    const auto said = play(storageA, "alliance-say hello\n", &exitCode);
    ASSERT_FALSE(said.empty()) << allLog();
    EXPECT_NE(said[0].find(" type 1 sub 0 author \"Ada\" content \"hello\""), std::string::npos) << said[0];
    // Messages come newest first, so "hello" is at 0 ahead of the older one. Just one is unread
    // because B had viewed the notice of the join in the previous run; viewing now brings the
    // count back to 0.
    const auto read = play(storageB, "alliance-chat\nalliance-viewed\n", &exitCode);
    ASSERT_EQ(read.size(), 4u) << allLog();
    EXPECT_NE(read[0].find(" type 1 sub 0 author \"Ada\" content \"hello\""), std::string::npos) << read[0];
    EXPECT_EQ(read[2], "unread 1 arrived 1");
    EXPECT_EQ(read[3], "unread 0 arrived 0");

    // A raids B and shares the battle; its record loads.
    offer(a, b);
    const auto raid = play(storageA, "raid " + std::to_string(b) + " 2 0\n", &exitCode);
    ASSERT_EQ(raid.size(), 1u) << allLog();
    ASSERT_EQ(raid[0].rfind("battle ", 0), 0u) << raid[0];
    // The battle's number follows the seven characters of "battle ".
    const std::string battle = raid[0].substr(7);
    // The post is made from B's storage, so Bob is its author although he is the defender. The
    // battle's number, attacker and defender in the line come from the raid just fought.
    const auto shared = play(storageB, "alliance-replay " + battle + " you won\n", &exitCode);
    ASSERT_FALSE(shared.empty()) << allLog();
    EXPECT_NE(shared[0].find(" type 7 sub 0 author \"Bob\" content \"you won\" replay " + battle +
                             " attacker " + std::to_string(a) + " defender " + std::to_string(b)),
              std::string::npos)
        << shared[0];
    EXPECT_EQ(exitCode, 0);
}

TEST_F(SessionProbeLoopback, ChatInARoomAndAReferralRewardClaimedAfterTheReferredLevelsUp) {
    const vex::test::TempDir storageA;
    const vex::test::TempDir storageB;
    const int32_t a = newPlayer(storageA, "Ada");
    const int32_t b = newPlayer(storageB, "Bob");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const std::string as = std::to_string(a);
    const std::string bs = std::to_string(b);
    int exitCode = -1;
    const auto sent = play(storageA, "chat-room 3\nchat-send hello\n", &exitCode);
    ASSERT_EQ(sent.size(), 2u) << allLog();
    // The room is empty when A enters it, which makes the message in the next line certainly A's
    // own.
    EXPECT_EQ(sent[0].rfind("chat room 3 new 0 messages", 0), 0u) << sent[0];
    EXPECT_NE(sent[1].find(":1:" + as + ":\"hello\""), std::string::npos) << sent[1];
    // The first poll comes before B has picked a room and so reads room 0. Only after changing to
    // room 3 does B see the message.
    const auto seen = play(storageB, "chat-poll\nchat-room 3\n", &exitCode);
    ASSERT_EQ(seen.size(), 2u) << allLog();
    EXPECT_EQ(seen[0].find("hello"), std::string::npos) << "room 0 does not hear room 3";
    EXPECT_NE(seen[1].find(":1:" + as + ":\"hello\""), std::string::npos) << seen[1];

    const auto code = play(storageA, "referral-code\n", &exitCode);
    ASSERT_EQ(code.size(), 1u) << allLog();
    // Compared by length, as the digits differ from run to run: three groups of three inside the
    // quotes.
    ASSERT_EQ(code[0].size(), std::string("code \"123 456 789\"").size()) << code[0];
    // Six characters of "code \"" come first; the next eleven are nine digits and two spaces. The
    // code is passed on with its spaces, the way a player would copy it.
    const std::string formatted = code[0].substr(6, 11);
    EXPECT_EQ(play(storageB, "referral-add " + formatted + "\n", &exitCode),
              (std::vector<std::string>{"referral " + as + " \"Ada\""}));
    // A learns of the referral in a new run, so it was stored on the server. B is at level 1 and
    // nothing has been rewarded.
    EXPECT_EQ(play(storageA, "referrals\n", &exitCode),
              (std::vector<std::string>{"referral " + bs + " level 1 last 0"}));
    EXPECT_EQ(play(storageB, "level-up\n", &exitCode), (std::vector<std::string>{"level 2"}));
    // The first listing shows B at level 2 with "last" still 0. Closing the dialogs pays the
    // reward for level 2, and the second listing has "last" at 2, which marks that level as paid.
    EXPECT_EQ(play(storageA, "referrals\nclose-dialogs\nreferrals\n", &exitCode),
              (std::vector<std::string>{"referral " + bs + " level 2 last 0", "reward " + bs + " 2",
                                        "referral " + bs + " level 2 last 2"}));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(SessionProbeLoopback, TheDefendersLogClosesAnUnreportedRaidAndTheLeaderboardsShowTheLedger) {
    const vex::test::TempDir storageA;
    const vex::test::TempDir storageB;
    const int32_t a = newPlayer(storageA, "Alice");
    const int32_t b = newPlayer(storageB, "Bob");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // The same medals as in the raid test, so three stars are again worth 22.
    setMedals(a, 1000);
    setMedals(b, 990);
    const std::string as = std::to_string(a);
    const std::string bs = std::to_string(b);
    int exitCode = -1;
    // Without the offer the server would not begin the raid, and there would be no battle number
    // to read below.
    offer(a, b);
    const auto raid = play(storageA, "raid " + bs + " 3 0\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    ASSERT_EQ(raid.size(), 1u) << allLog();
    const std::string reported = raid[0].substr(std::string("battle ").size());
    // A raid of A on B that A never reported, begun 200 s ago at 1000 against 1000.
    int64_t unreported = 0;
    {
        // The inner block closes this connection and its statement before B's client starts.
        std::string error;
        auto database = standin::Database::open(m_ServerFolder.file("standin.db"), &error);
        ASSERT_TRUE(database) << error;
        // Written straight into the table because a raid played through the client is reported at
        // its end. At 200 seconds old it lies beyond the 150 seconds of an attacker's view.
        database
            ->query("INSERT INTO battles (type, attacker_id, attacker_medals, defender_id, defender_medals, "
                    "battle_time) VALUES (1, ?, 1000, ?, 1000, ?)",
                    int64_t{a}, int64_t{b}, m_Now.load() - 200)
            .run();
        // Ids grow, so the highest belongs to the row just inserted. It is above the reported
        // raid's id although the battle is older.
        standin::Statement row = database->query("SELECT MAX(id) FROM battles");
        ASSERT_TRUE(row.step());
        unreported = row.columnInt(0);
    }
    const std::string us = std::to_string(unreported);

    // No battle has the id 999999, so it adds no line and does not disturb the two around it. The
    // log gives 2 lines, the records 2, the boards 9 and the end of the view 1: fourteen.
    const auto lines =
        play(storageB, "log\nrecords " + us + " 999999 " + reported + "\nleaders\nend-view " + as + "\n",
             &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    ASSERT_EQ(lines.size(), 14u) << allLog();
    // Newest first; the defender loses the 22 that three stars at 1000 against 990 won.
    const std::string attack = " type 1 attacker " + as + " defender " + bs;
    // Three stars are printed as 7. The delta is from the side of B, whose log this is, and
    // therefore negative. This raid comes first because the log goes by time, not by id.
    EXPECT_EQ(lines[0], "record " + reported + attack + " stars 7 lunar 0 finalized 1 delta -22");
    // Closed at the start-up log already (a defender win worth 24), then read back finalized.
    EXPECT_EQ(lines[1], "record " + us + attack + " stars 0 lunar 0 finalized 1 delta 24");
    // The records come back in the order they were asked for, which is the reverse of the log's.
    EXPECT_EQ(lines[2], lines[1]);
    EXPECT_EQ(lines[3], lines[0]);
    EXPECT_EQ(served("finalizeBattle"), 2) << "the attacker's report and one close";
    // The ledger: A 1000 + 22 - 24, B 990 - 22 + 24; nobody took lunar.
    EXPECT_EQ(lines[4], "leaders lunar");
    // A stands at 998 and B at 992, so A leads. The boards without an entry print just their name.
    EXPECT_EQ(lines[5], "leaders medals " + as + " " + bs);
    EXPECT_EQ(lines[6], "leaders trophies");
    EXPECT_EQ(lines[7], "leaders common");
    EXPECT_EQ(lines[12], "leaders legendary");
    EXPECT_EQ(lines[13], "end-view " + as + " sent");
}

TEST_F(SessionProbeLoopback, AChallengeRefreshShowsTheMapAndTheHoldersPendingPointsUntilTheAbandonment) {
    // The client of this process loads the content the server draws the map from.
    standin::shareChallengeContentWithClient();
    const vex::test::TempDir storageA;
    const vex::test::TempDir storageB;
    const int32_t a = newPlayer(storageA, "Ann");
    const int32_t b = newPlayer(storageB, "Ben");
    int exitCode = -1;
    // A's founder and three extra members face B's founder and three more.
    const std::vector<int64_t> alliances = twoAlliances(storageA, a, storageB, b, 6);
    ASSERT_EQ(alliances.size(), 2u);
    // Registration has closed and the challenge began 100 seconds before the test's clock, with a
    // day still to go, so both client commands fall inside it.
    admin({"challenge-event", "--register", std::to_string(kStartTime - 200), "--start",
           std::to_string(kStartTime - 100), "--end", std::to_string(kStartTime + 86400)});
    // The seed also becomes the challenge's number: the capture below and the client's lines refer
    // to 4242.
    admin({"challenge-match", "--event", "1", "--alliances", std::to_string(alliances[0]),
           std::to_string(alliances[1]), "--tier", "2", "--seed", "4242"});
    // A has held planet 1 for 43200 seconds with a party of six. That time is what the pending
    // points are worked out from, and the six are the "defending 6" checked below.
    admin({"challenge-capture", "--challenge", "4242", "--planet", "1", "--player", std::to_string(a),
           "--party", "1 2 3 4 5 6", "--ago", "43200"});

    const auto lines = play(storageA, "challenge\nchallenge-abandon 1\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    // Gives the position of the first line with this prefix, or lines.size() when there is none.
    // The starting position lets the same line be looked up in the first or the second map.
    const auto find = [&lines](const std::string& prefix, size_t from = 0) {
        for (size_t index = from; index < lines.size(); ++index) {
            if (lines[index].rfind(prefix, 0) == 0)
                return index;
        }
        return lines.size();
    };
    const size_t first = find("challenge 4242 status 4 event 1 planets ");
    ASSERT_LT(first, lines.size()) << allLog();
    const size_t second = find("challenge 4242 status 4", first + 1);
    ASSERT_LT(second, lines.size());
    // The same map in both: its planet count and checksum line.
    EXPECT_EQ(lines[first].substr(0, lines[first].find(" points")),
              lines[second].substr(0, lines[second].find(" points")));
    ASSERT_LT(first + 1, lines.size());
    EXPECT_EQ(lines[first + 1].rfind("ChallengeMap checksum: ", 0), 0u);
    EXPECT_EQ(lines[second + 1], lines[first + 1]);
    const std::string holder = "player " + std::to_string(a) + " ";
    // Before the abandonment the 18 points are only pending. Afterwards they are A's own, pending
    // is 0 and the six defenders are free, so nothing earned is lost by giving the planet up.
    EXPECT_EQ(lines[find(holder, first)], holder + "points 0 pending 18 defending 6");
    EXPECT_EQ(lines[find("planet 1 ", first)], "planet 1 alliance " + std::to_string(alliances[0]) +
                                                   " player " + std::to_string(a) + " party 1,2,3,4,5,6");
    EXPECT_EQ(lines[find(holder, second)], holder + "points 18 pending 0 defending 0");
    // An abandoned planet goes back to belonging to nobody: alliance 0, player 0 and no party.
    EXPECT_EQ(lines[find("planet 1 ", second)], "planet 1 alliance 0 player 0 party -");
    standin::dropChallengeContent();
}

// The challenge screen of each side: its own alliance left, the rival right (both names from the
// alliance records the screen looks up), and the planets each side holds on the server.
TEST_F(SessionProbeLoopback, TheChallengeScreenShowsBothAlliancesAndTheirHeldPlanets) {
    standin::shareChallengeContentWithClient();
    const vex::test::TempDir storageA;
    const vex::test::TempDir storageB;
    const int32_t a = newPlayer(storageA, "Ann");
    const int32_t b = newPlayer(storageB, "Ben");
    int exitCode = -1;
    const std::vector<int64_t> alliances = twoAlliances(storageA, a, storageB, b, 6);
    ASSERT_EQ(alliances.size(), 2u);
    admin({"challenge-event", "--register", std::to_string(kStartTime - 200), "--start",
           std::to_string(kStartTime - 100), "--end", std::to_string(kStartTime + 86400)});
    admin({"challenge-match", "--event", "1", "--alliances", std::to_string(alliances[0]),
           std::to_string(alliances[1]), "--tier", "2", "--seed", "4242"});
    admin({"challenge-capture", "--challenge", "4242", "--planet", "1", "--player", std::to_string(a),
           "--party", "1 2 3 4 5 6", "--ago", "43200"});
    // B gets two planets against A's one, so the held counts differ and a mix-up of the sides
    // would show.
    admin({"challenge-capture", "--challenge", "4242", "--planet", "2", "--player", std::to_string(b),
           "--party", "1 2 3 4 5 6", "--ago", "600"});
    admin({"challenge-capture", "--challenge", "4242", "--planet", "3", "--player", std::to_string(b),
           "--party", "1 2 3 4 5 6", "--ago", "300"});

    // Returns the first line of the challenge screen, or an empty string when it was not printed,
    // which the comparisons then report.
    const auto screenLine = [](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            if (line.rfind("screen ", 0) == 0)
                return line;
        }
        return std::string();
    };
    const auto ann = play(storageA, "challenge-screen\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    // The comparison stops before the fuel, whose value this test does not fix.
    EXPECT_EQ(screenLine(ann).substr(0, screenLine(ann).find(" fuel ")),
              "screen mine 1 enemy 2 left \"Wolves\" right \"Bears\"")
        << allLog();
    const auto ben = play(storageB, "challenge-screen\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    // The same challenge from the other side: the counts and the names change places, and Bears
    // are now on the left.
    EXPECT_EQ(screenLine(ben).substr(0, screenLine(ben).find(" fuel ")),
              "screen mine 2 enemy 1 left \"Bears\" right \"Wolves\"")
        << allLog();
    // If " fuel " were missing, the cut above would take the whole line. This makes sure the field
    // is really there.
    EXPECT_NE(screenLine(ben).find(" fuel "), std::string::npos);
    standin::dropChallengeContent();
}

// The standings dialog lists the stand-in's participants of the player's own alliance with the
// points the challenge shows them (the server's and what held planets earned since), ranked: more
// points first, then more defenders, then the lower id.
TEST_F(SessionProbeLoopback, TheStandingsListTheOwnAlliancesParticipantsInRankingOrder) {
    standin::shareChallengeContentWithClient();
    const vex::test::TempDir storageA;
    const vex::test::TempDir storageB;
    const int32_t a = newPlayer(storageA, "Ann");
    const int32_t b = newPlayer(storageB, "Ben");
    int exitCode = -1;
    const std::vector<int64_t> alliances = twoAlliances(storageA, a, storageB, b, 6);
    ASSERT_EQ(alliances.size(), 2u);
    admin({"challenge-event", "--register", std::to_string(kStartTime - 200), "--start",
           std::to_string(kStartTime - 100), "--end", std::to_string(kStartTime + 86400)});
    admin({"challenge-match", "--event", "1", "--alliances", std::to_string(alliances[0]),
           std::to_string(alliances[1]), "--tier", "2", "--seed", "4242"});
    admin({"challenge-capture", "--challenge", "4242", "--planet", "1", "--player", std::to_string(a),
           "--party", "1 2 3 4 5 6", "--ago", "43200"});
    admin({"challenge-capture", "--challenge", "4242", "--planet", "2", "--player", std::to_string(b),
           "--party", "1 2 3 4 5 6", "--ago", "600"});

    const auto lines = play(storageA, "challenge\nchallenge-standings\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    // The own side: Ann and the extra members 900000, 900002 and 900004.
    const std::set<int32_t> own = {a, 900000, 900002, 900004};
    struct Ranked {
        int32_t id;
        long long points;
        int defending;
    };
    // Built from the player lines that "challenge" printed in the same run, so the test needs no
    // fixed scores and checks that the dialog agrees with the map's figures.
    std::vector<Ranked> expected;
    std::string standings;
    for (const auto& line : lines) {
        // A player line reads "player 900000 points 0 pending 0 defending 0". Lines of another
        // shape fail one of the reads and are skipped, and the points to be ranked are the sum of
        // points and pending.
        std::istringstream words(line);
        std::string kind, pointsWord, pendingWord, defendingWord;
        long long id = 0, points = 0, pending = 0;
        int defending = 0;
        if (line.rfind("standings", 0) == 0)
            standings = line;
        else if (words >> kind >> id >> pointsWord >> points >> pendingWord >> pending >> defendingWord >> defending &&
                 kind == "player" && own.count(static_cast<int32_t>(id)))
            expected.push_back({static_cast<int32_t>(id), points + pending, defending});
    }
    // One entry for each own member: a missing player, or one printed twice, would show here
    // before the order is compared.
    ASSERT_EQ(expected.size(), own.size()) << allLog();
    // Restates the ranking independently of the client. Members level on points and defenders fall
    // back to the id, which makes the order unambiguous.
    std::sort(expected.begin(), expected.end(), [](const Ranked& x, const Ranked& y) {
        if (x.points != y.points)
            return x.points > y.points;
        if (x.defending != y.defending)
            return x.defending > y.defending;
        return x.id < y.id;
    });
    // Ann is the one on her side who was given a planet, so she has to lead with more than 0
    // points. Without this the test could pass on a table of zeros.
    EXPECT_EQ(expected.front().id, a);
    EXPECT_GT(expected.front().points, 0);
    std::string wanted = "standings";
    for (const Ranked& one : expected)
        wanted += " " + std::to_string(one.id) + ":" + std::to_string(one.points);
    EXPECT_EQ(standings, wanted) << allLog();
    standin::dropChallengeContent();
}

TEST_F(SessionProbeLoopback, AChallengeAttackTakesANeutralPlanetAndARivalStealsIt) {
    standin::shareChallengeContentWithClient();
    const vex::test::TempDir storageA;
    const vex::test::TempDir storageB;
    const int32_t a = newPlayer(storageA, "Ann");
    const int32_t b = newPlayer(storageB, "Ben");
    int exitCode = -1;
    // Fourteen extra members make two sides of eight.
    const std::vector<int64_t> alliances = twoAlliances(storageA, a, storageB, b, 14);
    ASSERT_EQ(alliances.size(), 2u);
    // Event 2: the client of this process still holds the map of an earlier
    // test's event 1, kept until the event id changes.
    admin({"challenge-event", "--register", std::to_string(kStartTime - 400), "--start",
           std::to_string(kStartTime - 300), "--end", std::to_string(kStartTime - 250)});
    // The second event added gets number 2 and is the one running now; the first ended 250 seconds
    // before the test's clock.
    admin({"challenge-event", "--register", std::to_string(kStartTime - 200), "--start",
           std::to_string(kStartTime - 100), "--end", std::to_string(kStartTime + 86400)});
    admin({"challenge-match", "--event", "2", "--alliances", std::to_string(alliances[0]),
           std::to_string(alliances[1]), "--tier", "2", "--seed", "12345"});
    // The three attacks cover three outcomes: a neutral planet is taken, the same planet is then
    // refused because it is A's own, and a lost attack is carried out but leaves planet 1 without
    // a holder.
    const auto taken = play(
        storageA, "challenge-attack 0 win\nchallenge-attack 0 win\nchallenge-attack 1 lose\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    const auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has(taken, "attack 0 ok")) << allLog();
    // The planet's stars give 3, 5 or 10 points.
    const std::string held = "planet 0 holder " + std::to_string(a) + " points ";
    // Looks the line up by its beginning, since the points depend on the planet and are read from
    // what follows.
    const auto line = std::find_if(taken.begin(), taken.end(),
                                   [&held](const std::string& text) { return text.rfind(held, 0) == 0; });
    ASSERT_NE(line, taken.end()) << allLog();
    const std::string points = line->substr(held.size());
    EXPECT_TRUE(points == "3" || points == "5" || points == "10") << points;
    EXPECT_TRUE(has(taken, "attack 0 refused \"challenge_own_planet\""));
    EXPECT_TRUE(has(taken, "attack 1 ok"));
    EXPECT_TRUE(has(taken, "planet 1 holder 0 points 0"));

    // For B the planet belongs to a rival, so the attack that was refused to A is allowed. The
    // points must equal those A got, as the planet's worth does not depend on its holder.
    const auto stolen = play(storageB, "challenge-attack 0 win\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    EXPECT_TRUE(has(stolen, "attack 0 ok")) << allLog();
    EXPECT_TRUE(has(stolen, "planet 0 holder " + std::to_string(b) + " points " + points));
    standin::dropChallengeContent();
}

TEST_F(SessionProbeLoopback, AChallengesEndPaysItsRewardOnceThroughTheClaim) {
    standin::shareChallengeContentWithClient();
    const vex::test::TempDir storageA;
    const vex::test::TempDir storageB;
    const int32_t a = newPlayer(storageA, "Ann");
    const int32_t b = newPlayer(storageB, "Ben");
    int exitCode = -1;
    const std::vector<int64_t> alliances = twoAlliances(storageA, a, storageB, b, 14);
    ASSERT_EQ(alliances.size(), 2u);
    // Event 3: earlier tests' events 1 and 2 may still be held by this process's client.
    for (const int64_t ago : {600, 400})
        admin({"challenge-event", "--register", std::to_string(kStartTime - ago), "--start",
               std::to_string(kStartTime - ago + 50), "--end", std::to_string(kStartTime - ago + 100)});
    // Kept in a variable because the clock is later moved past this very moment.
    const int64_t end = kStartTime + 3600;
    // The third event added, hence the number 3 in the match below. The two before it ended 500
    // and 300 seconds before the test's clock.
    admin({"challenge-event", "--register", std::to_string(kStartTime - 200), "--start",
           std::to_string(kStartTime - 100), "--end", std::to_string(end)});
    admin({"challenge-match", "--event", "3", "--alliances", std::to_string(alliances[0]),
           std::to_string(alliances[1]), "--tier", "2", "--seed", "12345"});
    const auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // A takes a planet so that its side has points and B's has none. The claim in the same run
    // comes an hour too early and must give nothing.
    const auto taken = play(storageA, "challenge-attack 0 win\nchallenge-claim\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    EXPECT_TRUE(has(taken, "attack 0 ok")) << allLog();
    const std::string held = "planet 0 holder " + std::to_string(a) + " points ";
    const auto line = std::find_if(taken.begin(), taken.end(),
                                   [&held](const std::string& text) { return text.rfind(held, 0) == 0; });
    ASSERT_NE(line, taken.end()) << allLog();
    const std::string points = line->substr(held.size());
    EXPECT_TRUE(points == "3" || points == "5" || points == "10") << points;
    EXPECT_TRUE(has(taken, "reward none")) << "nothing to claim before the end";

    // After the end Ann holds every point: the whole pools of tier 2 and the winner's tokens.
    m_Now = end + 10;
    // Claims twice in one run: the first pays and the second finds nothing left. The next run
    // repeats the claim with a fresh start of the client, so the payment has to be remembered on
    // the server.
    const auto claimed = play(storageA, "challenge-claim\nchallenge-claim\n", &exitCode);
    ASSERT_EQ(exitCode, 0) << allLog();
    EXPECT_EQ(claimed, (std::vector<std::string>{"reward lunar 20000 gems 20 tokens 3", "reward none"}))
        << allLog();
    const auto again = play(storageA, "challenge-claim\n", &exitCode);
    EXPECT_EQ(again, std::vector<std::string>{"reward none"}) << allLog();
    // The losing side also has a reward to claim. Without points its share of lunar and gems is 0,
    // but it receives one token.
    const auto rival = play(storageB, "challenge-claim\n", &exitCode);
    EXPECT_EQ(rival, std::vector<std::string>{"reward lunar 0 gems 0 tokens 1"}) << allLog();

    std::string error;
    auto database = standin::Database::open(m_ServerFolder.file("standin.db"), &error);
    ASSERT_TRUE(database) << error;
    // Reads A's alliance from the database: the finished challenge was settled once, with one win
    // and no loss, although it was claimed from several times.
    auto row = database->query("SELECT wins, losses FROM alliances WHERE id = ?", alliances[0]);
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnInt(0), 1);
    EXPECT_EQ(row.columnInt(1), 0);
    // One claimed reward each for A and B. The repeated claims added none, and the members without
    // clients have not claimed.
    auto claims = database->query("SELECT COUNT(*) FROM challenge_rewards WHERE claimed = 1");
    ASSERT_TRUE(claims.step());
    EXPECT_EQ(claims.columnInt(0), 2);
    standin::dropChallengeContent();
}

} // namespace
