#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// A badge showing a count from the model (its instance name is the binding
// path); hidden when there is nothing to show unless "overrrider" is true in
// its scope. Its art holds the text field "notificationAmount".
class NotificationAmountElement : public HudElement {
    RT_DECLARE_CLASS(NotificationAmountElement)
public:
    using HudElement::HudElement;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
};

// The same badge on the missions button.
class MissionNotificationAmountElement : public NotificationAmountElement {
    RT_DECLARE_CLASS(MissionNotificationAmountElement)
public:
    using NotificationAmountElement::NotificationAmountElement;
};

// The lock art as a node of the tree: a scope of its own, found by type.
class LockElement : public HudElement {
    RT_DECLARE_CLASS(LockElement)
public:
    using HudElement::HudElement;
};

} // namespace game::hud
