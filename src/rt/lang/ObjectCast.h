#pragma once

#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

namespace rt {

// The object a value holds as a T, without taking a share of it. The exact
// class is told from its class record; a subclass, or a class without a
// record, by a cast. For loops that look at many values a tick.
template <typename T> const T* objectCast(const Value& value) {
    if (!value.isObject())
        return nullptr;
    const Object* object = value.asObject().get();
    if (!object)
        return nullptr;
    if constexpr (requires { T::staticClassInfo(); }) {
        if (object->classInfo() == &T::staticClassInfo())
            return static_cast<const T*>(object);
    }
    return dynamic_cast<const T*>(object);
}

} // namespace rt
