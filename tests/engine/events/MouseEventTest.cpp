/*
 * Checks that the engine's mouse events are thin wrappers which read from and write to a shared
 * native event, and that a button event works without a position of its own.
 */
#include "rt/events/MouseEvent.h"
#include "engine/events/ButtonMouseEvent.h"
#include "engine/events/IgMouseEvent.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MouseEvent, WrapsTheNativeEvent) {
    // Bubbling is switched off on the native event, so the false read below can only have come
    // from there.
    auto native = std::make_shared<rt::MouseEvent>(rt::MouseEvent::kMouseDown, false);
    native->setStagePosition(12, 34);
    engine::IgMouseEvent event(native);
    EXPECT_EQ(event.type(), "mouseDown");
    EXPECT_FALSE(event.bubbles());
    EXPECT_TRUE(event.data().isNull());
    EXPECT_EQ(event.stageX(), 12);
    EXPECT_EQ(event.stageY(), 34);
    EXPECT_EQ(event.nativeEvent(), native);
    EXPECT_EQ(event.id, 0);
}

TEST(MouseEvent, SettersWriteThroughToTheNativeEvent) {
    auto native = std::make_shared<rt::MouseEvent>(rt::MouseEvent::kClick);
    engine::MouseEvent event(native);
    // Only the shift flag may change on the native event; ctrl is read as well to catch a setter
    // that writes the wrong one.
    event.setShiftKey(true);
    EXPECT_TRUE(native->shiftKey());
    EXPECT_FALSE(native->ctrlKey());
    event.setLocalX(5);
    EXPECT_EQ(native->localX(), 5);
}

TEST(MouseEvent, NeedsANativeEvent) {
    EXPECT_THROW(engine::MouseEvent(nullptr), rt::TypeError);
}

TEST(ButtonMouseEvent, BubblesIsNotCancelableAndHasNoLocalPosition) {
    auto button = rt::Object::create();
    engine::ButtonMouseEvent event("click", button);
    EXPECT_TRUE(event.bubbles());
    EXPECT_FALSE(event.cancelable());
    // With no pointer position to report, the local coordinates are NaN and not 0, which would be
    // a valid place.
    EXPECT_TRUE(std::isnan(event.localX()));
    EXPECT_TRUE(std::isnan(event.localY()));
    EXPECT_EQ(event.targetButton(), button);
    // A clone refers to the same button object.
    EXPECT_EQ(std::static_pointer_cast<engine::ButtonMouseEvent>(event.clone())->targetButton(), button);
}

} // namespace
