#pragma once

#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include <cstdint>
#include <memory>

namespace game::hud {

class HudText;

// The crystal picker's list: the crystals in the first crystallizer's
// storage, strongest first, that fit the socket bound as "crystal" (a socket
// locked to an element takes that element and wild-card crystals). The
// "noCrystalsMessage" text stays only while the list is empty.
class TalismanCrystalScrollCollection : public ScrollCollectionCenterSelect {
    RT_DECLARE_CLASS(TalismanCrystalScrollCollection)
public:
    static constexpr const char* kSelectedCrystal = "kSelectedCrystal";
    static constexpr const char* kCenterSelectedCrystal = "kCenterSelectedCrystal";
    static constexpr int32_t kAnyElement = -1;

    TalismanCrystalScrollCollection(DisplayPtr display, HudElement* parent);
    ~TalismanCrystalScrollCollection() override;

    int32_t elementLock() const { return m_ElementLock; }
    const std::shared_ptr<HudText>& noCrystalsMessage() const { return m_NoCrystalsMessage; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    bool canShowElement(const rt::Value& item) override;
    void cleanupInternal() override;

private:
    std::shared_ptr<HudText> m_NoCrystalsMessage;
    // Stays 0 without a crystallizer: nothing is listed then anyway.
    int32_t m_ElementLock = 0;
};

} // namespace game::hud
