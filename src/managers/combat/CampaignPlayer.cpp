/*
 * Keeps the installed main player and loot lookups in two function-local statics that install()
 * swaps and current() reads. The player may be absent, so its current() can return null, while the
 * lookups fall back to a shared default that finds no egg.
 */
#include "managers/combat/CampaignPlayer.h"

#include <utility>

namespace managers {

namespace {

std::shared_ptr<CampaignPlayer>& campaignPlayerInstalled() {
    static std::shared_ptr<CampaignPlayer> player;
    return player;
}

std::shared_ptr<CampaignLootLookups>& campaignLootLookupsInstalled() {
    static std::shared_ptr<CampaignLootLookups> lookups;
    return lookups;
}

} // namespace

CampaignPlayer* CampaignPlayer::current() {
    return campaignPlayerInstalled().get();
}

// Pointers from an earlier current() stay valid only while someone still owns the replaced player,
// for example by keeping this result.
std::shared_ptr<CampaignPlayer> CampaignPlayer::install(std::shared_ptr<CampaignPlayer> player) {
    return std::exchange(campaignPlayerInstalled(), std::move(player));
}

CampaignPlayer::~CampaignPlayer() = default;

CampaignLootLookups::~CampaignLootLookups() = default;

CampaignLootLookups& CampaignLootLookups::current() {
    static CampaignLootLookups fallback;
    const auto& installed = campaignLootLookupsInstalled();
    return installed ? *installed : fallback;
}

std::shared_ptr<CampaignLootLookups>
CampaignLootLookups::install(std::shared_ptr<CampaignLootLookups> lookups) {
    return std::exchange(campaignLootLookupsInstalled(), std::move(lookups));
}

int32_t CampaignLootLookups::getEggIdByRarityAndElement(int32_t, int32_t) {
    return -1;
}

int32_t CampaignLootLookups::getEggIdByMonsterId(int32_t) {
    return -1;
}

} // namespace managers
