// The stand-in server's form decoding: a URL-encoded request body split into
// fields and unescaped ("+", "%XX", "%uXXXX").

#include "FuzzSupport.h"

#include "standin/FormFields.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = vexfuzz::textOf(data, size);
    const standin::FormFields form = standin::FormFields::parse(body);
    for (const auto& [name, value] : form.all()) {
        if (!form.has(name) || form.get(name) != value)
            vexfuzz::failInvariant("standin_form", "a parsed field is not found again by its name");
    }
    (void)standin::FormFields::decode(body);
    return 0;
}
