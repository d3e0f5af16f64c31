// A pet card's share: the 18 values the server is sent (a pet of two, one or
// no skills, with and without crystal enhancement) and the reply read only
// where it holds its three links.

#ifdef VEX_HAVE_STANDIN

#include "game/game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "game/hud/dialog/pending/PendingSocialDialogs.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/PetShare.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

namespace vex::test {
namespace {

class PetShareTest : public EconomyDialogsFixture {};

TEST_F(PetShareTest, TheCardsValuesFollowTheServicesOrderWithMissingSkillsEmpty) {
    const auto tag = managers::MonsterManager::getTagById(21);
    ASSERT_TRUE(tag && tag->m_Skills && tag->m_Skills->length() == 2);
    const auto stored = tag->m_Skills;
    struct Case {
        const char* name;
        size_t skills;
        int32_t enhancement;
        int32_t percent;
    };
    for (const Case& c : {Case{"two skills", 2, 0, 0}, Case{"one skill", 1, 3, 30}, Case{"no skills", 0, 10, 100}}) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> ids(stored->items().begin(), stored->items().begin() + c.skills);
        tag->m_Skills = rt::Vector<int32_t>::create(ids);
        auto pet = m_Player->newPetById(21, 5, rt::Value::null(), "", rt::Value::null());
        ASSERT_TRUE(pet);
        if (c.enhancement)
            pet->incCrystalEnhancement(c.enhancement);
        const std::vector<rt::Value> values = game::hud::petShareParameters(*pet, "Ada");
        ASSERT_EQ(values.size(), 18u);
        // Texts and whole numbers where the service wants them.
        for (size_t index = 0; index < values.size(); ++index) {
            const bool number = index == 2 || (index >= 5 && index <= 12);
            EXPECT_EQ(values[index].isNumber(), number) << index;
            EXPECT_EQ(values[index].isString(), !number) << index;
        }
        EXPECT_EQ(values[0], rt::Value("Ada"));
        EXPECT_EQ(values[1], rt::Value(pet->petName()));
        EXPECT_EQ(values[2].toInt32(), pet->getIndex());
        EXPECT_EQ(values[3].toString().rfind("http", 0), 0u) << values[3].toString();
        EXPECT_EQ(values[6].toInt32(), c.percent);
        EXPECT_EQ(values[7].toInt32(), 5);
        EXPECT_EQ(values[8].toNumber(), std::trunc(pet->power()));
        const auto& skills = pet->getSkills();
        ASSERT_EQ(skills ? skills->size() : 0u, c.skills);
        for (size_t slot = 0; slot < 2; ++slot) {
            const bool present = slot < c.skills;
            EXPECT_EQ(values[13 + 2 * slot], rt::Value(present ? (*skills)[slot]->name() : std::string()));
            EXPECT_EQ(values[14 + 2 * slot], rt::Value(present ? (*skills)[slot]->description() : std::string()));
        }
        EXPECT_EQ(values[17], rt::Value(pet->getRarityName()));
    }
    tag->m_Skills = stored;
}

TEST_F(PetShareTest, OnlyAReplyOfThreeLinkTextsOpensTheLinksAndTheWaitEndsEitherWay) {
    const auto entry = [](std::vector<rt::Value> values) {
        auto array = rt::Array::create();
        array->push(rt::Value(rt::Object::create()));
        for (auto& value : values)
            array->push(std::move(value));
        return array;
    };
    struct Case {
        const char* name;
        rt::ArrayPtr reply;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"the three links", entry({rt::Value("c"), rt::Value("p"), rt::Value("i")}), true},
        {"the server made none", entry({rt::Value("Failed to get url"), rt::Value(""), rt::Value("")}), false},
        {"two entries", entry({rt::Value("c")}), false},
        {"a link not a text", entry({rt::Value(5), rt::Value("p"), rt::Value("i")}), false},
        {"no reply", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogManager::reset();
        HudManager::startLoading(game::hud::dialog::PetInfoDialog::kShareLoadingKey, true);
        game::hud::dialog::PetInfoDialog::showBeastLink(c.reply);
        HudManager::update();
        EXPECT_EQ(HudManager::loadingSummary(), "");
        const auto dialogs = DialogManager::queueSnapshot();
        const bool opened = std::any_of(dialogs.begin(), dialogs.end(), [](const auto& dialog) {
            return std::dynamic_pointer_cast<game::hud::dialog::PetShareCompleteDialog>(dialog) != nullptr;
        });
        EXPECT_EQ(opened, c.opens);
    }
}

} // namespace
} // namespace vex::test

#endif
