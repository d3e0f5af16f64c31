// A talisman drawn from its data: the picture and its claws, the jewels
// tinted by rarity, the type symbol, the socket count and a pet's badge.

#include "game/hud/CollectionWidgetsFixture.h"

#include "engine/defs/loot/RewardTag.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/PetTalismanSymbol.h"
#include "game/hud/common/TalismanImage.h"
#include "game/hud/common/TalismanJewel.h"
#include "game/hud/common/TalismanNumbers.h"
#include "game/hud/common/TalismanSymbols.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/filters/BlurFilter.h"
#include "rt/filters/ColorMatrixFilter.h"

#include <gtest/gtest.h>

namespace {

using game::hud::HudElement;
using game::hud::HudImage;
using game::hud::MonsterBinding;
using game::hud::TalismanImage;
using game::hud::TalismanJewel;

// Names the art and is also the prefix of the keys under which the tests bind data for it.
constexpr const char* kHolder = "TalismanHolderTestMC";

class TalismanImageTest : public vex::test::CollectionWidgetsFixture {
protected:
    // The holder's picture; its instance name "talisman" is also where its owner binds the talisman.
    std::shared_ptr<TalismanImage> holderImage() {
        // The expectation does not stop the test and the result may be null, so each caller
        // asserts the image before using it.
        auto root = keepRootOver(kHolder);
        auto image = root ? root->getChildElement<TalismanImage>() : nullptr;
        EXPECT_TRUE(image);
        return image;
    }
    static void bindTalisman(const rt::Value& value) { bind(std::string(kHolder) + ".talisman", value); }
    // The key lies below the talisman's own key, so rarity and talisman can be bound and cleared
    // independently.
    static void bindRarity(const rt::Value& value) {
        bind(std::string(kHolder) + ".talisman.talismanRarity", value);
    }

    // What the picture element shows.
    static rt::Value shown(const TalismanImage& image) {
        // A missing picture element and a picture without a value both read as nullish. Tests that
        // need the element itself use picture().
        auto picture = image.getChildElementByType<HudImage>();
        return picture ? picture->getValue("") : rt::Value::null();
    }
    static std::shared_ptr<HudImage> picture(const TalismanImage& image) {
        return image.getChildElementByType<HudImage>();
    }
    // The claw elements among the picture's children.
    static int clawElements(const TalismanImage& image) {
        // Only the elements of the current claws are counted. An element left over from replaced
        // claws would escape this, which is why tests also compare the total number of children.
        int count = 0;
        for (const auto& child : image.children())
            count +=
                child->getDisplay() == image.leftClaw() || child->getDisplay() == image.rightClaw() ? 1 : 0;
        return count;
    }
    static std::shared_ptr<TalismanJewel> jewelOf(const TalismanImage& image,
                                                  const HudElement::DisplayPtr& claw) {
        // The jewel hangs below the element built over the claw, not below the image itself, so
        // the lookup takes two steps. It gives null when the claw has no element.
        auto element = image.getChildElementByDisplay(claw.get());
        return element ? element->getChildElement<TalismanJewel>() : nullptr;
    }
    // The 20 entries of the display's only colour-matrix filter; empty for any other filter list.
    static std::vector<double> matrixOf(const rt::DisplayObject& display) {
        const auto filters = display.filters();
        if (filters.size() != 1)
            return {};
        auto matrix = std::dynamic_pointer_cast<rt::ColorMatrixFilter>(filters.front());
        return matrix ? std::vector<double>(matrix->matrix().begin(), matrix->matrix().end())
                      : std::vector<double>{};
    }
    static std::vector<double> entries(const TalismanJewel::Matrix& matrix) {
        // Vectors let a tint be compared directly with the result of matrixOf, including the empty
        // one for no tint.
        return {matrix.begin(), matrix.end()};
    }
};

// One unit is 100 / 250 = 0.4 pixels. A claw becomes 20 x 50, so at y 50 it ends on the picture's
// lower edge. Ten units are 4 pixels: the left claw starts at -4, and the right one at 100 - 20 +
// 4 = 84, so it ends at 104.
TEST_F(TalismanImageTest, ClawsStandOnThePictureAndOverhangItByTenUnitsOfTwoHundredFifty) {
    const auto talisman = talismanOf(1);
    bindTalisman(rt::Value(talisman));
    auto image = holderImage();
    ASSERT_TRUE(image);
    // The claws are asked for only after this update; the binding was made before the image was
    // built.
    game::hud::HudManager::update();
    ASSERT_TRUE(image->leftClaw());
    ASSERT_TRUE(image->rightClaw());
    // The 100 x 100 picture: claws of 50 x 125 scaled by 0.4.
    EXPECT_DOUBLE_EQ(picture(*image)->m_Height, 100);
    for (const auto& claw : {image->leftClaw(), image->rightClaw()}) {
        EXPECT_DOUBLE_EQ(claw->scaleX(), 0.4);
        EXPECT_DOUBLE_EQ(claw->scaleY(), 0.4);
        EXPECT_DOUBLE_EQ(claw->y(), 50);
        EXPECT_TRUE(claw->visible());
        // The claws are children of the image's container, next to the picture and not inside it,
        // so fading the picture does not fade them.
        EXPECT_EQ(claw->parent(), image->getDisplay().get());
    }
    EXPECT_DOUBLE_EQ(image->leftClaw()->x(), -4);
    EXPECT_DOUBLE_EQ(image->rightClaw()->x(), 84);
    // The talisman is the picture's, and the jewels are built and tinted.
    EXPECT_TRUE(shown(*image) == rt::Value(talisman));
    EXPECT_EQ(picture(*image)->getDisplay()->alpha(), 1);
    for (const auto& claw : {image->leftClaw(), image->rightClaw()}) {
        auto jewel = jewelOf(*image, claw);
        ASSERT_TRUE(jewel);
        EXPECT_EQ(matrixOf(*jewel->getDisplay()), entries(TalismanJewel::s_ColorCommon));
    }

    // A second redraw keeps both claws and their elements.
    const auto left = image->leftClaw();
    redraw(*image);
    EXPECT_EQ(image->leftClaw(), left);
    EXPECT_EQ(clawElements(*image), 2);
    // The picture and two claws; a higher number would mean that the redraw had added claws
    // without removing the earlier ones.
    EXPECT_EQ(image->getDisplayAsContainer()->numChildren(), 3);
}

// The image starts with a real talisman so that there are claws to remove. The rarity takes effect
// only because the talisman is gone, and the last part shows the way back.
TEST_F(TalismanImageTest, ARequiredRarityWithoutTalismanShowsItsGenericPictureFadedWithoutClaws) {
    bindTalisman(rt::Value(talismanOf(2)));
    auto image = holderImage();
    ASSERT_TRUE(image);
    game::hud::HudManager::update();
    ASSERT_TRUE(image->leftClaw());

    bindTalisman(rt::Value::null());
    bindRarity(rt::Value(3));
    // The changed bindings are picked up by the redraw, so both are set before it.
    redraw(*image);
    EXPECT_FALSE(image->leftClaw());
    EXPECT_FALSE(image->rightClaw());
    EXPECT_EQ(clawElements(*image), 0);
    // Only the picture's element may remain, which also rules out claw elements that clawElements
    // could no longer recognise.
    EXPECT_EQ(image->children().size(), 1u);
    EXPECT_EQ(image->getDisplayAsContainer()->numChildren(), 1);
    EXPECT_EQ(shown(*image).toString(), pictureOfRarity(3));
    EXPECT_DOUBLE_EQ(picture(*image)->getDisplay()->alpha(), TalismanImage::kPlaceholderAlpha);

    // A talisman again: new claws, full opacity.
    const auto talisman = talismanOf(5);
    bindTalisman(rt::Value(talisman));
    // The rarity of 3 is still bound at this point, so this also shows that a talisman takes
    // precedence over it.
    redraw(*image);
    ASSERT_TRUE(image->leftClaw());
    ASSERT_TRUE(image->rightClaw());
    EXPECT_EQ(clawElements(*image), 2);
    EXPECT_TRUE(shown(*image) == rt::Value(talisman));
    EXPECT_EQ(picture(*image)->getDisplay()->alpha(), 1);
}

// Here the claws are kept and merely hidden, unlike with a required rarity, where they are
// removed. An undefined, a zero and a negative rarity all count as no requirement.
TEST_F(TalismanImageTest, NoTalismanAndNoRequiredRarityHidesTheClawsAndShowsNothing) {
    bindTalisman(rt::Value(talismanOf(2)));
    auto image = holderImage();
    ASSERT_TRUE(image);
    game::hud::HudManager::update();
    ASSERT_TRUE(image->leftClaw());
    bindTalisman(rt::Value::null());
    for (const rt::Value& rarity : {rt::Value::undefined(), rt::Value(0), rt::Value(-3)}) {
        bindRarity(rarity);
        redraw(*image);
        // Asserted for each case because the next lines go through the pointer, and a removed claw
        // would be null.
        ASSERT_TRUE(image->leftClaw()) << rarity.toString();
        EXPECT_FALSE(image->leftClaw()->visible()) << rarity.toString();
        EXPECT_FALSE(image->rightClaw()->visible()) << rarity.toString();
        EXPECT_TRUE(shown(*image).isNullish()) << rarity.toString();
        EXPECT_EQ(picture(*image)->getDisplay()->alpha(), 1);
    }
}

// An unknown but positive rarity still takes the placeholder path: the claws go and the picture
// fades. Only the picture's value stays empty, and the redraw must get through without a logged
// failure.
TEST_F(TalismanImageTest, ARequiredRarityTheCatalogueLacksShowsNoPicture) {
    bindTalisman(rt::Value(talismanOf(2)));
    auto image = holderImage();
    ASSERT_TRUE(image);
    game::hud::HudManager::update();
    bindTalisman(rt::Value::null());
    bindRarity(rt::Value(kUnknownRarity));
    redraw(*image);
    EXPECT_FALSE(image->leftClaw());
    EXPECT_EQ(clawElements(*image), 0);
    EXPECT_TRUE(shown(*image).isNullish());
    EXPECT_DOUBLE_EQ(picture(*image)->getDisplay()->alpha(), TalismanImage::kPlaceholderAlpha);
    EXPECT_FALSE(logged("failed"));
}

// Two talismans compete: the one centred on the holder has recipe 6 and the image's own has recipe
// 1. Picture and jewel must both follow the holder's, so the jewel is legendary and not common.
TEST_F(TalismanImageTest, TheAncestorsCentredTalismanWinsOverTheOwnersTalisman) {
    const auto centred = talismanOf(6);
    bind(std::string(kHolder) + ".centerSelectItem", rt::Value(centred));
    bindTalisman(rt::Value(talismanOf(1)));
    auto image = holderImage();
    ASSERT_TRUE(image);
    game::hud::HudManager::update();
    EXPECT_TRUE(shown(*image) == rt::Value(centred));
    // Its own binding is not made: the ancestor's shows through.
    EXPECT_TRUE(
        game::hud::HudVariableManager::getHashValue(std::string(kHolder) + ".talisman.centerSelectItem")
            .isNullish());
    ASSERT_TRUE(image->leftClaw());
    EXPECT_EQ(matrixOf(*jewelOf(*image, image->leftClaw())->getDisplay()),
              entries(TalismanJewel::s_ColorLegendary));
}

TEST_F(TalismanImageTest, JewelsAreTintedByTheOrderOfTheRecipesRarity) {
    bindTalisman(rt::Value(talismanOf(1)));
    auto image = holderImage();
    ASSERT_TRUE(image);
    game::hud::HudManager::update();
    ASSERT_TRUE(image->rightClaw());
    const auto jewel = jewelOf(*image, image->rightClaw());
    ASSERT_TRUE(jewel);
    // A filter of a type the jewel never sets in these cases. It tells apart a redraw that leaves
    // the filters alone, one that clears them and one that replaces them.
    const auto marker = std::make_shared<rt::BlurFilter>();

    struct Case {
        int32_t recipeId;
        // Empty stands for no tint; keepsFilters then decides whether the marker has to be gone or
        // still there.
        std::vector<double> matrix;
        bool keepsFilters;
    };
    const Case cases[] = {
        {1, entries(TalismanJewel::s_ColorCommon), false},
        {2, {}, false},
        {3, entries(TalismanJewel::s_ColorRare), false},
        {4, entries(TalismanJewel::s_ColorElite), false},
        {5, entries(TalismanJewel::s_ColorEpic), false},
        {6, entries(TalismanJewel::s_ColorLegendary), false},
        // A recipe the data lacks (saved talismans may name one) and a rarity the catalogue lacks.
        {0, {}, true},
        {kRecipeOfUnknownRarity, {}, true},
    };
    for (const Case& entry : cases) {
        // Set anew for each case, since the previous one may have removed or replaced it.
        jewel->getDisplay()->setFilters({marker});
        bindTalisman(rt::Value(talismanOf(entry.recipeId)));
        redraw(*image);
        const auto filters = jewel->getDisplay()->filters();
        // Checked first, because these cases have an empty matrix too and would otherwise be
        // expected to end without filters.
        if (entry.keepsFilters) {
            // The display hands out copies of its filters.
            ASSERT_EQ(filters.size(), 1u) << entry.recipeId;
            EXPECT_TRUE(std::dynamic_pointer_cast<rt::BlurFilter>(filters.front())) << entry.recipeId;
        } else if (entry.matrix.empty()) {
            EXPECT_TRUE(filters.empty()) << entry.recipeId;
        } else {
            EXPECT_EQ(matrixOf(*jewel->getDisplay()), entry.matrix) << entry.recipeId;
        }
    }
    // Every redraw ran to its end.
    EXPECT_FALSE(logged("failed"));

    // A talisman reward's talisman comes first.
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeTalisman;
    reward->m_TalismanData = talismanOf(5);
    bind(std::string(kHolder) + ".reward", rt::Value(reward));
    // The image's own talisman is common and the reward's is epic, so the tint shows which of the
    // two was used.
    bindTalisman(rt::Value(talismanOf(1)));
    redraw(*image);
    EXPECT_EQ(matrixOf(*jewel->getDisplay()), entries(TalismanJewel::s_ColorEpic));
}

// The clip is visible only for a talisman whose type can be resolved and is not elemental. The
// centred talisman is looked at before the pet's: in the last case an elemental one hides the clip
// although the pet wears a guardian.
TEST_F(TalismanImageTest, TypeSymbolsShowTheirTypeButNotElementalOnes) {
    const auto clip = art::ArtLibrary::create("TalismanSymbolsMC");
    ASSERT_TRUE(clip);
    clip->setName("S");
    auto symbols = game::hud::HudElement::create<game::hud::TalismanSymbols>(clip, nullptr);
    const std::string scope = "S.";
    const auto wearer = monsterOf(1);
    // The pet's talisman is of the guardian kind, so the two pet cases differ only in what is
    // centred.
    wearer->equipTalisman(talismanOf(3));

    struct Case {
        const char* what;
        rt::Value selected;
        rt::Value pet;
        bool isShown;
    };
    const Case cases[] = {
        {"guardian", rt::Value(talismanOf(3)), rt::Value::null(), true},
        {"elemental", rt::Value(talismanOf(1)), rt::Value::null(), false},
        {"no recipe", rt::Value(talismanOf(0)), rt::Value::null(), false},
        {"unknown rarity", rt::Value(talismanOf(kRecipeOfUnknownRarity)), rt::Value::null(), false},
        {"nothing", rt::Value::null(), rt::Value::null(), false},
        {"the pet's", rt::Value::null(), MonsterBinding::of(wearer), true},
        {"centred over the pet's", rt::Value(talismanOf(1)), MonsterBinding::of(wearer), false},
    };
    for (const Case& entry : cases) {
        // Back to the first frame, so that a "guardian" label left by an earlier case cannot
        // satisfy the check.
        clip->gotoAndStop(1);
        bind(scope + "centerSelectItem", entry.selected);
        bind(scope + "pet", entry.pet);
        redraw(*symbols);
        EXPECT_EQ(clip->visible(), entry.isShown) << entry.what;
        // A hidden clip may stand on any frame, so the label matters only when it is shown.
        if (entry.isShown)
            EXPECT_EQ(clip->currentFrameLabel(), "guardian") << entry.what;
    }
    EXPECT_FALSE(logged("failed"));
    // The element was created in the test itself, which therefore also cleans it up.
    symbols->cleanup();
}

// Frames count from 1, so no sockets is frame 1 and three sockets is frame 4. Without a talisman
// the clip goes to frame 1 as well but is hidden, so frame and visibility are checked separately.
TEST_F(TalismanImageTest, TheSocketCountIsTheFrameAfterIt) {
    auto clip = art::ArtLibrary::create("TalismanNumbersMC");
    ASSERT_TRUE(clip);
    clip->setName("N");
    auto numbers = game::hud::HudElement::create<game::hud::TalismanNumbers>(clip, nullptr);
    struct Case {
        rt::Value talisman;
        int frame;
        bool isShown;
    };
    const Case cases[] = {
        {rt::Value(talismanOf(3, 3)), 4, true}, {rt::Value(talismanOf(3, 0)), 1, true},
        {rt::Value(talismanOf(3, 1)), 2, true}, {rt::Value(talismanOf(3)), 1, true},
        {rt::Value::null(), 1, false},
    };
    for (const Case& entry : cases) {
        // No case expects frame 3, so a redraw that left the frame unchanged would be noticed.
        clip->gotoAndStop(3);
        bind("N.centerSelectItem", entry.talisman);
        redraw(*numbers);
        EXPECT_EQ(clip->currentFrame(), entry.frame) << entry.talisman.toString();
        EXPECT_EQ(clip->visible(), entry.isShown) << entry.talisman.toString();
    }
    numbers->cleanup();
}

TEST_F(TalismanImageTest, APetsBadgeShowsOnlyWhileThePetWearsATalisman) {
    const auto badgeArt = art::ArtLibrary::create("PetTalismanSymbolMC");
    ASSERT_TRUE(badgeArt);
    // The instance name is the prefix of the badge's keys, such as "P.pet" below.
    badgeArt->setName("P");
    auto badge = game::hud::HudElement::create<game::hud::PetTalismanSymbol>(badgeArt, nullptr);
    auto* container = badge->getDisplayAsContainer();
    ASSERT_TRUE(container);
    const auto symbols = container->getChildByName("symbols");
    const auto background = container->getChildByName("bg");
    ASSERT_TRUE(symbols);
    ASSERT_TRUE(background);

    const auto pet = monsterOf(2);
    bind("P.pet", MonsterBinding::of(pet));
    redraw(*badge);
    EXPECT_FALSE(symbols->visible());
    EXPECT_FALSE(background->visible());

    // The talisman is put on after the pet was bound. The binding is not renewed, so the redraw
    // has to read the pet's present state.
    pet->equipTalisman(talismanOf(6));
    redraw(*badge);
    EXPECT_TRUE(symbols->visible());
    EXPECT_TRUE(background->visible());
    // The cast to a reference throws if the symbol is no movie clip, which fails the test instead
    // of reading a wrong object.
    EXPECT_EQ(dynamic_cast<rt::MovieClip&>(*symbols).currentFrameLabel(), "guardian");
    // The jewel under the background reads the badge's talisman.
    auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(background.get());
    ASSERT_TRUE(holder);
    const auto jewel = holder->getChildByName("rightJewel");
    ASSERT_TRUE(jewel);
    // Recipe 6 is the legendary one, so the tint proves that the pet's talisman reached the jewel
    // two levels below the badge.
    EXPECT_EQ(matrixOf(*jewel), entries(TalismanJewel::s_ColorLegendary));

    badge->cleanup();
    // The test itself binds nothing under this key; whatever the badge put there for its parts
    // must be gone after the cleanup.
    EXPECT_TRUE(game::hud::HudVariableManager::getHashValue("P.centerSelectItem").isNullish());
}

} // namespace
