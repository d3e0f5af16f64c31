/*
 * Lets the tutorial manager work on the main player, the dialogs, the HUD and the onboarding
 * arrows without knowing their classes. installTutorialBindings installs two stateless adapters,
 * one for progress and player figures and one for the arrow objects; both are reached through the
 * managers' service interfaces. In the other direction, the playfield and economy methods at the
 * end pass their tutorial questions to TutorialManager. Progress itself lives in the player, so it
 * reads as a default value while no player exists.
 */
#include "game/session/TutorialBindings.h"

#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "game/session/GameServices.h"
#include "game/session/PlayfieldBindings.h"
#include "game/tutorials/TutorialArrow.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"

#include <memory>
#include <vector>

namespace game {

namespace {

// The onboarding arrow and speech box the manager moves about.
class OnboardingArrows final : public managers::TutorialArrowServices {
public:
    std::shared_ptr<rt::DisplayObject> createArrow() override {
        return std::make_shared<tutorials::TutorialArrow>();
    }
    std::shared_ptr<rt::DisplayObject> createArrowText() override {
        // The box starts with empty text; its words come later through setText, and its direction
        // through setDirection.
        return std::make_shared<tutorials::TutorialArrowText>("");
    }
    // The manager holds both kinds of object as plain display objects, so the real type is found
    // here by casting. An object that is neither an arrow nor a text box is left unchanged.
    void setDirection(rt::DisplayObject& arrow, std::string_view direction) override {
        if (auto* plain = dynamic_cast<tutorials::TutorialArrow*>(&arrow))
            plain->setDirection(direction);
        else if (auto* text = dynamic_cast<tutorials::TutorialArrowText*>(&arrow))
            text->setDirection(direction);
    }
    // Only the speech box carries text; a call with the plain arrow does nothing.
    void setText(rt::DisplayObject& arrowText, std::string_view text) override {
        if (auto* box = dynamic_cast<tutorials::TutorialArrowText*>(&arrowText))
            box->setText(text);
    }
};

class PlayerTutorialServices final : public managers::TutorialServices {
public:
    // The fallbacks differ on purpose of meaning: without a player the index is 0, while the two
    // tutorial ids are -1, so that a missing id does not read as id 0.
    int32_t getTutorialIndex() override { return ask(&Player::getTutorialIndex, 0); }
    // As with the other setters here, a value set while there is no main player is lost.
    void setTutorialIndex(int32_t index) override {
        if (const Player::PlayerPtr& player = Player::player())
            player->setTutorialIndex(index);
    }
    int32_t getTutorialId() override { return ask(&Player::getTutorialId, -1); }
    void setTutorialId(int32_t id) override {
        if (const Player::PlayerPtr& player = Player::player())
            player->setTutorialId(id);
    }
    int32_t getTutorialLastId() override { return ask(&Player::getTutorialLastId, -1); }
    void setTutorialLastId(int32_t id) override {
        if (const Player::PlayerPtr& player = Player::player())
            player->setTutorialLastId(id);
    }
    uint32_t getTutorialDialogs() override { return ask(&Player::getTutorialDialogs, 0u); }
    void setTutorialDialogs(uint32_t dialogs) override {
        if (const Player::PlayerPtr& player = Player::player())
            player->setTutorialDialogs(dialogs);
    }
    void returnTutorialStargems() override {
        if (const Player::PlayerPtr& player = Player::player())
            player->returnTutorialStargems();
    }
    int32_t getTotalCampaignBattlesWon() override {
        const Player::PlayerPtr& player = Player::player();
        return player ? player->getTotalCampaignBattlesWon() : 0;
    }
    int32_t getLevel() override { return ask(&Player::getLevel, 0); }
    double getMaxFuel() override { return ask(&Player::getMaxFuel, 0.0); }
    // Pets without a tag are skipped, so the result can be shorter than the pet list and its
    // positions don't match it. Three pets with 2 slots, no tag and 4 slots give {2, 4}. No player
    // or no pet list gives an empty vector.
    std::vector<int32_t> habitatPetSpaceShipSlots() override {
        std::vector<int32_t> slots;
        const Player::PlayerPtr& player = Player::player();
        const auto pets = player ? player->getHabitatPets(0) : std::nullopt;
        if (!pets)
            return slots;
        for (const auto& pet : *pets) {
            if (pet && pet->tag())
                slots.push_back(pet->tag()->spaceShipSlots());
        }
        return slots;
    }
    int32_t getTotalSpaceShipSize() override {
        const Player::PlayerPtr& player = Player::player();
        // This getter takes an argument, so it can't go through ask(), which calls its method with
        // none.
        return player ? player->getTotalSpaceShipSize(-1) : 0;
    }
    int32_t gameMode() override { return Game::gameMode(); }
    void tutorialDialog(const std::shared_ptr<managers::vo::TutorialDialogTag>& tag) override {
        hud::HudCreationManager::tutorialDialog(tag);
    }
    void updateMainHud() override {
        // GameServices is asked only once a game exists; before that the update is dropped, not
        // postponed.
        if (Game::getInstance())
            GameServices::get().mainHudUpdateDisplay();
    }

private:
    // Calls a Player getter that takes no arguments, or returns the fallback when there is no
    // player. The fallback's type is also the return type: 0.0 keeps a fuel maximum of 12.5 whole,
    // whereas 0 would make it an int and cut it to 12. Pass 0u for unsigned values for the same
    // reason.
    template <typename Method, typename Fallback> static Fallback ask(Method method, Fallback fallback) {
        const Player::PlayerPtr& player = Player::player();
        return player ? static_cast<Fallback>(((*player).*method)()) : fallback;
    }
};

} // namespace

// ---- the economy's tutorial section ------------------------------------------------------------

void PlayfieldPlayerServices::showTutorialDialog(int32_t id) {
    managers::TutorialManager::showTutorialDialog(id);
}

// Ends in the same manager call as the GameEconomyServices method of this name, so it makes no
// difference to the manager which of the two services a caller uses.
void PlayfieldPlayerServices::setTutorialDialogViewed(int32_t id) {
    managers::TutorialManager::setTutorialDialogViewed(id);
}

bool GameEconomyServices::canAccessArena() {
    return managers::TutorialManager::canAccessArena();
}

bool GameEconomyServices::isTutorialDialogViewed(int32_t id) {
    return managers::TutorialManager::isTutorialDialogViewed(id);
}

bool GameEconomyServices::showBeastPowerDialog() {
    return managers::TutorialManager::showBeastPowerDialog();
}

void GameEconomyServices::setTutorialDialogViewed(int32_t id) {
    managers::TutorialManager::setTutorialDialogViewed(id);
}

bool GameEconomyServices::showLunarCollect() {
    return managers::TutorialManager::showLunarCollect();
}

std::shared_ptr<managers::TutorialServices> playerTutorialServices() {
    return std::make_shared<PlayerTutorialServices>();
}

// Both installs only create objects; the player is looked up when a method is called, so this may
// run before the player is loaded.
void installTutorialBindings() {
    managers::TutorialServices::install(playerTutorialServices());
    managers::TutorialArrowServices::install(std::make_shared<OnboardingArrows>());
}

} // namespace game
