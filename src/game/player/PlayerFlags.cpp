/*
 * Keeps the player's HUD and onboarding switches, the mute settings and the daily bonus check. A
 * switch setter stores its value first and dispatches a plain event after, so a listener that
 * reads the player back sees the new state. The mute setters write to the save record when there
 * is one, and reach the sound manager only for the main player. The daily bonus check reads the
 * record but does not change it, and passes the reward on to PlayerServices.
 */
#include "game/player/Player.h"

#include "engine/creatures/Pet.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/RuntimeOptions.h"
#include "gpu2d/events/Event.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/app/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerFlagsLog = "Player";
constexpr std::string_view kPlayerFlagsLevelMusic = "level music";
// The daily bonus comes at most once in 23 hours.
constexpr double kPlayerFlagsDailyBonusGapSeconds = 82800;

// A plain framework event, no data, not bubbling.
void playerFlagsDispatch(Player& player, std::string_view type) {
    gpu2d::events::Event event{std::string(type)};
    player.dispatchEvent(event);
}

} // namespace

// The event goes out even when the value is unchanged, so a call also serves to refresh the top
// HUD.
void Player::setShouldShowCoins(bool value) {
    m_ShouldShowCoins = value;
    playerFlagsDispatch(*this, EVENT_UPDATE_TOP_HUD);
}

void Player::setShouldShowStarGems(bool value) {
    m_ShouldShowStarGems = value;
    playerFlagsDispatch(*this, EVENT_UPDATE_TOP_HUD);
}

void Player::setShouldShowXP(bool value) {
    m_ShouldShowXP = value;
    playerFlagsDispatch(*this, EVENT_UPDATE_TOP_HUD);
}

void Player::setShouldShowGlowbugs(bool value) {
    m_ShouldShowGlowbugs = value;
    playerFlagsDispatch(*this, EVENT_UPDATE_TOP_HUD);
}

void Player::setShowFleeButton(bool value) {
    m_ShowFleeButton = value;
    playerFlagsDispatch(*this, EVENT_SHOW_FLEE_BUTTON);
}

void Player::setShowGameplayTips(bool value) {
    m_ShowGameplayTips = value;
    playerFlagsDispatch(*this, EVENT_SHOW_GAMEPLAY_TIPS);
}

// Passing false only clears the flag; switches already turned on by skipOnboarding() stay on.
void Player::setSkipAllOnboarding(bool value) {
    m_SkipAllOnboarding = value;
    if (value)
        skipOnboarding();
}

// The switches live on the main player, whichever player is asked.
void Player::skipOnboarding() {
    const PlayerPtr& main = player();
    if (!main)
        return;
    // Goes through the setters rather than the fields, so that listeners on the main player hear
    // of the change.
    main->setShouldShowCoins(true);
    main->setShouldShowStarGems(true);
    main->setShouldShowXP(true);
    main->setShouldShowGlowbugs(true);
    main->setShowFleeButton(true);
    main->setShowGameplayTips(true);
}

void Player::setGender(int32_t) {}

void Player::setTotalPetValue(double value) {
    m_TotalPetValue = std::max(value, 0.0);
}

void Player::setBattleCnt(int32_t value) {
    m_BattleCnt = value;
}

// Without save data the sound counts as not muted.
bool Player::getMutedSound() const {
    return m_PlayerSaveData && m_PlayerSaveData->m_RuntimeOptions->getMutedSound();
}

bool Player::getMutedMusic() const {
    return m_PlayerSaveData && m_PlayerSaveData->m_RuntimeOptions->getMutedMusic();
}

void Player::setMutedSound(bool muted) {
    if (m_PlayerSaveData)
        m_PlayerSaveData->m_RuntimeOptions->setMutedSound(muted);
    if (isMainPlayer())
        managers::SoundManager::setSound(muted);
}

void Player::setMutedMusic(bool muted) {
    // Must run before setMusic() below, while the sound manager still reports the state from
    // before this call. Level music starts only on a change from muted to unmuted, with none
    // playing and the player's data loaded.
    if (!muted && managers::SoundManager::isMusicMuted() &&
        !managers::SoundManager::isSoundPlayingByType(kPlayerFlagsLevelMusic) && m_PlayerDataLoaded)
        PlayerServices::get().startLevelMusic(0);
    if (m_PlayerSaveData)
        m_PlayerSaveData->m_RuntimeOptions->setMutedMusic(muted);
    if (isMainPlayer())
        managers::SoundManager::setMusic(muted);
}

// The record's counts are left to whoever hands the bonus out.
void Player::handleDailyEvent() {
    if (!m_PlayerSaveData)
        return;
    const int32_t last = m_PlayerSaveData->getLastDailyBonusGiven();
    const int32_t total = m_PlayerSaveData->getTotalDailyBonusGiven();
    // The distance counts in both directions, so a stamp slightly ahead of the server clock blocks
    // the bonus too. With a last bonus at 1000000, time 1082799 is still too early and 1082800
    // passes.
    if (std::abs(managers::TimeManager::getServerTime() - last) < kPlayerFlagsDailyBonusGapSeconds)
        return;
    PlayerServices& services = PlayerServices::get();
    if (rt::ObjectPtr reward = services.getDailyBonusReward(last, total))
        services.setDailyBonusGift(reward);
}

void Player::tracePartyStats() {
    for (const PetPtr& pet : createPartyAsPets(false, kPartyIdDefault, -1)) {
        if (pet)
            rt::Log::info(kPlayerFlagsLog,
                          "pet name: " + pet->petName() + ", level: " + std::to_string(pet->level()));
    }
}

} // namespace game
