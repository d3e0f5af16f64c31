#include "game/hud/ChallengePlanetBinding.h"

#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetValue.h"

namespace game::hud {

RT_DEFINE_CLASS(ChallengePlanetBinding, "com.vexmoor.game.hud", rt::Object,
                [](rt::ClassBuilder<ChallengePlanetBinding>& c) {
                    c.reader("name", &ChallengePlanetBinding::name)
                        .reader("getName", &ChallengePlanetBinding::name)
                        .reader("getFilename", &ChallengePlanetBinding::getFilename);
                })

ChallengePlanetBinding::ChallengePlanetBinding(std::shared_ptr<managers::ChallengePlanet> planet)
    : m_Planet(std::move(planet)) {}

ChallengePlanetBinding::~ChallengePlanetBinding() = default;

rt::Value ChallengePlanetBinding::of(const rt::Value& carried) {
    auto planet = managers::ChallengePlanetValue::unwrap(carried);
    if (!planet)
        return rt::Value::null();
    return rt::Value(std::make_shared<ChallengePlanetBinding>(std::move(planet)));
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
