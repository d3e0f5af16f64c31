#include "game/hud/common/OtherPlayerLoader.h"

#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <exception>
#include <utility>

namespace game::hud {

struct OtherPlayerLoader::Pending {
    int32_t playerId = -1;
    std::string key;
    OnLoaded onLoaded;
    InfoPtr info;
    PlayerPtr record;
    gpu2d::events::EventListener listener;
    bool listening = false;
    bool done = false;
    // The record was in the registry already: somebody else's to release.
    bool borrowed = false;
};

OtherPlayerLoader::OtherPlayerLoader(InfoLookup lookup) : m_Lookup(std::move(lookup)) {
    if (!m_Lookup) {
        m_Lookup = [](int32_t playerId, std::function<void(const InfoPtr&)> answer) {
            managers::PlayerInfoManager::getCachedPlayerInfo(playerId, answer);
        };
    }
}

// A load left running by an owner that may outlive it goes on alone.
OtherPlayerLoader::~OtherPlayerLoader() = default;

bool OtherPlayerLoader::isPending() const {
    return m_Pending && !m_Pending->done;
}

bool OtherPlayerLoader::load(int32_t playerId, const std::string& loadingKey, OnLoaded onLoaded) {
    if (playerId < 0 || isPending())
        return false;
    auto pending = std::make_shared<Pending>();
    pending->playerId = playerId;
    pending->key = loadingKey;
    pending->onLoaded = std::move(onLoaded);
    m_Pending = pending;
    HudManager::startLoading(pending->key, true);
    m_Lookup(playerId, [pending](const InfoPtr& info) { onInfo(pending, info); });
    return true;
}

void OtherPlayerLoader::onInfo(const std::shared_ptr<Pending>& pending, const InfoPtr& info) {
    // A second answer, or one after cancel(), finds the load over.
    if (pending->done || pending->record)
        return;
    pending->info = info;
    if (!info) {
        finish(pending, false);
        return;
    }
    const auto& local = Player::player();
    if (local && local->playerID == pending->playerId) {
        pending->record = local;
        finish(pending, true);
        return;
    }
    // A record of the id already held (loaded, or still loading) is taken as it is.
    if (auto held = Player::getInstance(pending->playerId)) {
        pending->record = held;
        pending->borrowed = true;
        if (held->m_PlayerDataLoaded) {
            finish(pending, true);
            return;
        }
        listen(pending);
        return;
    }
    auto options = rt::Object::create();
    options->set("playerID", rt::Value(pending->playerId));
    options->set("leaderboardPlayer", rt::Value(true));
    try {
        pending->record = Player::create(rt::Value(options));
    } catch (const std::exception& error) {
        // The id's record is held by a live player (a card already open on them).
        Debug::error(std::string("OtherPlayerLoader: no record for player ") +
                     std::to_string(pending->playerId) + ": " + error.what());
    }
    if (!pending->record) {
        finish(pending, false);
        return;
    }
    listen(pending);
}

void OtherPlayerLoader::listen(const std::shared_ptr<Pending>& pending) {
    // The listener holds the load until the record arrives or cancel() drops it.
    pending->listening = true;
    pending->listener = pending->record->addEventListener(
        Player::EVENT_PLAYER_DATA_LOADED, [pending](gpu2d::events::Event&) { finish(pending, true); });
}

void OtherPlayerLoader::finish(const std::shared_ptr<Pending>& pending, bool handOver) {
    if (pending->done)
        return;
    pending->done = true;
    if (pending->listening) {
        pending->listening = false;
        pending->record->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, pending->listener);
        pending->listener = {};
    }
    HudManager::doneLoading(pending->key);
    OnLoaded onLoaded = std::move(pending->onLoaded);
    pending->onLoaded = nullptr;
    PlayerPtr record = std::move(pending->record);
    InfoPtr info = std::move(pending->info);
    if (handOver && onLoaded)
        onLoaded(record, info);
}

void OtherPlayerLoader::cancel() {
    if (!isPending()) {
        m_Pending.reset();
        return;
    }
    const std::shared_ptr<Pending> pending = std::move(m_Pending);
    const PlayerPtr record = pending->borrowed ? nullptr : pending->record;
    finish(pending, false);
    // A record never handed over is nobody's: it leaves the registry, and its
    // reply, should it still come, reaches no one.
    if (record && record != Player::player())
        record->cleanup();
}

} // namespace game::hud
