/*
 * Adapts a listener to the number of values it takes, so that a dispatch can call onEmit or
 * onChange without knowing that number. RListener::create chooses the wrapper once, and the
 * wrapper then passes on or drops values at each call.
 */
#include "signals/RListener.h"

#include "rt/lang/Error.h"
#include "rt/lang/Value.h"

namespace signals {

namespace {

class RListener0 final : public RListener {
public:
    explicit RListener0(Listener f) : RListener(std::move(f)) {}
    void onEmit(const rt::Value&) override { m_F(); }
    void onChange(const rt::Value&, const rt::Value&) override { m_F(); }
};

class RListener1 final : public RListener {
public:
    explicit RListener1(Listener f) : RListener(std::move(f)) {}
    void onEmit(const rt::Value& value) override { m_F(value); }
    // The old value is dropped: a change from 3 to 5 calls the listener with 5 alone.
    void onChange(const rt::Value& value, const rt::Value&) override { m_F(value); }
};

class RListener2 final : public RListener {
public:
    explicit RListener2(Listener f) : RListener(std::move(f)) {}
    // An emit has no old value: the second argument is undefined, not null.
    void onEmit(const rt::Value& value) override { m_F(value, rt::Value::undefined()); }
    // The new value comes first: a change from 3 to 5 calls the listener with 5, then 3.
    void onChange(const rt::Value& value, const rt::Value& oldValue) override { m_F(value, oldValue); }
};

} // namespace

std::shared_ptr<RListener> RListener::create(Listener f) {
    switch (f.parameterCount()) {
    case 1:
        return std::make_shared<RListener1>(std::move(f));
    case 2:
        return std::make_shared<RListener2>(std::move(f));
    // A Function that declares three parameters also lands here and is called with none.
    default:
        return std::make_shared<RListener0>(std::move(f));
    }
}

void RListener::onEmit(const rt::Value&) {
    throw rt::Error("abstract", 0, "IllegalOperationError");
}

void RListener::onChange(const rt::Value&, const rt::Value&) {
    throw rt::Error("abstract", 0, "IllegalOperationError");
}

} // namespace signals
