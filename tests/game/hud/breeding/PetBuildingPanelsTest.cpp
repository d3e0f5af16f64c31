// The panels of the pet buildings and of evolution: the runes an evolution
// needs against the player's stock, and a rune stack's count.

#include "game/hud/CollectionWidgetsFixture.h"

#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/breeding/CrystallizerConfirmations.h"
#include "game/hud/breeding/NewPetStatsDialog.h"
#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/breeding/EggInfoPanel.h"
#include "game/hud/buildings/HabitatPetInfo.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/hud/pets/EvolveRuneInventoryItem.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "managers/session/TimeManager.h"
#include "rt/text/TextField.h"
#include "game/hud/pets/PetEvoItemRequirement.h"
#include "game/player/Player.h"
#include "managers/session/SaveDataManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using game::hud::HudElement;
using game::hud::HudVariableManager;
using game::hud::PetEvoItemRequirement;

// Builds panels from the dialogs' art over a player created without saved data. Values are bound
// first, then runePanels() or panelIn() creates the elements and runs an update, and only then are
// displays and texts read. The root is shared through the base class, and child(), shown() and
// textOf() work on the panel that panelIn() found last.
class PetBuildingPanelsTest : public vex::test::CollectionWidgetsFixture {
protected:
    void SetUp() override {
        CollectionWidgetsFixture::SetUp();
        loadRunes();
        game::Player::reset();
        managers::SaveDataManager::reset();
        // The player is made without loading a saved blob, so the rune stock starts at zero and a
        // test adds just what it needs.
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_Player = game::Player::create(rt::Value(options));
        // Also makes this player the current one for code that asks Player itself; the fixture's
        // pointer serves to change the stock.
        game::Player::setPlayer(m_Player);
    }
    void TearDown() override {
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        m_Panel.reset();
        // One more update runs after the elements are gone and while the player still exists, so
        // pending display work is not carried past the player's reset.
        game::hud::HudManager::update();
        m_Player.reset();
        game::Player::reset();
        managers::SaveDataManager::reset();
        CollectionWidgetsFixture::TearDown();
    }

    // Runes 7, 8 and 9 as loot items.
    static void loadRunes() {
        std::vector<std::shared_ptr<engine::LootTag>> loot;
        for (int32_t id : {7, 8, 9}) {
            auto item = std::make_shared<engine::LootTag>();
            item->id = id;
            item->name = "rune_" + std::to_string(id);
            item->type = "inventory";
            item->invenType = "evoItem";
            loot.push_back(item);
        }
        // The tags take the same road as real content: written as an object to bytes, read by the
        // global data manager, then picked up by the loot manager.
        auto table = rt::Object::create();
        table->set("LootManager.lootTags", vectorOf(engine::LootTag::kAlias, loot));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end, so it is set back for the reader to start at the
        // first byte.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // The loot manager is initialised again only after the table is in place, so it builds its
        // tags from these three runes.
        managers::LootManager::reset();
        managers::LootManager::init();
    }

    // Species 202 (flame) with one stage per rune list.
    static std::shared_ptr<engine::Pet> petWithStages(const std::vector<std::vector<int32_t>>& stages) {
        auto tag = speciesOf(202, 1);
        // The species' own stages are replaced, so entry n of the argument is what stage n needs.
        // {{7, 7, 9}, {8}} asks for three runes at stage 0 and one at stage 1.
        tag->m_Evos = rt::VectorObject::create(engine::vo::MonsterEvoVO::kAlias);
        for (const auto& runes : stages) {
            auto evo = std::make_shared<engine::vo::MonsterEvoVO>();
            evo->m_RequiredLootIds = rt::Vector<int32_t>::create(runes);
            tag->m_Evos->push(rt::Value(evo));
        }
        return std::make_shared<engine::Pet>(tag, 1, rt::Value::null());
    }

    // The missing-runes dialog's five panels over the pet, "index" 0 to 4.
    std::vector<std::shared_ptr<PetEvoItemRequirement>> runePanels(const std::shared_ptr<engine::Pet>& pet) {
        static constexpr const char* kDialog = "PurchaseMissingRunesDialogMC";
        // Player and pet are bound without a prefix, so the five panels share them; the index
        // below is bound for each panel.
        bind(HudVariableManager::kValuePlayer, rt::Value(m_Player));
        bind(HudVariableManager::kValuePet, game::hud::MonsterBinding::of(pet));
        // The index picks the place in the rune list:
        // "PurchaseMissingRunesDialogMC.EvoItem2.index" is 2, the third rune needed.
        for (int index = 0; index < 5; ++index)
            bind(std::string(kDialog) + ".EvoItem" + std::to_string(index) + ".index", rt::Value(index));
        keepRootOver(kDialog);
        game::hud::HudManager::update();
        std::vector<std::shared_ptr<PetEvoItemRequirement>> panels;
        for (int index = 0; index < 5; ++index) {
            // A panel that was not found is still pushed, as null, so positions in the vector keep
            // matching the indices.
            panels.push_back(std::dynamic_pointer_cast<PetEvoItemRequirement>(
                m_Root->getChildElementByName("EvoItem" + std::to_string(index))));
            EXPECT_TRUE(panels.back()) << index;
        }
        return panels;
    }

    enum class Look { Hidden, Colour, Grey };
    // Visibility is asked first, so a hidden panel counts as hidden whatever filters it has. A
    // visible one without filters is in colour, and one with a filter must carry exactly the grey
    // matrix.
    static Look lookOf(const PetEvoItemRequirement& panel) {
        const auto& display = *panel.getDisplay();
        if (!display.visible())
            return Look::Hidden;
        const auto filters = display.filters();
        if (filters.empty())
            return Look::Colour;
        const auto grey = std::dynamic_pointer_cast<rt::ColorMatrixFilter>(filters.front());
        EXPECT_EQ(filters.size(), 1u);
        EXPECT_TRUE(grey);
        if (grey) {
            const auto& expected = PetEvoItemRequirement::greyMatrix();
            EXPECT_EQ(std::vector<double>(grey->matrix().begin(), grey->matrix().end()), expected);
        }
        return Look::Grey;
    }
    // Gives -1 when no loot is bound, which cannot be mistaken for one of the runes 7 to 9.
    static int32_t lootShown(const PetEvoItemRequirement& panel) {
        const auto loot = panel.getValue(HudVariableManager::kValueLoot).as<engine::LootTag>();
        return loot ? loot->id : -1;
    }

    // The panel that the dialog's art places as that child, over a new dialog.
    template <typename Panel> std::shared_ptr<Panel> panelIn(std::string_view dialog, std::string_view name) {
        // The dialog is created anew on each call, so a test that loops can bind other values and
        // look at a fresh panel.
        keepRootOver(dialog);
        game::hud::HudManager::update();
        m_Panel = m_Root->getChildElementByName(name);
        auto panel = std::dynamic_pointer_cast<Panel>(m_Panel);
        EXPECT_TRUE(panel) << name;
        return panel;
    }
    std::shared_ptr<HudElement> child(std::string_view name) const {
        auto found = m_Panel->getChildElementByName(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    // An element's display or, for plain art (the white line), the display itself.
    bool shown(std::string_view name) const {
        if (const auto found = m_Panel->getChildElementByName(name))
            return found->getDisplay()->visible();
        // Art without an element of its own is looked up in the display tree. An unknown name
        // records a failure and gives false, so a test expecting "hidden" does not pass on a
        // misspelt name.
        const auto display = m_Panel->getDisplayAsContainer()->getChildByName(name);
        EXPECT_TRUE(display) << name;
        return display && display->visible();
    }
    std::string textOf(std::string_view name) const {
        const auto text = std::dynamic_pointer_cast<game::hud::HudText>(child(name));
        return text ? text->textField()->text() : "<none>";
    }
    static std::string english(std::string_view key) { return managers::LocalizationManager::msg(key); }

    // As a member it is in place before SetUp and goes after TearDown, so the whole test runs on
    // the manual clock.
    vex::test::ManualClock::Installed m_Clock;
    game::Player::PlayerPtr m_Player;
    std::shared_ptr<HudElement> m_Panel;
};

TEST_F(PetBuildingPanelsTest, RunePanelsGreyWhatTheStockLacksAndHideBeyondTheList) {
    // Four rows of five factors: red, green, blue, alpha and an offset. The first three rows are
    // equal, so a colour of 100, 200, 60 gives 0.33 x 360 = 118.8 in each channel, which is grey.
    // The last row keeps alpha and adds the same sum to it.
    EXPECT_EQ(PetEvoItemRequirement::greyMatrix(),
              (std::vector<double>{0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 0, 0,
                                   0.33, 0.33, 0.33, 1, 0}));
    m_Player->incEvoItemCount(7, 1);
    const auto panels = runePanels(petWithStages({{7, 7, 9}, {8}}));
    ASSERT_EQ(panels.size(), 5u);
    // With a single rune 7 in stock the first panel is met, the second wants another 7 and the
    // third wants a 9. The list ends there, so the last two panels are hidden.
    const std::vector<Look> looks{Look::Colour, Look::Grey, Look::Grey, Look::Hidden, Look::Hidden};
    const std::vector<int32_t> runes{7, 7, 9, -1, -1};
    // Counts how often the panel's rune occurs up to and including its own place: the second 7
    // needs a stock of 2, the 9 only 1. Beyond the list it is 0.
    const std::vector<int32_t> needed{1, 2, 1, 0, 0};
    for (std::size_t index = 0; index < panels.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(lookOf(*panels[index]), looks[index]);
        EXPECT_EQ(lootShown(*panels[index]), runes[index]);
        EXPECT_EQ(panels[index]->quantityToMeetRequirement(), needed[index]);
    }

    // "loot" stays as it is while the rune does not change...
    const std::string lootKey = "PurchaseMissingRunesDialogMC.EvoItem1.loot";
    // A marker in place of the real loot: if the panel bound its rune again at the next update,
    // the marker would be gone.
    bind(lootKey, rt::Value("kept"));
    // The stock of rune 7 is now 2, which meets the second panel's requirement as well.
    m_Player->incEvoItemCount(7, 1);
    game::hud::HudManager::update();
    EXPECT_EQ(lookOf(*panels[0]), Look::Colour);
    EXPECT_EQ(lookOf(*panels[1]), Look::Colour);
    EXPECT_EQ(lookOf(*panels[2]), Look::Grey);
    EXPECT_EQ(HudVariableManager::getHashValue(lootKey).toString(), "kept");

    // ...and is bound again when it does: the pet evolves to a stage of one rune.
    m_Player->decEvoItemCount(7, 2);
    game::hud::HudManager::update();
    EXPECT_EQ(lookOf(*panels[1]), Look::Grey);
    // The pet was made inside the call to runePanels(), so it is fetched back from its binding to
    // be changed.
    const auto pet = game::hud::MonsterBinding::pet(HudVariableManager::getHashValue(HudVariableManager::kValuePet));
    pet->setEvolutionStage(1);
    // The panels are told to look at the new stage directly, and the update then brings their
    // displays in line.
    for (const auto& panel : panels)
        panel->updateDisplay();
    game::hud::HudManager::update();
    // Stage 1 needs one rune 8, of which there is none, so the first panel turns grey. The second
    // is past the end of the list, and its loot is cleared, marker included.
    EXPECT_EQ(lootShown(*panels[0]), 8);
    EXPECT_EQ(lookOf(*panels[0]), Look::Grey);
    EXPECT_EQ(lootShown(*panels[1]), -1);
    EXPECT_EQ(lookOf(*panels[1]), Look::Hidden);
}

// Fails without its mend: a stage the species no longer lists has no evolution record.
TEST_F(PetBuildingPanelsTest, APetAtAStageItsSpeciesNoLongerListsHidesEveryRunePanel) {
    const auto pet = petWithStages({{7}});
    // The species lists stage 0 alone, so stage 3 lies past the end. It is set before the panels
    // exist, so their first drawing already meets it.
    pet->setEvolutionStage(3);
    for (const auto& panel : runePanels(pet)) {
        EXPECT_EQ(lookOf(*panel), Look::Hidden);
        EXPECT_EQ(panel->lootId(), -1);
    }
}

TEST_F(PetBuildingPanelsTest, ARuneStackShowsItsCountAndForgetsItsOwnBinding) {
    // The stack takes its count from the value bound as its index, here 4, and shows it as text.
    bind("EvolveInventoryMC.flame2.index", rt::Value(4));
    keepRootOver("EvolveInventoryMC");
    const auto stack = std::dynamic_pointer_cast<game::hud::EvolveRuneInventoryItem>(
        m_Root->getChildElementByName("flame2"));
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->quantity(), "4");
    // The part after "$" is read from the value bound before it, so this goes through the "info"
    // that the stack bound itself.
    EXPECT_EQ(HudVariableManager::getValue("EvolveInventoryMC.flame2.info$quantity").toString(), "4");
    m_Root->cleanup();
    // A stack has to remove what it bound. The value would otherwise outlive the element under the
    // same key.
    EXPECT_TRUE(HudVariableManager::getHashValue("EvolveInventoryMC.flame2.info").isNull());
}

TEST_F(PetBuildingPanelsTest, AHabitatPetShowsItsStatusAndHidesTheBoostItHasNot) {
    // These four make up the boost line and must be hidden together; the white line is plain art,
    // which shown() looks up in the display tree.
    static const std::vector<const char*> kBoostLine{"lunarBoost", "plusSymbol", "pet$lunarProductionBoostPerHour",
                                                     "whiteLine"};
    // A null statusKey means that the pet is neither breeding nor fusing and no status text is
    // expected.
    struct Case {
        const char* status;
        bool breeding;
        bool fusion;
        const char* statusKey;
    };
    for (const Case& each : std::vector<Case>{{"idle", false, false, nullptr},
                                              {"breeding", true, false, "breedinginfo_in_breeding"},
                                              {"fusion", false, true, "fusioninfo_in_fusion"}}) {
        SCOPED_TRACE(each.status);
        // A new pet each round, so the flags of one case do not reach the next.
        auto pet = petWithStages({{7}});
        pet->setInBreeding(each.breeding);
        pet->setInFusion(each.fusion);
        bind(HudVariableManager::kValuePet, game::hud::MonsterBinding::of(pet));
        ASSERT_TRUE((panelIn<game::hud::HabitatPetInfo>("HabitatInfoDialogMC", "pet2")));
        EXPECT_TRUE(m_Panel->getDisplay()->visible());
        // No quantum building: the whole boost line is hidden.
        for (const char* name : kBoostLine)
            EXPECT_FALSE(shown(name)) << name;
        // The status replaces the hourly production: an idle pet shows its production, a breeding
        // or fusing one does not.
        EXPECT_EQ(shown("pet$lunarProductionPerHour"), each.statusKey == nullptr);
        if (each.statusKey) {
            EXPECT_EQ(textOf("statusInfo"), english(each.statusKey));
            const auto status = std::dynamic_pointer_cast<game::hud::HudText>(child("statusInfo"));
            // Centred sizing lets the field grow to both sides, so status texts of different
            // length stay in the middle.
            EXPECT_EQ(status->textField()->autoSize(), "center");
        }
        // A text set later leaves a hidden field hidden.
        std::dynamic_pointer_cast<game::hud::HudText>(child("lunarBoost"))->setText("later");
        EXPECT_FALSE(shown("lunarBoost"));
    }
}

TEST_F(PetBuildingPanelsTest, AHabitatSlotWithoutAPetIsHidden) {
    // No pet is bound here, so the panel as a whole must be hidden and not just its fields.
    ASSERT_TRUE((panelIn<game::hud::HabitatPetInfo>("HabitatInfoDialogMC", "pet1")));
    EXPECT_FALSE(m_Panel->getDisplay()->visible());
}

namespace egg {

constexpr const char* kDialog = "IncubatorInfoDialogMC";
// Prefix of the first egg's keys, used to bind its index and to read back its time.
constexpr const char* kPanel = "IncubatorInfoDialogMC.egg1";

// The tile carries nothing but a building record with that upgrade, which is enough for the panel
// to work out the incubator's level.
std::shared_ptr<engine::Tile> incubatorAtUpgrade(int32_t upgrade) {
    auto record = io2::BuildingSaveData::create(std::nullopt, engine::DDLObject::NullParentTag{});
    record->setUpgrade(upgrade);
    auto tile = std::make_shared<engine::Tile>();
    tile->setBuildingData(std::make_shared<game::tracked::BuildingDataVO>(record));
    return tile;
}

} // namespace egg

TEST_F(PetBuildingPanelsTest, AnEmptyEggSlotTellsWhetherTheIncubatorsLevelOpensIt) {
    // Upgrade 1 is level 2, so the slot with index 2 is open and ready, while index 3 is still
    // closed and asks for level 3.
    const auto tile = egg::incubatorAtUpgrade(1);
    auto texts = rt::Object::create();
    texts->set("e", rt::Value(std::string("Needs level %1")));
    // A text with a placeholder of known wording, so the check can see the level number being
    // filled in.
    managers::LocalizationManager::insertTagObject("egg_info_level_required", rt::Value(texts));
    for (const auto& [index, key] : std::vector<std::pair<int32_t, const char*>>{{3, "egg_info_level_required"},
                                                                               {2, "egg_info_ready"}}) {
        SCOPED_TRACE(index);
        // Tile and index are bound before the panel is created, since it reads them for its first
        // drawing.
        bind(HudVariableManager::kValueTile, game::hud::TileValue::wrap(tile));
        bind(std::string(egg::kPanel) + ".index", rt::Value(index));
        ASSERT_TRUE((panelIn<game::hud::EggInfoPanel>(egg::kDialog, "egg1")));
        const std::string expected = index == 3 ? std::string("Needs level 3") : english(key);
        EXPECT_EQ(textOf("loot$name"), expected);
        EXPECT_EQ(textOf("timeRemaining"), "");
    }
}

TEST_F(PetBuildingPanelsTest, AnEggJobBindsItsLootAndItsTimeOrTheQueue) {
    const double now = managers::TimeManager::serverTime();
    struct Case {
        const char* name;
        double start;
        bool paused;
        bool egg;
        bool queued;
    };
    // Jobs last 60 seconds. One started 10 seconds ago runs and ends at now + 50, while one
    // starting in 100 seconds waits in the queue. A paused job also shows the queue text, although
    // its start has passed. Without an egg record there is no loot, but the time is still bound.
    for (const Case& each : std::vector<Case>{{"running", now - 10, false, true, false},
                                              {"queued", now + 100, false, true, true},
                                              {"paused", now - 10, true, true, true},
                                              // Fails without its mend: a job without its egg record.
                                              {"no egg record", now - 10, false, false, false}}) {
        SCOPED_TRACE(each.name);
        auto save = io2::AppointmentSaveData::create(std::nullopt, engine::DDLObject::NullParentTag{});
        // Taken out of the save record before the job is built on top of it, so the job sees no
        // egg from the start.
        if (!each.egg)
            save->m_EggData = nullptr;
        auto job = std::make_shared<game::tracked::BuildingAppointmentDataVO>(7, save);
        job->schedule(each.start, 60);
        // Loot 9 is one of the runes from loadRunes(), so the panel can turn the id into a tag.
        if (each.egg && job->getEggData())
            job->getEggData()->setLootId(9);
        if (each.paused)
            job->addPause(now);
        bind(HudVariableManager::kValueAppointment, game::hud::AppointmentValue::wrap(job));
        ASSERT_TRUE((panelIn<game::hud::EggInfoPanel>(egg::kDialog, "egg1")));
        EXPECT_TRUE(m_Panel->getDisplay()->visible());
        const auto loot = m_Panel->getValue(HudVariableManager::kValueLoot).as<engine::LootTag>();
        EXPECT_EQ(loot ? loot->id : -1, each.egg ? 9 : -1);
        // A running job binds its finish time as a plain number and not a formatted text, so the
        // countdown can be worked out when the field is drawn.
        const auto time = HudVariableManager::getHashValue(std::string(egg::kPanel) + ".timeRemaining");
        if (each.queued)
            EXPECT_EQ(time.toString(), english("egg_info_in_queue"));
        else
            EXPECT_DOUBLE_EQ(time.toNumber(), job->getFinishTime());
    }
}

// Needs no fixture, as the order depends on the two crystals alone. A negative result puts the
// first crystal ahead, a positive one puts the second ahead, and 0 leaves them as they were.
TEST(CrystalOrderTest, ByElementDescendingThenPowerAndEqualKeysKeepTheStorageOrder) {
    using game::tracked::CrystalDataVO;
    using Dialog = game::hud::dialog::CrystalizePetDialog;
    const auto crystal = [](int32_t element, int32_t attack, int32_t defence) {
        auto made = std::make_shared<CrystalDataVO>();
        made->setElementId(element);
        made->setAttack(attack);
        made->setDefense(defence);
        return made;
    };
    const auto name = [](const CrystalDataVO& each) {
        return std::to_string(each.getElementId()) + ":" + std::to_string(each.getAttack()) + ":" +
               std::to_string(each.getDefense());
    };
    std::vector<std::shared_ptr<CrystalDataVO>> stored{crystal(1, 5, 3), crystal(3, 6, 6), crystal(1, 4, 4),
                                                       crystal(5, 1, 1)};
    // The sort must be stable: 1:5:3 and 1:4:4 both have the sum 8 and compare as 0, so only
    // stability keeps them in storage order.
    std::stable_sort(stored.begin(), stored.end(),
                     [](const auto& a, const auto& b) { return Dialog::sortCrystalsByElement(*a, *b) < 0; });
    std::vector<std::string> names;
    for (const auto& each : stored)
        names.push_back(name(*each));
    EXPECT_EQ(names, (std::vector<std::string>{"5:1:1", "3:6:6", "1:5:3", "1:4:4"}));
    EXPECT_EQ(Dialog::sortCrystalsByElement(*crystal(1, 5, 3), *crystal(1, 4, 4)), 0);
    // Within one element the greater sum comes first: 1 + 1 = 2 against 9 + 9 = 18 puts the second
    // crystal ahead.
    EXPECT_EQ(Dialog::sortCrystalsByElement(*crystal(2, 1, 1), *crystal(2, 9, 9)), 1);
    // The higher element goes first, before power is looked at.
    EXPECT_EQ(Dialog::sortCrystalsByElement(*crystal(3, 0, 0), *crystal(5, 9, 9)), 1);
    // Sums near the int limit do not wrap.
    EXPECT_EQ(Dialog::sortCrystalsByElement(*crystal(1, INT32_MAX, INT32_MAX), *crystal(1, 0, 0)), -1);
}

} // namespace
