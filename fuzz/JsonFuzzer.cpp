// The JSON decoder, strict or lenient (VEX_FUZZ_JSON_STRICT). What decodes
// must encode to text the strict decoder takes back.

#include "FuzzSupport.h"

#include "formats/json/JSON.h"
#include "formats/json/JSONParseError.h"
#include "rt/lang/Error.h"

#include <cstddef>
#include <cstdint>
#include <string>

#ifndef VEX_FUZZ_JSON_STRICT
#error "VEX_FUZZ_JSON_STRICT must be 0 or 1"
#endif

namespace {

// Makes the build setting a constant, so one source serves as two targets; kTarget names the one
// that failed.
constexpr bool kIsStrict = VEX_FUZZ_JSON_STRICT != 0;
constexpr const char* kTarget = kIsStrict ? "json_strict" : "json_lenient";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::Value value;
    try {
        // Just this call depends on the mode.
        value = formats::json::JSON::decode(vexfuzz::textOf(data, size), kIsStrict);
    } catch (const formats::json::JSONParseError&) {
        // Rejecting the input is a normal outcome, not a failure.
        return 0;
    }
    const std::string encoded = formats::json::JSON::encode(value);
    try {
        // Strict in both builds, so text taken leniently, such as a hexadecimal number, must come
        // out of the encoder as plain JSON. The decoded value is not compared with the first one.
        formats::json::JSON::decode(encoded, true);
    } catch (const rt::Error& error) {
        vexfuzz::failInvariant(kTarget, "encoded text did not decode again: " + std::string(error.what()));
    }
    return 0;
}
