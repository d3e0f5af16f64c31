/*
 * Reads durations from XML or from object nodes, converts them to and from a total in seconds, and
 * formats them. Both parsers share the element layout but differ on failure: the XML one returns
 * null, the other throws.
 */
#include "engine/defs/vo/TimeLengthVO.h"

#include "engine/util/Utils.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <pugixml.hpp>

namespace engine::vo {

RT_DEFINE_CLASS(TimeLengthVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Days", &TimeLengthVO::m_Days);
    c.field("m_Hours", &TimeLengthVO::m_Hours);
    c.field("m_Minutes", &TimeLengthVO::m_Minutes);
    c.field("m_Seconds", &TimeLengthVO::m_Seconds);
})

void TimeLengthVO::registerClassAliases() {
    rt::registerClassAlias(kAlias, staticClassInfo());
}

std::shared_ptr<TimeLengthVO> TimeLengthVO::parseXmlTimeLength(const pugi::xml_node& xml,
                                                               std::string_view fieldName) {
    const std::string name(fieldName);
    pugi::xml_node element;
    int count = 0;
    for (pugi::xml_node child : xml.children(name.c_str())) {
        // Keeps the last match; the count check below makes sure it is also the only one.
        element = child;
        ++count;
    }
    if (count != 1)
        return nullptr;
    const auto read = [&](std::string_view unit) {
        return Utils::parseXmlNode(element, unit, rt::Value(0)).toNumber();
    };
    // The constructor takes the smallest unit first, the reverse of the field order.
    return std::make_shared<TimeLengthVO>(read("seconds"), read("minutes"), read("hours"), read("days"));
}

std::shared_ptr<TimeLengthVO> TimeLengthVO::parseTimeLength(const rt::Value& node,
                                                            std::string_view fieldName) {
    const rt::ObjectPtr& object = node.asObject();
    // A null object or an absent field leaves an empty value, which ends in the throw below.
    const rt::Value element =
        object && object->hasOwnProperty(fieldName) ? object->get(fieldName) : rt::Value();
    // A repeated element arrives as a list of them.
    if (!element.isObject() || element.is<rt::Array>())
        throw rt::Error("error!");
    const auto read = [&](std::string_view unit) {
        return Utils::parseNode(element, unit, rt::Value(0)).toNumber();
    };
    return std::make_shared<TimeLengthVO>(read("seconds"), read("minutes"), read("hours"), read("days"));
}

// 1 day, 2 hours, 3 minutes and 4 seconds give 86400 + 7200 + 180 + 4 = 93784.
double TimeLengthVO::getTotalSeconds() const {
    return m_Seconds + (m_Hours * 3600 + m_Days * 86400 + m_Minutes * 60);
}

void TimeLengthVO::setTotalSeconds(double total) {
    // Integer division and % truncate toward zero and keep the dividend's sign.
    int32_t seconds = rt::num::toInt32(total);
    // Each quotient is taken before the remainder overwrites its source. 93784 gives 1563 min 4 s,
    // then 26 h 3 min, then 1 day 2 h; -90 gives -1 min -30 s.
    int32_t minutes = seconds / 60;
    seconds %= 60;
    int32_t hours = minutes / 60;
    minutes %= 60;
    const int32_t days = hours / 24;
    hours %= 24;
    m_Days = days;
    m_Hours = hours;
    m_Minutes = minutes;
    m_Seconds = seconds;
}

// Turns 90 seconds into 1 minute 30 seconds and drops any fraction of a second.
TimeLengthVO& TimeLengthVO::normalize() {
    setTotalSeconds(getTotalSeconds());
    return *this;
}

// Prints the parts as they stand, without carrying: an unnormalised 90 seconds reads " 0:00:90".
// Days appear only when above zero, and hours are not padded.
std::string TimeLengthVO::toString() const {
    std::string text = " ";
    if (m_Days > 0)
        text += rt::num::toString(m_Days) + "d ";
    text += rt::num::toString(m_Hours) + ":";
    if (m_Minutes < 10)
        text += "0";
    text += rt::num::toString(m_Minutes) + ":";
    if (m_Seconds < 10)
        text += "0";
    return text + rt::num::toString(m_Seconds);
}

} // namespace engine::vo
