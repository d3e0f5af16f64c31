#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/pets/PetRunes.h"
#include "managers/ui/DialogManager.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace managers::vo {
class ChallengeTag;
class EggDataVO;
class TournamentTag;
class TutorialDialogTag;
} // namespace managers::vo

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
class Monster;
class MonsterTag;
class Pet;
class SkillPointTag;
class TalismanRecipeTag;
class Tile;
} // namespace engine

namespace game {
class Player;
class TournamentPool;
namespace battle {
class EndBattleItemsVO;
struct BattleOutcome;
} // namespace battle
namespace tracked {
class CrystalDataVO;
class TalismanDataVO;
} // namespace tracked
} // namespace game

namespace rt {
class Event;
class Sprite;
} // namespace rt

namespace game::hud {

class MainHud;

namespace main {
class LoadingScreen;
} // namespace main

namespace dialog {
class AchievementsDialog;
class AdminGiftDialog;
class AdminPlayerTitleDialog;
class AllianceDialog;
class AllianceInfoDialog;
class BattleSelectDialog;
class BeastInfoDialog;
class BeginChallengeDialog;
class BestiaryDialog;
class BrowseMascotsDialog;
class CampaignHud;
class ChallengeAnnounceDialog;
class ChallengeHud;
class ChallengeInfoDialog;
class ChallengeMapInfoDialog;
class ChallengePlanetInfoDialog;
class ChallengePreBatleDialog;
class ChallengeResultsAllianceDialog;
class ChallengeResultsPersonalDialog;
class CompleteMissionDialog;
class ConfirmationDialogCancelBreed;
class ConfirmationDialogCancelItem;
class ConfirmationDialogCancelUpgrade;
class ConfirmationDialogCraftItem;
class ConfirmationDialogCrystalPet;
class ConfirmationDialogCrystalPetTheBest;
class ConfirmationDialogFusePets;
class ConfirmationDialogQuantumLunarBoost;
class ConfirmationDialogRemoveShield;
class ConfirmationDialogSellEgg;
class ConfirmationDialogSellPet;
class ConfirmationDialogSellPetFromIncubation;
class ConfirmationDialogSellTile;
class ConfirmationDialogSetTalisman;
class ConfirmationDialogSetTalismanCrystal;
class ConfirmationDialogSpeedUpCraftItem;
class ConfirmationDialogSpeedUpItemUpgrade;
class ConfirmationDialogUpgradeBuilding;
class ConfirmationDialogUpgradeItem;
class ConfirmationDialogUseLunar;
class ConfirmationDialogUseStarGems;
class CourtesyLoadingDialog;
class CraftItemsDialog;
class CraftTalismansDialog;
class CreateJoinMessageDialog;
class CrystalizePetDialog;
class CurrentChallengeStandingsDialog;
class DailyBonusDialog;
class DealWithBattleEggDialog;
class EndAllianceChallengeBattleDialog;
class EndBattleDialog;
class EndChallengeBattleDialog;
class EndMPTournamentBattleDialog;
class EnterReferralCodeDialog;
class ExpansionPurchaseDialog;
class FilterPetListDialog;
class FriendsDialog;
class FusePetsTogetherDialog;
class GameOptionsDialog;
class GettingAttackedDialog;
class InboxDialog;
class InfoDialog;
class InsufficientFundsStargemsDialog;
class LeaderboardsDialog;
class LevelUpDialog;
class LoginBattleReportDialog;
class LostConnectionDialog;
class ManageCryoPetsDialog;
class MPPreBattleDialog;
class NewBattleEggDialog;
class NewCrystalDialog;
class NewEggDialog;
class NewPetDialog;
class NewPetStatsDialog;
class NpcDefeatDialog;
class OccPreBattleDialog;
class PetInfoLightDialog;
class PetShareCompleteDialog;
class PetSkillsDialog;
class PlayerInfoDialog;
class PrepurchaseTrainToMaxDialog;
class PromotionDialog;
class PromotionVIPDialog;
class PurchaseFuelDialog;
class PurchaseFuelFromBattleDialog;
class PurchaseRemainingRunesDialog;
class PurchaseTrainToMaxDialog;
class PvePreBattleDialog;
class PvpPreBattleDialog;
class PvpPreRevengeDialog;
class RateThisAppDialog;
class ResultsDialogFusePets;
class RunesInventoryDialog;
class SelectFirstPetDialog;
class SellCrystalDialog;
class SetPetNameDialog;
class SetPlayerNameDialog;
class ShareReplayMessageDialog;
class SpaceshipDialog;
class StartBreedingDialog;
class StoreDialog;
class TalismanDialog;
class TalismanEquipDialog;
class TalismanInfoDialog;
class TalismanModifyDialog;
class TalismanRecipeDialog;
class TeamChallengeSelectDialog;
class TournamentBattleLog;
class TournamentChallengeInfoDialog;
class TournamentDialog;
class TournamentMultiplayerInfoDialog;
class TournamentRewardDialog;
class TournamentTierChangeDialog;
class TutorialDialog;
class UnlockNextChallengeDifficultyDialog;
} // namespace dialog

// The dialog factory: each creator constructs its dialog, hands it to the
// dialog manager (which owns it until its close) and returns it; a refusing
// creator returns null, a few after an information dialog. The creators are
// defined by family: HudCreationManager.cpp (the core, information and
// general dialogs), HudCreationStore.cpp (confirmations, currencies, store
// and rewards), HudCreationPets.cpp (pets, pet buildings, buildings and
// talismans), HudCreationBattles.cpp (battles and competitions),
// HudCreationSocial.cpp (alliances, friends and accounts).
class HudCreationManager {
public:
    using Callback = dialog::ConfirmationDialog::Callback;
    using DialogPtr = std::shared_ptr<dialog::Dialog>;
    using PetPtr = std::shared_ptr<engine::Pet>;
    using TilePtr = std::shared_ptr<engine::Tile>;
    using EggPtr = std::shared_ptr<managers::vo::EggDataVO>;
    using CrystalPtr = std::shared_ptr<tracked::CrystalDataVO>;
    using TalismanPtr = std::shared_ptr<tracked::TalismanDataVO>;
    using PetList = std::vector<PetPtr>;

    HudCreationManager() = delete;

    static constexpr std::string_view kNoFuelTitleTag = "infodialog_22_title";
    static constexpr std::string_view kNoFuelInfoTag = "infodialog_33_info";
    static constexpr std::string_view kServerMaintenanceTitleTag = "server_maintenance_title";
    static constexpr std::string_view kServerMaintenanceDescTag = "server_maintenance_desc";
    static constexpr std::string_view kPlayerSuspendedTitleTag = "player_suspended_title";
    static constexpr std::string_view kPlayerSuspendedDescTag = "player_suspended_desc";
    static constexpr std::string_view kNewClientNeededTitleTag = "new_client_required_title";
    static constexpr std::string_view kNewClientNeededDescTag = "new_client_required_desc";
    static constexpr std::string_view kLostConnectionTitleTag = "lost_connection_title";
    // The setting that holds the game's page in the platform's app store.
    static constexpr std::string_view kAppStoreUrlSetting = "appStoreUrl";

    // Localises the no-fuel texts.
    static void init();
    static const std::string& noFuelTitle();
    static const std::string& noFuelInfo();
    // The no-fuel texts back to their tags (tests).
    static void reset();

    // ---- closing by class ----
    // Closes every queued dialog of class T or a subclass, front first, each
    // once; one that a close left queued is dropped.
    template <typename T> static void closeAllDialogsOfType() {
        std::vector<managers::DialogManager::DialogPtr> matching;
        for (const auto& queued : managers::DialogManager::queueSnapshot()) {
            if (dynamic_cast<T*>(queued.get()))
                matching.push_back(queued);
        }
        closeEach(matching);
    }
    static void closeAllCompleteMissionDialogs();
    static void closeAllLevelUpDialogs();

    // ---- information and general dialogs ----
    static std::shared_ptr<dialog::InfoDialog> infoDialog(const std::string& title, const std::string& text);
    // Titled with the localised "error"; keepExtended becomes the dialog's keep-extended flag.
    static std::shared_ptr<dialog::InfoDialog> errorDialog(const std::string& text, bool keepExtended);
    static void showNoFuelDialog();
    // Opens the setting "appStoreUrl"; the event is not read.
    static void openExternalUrlEvent(const rt::Value& event);
    // On the "loadingUi" layer, not handed to the dialog manager.
    static std::shared_ptr<dialog::LostConnectionDialog> showLostConnectionDialog(std::string_view titleTag,
                                                                                  std::string_view textTag);
    static std::shared_ptr<dialog::TutorialDialog>
    tutorialDialog(const std::shared_ptr<managers::vo::TutorialDialogTag>& tag);
    static std::shared_ptr<dialog::CourtesyLoadingDialog> courtesyLoadingDialog();
    static std::shared_ptr<dialog::GameOptionsDialog> gameOptionsDialog();
    // A new main HUD, handed to nobody: the caller places it.
    static std::shared_ptr<MainHud> mainHud();
    // Null (and nothing shown) once the player answered for this application version.
    static std::shared_ptr<dialog::RateThisAppDialog> rateThisAppDialog();
    static std::shared_ptr<dialog::SetPlayerNameDialog> setPlayerNameDialog(std::function<void()> callback);
    static std::shared_ptr<dialog::EnterReferralCodeDialog> enterReferralCodeDialog(std::function<void()> callback);
    static std::shared_ptr<dialog::FilterPetListDialog> filterPetListDialog(
        std::function<void(uint32_t elements, uint32_t rarity)> callback, uint32_t elements, uint32_t rarity,
        bool forPets = true);

    // ---- confirmations: (callback, data) ----
    static std::shared_ptr<dialog::ConfirmationDialogSimple>
    confirmationDialogSimple(Callback callback, const rt::Value& options);
    static std::shared_ptr<dialog::ConfirmationDialogExitAndroid>
    confirmationDialogExitAndroid(Callback callback, const rt::Value& options);
    static std::shared_ptr<dialog::ConfirmationDialogSelectWhichGameCenterSave>
    confirmationDialogSelectWhichGameCenterSave(Callback callback, const rt::Value& options);
    static std::shared_ptr<dialog::ConfirmationDialogRemoveShield>
    confirmationDialogRemoveShield(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogUseStarGems>
    confirmationDialogUseStarGems(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogUseLunar>
    confirmationDialogUseLunar(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogSellPet>
    confirmationDialogSellPet(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogSellPetFromIncubation>
    confirmationDialogSellPetFromIncubation(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::SetPetNameDialog>
    confirmationDialogSetPetNameDialog(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogCrystalPet>
    confirmationDialogCrystalPet(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogCrystalPetTheBest>
    confirmationDialogCrystalPetTheBest(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogFusePets>
    confirmationDialogFusePets(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogFusePets>
    confirmationDialogFusePetsGarbage(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogSellEgg>
    confirmationDialogSellEgg(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogCancelBreed>
    confirmationDialogCancelBreed(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogUpgradeBuilding>
    confirmationDialogUpgradeBuilding(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogQuantumLunarBoost>
    confirmationQuantumLunarBoost(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogCancelUpgrade>
    confirmationDialogCancelUpgrade(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogSellTile>
    confirmationDialogSellTile(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogSpeedUpItemUpgrade>
    confirmationDialogSpeedUpItemUpgrade(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogSpeedUpCraftItem>
    confirmationDialogSpeedUpCraftItem(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogCancelItem>
    confirmationDialogCancelItem(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogUpgradeItem>
    confirmationDialogUpgradeItem(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogCraftItem>
    confirmationDialogCraftItem(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogSetTalisman>
    confirmationDialogSetTalisman(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::ConfirmationDialogSetTalismanCrystal>
    confirmationDialogSetTalismanCrystal(Callback callback, const rt::Value& data);

    // ---- currencies, store and rewards ----
    static std::shared_ptr<dialog::InsufficientFundsStargemsDialog>
    insufficientFundsStargemsDialog(const std::string& text);
    // The information "infodialog_13_title"/"infodialog_61_info" instead when
    // the lunar cap is below the data's "lunarAmount".
    static DialogPtr insufficientFundsLunarDialog(Callback callback, const rt::Value& data);
    // The same with "dustAmount", the dust cap and "infodialog_70_info".
    static DialogPtr insufficientFundsDustDialog(Callback callback, const rt::Value& data);
    static std::shared_ptr<dialog::PurchaseFuelDialog> purchaseFuelDialog(int32_t neededFuel,
                                                                          Callback callback);
    static std::shared_ptr<dialog::PurchaseFuelFromBattleDialog>
    purchaseFuelFromBattleDialog(Callback callback, const rt::Value& data);
    // An open store shows the item instead of a second store opening.
    static std::shared_ptr<dialog::StoreDialog> storeDialog(const rt::Value& item);
    // Closes every open promotion first.
    static std::shared_ptr<dialog::PromotionDialog> promotionDialog(const rt::Value& first,
                                                                    const rt::Value& second);
    static std::shared_ptr<dialog::PromotionDialog> promotionDialogSingle(const rt::Value& item);
    static std::shared_ptr<dialog::PromotionVIPDialog> promotionDialogVIP();
    static std::shared_ptr<dialog::DailyBonusDialog> dailyBonusDialog(int32_t lastDailyTime,
                                                                      int32_t totalCount);
    static std::shared_ptr<dialog::AchievementsDialog> achievementsDialog();
    static std::shared_ptr<dialog::CompleteMissionDialog>
    completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>& mission);
    static std::shared_ptr<dialog::LevelUpDialog> levelUpDialog();

    // ---- pets ----
    // The pet card, or first the skill choice a reached evolution stage still
    // waits for; the card follows once every stage has its choice.
    static DialogPtr petInfoDialog(int32_t dialogType, const PetPtr& pet, const TilePtr& tile, int32_t extra);
    static std::shared_ptr<dialog::PetSkillsDialog> createPetSkillsDialog(const PetPtr& pet);
    static std::shared_ptr<dialog::PetInfoLightDialog>
    petInfoLightDialog(const std::shared_ptr<engine::Monster>& creature);
    static std::shared_ptr<dialog::BeastInfoDialog>
    beastInfoDialog(const std::shared_ptr<engine::MonsterTag>& definition, int32_t evolutionLevel);
    static std::shared_ptr<dialog::BestiaryDialog> bestiaryDialog();
    static std::shared_ptr<dialog::RunesInventoryDialog> runesInventoryDialog();
    static std::shared_ptr<dialog::SelectFirstPetDialog> selectFirstPetDialog();
    // The callback is handed to the placement, or runs after a sale.
    static std::shared_ptr<dialog::NewPetDialog> newPetDialog(const PetPtr& pet, const std::string& source,
                                                              Callback callback);
    static std::shared_ptr<dialog::PurchaseRemainingRunesDialog>
    purchaseRemainingRunesDialog(const PetPtr& pet, Callback callback);
    static std::shared_ptr<dialog::PrepurchaseTrainToMaxDialog>
    prepurchaseTrainToMaxDialog(const PetPtr& pet, int32_t totalLunarCost, Callback callback);
    static std::shared_ptr<dialog::PurchaseTrainToMaxDialog>
    purchaseTrainToMaxDialog(const RuneDictionary& runes, int32_t totalCost, int32_t starGemCost,
                             Callback callback, const rt::Value& title, const rt::Value& text);

    // ---- pet buildings ----
    static std::shared_ptr<dialog::StartBreedingDialog> startBreedingDialog(const TilePtr& breeder);
    // The callback runs when the dialog closes.
    static std::shared_ptr<dialog::NewEggDialog> newEggDialog(const EggPtr& egg, const std::string& source,
                                                              Callback callback, const TilePtr& breeder);
    static std::shared_ptr<dialog::NewBattleEggDialog>
    newBattleEggDialog(const EggPtr& egg, const std::string& source, Callback callback);
    static std::shared_ptr<dialog::DealWithBattleEggDialog>
    dealWithBattleEggDialog(const EggPtr& egg, const std::string& source, Callback callback);
    // Null after an information when no habitat or cryo pet qualifies, and
    // while a crystallizer dialog is open; the given pets are not read.
    static std::shared_ptr<dialog::CrystalizePetDialog>
    crystalizePetDialog(const TilePtr& crystallizer, const std::optional<PetList>& pets);
    static std::shared_ptr<dialog::NewCrystalDialog> newCrystalDialog(const CrystalPtr& crystal,
                                                                      Callback callback);
    static std::shared_ptr<dialog::SellCrystalDialog> sellCrystalDialog(const CrystalPtr& crystal,
                                                                        Callback callback);
    static std::shared_ptr<dialog::NewPetStatsDialog> newPetStatsDialog(const PetPtr& pet,
                                                                        const CrystalPtr& crystal);
    static std::shared_ptr<dialog::ManageCryoPetsDialog> manageCryoPetsDialog(const TilePtr& cryo);
    static std::shared_ptr<dialog::FusePetsTogetherDialog> fuseTogetherDialog(const TilePtr& fusion);
    static std::shared_ptr<dialog::ResultsDialogFusePets>
    resultsDialogFusePets(const PetPtr& pet, const rt::Value& previousStats);

    // ---- buildings, crafting and talismans ----
    // The class by the building's type.
    static DialogPtr tileInfoDialog(const TilePtr& tile);
    static std::shared_ptr<dialog::CraftItemsDialog> craftItemsDialog(const TilePtr& laboratory);
    static std::shared_ptr<dialog::ExpansionPurchaseDialog> newExpansionPurchaseDialog(Callback callback,
                                                                                       const rt::Value& data);
    // The forge creators refuse (after an information) while the forge is upgraded.
    static std::shared_ptr<dialog::CraftTalismansDialog> craftTalismansDialog();
    static std::shared_ptr<dialog::TalismanModifyDialog> talismanModifyDialog(const TalismanPtr& talisman);
    static std::shared_ptr<dialog::TalismanEquipDialog> talismanEquipDialog(const PetPtr& pet,
                                                                            const TalismanPtr& talisman);
    static std::shared_ptr<dialog::TalismanInfoDialog>
    talismanInfoDialog(const TalismanPtr& talisman, bool showButtons, bool stopRecursion);
    static std::shared_ptr<dialog::TalismanDialog> talismanDialog(const TalismanPtr& talisman);
    static std::shared_ptr<dialog::TalismanRecipeDialog>
    talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>& recipe);

    // ---- battles ----
    static std::shared_ptr<dialog::PvePreBattleDialog>
    pvePreBattleDialog(const std::shared_ptr<dialog::CampaignHud>& campaignHud,
                       const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                       const std::shared_ptr<engine::CampaignBattleTag>& battle);
    static std::shared_ptr<dialog::PvpPreBattleDialog> pvpPreBattleDialog();
    static std::shared_ptr<dialog::PvpPreRevengeDialog> pvpPreRevengeDialog(int32_t first, int32_t second);
    static std::shared_ptr<dialog::MPPreBattleDialog>
    mpPreBattleDialog(const std::shared_ptr<Player>& opponent, const rt::Value& entry, const rt::Value& pool);
    static std::shared_ptr<dialog::ChallengePreBatleDialog>
    challengePreBatleDialog(const std::shared_ptr<managers::vo::ChallengeTag>& challenge, int32_t difficulty);
    static std::shared_ptr<dialog::OccPreBattleDialog> occPreBattleDialog(const rt::Value& planet);
    static std::shared_ptr<dialog::SpaceshipDialog> spaceshipDialog(int32_t first, bool second,
                                                                    const rt::Value& third);
    static std::shared_ptr<dialog::BattleSelectDialog>
    battleSelect(const std::shared_ptr<engine::CampaignPlanetTag>& planet);
    static std::shared_ptr<dialog::TeamChallengeSelectDialog> teamChallengeSelectDialog();
    static std::shared_ptr<dialog::NpcDefeatDialog>
    npcDefeatDialog(Callback callback, const std::shared_ptr<engine::CampaignBattleTag>& battle,
                    bool battleWon);
    static std::shared_ptr<dialog::EndBattleDialog>
    endBattleDialog(Callback callback, const battle::BattleOutcome& outcome,
                    std::shared_ptr<const battle::EndBattleItemsVO> items,
                    const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                    const std::shared_ptr<engine::CampaignBattleTag>& campaignBattle);
    // The same from plain objects (tools): the outcome {"victory", "stars", "lunarTaken",
    // "lunarShare"} and the items {"xpGained", "lunarAwarded", "medalsDifference", "isPvpBattle",
    // "conditionalTipFlag", "rewards": [RewardTag]}; anything else reads as nothing.
    static std::shared_ptr<dialog::EndBattleDialog>
    endBattleDialog(Callback callback, const rt::Value& battle, const rt::Value& items,
                    const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                    const std::shared_ptr<engine::CampaignBattleTag>& campaignBattle);
    // The ends of alliance-challenge, trial and tournament battles, typed and
    // from plain objects (tools: the battle and the items as endBattleDialog
    // reads them, the items' "challengePlanetPoints" too; the pool a TournamentPool).
    static std::shared_ptr<dialog::EndAllianceChallengeBattleDialog>
    endAllianceChallengeBattleDialog(Callback callback, const battle::BattleOutcome& outcome,
                                     std::shared_ptr<const battle::EndBattleItemsVO> items, const rt::Value& planet);
    static std::shared_ptr<dialog::EndAllianceChallengeBattleDialog>
    endAllianceChallengeBattleDialog(Callback callback, const rt::Value& battle, const rt::Value& items,
                                     const rt::Value& planet);
    static std::shared_ptr<dialog::EndChallengeBattleDialog>
    endChallengeBattleDialog(Callback callback, const battle::BattleOutcome& outcome,
                             std::shared_ptr<const battle::EndBattleItemsVO> items,
                             const std::shared_ptr<managers::vo::ChallengeTag>& challenge, int32_t difficulty);
    static std::shared_ptr<dialog::EndChallengeBattleDialog>
    endChallengeBattleDialog(Callback callback, const rt::Value& battle, const rt::Value& items,
                             const std::shared_ptr<managers::vo::ChallengeTag>& challenge,
                             int32_t difficulty);
    static std::shared_ptr<dialog::EndMPTournamentBattleDialog>
    endMPTournamentBattleDialog(Callback callback, const battle::BattleOutcome& outcome,
                                const std::shared_ptr<TournamentPool>& pool);
    static std::shared_ptr<dialog::EndMPTournamentBattleDialog>
    endMPTournamentBattleDialog(Callback callback, const rt::Value& battle, const rt::Value& pool);
    static std::shared_ptr<dialog::LoginBattleReportDialog> loginBattleReportDialog(const rt::Value& records);
    static std::shared_ptr<dialog::GettingAttackedDialog> gettingAttackedDialog();
    static std::shared_ptr<dialog::InboxDialog> inboxDialog(Callback callback, int32_t startingFlag);

    // ---- HUD screens and alliance challenges ----
    static std::shared_ptr<dialog::CampaignHud>
    campaignHud(const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                const std::shared_ptr<engine::CampaignBattleTag>& battle, bool flag);
    static std::shared_ptr<dialog::ChallengeHud> challengeHud(const rt::Value& state);
    static std::shared_ptr<dialog::ChallengePlanetInfoDialog>
    challengePlanetInfoDialog(const rt::Value& planet);
    static std::shared_ptr<dialog::ChallengeResultsAllianceDialog>
    challengeResultsAllianceDialog(const rt::Value& state);
    static std::shared_ptr<dialog::ChallengeResultsPersonalDialog>
    challengeResultsPersonalDialog(const rt::Value& state, int32_t playerId);
    static std::shared_ptr<dialog::CurrentChallengeStandingsDialog> currentChallengeStandingsDialog();
    static std::shared_ptr<dialog::ChallengeAnnounceDialog> challengeAnnounceDialog();
    static std::shared_ptr<dialog::BeginChallengeDialog>
    beginChallengeDialog(const std::string& title, const std::string& text, const rt::Value& state);
    static std::shared_ptr<dialog::ChallengeMapInfoDialog> challengeMapInfoDialog(const std::string& title,
                                                                                  const std::string& text);
    static std::shared_ptr<dialog::ChallengeInfoDialog> challengeInfoDialog(const std::string& title,
                                                                            const std::string& text);

    // ---- tournaments and trials ----
    static std::shared_ptr<dialog::TournamentChallengeInfoDialog>
    tournyChallengeInfoDialog(const std::shared_ptr<managers::vo::ChallengeTag>& challenge,
                              int32_t difficulty);
    static std::shared_ptr<dialog::UnlockNextChallengeDifficultyDialog>
    unlockNextChallengeDifficultyDialog(const std::shared_ptr<managers::vo::TournamentTag>& tournament,
                                        int32_t difficulty);
    static std::shared_ptr<dialog::TournamentDialog> tournamentDialog(const rt::Value& options);
    static std::shared_ptr<dialog::TournamentBattleLog> tournamentBattleLog(const rt::Value& pool);
    static std::shared_ptr<dialog::TournamentMultiplayerInfoDialog>
    tournamentPlayerInfoDialog(const rt::Value& entry, const std::shared_ptr<Player>& player,
                               const rt::Value& pool);
    static std::shared_ptr<dialog::TournamentRewardDialog> tournamentRewardDialog(int32_t place,
                                                                                  const rt::Value& pool);
    static std::shared_ptr<dialog::TournamentTierChangeDialog>
    tournamentTierChangeDialog(const rt::Value& pool);
    // The tutorial look with the flags 0x43 added, pushed, never tested or marked viewed.
    static DialogPtr tournamentStartAnnounceDialog();
    static DialogPtr tournamentSignupAnnounceDialog();

    // ---- alliances, social and accounts ----
    // An open window switches to the alliance; while alliances are locked:
    // null after an information (and, with no dialog open, the comm tower to
    // upgrade selected).
    static std::shared_ptr<dialog::AllianceDialog> allianceDialog(int32_t allianceId);
    static std::shared_ptr<dialog::AllianceInfoDialog> allianceInfoDialog(const std::string& title,
                                                                          const std::string& text);
    static std::shared_ptr<dialog::CreateJoinMessageDialog> createJoinMessage(Callback callback);
    static std::shared_ptr<dialog::BrowseMascotsDialog> mascotSelectionDialog();
    static std::shared_ptr<dialog::FriendsDialog> friendsDialog();
    static std::shared_ptr<dialog::LeaderboardsDialog> leaderboardsDialog();
    static std::shared_ptr<dialog::PlayerInfoDialog> playerInfoDialog(const std::shared_ptr<Player>& player,
                                                                      const rt::Value& info, bool cleanup);
    static std::shared_ptr<dialog::ShareReplayMessageDialog> shareReplayMessageDialog(const rt::Value& record,
                                                                                      Callback callback);
    static std::shared_ptr<dialog::PetShareCompleteDialog>
    petShareCompleteDialog(const std::string& link, const std::string& creatureLink);
    // Administrators only: null for anyone else (the server checks what they may do).
    static std::shared_ptr<dialog::AdminGiftDialog> adminGiftDialog(int32_t playerId, Callback onClose);
    static std::shared_ptr<dialog::AdminPlayerTitleDialog> adminTitleDialog(int32_t playerId,
                                                                            Callback onClose);

    // ---- the loading screen and the level-up splash (HudCreationScreens.cpp) ----
    // Makes the loading screen if there is none (the first-time one when
    // firstTime), then puts it at the bottom of the native "loadingUi" layer.
    static void showLoadingScreen(bool firstTime);
    // Takes it off the layer and keeps it; nothing without one.
    static void hideLoadingScreen();
    static void updateLoadingScreen();
    // True without a loading screen.
    static bool isLoadingScreenDone();
    // Hides, closes and forgets it; nothing without one.
    static void dismissLoadingScreen();
    static const std::shared_ptr<main::LoadingScreen>& loadingScreen();
    // The level-up banner on the native overlay: it goes at the first tap
    // after 1 s of server time, at the first second tick after 3 s, or when
    // the level-up dialog becomes active.
    static void showPlayerLevelUpSplash();
    static const std::shared_ptr<rt::Sprite>& levelUpDisplay();
    static int32_t levelTriggerTime() { return s_LevelTriggerTime; }
    // Forgets the loading screen (closed) and the splash (tests).
    static void resetScreens();

    // Told of every hand-over (tests): the dialog, and true for unshiftDialog, false for pushDialog.
    using HandOverObserver = std::function<void(const dialog::Dialog& dialog, bool unshifted)>;
    static void setHandOverObserver(HandOverObserver observer);
    static void handedOver(const dialog::Dialog& dialog, bool unshifted);

private:
    static void removePlayerLevelUp();
    // The level-up dialog, once handed over and active, takes the splash away.
    static void removeLevelUpSplashForDialog(const dialog::Dialog& levelUp);
    static void onLevelUpTimer(rt::Event& event);
    static void onLevelUpClick(rt::Event& event);

    static inline int32_t s_LevelTriggerTime = 0;

    static void closeEach(const std::vector<managers::DialogManager::DialogPtr>& dialogs);
};

} // namespace game::hud
