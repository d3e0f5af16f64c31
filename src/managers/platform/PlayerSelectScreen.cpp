/*
 * Overwrites the process-wide player identity in game::Globals with the chosen account, sets the
 * session's debug and trace switches from the flag bits, then queues and flushes the server call
 * that announces the new player. A set observer is told before the profile check, so it hears
 * refused selections as well. The reply handler ignores the reply's content and just marks the
 * class as inited.
 */
#include "managers/platform/PlayerSelectScreen.h"

#include "engine/app/Globals.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"

namespace managers {

void PlayerSelectScreen::selectPlayer(int32_t playerId, std::string_view uuid, std::string_view playerName,
                                      uint32_t platformIdHashCrc, std::string_view platformIdHashMd5,
                                      uint32_t flags, int32_t abTestId, int32_t abTestGroupId) {
    if (s_SelectObserver)
        s_SelectObserver(rt::Array::of({rt::Value(playerId), rt::Value(std::string(uuid)),
                                        rt::Value(std::string(playerName)), rt::Value(platformIdHashCrc),
                                        rt::Value(std::string(platformIdHashMd5)), rt::Value(flags),
                                        rt::Value(abTestId), rt::Value(abTestGroupId)}));
    // Playing another account of the device is for developers only.
    if (game::Globals::s_ProfileId != game::Globals::kProfileInternal) {
        rt::Log::warning("PlayerSelectScreen",
                         "PlayerSelectScreen: player selection is only available in the "
                         "internal profile");
        return;
    }
    game::Globals::playerID = playerId;
    game::Globals::playerName = std::string(playerName);
    // Assigned whether or not the bit is set, so choosing an account without it ends spoofing left
    // on by an earlier choice.
    game::Globals::setSpoofing((flags & kSelectPlayerFlagsSpoofing) != 0);
    game::Globals::setUuid(std::string(uuid));
    game::Globals::s_GameCenterPlayerIdHashCrc = platformIdHashCrc;
    game::Globals::s_GameCenterPlayerIdHashMd5 = std::string(platformIdHashMd5);
    game::Globals::m_AbTestId = abTestId;
    game::Globals::m_AbTestGroupId = abTestGroupId;

    SessionServices& services = SessionServices::get();
    // The debug bit outranks the trace bit: flags 1 or 3 give debug runtime with trace on, 2
    // clears debug runtime but keeps trace on, and 0 or 4 turn both off.
    bool isTraceEnabled = true;
    if ((flags & kSelectPlayerFlagsDebug) != 0) {
        services.setDebugRuntime();
    } else {
        services.clearDebugRuntime();
        isTraceEnabled = (flags & kSelectPlayerFlagsTrace) != 0;
    }
    services.setTraceEnable(isTraceEnabled);

    // Queued after the assignments above because the id it sends is read back from Globals.
    TransactionManager::queue("setPlayerID", TransactionManager::Callback(&onSetPlayerId),
                              game::Globals::playerID);
    TransactionManager::flush();
    PlatformManager::cancelSetPlatformUuid();
}

void PlayerSelectScreen::onSetPlayerId(const rt::ArrayPtr&) {
    s_Inited = true;
}

} // namespace managers
