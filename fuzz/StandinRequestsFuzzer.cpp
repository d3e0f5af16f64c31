// The stand-in server's request handling in process: session starts and
// transactions run through the endpoints and every registered service on an
// in-memory database, as the server's handlers run them. The database, the
// two players and B's record are made once per process; each input runs
// inside a savepoint that is rolled back after it, with endpoints of its
// own, so every input starts from the same state and a finding replays alone.
//
// An input is a sequence of requests, each [kind][length: 2 bytes, little
// endian][payload]:
//   kind % 4 == 0: a session start or resume; the payload is the form body.
//   kind % 4 == 1: a transaction of player A; the payload is the batch in
//                  AMF 3. The harness adds A's session, a timestamp and the
//                  right checksum, so the batch reaches the services.
//   kind % 4 == 2: the same for player B.
//   kind % 4 == 3: a transaction whose whole form body is the payload.
// Both players exist before the first request, and B has saved a record of
// its own that holds a marker. Findings besides crashes and sanitizer reports: a request
// that takes over a second, and a reply to anyone but B that carries B's
// marker, session key or uuid.

#include "FuzzSupport.h"

#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "standin/Database.h"
#include "standin/FormFields.h"
#include "standin/ServiceRegistry.h"
#include "standin/Services.h"
#include "standin/SessionEndpoint.h"
#include "standin/TransactionEndpoint.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int64_t kNow = 1700000000;
constexpr size_t kMaxRequests = 32;
constexpr auto kSlowRequest = std::chrono::seconds(1);
constexpr const char* kUuidA = "fuzz-uuid-player-a-0000000001";
constexpr const char* kUuidB = "fuzz-uuid-player-b-0000000002";
constexpr const char* kMarkerB = "MARKER-OF-PLAYER-B-7f3a9c";

struct Player {
    std::string uuid;
    std::string phpSessId;
    std::string sessionKey;
    int64_t playerId = 0;
};

std::string urlEncode(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

class Harness {
public:
    Harness() {
        standin::registerAllServices(m_Services);
        std::string error;
        m_Database = standin::openStorage(":memory:", m_Services, &error);
        if (!m_Database)
            vexfuzz::failInvariant("standin_requests", "cannot open the in-memory database: " + error);
        const uint32_t projectId = rt::Config::instance().getUint("projectId");
        m_ChecksumStart = rt::Config::instance().getUint("checksumStart");
        m_ProjectId = std::to_string(projectId);
        m_NumericProjectId = projectId;
        makeEndpoints();
        m_A = start(kUuidA);
        m_B = start(kUuidB);
        saveMarkerOfB();
    }

    // One input, from the state the constructor left, which it leaves again.
    void runInput(const uint8_t* data, size_t size) {
        m_Database->execute("SAVEPOINT fuzz_input");
        makeEndpoints();
        startClock();
        run(data, size);
        m_Database->execute("ROLLBACK TO fuzz_input; RELEASE fuzz_input");
    }

private:
    // Fresh endpoints: nothing they remember carries over to the next input.
    void makeEndpoints() {
        m_Transactions.reset();
        m_Sessions.reset();
        m_Sessions = std::make_unique<standin::SessionEndpoint>(*m_Database, m_NumericProjectId, false);
        m_Transactions = std::make_unique<standin::TransactionEndpoint>(
            *m_Database, m_Services,
            standin::TransactionEndpoint::Settings{m_NumericProjectId, m_ChecksumStart, false}, nullptr);
    }

    void run(const uint8_t* data, size_t size) {
        size_t at = 0;
        for (size_t count = 0; count < kMaxRequests && at + 3 <= size; ++count) {
            const uint8_t kind = data[at];
            const size_t length = std::min<size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
            const std::string_view payload(reinterpret_cast<const char*>(data + at + 3), length);
            at += 3 + length;
            switch (kind % 4) {
            case 0:
                check(sessionRequest(payload), false);
                break;
            case 1:
                check(transaction(m_A, payload), false);
                break;
            case 2:
                check(transaction(m_B, payload), true);
                break;
            default:
                check(rawTransaction(payload), false);
                break;
            }
        }
    }

    Player start(const std::string& uuid) {
        const std::string body = "phpSessionId=&uuids=" + urlEncode(nlohmann::json::array({uuid}).dump()) +
                                 "&appVersion=1.0.0&device=fuzz&language=en&projectId=" + m_ProjectId;
        const nlohmann::json reply = m_Sessions->getPlayerInfo(standin::FormFields::parse(body), kNow);
        if (!reply.is_object() || !reply.value("success", false))
            vexfuzz::failInvariant("standin_requests", "a fresh player cannot start: " + reply.dump());
        return {uuid, reply["phpSessId"], reply["sessionKey"], reply["playerId"]};
    }

    void saveMarkerOfB() {
        // A record of B's own, which no service hands to another player.
        const std::string root = std::to_string(m_B.playerId) + "/fuzzNote";
        auto data = rt::Object::create();
        data->set("note", rt::Value(kMarkerB));
        auto envelope = rt::Object::create();
        envelope->set("saveObjectFieldSpecification", rt::Value(root));
        envelope->set("saveObjectFieldSpecificationHash", rt::Value(std::to_string(engine::Crc::crc(root))));
        envelope->set("type", rt::Value("update"));
        envelope->set("data", rt::Value(data));
        auto params = rt::Array::of({rt::Value(65536), rt::Value(1003), rt::Value(rt::Array::of({rt::Value(envelope)}))});
        auto batch = rt::Array::of({rt::Value(rt::Array::of({rt::Value("io2Save"), rt::Value(params)}))});
        const std::string reply = signedTransaction(m_B, batch);
        if (reply.find("#RESULT::#") == std::string::npos)
            vexfuzz::failInvariant("standin_requests", "player B's save was refused: " + reply);
    }

    std::string sessionRequest(std::string_view body) {
        return m_Sessions->getPlayerInfo(standin::FormFields::parse(body), kNow).dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    std::string transaction(const Player& player, std::string_view amf) {
        auto bytes = rt::ByteArray::create();
        bytes->writeBytes(reinterpret_cast<const uint8_t*>(amf.data()), amf.size());
        bytes->setPosition(0);
        rt::ArrayPtr batch;
        try {
            batch = bytes->readObject().as<rt::Array>();
        } catch (const rt::Error&) {
        }
        if (!batch)
            return {};
        const std::string reply = signedTransaction(player, batch);
        vexfuzz::releaseGraph(rt::Value(batch));
        return reply;
    }

    std::string signedTransaction(const Player& player, const rt::ArrayPtr& batch) {
        const std::string timestamp = std::to_string(kNow);
        uint32_t crc = 0;
        try {
            crc = standin::TransactionEndpoint::checksum(m_ChecksumStart, player.phpSessId, timestamp, batch);
        } catch (const rt::Error&) {
            return {};
        }
        rt::ByteArray encoded;
        encoded.writeObject(rt::Value(batch));
        const std::string body = "phpSessId=" + urlEncode(player.phpSessId) + "&projectId=" + m_ProjectId +
                                 "&sessionKey=" + urlEncode(player.sessionKey) + "&timestamp=" + timestamp +
                                 "&crc=" + std::to_string(crc) +
                                 "&batchDataEncoded2=" + urlEncode(engine::FastBase64::encode(encoded));
        return rawTransaction(body);
    }

    std::string rawTransaction(std::string_view body) {
        const standin::FormFields form = standin::FormFields::parse(body);
        const rt::ArrayPtr batch = standin::TransactionEndpoint::decodeBatch(form.get("batchDataEncoded2"));
        std::string reply;
        try {
            reply = m_Transactions->handle(form, batch, kNow, {});
        } catch (const std::exception&) {
            // The server's exception handler answers with a 500.
        }
        if (batch)
            vexfuzz::releaseGraph(rt::Value(batch));
        return reply;
    }

    // Replies are Base64 of AMF 3: B's texts are looked for in the decoded bytes too.
    void check(const std::string& reply, bool isB) {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_Last > kSlowRequest)
            vexfuzz::failInvariant("standin_requests", "a request took over a second");
        m_Last = now;
        if (isB || reply.empty())
            return;
        std::string text = reply;
        const size_t start = reply.find("#RESULT::#");
        const size_t end = reply.rfind("#::RESULT#");
        if (start != std::string::npos && end != std::string::npos && end > start + 10) {
            const rt::ByteArrayPtr bytes = engine::FastBase64::decode(reply.substr(start + 10, end - start - 10));
            text.append(reinterpret_cast<const char*>(bytes->data()), bytes->length());
        }
        for (const std::string& secret : {std::string(kMarkerB), m_B.sessionKey, m_B.uuid}) {
            if (!secret.empty() && text.find(secret) != std::string::npos)
                vexfuzz::failInvariant("standin_requests", "a reply to another session carries player B's data");
        }
    }

    void startClock() { m_Last = std::chrono::steady_clock::now(); }

    standin::ServiceRegistry m_Services;
    std::unique_ptr<standin::Database> m_Database;
    std::unique_ptr<standin::SessionEndpoint> m_Sessions;
    std::unique_ptr<standin::TransactionEndpoint> m_Transactions;
    std::string m_ProjectId;
    uint32_t m_NumericProjectId = 0;
    uint32_t m_ChecksumStart = 0;
    Player m_A;
    Player m_B;
    std::chrono::steady_clock::time_point m_Last;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Opening and filling a database costs far more than most inputs.
    static Harness harness;
    harness.runInput(data, size);
    return 0;
}
