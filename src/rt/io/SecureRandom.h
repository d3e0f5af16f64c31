#pragma once

#include <cstddef>
#include <cstdint>

namespace rt {

// Fills `bytes` from the kernel's random source (getrandom), for credentials
// and secrets. False when the kernel gives no bytes.
[[nodiscard]] bool fillSecureRandom(uint8_t* bytes, size_t count);

} // namespace rt
