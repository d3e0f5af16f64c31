#pragma once

#include "rt/display/DisplayObject.h"

namespace rt {

// A display object that can be the target of pointer, touch and key events.
// With mouseEnabled false it is never the target itself: the pointer goes
// through its own drawing to whatever lies below (its interactive children
// may still be hit).
class InteractiveObject : public DisplayObject {
public:
    bool mouseEnabled() const { return m_IsMouseEnabled; }
    void setMouseEnabled(bool isEnabled) { m_IsMouseEnabled = isEnabled; }
    bool doubleClickEnabled() const { return m_IsDoubleClickEnabled; }
    void setDoubleClickEnabled(bool isEnabled) { m_IsDoubleClickEnabled = isEnabled; }
    bool tabEnabled() const { return m_IsTabEnabled; }
    void setTabEnabled(bool isEnabled) { m_IsTabEnabled = isEnabled; }
    int tabIndex() const { return m_TabIndex; }
    void setTabIndex(int index) { m_TabIndex = index; }
    // Whether a press on the object gives it the stage's focus (input text fields).
    virtual bool takesFocusOnPress() const { return false; }

    std::string qualifiedClassName() const override;

protected:
    InteractiveObject() = default;
    explicit InteractiveObject(UnnamedTag tag) : DisplayObject(tag) {}

private:
    bool m_IsMouseEnabled = true;
    bool m_IsDoubleClickEnabled = false;
    bool m_IsTabEnabled = false;
    int m_TabIndex = -1;
};

} // namespace rt
