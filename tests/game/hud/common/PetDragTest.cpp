// The team editors' draggable pet lists and portraits on the "hud_test" art
// with pets of a main player: which pets the lists show, the tutorial target,
// pulling a pet out sideways as a floating image, and the reports with the pet.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/common/PetPickerFixture.h"

#include "engine/app/Globals.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/common/PetSelectorInfo.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::HudElement;
using game::hud::HudVariableManager;
using game::hud::MonsterBinding;
using game::hud::PetListVerticalDragable;
using game::hud::PetProfileIconDragable;
using game::hud::TeamChallengeVerticalDragable;
using game::hud::PetSelectorInfo;
using managers::DialogManager;
using PetPtr = std::shared_ptr<engine::Pet>;

// Local names for the picker fixture's kinds of pet. Flame and snow can be picked by an element
// filter; the two others fall outside the filters used here.
constexpr int32_t kDragFlame = kPickerFlame;
constexpr int32_t kDragSnow = kPickerSnow;
constexpr int32_t kDragOther = kPickerOther;
constexpr int32_t kDragOtherToo = kPickerOtherToo;

// Builds lists over pets of the main player, drives them with pointer events from m_Runtime, and
// keeps what the drag and drop callbacks report in m_Drags and m_Drops.
class PetDragTest : public PetPickerFixture {
protected:
    // A list under the holder, set up by `before` and then started as a dialog starts its children.
    template <typename List>
    std::shared_ptr<List> list(std::string_view symbol, const std::function<void(List&)>& before = {}) {
        return startList<List>(symbol, before);
    }

    // One callback call: the pet's index, or -1 for a null pet, and the pointer position. The
    // comparison is exact, so a position must be passed on unrounded.
    struct Report {
        int32_t pet;
        double x, y;
        bool operator==(const Report&) const = default;
        // GoogleTest finds this by its name and prints a report as, say, 5@100,60 when a
        // comparison fails.
        friend void PrintTo(const Report& report, std::ostream* out) {
            *out << report.pet << "@" << report.x << "," << report.y;
        }
    };

    // Binds the pets and the party before the list is made, so that its first drawing already
    // knows whom to leave out.
    std::shared_ptr<PetListVerticalDragable> dragable(const std::vector<PetPtr>& pets, int32_t party) {
        bind("petList", listOf(pets));
        bind("petPartyId", rt::Value(party));
        auto made = list<PetListVerticalDragable>("PetListVerticalDragableMC");
        made->addPetDragCallback([this](const PetPtr& pet, double x, double y) {
            // m_Drags and m_Drops belong to the fixture, not to the list; a test that makes
            // several lists clears them in between.
            m_Drags.push_back({pet ? pet->getIndex() : -1, x, y});
        });
        made->addPetDropCallback([this](const PetPtr& pet, double x, double y) {
            m_Drops.push_back({pet ? pet->getIndex() : -1, x, y});
        });
        // Draws the list, so its entries and positions can be read as soon as this returns.
        game::hud::HudManager::update();
        return made;
    }
    // A refresh as the owner asks for it, drawn at the next update.
    static void refresh(HudElement& picker) {
        picker.updateDisplay();
        game::hud::HudManager::update();
    }
    // "<pet>@<y>" of the entries in the scroll area, in list order.
    static std::vector<std::string> shownAt(const PetListVerticalDragable& picker) {
        std::vector<std::string> shown;
        const auto& area = picker.scrollObjects();
        for (const auto& entry : picker.entries()) {
            // A pet that is not shown keeps its entry but is missing from the scroll area, so it
            // is skipped here.
            if (std::find(area.begin(), area.end(), entry) == area.end())
                continue;
            const auto pet = picker.petOf(entry.get());
            // Adding 0.0 turns a y of -0.0 into 0.0, so the text cannot get a minus sign that the
            // expected text from at() lacks.
            shown.push_back(std::to_string(pet ? pet->getIndex() : -1) + "@" +
                            rt::num::toString(entry->y() + 0.0));
        }
        return shown;
    }
    // The expected text in the form shownAt() gives; the second shown entry, for example, is at y
    // 140.
    static std::string at(const PetPtr& pet, double y) {
        return std::to_string(pet->getIndex()) + "@" + rt::num::toString(y);
    }
    std::vector<Report> m_Drags;
    std::vector<Report> m_Drops;
};

// The pets of the fixture's roles: party 0 holds "three" and "seven".
struct DragFourPets {
    // The tests fill these in member order, and list() keeps that order. With "three" and "seven"
    // in the party, the first entry shown is "one".
    PetPtr three, seven, one, two;
    std::vector<PetPtr> list() const { return {three, seven, one, two}; }
};

} // namespace

// ---- which pets are shown ------------------------------------------------------------------

TEST_F(PetDragTest, TheListLeavesOutThePartyAndAppliesTheFiltersAtEachRefresh) {
    const DragFourPets p{pet(kDragOther), pet(kDragSnow), pet(kDragFlame), pet(kDragOtherToo)};
    // Empties the party first, so it holds exactly the two pets set next.
    m_Player->clearParty(0);
    m_Player->setPartySlot(0, p.three->getIndex(), 0);
    m_Player->setPartySlot(1, p.seven->getIndex(), 0);
    auto picker = dragable(p.list(), 0);
    ASSERT_EQ(picker->entries().size(), 4u) << "one entry per pet, shown or not";
    // Hidden entries leave no gap: "one" is third in the list but stands at 0, and "two" follows
    // 140 pixels below.
    EXPECT_EQ(shownAt(*picker), (std::vector<std::string>{at(p.one, 0), at(p.two, 140)}));
    // Each entry publishes its pet under its own name.
    for (const auto& entry : picker->entries()) {
        // Looks the element up by its display and compares the pet it publishes with the one the
        // list keeps for that entry.
        auto element = picker->getChildElementByDisplay(entry.get());
        ASSERT_TRUE(element);
        EXPECT_EQ(MonsterBinding::pet(element->getValue(HudVariableManager::kValuePet)), picker->petOf(entry.get()));
    }

    struct Case {
        const char* what;
        // Bit masks, with 0 for no restriction. 18 is 2 + 16, the bits of flame and snow; 1
        // matches none of these four pets.
        uint32_t elements, rarities;
        bool sevenInParty;
        std::vector<std::string> shown;
    };
    // The first and third rows use the same filter. "seven" is a snow pet and passes it, but is
    // shown only once it has left the party; it then takes y 0 and moves "one" to 140. The last
    // row goes back to the starting state.
    const Case cases[] = {
        {"flame and snow", 18, 0, true, {at(p.one, 0)}},
        {"seven out of the party", 0, 0, false, {at(p.seven, 0), at(p.one, 140), at(p.two, 280)}},
        {"flame and snow, seven out", 18, 0, false, {at(p.seven, 0), at(p.one, 140)}},
        {"no pet of that element", 1, 0, false, {}},
        {"seven back in", 0, 0, true, {at(p.one, 0), at(p.two, 140)}},
    };
    for (const Case& c : cases) {
        // An index of -1 empties the slot.
        m_Player->setPartySlot(1, c.sevenInParty ? p.seven->getIndex() : -1, 0);
        picker->setFilters(c.elements, c.rarities);
        // Party and filter are both changed before the one refresh, which has to take account of
        // the two together.
        refresh(*picker);
        EXPECT_EQ(shownAt(*picker), c.shown) << c.what;
        // A pet in the party is never in the scroll area.
        for (const auto& entry : picker->scrollObjects())
            EXPECT_FALSE(picker->petOf(entry.get())->inParty(0)) << c.what;
    }
}

// Filtering shortens the list under a scroll position that was valid for the longer one.
TEST_F(PetDragTest, AListScrolledToItsEndAndFilteredToFewerPetsScrollsBackToItsLastEntry) {
    std::vector<PetPtr> pets;
    for (int32_t index = 0; index < 6; ++index)
        pets.push_back(pet(index < 2 ? kDragFlame : kDragOther));
    m_Player->clearParty(0);
    auto picker = dragable(pets, 0);
    ASSERT_EQ(picker->scrollObjects().size(), 6u);
    // Far more than the list can scroll. Six entries at 140 pixels take 840, twice the window, and
    // positions grow negative on the way down.
    picker->scrollByValue(100000);
    ASSERT_LT(picker->scrollPosition(), -100) << "scrolled down to the end";
    // Keeps the two flame pets, which need 280 of the 420 pixels. With the old scroll position
    // they would lie above the window, at a negative y.
    picker->setFilters(2, 0);
    refresh(*picker);
    ASSERT_EQ(picker->scrollObjects().size(), 2u);
    // The last shown entry is inside the 420-pixel window again.
    const auto& last = picker->scrollObjects().back();
    EXPECT_EQ(picker->petOf(last.get()), pets[1]);
    EXPECT_GE(last->y(), 0);
    EXPECT_LE(last->y() + last->height(), 420);
}

// The target is chosen among the shown pets by the slots left in party 0, out of 10.
TEST_F(PetDragTest, TheSpaceshipPetTargetIsTheFirstShownPetThatStillFitsPartyZero) {
    const DragFourPets p{pet(kDragOther), pet(kDragSnow), pet(kDragFlame), pet(kDragOtherToo)};
    m_Player->clearParty(0);
    m_Player->setPartySlot(0, p.three->getIndex(), 0);
    m_Player->setPartySlot(1, p.seven->getIndex(), 0);
    // "one" needs 3 slots and "two" needs 2, so there is a party size that only the later pet
    // fits.
    p.one->tag()->setSpaceShipSlots(3);
    p.two->tag()->setSpaceShipSlots(2);
    struct Case {
        const char* what;
        // The cost of each of the two party pets, so the party uses twice this number.
        int32_t partySlots;
        PetPtr target;
    };
    // With 4 the party uses 8: "one" would make 11 and is passed over, "two" makes exactly 10 and
    // fits. With 3 it uses 6, and "one" already fits with 9.
    const Case cases[] = {
        {"8 of 10 used: the second shown pet fits", 4, p.two},
        {"10 of 10 used: none fits", 5, nullptr},
        {"6 of 10 used: the first shown pet fits", 3, p.one},
    };
    auto& services = m_Runtime->hudServices();
    for (const Case& c : cases) {
        p.three->tag()->setSpaceShipSlots(c.partySlots);
        p.seven->tag()->setSpaceShipSlots(c.partySlots);
        // Cleared before the list is made, so the recorded calls are those of its first drawing.
        services.m_Calls.clear();
        services.m_LastTutorialTarget = nullptr;
        auto picker = dragable(p.list(), 0);
        const std::string removed = "removeTutorialTarget spaceship pet";
        const std::string added = "addTutorialTarget spaceship pet";
        // The first drawing withdraws a target as well, and as there is none yet the call is
        // recorded with "null". An add follows only if a pet fits.
        const std::vector<std::string> expected =
            c.target ? std::vector<std::string>{removed + " null", added} : std::vector<std::string>{removed + " null"};
        EXPECT_EQ(services.m_Calls, expected) << c.what;
        EXPECT_EQ(picker->tutorialTarget(), services.m_LastTutorialTarget) << c.what;
        if (c.target) {
            ASSERT_TRUE(picker->tutorialTarget()) << c.what;
            EXPECT_EQ(picker->petOf(picker->tutorialTarget().get()), c.target) << c.what;
        }
        // Every refresh withdraws the target first; so does the clean-up.
        services.m_Calls.clear();
        refresh(*picker);
        ASSERT_FALSE(services.m_Calls.empty());
        // rfind with position 0 tests for a prefix: the recorded text ends in " null" or not,
        // depending on whether a target was held.
        EXPECT_EQ(services.m_Calls.front().rfind(removed, 0), 0u) << c.what;
        services.m_Calls.clear();
        picker->cleanup();
        // The clean-up makes this one call and sets no new target, whether or not one was held.
        EXPECT_EQ(services.m_Calls, std::vector<std::string>{removed + (c.target ? "" : " null")}) << c.what;
        EXPECT_FALSE(picker->tutorialTarget());
    }
}

// This list shares the bound pets and party id with the other one but goes by "petStatus" alone.
TEST_F(PetDragTest, TheTeamListHidesOnlyThePetsOfPetStatus) {
    const DragFourPets p{pet(kDragOther), pet(kDragSnow), pet(kDragFlame), pet(kDragOtherToo)};
    m_Player->clearParty(1);
    bind("petList", listOf(p.list()));
    bind("petPartyId", rt::Value(1));
    // Names "one" as the pet to hide; the others close up, so "two" stands at 280.
    bind("petStatus", listOf({p.one}));
    auto team = list<TeamChallengeVerticalDragable>("TeamChallengeScrollCollectionDragableMC");
    game::hud::HudManager::update();
    const std::vector<std::string> withoutOne{at(p.three, 0), at(p.seven, 140), at(p.two, 280)};
    EXPECT_EQ(shownAt(*team), withoutOne);
    // Party membership and filters play no part in its refresh.
    m_Player->setPartySlot(0, p.seven->getIndex(), 1);
    team->setFilters(2, 0);
    refresh(*team);
    EXPECT_EQ(shownAt(*team), withoutOne);

    // Without the variable nothing is hidden, and "one" returns to its place in list order,
    // between "seven" and "two".
    HudVariableManager::removeHashValue(m_Holder->getHudElementName("petStatus", ""));
    refresh(*team);
    EXPECT_EQ(shownAt(*team), (std::vector<std::string>{at(p.three, 0), at(p.seven, 140), at(p.one, 280),
                                                         at(p.two, 420)}));
}

// ---- pulling a pet out ---------------------------------------------------------------------

TEST_F(PetDragTest, OnlyALeftwardDragOfTwelvePixelsFromAnEntryPullsThePetOut) {
    const DragFourPets p{pet(kDragOther), pet(kDragSnow), pet(kDragFlame), pet(kDragOtherToo)};
    // With "three" and "seven" in the party, "one" is the first entry, the one under a press at
    // (150, 60).
    m_Player->clearParty(0);
    m_Player->setPartySlot(0, p.three->getIndex(), 0);
    m_Player->setPartySlot(1, p.seven->getIndex(), 0);
    struct Case {
        const char* what;
        rt::Point press;
        // Pointer x positions after the press; y stays at the press, so the drag is purely
        // sideways.
        std::vector<double> moves;
        double releaseX;
        // The image's x after the last move, 64 left of the pointer: a pointer at 132 gives 68.
        double imageX; // NaN: no image
    };
    const double none = std::nan("");
    // From 150, a move to 138 is 12 pixels and pulls the pet out, while 139 is 11 and does not.
    // The second row goes further, 18 pixels, but to the right. The last presses at y 130, below
    // the first entry and above the second at 140.
    const Case cases[] = {
        {"left 6, 12, 18", {150, 60}, {144, 138, 132}, 100, 132 - 64},
        {"to the right", {150, 60}, {156, 162, 168}, 168, none},
        {"left, stopping 11 short", {150, 60}, {144, 139}, 139, none},
        {"from between two entries", {150, 130}, {144, 138, 132}, 100, none},
    };
    for (const Case& c : cases) {
        auto picker = dragable(p.list(), 0);
        m_Drags.clear();
        m_Drops.clear();
        const std::string url = p.one->getHudFilename();
        m_Runtime->down(c.press.x, c.press.y);
        // Remembers the latest image and counts changes, so an image made anew on each later move
        // would show as more than one.
        std::shared_ptr<rt::MovieClip> image;
        size_t images = 0;
        for (double x : c.moves) {
            m_Runtime->move(x, c.press.y);
            if (picker->dragImage().image() && picker->dragImage().image() != image) {
                image = picker->dragImage().image();
                ++images;
            }
        }
        if (std::isnan(c.imageX)) {
            EXPECT_EQ(images, 0u) << c.what;
            EXPECT_TRUE(m_Drags.empty()) << c.what;
        } else {
            // An ASSERT, since the checks below dereference the image.
            ASSERT_EQ(images, 1u) << c.what;
            // Placed at the pointer of the move that started the side drag, then it follows the finger.
            EXPECT_EQ(image->parent(), &m_Runtime->stage()) << c.what;
            // The image hangs on the stage and not in the list, so it has to carry the global
            // scale itself.
            EXPECT_DOUBLE_EQ(image->scaleX(), game::Globals::s_GlobalScale) << c.what;
            EXPECT_DOUBLE_EQ(image->scaleY(), game::Globals::s_GlobalScale) << c.what;
            EXPECT_DOUBLE_EQ(image->y(), c.press.y - 64) << c.what;
            EXPECT_DOUBLE_EQ(image->x(), c.imageX) << c.what;
            EXPECT_TRUE(managers::MovieClipAssetManager::isCached(url)) << c.what;
            // One more move before the release: the image goes to 100 - 64 = 36, and the report
            // has the pointer's position, not the image's.
            m_Runtime->move(c.releaseX, c.press.y);
            EXPECT_DOUBLE_EQ(image->x(), c.releaseX - 64) << c.what;
            EXPECT_EQ(m_Drags.back(), (Report{p.one->getIndex(), c.releaseX, c.press.y})) << c.what;
        }
        m_Runtime->up(c.releaseX, c.press.y);
        if (std::isnan(c.imageX)) {
            EXPECT_TRUE(m_Drops.empty()) << c.what;
        } else {
            // Exactly one drop, at the point of release.
            EXPECT_EQ(m_Drops, (std::vector<Report>{{p.one->getIndex(), c.releaseX, c.press.y}})) << c.what;
            EXPECT_FALSE(image->parent()) << c.what;
            EXPECT_FALSE(picker->dragImage().exists()) << c.what;
            // Unloaded: the art's cache holds it no more and nothing waits for it.
            EXPECT_FALSE(managers::MovieClipAssetManager::isCached(url)) << c.what;
            EXPECT_FALSE(managers::MovieClipAssetManager::isPending(image)) << c.what;
        }
        // The release of a side drag is no tap (the others may tap the entry).
        if (c.press.y == 130 || !std::isnan(c.imageX))
            EXPECT_TRUE(queued().empty()) << c.what;
        // Rows without a side drag may have queued a dialog by tapping the entry; it must not be
        // counted in the next row.
        DialogManager::reset();
        picker->cleanup();
        // The next row builds its own list, so this one is cleaned up and dropped from the fixture
        // first.
        m_Made.clear();
    }
}

// A press that stops a moving list must not also open the pet under it.
TEST_F(PetDragTest, ATapOnAnEntryShowsThePetButNotAfterAStoppedFlick) {
    const DragFourPets p{pet(kDragOther), pet(kDragSnow), pet(kDragFlame), pet(kDragOtherToo)};
    m_Player->clearParty(0);
    // Party 0 is empty, so all four pets are shown and the entry under y 60 is "three".
    auto picker = dragable(p.list(), 0);
    m_Runtime->tap(150, 60);
    EXPECT_EQ(queued(), std::vector<std::string>{"PetInfoLightDialog"});
    DialogManager::reset();

    // A quick upward drag of 50 pixels, released while moving, sets the list flicking.
    m_Runtime->down(150, 300);
    m_Runtime->move(150, 250);
    m_Runtime->up(150, 250);
    // The tap below tests something only if the list is still moving when it comes.
    ASSERT_TRUE(picker->isFlicking());
    // The second entry now lies under (150, 120).
    m_Runtime->tap(150, 120);
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(m_Drops.empty());
}

// The list goes away with the finger still down, so the image must be taken off the stage and its
// art released without the help of a release event.
TEST_F(PetDragTest, ACleanUpDuringADragRemovesTheImageWithoutAReport) {
    const DragFourPets p{pet(kDragOther), pet(kDragSnow), pet(kDragFlame), pet(kDragOtherToo)};
    m_Player->clearParty(0);
    auto picker = dragable(p.list(), 0);
    m_Runtime->down(150, 60);
    // The third move is 18 pixels left of the press, past the 12 that pull the pet out.
    for (double x : {144.0, 138.0, 132.0})
        m_Runtime->move(x, 60);
    // A copy of the pointer, so the image can still be asked for its parent after the list has let
    // go of it.
    const auto image = picker->dragImage().image();
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->parent());
    // The first entry's pet: party 0 is empty.
    const std::string url = p.three->getHudFilename();
    ASSERT_TRUE(managers::MovieClipAssetManager::isCached(url));
    picker->cleanup();
    EXPECT_FALSE(image->parent());
    EXPECT_FALSE(managers::MovieClipAssetManager::isCached(url));
    EXPECT_FALSE(picker->dragImage().exists());
    // The release comes after the clean-up and must not reach the drop callback.
    m_Runtime->up(100, 60);
    EXPECT_TRUE(m_Drops.empty());
    EXPECT_TRUE(picker->entries().empty());
}

// ---- a draggable portrait ------------------------------------------------------------------

TEST_F(PetDragTest, APortraitLetsItsPetBeDraggedOutAndStaysInPlace) {
    // The first pass has a portrait without a pet, which must ignore the same gestures the second
    // pass reports.
    for (const bool withPet : {false, true}) {
        const PetPtr shownPet = withPet ? pet(kDragFlame) : nullptr;
        auto holder = root("PetDragTestMC", shownPet);
        game::hud::HudManager::update();
        // The callbacks and the image are on the draggable portrait, the holder's child named
        // "slot".
        auto slot = std::dynamic_pointer_cast<PetProfileIconDragable>(holder->getChildElementByName("slot"));
        ASSERT_TRUE(slot);
        std::vector<Report> drags;
        std::vector<Report> drops;
        bool imageAtDrop = false;
        // Uses the pet without a null check, so an empty portrait must not call it; the first pass
        // expects no reports.
        slot->addPetDragCallback([&](const PetPtr& pet, double x, double y) {
            drags.push_back({pet->getIndex(), x, y});
        });
        slot->addPetDropCallback([&](const PetPtr& pet, double x, double y) {
            drops.push_back({pet->getIndex(), x, y});
            // Looks at the image from inside the callback, because after the release it is gone
            // and the order could no longer be seen.
            imageAtDrop = slot->dragImage().exists();
        });
        const auto& display = slot->getDisplay();
        m_Runtime->down(640, 140);
        m_Runtime->move(634, 140);
        // Taken after one move of 6 pixels: a portrait gives out its image earlier than the lists,
        // which wait for 12.
        const auto image = slot->dragImage().image();
        m_Runtime->move(600, 200);
        m_Runtime->up(500, 300);
        // The portrait itself stays at (600, 100); just the floating image follows the pointer.
        EXPECT_EQ(display->x(), 600) << withPet;
        EXPECT_EQ(display->y(), 100) << withPet;
        if (!withPet) {
            EXPECT_FALSE(image);
            EXPECT_TRUE(drags.empty());
            EXPECT_TRUE(drops.empty());
            holder->cleanup();
            continue;
        }
        ASSERT_TRUE(image);
        const int32_t index = shownPet->getIndex();
        // The move that makes the image is reported as well. The release at (500, 300) counts as a
        // drop and adds no drag.
        EXPECT_EQ(drags, (std::vector<Report>{{index, 634, 140}, {index, 600, 200}}));
        EXPECT_EQ(drops, (std::vector<Report>{{index, 500, 300}}));
        EXPECT_TRUE(imageAtDrop) << "the drop is reported before the image goes";
        EXPECT_FALSE(image->parent());
        EXPECT_FALSE(slot->dragImage().exists());
        EXPECT_FALSE(managers::MovieClipAssetManager::isCached(shownPet->getHudFilename()));

        // A plain tap is a press the portrait took that ended: no image, and the release is
        // reported as a drop on the slot itself (the owner finds the pet's own slot there).
        drags.clear();
        // Empties the reports of the drag, so the tap is judged alone.
        drops.clear();
        m_Runtime->tap(640, 140);
        EXPECT_FALSE(slot->dragImage().exists());
        EXPECT_TRUE(drags.empty());
        EXPECT_EQ(drops, (std::vector<Report>{{index, 640, 140}}));
        holder->cleanup();
    }
}

// Exercises both lists, with filters, refreshes and a full drag, and compares the managers'
// counters before and after.
TEST_F(PetDragTest, TheListsReadThePlayersRecordsAndCallNoServer) {
    const DragFourPets p{pet(kDragOther), pet(kDragSnow), pet(kDragFlame), pet(kDragOtherToo)};
    m_Player->clearParty(0);
    m_Player->setPartySlot(0, p.three->getIndex(), 0);
    // From here on only the lists run: whatever they send would wait in the queue.
    managers::TransactionManager::reset();
    // A fresh queue after the reset, so setting up the pets and the party has left nothing in it.
    managers::TransactionManager::init();
    // Callbacks and waiting loads may be above zero already, so they are compared with these
    // starting values, while batches and calls in flight must be zero.
    const auto callbacks = managers::TransactionManager::callbackCount();
    const auto loads = managers::SaveDataManager::waitingLoadCount();
    auto picker = dragable(p.list(), 0);
    // Both filter changes are refreshed, so narrowing the list and widening it again are covered.
    picker->setFilters(18, 0);
    refresh(*picker);
    picker->setFilters(0, 0);
    refresh(*picker);
    m_Runtime->down(150, 60);
    for (double x : {144.0, 138.0, 132.0})
        m_Runtime->move(x, 60);
    m_Runtime->up(100, 60);
    // Bound after the drag, since it is the team list that reads it.
    bind("petStatus", listOf({p.one}));
    auto team = list<TeamChallengeVerticalDragable>("TeamChallengeScrollCollectionDragableMC");
    refresh(*team);
    game::hud::HudManager::update();
    // Proves that the drag really took place; otherwise the unchanged counters would say nothing.
    ASSERT_EQ(m_Drops.size(), 1u);
    EXPECT_EQ(managers::TransactionManager::waitingBatchCount(), 0u);
    EXPECT_EQ(managers::TransactionManager::callbackCount(), callbacks);
    EXPECT_EQ(managers::TransactionManager::inFlightCount(), 0u);
    EXPECT_EQ(managers::SaveDataManager::waitingLoadCount(), loads);
    // Leaves no initialised queue behind for the next test.
    managers::TransactionManager::reset();
}

} // namespace vex::test

#endif
