#include "rt/platform/AppStoreExtension.h"

#include "rt/events/Event.h"
#include "rt/lang/Value.h"
#include "rt/net/URLLoader.h"
#include "rt/net/URLRequest.h"
#include "rt/net/URLVariables.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace rt {

namespace {

std::shared_ptr<AppStoreExtension>& installedAppStoreExtension() {
    static std::shared_ptr<AppStoreExtension> extension = std::make_shared<LinuxAppStoreExtension>();
    return extension;
}

LinuxAppStoreExtension::SessionSource& appStoreSessionSource() {
    static LinuxAppStoreExtension::SessionSource source;
    return source;
}

// The loaders of the purchases; an answered one is dropped at the next
// purchase, never inside its own dispatch.
struct AppStoreLoader {
    std::shared_ptr<URLLoader> loader;
    std::shared_ptr<bool> answered;
};

std::vector<AppStoreLoader>& appStoreLoaders() {
    static std::vector<AppStoreLoader> loaders;
    return loaders;
}

AppStorePurchase appStoreFailed(std::string error) {
    AppStorePurchase result;
    result.status = AppStorePurchase::Status::Failed;
    result.error = std::move(error);
    return result;
}

} // namespace

AppStoreExtension::~AppStoreExtension() = default;

AppStoreExtension& AppStoreExtension::shared() {
    return *installedAppStoreExtension();
}

std::shared_ptr<AppStoreExtension> AppStoreExtension::install(std::shared_ptr<AppStoreExtension> extension) {
    std::shared_ptr<AppStoreExtension> previous = std::move(installedAppStoreExtension());
    installedAppStoreExtension() =
        extension ? std::move(extension) : std::make_shared<LinuxAppStoreExtension>();
    return previous;
}

void LinuxAppStoreExtension::setSessionSource(SessionSource source) {
    appStoreSessionSource() = std::move(source);
}

AppStorePurchase LinuxAppStoreExtension::parseReply(std::string_view body) {
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object())
        return appStoreFailed("malformed reply");
    const auto success = reply.find("success");
    if (success == reply.end() || !success->is_boolean())
        return appStoreFailed("malformed reply");
    if (!success->get<bool>()) {
        const auto error = reply.find("error");
        return appStoreFailed(error != reply.end() && error->is_string() ? error->get<std::string>()
                                                                         : "refused");
    }
    const auto receipt = reply.find("receipt");
    if (receipt == reply.end() || !receipt->is_string() || receipt->get_ref<const std::string&>().empty())
        return appStoreFailed("malformed reply");
    AppStorePurchase result;
    result.status = AppStorePurchase::Status::Ok;
    result.receipt = receipt->get<std::string>();
    return result;
}

void LinuxAppStoreExtension::purchase(std::string_view productId, Callback callback) {
    const auto& source = appStoreSessionSource();
    // Without a session the request goes nowhere and fails on the frame pump.
    const Session session = source ? source() : Session{};
    auto variables = URLVariables::create();
    variables->set("phpSessId", Value(session.phpSessId));
    variables->set("sessionKey", Value(session.sessionKey));
    variables->set("projectId", Value(session.projectId));
    variables->set("productId", Value(std::string(productId)));
    auto request = URLRequest::create(session.baseUrl + std::string(kPurchasePath));
    request->setMethod("POST");
    request->setData(Value(variables));
    auto& loaders = appStoreLoaders();
    std::erase_if(loaders, [](const AppStoreLoader& entry) { return *entry.answered; });
    auto loader = URLLoader::create();
    auto answered = std::make_shared<bool>(false);
    loaders.push_back({loader, answered});
    auto shared = std::make_shared<Callback>(std::move(callback));
    std::weak_ptr<URLLoader> weak = loader;
    auto answer = [weak, answered, shared](bool completed) {
        auto self = weak.lock();
        if (!self || *answered)
            return;
        *answered = true;
        const AppStorePurchase result =
            completed ? parseReply(self->data().toString()) : appStoreFailed("no answer from the store");
        if (*shared)
            (*shared)(result);
    };
    loader->addEventListener("complete", [answer](Event&) { answer(true); });
    loader->addEventListener("ioError", [answer](Event&) { answer(false); });
    loader->addEventListener("securityError", [answer](Event&) { answer(false); });
    loader->load(*request);
}

} // namespace rt
