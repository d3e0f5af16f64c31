/*
 * Checks that a stream hands over bytes while a response is still arriving, unlike a loader that
 * is read at the end. The fake transport delivers one chunk per frame, which lets the tests count
 * readable bytes exactly. The loopback test proves the same over curl by holding back the second
 * half of a response until the first has been read. Closing is part of the contract too: a
 * completed stream stays connected until closed, while a failed one is already closed.
 */
#include "rt/net/URLStream.h"

#include "rt/app/Application.h"
#include "rt/net/CurlHttpTransport.h"
#include "rt/lang/Error.h"
#include "rt/net/FakeHttpTransport.h"
#include "rt/net/URLRequest.h"

#include "FakeHttpFixture.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using rt::Application;
using rt::Event;
using rt::FakeHttpReply;
using rt::URLRequest;
using rt::URLStream;

constexpr const char* kLibraryUrl = "http://cdn.test/assets/library.zip";

class URLStreamTest : public vex::test::FakeHttpFixture {
protected:
    // Records just the two ways a load ends, so a journal with one entry also proves that the load
    // ended once.
    void journalEnds(URLStream& stream) {
        for (const char* type : {Event::kComplete, Event::kIoError})
            stream.addEventListener(type, [this](Event& event) { journal.push_back(event.type()); });
    }
};

TEST_F(URLStreamTest, BytesBecomeReadableBatchByBatch) {
    // A little-endian header word, then text: the shape of a ZIP record.
    fake->reply(kLibraryUrl, FakeHttpReply::ok(std::string("\x50\x4b\x03\x04", 4) + "name").inChunks(3));
    auto stream = URLStream::create();
    stream->setEndian(rt::Endian::LittleEndian);
    std::vector<uint32_t> availableOnProgress;
    stream->addEventListener(Event::kProgress,
                             [&](Event&) { availableOnProgress.push_back(stream->bytesAvailable()); });
    journalEnds(*stream);
    stream->load(URLRequest(kLibraryUrl));
    // The stream counts as connected from load() on, before any frame has run.
    EXPECT_TRUE(stream->connected());

    runFrames(1);
    EXPECT_EQ(stream->bytesAvailable(), 3u);
    // A read that asks for more than has arrived throws and must consume nothing, or the header
    // could not be read whole one frame later.
    EXPECT_THROW(stream->readUnsignedInt(), rt::EOFError);
    runFrames(1);
    EXPECT_EQ(stream->readUnsignedInt(), 0x04034b50u);
    runFrames(1);
    EXPECT_EQ(stream->readUTFBytes(stream->bytesAvailable()), "name");
    // Unread bytes stay and new ones are added: 3, then 3 + 3 = 6, then 6 - 4 read + 2 = 4.
    EXPECT_EQ(availableOnProgress, (std::vector<uint32_t>{3, 6, 4}));
    EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
    EXPECT_TRUE(stream->connected()) << "stays connected after complete until closed";

    stream->close();
    EXPECT_FALSE(stream->connected());
    EXPECT_EQ(stream->bytesAvailable(), 0u);
}

TEST_F(URLStreamTest, CloseWithoutAnOpenStreamThrowsIOError2029) {
    fake->reply(kLibraryUrl, FakeHttpReply::withStatus(404));
    auto stream = URLStream::create();
    journalEnds(*stream);
    stream->load(URLRequest(kLibraryUrl));
    runFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"ioError"}));
    EXPECT_FALSE(stream->connected());
    EXPECT_EQ(stream->bytesAvailable(), 0u) << "the body of an error status is dropped";
    try {
        // The failed load has already disconnected the stream, so there is nothing left to close.
        stream->close();
        FAIL() << "close of a closed stream did not throw";
    } catch (const rt::Error& error) {
        EXPECT_EQ(error.errorID(), 2029);
    }
}

TEST_F(URLStreamTest, LoadsAgainAfterClose) {
    // The first reply would complete in the sixth frame. Seven frames run in all, so it has time
    // to show up if close() did not really abandon it.
    fake->reply(kLibraryUrl, FakeHttpReply::ok("first").delayed(5), rt::FakeHttpTransport::Repeat::Once);
    fake->reply(kLibraryUrl, FakeHttpReply::ok("second"));
    auto stream = URLStream::create();
    journalEnds(*stream);
    stream->load(URLRequest(kLibraryUrl));
    runFrames(1);
    stream->close();
    stream->load(URLRequest(kLibraryUrl));
    runFrames(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(stream->readUTFBytes(stream->bytesAvailable()), "second");
}

// A response that arrives in two parts, the second only after the test has
// read the first: the stream must hand over bytes before the download ends.
TEST(URLStreamLoopback, ReadsAStreamedResponseWhileItDownloads) {
    // The handler uses these from a server thread. They are declared before the server so that
    // they are destroyed after it.
    std::mutex mutex;
    std::condition_variable gate;
    bool isGateOpen = false;

    vex::test::LoopbackHttpServer server;
    server.server().Get("/stream", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
                // httplib calls the provider again with the number of bytes sent so far, so offset
                // 0 marks the first part and 8 the second.
                if (offset == 0) {
                    sink.write("\xCA\xFE\xBA\xBE"
                               "head",
                               8);
                    return true;
                }
                std::unique_lock lock(mutex);
                // The limit keeps the server thread from hanging if the test fails before it opens
                // the gate. The condition also covers a gate opened before the wait began.
                gate.wait_for(lock, std::chrono::seconds(10), [&] { return isGateOpen; });
                sink.write("tail", 4);
                sink.done();
                return true;
            });
    });
    server.start();

    Application::reset();
    auto curl = std::make_shared<rt::CurlHttpTransport>();
    rt::setHttpTransport(curl);
    auto stream = URLStream::create();
    bool isComplete = false;
    stream->addEventListener(Event::kComplete, [&](Event&) { isComplete = true; });
    stream->load(URLRequest(server.url("/stream")));

    auto pumpUntil = [&](const std::function<bool()>& isDone) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!isDone() && std::chrono::steady_clock::now() < deadline) {
            Application::instance().runFrame();
            curl->wait(5);
        }
        return isDone();
    };
    // Eight bytes are the whole first part: a 4-byte word and "head".
    ASSERT_TRUE(pumpUntil([&] { return stream->bytesAvailable() >= 8; }));
    // The gate is still shut, so the response cannot have ended.
    EXPECT_FALSE(isComplete);
    // No byte order was set, so this relies on big-endian being the default.
    EXPECT_EQ(stream->readUnsignedInt(), 0xCAFEBABEu);
    EXPECT_EQ(stream->readUTFBytes(4), "head");
    {
        // Changing the flag under the mutex keeps the handler from missing the signal between its
        // check and its wait.
        std::lock_guard lock(mutex);
        isGateOpen = true;
    }
    gate.notify_all();
    ASSERT_TRUE(pumpUntil([&] { return isComplete; }));
    EXPECT_EQ(stream->readUTFBytes(stream->bytesAvailable()), "tail");
    stream->close();
    // The transport is global and must not stay installed for the next test.
    rt::setHttpTransport(nullptr);
    Application::reset();
}

} // namespace
