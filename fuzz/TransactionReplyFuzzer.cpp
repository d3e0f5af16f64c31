// Transaction replies: the input is the body the server answers a batch of
// three transactions with. It goes through the whole reply path: framing,
// Base64, AMF 3, the header and error codes, server messages, and delivery
// to the callbacks, which read their results as the game's callbacks do.

#include "FuzzSession.h"
#include "FuzzSupport.h"

#include "managers/assets/LoadManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Application.h"
#include "rt/lang/Array.h"
#include "rt/net/FakeHttpTransport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

// Frames for the request to open, the reply to arrive and a retry to be queued.
constexpr int kFrames = 3;

std::string s_ReplyBody;

void readResults(const rt::ArrayPtr& entry) {
    for (uint32_t index = 1; index < entry->length(); ++index) {
        const rt::Value result = entry->at(index);
        (void)result.toString();
        (void)result.get("time").toNumber();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    vexfuzz::startFuzzSession("/tmp/vexfuzz-transactions-XXXXXX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    s_ReplyBody.assign(reinterpret_cast<const char*>(data), size);
    rt::Application::reset();
    auto transport = rt::FakeHttpTransport::install();
    transport->setResponder([](const rt::HttpRequest&) -> std::optional<rt::FakeHttpReply> {
        return rt::FakeHttpReply::ok(s_ReplyBody);
    });
    managers::TimeManager::init();
    managers::TransactionManager::init();

    managers::TransactionManager::queue("a", &readResults, 1, "x");
    managers::TransactionManager::queue("b", nullptr);
    managers::TransactionManager::queue("c", &readResults);
    managers::TransactionManager::flush();
    for (int frame = 0; frame < kFrames; ++frame)
        rt::Application::instance().runFrame();

    managers::TransactionManager::reset();
    managers::LoadManager::reset();
    managers::TimeManager::reset();
    rt::setHttpTransport(nullptr);
    rt::Application::reset();
    return 0;
}
