// The replies of the game's features: the input is the body the server
// answers one batch with, the batch of FeatureRequests (chat, alliances,
// the challenge state, leaderboards, the battle log and its records, player
// infos, gifts, special events, tournaments and a store receipt). It goes
// through the whole reply path, framing, Base64, AMF 3 and the header, to
// each manager's own reader; a few frames follow, for what the readers queue.

#include "FeatureRequests.h"
#include "FuzzSession.h"
#include "FuzzSupport.h"

#include "engine/app/Globals.h"
#include "managers/assets/LoadManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Application.h"
#include "rt/net/FakeHttpTransport.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// Frames for the request to open, the reply to arrive and what it queues to go.
constexpr int kFrames = 4;

std::string s_ReplyBody;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    vexfuzz::startFuzzSession("/tmp/vexfuzz-features-XXXXXX");
    game::Globals::playerID = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    s_ReplyBody.assign(reinterpret_cast<const char*>(data), size);
    rt::Application::reset();
    auto transport = rt::FakeHttpTransport::install();
    // The first batch gets the input; whatever the readers send later, an empty answer.
    transport->setResponder([answered = false](const rt::HttpRequest&) mutable -> std::optional<rt::FakeHttpReply> {
        const bool first = !answered;
        answered = true;
        return rt::FakeHttpReply::ok(first ? s_ReplyBody : std::string());
    });
    managers::TimeManager::init();
    managers::TransactionManager::init();
    vexfuzz::setUpFeatureManagers();

    vexfuzz::queueFeatureRequests();
    managers::TransactionManager::flush();
    for (int frame = 0; frame < kFrames; ++frame)
        rt::Application::instance().runFrame();

    vexfuzz::resetFeatureManagers();
    managers::TransactionManager::reset();
    managers::LoadManager::reset();
    managers::TimeManager::reset();
    rt::setHttpTransport(nullptr);
    rt::Application::reset();
    return 0;
}
