/*
 * Keeps one replaceable instance of each of the two tutorial service classes and supplies their
 * fallback behaviour. get() hands out the installed object, or a static default while the holder
 * is null, and install() swaps the holder's pointer and returns the old one. The fallbacks draw
 * red markers for the arrows and write log lines where a player, a dialog or a real arrow would be
 * needed.
 */
#include "managers/events/TutorialServices.h"

#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"

#include <string>

namespace managers {

namespace {

constexpr std::string_view kTutorialServicesLog = "TutorialServices";

// A function-local static is built on first use, so an install made during another file's static
// initialisation already finds it ready.
std::shared_ptr<TutorialServices>& installedTutorialServices() {
    static std::shared_ptr<TutorialServices> s_Services;
    return s_Services;
}

std::shared_ptr<TutorialArrowServices>& installedTutorialArrowServices() {
    static std::shared_ptr<TutorialArrowServices> s_Services;
    return s_Services;
}

// A red wedge whose tip is the origin, pointing down, 40 wide and 60 high.
std::shared_ptr<rt::DisplayObject> tutorialMarker(bool withBox) {
    auto sprite = rt::Sprite::create();
    rt::Graphics& g = sprite->graphics();
    g.beginFill(0xFF0000);
    g.moveTo(0, 0);
    g.lineTo(-20, -60);
    g.lineTo(20, -60);
    g.lineTo(0, 0);
    g.endFill();
    if (withBox) {
        g.beginFill(0xFFFFFF);
        // The box spans x -60 to 60 and y -120 to -60, so its lower edge meets the wedge's top and
        // the tip stays at the origin.
        g.drawRect(-60, -120, 120, 60);
        g.endFill();
    }
    return sprite;
}

} // namespace

TutorialServices& TutorialServices::get() {
    // Lives until exit, so progress stored in the default is still there after other services were
    // installed and then replaced by null.
    static TutorialServices s_Default;
    const auto& installed = installedTutorialServices();
    // The reference shares no ownership: after an install it stays valid only while someone holds
    // the replaced pointer.
    return installed ? *installed : s_Default;
}

std::shared_ptr<TutorialServices> TutorialServices::install(std::shared_ptr<TutorialServices> services) {
    auto previous = std::move(installedTutorialServices());
    installedTutorialServices() = std::move(services);
    return previous;
}

TutorialServices::~TutorialServices() = default;

void TutorialServices::returnTutorialStargems() {
    rt::Log::info(kTutorialServicesLog, "TutorialServices: no player to refund the tutorial star gems to");
}

void TutorialServices::tutorialDialog(const std::shared_ptr<vo::TutorialDialogTag>& tag) {
    // A null tag is logged as 0.
    rt::Log::info(kTutorialServicesLog,
                  "TutorialServices: no dialog for tutorial dialog " + std::to_string(tag ? tag->m_Id : 0));
}

TutorialArrowServices& TutorialArrowServices::get() {
    static TutorialArrowServices s_Default;
    const auto& installed = installedTutorialArrowServices();
    return installed ? *installed : s_Default;
}

std::shared_ptr<TutorialArrowServices>
TutorialArrowServices::install(std::shared_ptr<TutorialArrowServices> services) {
    auto previous = std::move(installedTutorialArrowServices());
    installedTutorialArrowServices() = std::move(services);
    return previous;
}

TutorialArrowServices::~TutorialArrowServices() = default;

std::shared_ptr<rt::DisplayObject> TutorialArrowServices::createArrow() {
    return tutorialMarker(false);
}

std::shared_ptr<rt::DisplayObject> TutorialArrowServices::createArrowText() {
    return tutorialMarker(true);
}

void TutorialArrowServices::setDirection(rt::DisplayObject&, std::string_view direction) {
    // The marker itself is left unchanged, so it looks the same for every direction.
    rt::Log::debug(kTutorialServicesLog,
                   "TutorialArrowServices: direction \"" + std::string(direction) + "\"");
}

void TutorialArrowServices::setText(rt::DisplayObject&, std::string_view text) {
    rt::Log::debug(kTutorialServicesLog, "TutorialArrowServices: text \"" + std::string(text) + "\"");
}

} // namespace managers
