// The pets and emblems inside other dialogs, on the "hud_test" art and the
// bundled content with pets of a main player: the battle party slots and
// their slide, the emblem picker, the small pet icons, the alliance emblem
// buttons, the attack shape icon and the gift and inbox pet icons.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerFixture.h"

#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/CombatManager.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterModShape.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/display/NativeDisplay.h"
#include "engine/util/Utils.h"
#include "game/hud/pets/BeastInfoDialog.h"
#include "game/hud/pets/PetInfoLightDialog.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/HudArtTable.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElementFactory.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/alliance/MascotListVerticalSelect.h"
#include "game/hud/alliance/MascotSelector.h"
#include "game/hud/buttons/AllianceMascotButton.h"
#include "game/hud/buttons/MascotButton.h"
#include "game/hud/buttons/PlayerMascotButton.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/alliance/AllianceDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/pets/AttackShapeIcon.h"
#include "game/hud/social/GiftPetIcon.h"
#include "game/hud/social/InboxPetIcon.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#include "support/HudTestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::ButtonElement;
using game::hud::HudElement;
using game::hud::HudVariableManager;
using game::hud::MonsterBinding;
using game::hud::PartySetupCollection;
using managers::DialogManager;
using PetPtr = std::shared_ptr<engine::Pet>;

// This beast's skills give no attack shape at level 1, which the shape test asserts before it uses
// it as the plain pet. It is also the known species of the inbox test.
constexpr int32_t kEmblemFlame = 21;
// A second species, so that a party can mix two kinds and so that the gift card is checked against
// another tag.
constexpr int32_t kEmblemFlora = 484;
// Bundled beasts whose first evolution option gives a shape attack: 711 shape 5, 712 shape 4.
constexpr int32_t kEmblemShapeFive = 711;
constexpr int32_t kEmblemShapeFour = 712;

// Builds the whole global state anew for each test: art, display, dialogs, content tables,
// managers and a main player. Tests make their widgets through `widget` or `holderOf`, or add
// their own elements to `m_Made`, so that TearDown can clean them up while the managers still
// exist.
class PetEmblemsTest : public PlayerFixture {
protected:
    // The order matters: the content table is loaded before the managers that are initialised
    // after it, and the main player is made last, once species can be looked up. Resets come
    // before loads, so nothing left by an earlier test is mixed in.
    void SetUp() override {
        PlayerFixture::SetUp();
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(artFixtureBytes("hud_test"), "hud_test"));
        m_Runtime = std::make_unique<HudTestRuntime>();
        engine::NativeDisplay::reset();
        DialogManager::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        // Installed for the whole test and taken out again in TearDown by installing null.
        game::hud::HudServices::installDialogServices();

        managers::GlobalDataManager::reset();
        managers::RegisterClassAliases::registerClassAliases();
        engine::Defs::current().reset();
        contentc::registerContentClasses();
        // The table is serialised and read back, so the test data enters through `readByteArray`
        // instead of being handed over as objects. Writing leaves the position at the end, so it
        // must go back to 0 or the read would start after the data.
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(bundledContentFolder())));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        game::Macro::init();
        m_Player = makeMainPlayer();
        managers::CreaturePlayer::install(m_Player);
    }
    // Runs roughly backwards through SetUp. The elements go first, because their cleanup may still
    // need the display, the HUD and the runtime. Some tests have already cleaned an element that
    // is still in `m_Made`, so `cleanup` has to accept a second call.
    void TearDown() override {
        for (const auto& element : m_Made)
            element->cleanup();
        m_Made.clear();
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // The installed player is removed before the fixture lets go of its own pointer, so the
        // global does not outlast the test.
        managers::CreaturePlayer::install(nullptr);
        m_Player.reset();
        m_Runtime.reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        art::ArtLibrary::reset();
        PlayerFixture::TearDown();
    }

    // Makes a pet through the main player. The check inside only records a failure and does not
    // stop the test, so a wrong id still returns null to the caller.
    PetPtr pet(int32_t tagId, int32_t level = 1) {
        auto made = m_Player->newPetById(tagId, level, rt::Value::null(), "", rt::Value::null());
        EXPECT_TRUE(made) << tagId;
        return made;
    }
    // A plain root named "H" on the stage at (0, 0) over a new instance of the symbol named `name`;
    // the instance becomes the element its art row names.
    std::shared_ptr<HudElement> holderOf(std::string_view symbol, std::string_view name,
                                         const std::vector<std::pair<std::string, rt::Value>>& bindings = {}) {
        // One widget on the stage at a time: an earlier one would cover this one.
        for (const auto& earlier : m_Made) {
            // Earlier holders are only taken off the stage here, not cleaned up; they stay in
            // `m_Made`. From the third widget on, the oldest holder already has no parent, hence
            // the check.
            if (auto* parent = earlier->getDisplay()->parent())
                parent->removeChild(earlier->getDisplay().get());
        }
        // Each press a new one: the shared press lock of the last one is over.
        ButtonElement::resetClickLock();
        auto holder = rt::Sprite::create();
        holder->setName("H");
        auto instance = art::ArtLibrary::create(symbol);
        EXPECT_TRUE(instance) << symbol;
        instance->setName(std::string(name));
        holder->addChild(instance);
        m_Runtime->stage().addChild(holder);
        // The values go into the hash before the element is created, so a widget that reads its
        // binding while it is being built finds it. The key is the display path: name "icon" with
        // key "pet" gives "H.icon.pet".
        for (const auto& [key, value] : bindings)
            HudVariableManager::addToHash("H." + std::string(name) + "." + key, value);
        // Only the holder is created directly. The widget under test comes into being as its
        // child, by way of the art table, as it would inside a real dialog.
        auto made = HudElement::create<HudElement>(holder, nullptr);
        // Keeps the element alive after the caller drops the returned pointer. It also makes
        // `m_Made.back()` the holder of the newest widget, which tests use to clean up between
        // cases.
        m_Made.push_back(made);
        return made;
    }
    // Builds the holder and returns its child as type `T`. If the art row made some other class
    // the result is null and the failure is only recorded, so callers assert on the pointer before
    // using it. `T` may be a base class, which lets one loop cover several button kinds.
    template <typename T> std::shared_ptr<T> widget(std::string_view symbol, std::string_view name,
                                                   const std::vector<std::pair<std::string, rt::Value>>& bindings = {}) {
        auto holder = holderOf(symbol, name, bindings);
        auto found = std::dynamic_pointer_cast<T>(holder->getChildElementByName(name));
        EXPECT_TRUE(found) << symbol;
        return found;
    }
    // Updates the element and then runs one HUD update by hand, so a test sees the new state
    // without running a frame.
    static void redraw(HudElement& element) {
        element.updateDisplay();
        game::hud::HudManager::update();
    }
    // Class names of the waiting dialogs in queue order. Comparing the whole list checks both that
    // the right dialog opened and that no second one did.
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        for (const auto& dialog : DialogManager::queueSnapshot())
            names.push_back(dialog->dialogClassName());
        return names;
    }
    static std::shared_ptr<game::hud::dialog::PendingDialog> front() {
        const auto queue = DialogManager::queueSnapshot();
        return queue.empty() ? nullptr : std::dynamic_pointer_cast<game::hud::dialog::PendingDialog>(queue[0]);
    }
    // Counts the log lines that hold `text`. The count covers the test so far and not just the
    // last step, so a later check in the same test expects the earlier lines as well.
    std::size_t errorsWith(std::string_view text) const { return logLinesWith(text).size(); }

    std::unique_ptr<HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    game::Player::PlayerPtr m_Player;
    // Holders and loose elements in the order they were made; TearDown cleans them in that order.
    std::vector<std::shared_ptr<HudElement>> m_Made;
};

// ---- party slots: pets and power ------------------------------------------------------------

TEST_F(PetEmblemsTest, ThePartyPowerTruncatesEachPartialSum) {
    // The sum is cut to a whole number after every addition, not once at the end. For three times
    // 10.6 it runs 10, then 20.6 cut to 20, then 30.6 cut to 30, while a single cut at the end
    // would turn 31.8 into 31.
    struct Case {
        std::vector<double> powers;
        const char* shown;
    };
    // In each case with fractions the two ways of rounding differ: 1234.7 + 5678.9 gives 1234,
    // then 6912.9 cut to 6912, against 6913 for one cut at the end. Twice 0.9 stays 0 instead of
    // reaching 1.
    const Case cases[] = {
        {{10.6, 10.6, 10.6}, "30"},
        {{1234.7, 5678.9}, "6,912"},
        {{}, "0"},
        {{0.9, 0.9}, "0"},
    };
    for (const Case& entry : cases) {
        double sum = 0;
        for (double power : entry.powers)
            sum = PartySetupCollection::addPower(sum, power);
        EXPECT_EQ(engine::Utils::numberWithCommas(sum), entry.shown);
    }
    // A power that is no number leaves the sum as it was.
    EXPECT_EQ(PartySetupCollection::addPower(12, std::nan("")), 12);
}

// Follows a party of four through binding, a level change and removal, and checks the slots and
// the power text after each redraw.
TEST_F(PetEmblemsTest, FourBoundPetsLeaveTwoSlotsEmptyAndThePowerFollowsThePets) {
    auto party = widget<PartySetupCollection>("AttackingPartyMC", "attackers");
    ASSERT_TRUE(party);
    ASSERT_EQ(party->partySlots().size(), 6u);
    for (const auto& slot : party->partySlots())
        ASSERT_TRUE(slot);
    auto powerText = std::dynamic_pointer_cast<game::hud::HudText>(party->getChildElementByName("partyPower"));
    ASSERT_TRUE(powerText);
    EXPECT_EQ(powerText->getStartText(), "0");

    // Four pets for six slots, with repeated species at different levels, so slots that mix up two
    // pets of one species are noticed: the slots are compared by pointer.
    const std::vector<PetPtr> pets = {pet(kEmblemFlame, 10), pet(kEmblemFlora, 5), pet(kEmblemFlame, 20), pet(kEmblemFlora, 1)};
    std::vector<rt::Value> bound;
    for (const auto& each : pets)
        bound.push_back(MonsterBinding::of(each));
    party->setPartyPets(bound);
    redraw(*party);
    // Repeats the running truncation of `addPower` here, because a plain sum cut once could differ
    // by a point or more.
    double expected = 0;
    for (const auto& each : pets)
        expected = std::trunc(expected + each->power());
    EXPECT_EQ(powerText->getText(), engine::Utils::numberWithCommas(expected));
    for (int32_t slot = 0; slot < 6; ++slot) {
        // Slots 4 and 5 have no pet, and reading the pet out of their value must give null.
        const auto shown = MonsterBinding::pet(party->partySlots()[slot]->getValue("pet"));
        EXPECT_EQ(shown, slot < 4 ? pets[slot] : nullptr) << slot;
    }

    // A bound pet that grows shows at the next redraw.
    pets[0]->setLevel(25);
    // The pet is changed in place and not bound again, so the new text can only come from the
    // slots' reading the same pet object at the redraw.
    const std::string before = powerText->getText();
    redraw(*party);
    EXPECT_NE(powerText->getText(), before);

    // Must clear the slots' bindings as well as the text; otherwise a later party with fewer pets
    // would show old portraits.
    party->removeGivenPets();
    redraw(*party);
    for (int32_t slot = 0; slot < 6; ++slot)
        EXPECT_TRUE(party->partySlots()[slot]->getValue("pet").isNullish()) << slot;
    EXPECT_EQ(powerText->getText(), "0");
}

// ---- party slots: the slide -----------------------------------------------------------------

// Runs the slide frame by frame; per frame the slot that moved (-1 for none) and the x of `watched`.
struct EmblemPartySlide {
    // Entry 0 of the two per-frame lists belongs to frame 1, while `finishFrames` holds the frame
    // numbers themselves, counted from 1.
    std::vector<int32_t> moved;
    std::vector<double> watchedXs;
    std::vector<int32_t> finishFrames;
};

// Steps the runtime and compares each portrait's x with that of the frame before. The slide must
// have been set up already, so that the starting positions are the ones stored first. `watched`
// must name a slot that has a portrait, because it is read without a null check.
EmblemPartySlide runEmblemSlide(HudTestRuntime& runtime, PartySetupCollection& party, int32_t watched, int frames) {
    EmblemPartySlide slide;
    int frame = 0;
    // Captures `frame` by reference, so the event is stored with the frame that is running when it
    // fires. Every firing is kept, which exposes a finish event that comes twice.
    const rt::EventListener listener = [&](rt::Event& event) {
        EXPECT_FALSE(event.bubbles());
        slide.finishFrames.push_back(frame);
    };
    party.addEventListener(PartySetupCollection::kEventFinishPartySetupAnimation, listener);
    // A slot without a portrait counts as x 0 throughout and so never appears to move.
    std::vector<double> last;
    for (const auto& slot : party.partySlots())
        last.push_back(slot ? slot->getDisplay()->x() : 0.0);
    for (frame = 1; frame <= frames; ++frame) {
        runtime.runFrame();
        int32_t moved = -1;
        for (std::size_t index = 0; index < last.size(); ++index) {
            const auto& slot = party.partySlots()[index];
            const double x = slot ? slot->getDisplay()->x() : 0.0;
            // An exact comparison is enough, since a portrait at rest keeps its x to the last bit.
            // A move that left x unchanged would count as no move.
            if (x != last[index]) {
                EXPECT_EQ(moved, -1) << "two portraits moved at frame " << frame;
                moved = static_cast<int32_t>(index);
            }
            last[index] = x;
        }
        slide.moved.push_back(moved);
        slide.watchedXs.push_back(party.partySlots()[watched]->getDisplay()->x());
    }
    // The listener refers to locals of this function and the party lives on, so it has to be
    // removed before the return. The second run on the same party would otherwise call it with
    // dead references.
    party.removeEventListener(PartySetupCollection::kEventFinishPartySetupAnimation, listener);
    return slide;
}

// Folds runs of the same slot into one entry and skips the frames without a move: 3, 3, 3, 3, 4,
// 4, -1 becomes 3, 4. A slot that moves again after another one is listed twice, so a broken order
// still shows.
std::vector<int32_t> emblemSlotsInOrder(const std::vector<int32_t>& moved) {
    std::vector<int32_t> order;
    for (int32_t slot : moved) {
        if (slot >= 0 && (order.empty() || order.back() != slot))
            order.push_back(slot);
    }
    return order;
}

// Checks the order, the timing and the exact positions of the slide for both sides, first in and
// then out on the same party.
TEST_F(PetEmblemsTest, EachSideSlidesInFromItsEdgeOnePortraitAfterAnother) {
    struct Case {
        const char* symbol;
        int32_t side;
        int32_t watched;
        double artX;
        double start;
        std::vector<double> steps;
    };
    // In the four frames the remaining distance is multiplied by 9/16, 1/4, 1/16 and 0 in turn.
    // For the attacker it starts at 100 + 110 = 210 and becomes 118.125, 29.53125, 1.845703125 and
    // 0, which gives the listed x values. The defender's 154 runs the same way from the other
    // edge.
    const Case cases[] = {
        {"AttackingPartyMC", PartySetupCollection::kSideAttacker, 1, 100, -110,
         {-18.125, 70.46875, 98.154296875, 100}},
        {"DefendingPartyMC", PartySetupCollection::kSideDefender, 5, 900, 1054,
         {986.625, 921.65625, 901.353515625, 900}},
    };
    for (const Case& entry : cases) {
        auto party = widget<PartySetupCollection>(entry.symbol, "party");
        ASSERT_TRUE(party);
        party->setSide(entry.side);
        // Places all portraits at the off-screen point at once, before any frame has run; this is
        // what the loop below checks.
        party->setupAndExecuteAnimationIn();
        for (const auto& slot : party->partySlots())
            EXPECT_EQ(slot->getDisplay()->x(), entry.start) << entry.symbol;
        // The slide takes 6 portraits times 4 frames = 24 frames. The extra ones show that nothing
        // moves afterwards and that no second finish event follows.
        const EmblemPartySlide slide = runEmblemSlide(*m_Runtime, *party, entry.watched, 30);
        EXPECT_EQ(emblemSlotsInOrder(slide.moved), (std::vector<int32_t>{3, 4, 5, 0, 1, 2})) << entry.symbol;
        // Step 3, for example, covers entries 12 to 15, and all four must be the slot at position
        // 3 of the order, slot 0.
        for (std::size_t step = 0; step < 6; ++step) {
            for (std::size_t frame = 0; frame < 4; ++frame)
                EXPECT_EQ(slide.moved[step * 4 + frame], party->kAnimationOrder[step]) << entry.symbol;
        }
        // The watched portrait's own four frames.
        std::size_t first = 0;
        // Slot 1 is fifth in the order, so its frames begin at entry 16; slot 5 is third and
        // begins at entry 8.
        while (first < slide.moved.size() && slide.moved[first] != entry.watched)
            ++first;
        // If the watched slot never moved, `first` equals the list's length, and this stops the
        // test before the reads below run past the end.
        ASSERT_LE(first + 4, slide.watchedXs.size());
        for (std::size_t frame = 0; frame < 4; ++frame)
            EXPECT_DOUBLE_EQ(slide.watchedXs[first + frame], entry.steps[frame]) << entry.symbol << " " << frame;
        EXPECT_EQ(slide.finishFrames, std::vector<int32_t>{24}) << entry.symbol;
        EXPECT_FALSE(party->isAnimating());
        EXPECT_EQ(party->partySlots()[entry.watched]->getDisplay()->x(), entry.artX);

        // Leaving runs the order backwards, to the same off-screen point.
        party->setupAndExecuteAnimationOut();
        // Unlike the slide in, the slide out leaves the portraits where they are until its frames
        // run.
        EXPECT_EQ(party->partySlots()[entry.watched]->getDisplay()->x(), entry.artX);
        const EmblemPartySlide out = runEmblemSlide(*m_Runtime, *party, entry.watched, 26);
        EXPECT_EQ(emblemSlotsInOrder(out.moved), (std::vector<int32_t>{2, 1, 0, 5, 4, 3})) << entry.symbol;
        EXPECT_EQ(out.finishFrames, std::vector<int32_t>{24}) << entry.symbol;
        for (const auto& slot : party->partySlots())
            EXPECT_EQ(slot->getDisplay()->x(), entry.start) << entry.symbol;
    }
}

// The point must not be stored when the party is built or its side is set: here the stage changes
// size after both, and the slide has to use the new width.
TEST_F(PetEmblemsTest, TheOffScreenPointIsReadWhenTheSlideStarts) {
    auto party = widget<PartySetupCollection>("DefendingPartyMC", "party");
    ASSERT_TRUE(party);
    party->setSide(PartySetupCollection::kSideDefender);
    m_Runtime->stage().resize(1280, 768);
    party->setupAndExecuteAnimationIn();
    // The stage width of 1280 plus 30.
    EXPECT_EQ(party->partySlots()[0]->getDisplay()->x(), 1310);
    // A parent moved on the stage: the point is in the parent's coordinates.
    party->getDisplay()->setX(200);
    party->setupAndExecuteAnimationOut();
    // 1310 on the stage, less the parent's x of 200, is 1110. Without the conversion the portraits
    // would stop 200 too far to the right.
    EXPECT_EQ(party->endingPositions()[0], 1110);
}

// A slide must not go on moving portraits of a party that has been cleaned up.
TEST_F(PetEmblemsTest, ACleanUpMidwayStopsTheSlide) {
    auto party = widget<PartySetupCollection>("AttackingPartyMC", "attackers");
    ASSERT_TRUE(party);
    party->setSide(PartySetupCollection::kSideAttacker);
    party->setupAndExecuteAnimationIn();
    // After six frames slot 3 has arrived and slot 4 is halfway, so the clean-up falls in the
    // middle of one portrait's move.
    m_Runtime->runFrames(6);
    ASSERT_TRUE(party->isAnimating());
    party->cleanup();
    // Read after the clean-up, so the test fixes where the portraits stay, not whether the
    // clean-up itself may move them.
    std::vector<double> xs;
    for (const auto& slot : party->partySlots())
        xs.push_back(slot->getDisplay()->x());
    m_Runtime->runFrames(30);
    for (std::size_t index = 0; index < xs.size(); ++index)
        EXPECT_EQ(party->partySlots()[index]->getDisplay()->x(), xs[index]) << index;
    EXPECT_FALSE(party->isAnimating());
    EXPECT_EQ(errorsWith("did not clean up"), 0u);
}

// Art with only five portraits must still give a working party: the gap is reported once when the
// party is built, and not again at redraws or during the slide.
TEST_F(PetEmblemsTest, ArtWithoutAPortraitSkipsThatSlotWithOneErrorLine) {
    auto holder = rt::Sprite::create();
    auto art = art::ArtLibrary::create("PartyFiveSlotsTestMC");
    ASSERT_TRUE(art);
    art->setName("five");
    holder->addChild(art);
    m_Runtime->stage().addChild(holder);
    // Created directly on the art, without `widget`, so it has no holder element and is added to
    // `m_Made` by hand.
    auto party = HudElement::create<PartySetupCollection>(art, nullptr);
    m_Made.push_back(party);
    // Both counts are 1 because a single line names the class and the portrait that was not found.
    EXPECT_EQ(errorsWith("party5"), 1u);
    EXPECT_EQ(errorsWith("PartySetupCollection"), 1u);
    // The list keeps its six places with a null at the gap, so slot numbers still match party
    // positions. Code that walks it has to check for null.
    ASSERT_EQ(party->partySlots().size(), 6u);
    EXPECT_FALSE(party->partySlots()[5]);

    const auto first = pet(kEmblemFlame, 10);
    party->setPartyPets(std::vector<rt::Value>{MonsterBinding::of(first)});
    // Two redraws, because a message written at each redraw would show up in the count only then.
    redraw(*party);
    redraw(*party);
    EXPECT_EQ(errorsWith("PartySetupCollection"), 1u);

    // The slide still runs over the five and ends.
    party->setSide(PartySetupCollection::kSideAttacker);
    int finished = 0;
    const rt::EventListener onFinish = [&](rt::Event&) { ++finished; };
    party->addEventListener(PartySetupCollection::kEventFinishPartySetupAnimation, onFinish);
    party->setupAndExecuteAnimationIn();
    // Two frames more than a full party of 24 needs, so the count also catches a second finish
    // event.
    m_Runtime->runFrames(26);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(party->partySlots()[4]->getDisplay()->x(), 400);
    EXPECT_EQ(errorsWith("PartySetupCollection"), 1u);
    party->removeEventListener(PartySetupCollection::kEventFinishPartySetupAnimation, onFinish);
}

// Without a side there is no edge to slide from. The portraits stay in their art places, one line
// is logged, and the finish event still comes, so a listener that waits for it is not left
// hanging.
TEST_F(PetEmblemsTest, ASlideBeforeTheSideKeepsThePortraitsAndStillFinishes) {
    auto party = widget<PartySetupCollection>("AttackingPartyMC", "attackers");
    ASSERT_TRUE(party);
    int finished = 0;
    const rt::EventListener onFinish = [&](rt::Event&) { ++finished; };
    party->addEventListener(PartySetupCollection::kEventFinishPartySetupAnimation, onFinish);
    party->setupAndExecuteAnimationIn();
    EXPECT_EQ(errorsWith("PartySetupCollection"), 1u);
    EXPECT_EQ(errorsWith("before its side is set"), 1u);
    for (int frame = 1; frame <= 26; ++frame) {
        m_Runtime->runFrame();
        // The art places the portraits 100 apart from 0, so slot 3 stands at 300. Checking at
        // every frame also catches a portrait that leaves and comes back.
        for (int32_t slot = 0; slot < 6; ++slot)
            ASSERT_EQ(party->partySlots()[slot]->getDisplay()->x(), 100 * slot) << frame;
    }
    EXPECT_EQ(finished, 1);
    party->removeEventListener(PartySetupCollection::kEventFinishPartySetupAnimation, onFinish);
}

// ---- emblem picker --------------------------------------------------------------------------

TEST_F(PetEmblemsTest, APickerWithoutPetsOrOutsideTheBrowserPicksNothingWithOneErrorLine) {
    // No "petList": no cells, one line.
    auto empty = widget<game::hud::MascotListVerticalSelect>("MascotListVerticalSelectMC", "picker");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->scrollObjects().empty());
    EXPECT_EQ(errorsWith("MascotListVerticalSelect"), 1u);
    EXPECT_EQ(errorsWith("no petList"), 1u);

    // A grid whose parent is no browse dialog: a tap picks nothing and opens nothing.
    auto list = rt::Array::create({MonsterBinding::of(pet(kEmblemFlame))});
    // The list holds bound pets, and one pet must give exactly one cell.
    auto loose = widget<game::hud::MascotListVerticalSelect>("MascotListVerticalSelectMC", "loose",
                                                             {{"petList", rt::Value(list)}});
    ASSERT_TRUE(loose);
    ASSERT_EQ(loose->scrollObjects().size(), 1u);
    // `scrollObjects` holds display objects, so the button that takes the tap is looked up from
    // its display.
    auto cell = std::dynamic_pointer_cast<ButtonElement>(
        loose->getChildElementByDisplay(loose->scrollObjects()[0].get()));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    // Two lines by now: the one from the picker without a list above and the one from this tap.
    EXPECT_EQ(errorsWith("MascotListVerticalSelect"), 2u);
    EXPECT_EQ(errorsWith("nothing is picked"), 1u);
    EXPECT_TRUE(queued().empty());

    // Art without a content container stays a plain element, with one line.
    const auto* row = game::hud::HudArtTable::find("MascotListVerticalSelectMC");
    ASSERT_TRUE(row);
    auto bare = art::ArtLibrary::create("BaseImageMC");
    ASSERT_TRUE(bare);
    // Goes through the factory with the picker's own row but other art. The result must be
    // non-null, so a dialog with such art still gets an element, only not a picker.
    auto plain = game::hud::HudElementFactory::make(*row, bare, nullptr);
    ASSERT_TRUE(plain);
    m_Made.push_back(plain);
    EXPECT_FALSE(std::dynamic_pointer_cast<game::hud::MascotListVerticalSelect>(plain));
    EXPECT_EQ(errorsWith("the mascot picker shows as a plain element"), 1u);
}

// ---- pet icon -------------------------------------------------------------------------------

TEST_F(PetEmblemsTest, APetIconOpensTheLightCardUnlessOverriddenOrEmpty) {
    const auto shown = pet(kEmblemFlame, 4);
    struct Case {
        const char* what;
        rt::Value pet;
        rt::Value overrider;
        bool opens;
    };
    const Case cases[] = {
        {"a pet", MonsterBinding::of(shown), rt::Value::null(), true},
        {"overridden", MonsterBinding::of(shown), rt::Value(true), false},
        {"not overridden", MonsterBinding::of(shown), rt::Value(false), true},
        {"no pet", rt::Value::null(), rt::Value::null(), false},
    };
    for (const Case& entry : cases) {
        // Empties the queue, so the dialog of the case before does not count for this one.
        DialogManager::reset();
        auto icon = widget<game::hud::MascotSelector>("MascotSelectorMC", "icon",
                                                      {{"pet", entry.pet}, {"petInfoOverrider", entry.overrider}});
        ASSERT_TRUE(icon);
        EXPECT_FALSE(icon->m_ScaleWithClick) << entry.what;
        // The press is accepted in every case, even where nothing opens: the icon is not disabled,
        // its click simply has no effect.
        ASSERT_EQ(icon->pressAsPlayer(), ButtonElement::PlayerPress::Pressed) << entry.what;
        if (!entry.opens) {
            EXPECT_TRUE(queued().empty()) << entry.what;
            continue;
        }
        ASSERT_EQ(queued(), std::vector<std::string>{"PetInfoLightDialog"}) << entry.what;
        const auto light = std::dynamic_pointer_cast<game::hud::dialog::PetInfoLightDialog>(
            DialogManager::queueSnapshot().at(0));
        ASSERT_TRUE(light) << entry.what;
        // The card must hold the very same pet object, not another of the same species.
        EXPECT_EQ(light->monster(), shown);
        // `m_Made.back()` is the holder of this case's icon.
        m_Made.back()->cleanup();
    }
}

// ---- emblem buttons -------------------------------------------------------------------------

TEST_F(PetEmblemsTest, EmblemButtonsShowAnAllianceOnlyForAMember) {
    // Builds a bound player from an alliance id and a rank. In the cases below ranks 0 and 3 count
    // as members, while 7 and 8 stand for a request and an invitation, which carry an alliance id
    // without membership.
    const auto playerOf = [](int32_t allianceId, int32_t rank) {
        auto info = std::make_shared<managers::PlayerInfoVO>(77);
        info->m_AllianceId = allianceId;
        info->m_AllianceRank = rank;
        return game::hud::PlayerInfoBinding::of(info);
    };
    struct Case {
        const char* what;
        const char* symbol;
        const char* key;
        rt::Value bound;
        int32_t allianceId;
    };
    // The base button reports 0 even with alliance 57 bound, since reading the binding is left to
    // the two derived buttons. An id of -1 must also come out as 0, though the rank given with it
    // is a member's.
    const Case cases[] = {
        {"the base", "MascotButtonMC", "alliance", game::hud::AllianceBinding::of(std::make_shared<managers::AllianceVO>(57)), 0},
        {"alliance 57", "AllianceMascotButtonMC", "alliance",
         game::hud::AllianceBinding::of(std::make_shared<managers::AllianceVO>(57)), 57},
        {"no alliance", "AllianceMascotButtonMC", "alliance", rt::Value::null(), 0},
        {"a captain of 5", "PlayerMascotButtonMC", "friend", playerOf(5, 3), 5},
        {"a leader of 5", "PlayerMascotButtonMC", "friend", playerOf(5, 0), 5},
        {"a request to 5", "PlayerMascotButtonMC", "friend", playerOf(5, 7), 0},
        {"an invitation to 5", "PlayerMascotButtonMC", "friend", playerOf(5, 8), 0},
        {"alliance 0", "PlayerMascotButtonMC", "friend", playerOf(0, 3), 0},
        {"no alliance (-1)", "PlayerMascotButtonMC", "friend", playerOf(-1, 0), 0},
        {"no friend", "PlayerMascotButtonMC", "friend", rt::Value::null(), 0},
    };
    m_Runtime->hudServices().m_AlliancesUnlocked = true;
    for (const Case& entry : cases) {
        DialogManager::reset();
        // Asks for the base type, so one loop can check the base and both derived buttons through
        // the same calls.
        auto button = widget<game::hud::MascotButton>(entry.symbol, "emblem", {{entry.key, entry.bound}});
        ASSERT_TRUE(button) << entry.what;
        // The enabled state is read after a HUD update, when the bound values have been taken in.
        game::hud::HudManager::update();
        EXPECT_EQ(button->getAllianceId(), entry.allianceId) << entry.what;
        EXPECT_EQ(button->m_ButtonEnabled, entry.allianceId > 0) << entry.what;
        EXPECT_FALSE(button->m_ScaleWithClick) << entry.what;
        // The press goes the way of a player's tap and is refused when the button is disabled;
        // `trigger` below skips that check.
        const auto press = button->pressAsPlayer();
        if (entry.allianceId == 0) {
            EXPECT_EQ(press, ButtonElement::PlayerPress::Disabled) << entry.what;
            // Even a click that gets through opens nothing.
            button->trigger();
            EXPECT_TRUE(queued().empty()) << entry.what;
            continue;
        }
        ASSERT_EQ(press, ButtonElement::PlayerPress::Pressed) << entry.what;
        ASSERT_EQ(queued(), std::vector<std::string>{"AllianceDialog"}) << entry.what;
        auto dialog = std::dynamic_pointer_cast<game::hud::dialog::AllianceDialog>(DialogManager::queueSnapshot()[0]);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->viewedAllianceId(), entry.allianceId) << entry.what;
    }
}

// ---- attack shape ---------------------------------------------------------------------------

TEST_F(PetEmblemsTest, TheAttackShapeShowsTheIndexThenTheOverriderThenThePetsSkills) {
    // Evolved once: the choice of evolution 1 brings the shaped skill.
    const auto shapeFour = pet(kEmblemShapeFour, 1);
    shapeFour->setEvolutionStage(1);
    shapeFour->setEvolutionSkillOption(1, "a");
    // These checks guard the bundled content: if the beasts' skills changed, the cases below would
    // fail for a reason that has nothing to do with the icon.
    ASSERT_TRUE(shapeFour->getAttackShapeFromSkills());
    ASSERT_EQ(shapeFour->getAttackShapeFromSkills()->m_Id, 4);
    const auto plain = pet(kEmblemFlame, 1);
    ASSERT_FALSE(plain->getAttackShapeFromSkills());
    auto icon = widget<game::hud::AttackShapeIcon>("ShapeAttackFormationsMC", "shape");
    ASSERT_TRUE(icon);
    // The cast is to a reference, so art that is no movie clip throws here instead of giving null.
    auto& clip = dynamic_cast<rt::MovieClip&>(*icon->getDisplay());
    struct Case {
        const char* what;
        rt::Value index;
        rt::Value overrider;
        rt::Value pet;
        const char* label;
    };
    // Index 3 gives "s3" although the pet has shape 4, and index 0 counts as not set. A label the
    // art has no frame for falls back, so index 9 shows "s1", and `label()` reports the frame
    // shown, not the one asked for.
    const Case cases[] = {
        {"index 3 over a pet", rt::Value(3), rt::Value::null(), MonsterBinding::of(shapeFour), "s3"},
        {"index 0, overridden", rt::Value(0), rt::Value(true), MonsterBinding::of(shapeFour), "none"},
        {"the pet's shape", rt::Value(0), rt::Value::null(), MonsterBinding::of(shapeFour), "s4"},
        {"a text true is no overrider", rt::Value::null(), rt::Value("true"), MonsterBinding::of(shapeFour), "s4"},
        {"a pet without one", rt::Value::null(), rt::Value(false), MonsterBinding::of(plain), "none"},
        {"index 1", rt::Value(1), rt::Value::null(), rt::Value::null(), "s1"},
        {"no frame for s9", rt::Value(9), rt::Value::null(), rt::Value::null(), "s1"},
        {"nothing", rt::Value::null(), rt::Value::null(), rt::Value::null(), "none"},
    };
    for (const Case& entry : cases) {
        // One icon serves all cases, so each case writes all three values; a value left from the
        // case before would otherwise decide the result.
        HudVariableManager::addToHash("H.shape.index", entry.index);
        HudVariableManager::addToHash("H.shape.overrrider", entry.overrider);
        HudVariableManager::addToHash("H.shape.pet", entry.pet);
        redraw(*icon);
        EXPECT_EQ(clip.currentFrameLabel(), entry.label) << entry.what;
        EXPECT_EQ(icon->label(), entry.label) << entry.what;
    }

    // The same label again does not go to its frame again.
    icon->gotoFrame("s2");
    // Moves the clip away without the icon's knowledge. As the icon still holds "s2", the second
    // request does nothing and the clip stays on frame 1, which proves the repeat was skipped.
    clip.gotoAndStop(1);
    icon->gotoFrame("s2");
    EXPECT_EQ(clip.currentFrame(), 1);
}

// The pet has evolved but has no skill chosen yet, so the label starts as "none". Choosing option
// "a" brings in the shaped skill.
TEST_F(PetEmblemsTest, TheAttackShapeRedrawsWhenThePetsSkillsChange) {
    const auto shapeFive = pet(kEmblemShapeFive, 1);
    shapeFive->setEvolutionStage(1);
    auto icon = widget<game::hud::AttackShapeIcon>("ShapeAttackFormationsMC", "shape",
                                                   {{"pet", MonsterBinding::of(shapeFive)}});
    ASSERT_TRUE(icon);
    game::hud::HudManager::update();
    EXPECT_EQ(icon->label(), "none");
    shapeFive->setEvolutionSkillOption(1, "a");
    // No `updateDisplay` here, unlike `redraw`: the icon has to learn of the change from the pet
    // it is bound to.
    game::hud::HudManager::update();
    EXPECT_EQ(icon->label(), "s5");
}

// ---- gift and inbox pets ----------------------------------------------------------------------

TEST_F(PetEmblemsTest, AGiftPetOpensTheBeastsInformationUnlessOverridden) {
    const auto shown = pet(kEmblemFlora, 3);
    // The card opened last, since it covers the stage.
    for (const bool overridden : {true, false}) {
        DialogManager::reset();
        auto icon = widget<game::hud::GiftPetIcon>(
            "GiftPetIconMC", "gift", {{"pet", MonsterBinding::of(shown)}, {"petInfoOverrider", rt::Value(overridden)}});
        ASSERT_TRUE(icon);
        EXPECT_FALSE(icon->m_ScaleWithClick);
        ASSERT_EQ(icon->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        if (overridden) {
            EXPECT_TRUE(queued().empty());
            continue;
        }
        ASSERT_EQ(queued(), std::vector<std::string>{"BeastInfoDialog"});
        const auto card = std::dynamic_pointer_cast<game::hud::dialog::BeastInfoDialog>(
            DialogManager::queueSnapshot().at(0));
        ASSERT_TRUE(card);
        // The card is about the species, not this one pet: it gets the tag and evolution 0.
        EXPECT_EQ(card->monsterTag(), shown->tag());
        EXPECT_EQ(card->evoLevel(), 0);
        m_Made.back()->cleanup();
    }
}

// Checks what the icon derives from a plain object with "tagId" and "level". An unknown or absent
// species leaves both texts empty, and an absent level counts as 1.
TEST_F(PetEmblemsTest, AnInboxPetShowsThePortraitPowerAndLevelOfItsObject) {
    // The loop below works out its expected texts with these same helpers, so it would not notice
    // a change in them. The fixed numbers here do.
    EXPECT_EQ(engine::Utils::numberWithCommas(12345), "12,345");
    // The power of attack 50, speed 40, defence 30 at rarity order 2.
    EXPECT_EQ(managers::CombatManager::userFriendlyPower(50, 40, 30, managers::CombatManager::calculateHealth(2)), 189);

    const auto species = managers::MonsterManager::getTagByID(kEmblemFlame);
    ASSERT_TRUE(species);
    // A member not listed is truly absent from the object, which is how the cases without a level
    // or a tagId differ from ones with a null value.
    const auto objectOf = [](std::initializer_list<std::pair<const char*, rt::Value>> members) {
        auto object = rt::Object::create();
        for (const auto& [key, value] : members)
            object->set(key, value);
        return rt::Value(object);
    };
    struct Case {
        const char* what;
        rt::Value object;
        bool hasTag;
        int32_t level;
    };
    // For the cases without a species `level` is not compared, because the level text must be
    // empty even when the object gives a level of 10.
    const Case cases[] = {
        {"level 10", objectOf({{"tagId", rt::Value(kEmblemFlame)}, {"level", rt::Value(10)}}), true, 10},
        {"no level", objectOf({{"tagId", rt::Value(kEmblemFlame)}}), true, 1},
        {"no tagId", objectOf({{"level", rt::Value(10)}}), false, 10},
        {"an unknown tagId", objectOf({{"tagId", rt::Value(999999)}}), false, 1},
        {"no object", rt::Value::null(), false, 1},
        {"the highest level", objectOf({{"tagId", rt::Value(kEmblemFlame)}, {"level", rt::Value(2147483647)}}), true,
         2147483647},
    };
    for (const Case& entry : cases) {
        auto icon = widget<game::hud::InboxPetIcon>("InboxPetIconMC", "inbox", {{"object", entry.object}});
        ASSERT_TRUE(icon);
        game::hud::HudManager::update();
        auto power = std::dynamic_pointer_cast<game::hud::HudText>(icon->getChildElementByName("power"));
        auto level = std::dynamic_pointer_cast<game::hud::HudText>(icon->getChildElementByName("level"));
        ASSERT_TRUE(power && level);
        // The icon puts what it worked out back into the hash under its own path, "H" plus
        // "inbox", where its children can read it.
        const rt::Value tag = HudVariableManager::getHashValue("H.inbox.monsterTag");
        if (!entry.hasTag) {
            EXPECT_TRUE(tag.isNullish()) << entry.what;
            EXPECT_EQ(power->getText(), "") << entry.what;
            EXPECT_EQ(level->getText(), "") << entry.what;
        } else {
            EXPECT_EQ(tag.as<engine::MonsterTag>(), species) << entry.what;
            // The evolution follows from the level and must stay a valid index into the species'
            // evolutions, even at 2147483647; the portrait's file name depends on it.
            const int32_t evolution = game::hud::InboxPetIcon::evolutionAt(*species, entry.level);
            EXPECT_LT(evolution, static_cast<int32_t>(species->m_Evos->length())) << entry.what;
            EXPECT_EQ(HudVariableManager::getHashValue("H.inbox.filename").toString(),
                      species->getHudFilenamePortrait(evolution, 0))
                << entry.what;
            // Health comes from the rarity alone, so the level changes the power only through the
            // three stats.
            const double health = managers::CombatManager::calculateHealth(
                managers::MonsterRarityManager::getRarityOrder(rt::Value(species->rarity())));
            // The stats are numbered attack 0, defence 1 and speed 2, but the function takes
            // attack, speed, defence, hence the order 0, 2, 1. Each stat is cut to a whole number
            // before the power is worked out.
            const int32_t expected = managers::CombatManager::userFriendlyPower(
                std::trunc(species->getStatFromLevel(0, entry.level)), std::trunc(species->getStatFromLevel(2, entry.level)),
                std::trunc(species->getStatFromLevel(1, entry.level)), health);
            EXPECT_EQ(power->getText(), engine::Utils::numberWithCommas(expected)) << entry.what;
            EXPECT_EQ(level->getText(), engine::Utils::numberWithCommas(entry.level)) << entry.what;
        }
        // Cleaning up must also remove the values the icon put into the hash. The next case uses
        // the same path, and a case without a species would otherwise find the tag of the one
        // before.
        m_Made.back()->cleanup();
        EXPECT_TRUE(HudVariableManager::getHashValue("H.inbox.monsterTag").isNullish());
    }
}

} // namespace

} // namespace vex::test

#endif
