#pragma once

#include "signals/Listener.h"

#include <memory>

namespace signals {

// Wraps a listener function so a signal calls it with the values it takes.
// create picks the wrapper by the function's parameter count: one gets the
// value, two get the value and the old value (undefined for a plain emit),
// any other count is called with none.
class RListener {
public:
    static std::shared_ptr<RListener> create(Listener f);
    virtual ~RListener() = default;

    // The base wrapper throws an IllegalOperationError "abstract".
    virtual void onEmit(const rt::Value& value);
    virtual void onChange(const rt::Value& value, const rt::Value& oldValue);

    const Listener& f() const { return m_F; }

protected:
    explicit RListener(Listener f) : m_F(std::move(f)) {}

    Listener m_F;
};

} // namespace signals
