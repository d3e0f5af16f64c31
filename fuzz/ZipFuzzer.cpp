// The ZIP reader: a whole archive from bytes, then the same bytes streamed in
// small chunks; every entry's content is read. An archive that loads and
// whose entries all read must write out and load back with as many entries.

#include "FuzzSupport.h"

#include "formats/zip/Zip.h"
#include "formats/zip/ZipErrorEvent.h"
#include "formats/zip/ZipFile.h"
#include "rt/amf/ByteArray.h"
#include "rt/events/Event.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

// Small and odd, so records straddle chunk boundaries.
constexpr size_t kChunkSize = 7;

// Reads every entry; false when one of them is damaged.
bool readEntries(formats::zip::Zip& zip) {
    bool isWhole = true;
    for (uint32_t index = 0; index < zip.getFileCount(); ++index) {
        try {
            zip.getFileAt(index)->getContentAsString(false);
        } catch (const rt::Error&) {
            isWhole = false;
        }
    }
    return isWhole;
}

void streamInChunks(std::span<const uint8_t> bytes) {
    auto zip = formats::zip::Zip::create();
    zip->addEventListener(formats::zip::ZipErrorEvent::PARSE_ERROR, [](rt::Event&) {});
    if (!zip->beginStream())
        return;
    try {
        for (size_t offset = 0; offset < bytes.size() && zip->isStreaming(); offset += kChunkSize)
            zip->appendStreamBytes(bytes.subspan(offset, std::min(kChunkSize, bytes.size() - offset)));
        if (zip->isStreaming())
            zip->endStream();
    } catch (const rt::Error&) {
        zip->close();
    }
    readEntries(*zip);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto zip = formats::zip::Zip::create();
    rt::ByteArray bytes(vexfuzz::bytesOf(data, size));
    bool isLoaded = true;
    try {
        zip->loadBytes(bytes);
    } catch (const rt::Error&) {
        isLoaded = false;
    }
    if (isLoaded && readEntries(*zip) && zip->getFileCount() > 0) {
        rt::ByteArray written;
        zip->serialize(&written);
        auto again = formats::zip::Zip::create();
        try {
            again->loadBytes(written);
        } catch (const rt::Error& error) {
            vexfuzz::failInvariant("zip", std::string("a written archive did not load: ") + error.what());
        }
        if (again->getFileCount() != zip->getFileCount())
            vexfuzz::failInvariant("zip", "a written archive lost entries");
    }
    streamInChunks(std::span<const uint8_t>(data, size));
    return 0;
}
