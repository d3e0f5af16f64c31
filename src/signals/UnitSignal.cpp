/*
 * Emits without a value by handing null to the inherited notifyEmit.
 */
#include "signals/UnitSignal.h"

#include "rt/lang/Value.h"

namespace signals {

void UnitSignal::emit() {
    notifyEmit(rt::Value::null());
}

} // namespace signals
