/*
 * Answers a batch of service calls, posted as form fields, with one framed text. The caller
 * decodes the batch with decodeBatch and hands it to handle together with the form. There the
 * project, the session and the checksum are checked in this order, and the first that fails
 * decides the error code. The calls then run in order on one ServiceContext, each in a transaction
 * nested in that of the batch. Good and bad replies both leave through frame, so the client
 * unpacks them the same way.
 */
#include "standin/TransactionEndpoint.h"

#include "standin/Database.h"
#include "standin/DbTransaction.h"
#include "standin/FormFields.h"
#include "standin/PlayerTable.h"
#include "standin/ServerCodes.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/TestHooks.h"
#include "standin/ValueJson.h"

#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <optional>

namespace standin {

namespace {

constexpr const char* kTransactionEndpointLog = "TransactionEndpoint";
constexpr std::string_view kStartTag = "#RESULT::#";
constexpr std::string_view kEndTag = "#::RESULT#";
constexpr const char* kServerMessageService = "serverMessage";

// Takes the whole text as one decimal number or nothing: "12a", "-1", an empty text and
// "4294967296", which overflows 32 bits, all give nullopt.
std::optional<uint32_t> parseUnsigned(std::string_view text) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// [ {"serviceName": name}, ...results ]
rt::ArrayPtr replyEntry(const std::string& serviceName, std::initializer_list<rt::Value> results) {
    auto info = rt::Object::create();
    info->set("serviceName", rt::Value(serviceName));
    auto entry = rt::Array::of({rt::Value(info)});
    for (const rt::Value& result : results)
        entry->push(result);
    return entry;
}

} // namespace

// ---- request decoding ----------------------------------------------------------

rt::ArrayPtr TransactionEndpoint::decodeBatch(std::string_view encoded) {
    if (encoded.empty())
        return nullptr;
    try {
        const rt::ByteArrayPtr bytes = engine::FastBase64::decode(encoded);
        bytes->setPosition(0);
        return bytes->readObject().as<rt::Array>();
    } catch (const rt::Error& error) {
        rt::Log::warning(kTransactionEndpointLog, std::string("batch does not decode: ") + error.what());
        return nullptr;
    }
}

// Ill-formed entries are skipped, not kept as gaps, so an index here need not match one in the
// batch: [["a"], 5, ["b"]] gives "a", "b".
std::vector<std::string> TransactionEndpoint::serviceNames(const rt::Array& batch) {
    std::vector<std::string> names;
    for (const rt::Value& item : batch.items()) {
        const auto entry = item.as<rt::Array>();
        if (entry && entry->length() > 0 && entry->at(0).isString())
            names.push_back(entry->at(0).asString());
    }
    return names;
}

uint32_t TransactionEndpoint::checksum(uint32_t start, std::string_view phpSessId, std::string_view timestamp,
                                       const rt::ArrayPtr& batch) {
    // The client checksums exactly these bytes; the encoder is deterministic,
    // so the decoded batch re-encodes to them.
    rt::ByteArray bytes;
    // The timestamp stays the text the form carried: as a number, AMF would encode it with another
    // type marker and the checksum would differ.
    bytes.writeObject(
        rt::Value(rt::Array::of({rt::Value(phpSessId), rt::Value(timestamp), rt::Value(batch)})));
    return engine::Crc::crcAddDataByteArray(start, &bytes);
}

// ---- reply framing ----------------------------------------------------------------

std::string TransactionEndpoint::codeText(uint32_t code) {
    // Eight digits and the closing zero byte. 32 bits never need more, and small codes are padded:
    // 10 becomes "0000000A".
    char text[9];
    std::snprintf(text, sizeof text, "%08X", code);
    return text;
}

std::string TransactionEndpoint::frame(const rt::Value& reply) {
    rt::ByteArray bytes;
    bytes.writeObject(reply);
    // Base64 text holds no '#', so the end tag cannot turn up inside the payload.
    std::string body(kStartTag);
    body += engine::FastBase64::encode(bytes);
    body += kEndTag;
    return body;
}

std::string TransactionEndpoint::errorReply(uint32_t code) {
    return frame(rt::Value(rt::Array::of({rt::Value(false), rt::Value(codeText(code))})));
}

// ---- handling -----------------------------------------------------------------------

std::string TransactionEndpoint::handle(const FormFields& form, const rt::ArrayPtr& batch, int64_t now,
                                        const std::vector<ServerMessage>& messages) {
    const auto projectId = parseUnsigned(form.get("projectId"));
    if (!projectId || *projectId != m_Settings.projectId)
        return errorReply(ServerCodes::kNewClientRequired);

    const std::string phpSessId = form.get("phpSessId");
    const auto player = PlayerTable::findBySession(m_Database, phpSessId, form.get("sessionKey"));
    if (!player) {
        rt::Log::info(kTransactionEndpointLog, "transactions for an unknown or outdated session");
        return errorReply(ServerCodes::kSessionKeyMismatch);
    }

    // A batch that does not decode cannot match its checksum either.
    const auto crc = parseUnsigned(form.get("crc"));
    // The order matters: a null batch and a missing number are ruled out before the checksum is
    // computed and crc is read.
    if (!batch || !crc ||
        *crc != checksum(m_Settings.checksumStart, phpSessId, form.get("timestamp"), batch)) {
        rt::Log::warning(kTransactionEndpointLog, "checksum mismatch from player " + std::to_string(player->id));
        return errorReply(ServerCodes::kHashMismatch);
    }

    ServiceContext context{m_Database, player->id, now, m_Settings.areDebugToolsEnabled, m_Settings.shareBase};
    auto body = rt::Array::create();
    // Spans all calls of the batch. A return before its commit drops the work of every service
    // that ran so far, even those whose own scope was committed.
    DbTransaction transaction(m_Database);
    for (const rt::Value& item : batch->items()) {
        const auto entry = item.as<rt::Array>();
        if (!entry || entry->length() == 0 || !entry->at(0).isString()) {
            // No name, so no callback to answer: the client passes over false.
            body->push(rt::Value(false));
            continue;
        }
        const std::string& name = entry->at(0).asString();
        // A call without a parameter list still runs, with an empty one, since handlers take the
        // list by reference.
        auto params = entry->length() > 1 ? entry->at(1).as<rt::Array>() : nullptr;
        if (!params)
            params = rt::Array::create();
        if (m_Hooks)
            m_Hooks->record(name, ValueJson::toJson(rt::Value(params)), context.playerId);

        const ServiceRegistry::Handler* handler = m_Services.find(name);
        if (!handler) {
            // Every transaction gets its entry, or the client's callbacks for
            // later replies of the same name would shift.
            rt::Log::warning(kTransactionEndpointLog, "no service " + name + "; answered null");
            body->push(rt::Value(replyEntry(name, {rt::Value::null()})));
            continue;
        }
        // Each transaction in its own scope: a service that fails leaves
        // nothing half-written and the batch goes on.
        DbTransaction scope(m_Database);
        ServiceResult result;
        try {
            result = (*handler)(context, *params);
        } catch (const std::exception& error) {
            rt::Log::error(kTransactionEndpointLog, "service " + name + " failed: " + error.what());
            // Leaving this pass without a commit undoes the writes of this service alone; the null
            // entry keeps the replies in step with the calls.
            body->push(rt::Value(replyEntry(name, {rt::Value::null()})));
            continue;
        }
        // Unlike an exception, an error result ends the batch: if the second of three calls
        // returns one, the first call's writes are undone, the third never runs and the client
        // gets only the code.
        if (result.isError()) {
            rt::Log::info(kTransactionEndpointLog, "service " + name + " answered error " + codeText(result.errorCode()));
            return errorReply(result.errorCode());
        }
        scope.commit();
        auto replied = replyEntry(name, {result.value()});
        for (const rt::Value& more : result.moreValues())
            replied->push(more);
        body->push(rt::Value(replied));
    }
    // Done inside the batch's transaction, so a batch that ends in an error reply leaves the time
    // of last activity as it was.
    PlayerTable::setLastActive(m_Database, context.playerId, now);
    transaction.commit();

    // Added behind the replies, so entry i of the body still answers call i of the batch, and only
    // once the commit went through.
    for (const ServerMessage& message : messages)
        body->push(rt::Value(
            replyEntry(kServerMessageService, {rt::Value(codeText(message.code)), rt::Value(message.text)})));

    auto header = rt::Object::create();
    header->set("time", rt::Value::fromInteger(now));
    return frame(rt::Value(rt::Array::of({rt::Value(header), rt::Value(body)})));
}

} // namespace standin
