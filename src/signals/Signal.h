#pragma once

#include "signals/AbstractSignal.h"

#include <memory>

namespace signals {

// A signal of one value per emit.
class Signal final : public AbstractSignal {
public:
    static std::shared_ptr<Signal> create() { return std::make_shared<Signal>(); }
    Signal() = default;

    void emit(const rt::Value& value);
};

} // namespace signals
