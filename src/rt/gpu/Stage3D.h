#pragma once

#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class Context3D;

// The runtime's GPU layer of the native stage. requestContext3D asks its
// context factory for a context and announces the result on a later frame
// (through rt::Application's delayed calls): "context3DCreate" when it came
// up, "error" (an rt::ErrorEvent with id 3702) when no context can be made.
// After a context loss, the factory is asked again and "context3DCreate"
// follows with the new context.
class Stage3D : public EventDispatcher {
public:
    // Makes a context for the profile, or returns null when it cannot (the
    // Stage3D then dispatches "error").
    using ContextFactory =
        std::function<std::shared_ptr<Context3D>(std::string_view renderMode, std::string_view profile)>;

    static constexpr int kContextUnavailableErrorId = 3702;

    static std::shared_ptr<Stage3D> create(ContextFactory factory = {});
    explicit Stage3D(ContextFactory factory = {});
    ~Stage3D() override;

    // The factory for the next request or recreation.
    void setContextFactory(ContextFactory factory) { m_Factory = std::move(factory); }

    // renderMode "auto" or "software"; profile one of "baselineConstrained",
    // "baseline", "baselineExtended", "standardConstrained", "standard",
    // "standardExtended". Throws rt::ArgumentError for another profile name and
    // rt::Error while a request is still pending.
    void requestContext3D(std::string_view renderMode = "auto", std::string_view profile = "baseline");
    // Null until the first "context3DCreate"; after a loss the disposed context
    // until the new one arrives.
    std::shared_ptr<Context3D> context3D() const { return m_Context; }

    double x() const { return m_X; }
    double y() const { return m_Y; }
    // Moves the back buffer in the window from the next present.
    void setX(double x);
    void setY(double y);
    bool visible() const { return m_IsVisible; }
    void setVisible(bool isVisible) { m_IsVisible = isVisible; }

    // The profile of the current or pending request.
    const std::string& requestedProfile() const { return m_Profile; }

private:
    void scheduleCreation();
    void createContext();
    void onContextLost(bool recreate);

    ContextFactory m_Factory;
    std::shared_ptr<Context3D> m_Context;
    std::string m_RenderMode = "auto";
    std::string m_Profile;
    double m_X = 0;
    double m_Y = 0;
    bool m_IsVisible = true;
    bool m_IsRequestPending = false;
    // Expires with this object, so a creation scheduled for a later frame
    // does nothing once the Stage3D is gone.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace rt
