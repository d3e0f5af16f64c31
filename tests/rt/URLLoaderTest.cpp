/*
 * Checks the order of events, the decoded data and the sent requests of a loader, first over a
 * scripted transport and then over curl against a server on loopback. Loads are started by load()
 * and move on when the application runs a frame, so each test starts a load, pumps frames and then
 * compares the journal. The fake tests count frames exactly, while the loopback tests pump until
 * an end event or a time limit. The transport is a global setting, so the curl tests install their
 * own and remove it again.
 */
#include "rt/net/URLLoader.h"

#include "rt/app/Application.h"
#include "rt/amf/ByteArray.h"
#include "rt/net/CurlHttpTransport.h"
#include "rt/lang/Error.h"
#include "rt/net/FakeHttpTransport.h"
#include "rt/events/HTTPStatusEvent.h"
#include "rt/events/IOErrorEvent.h"
#include "rt/events/ProgressEvent.h"
#include "rt/events/SecurityErrorEvent.h"
#include "rt/net/URLRequest.h"
#include "rt/net/URLVariables.h"

#include "FakeHttpFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using rt::Application;
using rt::Event;
using rt::FakeHttpReply;
using rt::URLLoader;
using rt::URLRequest;

constexpr const char* kUrl = "http://game.test/php/info.php";

// Writes every event of a loader into a journal, one line each.
std::vector<std::string>& journalEvents(rt::EventDispatcher& loader, std::vector<std::string>& journal) {
    // The order of this list has no effect on the journal, which follows the order of dispatch.
    // The listeners keep a reference to the journal, so it must outlive the loader.
    for (const char* type : {Event::kOpen, Event::kHttpResponseStatus, Event::kHttpStatus, Event::kProgress,
                             Event::kComplete, Event::kIoError, Event::kSecurityError}) {
        loader.addEventListener(type, [&journal](Event& event) {
            std::string line = event.type();
            // The casts add what the event carries, giving lines such as "httpStatus 404" or
            // "progress 4/10". An event of none of these types leaves just its name.
            if (auto* status = dynamic_cast<rt::HTTPStatusEvent*>(&event))
                line += " " + std::to_string(status->status());
            if (auto* progress = dynamic_cast<rt::ProgressEvent*>(&event))
                line += " " + std::to_string(static_cast<int>(progress->bytesLoaded())) + "/" +
                        std::to_string(static_cast<int>(progress->bytesTotal()));
            // The common base class covers both ioError and securityError.
            if (auto* error = dynamic_cast<rt::ErrorEvent*>(&event))
                line += " " + error->text();
            journal.push_back(line);
        });
    }
    return journal;
}

class URLLoaderFake : public vex::test::FakeHttpFixture {
protected:
    // Listeners and format are set before load() so that no event can be missed. The journal
    // belongs to the fixture, so several loads in one test write into the same one.
    std::shared_ptr<URLLoader> startLoad(const URLRequest& request, const char* format = URLLoader::kText) {
        auto loader = URLLoader::create();
        loader->setDataFormat(format);
        journalEvents(*loader, journal);
        loader->load(request);
        return loader;
    }
};

TEST_F(URLLoaderFake, CompletesWithTextAfterOpenStatusAndProgress) {
    // The body is 9 bytes: a 3-byte UTF-8 byte order mark, four plain letters and a 2-byte é. The
    // byte counts include the mark, but the text in data() does not.
    fake->reply(kUrl, FakeHttpReply::ok("\xEF\xBB\xBFh\xC3\xA9llo"));
    auto loader = startLoad(URLRequest(kUrl));
    EXPECT_TRUE(journal.empty()) << "nothing may be dispatched inside load()";
    runFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"open", "httpResponseStatus 200", "progress 9/9",
                                                 "httpStatus 200", "complete"}));
    EXPECT_EQ(loader->data(), rt::Value("h\xC3\xA9llo"));
    EXPECT_EQ(loader->bytesLoaded(), 9u);
    EXPECT_EQ(loader->bytesTotal(), 9u);
}

TEST_F(URLLoaderFake, BinaryFormatGivesTheBytesAtPositionZero) {
    // The explicit length is needed because the first byte is zero, which would end a plain C
    // string at once.
    fake->reply(kUrl, FakeHttpReply::ok(std::string("\x00\x01\xFF", 3)));
    auto loader = startLoad(URLRequest(kUrl), URLLoader::kBinary);
    runFrames(1);
    auto bytes = loader->data().as<rt::ByteArray>();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->bytes(), (std::vector<uint8_t>{0x00, 0x01, 0xFF}));
    EXPECT_EQ(bytes->position(), 0u);
}

TEST_F(URLLoaderFake, VariablesFormatDecodesTheBody) {
    // The escapes %C3%B6 are the two UTF-8 bytes of ö, so decoding must work on bytes and not on
    // single characters.
    fake->reply(kUrl, FakeHttpReply::ok("result=ok&name=J%C3%B6rg"));
    auto loader = startLoad(URLRequest(kUrl), URLLoader::kVariables);
    runFrames(1);
    auto variables = loader->data().as<rt::URLVariables>();
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(variables->get("name").toString(), "J\xC3\xB6rg");
    // An unknown format is refused when it is set, not later when a body arrives.
    EXPECT_THROW(loader->setDataFormat("json"), rt::ArgumentError);
}

TEST_F(URLLoaderFake, ErrorStatusGivesHttpStatusThenIoErrorAndNoData) {
    for (const int status : {404, 503}) {
        // Both passes share the fixture's journal, so the entries of the 404 pass must go before
        // the 503 pass.
        journal.clear();
        // Serving the reply once uses it up, so the second pass gets the 503 and not the 404
        // again.
        fake->reply(kUrl, FakeHttpReply::withStatus(status, "<html>down</html>"),
                    rt::FakeHttpTransport::Repeat::Once);
        auto loader = startLoad(URLRequest(kUrl));
        runFrames(2);
        const std::string code = std::to_string(status);
        // No progress entry appears although the reply has a body, and data() stays undefined, so
        // the error page never reaches the caller.
        EXPECT_EQ(journal,
                  (std::vector<std::string>{"open", "httpResponseStatus " + code, "httpStatus " + code,
                                            std::string("ioError Error #2032: Stream Error. URL: ") + kUrl}));
        EXPECT_TRUE(loader->data().isUndefined());
    }
}

TEST_F(URLLoaderFake, FailedConnectionGivesStatusZeroThenIoError) {
    fake->reply(kUrl, FakeHttpReply::dropped());
    auto loader = startLoad(URLRequest(kUrl));
    runFrames(1);
    // Without an answer there is no httpResponseStatus event, but httpStatus still comes, with 0
    // in place of a code.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"open", "httpStatus 0",
                                        std::string("ioError Error #2032: Stream Error. URL: ") + kUrl}));
}

TEST_F(URLLoaderFake, RefusedUrlGivesSecurityError) {
    fake->reply(kUrl, FakeHttpReply::refused());
    auto loader = startLoad(URLRequest(kUrl));
    runFrames(1);
    ASSERT_EQ(journal.size(), 3u);
    // rfind with position 0 tests for a prefix, so the rest of the message may vary.
    EXPECT_EQ(journal[2].rfind("securityError Error #2048", 0), 0u) << journal[2];
}

TEST_F(URLLoaderFake, ReplyWaitsItsDelayFrames) {
    // The open event does not wait for the delay. Three frames pass with nothing more, and the
    // fourth delivers the whole reply.
    fake->reply(kUrl, FakeHttpReply::ok("late").delayed(3));
    auto loader = startLoad(URLRequest(kUrl));
    runFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"open"}));
    runFrames(1);
    EXPECT_EQ(journal.back(), "complete");
}

TEST_F(URLLoaderFake, CloseSuppressesEveryLaterEvent) {
    // Ten bytes in chunks of 4 arrive as 4, 4 and 2, so a close on the first progress event leaves
    // two chunks undelivered.
    fake->reply(kUrl, FakeHttpReply::ok("0123456789").inChunks(4));

    auto closedAtOnce = startLoad(URLRequest(kUrl));
    // Closing before any frame has run suppresses even the open event.
    closedAtOnce->close();
    runFrames(5);
    EXPECT_TRUE(journal.empty());

    auto closedOnProgress = startLoad(URLRequest(kUrl));
    // The journal's listener was added first, so "progress 4/10" is written before this one closes
    // the loader in the middle of a dispatch.
    closedOnProgress->addEventListener(Event::kProgress, [&](Event&) { closedOnProgress->close(); });
    runFrames(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"open", "httpResponseStatus 200", "progress 4/10"}));
    // Silence alone is not enough: the transport must also have let go of the transfer.
    EXPECT_EQ(fake->activeTransfers(), 0u);
}

TEST_F(URLLoaderFake, LoadingLoaderStaysAliveUntilItsLastEvent) {
    fake->reply(kUrl, FakeHttpReply::ok("x").delayed(1));
    std::weak_ptr<URLLoader> weak;
    bool isComplete = false;
    {
        auto loader = URLLoader::create();
        // The listener must not hold the shared pointer, or the loader would own itself and the
        // weak pointer could never expire.
        loader->addEventListener(Event::kComplete, [&](Event&) { isComplete = true; });
        loader->load(URLRequest(kUrl));
        weak = loader;
    }
    // The test's only strong reference is gone, so the load in progress must be what keeps the
    // loader alive. It must let go after the last event.
    EXPECT_FALSE(weak.expired());
    runFrames(2);
    EXPECT_TRUE(isComplete);
    EXPECT_TRUE(weak.expired());
}

TEST_F(URLLoaderFake, SendsVariablesAsQueryForGetAndAsFormBodyForPost) {
    auto variables = rt::URLVariables::create();
    variables->set("uuids", "[\"A\"]");
    variables->set("n", 2);

    URLRequest get("http://game.test/news.json?v=1");
    get.setData(variables);
    startLoad(get);
    // The address already has a query, so the variables are joined with "&" and not "?", in the
    // order they were set. No frame has run, so the request reaches the transport within load().
    EXPECT_EQ(fake->lastRequest()->url, "http://game.test/news.json?v=1&uuids=%5B%22A%22%5D&n=2");
    EXPECT_EQ(fake->lastRequest()->body, "");

    URLRequest post(kUrl);
    post.setMethod(URLRequest::kPost);
    post.setData(variables);
    post.setRequestHeaders({{"X-Client", "vex"}});
    startLoad(post);
    const rt::HttpRequest& sent = *fake->lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, kUrl);
    EXPECT_EQ(sent.body, "uuids=%5B%22A%22%5D&n=2");
    // The caller's headers come first and Content-Type is appended, which is why the binary case
    // below looks at the last header.
    EXPECT_EQ(sent.headers, (std::vector<rt::URLRequestHeader>{
                                {"X-Client", "vex"}, {"Content-Type", "application/x-www-form-urlencoded"}}));

    auto bytes = rt::ByteArray::create({1, 2, 3});
    URLRequest binary(kUrl);
    binary.setMethod(URLRequest::kPost);
    binary.setContentType("application/octet-stream");
    binary.setData(bytes);
    startLoad(binary);
    EXPECT_EQ(fake->lastRequest()->body, std::string("\x01\x02\x03", 3));
    EXPECT_EQ(fake->lastRequest()->headers.back().value, "application/octet-stream");

    // A lower-case method name is rejected, not converted.
    EXPECT_THROW(post.setMethod("get"), rt::ArgumentError);
}

// ---- against a real server on loopback ----------------------------------------------------

class URLLoaderLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        curl = std::make_shared<rt::CurlHttpTransport>(options);
        rt::setHttpTransport(curl);
    }
    // Removes the transport so that later tests do not load over this one.
    void TearDown() override {
        rt::setHttpTransport(nullptr);
        Application::reset();
    }
    // Runs frames until `isDone`, for at most ten seconds.
    bool pumpUntil(const std::function<bool()>& isDone) {
        // The steady clock is unaffected by changes of the system time, so the limit holds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!isDone()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Application::instance().runFrame();
            curl->wait(5);
        }
        return true;
    }
    std::shared_ptr<URLLoader> loadAndWait(const URLRequest& request) {
        auto loader = URLLoader::create();
        journalEvents(*loader, journal);
        loader->load(request);
        // The wait ends on "complete" or an ioError line; a securityError would run into the time
        // limit and fail here. The journal is not cleared, so a second call in one test would find
        // the old end entry and return at once.
        EXPECT_TRUE(pumpUntil([&] {
            return !journal.empty() &&
                   (journal.back() == "complete" || journal.back().rfind("ioError", 0) == 0);
        }));
        return loader;
    }

    rt::CurlHttpTransport::Options options;
    std::shared_ptr<rt::CurlHttpTransport> curl;
    std::vector<std::string> journal;
};

TEST_F(URLLoaderLoopback, GetsTextFromALoopbackServer) {
    vex::test::LoopbackHttpServer server;
    server.server().Get("/hello", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("hello " + request.get_param_value("who"), "text/plain");
    });
    server.start();

    URLRequest request(server.url("/hello"));
    auto variables = rt::URLVariables::create();
    // The space, the ampersand and the ö must all be escaped. A bare "&" would end the parameter
    // early and the echo would lose " co".
    variables->set("who", "J\xC3\xB6rg & co");
    request.setData(variables);
    auto loader = loadAndWait(request);
    EXPECT_EQ(loader->data(), rt::Value("hello J\xC3\xB6rg & co"));
    EXPECT_EQ(journal.front(), "open");
    // Just the first entries are compared, since the number of progress events depends on how the
    // network splits the body.
    EXPECT_EQ(journal[1], "httpResponseStatus 200");
}

TEST_F(URLLoaderLoopback, PostsFormVariables) {
    vex::test::LoopbackHttpServer server;
    server.server().Post("/php/get_player_info.php",
                         [](const httplib::Request& request, httplib::Response& response) {
                             // The reply joins three parts with "|", so one comparison covers the
                             // content type and both decoded fields. httplib parses body fields
                             // when the content type is that of a form.
                             response.set_content(request.get_header_value("Content-Type") + "|" +
                                                      request.get_param_value("uuids") + "|" +
                                                      request.get_param_value("projectId"),
                                                  "text/plain");
                         });
    server.start();

    URLRequest request(server.url("/php/get_player_info.php"));
    request.setMethod(URLRequest::kPost);
    auto variables = rt::URLVariables::create();
    variables->set("uuids", "[\"6F9619FF-8B86-D011-B42D-00C04FC964FF\"]");
    variables->set("projectId", 1234);
    request.setData(variables);
    auto loader = loadAndWait(request);
    EXPECT_EQ(loader->data(),
              rt::Value("application/x-www-form-urlencoded|[\"6F9619FF-8B86-D011-B42D-00C04FC964FF\"]|1234"));
}

TEST_F(URLLoaderLoopback, MissingPageGivesHttpStatus404ThenIoError) {
    vex::test::LoopbackHttpServer server;
    server.start();
    // No handler is registered, so the server itself answers with 404.
    loadAndWait(URLRequest(server.url("/nothing")));
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "httpStatus 404");
    EXPECT_EQ(journal.back(), "ioError Error #2032: Stream Error. URL: " + server.url("/nothing"));
}

TEST_F(URLLoaderLoopback, ClosedPortGivesStatusZeroThenIoError) {
    // A server is started and destroyed just to learn a port that was free a moment ago and that
    // nothing should be listening on now.
    int port = 0;
    {
        vex::test::LoopbackHttpServer server;
        server.start();
        port = server.port();
    }
    loadAndWait(URLRequest("http://127.0.0.1:" + std::to_string(port) + "/gone"));
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "httpStatus 0");
    EXPECT_EQ(journal.back().rfind("ioError Error #2032", 0), 0u);
}

// HTTPS with a certificate made for the test; curl is told to trust it.
TEST(URLLoaderHttps, GetsFromALoopbackServerWithItsOwnCertificate) {
    vex::test::TempDir folder;
    const std::string certificate = (folder.path() / "cert.pem").string();
    const std::string key = (folder.path() / "key.pem").string();
    // The address is also given as a subjectAltName because the client matches the host of the URL
    // against it. The -nodes option leaves the key without a passphrase, which nobody could type
    // in here.
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                                key + " -out " + certificate + " >/dev/null 2>&1";
    // A missing openssl, or one without -addext, skips the test instead of failing it.
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "openssl cannot make a test certificate here";

    // The certificate and key files must exist before the server is built from them.
    vex::test::LoopbackHttpServer server(certificate, key);
    server.server().Get("/secure", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    server.start();

    Application::reset();
    // Makes one load with the given certificate file and returns the body, "ioError", or an empty
    // string when ten seconds pass without an end. Each run builds a new transport because the
    // options are passed at construction.
    auto run = [&](const std::string& caFile) {
        rt::CurlHttpTransport::Options options;
        options.caFile = caFile;
        auto curl = std::make_shared<rt::CurlHttpTransport>(options);
        rt::setHttpTransport(curl);
        auto loader = URLLoader::create();
        std::string outcome;
        // The listener takes a plain pointer, since a shared one stored in the loader's own
        // listener would keep the loader alive for good.
        URLLoader* raw = loader.get();
        loader->addEventListener(Event::kComplete,
                                 [&outcome, raw](Event&) { outcome = raw->data().toString(); });
        loader->addEventListener(Event::kIoError, [&](Event&) { outcome = "ioError"; });
        loader->load(URLRequest(server.url("/secure")));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (outcome.empty() && std::chrono::steady_clock::now() < deadline) {
            Application::instance().runFrame();
            curl->wait(5);
        }
        rt::setHttpTransport(nullptr);
        return outcome;
    };
    EXPECT_EQ(run(certificate), "secret");
    // The first run showed that the server answers, so a failure here comes from the certificate
    // check.
    EXPECT_EQ(run(""), "ioError") << "an unknown certificate must be refused";
    Application::reset();
}

} // namespace
