#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace managers {

// A developer tool of the internal profile: switches the running client to
// another player account of this device (one row of the developer player
// list), tells the server with "setPlayerID" and abandons any pending session
// start so that no late reply overwrites the choice.
class PlayerSelectScreen {
public:
    static constexpr uint32_t kSelectPlayerFlagsNone = 0;
    // A developer account: switch the client to developer runtime.
    static constexpr uint32_t kSelectPlayerFlagsDebug = 1;
    // Trace on, without developer runtime.
    static constexpr uint32_t kSelectPlayerFlagsTrace = 2;
    static constexpr uint32_t kSelectPlayerFlagsSpoofing = 4;

    PlayerSelectScreen() = delete;

    // Refused (logged) outside the internal profile.
    static void selectPlayer(int32_t playerId, std::string_view uuid, std::string_view playerName,
                             uint32_t platformIdHashCrc, std::string_view platformIdHashMd5, uint32_t flags,
                             int32_t abTestId, int32_t abTestGroupId);
    static void onSetPlayerId(const rt::ArrayPtr& reply);
    // Hears every selection asked for, with its arguments in call order
    // (developer tools print them); empty to stop.
    using SelectObserver = std::function<void(const rt::ArrayPtr& arguments)>;
    static void setSelectObserver(SelectObserver observer) { s_SelectObserver = std::move(observer); }
    static void init() { s_Inited = true; }
    static bool inited() { return s_Inited; }
    static void reset() { s_Inited = false; }

private:
    static inline bool s_Inited = false;
    static inline SelectObserver s_SelectObserver;
};

} // namespace managers
