#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Pet;
}

namespace game {

class Player;

// What the player model needs of the game's subsystems that stand beside it
// (tutorials, store, gifts, alliances, playfield, HUD, player-against-player
// play...). The player code calls only this interface; those subsystems
// install an implementation that forwards to them, and tests install a
// recording one (tests/support/FakePlayerServices.h). The default logs each
// call it cannot answer and answers neutrally, so a player loads and plays
// headless (tools, tests of other layers).
//
// One section per neighbour; each topic of the player keeps its own
// sections between its markers.
class PlayerServices {
public:
    // The installed services (the default until install is called).
    static PlayerServices& get();
    // Installs services (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<PlayerServices> install(std::shared_ptr<PlayerServices> services);

    virtual ~PlayerServices();

    // ---- core ----
    // ---- end core ----

    // ---- server ----
    // Loot: gives the loot definition `lootId` `count` times to the main
    // player; false (nothing given) when there is no such loot.
    virtual bool giveLoot(int32_t lootId, int32_t count, std::string_view reason);
    // Tutorials: completes the running tutorial at once.
    virtual void debugCompleteTutorial();
    // Session controller: starts loading the level into the playfield.
    virtual void loadLevel(int32_t levelId);
    // HUD: an information dialog, and an error dialog.
    virtual void infoDialog(std::string_view title, std::string_view text);
    virtual void errorDialog(std::string_view text, bool fatal);
    // Alliances: drops the cached alliance messages.
    virtual void invalidateCachedAllianceMessages();
    // Main HUD: redraws.
    virtual void updateMainHudDisplay();
    // Friends widget: fills its list of gifts to claim (null: none).
    virtual void populateGiftsFromLoad(const rt::ArrayPtr& gifts);
    // Store: whether the VIP promotion is under way (acts on a change only).
    virtual void setVipPromotionUnderway(bool underway);
    // ---- end server ----

    // ---- load ----
    // ---- end load ----

    // ---- vars ----
    // Tutorials: whether the tutorial is complete; show a dialog and mark it viewed.
    virtual bool tutorialComplete(int32_t tutorialId);
    virtual void showTutorialDialog(int32_t dialogId);
    virtual void setTutorialDialogViewed(int32_t dialogId);
    // Player-against-player play: open from this player level on.
    virtual bool canPvpAtLevel(int32_t level);
    // The session's game object exists (the level-up screens need it).
    virtual bool gameExists();
    // The fuel cost of a battle of the current campaign planet; -1 when none is current.
    virtual int32_t campaignBattleFuelCost();
    // Level-up screens; whether the store unlocks items at that level.
    virtual void showPlayerLevelUpSplash();
    virtual void levelUpDialog();
    virtual bool hasStoreItemsAtLevel(int32_t level);
    // Alliance challenges: the most challenge fuel held, and minutes per unit refilled.
    virtual int32_t challengeFuelMax();
    virtual int32_t challengeFuelRegenPeriodMinutes();
    // The capacity of the cosmic forge's first upgrade (the dust cap without a forge).
    virtual int32_t firstCosmicForgeCapacity();
    // ---- end vars ----

    // ---- buildings ----
    // ---- end buildings ----

    // ---- stats ----
    // ---- end stats ----

    // ---- pets ----
    // Playfield: places a new pet at (x, y) on the home playfield when the
    // game shows the home world and the playfield exists; false otherwise.
    virtual bool addPetToHomePlayfield(const std::shared_ptr<engine::Pet>& pet, double x, double y);
    // Buildings: gives a home (habitat or storage) to the main player's pets without one.
    virtual void findHomesForWaywardPets();
    // Buildings: cancels every building appointment the pet index takes part in.
    virtual void cancelAppointmentsUsingPet(int32_t petIndex);
    // Game: whether the level being shown belongs to the player.
    virtual bool isCurLevelOwner(const Player& player);
    // Loot: grants the main player count evolution runes of the element and
    // rarity, as a reward with the reason.
    virtual void giveEvoRune(int32_t elementId, int32_t rarityId, int32_t count, std::string_view reason);
    // ---- end pets ----

protected:
    // Logs a call the default cannot answer ("PlayerServices" channel).
    static void logUnanswered(std::string_view what);
};

} // namespace game
