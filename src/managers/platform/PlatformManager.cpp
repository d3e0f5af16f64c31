// PlatformManager: the device identity ("userGuid", "previousPlayInfo",
// adding and removing uuids) and the log helpers. Session start and resume
// are in PlatformManagerSession.cpp.

#include "managers/platform/PlatformManager.h"

#include "engine/app/Globals.h"
#include "formats/json/JSON.h"
#include "managers/assets/LoadManager.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/io/AtomicFile.h"
#include "rt/io/File.h"
#include "rt/io/FileStream.h"
#include "rt/io/SecureRandom.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/net/URLLoader.h"

#include <array>
#include <exception>
#include <fstream>
#include <random>

namespace managers {

namespace {

constexpr std::string_view kPlatformManagerLog = "PlatformManager";
// Version texts of older userGuid files. A file without a version counts as "1", and the
// difference matters only under the playtest profile.
constexpr const char* kFileVersionOne = "1";
constexpr const char* kFileVersionTwo = "2";

std::shared_ptr<rt::File> storageFile(std::string_view name) {
    return rt::File::applicationStorageDirectory()->resolvePath(name);
}

// The whole file as text (a byte order mark is skipped).
std::string readWholeFile(const rt::File& file) {
    // The byte count is clamped to 32 bits because readUTFBytes is given a 32-bit size. Both
    // callers run this inside a try, so an exception from the stream is treated as an unreadable
    // file.
    rt::FileStream stream;
    stream.open(file, rt::FileStream::kRead);
    const auto size = static_cast<uint32_t>(std::min<uint64_t>(stream.bytesAvailable(), UINT32_MAX));
    std::string text = stream.readUTFBytes(size);
    stream.close();
    return text;
}

// Raw bytes without any text decoding, because the old userGuid format is binary and starts with a
// byte count. A file that cannot be opened gives an empty vector, not an exception.
std::vector<uint8_t> readWholeFileBytes(const rt::File& file) {
    std::ifstream stream(file.path(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Session ids, keys and uuids: the values a log must never hold.
bool isSecretKey(std::string_view name) {
    // Names must match exactly, including case. A new reply field that holds a session id, key or
    // uuid has to be added here, or redactReply will copy its value.
    for (std::string_view secret : {"sessionKey", "phpSessId", "phpSessionId", "uuid", "uuids"}) {
        if (name == secret)
            return true;
    }
    return false;
}

// Index of the quote closing the quoted text that starts at `start`, or npos.
size_t closingQuote(std::string_view text, size_t start) {
    // A backslash makes the scan jump over the next character, so an escaped quote does not end
    // the text. In "a\"b" with start 0, the backslash at 2 skips the quote at 3 and the result is
    // 5.
    for (size_t index = start + 1; index < text.size(); ++index) {
        if (text[index] == '\\')
            ++index;
        else if (text[index] == '"')
            return index;
    }
    return std::string_view::npos;
}

// One past the quoted text that starts at `start` (the end of an unclosed one).
size_t endOfQuoted(std::string_view text, size_t start) {
    const size_t close = closingQuote(text, start);
    return close == std::string_view::npos ? text.size() : close + 1;
}

// One past the "]" closing the list starting at `start`.
size_t endOfList(std::string_view text, size_t start) {
    // Quoted parts are skipped whole, so a bracket inside a text does not count. For ["a]",["b"]]
    // the depth goes 1, 2, 1, 0 and the result is 12, the full length. A list that is never closed
    // ends at the end of the text.
    int depth = 0;
    for (size_t index = start; index < text.size();) {
        if (text[index] == '"') {
            index = endOfQuoted(text, index);
            continue;
        }
        if (text[index] == '[')
            ++depth;
        else if (text[index] == ']' && --depth == 0)
            return index + 1;
        ++index;
    }
    return text.size();
}

// May return text.size(), so callers check the bound before reading the character there.
size_t skipSpaces(std::string_view text, size_t index) {
    while (index < text.size() &&
           (text[index] == ' ' || text[index] == '\t' || text[index] == '\n' || text[index] == '\r'))
        ++index;
    return index;
}

} // namespace

// ---- device identity ------------------------------------------------------------------------

void PlatformManager::init() {
    // Old session state goes first. s_Uuids in particular must be empty, because the file readers
    // append to it and a second init would otherwise list every account twice. setPlatformUuid is
    // reached only when an identity is known to be on the disk.
    s_HttpStatusError = false;
    s_StatusErrorLoaders.clear();
    s_ReloadRequired = false;
    s_EstablishSessionOnComplete = nullptr;
    s_EstablishSessionOnError = nullptr;
    s_Uuids.clear();
    if (!loadGuidFile()) {
        stopForUnsavedIdentity();
        return;
    }
    setPlatformUuid();
}

void PlatformManager::stopForUnsavedIdentity() {
    // A new account played from a uuid that is not on the disk would be lost
    // at the next start: no session starts until the file is written.
    rt::Log::error(kPlatformManagerLog, "PlatformManager: the player identity could not be stored in userGuid; "
                                "session start stopped");
    SessionServices& services = SessionServices::get();
    // The button tries the write again with the uuids still in memory, so the same new uuid is
    // kept through every attempt. A further failure shows the alert again, and setPlatformUuid
    // runs only after a write that succeeded.
    services.showNativeAlert("", services.localizedMessage(kIdentityNotStoredTag), "OK", [] {
        if (createGuidFile())
            setPlatformUuid();
        else
            stopForUnsavedIdentity();
    });
}

// Fills s_Uuids from the file, or with a new uuid when there is none. False means that a newly
// made uuid could not be stored, and init must then not go on to the session.
bool PlatformManager::loadGuidFile() {
    const auto file = storageFile(kUserGuidPath);
    if (!file->exists()) {
        appendNewUuid();
        return createGuidFile();
    }

    // Stays false when the text is not the JSON form, which is how a file from before JSON is
    // recognised.
    bool isCurrentForm = false;
    try {
        isCurrentForm = readGuidFileAsJson(readWholeFile(*file));
    } catch (const std::exception& error) {
        isCurrentForm = false;
    }
    if (!isCurrentForm) {
        rt::Log::info(kPlatformManagerLog, "Trying old userGuid file format");
        // Failing here is not fatal: with no uuid read, the count below is 0 and a new one is
        // made.
        try {
            const std::vector<uint8_t> bytes = readWholeFileBytes(*file);
            readGuidFileAsOldFormat(std::string(bytes.begin(), bytes.end()));
        } catch (const std::exception& error) {
            rt::Log::warning(kPlatformManagerLog,
                             std::string("PlatformManager: userGuid unreadable: ") + error.what());
        }
    }

    // Only uuids of the running environment count. If the file holds accounts of other
    // environments alone, a new uuid joins them and the whole list is written, so the others are
    // kept.
    const auto currentCount =
        std::count_if(s_Uuids.begin(), s_Uuids.end(), [](const vo::UuidPlayerIdPair& pair) {
            return pair.m_Environment == game::Globals::s_Environment;
        });
    if (currentCount == 0) {
        appendNewUuid();
        return createGuidFile();
    }
    // A failed conversion leaves the old file, which still holds every uuid.
    if (!isCurrentForm)
        createGuidFile();
    return true;
}

// Appends the file's entries to s_Uuids and returns true for text in the JSON form. Text that
// cannot be decoded is expected to throw, which the caller takes as a sign of the old format.
bool PlatformManager::readGuidFileAsJson(const std::string& text) {
    const rt::Value root = formats::json::JSON::decode(text, false);
    const rt::Value versionValue = root.get("version");
    const std::string version =
        versionValue.isUndefined() ? std::string(kFileVersionOne) : versionValue.toString();
    const bool isPlaytest = game::Globals::s_ProfileId == game::Globals::kProfilePlaytest;
    // JSON without a uuid list still counts as the current form, so the old-format reader is not
    // tried on it; the caller then finds no usable uuid and creates one.
    const auto elements = root.get("uuids").as<rt::Array>();
    if (!elements)
        return true;
    for (const rt::Value& element : elements->items()) {
        const rt::Value uuid = element.get("uuid");
        // An entry without a uuid text cannot name an account.
        if (!uuid.isString() || uuid.asString().empty())
            continue;
        vo::UuidPlayerIdPair pair(uuid.asString());
        const rt::Value environmentText = element.get("environment");
        const uint32_t environment =
            environmentText.isUndefined() ? 0 : game::Globals::parseEnvironment(environmentText.toString());
        // Only the playtest profile reinterprets older files. Version "1" puts every entry in
        // production; version "2" turns development into QA and leaves other environments as
        // written. Other profiles, and playtest files of a later version, use the environment
        // exactly as stored.
        if (isPlaytest && version == kFileVersionOne)
            pair.m_Environment = game::Globals::kEnvironmentProd;
        else if (isPlaytest && version == kFileVersionTwo)
            pair.m_Environment =
                environment == game::Globals::kEnvironmentDevel ? game::Globals::kEnvironmentQa : environment;
        else
            pair.m_Environment = environment;
        pair.m_IsSpoofing = element.get("spoof").toBoolean();
        s_Uuids.push_back(std::move(pair));
    }
    return true;
}

void PlatformManager::readGuidFileAsOldFormat(const std::string& text) {
    // Before JSON: uuids as 16-bit big-endian byte counts followed by UTF-8.
    rt::ByteArray bytes(std::vector<uint8_t>(text.begin(), text.end()));
    // A 36-character uuid, for example, takes 38 bytes: the count 00 24 and then the text. The
    // format has no environment field, so every entry is put under development.
    bytes.setPosition(0);
    try {
        while (bytes.position() < bytes.length()) {
            vo::UuidPlayerIdPair pair(bytes.readUTF());
            pair.m_Environment = game::Globals::kEnvironmentDevel;
            s_Uuids.push_back(std::move(pair));
        }
    } catch (const rt::Error&) {
        // A damaged tail ends the list; what was read stays.
    }
}

// Changes memory only; the caller must follow with createGuidFile, or the uuid is gone at the next
// start.
void PlatformManager::appendNewUuid() {
    s_Uuids.emplace_back(createSecureUid());
}

// Writes the whole of s_Uuids, whatever the environment, and reports whether it reached the disk.
// s_Uuids is not changed on failure, so callers can try again or take back what they added.
bool PlatformManager::createGuidFile() {
    auto entries = rt::Array::create();
    for (const vo::UuidPlayerIdPair& pair : s_Uuids) {
        auto entry = rt::Object::create();
        entry->set("uuid", pair.m_Uuid);
        entry->set("spoof", pair.m_IsSpoofing);
        entry->set("environment", game::Globals::environmentToString(pair.m_Environment));
        entries->push(entry);
    }
    auto root = rt::Object::create();
    // Always the current version, so entries from an older form, with their environments already
    // adjusted by the reader, are not adjusted a second time as that older form.
    root->set("version", std::string(kUserGuidVersion));
    root->set("uuids", entries);
    // The uuid is the player's account: a crash while writing must leave the
    // old file or the new one, never neither.
    const auto file = storageFile(kUserGuidPath);
    const std::string text = formats::json::JSON::encode(root);
    constexpr int kAttempts = 2;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        const rt::FileWriteResult result = rt::writeFileAtomically(file->path(), text);
        if (result)
            return true;
        rt::Log::error(kPlatformManagerLog, "PlatformManager: could not write userGuid (attempt " +
                                        std::to_string(attempt) + " of " + std::to_string(kAttempts) +
                                        "): " + result.error);
    }
    return false;
}

// Removes the first entry with exactly this uuid and rewrites the file; an unknown uuid changes
// nothing and causes no write.
void PlatformManager::deleteUuid(std::string_view uuid) {
    auto found = std::find_if(s_Uuids.begin(), s_Uuids.end(),
                              [uuid](const vo::UuidPlayerIdPair& pair) { return pair.m_Uuid == uuid; });
    if (found == s_Uuids.end())
        return;
    s_Uuids.erase(found);
    createGuidFile();
}

void PlatformManager::createNewPlayerUuid(UuidCallback callback) {
    s_Uuids.emplace_back(createSecureUid());
    const std::string uuid = s_Uuids.back().m_Uuid;
    // Stored before the server hears of it: the new uuid survives a server
    // that never answers, and an account is never made for a uuid that
    // could not be kept.
    if (!createGuidFile()) {
        // Takes the new entry back so that the list in memory matches the file again. No request
        // is sent on this path and the callback is not called.
        s_Uuids.pop_back();
        rt::Log::error(kPlatformManagerLog, "PlatformManager: new player not created: userGuid could not be written");
        SessionServices& services = SessionServices::get();
        services.showNativeAlert("", services.localizedMessage(kIdentityNotStoredTag), "OK", [] {});
        return;
    }

    auto variables = playerInfoVariables(rt::Array::of({uuid}), true);
    // Settings are loaded before TRANSACTIONS_URL is read to build the address.
    game::Globals::ensureSettingsLoaded();
    // The callback moves into the reply handler, which may run long after this function has
    // returned.
    LoadManager::urlReq(
        game::Globals::TRANSACTIONS_URL + std::string(kPlayerGetInfoUrl),
        [callback = std::move(callback)](rt::Event& event) {
            createNewPlayerUuidTrampoline(callback, event);
        },
        variables, LoadManager::kPost, nullptr);
}

// Handles the reply to createNewPlayerUuid. An empty reply ends it at once; for any other text the
// callback runs last, even when the reply reports failure or cannot be decoded.
void PlatformManager::createNewPlayerUuidTrampoline(const UuidCallback& callback, rt::Event& event) {
    const std::string text = LoadManager::replyText(event);
    if (text.empty())
        return;
    try {
        const rt::Value reply = formats::json::JSON::decode(text, false);
        if (reply.get("success").looseEquals(rt::Value(true))) {
            applyServerTime(reply, text);
            const auto uuids = reply.get("uuids").as<rt::Array>();
            const auto playerIds = reply.get("playerIds").as<rt::Array>();
            // The reply's two lists belong together by index. With uuids A, B and playerIds 7, 9,
            // the pair holding B gets 9. Pairs the reply does not mention keep their player id.
            for (vo::UuidPlayerIdPair& pair : s_Uuids) {
                for (uint32_t index = 0; uuids && index < uuids->length(); ++index) {
                    if (uuids->at(index).toString() != pair.m_Uuid)
                        continue;
                    // Checked only once a uuid has matched. The throw leads to the catch below, so
                    // setPlatformUuid is skipped and the callback still runs.
                    if (!playerIds)
                        throw rt::Error("reply has no playerIds");
                    pair.m_PlayerId = playerIds->at(index).toNumber();
                    rt::Log::info(kPlatformManagerLog, "Setting " + redactUuid(pair.m_Uuid) + " to " +
                                                   rt::num::toString(pair.m_PlayerId));
                }
            }
        }
        // Runs for any reply that was processed without an exception, whether or not it reported
        // success.
        setPlatformUuid();
    } catch (const std::exception& error) {
        rt::Log::error(kPlatformManagerLog,
                       "PlatformManager: createNewPlayerUuidTrampoline failed: " + redactReply(text));
    }
    if (callback)
        callback();
}

void PlatformManager::applyServerTime(const rt::Value& reply, std::string_view text) {
    const rt::Value time = reply.get("time");
    // Only a number or a text is converted. A missing field, a boolean or null becomes NaN, so
    // that no default conversion can pass for a real time.
    const double seconds = time.isNumber() || time.isString() ? time.toNumber() : rt::num::kNaN;
    if (!TimeManager::setServerTime(seconds))
        rt::Log::warning(kPlatformManagerLog, "PlatformManager: reply without a numeric server time; the last one "
                                      "stays: " +
                                          redactReply(text));
}

bool PlatformManager::needToCreateFiles() {
    return storageFile(kUserGuidPath)->exists() && storageFile(kPreviousPlayInfo)->exists();
}

// Tells two kinds of absence apart: without a file it returns nullopt and leaves `problem`
// untouched, while a damaged record also fills in the reason. Callers that don't need the reason
// pass null.
std::optional<std::string> PlatformManager::readAppVersion(std::string* problem) {
    const auto file = storageFile(kPreviousPlayInfo);
    try {
        if (!file->exists())
            return std::nullopt;
        const rt::Value info = formats::json::JSON::decode(readWholeFile(*file), false);
        const rt::Value version = info.get("previousAppVersion");
        // The version must be stored as text; a number there is reported as a problem, not
        // converted.
        if (version.isString())
            return version.asString();
        if (problem)
            *problem = "no previousAppVersion text";
    } catch (const std::exception& error) {
        if (problem)
            *problem = error.what();
    }
    return std::nullopt;
}

std::optional<std::string> PlatformManager::initAppVersion() {
    // An unreadable record counts as a first start, here and in hasAppVersion
    // alike, and is written anew so the next start is a returning one.
    std::string problem;
    // Must come before the write below, which replaces the record this returns.
    const std::optional<std::string> previous = readAppVersion(&problem);
    const auto file = storageFile(kPreviousPlayInfo);
    if (previous)
        rt::Log::info(kPlatformManagerLog, "Previous app version: " + *previous);
    else if (!problem.empty())
        rt::Log::info(kPlatformManagerLog, "Could not read " + file->nativePath() + " error: " + problem);
    // A failed write is only logged. The file keeps its earlier content, so the next start sees
    // the same record as this one did.
    try {
        auto info = rt::Object::create();
        info->set("previousAppVersion", game::Globals::s_BuildIdentifier);
        if (const rt::FileWriteResult result =
                rt::writeFileAtomically(file->path(), formats::json::JSON::encode(info));
            !result)
            throw rt::Error(result.error);
    } catch (const std::exception& error) {
        rt::Log::info(kPlatformManagerLog,
                      "Could not write " + file->nativePath() + " error: " + error.what());
    }
    return previous;
}

// Uses the same reader as initAppVersion, so both agree on what a usable record is. Ask before
// initAppVersion runs: once that has stored the current build, a first start can no longer be told
// from a later one.
bool PlatformManager::hasAppVersion() {
    return readAppVersion(nullptr).has_value();
}

std::string PlatformManager::createSecureUid() {
    std::array<uint8_t, 16> bytes{};
    if (!rt::fillSecureRandom(bytes.data(), bytes.size())) {
        // No getrandom (very old kernels): the system's device source.
        std::random_device device("/dev/urandom");
        // Each call to the device supplies one byte; only its low 8 bits are kept.
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(device() & 0xFF);
    }
    // RFC 4122 version 4, variant 1.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Keeps the low six bits and forces the top two to 10, so 0xFF becomes 0xBF. The digit that
    // opens the fourth group is therefore 8, 9, A or B.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string uid;
    uid.reserve(36);
    // Hyphens before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits: 32 digits and 4
    // hyphens fill the 36 reserved characters. Letters are upper case, and this class compares
    // uuids exactly, so their case matters.
    for (size_t index = 0; index < bytes.size(); ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10)
            uid.push_back('-');
        uid.push_back(kDigits[bytes[index] >> 4]);
        uid.push_back(kDigits[bytes[index] & 0x0F]);
    }
    return uid;
}

// ---- log helpers ------------------------------------------------------------------------------

std::string PlatformManager::redactUuid(std::string_view uuid) {
    // "ABCDEFGH" becomes "ABCD...". A text of four characters or fewer would be shown whole, so
    // nothing of it is kept.
    constexpr size_t kShownCharacters = 4;
    if (uuid.size() <= kShownCharacters)
        return "...";
    return std::string(uuid.substr(0, kShownCharacters)) + "...";
}

// Scans the text without parsing it, so a reply that is not valid JSON can be logged too.
// {"uuid":"AB","time":5} becomes {"uuid":"<redacted>","time":5}.
std::string PlatformManager::redactReply(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        if (text[index] != '"') {
            out.push_back(text[index++]);
            continue;
        }
        // A quoted text is copied whole; when it names a secret and a value
        // follows, the value is replaced.
        const size_t close = closingQuote(text, index);
        // No closing quote means no complete name to test, so the rest is copied and the scan
        // ends.
        if (close == std::string_view::npos) {
            out.append(text.substr(index));
            break;
        }
        out.append(text.substr(index, close + 1 - index));
        const std::string_view name = text.substr(index + 1, close - index - 1);
        index = close + 1;
        if (!isSecretKey(name))
            continue;
        size_t cursor = skipSpaces(text, index);
        // Without a colon the quoted text is a value, not a name, as in {"kind":"uuid"}. index
        // already stands behind it, so the main loop carries on from there.
        if (cursor >= text.size() || text[cursor] != ':')
            continue;
        cursor = skipSpaces(text, cursor + 1);
        if (cursor >= text.size() || (text[cursor] != '"' && text[cursor] != '['))
            continue;
        // Copies the colon and any spaces as they were, then puts one quoted marker in place of
        // the value.
        out.append(text.substr(index, cursor - index));
        out.append("\"<redacted>\"");
        // A whole list shrinks to the single marker. A value cut off in the middle is skipped to
        // the end of the text, so its beginning is not copied either.
        index = text[cursor] == '"' ? endOfQuoted(text, cursor) : endOfList(text, cursor);
    }
    return out;
}

// ---- tests ------------------------------------------------------------------------------------

void PlatformManager::reset() {
    // Pending calls are cancelled before their ids are cleared; otherwise they could still fire
    // after the reset and could no longer be cancelled. An id of 0 means nothing is pending, and
    // the exists() check allows for a run without an application.
    cancelSetPlatformUuid();
    if (s_DeferredResumeCall != 0 && rt::Application::exists())
        rt::Application::instance().cancelCall(s_DeferredResumeCall);
    s_DeferredResumeCall = 0;
    if (s_DeferredStartCall != 0 && rt::Application::exists())
        rt::Application::instance().cancelCall(s_DeferredStartCall);
    s_DeferredStartCall = 0;
    // Start and resume each have their own backoff object but share the same initial and maximum
    // delays; both begin afresh here.
    s_StartBackoff = RetryBackoff(kResumeBackoffInitialMs, kResumeBackoffMaxMs);
    s_Uuids.clear();
    s_SetTraceEnabled = false;
    s_ReloadRequired = false;
    m_Inited = false;
    s_HttpStatusError = false;
    s_StatusErrorLoaders.clear();
    s_EstablishSessionOnComplete = nullptr;
    s_EstablishSessionOnError = nullptr;
    s_ResumeBackoff = RetryBackoff(kResumeBackoffInitialMs, kResumeBackoffMaxMs);
}

} // namespace managers
