/*
 * Provides the news services through one replaceable instance: get returns the installed one, and
 * the default methods forward texts to LocalizationManager and refuse banners.
 */
#include "managers/DailyNewsServices.h"

#include "managers/LocalizationManager.h"
#include "rt/app/Log.h"

namespace managers {

namespace {

constexpr std::string_view kDailyNewsServicesLog = "DailyNewsServices";

std::shared_ptr<DailyNewsServices>& installedNewsServices() {
    static std::shared_ptr<DailyNewsServices> s_Services = std::make_shared<DailyNewsServices>();
    return s_Services;
}

} // namespace

DailyNewsServices& DailyNewsServices::get() {
    return *installedNewsServices();
}

std::shared_ptr<DailyNewsServices> DailyNewsServices::install(std::shared_ptr<DailyNewsServices> services) {
    std::shared_ptr<DailyNewsServices> previous = std::move(installedNewsServices());
    // Null installs a fresh default instead of clearing the slot, because get dereferences it
    // without a test.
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

// Fails each request: onFailed runs before this call returns, so the caller must be ready for it
// by then. The loaded callback is not used.
void DailyNewsServices::loadBanner(std::string_view url, BannerLoaded, BannerFailed onFailed) {
    rt::Log::info(kDailyNewsServicesLog, "DailyNewsServices: no image cache to load banner " + std::string(url));
    onFailed();
}

} // namespace managers
