#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class Database;
class FormFields;
class ServiceRegistry;
class TestHooks;

// "php/transactions.php": checks the session and the checksum, runs each
// transaction of the batch through its service in order, and frames the
// reply. The whole batch is one database transaction: an error reply leaves
// nothing behind.
class TransactionEndpoint {
public:
    // A "serverMessage" entry appended to a good reply.
    struct ServerMessage {
        uint32_t code = 0;
        std::string text;
    };

    struct Settings {
        uint32_t projectId = 0;
        uint32_t checksumStart = 0;
        bool areDebugToolsEnabled = false;
        // The links of shared pet cards start with it.
        std::string shareBase;
    };

    // `hooks` may be null (no test log).
    TransactionEndpoint(Database& database, const ServiceRegistry& services, Settings settings,
                        TestHooks* hooks)
        : m_Database(database), m_Services(services), m_Settings(settings), m_Hooks(hooks) {}

    // The reply body for the form. `batch` is decodeBatch of its
    // "batchDataEncoded2" (null when that failed).
    std::string handle(const FormFields& form, const rt::ArrayPtr& batch, int64_t now,
                       const std::vector<ServerMessage>& messages);

    // Base64 of AMF 3 of the batch list; null when it does not decode to a list.
    static rt::ArrayPtr decodeBatch(std::string_view encoded);
    // The service names of the batch's well-formed entries, in order.
    static std::vector<std::string> serviceNames(const rt::Array& batch);
    // The request checksum: over the AMF 3 of [phpSessId, timestamp text, batch].
    static uint32_t checksum(uint32_t start, std::string_view phpSessId, std::string_view timestamp,
                             const rt::ArrayPtr& batch);

    // "#RESULT::#" + Base64 of AMF 3 of the reply list + "#::RESULT#".
    static std::string frame(const rt::Value& reply);
    // The framed [false, "8000000N"].
    static std::string errorReply(uint32_t code);
    // The code as the client parses it: eight hexadecimal digits.
    static std::string codeText(uint32_t code);

private:
    Database& m_Database;
    const ServiceRegistry& m_Services;
    Settings m_Settings;
    TestHooks* m_Hooks = nullptr;
};

} // namespace standin
