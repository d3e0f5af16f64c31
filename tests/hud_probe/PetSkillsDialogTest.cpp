// The pet care dialogs over a scenario's home world (econ_sim's), on the
// bundled art: the evolution skill choice (the option buttons' looks and
// skills, picking and committing with the bestiary's owned bit, the card's
// forced choice), the read-only pet card (texts, talisman slot, redraws), the
// beast information page (stats, skill rows, shapes) and the bestiary's
// filters.

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "econ_sim/EconSim.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/SkillActionVO.h"
#include "engine/defs/Macro.h"
#include "engine/display/NativeDisplay.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/pending/PendingBuildingDialogs.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/pets/AttackShapeIcon.h"
#include "game/hud/pets/BeastInfoDialog.h"
#include "game/hud/pets/BestiaryDialog.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/PetInfoLightDialog.h"
#include "game/hud/pets/PetSkillsDialog.h"
#include "game/hud/pets/PetSkillsInfo.h"
#include "game/hud/pets/SelectFirstPetButton.h"
#include "game/hud/pets/SelectFirstPetDialog.h"
#include "game/hud/buttons/ToggleButtons.h"
#include "engine/util/MathUtils.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/StatsManager.h"
#include "rt/lang/Dictionary.h"
#include "game/player/Player.h"
#include "game/session/TutorialBindings.h"
#include "managers/events/TutorialServices.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/events/MouseEvent.h"
#include "rt/text/TextField.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/app/Globals.h"
#include "rt/platform/NativeStage.h"
#include "rt/events/Event.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/Vector.h"
#include "support/HudTestRuntime.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::HudCreationManager;
using game::hud::PetSkillsInfo;
using game::hud::dialog::PetInfoLightDialog;
using game::hud::dialog::PetSkillsDialog;
using managers::DialogManager;
using PetPtr = std::shared_ptr<engine::Pet>;

// Builds one "place-pet" step of the scenario JSON. The options text goes in as it is, so it must
// already be a JSON array; entry n is the choice for evolution n and "" means undecided. The
// species is fixed at 21, which the bestiary and species lookups below rely on. For example (15,
// 1, ["a", ""]) gives a level 15 pet at stage 1 whose evolution 1 is still open, with enhancement
// 0.
std::string skillsPetStep(int level, int stage, const std::string& options, int enhancement = 0) {
    return R"({"at": 0, "do": "place-pet", "in": "habitat", "monster": 21, "level": )" + std::to_string(level) +
           R"(, "stage": )" + std::to_string(stage) + R"(, "options": )" + options +
           R"(, "enhancement": )" + std::to_string(enhancement) + "}";
}

// Pet 0 at the base form, 1 at evolution 1 undecided, 2 at evolution 1 with b taken, 3 at
// evolution 2 with b taken for 1 and 2 undecided. The base form's own choice is made.
const std::string kSkillPets = skillsPetStep(5, 0, R"(["a"])", 3) + "," + skillsPetStep(15, 1, R"(["a", ""])") +
                               "," + skillsPetStep(15, 1, R"(["a", "b"])") + "," +
                               skillsPetStep(21, 2, R"(["a", "b", ""])");

// The "pet" binding taken away, as a dialog whose creature went.
class UnboundPetSkillsDialog : public PetSkillsDialog {
public:
    using PetSkillsDialog::PetSkillsDialog;
    // Lets a test drop the binding between opening and confirming, so the confirm can be tried on
    // a dialog that already holds a pick but no longer has a creature to write it to.
    void unbindPet() { removeVariable(game::hud::HudVariableManager::kValuePet); }
};

// Each test gets its own home, display and dialog queue. The helpers below work on m_Skills, the
// choice dialog opened last, so a test that gets that dialog another way has to store it there
// before it calls option(), arrow() or confirm().
class PetSkillsDialogTest : public ::testing::Test {
protected:
    // The order matters: the scenario file has to exist before the home reads it, the art is
    // loaded before any dialog is built from it, and the display with its layers stands before the
    // first dialog opens. The temporary stream closes at the end of its statement, so the JSON is
    // complete on disk when EconSimHome reads the path.
    void SetUp() override {
        const auto path = m_Dir.path() / "scenario.json";
        std::ofstream(path) << R"({"player": {"level": 10, "currency": 1000, "currency2": 0, "dust": 0,
            "tutorials": "complete"}, "buildings": [{"name": "habitat", "tile": 306}], "steps": [)"
                            << kSkillPets << "]}";
        art::ArtLibrary::reset();
        // Binary mode keeps the art bytes unchanged on platforms that translate line ends. If the
        // load fails, the ASSERT leaves SetUp here, the test body is skipped and TearDown still
        // runs with m_Home and m_Runtime empty.
        std::ifstream input(vex::test::artFixture("bundled"), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(art::ArtLibrary::load(bytes, "bundled"));
        m_Home = std::make_unique<econsim::EconSimHome>(path.string());
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        game::hud::HudVariableManager::init();
        engine::NativeDisplay::reset();
        DialogManager::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        game::hud::HudServices::installDialogServices();
        // The services installed before are kept so that TearDown can put them back for whatever
        // runs next in the same process.
        m_PreviousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        // The observer holds this fixture's address, so it has to be removed before the fixture
        // goes. Sounds played earlier in SetUp are not recorded.
        managers::SoundManager::setPlayObserver([this](const std::string& sound) { m_Sounds.push_back(sound); });
    }

    // Undoes SetUp roughly backwards. The sound observer goes first, so that nothing played while
    // dialogs are torn down lands in this fixture; dialogs and display go before the runtime, and
    // the runtime before the home whose player and catalogue the dialogs show.
    void TearDown() override {
        managers::SoundManager::setPlayObserver(nullptr);
        m_Skills.reset();
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // A null runtime means SetUp stopped at its ASSERT, before m_PreviousTutorials was filled.
        // Restoring it then would replace the installed services with null.
        if (m_Runtime)
            managers::TutorialServices::install(m_PreviousTutorials);
        game::hud::dialog::PetInfoDialog::reset();
        m_Runtime.reset();
        m_Home.reset();
        art::ArtLibrary::reset();
    }

    // The index follows the order of the steps in kSkillPets, so a new step belongs at the end of
    // that list or the numbers used in the tests shift.
    static PetPtr pet(size_t index) { return game::Player::player()->pets().at(index); }

    // Creates the dialog, keeps it for the helpers and runs one HUD update, so that the first
    // redraw has happened before a test looks at alpha, frames or visibility. It replaces m_Skills
    // without closing the dialog held before; the tests close that one themselves.
    std::shared_ptr<PetSkillsDialog> open(const PetPtr& shown) {
        m_Skills = HudCreationManager::createPetSkillsDialog(shown);
        game::hud::HudManager::update();
        return m_Skills;
    }

    // Returns a plain pointer that keeps nothing alive: use it only while the dialog in m_Skills
    // still holds its children. It is null when the name is missing or belongs to another kind of
    // element. Names are the option letter, "$" and the evolution, as in "b$2".
    PetSkillsInfo* option(const char* name) const {
        return dynamic_cast<PetSkillsInfo*>(m_Skills->getChildElementByName(name).get());
    }
    // Arrows are looked up in the dialog's display tree and not among its HUD elements, and carry
    // the name of their button behind "arrow", as in "arrowb$2" for "b$2".
    std::shared_ptr<rt::DisplayObject> arrow(const char* name) const {
        return m_Skills->getDisplayAsContainer()->getChildByName(name);
    }
    // Needs a button whose display is a MovieClip; the label of its current frame is how the tests
    // read picked ("selected") from not picked ("deselected").
    static std::string frame(const PetSkillsInfo& button) {
        return std::dynamic_pointer_cast<rt::MovieClip>(button.getDisplay())->currentLabel();
    }
    // The display keeps copies: a filter is known by its matrix.
    static bool has(const PetSkillsInfo& button, const std::shared_ptr<rt::ColorMatrixFilter>& filter) {
        // Filters of other kinds fail the cast and are passed over. Since only the numbers are
        // compared, two filters with equal matrices would count as the same one.
        for (const auto& held : button.getDisplay()->filters()) {
            const auto* matrix = dynamic_cast<const rt::ColorMatrixFilter*>(held.get());
            if (matrix && matrix->matrix() == filter->matrix())
                return true;
        }
        return false;
    }
    // The two greys mean different things: this one marks an option that is not the current pick
    // or cannot be picked, while greyed() marks the option that lost to a stored choice.
    static bool desaturated(const PetSkillsInfo& button) { return has(button, ButtonElement::s_DesaturateFilter()); }
    static bool greyed(const PetSkillsInfo& button) { return has(button, PetSkillsInfo::s_TakenOtherFilter()); }
    // Yellow by multiplication: red and green pass and blue is cut, so white (255, 255, 255)
    // becomes (255, 255, 0) while opacity stays as it was.
    static bool tinted(const rt::DisplayObject& shown) {
        const auto& colour = shown.colorTransform();
        return colour.redMultiplier == 1 && colour.greenMultiplier == 1 && colour.blueMultiplier == 0 &&
               colour.alphaMultiplier == 1 && colour.redOffset == 0 && colour.blueOffset == 0;
    }
    // The click lock is shared by the buttons and is cleared first, so that a press right after
    // another is judged on its own. A failing ASSERT leaves only this helper; the calling test
    // goes on.
    static void press(PetSkillsInfo* button) {
        ASSERT_TRUE(button);
        ButtonElement::resetClickLock();
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    }
    // The dialog's close button is its confirm button: pressing it stores the pick and closes the
    // dialog, or queues an explanation when there is nothing to choose.
    void confirm() const {
        ASSERT_TRUE(m_Skills->closeButton());
        ButtonElement::resetClickLock();
        ASSERT_EQ(m_Skills->closeButton()->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    }
    // Gives the first queued dialog that is a T or derives from it, or null when there is none, so
    // it serves for both presence and absence checks.
    template <typename T> static std::shared_ptr<T> queuedOf() {
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        return nullptr;
    }
    // Names in queue order. Comparing the whole list checks how many dialogs wait as well as
    // which, so an extra dialog makes the test fail.
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        for (const auto& dialog : DialogManager::queueSnapshot())
            names.push_back(dialog->dialogClassName());
        return names;
    }
    static std::string msg(const char* tag) { return managers::LocalizationManager::msg(tag); }

    // Members are destroyed in reverse order, so the directory with the scenario file outlives the
    // home that was built from it.
    vex::test::TempDir m_Dir;
    std::unique_ptr<econsim::EconSimHome> m_Home;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::shared_ptr<PetSkillsDialog> m_Skills;
    // Fills from SetUp on and is not cleared between dialogs, so a test comparing the whole list
    // must do so before it opens anything else that sounds.
    std::vector<std::string> m_Sounds;
};

// The species' option skills of evolution 1, a (9) and b (16), changed in place for a case and restored.
struct SkillEdit {
    // This is the catalogue's own object and not a copy, so an edit shows in every dialog that
    // reads the skill while the edit is alive.
    std::shared_ptr<engine::vo::MonsterSkillVO> skill;
    bool group;
    std::shared_ptr<rt::Vector<int32_t>> groupSkills;
    std::shared_ptr<rt::VectorObject> actions;
    // Keeps the pointers to the two lists, not their contents. A case must therefore assign a new
    // list; pushing into the existing one would survive the restore.
    explicit SkillEdit(int32_t id) : skill(managers::MonsterManager::getSkill(id)) {
        group = skill->m_Group;
        groupSkills = skill->m_GroupSkills;
        actions = skill->m_Actions;
    }
    // Restoring in the destructor also covers a case that an ASSERT leaves early, so the changed
    // skill does not leak into later cases or tests.
    ~SkillEdit() {
        skill->m_Group = group;
        skill->m_GroupSkills = groupSkills;
        skill->m_Actions = actions;
    }
};

// The actions carry a shape and nothing else. Their order counts, because the icon follows the
// first one: {-1, 3} has to show no shape although a 3 comes second.
std::shared_ptr<rt::VectorObject> actionsOfShape(std::vector<int32_t> shapes) {
    auto list = rt::VectorObject::create();
    for (int32_t shape : shapes) {
        auto action = std::make_shared<engine::vo::SkillActionVO>();
        action->m_ShapeId = shape;
        list->push(rt::Value(std::static_pointer_cast<rt::Object>(action)));
    }
    return list;
}

// Walks through what a button fixes when it is made (its skill) and what it derives from the pet
// at a redraw (alpha, filters, visibility). The catalogue is edited in place for the odd cases, so
// each edit comes before open() and is undone before the next case.
TEST_F(PetSkillsDialogTest, OptionButtonsTakeTheirSkillOnceAndTheirLookFromThePet) {
    // Not reached: faded, only the choice's desaturation (no pick there), never the grey of a taken other.
    open(pet(1));
    ASSERT_TRUE(option("b$2"));
    EXPECT_DOUBLE_EQ(option("b$2")->getDisplay()->alpha(), 0.3);
    EXPECT_FALSE(greyed(*option("b$2")));
    // In species 21, options a and b of evolution 1 lead to skills 9 and 16; the later cases edit
    // skill 9 because "a$1" shows it.
    EXPECT_EQ(option("a$1")->skill(), managers::MonsterManager::getSkill(9));
    EXPECT_EQ(option("b$1")->skill(), managers::MonsterManager::getSkill(16));
    EXPECT_EQ(option("b$1")->evolutionStage(), 1);
    EXPECT_EQ(option("b$1")->skillOption(), "b");
    m_Skills->close();

    // "b" taken for 1: "a$1" alone is grey, with the grey of the alpha row.
    open(pet(2));
    EXPECT_TRUE(greyed(*option("a$1")));
    // One filter in all, and the line above proves it is the grey one, so the grey takes the place
    // of the desaturation and is not stacked on it.
    EXPECT_EQ(option("a$1")->getDisplay()->filters().size(), 1u);
    EXPECT_FALSE(greyed(*option("b$1")));
    const auto& matrix = PetSkillsInfo::s_TakenOtherFilter()->matrix();
    // Four rows of five: each output channel is a weighted sum of red, green, blue and alpha plus
    // an offset. Pure red 255 gives about 84 in all three colours. The last row adds the colours
    // to alpha too, so a pixel of colour (100, 100, 100) and alpha 100 comes out with alpha 199,
    // not 100.
    EXPECT_EQ(std::vector<double>(matrix.begin(), matrix.end()),
              (std::vector<double>{0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 0, 0, 0.33,
                                   0.33, 0.33, 1, 0}));
    m_Skills->close();

    // The shape of the skill's first action: none for a group skill, a shape of -1 and no
    // action at all (the catalogue is read as it comes).
    struct ShapeCase {
        // Printed with a failed check, since all the cases share the same lines below.
        const char* what;
        bool group;
        std::shared_ptr<rt::VectorObject> actions;
        // The shape expected on the button, where 0 stands for "none expected" and selects the
        // branch that wants a null value and a hidden icon.
        int32_t index;
    };
    // The lists are chosen to tell causes apart. The group case has a valid shape 3, so only its
    // group flag can hide the icon; {-1, 3} and {3, 1} each hold a second shape that would show up
    // if a later action were read.
    const std::vector<ShapeCase> shapes = {{"group", true, actionsOfShape({3}), 0},
                                           {"shape -1", false, actionsOfShape({-1, 3}), 0},
                                           {"no action", false, rt::VectorObject::create(), 0},
                                           {"no action list", false, nullptr, 0},
                                           {"shape 3", false, actionsOfShape({3, 1}), 3}};
    for (const ShapeCase& shape : shapes) {
        // Made anew for each case, so every case starts from the catalogue's real skill and ends
        // by restoring it.
        SkillEdit edit(9);
        edit.skill->m_Group = shape.group;
        edit.skill->m_GroupSkills = shape.group ? rt::Vector<int32_t>::create({1}) : nullptr;
        edit.skill->m_Actions = shape.actions;
        open(pet(1));
        auto* button = option("a$1");
        ASSERT_TRUE(button) << shape.what;
        auto icon = button->getChildElement<game::hud::AttackShapeIcon>();
        ASSERT_TRUE(icon) << shape.what;
        // The button publishes the shape as a value and the icon draws from it, so both are
        // checked: null with a hidden icon, or 3 with the label "s3".
        const rt::Value index = button->getValue(game::hud::HudVariableManager::kValueIndex);
        if (shape.index == 0) {
            EXPECT_TRUE(index.isNullish()) << shape.what;
            EXPECT_FALSE(icon->getDisplay()->visible()) << shape.what;
        } else {
            EXPECT_EQ(index.toInt32(), shape.index) << shape.what;
            EXPECT_TRUE(icon->getDisplay()->visible()) << shape.what;
            EXPECT_EQ(icon->label(), "s3") << shape.what;
        }
        // A missing shape hides only the small icon: the override value stays true and the button
        // itself stays visible in all five cases.
        EXPECT_TRUE(button->getValue(game::hud::HudVariableManager::kValueOverride).toBoolean()) << shape.what;
        EXPECT_TRUE(button->getDisplay()->visible()) << shape.what;
        m_Skills->close();
    }

    // An empty option list reads skill 0; a skill the catalogue lacks hides the button at the redraw.
    {
        // The evolution data is shared, so the real list is put back directly after opening. The
        // button still shows skill 0 afterwards, which proves that it looked its skill up once, on
        // creation, and not again from the list.
        const auto evolution = pet(1)->getEvolution(1);
        const auto ids = evolution->m_OptionASkillIds;
        evolution->m_OptionASkillIds = rt::Vector<int32_t>::create({});
        open(pet(1));
        evolution->m_OptionASkillIds = ids;
        EXPECT_EQ(option("a$1")->skill(), managers::MonsterManager::getSkill(0));
        // Whether the catalogue has a skill 0 is left to the data: the button must be visible
        // exactly when it does.
        EXPECT_EQ(option("a$1")->getDisplay()->visible(), managers::MonsterManager::getSkill(0) != nullptr);
        m_Skills->close();
    }

    // A name not of the form letter "$" number shows no skill and is hidden at its first redraw.
    for (const char* name : {"x", "a$1$2"}) {
        // "x" has no "$" and "a$1$2" has one too many, so neither splits into exactly a letter and
        // a number.
        auto display = art::ArtLibrary::create("PetSkillsButtonMC");
        ASSERT_TRUE(display);
        display->setName(name);
        // A button outside any dialog has no dialog to take "pet" from, so the binding is put into
        // the shared hash. It stays until after the update, so the first redraw runs with a pet
        // present, and is then removed so that later dialogs do not find it.
        game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValuePet,
                                                 game::hud::MonsterBinding::of(pet(1)));
        auto loose = game::hud::HudElement::create<PetSkillsInfo>(display, nullptr);
        game::hud::HudManager::update();
        game::hud::HudVariableManager::removeHashValue(game::hud::HudVariableManager::kValuePet);
        EXPECT_FALSE(loose->skill()) << name;
        EXPECT_FALSE(display->visible()) << name;
        // No dialog owns this button, so the test has to clean it up itself.
        loose->cleanup();
    }

    // The frames go the other way from the calls.
    open(pet(1));
    auto* button = option("b$1");
    // deselect() is the call that yields the look the other tests read as picked. Anyone changing
    // the names or the frames must change the callers with them, or picked and unpicked buttons
    // swap looks.
    button->select();
    EXPECT_EQ(frame(*button), "deselected");
    EXPECT_TRUE(desaturated(*button));
    button->deselect();
    EXPECT_EQ(frame(*button), "selected");
    EXPECT_FALSE(desaturated(*button));
}

// Follows one dialog through its possible states: nothing reached, one open evolution, a second
// open evolution behind a fixed first, and a lost binding. Pets 1 and 3 are changed along the way,
// so the order of the cases matters and the option of pet 1 is reset to "" between them.
TEST_F(PetSkillsDialogTest, TheChoiceTakesClicksOnlyWhereAnEvolutionIsReachedAndUndecided) {
    // The base form: nothing to pick; the confirm explains and the dialog stays.
    open(pet(0));
    EXPECT_EQ(m_Skills->m_DialogFlag, 0u);
    for (const char* name : {"a$1", "b$1", "a$2", "b$2"}) {
        EXPECT_TRUE(desaturated(*option(name))) << name;
        EXPECT_DOUBLE_EQ(option(name)->getDisplay()->alpha(), 0.3) << name;
        EXPECT_FALSE(option(name)->getClickFunction()) << name;
    }
    for (const char* name : {"arrowa$1", "arrowb$1", "arrowa$2", "arrowb$2"})
        EXPECT_FALSE(arrow(name)->visible()) << name;
    confirm();
    auto info = queuedOf<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(info);
    // The title and the text come from keys with different numbers, 33 and 63; that is the pair
    // the dialog uses.
    EXPECT_EQ(info->infoTitle(), msg("infodialog_33_title"));
    EXPECT_EQ(info->infoText(), msg("infodialog_63_info"));
    // If a lookup fell back to the key itself, the comparisons above would still match; this line
    // shows that a real text was found.
    EXPECT_NE(info->infoTitle(), "infodialog_33_title") << "an English text, not the key";
    EXPECT_FALSE(m_Skills->isClosed());
    info->close();
    m_Skills->close();

    // Evolution 1 undecided, 2 not reached: "a$1" picked, the arrows of 1 yellow, row 2 faded.
    int32_t changes = 0;
    const auto counted = [&changes](gpu2d::events::Event&) { ++changes; };
    // The listener writes to a local of this test, so it is removed again below before that local
    // goes out of scope.
    const auto listener = pet(1)->events().addEventListener(engine::Pet::PET_SKILLS_CHANGED, counted);
    open(pet(1));
    // The reached evolution opens with "a" picked in advance, while the unreached one has no pick
    // at all, which is why its selectedOption is null.
    EXPECT_EQ(m_Skills->selectedOption(1).get(), option("a$1"));
    EXPECT_FALSE(m_Skills->selectedOption(2));
    EXPECT_EQ(frame(*option("a$1")), "selected");
    EXPECT_FALSE(desaturated(*option("a$1")));
    EXPECT_TRUE(desaturated(*option("b$1")));
    EXPECT_TRUE(tinted(*arrow("arrowa$1")));
    EXPECT_TRUE(tinted(*arrow("arrowb$1")));
    EXPECT_TRUE(arrow("arrowa$1")->visible());
    EXPECT_DOUBLE_EQ(option("a$2")->getDisplay()->alpha(), 0.3);
    EXPECT_FALSE(arrow("arrowa$2")->visible());
    EXPECT_FALSE(arrow("arrowb$2")->visible());
    EXPECT_FALSE(option("a$2")->getClickFunction());
    // Confirmed without a click: the pick made in advance is what gets stored.
    confirm();
    EXPECT_TRUE(m_Skills->isClosed());
    EXPECT_EQ(pet(1)->getEvolutionSkillOption(1), "a");
    EXPECT_EQ(changes, 1);

    // Another time, "b$1" clicked before the confirm; a second click on it keeps it.
    pet(1)->setEvolutionSkillOption(1, "");
    changes = 0;
    open(pet(1));
    press(option("b$1"));
    // Options act as a choice of one and not as switches, so pressing the picked one again must
    // not leave the row empty.
    press(option("b$1"));
    EXPECT_EQ(m_Skills->selectedOption(1).get(), option("b$1"));
    EXPECT_EQ(frame(*option("b$1")), "selected");
    EXPECT_EQ(frame(*option("a$1")), "deselected");
    EXPECT_TRUE(desaturated(*option("a$1")));
    // A redraw picks "a" again while nothing is stored.
    m_Skills->updateDisplay();
    // updateDisplay() asks for the redraw and the HUD update carries it out. The pick lives in the
    // dialog until the confirm, so it falls back to "a" here and "b$1" has to be pressed again
    // before confirming.
    game::hud::HudManager::update();
    EXPECT_EQ(m_Skills->selectedOption(1).get(), option("a$1"));
    press(option("b$1"));
    confirm();
    EXPECT_EQ(pet(1)->getEvolutionSkillOption(1), "b");
    EXPECT_EQ(changes, 1) << "one stored change, one event";
    pet(1)->events().removeEventListener(engine::Pet::PET_SKILLS_CHANGED, listener);

    // Evolution 2 reached with "b" taken for 1: row 1 fixed, only row 2 reacts, the confirm writes 2 alone.
    open(pet(3));
    EXPECT_DOUBLE_EQ(option("a$1")->getDisplay()->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(option("b$1")->getDisplay()->alpha(), 0.3);
    EXPECT_EQ(frame(*option("b$1")), "selected");
    EXPECT_FALSE(arrow("arrowa$1")->visible());
    EXPECT_TRUE(arrow("arrowb$1")->visible());
    EXPECT_FALSE(m_Skills->selectedOption(1));
    EXPECT_FALSE(option("a$1")->getClickFunction());
    EXPECT_FALSE(option("b$1")->getClickFunction());
    EXPECT_FALSE(option("b$1")->m_ScaleWithClick);
    EXPECT_TRUE(option("b$2")->getClickFunction());
    press(option("b$2"));
    confirm();
    // Evolution 1 keeps the value from the scenario; the confirm touched only the row it had a
    // pick for.
    EXPECT_EQ(pet(3)->getEvolutionSkillOption(1), "b");
    EXPECT_EQ(pet(3)->getEvolutionSkillOption(2), "b");

    // "pet" bound to nothing: the confirm does nothing at all.
    pet(1)->setEvolutionSkillOption(1, "");
    // Created directly instead of through HudCreationManager, which would build the plain class
    // without unbindPet().
    auto unbound = game::hud::HudElement::create<UnboundPetSkillsDialog>(pet(1));
    game::hud::HudManager::update();
    // A pick is really there, so the confirm that follows can do nothing only because the binding
    // is gone.
    ASSERT_TRUE(unbound->selectedOption(1));
    unbound->unbindPet();
    rt::MouseEvent click(rt::MouseEvent::kClick);
    // Called with a made-up click instead of through the button, so the handler itself is what
    // gets tested.
    unbound->confirmEvoSkillOption(click);
    EXPECT_FALSE(unbound->isClosed());
    EXPECT_EQ(pet(1)->getEvolutionSkillOption(1), "");
    // Tells this path from the base form's, which stays open as well but queues an explanation.
    EXPECT_FALSE(queuedOf<game::hud::dialog::InfoDialog>());
    unbound->close();
}

// Counts the two player events around a confirm. Pets 1 and 2 are of the same species and stage,
// so the first confirm makes the form owned for both and the second has nothing left to record.
TEST_F(PetSkillsDialogTest, TheConfirmRecordsTheFormAsOwnedOnceInTheBestiary) {
    const auto& player = game::Player::player();
    int32_t progress = 0;
    int32_t evolved = 0;
    // Both listeners count into locals of this test, so they have to be removed before it ends.
    const auto onProgress = player->addEventListener(game::Player::kEventAddedJournalOwnedProgress,
                                                     [&progress](gpu2d::events::Event&) { ++progress; });
    const auto onEvolved = player->addEventListener(game::Player::kEventEvolveBeast,
                                                    [&evolved](gpu2d::events::Event&) { ++evolved; });
    // The placements recorded their forms: the bestiary starts empty here.
    player->resetMonsterEncounterData();
    ASSERT_FALSE(player->hasOwnedMonsterByIdAndEvolution(21, 1));
    open(pet(1));
    confirm();
    EXPECT_TRUE(player->hasOwnedMonsterByIdAndEvolution(21, 1));
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(evolved, 1);

    // Owned already: untouched, nothing sent.
    pet(2)->setEvolutionSkillOption(1, "");
    open(pet(2));
    confirm();
    EXPECT_TRUE(m_Skills->isClosed());
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(evolved, 1);
    player->removeEventListener(game::Player::kEventAddedJournalOwnedProgress, onProgress);
    player->removeEventListener(game::Player::kEventEvolveBeast, onEvolved);
}

TEST_F(PetSkillsDialogTest, ThePetCardWaitsForTheChoice) {
    // The request for the card returns the choice dialog instead while a choice is owed, and only
    // that dialog is queued. Confirming it opens the card without a second request.
    auto first = HudCreationManager::petInfoDialog(game::hud::dialog::PetInfoDialog::kPetInfoTypeNormal, pet(1),
                                                   nullptr, 0);
    EXPECT_EQ(queued(), std::vector<std::string>{"PetSkillsDialog"});
    m_Skills = std::dynamic_pointer_cast<PetSkillsDialog>(first);
    ASSERT_TRUE(m_Skills);
    game::hud::HudManager::update();
    confirm();
    EXPECT_EQ(queued(), std::vector<std::string>{"PetInfoDialog"});
    EXPECT_EQ(pet(1)->getEvolutionSkillOption(1), "a");
}

TEST_F(PetSkillsDialogTest, APendingChoiceCanBeLeftWithTheBackKeyAndABaseFormOwesNone) {
    // A new pet of every bundled species opens its card at once.
    DialogManager::reset();
    // Pet 0 is at its base form with that form's entry already filled, so no choice stands in
    // front of the card.
    HudCreationManager::petInfoDialog(game::hud::dialog::PetInfoDialog::kPetInfoTypeNormal, pet(0), nullptr, 0);
    EXPECT_EQ(queued(), std::vector<std::string>{"PetInfoDialog"});
    DialogManager::reset();

    // The back key leaves the choice: nothing stored, neither it nor the card comes back.
    auto first = HudCreationManager::petInfoDialog(game::hud::dialog::PetInfoDialog::kPetInfoTypeNormal, pet(1),
                                                   nullptr, 0);
    m_Skills = std::dynamic_pointer_cast<PetSkillsDialog>(first);
    ASSERT_TRUE(m_Skills);
    game::hud::HudManager::update();
    // The back key goes to the active dialog, so the choice must be the active one or the next
    // call would test something else. The cast makes both sides pointers to the same base type.
    ASSERT_EQ(DialogManager::getActive(), static_cast<managers::ManagedDialog*>(m_Skills.get()));
    DialogManager::onAndroidBackButton();
    EXPECT_TRUE(m_Skills->isClosed());
    // wasLeft() separates leaving from confirming, since isClosed() is true after both. Here the
    // card must not follow, so the queue is empty.
    EXPECT_TRUE(m_Skills->wasLeft());
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(pet(1)->getEvolutionSkillOption(1), "");
    EXPECT_TRUE(pet(1)->hasUndeterminedEvolutionSkillOption(-1)) << "asked again next time";

    // Next time the choice is made.
    m_Skills = std::dynamic_pointer_cast<PetSkillsDialog>(
        HudCreationManager::petInfoDialog(game::hud::dialog::PetInfoDialog::kPetInfoTypeNormal, pet(1), nullptr, 0));
    ASSERT_TRUE(m_Skills);
    game::hud::HudManager::update();
    press(option("b$1"));
    confirm();
    EXPECT_EQ(pet(1)->getEvolutionSkillOption(1), "b");
    EXPECT_EQ(queued(), std::vector<std::string>{"PetInfoDialog"});
}

// Opens the card for several creatures in turn: the player's own, one with a changed tuning, and a
// stranger's that is not in the player's list. The shared tuning and species data are put back
// right after the use that needs them.
TEST_F(PetSkillsDialogTest, TheLightCardShowsAnyCreatureReadOnly) {
    // Hides the fixture's open() within this test and, unlike it, leaves m_Skills alone.
    const auto open = [](const std::shared_ptr<engine::Monster>& monster) {
        auto card = HudCreationManager::petInfoLightDialog(monster);
        game::hud::HudManager::update();
        return card;
    };
    const auto text = [](const PetInfoLightDialog& card, const char* name) {
        auto found = std::dynamic_pointer_cast<game::hud::HudText>(card.getChildElementByName(name));
        return found ? found->getText() : std::string("<none>");
    };
    // A child that is missing from the art counts as hidden too.
    const auto shown = [](const PetInfoLightDialog& card, const char* name) {
        const auto child = card.getDisplayAsContainer()->getChildByName(name);
        return child && child->visible();
    };

    // The crystal line, on a tuning with 7 at echelon 0, then the bundled 10.
    constexpr int32_t kCrystalMaximumMacro = 178;
    // The adjustment multiplies the present value, so 10 becomes 7. Pet 0 has enhancement 3, and 3
    // of 7 is 42.86 percent, shown as "42%": the fraction is cut off, not rounded.
    game::Macro::adjustMultiplier(kCrystalMaximumMacro, 0.7);
    ASSERT_EQ(pet(0)->getCrystalEnhancementMax(), 7);
    auto card = open(pet(0));
    // Multiplying by the inverse brings the maximum back to 10, where the same pet reads 3 of 10,
    // "30%". Without it every later card would use the changed tuning.
    game::Macro::adjustMultiplier(kCrystalMaximumMacro, 1 / 0.7);
    EXPECT_EQ(card->m_DialogFlag, 38u);
    EXPECT_EQ(text(*card, "crystalizationLevel"), "42%");
    EXPECT_TRUE(shown(*card, "crystalClip"));
    EXPECT_EQ(m_Sounds, std::vector<std::string>{"info_flame"}) << "the element sound at the opening";
    card->close();
    ASSERT_EQ(pet(0)->getCrystalEnhancementMax(), 10);
    card = open(pet(0));
    EXPECT_EQ(text(*card, "crystalizationLevel"), "30%");
    card->close();
    card = open(pet(1));
    // Enhancement 0 leaves the text empty instead of showing "0%", and the crystal is hidden with
    // it.
    EXPECT_EQ(text(*card, "crystalizationLevel"), "");
    EXPECT_FALSE(shown(*card, "crystalClip"));
    EXPECT_EQ(shown(*card, "attackShape"), pet(1)->getAttackShapeFromSkills() != nullptr);
    // No talisman: empty texts, no backdrop, no slot.
    EXPECT_EQ(text(*card, "info$talismanSkillTitle"), "");
    EXPECT_EQ(text(*card, "info$talismanSkillInfo"), "");
    EXPECT_FALSE(shown(*card, "talismanInfoBg"));
    EXPECT_FALSE(shown(*card, "talismanInfo"));
    EXPECT_EQ(text(*card, "info$skillOneTitle"), (*pet(1)->getSkills())[0]->name());

    // The level rising redraws the card once.
    const auto before = card->redrawCount();
    pet(1)->incLevel();
    game::hud::HudManager::update();
    EXPECT_EQ(card->redrawCount(), before + 1);
    card->close();

    // Another player's creature of one skill, wearing a talisman.
    const auto species = managers::MonsterManager::getTagByID(21);
    // Creating the monster reads the species' skill list, so the list is cut to one entry for that
    // moment only and put back before the ASSERT could leave the test. The check after it proves
    // that the monster kept the single skill.
    const auto skills = species->m_Skills;
    species->m_Skills = rt::Vector<int32_t>::create({skills->items()[0]});
    auto stranger = std::make_shared<engine::Monster>(species, 4, rt::Value::null());
    species->m_Skills = skills;
    ASSERT_TRUE(stranger->getSkills() && stranger->getSkills()->size() == 1);
    std::shared_ptr<engine::TalismanRecipeTag> recipe;
    // Takes the first recipe whose skill exists in the catalogue, because the talisman's name and
    // description are compared below and need that skill.
    for (const auto& candidate : managers::TalismanManager::getAllRecipes())
        if (candidate && managers::MonsterManager::getSkill(candidate->m_SkillId) && !recipe)
            recipe = candidate;
    ASSERT_TRUE(recipe);
    auto talisman = std::make_shared<game::tracked::TalismanDataVO>();
    talisman->setRecipeId(recipe->id);
    stranger->equipTalisman(talisman);
    card = open(stranger);
    // The empty second row shows a fixed message as its title and no description.
    EXPECT_EQ(text(*card, "info$skillTwoTitle"), msg("no_pet_skill"));
    EXPECT_EQ(text(*card, "info$skillTwoInfo"), "");
    EXPECT_EQ(card->talismanSkillTitle(), talisman->getSkill()->name());
    EXPECT_EQ(card->talismanSkillInfo(), talisman->getSkill()->description());
    EXPECT_TRUE(shown(*card, "talismanInfoBg"));
    auto slot = std::dynamic_pointer_cast<ButtonElement>(card->getChildElementByName("talismanInfo"));
    ASSERT_TRUE(slot);
    // The slot carries the creature's own talisman object, and the dialog opened by pressing it
    // shows that same object.
    EXPECT_EQ(slot->getValue(game::hud::HudVariableManager::kValueTalisman).asObject(), talisman);
    ASSERT_EQ(slot->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    auto info = queuedOf<game::hud::dialog::TalismanInfoDialog>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->targetTalisman(), talisman);
    // Read-only to the end: the talisman's own dialog offers no action button here and must not
    // lead on to further dialogs.
    EXPECT_FALSE(info->showsButton());
    EXPECT_TRUE(info->stopsRecursion());
}

// Opens the page for a species of three forms and for one of two, then for damaged data. skillAt()
// takes the row, counted from 1, and the place within it, counted from 0; the rows hold different
// things depending on how many forms there are.
TEST_F(PetSkillsDialogTest, TheBeastPageShowsAFormsStatsAndItsSkillRows) {
    using game::hud::dialog::BeastInfoDialog;
    const auto open = [](int32_t species, int32_t stage) {
        auto page = HudCreationManager::beastInfoDialog(managers::MonsterManager::getTagByID(species), stage);
        game::hud::HudManager::update();
        return page;
    };
    const auto iconShown = [](const BeastInfoDialog& page, const char* name) {
        const auto icon = page.getDisplayAsContainer()->getChildByName(name);
        return icon && icon->visible();
    };
    const auto skill = [](int32_t id) { return managers::MonsterManager::getSkill(id); };

    // Three forms at stage 2: the stats at level 21 (form 1 ends at 20).
    auto page = open(21, 2);
    EXPECT_EQ(page->m_DialogFlag, 36u);
    EXPECT_EQ(page->statLevel(), 21);
    // The stats are floating point results, so they are compared within a tiny tolerance and not
    // for exact equality.
    EXPECT_NEAR(page->beastAttack(), 82.8, 1e-9);
    EXPECT_NEAR(page->beastDefense(), 96.6, 1e-9);
    EXPECT_NEAR(page->beastSpeed(), 18, 1e-9);
    EXPECT_NEAR(page->beastHealth(), 60, 1e-9);
    EXPECT_EQ(page->skillAt(1, 0), skill(1)) << "the innate skill";
    EXPECT_EQ(page->skillAt(1, 1), skill(16));
    EXPECT_EQ(page->skillAt(2, 0), skill(9));
    EXPECT_EQ(page->skillAt(2, 1), skill(16));
    EXPECT_EQ(page->secondSkillSecondEvoName(), skill(16)->m_Name);
    EXPECT_EQ(m_Sounds, std::vector<std::string>{"info_flame"});
    // Closing tells the native stage first, once.
    int32_t finished = 0;
    bool openWhenTold = false;
    // Reads page by reference at the moment of the event, so it has to be removed before page is
    // given the next dialog.
    const rt::EventListener listener = [&](rt::Event&) {
        ++finished;
        // True only if the event goes out while the page still counts as open, which fixes the
        // order inside close().
        openWhenTold = !page->isClosed();
    };
    ASSERT_TRUE(game::Globals::nativeStage);
    game::Globals::nativeStage->addEventListener(BeastInfoDialog::kFinishedViewingEvent, listener);
    page->close();
    // The second call must be harmless: the event count stays at 1.
    page->close();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(openWhenTold);
    game::Globals::nativeStage->removeEventListener(BeastInfoDialog::kFinishedViewingEvent, listener);

    // Two forms: the fixed labels, no second skill in row 1, the single evolution's options in row 2.
    const auto two = managers::MonsterManager::getTagByID(201);
    // The layout under test depends on the number of forms, so the data is checked first.
    ASSERT_TRUE(two && two->m_Evos && two->m_Evos->length() == 2);
    page = open(201, 1);
    // Captures page by reference and so follows it to the page open at the time of the call. These
    // labels are plain text fields of the art, not HUD texts.
    const auto label = [&page](const char* name) {
        auto text = std::dynamic_pointer_cast<rt::TextField>(page->getDisplayAsContainer()->getChildByName(name));
        return text ? text->text() : std::string("<none>");
    };
    EXPECT_EQ(label("firstEvo"), "Base Skill");
    EXPECT_EQ(label("secondEvo"), "Evolution One Skills");
    EXPECT_FALSE(page->skillAt(1, 1));
    EXPECT_EQ(page->secondSkillFirstEvoName(), "");
    EXPECT_EQ(page->secondSkillFirstEvoDesc(), "");
    EXPECT_FALSE(iconShown(*page, "skillAttackShapeSkillTwoEvoOne"));
    EXPECT_EQ(page->skillAt(2, 0), skill(9));
    EXPECT_EQ(page->skillAt(2, 1), skill(16));
    page->close();

    // The base form: level 1 and its own name with the rarity.
    page = open(21, 0);
    EXPECT_EQ(page->statLevel(), 1);
    const auto species = managers::MonsterManager::getTagByID(21);
    const auto base = species->m_Evos->items()[0].as<engine::vo::MonsterEvoVO>();
    EXPECT_EQ(page->petAndRarity(), base->m_Name + " [" + species->rarity()->m_Name + "]");
    page->close();

    // A first action of shape -1: the icon hidden, the description still shown; a skill without
    // actions, an empty option list and a stage outside the forms show no shape and read nothing past the end.
    {
        // Skill 9 is what the first place of row 2 shows, so editing it affects the icon
        // "skillAttackShapeSkillOneEvoTwo". The page is opened again after each edit.
        SkillEdit edit(9);
        edit.skill->m_Actions = actionsOfShape({-1});
        page = open(21, 2);
        EXPECT_EQ(page->firstSkillSecondEvoDesc(), skill(9)->m_Description);
        EXPECT_FALSE(iconShown(*page, "skillAttackShapeSkillOneEvoTwo"));
        page->close();
        edit.skill->m_Actions = rt::VectorObject::create();
        page = open(21, 2);
        EXPECT_EQ(page->firstSkillSecondEvoDesc(), skill(9)->m_Description);
        EXPECT_FALSE(iconShown(*page, "skillAttackShapeSkillOneEvoTwo"));
        page->close();
    }
    const auto form2 = species->m_Evos->items()[2].as<engine::vo::MonsterEvoVO>();
    const auto ids = form2->m_OptionASkillIds;
    // Empties option a of the last form, then asks for stage 7 of a species whose last form is 2.
    // The page settles on 2 and finds no skill for that option, which has to give empty texts and
    // no icon.
    form2->m_OptionASkillIds = rt::Vector<int32_t>::create({});
    page = open(21, 7);
    EXPECT_EQ(page->evoLevel(), 2) << "clamped into the forms";
    EXPECT_FALSE(page->skillAt(2, 0));
    EXPECT_EQ(page->firstSkillSecondEvoName(), "");
    EXPECT_EQ(page->firstSkillSecondEvoDesc(), "");
    EXPECT_FALSE(iconShown(*page, "skillAttackShapeSkillOneEvoTwo"));
    form2->m_OptionASkillIds = ids;
    page->close();
}

// The two rows of buttons behave differently: elements are a choice of one, rarities are
// independent switches gathered in a bit mask. The steps build on each other, so their order is
// part of the expectation.
TEST_F(PetSkillsDialogTest, TheBestiaryFiltersByElementAndRarity) {
    using game::hud::dialog::BestiaryDialog;
    auto bestiary = HudCreationManager::bestiaryDialog();
    game::hud::HudManager::update();
    EXPECT_EQ(bestiary->m_DialogFlag, 128u);
    // Writes a row as one character per button: "1" for a coloured one, "0" for one that is not
    // and "-" for a missing one. m_ButtonSelected runs the other way, so true gives "0". "100000"
    // thus means that only the first button is coloured.
    const auto colours = [&bestiary](bool elements) {
        std::string text;
        for (int32_t position = 0; position < BestiaryDialog::kElementCount; ++position) {
            const auto& button = elements ? bestiary->elementButton(position) : bestiary->rarityButton(position);
            text += !button ? '-' : button->m_ButtonSelected ? '0' : '1';
        }
        return text;
    };
    const auto tap = [](const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        ButtonElement::resetClickLock();
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    };
    EXPECT_EQ(bestiary->selectedBeastElement(), 0);
    // An empty mask is the opening state, with no rarity button lit.
    EXPECT_EQ(bestiary->selectedBeastsMask(), 0u);
    EXPECT_EQ(colours(true), "100000");
    EXPECT_EQ(colours(false), "000000");
    ASSERT_TRUE(bestiary->beastList());
    struct Step {
        std::shared_ptr<ButtonElement> button;
        int32_t element;
        uint32_t mask;
        const char* elements;
        const char* rarities;
    };
    // Rarity at position n toggles bit n: position 2 gives 4, adding position 4 gives 4 + 16 = 20,
    // and pressing 2 again leaves 16. Changing the element keeps the mask, and pressing the
    // current element again changes nothing.
    const std::vector<Step> steps = {{bestiary->rarityButton(2), 0, 4, "100000", "001000"},
                                     {bestiary->rarityButton(4), 0, 20, "100000", "001010"},
                                     {bestiary->rarityButton(2), 0, 16, "100000", "000010"},
                                     {bestiary->elementButton(1), 1, 16, "010000", "000010"},
                                     {bestiary->elementButton(1), 1, 16, "010000", "000010"}};
    for (const Step& step : steps) {
        tap(step.button);
        game::hud::HudManager::update();
        EXPECT_EQ(bestiary->selectedBeastElement(), step.element);
        EXPECT_EQ(bestiary->selectedBeastsMask(), step.mask);
        // The filter is also published as dialog values, which must agree with the accessors after
        // every tap.
        EXPECT_EQ(bestiary->getValue(game::hud::HudVariableManager::kValueMonsterElement).toInt32(), step.element);
        EXPECT_EQ(bestiary->getValue(game::hud::HudVariableManager::kValueRarityMask).toInt32(),
                  static_cast<int32_t>(step.mask));
        EXPECT_EQ(colours(true), step.elements);
        EXPECT_EQ(colours(false), step.rarities);
    }
    bestiary->close();

    // Art without the buttons: each is left out with an error line, and nothing dereferences it.
    art::ArtLibrary::reset();
    auto bare = HudCreationManager::bestiaryDialog();
    game::hud::HudManager::update();
    EXPECT_FALSE(bare->elementButton(0));
    // The call names an element whose button does not exist, so the selection has to stay at 0.
    bare->toggleElement(1);
    EXPECT_EQ(bare->selectedBeastElement(), 0);
    bare->close();
}

// A seeded stand-in for the general random source (a small linear congruential one).
class StarterRandom {
public:
    // The same seed gives the same sequence, so the counts drawn from it below are repeatable and
    // cannot fail by chance.
    explicit StarterRandom(uint64_t seed) : m_State(seed) {}
    double next() {
        // Relies on unsigned arithmetic wrapping at 2^64, which is well defined in C++.
        m_State = m_State * 6364136223846793005ull + 1442695040888963407ull;
        // Dropping 11 bits leaves 53, as many as a double holds exactly. Divided by 2^53 the
        // result lies from 0 up to but not including 1; the largest is (2^53 - 1) / 2^53.
        return static_cast<double>(m_State >> 11) / static_cast<double>(1ull << 53);
    }

private:
    uint64_t m_State;
};

// Checks the random preselection on bare dialogs first, then follows one queued dialog from its
// layout through a change of mind to the confirm, and ends with a species missing. The random
// source and the catalogue are shared, so both are put back.
TEST_F(PetSkillsDialogTest, TheStarterChoicePreselectsOneKindAndTheConfirmMakesIt) {
    using game::hud::dialog::SelectFirstPetDialog;
    auto random = std::make_shared<StarterRandom>(7);
    // The lambda shares ownership of the generator, so it stays valid for as long as the source is
    // installed.
    const auto previousRandom = engine::MathUtils::setRandomSource([random] { return random->next(); });

    // Each kind about as often as the others.
    std::map<int32_t, int32_t> picks;
    // These dialogs are only constructed, not queued: the preselection already happens in the
    // constructor. 1200 openings over six kinds average 200 each, and the bounds allow 40 either
    // way.
    for (int32_t opening = 0; opening < 1200; ++opening) {
        const auto made = std::make_shared<SelectFirstPetDialog>();
        ++picks[made->storedAnswer()->id];
    }
    ASSERT_EQ(picks.size(), 6u);
    for (const auto& [id, count] : picks) {
        EXPECT_GE(count, 160) << id;
        EXPECT_LE(count, 240) << id;
    }

    auto starter = HudCreationManager::selectFirstPetDialog();
    game::hud::HudManager::update();
    EXPECT_EQ(HudCreationManager::selectFirstPetDialog(), starter) << "one choice at a time";
    EXPECT_EQ(queued().size(), 1u);
    EXPECT_EQ(starter->m_DialogFlag, 66u);
    // Kept in the order of the dialog's children, which the position checks below use as the order
    // from left to right. The list also keeps the icons alive after the dialog has closed.
    std::vector<std::shared_ptr<game::hud::ToggleOnOffButton>> icons;
    for (const auto& child : starter->children())
        if (auto icon = std::dynamic_pointer_cast<game::hud::SelectFirstPetButton>(child))
            icons.push_back(icon);
    ASSERT_EQ(icons.size(), 6u);
    int32_t iconsInArt = 0;
    auto* art = starter->getDisplayAsContainer();
    for (int32_t index = 0; index < art->numChildren(); ++index)
        iconsInArt += art->getChildAt(index)->qualifiedClassName() == "SelectFirstPetIconMC" ? 1 : 0;
    EXPECT_EQ(iconsInArt, 6) << "no placeholder left";
    // The row steps by the width of a new icon, unscaled.
    const double iconWidth = art::ArtLibrary::create("SelectFirstPetIconMC")->width();
    for (size_t index = 0; index < icons.size(); ++index) {
        const auto& display = icons[index]->getDisplay();
        EXPECT_DOUBLE_EQ(display->x(),
                         starter->offsetX() + static_cast<double>(index) * (starter->spacingX() + iconWidth));
        EXPECT_DOUBLE_EQ(display->y(), starter->offsetY());
        EXPECT_DOUBLE_EQ(display->scaleX(), 1);
    }
    const auto onCount = [&icons] {
        int32_t on = 0;
        for (const auto& icon : icons)
            on += icon->m_ToggledTo ? 1 : 0;
        return on;
    };
    // Exactly one icon is on at any time. The check returns after each press, since switching one
    // on has to switch the former one off.
    EXPECT_EQ(onCount(), 1);
    EXPECT_EQ(starter->selectedPetButton()->getValue(game::hud::HudVariableManager::kValueMonsterTag).asObject(),
              starter->storedAnswer());
    // A tap outside closes nothing.
    m_Runtime->tap(2, 2);
    EXPECT_FALSE(starter->isClosed());

    const auto press = [](const std::shared_ptr<game::hud::ToggleOnOffButton>& button) {
        ButtonElement::resetClickLock();
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    };
    const auto kept = starter->storedAnswer();
    press(starter->selectedPetButton());
    EXPECT_EQ(starter->storedAnswer(), kept) << "the icon that is on stays on";
    EXPECT_EQ(onCount(), 1);
    // Picks an icon that is surely not the selected one: the last if the first is selected,
    // otherwise the first.
    const auto other = icons[0] == starter->selectedPetButton() ? icons[5] : icons[0];
    press(other);
    game::hud::HudManager::update();
    EXPECT_EQ(starter->selectedPetButton(), other);
    EXPECT_TRUE(other->m_ToggledTo);
    EXPECT_EQ(onCount(), 1);
    const auto chosen = starter->storedAnswer();
    EXPECT_EQ(other->getValue(game::hud::HudVariableManager::kValueMonsterTag).asObject(), chosen);
    EXPECT_EQ(starter->selectedPet(), chosen->getHudFilenameFullBody(0, 0));
    EXPECT_EQ(starter->selectedPetEvoOne(), chosen->getHudFilenameFullBody(1, 0));
    EXPECT_EQ(starter->selectedPetEvoTwo(), chosen->getHudFilenameFullBody(2, 0));
    EXPECT_EQ(starter->selectedPetName(), chosen->name);
    EXPECT_EQ(starter->selectedPetDescription(), chosen->description);
    // Collects the matrices of the colour filters on a child. Comparing with a list of one matrix
    // also shows that no second colour filter lies on the picture.
    const auto filtersOf = [&starter](const char* name) {
        std::vector<std::vector<double>> matrices;
        for (const auto& filter : starter->getChildElementByName(name)->getDisplay()->filters())
            if (const auto* matrix = dynamic_cast<const rt::ColorMatrixFilter*>(filter.get()))
                matrices.emplace_back(matrix->matrix().begin(), matrix->matrix().end());
        return matrices;
    };
    EXPECT_EQ(filtersOf("info$selectedPetEvoOne"),
              std::vector<std::vector<double>>{SelectFirstPetDialog::s_DesaturateMatrixTwo()});
    EXPECT_EQ(filtersOf("info$selectedPetEvoTwo"), std::vector<std::vector<double>>{SelectFirstPetDialog::s_DarkenMatrix()});
    // Index 18 is row 3, column 3 (3 * 5 + 3), the factor from alpha to alpha; at 1, the darkening
    // does not scale opacity down.
    EXPECT_EQ(SelectFirstPetDialog::s_DarkenMatrix()[18], 1);

    // The confirm: one level-1 pet of the kind, housed, in party 0's last slot, the intro viewed, one statistic.
    std::vector<std::string> statistics;
    // Turns each event into one line of its name and the picked id, with "-" when there are no
    // parameters. It writes to a local, so it is removed directly after the press.
    managers::StatsManager::setEventObserver([&statistics](std::string_view name, const rt::ObjectPtr& params) {
        statistics.push_back(std::string(name) + " " + (params ? params->get("monsterId").toString() : "-"));
    });
    const auto& player = game::Player::player();
    const auto before = player->pets().size();
    ButtonElement::resetClickLock();
    auto confirmButton = std::dynamic_pointer_cast<ButtonElement>(starter->getChildElementByName(""));
    // Finds the button by the class of its art instead of by name, replacing whatever the lookup
    // above gave. If no child turns out to be a usable button, the ASSERT stops the test before
    // the press.
    for (const auto& child : starter->children())
        if (child->getDisplay()->qualifiedClassName() == "ConfirmButtonMC")
            confirmButton = std::dynamic_pointer_cast<ButtonElement>(child);
    ASSERT_TRUE(confirmButton);
    ASSERT_EQ(confirmButton->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    managers::StatsManager::setEventObserver(nullptr);
    ASSERT_EQ(player->pets().size(), before + 1);
    const auto made = player->pets().back();
    EXPECT_EQ(made->id(), chosen->id);
    EXPECT_EQ(made->level(), 1);
    EXPECT_TRUE(managers::BuildingManager::getPetHome(made));
    // A slot of 0 or more means that the pet was found in party 0.
    EXPECT_GE(player->getPartySlotFromPet(made->getIndex(), 0), 0);
    EXPECT_TRUE(managers::TutorialManager::isTutorialDialogViewed(managers::TutorialManager::kDialogIntro));
    EXPECT_EQ(statistics, std::vector<std::string>{"starterBeastPicked " + std::to_string(chosen->id)});
    EXPECT_TRUE(starter->isClosed());
    // Closing has to clean up the created icons and take their art off the display as well.
    for (const auto& icon : icons) {
        EXPECT_TRUE(icon->isCleanedUp());
        EXPECT_FALSE(icon->getDisplay()->parent());
    }

    // A kind the catalogue lacks gets no icon and is never preselected.
    const auto missing = managers::MonsterManager::getTagByID(534);
    // Taken out of the catalogue's own table, so the pointer kept above is needed to put the
    // species back.
    ASSERT_TRUE(managers::MonsterManager::tagHash()->remove(rt::Value(534)));
    // If the sixth kind could still be drawn, 60 openings would all miss it with a chance of
    // (5/6)^60, about 2 in 100000.
    for (int32_t opening = 0; opening < 60; ++opening)
        EXPECT_NE(std::make_shared<SelectFirstPetDialog>()->storedAnswer()->id, 534);
    auto five = HudCreationManager::selectFirstPetDialog();
    game::hud::HudManager::update();
    int32_t fiveIcons = 0;
    for (const auto& child : five->children())
        fiveIcons += std::dynamic_pointer_cast<game::hud::SelectFirstPetButton>(child) ? 1 : 0;
    // Put back before the checks that follow, so the catalogue is whole again even when they fail.
    managers::MonsterManager::tagHash()->insert(rt::Value(534), rt::Value(std::static_pointer_cast<rt::Object>(missing)));
    EXPECT_EQ(fiveIcons, 5);
    five->close();
    engine::MathUtils::setRandomSource(previousRandom);
}

} // namespace
