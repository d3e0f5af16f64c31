/*
 * Obtains a GPU context from a replaceable factory and keeps it current for the stage. A request
 * only records its settings and queues the work, so the factory runs and the result event goes out
 * in a later call from Application. Loss of the context leads back into the same queue with the
 * settings last recorded. A single pending flag keeps requests and recreations from overlapping.
 */
#include "rt/gpu/Stage3D.h"

#include "rt/app/Application.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"
#include "rt/events/ErrorEvent.h"
#include "rt/app/Log.h"

#include <algorithm>
#include <array>

namespace rt {

namespace {

constexpr std::array<std::string_view, 6> kProfiles{"baselineConstrained", "baseline", "baselineExtended",
                                                    "standardConstrained", "standard", "standardExtended"};

} // namespace

std::shared_ptr<Stage3D> Stage3D::create(ContextFactory factory) {
    return std::make_shared<Stage3D>(std::move(factory));
}

Stage3D::Stage3D(ContextFactory factory) : m_Factory(std::move(factory)) {}

// The context is shared through context3D() and can outlive this object, so the handler that
// captured this is removed.
Stage3D::~Stage3D() {
    if (m_Context)
        m_Context->setLossHandler({});
}

void Stage3D::setX(double x) {
    // Stored even without a context, since createContext applies the position to each new one.
    m_X = x;
    if (m_Context)
        m_Context->setPresentPosition(m_X, m_Y);
}

void Stage3D::setY(double y) {
    m_Y = y;
    if (m_Context)
        m_Context->setPresentPosition(m_X, m_Y);
}

void Stage3D::requestContext3D(std::string_view renderMode, std::string_view profile) {
    // All three checks come before any member changes, so a refused request leaves the recorded
    // mode and profile as they were.
    if (std::find(kProfiles.begin(), kProfiles.end(), profile) == kProfiles.end())
        throw ArgumentError("Stage3D.requestContext3D: unknown profile \"" + std::string(profile) + "\"",
                            2008);
    if (renderMode != "auto" && renderMode != "software")
        throw ArgumentError(
            "Stage3D.requestContext3D: unknown render mode \"" + std::string(renderMode) + "\"", 2008);
    if (m_IsRequestPending)
        throw Error("Stage3D.requestContext3D: a request is still pending", 3703);
    m_RenderMode = renderMode;
    m_Profile = profile;
    scheduleCreation();
}

void Stage3D::scheduleCreation() {
    m_IsRequestPending = true;
    // The lambda holds a weak reference, so it does not prolong the flag's life, and it tests that
    // reference before it touches this.
    std::weak_ptr<bool> alive = m_Alive;
    Application::instance().callLater(0, [this, alive] {
        if (!alive.expired())
            createContext();
    });
}

void Stage3D::createContext() {
    // Cleared before the events go out, so a listener for either result can call requestContext3D
    // again at once.
    m_IsRequestPending = false;
    std::shared_ptr<Context3D> context;
    std::string failure;
    try {
        if (m_Factory)
            context = m_Factory(m_RenderMode, m_Profile);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // An empty factory, a null result and a caught std::exception all end here. A context from an
    // earlier request stays in m_Context.
    if (!context) {
        Log::warning("Stage3D",
                     "no GPU context for profile " + m_Profile + (failure.empty() ? "" : ": " + failure));
        ErrorEvent event(Event::kError, false, false, "Error #3702: Context3D not available.",
                         kContextUnavailableErrorId);
        dispatchEvent(event);
        return;
    }
    // Other holders may keep the old context alive, and its later loss must not schedule a
    // creation here.
    if (m_Context)
        m_Context->setLossHandler({});
    m_Context = std::move(context);
    m_Context->setPresentPosition(m_X, m_Y);
    std::weak_ptr<bool> alive = m_Alive;
    m_Context->setLossHandler([this, alive](bool recreate) {
        if (!alive.expired())
            onContextLost(recreate);
    });
    Event event(Event::kContext3DCreate);
    dispatchEvent(event);
}

void Stage3D::onContextLost(bool recreate) {
    // A creation already pending will replace the context anyway, so a second one is not queued.
    if (recreate && !m_IsRequestPending)
        scheduleCreation();
}

} // namespace rt
