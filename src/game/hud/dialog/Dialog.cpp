/*
 * Takes a dialog from its art to its close: measures it, puts a backdrop behind it, scales and
 * centres it, and blocks world input while it is open. The steps in initVariablesInternal share
 * the dialog size and the backdrop and depend on their order. The backdrop is a child of the art
 * and inherits its scale and position, so the sizing and placing steps undo both for it. close()
 * hands back what constructed() took, tells the listeners and then cleans up; the destructor
 * covers a dialog dropped without it.
 */
#include "game/hud/dialog/Dialog.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Error.h"
#include "rt/net/URLRequest.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/UrlOpener.h"

#include <cmath>
#include <limits>

namespace game::hud::dialog {

namespace {

constexpr const char* kDialogLog = "Dialog";
constexpr std::string_view kCloseDialogTarget = "close dialog";

double stageWidth() {
    return Globals::nativeStage ? Globals::nativeStage->stageWidth() : 1024;
}

double stageHeight() {
    return Globals::nativeStage ? Globals::nativeStage->stageHeight() : 768;
}

// A NaN scale would spread into the sizes and positions, and would slip past the test for 1 in
// constrainToStageSize.
double globalScale() {
    return std::isnan(Globals::s_GlobalScale) ? 1.0 : Globals::s_GlobalScale;
}

} // namespace

RT_DEFINE_CLASS(ModalSize, "com.vexmoor.game.hud.dialog", HudElement, [](rt::ClassBuilder<ModalSize>&) {})
RT_DEFINE_CLASS(Dialog, "com.vexmoor.game.hud.dialog", HudElement, [](rt::ClassBuilder<Dialog>&) {})

// ---- ModalSize -----------------------------------------------------------------------------------

ModalSize::ModalSize(DisplayPtr display, HudElement* parent)
    : HudElement(display, parent), m_Width(std::numeric_limits<double>::quiet_NaN()),
      m_Height(std::numeric_limits<double>::quiet_NaN()) {
    m_Width = m_Display->width();
    m_Height = m_Display->height();
    // Emptied before the walk: the marker draws nothing and takes no touches.
    if (auto* container = getDisplayAsContainer())
        container->removeChildren();
}

void ModalSize::setScale(double sx, double sy) {
    m_Width *= sx;
    m_Height *= sy;
}

// ---- Dialog --------------------------------------------------------------------------------------

HudElement::DisplayPtr Dialog::createArt(std::string_view symbol) {
    if (auto instance = art::ArtLibrary::create(symbol))
        return instance;
    rt::Log::error(kDialogLog, "Dialog: no art symbol " + std::string(symbol) + "; the dialog shows nothing");
    auto empty = rt::Sprite::create();
    return empty;
}

Dialog::Dialog(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {
    m_HasBackdropClose = false;
}

Dialog::~Dialog() {
    // Dropped without close: the world must not stay blocked.
    // (After an input manager reset there is nothing left to give back.)
    if (m_InputManagerNativeReset && managers::InputManager::nativeStageResetCount() > 0)
        managers::InputManager::removeNativeStageReset();
    m_InputManagerNativeReset = false;
    if (m_InputBlocked && m_InputBlockToken)
        managers::InputManager::unblockAllGpu2DInput(m_InputBlockToken);
}

void Dialog::constructed() {
    HudElement::constructed();
    HudElement::addEventListener(kEventTypeChildClose, rt::bind(this, &Dialog::onChildClose));
    HudElement::addEventListener(managers::DialogManager::kEventTypeDialogGainedActive,
                                 rt::bind(this, &Dialog::onGainedActiveEvent));
    HudElement::addEventListener(managers::DialogManager::kEventTypeDialogLostActive,
                                 rt::bind(this, &Dialog::onLostActiveEvent));
    // The pointer identifies the block, and the int it points to is not read here. The same token
    // has to go back to unblockAllGpu2DInput.
    m_InputBlockToken = std::make_shared<const int>(0);
    managers::InputManager::blockAllGpu2DInput(m_InputBlockToken);
    m_InputBlocked = true;
    // Virtual, so it is called here and not in the constructor, where a subclass's override would
    // not be reached yet.
    setDialogFlags();
    m_InputManagerNativeReset = managers::InputManager::installNativeStageReset();
}

// The size is taken before the backdrop exists, scaling then measures again, and centring comes
// after that because it uses the final size.
void Dialog::initVariablesInternal() {
    setSize();
    createBackdrop();
    constrainToStageSize();
    initClose();
    positionDisplay();
    HudElement::initVariablesInternal();
}

void Dialog::setSize() {
    if (auto marker = getChildElement<ModalSize>()) {
        m_DialogWidth = marker->m_Width;
        m_DialogHeight = marker->m_Height;
        return;
    }
    // The art alone: the stage-sized backdrop would push a scaled dialog
    // into the corner.
    auto* container = getDisplayAsContainer();
    // On the first call there is no backdrop yet. On the call from constrainToStageSize it is
    // taken out for the measuring and then put back at index 0, behind the art.
    const bool holdsBackdrop = m_Backdrop && container && m_Backdrop->parent() == container;
    if (holdsBackdrop)
        container->removeChild(m_Backdrop.get());
    m_DialogWidth = m_Display->width();
    m_DialogHeight = m_Display->height();
    if (holdsBackdrop)
        container->addChildAt(m_Backdrop, 0);
}

void Dialog::createBackdrop() {
    m_Backdrop = rt::Sprite::create();
    m_Backdrop->graphics().beginFill(0x000000, m_BackdropAlpha);
    m_Backdrop->graphics().drawRect(0, 0, stageWidth(), stageHeight());
    m_Backdrop->graphics().endFill();
    // Read once, here: a subclass has to set the flag before the life cycle runs, and a later
    // change adds no listener.
    if (m_HasBackdropClose) {
        m_Backdrop->addEventListener(rt::MouseEvent::kClick, rt::bind(this, &Dialog::closeActiveDialog));
        m_BackdropListening = true;
    }
    if (auto* container = getDisplayAsContainer())
        container->addChildAt(m_Backdrop, 0);
    else
        rt::Log::error(kDialogLog, "Dialog: the art of " + elementClassName() + " holds no backdrop");
}

void Dialog::constrainToStageSize() {
    const double s = globalScale();
    if (s == 1)
        return;
    m_Display->setScaleX(m_Display->scaleX() * s);
    m_Display->setScaleY(m_Display->scaleY() * s);
    if (auto marker = getChildElement<ModalSize>())
        marker->setScale(s, s);
    setSize();
    if (m_Backdrop) {
        // Divided by the scale because the backdrop is scaled along with the art. On a 1024 wide
        // stage at scale 1.5 it is 1026 / 1.5 = 684 wide in the art's own units and 1026 on the
        // stage, 2 more than the stage itself.
        m_Backdrop->setWidth((stageWidth() + 2) / s);
        m_Backdrop->setHeight((stageHeight() + 2) / s);
    }
}

void Dialog::positionDisplay() {
    if (m_DialogWidth == 0 || m_DialogHeight == 0)
        return;
    // A 600 by 450 dialog on a 1024 by 768 stage lands at 212, 159. One 1200 wide would start at
    // -88 and is moved to 0, so that its left edge stays in view.
    double x = stageWidth() * 0.5 - m_DialogWidth * 0.5;
    double y = stageHeight() * 0.5 - m_DialogHeight * 0.5;
    m_Display->setX(x);
    m_Display->setY(y);
    if (m_Display->x() < 0)
        m_Display->setX(0);
    if (m_Display->y() < 0)
        m_Display->setY(0);
    if (m_Backdrop) {
        const double s = globalScale();
        // Read after the clamping, so the offset matches the final place. At x 212 and scale 1.5
        // it is about -141.3, which the scale turns into -212, back at the stage's left edge.
        m_Backdrop->setX(-m_Display->x() / s);
        m_Backdrop->setY(-m_Display->y() / s);
    }
}

HudElement::ElementPtr Dialog::getChildElementByDisplayType(std::string_view symbol) const {
    for (const auto& child : m_Children) {
        if (child->getDisplay() && child->getDisplay()->qualifiedClassName() == symbol)
            return child;
    }
    return nullptr;
}

std::shared_ptr<ButtonElement> Dialog::findButton(std::string_view symbol) const {
    return std::dynamic_pointer_cast<ButtonElement>(getChildElementByDisplayType(symbol));
}

void Dialog::initClose() {
    initCloseWith("CancelButtonMC");
}

void Dialog::initCloseWith(std::string_view symbol) {
    // Without this symbol the dialog just has no close button; the base back key handler still
    // works, as it calls onCloseClick directly.
    m_CloseButton = findButton(symbol);
    if (m_CloseButton) {
        m_CloseButton->addClickFunction([this](rt::MouseEvent& event) { onCloseClick(event); });
        HudServices::get().addTutorialTarget(kCloseDialogTarget, m_CloseButton->getDisplay());
    }
}

void Dialog::onCloseClick(rt::MouseEvent&) {
    close();
}

void Dialog::openWebPage(const std::string& address) {
    std::string url = address;
    // "name:" before any "/" is a scheme; navigateToURL refuses all but http and https.
    const size_t colon = address.find(':');
    // find gives npos, the largest value, when there is no "/", so "name:x" counts as having a
    // scheme. In "help/a:b" the slash at 4 comes before the colon at 6, and the address is taken
    // as relative.
    const bool hasScheme = colon != std::string::npos && address.find('/') > colon;
    if (!hasScheme) {
        if (Globals::SERVER_DEV_CDNS.empty())
            throw rt::Error("no content-delivery base for " + address);
        std::string_view relative = address;
        while (!relative.empty() && relative.front() == '/')
            relative.remove_prefix(1);
        // Leading slashes are gone and none is added, so the base has to end with its own
        // separator.
        url = Globals::SERVER_DEV_CDNS.front() + std::string(relative);
    }
    rt::navigateToURL(rt::URLRequest(url));
}

void Dialog::withBackKeyEvent(const std::function<void(rt::MouseEvent&)>& handler) {
    // NaN stands for the missing pointer position. The event lives on the stack, so a handler must
    // not keep a reference to it.
    rt::MouseEvent event(rt::MouseEvent::kMouseUp, true, false, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::quiet_NaN());
    handler(event);
}

void Dialog::onAndroidBackButton() {
    withBackKeyEvent([this](rt::MouseEvent& event) { onCloseClick(event); });
}

void Dialog::onChildClose(rt::Event&) {
    // A dialog that is not the active one ignores the event and stays open.
    if (isActive())
        close();
}

void Dialog::onGainedActiveEvent(rt::Event&) {
    onGainedActive();
}

void Dialog::onLostActiveEvent(rt::Event&) {
    onLostActive();
}

void Dialog::closeActiveDialog(rt::Event&) {
    // Closes whichever dialog the manager holds active, which need not be the one whose backdrop
    // was clicked.
    managers::DialogManager::closeActive();
}

rt::Value Dialog::closeEventData() const {
    return rt::Value::null();
}

bool Dialog::isActive() const {
    return managers::DialogManager::isActive(this);
}

void Dialog::close() {
    // Once only: a second close, or a callback closing its own dialog from
    // inside close, does nothing.
    if (m_Closed)
        return;
    // Set before the calls below, which can lead back here through a listener.
    m_Closed = true;
    // The manager lets go during the close event; this object must outlive it.
    auto keepAlive = weak_from_this().lock();
    if (m_InputManagerNativeReset)
        m_InputManagerNativeReset = managers::InputManager::removeNativeStageReset();
    if (m_InputBlocked) {
        m_InputBlocked = false;
        managers::InputManager::unblockAllGpu2DInput(m_InputBlockToken);
    }
    // closeEventData runs before cleanup(), so an override can still read the dialog's state.
    HudEvent closing(std::string(kEventTypeClose), closeEventData(), false, false);
    dispatchEvent(closing);
    cleanup();
}

void Dialog::cleanupInternal() {
    if (m_CloseButton) {
        m_CloseButton->removeClickFunction();
        HudServices::get().removeTutorialTarget(kCloseDialogTarget, m_CloseButton->getDisplay());
    }
    if (m_BackdropListening && m_Backdrop) {
        m_Backdrop->removeEventListener(rt::MouseEvent::kClick, rt::bind(this, &Dialog::closeActiveDialog));
        m_BackdropListening = false;
    }
    HudElement::removeEventListener(kEventTypeChildClose, rt::bind(this, &Dialog::onChildClose));
    HudElement::removeEventListener(managers::DialogManager::kEventTypeDialogGainedActive,
                                    rt::bind(this, &Dialog::onGainedActiveEvent));
    HudElement::removeEventListener(managers::DialogManager::kEventTypeDialogLostActive,
                                    rt::bind(this, &Dialog::onLostActiveEvent));
    HudElement::cleanupInternal();
}

} // namespace game::hud::dialog
