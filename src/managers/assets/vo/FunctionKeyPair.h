#pragma once

#include "rt/Forward.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace managers::vo {

// One entry of the model cache's queue of pending model loads: its key and
// the call to make.
class FunctionKeyPair {
public:
    FunctionKeyPair(uint32_t key, std::shared_ptr<rt::Function> function, std::vector<rt::Value> params)
        : m_Key(key), m_Function(std::move(function)), m_Params(std::move(params)) {}

    uint32_t m_Key = 0;
    std::shared_ptr<rt::Function> m_Function;
    // The arguments to pass.
    std::vector<rt::Value> m_Params;
};

} // namespace managers::vo
