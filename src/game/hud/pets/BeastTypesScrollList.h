#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game::hud {

class BeastsByType;

// The bestiary's vertical list: one row per element, built on its first
// selection ("monsterElement") behind the "bestiaryLoad" bar and reused
// afterwards. Taps on icons go through the drag base's click hook; scrolling
// stays off while a species' card is open, until "finished_veiwing_beast"
// arrives on the native stage.
class BeastTypesScrollList : public ScrollCollection {
    RT_DECLARE_CLASS(BeastTypesScrollList)
public:
    static constexpr const char* kFinishedViewingEvent = "finished_veiwing_beast";
    static constexpr int32_t kBarLyingAmountMax = 30;
    static constexpr int32_t kBarLyingAmountPerFrame = 5;
    static constexpr const char* kRowSymbol = "BeastsByTypeMC";
    static constexpr const char* kBarName = "bestiaryLoad";
    static const std::vector<std::string>& elementsInOrder();

    BeastTypesScrollList(DisplayPtr display, HudElement* parent);
    ~BeastTypesScrollList() override;

    // The owner calls it after changing "rarityMask" or "monsterElement".
    void onFilterChanged();
    double getCurrentLoaded() const;
    double getAllBeastsCount() const;

    const std::vector<DisplayPtr>& allBeastDisplays() const { return m_AllBeastDisplays; }
    BeastsByType* currentRow() const;
    BeastsByType* rowOf(const DisplayPtr& display) const;
    bool isLoading() const { return m_EnterFrameListener != 0; }
    int32_t barLyingPadding() const { return m_BarLyingPadding; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void constructedAfterBase() override;
    void onClick(rt::Event& event) override;
    void cleanupInternal() override;
    void setFinalObjects() override;

private:
    void initialSetup();
    void createInitialElementByTime(rt::Event& event);
    void updateBeastTypeObjects();
    void enableBeastScrolling(rt::Event& event);
    void redrawBar();
    DisplayPtr bar() const;
    void stopLoading();
    void stopWaitingForViewing();

    std::vector<DisplayPtr> m_AllBeastDisplays;
    DisplayPtr m_CurrentBeastDisplay;
    int32_t m_BarLyingPadding = 0;
    uint64_t m_EnterFrameListener = 0;
    uint64_t m_ViewingListener = 0;
    bool m_BadElementLogged = false;
};

} // namespace game::hud
