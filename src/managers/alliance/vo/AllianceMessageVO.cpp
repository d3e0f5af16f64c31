/*
 * Turns a chat message's parameter text into an object and challenge ids, and orders messages for
 * display. parseParams decodes m_Params into m_ParamsObj and then has parseChallengeParams read
 * the ids from it, so it must run before anything that uses either. createReplayParams writes the
 * same "replay" and "opponent" keys that loadReplay later reads.
 */
#include "managers/alliance/vo/AllianceMessageVO.h"

#include "formats/json/JSON.h"
#include "formats/json/JSONParseError.h"
#include "managers/social/FriendsInfoVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <cmath>

namespace managers::vo {

namespace {

// An id of the JSON parameters, or -1 when the object or the key is absent
// or the value is not a whole number an int holds.
int32_t allianceMessageParamId(const rt::Value& params, std::string_view key) {
    if (!params.isObject())
        return -1;
    const rt::Value value = params.get(key);
    if (!value.isNumber())
        return -1;
    const double number = value.toNumber();
    // The negated range test also turns away NaN, and it comes before the cast because casting a
    // double outside the int range is undefined. 7.0 gives 7, while 7.5 and 3000000000 give -1.
    if (!(number >= -2147483648.0 && number <= 2147483647.0) || number != std::trunc(number))
        return -1;
    return static_cast<int32_t>(number);
}

} // namespace

AllianceMessageVO::AllianceMessageVO() = default;
AllianceMessageVO::~AllianceMessageVO() = default;

std::string AllianceMessageVO::authorName() const {
    return m_Author ? m_Author->name : std::string();
}

void AllianceMessageVO::parseChallengeParams() {
    m_ChallengePlanetId = allianceMessageParamId(m_ParamsObj, "planetId");
    m_ChallengeId = allianceMessageParamId(m_ParamsObj, "challengeId");
}

void AllianceMessageVO::parseParams() {
    // Cleared first, so parsing again with empty text does not keep the old object.
    m_ParamsObj = rt::Value::null();
    if (!m_Params.empty()) {
        try {
            m_ParamsObj = formats::json::JSON::decode(m_Params);
        } catch (const rt::Error&) {
            rt::Log::warning("AllianceMessageVO",
                             "message " + std::to_string(m_Id) + " has parameters that are not JSON");
            m_ParamsObj = rt::Value::null();
        }
    }
    // Runs for a null object too, which sets both ids back to -1.
    parseChallengeParams();
}

int32_t AllianceMessageVO::compareViewOrder(const AllianceMessageVO& msg1, const AllianceMessageVO& msg2) {
    const bool sticky1 = msg1.m_Type == kMessageTypeSticky;
    const bool sticky2 = msg2.m_Type == kMessageTypeSticky;
    if (sticky1 != sticky2)
        return sticky1 ? -1 : 1;
    // A time that is not a number sorts as the earliest, so the order stays strict.
    const double time1 = std::isnan(msg1.m_CreationTime) ? -INFINITY : msg1.m_CreationTime;
    const double time2 = std::isnan(msg2.m_CreationTime) ? -INFINITY : msg2.m_CreationTime;
    // Times 200 and 100 give -1, so the later message leads. Two NaN times have both become
    // -INFINITY, compare equal here and are decided by id.
    if (time1 != time2)
        return time1 > time2 ? -1 : 1;
    if (msg1.m_Id != msg2.m_Id)
        return msg1.m_Id > msg2.m_Id ? -1 : 1;
    return 0;
}

std::string AllianceMessageVO::createReplayParams(int32_t replay, int32_t opponent) {
    return "{\"replay\":" + std::to_string(replay) + ",\"opponent\":" + std::to_string(opponent) + "}";
}

} // namespace managers::vo
