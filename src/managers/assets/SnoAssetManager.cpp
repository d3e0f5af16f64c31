/*
 * Fetches a scrambled, compressed file through AssetManager, then unscrambles and inflates it in
 * the delivered buffer and passes that same buffer to the caller's completion. The scrambling
 * parameters are shared static state, read when the bytes arrive, so init must have run by then.
 * Unpacking errors and the completion's decoding errors both end in fail, which logs them and
 * calls the caller's error handler.
 */
#include "managers/assets/SnoAssetManager.h"

#include "generated/sno.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/loader/SnoVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/events/IOErrorEvent.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <span>

namespace managers {

using loader::LoadArgumentsVO;

namespace {

constexpr std::string_view kSnoAssetManagerLog = "SnoAssetManager";
// The runtime's id of a stream that cannot be read or decoded.
constexpr int kStreamErrorId = 2032;
constexpr std::string_view kMaxDataFileBytesSetting = "maxDataFileBytes";

} // namespace

// ---- start-up -----------------------------------------------------------------------------------

void SnoAssetManager::init() {
    const rt::Value row = rt::Value(generated::sno::xmlData()).get("sno").get("1");
    s_SnoObject = std::make_shared<loader::SnoVO>(row.get("s").toInt32(), row.get("n").toInt32(),
                                                  row.get("o").toInt32());
}

void SnoAssetManager::setVersionedSwfLocation(std::string_view location) {
    std::string stored(location);
    // The empty test comes first because back() on an empty string is undefined.
    if (!stored.empty() && stored.back() != '/')
        stored += '/';
    s_VersionedSwfLocation = std::move(stored);
}

// ---- loading ------------------------------------------------------------------------------------

int32_t SnoAssetManager::load(std::string_view urlStr, LoadArgumentsPtr args) {
    if (urlStr.empty() || urlStr.back() == '/')
        return AssetManager::kInvalidCancelKey;
    if (!args)
        args = LoadArgumentsVO::create();
    // AssetManager gets a separate record, so the caller's completion is not run on the packed
    // bytes; of the caller's record only the error handler is copied.
    auto fetch = std::make_shared<LoadArgumentsVO>();
    fetch->m_Flags = LoadArgumentsVO::kFlagSafe;
    fetch->m_OnError = args->m_OnError;
    // The caller's record rides in the completion rather than in the
    // parameters, which hold only runtime values.
    fetch->m_OnComplete = [url = std::string(urlStr), args](const rt::ByteArrayPtr& bytes,
                                                            const std::vector<rt::Value>&) {
        // The lambda owns a copy of the URL and a share of args, since the view passed to load may
        // be gone when the bytes arrive.
        snoAssetStage0LoadComplete(bytes, url, args);
    };
    return AssetManager::loadAsset(urlStr, std::move(fetch));
}

int32_t SnoAssetManager::loadSimple(std::string_view urlStr, LoadArgumentsVO::OnComplete onComplete,
                                    std::vector<rt::Value> params) {
    if (urlStr.empty() || urlStr.back() == '/')
        return AssetManager::kInvalidCancelKey;
    auto args = LoadArgumentsVO::create(std::move(onComplete));
    args->m_Flags = LoadArgumentsVO::kFlagSafe;
    args->m_OnCompleteParams = std::move(params);
    return load(urlStr, std::move(args));
}

size_t SnoAssetManager::maxDataFileBytes() {
    rt::Config& config = rt::Config::instance();
    config.define(std::string(kMaxDataFileBytesSetting), kDefaultMaxDataFileBytes);
    return config.getUint(std::string(kMaxDataFileBytesSetting));
}

void SnoAssetManager::inflateCapped(rt::ByteArray& bytes) {
    // An empty buffer skips the inflater and stays empty, so a zero-length file counts as
    // unpacked. If inflating throws, the assignment does not happen and the packed bytes remain.
    if (bytes.length() > 0)
        bytes.bytes() = rt::ByteArray::uncompressBytes(bytes.data(), bytes.length(),
                                                       rt::CompressionAlgorithm::Deflate, maxDataFileBytes());
    bytes.setPosition(0);
}

void SnoAssetManager::decrypt(rt::ByteArray& bytes) {
    if (!s_SnoObject)
        throw rt::Error("SnoAssetManager: a .sno file arrived before the scrambling parameters were read");
    // Clamping keeps the unsigned subtraction from wrapping: with length 10, position 4 leaves 6
    // bytes to process, and position 12 becomes 10 and leaves none.
    const uint32_t position = std::min(bytes.position(), bytes.length());
    loader::scramble(std::span<uint8_t>(bytes.data() + position, bytes.length() - position), *s_SnoObject);
    bytes.setPosition(0);
}

void SnoAssetManager::snoAssetStage0LoadComplete(const rt::ByteArrayPtr& bytes, const std::string& urlStr,
                                                 const LoadArgumentsPtr& args) {
    // Unscrambling must precede inflating, the reverse of how the file was packed. Any rt::Error
    // counts as a bad file here, including the one decrypt throws before init.
    try {
        decrypt(*bytes);
        inflateCapped(*bytes);
    } catch (const rt::Error& error) {
        return fail(urlStr, args, std::string("does not unpack: ") + error.what());
    }
    if (!args->m_OnComplete)
        return;
    // Only the two decoding errors are caught, so other exceptions from the completion propagate.
    // A completion that throws one midway is followed by the error handler, so the caller may see
    // both.
    try {
        args->m_OnComplete(bytes, args->m_OnCompleteParams);
    } catch (const rt::DecodeError& error) {
        fail(urlStr, args, std::string("does not decode: ") + error.what());
    } catch (const rt::EOFError& error) {
        fail(urlStr, args, std::string("is cut short: ") + error.what());
    }
}

void SnoAssetManager::fail(const std::string& urlStr, const LoadArgumentsPtr& args,
                           const std::string& reason) {
    // Logged before the handler check, so a failure without a handler still leaves a trace.
    rt::Log::warning(kSnoAssetManagerLog, "SnoAssetManager: " + urlStr + " " + reason);
    if (!args->m_OnError)
        return;
    rt::IOErrorEvent event(rt::Event::kIoError, false, false, "Error #2032: Stream Error. URL: " + urlStr,
                           kStreamErrorId);
    args->m_OnError(event);
}

// ---- tests --------------------------------------------------------------------------------------

void SnoAssetManager::reset() {
    // Files that arrive after this fail to unpack until init runs again.
    s_SnoObject.reset();
    s_VersionedSwfLocation.clear();
}

} // namespace managers
