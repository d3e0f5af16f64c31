#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>

namespace rt {
class Event;
}

namespace game::hud::dialog {

// The opaque notice shown while another player attacks the home world: it
// counts down to the end of the attack once a second and has no button; the
// session's waits close it.
class GettingAttackedDialog : public Dialog {
    RT_DECLARE_CLASS(GettingAttackedDialog)
public:
    GettingAttackedDialog();
    ~GettingAttackedDialog() override;

    // Server time in seconds; the count shows it from the next frame on.
    void updateEndTime(int32_t time) { m_EndTime = time; }
    int32_t endTime() const { return m_EndTime; }
    // The whole seconds shown last (0 until the first change).
    int32_t timeUntilCache() const { return m_TimeUntilCache; }

protected:
    void constructed() override;
    void setDialogFlags() override;
    void cleanupInternal() override;

private:
    void onEnterFrame(rt::Event& event);

    int32_t m_EndTime = 0;
    int32_t m_TimeUntilCache = 0;
    bool m_ListeningToEnterFrame = false;
};

} // namespace game::hud::dialog
