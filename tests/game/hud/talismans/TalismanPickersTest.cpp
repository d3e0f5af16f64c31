// The talisman picker beside a recipe slot and the crystal picker beside a
// socket, from the buttons' side: what a press opens and previews, what
// confirm, cancel, resetButton and the owner's stop leave bound, and that a
// button's clean-up takes its open picker with it. Also the crystal order,
// the talisman dialog list's rarity filter and its scroll to a talisman.

#include "game/hud/CollectionWidgetsFixture.h"

#include "engine/creatures/TalismanPlayer.h"
#include "engine/records/CrystalDataVO.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/breeding/CrystallizerConfirmations.h"
#include "game/hud/breeding/NewPetStatsDialog.h"
#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"
#include "game/hud/talismans/SelectTalismanCollection.h"
#include "game/hud/talismans/SelectTalismanCrystalCollection.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/TalismanCrystalScrollCollection.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "game/hud/talismans/TalismanSelectButton.h"
#include "game/hud/talismans/TalismanSelectScrollCollection.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "rt/display/DisplayObject.h"
#include "support/HudTestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::HudElement;
using game::hud::TalismanCrystalButton;
using game::hud::TalismanSelectButton;
using game::tracked::CrystalDataVO;
using game::tracked::TalismanDataVO;
using Press = game::hud::ButtonElement::PlayerPress;

// The main player's talismans, each with a saved record and so an index.
class PickerTalismans final : public managers::TalismanPlayer {
public:
    // The save record belongs to this object alone. It has to exist before the first add(), which
    // puts each talisman's record into its list.
    PickerTalismans() : m_Save(io2::PlayerSaveData::create("1", nullptr)) {}
    // Each call makes a new saved record, a data object over it and an entry in the player's list.
    // The index follows the order of the calls: the first talisman gets 0, the second 1, the third
    // 2. Recipe id 0 is allowed and stands for a talisman whose recipe cannot be found. A pet
    // other than kNoPet marks the talisman as worn.
    std::shared_ptr<TalismanDataVO> add(int32_t recipeId, int32_t pet = TalismanDataVO::kNoPet) {
        const auto saved = io2::TalismanSaveData::create(std::nullopt, m_Save->m_Talismans);
        // The record was created over the save's own list, so the last position, length minus one,
        // is its index. Taken before the creation the number would be one too low.
        saved->setIndex(m_Save->m_Talismans->length() - 1);
        saved->setRecipeId(recipeId);
        auto talisman = std::make_shared<TalismanDataVO>(saved);
        talisman->setEquipPet(pet);
        m_Talismans.push_back(talisman);
        // This comes after the push, so that a refresh of the manager already finds the new
        // talisman in the list.
        managers::TalismanManager::updateTalismanList();
        return talisman;
    }
    // A reference to the member, not a copy: talismans added after the player is installed are
    // seen through it as well.
    TalismanList& getTalismansList() override { return m_Talismans; }

    std::shared_ptr<io2::PlayerSaveData> m_Save;
    TalismanList m_Talismans;
};

// Installs its own main player and records the four start and end events of both buttons by name.
// A test adds talismans, calls pickers() to build the tree, drives the buttons with tap() and then
// compares m_Events, the bound values and the pop-ups.
class TalismanPickersTest : public vex::test::CollectionWidgetsFixture {
protected:
    void SetUp() override {
        CollectionWidgetsFixture::SetUp();
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        // The registry is emptied before the io2 globals are set up, so no test meets
        // registrations left by the one before.
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        m_Talismans = std::make_shared<PickerTalismans>();
        // The player that was installed is kept, because TearDown has to put it back for the tests
        // that follow.
        m_PreviousTalismans = managers::TalismanPlayer::install(m_Talismans);
        for (const char* type : {TalismanSelectButton::kStartingSelection, TalismanSelectButton::kEndingSelection,
                                 TalismanCrystalButton::kStartingCrystalSelection,
                                 TalismanCrystalButton::kEndingCrystalSelection}) {
            // The name is captured as a string of its own. Only the order and the kind of the
            // events are recorded; the event object itself is ignored.
            rt::EventListener listener = [this, name = std::string(type)](rt::Event&) { m_Events.push_back(name); };
            m_Runtime->stage().addEventListener(type, listener);
            // The same type and listener are needed again to remove the listener in TearDown, so
            // both are stored.
            m_Listeners.emplace_back(type, listener);
        }
    }
    // Takes things down in the reverse order of their use. The element tree goes while the stage,
    // the player and the registry still exist, since a button's clean-up also closes an open
    // picker. The listeners point at this fixture and are removed while the runtime, which owns
    // the stage, is alive.
    void TearDown() override {
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        for (const auto& [type, listener] : m_Listeners)
            m_Runtime->stage().removeEventListener(type, listener);
        managers::TalismanPlayer::install(m_PreviousTalismans);
        m_Talismans.reset();
        engine::DDLRegistry::reset();
        m_Runtime.reset();
        CollectionWidgetsFixture::TearDown();
    }

    // The picker test symbol on the runtime's stage: "pick" and "socket".
    std::shared_ptr<HudElement> pickers() {
        // The frame's redraws first: the queue must not outlive the old tree.
        game::hud::HudManager::update();
        // A test may call this once per round of a loop, so the tree of the round before is
        // cleaned up first.
        if (m_Root)
            m_Root->cleanup();
        auto instance = art::ArtLibrary::create("TalismanPickerTestMC");
        EXPECT_TRUE(instance);
        instance->setName("TalismanPickerTestMC");
        // The symbol joins the stage that carries the fixture's listeners before its elements are
        // made.
        m_Runtime->stage().addChild(instance);
        m_Root = HudElement::create<HudElement>(instance, nullptr);
        // A second update handles what the creation has queued, so a test starts from a settled
        // tree.
        game::hud::HudManager::update();
        return m_Root;
    }
    // Looks the button up afresh in the current tree, so a call after pickers() never returns one
    // of the old tree. A missing child and a child of another class both give null and a recorded
    // failure.
    std::shared_ptr<TalismanSelectButton> pick() {
        auto button = std::dynamic_pointer_cast<TalismanSelectButton>(m_Root->getChildElementByName("pick"));
        EXPECT_TRUE(button);
        return button;
    }
    std::shared_ptr<TalismanCrystalButton> socket() {
        auto button = std::dynamic_pointer_cast<TalismanCrystalButton>(m_Root->getChildElementByName("socket"));
        EXPECT_TRUE(button);
        return button;
    }
    // A player's tap, clear of the shared press lock.
    Press tap(ButtonElement& button) {
        m_Runtime->wait(1000);
        return button.pressAsPlayer();
    }
    // The pop-up is looked for among the button's own child elements, so the result is null both
    // before the picker opens and after it has closed.
    template <typename Popup> static std::shared_ptr<Popup> popupOf(const HudElement& button) {
        return button.getChildElement<Popup>();
    }
    static std::shared_ptr<ButtonElement> popupButton(const HudElement& popup, const char* name) {
        return std::dynamic_pointer_cast<ButtonElement>(popup.getChildElementByName(name));
    }
    // Reads the value bound to the button, not what is drawn. The result is null when no talisman
    // is bound.
    static std::shared_ptr<TalismanDataVO> shownBy(const TalismanSelectButton& button) {
        return button.getValue(game::hud::HudVariableManager::kValueCenterSelectItem).as<TalismanDataVO>();
    }
    // Collects the talismans in the order of the list. Tests compare the shared pointers, so a
    // match means the same objects in the same order, not just equal data.
    static std::vector<std::shared_ptr<TalismanDataVO>> listed(const game::hud::ScrollCollectionCenterSelect& list) {
        std::vector<std::shared_ptr<TalismanDataVO>> talismans;
        for (const auto& entry : list.selectableObjects())
            talismans.push_back(
                entry->getValue(game::hud::HudVariableManager::kValueCenterSelectItem).as<TalismanDataVO>());
        return talismans;
    }

    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<PickerTalismans> m_Talismans;
    std::shared_ptr<managers::TalismanPlayer> m_PreviousTalismans;
    std::vector<std::pair<std::string, rt::EventListener>> m_Listeners;
    // Event names of both buttons in order of arrival. A test with several phases clears it
    // between them.
    std::vector<std::string> m_Events;
};

// Follows one talisman through the whole cycle: bound before, replaced by the preview, kept away
// by confirm and brought back by the reset.
TEST_F(TalismanPickersTest, TheTalismanPickerPreviewsConfirmsAndResetsToTheTalismanBefore) {
    const auto uncommon = m_Talismans->add(2);
    const auto common = m_Talismans->add(1);
    m_Talismans->add(1, 3);
    // A talisman whose recipe the data lacks.
    const auto unknown = m_Talismans->add(0);
    // With -1 any rarity is accepted, so only being worn keeps a talisman out of the list.
    bind("talismanRarity", rt::Value(-1));
    // This one is worn by pet 5, so it is not offered. If it comes back on the button, it can only
    // have been restored, not picked from the list.
    const auto before = m_Talismans->add(3, 5);
    pickers();
    // The value's name starts with the button's root name, so the tree has to exist before the
    // binding.
    bind(pick()->getRootName() + ".centerSelectItem", rt::Value(before));

    ASSERT_EQ(tap(*pick()), Press::Pressed);
    EXPECT_EQ(m_Events, std::vector<std::string>{"kStartingSelection"});
    const auto popup = popupOf<game::hud::SelectTalismanCollection>(*pick());
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->list());
    // Every free talisman when any rarity is asked, the recipe-less one too; not the worn ones.
    EXPECT_EQ(listed(*popup->list()), (std::vector<std::shared_ptr<TalismanDataVO>>{uncommon, common, unknown}));
    EXPECT_FALSE(pick()->m_ButtonEnabled);
    EXPECT_DOUBLE_EQ(pick()->talismanSelector()->x(), -15 - 320);
    // The first talisman is previewed at once.
    EXPECT_EQ(shownBy(*pick()), uncommon);
    // The open picker has disabled its button, so a second tap is turned away and cannot open
    // another one.
    EXPECT_EQ(tap(*pick()), Press::Disabled);

    // The local pointer keeps the pop-up object alive, which lets the test ask for its clean-up
    // after the button has dropped it.
    ASSERT_EQ(tap(*popupButton(*popup, "confirmButton")), Press::Pressed);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"kStartingSelection", "kEndingSelection"}));
    EXPECT_FALSE(pick()->talismanSelector());
    EXPECT_TRUE(popup->isCleanedUp());
    EXPECT_FALSE(pick()->getChildElement<game::hud::SelectTalismanCollection>());
    EXPECT_TRUE(pick()->m_ButtonEnabled);
    EXPECT_EQ(shownBy(*pick()), uncommon);
    // Confirming keeps the talisman from before the picker, and that is what resetButton goes back
    // to. The reset uses it up, so lastTalisman() is empty afterwards.
    EXPECT_EQ(pick()->lastTalisman(), before);
    pick()->resetButton();
    EXPECT_EQ(shownBy(*pick()), before);
    EXPECT_FALSE(pick()->lastTalisman());
}

TEST_F(TalismanPickersTest, CancellingRestoresTheTalismanBeforeAndResetThenRemovesTheButtonsOwn) {
    m_Talismans->add(2);
    bind("talismanRarity", rt::Value(-1));
    const auto before = m_Talismans->add(3, 5);
    // The first round starts with a bound talisman. Its cancel brings that one back and its reset
    // removes it, so the second round starts with nothing bound and its cancel has to end with
    // nothing too.
    for (const bool hadOne : {true, false}) {
        pickers();
        if (hadOne)
            bind(pick()->getRootName() + ".centerSelectItem", rt::Value(before));
        ASSERT_EQ(tap(*pick()), Press::Pressed);
        const auto popup = popupOf<game::hud::SelectTalismanCollection>(*pick());
        ASSERT_TRUE(popup);
        ASSERT_EQ(tap(*popupButton(*popup, "cancelButton")), Press::Pressed);
        EXPECT_EQ(shownBy(*pick()), hadOne ? before : nullptr);
        // The cancel has already used up the remembered talisman. The reset below therefore has
        // nothing to go back to and removes the bound one instead.
        EXPECT_FALSE(pick()->lastTalisman());
        EXPECT_TRUE(pick()->m_ButtonEnabled);
        pick()->resetButton();
        EXPECT_FALSE(shownBy(*pick()));
    }
}

TEST_F(TalismanPickersTest, ARaritySetOrUnsetOffersOnlyTalismansOfThatRecipeRarity) {
    // Recipes 2, 1 and 0 give one talisman of rarity 2, one of another rarity and one with no
    // recipe. Asking for rarity 2 must leave just the first.
    const auto uncommon = m_Talismans->add(2);
    m_Talismans->add(1);
    m_Talismans->add(0);
    struct Case {
        rt::Value rarity;
        std::vector<std::shared_ptr<TalismanDataVO>> offered;
    };
    // Unset reads as 0: no recipe has it, and the recipe-less talisman has no rarity at all.
    for (const Case& c : {Case{rt::Value(2), {uncommon}}, Case{rt::Value::null(), {}}}) {
        bind("talismanRarity", c.rarity);
        pickers();
        ASSERT_EQ(tap(*pick()), Press::Pressed);
        const auto popup = popupOf<game::hud::SelectTalismanCollection>(*pick());
        ASSERT_TRUE(popup);
        EXPECT_EQ(listed(*popup->list()), c.offered);
        // An empty list leaves confirm disabled.
        EXPECT_EQ(popupButton(*popup, "confirmButton")->m_ButtonEnabled, !c.offered.empty());
        pick()->stopTalismanSelection();
    }
}

// Covers two ways to close a picker without the player's confirm or cancel: the owner's stop call,
// which leaves the button usable, and the clean-up of the whole tree. Neither may send an end
// event.
TEST_F(TalismanPickersTest, TheOwnerStopsAPickerAndAButtonsCleanUpClosesItsOpenPicker) {
    m_Talismans->add(2);
    bind("talismanRarity", rt::Value(-1));
    pickers();
    // The socket opens its picker only when it has crystal data bound. An empty data object is
    // enough.
    bind(socket()->getRootName() + ".crystal",
         rt::Value(std::make_shared<game::tracked::TalismanCrystalDataVO>()));

    // From outside: closed, enabled, no end event.
    ASSERT_EQ(tap(*pick()), Press::Pressed);
    ASSERT_EQ(tap(*socket()), Press::Pressed);
    // Strong pointers to both pop-ups, so their state can still be read once the buttons have let
    // them go.
    auto talismans = popupOf<game::hud::SelectTalismanCollection>(*pick());
    auto crystals = popupOf<game::hud::SelectTalismanCrystalCollection>(*socket());
    ASSERT_TRUE(talismans);
    ASSERT_TRUE(crystals);
    // Without a crystallizer the crystal list is empty and confirm stays disabled.
    EXPECT_TRUE(crystals->list()->selectableObjects().empty());
    EXPECT_FALSE(popupButton(*crystals, "confirmButton")->m_ButtonEnabled);
    pick()->stopTalismanSelection();
    socket()->stopCrystalSelection();
    EXPECT_TRUE(talismans->isCleanedUp());
    EXPECT_TRUE(crystals->isCleanedUp());
    EXPECT_FALSE(pick()->talismanSelector());
    EXPECT_FALSE(socket()->crystalSelector());
    EXPECT_TRUE(pick()->m_ButtonEnabled);
    EXPECT_TRUE(socket()->m_ButtonEnabled);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"kStartingSelection", "kStartingCrystalSelection"}));

    // Open again, then the buttons go: their pop-ups and listeners go with them, without an end event.
    m_Events.clear();
    ASSERT_EQ(tap(*pick()), Press::Pressed);
    ASSERT_EQ(tap(*socket()), Press::Pressed);
    // The art is fetched while the pickers are open, because the buttons are gone after the
    // clean-up. The listeners checked below sit on this art, not on the buttons.
    const auto talismanArt = pick()->talismanSelector();
    const auto crystalArt = socket()->crystalSelector();
    talismans = popupOf<game::hud::SelectTalismanCollection>(*pick());
    crystals = popupOf<game::hud::SelectTalismanCrystalCollection>(*socket());
    ASSERT_TRUE(talismanArt);
    ASSERT_TRUE(crystalArt);
    m_Root->cleanup();
    m_Root.reset();
    EXPECT_TRUE(talismans->isCleanedUp());
    EXPECT_TRUE(crystals->isCleanedUp());
    for (const char* type : {game::hud::TalismanSelectScrollCollection::kSelectedTalisman,
                             game::hud::TalismanSelectScrollCollection::kCenterSelectedTalisman})
        EXPECT_FALSE(talismanArt->hasEventListener(type)) << type;
    for (const char* type : {game::hud::TalismanCrystalScrollCollection::kSelectedCrystal,
                             game::hud::TalismanCrystalScrollCollection::kCenterSelectedCrystal})
        EXPECT_FALSE(crystalArt->hasEventListener(type)) << type;
    // Without a parent the art is off the display tree, so nothing of the pickers stays on screen.
    EXPECT_FALSE(talismanArt->parent());
    EXPECT_FALSE(crystalArt->parent());
    EXPECT_EQ(m_Events, (std::vector<std::string>{"kStartingSelection", "kStartingCrystalSelection"}));
}

TEST_F(TalismanPickersTest, ACrystalButtonWithoutASocketIgnoresPresses) {
    pickers();
    // The tap itself counts as pressed, since the button is enabled. What is missing is the bound
    // crystal data, so the press opens no picker, sends no start event and does not disable the
    // button.
    ASSERT_EQ(tap(*socket()), Press::Pressed);
    EXPECT_FALSE(socket()->crystalSelector());
    EXPECT_TRUE(m_Events.empty());
    EXPECT_TRUE(socket()->m_ButtonEnabled);
}

TEST_F(TalismanPickersTest, TheDialogListFiltersByRarityOnRebuildAndScrollsToATalismanOfTheSameIndex) {
    const auto common = m_Talismans->add(1);
    const auto uncommon = m_Talismans->add(2);
    const auto rare = m_Talismans->add(3);
    // Both the list type and the list are bound before the tree is built, so the first layout
    // already shows all three talismans.
    bind("talismanListType", rt::Value(game::hud::TalismanScrollCollection::kTalismanListTypeEquiped));
    bind("centerSelectList", vectorOf(TalismanDataVO::kAlias, std::vector<std::shared_ptr<TalismanDataVO>>{
                                                                  common, uncommon, rare}));
    auto root = keepRootOver("TalismanListTestMC");
    auto list = root->getChildElement<game::hud::TalismanScrollCollection>();
    ASSERT_TRUE(list);
    EXPECT_EQ(listed(*list), (std::vector<std::shared_ptr<TalismanDataVO>>{common, uncommon, rare}));

    // 64 names no rarity: no filtering. 1 | 4: common and rare, once the owner rebuilds.
    list->setFilters(64);
    EXPECT_FALSE(list->goodRarities());
    list->setFilters(1 | 4);
    // Setting the filter leaves the entries as they are. They change with resetList(), where 1 | 4
    // = 5 drops the uncommon talisman and three entries become two.
    EXPECT_EQ(listed(*list).size(), 3u);
    list->resetList();
    EXPECT_EQ(listed(*list), (std::vector<std::shared_ptr<TalismanDataVO>>{common, rare}));

    // The talisman of the same index is centred; one of no listed index changes nothing. The
    // centre is the most protruding entry: the list keeps the base's protrusion, which an owner sets.
    list->setProtrutionType(game::hud::ScrollCollectionCenterSelect::kProtrudeRightLinear);
    // A second data object over the same saved record has the same index but another address.
    // Finding the listed one through it shows that the scroll compares indexes, not pointers.
    const auto sameIndex = std::make_shared<TalismanDataVO>(rare->getSaveData());
    list->ScrollToTalisman(*sameIndex);
    ASSERT_TRUE(list->getSelectedObject());
    EXPECT_EQ(game::hud::talismanPickerCentre(*list).as<TalismanDataVO>(), rare);
    // The filter has removed the uncommon talisman, so the list has no entry with its index and
    // the centre stays on the rare one.
    list->ScrollToTalisman(*uncommon);
    EXPECT_EQ(game::hud::talismanPickerCentre(*list).as<TalismanDataVO>(), rare);
}

// The comparison adds attack and defence and returns -1 when the first crystal is the stronger. In
// the last check the sums are 2147483648 and 2147483647; the first does not fit in 32 bits and
// would wrap to a negative number there, turning the order round.
TEST_F(TalismanPickersTest, CrystalsSortStrongestFirstAndEqualPowersCompareEqual) {
    const auto crystal = [](int32_t attack, int32_t defence) {
        auto made = std::make_shared<CrystalDataVO>();
        made->setElementId(1);
        made->setAttack(attack);
        made->setDefense(defence);
        return made;
    };
    using Dialog = game::hud::dialog::CrystalizePetDialog;
    // 2 + 9 = 11 against 5 + 3 = 8, so the first crystal goes first although its attack is lower.
    EXPECT_EQ(Dialog::sortCrystalsByPower(*crystal(2, 9), *crystal(5, 3)), -1);
    EXPECT_EQ(Dialog::sortCrystalsByPower(*crystal(5, 3), *crystal(2, 9)), 1);
    // 5 + 3 and 4 + 4 both make 8. A tie has to give 0, whichever way the sum is split, for a sort
    // to have a consistent order.
    EXPECT_EQ(Dialog::sortCrystalsByPower(*crystal(5, 3), *crystal(4, 4)), 0);
    // Sums past the int range still order.
    EXPECT_EQ(Dialog::sortCrystalsByPower(*crystal(INT32_MAX, 1), *crystal(INT32_MAX, 0)), -1);
}

} // namespace
