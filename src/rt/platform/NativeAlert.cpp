/*
 * Shows one-button alerts through whichever implementation sits in a single process-wide slot: one
 * answers by itself after a delay, one builds a modal on the stage, and one records what it was
 * given. The modal form keeps a queue: show() appends, openNext() takes the front entry and builds
 * its sprites, and press() takes them down, opens the next alert and then calls the handler. A set
 * m_Modal is what marks an alert as open, and both listeners lead to press().
 */
#include "rt/platform/NativeAlert.h"

#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/events/MouseEvent.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFieldAutoSize.h"
#include "rt/text/TextFormat.h"

#include <algorithm>
#include <utility>

namespace rt {

namespace {

constexpr std::string_view kNativeAlertLog = "NativeAlert";
constexpr uint32_t kEnterKeyCode = 13;
constexpr double kPanelWidth = 420;
constexpr double kPadding = 20;
constexpr double kButtonWidth = 120;
constexpr double kButtonHeight = 36;

// The slot is built on first use and starts headless; install() refills it even for null, because
// shared() dereferences it unchecked.
std::shared_ptr<NativeAlert>& installedAlert() {
    static std::shared_ptr<NativeAlert> s_Alert = std::make_shared<HeadlessNativeAlert>();
    return s_Alert;
}

std::shared_ptr<TextField> alertText(std::string_view text, double size, bool isBold, double width) {
    auto field = TextField::create();
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setWordWrap(true);
    field->setMultiline(true);
    field->setWidth(width);
    field->setAutoSize(TextFieldAutoSize::kCenter);
    TextFormat format;
    format.size = size;
    format.bold = isBold;
    format.color = 0x1E2838u;
    format.align = std::string("center");
    field->setDefaultTextFormat(format);
    field->setText(text);
    return field;
}

} // namespace

// The reference does not own the alert: it lasts only while the slot or a caller's shared_ptr
// holds it.
NativeAlert& NativeAlert::shared() {
    return *installedAlert();
}

std::shared_ptr<NativeAlert> NativeAlert::install(std::shared_ptr<NativeAlert> alert) {
    std::shared_ptr<NativeAlert> previous = std::move(installedAlert());
    installedAlert() = alert ? std::move(alert) : std::make_shared<HeadlessNativeAlert>();
    return previous;
}

NativeAlert::~NativeAlert() = default;

// ---- headless -------------------------------------------------------------------------------

void HeadlessNativeAlert::show(std::string_view title, std::string_view message, std::string_view,
                               Pressed onPressed) {
    Log::warning(kNativeAlertLog, "alert: " + std::string(title) + ": " + std::string(message));
    const double delay = std::max(0, Config::instance().getInt("alertAutoAnswerMs"));
    // The lambda owns the handler and holds nothing of this object, so the answer does not depend
    // on this alert staying installed.
    Application::instance().callLater(delay, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
}

// ---- window ---------------------------------------------------------------------------------

WindowNativeAlert::WindowNativeAlert(std::shared_ptr<NativeStage> stage) : m_Stage(std::move(stage)) {}

WindowNativeAlert::~WindowNativeAlert() {
    // The display list shares ownership of the modal, so it has to be taken out here. Handlers of
    // open and waiting alerts are dropped uncalled.
    if (m_Modal && m_Modal->parent())
        m_Modal->parent()->removeChild(m_Modal.get());
}

void WindowNativeAlert::show(std::string_view title, std::string_view message, std::string_view buttonLabel,
                             Pressed onPressed) {
    m_Waiting.push_back(
        {std::string(title), std::string(message), std::string(buttonLabel), std::move(onPressed)});
    if (!m_Modal)
        openNext();
}

void WindowNativeAlert::openNext() {
    const auto stage = m_Stage.lock();
    // With the stage gone the alerts stay queued and no handler runs.
    if (!stage || m_Waiting.empty())
        return;
    Alert alert = std::move(m_Waiting.front());
    m_Waiting.pop_front();
    m_OnPressed = std::move(alert.onPressed);

    const double stageWidth = stage->stageWidth();
    const double stageHeight = stage->stageHeight();
    const double textWidth = kPanelWidth - 2 * kPadding;
    auto titleText = alertText(alert.title, 20, true, textWidth);
    auto messageText = alertText(alert.message, 15, false, textWidth);
    const double titleHeight = alert.title.empty() ? 0 : titleText->height() + kPadding / 2;
    // Without a title, a message 40 high gives 20 + 0 + 40 + 20 + 36 + 20 = 136; a title adds its
    // own height and 10.
    const double panelHeight = kPadding + titleHeight + messageText->height() + kPadding + kButtonHeight + kPadding;
    // Centred, but never at a negative position: a stage 800 wide gives 190, one 300 wide gives 0.
    const double panelX = std::max(0.0, (stageWidth - kPanelWidth) / 2);
    const double panelY = std::max(0.0, (stageHeight - panelHeight) / 2);

    // The dimmed backdrop takes every pointer event, so nothing beneath answers.
    m_Modal = Sprite::create();
    m_Modal->graphics().beginFill(0x000000, 0.5);
    m_Modal->graphics().drawRect(0, 0, stageWidth, stageHeight);
    m_Modal->graphics().endFill();
    m_Modal->graphics().beginFill(0xF2F2F2);
    m_Modal->graphics().drawRoundRect(panelX, panelY, kPanelWidth, panelHeight, 16, 16);
    m_Modal->graphics().endFill();

    double y = panelY + kPadding;
    if (!alert.title.empty()) {
        titleText->setX(panelX + kPadding);
        titleText->setY(y);
        m_Modal->addChild(titleText);
        y += titleHeight;
    }
    messageText->setX(panelX + kPadding);
    messageText->setY(y);
    m_Modal->addChild(messageText);
    y += messageText->height() + kPadding;

    m_Button = Sprite::create();
    m_Button->setButtonMode(true);
    // The label must not become the click's target, since the listener sits on the button.
    m_Button->setMouseChildren(false);
    m_Button->graphics().beginFill(0x2F6FD0);
    m_Button->graphics().drawRoundRect(0, 0, kButtonWidth, kButtonHeight, 10, 10);
    m_Button->graphics().endFill();
    auto label = alertText(alert.buttonLabel.empty() ? "OK" : alert.buttonLabel, 16, true, kButtonWidth);
    // alertText gives every field a dark colour, so the label is recoloured to stand out on the
    // blue button.
    TextFormat labelFormat = label->defaultTextFormat();
    labelFormat.color = 0xFFFFFFu;
    label->setTextFormat(labelFormat);
    label->setY(std::max(0.0, (kButtonHeight - label->height()) / 2));
    m_Button->addChild(label);
    m_Button->setX(panelX + (kPanelWidth - kButtonWidth) / 2);
    m_Button->setY(y);
    m_Modal->addChild(m_Button);

    stage->addChild(m_Modal);
    m_ClickListener = ScopedListener(*m_Button, MouseEvent::kClick, [this](Event&) { press(); });
    // Keys go to the stage when nothing has the focus, so Enter is listened for there and not on
    // the button.
    m_KeyListener = ScopedListener(*stage, KeyboardEvent::kKeyDown, [this](Event& event) {
        if (static_cast<KeyboardEvent&>(event).keyCode() == kEnterKeyCode)
            press();
    });
}

void WindowNativeAlert::press() {
    if (!m_Modal)
        return;
    m_ClickListener.reset();
    m_KeyListener.reset();
    if (m_Modal->parent())
        m_Modal->parent()->removeChild(m_Modal.get());
    m_Modal.reset();
    m_Button.reset();
    // openNext() stores the next alert's handler in m_OnPressed, so this one moves to a local
    // first; otherwise closing one alert would call the handler of the one after it.
    Pressed onPressed = std::move(m_OnPressed);
    m_OnPressed = nullptr;
    // The next alert opens first: a handler that shows another alert queues it behind.
    openNext();
    // Runs once the members are settled: with nothing waiting, a show() inside the handler opens
    // its alert at once.
    if (onPressed)
        onPressed();
}

// ---- recording ------------------------------------------------------------------------------

void RecordingNativeAlert::show(std::string_view title, std::string_view message, std::string_view buttonLabel,
                                Pressed onPressed) {
    // Entries are never removed, so an index stays valid for press().
    m_Alerts.push_back(
        {std::string(title), std::string(message), std::string(buttonLabel), std::move(onPressed), false});
}

bool RecordingNativeAlert::press(std::size_t index) {
    if (index >= m_Alerts.size() || m_Alerts[index].isPressed)
        return false;
    // Set before the call, so a handler that presses the same index again gets false instead of
    // recursing.
    m_Alerts[index].isPressed = true;
    // A copy: the handler may show another alert, which can move the list.
    Pressed onPressed = m_Alerts[index].onPressed;
    if (onPressed)
        onPressed();
    return true;
}

} // namespace rt
