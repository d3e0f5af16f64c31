/*
 * Turns a server reply about one tournament into typed fields and keeps them current. The
 * constructor stores the fields unconditionally, while update() sends each refreshed field through
 * an updateMember() overload, which writes only on a difference and reports it. The rarity arrives
 * as a name and is kept beside the id looked up from it, which medal counts depend on later.
 * Equality goes through the class registration below rather than through handwritten comparisons.
 */
#include "game/tournament/TournamentEvent.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/util/Utils.h"
#include "rt/app/Log.h"

#include <memory>

namespace game {

namespace {

constexpr std::string_view kTournamentEventLog = "TournamentEvent";

} // namespace

// The fields declared here are the ones primitivesEqual() compares, so a member added to the class
// but left out of this list has no effect on equals().
RT_DEFINE_CLASS(TournamentEvent, "com.vexmoor.game.tournament", rt::Object, [](auto& c) {
    c.field("m_Id", &TournamentEvent::m_Id);
    c.field("m_RestrictionId", &TournamentEvent::m_RestrictionId);
    c.field("m_Rarity", &TournamentEvent::m_Rarity);
    c.field("m_RarityId", &TournamentEvent::m_RarityId);
    c.field("m_Status", &TournamentEvent::m_Status);
    c.field("m_Finish", &TournamentEvent::m_Finish);
    c.field("m_Start", &TournamentEvent::m_Start);
    c.field("m_Register", &TournamentEvent::m_Register);
    c.field("m_Namespace", &TournamentEvent::m_Namespace);
})

TournamentEvent::TournamentEvent(const rt::Value& reply) {
    m_Id = reply.get("id").toInt32();
    m_RestrictionId = intOr(reply.get("restrict_id"), -1);
    m_Rarity = stringOrNull(reply.get("rarity"));
    // Derived from m_Rarity, so it has to follow that assignment.
    m_RarityId = rarityIdOf(m_Rarity);
    m_Status = reply.get("status").toInt32();
    m_Finish = reply.get("finished_at").toNumber();
    m_Start = reply.get("started_at").toNumber();
    m_Register = reply.get("registration_started_at").toNumber();
    m_Namespace = stringOrNull(reply.get("namespace"));
}

TournamentEvent::~TournamentEvent() = default;

bool TournamentEvent::update(const rt::Value& reply) {
    const rt::Value rarity = reply.get("rarity");
    bool changed = updateMember(m_Id, reply.get("id"));
    // The call stands left of || so that it runs even when changed is already true; with the
    // operands swapped, the first difference would short-circuit every later field and leave it
    // stale.
    changed = updateMember(m_Rarity, rarity) || changed;
    changed = updateMember(m_RarityId, rt::Value(rarityIdOf(stringOrNull(rarity)))) || changed;
    changed = updateMember(m_Status, reply.get("status")) || changed;
    changed = updateMember(m_Finish, reply.get("finished_at")) || changed;
    changed = updateMember(m_Start, reply.get("started_at")) || changed;
    changed = updateMember(m_Register, reply.get("registration_started_at")) || changed;
    changed = updateMember(m_Namespace, reply.get("namespace")) || changed;
    return changed;
}

bool TournamentEvent::equals(const TournamentEvent& other) const {
    return primitivesEqual(*this, other);
}

// Both objects must already be owned by a shared_ptr, since shared_from_this() has no owner to
// share for a stack object or inside a constructor. The const is cast away only to wrap the
// pointers in a Value.
bool TournamentEvent::primitivesEqual(const rt::Object& a, const rt::Object& b) {
    const auto self = std::const_pointer_cast<rt::Object>(a.shared_from_this());
    const auto that = std::const_pointer_cast<rt::Object>(b.shared_from_this());
    return engine::Utils::primitivesAreEqual(rt::Value(self), rt::Value(that));
}

bool TournamentEvent::updateMember(int32_t& field, const rt::Value& value) {
    if (rt::Value(field).looseEquals(value))
        return false;
    field = value.toInt32();
    return true;
}

// A field still at NaN never equals a real time, so the first time to arrive is stored and
// reported as a change.
bool TournamentEvent::updateMember(double& field, const rt::Value& value) {
    if (rt::Value(field).looseEquals(value))
        return false;
    field = value.toNumber();
    return true;
}

bool TournamentEvent::updateMember(rt::Value& field, const rt::Value& value) {
    if (field.looseEquals(value))
        return false;
    field = stringOrNull(value);
    return true;
}

// Zero is not truthy, so a numeric restrict_id of 0 gives -1, while 7 stays 7.
int32_t TournamentEvent::intOr(const rt::Value& value, int32_t fallback) {
    return value.toBoolean() ? value.toInt32() : fallback;
}

rt::Value TournamentEvent::stringOrNull(const rt::Value& value) {
    return value.isNullish() ? rt::Value::null() : rt::Value(value.toString());
}

int32_t TournamentEvent::rarityIdOf(const rt::Value& rarity) {
    const auto found = rarity.isNullish()
                           ? nullptr
                           : managers::MonsterRarityManager::getRarityByNameCaseless(rarity.toString());
    if (!found) {
        rt::Log::warning(kTournamentEventLog,
                         "tournament rarity " +
                             (rarity.isNullish() ? std::string("null") : rarity.toString()) +
                             " names no rarity: no pets are eligible");
        // With this id TournamentPlayer::getMedalsForRarity() finds no rarity and answers 0.
        return -1;
    }
    return found->m_Id;
}

} // namespace game
