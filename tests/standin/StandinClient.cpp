/*
 * Plays the game client against a server on the local machine. Session requests are form posts
 * answered in JSON, and start condenses such a reply into the Session that the transaction calls
 * need. For transactions, batch builds the call list, postBatch adds the checksum and encoding,
 * sendBatch reduces the result to its body, and decodeReply and errorCode take that body apart.
 * The game's endpoints carry the branch prefix, while the "/__standin" hooks do not.
 */
#include "StandinClient.h"

#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <gtest/gtest.h>

namespace standin::test {

StandinClient::StandinClient(int port) : m_Http("127.0.0.1", port) {
    m_Http.set_read_timeout(30, 0);
}

// No reply and a body that is not JSON both give a discarded value instead of an exception. The
// HTTP status is not looked at, so callers judge by the content.
nlohmann::json StandinClient::postForJson(const std::string& path, const httplib::Params& params) {
    const auto result = m_Http.Post(path, params);
    if (!result)
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(result->body, nullptr, false);
}

// The list travels as JSON text inside one form variable: uuid-a and uuid-b become
// ["uuid-a","uuid-b"].
nlohmann::json StandinClient::startSession(const std::vector<std::string>& uuids) {
    return postForJson(m_Prefix + "/php/get_player_info.php",
                       {{"phpSessionId", ""},
                        {"uuids", nlohmann::json(uuids).dump()},
                        {"appVersion", "1.0.0"},
                        {"device", "test device"},
                        {"projectId", rt::Config::instance().getString("projectId")},
                        {"language", "en"}});
}

Session StandinClient::start(const std::string& uuid) {
    const nlohmann::json reply = startSession({uuid});
    EXPECT_TRUE(reply.is_object() && reply.value("success", false)) << reply.dump();
    // is_object has to be tested first, because value() throws on anything else, a discarded reply
    // included. After a failure the caller gets an empty Session with playerId 0, and its test
    // continues.
    if (!reply.is_object() || !reply.value("success", false))
        return {};
    // The values fill the Session by position, so their order must match the order of its fields.
    return {reply["uuid"], reply["phpSessId"], reply["sessionKey"], reply["playerId"]};
}

nlohmann::json StandinClient::resume(const std::string& uuid, const std::string& phpSessId,
                                     const std::string& sessionKey) {
    // This is the same endpoint as the start, but with a single "uuid" and the "resume" flag in
    // place of the "uuids" list.
    return postForJson(m_Prefix + "/php/get_player_info.php",
                       {{"uuid", uuid},
                        {"sessionKey", sessionKey},
                        {"phpSessionId", phpSessId},
                        {"appVersion", "1.0.0"},
                        {"projectId", rt::Config::instance().getString("projectId")},
                        {"language", "en0"},
                        {"resume", "true"}});
}

httplib::Result StandinClient::postBatch(const Session& session, const rt::ArrayPtr& batch,
                                         const BatchOptions& options) {
    // The checksum covers [session id, timestamp text, batch] in AMF 3.
    rt::ByteArray checked;
    checked.writeObject(rt::Value(
        rt::Array::of({rt::Value(session.phpSessId), rt::Value(options.timestamp), rt::Value(batch)})));
    // After writing, position() is the number of bytes written, so the checksum covers the whole
    // buffer.
    const uint32_t crc = engine::Crc::crcFromByteArray(&checked, static_cast<int32_t>(checked.position()));
    // The batch is written again on its own, since only it is sent encoded. The session id and
    // timestamp that the checksum also covers go as separate form variables.
    rt::ByteArray encoded;
    encoded.writeObject(rt::Value(batch));

    // Each option that is set replaces the proper value, which lets a test send exactly one wrong
    // part. The checksum is sent as decimal text.
    return m_Http.Post(
        m_Prefix + "/php/transactions.php",
        httplib::Params{
            {"phpSessId", session.phpSessId},
            {"projectId", options.projectId.value_or(rt::Config::instance().getString("projectId"))},
            {"sessionKey", session.sessionKey},
            {"timestamp", options.timestamp},
            {"crc", std::to_string(options.crc.value_or(crc))},
            {"batchDataEncoded2", options.encodedBatch.value_or(engine::FastBase64::encode(encoded))}});
}

std::optional<std::string> StandinClient::sendBatch(const Session& session, const rt::ArrayPtr& batch,
                                                    const BatchOptions& options) {
    const auto result = postBatch(session, batch, options);
    // Only a failed transfer gives nullopt. A reply with an error status still returns its body.
    if (!result)
        return std::nullopt;
    return result->body;
}

rt::ArrayPtr StandinClient::decodeReply(const std::string& body) {
    const size_t start = body.find("#RESULT::#");
    const size_t end = body.rfind("#::RESULT#");
    // Both markers are 10 characters long. The last test also keeps the length below from wrapping
    // around, as size_t has no negative values. In "#RESULT::#QUJD#::RESULT#" start is 0 and end
    // is 14, so the 4 characters from 10 on are decoded.
    if (start == std::string::npos || end == std::string::npos || end < start + 10)
        return nullptr;
    const rt::ByteArrayPtr bytes = engine::FastBase64::decode(body.substr(start + 10, end - start - 10));
    // Reading begins at the current position, so it is set to the first byte.
    bytes->setPosition(0);
    return bytes->readObject().as<rt::Array>();
}

uint32_t StandinClient::errorCode(const std::string& body) {
    const rt::ArrayPtr reply = decodeReply(body);
    // An error reply is a pair of a false value and a text. A body that cannot be decoded also
    // gives 0, so 0 alone does not prove that a batch succeeded.
    if (!reply || reply->length() != 2 || reply->at(0).toBoolean() || !reply->at(1).isString())
        return 0;
    // The text begins with the code as eight hex digits: "80000001" gives 0x80000001. That is too
    // large for a signed 32-bit int, hence stoul.
    return static_cast<uint32_t>(std::stoul(reply->at(1).asString().substr(0, 8), nullptr, 16));
}

rt::ArrayPtr
StandinClient::batch(std::initializer_list<std::pair<std::string, std::vector<rt::Value>>> entries) {
    auto list = rt::Array::create();
    // A call without parameters still gets its empty list: {"reticulateSplines", {}} becomes
    // ["reticulateSplines", []].
    for (const auto& [name, params] : entries)
        list->push(rt::Value(rt::Array::of({rt::Value(name), rt::Value(rt::Array::create(params))})));
    return list;
}

// A failed ASSERT returns from this method only, so the test is marked as failed but keeps
// running.
void StandinClient::script(const nlohmann::json& script) {
    const auto result = m_Http.Post("/__standin/script", script.dump(), "application/json");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
}

nlohmann::json StandinClient::log() {
    const auto result = m_Http.Get("/__standin/log");
    // No reply gives JSON null here, unlike postForJson, which gives a discarded value.
    if (!result)
        return nullptr;
    return nlohmann::json::parse(result->body, nullptr, false);
}

void StandinClient::setPlayer(const nlohmann::json& changes) {
    const auto result = m_Http.Post("/__standin/player", changes.dump(), "application/json");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
}

} // namespace standin::test
