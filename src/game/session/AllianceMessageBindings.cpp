/*
 * Lets the alliance chat read and write a message checksum and a last view time on the main
 * player. The installed object keeps no state of its own: each call looks the player up again, so
 * installing does not need a player yet. Without one, reads give 0 or -1 and writes are dropped.
 */
#include "game/session/AllianceMessageBindings.h"

#include "game/player/Player.h"
#include "managers/alliance/AllianceChatServices.h"

#include <memory>

namespace game {

namespace {

class PlayerAllianceChatServices final : public managers::AllianceChatServices {
public:
    bool hasPlayer() override { return Player::player() != nullptr; }
    int32_t viewedMessageChecksum() override {
        const auto& player = Player::player();
        return player ? player->m_AllianceMessageChecksum : 0;
    }
    void setViewedMessageChecksum(int32_t checksum) override {
        if (const auto& player = Player::player())
            player->m_AllianceMessageChecksum = checksum;
    }
    double lastMessageViewTime() override {
        const auto& player = Player::player();
        return player ? player->getLastAllianceMsgViewTime() : -1;
    }
    void setLastMessageViewTime(double time) override {
        if (const auto& player = Player::player())
            player->setLastAllianceMsgViewTime(time);
    }
};

} // namespace

void installAllianceMessageBindings() {
    managers::AllianceChatServices::install(std::make_shared<PlayerAllianceChatServices>());
}

} // namespace game
