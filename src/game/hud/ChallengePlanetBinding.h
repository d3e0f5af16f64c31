#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <memory>
#include <string>

namespace managers {
class ChallengePlanet;
} // namespace managers

namespace game::hud {

// The HUD value of an alliance challenge planet (no runtime object itself),
// as bound under "challengePlanet": the art reads its name and picture.
class ChallengePlanetBinding : public rt::Object {
    RT_DECLARE_CLASS(ChallengePlanetBinding)
public:
    explicit ChallengePlanetBinding(std::shared_ptr<managers::ChallengePlanet> planet);
    ~ChallengePlanetBinding() override;

    // From the planet as the game carries it (a ChallengePlanetValue); null for any other value.
    static rt::Value of(const rt::Value& carried);
    // Null for a null planet.
    static rt::Value ofPlanet(const std::shared_ptr<managers::ChallengePlanet>& planet);
    // The planet a value stands for; null for any other value.
    static std::shared_ptr<managers::ChallengePlanet> planet(const rt::Value& value);

    std::string name() const;
    std::string getFilename() const;
    std::string getPointsForCaptureString() const;
    std::string getPointsForOwningString() const;
    std::string getPointsAtEndString() const;
    std::string getRarityOrderName() const;
    // How long the holder has held the planet, as the planet's card shows it.
    std::string getTimeOwnedString() const;
    // Past a minute the seconds are left out.
    static std::string timeOwnedString(double seconds);

private:
    std::shared_ptr<managers::ChallengePlanet> m_Planet;
};

} // namespace game::hud
