#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace managers {

// What the server session layer needs of the subsystems above and beside it:
// the frame driver's recovery flags, the native alert, localised texts, the
// developer trace switches and the few managers that session start writes
// into. The session code calls only this interface; the owning subsystems
// install an implementation that forwards to them, and tests install a
// recording one. The default implementation logs each call and keeps the
// trace switches, so the session layer runs on its own (headless tools,
// tests of other layers).
class SessionServices {
public:
    using AlertButton = std::function<void()>;

    // The installed services (the default until install is called).
    static SessionServices& get();
    // Installs services (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<SessionServices> install(std::shared_ptr<SessionServices> services);

    virtual ~SessionServices();

    // ---- frame driver recovery (the title tag is not shown) ----
    virtual void transactionErrorWithModal(std::string_view titleTag, std::string_view messageTag);
    virtual void reestablishSessionWithModal(std::string_view titleTag, std::string_view messageTag);
    virtual void reestablishSessionAndReloadWithModal(std::string_view titleTag, std::string_view messageTag);
    virtual void forceReloadWithModal(std::string_view titleTag, std::string_view messageTag);
    virtual void reestablishSession();
    // Stops the frame driver for good (a forced update, a suspended account).
    virtual void idleForever();

    // ---- platform and presentation ----
    // A modal alert with one button; pressing it calls onButton (the
    // installed rt::NativeAlert by default).
    virtual void showNativeAlert(std::string_view title, std::string_view message,
                                 std::string_view buttonLabel, AlertButton onButton);
    // The localised text of a tag (LocalizationManager::msg).
    virtual std::string localizedMessage(std::string_view tag);
    // The first two letters of the player's language.
    virtual std::string region();
    // Opens the game's page in the platform store.
    virtual void openStorePage();
    // While the session start retries on its own the please-wait text says
    // it is reconnecting; off once it got through or gave up.
    virtual void showReconnecting(bool) {}

    // ---- developer switches ----
    virtual void setTraceEnable(bool isEnabled) { m_IsTraceEnabled = isEnabled; }
    virtual bool getTraceEnable() const { return m_IsTraceEnabled; }
    virtual void setDebugRuntime() { m_IsDebugRuntime = true; }
    virtual void clearDebugRuntime() { m_IsDebugRuntime = false; }
    virtual bool isDebugRuntime() const { return m_IsDebugRuntime; }

    // ---- values session start and resume hand to other managers ----
    virtual void setChatLanguage(std::string_view language);
    virtual int32_t currentChatRoomNumber() { return 0; }
    virtual void setGlobalDataFile(std::string_view name);
    // -1 for both when the player is in no alliance.
    virtual void setAllianceMembership(int32_t allianceId, int32_t allianceRank);
    virtual void setPvpLastViewTime(int32_t time);
    virtual void replaceAbTestTags(int32_t abTestId, int32_t abTestGroupId);

    // ---- start-up ticks ----
    virtual void updateHud() {}
    // Calls AssetManager::update.
    virtual void updateAssets(double elapsedMs, uint32_t flags);

private:
    bool m_IsTraceEnabled = false;
    bool m_IsDebugRuntime = false;
};

} // namespace managers
