// Player titles over a data table that takes the data file's AMF 3 round
// trip, and their decoration of a chat line through a recording view.

#include "managers/CampaignFakes.h"
#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/ui/PlayerTitleManager.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/geom/ColorTransform.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using managers::PlayerTitleManager;
using managers::vo::PlayerTitle;

// Both lists go in as red, green, blue, alpha, so {10, 0, 0, 0} sets m_Red to 10. A shorter list
// leaves the remaining fields at the class's own defaults; a list may hold at most four numbers,
// since each one indexes a four-entry pointer array.
std::shared_ptr<PlayerTitle> playerTitleTestTitle(int32_t id, int32_t index, std::vector<double> offsets = {},
                                                  std::vector<double> multipliers = {}) {
    auto title = std::make_shared<PlayerTitle>();
    title->m_Id = id;
    title->m_Index = index;
    title->m_Loc = "title_" + std::to_string(id);
    title->m_TextColor = 0xFF8800;
    double* offsetFields[] = {&title->m_Red, &title->m_Green, &title->m_Blue, &title->m_Alpha};
    double* multiplierFields[] = {&title->m_RedMult, &title->m_GreenMult, &title->m_BlueMult,
                                  &title->m_AlphaMult};
    for (size_t i = 0; i < offsets.size(); ++i)
        *offsetFields[i] = offsets[i];
    for (size_t i = 0; i < multipliers.size(); ++i)
        *multiplierFields[i] = multipliers[i];
    return title;
}

} // namespace

// Holds the process-wide state a title test touches: the current Defs and the installed
// CampaignView. Both are put back in TearDown so that the next test does not inherit them.
class PlayerTitleManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        // The titles travel as typed AMF objects, which are matched to their class by alias, so
        // the aliases have to be registered before load() runs.
        managers::RegisterClassAliases::registerClassAliases();
        m_View = std::make_shared<vex::test::FakeCampaignView>();
        // install() hands back the view that was there before; it is kept for TearDown to put
        // back.
        m_PreviousView = managers::CampaignView::install(m_View);
    }
    void TearDown() override {
        managers::CampaignView::install(m_PreviousView);
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    // Puts the titles, in the given order, into a typed vector under the manager's key. The table
    // has to be loaded before init(), which reads it. What the manager returns afterwards has been
    // through the round trip, so tests compare ids and not pointers.
    void load(const std::vector<std::shared_ptr<PlayerTitle>>& titles) {
        auto vector = rt::VectorObject::create(PlayerTitle::kAlias);
        for (const auto& title : titles)
            vector->items().push_back(rt::Value(title));
        auto table = rt::Object::create();
        table->set(PlayerTitleManager::kDataKey, rt::Value(vector));
        loadDataTable(table);
        PlayerTitleManager::init();
    }

    std::shared_ptr<vex::test::FakeCampaignView> m_View;
    std::shared_ptr<managers::CampaignView> m_PreviousView;
};

TEST(PlayerTitle, OnlyANonZeroOffsetMakesATransform) {
    struct Case {
        const char* what;
        std::vector<double> offsets;
        std::vector<double> multipliers;
        bool hasTransform;
    };
    const Case cases[] = {
        {"nothing set", {}, {}, false},
        {"zero offsets, other multipliers", {0, 0, 0, 0}, {0.5, 2, 1, 1}, false},
        {"NaN counts as zero", {rt::num::kNaN, 0, rt::num::kNaN, 0}, {1, 1, 1, 1}, false},
        {"one offset", {0, 0, 0, 10}, {1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        // The helper leaves the info fields alone, so no background setting in the table may make
        // an info transform appear.
        const auto title = playerTitleTestTitle(1, 1, c.offsets, c.multipliers);
        EXPECT_EQ(title->getBackgroundColor().has_value(), c.hasTransform) << c.what;
        EXPECT_FALSE(title->getInfoColor().has_value()) << c.what;
    }
    // Once an offset is set, the multipliers come along too: the green multiplier 0.5 appears in
    // the same transform as the red offset 40.
    const auto tinted = playerTitleTestTitle(1, 1, {40, 20, 0, 0}, {1, 0.5, 1, 1});
    const auto transform = tinted->getBackgroundColor();
    ASSERT_TRUE(transform.has_value());
    EXPECT_EQ(transform->redOffset, 40);
    EXPECT_EQ(transform->greenMultiplier, 0.5);
    tinted->m_InfoBlue = 3;
    EXPECT_TRUE(tinted->getInfoColor().has_value());
}

TEST_F(PlayerTitleManagerTest, TitlesAreFoundByIndexAndTheLaterOneWins) {
    // Ids 1 and 3 share index 5. The look-up gives id 3, yet the full list still counts three
    // titles, so the earlier one is hidden from the look-up and not dropped.
    load({playerTitleTestTitle(1, 5), playerTitleTestTitle(2, 7), playerTitleTestTitle(3, 5)});
    EXPECT_TRUE(PlayerTitleManager::inited());
    EXPECT_EQ(PlayerTitleManager::getPlayerTitle(5)->m_Id, 3);
    EXPECT_EQ(PlayerTitleManager::getPlayerTitle(7)->getTitle(),
              managers::LocalizationManager::msg("title_2"));
    EXPECT_FALSE(PlayerTitleManager::isValidTitleIndex(6));
    EXPECT_EQ(PlayerTitleManager::getPlayerTitles().size(), 3u);
}

TEST_F(PlayerTitleManagerTest, DecoratingAChatLineAndUndoingItRestoresTheMessage) {
    load({playerTitleTestTitle(1, 5, {10, 0, 0, 0}, {1, 1, 1, 1}), playerTitleTestTitle(2, 6)});
    const auto line = vex::test::FakeCampaignView::makeHandle("line");
    // The content starts at y 30 and the title is 12 high, so decorating moves it to 42 and
    // undoing brings it back to 30.
    m_View->m_ChildY["chatMessage$content"] = 30;
    m_View->m_ChildHeight["title"] = 12;

    // No title has index 99, so the call must end before it touches the view.
    PlayerTitleManager::setTitleColors(line, 99);
    EXPECT_TRUE(m_View->m_Calls.empty());

    const std::string title = PlayerTitleManager::getPlayerTitle(5)->getTitle();
    PlayerTitleManager::setTitleColors(line, 5);
    PlayerTitleManager::removeTitleColors(line, rt::ColorTransform());
    // The whole call list is compared, so order counts as well: the message moves before the title
    // is filled in, and the title is shown last.
    EXPECT_EQ(
        m_View->m_Calls,
        (std::vector<std::string>{
            "setChildY chatMessage$content 42", "setChildText title " + title,
            "setChildColor title " + std::to_string(0xFF8800),
            "setBackgroundColorTransform " + rt::ColorTransform(1, 1, 1, 1, 10, 0, 0, 0).toString(),
            "setChildVisible title 1", "setChildY chatMessage$content 30",
            "setBackgroundColorTransform " + rt::ColorTransform().toString(), "setChildVisible title 0"}));

    // A title without a transform leaves the background alone; undoing an
    // undecorated line still moves the message up.
    m_View->m_Calls.clear();
    // Index 6 needs one call fewer than index 5: position, text, colour and visibility, but no
    // background transform.
    PlayerTitleManager::setTitleColors(line, 6);
    EXPECT_EQ(m_View->m_Calls.size(), 4u);
    PlayerTitleManager::removeTitleColors(line, rt::ColorTransform());
    PlayerTitleManager::removeTitleColors(line, rt::ColorTransform());
    // The content goes from 30 to 42 when decorated, back to 30 at the first undo and to 18 at the
    // second, because each undo subtracts the title's height of 12 without checking.
    EXPECT_EQ(m_View->m_ChildY["chatMessage$content"], 18);
}
