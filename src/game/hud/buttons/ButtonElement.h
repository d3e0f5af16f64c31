#pragma once

#include "game/hud/HudElement.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {
class ColorMatrixFilter;
class GlowFilter;
class MouseEvent;
} // namespace rt

namespace game::hud {

class ScrollCollection;

// Every pressable thing of the art. The button takes its own pointer events:
// the press on its clip, then the moves and the release on the native stage,
// all at priority 1 so that it runs before the input manager there. An
// accepted press and a release that clicks stop their event, so the world
// behind the HUD never sees them. One press lock of 210 ms is shared by all
// buttons; a held button shrinks; a release within 15 pixels of its bounds
// clicks; a button inside a scroll list lets the list be dragged from it.
class ButtonElement : public HudElement {
    RT_DECLARE_CLASS(ButtonElement)
public:
    // Called with an engine::ButtonMouseEvent for a click, a plain mouse event from trigger().
    using ClickFunction = std::function<void(rt::MouseEvent&)>;

    static const std::shared_ptr<rt::ColorMatrixFilter>& s_DesaturateFilter();

    // The display object must be a sprite (rt::TypeError otherwise).
    ButtonElement(DisplayPtr display, HudElement* parent);
    ~ButtonElement() override;

    void setEnabled(bool enabled);
    virtual void enable();
    virtual void disable();
    // The grey look on (select) or off (deselect).
    virtual void select();
    virtual void deselect();
    virtual void setHighlit(bool on);
    virtual void setScaleWithClick(bool on);

    void addClickFunction(ClickFunction function);
    const ClickFunction& getClickFunction() const { return m_ClickFunction; }
    void removeClickFunction();
    // The button calls `function` from now on; null takes the click away and greys the button out.
    void replaceClickFunction(ClickFunction function);
    // Calls the click function at once; one must be set (rt::Error otherwise).
    void trigger();
    void surpressMouseEffect(bool on) { m_SurpressEffect = on; }
    void setMouseUpSound(int32_t soundId) { m_MouseUpSoundId = soundId; }
    int32_t getButtonSoundId() const { return m_MouseUpSoundId; }
    // The display's bounds on the native stage.
    rt::Rectangle getButtonHitArea() const;
    // The stage box of the display's shown drawing: its hidden parts left out.
    rt::Rectangle getShownArea() const;
    // Developer aid: a magenta outline 15 pixels around the display.
    void showButtonHitArea();
    // Developer aid: from now on each press first maps the pressable area around the button.
    void setTestingPress() { m_TestingPress = true; }
    // Presses the topmost interactive object under the stage point.
    void simulateClick(double x, double y);

    // What a player's tap at the centre of the button's shown drawing meets.
    enum class PlayerPress { Pressed, Hidden, Disabled, Covered, NotClicked };
    // "pressed", "hidden", "disabled", "covered", "not clicked".
    static const char* playerPressWord(PlayerPress press);
    // Taps the button as a player would, through the input manager: a
    // hidden (off the stage or not visible), disabled or covered button
    // (another object takes a press at its centre) is not tapped at all;
    // NotClicked when the tap reached the stage but no click came of it (an
    // input block, the shared press lock).
    PlayerPress pressAsPlayer();
    // Pressed when a tap at the button's centre would reach it, else why not;
    // nothing is tapped.
    PlayerPress playerReach() const;
    // Clicks delivered to the click function so far.
    int32_t clickCount() const { return m_ClickCount; }

    bool isButtonDown() const { return m_ButtonDown; }
    // The shared press lock's time (tests).
    static void resetClickLock();
    // Tools watch the release sounds played (null: none).
    static void setReleaseSoundObserver(std::function<void(int32_t soundId)> observer);

    bool m_ScaleWithClick = true;
    double m_BaseScaleX = 1;
    double m_BaseScaleY = 1;
    double m_DeltaPositionX = 0;
    double m_DeltaPositionY = 0;
    bool m_ButtonEnabled = true;
    bool m_ButtonSelected = true;
    bool m_SurpressEffect = false;
    int32_t m_MouseUpSoundId = -1;

protected:
    void constructed() override;
    void cleanupInternal() override;
    virtual void onMouseUpEffect();

    // The list the button sits in, or null; the list may be gone once a click
    // function ran (it may close what holds the list).
    std::shared_ptr<ScrollCollection> parentScrollCollection() const { return m_ParentScrollCollection.lock(); }

    bool m_StopEventPropagation = true;
    bool m_ButtonDown = false;
    std::weak_ptr<ScrollCollection> m_ParentScrollCollection;

private:
    void init();
    void onMouseDown(rt::Event& event);
    void onMouseUp(rt::Event& event);
    void onMouseMove(rt::Event& event);
    void scaleButtonDown();
    void scaleButtonRestore();
    // Runs the click function with the button and every element above it held:
    // a function that closes its dialog or list may still use them until it returns.
    void callClickFunction(rt::MouseEvent& event);
    // Returns true when the press belongs to a running sweep.
    bool testingButtonPress();

    ClickFunction m_ClickFunction;
    int32_t m_ClickCount = 0;
    bool m_HasInitialHitArea = false;
    rt::Rectangle m_InitialHitArea;
    bool m_SoWeDontGoInfinite = false;
    bool m_TestingPress = false;
    std::string m_TestingString;
    int32_t m_TestingInt = 0;
};

} // namespace game::hud
