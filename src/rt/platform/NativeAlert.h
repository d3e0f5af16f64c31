#pragma once

#include "rt/app/ScopedHook.h"
#include "rt/events/ScopedListener.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class NativeStage;
class Sprite;

// The platform's alert dialog: a title, a message and one button. Pressing
// the button closes the alert and calls its handler on the main thread.
// Alerts shown while one is open wait their turn and open in order.
//
// The installed alert (the headless one until install is called) is the one
// the game uses.
class NativeAlert {
public:
    using Pressed = std::function<void()>;

    static NativeAlert& shared();
    // Installs an alert (null: back to a headless one) and returns the one it replaces.
    static std::shared_ptr<NativeAlert> install(std::shared_ptr<NativeAlert> alert);

    virtual ~NativeAlert();

    virtual void show(std::string_view title, std::string_view message, std::string_view buttonLabel,
                      Pressed onPressed) = 0;
};

// Without a screen nobody can press a button: the alert is logged
// ("alert: <title>: <message>") and pressed "alertAutoAnswerMs" (500) later
// on the runtime clock, in a frame of the application.
class HeadlessNativeAlert final : public NativeAlert {
public:
    void show(std::string_view title, std::string_view message, std::string_view buttonLabel,
              Pressed onPressed) override;
};

// A modal over the native display list: a dimmed stage, a panel with the
// title, the message and the button. The button answers a click, and Enter
// presses it too. Nothing under the modal takes the pointer while it is up.
class WindowNativeAlert final : public NativeAlert {
public:
    explicit WindowNativeAlert(std::shared_ptr<NativeStage> stage);
    ~WindowNativeAlert() override;

    void show(std::string_view title, std::string_view message, std::string_view buttonLabel,
              Pressed onPressed) override;

    // The alert on screen, if any (tests).
    bool isOpen() const { return m_Modal != nullptr; }
    std::size_t waitingCount() const { return m_Waiting.size(); }
    // The button of the open alert (tests press it like the user would).
    Sprite* button() const { return m_Button.get(); }

private:
    struct Alert {
        std::string title;
        std::string message;
        std::string buttonLabel;
        Pressed onPressed;
    };

    void openNext();
    void press();

    std::weak_ptr<NativeStage> m_Stage;
    std::deque<Alert> m_Waiting;
    Pressed m_OnPressed;
    std::shared_ptr<Sprite> m_Modal;
    std::shared_ptr<Sprite> m_Button;
    ScopedListener m_ClickListener;
    ScopedListener m_KeyListener;
};

// Keeps every alert shown; tests press them.
class RecordingNativeAlert final : public NativeAlert {
public:
    struct Shown {
        std::string title;
        std::string message;
        std::string buttonLabel;
        Pressed onPressed;
        bool isPressed = false;
    };

    void show(std::string_view title, std::string_view message, std::string_view buttonLabel,
              Pressed onPressed) override;

    const std::vector<Shown>& alerts() const { return m_Alerts; }
    // Presses the alert's button once; false when there is no such alert or it was pressed.
    bool press(std::size_t index);

private:
    std::vector<Shown> m_Alerts;
};

} // namespace rt
