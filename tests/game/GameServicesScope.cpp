/*
 * Swaps the program-wide service bindings out for the life of one scope object. Making the scope
 * builds a Saved record, whose member initialisers empty each slot it lists and copy four static
 * hooks. Ending the scope runs Saved::restore, which puts the hooks back, clears the bindings that
 * have no saved value, and then reinstalls the services in the reverse of the order they were
 * taken. The bindings are static, so scopes have to nest: the one made last must end first.
 */
#include "game/GameServicesScope.h"

#include "engine/creatures/Pet.h"
#include "engine/creatures/PetServerServices.h"
#include "engine/defs/CatalogueServices.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleView.h"
#include "game/hud/HudServices.h"
#include "game/hud/common/ExpansionFlag.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameServices.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceChatServices.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/ChallengeScreenServices.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/challenge/ChallengeServices.h"
#include "managers/combat/CampaignView.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/events/EventServices.h"
#include "managers/events/GameActionServices.h"
#include "managers/events/LocalNotificationServices.h"
#include "managers/events/SkillPointServices.h"
#include "managers/events/TutorialServices.h"
#include "managers/loot/GiftServices.h"
#include "managers/loot/LootServices.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/SessionServices.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/SocialServices.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/ui/DialogManager.h"
#include "rt/platform/AppStoreExtension.h"

namespace vex::test {

namespace {

// One service slot: taken off (the logging default goes in) when the scope starts, put back when
// it ends.
template <typename Services> struct SavedSlot {
    // The initialiser does the work: install hands back what was bound, so merely creating the
    // slot both empties it and remembers the old service. If A was bound, previous holds A until
    // restore, which reinstalls A and lets go of whatever was installed in between.
    std::shared_ptr<Services> previous = Services::install(nullptr);
    // Good for one call, because previous is moved out; a second call would install an empty
    // pointer over the service just put back. Nothing does this on destruction, so the owner must
    // call it.
    void restore() { Services::install(std::move(previous)); }
};

} // namespace

// Members are initialised in the order they are declared, so session is taken off first and dialog
// last, and the hooks are copied after that. A service added here needs its own line in restore as
// well, or it stays unbound once the scope has ended.
struct GameServicesScope::Saved {
    SavedSlot<managers::SessionServices> session;
    SavedSlot<engine::PlayfieldServices> playfield;
    SavedSlot<game::PlayerServices> player;
    SavedSlot<game::hud::HudServices> hud;
    SavedSlot<game::battle::BattleServices> battle;
    SavedSlot<managers::ios::SocialGameServices> socialGame;
    SavedSlot<managers::EconomyServices> economy;
    SavedSlot<game::GameServices> game;
    SavedSlot<engine::ModelServices> model;
    SavedSlot<engine::SoundServices> sound;
    SavedSlot<engine::PetServerServices> petServer;
    SavedSlot<engine::CatalogueServices> catalogue;
    SavedSlot<managers::LootServices> loot;
    SavedSlot<managers::LocalNotificationServices> localNotification;
    SavedSlot<managers::SkillPointServices> skillPoint;
    SavedSlot<managers::EventServices> event;
    SavedSlot<managers::StorePurchaseServices> storePurchase;
    SavedSlot<managers::PromotionServices> promotion;
    SavedSlot<managers::GameActionServices> gameAction;
    SavedSlot<managers::GiftServices> gift;
    SavedSlot<managers::AllianceServices> alliance;
    SavedSlot<managers::AllianceChatServices> allianceChat;
    SavedSlot<managers::SocialServices> social;
    SavedSlot<managers::TutorialServices> tutorial;
    SavedSlot<managers::TutorialArrowServices> tutorialArrow;
    SavedSlot<managers::CampaignView> campaignView;
    SavedSlot<managers::ChallengeServices> challenge;
    SavedSlot<managers::AllianceChallengeServices> allianceChallenge;
    SavedSlot<managers::ChallengeScreenServices> challengeScreen;
    SavedSlot<managers::DialogServices> dialog;
    // The hooks are copied, not cleared, so each static keeps its value until something rebinds
    // it. decltype gives the copy the static's own type, whatever that is.
    decltype(game::battle::BattleView::s_CreateBurst) createBurst = game::battle::BattleView::s_CreateBurst;
    decltype(game::hud::ExpansionFlag::s_OpenPurchaseDialog) openPurchaseDialog =
        game::hud::ExpansionFlag::s_OpenPurchaseDialog;
    decltype(game::hud::ExpansionFlag::s_BuyExpansion) buyExpansion =
        game::hud::ExpansionFlag::s_BuyExpansion;
    decltype(managers::StoreManager::s_OpenVipPromotionDialog) openVipPromotionDialog =
        managers::StoreManager::s_OpenVipPromotionDialog;

    // Runs once, from the scope's destructor, since every saved value is moved out on the way.
    void restore() {
        managers::StoreManager::s_OpenVipPromotionDialog = std::move(openVipPromotionDialog);
        game::hud::ExpansionFlag::s_BuyExpansion = std::move(buyExpansion);
        game::hud::ExpansionFlag::s_OpenPurchaseDialog = std::move(openPurchaseDialog);
        game::battle::BattleView::s_CreateBurst = std::move(createBurst);
        // These three keep no earlier value to give back: the start-up's are simply taken off.
        rt::LinuxAppStoreExtension::setSessionSource(nullptr);
        managers::PvpPlayerServices::set(nullptr);
        managers::LeaderboardServices::set(nullptr);
        // Saved has no member for these bindings either, so they end up cleared whatever was bound
        // before the scope began. A suite that needs them has to bind them again.
        engine::PetQuantumServices::install(nullptr);
        managers::CatalogueBindings::reset();
        // From here the slots go back in exact reverse of their declaration: dialog, the last
        // taken off, returns first and session returns last. Keep the two lists mirrored when
        // adding a slot.
        dialog.restore();
        challengeScreen.restore();
        allianceChallenge.restore();
        challenge.restore();
        campaignView.restore();
        tutorialArrow.restore();
        tutorial.restore();
        social.restore();
        allianceChat.restore();
        alliance.restore();
        gift.restore();
        gameAction.restore();
        promotion.restore();
        storePurchase.restore();
        event.restore();
        skillPoint.restore();
        localNotification.restore();
        loot.restore();
        catalogue.restore();
        petServer.restore();
        sound.restore();
        model.restore();
        game.restore();
        economy.restore();
        socialGame.restore();
        battle.restore();
        hud.restore();
        player.restore();
        playfield.restore();
        session.restore();
    }
};

// Building Saved is what takes the services off, so they are already gone when the constructor
// returns.
GameServicesScope::GameServicesScope() : m_Saved(std::make_unique<Saved>()) {}

// Defined here, where Saved is complete, because unique_ptr cannot delete a type that is only
// declared, as it is in the header.
GameServicesScope::~GameServicesScope() {
    m_Saved->restore();
}

} // namespace vex::test
