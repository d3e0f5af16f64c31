// The cryo storage dialog over hud_probe's cryo scenario (econ_sim's home
// world), on the bundled art: a habitat holding pet 0 (species 21) and a
// cryo building storing species 21 (common), 202 (uncommon) and 301 (rare),
// all at level 5.

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/display/NativeDisplay.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/breeding/ManageCryoPetsDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/pets/BeastInfoDialog.h"
#include "game/hud/pets/ConfirmationDialogSellPet.h"
#include "game/player/Player.h"
#include "game/session/TutorialBindings.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/lang/Num.h"
#include "support/HudTestRuntime.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include "managers/events/TutorialManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::HudCreationManager;
using game::hud::dialog::ManageCryoPetsDialog;
using managers::DialogManager;
using BM = managers::BuildingManager;
using PetPtr = std::shared_ptr<engine::Pet>;
using TilePtr = std::shared_ptr<engine::Tile>;

#ifndef VEX_HUD_PROBE_SCENARIOS
// Lets the file compile when the build doesn't define the scenario folder.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// The id of the tutorial dialog that SetUp marks as viewed, so that it can't open over the dialog
// under test.
constexpr int32_t kCryoFirstRuneTip = 395;

// Gives each test a fresh home world, a HUD runtime and a display with its layers, and undoes the
// global state in TearDown. The helpers read jobs and pets from the live world on each call, so a
// test compares states by calling them before and after a step.
class ManageCryoPetsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(std::string(VEX_HUD_PROBE_SCENARIOS) + "/cryo.json");
        const auto path = m_Dir.path() / "scenario.json";
        // The scenario is copied into the test's own folder, and the home is opened on the copy.
        std::ofstream(path) << std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        art::ArtLibrary::reset();
        std::ifstream input(vex::test::artFixture("bundled"), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(art::ArtLibrary::load(bytes, "bundled"));
        // The home comes before the HUD runtime and is dropped after it in TearDown, so the world
        // outlives the dialogs that show it.
        m_Home = std::make_unique<econsim::EconSimHome>(path.string());
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        game::hud::HudVariableManager::init();
        engine::NativeDisplay::reset();
        // Display and dialogs are static state, so leftovers of an earlier test are cleared before
        // the new display is made.
        DialogManager::reset();
        m_Display = engine::NativeDisplay::create();
        // The layers have to exist before a test opens a dialog, which needs a place on the
        // display.
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        game::hud::HudServices::installDialogServices();
        // Installing returns the services that were there before, which TearDown puts back.
        m_PreviousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        // The first rune's tip (the stored pets' runes reach the player) was seen long ago.
        managers::TutorialManager::setTutorialDialogViewed(kCryoFirstRuneTip);
        for (const auto& [name, tile] : m_Home->buildings()) {
            if (name == "cryo")
                m_Cryo = tile;
            if (name == "habitat")
                m_Habitat = tile;
        }
        // A fatal failure here makes the test framework skip the test body but still run TearDown,
        // so the tests can use both tiles without checking them.
        ASSERT_TRUE(m_Cryo && m_Habitat);
        // The tests count from three stored pets: two after one is taken out, none after all are
        // sold.
        ASSERT_EQ(jobs().size(), 3u);
    }
    // Runs even when SetUp stopped early, so each step has to cope with members that were never
    // filled. The dialogs go first, then the display, then the runtime and the world under them.
    void TearDown() override {
        // The sink set by captureLog holds a pointer to this fixture, so it has to be replaced
        // before the fixture is destroyed.
        rt::Log::setSink(std::move(m_PreviousSink));
        rt::Log::reset();
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // Without a runtime SetUp stopped before it installed the tutorial services, and
        // m_PreviousTutorials is an empty pointer that mustn't replace the current ones.
        if (m_Runtime)
            managers::TutorialServices::install(m_PreviousTutorials);
        m_Runtime.reset();
        m_Home.reset();
        art::ArtLibrary::reset();
    }

    static game::Player& player() { return *game::Player::player(); }
    // Asks the building manager for the cryo building's scheduled freeze jobs. No result is
    // treated as an empty list, so callers can count and loop without a check.
    std::vector<BM::JobPtr> jobs() const {
        return BM::getAppointmentDatas(m_Cryo, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotScheduled,
                                       BM::kAppointmentSortNone, true)
            .value_or(BM::JobList{});
    }
    // A pet counts as stored when some freeze job carries its index. The pointer must not be null.
    bool stored(const PetPtr& pet) const {
        for (const auto& job : jobs())
            if (job->getPetIndex() == pet->getIndex())
                return true;
        return false;
    }
    // Null when the job's index belongs to no pet, as in the test that shifts an index out of
    // range.
    static PetPtr petOf(const BM::JobPtr& job) { return player().getPetByPetIndex(job->getPetIndex()); }
    // Gives -1 for a null pet or one without a tag, so it can be applied straight to petOf.
    static int32_t species(const PetPtr& pet) { return pet && pet->tag() ? pet->tag()->id : -1; }
    static std::vector<int32_t> speciesOf(const std::vector<PetPtr>& pets) {
        std::vector<int32_t> ids;
        for (const auto& pet : pets)
            ids.push_back(species(pet));
        return ids;
    }
    // Reads what the list holds, where sortedPets is the dialog's own order. A dialog without a
    // list and a list without pets both give an empty result.
    static std::vector<int32_t> listed(const ManageCryoPetsDialog& dialog) {
        const auto& list = dialog.petList();
        return list && list->petList() ? speciesOf(*list->petList()) : std::vector<int32_t>{};
    }

    // The update after creation lets the HUD settle once, so tests can read texts and bound values
    // straight away.
    std::shared_ptr<ManageCryoPetsDialog> open() {
        auto dialog = HudCreationManager::manageCryoPetsDialog(m_Cryo);
        game::hud::HudManager::update();
        return dialog;
    }
    // Presses a direct child of the dialog found by its symbol's class name; if several match, the
    // last one is taken. The ASSERTs leave only this helper and not the calling test, so the test
    // goes on after a failed press.
    void press(const game::hud::HudElement& dialog, std::string_view symbol) {
        // Time has to pass between two presses, since a test may press one dialog's button and
        // then another's straight after it.
        m_Runtime->wait(300);
        game::hud::HudManager::update();
        ButtonElement* found = nullptr;
        for (const auto& child : dialog.children())
            if (child->getDisplay()->qualifiedClassName() == symbol)
                found = dynamic_cast<ButtonElement*>(child.get());
        ASSERT_TRUE(found) << symbol;
        // The press goes the way a player's would, and an answer other than Pressed fails, so a
        // refused button isn't mistaken for one that did nothing.
        ASSERT_EQ(found->pressAsPlayer(), ButtonElement::PlayerPress::Pressed) << symbol;
        game::hud::HudManager::update();
    }
    static std::string text(const game::hud::HudElement& dialog, std::string_view name) {
        auto found = std::dynamic_pointer_cast<game::hud::HudText>(dialog.getChildElementByName(name));
        return found ? found->getText() : "<none>";
    }
    // Null when no dialog is active or the active one is of another type.
    template <typename T> static T* active() { return dynamic_cast<T*>(DialogManager::getActive()); }
    // Joins title and text with a slash, so one comparison checks both. "none" means that the
    // active dialog isn't an info dialog.
    static std::string infoShown() {
        auto* info = active<game::hud::dialog::InfoDialog>();
        return info ? info->infoTitle() + "/" + info->infoText() : std::string("none");
    }
    static std::string msg(const char* key) { return managers::LocalizationManager::msg(key); }
    // Lowers the level to Debug first so that quiet messages reach the sink too. Call it before
    // the step whose messages are wanted, and once per test: a second call would store the
    // capturing sink as the previous one.
    void captureLog() {
        rt::Log::setLevel(rt::LogLevel::Debug);
        m_PreviousSink = rt::Log::setSink(
            [this](rt::LogLevel, std::string_view, std::string_view message) { m_Log.emplace_back(message); });
    }
    // The list's centre moves to `pet`, as a scroll would leave it.
    static void centre(ManageCryoPetsDialog& dialog, const PetPtr& pet) {
        const auto& list = dialog.petList();
        // The pet is stored under the list's root name before the event goes out, so a listener
        // that asks the list for its centred pet finds the new one.
        game::hud::HudVariableManager::addToHash(list->getRootName() + "." + game::hud::HudVariableManager::kValuePet,
                                                 game::hud::MonsterBinding::of(pet));
        rt::Event event(game::hud::ScrollCollectionCenterSelect::kEventNewCenterSelected);
        list->dispatchEvent(event);
        game::hud::HudManager::update();
    }

    // Declared first and so destroyed last, after the members that may use files in the folder.
    vex::test::TempDir m_Dir;
    std::unique_ptr<econsim::EconSimHome> m_Home;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    TilePtr m_Cryo;
    TilePtr m_Habitat;
    // Filled by captureLog and handed back in TearDown.
    rt::Log::Sink m_PreviousSink;
    std::vector<std::string> m_Log;
};

TEST_F(ManageCryoPetsDialogTest, StoredPetsAreListedRarerFirstWithTheCentredPetsSlot) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->m_DialogFlag, 176u);
    // The rarest comes first: rare 301, uncommon 202, common 21.
    EXPECT_EQ(speciesOf(dialog->sortedPets()), (std::vector<int32_t>{301, 202, 21}));
    EXPECT_EQ(listed(*dialog), (std::vector<int32_t>{301, 202, 21}));
    ASSERT_TRUE(dialog->selectedPet());
    // The dialog's selection and the list's centred value are kept separately, so the test checks
    // that they agree from the start.
    EXPECT_EQ(dialog->selectedPet(), game::hud::MonsterBinding::pet(dialog->petList()->getValue("pet")));
    // The bound slot is the centred pet's own job.
    bool own = false;
    // Pet and slot have to match on the same job. Checking them apart would let the slot of
    // another stored pet pass.
    for (const auto& job : jobs())
        own = own || (petOf(job) == dialog->selectedPet() && job->getSlot() == dialog->boundSlot());
    EXPECT_TRUE(own) << dialog->boundSlot();
    // The attack is shown rounded to a whole number, so the expected text is rounded in the same
    // way.
    EXPECT_EQ(text(*dialog, "pet$attack"), rt::num::toString(std::round(dialog->selectedPet()->attack())));
}

TEST_F(ManageCryoPetsDialogTest, AJobWhosePetIsGoneIsLoggedAndLeftOut) {
    const auto job = jobs().at(1);
    const int32_t index = job->getPetIndex();
    // The job stays scheduled but its index now leads to no pet, so the dialog has to handle a job
    // that it can't resolve.
    job->setPetIndex(index + 1000);
    // The capture starts before the dialog opens, because the message is logged while its pet list
    // is built.
    captureLog();
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    // Three jobs less the one without a pet leave two entries, and the dialog still opens.
    EXPECT_EQ(dialog->sortedPets().size(), 2u);
    EXPECT_NE(std::find(m_Log.begin(), m_Log.end(), "invalid pet in appointment: " + std::to_string(index + 1000)),
              m_Log.end())
        << ::testing::PrintToString(m_Log);
}

TEST_F(ManageCryoPetsDialogTest, TheEnhancementShowsInWholePercentWithItsIcon) {
    struct Case {
        int32_t points;
        const char* text;
        bool clip;
    };
    const auto pet = petOf(jobs().front());
    // With a maximum of at least 10, the integer division below gives at least one point, so the
    // middle case differs from the first.
    ASSERT_GE(pet->getCrystalEnhancementMax(), 10);
    const int32_t maximum = pet->getCrystalEnhancementMax();
    // With a maximum of 100 the cases are 0, 10 and 100 points, shown as no text, 10% and 100%.
    // The icon is hidden only at 0.
    const Case cases[] = {{0, "", false}, {maximum / 10, "10%", true}, {maximum, "100%", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        // The increment adds to what the pet already has, so the points of the case before are
        // cleared first.
        pet->resetCrystalEnhancement();
        pet->incCrystalEnhancement(c.points);
        auto dialog = open();
        // The pet under test needn't be the one the list opens on, so it is centred by hand.
        centre(*dialog, pet);
        EXPECT_EQ(text(*dialog, "crystalizationLevel"), c.text);
        EXPECT_EQ(dialog->crystalClipShown(), c.clip);
        // Closes this case's dialog so that the next one opens on a clean queue.
        DialogManager::reset();
    }
}

TEST_F(ManageCryoPetsDialogTest, TakingOutClosesAtOnceAndMovesThePetOnlyOnAValidPick) {
    // The scenario's step left the habitat as the selection's tap: none for now.
    m_Home->selectTile("");
    auto dialog = open();
    PetPtr pet;
    for (const auto& job : jobs())
        if (species(petOf(job)) == 21)
            pet = petOf(job);
    ASSERT_TRUE(pet);
    // The common pet is centred because the habitat takes it; with another pet a refusal could
    // have a second reason.
    centre(*dialog, pet);
    // No building tapped: nothing moves.
    press(*dialog, "PlacePetButtonMC");
    // The dialog closes even though no pet moved, so its closing alone says nothing about success.
    // The jobs have to be checked as well.
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(jobs().size(), 3u);
    EXPECT_TRUE(stored(pet));

    m_Home->selectTile("habitat");
    // The first dialog is closed for good, so the second try needs a new one.
    dialog = open();
    centre(*dialog, pet);
    press(*dialog, "PlacePetButtonMC");
    EXPECT_TRUE(dialog->isClosed());
    // One job is gone, and the next check shows that it was this pet's and not another's.
    EXPECT_EQ(jobs().size(), 2u) << m_Home->transcript();
    EXPECT_FALSE(stored(pet));
    // Checked first because the next line reads the home's id through the pointer.
    ASSERT_TRUE(BM::getPetHome(pet));
    EXPECT_EQ(BM::getPetHome(pet)->getTileLuid(), m_Habitat->luid());
}

TEST_F(ManageCryoPetsDialogTest, ACentredPetWithoutAStorageJobTakesNoOtherPetOut) {
    // With a valid habitat selected, the missing storage job is the only thing left that can stop
    // the move.
    m_Home->selectTile("habitat");
    auto dialog = open();
    // The stored common pet first, which the habitat would take.
    for (const auto& job : jobs())
        if (species(petOf(job)) == 21)
            centre(*dialog, petOf(job));
    const int32_t staleSlot = dialog->boundSlot();
    // A real slot has to be bound at this point, or the test would prove nothing about an old slot
    // left behind.
    ASSERT_GE(staleSlot, 0);
    // The habitat's pet is centred: no storage job holds it, the bound slot stays another pet's.
    PetPtr housed;
    // Picks a pet of the player's that no freeze job holds; in this scenario that is the
    // habitat's.
    for (const auto& pet : player().pets())
        if (!stored(pet))
            housed = pet;
    ASSERT_TRUE(housed);
    centre(*dialog, housed);
    ASSERT_EQ(dialog->selectedPet(), housed);
    // The bound slot still belongs to the pet centred before. Taking out by slot alone would
    // therefore move the wrong pet.
    EXPECT_EQ(dialog->boundSlot(), staleSlot);
    press(*dialog, "PlacePetButtonMC");
    EXPECT_EQ(jobs().size(), 3u) << "a stored pet moved out";
    // Unlike a press without a tapped building, this one leaves the dialog open.
    EXPECT_FALSE(dialog->isClosed());
}

TEST_F(ManageCryoPetsDialogTest, SellingRebuildsTheListAndTheLastSaleCloses) {
    auto dialog = open();
    const int32_t before = player().getCurrencyByType("currency");
    // The expected list is kept by hand: each sale strikes out one species, and the dialog's list
    // must then equal the rest in the same order.
    std::vector<int32_t> left = listed(*dialog);
    int32_t gained = 0;
    while (!left.empty()) {
        const auto pet = dialog->selectedPet();
        ASSERT_TRUE(pet);
        // The value is read before the sale, while the pet still belongs to the player.
        const int32_t value = pet->calcSellValue();
        press(*dialog, "SellDialogButtonMC");
        auto* confirmation = active<game::hud::dialog::ConfirmationDialogSellPet>();
        ASSERT_TRUE(confirmation);
        EXPECT_EQ(confirmation->infoText(), "");
        press(*confirmation, "SellPetDialogButtonMC");
        gained += value;
        // The local pointer keeps the sold pet alive, so its index can still be looked up and must
        // lead nowhere.
        EXPECT_FALSE(player().getPetByPetIndex(pet->getIndex()));
        EXPECT_EQ(player().getCurrencyByType("currency"), before + gained);
        // Erasing by species works because the three stored pets are of different species.
        left.erase(std::find(left.begin(), left.end(), species(pet)));
        // After the last sale the dialog is closed and its list no longer counts, so only its
        // closing is checked below.
        if (!left.empty())
            EXPECT_EQ(listed(*dialog), left);
    }
    EXPECT_TRUE(dialog->isClosed());
    // The habitat's pet is still owned, so the last stored pet may be sold, and the notice tells
    // that the storage is empty.
    EXPECT_EQ(infoShown(), msg("infodialog_16_title") + "/" + msg("infodialog_23_info"));
    EXPECT_EQ(msg("infodialog_16_title"), "No Beasts");
}

TEST_F(ManageCryoPetsDialogTest, ATournamentPartyThatHeldTheSoldPetStillLoadsWithoutIt) {
    // The party is stored and read under the same event number; any other would ask for a
    // different party.
    constexpr int32_t kEvent = 7;
    auto dialog = open();
    const auto sold = dialog->selectedPet();
    ASSERT_TRUE(sold);
    const auto housed = player().pets().back();
    // The party needs a second member that survives the sale, to show that the other slots are
    // kept.
    ASSERT_NE(housed, sold);
    player().setTournamentParty(0, sold->getIndex(), kEvent);
    player().setTournamentParty(1, housed->getIndex(), kEvent);
    const auto before = player().createPartyAsPets(false, game::Player::kPartyIdTournament, kEvent);
    ASSERT_GE(before.size(), 2u);
    // Confirms that the pet to be sold really holds slot 0, so the null found there later comes
    // from the sale.
    ASSERT_EQ(before[0], sold);
    press(*dialog, "SellDialogButtonMC");
    auto* confirmation = active<game::hud::dialog::ConfirmationDialogSellPet>();
    ASSERT_TRUE(confirmation) << infoShown();
    press(*confirmation, "SellPetDialogButtonMC");
    ASSERT_FALSE(player().getPetByPetIndex(sold->getIndex()));
    const auto after = player().createPartyAsPets(false, game::Player::kPartyIdTournament, kEvent);
    ASSERT_EQ(after.size(), before.size());
    // The sold pet leaves a null in its slot and the size stays the same, so the others don't move
    // up. Code that walks the party has to expect null entries.
    EXPECT_EQ(after[0], nullptr);
    for (size_t slot = 1; slot < after.size(); ++slot)
        EXPECT_EQ(after[slot], before[slot]) << slot;
}

TEST_F(ManageCryoPetsDialogTest, TheOnlyPetLeftIsNotSold) {
    // The habitat's pet and two stored ones sold: one pet left.
    auto pets = player().pets();
    // The loop runs over a copy of the list, because each sale takes a pet out of the player's
    // own.
    for (const auto& pet : pets)
        if (species(pet) != 301)
            ASSERT_TRUE(player().sellPet(pet));
    ASSERT_EQ(player().pets().size(), 1u);
    auto dialog = open();
    // The rare pet is both the last one stored and the last one owned, which sets this case apart
    // from emptying the storage.
    ASSERT_EQ(species(dialog->selectedPet()), 301);
    press(*dialog, "SellDialogButtonMC");
    // The refusal comes as a notice in place of the sale confirmation, and the pet count stays at
    // one.
    EXPECT_EQ(infoShown(), msg("infodialog_10_title") + "/" + msg("infodialog_11_info"));
    EXPECT_EQ(player().pets().size(), 1u);
}

TEST_F(ManageCryoPetsDialogTest, JournalAndInfo) {
    auto dialog = open();
    press(*dialog, "InfoDialogButtonMC");
    EXPECT_EQ(infoShown(), msg("cryo_info_title") + "/" + msg("cryo_info_info"));
    EXPECT_EQ(msg("cryo_info_title"), "Cryo Storage");
    // Clears the notice and the old dialog, so the journal part starts with an empty queue.
    DialogManager::reset();
    dialog = open();
    const auto pet = dialog->selectedPet();
    dialog->toJournal();
    game::hud::HudManager::update();
    bool journal = false;
    // The whole queue is searched, since the journal may be waiting behind the storage dialog and
    // not be the active one yet.
    for (const auto& queued : DialogManager::queueSnapshot())
        journal = journal || dynamic_cast<game::hud::dialog::BeastInfoDialog*>(queued.get()) != nullptr;
    EXPECT_TRUE(journal);
}

} // namespace
