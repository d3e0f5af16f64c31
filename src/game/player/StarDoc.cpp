/*
 * Derives device settings from the manufacturer text, switches the frame rate as the game leaves
 * and regains the foreground, and turns uncaught exceptions into text. detectDevice publishes the
 * device type and lost-context choice globally, while the full-screen choice travels only in the
 * returned struct. Both activation handlers share one helper that finds whichever stage is in use.
 */
#include "game/player/StarDoc.h"

#include "engine/app/Globals.h"
#include "engine/display/Gpu2DUtils.h"
#include "gpu2d/core/Gpu2D.h"
#include "rt/app/Application.h"
#include "rt/events/ErrorEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/StackTrace.h"
#include "rt/lang/TypeName.h"
#include "rt/lang/Value.h"
#include "rt/platform/Capabilities.h"
#include "rt/platform/NativeStage.h"

#include <typeinfo>

namespace game {

namespace {

void setStageFrameRate(double framesPerSecond) {
    const auto* gpu2d = engine::Gpu2DUtils::gpu2d;
    // The application takes the rate whenever the GPU layer or its native stage is missing.
    if (gpu2d && gpu2d->nativeStage())
        gpu2d->nativeStage()->setFrameRate(framesPerSecond);
    else
        rt::Application::instance().setFrameRate(framesPerSecond);
}

} // namespace

StarDoc::DeviceSetup StarDoc::deviceSetup(std::string_view manufacturer) {
    DeviceSetup setup;
    // The match is case-sensitive and iOS is tried first. "Android Linux" gives the Android type
    // and full screen, with handleLostContext left true; text with neither word keeps all three
    // defaults.
    if (manufacturer.find("iOS") != std::string_view::npos) {
        setup.deviceType = Globals::kDeviceTypeiOS;
        setup.handleLostContext = false;
        setup.isFullScreen = true;
    } else if (manufacturer.find("Android") != std::string_view::npos) {
        setup.deviceType = Globals::kDeviceTypeAndroid;
        setup.isFullScreen = true;
    }
    return setup;
}

StarDoc::DeviceSetup StarDoc::detectDevice() {
    const DeviceSetup setup = deviceSetup(rt::Capabilities::manufacturer());
    Globals::s_DeviceType = setup.deviceType;
    ::gpu2d::core::Gpu2D::setHandleLostContext(setup.handleLostContext);
    return setup;
}

void StarDoc::onDeactivateHandler(rt::Event&) {
    engine::Gpu2DUtils::setInBackground(true);
    setStageFrameRate(kBackgroundFrameRate);
}

void StarDoc::onActivateHandler(rt::Event&) {
    engine::Gpu2DUtils::setInBackground(false);
    setStageFrameRate(kForegroundFrameRate);
}

std::string StarDoc::uncaughtErrorText(std::exception_ptr error) {
    // rethrow_exception requires a non-null pointer, so the empty case is answered first.
    if (!error)
        return "{null} null";
    try {
        std::rethrow_exception(error);
    } catch (const rt::Error& thrown) {
        return thrown.message() + "\n" + rt::stackTrace();
    } catch (const rt::Value& thrown) {
        return "{" + rt::getQualifiedClassName(thrown) + "} " + thrown.toString();
    } catch (const rt::ErrorEvent& thrown) {
        return thrown.toString();
    } catch (const std::exception& thrown) {
        // std::exception is polymorphic, so typeid on the reference names the class actually
        // thrown.
        return "{" + rt::demangledTypeName(typeid(thrown)) + "} " + thrown.what();
    } catch (...) {
        return "{unknown} ";
    }
}

std::optional<std::string> StarDoc::onUncaughtError(std::exception_ptr error) {
    if (s_IsUncaughtErrorHandled)
        return std::nullopt;
    // Set before the text is built, so an error raised during that work already counts as a later
    // one.
    s_IsUncaughtErrorHandled = true;
    return uncaughtErrorText(error);
}

} // namespace game
