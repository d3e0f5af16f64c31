#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace gpu2d::events {
class Event;
}
namespace rt {
class Event;
}

namespace managers {

namespace vo {
class StoreItemVO;
}

// What the promotions ask of the game above them: the two promotion
// dialogs, closing the single one, and the main HUD's promotion button. The
// default logs each question once and opens nothing; the game installs the
// real answers at start-up.
class PromotionServices {
public:
    using ItemPtr = std::shared_ptr<vo::StoreItemVO>;
    // The game's dialog, opaque here.
    using DialogPtr = std::shared_ptr<void>;

    static PromotionServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<PromotionServices> install(std::shared_ptr<PromotionServices> services);

    virtual ~PromotionServices();

    // The two-item dialog, pushed on the dialog stack.
    virtual void promotionDialog(const ItemPtr& first, const ItemPtr& second);
    // The single-item dialog; null when none opened.
    virtual DialogPtr promotionDialogSingle(const ItemPtr& item);
    virtual void closeDialog(const DialogPtr& dialog);
    virtual void switchPromoButton(bool show);

protected:
    static void logUnanswered(std::string_view what);
};

// Which store items are offered as time-limited promotions: pairs of
// promotions with their own schedules kept in the player's records
// (PromotionManager.cpp: lists, listeners, evaluations, offering), and one
// regular promotion at a time, picked after a setback of the player
// (PromotionManagerSchedule.cpp: records, recurrence, dependents, the
// regular slot and the level-five offer). Static; reset() empties it
// (tests). The player is EventPlayer::current(); "now" is the server time,
// read once per operation as whole seconds.
class PromotionManager {
public:
    using ItemPtr = std::shared_ptr<vo::StoreItemVO>;

    static constexpr int32_t kReconsiderTimeSeconds = 5000;
    static constexpr int32_t kMaxPromotions = 2;
    static constexpr int32_t kRegularPromotionTimeInHours = 4;
    static constexpr int32_t kLevelFivePromotionId = 4884;

    PromotionManager() = delete;

    // Promotions restore no records of their own.
    static void registerClassAliases() {}
    // Builds the offering lists, then registers the listeners; each half once per process.
    static void onGameLoadComplete();
    // Everything back to before the first load (tests).
    static void reset();

    // Evaluates the pair and the regular slot (with their effects on the
    // records); true when anything can be offered.
    static bool canDisplayPlayerPromotions();
    // The HUD button: the regular offer's dialog, then the pair's.
    static void displayPlayerPromosFromButton();
    // Evaluates the paired promotions and caches the pair; true when one was found.
    static bool displayPlayerPromotions();
    static void displayPlayerCachePromotions();
    // The store id of the regular promotion that should be current, or -1.
    static int32_t evaluateRegularPromotions();
    // Schedules the item's dependents relative to the local day of sts.
    static void evaluateDependentPromotions(const vo::StoreItemVO& item, uint32_t sts);
    // canDisplayPlayerPromotions, the offers when true, and the HUD button shown or hidden.
    static void checkLevelPromos();
    // Live and its conditions complete.
    static bool isPromotionApplicable(const vo::StoreItemVO& item);
    // The one-second update of the regular slot.
    static void regularPromotionUpdate();
    // The level-five offer (also run with no event).
    static void onLevelFivePromotion();

    // Offering order: a "promotion level" condition first, then the lower sort key.
    static int32_t compareStoreItemVOByPrioritySortKey(const vo::StoreItemVO& a, const vo::StoreItemVO& b);
    // By the items of both ids; an id without an item sorts last.
    static int32_t compareStoreItemIndicesBySortKey(int32_t a, int32_t b);

    // ---- state, for the HUD and tests ----
    static ItemPtr cachePromoOne();
    static ItemPtr cachePromoTwo();
    static uint32_t regularPromotionReconsiderSts();
    static bool hasRegularPromotionDialog();

private:
    static void checkLevelPromosEvent(gpu2d::events::Event& event);
    static void evaluateRegularPromotionsEvent(gpu2d::events::Event& event);
    static void regularPromotionUpdateEvent(rt::Event& event);
    static void onLevelFivePromotionEvent(gpu2d::events::Event& event);
};

} // namespace managers
