/*
 * Puts an alliance record before the HUD art as a runtime object whose named readers forward to
 * the record. Values are made by of() and turned back into records by alliance(), so a null record
 * becomes a null value instead of a binding around nothing. The binding shares ownership of the
 * record and copies none of its fields, so a reader returns what the record holds at the time of
 * the call.
 */
#include "game/hud/AllianceBinding.h"

#include "managers/alliance/AllianceVO.h"

namespace game::hud {

RT_DEFINE_CLASS(AllianceBinding, "com.vexmoor.game.hud", rt::Object, [](rt::ClassBuilder<AllianceBinding>& c) {
    // These strings are the lookup names and are independent of the C++ method names: a method can
    // be renamed freely, but a changed string breaks whatever looks it up.
    c.reader("id", &AllianceBinding::id)
        .reader("name", &AllianceBinding::name)
        .reader("description", &AllianceBinding::description)
        .reader("points", &AllianceBinding::points)
        .reader("minMedalCount", &AllianceBinding::minMedalCount)
        .reader("isPrivate", &AllianceBinding::isPrivate)
        .reader("isPrivateName", &AllianceBinding::isPrivateName)
        .reader("memberCount", &AllianceBinding::memberCount)
        .reader("maxMemberCount", &AllianceBinding::maxMemberCount)
        .reader("trophies", &AllianceBinding::trophies)
        .reader("getIconFilename", &AllianceBinding::getIconFilename);
})
AllianceBinding::AllianceBinding(std::shared_ptr<managers::AllianceVO> alliance) : m_Alliance(std::move(alliance)) {}

AllianceBinding::~AllianceBinding() = default;

rt::Value AllianceBinding::of(const std::shared_ptr<managers::AllianceVO>& alliance) {
    if (!alliance)
        return rt::Value::null();
    // A new binding is made per call, so two values for one alliance are distinct objects; to
    // compare alliances, compare what alliance() returns.
    return rt::Value(std::make_shared<AllianceBinding>(alliance));
}

std::shared_ptr<managers::AllianceVO> AllianceBinding::alliance(const rt::Value& value) {
    const auto binding = value.as<AllianceBinding>();
    return binding ? binding->m_Alliance : nullptr;
}

// The readers dereference m_Alliance without a check, which relies on of() having turned null
// away; code that constructs a binding directly must pass a non-null record.
int32_t AllianceBinding::id() const {
    return m_Alliance->id;
}

std::string AllianceBinding::name() const {
    return m_Alliance->name;
}

std::string AllianceBinding::description() const {
    return m_Alliance->description;
}

int32_t AllianceBinding::minMedalCount() const {
    return m_Alliance->minMedalCount();
}

int32_t AllianceBinding::isPrivate() const {
    return m_Alliance->isPrivate;
}

int32_t AllianceBinding::points() const {
    return m_Alliance->points();
}

std::string AllianceBinding::isPrivateName() const {
    return m_Alliance->isPrivateName();
}

int32_t AllianceBinding::memberCount() const {
    return m_Alliance->memberCount;
}

int32_t AllianceBinding::maxMemberCount() const {
    return m_Alliance->maxMemberCount();
}

int32_t AllianceBinding::trophies() const {
    return m_Alliance->trophies;
}

std::string AllianceBinding::getIconFilename() const {
    return m_Alliance->getIconFilename();
}

} // namespace game::hud
