// The bestiary's list, rows and portraits over the test library's art.

#include "game/hud/CollectionWidgetsFixture.h"

#include "engine/creatures/vo/MonsterEvoVO.h"
#include "game/hud/pets/BeastInfoDialog.h"
#include "game/hud/HudEvent.h"
#include "game/hud/dialog/pending/PendingPetCareDialogs.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/pets/BeastJournalIcon.h"
#include "game/hud/pets/BeastTypesScrollList.h"
#include "game/hud/pets/BeastsByType.h"
#include "game/player/Player.h"
#include "rt/display/Bitmap.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/image/BitmapData.h"
#include "engine/creatures/MonsterManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SaveDataManager.h"
#include "rt/amf/ByteArray.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using game::hud::BeastJournalIcon;
using game::hud::BeastsByType;
using game::hud::BeastTypesScrollList;
using game::hud::HudElement;
using game::hud::HudVariableManager;

// Puts species lists into HudVariableManager, builds bestiary elements over library art and checks
// which icons they create, where these stand and how they look. A row finds its list and slot
// under keys that begin with its display's name, so naming and binding come before creation. Frame
// events then create the icons, and updateBeasts lays them out by element and rarity mask. The
// later tests open the whole bestiary and follow its list through loading, a change of element and
// cleanup. The variable hash, the current player and the save data are global, so teardown cleans
// the elements first and resets the globals after.
class BestiaryWidgetsTest : public vex::test::CollectionWidgetsFixture {
protected:
    void SetUp() override {
        CollectionWidgetsFixture::SetUp();
        // Mask 0 filters nothing, and element 1 matches the flame species and the default slot of
        // rowOver. A test that needs other values binds them over these two.
        game::hud::HudVariableManager::addToHash(HudVariableManager::kValueRarityMask, rt::Value(0));
        game::hud::HudVariableManager::addToHash(HudVariableManager::kValueMonsterElement, rt::Value(1));
    }
    void TearDown() override {
        // Cleanup runs while the base fixture is still standing. A test that cleans one of these
        // elements itself must also empty the list, or the element is cleaned a second time here.
        for (const auto& element : m_Elements)
            element->cleanup();
        m_Elements.clear();
        m_Player.reset();
        // The current player is held globally as well as in m_Player, so dropping the member alone
        // would leave it to the next test.
        game::Player::reset();
        managers::SaveDataManager::reset();
        CollectionWidgetsFixture::TearDown();
    }

    // A species of that many evolution stages (flame is element 1).
    static std::shared_ptr<engine::MonsterTag> species(int32_t id, int32_t stages, int32_t rarityId,
                                                       int32_t elementId = 1) {
        // The stage objects are blank because the tests rely on their number alone: a row makes
        // one icon per entry, so three stages give three icons.
        auto tag = speciesOf(id, elementId, rarityId);
        tag->m_Evos = rt::VectorObject::create(engine::vo::MonsterEvoVO::kAlias);
        for (int32_t stage = 0; stage < stages; ++stage)
            tag->m_Evos->push(rt::Value(std::make_shared<engine::vo::MonsterEvoVO>()));
        return tag;
    }
    // Keeps the order of the tags, which the layout test needs because it feeds species out of
    // rarity order.
    static rt::Value listOf(const std::vector<std::shared_ptr<engine::MonsterTag>>& tags) {
        auto array = rt::Array::create();
        for (const auto& tag : tags)
            array->push(rt::Value(tag));
        return rt::Value(array);
    }

    // A row over a new instance of the symbol, its species bound as a list would.
    std::shared_ptr<BeastsByType> rowOver(std::string_view symbol, const rt::Value& petList,
                                          const std::string& slot = "flame") {
        // The display's name becomes the first part of the keys, so "row" here and "row." in the
        // two binds have to agree. Both values are in place before create, since the row can
        // report its species count as soon as it exists.
        auto display = art::ArtLibrary::create(symbol);
        EXPECT_TRUE(display) << symbol;
        display->setName("row");
        bind("row." + std::string(HudVariableManager::kValuePetList), petList);
        bind("row." + std::string(HudVariableManager::kValueSlot), rt::Value(slot));
        auto row = HudElement::create<BeastsByType>(std::shared_ptr<rt::DisplayObject>(display), nullptr);
        m_Elements.push_back(row);
        return row;
    }
    // Runs frames until the row holds every icon (a still clock creates the row in one frame).
    static void createAll(BeastsByType& row) {
        // The first call starts the creation and the last one lays out the finished set. The limit
        // of 50 frames lets a row that never finishes fail in the test's own checks instead of
        // hanging the run.
        row.updateBeasts();
        for (int frame = 0; frame < 50 && !row.isBeastListCreated(); ++frame)
            rt::DisplayObject::broadcast(rt::Event::kEnterFrame);
        row.updateBeasts();
    }
    struct Placed {
        int32_t id;
        int32_t stage;
        double x;
        double y;
        // Lets whole vectors be compared with EXPECT_EQ. The positions are compared exactly, which
        // works because the tests use whole numbers.
        bool operator==(const Placed&) const = default;
    };
    static std::vector<Placed> shown(const BeastsByType& row) {
        std::vector<Placed> placed;
        for (const auto& icon : row.allBeastsInList()) {
            // An icon hidden by a filter stays in the row's list but is taken off the display
            // tree, so having a parent is what tells a shown icon from a hidden one.
            if (!icon->parent())
                continue;
            // The list holds displays, so the way to species and stage leads back through the
            // child element and the values bound to it. The result keeps the list's order, which
            // the expected vectors rely on.
            const auto element = row.getChildElementByDisplay(icon.get());
            const auto tag = element->getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>();
            placed.push_back({tag->id, element->getValue(HudVariableManager::kValueIndex).toInt32(), icon->x(),
                              icon->y()});
        }
        return placed;
    }
    game::Player::PlayerPtr mainPlayer() {
        // Starts from empty player and save data, so that encounter records set by a test are the
        // only ones. The new player is also made the current one, and has to be before a row is
        // built that should show its records.
        game::Player::reset();
        managers::SaveDataManager::reset();
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_Player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(m_Player);
        return m_Player;
    }

    // Installed for the life of the fixture and not advanced by these tests, so no time passes
    // within a frame.
    vex::test::ManualClock::Installed m_Clock;
    // Elements built by the tests directly; TearDown cleans them up.
    std::vector<std::shared_ptr<HudElement>> m_Elements;
    game::Player::PlayerPtr m_Player;
};

TEST_F(BestiaryWidgetsTest, TemplatesGiveOffsetAndGapsAndNeverBecomeElements) {
    // The icons placed in the symbol are measured and then removed. The first gives the offset 20,
    // 40, and with icons 90 wide a gap of 10 means a step of 100 from one icon to the next.
    const auto row = rowOver("BeastsByTypeMC", listOf({}));
    EXPECT_EQ(row->displayOffsetX(), 20);
    EXPECT_EQ(row->displayOffsetY(), 40);
    EXPECT_EQ(row->displaySpacingX(), 10);
    EXPECT_EQ(row->displaySpacingY(), 10);
    EXPECT_EQ(row->displaysPerRow(), 4);
    auto* container = row->getDisplayAsContainer();
    // Looks through what is left in the container: a template that stayed would show as an icon
    // without a species.
    for (int index = 0; index < container->numChildren(); ++index)
        EXPECT_FALSE(art::isSymbol(container->getChildAt(index).get(), BeastsByType::kIconSymbol));
    // The templates must be gone before child elements are made, while other named children such
    // as "beastType" still become elements.
    EXPECT_FALSE(row->getChildElement<BeastJournalIcon>());
    EXPECT_TRUE(row->getChildElementByName("beastType"));
}

TEST_F(BestiaryWidgetsTest, TwoByTwoTemplatesOfAnyGapGiveThatGap) {
    for (const int gap : {1, 7, 10, 33}) {
        auto display = rt::MovieClip::create();
        // Icons are 90 wide and high, so the step is 90 plus the gap. For a gap of 7 the second
        // column starts at 5 + 97 = 102, and 102 - 5 - 90 gives the 7 back.
        const double step = 90 + gap;
        // Added column by column: the second icon lies below the first and the third beside it, so
        // the two gaps come from different neighbours.
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{{5, 8}, {5, 8 + step}, {5 + step, 8},
                                                                        {5 + step, 8 + step}}) {
            auto icon = art::ArtLibrary::create(BeastsByType::kIconSymbol);
            icon->setX(x);
            icon->setY(y);
            display->addChild(icon);
        }
        display->setName("row");
        bind("row.petList", listOf({}));
        auto row = HudElement::create<BeastsByType>(std::shared_ptr<rt::DisplayObject>(display), nullptr);
        m_Elements.push_back(row);
        EXPECT_EQ(row->displaySpacingX(), gap) << gap;
        EXPECT_EQ(row->displaySpacingY(), gap) << gap;
        EXPECT_EQ(row->displayOffsetX(), 5);
        // All four templates are taken out, not just the ones that were measured.
        EXPECT_EQ(display->numChildren(), 0);
    }
}

TEST_F(BestiaryWidgetsTest, SecondTemplateWithoutNextChildKeepsSpacingsZeroWithOneErrorLine) {
    // The offset needs just the first template and is still read. Without a child after the second
    // one neither gap can be measured; both stay 0, and the problem is logged once, not once per
    // gap.
    const auto row = rowOver("BeastsByTypeShortMC", listOf({}));
    EXPECT_EQ(row->displayOffsetX(), 20);
    EXPECT_EQ(row->displaySpacingX(), 0);
    EXPECT_EQ(row->displaySpacingY(), 0);
    EXPECT_EQ(row->displaysPerRow(), 2);
    EXPECT_EQ(loggedCount("second template icon has no child after it"), 1);
}

TEST_F(BestiaryWidgetsTest, LayoutFollowsRarityMask) {
    // Catalogue order on purpose out of rarity order: equal rarities keep it.
    const auto tags = listOf({species(601, 3, 6), species(21, 3, 1), species(301, 3, 3), species(201, 2, 2),
                              species(501, 2, 5), species(401, 1, 4)});
    // Bit n - 1 of the mask stands for rarity n, and 0 means no filter. So 33 = 32 + 1 shows
    // rarities 6 and 1, which are species 601 and 21, while 64 is one bit past rarity 6 and shows
    // nothing.
    const std::vector<std::tuple<uint32_t, std::vector<int32_t>>> cases = {
        {0, {21, 201, 301, 401, 501, 601}}, {1, {21}}, {33, {21, 601}}, {64, {}}};
    for (const auto& [mask, lines] : cases) {
        bind(HudVariableManager::kValueRarityMask, rt::Value(mask));
        auto row = rowOver("BeastsByTypeMC", tags);
        // 3 + 3 + 3 + 2 + 2 + 1 stages make 14. The count is known before an icon exists and takes
        // no notice of the mask.
        EXPECT_EQ(row->allBeastsOfType(), 14);
        createAll(*row);
        std::vector<Placed> expected;
        // Stage counts by species id, repeated from the tags above; a species changed there has to
        // be changed here too.
        const std::vector<std::pair<int32_t, int32_t>> stages = {{21, 3}, {201, 2}, {301, 3},
                                                                 {401, 1}, {501, 2}, {601, 3}};
        int32_t line = 0;
        for (const int32_t id : lines) {
            for (const auto& [speciesId, count] : stages) {
                if (speciesId != id)
                    continue;
                // One line per species, one column per stage: stage 2 stands at x = 20 + 200 =
                // 220.
                for (int32_t stage = 0; stage < count; ++stage)
                    expected.push_back({id, stage, 20.0 + 100 * stage, 40.0 + 100 * line});
            }
            ++line;
        }
        EXPECT_EQ(shown(*row), expected) << "mask " << mask;
        // The mask decides what is shown, not what is created, so the full 14 icons exist even
        // with mask 64.
        EXPECT_EQ(row->allBeastsInList().size(), 14u);
    }
}

TEST_F(BestiaryWidgetsTest, FilterChangeOnlyRunsTheLayoutPass) {
    auto row = rowOver("BeastsByTypeMC", listOf({species(21, 3, 1), species(601, 3, 6)}));
    createAll(*row);
    // A copy of the list, taken before the filter changes. Comparing it afterwards compares the
    // pointers, so icons that were created anew would fail even if they looked the same.
    const auto icons = row->allBeastsInList();
    // Mask 32 keeps rarity 6 alone. Species 601 stood on the second line at y = 140 and has to
    // move to 40, while the icons of 21 are detached.
    bind(HudVariableManager::kValueRarityMask, rt::Value(32));
    row->updateBeasts();
    EXPECT_EQ(row->allBeastsInList(), icons);
    EXPECT_EQ(shown(*row), (std::vector<Placed>{{601, 0, 20, 40}, {601, 1, 120, 40}, {601, 2, 220, 40}}));
}

TEST_F(BestiaryWidgetsTest, RowOfAnotherElementStaysEmpty) {
    // The row's slot is still "flame" and its species has element 1, so with element 4 selected
    // nothing in it may be placed.
    bind(HudVariableManager::kValueMonsterElement, rt::Value(4));
    auto row = rowOver("BeastsByTypeMC", listOf({species(21, 3, 1)}));
    createAll(*row);
    EXPECT_TRUE(shown(*row).empty());
}

TEST_F(BestiaryWidgetsTest, LooksFollowThePlayersRecords) {
    auto player = mainPlayer();
    // One stage for each look: 0 is seen, 1 is owned and 2 has no record.
    player->setMonsterEncounterDataSeen(21, 0);
    player->setMonsterEncounterDataOwned(21, 1);
    auto row = rowOver("BeastsByTypeMC", listOf({species(21, 3, 1)}));
    createAll(*row);
    // An assertion and not an expectation, because the checks below index three icons.
    ASSERT_EQ(row->allBeastsInList().size(), 3u);
    std::vector<std::shared_ptr<BeastJournalIcon>> icons;
    for (const auto& display : row->allBeastsInList())
        icons.push_back(std::dynamic_pointer_cast<BeastJournalIcon>(row->getChildElementByDisplay(display.get())));
    // The cast is to a reference, so a display that is not a MovieClip throws instead of giving a
    // null to read from.
    auto label = [](const BeastJournalIcon& icon) {
        return dynamic_cast<rt::MovieClip&>(*icon.getDisplay()).currentLabel();
    };
    EXPECT_EQ(label(*icons[0]), "flame");
    // A form that was seen but not owned has the element's frame with one filter over the whole
    // icon; the owned one below has the same frame and no filter.
    EXPECT_EQ(icons[0]->getDisplay()->filters().size(), 1u);
    EXPECT_FALSE(icons[0]->isOwned());
    EXPECT_EQ(label(*icons[1]), "flame");
    EXPECT_TRUE(icons[1]->getDisplay()->filters().empty());
    EXPECT_TRUE(icons[1]->isOwned());
    // An unknown form gets the "none" frame, and its filter sits on the image inside instead of on
    // the icon. That is why the icon's own filter list is empty here.
    EXPECT_EQ(label(*icons[2]), "none");
    EXPECT_TRUE(icons[2]->getDisplay()->filters().empty());
    const auto image = icons[2]->getChildElementByType<game::hud::HudImage>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getDisplay()->filters().size(), 1u);
    // Inside a row the list takes the taps.
    EXPECT_FALSE(icons[1]->isClickable());
}

TEST_F(BestiaryWidgetsTest, FlatteningKeepsFiltersAndCountsTheRow) {
    auto player = mainPlayer();
    // Seen but not owned, so the icon carries a filter that must outlive the flattening.
    player->setMonsterEncounterDataSeen(21, 0);
    auto row = rowOver("BeastsByTypeMC", listOf({species(21, 1, 1)}));
    createAll(*row);
    const auto& display = row->allBeastsInList().front();
    EXPECT_EQ(row->allCreatedBeastProfiles(), 0);
    // Sent by hand in place of a portrait that finishes loading; the row's count goes from 0 to 1
    // on it.
    game::hud::HudEvent loaded(game::hud::HudImage::kHudImageFinishedLoading, rt::Value::null(), true, false);
    display->dispatchEvent(loaded);
    EXPECT_EQ(row->allCreatedBeastProfiles(), 1);
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(display.get());
    // The icon's contents have been replaced by a single bitmap of the icon's own size, 90 by 90.
    ASSERT_EQ(container->numChildren(), 1);
    const auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(container->getChildAt(0));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData()->width(), 90);
    EXPECT_EQ(bitmap->bitmapData()->height(), 90);
    EXPECT_FALSE(bitmap->smoothing());
    // The filter stays on the icon that holds the bitmap, so the seen look survives the exchange
    // of its children.
    EXPECT_EQ(display->filters().size(), 1u);
    // A second event is not heard again.
    display->dispatchEvent(loaded);
    // Counting one icon twice would let the loading test below reach its total before every
    // portrait is in.
    EXPECT_EQ(row->allCreatedBeastProfiles(), 1);
}

TEST_F(BestiaryWidgetsTest, ElementOutsideTheSixShowsNoRowAndKeepsScrollingOff) {
    // Bound before the bestiary is built, so the list meets the bad value on its first selection.
    bind(HudVariableManager::kValueMonsterElement, rt::Value(7));
    const auto root = keepRootOver("BestiaryTestMC");
    const auto list = root->getChildElement<BeastTypesScrollList>();
    ASSERT_TRUE(list);
    // The six rows are built whatever the selected element is; just the choice of a current one
    // fails.
    EXPECT_EQ(list->allBeastDisplays().size(), 6u);
    EXPECT_FALSE(list->currentRow());
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(list->scrollObjects().empty());
    EXPECT_EQ(loggedCount("is not one of the six elements"), 1);
    // The two values next to the valid range 0 to 5, one at each end.
    for (const int32_t element : {-1, 6}) {
        bind(HudVariableManager::kValueMonsterElement, rt::Value(element));
        // Called after the bind so that the list reads the new element.
        list->onFilterChanged();
        EXPECT_FALSE(list->currentRow());
        EXPECT_FALSE(list->isEnabled());
    }
}

TEST_F(BestiaryWidgetsTest, EmptyElementIsShownOnTheSixthLoadingFrame) {
    const auto root = keepRootOver("BestiaryTestMC");
    const auto list = root->getChildElement<BeastTypesScrollList>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->currentRow());
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(list->isLoading());
    // There are no species here, so the whole total is the head start of 30. It fills by 5 a
    // frame, and 30 / 5 = 6 is the frame the test waits for.
    EXPECT_EQ(list->getAllBeastsCount(), 30);
    int frame = 0;
    // The limit of 20 makes a list that never finishes fail at the frame count instead of looping
    // forever.
    while (list->isLoading() && frame < 20) {
        rt::DisplayObject::broadcast(rt::Event::kEnterFrame);
        ++frame;
    }
    EXPECT_EQ(frame, 6);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->scrollObjects().size(), 1u);
    // Selected again: at once, no bar.
    bind(HudVariableManager::kValueMonsterElement, rt::Value(2));
    // Element 2 has not been shown yet and goes through loading. Element 1 finished above, so
    // going back to it skips the head start even though another row was loading in between.
    list->onFilterChanged();
    EXPECT_TRUE(list->isLoading());
    bind(HudVariableManager::kValueMonsterElement, rt::Value(1));
    list->onFilterChanged();
    EXPECT_FALSE(list->isLoading());
    EXPECT_TRUE(list->isEnabled());
}

TEST_F(BestiaryWidgetsTest, EveryBestiaryBuildsSixRowsAndItsCleanUpUnbindsThem) {
    // The second round uses the same names as the first, so a binding left behind by the first
    // would be found by it.
    for (int opened = 0; opened < 2; ++opened) {
        SCOPED_TRACE("bestiary " + std::to_string(opened + 1));
        const auto root = keepRootOver("BestiaryTestMC");
        const auto list = root->getChildElement<BeastTypesScrollList>();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->allBeastDisplays().size(), 6u);
        int rows = 0;
        for (const auto& child : list->children())
            rows += std::dynamic_pointer_cast<BeastsByType>(child) ? 1 : 0;
        EXPECT_EQ(rows, 6);
        // Copied before the cleanup, because the same keys are looked up again once the bestiary
        // is gone.
        const std::string base = list->getRootName() + ".";
        for (const std::string& element : BeastTypesScrollList::elementsInOrder()) {
            EXPECT_FALSE(HudVariableManager::getHashValue(base + element + ".petList").isNullish()) << element;
            EXPECT_EQ(HudVariableManager::getHashValue(base + element + ".slot").toString(), element);
        }
        EXPECT_FALSE(HudVariableManager::getHashValue(base + "info").isNullish());
        root->cleanup();
        m_Root.reset();
        // The lists, the slots and the "info" value must all be unbound, or the hash would go on
        // holding the species lists of a closed bestiary.
        for (const std::string& element : BeastTypesScrollList::elementsInOrder()) {
            EXPECT_TRUE(HudVariableManager::getHashValue(base + element + ".petList").isNullish()) << element;
            EXPECT_TRUE(HudVariableManager::getHashValue(base + element + ".slot").isNullish()) << element;
        }
        EXPECT_TRUE(HudVariableManager::getHashValue(base + "info").isNullish());
    }
}

TEST_F(BestiaryWidgetsTest, ARowsCleanUpUnbindsItsIcons) {
    auto row = rowOver("BeastsByTypeMC", listOf({species(21, 3, 1), species(601, 2, 6)}));
    createAll(*row);
    ASSERT_EQ(row->allBeastsInList().size(), 5u);
    std::vector<std::string> keys;
    // The keys are built from the icons' names while the row still has its icons; they are needed
    // after the cleanup.
    for (const auto& icon : row->allBeastsInList()) {
        const std::string base = row->getRootName() + "." + icon->name() + ".";
        keys.push_back(base + HudVariableManager::kValueMonsterTag);
        keys.push_back(base + HudVariableManager::kValueIndex);
    }
    // Shows that the keys were bound at all. Without this a misspelt key would pass the second
    // check as well.
    for (const auto& key : keys)
        EXPECT_FALSE(HudVariableManager::getHashValue(key).isNullish()) << key;
    row->cleanup();
    // The row has been cleaned up by hand, so it is taken from the list that TearDown cleans.
    m_Elements.clear();
    for (const auto& key : keys)
        EXPECT_TRUE(HudVariableManager::getHashValue(key).isNullish()) << key;
}

TEST_F(BestiaryWidgetsTest, SpeciesCardTellsTheNativeStageOnceWhenItCloses) {
    int finished = 0;
    // Listens on the stage, since that is where the card reports that viewing has ended.
    m_Stage->addEventListener(BeastTypesScrollList::kFinishedViewingEvent, [&](rt::Event&) { ++finished; });
    auto card = HudElement::create<game::hud::dialog::BeastInfoDialog>(species(21, 3, 1), 1);
    EXPECT_EQ(finished, 0);
    card->close();
    EXPECT_EQ(finished, 1);
    // Closing a closed card must send nothing more, so the count stays at 1.
    card->close();
    EXPECT_EQ(finished, 1);
    // The card is not in m_Elements, so it is cleaned up here.
    card->cleanup();
}

// The list over a catalogue of two flame species, 21 of two forms and 22 of
// one: three portraits, none of which loads by itself here.
class BestiaryLoadingTest : public BestiaryWidgetsTest {
protected:
    void SetUp() override {
        BestiaryWidgetsTest::SetUp();
        auto tags = rt::VectorObject::create(engine::MonsterTag::kAlias);
        tags->push(rt::Value(species(21, 2, 1)));
        tags->push(rt::Value(species(22, 1, 2)));
        auto table = rt::Object::create();
        table->set(managers::MonsterManager::kDataKey, rt::Value(tags));
        rt::ByteArray bytes;
        // The table is written out and read back in serialised form, so the species reach the
        // manager through GlobalDataManager. Writing leaves the position at the end, and without
        // setting it to 0 there would be nothing to read.
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // Runs after the table is in, because the manager takes its species from it.
        managers::MonsterManager::init();
    }
    // Reports each icon of the row as loaded, whether it is shown or not.
    static void loadPortraits(const BeastsByType& row) {
        for (const auto& icon : row.allBeastsInList()) {
            game::hud::HudEvent loaded(game::hud::HudImage::kHudImageFinishedLoading, rt::Value::null(), true, false);
            icon->dispatchEvent(loaded);
        }
    }
    // A missing bar and an invisible one both count as not shown, so the tests do not depend on
    // which of the two the list chooses.
    static bool barShown(const BeastTypesScrollList& list) {
        auto* container = list.getDisplayAsContainer();
        auto bar = container ? container->getChildByName(BeastTypesScrollList::kBarName) : nullptr;
        return bar && bar->visible();
    }
};

TEST_F(BestiaryLoadingTest, TheRowIsShownWhenEveryPortraitLoadedAndTheHeadStartIsFull) {
    // The row appears on the later of two moments. Portraits loaded before frame 3 still wait for
    // the head start, full on frame 6; portraits loaded before frame 9 hold the row back until 9.
    struct Case {
        int loadBefore;
        int shownOn;
    };
    for (const Case& c : {Case{3, 6}, Case{9, 9}}) {
        SCOPED_TRACE("portraits loaded before frame " + std::to_string(c.loadBefore));
        const auto root = keepRootOver("BestiaryTestMC");
        const auto list = root->getChildElement<BeastTypesScrollList>();
        ASSERT_TRUE(list && list->currentRow());
        EXPECT_TRUE(list->isLoading());
        EXPECT_TRUE(barShown(*list));
        EXPECT_FALSE(list->isEnabled());
        EXPECT_EQ(list->getAllBeastsCount(), 3 + 30);
        int shownOn = 0;
        for (int frame = 1; frame <= 20 && !shownOn; ++frame) {
            // Sent ahead of the frame event, so this same frame already counts the portraits.
            if (frame == c.loadBefore)
                loadPortraits(*list->currentRow());
            rt::DisplayObject::broadcast(rt::Event::kEnterFrame);
            // Leaves before the count is compared, as the sum below describes a list that is still
            // loading.
            if (!list->isLoading()) {
                shownOn = frame;
                break;
            }
            // With the portraits in before frame 3, frame 2 gives 0 + 10 and frame 3 gives 3 + 15
            // = 18. In the second case the count stands at 30 of 33 from frame 6 to 8.
            const int loaded = frame >= c.loadBefore ? 3 : 0;
            EXPECT_EQ(list->getCurrentLoaded(), loaded + std::min(5 * frame, 30)) << "frame " << frame;
            EXPECT_FALSE(list->isEnabled()) << "frame " << frame;
        }
        EXPECT_EQ(shownOn, c.shownOn);
        EXPECT_FALSE(barShown(*list));
        EXPECT_TRUE(list->isEnabled());
        ASSERT_EQ(list->scrollObjects().size(), 1u);
        EXPECT_EQ(list->currentRow()->allCreatedBeastProfiles(), 3);
    }
}

TEST_F(BestiaryLoadingTest, ARowWhosePortraitNeverLoadsWaitsAndAnotherElementStillShows) {
    const auto root = keepRootOver("BestiaryTestMC");
    const auto list = root->getChildElement<BeastTypesScrollList>();
    ASSERT_TRUE(list && list->currentRow());
    // Far more than the six frames of the head start, so what still holds the row back is its
    // portraits.
    for (int frame = 1; frame <= 20; ++frame)
        rt::DisplayObject::broadcast(rt::Event::kEnterFrame);
    EXPECT_TRUE(list->isLoading());
    EXPECT_TRUE(barShown(*list));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(list->scrollObjects().empty());
    // The head start stops at 30 and cannot make up for the three missing portraits, so the total
    // of 33 is not reached.
    EXPECT_EQ(list->getCurrentLoaded(), 30);
    // Flora has no species here: its row shows on its sixth frame.
    bind(HudVariableManager::kValueMonsterElement, rt::Value(2));
    list->onFilterChanged();
    // Counted from the change of element: the new row gets a head start of its own and does not
    // inherit the full one of the row that is still waiting.
    int frame = 0;
    while (list->isLoading() && frame < 20) {
        rt::DisplayObject::broadcast(rt::Event::kEnterFrame);
        ++frame;
    }
    EXPECT_EQ(frame, 6);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->scrollObjects().size(), 1u);
}

} // namespace
