// The pet card over a scenario's home world (econ_sim's), on the bundled art:
// what a redraw shows for each training state, the skill and crystal texts,
// stepping through the habitat pets (a pet gone since the card opened is
// skipped), the talisman slot by the forge's state, renaming, more
// information, training and its refusals, and the listeners the card leaves
// on others when it goes.

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/PetServerServices.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/display/NativeDisplay.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/pets/BeastInfoDialog.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/dialog/pending/PendingBuildingDialogs.h"
#include "game/hud/dialog/pending/PendingPetCareDialogs.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/PetSkillsDialog.h"
#include "game/player/Player.h"
#include "game/session/TutorialBindings.h"
#include "managers/events/TutorialServices.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"
#include "rt/lang/Object.h"
#include "rt/text/TextField.h"
#include "support/HudTestRuntime.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include "game/hud/store/InsufficientFundsDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::HudCreationManager;
using game::hud::dialog::PetInfoDialog;
using managers::DialogManager;
using PetPtr = std::shared_ptr<engine::Pet>;

// Keeps each name the pets ask the server to filter, answered by the test.
class RecordingPetServer : public engine::PetServerServices {
public:
    // Stores the service name, callback and parameters at the same index of three vectors and
    // returns without answering. A rename therefore stays pending until the test calls answerLast,
    // which lets a test look at the card between request and reply.
    void queueTransaction(std::string_view serviceName, Reply onReply, const std::vector<rt::Value>& params) override {
        m_Services.emplace_back(serviceName);
        m_Replies.push_back(std::move(onReply));
        m_Params.push_back(params);
    }
    // Nothing is sent on a flush; a queued request waits for answerLast.
    void flushTransactions() override {}
    // The server accepts the name as it was sent.
    void answerLast() {
        // The reply is an array with an empty object at index 0 and the result at index 1. The
        // name is taken from the first parameter of the newest request, so at least one request
        // must have been queued. The request stays in the vectors afterwards, and a second call
        // would answer the same one again.
        auto result = rt::Object::create();
        result->set("success", rt::Value(true));
        result->set("name", m_Params.back().at(0));
        auto entry = rt::Array::create();
        entry->push(rt::Value(rt::Object::create()));
        entry->push(rt::Value(result));
        m_Replies.back()(entry);
    }
    // These three grow together: index i in each of them describes the same request.
    std::vector<std::string> m_Services;
    std::vector<Reply> m_Replies;
    std::vector<std::vector<rt::Value>> m_Params;
};

// The habitat of the card scenario with the pets of the test's choosing.
std::string petCardScenario(const std::string& pets, int currency = 1000) {
    // The pets text goes between the brackets of the steps array as it stands, so several steps
    // must already be joined with commas and carry none at the end.
    return R"({"player": {"level": 10, "currency": )" + std::to_string(currency) +
           R"(, "currency2": 0, "dust": 0, "tutorials": "complete"},
        "buildings": [{"name": "habitat", "tile": 306}], "steps": [)" + pets + "]}";
}

// Builds one step object. The extra fields follow a comma only when there are some, so an empty
// string still gives valid JSON. For example, petStep(21, 3, "") ends in "monster": 21, "level":
// 3}.
std::string petStep(int monster, int level, const std::string& more = R"("options": ["a", "a", "a"])") {
    return R"({"at": 0, "do": "place-pet", "in": "habitat", "monster": )" + std::to_string(monster) +
           R"(, "level": )" + std::to_string(level) + (more.empty() ? "" : ", " + more) + "}";
}

// The order here is the order pet(index) relies on: pet(0) is 21 at level 3, pet(1) is 484 at
// level 9 and pet(2) is 239 at level 25, its maximum. Tests that append steps get theirs from
// pet(3) on.
const std::string kThreePets = petStep(21, 3, R"("options": ["a", ""])") + "," +
                               petStep(484, 9, R"("options": ["a", ""])") + "," +
                               petStep(239, 25, R"("stage": 2, "options": ["a", "a", "a"])");

class PetInfoDialogTest : public ::testing::Test {
protected:
    // Builds the whole world in order: the scenario file, the art, the home, the HUD runtime, the
    // display and its layers, then the services. Each test calls it first, because the helpers
    // below read the player and the card that only exist afterwards.
    void start(const std::string& scenario) {
        const auto path = m_Dir.path() / "scenario.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the home reads it from the same path.
        std::ofstream(path) << scenario;
        art::ArtLibrary::reset();
        std::ifstream input(vex::test::artFixture("bundled"), std::ios::binary);
        // Stream buffer iterators copy every byte; formatted reading would skip those that look
        // like whitespace and spoil the art data.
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
        // Installing returns the services that were there before. They are kept so that TearDown
        // can put them back for whatever test runs next in this process.
        m_PreviousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        m_Server = std::make_shared<RecordingPetServer>();
        m_PreviousServer = engine::PetServerServices::install(m_Server);
        // The observer captures the fixture itself, so it must not outlive it; TearDown removes it
        // before anything else.
        managers::SoundManager::setPlayObserver([this](const std::string& sound) { m_Sounds.push_back(sound); });
    }

    void TearDown() override {
        // Cleared first, so that a sound played while the rest is taken down, or by a later test,
        // doesn't write into this fixture's list.
        managers::SoundManager::setPlayObserver(nullptr);
        // The fixture's reference to the card goes before the managers and the display are reset.
        m_Card.reset();
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // When the art fails to load, start returns before the services are installed. The two
        // guards then keep TearDown from installing an empty pointer over services this test did
        // not replace.
        if (m_Server)
            engine::PetServerServices::install(m_PreviousServer);
        if (m_Runtime)
            managers::TutorialServices::install(m_PreviousTutorials);
        PetInfoDialog::reset();
        // The runtime goes before the home, the reverse of the order in which start made them.
        m_Runtime.reset();
        m_Home.reset();
        art::ArtLibrary::reset();
    }

    // Looks the pet up in the player's list on each call, and at() throws for an index past the
    // end. A test that removes a pet keeps its own pointer to it instead of asking again by index.
    static PetPtr pet(size_t index) { return game::Player::player()->pets().at(index); }

    // Opens the card of the pet and runs its first redraw.
    std::shared_ptr<PetInfoDialog> open(const PetPtr& shown, int32_t type = PetInfoDialog::kPetInfoTypeNormal) {
        // The creator hands back a general type, so the card is cast down; another kind of dialog
        // would give null. The update runs the queued redraw, without which the texts and button
        // states would not be filled in yet. Setting m_Card points the lookup helpers below at the
        // newest card.
        auto card = std::dynamic_pointer_cast<PetInfoDialog>(HudCreationManager::petInfoDialog(type, shown, nullptr, 0));
        game::hud::HudManager::update();
        m_Card = card;
        return card;
    }

    // Finds a button by the symbol its artwork comes from, taking the first child that matches.
    // The result is null when there is no such child or when it isn't a button. The pointer is
    // borrowed from the card and must not be kept once the card lets go of its children.
    ButtonElement* button(std::string_view symbol) const {
        for (const auto& child : m_Card->children())
            if (child->getDisplay()->qualifiedClassName() == symbol)
                return dynamic_cast<ButtonElement*>(child.get());
        return nullptr;
    }
    // For elements that are told apart by instance name, such as the arrows and the talisman slot.
    // A missing element gives null, since casting a null pointer yields null.
    ButtonElement* named(std::string_view name) const {
        return dynamic_cast<ButtonElement*>(m_Card->getChildElementByName(name).get());
    }
    // hidden, on (enabled) or off.
    std::string state(std::string_view symbol) const {
        // A button that is absent and one that is present but invisible both read as hidden,
        // because the player sees the same thing.
        const auto* found = button(symbol);
        if (!found || !found->getDisplay()->visible())
            return "hidden";
        return found->m_ButtonEnabled ? "on" : "off";
    }
    // Asks the display container and not the card's elements, so it also covers plain artwork such
    // as the XP bar. A missing child counts as not shown.
    bool shown(const char* name) const {
        const auto child = m_Card->getDisplayAsContainer()->getChildByName(name);
        return child && child->visible();
    }
    // The marker for a missing text differs from the empty string, so a test that expects an empty
    // text fails if the element isn't there at all.
    std::string text(std::string_view name) const {
        auto found = std::dynamic_pointer_cast<game::hud::HudText>(m_Card->getChildElementByName(name));
        return found ? found->getText() : "<none>";
    }
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        for (const auto& dialog : DialogManager::queueSnapshot())
            names.push_back(dialog->dialogClassName());
        return names;
    }
    // Returns the first queued dialog that is a T or derives from it, or null. Because the first
    // one wins, a test closes a dialog before it looks for a second one of the same type.
    template <typename T> static std::shared_ptr<T> queuedOf() {
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        return nullptr;
    }
    // Expected texts come from the localization table by tag, so the tests don't depend on the
    // wording.
    static std::string msg(const char* tag) { return managers::LocalizationManager::msg(tag); }
    // Presses the real button, which must be present and accept the press. Where the button would
    // be hidden, or its handler is the thing under test, the tests call onTrainClick directly.
    void tapTrain() {
        auto* train = button("TrainBeastButtonMC");
        ASSERT_TRUE(train);
        ASSERT_EQ(train->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    }

    // Declared first and so destroyed last among the members: the scenario file's directory
    // outlasts the home that was built from it.
    vex::test::TempDir m_Dir;
    std::unique_ptr<econsim::EconSimHome> m_Home;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::shared_ptr<RecordingPetServer> m_Server;
    std::shared_ptr<engine::PetServerServices> m_PreviousServer;
    std::shared_ptr<PetInfoDialog> m_Card;
    // Sounds pile up from start onwards; a test clears the list before the step whose sounds it
    // wants to check alone.
    std::vector<std::string> m_Sounds;
};

TEST_F(PetInfoDialogTest, TheRedrawShowsWhatThePetMayDo) {
    // Three pets for three outcomes: 239 is at its maximum level, 21 stands at level 10 with
    // enough XP that it must evolve, and 484 at level 5 can be trained.
    start(petCardScenario(petStep(239, 25, R"("stage": 2, "options": ["a", "a", "a"])") + "," +
                          petStep(21, 10, R"("options": ["a", ""], "xp": 4)") + "," +
                          petStep(484, 5, R"("options": ["a", ""])")));
    auto card = open(pet(0));
    EXPECT_EQ(state("TrainBeastButtonMC"), "hidden");
    EXPECT_EQ(state("LevelToMaxButtonMC"), "hidden");
    EXPECT_EQ(text("warningText"), msg("petinfo_max_level"));
    // 4 is the full bar, the value a pet at its maximum level keeps.
    EXPECT_EQ(card->trainAnimationProgress(), 4);
    EXPECT_FALSE(card->getEvolveMode());
    card->close();

    // Must evolve: the bar and the train button go, the evolve button and the runes come, the
    // evolution tutorial shows once while the card is active and is marked viewed.
    ASSERT_TRUE(pet(1)->mustEvolve());
    auto evolving = open(pet(1));
    EXPECT_TRUE(evolving->getEvolveMode());
    EXPECT_FALSE(shown("PetLevelXpBar"));
    EXPECT_EQ(state("TrainBeastButtonMC"), "hidden");
    EXPECT_EQ(text("warningText"), "");
    EXPECT_EQ(state("EvolveBeastButtonMC"), "on");
    EXPECT_TRUE(shown("PetEvoItemRequirements"));
    // A reference to the live record, so each count below includes calls made after this line.
    auto& calls = m_Runtime->hudServices().m_Calls;
    const auto count = [&calls](const std::string& line) { return std::count(calls.begin(), calls.end(), line); };
    // The creator's, then the active card's (the recording services show nothing over it).
    EXPECT_EQ(count("showTutorialDialog 462"), 2);
    EXPECT_EQ(count("setTutorialDialogViewed 462"), 1);
    // Forces a second redraw of the same card. The counts must stay at 2 and 1, which shows that
    // the viewed mark is respected.
    evolving->updateDisplay();
    game::hud::HudManager::update();
    EXPECT_EQ(count("showTutorialDialog 462"), 2) << "viewed: not again";
    EXPECT_EQ(count("setTutorialDialogViewed 462"), 1);
    evolving->close();

    // The jobs, each on the pet that can train: the warning names breeding and fusion only.
    struct JobCase {
        const char* name;
        // A pointer to the member setter lets one loop switch each job on and off again.
        void (engine::Pet::*set)(bool);
        std::string warning;
    };
    const std::vector<JobCase> jobs = {{"breeding", &engine::Pet::setInBreeding, msg("petinfo_in_breeding")},
                                       {"fusion", &engine::Pet::setInFusion, msg("petinfo_in_fusion")},
                                       {"cryo", &engine::Pet::setInCryo, ""},
                                       {"incubation", &engine::Pet::setInIncubation, ""}};
    const auto free = pet(2);
    // canTrain returns a code and not a yes or no: 0 means nothing stands in the way of training.
    ASSERT_EQ(free->canTrain(), 0);
    for (const JobCase& job : jobs) {
        ((*free).*job.set)(true);
        // Each job gets a new card, and its flag is cleared after the checks, so no job carries
        // over into the next round or into the card of the free pet below.
        auto busy = open(free);
        EXPECT_EQ(state("TrainBeastButtonMC"), "hidden") << job.name;
        EXPECT_EQ(state("LevelToMaxButtonMC"), "hidden") << job.name;
        EXPECT_EQ(text("warningText"), job.warning) << job.name;
        busy->close();
        ((*free).*job.set)(false);
    }
    // The same pet with no job: it shows that the jobs hid the buttons above and not something
    // else about the pet.
    auto ready = open(free);
    EXPECT_EQ(state("TrainBeastButtonMC"), "on");
    EXPECT_EQ(state("LevelToMaxButtonMC"), "on");
    EXPECT_EQ(state("EvolveBeastButtonMC"), "hidden");
    EXPECT_TRUE(shown("PetLevelXpBar"));
    EXPECT_FALSE(shown("PetEvoItemRequirements"));
    ready->close();

    // Before the training tutorial: the train button is greyed and does nothing.
    game::Player::player()->setTutorialIndex(0);
    // The scenario starts with the tutorials complete. The index is put back before the card is
    // opened, so its first redraw already sees the early state.
    open(free);
    EXPECT_EQ(state("TrainBeastButtonMC"), "off");
    // Besides looking disabled, the button has no handler attached.
    EXPECT_FALSE(button("TrainBeastButtonMC")->getClickFunction());
    EXPECT_EQ(state("ShareButtonMC"), "hidden") << "sharing waits for its tutorial too";
}

TEST_F(PetInfoDialogTest, SkillAndCrystalTexts) {
    start(petCardScenario(petStep(21, 3, R"("options": ["a", ""], "enhancement": 3)") + "," +
                          petStep(484, 3, R"("options": ["a", ""])")));
    ASSERT_EQ(pet(0)->getCrystalEnhancementMax(), 10) << "the bundled tuning at echelon 0";
    auto card = open(pet(0));
    // An enhancement of 3 out of the maximum of 10 asserted above gives 3 / 10, shown as 30%.
    EXPECT_EQ(text("crystalizationLevel"), "30%");
    EXPECT_TRUE(shown("crystalClip"));
    card->close();
    open(pet(1));
    EXPECT_EQ(text("crystalizationLevel"), "");
    EXPECT_FALSE(shown("crystalClip"));

    // A pet with one skill (a species given one for the test): the second reads "no skill",
    // with an empty description.
    const auto species = managers::MonsterManager::getTagByID(484);
    ASSERT_TRUE(species && species->m_Skills && species->m_Skills->length() > 1);
    const auto skills = species->m_Skills;
    // A new vector replaces the species' list instead of the old one being shortened, because the
    // saved pointer refers to that same old vector and couldn't restore it otherwise.
    species->m_Skills = rt::Vector<int32_t>::create();
    species->m_Skills->push(skills->items()[0]);
    const auto single = std::make_shared<engine::Pet>(species, 1, rt::Value::null());
    // The species is shared with the pet in the habitat, so its skills go back as soon as the new
    // pet is built. The assertion after this shows that the new pet keeps its single skill
    // regardless.
    species->m_Skills = skills;
    ASSERT_TRUE(single->getSkills() && single->getSkills()->size() == 1);
    // The power is abbreviated from ten thousand.
    auto strong = pet(1);
    // This is a copy, not a reference, so the original coefficients survive the doubling and can
    // be written back once the text has been checked.
    const auto coefficients = strong->tag()->statCoeffs->items();
    // Doubling raises the power until it reaches 10000. The limit of 30 steps ends the loop even
    // if the power should not grow, for instance from zero, and the assertion after it then
    // reports that.
    for (int32_t step = 0; strong->dps() < 10000 && step < 30; ++step)
        for (double& coefficient : strong->tag()->statCoeffs->items())
            coefficient *= 2;
    ASSERT_GE(strong->dps(), 10000);
    m_Card->close();
    open(strong);
    EXPECT_EQ(text("pet$dps").back(), 'k') << text("pet$dps");
    strong->tag()->statCoeffs->items() = coefficients;
    m_Card->close();
    // The card is made directly from the new pet, which was not added to the player's list. That
    // bypasses open(), so m_Card is set and the redraw run by hand.
    m_Card = game::hud::HudElement::create<PetInfoDialog>(PetInfoDialog::kPetInfoTypeNormal, single);
    game::hud::HudManager::update();
    // The title must be the skill's own name and also differ from the "no skill" text; otherwise a
    // pet whose skill had failed to load could pass.
    EXPECT_EQ(m_Card->skillOneTitle(), (*single->getSkills())[0]->name());
    EXPECT_NE(m_Card->skillOneTitle(), msg("no_pet_skill"));
    EXPECT_EQ(m_Card->skillTwoTitle(), msg("no_pet_skill"));
    EXPECT_EQ(m_Card->skillTwoInfo(), "");
    EXPECT_EQ(text("info$skillTwoTitle"), msg("no_pet_skill"));
    EXPECT_EQ(text("info$skillTwoInfo"), "");
    m_Card->close();
}

TEST_F(PetInfoDialogTest, TheArrowsWrapAndSkipPetsThatLeftThePlayerOrTheirHome) {
    start(petCardScenario(kThreePets));
    auto card = open(pet(0));
    ASSERT_EQ(m_Sounds, std::vector<std::string>{"info_flame"});
    ASSERT_EQ(named("leftArrow")->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    game::hud::HudManager::update();
    EXPECT_EQ(card->pet(), pet(2)) << "left from the first: the last";
    EXPECT_EQ(text("warningText"), msg("petinfo_max_level"));
    card->onNextPetRight();
    EXPECT_EQ(card->pet(), pet(0)) << "right from the last: the first";

    // Pet 1 is sold meanwhile: the arrow passes it.
    const auto sold = pet(1);
    sold->deleteFromOwner();
    card->onNextPetRight();
    // From 21 the step to the right would reach 484, which is sold, so it goes on to 239; the step
    // to the left then passes 484 again and returns to 21.
    EXPECT_EQ(card->pet()->id(), 239);
    card->onNextPetLeft();
    EXPECT_EQ(card->pet()->id(), 21);
    // Every other one frozen or gone: the one left is shown again; then none, and the card closes.
    game::Player::player()->pets().back()->setInCryo(true);
    m_Sounds.clear();
    // With 484 sold and 239 frozen, the search goes round the list and ends at the pet it started
    // from.
    card->onNextPetRight();
    EXPECT_EQ(card->pet()->id(), 21);
    EXPECT_EQ(m_Sounds, std::vector<std::string>{"info_flame"}) << "the same pet rebound, its sound again";
    // Now the shown pet itself goes and only the frozen one remains, so the step finds nothing to
    // show.
    game::Player::player()->pets().front()->deleteFromOwner();
    card->onNextPetLeft();
    EXPECT_TRUE(card->isClosed());
}

TEST_F(PetInfoDialogTest, OnePetStepsToItselfAndAPendingSkillChoiceOpens) {
    start(petCardScenario(petStep(21, 3, R"("options": ["a", ""])")));
    auto card = open(pet(0));
    // Drops the sound of opening, so that the one found below belongs to the step.
    m_Sounds.clear();
    const std::string before = text("pet$petNameAndLevel");
    card->onNextPetLeft();
    EXPECT_EQ(card->pet(), pet(0));
    EXPECT_EQ(m_Sounds, std::vector<std::string>{"info_flame"});
    EXPECT_EQ(game::hud::HudManager::queuedCount() > 0, true) << "a redraw is queued";
    game::hud::HudManager::update();
    // Stepping rebinds the open card; a second card in the queue would fail this comparison.
    EXPECT_EQ(queued(), std::vector<std::string>{"PetInfoDialog"});

    // Evolved, the pet owes the choice of evolution 1 (the base form offers none).
    pet(0)->setEvolutionStage(1);
    pet(0)->setEvolutionSkillOption(1, "");
    ASSERT_TRUE(pet(0)->hasUndeterminedEvolutionSkillOption(-1));
    // With a single pet the step lands on the same pet, and that is enough to bring up the owed
    // choice.
    card->onNextPetRight();
    const auto names = queued();
    EXPECT_EQ(std::count(names.begin(), names.end(), "PetSkillsDialog"), 1) << "the choice opens over the card";
    EXPECT_EQ(std::count(names.begin(), names.end(), "PetInfoDialog"), 1);
}

TEST_F(PetInfoDialogTest, TheTalismanSlotWithoutAForgeAndMoreInformation) {
    start(petCardScenario(kThreePets));
    auto card = open(pet(2));
    EXPECT_FALSE(card->canSeeTalismans());
    EXPECT_FALSE(shown("talismanInfo")) << "no forge: no slot";
    // The slot is hidden, so there is nothing to press and the handler is called directly. It must
    // explain the refusal on its own.
    card->onClickTalisman();
    auto info = queuedOf<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoTitle(), msg("talisman_cant_dialog_title"));
    EXPECT_EQ(info->infoText(), msg("talisman_cant_equip_info"));
    info->close();

    card->showMoreInfo();
    auto beast = queuedOf<game::hud::dialog::BeastInfoDialog>();
    ASSERT_TRUE(beast);
    EXPECT_EQ(beast->evoLevel(), 2) << "the pet's stage";
}

// The forge's state decides the slot: idle shows it and a tap without talismans explains; an
// upgrade explains that instead.
std::string forgeScenario(const std::string& forgeStep) {
    // The pet's step comes first, so it is pet(0) whether or not a forge step follows; the comma
    // is added only when there is one.
    return R"({"player": {"level": 10, "currency": 1000, "tutorials": "complete"},
        "buildings": [{"name": "habitat", "tile": 306}, {"name": "forge", "tile": 313}], "steps": [)" +
           petStep(21, 3, R"("options": ["a", ""])") + (forgeStep.empty() ? "" : "," + forgeStep) + "]}";
}

TEST_F(PetInfoDialogTest, AnIdleForgeShowsTheSlotAndATapWithoutTalismansSaysSo) {
    start(forgeScenario(""));
    ASSERT_TRUE(game::Player::player()->getCosmicForge());
    auto card = open(pet(0));
    EXPECT_TRUE(card->canSeeTalismans());
    EXPECT_TRUE(shown("talismanInfo"));
    ASSERT_EQ(named("talismanInfo")->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    auto info = queuedOf<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoTitle(), msg("talisman_cant_dialog_title"));
    EXPECT_EQ(info->infoText(), msg("talisman_cant_equip_info"));
    info->close();

    // A talisman to equip: the equip dialog, whose close redraws the card and lets go of it.
    const auto& player = game::Player::player();
    // Until now the player had no talisman and the tap led to the explanation. With one added, the
    // same tap takes the other branch and opens the equip dialog.
    auto talisman = std::make_shared<game::tracked::TalismanDataVO>(player->addNewTalismanData());
    player->addTalismanData(talisman);
    card->onClickTalisman();
    auto equip = queuedOf<game::hud::dialog::TalismanEquipDialog>();
    ASSERT_TRUE(equip);
    EXPECT_EQ(equip->targetPet(), pet(0));
    EXPECT_FALSE(equip->targetTalisman());
    // Counted while the card still listens to the dialog, so the lower count after the close shows
    // that it has let go.
    const auto listening = equip->listenerCount();
    // Empties the redraw queue before the close. Without this, the check below could be satisfied
    // by a redraw queued earlier.
    game::hud::HudManager::update();
    equip->close();
    EXPECT_LT(equip->listenerCount(), listening);
    EXPECT_GT(game::hud::HudManager::queuedCount(), 0u) << "the card redraws";
}

TEST_F(PetInfoDialogTest, AnUpgradingForgeExplainsItselfOnAnEmptySlot) {
    // The pet and the empty slot are as in the idle case; only this scheduled step differs, so the
    // different title and text come from the forge's state.
    start(forgeScenario(R"({"at": 0, "do": "schedule", "on": "forge", "type": 4})"));
    auto card = open(pet(0));
    EXPECT_TRUE(shown("talismanInfo"));
    card->onClickTalisman();
    auto info = queuedOf<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoTitle(), msg("infodialog_8_title"));
    EXPECT_EQ(info->infoText(), msg("cosmic_forge_upgrade_error"));
}

TEST_F(PetInfoDialogTest, ARenameListensUntilTheServerAnswersAndACancelDoesNothing) {
    start(petCardScenario(kThreePets));
    auto card = open(pet(0));
    // The first argument is the player's answer: 0 cancels and 1 confirms. The name is passed
    // either way, so a cancel must ignore it.
    card->renamePetCallback(0, "Nova");
    EXPECT_TRUE(m_Server->m_Services.empty());
    EXPECT_FALSE(pet(0)->events().hasEventListener(engine::Pet::PET_NAME_CHANGED));

    card->renamePetCallback(1, "Nova");
    ASSERT_EQ(m_Server->m_Services, std::vector<std::string>{"getFilteredName"});
    EXPECT_TRUE(pet(0)->events().hasEventListener(engine::Pet::PET_NAME_CHANGED));
    // Searching backwards from position 0 can only match at the very start of the text. This
    // checks that the name line doesn't begin with the new name before the server has answered.
    EXPECT_EQ(text("pet$petNameAndLevel").rfind("Nova", 0), std::string::npos);
    // The reply runs within this call, so the listener and the name can be checked straight after
    // it without running any frames.
    m_Server->answerLast();
    EXPECT_FALSE(pet(0)->events().hasEventListener(engine::Pet::PET_NAME_CHANGED));
    EXPECT_EQ(pet(0)->petName(), "Nova");
    game::hud::HudManager::update();
    EXPECT_EQ(text("pet$petNameAndLevel").rfind("Nova [", 0), 0u) << "the name line redrawn";

    // The rename button asks for the name through the naming dialog.
    ASSERT_EQ(button("RenameButtonMC")->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    const auto names = queued();
    EXPECT_NE(std::find(names.begin(), names.end(), "SetPetNameDialog"), names.end());
}

TEST_F(PetInfoDialogTest, ACardCleanedUpFirstLeavesNoListenerOnThePetOrTheDialogsItOpened) {
    start(petCardScenario(kThreePets));
    auto card = open(pet(0));
    // Leaves a request pending, so that the card is closed while it still listens to the pet.
    card->renamePetCallback(1, "Nova");
    auto skills = HudCreationManager::createPetSkillsDialog(pet(0));
    // The dialog may have listeners of its own, so the test compares with this count and not with
    // zero.
    const auto listeners = skills->listenerCount();
    card->listenToSkillChoice(skills);
    ASSERT_EQ(skills->listenerCount(), listeners + 1);
    // Every dialog goes at once (a sale, closeAll): the card first.
    card->close();
    EXPECT_FALSE(pet(0)->events().hasEventListener(engine::Pet::PET_NAME_CHANGED));
    EXPECT_EQ(skills->listenerCount(), listeners);
    // The answer arrives after the card has gone. The pet still takes its new name, and closing
    // the other dialog and running the redraws must work without the card.
    m_Server->answerLast();
    skills->close();
    game::hud::HudManager::update();
    EXPECT_EQ(pet(0)->petName(), "Nova");
}

TEST_F(PetInfoDialogTest, TrainingPaysOneStepAndRefusesWhatCannotTrain) {
    // The two added pets are pet(3), at level 10 and one step away from having to evolve, and
    // pet(4), one level below the maximum of 25.
    start(petCardScenario(kThreePets + "," + petStep(21, 10, R"("options": ["a", ""])") + "," +
                          petStep(239, 24, R"("stage": 2, "options": ["a", "a", "a"])")));
    const auto& player = game::Player::player();
    auto card = open(pet(0));
    tapTrain();
    // The step from level 3 costs 20: 1000 - 20 = 980.
    EXPECT_EQ(player->currency(), 980);
    EXPECT_EQ(pet(0)->level(), 4);
    EXPECT_TRUE(card->trainAnimationRunning());
    card->onTrainClick();
    EXPECT_EQ(player->currency(), 980) << "a click during the animation does nothing";
    // 24 frames are enough for the training animation to finish; the gains start to float only
    // then.
    m_Runtime->runFrames(24);
    EXPECT_FALSE(card->trainAnimationRunning());
    // The step completed a level, from 3 to 4, so the bar starts again from empty.
    EXPECT_EQ(card->trainAnimationProgress(), 0);
    ASSERT_TRUE(card->floatingTexts()[0]->parent());
    EXPECT_EQ(card->floatingTexts()[0]->text().rfind("+", 0), 0u);
    // Training again while the gains float: the old ones go before the new ones come.
    tapTrain();
    m_Runtime->runFrames(24);
    // The count is back at 0 because the second set of gains has only just started.
    EXPECT_EQ(card->floatingFrames(), 0);
    m_Runtime->runFrames(49);
    EXPECT_FALSE(card->floatingTexts()[0]->parent()) << "gone after their 49 frames";
    card->close();

    // Breeding, then cryo: refusals that touch nothing.
    const int32_t lunar = player->currency();
    pet(0)->setInBreeding(true);
    card = open(pet(0));
    // While the pet breeds, the train button is hidden, so the handler is called directly: it has
    // to refuse by itself.
    card->onTrainClick();
    auto busy = queuedOf<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->infoTitle(), msg("infodialog_8_title"));
    EXPECT_EQ(busy->infoText(), msg("infodialog_9_info"));
    // Must be closed before the next lookup, which would otherwise find this dialog again instead
    // of the one about cryo.
    busy->close();
    pet(0)->setInBreeding(false);
    // The card stays open while the state changes, so the handler has to read the pet's state at
    // the click and not rely on what the last redraw showed.
    pet(0)->setInCryo(true);
    card->onTrainClick();
    auto frozen = queuedOf<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(frozen);
    EXPECT_EQ(frozen->infoTitle(), msg("infodialog_14_title"));
    EXPECT_EQ(frozen->infoText(), msg("infodialog_17_info"));
    frozen->close();
    pet(0)->setInCryo(false);
    EXPECT_EQ(player->currency(), lunar);
    card->close();

    // Short of lunar: the shortage dialog; a no buys and trains nothing, buying the missing
    // lunar with star gems trains once.
    m_Runtime->hudServices().m_MaxCurrency = 100000;
    player->setCurrency(10);
    card = open(pet(0));
    card->onTrainClick();
    const int32_t level = pet(0)->level();
    // The click above trained nothing, so this is still the price of the refused step. The player
    // holds 10, which makes the shortage price - 10.
    const int32_t price = pet(0)->calcTrainingCost();
    // Finds a button by symbol as button() does, but in the given dialog. It holds a shared
    // pointer and returns right after the press, because the press may close the dialog and change
    // the list being walked.
    const auto press = [](const game::hud::HudElement& dialog, std::string_view symbol) {
        for (const auto& child : dialog.children()) {
            auto found = std::dynamic_pointer_cast<ButtonElement>(child);
            if (found && child->getDisplay()->qualifiedClassName() == symbol) {
                // Presses here follow each other without frames in between, so the lock left by an
                // earlier click is lifted first.
                ButtonElement::resetClickLock();
                EXPECT_EQ(found->pressAsPlayer(), ButtonElement::PlayerPress::Pressed) << symbol;
                return;
            }
        }
        // A missing button counts as a failure, so the test can't pass just because nothing was
        // pressed.
        ADD_FAILURE() << "no " << symbol;
    };
    auto first = queuedOf<game::hud::dialog::InsufficientFundsLunarDialog>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->remainingLunar(), price - 10);
    press(*first, "CancelButtonMC");
    EXPECT_EQ(pet(0)->level(), level) << "a no buys nothing";
    EXPECT_FALSE(queuedOf<game::hud::dialog::InsufficientFundsLunarDialog>());
    player->setCurrency2(100000);
    card->onTrainClick();
    auto second = queuedOf<game::hud::dialog::InsufficientFundsLunarDialog>();
    ASSERT_TRUE(second);
    press(*second, "PurchaseRemainingLunarButtonMC");
    EXPECT_EQ(pet(0)->level(), level + 1);
    // The player held 10 and bought price - 10, which makes exactly the price; paying it leaves 0.
    EXPECT_EQ(player->currency(), 0) << "exactly the missing lunar was bought, then paid";
    m_Runtime->runFrames(24);
    card->close();
    // The purchase used up all the lunar, and the next training has to be paid for.
    player->setCurrency(1000);

    // A step that leaves the pet to evolve floats nothing and turns the card to evolving.
    ASSERT_EQ(pet(3)->canTrain(), 0);
    card = open(pet(3));
    tapTrain();
    m_Runtime->runFrames(24);
    ASSERT_TRUE(pet(3)->mustEvolve());
    EXPECT_FALSE(card->floatingTexts()[0]->parent());
    EXPECT_TRUE(card->getEvolveMode());
    EXPECT_EQ(state("EvolveBeastButtonMC"), "on");
    card->close();

    // One that reaches the maximum level leaves the bar full.
    player->setCurrency(100000);
    card = open(pet(4));
    tapTrain();
    m_Runtime->runFrames(24);
    EXPECT_EQ(pet(4)->level(), 25);
    // Here the bar stays at 4, where an ordinary level gained above put it back to 0.
    EXPECT_EQ(card->trainAnimationProgress(), 4);
}

} // namespace
