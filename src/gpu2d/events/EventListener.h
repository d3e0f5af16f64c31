#pragma once

#include "rt/events/Delegate.h"

namespace gpu2d::events {

class Event;

// Listeners of the framework's dispatcher: comparable delegates, removed by
// identity (a bound member equals another binding of the same member on the
// same object; a lambda equals only the copy that addEventListener returns).
// A handler of a subclass (TouchEvent&) converts to this type.
using EventListener = rt::Delegate<void(Event&)>;

} // namespace gpu2d::events
