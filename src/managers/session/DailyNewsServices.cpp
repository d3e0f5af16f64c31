/*
 * Provides the default text and banner services for the daily news and holds the replaceable
 * instance through which they are reached. Text calls pass straight to LocalizationManager. A
 * banner load turns the several ways in which the clip cache can end a request into a single
 * success or failure callback, using state shared between the handlers.
 */
#include "managers/session/DailyNewsServices.h"

#include "engine/app/LocalizationManager.h"
#include "engine/objects/vo/LoadArgumentsVO.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/lang/Error.h"

#include <utility>

namespace managers {

namespace {

constexpr std::string_view kDailyNewsServicesLog = "DailyNewsServices";

std::shared_ptr<DailyNewsServices>& installedNewsServices() {
    // Starts with a default object, and install() swaps null for a new default, so get() has an
    // object to dereference.
    static std::shared_ptr<DailyNewsServices> s_Services = std::make_shared<DailyNewsServices>();
    return s_Services;
}

} // namespace

DailyNewsServices& DailyNewsServices::get() {
    return *installedNewsServices();
}

std::shared_ptr<DailyNewsServices> DailyNewsServices::install(std::shared_ptr<DailyNewsServices> services) {
    // The old services pass to the caller, who can install them again later. A reference taken
    // from get() before this stays valid only while somebody keeps that old object.
    std::shared_ptr<DailyNewsServices> previous = std::move(installedNewsServices());
    installedNewsServices() = services ? std::move(services) : std::make_shared<DailyNewsServices>();
    return previous;
}

DailyNewsServices::~DailyNewsServices() = default;

void DailyNewsServices::insertTagObject(std::string_view tag, const rt::Value& texts) {
    LocalizationManager::insertTagObject(tag, texts);
}

std::string DailyNewsServices::msg(std::string_view tag) {
    return LocalizationManager::msg(tag);
}

void DailyNewsServices::loadBanner(std::string_view url, BannerLoaded onLoaded, BannerFailed onFailed) {
    // Exactly one of the callbacks, once, whatever the cache reports. The
    // placeholder is kept until then: the cache holds its requests weakly.
    auto isSettled = std::make_shared<bool>(false);
    // A pointer to a pointer, because the handlers are built before the clip exists. They share
    // the outer box, which is filled after load() returns, and can still empty it later.
    auto placeholder = std::make_shared<std::shared_ptr<rt::MovieClip>>();
    auto fail = [isSettled, placeholder, onFailed] {
        placeholder->reset();
        // exchange returns the old value: the first caller gets false and goes on, a later one
        // gets true and stops.
        if (std::exchange(*isSettled, true))
            return;
        onFailed();
    };
    auto args = loader::LoadArgumentsVO::create({}, [fail](rt::Event&) { fail(); },
                                                loader::LoadArgumentsVO::kPriorityLow);
    args->m_OnAssetComplete = [isSettled, placeholder, onLoaded, fail](const rt::ObjectPtr& asset,
                                                                       const std::vector<rt::Value>&) {
        auto banner = std::dynamic_pointer_cast<rt::DisplayObject>(asset);
        if (!banner)
            return fail();
        placeholder->reset();
        if (!std::exchange(*isSettled, true))
            onLoaded(std::move(banner));
    };
    try {
        auto clip = MovieClipAssetManager::load(url, args);
        if (!clip)
            return fail();
        // The handlers may already have run inside load(). Storing the clip then would keep it
        // alive after the point where they release it.
        if (!*isSettled)
            *placeholder = std::move(clip);
    } catch (const rt::Error& error) {
        rt::Log::warning(kDailyNewsServicesLog,
                         "DailyNewsServices: banner " + std::string(url) + " cannot load: " + error.what());
        fail();
    }
}

} // namespace managers
