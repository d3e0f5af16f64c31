#pragma once

#include "signals/AbstractSignal.h"

#include <memory>

namespace signals {

// A signal without a value: listeners taking one receive null.
class UnitSignal final : public AbstractSignal {
public:
    static std::shared_ptr<UnitSignal> create() { return std::make_shared<UnitSignal>(); }
    UnitSignal() = default;

    void emit();
};

} // namespace signals
