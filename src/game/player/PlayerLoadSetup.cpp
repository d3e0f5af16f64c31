#include "game/player/Player.h"

#include "engine/app/Globals.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Utils.h"
#include "game/player/PlayerServices.h"
#include "game/session/Debug.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/Position.h"
#include "generated/io2/PromotionSaveData.h"
#include "generated/io2/RewardGiftSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

namespace game {

namespace {

constexpr std::string_view kPlayerLoadSetupLog = "Player";
// Where a new player stands on the home level.
constexpr double kPlayerLoadSetupStartX = -7;
constexpr double kPlayerLoadSetupStartY = -5;
constexpr double kPlayerLoadSetupStartZ = 0;

} // namespace

// ---- save-data upgrades ---------------------------------------------------------------

void Player::registerSaveDataUpgrades() {
    io2::Io2Global::registerVersionUpgrades();
    engine::DDLRegistry::addVersionUpgrade(io2::PromotionSaveData::classNameHash(), "1",
                                           &Player::updatePromotionSaveDataFrom1To2);
}

// Promotions counted purchases instead of flagging one. The class is still at
// version "1", so this runs only for data marked otherwise.
void Player::updatePromotionSaveDataFrom1To2(rt::Object& data) {
    const bool purchased =
        engine::Utils::getObjectVal(rt::Value(data.shared_from_this()), "purchased", rt::Value(false))
            .toBoolean();
    data.set("purchaseCount", rt::Value(int32_t{purchased ? 0 : 1}));
    data.set("version", rt::Value("2"));
    rt::Log::info(kPlayerLoadSetupLog, "PromotionSaveData 1->2 updated");
}

// ---- first-time data ------------------------------------------------------------------

void Player::initFirstTimePlayerData() {
    // Only the server's word makes a new player: a root record that did not
    // load, or one that lacks the flag, also reads firstTimePlayer, as its
    // default. Seeding then would save the seeded coins over the real ones.
    if (!m_PlayerSaveData || m_RootRecordBad || m_FirstTimeFlagMissing ||
        !m_PlayerSaveData->getFirstTimePlayer() || playerID != Globals::playerID)
        return;
    m_FirstSession = true;
    m_PlayerSaveData->setFirstTimePlayer(false);
    setCurrency(rt::num::toInt32(Macro::getVal("seededCurrency", 0, 0)));
    setCurrency2(rt::num::toInt32(Macro::getVal("seededCurrency2", 0, 0)));
    setFuel(Macro::getVal("seededFuel", 0, 0));
    setPlanetPos(kPlayerLoadSetupStartX, kPlayerLoadSetupStartY, kPlayerLoadSetupStartZ);
    setTotalCurrency2Earned(getCurrency2());
}

bool Player::getFirstTimePlayer() const {
    return m_PlayerSaveData && !m_FirstTimeFlagMissing && m_PlayerSaveData->getFirstTimePlayer();
}

void Player::checkForNoPets() {
    const PlayerPtr& main = player();
    if (main && main->m_Pets.empty())
        PlayerServices::get().selectFirstPetDialog();
}

void Player::reloadSaveData() {
    Debug::log("Reload save data", 0);
    PlayerPtr main = player();
    if (!main)
        return;
    removeInstance(main);
    main->detach();
}

// ---- reward gifts ---------------------------------------------------------------------

void Player::populateRewardGifts() {
    if (m_PlayerSaveData) {
        const auto& gifts = m_PlayerSaveData->m_RewardGifts;
        for (int32_t i = 0; i < gifts->length(); ++i) {
            auto gift = gifts->recordAt<io2::RewardGiftSaveData>(i);
            if (!gift || !gift->m_Reward)
                continue;
            // 64 bits: today's server times times 100 do not fit 32.
            const int64_t sortKey = gift->getSortKey();
            if (auto reward = engine::RewardTag::newCopyFromSaveData(*gift->m_Reward))
                PlayerServices::get().addRewardGiftToList(gift->getUniqueId(), gift->getGiftSource(), reward,
                                                          gift->getGiverName(), sortKey);
        }
    }
    CustomEvent event(std::string(kEventRecievedGift), rt::Value(nullptr));
    dispatchEvent(event);
}

} // namespace game
