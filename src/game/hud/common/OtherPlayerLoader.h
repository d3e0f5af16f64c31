#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace managers {
class PlayerInfoVO;
}

namespace game {
class Player;
}

namespace game::hud {

// Loads another player's summary and record before a card opens on them: the
// loading key is held from the call until the record has arrived (or the
// summary could not be had), and ended exactly once. The local player needs
// no record: it is handed over as soon as its summary is known; nor does a
// player whose record is held already (it is handed over once loaded, and
// cancel() leaves it to its holder).
//
// One load at a time: a call while one is pending does nothing. The owner
// calls cancel() at its clean-up unless the request may outlive it; a pending
// load holds the key, the record and the callback, never the loader.
class OtherPlayerLoader {
public:
    using PlayerPtr = std::shared_ptr<Player>;
    using InfoPtr = std::shared_ptr<managers::PlayerInfoVO>;
    // The record (the local player for its own id) and its summary.
    using OnLoaded = std::function<void(const PlayerPtr& record, const InfoPtr& info)>;
    // Answers the summary of an id, at once or later; null when there is none.
    using InfoLookup = std::function<void(int32_t playerId, std::function<void(const InfoPtr&)> answer)>;

    // Without a lookup the cached summaries of PlayerInfoManager are used.
    explicit OtherPlayerLoader(InfoLookup lookup = {});
    OtherPlayerLoader(const OtherPlayerLoader&) = delete;
    OtherPlayerLoader& operator=(const OtherPlayerLoader&) = delete;
    ~OtherPlayerLoader();

    // False (nothing started) for a negative id or while a load is pending.
    bool load(int32_t playerId, const std::string& loadingKey, OnLoaded onLoaded);
    // Drops a pending load: its listener goes, its key is ended, its record
    // (never handed over) is cleaned up. Nothing when none is pending.
    void cancel();
    bool isPending() const;

private:
    struct Pending;
    static void onInfo(const std::shared_ptr<Pending>& pending, const InfoPtr& info);
    static void listen(const std::shared_ptr<Pending>& pending);
    static void finish(const std::shared_ptr<Pending>& pending, bool handOver);

    InfoLookup m_Lookup;
    std::shared_ptr<Pending> m_Pending;
};

} // namespace game::hud
