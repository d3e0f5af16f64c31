// Both Base64 decoders of outside text: the format library's (with its text
// form) and the server protocol's lenient one. Whatever bytes come out must
// come back unchanged through the matching encoder.

#include "FuzzSupport.h"

#include "engine/util/FastBase64.h"
#include "formats/encoding/Base64.h"
#include "rt/amf/ByteArray.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = vexfuzz::textOf(data, size);

    const rt::ByteArrayPtr decoded = formats::encoding::Base64::decodeToByteArray(text);
    (void)formats::encoding::Base64::decode(text);
    const std::string encoded = formats::encoding::Base64::encodeBytes(decoded->bytes());
    if (formats::encoding::Base64::decodeToByteArray(encoded)->bytes() != decoded->bytes())
        vexfuzz::failInvariant("base64", "Base64 bytes changed through encode and decode");

    const rt::ByteArrayPtr fastDecoded = engine::FastBase64::decode(text);
    const std::string fastEncoded = engine::FastBase64::encode(*fastDecoded);
    if (engine::FastBase64::decode(fastEncoded)->bytes() != fastDecoded->bytes())
        vexfuzz::failInvariant("base64", "FastBase64 bytes changed through encode and decode");
    return 0;
}
