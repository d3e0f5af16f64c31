#pragma once

#include "rt/lang/Object.h"

#include <memory>
#include <utility>

namespace game::tracked {
class BuildingAppointmentDataVO;
}

namespace game {

// The data object of a "kEventPreCompleteAppointment" CustomEvent: the
// appointment about to complete. Dispatchers pass it as the event's payload
// (it becomes the event's m_Data); the player's statistics listener reads it.
class AppointmentEventData : public rt::Object {
public:
    explicit AppointmentEventData(std::shared_ptr<tracked::BuildingAppointmentDataVO> appointment)
        : m_Appointment(std::move(appointment)) {}

    std::shared_ptr<tracked::BuildingAppointmentDataVO> m_Appointment;
};

} // namespace game
