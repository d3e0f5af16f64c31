#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace gpu2d::events {
class EventDispatcher;
}

namespace managers {

// What the event hub's condition kinds and subscriptions ask of managers not
// built yet: the store (its VIP promotion and the dispatcher of "vip
// promotion change"), the tutorials and the alliances. The default logs
// each question once and answers as a game in which they do not exist (no
// promotion, every tutorial finished, no alliance); their managers install
// the real answers. The missions' questions the default hands to
// SkillPointManager. tests/support has a recording fake.
class EventServices {
public:
    static EventServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<EventServices> install(std::shared_ptr<EventServices> services);

    virtual ~EventServices();

    // ---- store ----
    virtual bool getVipPromotionUnderway();
    // The store's dispatcher of "vip promotion change". The default hands
    // out a dispatcher of its own that nothing fires.
    virtual std::shared_ptr<gpu2d::events::EventDispatcher> storeDispatcher();

    // ---- tutorials ----
    virtual bool tutorialComplete(int32_t tutorialId);

    // ---- missions ----
    virtual bool isCompleteOrCollected(int32_t skillPointId);
    virtual bool isCollected(int32_t skillPointId);
    // 2: seen.
    virtual int32_t hasBeenSeen(int32_t skillPointId);

    // ---- alliances ----
    virtual bool isInAlliance();

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace managers
