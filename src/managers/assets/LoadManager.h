#pragma once

#include "rt/Forward.h"
#include "rt/events/Delegate.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class URLLoader;
}

namespace managers {

// The one place where the client sends a plain HTTP request and gets the
// reply as text. Each pending loader's callbacks are kept until the loader
// reports "complete", "ioError" or "securityError"; then the right callback
// runs and the loader is closed and forgotten. Retries belong to the callers.
class LoadManager {
public:
    // Receives the loader's event; the reply text is the event target's data.
    using Handler = rt::Delegate<void(rt::Event&)>;

    static constexpr const char* kGet = "GET";
    static constexpr const char* kPut = "PUT";
    static constexpr const char* kPost = "POST";

    struct Options {
        // Every member is copied into the request variables.
        rt::ObjectPtr vars;
        std::string method = kGet;
        // Called with the I/O or security error event instead of the default log line.
        Handler onFault;
        // Idle time-out in milliseconds; 0 keeps the transport's default.
        int32_t timeout = 0;
        // Both cache switches of the request.
        bool cache = true;
    };

    LoadManager() = delete;

    // Starts the request and returns its loader at once. onComplete may be empty.
    static std::shared_ptr<rt::URLLoader> urlReqEx(std::string_view url, Handler onComplete,
                                                   const Options& options);
    // The same with only variables, method and fault handler; no time-out, cache on.
    static std::shared_ptr<rt::URLLoader> urlReq(std::string_view url, Handler onComplete, rt::ObjectPtr vars,
                                                 std::string_view method, Handler onFault);
    // This runtime has no security sandbox: nothing to allow.
    static void initSecurity() {}

    // Abandons a pending request: its callbacks are forgotten and its loader
    // closed. False when the loader is not pending here.
    static bool cancel(const rt::URLLoader* loader);
    static std::size_t pendingCount() { return s_Callbacks.size(); }
    // The reply text of the loader that sent `event`; "" when there is none.
    static std::string replyText(const rt::Event& event);
    // Abandons every pending request (tests).
    static void reset();

private:
    struct CallbackObject {
        Handler m_OnComplete;
        Handler m_OnError;
        // Keeps the loader alive until its reply has been handled.
        std::shared_ptr<rt::URLLoader> m_Loader;
    };

    static void urlReqSuccessHandlerEvent(rt::Event& event);
    static void urlReqErrorHandlerEvent(rt::Event& event);
    static void finish(rt::Event& event, bool isSuccess);
    static void removeListeners(rt::URLLoader& loader);

    static inline std::map<const rt::URLLoader*, CallbackObject> s_Callbacks;
};

} // namespace managers
