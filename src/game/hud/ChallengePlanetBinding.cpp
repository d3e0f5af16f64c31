/*
 * Wraps a challenge planet so that the HUD art can read its texts through named readers. There are
 * two ways in, of() for a planet carried inside another runtime value and ofPlanet() for a plain
 * pointer, and one way back, planet(). Both ways in yield a null value when there is no planet,
 * which the readers depend on because they use m_Planet unchecked. All texts come from the planet
 * itself except the time owned, which is formatted here from a number of seconds.
 */
#include "game/hud/ChallengePlanetBinding.h"

#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/session/TimeManager.h"

namespace game::hud {

RT_DEFINE_CLASS(ChallengePlanetBinding, "com.vexmoor.game.hud", rt::Object,
                [](rt::ClassBuilder<ChallengePlanetBinding>& c) {
                    // Both "name" and "getName" lead to name(), so art using either spelling gets
                    // the same text.
                    c.reader("name", &ChallengePlanetBinding::name)
                        .reader("getName", &ChallengePlanetBinding::name)
                        .reader("getFilename", &ChallengePlanetBinding::getFilename)
                        .reader("getPointsForCaptureString", &ChallengePlanetBinding::getPointsForCaptureString)
                        .reader("getPointsForOwningString", &ChallengePlanetBinding::getPointsForOwningString)
                        .reader("getPointsAtEndString", &ChallengePlanetBinding::getPointsAtEndString)
                        .reader("getRarityOrderName", &ChallengePlanetBinding::getRarityOrderName)
                        .reader("getTimeOwnedString", &ChallengePlanetBinding::getTimeOwnedString);
                })

ChallengePlanetBinding::ChallengePlanetBinding(std::shared_ptr<managers::ChallengePlanet> planet)
    : m_Planet(std::move(planet)) {}

ChallengePlanetBinding::~ChallengePlanetBinding() = default;

rt::Value ChallengePlanetBinding::of(const rt::Value& carried) {
    // The carried value is of a different class from this binding, so a value that is already a
    // ChallengePlanetBinding is not accepted here; use planet() for those.
    auto planet = managers::ChallengePlanetValue::unwrap(carried);
    if (!planet)
        return rt::Value::null();
    return rt::Value(std::make_shared<ChallengePlanetBinding>(std::move(planet)));
}

rt::Value ChallengePlanetBinding::ofPlanet(const std::shared_ptr<managers::ChallengePlanet>& planet) {
    return planet ? rt::Value(std::make_shared<ChallengePlanetBinding>(planet)) : rt::Value::null();
}

std::shared_ptr<managers::ChallengePlanet> ChallengePlanetBinding::planet(const rt::Value& value) {
    const auto binding = value.as<ChallengePlanetBinding>();
    return binding ? binding->m_Planet : nullptr;
}

std::string ChallengePlanetBinding::name() const {
    return m_Planet->getName();
}

std::string ChallengePlanetBinding::getFilename() const {
    return m_Planet->getFilename();
}

} // namespace game::hud

namespace game::hud {

std::string ChallengePlanetBinding::getPointsForCaptureString() const {
    return m_Planet->getPointsForCaptureString();
}

std::string ChallengePlanetBinding::getPointsForOwningString() const {
    return m_Planet->getPointsForOwningString();
}

std::string ChallengePlanetBinding::getPointsAtEndString() const {
    return m_Planet->getPointsAtEndString();
}

std::string ChallengePlanetBinding::getRarityOrderName() const {
    return m_Planet->getRarityOrderName();
}

// Reads the planet's time at the moment of the call, so the text does not advance until the reader
// is called again.
std::string ChallengePlanetBinding::getTimeOwnedString() const {
    return timeOwnedString(m_Planet->getTimeOwned());
}

std::string ChallengePlanetBinding::timeOwnedString(double seconds) {
    constexpr double kSecondsShownUpTo = 60;
    // The flag depends on a strict comparison: 45 and exactly 60 seconds pass 0 and keep their
    // seconds, while 61 passes kTimeFlagSeconds and drops them.
    return managers::TimeManager::secsToString(
        seconds, -1, seconds > kSecondsShownUpTo ? managers::TimeManager::kTimeFlagSeconds : 0);
}

} // namespace game::hud
