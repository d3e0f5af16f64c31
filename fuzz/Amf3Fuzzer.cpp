// The runtime's AMF 3 reader on a byte array: a run of values read by one
// reader (as values inside readExternal are). Whatever decodes must encode
// again and decode once more.

#include "FuzzRecords.h"
#include "FuzzSupport.h"

#include "rt/amf/Amf3Reader.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Enough values to reach references into earlier ones.
constexpr size_t kMaxValues = 16;

std::vector<rt::Value> readAll(rt::ByteArray& bytes, bool& isComplete) {
    std::vector<rt::Value> values;
    isComplete = false;
    rt::Amf3Reader reader(bytes);
    try {
        while (bytes.bytesAvailable() > 0 && values.size() < kMaxValues)
            values.push_back(reader.readValue());
        isComplete = true;
    } catch (const rt::Error&) {
        // Malformed input ends the run; what was read before stays.
    }
    return values;
}

void releaseAll(const std::vector<rt::Value>& values) {
    for (const rt::Value& value : values)
        vexfuzz::releaseGraph(value);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    vexfuzz::registerFuzzAliases();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::ByteArray input(vexfuzz::bytesOf(data, size));
    bool isComplete = false;
    const std::vector<rt::Value> values = readAll(input, isComplete);
    if (values.empty())
        return 0;

    rt::ByteArray encoded;
    bool isEncoded = true;
    try {
        rt::Amf3Writer writer(encoded);
        for (const rt::Value& value : values)
            writer.writeValue(value);
    } catch (const rt::Error&) {
        // The writer refuses some graphs the reader accepts (counts past its limits).
        isEncoded = false;
    }
    if (isEncoded) {
        encoded.setPosition(0);
        bool isAgainComplete = false;
        const std::vector<rt::Value> again = readAll(encoded, isAgainComplete);
        const bool isSameCount = again.size() == values.size();
        releaseAll(again);
        if (!isAgainComplete || !isSameCount) {
            releaseAll(values);
            vexfuzz::failInvariant("amf3", "decoded values did not decode again after encoding");
        }
    }
    releaseAll(values);
    return 0;
}
