/*
 * Lets the HUD art read a friend's or alliance member's record through named readers. The binding
 * holds a shared pointer to the record, not a snapshot, so later changes to the record show in the
 * next read. Values come from of() and go back through member(), and both pass null along. Most
 * readers return a stored field, while the time since last active and the rank's name are worked
 * out by the record on request.
 */
#include "game/hud/FriendsInfoBinding.h"

#include "managers/social/FriendsInfoVO.h"

#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(FriendsInfoBinding, "com.vexmoor.game.hud", rt::Object,
                [](rt::ClassBuilder<FriendsInfoBinding>& c) {
                    // The medal count is registered under two names, "m_Medals" and "medalCount",
                    // both served by medals(); keep them on the same method so the two cannot
                    // disagree.
                    c.reader("name", &FriendsInfoBinding::name)
                        .reader("level", &FriendsInfoBinding::level)
                        .reader("friendID", &FriendsInfoBinding::friendID)
                        .reader("m_Medals", &FriendsInfoBinding::medals)
                        .reader("medalCount", &FriendsInfoBinding::medals)
                        .reader("secondsAgo", &FriendsInfoBinding::secondsAgo)
                        .reader("allianceId", &FriendsInfoBinding::allianceId)
                        .reader("allianceRank", &FriendsInfoBinding::allianceRank)
                        .reader("allianceName", &FriendsInfoBinding::allianceName)
                        .reader("allianceRankName", &FriendsInfoBinding::allianceRankName);
                })

FriendsInfoBinding::FriendsInfoBinding(std::shared_ptr<managers::FriendsInfoVO> member)
    : m_Member(std::move(member)) {}

FriendsInfoBinding::~FriendsInfoBinding() = default;

rt::Value FriendsInfoBinding::of(const std::shared_ptr<managers::FriendsInfoVO>& member) {
    if (!member)
        return rt::Value::null();
    return rt::Value(std::make_shared<FriendsInfoBinding>(member));
}

// Gives back the very record that was wrapped, with shared ownership, so changes made through the
// result are visible to the binding too.
std::shared_ptr<managers::FriendsInfoVO> FriendsInfoBinding::member(const rt::Value& value) {
    const auto binding = value.as<FriendsInfoBinding>();
    return binding ? binding->m_Member : nullptr;
}

// This and the other readers assume a non-null m_Member, which of() ensures.
std::string FriendsInfoBinding::name() const {
    return m_Member->name;
}

int32_t FriendsInfoBinding::level() const {
    return m_Member->level;
}

double FriendsInfoBinding::friendID() const {
    return m_Member->friendID;
}

int32_t FriendsInfoBinding::medals() const {
    return m_Member->m_Medals;
}

double FriendsInfoBinding::secondsAgo() const {
    return m_Member->secondsAgo();
}

int32_t FriendsInfoBinding::allianceId() const {
    return m_Member->allianceId;
}

int32_t FriendsInfoBinding::allianceRank() const {
    return m_Member->allianceRank;
}

std::string FriendsInfoBinding::allianceName() const {
    return m_Member->allianceName;
}

std::string FriendsInfoBinding::allianceRankName() const {
    return m_Member->allianceRankName();
}

} // namespace game::hud
