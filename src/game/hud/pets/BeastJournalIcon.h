#pragma once

#include "game/hud/HudElement.h"
#include "rt/events/EventDispatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class ColorMatrixFilter;
class Event;
} // namespace rt

namespace game::hud {

// One bestiary portrait: a species ("monsterTag") at one evolution stage
// ("index"). Owned stages show in colour with the element badge and open the
// species' card; seen ones are grey with the badge; unmet ones are a black
// silhouette with the badge frame "none". Once its portrait has loaded the
// icon is flattened into one bitmap so scrolling draws no vector art.
class BeastJournalIcon : public HudElement {
    RT_DECLARE_CLASS(BeastJournalIcon)
public:
    static const std::vector<double>& desaturateMatrix();
    static const std::vector<double>& darkenMatrix();
    static const std::shared_ptr<rt::ColorMatrixFilter>& desaturateFilter();
    static const std::shared_ptr<rt::ColorMatrixFilter>& darkenFilter();

    BeastJournalIcon(DisplayPtr display, HudElement* parent);
    ~BeastJournalIcon() override;

    // The species' portrait file of this stage; "" without a species.
    std::string getHudFilename() const;
    // An owned stage opens the card; any other tells the list at once that viewing is over.
    void onProfileClick(rt::Event& event);
    bool isOwned() const;
    bool isClickable() const { return m_ClickListening; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void initButton();
    void showElement(bool show);
    void convertToBitmap(rt::Event& event);
    void showPetInfo(rt::Event& event);

    rt::ListenerId m_LoadedListener = 0;
    bool m_ClickListening = false;
};

} // namespace game::hud
