#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace engine::vo {

// A length of time in days, hours, minutes and seconds, as definitions carry
// durations. Kept as given: 90 seconds stay 90 seconds until normalize().
class TimeLengthVO : public rt::Object {
    RT_DECLARE_CLASS(TimeLengthVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.TimeLengthVO";

    static void registerClassAliases();
    // The single child element `fieldName` with children "days", "hours",
    // "minutes", "seconds" (each 0 when missing); null when there is not
    // exactly one such element.
    static std::shared_ptr<TimeLengthVO> parseXmlTimeLength(const pugi::xml_node& xml,
                                                            std::string_view fieldName = "time_length");
    // The same over a node held as an object; throws rt::Error("error!") when
    // the child is missing or repeated.
    static std::shared_ptr<TimeLengthVO> parseTimeLength(const rt::Value& node,
                                                         std::string_view fieldName = "time_length");

    explicit TimeLengthVO(double seconds = 0, double minutes = 0, double hours = 0, double days = 0)
        : m_Days(days), m_Hours(hours), m_Minutes(minutes), m_Seconds(seconds) {}

    double getTotalSeconds() const;
    // Splits the whole seconds of `total` (fraction dropped) into the four
    // units; each part keeps the sign of the total.
    void setTotalSeconds(double total);
    TimeLengthVO& normalize();
    // " 2d 1:05:07", " 0:00:00".
    std::string toString() const override;

    double m_Days = 0;
    double m_Hours = 0;
    double m_Minutes = 0;
    double m_Seconds = 0;
};

} // namespace engine::vo
