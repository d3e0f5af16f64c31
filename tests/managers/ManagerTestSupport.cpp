/*
 * Plays the server's side of the transaction protocol and prepares the surroundings for the
 * session manager tests. A request body is a URL-encoded form whose batch is Base64 over AMF;
 * decodeTransactionRequest unpacks it, and replyEntry and frameReply build what goes back. The two
 * answering functions join these halves in a responder on the fake transport, so a request is
 * decoded and answered when it is sent. ManagerTest installs configuration, log, transport and
 * services before it starts the clock's manager, and TearDown resets the managers before it takes
 * those away.
 */
#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/defs/CatalogueServices.h"
#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "managers/assets/LoadManager.h"
#include "managers/events/FeaturedManager.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/SpecialEventsManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/loot/DailyBonusManager.h"
#include "managers/loot/LootManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/platform/PlayerSelectScreen.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/InitManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/store/StoreManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/net/HttpTransport.h"
#include "rt/net/URLVariables.h"

namespace vex::test {

// ---- the protocol as the server sees it ---------------------------------------------------------

std::vector<std::string> DecodedRequest::services() const {
    std::vector<std::string> names;
    // A payload that did not decode to an array leaves batch null, which counts as no services.
    if (!batch)
        return names;
    // Element 0 of an entry is the name: [["a", p], ["b", q]] gives "a", "b". A service called
    // twice is listed twice.
    for (const rt::Value& entry : batch->items())
        names.push_back(entry.as<rt::Array>()->at(0).toString());
    return names;
}

std::map<std::string, std::string> decodeForm(std::string_view body) {
    std::map<std::string, std::string> fields;
    const auto variables = rt::URLVariables::create(body);
    for (const auto& [name, value] : variables->dynamicMembers())
        fields[name] = value.toString();
    return fields;
}

DecodedRequest decodeTransactionRequest(std::string_view body) {
    DecodedRequest request;
    request.fields = decodeForm(body);
    const rt::ByteArrayPtr bytes = engine::FastBase64::decode(request.fields["batchDataEncoded2"]);
    // readObject reads from the current position, so the decoded bytes are rewound first.
    bytes->setPosition(0);
    request.batch = bytes->readObject().as<rt::Array>();
    return request;
}

uint32_t serverChecksum(std::string_view phpSessId, std::string_view timestamp, const rt::ArrayPtr& batch) {
    rt::ByteArray bytes;
    // The checksum depends on the exact AMF bytes, type markers included, so the timestamp goes in
    // as text; the same digits written as a number would give another result.
    bytes.writeObject(rt::Array::of({std::string(phpSessId), std::string(timestamp), batch}));
    return engine::Crc::crcFromByteArray(&bytes);
}

std::string frameReply(const rt::Value& header, const rt::Value& body) {
    rt::ByteArray bytes;
    bytes.writeObject(rt::Array::of({header, body}));
    return "#RESULT::#" + engine::FastBase64::encode(bytes) + "#::RESULT#";
}

rt::ArrayPtr replyEntry(std::string_view serviceName, std::vector<rt::Value> results) {
    auto info = rt::Object::create();
    info->set("serviceName", std::string(serviceName));
    auto entry = rt::Array::of({info});
    // Results follow the info object, so result 0 lands at index 1 of the entry; without results
    // the entry holds the info object alone.
    for (rt::Value& result : results)
        entry->push(std::move(result));
    return entry;
}

// TearDown of ManagerTest does not call this, so a test that runs the start-up steps has to do it
// itself.
void resetStartupStepManagers() {
    managers::ABTestManager::reset();
    managers::DailyBonusManager::reset();
    managers::FeaturedManager::reset();
    managers::LootManager::reset();
    managers::SkillPointManager::reset();
    managers::SpecialEventsManager::reset();
    managers::StatsManager::reset();
    managers::StoreManager::reset();
    managers::TutorialManager::reset();
}

void answerTransactions(rt::FakeHttpTransport& fake, TransactionAnswer answer) {
    // The responder owns its copy of the answer function, so it outlives this call; whatever that
    // function captures by reference must live as long.
    fake.setResponder(
        [answer = std::move(answer)](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
            // An empty result means this responder has no reply for the URL.
            if (request.url != kTransactionsUrl)
                return std::nullopt;
            const DecodedRequest decoded = decodeTransactionRequest(request.body);
            auto header = rt::Object::create();
            // The time is read for each request, so replies follow the clock when a test moves it
            // after installing the responder.
            header->set("time", rt::Value(managers::TimeManager::getServerTime()));
            auto body = rt::Array::create();
            for (const rt::Value& entry : decoded.batch->items()) {
                const rt::ArrayPtr transaction = entry.as<rt::Array>();
                const std::string name = transaction->at(0).toString();
                body->push(replyEntry(name, answer(name, transaction->at(1).as<rt::Array>())));
            }
            return rt::FakeHttpReply::ok(frameReply(rt::Value(header), rt::Value(body)));
        });
}

rt::Value takeAnswer(std::map<std::string, std::deque<rt::Value>>& answers, const std::string& name) {
    // An unknown name gets an empty queue here and so falls through to the answer 1.
    std::deque<rt::Value>& queue = answers[name];
    rt::Value result = queue.empty() ? rt::Value(1) : queue.front();
    // The last answer stays in the queue: with 5 and 8 waiting, the first call gives 5 and all
    // later ones give 8.
    if (queue.size() > 1)
        queue.pop_front();
    return result;
}

std::string goodReply(const std::vector<std::string>& services, double time, const rt::Value& result) {
    auto header = rt::Object::create();
    header->set("time", time);
    auto body = rt::Array::create();
    for (const std::string& service : services)
        body->push(replyEntry(service, {result}));
    return frameReply(header, body);
}

std::string errorReply(const rt::Value& codeText) {
    // A plain false takes the place of the header object that goodReply sends, and the code text
    // takes the place of the list of entries.
    return frameReply(false, codeText);
}

// ---- the fixture ----------------------------------------------------------------------------------

void ManagerTest::SetUp() {
    logLines.clear();
    transactionRequests.clear();
    rt::Config& config = rt::Config::instance();
    config.reset();
    config.set("storageDir", storage.path().string());
    // Together with the branch "b" this has to give kServerBase, or the responders would no longer
    // recognise the transaction URL.
    config.set("serverUrl", "http://game.test/");
    config.set("serverBranch", "b");
    rt::Log::reset();
    rt::Log::setConsoleOutput(false);
    // The sink captures this fixture, so TearDown must reset the log before the fixture is gone.
    // The level is dropped; a line keeps only "channel: message".
    rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
        logLines.push_back(std::string(channel) + ": " + std::string(message));
    });
    rt::Application::reset();
    fake = rt::FakeHttpTransport::install();
    services = std::make_shared<RecordingSessionServices>();
    managers::SessionServices::install(services);
    managers::bindEngineServices();
    game::Globals::reset();
    game::Globals::loadSettings();
    // Set after loadSettings so that these fixed values hold whatever the settings contained.
    game::Globals::s_Environment = game::Globals::kEnvironmentProd;
    game::Globals::s_BuildIdentifier = "1.2.3";
    game::Globals::s_Manufacturer = "Test device";
    // Suites without this fixture may leave a server time behind.
    managers::TimeManager::reset();
    managers::TimeManager::init();
}

void ManagerTest::TearDown() {
    // The managers are reset while transport, application and services are still installed, and
    // only then are those removed.
    managers::InitManager::reset();
    managers::PlatformManager::reset();
    managers::PlayerSelectScreen::reset();
    managers::TransactionManager::reset();
    managers::TimeManager::reset();
    managers::LoadManager::reset();
    rt::setHttpTransport(nullptr);
    rt::Application::reset();
    managers::SessionServices::install(nullptr);
    engine::CatalogueServices::install(nullptr);
    game::Globals::reset();
    rt::Log::reset();
    rt::Config::instance().reset();
}

void ManagerTest::runFrames(int count) {
    // A count of zero or less runs no frame, and the loop itself does not move the manual clock.
    for (int frame = 0; frame < count; ++frame)
        rt::Application::instance().runFrame();
}

bool ManagerTest::hasLog(std::string_view part) const {
    return countLog(part) > 0;
}

int ManagerTest::countLog(std::string_view part) const {
    int found = 0;
    for (const std::string& line : logLines)
        found += line.find(part) != std::string::npos ? 1 : 0;
    return found;
}

std::string ManagerTest::allLog() const {
    std::string text;
    for (const std::string& line : logLines)
        text += line + "\n";
    return text;
}

void ManagerTest::answerTransactionsWithGoodReplies() {
    fake->setResponder([this](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
        if (request.url != kTransactionsUrl)
            return std::nullopt;
        DecodedRequest decoded = decodeTransactionRequest(request.body);
        // The names are taken before the request is moved into transactionRequests, because the
        // moved object can no longer be relied on for them.
        const std::vector<std::string> names = decoded.services();
        transactionRequests.push_back(std::move(decoded));
        return rt::FakeHttpReply::ok(goodReply(names, 1000));
    });
}

} // namespace vex::test
