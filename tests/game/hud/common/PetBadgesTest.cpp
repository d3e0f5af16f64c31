// The pet portrait's badges over the bundled art: the element background,
// the rarity border and the echelon marks, and the element emblem.

#include "game/hud/CollectionWidgetsFixture.h"

#include "game/hud/common/ElementIcon.h"
#include "game/hud/common/PetEchelonElement.h"
#include "game/hud/common/PetElementBG.h"
#include "game/hud/common/PetRarityBorder.h"
#include "rt/display/MovieClip.h"

#include <gtest/gtest.h>

namespace {

using game::hud::HudElement;
using game::hud::MonsterBinding;

// Each test binds values under the portrait's name, redraws, and reads which frame the badge's
// clip stands on. The frame label is the result, so no pixels are compared.
class PetBadgesTest : public vex::test::CollectionWidgetsFixture {
protected:
    void SetUp() override {
        CollectionWidgetsFixture::SetUp();
        m_Portrait = keepRootOver("PetProfileIconMC");
        ASSERT_TRUE(m_Portrait);
        // The badges are found by type among the portrait's children; the ASSERT below ends the
        // setup if the art lacks one of them.
        m_Background = m_Portrait->getChildElement<game::hud::PetElementBG>();
        m_Border = m_Portrait->getChildElement<game::hud::PetRarityBorder>();
        m_Echelon = m_Portrait->getChildElement<game::hud::PetEchelonElement>();
        ASSERT_TRUE(m_Background && m_Border && m_Echelon);
    }
    // A cast to a reference throws std::bad_cast when the display is no MovieClip, so wrong art
    // fails the test at this point.
    static rt::MovieClip& clipOf(const HudElement& element) {
        return dynamic_cast<rt::MovieClip&>(*element.getDisplay());
    }
    std::string backgroundFrame() const { return clipOf(*m_Background).currentFrameLabel(); }
    std::string borderFrame() const { return clipOf(*m_Border).currentFrameLabel(); }

    std::shared_ptr<HudElement> m_Portrait;
    std::shared_ptr<HudElement> m_Background;
    std::shared_ptr<HudElement> m_Border;
    std::shared_ptr<HudElement> m_Echelon;
};

// Checks the order of the sources: a true overrider blanks both badges, otherwise the pet decides,
// and the species counts when no pet is bound.
TEST_F(PetBadgesTest, BackgroundAndBorderFollowThePetThenTheSpecies) {
    // The arguments are element and rarity: element 1 shows "flame" and rarity 1 shows "common".
    const auto flamePet = petOf(1, 1);
    struct Case {
        const char* what;
        rt::Value pet;
        rt::Value species;
        // Only true blanks the badges; the species row binds false and still shows "snow" and
        // "legendary".
        rt::Value overrider;
        const char* background;
        const char* border;
    };
    // The rows run on one portrait, each starting from the frames the row before left.
    // "overridden" must thus turn "flame" back to "none", and the unknown element 77 must do the
    // same to "snow". In speciesOf(534, 4, 6) the last two numbers are element 4 and rarity 6.
    const Case cases[] = {
        {"a flame pet", MonsterBinding::of(flamePet), rt::Value::null(), rt::Value::null(), "flame",
         "common"},
        {"overridden", MonsterBinding::of(flamePet), rt::Value::null(), rt::Value(true), "none", "none"},
        {"nothing bound", rt::Value::null(), rt::Value::null(), rt::Value::null(), "none", "none"},
        {"pet over species", MonsterBinding::of(petOf(3, 4)), rt::Value(speciesOf(534, 4, 6)),
         rt::Value::null(), "aquatic", "elite"},
        {"a species", rt::Value::null(), rt::Value(speciesOf(534, 4, 6)), rt::Value(false), "snow",
         "legendary"},
        {"an unknown element", rt::Value::null(), rt::Value(speciesOf(9, 77, 2)), rt::Value::null(), "none",
         "uncommon"},
    };
    for (const Case& entry : cases) {
        bind("PetProfileIconMC.pet", entry.pet);
        bind("PetProfileIconMC.monsterTag", entry.species);
        bind("PetProfileIconMC.overrrider", entry.overrider);
        // The frames are read after a redraw, once all three values are bound, so no mixture of
        // two rows is looked at.
        redraw(*m_Portrait);
        EXPECT_EQ(backgroundFrame(), entry.background) << entry.what;
        EXPECT_EQ(borderFrame(), entry.border) << entry.what;
    }
}

// Unlike element 77 above, which falls back to "none", element 93 and the unknown rarity keep the
// frame that was there.
TEST_F(PetBadgesTest, ElementsAndRaritiesWithoutAFrameLeaveTheBadgeAsItWas) {
    bind("PetProfileIconMC.pet", MonsterBinding::of(petOf(1, 3)));
    redraw(*m_Portrait);
    // The starting frames differ from "none", so a badge that was kept can be told from one that
    // was cleared.
    ASSERT_EQ(backgroundFrame(), "flame");
    ASSERT_EQ(borderFrame(), "rare");
    // The random element has no colour; a rarity the catalogue lacks has no border.
    bind("PetProfileIconMC.pet", MonsterBinding::of(petOf(93, kUnknownRarity)));
    redraw(*m_Portrait);
    EXPECT_EQ(backgroundFrame(), "flame");
    EXPECT_EQ(borderFrame(), "rare");
}

TEST_F(PetBadgesTest, TheBorderKnowsRaritiesByTheirLocalisedTexts) {
    // In order of rarity, so rarity 3 is kKeys[2], "rare". The same words serve as text tags and
    // as frame labels.
    static const char* const kKeys[] = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
    for (const char* key : kKeys) {
        auto texts = rt::Object::create();
        // The prefix makes the shown text differ from the key. The border has to get from
        // "Seltenheit rare" back to the frame "rare"; comparing with the bare key would not match.
        texts->set("e", rt::Value(std::string("Seltenheit ") + key));
        managers::LocalizationManager::insertTagObject(key, rt::Value(texts));
    }
    // The catalogue localises its rarities as it loads; the next border reads the same texts.
    managers::MonsterRarityManager::init();
    // The names are static and outlive a single border, so they are reset after the catalogue has
    // its new texts and before the next border is made.
    game::hud::PetRarityBorder::resetNames();
    ASSERT_EQ(managers::MonsterRarityManager::getRarity(rt::Value(1))->m_Name, "Seltenheit common");
    // Builds a new portrait after the reset; from here the test uses m_Root and not the m_Portrait
    // of SetUp.
    keepRootOver("PetProfileIconMC");
    auto border = m_Root->getChildElement<game::hud::PetRarityBorder>();
    ASSERT_TRUE(border);
    EXPECT_EQ(game::hud::PetRarityBorder::kNameOfCommon, "Seltenheit common");
    for (int32_t rarity = 1; rarity <= 6; ++rarity) {
        bind("PetProfileIconMC.pet", MonsterBinding::of(petOf(2, rarity)));
        // The element stays 2 throughout, so the rarity is the one thing that can move the
        // border's frame.
        redraw(*m_Root);
        EXPECT_EQ(clipOf(*border).currentFrameLabel(), kKeys[rarity - 1]);
    }
}

// A mark needs both a bound pet and an echelon above zero.
TEST_F(PetBadgesTest, EchelonMarksShowForAFusedPetOnly) {
    const auto pet = petOf(2);
    auto& clip = clipOf(*m_Echelon);
    struct Case {
        bool hasPet;
        int32_t echelon;
        bool isShown;
        // Frame 1 is "hidden", so a shown echelon n stands on frame n + 1: echelon 3 is frame 4,
        // "level3".
        int frame;
        const char* label;
    };
    // The last row gives the pet echelon 2 but binds no pet, straight after a row that showed
    // "level1"; the mark must go away again.
    const Case cases[] = {
        {true, 3, true, 4, "level3"},
        {true, 0, false, 1, "hidden"},
        {true, 1, true, 2, "level1"},
        {false, 2, false, 1, "hidden"},
    };
    for (const Case& entry : cases) {
        // The same pet object is changed and bound again, so the redraw has to read its present
        // echelon.
        pet->setEchelon(entry.echelon);
        bind("PetProfileIconMC.pet", entry.hasPet ? MonsterBinding::of(pet) : rt::Value::null());
        redraw(*m_Portrait);
        EXPECT_EQ(clip.visible(), entry.isShown) << entry.echelon;
        EXPECT_EQ(clip.currentFrame(), entry.frame) << entry.echelon;
        EXPECT_EQ(clip.currentFrameLabel(), entry.label) << entry.echelon;
    }
}

// The emblem takes the pet's element first, then the species', then the bound number, and shows
// "mystery" when there is none.
TEST_F(PetBadgesTest, TheEmblemNamesThePetsThenTheSpeciesThenTheBoundElement) {
    const auto emblemArt = art::ArtLibrary::create("ElementMC");
    ASSERT_TRUE(emblemArt);
    // The instance name becomes the prefix of the variables, hence "E.pet" and the others below.
    emblemArt->setName("E");
    auto emblem = HudElement::create<game::hud::ElementIcon>(emblemArt, nullptr);
    ASSERT_TRUE(emblem->getDisplayAsElementMC());
    struct Case {
        const char* what;
        rt::Value pet;
        rt::Value species;
        rt::Value element;
        const char* label;
    };
    // The second row binds all three sources at once, elements 1, 4 and 6, and must show "flame"
    // from the pet. Element 93 has a frame of its own here, "random", unlike on the portrait's
    // background.
    const Case cases[] = {
        {"species 534", rt::Value::null(), rt::Value(speciesOf(534, 4)), rt::Value::null(), "snow"},
        {"pet over species", MonsterBinding::of(petOf(1)), rt::Value(speciesOf(534, 4)), rt::Value(6),
         "flame"},
        {"a random species", rt::Value::null(), rt::Value(speciesOf(7, 93)), rt::Value::null(), "random"},
        {"element -2", rt::Value::null(), rt::Value::null(), rt::Value(-2), "mystery"},
        {"element 408", rt::Value::null(), rt::Value::null(), rt::Value(408), "wild"},
        {"element 6", rt::Value::null(), rt::Value::null(), rt::Value(6), "lightning"},
        {"nothing", rt::Value::null(), rt::Value::null(), rt::Value::null(), "mystery"},
    };
    for (const Case& entry : cases) {
        bind("E.pet", entry.pet);
        bind("E.monsterTag", entry.species);
        bind("E.monsterElement", entry.element);
        redraw(*emblem);
        EXPECT_EQ(emblem->getDisplayAsElementMC()->currentFrameLabel(), entry.label) << entry.what;
    }
    // The test made this element itself, outside the portrait, so it also cleans it up.
    emblem->cleanup();
}

} // namespace
