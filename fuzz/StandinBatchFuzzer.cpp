// The stand-in server's batch decoding: the "batchDataEncoded2" field (Base64
// of AMF 3 of [[serviceName, params], ...]) decoded, its service names read,
// its checksum computed and each entry's parameters turned into JSON text (the
// test log, the issue table), as the endpoint and its services do.

#include "FuzzSupport.h"

#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "standin/TransactionEndpoint.h"
#include "standin/ValueJson.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rt::ArrayPtr batch = standin::TransactionEndpoint::decodeBatch(vexfuzz::textOf(data, size));
    if (!batch)
        return 0;
    (void)standin::TransactionEndpoint::serviceNames(*batch);
    try {
        (void)standin::TransactionEndpoint::checksum(0, "fuzz-session", "0", batch);
    } catch (const rt::Error&) {
        // The server's exception handler answers such a request with a 500.
    }
    for (const rt::Value& item : batch->items()) {
        const auto entry = item.as<rt::Array>();
        if (entry && entry->length() > 1)
            (void)standin::ValueJson::toJson(entry->at(1))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    vexfuzz::releaseGraph(rt::Value(batch));
    return 0;
}
