/*
 * Sends HTTP requests and routes each reply to the callbacks filed for it. urlReqEx files a record
 * under the loader's address, attaches listeners for completion and both kinds of failure, and
 * starts the load. All three events end in finish, which takes the record out, runs one callback
 * and closes the loader. cancel and reset remove records too, but run no callback. A loader counts
 * as pending exactly as long as its record is in s_Callbacks.
 */
#include "managers/assets/LoadManager.h"

#include "engine/util/MathUtils.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/net/URLLoader.h"
#include "rt/net/URLRequest.h"
#include "rt/net/URLVariables.h"

#include <cmath>
#include <exception>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kLoadManagerLog = "LoadManager";
// Added to every GET so that no cache between us and the server answers it.
constexpr const char* kAntiCacheVariable = "anti_cach_hash_string";

// Array elements take their index as name, so a two-element array becomes "0" and "1". The dynamic
// members are copied as well, for arrays and plain objects alike.
void copyVariables(const rt::Object& source, rt::URLVariables& target) {
    if (const auto* array = dynamic_cast<const rt::Array*>(&source)) {
        array->forEachElement(
            [&](uint32_t index, const rt::Value& value) { target.set(std::to_string(index), value); });
    }
    for (const auto& [name, value] : source.dynamicMembers())
        target.set(name, value);
}

} // namespace

// ---- requests -----------------------------------------------------------------------------

std::shared_ptr<rt::URLLoader> LoadManager::urlReqEx(std::string_view url, Handler onComplete,
                                                     const Options& options) {
    auto variables = rt::URLVariables::create();
    if (options.method == kGet) {
        // Gives a whole number from 1 up: a random() of 0.25 becomes 25000 + 1 = 25001.
        const double draw = std::floor(engine::MathUtils::random() * 100000) + 1;
        variables->set(kAntiCacheVariable, rt::num::toString(draw));
    }
    // Copied after the anti-cache variable, so a caller's variable of the same name is written
    // last.
    if (options.vars)
        copyVariables(*options.vars, *variables);

    rt::URLRequest request{std::string(url)};
    request.setMethod(options.method);
    request.setData(variables);
    request.setCacheResponse(options.cache);
    request.setUseCache(options.cache);
    if (options.timeout != 0)
        request.setIdleTimeout(options.timeout);

    auto loader = rt::URLLoader::create();
    // Filed before load() so that an event finds its record however early it comes. The record's
    // shared pointer also keeps the address, which is the map key, from being reused while the
    // request is pending.
    s_Callbacks[loader.get()] = CallbackObject{std::move(onComplete), options.onFault, loader};
    loader->setDataFormat(rt::URLLoader::kText);
    loader->addEventListener(rt::Event::kComplete, Handler(&urlReqSuccessHandlerEvent));
    loader->addEventListener(rt::Event::kIoError, Handler(&urlReqErrorHandlerEvent));
    // A transfer the runtime refuses (a mistyped scheme in the server URL)
    // fails like a lost connection: unheard, its request would stay pending.
    loader->addEventListener(rt::Event::kSecurityError, Handler(&urlReqErrorHandlerEvent));
    loader->load(request);
    return loader;
}

std::shared_ptr<rt::URLLoader> LoadManager::urlReq(std::string_view url, Handler onComplete,
                                                   rt::ObjectPtr vars, std::string_view method,
                                                   Handler onFault) {
    Options options;
    options.vars = std::move(vars);
    options.method = std::string(method);
    options.onFault = std::move(onFault);
    return urlReqEx(url, std::move(onComplete), options);
}

// The pointer is only looked up, not dereferenced, so a loader that has already finished just
// yields false.
bool LoadManager::cancel(const rt::URLLoader* loader) {
    auto found = s_Callbacks.find(loader);
    if (found == s_Callbacks.end())
        return false;
    // Erasing the record may drop the last reference, and the loader is still needed for the two
    // calls after it.
    std::shared_ptr<rt::URLLoader> keepAlive = std::move(found->second.m_Loader);
    s_Callbacks.erase(found);
    // Listeners go before close(), so nothing that close() sends can reach finish.
    removeListeners(*keepAlive);
    keepAlive->close();
    return true;
}

void LoadManager::reset() {
    // Emptying the map first means the loop walks a private copy, whatever close() sets off.
    auto pending = std::exchange(s_Callbacks, {});
    for (auto& [key, callbacks] : pending) {
        removeListeners(*callbacks.m_Loader);
        callbacks.m_Loader->close();
    }
}

// ---- completion -----------------------------------------------------------------------------

std::string LoadManager::replyText(const rt::Event& event) {
    const auto* loader = dynamic_cast<const rt::URLLoader*>(event.target());
    if (!loader || loader->data().isNullish())
        return "";
    return loader->data().toString();
}

void LoadManager::urlReqSuccessHandlerEvent(rt::Event& event) {
    finish(event, true);
}

void LoadManager::urlReqErrorHandlerEvent(rt::Event& event) {
    finish(event, false);
}

void LoadManager::finish(rt::Event& event, bool isSuccess) {
    auto* loader = dynamic_cast<rt::URLLoader*>(event.target());
    if (!loader)
        return;
    // Detached first, so a second event from the same loader cannot run a callback again.
    removeListeners(*loader);
    auto found = s_Callbacks.find(loader);
    if (found == s_Callbacks.end()) {
        rt::Log::warning(kLoadManagerLog, "LoadManager: reply for a loader that is not pending: " + event.type());
        loader->close();
        return;
    }
    // The record leaves the map before the callback runs, so the callback may start, cancel or
    // reset requests without disturbing this one. The local copy keeps the loader alive until the
    // end of the function.
    CallbackObject callbacks = std::move(found->second);
    s_Callbacks.erase(found);

    // A throwing callback is reported, and the loader is closed whatever happens.
    try {
        if (isSuccess) {
            if (callbacks.m_OnComplete)
                callbacks.m_OnComplete(event);
        } else if (callbacks.m_OnError) {
            callbacks.m_OnError(event);
        } else {
            rt::Log::info(kLoadManagerLog, "Load error: " + event.toString());
        }
    } catch (const std::exception& error) {
        rt::Log::error(kLoadManagerLog, std::string("LoadManager: ") + (isSuccess ? "completion" : "error") +
                                        " callback threw: " + error.what());
    } catch (...) {
        rt::Log::error(kLoadManagerLog, std::string("LoadManager: ") + (isSuccess ? "completion" : "error") +
                                        " callback threw an unknown error");
    }
    // Closed only after the callback, which reads the reply from the loader through the event.
    callbacks.m_Loader->close();
}

// Mirrors the addEventListener calls in urlReqEx: a listener added there needs its counterpart
// here, with the same event and function.
void LoadManager::removeListeners(rt::URLLoader& loader) {
    loader.removeEventListener(rt::Event::kComplete, Handler(&urlReqSuccessHandlerEvent));
    loader.removeEventListener(rt::Event::kIoError, Handler(&urlReqErrorHandlerEvent));
    loader.removeEventListener(rt::Event::kSecurityError, Handler(&urlReqErrorHandlerEvent));
}

} // namespace managers
