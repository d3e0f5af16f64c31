#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
}
namespace managers::vo {
class TutorialDialogTag;
}

namespace managers {

// What the tutorials ask of the layers above: the main player's saved
// progress and counts, the game's mode, the tutorial dialog and the main
// HUD's redraw. The game installs its own at start-up
// (game::installTutorialBindings); the default keeps the progress fields
// itself as a fresh player's record would (so tools and tests run without a
// player), answers a player with nothing, and logs each dialog it cannot open.
class TutorialServices {
public:
    static TutorialServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<TutorialServices> install(std::shared_ptr<TutorialServices> services);

    virtual ~TutorialServices();

    // ---- the main player's saved progress ----
    virtual int32_t getTutorialIndex() { return m_Index; }
    virtual void setTutorialIndex(int32_t index) { m_Index = index; }
    virtual int32_t getTutorialId() { return m_Id; }
    virtual void setTutorialId(int32_t id) { m_Id = id; }
    virtual int32_t getTutorialLastId() { return m_LastId; }
    virtual void setTutorialLastId(int32_t id) { m_LastId = id; }
    virtual uint32_t getTutorialDialogs() { return m_Dialogs; }
    virtual void setTutorialDialogs(uint32_t dialogs) { m_Dialogs = dialogs; }
    // The star gems spent during the tutorials go back to the player.
    virtual void returnTutorialStargems();

    // ---- the main player's counts ----
    virtual int32_t getTotalCampaignBattlesWon() { return 0; }
    virtual int32_t getLevel() { return 0; }
    virtual double getMaxFuel() { return 0; }
    // The spaceship slot sizes of the pets in habitats, in the player's order.
    virtual std::vector<int32_t> habitatPetSpaceShipSlots() { return {}; }
    virtual int32_t getTotalSpaceShipSize() { return 0; }

    // ---- the game ----
    virtual int32_t gameMode() { return 0; }
    // Opens the tutorial dialog of the record.
    virtual void tutorialDialog(const std::shared_ptr<vo::TutorialDialogTag>& tag);
    // The main HUD redraws, so that gated buttons appear (nothing without a game).
    virtual void updateMainHud() {}

private:
    int32_t m_Index = 0;
    int32_t m_Id = -1;
    int32_t m_LastId = -1;
    uint32_t m_Dialogs = 0;
};

// The two arrows the tutorials point with (the plain arrow and the arrow
// with a text box), as the manager uses them: it makes each once, keeps it,
// adds it to the native layer "tutorial", moves, shows and hides it and reads
// its size through the platform display object; only the direction and the
// text go through here. The game binds the real arrow classes; the default
// makes a red marker sprite (so runs without them still show where the arrow
// stands) and logs each direction and text.
class TutorialArrowServices {
public:
    static TutorialArrowServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<TutorialArrowServices> install(std::shared_ptr<TutorialArrowServices> services);

    virtual ~TutorialArrowServices();

    // The plain arrow; its origin is the point it points at.
    virtual std::shared_ptr<rt::DisplayObject> createArrow();
    // The arrow with a text box, made with an empty text.
    virtual std::shared_ptr<rt::DisplayObject> createArrowText();
    // One of the seven direction names ("bottom center" ...); others act as "none".
    virtual void setDirection(rt::DisplayObject& arrow, std::string_view direction);
    // The text arrow only: its (localised) text.
    virtual void setText(rt::DisplayObject& arrowText, std::string_view text);
};

} // namespace managers
