/*
 * Covers the device's account file, the session start and the session resume of the static
 * PlatformManager. A test writes the file or lets init create it, scripts replies for the player
 * info address, then advances a fake clock and runs frames so that requests leave and answers
 * arrive. Start and resume share that address and are told apart by their form fields. Failed
 * starts retry on a doubling delay until an alert takes over, while failed resumes report to a
 * callback. Log checks run alongside, so that keys and uuids stay out of the log.
 */
#include "managers/platform/PlatformManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "managers/assets/LoadManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Config.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using managers::PlatformManager;
using nlohmann::json;
using vex::test::kPlayerInfoUrl;

// The three differ from the first character on, so the shortened form in the log, such as
// "AAAA...", still tells them apart.
constexpr const char* kUuidA = "AAAAAAAA-1111-4111-8111-111111111111";
constexpr const char* kUuidB = "BBBBBBBB-2222-4222-8222-222222222222";
constexpr const char* kUuidC = "CCCCCCCC-3333-4333-8333-333333333333";
// Distinctive text, so that a log search for it reliably shows whether the key leaked.
constexpr const char* kSessionKey = "key-secret-1";
constexpr const char* kPhpSessId = "php-secret-1";

// Adds the account file, scripted session replies and the timing of retries to the common manager
// fixture.
class PlatformManagerTest : public vex::test::ManagerTest {
protected:
    std::filesystem::path guidPath() const { return storage.file("userGuid"); }
    void writeGuidFile(const json& content) { storage.write("userGuid", content.dump()); }
    // Parses strictly: a missing or half-written file throws and fails the test.
    json readGuidFile() const {
        std::ifstream stream(guidPath());
        return json::parse(stream);
    }
    static json entry(const std::string& uuid, const std::string& environment, bool isSpoofing = false) {
        return {{"uuid", uuid}, {"spoof", isSpoofing}, {"environment", environment}};
    }
    // A good session start reply for these uuids (player ids 41, 42, ...).
    static json startReply(const std::vector<std::string>& uuids) {
        // The lists run parallel to uuids: position n of each describes the same account. For two
        // uuids the ids are 41 and 42, and only the first is marked as debug. An empty uuid list
        // throws at uuids.at(0).
        json reply = {
            {"success", true},         {"time", 5000},   {"traceEnabled", false}, {"uuids", uuids},
            {"phpSessId", kPhpSessId}, {"playerId", 41}, {"uuid", uuids.at(0)},   {"sessionKey", kSessionKey},
            {"language", "en"}};
        for (const char* key : {"playerIds", "playerNames", "isDebugs", "traceEnableds",
                                "platformIdHashesCrc", "platformIdHashesMd5", "abTestIds", "abTestGroupIds"})
            reply[key] = json::array();
        for (size_t index = 0; index < uuids.size(); ++index) {
            reply["playerIds"].push_back(41 + index);
            reply["playerNames"].push_back("player" + std::to_string(index));
            reply["isDebugs"].push_back(index == 0);
            reply["traceEnableds"].push_back(false);
            reply["platformIdHashesCrc"].push_back(7);
            reply["platformIdHashesMd5"].push_back("md5");
            reply["abTestIds"].push_back(3);
            reply["abTestGroupIds"].push_back(4);
        }
        return reply;
    }
    // Answers one request and is then used up, so a test that expects another start has to script
    // another reply.
    void replyToPlayerInfo(const std::string& body) {
        fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::ok(body), rt::FakeHttpTransport::Repeat::Once);
    }
    // Filters by address, since other requests, such as the trace switch, pass through the same
    // transport.
    int playerInfoRequestCount() const {
        int count = 0;
        for (const rt::HttpRequest& request : fake->requests())
            count += request.url == kPlayerInfoUrl ? 1 : 0;
        return count;
    }
    std::map<std::string, std::string> lastPlayerInfoFields() const {
        // Walks backwards to find the newest matching request; the result is empty if none was
        // sent.
        for (auto it = fake->requests().rbegin(); it != fake->requests().rend(); ++it) {
            if (it->url == kPlayerInfoUrl)
                return vex::test::decodeForm(it->body);
        }
        return {};
    }
    // Runs frames, 100 ms apart, until the next session start request goes
    // out (or 200 s passed); the time it went.
    double untilNextStart() {
        const int requestsBefore = playerInfoRequestCount();
        // Steps of 100 ms set the resolution of the measured gaps: a retry due after 1000 ms is
        // seen on the tenth frame.
        for (int frame = 0; frame < 2000 && playerInfoRequestCount() == requestsBefore; ++frame) {
            clock->advance(100);
            runFrames();
        }
        // Read before the extra frame below, which lets the answer arrive so that the next wait is
        // already scheduled when the caller goes on.
        const double sent = clock->milliseconds();
        runFrames();
        return sent;
    }
    // The gaps between the session starts that failed on their own before
    // the first alert, which must come once their retries gave up.
    std::vector<double> retriesUntilTheAlert() {
        std::vector<double> gaps;
        // The first gap counts from this moment, so the caller must not move the clock between the
        // first failure and this call.
        double last = clock->milliseconds();
        // The size limit lets one gap more than the allowed retries through. If the alert never
        // comes, the loop still ends and the extra gap fails the comparison.
        while (services->alerts.empty() && gaps.size() <= PlatformManager::kSessionStartRetries) {
            EXPECT_TRUE(services->reconnecting) << "the please-wait text says it reconnects";
            const double sent = untilNextStart();
            gaps.push_back(sent - last);
            last = sent;
        }
        return gaps;
    }
    // The delay doubles from one second over five retries, 31 seconds in total. The next step
    // would be 32000 but is capped at 30000.
    const std::vector<double> kRetryGaps{1000, 2000, 4000, 8000, 16000};

    // A started session playing kUuidA.
    void startSession() {
        writeGuidFile({{"version", "3"}, {"uuids", {entry(kUuidA, "prod")}}});
        replyToPlayerInfo(startReply({kUuidA}).dump());
        PlatformManager::init();
        runFrames();
        // A failed ASSERT leaves only this helper; the calling test carries on and fails at its
        // own checks.
        ASSERT_TRUE(PlatformManager::inited());
    }
    // Differs from the start reply in time (6000 against 5000) and session key, so a test can see
    // whether the resume was applied.
    json resumeReply() const {
        return {{"success", true},
                {"time", 6000},
                {"uuid", kUuidA},
                {"reloadRequired", false},
                {"sessionKey", "key-secret-2"},
                {"lastViewTimeResult", 77}};
    }
    void resume() {
        PlatformManager::resumeSessionStart([this] { outcomes.push_back("complete"); },
                                            [this] { outcomes.push_back("error"); });
    }

    // Holds the callbacks in the order they fired, so a resume that reported twice would show.
    std::vector<std::string> outcomes;
};

// ---- the device file ----------------------------------------------------------------------------

TEST_F(PlatformManagerTest, FirstRunMakesOneSecureUuidAndStartsTheSession) {
    PlatformManager::init();
    ASSERT_EQ(PlatformManager::s_Uuids.size(), 1u);
    const std::string uuid = PlatformManager::s_Uuids[0].m_Uuid;
    ASSERT_EQ(uuid.size(), 36u);
    // Checks the 8-4-4-4-12 layout: dashes at 8, 13, 18 and 23, and uppercase hex digits
    // elsewhere.
    for (size_t index = 0; index < uuid.size(); ++index) {
        const bool isDash = index == 8 || index == 13 || index == 18 || index == 23;
        EXPECT_TRUE(isDash ? uuid[index] == '-' : std::isxdigit(uuid[index]) && !std::islower(uuid[index]))
            << uuid;
    }
    // Version 4, variant 1.
    EXPECT_EQ(uuid[14], '4');
    // The top two bits of this digit are fixed to binary 10, which leaves 8, 9, A or B.
    EXPECT_NE(std::string("89AB").find(uuid[19]), std::string::npos);
    // -1 means no player is known yet; a start reply replaces it.
    EXPECT_EQ(PlatformManager::s_Uuids[0].m_PlayerId, -1);
    EXPECT_EQ(readGuidFile(), (json{{"version", "3"}, {"uuids", {entry(uuid, "prod")}}}));
    // Written by rename: nothing else is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(storage.path()), {}), 1);

    const auto fields = lastPlayerInfoFields();
    // A first start has no PHP session to name and carries no session key. The responder in a
    // later test relies on that missing key to recognise a start.
    EXPECT_EQ(fields, (std::map<std::string, std::string>{{"phpSessionId", ""},
                                                          {"uuids", json::array({uuid}).dump()},
                                                          {"appVersion", "1.2.3"},
                                                          {"device", "Test device"},
                                                          {"projectId", "1234567890"},
                                                          {"language", "en"}}));
    // init only sends the request; the session counts as started once a reply has been applied in
    // a later frame.
    EXPECT_FALSE(PlatformManager::inited());
    EXPECT_NE(PlatformManager::createSecureUid(), PlatformManager::createSecureUid());
}

TEST_F(PlatformManagerTest, UnwritableUuidFileStopsTheSessionStartUntilWritten) {
    // The storage folder cannot be made: a file stands where it would be.
    storage.write("blocker", "x");
    // A path below a regular file can never become a folder, so writes fail without any need for
    // permissions or a full disk.
    rt::Config::instance().set("storageDir", storage.file("blocker").string() + "/storage");
    PlatformManager::init();
    // Tried twice, then no session: a new account must not be played from a
    // uuid the next start cannot find.
    EXPECT_EQ(countLog("PlatformManager: could not write userGuid (attempt "), 2) << allLog();
    EXPECT_TRUE(hasLog("session start stopped"));
    EXPECT_EQ(playerInfoRequestCount(), 0);
    EXPECT_EQ(services->calls, std::vector<std::string>{"alert need_additional_free_space_tag"});
    // Shows that no start was merely postponed: the manager waits for the alert's button.
    runFrames();
    EXPECT_FALSE(PlatformManager::inited());

    // Still no room: the alert comes again.
    services->pressLastAlert();
    EXPECT_EQ(playerInfoRequestCount(), 0);
    EXPECT_EQ(services->count("alert need_additional_free_space_tag"), 2);

    // Room again: the same uuid is stored, then the session starts with it.
    std::filesystem::remove(storage.file("blocker"));
    // The uuid made in memory survives both failed rounds. Making a new one for each try would
    // leave the account's identity open until a write succeeds.
    const std::string uuid = PlatformManager::s_Uuids.at(0).m_Uuid;
    replyToPlayerInfo(startReply({uuid}).dump());
    // The button writes the file and sends the request at once, so both can be checked before the
    // frame that brings the reply.
    services->pressLastAlert();
    std::ifstream stream(storage.file("blocker") / "storage" / "userGuid");
    EXPECT_EQ(json::parse(stream), (json{{"version", "3"}, {"uuids", {entry(uuid, "prod")}}}));
    EXPECT_EQ(lastPlayerInfoFields().at("uuids"), json::array({uuid}).dump());
    runFrames();
    EXPECT_TRUE(PlatformManager::inited());
}

TEST_F(PlatformManagerTest, OlderFilesAreRead) {
    struct Case {
        const char* what;
        uint32_t environment;
        uint32_t profile;
        json file;
        // The environments of the entries held after init, in file order, with any newly made uuid
        // at the end.
        std::vector<uint32_t> environments;
        // True only where init had to add a uuid. Translating an old environment changes the entry
        // in memory and leaves the file alone.
        bool isRewritten;
    };
    const uint32_t devel = game::Globals::kEnvironmentDevel;
    const uint32_t prod = game::Globals::kEnvironmentProd;
    const uint32_t qa = game::Globals::kEnvironmentQa;
    const uint32_t internal = game::Globals::kProfileInternal;
    const uint32_t playtest = game::Globals::kProfilePlaytest;
    // The first case holds no uuid for the build's own environment, so a devel one is made and the
    // file is saved. In the others, translation alone already yields a matching entry: version 1
    // under playtest reads both "devel" and "qa" as prod.
    const std::vector<Case> cases = {
        {"prod file read by a devel build",
         devel,
         internal,
         {{"version", "3"}, {"uuids", {entry(kUuidA, "prod")}}},
         {prod, devel},
         true},
        {"playtest version 1 is all prod",
         prod,
         playtest,
         {{"version", "1"}, {"uuids", {entry(kUuidA, "devel"), entry(kUuidB, "qa")}}},
         {prod, prod},
         false},
        {"no version reads as 1", prod, playtest, {{"uuids", {entry(kUuidA, "devel")}}}, {prod}, false},
        {"playtest version 2 turns devel into qa",
         qa,
         playtest,
         {{"version", "2"}, {"uuids", {entry(kUuidA, "devel"), entry(kUuidB, "prod")}}},
         {qa, prod},
         false},
        {"missing environment is devel",
         devel,
         internal,
         {{"version", "3"}, {"uuids", {{{"uuid", kUuidA}}}}},
         {devel},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the fixture's own cycle between cases, so that no uuids or file remain from the
        // case before.
        TearDown();
        SetUp();
        // Has to follow SetUp and precede init, which picks and translates entries by these two
        // values.
        game::Globals::s_Environment = c.environment;
        game::Globals::s_ProfileId = c.profile;
        writeGuidFile(c.file);
        PlatformManager::init();
        std::vector<uint32_t> environments;
        for (const auto& pair : PlatformManager::s_Uuids)
            environments.push_back(pair.m_Environment);
        EXPECT_EQ(environments, c.environments);
        EXPECT_EQ(readGuidFile() != c.file, c.isRewritten);
    }
}

TEST_F(PlatformManagerTest, FileBeforeJsonIsReadAndConverted) {
    // Rebuilds the older binary layout: a zero byte, the length, then the text. Each uuid takes 2
    // + 36 bytes, so the two records make 76.
    std::string bytes;
    for (const char* uuid : {kUuidA, kUuidB}) {
        bytes.push_back('\0');
        bytes.push_back(static_cast<char>(std::string(uuid).size()));
        bytes += uuid;
    }
    storage.write("userGuid", bytes);
    // The old records name no environment; after conversion both carry devel, the one set here.
    game::Globals::s_Environment = game::Globals::kEnvironmentDevel;
    PlatformManager::init();
    EXPECT_TRUE(hasLog("Trying old userGuid file format"));
    EXPECT_EQ(readGuidFile(),
              (json{{"version", "3"}, {"uuids", {entry(kUuidA, "devel"), entry(kUuidB, "devel")}}}));
}

TEST_F(PlatformManagerTest, DeleteUuidRemovesTheFirstMatchOnly) {
    // The same uuid stands first and last, so the result shows which of the two was removed.
    writeGuidFile(
        {{"version", "3"}, {"uuids", {entry(kUuidA, "prod"), entry(kUuidB, "prod"), entry(kUuidA, "prod")}}});
    PlatformManager::init();
    PlatformManager::deleteUuid(kUuidC);
    // An unknown uuid changes nothing.
    EXPECT_EQ(PlatformManager::s_Uuids.size(), 3u);
    // A second name for the old file keeps the old bytes: the new file
    // replaced it whole (written aside, flushed, renamed), so a crash in the
    // middle never leaves a half-written account file.
    const json before = readGuidFile();
    std::filesystem::create_hard_link(guidPath(), storage.file("userGuid.before"));
    PlatformManager::deleteUuid(kUuidA);
    // The later duplicate stays, and the remaining entries keep their order.
    EXPECT_EQ(readGuidFile(),
              (json{{"version", "3"}, {"uuids", {entry(kUuidB, "prod"), entry(kUuidA, "prod")}}}));
    std::ifstream old(storage.file("userGuid.before"));
    EXPECT_EQ(json::parse(old), before);
}

TEST_F(PlatformManagerTest, PreviousAppVersionFile) {
    EXPECT_FALSE(PlatformManager::needToCreateFiles());
    // The first call finds no file and returns nothing, but stores the current 1.2.3. After the
    // build changes to 1.2.4, the next call returns the stored value.
    EXPECT_EQ(PlatformManager::initAppVersion(), std::nullopt);
    EXPECT_FALSE(PlatformManager::needToCreateFiles());
    game::Globals::s_BuildIdentifier = "1.2.4";
    EXPECT_EQ(PlatformManager::initAppVersion(), std::optional<std::string>("1.2.3"));
    EXPECT_TRUE(hasLog("Previous app version: 1.2.3"));
    PlatformManager::init();
    EXPECT_TRUE(PlatformManager::needToCreateFiles());
}

TEST_F(PlatformManagerTest, AnUnreadablePreviousAppVersionIsAFirstStartAndIsWrittenAnew) {
    struct Case {
        const char* what;
        std::optional<std::string> content;
        bool isReturning;
    };
    // Each unusable content must count as no content: broken JSON, an empty file, a missing key,
    // and a version that is a number instead of text.
    const std::vector<Case> cases = {
        {"none", std::nullopt, false},
        {"not JSON", std::string("{{{ not json"), false},
        {"empty", std::string(""), false},
        {"no version", std::string(R"({"other": 1})"), false},
        {"a number", std::string(R"({"previousAppVersion": 7})"), false},
        {"good", std::string(R"({"previousAppVersion": "1.2.0"})"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round rewrites the file, so the case "none" is only true after removing it.
        std::filesystem::remove(storage.file("previousPlayInfo"));
        if (c.content)
            storage.write("previousPlayInfo", *c.content);
        // The step list and the run agree on the kind of start.
        EXPECT_EQ(PlatformManager::hasAppVersion(), c.isReturning);
        // This call reads the old version and replaces it in one go, which is why the plain query
        // has to come before it.
        EXPECT_EQ(PlatformManager::initAppVersion().has_value(), c.isReturning);
        // Rewritten: the next start is a returning one.
        EXPECT_TRUE(PlatformManager::hasAppVersion());
        EXPECT_EQ(PlatformManager::initAppVersion(), std::optional<std::string>("1.2.3"));
    }
}

TEST_F(PlatformManagerTest, RedactionHidesSessionIdsKeysAndUuids) {
    // The hard spots: an escaped quote inside a value, a "]" inside a listed string, the word
    // "uuid" as a value instead of a key, and text cut off in mid-value. The last is hidden and
    // closed, so a truncated reply does not leak what it did contain.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"sessionKey": "k\"x", "a": 1})", R"({"sessionKey": "<redacted>", "a": 1})"},
        {R"({"uuids":["A","B]"],"uuid":"C","phpSessId":"D"})",
         R"({"uuids":"<redacted>","uuid":"<redacted>","phpSessId":"<redacted>"})"},
        {R"({"playerName":"uuid","time":5})", R"({"playerName":"uuid","time":5})"},
        {R"({"phpSessionId":"abc)", R"({"phpSessionId":"<redacted>")"},
        {"not json", "not json"},
    };
    for (const auto& [text, redacted] : cases)
        EXPECT_EQ(PlatformManager::redactReply(text), redacted);
    EXPECT_EQ(PlatformManager::redactUuid(kUuidA), "AAAA...");
}

// ---- session start ----------------------------------------------------------------------------

// A player without a stored chat key hands on none, not the text "null".
TEST_F(PlatformManagerTest, AStartReplyWithoutAChatKeyHandsOnNone) {
    writeGuidFile({{"version", "3"}, {"uuids", {entry(kUuidA, "prod", true)}}});
    json reply = startReply({kUuidA});
    // A JSON null, as opposed to a missing key. Turned carelessly into text it would read "null"
    // and be taken for a chat key.
    reply["language"] = nullptr;
    replyToPlayerInfo(reply.dump());
    PlatformManager::init();
    clock->advance(250);
    runFrames();
    ASSERT_TRUE(PlatformManager::inited());
    ASSERT_FALSE(services->calls.empty());
    EXPECT_EQ(services->calls.front(), "setChatLanguage");
}

TEST_F(PlatformManagerTest, StartReplyFillsGlobalsAndTheMatchingEntries) {
    writeGuidFile({{"version", "3"},
                   {"uuids", {entry(kUuidA, "prod", true), entry(kUuidB, "prod"), entry(kUuidC, "qa")}}});
    // The reply covers the first uuid alone, although two are asked about, so the second entry
    // shows what an unanswered uuid looks like.
    json reply = startReply({kUuidA});
    reply["alliance_id"] = 12;
    replyToPlayerInfo(reply.dump());
    PlatformManager::init();
    // The third uuid belongs to qa and is left out, since a prod build asks about prod accounts
    // alone.
    EXPECT_EQ(lastPlayerInfoFields().at("uuids"), json::array({kUuidA, kUuidB}).dump());
    clock->advance(250);
    runFrames();

    ASSERT_TRUE(PlatformManager::inited());
    const auto& uuids = PlatformManager::s_Uuids;
    EXPECT_EQ(uuids[0].m_PlayerId, 41);
    EXPECT_EQ(uuids[0].playerName(), "player0");
    EXPECT_EQ(uuids[0].debugIndicator(), "*");
    EXPECT_EQ(uuids[0].m_PlatformIdHashCrc, 7u);
    EXPECT_EQ(uuids[0].m_ABTestGroupId, 4);
    // Asked about but not in the reply, so it keeps the -1 it began with.
    EXPECT_EQ(uuids[1].playerId(), "-1");
    EXPECT_EQ(uuids[2].m_PlayerId, -1);
    // The spoof flag comes from the device file's entry for this uuid; the reply has no such
    // field.
    EXPECT_TRUE(game::Globals::isSpoofing());
    EXPECT_EQ(game::Globals::phpSessID, kPhpSessId);
    EXPECT_EQ(game::Globals::getSessionKey(), kSessionKey);
    EXPECT_EQ(game::Globals::playerID, 41);
    // The active uuid is the one the reply names, which need not be the first in the file.
    EXPECT_EQ(game::Globals::getUuid(), std::optional<std::string>(kUuidA));
    EXPECT_EQ(game::Globals::playerName, "");
    EXPECT_EQ(game::Globals::m_LastActiveTime, 5000);
    EXPECT_EQ(managers::TimeManager::serverTime(), 5000);
    // The alliance call appears because this reply has an alliance_id; the plain reply helper has
    // none.
    EXPECT_EQ(services->calls,
              (std::vector<std::string>{"setChatLanguage en", "setAllianceMembership 12 -1"}));
    EXPECT_TRUE(hasLog("Setting uuid: AAAA... playerId: 41 playerName: player0 spoof: true gcid (7 md5)"))
        << allLog();
    EXPECT_FALSE(hasLog(kUuidA));
    EXPECT_TRUE(hasLog("trace: Globals.playerID = 41"));
}

TEST_F(PlatformManagerTest, ReplyWithoutANumericTimeKeepsTheServerClock) {
    startSession();
    // A null here stands for leaving the field out; the other two send a time of the wrong type.
    // An array holding a number must not be read as that number.
    for (const json& time : {json(), json("soon"), json::array({6000})}) {
        SCOPED_TRACE(time.dump());
        json reply = resumeReply();
        if (time.is_null())
            reply.erase("time");
        else
            reply["time"] = time;
        replyToPlayerInfo(reply.dump());
        resume();
        runFrames();
        // 5000 is the time from the session start. The resume itself still succeeds, so a bad time
        // costs the clock update and nothing more.
        EXPECT_EQ(managers::TimeManager::serverTime(), 5000);
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"complete", "complete", "complete"}));
    // The message prints the reply, which holds a session key and a uuid, so the two checks below
    // make sure that both were hidden first.
    EXPECT_EQ(countLog("PlatformManager: reply without a numeric server time; the last one stays: {"), 3)
        << allLog();
    EXPECT_FALSE(hasLog("key-secret-2"));
    EXPECT_FALSE(hasLog(kUuidA));
}

TEST_F(PlatformManagerTest, PatchAndTraceSwitch) {
    // Marks a trace change as waiting to be sent. The start reply provides the session for it, and
    // the mark is cleared once the request has gone out.
    PlatformManager::s_SetTraceEnabled = true;
    writeGuidFile({{"version", "3"}, {"uuids", {entry(kUuidA, "prod")}}});
    json reply = startReply({kUuidA});
    reply["patchUrl"] = "patch7.amf";
    reply["traceEnabled"] = false;
    replyToPlayerInfo(reply.dump());
    PlatformManager::init();
    runFrames();
    ASSERT_TRUE(PlatformManager::inited());
    EXPECT_EQ(services->count("setGlobalDataFile patch7.amf"), 1);
    EXPECT_FALSE(services->getTraceEnable());
    EXPECT_FALSE(PlatformManager::s_SetTraceEnabled);
    // The newest request is the trace switch, sent after the start. It uses the session id from
    // the reply that has just been applied.
    const rt::HttpRequest* request = fake->lastRequest();
    EXPECT_EQ(request->url, "http://game.test/b/php/setTraceEnabled.php");
    EXPECT_EQ(vex::test::decodeForm(request->body).at("phpSessionId"), kPhpSessId);
}

TEST_F(PlatformManagerTest, AFailedStartRetriesOnItsOwnThenShowsTheAlertWhoseButtonTriesAgain) {
    json withoutUuids = startReply({kUuidA});
    withoutUuids.erase("uuids");
    struct Case {
        std::string body;
        std::string alert;
        bool retriesFirst;
    };
    // Only the maintenance answer skips the retries. Its code does not fit a signed 32-bit int, so
    // reading it as one would lose the match and send it down the lost-connection path. An empty
    // body, broken JSON and a reply without uuids are all treated as a lost connection.
    const std::vector<Case> cases = {
        {R"({"success": false, "errorCode": 2147483654})", "alert server_maintenance_desc", false},
        {R"({"success": false, "errorCode": 5})", "alert lost_connection_info", true},
        {R"({"success": false})", "alert lost_connection_info", true},
        {"", "alert lost_connection_info", true},
        {"{not json", "alert lost_connection_info", true},
        {withoutUuids.dump(), "alert lost_connection_info", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        TearDown();
        SetUp();
        // Without Repeat::Once the reply stays in force, so each automatic retry fails in the same
        // way.
        fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::ok(c.body));
        PlatformManager::init();
        runFrames();
        if (c.retriesFirst) {
            EXPECT_TRUE(services->calls.empty()) << "no alert while retries go on";
            EXPECT_EQ(retriesUntilTheAlert(), kRetryGaps);
            EXPECT_FALSE(services->reconnecting);
            EXPECT_TRUE(hasLog("session start: the retries gave up after 5 attempts")) << allLog();
        }
        EXPECT_EQ(services->calls, std::vector<std::string>{c.alert});
        EXPECT_FALSE(PlatformManager::inited());
        // Counts from after the alert: one press of the button must lead to exactly one further
        // start.
        const int requests = playerInfoRequestCount();
        services->pressLastAlert();
        untilNextStart();
        EXPECT_EQ(playerInfoRequestCount(), requests + 1);
    }
    // The failure log names the reply without its secrets.
    EXPECT_TRUE(hasLog("PlatformManager: get_player_info failed: ")) << allLog();
    EXPECT_FALSE(hasLog(kSessionKey));
    EXPECT_FALSE(hasLog(kPhpSessId));
    EXPECT_FALSE(hasLog(kUuidA));
}

TEST_F(PlatformManagerTest, AReplyOfNoValidPlayerOrKeyIsAFailedStartThatNamesTheField) {
    struct Case {
        const char* key;
        json value;
        const char* logged;
    };
    // The playerId has to be a positive whole number, so zero, a negative, a fraction and text all
    // fail. Both session values must be non-empty, because later requests carry them.
    const Case cases[] = {
        {"playerId", 0, "no valid playerId (0)"},
        {"playerId", -1, "no valid playerId (-1)"},
        {"playerId", 1.5, "no valid playerId (1.5)"},
        {"playerId", "x", "no valid playerId (x)"},
        {"sessionKey", "", "an empty sessionKey"},
        {"phpSessId", "", "an empty phpSessId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        TearDown();
        SetUp();
        writeGuidFile({{"version", "3"}, {"uuids", {entry(kUuidA, "prod")}}});
        json bad = startReply({kUuidA});
        bad[c.key] = c.value;
        fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::ok(bad.dump()));
        PlatformManager::init();
        runFrames();
        // Each failure backs off, and once the retries gave up the lost-connection alert shows.
        EXPECT_EQ(retriesUntilTheAlert(), kRetryGaps);
        EXPECT_EQ(services->count("alert lost_connection_info"), 1);
        EXPECT_FALSE(PlatformManager::inited());
        EXPECT_TRUE(hasLog(c.logged)) << allLog();
        // A good reply at last starts the session.
        fake->clearRules();
        replyToPlayerInfo(startReply({kUuidA}).dump());
        // Skips the longest possible delay, so the button's start is due immediately and the next
        // frame can bring its reply.
        clock->advance(PlatformManager::kResumeBackoffMaxMs);
        services->pressLastAlert();
        runFrames();
        EXPECT_TRUE(PlatformManager::inited());
        EXPECT_EQ(game::Globals::playerID, 41);
    }
}

TEST_F(PlatformManagerTest, NotFoundAsksForANewClientOnce) {
    fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::withStatus(404), rt::FakeHttpTransport::Repeat::Once);
    PlatformManager::init();
    runFrames();
    // A 404 gets no automatic retry: asking again with the same client would not help, so the
    // alert leads to the store.
    EXPECT_EQ(services->calls, std::vector<std::string>{"alert new_client_required_desc"});
    EXPECT_TRUE(hasLog("get_player_info failed: 404"));
    EXPECT_TRUE(PlatformManager::httpStatusError());
    services->pressLastAlert();
    EXPECT_EQ(services->count("openStorePage"), 1);
    // A later request that fails is tried again on its own: start-up never waits without a way on.
    fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::dropped(), rt::FakeHttpTransport::Repeat::Once);
    // Starts a session directly. The earlier 404 must not switch off the automatic retry for this
    // dropped request.
    PlatformManager::setPlatformUuid();
    runFrames();
    // Counted after the dropped request, so the one added below is the automatic retry.
    const int requests = playerInfoRequestCount();
    EXPECT_TRUE(services->reconnecting);
    untilNextStart();
    EXPECT_EQ(playerInfoRequestCount(), requests + 1);
}

TEST_F(PlatformManagerTest, ARefusedStartIsRetriedOnItsOwnAndReachesTheSessionWithoutAnAlert) {
    // What a mistyped scheme in "serverUrl" gives: the runtime refuses the transfer.
    fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::refused(), rt::FakeHttpTransport::Repeat::Once);
    PlatformManager::init();
    runFrames();
    EXPECT_TRUE(services->calls.empty());
    EXPECT_TRUE(services->reconnecting);
    EXPECT_TRUE(hasLog("session start failed; reconnecting (retry 1 of 5)")) << allLog();
    // A refused transfer must not stay behind as pending, or loading would go on waiting for it.
    EXPECT_EQ(managers::LoadManager::pendingCount(), 0u);
    // No file was written in this test, so the reply has to name the uuid that init has just made.
    replyToPlayerInfo(startReply({PlatformManager::s_Uuids[0].m_Uuid}).dump());
    clock->advance(PlatformManager::kResumeBackoffInitialMs);
    // Two frames, so that both the retry's request and its reply are handled.
    runFrames(2);
    EXPECT_TRUE(PlatformManager::inited());
    EXPECT_FALSE(services->reconnecting);
    EXPECT_TRUE(services->alerts.empty());
}

TEST_F(PlatformManagerTest, UnavailableBeforeTheFirstStartOffersARetry) {
    fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::withStatus(503), rt::FakeHttpTransport::Repeat::Once);
    PlatformManager::init();
    runFrames();
    // A 503 is taken as maintenance: the alert appears after the first failure, without the
    // automatic retries that a lost connection gets.
    EXPECT_EQ(services->calls, std::vector<std::string>{"alert server_maintenance_desc"});
    replyToPlayerInfo(startReply({PlatformManager::s_Uuids[0].m_Uuid}).dump());
    services->pressLastAlert();
    clock->advance(PlatformManager::kResumeBackoffInitialMs);
    runFrames(2);
    EXPECT_TRUE(PlatformManager::inited());
}

TEST_F(PlatformManagerTest, CancelledStartsAreNeverApplied) {
    writeGuidFile({{"version", "3"}, {"uuids", {entry(kUuidA, "prod")}}});
    // The delay keeps both starts open while they are cancelled; four frames then outlast it, so a
    // reply that still got through would be noticed.
    fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::ok(startReply({kUuidA}).dump()).delayed(2));
    PlatformManager::init();
    PlatformManager::setPlatformUuid();
    PlatformManager::cancelSetPlatformUuid();
    runFrames(4);
    EXPECT_FALSE(PlatformManager::inited());
    // Cancelling has to release the loads too, not merely ignore their replies.
    EXPECT_EQ(managers::LoadManager::pendingCount(), 0u);
    EXPECT_TRUE(services->calls.empty());
}

TEST_F(PlatformManagerTest, NoUuidOfTheEnvironmentSendsNothing) {
    // Fills the list by hand and skips init, which would have made a uuid for the build's
    // environment.
    PlatformManager::s_Uuids.emplace_back(kUuidA);
    PlatformManager::s_Uuids.back().m_Environment = game::Globals::kEnvironmentQa;
    PlatformManager::setPlatformUuid();
    EXPECT_TRUE(fake->requests().empty());
}

TEST_F(PlatformManagerTest, NewPlayerUuidIsSavedAtOnceAndRegistered) {
    startSession();
    bool isRegistrationEmpty = false;
    // Registration requests carry the session key; session starts do not.
    fake->setResponder(
        [&isRegistrationEmpty](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
            const auto fields = vex::test::decodeForm(request.body);
            const json uuids = json::parse(fields.at("uuids"));
            if (!fields.contains("sessionKey"))
                return rt::FakeHttpReply::ok(startReply(uuids.get<std::vector<std::string>>()).dump());
            if (isRegistrationEmpty)
                return rt::FakeHttpReply::ok("");
            return rt::FakeHttpReply::ok(
                json{{"success", true}, {"time", 7000}, {"uuids", uuids}, {"playerIds", {99}}}.dump());
        });
    // Counts completions over both registrations below; the failed second one must leave it at 1.
    int callbacks = 0;
    PlatformManager::createNewPlayerUuid([&callbacks] { ++callbacks; });
    ASSERT_EQ(PlatformManager::s_Uuids.size(), 2u);
    const std::string added = PlatformManager::s_Uuids[1].m_Uuid;
    // Checked before any frame runs, so the uuid is on disk before the server can answer for it.
    // An account registered first and lost in a crash could not be found again.
    EXPECT_EQ(readGuidFile()["uuids"].size(), 2u);
    const auto fields = lastPlayerInfoFields();
    // Registration names the new uuid alone and is signed with the running session's key.
    EXPECT_EQ(fields.at("uuids"), json::array({added}).dump());
    EXPECT_EQ(fields.at("sessionKey"), kSessionKey);

    runFrames();
    EXPECT_EQ(callbacks, 1);
    // The id 99 comes from the registration reply and goes to the new entry, not to the account in
    // play.
    EXPECT_EQ(PlatformManager::s_Uuids[1].m_PlayerId, 99);
    // The session starts again with every uuid of the environment.
    EXPECT_EQ(lastPlayerInfoFields().at("uuids"), json::array({kUuidA, added}).dump());
    EXPECT_TRUE(hasLog("Setting " + added.substr(0, 4) + "... to 99"));
    EXPECT_FALSE(hasLog(added));

    isRegistrationEmpty = true;
    const int requestsBefore = playerInfoRequestCount();
    PlatformManager::createNewPlayerUuid([&callbacks] { ++callbacks; });
    runFrames(2);
    EXPECT_EQ(callbacks, 1);
    // One more request, the registration itself. Its empty reply starts no new session and runs no
    // callback.
    EXPECT_EQ(playerInfoRequestCount(), requestsBefore + 1);
}

TEST_F(PlatformManagerTest, NewPlayerUuidThatCannotBeStoredIsNeverRegistered) {
    startSession();
    services->calls.clear();
    storage.write("blocker", "x");
    // The session began with working storage; from here on writes fail, because a plain file
    // stands where the folder's parent should be.
    rt::Config::instance().set("storageDir", storage.file("blocker").string() + "/storage");
    const int requestsBefore = playerInfoRequestCount();
    int callbacks = 0;
    PlatformManager::createNewPlayerUuid([&callbacks] { ++callbacks; });
    runFrames();
    EXPECT_EQ(playerInfoRequestCount(), requestsBefore);
    // The new uuid is taken out of the list again after the failed write, so memory and disk still
    // agree on the one account.
    ASSERT_EQ(PlatformManager::s_Uuids.size(), 1u);
    EXPECT_EQ(PlatformManager::s_Uuids[0].m_Uuid, kUuidA);
    EXPECT_EQ(countLog("PlatformManager: could not write userGuid (attempt "), 2) << allLog();
    EXPECT_EQ(services->calls, std::vector<std::string>{"alert need_additional_free_space_tag"});
    EXPECT_EQ(callbacks, 0);
}

// ---- session resume -----------------------------------------------------------------------------

TEST_F(PlatformManagerTest, ResumeNeedsAStartedSession) {
    // Resuming needs a uuid and keys from an earlier start. Without them the call throws before
    // anything is sent.
    EXPECT_THROW(resume(), rt::Error);
    EXPECT_TRUE(fake->requests().empty());
}

TEST_F(PlatformManagerTest, ResumeRenewsTheSession) {
    startSession();
    services->calls.clear();
    json reply = resumeReply();
    reply["reloadRequired"] = true;
    reply["abTestGroupId"] = 9;
    replyToPlayerInfo(reply.dump());
    // The counter is static and may already have advanced, so the test compares the difference.
    const int purgesBefore = managers::TransactionManager::s_PurgeAllCount;
    resume();
    // Set as soon as the resume is sent. It stays set below because this reply asks for a reload.
    EXPECT_TRUE(PlatformManager::s_ReloadRequired);
    const auto fields = lastPlayerInfoFields();
    // A resume names one uuid instead of a list, adds the current keys, and carries a "resume"
    // field that a start lacks.
    EXPECT_EQ(fields, (std::map<std::string, std::string>{{"uuid", kUuidA},
                                                          {"sessionKey", kSessionKey},
                                                          {"phpSessionId", kPhpSessId},
                                                          {"appVersion", "1.2.3"},
                                                          {"projectId", "1234567890"},
                                                          {"language", "en7"},
                                                          {"resume", "true"}}));
    EXPECT_EQ(fake->lastRequest()->idleTimeoutMs, 12000);
    runFrames();
    EXPECT_EQ(outcomes, std::vector<std::string>{"complete"});
    EXPECT_TRUE(PlatformManager::s_ReloadRequired);
    // Transactions queued under the old session are dropped exactly once.
    EXPECT_EQ(managers::TransactionManager::s_PurgeAllCount, purgesBefore + 1);
    EXPECT_EQ(game::Globals::getSessionKey(), "key-secret-2");
    EXPECT_EQ(game::Globals::m_AbTestGroupId, 9);
    // The PvP view time is first cleared and then set from the reply, so the order of the two
    // calls matters.
    EXPECT_EQ(services->calls, (std::vector<std::string>{"setPvpLastViewTime 0", "setPvpLastViewTime 77",
                                                         "replaceAbTestTags 0 9"}));
}

TEST_F(PlatformManagerTest, ResumeFailuresEndInTheFailureCallback) {
    // A valid reply for someone else's uuid. Accepting it would put another player's key into this
    // session.
    json foreign = resumeReply();
    foreign["uuid"] = kUuidB;
    struct Case {
        const char* what;
        rt::FakeHttpReply reply;
        // The game call expected besides the callback. For null the calls are not compared at all.
        const char* call;
    };
    const std::vector<Case> cases = {
        {"foreign uuid", rt::FakeHttpReply::ok(foreign.dump()), nullptr},
        {"empty", rt::FakeHttpReply::ok(""), nullptr},
        {"not success", rt::FakeHttpReply::ok(R"({"success":false,"errorCode":1,"error":"gone"})"), nullptr},
        {"dropped", rt::FakeHttpReply::dropped(), nullptr},
        {"refused", rt::FakeHttpReply::refused(), nullptr},
        {"unavailable", rt::FakeHttpReply::withStatus(503),
         "reestablishSessionWithModal server_maintenance_desc"},
        {"not found", rt::FakeHttpReply::withStatus(404), "alert new_client_required_desc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        outcomes.clear();
        startSession();
        services->calls.clear();
        // Set after startSession has used up its own reply, so this failure meets the resume.
        fake->reply(kPlayerInfoUrl, c.reply, rt::FakeHttpTransport::Repeat::Once);
        resume();
        runFrames();
        EXPECT_EQ(outcomes, std::vector<std::string>{"error"});
        EXPECT_TRUE(PlatformManager::s_ReloadRequired);
        // The old key stays in place: a failed resume must not half-apply a reply. The foreign one
        // did carry a new key.
        EXPECT_EQ(game::Globals::getSessionKey(), kSessionKey);
        if (c.call) {
            EXPECT_EQ(services->count(c.call), 1) << testing::PrintToString(services->calls);
        }
        EXPECT_FALSE(hasLog(kSessionKey));
    }
}

TEST_F(PlatformManagerTest, RepeatedFirstSessionStartFailuresBackOff) {
    writeGuidFile({{"version", "3"}, {"uuids", {entry(kUuidA, "prod")}}});
    // Stays in force until clearRules, so the first start, the five retries and the starts from
    // the alert's button all fail.
    fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::refused());
    PlatformManager::init();
    runFrames();
    EXPECT_EQ(retriesUntilTheAlert(), kRetryGaps);
    // Past the retries each alert's button tries once more, at the longest delay.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Each failed press brings one more alert, and no further automatic retries run in
        // between.
        ASSERT_EQ(services->alerts.size(), static_cast<size_t>(attempt + 1));
        const double before = clock->milliseconds();
        services->pressLastAlert();
        // Doubling would give 32000 here; the cap holds it at 30000, and a second failure does not
        // raise it.
        EXPECT_EQ(untilNextStart() - before, 30000);
    }

    fake->clearRules();
    replyToPlayerInfo(startReply({kUuidA}).dump());
    // Lets the last delay run out before the press, so the start goes out without waiting.
    clock->advance(30000);
    services->pressLastAlert();
    runFrames();
    EXPECT_TRUE(PlatformManager::inited());
    // The success clears the delay, so a later failure begins again with the shortest one.
    EXPECT_EQ(PlatformManager::sessionStartRetryTime(), 0);
}

TEST_F(PlatformManagerTest, RepeatedResumeFailuresBackOff) {
    startSession();
    fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::dropped());
    std::vector<double> sendTimes;
    // Seven resumes give six gaps, enough to pass the five doubling steps and reach the cap. A
    // resume is not repeated automatically, so each turn asks again and the manager holds the
    // request back until it is due.
    for (int attempt = 0; attempt < 7; ++attempt) {
        const int requestsBefore = playerInfoRequestCount();
        resume();
        // Frames go by until the request leaves.
        for (int frame = 0; frame < 2000 && playerInfoRequestCount() == requestsBefore; ++frame) {
            clock->advance(100);
            runFrames();
        }
        sendTimes.push_back(clock->milliseconds());
        // Delivers the dropped answer, which sets the delay that the next turn measures.
        runFrames();
    }
    std::vector<double> gaps;
    for (size_t index = 1; index < sendTimes.size(); ++index)
        gaps.push_back(sendTimes[index] - sendTimes[index - 1]);
    EXPECT_EQ(gaps, (std::vector<double>{1000, 2000, 4000, 8000, 16000, 30000}));
    // Waiting did not swallow or double a result: each of the seven calls reported once.
    EXPECT_EQ(outcomes.size(), 7u);

    // A success starts over.
    fake->clearRules();
    replyToPlayerInfo(resumeReply().dump());
    // Passes the capped delay, so the request can leave at once.
    clock->advance(30000);
    resume();
    runFrames();
    EXPECT_EQ(outcomes.back(), "complete");
    EXPECT_EQ(PlatformManager::resumeRetryTime(), 0);
}

} // namespace
