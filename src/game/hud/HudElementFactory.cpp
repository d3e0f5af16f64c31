/*
 * Turns a row of the art table into a live element: the row's class name picks a maker from one
 * static table, and the maker builds that class over the given display object and parent. A class
 * name without an entry still yields a plain HudElement, noted in the log once per name until
 * reset() is called. Some list entries catch an rt::Error from their own construction and fall
 * back to a plain element too. Many entries also carry a sound setter, which make() runs only
 * after the maker has returned, with the sound that buttonSoundFor() picks for the row's key.
 */
#include "game/hud/HudElementFactory.h"

#include "game/hud/HudArtTable.h"
#include "game/hud/HudElement.h"
#include "game/hud/buttons/AchievementsButton.h"
#include "game/hud/buttons/AllianceChallengeButton.h"
#include "game/hud/buttons/AttackButton.h"
#include "game/hud/buttons/BattleStyleButton.h"
#include "game/hud/buttons/BestiaryButton.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/buttons/BuyButton.h"
#include "game/hud/buttons/BuyMoreFuelButton.h"
#include "game/hud/buttons/CancelPlacementButton.h"
#include "game/hud/buttons/FriendsButton.h"
#include "game/hud/buttons/GiftingButton.h"
#include "game/hud/buttons/LeaderboardsButton.h"
#include "game/hud/buttons/OptionsButton.h"
#include "game/hud/buttons/ShopButton.h"
#include "game/hud/buttons/NumPad.h"
#include "game/hud/buttons/ToggleButtons.h"
#include "game/hud/buttons/UpgradeBuildingButton.h"
#include "game/hud/campaign/MissionMap.h"
#include "game/hud/campaign/MissionPlanet.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/common/CostElement.h"
#include "game/hud/common/DebugPlayerTools.h"
#include "game/hud/common/ElementIcon.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/NotificationAmountElement.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/hud/common/PetSelectorInfo.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/hud/common/RewardImage.h"
#include "game/hud/common/StarRewardImage.h"
#include "game/hud/common/UpgradeStar.h"
#include "game/hud/common/PetEchelonElement.h"
#include "game/hud/common/PetElementBG.h"
#include "game/hud/common/PetRarityBorder.h"
#include "game/hud/common/PetTalismanSymbol.h"
#include "game/hud/common/TalismanImage.h"
#include "game/hud/common/TalismanJewel.h"
#include "game/hud/common/TalismanNumbers.h"
#include "game/hud/common/TalismanSymbols.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/laboratory/CraftingItemDialogButton.h"
#include "game/hud/tournaments/TournamentChallengeListButton.h"
#include "game/hud/tournaments/TournamentChallengeTypeScrollCollection.h"
#include "game/hud/tournaments/TournamentEventButton.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/hud/tournaments/TournamentListScrollColleciton.h"
#include "game/hud/tournaments/TournamentResultsScrollList.h"
#include "game/hud/tournaments/TournamentReward.h"
#include "game/hud/tournaments/MPTournamentNoneAvailable.h"
#include "game/hud/tournaments/MPTournamentPoolElements.h"
#include "game/hud/tournaments/MPTournamentRegisterElements.h"
#include "game/hud/tournaments/TournamentResults.h"
#include "game/hud/tournaments/MPTournamentBattlesScrollCollection.h"
#include "game/hud/tournaments/MPTournamentBattlesScrollItem.h"
#include "game/hud/tournaments/MPTournamentScrollCollection.h"
#include "game/hud/tournaments/MPTournamentScrollItem.h"
#include "game/hud/tournaments/LeaderboardTournamentInfos.h"
#include "game/hud/tournaments/LeaderboardTournamentObject.h"
#include "game/hud/tournaments/LeaderboardsTournamentButton.h"
#include "game/hud/tournaments/LeaderboardsTournamentScrollCollection.h"
#include "game/hud/main/CoinBar.h"
#include "game/hud/main/DailyBonusChest.h"
#include "game/hud/main/DustBar.h"
#include "game/hud/main/ExperienceBar.h"
#include "game/hud/main/FuelBar.h"
#include "game/hud/main/HudShieldTimer.h"
#include "game/hud/main/PlayersMedals.h"
#include "game/hud/main/StargemBar.h"
#include "game/hud/pets/SelectFirstPetButton.h"
#include "game/hud/talismans/RecipeScrollCollection.h"
#include "game/hud/talismans/RecipeScrollCollectionObject.h"
#include "game/hud/pets/TalismanPetButton.h"
#include "game/hud/talismans/SelectTalismanCollection.h"
#include "game/hud/talismans/SelectTalismanCrystalCollection.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/TalismanCrystalScrollCollection.h"
#include "game/hud/talismans/TalismanCrystalSelector.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "game/hud/talismans/TalismanScrollCollectionObject.h"
#include "game/hud/talismans/TalismanSelectButton.h"
#include "game/hud/talismans/TalismanSelectScrollCollection.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/hud/store/StoreItems.h"
#include "game/hud/store/StoreMain.h"
#include "game/hud/store/StoreTabButton.h"
#include "game/hud/pets/BeastJournalIcon.h"
#include "game/hud/pets/BeastTypesScrollList.h"
#include "game/hud/pets/BeastsByType.h"
#include "game/hud/alliance/MascotListVerticalSelect.h"
#include "game/hud/alliance/MascotSelector.h"
#include "game/hud/buttons/AllianceMascotButton.h"
#include "game/hud/buttons/MascotButton.h"
#include "game/hud/buttons/PlayerMascotButton.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/pets/AttackShapeIcon.h"
#include "game/hud/social/GiftPetIcon.h"
#include "game/hud/social/InboxPetIcon.h"
#include "game/hud/social/FriendPanel.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/hud/pets/EvolveRuneInventoryItem.h"
#include "game/hud/buildings/HabitatPetInfo.h"
#include "game/hud/pets/PetSkillsInfo.h"
#include "game/hud/breeding/EggInfoPanel.h"
#include "game/hud/pets/PetEvoItemRequirement.h"
#include "game/hud/breeding/CrystalListVerticalCenterSelect.h"
#include "game/hud/breeding/CrystalSelectorInfo.h"
#include "game/session/Debug.h"
// member options panel and rank buttons
#include "game/hud/alliance/AllianceRankButton.h"
#include "game/hud/challenge/ChallengePlanetDefender.h"
#include "game/hud/challenge/CurrentChallengeScrollCollection.h"
#include "game/hud/challenge/TeamChallengeScrollCollection.h"
#include "game/hud/social/LeaderboardChallengeObject.h"
#include "game/hud/common/AllianceMemberOptions.h"
// the leaderboards window's players and alliances pages
#include "game/hud/social/LeaderboardAllianceInfos.h"
#include "game/hud/social/LeaderboardAllianceObject.h"
#include "game/hud/social/LeaderboardPlayerInfos.h"
#include "game/hud/social/LeaderboardPlayerObject.h"
#include "game/hud/social/LeaderboardsAllianceScrollCollection.h"
#include "game/hud/social/LeaderboardsPlayerScrollCollection.h"
// campaign planet list and battle button
#include "game/hud/campaign/BattleInfo.h"
#include "game/hud/campaign/PlanetMapInfo.h"
#include "game/hud/campaign/PlanetMapScrollCollection.h"
// alliance chat page, its list and rows
#include "game/hud/chat/AllianceChatPanel.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/chat/ChatScrollCollection.h"
#include "game/hud/chat/ChatScrollItem.h"
// the missions window's list
#include "game/hud/missions/AchievementScrollCollection.h"
// challenge results list and rows
#include "game/hud/challenge/ChallengeResultsScrollCollection.h"
#include "game/hud/chat/GlobalChatOptions.h"
#include "game/hud/chat/PlayerTitleScrollCollection.h"
#include "game/hud/chat/GlobalChatPanel.h"
#include "game/hud/chat/GlobalChatScrollCollection.h"
#include "game/hud/chat/GlobalChatScrollItem.h"
#include "game/hud/alliance/CreateAlliancePanel.h"
#include "game/hud/alliance/AllianceMemberScrollCollection.h"
#include "game/hud/alliance/AllianceMemberScrollCollectionItem.h"
#include "game/hud/alliance/AllianceListPanels.h"
#include "game/hud/alliance/AllianceScrollCollection.h"
#include "game/hud/alliance/MyAlliancePanel.h"
// battle log rows, the log-in report's entries and the chat's replay cards
#include "game/hud/battle/BattleAttackRecord.h"
#include "game/hud/battle/InboxScrollCollection.h"
#include "game/hud/battle/LoginBattleReportObject.h"
#include "game/hud/chat/ReplayShare.h"
// the gift rows of the friends and inbox lists, the achievement rows
#include "game/hud/social/AdminGiftInboxElement.h"
#include "game/hud/social/GiftInboxElement.h"
#include "game/hud/social/GiftSpecialInboxElement.h"
#include "game/hud/missions/AchievementObject.h"
#include "managers/assets/UIManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/text/TextField.h"

#include <set>
#include <string>
#include <unordered_map>

namespace game::hud {

namespace {

// The tag on every log line written here, so messages about missing classes and failed lists
// appear under the HUD manager's name and not under the factory's.
constexpr const char* kHudElementFactoryLog = "HudManager";

// What the table holds for a class name. Entries are written as {maker, setter} in this order, and
// an entry with {} in second place has an empty setter.
struct HudElementFactoryEntry {
    // Builds the element over a display object with a parent and returns it as an ElementPtr. It
    // may throw: make() catches nothing, so an error that a maker lets through reaches the caller
    // of make().
    HudElementFactory::Maker make;
    // Empty for classes whose sound the factory leaves alone, so it must be tested before the
    // call; calling an empty std::function would throw. The entry decides this, not the class
    // name: CraftingItemDialogButton has an empty setter, StoreItemButton has a filled one.
    HudElementFactory::SoundSetter setSound;
};

// The maker for classes whose constructor takes just the display object and the parent. Each T
// gives a separate function with the same signature, so its address can stand in the table without
// a lambda per class. T must derive from HudElement, since the result is converted to an
// ElementPtr on return. The construction form is part of the signature but is not used here.
template <typename T>
HudElementFactory::ElementPtr hudElementFactoryPlain(const std::shared_ptr<rt::DisplayObject>& display,
                                                     HudElement* parent, HudConstruction) {
    // Goes through create() because constructed() is virtual and has to run after the whole object
    // exists. An element made with std::make_shared alone would have no child elements and, as a
    // root, would never go through its life cycle.
    return HudElement::create<T>(display, parent);
}

// A list over its art, scrolling vertically.
template <typename T>
HudElementFactory::ElementPtr hudElementFactoryVertical(const std::shared_ptr<rt::DisplayObject>& display,
                                                        HudElement* parent, HudConstruction) {
    // The third argument is the only difference from the plain maker: these constructors are given
    // their scroll direction. A name with "Vertical" in it does not imply this maker;
    // PetListVerticalDragable and MascotListVerticalSelect are built from two arguments and get no
    // direction from the factory.
    return HudElement::create<T>(display, parent, ScrollCollection::kDirectionY);
}

// The developer tools exist only in a debug build; elsewhere their art stays plain.
template <typename T>
HudElementFactory::ElementPtr hudElementFactoryDebugOnly(const std::shared_ptr<rt::DisplayObject>& display,
                                                         HudElement* parent, HudConstruction) {
    // Tested on each call and not when the table is built, so the debug names are registered in
    // every build and isRegistered() answers true for them even where this branch yields a plain
    // element. Code that looks for the debug class by type must therefore accept a null result.
    if (!Debug::isDebugBuild())
        return HudElement::create<HudElement>(display, parent);
    // Same two-argument construction as the plain maker, so a class can move between the two
    // makers by changing its table entry alone.
    return HudElement::create<T>(display, parent);
}

// The one setter shared by all the button entries. It takes the base type because make() holds the
// result as an ElementPtr and does not know which class was built.
void hudElementFactoryButtonSound(HudElement& element, int32_t soundId) {
    // The cast decides at run time whether there is a button to set. It matters for
    // DebugPlayerSelectorInfoLight: outside a debug build its maker returns a plain HudElement
    // while the entry still names this setter, and the call then does nothing.
    if (auto* button = dynamic_cast<ButtonElement*>(&element))
        button->setMouseUpSound(soundId);
}

// The classes built so far, by class name.
const std::unordered_map<std::string_view, HudElementFactoryEntry>& hudElementFactoryEntries() {
    // Built on the first call and constant from then on. The keys are views of string literals,
    // which live as long as the program, so the map needs no copies. A key must equal the art
    // row's class name character for character, odd spellings included, because a near miss is
    // treated as an unknown class and becomes a plain element. A new class needs its header
    // included above and one entry here. Keep the names unique: with two entries for one name the
    // map would hold just one of them, without any error.
    static const std::unordered_map<std::string_view, HudElementFactoryEntry> entries = {
        {"HudElement", {&hudElementFactoryPlain<HudElement>, {}}},
        {"HudText",
         {[](const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent, HudConstruction) {
              // The display object arrives as the base type, while HudText is given a text field,
              // hence the cast. For art that is not a text field the cast gives null, and this
              // entry has no fallback: an error thrown by the construction leaves make() and is
              // not turned into a plain element.
              return HudElementFactory::ElementPtr(
                  HudElement::create<HudText>(std::dynamic_pointer_cast<rt::TextField>(display), parent));
          },
          {}}},
        {"BasicFillBar",
         {[](const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent, HudConstruction) {
              // The cast acts as a filter, since its result goes straight back into a base
              // pointer: a container passes through as the same shared object, while a shape or a
              // text field becomes null. As with HudText, no catch follows, so an error raised
              // over the null pointer goes on to the caller.
              std::shared_ptr<rt::DisplayObject> container =
                  std::dynamic_pointer_cast<rt::DisplayObjectContainer>(display);
              // The pointer handed over shares ownership with the display pointer the maker
              // received, so both refer to one display object and nothing is copied.
              return HudElementFactory::ElementPtr(HudElement::create<BasicFillBar>(container, parent));
          },
          {}}},
        {"NotificationAmountElement", {&hudElementFactoryPlain<NotificationAmountElement>, {}}},
        {"MissionNotificationAmountElement", {&hudElementFactoryPlain<MissionNotificationAmountElement>, {}}},
        {"LockElement", {&hudElementFactoryPlain<LockElement>, {}}},
        {"HudImage", {&hudElementFactoryPlain<HudImage>, {}}},
        {"HudDynamicImage", {&hudElementFactoryPlain<HudDynamicImage>, {}}},
        {"FullScreenBackground", {&hudElementFactoryPlain<FullScreenBackground>, {}}},
        {"FusionModal", {&hudElementFactoryPlain<FusionModal>, {}}},
        {"ModalSize", {&hudElementFactoryPlain<dialog::ModalSize>, {}}},
        {"DebugPlayerVerticalContainer", {&hudElementFactoryDebugOnly<DebugPlayerVerticalContainer>, {}}},
        {"DebugPlayerSelectorInfoLight",
         {&hudElementFactoryDebugOnly<DebugPlayerSelectorInfoLight>, &hudElementFactoryButtonSound}},
        {"NumPad", {&hudElementFactoryDebugOnly<NumPad>, {}}},
        {"ButtonElement", {&hudElementFactoryPlain<ButtonElement>, &hudElementFactoryButtonSound}},
        {"ToggleOnOffButton", {&hudElementFactoryPlain<ToggleOnOffButton>, &hudElementFactoryButtonSound}},
        {"ToggleMultipleButton", {&hudElementFactoryPlain<ToggleMultipleButton>, &hudElementFactoryButtonSound}},
        // The home screen's bars and buttons.
        {"CoinBar", {&hudElementFactoryPlain<CoinBar>, {}}},
        {"DailyBonusChest", {&hudElementFactoryPlain<DailyBonusChest>, {}}},
        {"DustBar", {&hudElementFactoryPlain<DustBar>, {}}},
        {"ExperienceBar", {&hudElementFactoryPlain<ExperienceBar>, {}}},
        {"FuelBar", {&hudElementFactoryPlain<FuelBar>, {}}},
        {"HudShieldTimer", {&hudElementFactoryPlain<HudShieldTimer>, {}}},
        {"PlayersMedals", {&hudElementFactoryPlain<PlayersMedals>, {}}},
        {"StargemBar", {&hudElementFactoryPlain<StargemBar>, {}}},
        {"AchievementsButton", {&hudElementFactoryPlain<AchievementsButton>, &hudElementFactoryButtonSound}},
        {"AllianceChallengeButton",
         {&hudElementFactoryPlain<AllianceChallengeButton>, &hudElementFactoryButtonSound}},
        {"AttackButton", {&hudElementFactoryPlain<AttackButton>, &hudElementFactoryButtonSound}},
        {"BestiaryButton", {&hudElementFactoryPlain<BestiaryButton>, &hudElementFactoryButtonSound}},
        {"BuyMoreFuelButton", {&hudElementFactoryPlain<BuyMoreFuelButton>, &hudElementFactoryButtonSound}},
        {"CancelPlacementButton",
         {&hudElementFactoryPlain<CancelPlacementButton>, &hudElementFactoryButtonSound}},
        {"FriendsButton", {&hudElementFactoryPlain<FriendsButton>, &hudElementFactoryButtonSound}},
        {"GiftingButton", {&hudElementFactoryPlain<GiftingButton>, &hudElementFactoryButtonSound}},
        {"LeaderboardsButton", {&hudElementFactoryPlain<LeaderboardsButton>, &hudElementFactoryButtonSound}},
        {"OptionsButton", {&hudElementFactoryPlain<OptionsButton>, &hudElementFactoryButtonSound}},
        {"ShopButton", {&hudElementFactoryPlain<ShopButton>, &hudElementFactoryButtonSound}},
        {"UpgradeBuildingButton",
         {&hudElementFactoryPlain<UpgradeBuildingButton>, &hudElementFactoryButtonSound}},
        // The pet pickers and their entries.
        {"PetProfileIcon", {&hudElementFactoryPlain<PetProfileIcon>, {}}},
        {"PetStatusIcon", {&hudElementFactoryPlain<PetStatusIcon>, {}}},
        {"PetSelectorInfo", {&hudElementFactoryPlain<PetSelectorInfo>, {}}},
        {"PetSelectorInfoLight", {&hudElementFactoryPlain<PetSelectorInfoLight>, {}}},
        {"PetListVerticalCenterSelect", {&hudElementFactoryVertical<PetListVerticalCenterSelect>, {}}},
        {"PetListVerticalCenterLight", {&hudElementFactoryVertical<PetListVerticalCenterLight>, {}}},
        {"PetListVerticalDragable", {&hudElementFactoryPlain<PetListVerticalDragable>, {}}},
        {"TeamChallengeVerticalDragable", {&hudElementFactoryPlain<TeamChallengeVerticalDragable>, {}}},
        {"PetProfileIconDragable", {&hudElementFactoryPlain<PetProfileIconDragable>, {}}},
        // Rewards, the upgrade star, the battle style and the starter choice.
        {"RewardImage", {&hudElementFactoryPlain<RewardImage>, {}}},
        {"StarRewardImage", {&hudElementFactoryPlain<StarRewardImage>, {}}},
        {"MissionMap", {&hudElementFactoryPlain<MissionMap>, {}}},
        {"MissionPlanet", {&hudElementFactoryPlain<MissionPlanet>, {}}},
        {"UpgradeStar", {&hudElementFactoryPlain<UpgradeStar>, {}}},
        {"BattleStyleButton", {&hudElementFactoryPlain<BattleStyleButton>, &hudElementFactoryButtonSound}},
        {"SelectFirstPetButton", {&hudElementFactoryPlain<SelectFirstPetButton>, &hudElementFactoryButtonSound}},
        // The pet badges and the talisman pictures.
        {"PetElementBG", {&hudElementFactoryPlain<PetElementBG>, {}}},
        {"PetRarityBorder", {&hudElementFactoryPlain<PetRarityBorder>, {}}},
        {"ElementIcon", {&hudElementFactoryPlain<ElementIcon>, {}}},
        {"PetEchelonElement", {&hudElementFactoryPlain<PetEchelonElement>, {}}},
        {"TalismanImage", {&hudElementFactoryPlain<TalismanImage>, {}}},
        {"TalismanJewel", {&hudElementFactoryPlain<TalismanJewel>, {}}},
        {"TalismanSymbols", {&hudElementFactoryPlain<TalismanSymbols>, {}}},
        {"TalismanNumbers", {&hudElementFactoryPlain<TalismanNumbers>, {}}},
        {"PetTalismanSymbol", {&hudElementFactoryPlain<PetTalismanSymbol>, {}}},
        // The laboratory's item slot, the talisman recipe list and the price label.
        {"CraftingItemDialogButton", {&hudElementFactoryPlain<CraftingItemDialogButton>, {}}},
        {"RecipeScrollCollection", {&hudElementFactoryPlain<RecipeScrollCollection>, {}}},
        {"RecipeScrollCollectionObject", {&hudElementFactoryPlain<RecipeScrollCollectionObject>, {}}},
        {"CostElement", {&hudElementFactoryPlain<CostElement>, {}}},
        // The store's item and tab buttons and the currency bars' buy button.
        {"StoreItemButton", {&hudElementFactoryPlain<StoreItemButton>, &hudElementFactoryButtonSound}},
        {"StoreTabButton", {&hudElementFactoryPlain<StoreTabButton>, &hudElementFactoryButtonSound}},
        {"BuyButton", {&hudElementFactoryPlain<BuyButton>, &hudElementFactoryButtonSound}},
        // The store window's main page of tabs.
        {"StoreMain", {&hudElementFactoryPlain<StoreMain>, {}}},
        // The store window's item page.
        {"StoreItems",
         {[](const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent, HudConstruction) {
              // Art without the list's content container stays a plain element, with one error line.
              try {
                  // The conversion to ElementPtr is needed in both branches: the lambda has no
                  // declared return type, and returning a pointer to StoreItems here and a pointer
                  // to HudElement below would not compile. The try covers the constructor and
                  // constructed() alike, so an rt::Error thrown while the art below is walked also
                  // ends in the catch, unless something further down has handled it.
                  return HudElementFactory::ElementPtr(HudElement::create<StoreItems>(display, parent));
              } catch (const rt::Error& error) {
                  // Written on every failure, unlike the notice for an unknown class, which make()
                  // limits to one per name. Opening the same faulty art three times gives three
                  // error lines.
                  rt::Log::error(kHudElementFactoryLog,
                                 std::string(error.what()) + "; the store's item list shows as a plain element");
                  // The half-built list is already gone when this runs, because unwinding released
                  // it, so the plain element starts afresh on the same display object. The
                  // fallback cannot help with a null display object: the HudElement constructor
                  // throws for that, and the new error leaves the maker.
                  return HudElementFactory::ElementPtr(HudElement::create<HudElement>(display, parent));
              }
          },
          {}}},
        // The bestiary's list, rows and portraits.
        {"BeastTypesScrollList",
         {[](const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent, HudConstruction) {
              // Art without the list's content container stays a plain element, with one error line.
              try {
                  // Only an rt::Error is handled below. Any other exception, such as
                  // std::bad_alloc, passes through the maker and through make().
                  return HudElementFactory::ElementPtr(HudElement::create<BeastTypesScrollList>(display, parent));
              } catch (const rt::Error& error) {
                  // Combines the reason given by the thrown error with what the player will see,
                  // so the line can be understood without knowing which maker wrote it.
                  rt::Log::error(kHudElementFactoryLog,
                                 std::string(error.what()) + "; the bestiary list shows as a plain element");
                  // The plain element still converts the art below it into child elements, so
                  // names and scopes under the list keep working. Lookups by type change, however:
                  // getChildElement<BeastTypesScrollList>() no longer finds it, and
                  // getParentByType() called from a row passes over it to the ancestors above.
                  return HudElementFactory::ElementPtr(HudElement::create<HudElement>(display, parent));
              }
          },
          {}}},
        {"BeastsByType", {&hudElementFactoryPlain<BeastsByType>, {}}},
        {"BeastJournalIcon", {&hudElementFactoryPlain<BeastJournalIcon>, {}}},
        // The party slots, the emblem picker and buttons, the attack shape and the gift and inbox pets.
        {"PartySetupCollection", {&hudElementFactoryPlain<PartySetupCollection>, {}}},
        {"MascotListVerticalSelect",
         {[](const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent, HudConstruction) {
              // Art without the list's content container stays a plain element, with one error line.
              try {
                  // Built from two arguments like the plain classes; only the wish to survive
                  // unsuitable art makes this entry a lambda instead of a use of the plain maker.
                  return HudElementFactory::ElementPtr(HudElement::create<MascotListVerticalSelect>(display, parent));
              } catch (const rt::Error& error) {
                  // An error line and not an info line, because here the class exists and its
                  // construction failed. An unknown class name is only reported as information.
                  rt::Log::error(kHudElementFactoryLog,
                                 std::string(error.what()) + "; the mascot picker shows as a plain element");
                  // Receives the same parent as the failed attempt. With a parent the element
                  // leaves the life cycle to the root of its tree; with a null parent it is a root
                  // itself and runs the whole cycle inside create().
                  return HudElementFactory::ElementPtr(HudElement::create<HudElement>(display, parent));
              }
          },
          {}}},
        {"MascotSelector", {&hudElementFactoryPlain<MascotSelector>, &hudElementFactoryButtonSound}},
        {"MascotButton", {&hudElementFactoryPlain<MascotButton>, &hudElementFactoryButtonSound}},
        {"AllianceMascotButton", {&hudElementFactoryPlain<AllianceMascotButton>, &hudElementFactoryButtonSound}},
        {"PlayerMascotButton", {&hudElementFactoryPlain<PlayerMascotButton>, &hudElementFactoryButtonSound}},
        {"AttackShapeIcon", {&hudElementFactoryPlain<AttackShapeIcon>, {}}},
        {"GiftPetIcon", {&hudElementFactoryPlain<GiftPetIcon>, &hudElementFactoryButtonSound}},
        {"InboxPetIcon", {&hudElementFactoryPlain<InboxPetIcon>, {}}},
        // The friends window's list and its friend rows.
        {"FriendsScrollCollection", {&hudElementFactoryPlain<FriendsScrollCollection>, {}}},
        {"FriendPanel", {&hudElementFactoryPlain<FriendPanel>, &hudElementFactoryButtonSound}},
        // The tournament badges, the tournament type list and the trial list.
        {"TournamentImages", {&hudElementFactoryPlain<TournamentImages>, {}}},
        {"TournamentChallengeTypeScrollCollection",
         {&hudElementFactoryPlain<TournamentChallengeTypeScrollCollection>, {}}},
        {"TournamentEventButton", {&hudElementFactoryPlain<TournamentEventButton>, &hudElementFactoryButtonSound}},
        {"TournamentListScrollColleciton", {&hudElementFactoryPlain<TournamentListScrollColleciton>, {}}},
        {"TournamentChallengeListButton",
         {&hudElementFactoryPlain<TournamentChallengeListButton>, &hudElementFactoryButtonSound}},
        // The talisman and crystal lists, their pop-up pickers and the pet panel's talisman slot.
        {"TalismanCrystalScrollCollection", {&hudElementFactoryPlain<TalismanCrystalScrollCollection>, {}}},
        {"TalismanSelectScrollCollection", {&hudElementFactoryPlain<TalismanSelectScrollCollection>, {}}},
        {"TalismanScrollCollection", {&hudElementFactoryPlain<TalismanScrollCollection>, {}}},
        {"TalismanScrollCollectionObject",
         {&hudElementFactoryPlain<TalismanScrollCollectionObject>, &hudElementFactoryButtonSound}},
        {"TalismanCrystalSelector",
         {&hudElementFactoryPlain<TalismanCrystalSelector>, &hudElementFactoryButtonSound}},
        {"SelectTalismanCollection", {&hudElementFactoryPlain<SelectTalismanCollection>, {}}},
        {"SelectTalismanCrystalCollection", {&hudElementFactoryPlain<SelectTalismanCrystalCollection>, {}}},
        {"TalismanSelectButton", {&hudElementFactoryPlain<TalismanSelectButton>, &hudElementFactoryButtonSound}},
        {"TalismanCrystalButton",
         {&hudElementFactoryPlain<TalismanCrystalButton>, &hudElementFactoryButtonSound}},
        {"TalismanPetButton", {&hudElementFactoryPlain<TalismanPetButton>, &hudElementFactoryButtonSound}},
        // The pet buildings' and the evolution dialogs' panels.
        {"PetEvoItemRequirement", {&hudElementFactoryPlain<PetEvoItemRequirement>, {}}},
        {"EvolveRuneInventoryItem", {&hudElementFactoryPlain<EvolveRuneInventoryItem>, {}}},
        // The evolution skill choice's option buttons.
        {"PetSkillsInfo", {&hudElementFactoryPlain<PetSkillsInfo>, &hudElementFactoryButtonSound}},
        {"HabitatPetInfo", {&hudElementFactoryPlain<HabitatPetInfo>, {}}},
        {"EggInfoPanel", {&hudElementFactoryPlain<EggInfoPanel>, {}}},
        // The crystallizer's crystal list and its entries.
        {"CrystalListVerticalCenterSelect", {&hudElementFactoryVertical<CrystalListVerticalCenterSelect>, {}}},
        {"CrystalSelectorInfo", {&hudElementFactoryPlain<CrystalSelectorInfo>, &hudElementFactoryButtonSound}},
        // Tournament standings and place rewards.
        {"TournamentResultsScrollList", {&hudElementFactoryPlain<TournamentResultsScrollList>, {}}},
        {"TournamentResultsScrollItem", {&hudElementFactoryPlain<TournamentResultsScrollItem>, {}}},
        {"TournamentReward", {&hudElementFactoryPlain<TournamentReward>, {}}},
        // A running tournament pool: the panel, its player list and rows.
        {"MPTournamentPoolElements", {&hudElementFactoryPlain<MPTournamentPoolElements>, {}}},
        // The hub's other panels: the empty list, registration and an ended pool's results.
        {"MPTournamentNoneAvailable", {&hudElementFactoryPlain<MPTournamentNoneAvailable>, {}}},
        {"MPTournamentRegisterElements", {&hudElementFactoryPlain<MPTournamentRegisterElements>, {}}},
        {"TournamentResults", {&hudElementFactoryPlain<TournamentResults>, {}}},
        {"MPTournamentScrollCollection", {&hudElementFactoryPlain<MPTournamentScrollCollection>, {}}},
        {"MPTournamentScrollItem", {&hudElementFactoryPlain<MPTournamentScrollItem>, {}}},
        // A pool's battle log: its list and rows.
        {"MPTournamentBattlesScrollCollection", {&hudElementFactoryPlain<MPTournamentBattlesScrollCollection>, {}}},
        {"MPTournamentBattlesScrollItem", {&hudElementFactoryPlain<MPTournamentBattlesScrollItem>, {}}},
        // The tournament leaderboard: rarity tabs, the leaders' list and its rows.
        {"LeaderboardTournamentInfos", {&hudElementFactoryPlain<LeaderboardTournamentInfos>, {}}},
        {"LeaderboardsTournamentButton",
         {&hudElementFactoryPlain<LeaderboardsTournamentButton>, &hudElementFactoryButtonSound}},
        {"LeaderboardsTournamentScrollCollection",
         {&hudElementFactoryPlain<LeaderboardsTournamentScrollCollection>, {}}},
        {"LeaderboardTournamentObject",
         {&hudElementFactoryPlain<LeaderboardTournamentObject>, &hudElementFactoryButtonSound}},
        // campaign planet list and battle button
        {"PlanetMapScrollCollection", {&hudElementFactoryPlain<PlanetMapScrollCollection>, {}}},
        {"PlanetMapInfo", {&hudElementFactoryPlain<PlanetMapInfo>, {}}},
        {"BattleInfo", {&hudElementFactoryPlain<BattleInfo>, &hudElementFactoryButtonSound}},
        // member options panel and rank buttons
        {"AllianceMemberOptions", {&hudElementFactoryPlain<AllianceMemberOptions>, {}}},
        {"AllianceRankButton", {&hudElementFactoryPlain<AllianceRankButton>, &hudElementFactoryButtonSound}},
        // alliance chat page, its list and rows
        {"AllianceChatPanel", {&hudElementFactoryPlain<AllianceChatPanel>, {}}},
        {"ChatScrollCollection", {&hudElementFactoryPlain<ChatScrollCollection>, {}}},
        {"ChatScrollItem", {&hudElementFactoryPlain<ChatScrollItem>, {}}},
        // global chat page, its list, rows and options popup
        {"GlobalChatPanel", {&hudElementFactoryPlain<GlobalChatPanel>, {}}},
        {"GlobalChatScrollCollection", {&hudElementFactoryPlain<GlobalChatScrollCollection>, {}}},
        {"GlobalChatScrollItem", {&hudElementFactoryPlain<GlobalChatScrollItem>, {}}},
        {"GlobalChatOptions", {&hudElementFactoryPlain<GlobalChatOptions>, {}}},
        // the administrator's title list
        {"PlayerTitleScrollCollection", {&hudElementFactoryPlain<PlayerTitleScrollCollection>, {}}},
        // the chat window over the home and challenge screens
        {"ChatWindow", {&hudElementFactoryPlain<ChatWindow>, {}}},
        // challenge standings, team grid, planet defender and leaderboard pairing
        {"CurrentChallengeScrollCollection", {&hudElementFactoryPlain<CurrentChallengeScrollCollection>, {}}},
        {"TeamChallengeScrollCollection", {&hudElementFactoryPlain<TeamChallengeScrollCollection>, {}}},
        {"ChallengePlanetDefender",
         {&hudElementFactoryPlain<ChallengePlanetDefender>, &hudElementFactoryButtonSound}},
        {"LeaderboardChallengeObject",
         {&hudElementFactoryPlain<LeaderboardChallengeObject>, &hudElementFactoryButtonSound}},
        // the leaderboards window's players and alliances pages, their lists and rows
        {"LeaderboardPlayerInfos", {&hudElementFactoryPlain<LeaderboardPlayerInfos>, {}}},
        {"LeaderboardsPlayerScrollCollection", {&hudElementFactoryPlain<LeaderboardsPlayerScrollCollection>, {}}},
        {"LeaderboardPlayerObject",
         {&hudElementFactoryPlain<LeaderboardPlayerObject>, &hudElementFactoryButtonSound}},
        {"LeaderboardAllianceInfos", {&hudElementFactoryPlain<LeaderboardAllianceInfos>, {}}},
        {"LeaderboardsAllianceScrollCollection",
         {&hudElementFactoryPlain<LeaderboardsAllianceScrollCollection>, {}}},
        {"LeaderboardAllianceObject", {&hudElementFactoryPlain<LeaderboardAllianceObject>, {}}},
        // the missions window's list
        {"AchievementScrollCollection",
         {[](const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent, HudConstruction) {
              // Art without the list's content container stays a plain element, with one error line.
              try {
                  // The rows have a separate entry, AchievementObject, which has no catch. An
                  // rt::Error from building a row inside this list's own art is caught here and
                  // costs the whole list, not just that row.
                  return HudElementFactory::ElementPtr(HudElement::create<AchievementScrollCollection>(display, parent));
              } catch (const rt::Error& error) {
                  // The text from what() is copied into a new string before the suffix is joined
                  // to it, so the message does not depend on the error object's storage.
                  rt::Log::error(kHudElementFactoryLog,
                                 std::string(error.what()) + "; the missions list shows as a plain element");
                  // The result is never null, so the caller gets an element for this art whether
                  // or not the list could be built.
                  return HudElementFactory::ElementPtr(HudElement::create<HudElement>(display, parent));
              }
          },
          {}}},
        // challenge results list and rows
        {"ChallengeResultsScrollCollection", {&hudElementFactoryPlain<ChallengeResultsScrollCollection>, {}}},
        {"ChallengeResultsScrollItem", {&hudElementFactoryPlain<ChallengeResultsScrollItem>, {}}},
        // the alliance window's founding and editing panel
        {"CreateAlliancePanel", {&hudElementFactoryPlain<CreateAlliancePanel>, {}}},
        // the alliance window's member list and its rows
        {"AllianceMemberScrollCollection",
         {[](const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent, HudConstruction) {
              // Art without the list's content container stays a plain element, with one error line.
              try {
                  // The member list's constructor is given nothing but the art and the parent, so
                  // whatever it shows has to reach it after construction or from elsewhere, not
                  // through this maker.
                  return HudElementFactory::ElementPtr(
                      HudElement::create<AllianceMemberScrollCollection>(display, parent));
              } catch (const rt::Error& error) {
                  // The handler ends the matter for the caller: make() returns normally and this
                  // line is the only sign from the factory that the list was replaced.
                  rt::Log::error(kHudElementFactoryLog,
                                 std::string(error.what()) + "; the member list shows as a plain element");
                  // This entry's setter is empty, as it is for the other lists with a fallback, so
                  // make() does not go on to set a sound on the plain element.
                  return HudElementFactory::ElementPtr(HudElement::create<HudElement>(display, parent));
              }
          },
          {}}},
        {"AllianceMemberScrollCollectionItem",
         {&hudElementFactoryPlain<AllianceMemberScrollCollectionItem>, &hudElementFactoryButtonSound}},
        // the alliance window's panels, its lists of alliances and their rows
        {"MyAlliancePanel", {&hudElementFactoryPlain<MyAlliancePanel>, {}}},
        {"JoinAlliancePanel", {&hudElementFactoryPlain<JoinAlliancePanel>, {}}},
        {"SearchAlliancesPanel", {&hudElementFactoryPlain<SearchAlliancesPanel>, {}}},
        {"AllianceScrollCollection",
         {[](const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent, HudConstruction) {
              // Art without the list's content container stays a plain element, with one error line.
              try {
                  // Covers the list alone. AllianceScrollCollectionItem is registered through the
                  // plain maker, so a row that is built on its own and fails passes its error to
                  // whoever asked for the row.
                  return HudElementFactory::ElementPtr(HudElement::create<AllianceScrollCollection>(display, parent));
              } catch (const rt::Error& error) {
                  // The catch is by const reference, so the error keeps its actual type and what()
                  // gives the message of the class that was thrown.
                  rt::Log::error(kHudElementFactoryLog,
                                 std::string(error.what()) + "; the alliance list shows as a plain element");
                  // No second try surrounds this call. If the plain element fails as well, for
                  // example because the art below it raises the same error again, that error goes
                  // to the caller of make().
                  return HudElementFactory::ElementPtr(HudElement::create<HudElement>(display, parent));
              }
          },
          {}}},
        {"AllianceScrollCollectionItem", {&hudElementFactoryPlain<AllianceScrollCollectionItem>, {}}},
        // battle log rows, the log-in report's entries and the chat's replay cards
        {"BattleAttackRecord", {&hudElementFactoryPlain<BattleAttackRecord>, {}}},
        {"LoginBattleReportObject", {&hudElementFactoryPlain<LoginBattleReportObject>, {}}},
        {"ReplayShare", {&hudElementFactoryPlain<ReplayShare>, {}}},
        {"InboxScrollCollection", {&hudElementFactoryPlain<InboxScrollCollection>, {}}},
        // the gift rows of the friends and inbox lists, the achievement rows
        {"GiftInboxElement", {&hudElementFactoryPlain<GiftInboxElement>, {}}},
        {"AdminGiftInboxElement", {&hudElementFactoryPlain<AdminGiftInboxElement>, {}}},
        {"GiftSpecialInboxElement", {&hudElementFactoryPlain<GiftSpecialInboxElement>, {}}},
        {"AchievementObject", {&hudElementFactoryPlain<AchievementObject>, &hudElementFactoryButtonSound}},
    };
    // The reference stays valid for the life of the program and the map is never changed, so
    // make() can keep an iterator into it while a maker runs.
    return entries;
}

// The unknown class names already reported. It is handed out as a changeable reference because
// make() adds to it and reset() empties it; both have to reach the same set.
std::set<std::string, std::less<>>& hudElementFactoryLogged() {
    // Holds its own copies of the names, so an entry stays valid after the art row it came from is
    // gone. There is no lock around it, so two threads must not call make() with unknown names at
    // the same time.
    static std::set<std::string, std::less<>> logged;
    // Returned by reference on purpose: with a copy, each insertion would be lost and the notice
    // for an unknown class would appear on every call.
    return logged;
}

} // namespace

// Tells whether make() would find an entry for the name. True does not promise an element of that
// class: the debug entries and the lists with a fallback can still yield a plain HudElement.
bool HudElementFactory::isRegistered(std::string_view className) {
    // Builds the table if this is the first use. It only looks, so asking about an unknown name
    // neither logs it nor uses up its single notice.
    return hudElementFactoryEntries().contains(className);
}

// Null comes back only for the form Nothing; otherwise the caller gets an element or an exception.
// The method does not itself add the element to the parent's children. The parent pointer does not
// own, so the caller has to keep the result or pass it to addChildElement().
HudElementFactory::ElementPtr HudElementFactory::make(const HudArtRow& row,
                                                      const std::shared_ptr<rt::DisplayObject>& display,
                                                      HudElement* parent) {
    // Checked before the lookup, so a row that asks for no element is skipped silently even when
    // its class name is unknown.
    if (row.form == HudConstruction::Nothing)
        return nullptr;
    // Taken once by reference and used for both the search and the end test, which must refer to
    // the same map.
    const auto& entries = hudElementFactoryEntries();
    // find() leaves the table as it is, whereas the index operator would insert an entry with an
    // empty maker and does not compile on a const map.
    auto found = entries.find(row.className);
    // The emplace below both records the name and tells whether it is new. With three rows of the
    // unregistered class "FooPanel", the first insertion succeeds and logs, the next two find the
    // name present and stay quiet, and all three rows get a plain element.
    if (found == entries.end()) {
        // The tree and its scopes stay right: the clip still becomes an element.
        if (hudElementFactoryLogged().emplace(row.className).second)
            rt::Log::info(kHudElementFactoryLog, "HudManager: no element class " +
                                                     std::string(row.className) +
                                                     " yet; its art becomes a plain HudElement");
        // Returns at once, so no sound is set here: without an entry there is no setter to call.
        return HudElement::create<HudElement>(display, parent);
    }
    // The form is passed along because the maker signature asks for it, although the makers in the
    // table all ignore it. When this returns, the class's constructor and its constructed() chain
    // have finished and, for a null parent, so has the life cycle. The sound set next is thus the
    // last step, after whatever the class did during its own construction.
    ElementPtr element = found->second.make(display, parent, row.form);
    // The release sound is set once the element and its subtree are made.
    if (element && found->second.setSound)
        found->second.setSound(*element, buttonSoundFor(row.key));
    // The pointer has the base type; a caller that needs the concrete class has to cast it and
    // allow for a plain element in its place.
    return element;
}

// Picks the sound for an art key: the key's own sound if it has one, otherwise the default. An own
// id of 7 gives 7, while 0 and -1 both give the default.
int32_t HudElementFactory::buttonSoundFor(std::string_view key) {
    // Read once and kept, so the value that is tested is also the value that is returned.
    const int32_t own = managers::UIManager::getButtonSound(key);
    // Ids count as set from 1 upwards. The default is returned as it comes, without the same test,
    // so the result can be below 1 if the default is.
    return own >= 1 ? own : managers::UIManager::getDefaultButtonSound();
}

// Makes the factory report unknown classes afresh. "FooPanel", logged before the call, is logged
// once more the next time a row names it.
void HudElementFactory::reset() {
    // Only the record of names is emptied. The table of makers is constant and stays, and elements
    // already built are not touched.
    hudElementFactoryLogged().clear();
}

} // namespace game::hud
