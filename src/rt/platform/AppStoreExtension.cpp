/*
 * Sends purchase and price requests to a game server as form posts and turns the JSON replies into
 * results for callbacks. One replaceable extension is kept for the process, beside a session
 * source that is asked anew for each request. Both kinds of request go through one posting helper,
 * which owns the loader until it has answered and reports either a body or nothing. The replies
 * are checked field by field before a value is taken, so malformed JSON ends as a failed purchase
 * or an empty product list instead of an exception.
 */
#include "rt/platform/AppStoreExtension.h"

#include "rt/events/Event.h"
#include "rt/lang/Value.h"
#include "rt/net/URLLoader.h"
#include "rt/net/URLRequest.h"
#include "rt/net/URLVariables.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace rt {

namespace {

// The default is built on first use. Returning a reference to the pointer lets install() replace
// what it holds.
std::shared_ptr<AppStoreExtension>& installedAppStoreExtension() {
    static std::shared_ptr<AppStoreExtension> extension = std::make_shared<LinuxAppStoreExtension>();
    return extension;
}

// Empty until a source is set, so callers test it before calling it.
LinuxAppStoreExtension::SessionSource& appStoreSessionSource() {
    static LinuxAppStoreExtension::SessionSource source;
    return source;
}

// The loaders of the purchases; an answered one is dropped at the next
// purchase, never inside its own dispatch.
struct AppStoreLoader {
    std::shared_ptr<URLLoader> loader;
    // Shared with the loader's listeners, which set it; the list reads it to tell which entries
    // can go.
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

// Passing null puts a new default in place, so the slot is never left empty. The caller receives
// the former extension, and a reference obtained earlier from shared() stays valid only while
// someone still holds that extension.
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
    // With exceptions turned off, invalid JSON gives a discarded value, which is not an object and
    // fails the next test.
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object())
        return appStoreFailed("malformed reply");
    const auto success = reply.find("success");
    // The type is tested before get<bool>(), which throws on other types; a "success" of 1 or
    // "true" is therefore malformed.
    if (success == reply.end() || !success->is_boolean())
        return appStoreFailed("malformed reply");
    if (!success->get<bool>()) {
        const auto error = reply.find("error");
        // {"success": false, "error": "sold out"} fails with "sold out"; a missing or non-string
        // error gives "refused".
        return appStoreFailed(error != reply.end() && error->is_string() ? error->get<std::string>()
                                                                         : "refused");
    }
    const auto receipt = reply.find("receipt");
    // A success without a receipt text is not passed on as Ok, so an Ok result from here has a
    // non-empty receipt.
    if (receipt == reply.end() || !receipt->is_string() || receipt->get_ref<const std::string&>().empty())
        return appStoreFailed("malformed reply");
    AppStorePurchase result;
    result.status = AppStorePurchase::Status::Ok;
    result.receipt = receipt->get<std::string>();
    return result;
}

namespace {

// Posts the form to the server's path; `answer` gets the reply body, or
// nothing when none came. Each loader lives until its answer.
void appStorePost(std::string_view path, const std::shared_ptr<URLVariables>& variables, const std::string& baseUrl,
                  std::function<void(const std::string* body)> answer) {
    auto request = URLRequest::create(baseUrl + std::string(path));
    request->setMethod("POST");
    request->setData(Value(variables));
    auto& loaders = appStoreLoaders();
    std::erase_if(loaders, [](const AppStoreLoader& entry) { return *entry.answered; });
    auto loader = URLLoader::create();
    auto answered = std::make_shared<bool>(false);
    loaders.push_back({loader, answered});
    // The three listeners each copy the closure below; the shared pointer makes them use one
    // callback object.
    auto shared = std::make_shared<std::function<void(const std::string*)>>(std::move(answer));
    // The loader holds its listeners, so a strong reference in them would form a cycle and keep it
    // alive for good.
    std::weak_ptr<URLLoader> weak = loader;
    auto finish = [weak, answered, shared](bool completed) {
        // Besides testing that the loader exists, this keeps it alive through the callback. The
        // callback may start another post, whose sweep removes this already answered entry from
        // the list.
        auto self = weak.lock();
        if (!self || *answered)
            return;
        *answered = true;
        // The text lives in this local, so the pointer handed on is valid only during the call. An
        // empty reply still arrives as a pointer to "", distinct from the null that means no
        // answer.
        const std::string body = completed ? self->data().toString() : std::string();
        if (*shared)
            (*shared)(completed ? &body : nullptr);
    };
    // The listeners are in place before load(), so an event raised while it starts is not missed.
    loader->addEventListener("complete", [finish](Event&) { finish(true); });
    loader->addEventListener("ioError", [finish](Event&) { finish(false); });
    loader->addEventListener("securityError", [finish](Event&) { finish(false); });
    loader->load(*request);
}

} // namespace

void LinuxAppStoreExtension::purchase(std::string_view productId, Callback callback) {
    const auto& source = appStoreSessionSource();
    // Without a session the request goes nowhere and fails on the frame pump.
    const Session session = source ? source() : Session{};
    auto variables = URLVariables::create();
    variables->set("phpSessId", Value(session.phpSessId));
    variables->set("sessionKey", Value(session.sessionKey));
    variables->set("projectId", Value(session.projectId));
    variables->set("productId", Value(std::string(productId)));
    auto shared = std::make_shared<Callback>(std::move(callback));
    appStorePost(kPurchasePath, variables, session.baseUrl, [shared](const std::string* body) {
        // No answer and an unusable answer stay distinguishable: null gives "no answer from the
        // store", while an empty body goes to parseReply() and gives "malformed reply".
        const AppStorePurchase result = body ? parseReply(*body) : appStoreFailed("no answer from the store");
        if (*shared)
            (*shared)(result);
    });
}

std::vector<AppStoreProduct> LinuxAppStoreExtension::parseProductsReply(std::string_view body,
                                                                        const std::vector<std::string>& asked) {
    std::vector<AppStoreProduct> products;
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object())
        return products;
    const auto success = reply.find("success");
    const auto list = reply.find("products");
    if (success == reply.end() || !success->is_boolean() || !success->get<bool>() || list == reply.end() ||
        !list->is_array())
        return products;
    // One flag per position in `asked`, so that a product repeated in the reply counts once. Asked
    // for a and b, a reply of a, a, c, b gives a and b: the second a is taken and c was not asked
    // for. The results follow the order of the reply.
    std::vector<bool> taken(asked.size(), false);
    for (const nlohmann::json& entry : *list) {
        // At most one answer per product asked: a longer list is not read further.
        if (products.size() == asked.size())
            break;
        if (!entry.is_object())
            continue;
        const auto id = entry.find("productId");
        const auto price = entry.find("price");
        if (id == entry.end() || !id->is_string() || price == entry.end() || !price->is_string())
            continue;
        const std::string& text = price->get_ref<const std::string&>();
        // A price is kept as the server's text, limited only in length; a bad entry is skipped
        // without rejecting the others.
        if (text.empty() || text.size() > kMaxPriceLength)
            continue;
        const auto found = std::find(asked.begin(), asked.end(), id->get_ref<const std::string&>());
        if (found == asked.end() || taken[static_cast<size_t>(found - asked.begin())])
            continue;
        taken[static_cast<size_t>(found - asked.begin())] = true;
        products.push_back({*found, text});
    }
    return products;
}

void LinuxAppStoreExtension::requestProducts(const std::vector<std::string>& productIds,
                                             ProductsCallback callback) {
    const auto& source = appStoreSessionSource();
    const Session session = source ? source() : Session{};
    std::string joined;
    for (const std::string& id : productIds)
        joined += (joined.empty() ? "" : ",") + id;
    auto variables = URLVariables::create();
    variables->set("projectId", Value(session.projectId));
    variables->set("productIds", Value(joined));
    auto shared = std::make_shared<ProductsCallback>(std::move(callback));
    // The ids are captured by copy because the reply is matched against them after this function
    // may have returned and the caller's vector may be gone.
    appStorePost(kProductsPath, variables, session.baseUrl, [shared, productIds](const std::string* body) {
        // A failed request and a reply with no usable product both give an empty list, so the
        // callback cannot tell them apart.
        const std::vector<AppStoreProduct> products =
            body ? parseProductsReply(*body, productIds) : std::vector<AppStoreProduct>{};
        if (*shared)
            (*shared)(products);
    });
}

} // namespace rt
