#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <limits>

namespace game {

// One multiplayer tournament as the server reports it: the rarity it is for,
// its restriction, status and times. Built from a reply object and refreshed
// in place; a refresh tells whether anything changed. Held by shared_ptr
// (equality compares the records' declared fields).
class TournamentEvent : public rt::Object {
    RT_DECLARE_CLASS(TournamentEvent)

public:
    explicit TournamentEvent(const rt::Value& reply);
    ~TournamentEvent() override;

    // True when any field changed.
    virtual bool update(const rt::Value& reply);
    // Loose equality of the scalar fields.
    virtual bool equals(const TournamentEvent& other) const;
    // Utils::primitivesAreEqual of two records held by shared_ptr: their
    // declared scalar fields compared loosely.
    static bool primitivesEqual(const rt::Object& a, const rt::Object& b);

    int32_t m_Id = 0;
    // -1: none; read once, at construction.
    int32_t m_RestrictionId = -1;
    // The rarity's name (a string), or null.
    rt::Value m_Rarity = rt::Value::null();
    // -1 when the name matches no rarity.
    int32_t m_RarityId = -1;
    int32_t m_Status = 0;
    // Server time in seconds; NaN until set.
    double m_Finish = std::numeric_limits<double>::quiet_NaN();
    double m_Start = std::numeric_limits<double>::quiet_NaN();
    double m_Register = std::numeric_limits<double>::quiet_NaN();
    // A string, or null.
    rt::Value m_Namespace = rt::Value::null();

protected:
    // Loose equality of the field and the new value: when they differ the
    // value is stored, converted to the field's type, and the result is true.
    static bool updateMember(int32_t& field, const rt::Value& value);
    static bool updateMember(double& field, const rt::Value& value);
    // A string field (null when the value is missing).
    static bool updateMember(rt::Value& field, const rt::Value& value);
    // The value when truthy, else the fallback (an int).
    static int32_t intOr(const rt::Value& value, int32_t fallback);
    static rt::Value stringOrNull(const rt::Value& value);

private:
    // The id of the rarity of that name, any case; -1 (logged) when none.
    static int32_t rarityIdOf(const rt::Value& rarity);
};

} // namespace game
