#pragma once

#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <memory>

namespace managers {

class ChallengePlanet;

// A challenge planet carried where the game passes untyped values (a
// battle's planet, its end callback's parameters).
class ChallengePlanetValue final : public rt::Object {
public:
    explicit ChallengePlanetValue(std::shared_ptr<ChallengePlanet> planet) : m_Planet(std::move(planet)) {}
    const std::shared_ptr<ChallengePlanet>& planet() const { return m_Planet; }

    // Null for a null planet.
    static rt::Value wrap(const std::shared_ptr<ChallengePlanet>& planet) {
        return planet ? rt::Value(std::make_shared<ChallengePlanetValue>(planet)) : rt::Value::null();
    }
    // Null when the value carries no planet.
    static std::shared_ptr<ChallengePlanet> unwrap(const rt::Value& value) {
        const auto carried = value.isObject() ? value.as<ChallengePlanetValue>() : nullptr;
        return carried ? carried->m_Planet : nullptr;
    }

private:
    std::shared_ptr<ChallengePlanet> m_Planet;
};

} // namespace managers
