#pragma once

#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers {
class PlayerInfoVO;
}

namespace managers::vo {

// One free gift between players as the server holds it. Built from the
// server's plain objects; never saved, so it has no class alias.
class GiftVO : public rt::Object {
public:
    static constexpr int32_t kGiftTypeRune = 1;
    static constexpr int32_t kGiftTypeStargem = 2;
    static constexpr int32_t kGiftTypeLunar = 3;
    static constexpr int32_t kGiftTypeCrystal = 4;

    static constexpr int32_t kGiftStatusGiven = 1;
    static constexpr int32_t kGiftStatusReceived = 2;
    static constexpr int32_t kGiftStatusExpired = 3;
    static constexpr int32_t kGiftStatusAdmin = 4;

    // A crystal's value packs element index, attack and defence.
    static constexpr int32_t kCrystalElementFactor = 10000;
    static constexpr int32_t kCrystalAttackFactor = 100;

    int32_t m_GiftType = 0;
    // By type: rune loot id, star gems, lunar, packed crystal.
    int32_t m_GiftValue = 0;
    int32_t m_GiftStatus = 0;
    std::shared_ptr<PlayerInfoVO> m_TheGiver;
    // The server's time text, handed back unchanged when the gift is verified.
    std::string m_TimeGiven = "?";
    // Granted on this client (a confirmed claim); a row marks the gift
    // received on the tap, before the server has answered.
    bool m_Granted = false;

    int32_t crystalElementIndex() const { return m_GiftValue / kCrystalElementFactor; }
    int32_t crystalAttack() const { return (m_GiftValue / kCrystalAttackFactor) % kCrystalAttackFactor; }
    int32_t crystalDefense() const { return m_GiftValue % kCrystalAttackFactor; }
};

} // namespace managers::vo
