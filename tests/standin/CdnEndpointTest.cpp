#include "StandinFixture.h"

#include "standin/CdnEndpoint.h"

#include "engine/app/Globals.h"
#include "rt/app/Config.h"

#include <gtest/gtest.h>

#include <string>

namespace standin::test {
namespace {

// The two control bytes show that a body arrives as raw bytes, not as cleaned-up text.
constexpr const char* kDataFile = "data file bytes \x01\x02";
constexpr const char* kNews = R"({"panels": []})";

// A server whose content-delivery folder holds a data file, a level file, an
// asset and the daily news, with a secret beside the folder.
class CdnEndpointTest : public StandinFixture {
protected:
    // The files are written before the server starts. secret.txt lies next to cdn, one level above
    // what may be served, as the target of the escaping paths.
    void SetUp() override {
        m_Files.write("cdn/assets/xml/globaldataios.sno", kDataFile);
        m_Files.write("cdn/assets/xml/levels/home.sno", "level");
        m_Files.write("cdn/assets/ui/icon_1500000.png", "icon");
        m_Files.write("cdn/fancyDailyNews/fancyDailyNews.json", kNews);
        m_Files.write("secret.txt", "not for clients");
        ServerOptions options;
        options.cdnDir = m_Files.file("cdn");
        options.patchUrl = "xml/globalDataPatch_2.sno";
        startServer(std::move(options));
    }
    // Globals and Config are shared by the whole process. Without this a later test would build
    // URLs with the port of a server that is gone.
    void TearDown() override {
        game::Globals::reset();
        rt::Config::instance().unset("serverPort");
    }

    // The body of a GET, or "<status>" when it is not 200.
    std::string get(const std::string& path) {
        const auto result = client().http().Get(path);
        // A dropped connection gives an empty result, which must be tested before it is
        // dereferenced.
        if (!result)
            return "<no reply>";
        return result->status == 200 ? result->body : "<" + std::to_string(result->status) + ">";
    }

    vex::test::TempDir m_Files;
};

TEST_F(CdnEndpointTest, ServesTheFilesWhereTheClientLooksForThem) {
    // The port must be set before loadSettings(), and the reset clears what was loaded earlier, so
    // that the URLs are made from this server's port.
    rt::Config::instance().set("serverPort", server().port());
    game::Globals::reset();
    game::Globals::loadSettings();
    // Starts looking behind the 7 characters of the scheme, so the first slash found ends host and
    // port. A URL with no path would make substr throw.
    const auto pathOf = [](const std::string& url) {
        return url.substr(url.find('/', std::string("http://").size()));
    };

    // Data files come from the game server's root with its branch, the rest from the content base.
    const std::string dataUrl = game::Globals::getAssetUrl("xml/globaldataios.sno");
    EXPECT_NE(dataUrl.find("/" + game::Globals::s_Branch + "/assets/xml/"), std::string::npos) << dataUrl;
    EXPECT_EQ(get(pathOf(dataUrl)), kDataFile);
    EXPECT_EQ(get(pathOf(game::Globals::getAssetUrl("xml/levels/home.sno"))), "level");
    EXPECT_EQ(get(pathOf(game::Globals::getAssetUrl("ui/icon_1500000.png"))), "icon");
    const std::string newsPath = "fancyDailyNews/fancyDailyNews.json";
    EXPECT_EQ(get(pathOf(game::Globals::getCdn(newsPath) + newsPath)), kNews);

    // Also without the branch, and with a cache-busting parameter.
    EXPECT_EQ(get("/assets/xml/globaldataios.sno"), kDataFile);
    EXPECT_EQ(get("/assets/xml/globaldataios.sno?tmp=123"), kDataFile);
    const auto reply = client().http().Get("/cdn/fancyDailyNews/fancyDailyNews.json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json");
}

// The refused paths cover plain and percent-encoded climbing, a missing file, and real files asked
// for under the wrong root. Below a branch only the XML assets are served, and the branch is a
// single segment.
TEST_F(CdnEndpointTest, RefusesPathsOutsideItsFolderAndOtherFilesUnderTheRoot) {
    for (const char* path :
         {"/cdn/../secret.txt", "/cdn/%2e%2e/secret.txt", "/b/assets/xml/%2e%2e/%2e%2e/%2e%2e/secret.txt",
          "/cdn/missing.json", "/b/assets/ui/icon_1500000.png", "/a/b/assets/xml/globaldataios.sno",
          "/b/fancyDailyNews/fancyDailyNews.json"}) {
        EXPECT_EQ(get(path), "<404>") << path;
    }
    // One step down, then two up, ends one level above the folder, although the path starts inside
    // it.
    EXPECT_FALSE(CdnEndpoint::isInsideFolder("a/../../b"));
    EXPECT_FALSE(CdnEndpoint::isInsideFolder("/etc/passwd"));
    EXPECT_TRUE(CdnEndpoint::isInsideFolder("assets/xml/globaldataios.sno"));
}

TEST_F(CdnEndpointTest, SessionStartsNameTheReplacementDataFileUntilAHookChangesIt) {
    const nlohmann::json started = client().startSession({"patch-uuid"});
    EXPECT_EQ(started.value("patchUrl", ""), "xml/globalDataPatch_2.sno") << started.dump();
    // Resuming an existing session succeeds but names no patch; only a session start does.
    const nlohmann::json resumed = client().resume("patch-uuid", started["phpSessId"].get<std::string>(),
                                                   started["sessionKey"].get<std::string>());
    EXPECT_EQ(resumed.value("success", false), true);
    EXPECT_FALSE(resumed.contains("patchUrl"));

    // Gives the status, or 0 when no reply came, so a lost connection fails the comparison with
    // 200 or 400.
    const auto changePatch = [&](const char* body) {
        const auto result = client().http().Post("/__standin/patch", body, "application/json");
        return result ? result->status : 0;
    };
    EXPECT_EQ(changePatch(R"({"patchUrl": "http://127.0.0.1:1/cdn/assets/xml/globalDataPatch_3.sno"})"), 200);
    EXPECT_EQ(client().startSession({"patch-uuid"}).value("patchUrl", ""),
              "http://127.0.0.1:1/cdn/assets/xml/globalDataPatch_3.sno");
    // Null removes the address, and the next start then lacks the member entirely. A number is
    // refused.
    EXPECT_EQ(changePatch(R"({"patchUrl": null})"), 200);
    EXPECT_FALSE(client().startSession({"patch-uuid"}).contains("patchUrl"));
    EXPECT_EQ(changePatch(R"({"patchUrl": 5})"), 400);
}

TEST_F(CdnEndpointTest, FaultScriptsMatchFilePathsOnly) {
    // No count is given, so the script serves one request: the first fetch gets 503, the second
    // the file. The pattern leaves out the leading root or branch of the request.
    client().script({{"path", "assets/xml/globaldataios.sno"}, {"action", "http"}, {"status", 503}});
    client().script({{"path", "fancyDailyNews/*"}, {"action", "empty"}, {"body", "{"}, {"count", 2}});
    // A file script leaves the transactions alone.
    const Session session = client().start("fault-uuid");
    // Sent while both scripts are pending: the batch must decode, and must not use up a count the
    // file requests below rely on.
    const auto body = client().sendBatch(session, StandinClient::batch({{"reticulateSplines", {}}}));
    ASSERT_TRUE(body);
    EXPECT_TRUE(StandinClient::decodeReply(*body)) << *body;

    EXPECT_EQ(get("/b/assets/xml/globaldataios.sno"), "<503>");
    EXPECT_EQ(get("/b/assets/xml/globaldataios.sno"), kDataFile);
    EXPECT_EQ(get("/cdn/fancyDailyNews/fancyDailyNews.json"), "{");
    EXPECT_EQ(get("/cdn/fancyDailyNews/fancyDailyNews.json"), "{");
    EXPECT_EQ(get("/cdn/fancyDailyNews/fancyDailyNews.json"), kNews);

    client().script({{"path", "assets/ui/icon_1500000.png"}, {"action", "drop"}});
    EXPECT_FALSE(client().http().Get("/cdn/assets/ui/icon_1500000.png"));
    EXPECT_EQ(get("/cdn/assets/ui/icon_1500000.png"), "icon");

    // The action "error" with a code is not accepted for a file path, so the script is refused
    // when it is posted.
    const auto refused = client().http().Post(
        "/__standin/script", R"({"path": "assets/x", "action": "error", "code": 1})", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);

    size_t fileRequests = 0;
    for (const nlohmann::json& entry : client().log()) {
        if (entry["service"] == CdnEndpoint::kLogService) {
            ++fileRequests;
            EXPECT_TRUE(entry["params"].contains("path"));
        }
    }
    // Two data file, three news and two icon requests. The dropped one is logged too.
    EXPECT_EQ(fileRequests, 7u);
}

} // namespace
} // namespace standin::test
