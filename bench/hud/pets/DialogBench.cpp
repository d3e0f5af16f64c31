// BM_PetCardOpen: over the bundled art and the pet card scenario's home world, the card of the first
// habitat pet made by its creator, drawn once and closed. Aim: under 10 ms.
// BM_PetCardStep: an arrow of the open card (the next pet bound, the card drawn again). Aim: under 1
// ms.
// BM_PetSkillsDialogOpen: on that home world, the skill choice of the first pet (four option buttons)
// made by its creator, drawn once and closed. Aim: under 5 ms.
// BM_PetInfoLightOpen: the read-only card of that pet the same way. Aim: under 8 ms.
// BM_StarterDialogOpen: the starter choice (six icons) made, drawn once and closed. Aim: under 10 ms.
// BM_BeastInfoOpen: the beast page of the first pet's kind at its stage made, every text read once by
// its first redraw, and closed. Aim: under 5 ms.
// BM_SellConfirmationOpen: over the same home world, the sale confirmation of a pet made by its
// creator, drawn once and declined. Aim: under 5 ms.
// BM_NameInputTyping: in the open naming dialog, 16 characters typed one by one into its input, each
// copied trimmed into the static copy. Aim: under 500 us.

#include "hud/DialogBenchSupport.h"

namespace {

struct PetCardBenchRuntime {
    PetCardBenchRuntime() : home(VEX_PET_CARD_SCENARIO) {
        runtime = std::make_unique<DialogBenchRuntime>();
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            throw std::runtime_error("no bundled art at " VEX_BUNDLED_ART);
        previousServices = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
        previousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
    }
    ~PetCardBenchRuntime() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::TutorialServices::install(previousTutorials);
        game::hud::HudServices::install(previousServices);
        runtime.reset();
        game::hud::dialog::PetInfoDialog::reset();
    }
    static std::shared_ptr<engine::Pet> pet(size_t index) { return game::Player::player()->pets().at(index); }

    econsim::EconSimHome home;
    std::unique_ptr<DialogBenchRuntime> runtime;
    std::shared_ptr<game::hud::HudServices> previousServices;
    std::shared_ptr<managers::TutorialServices> previousTutorials;
};

void BM_PetCardOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    const auto shown = PetCardBenchRuntime::pet(0);
    for (auto _ : state) {
        auto card = game::hud::HudCreationManager::petInfoDialog(
            game::hud::dialog::PetInfoDialog::kPetInfoTypeNormal, shown, nullptr, 0);
        game::hud::HudManager::update();
        if (!card) {
            state.SkipWithError("no card");
            break;
        }
        card->close();
    }
}
BENCHMARK(BM_PetCardOpen)->Unit(benchmark::kMicrosecond);

void BM_PetCardStep(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    auto card = std::dynamic_pointer_cast<game::hud::dialog::PetInfoDialog>(game::hud::HudCreationManager::petInfoDialog(
        game::hud::dialog::PetInfoDialog::kPetInfoTypeNormal, PetCardBenchRuntime::pet(0), nullptr, 0));
    if (!card) {
        state.SkipWithError("no card");
        return;
    }
    game::hud::HudManager::update();
    for (auto _ : state) {
        card->onNextPetRight();
        game::hud::HudManager::update();
    }
    if (card->isClosed())
        state.SkipWithError("the card closed");
}
BENCHMARK(BM_PetCardStep)->Unit(benchmark::kMicrosecond);

void BM_PetSkillsDialogOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    const auto shown = PetCardBenchRuntime::pet(0);
    for (auto _ : state) {
        auto choice = game::hud::HudCreationManager::createPetSkillsDialog(shown);
        game::hud::HudManager::update();
        if (!choice->getChildElementByName("b$2")) {
            state.SkipWithError("no option buttons");
            break;
        }
        choice->close();
    }
}
BENCHMARK(BM_PetSkillsDialogOpen)->Unit(benchmark::kMicrosecond);

void BM_PetInfoLightOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    const auto shown = PetCardBenchRuntime::pet(0);
    for (auto _ : state) {
        auto card = game::hud::HudCreationManager::petInfoLightDialog(shown);
        game::hud::HudManager::update();
        card->close();
    }
}
BENCHMARK(BM_PetInfoLightOpen)->Unit(benchmark::kMicrosecond);

void BM_SellConfirmationOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    auto options = rt::Object::create();
    options->set("pet", game::hud::MonsterBinding::of(PetCardBenchRuntime::pet(0)));
    dialogBenchOpenAndDecline(state, 0, [&options](const auto& callback) {
        return game::hud::HudCreationManager::confirmationDialogSellPet(callback, rt::Value(options));
    });
}
BENCHMARK(BM_SellConfirmationOpen)->Unit(benchmark::kMicrosecond);

void BM_NameInputTyping(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    auto options = rt::Object::create();
    options->set("pet", game::hud::MonsterBinding::of(PetCardBenchRuntime::pet(0)));
    auto dialog = game::hud::HudCreationManager::confirmationDialogSetPetNameDialog(nullptr, rt::Value(options));
    game::hud::HudManager::update();
    if (!dialog || !dialog->input() || !dialog->fauxInput()) {
        state.SkipWithError("no input and copy");
        return;
    }
    const auto& field = dialog->input()->textField();
    static constexpr std::string_view kTyped = " Nova Starlight ";
    for (auto _ : state) {
        field->setSelection(0, field->length());
        for (const char typed : kTyped)
            field->typeText(std::string_view(&typed, 1));
    }
    if (dialog->fauxInput()->getText() != "Nova Starlight")
        state.SkipWithError("the copy is not the trimmed text");
    dialog->close();
}
BENCHMARK(BM_NameInputTyping)->Unit(benchmark::kMicrosecond);

void BM_StarterDialogOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    for (auto _ : state) {
        auto starter = game::hud::HudCreationManager::selectFirstPetDialog();
        game::hud::HudManager::update();
        if (!starter->selectedPetButton()) {
            state.SkipWithError("no preselected icon");
            break;
        }
        starter->close();
    }
}
BENCHMARK(BM_StarterDialogOpen)->Unit(benchmark::kMicrosecond);

void BM_BeastInfoOpen(benchmark::State& state) {
    PetCardBenchRuntime runtime;
    const auto shown = PetCardBenchRuntime::pet(0);
    for (auto _ : state) {
        auto page = game::hud::HudCreationManager::beastInfoDialog(shown->tag(), shown->getEvolutionStage());
        game::hud::HudManager::update();
        page->close();
    }
}
BENCHMARK(BM_BeastInfoOpen)->Unit(benchmark::kMicrosecond);
// ---- the pet's rune and train-to-maximum dialogs and pricing, over the evolution scenario ----

struct PetRunesBenchRuntime {
    PetRunesBenchRuntime() : home(VEX_DIALOG_BENCH_SCENARIOS "/pet_evolve.json") {
        runtime = std::make_unique<DialogBenchRuntime>();
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            throw std::runtime_error("no bundled art at " VEX_BUNDLED_ART);
        previousServices = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
        previousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
    }
    ~PetRunesBenchRuntime() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::TutorialServices::install(previousTutorials);
        game::hud::HudServices::install(previousServices);
        runtime.reset();
    }
    static std::shared_ptr<engine::Pet> pet(size_t index) { return game::Player::player()->pets().at(index); }

    econsim::EconSimHome home;
    std::unique_ptr<DialogBenchRuntime> runtime;
    std::shared_ptr<game::hud::HudServices> previousServices;
    std::shared_ptr<managers::TutorialServices> previousTutorials;
};

// Pet 0 two stages below its last: three pictures, two rune rows, the first redraw, the close.
void BM_PrepurchaseOpen(benchmark::State& state) {
    PetRunesBenchRuntime runtime;
    const auto shown = PetRunesBenchRuntime::pet(0);
    for (auto _ : state) {
        auto preview = game::hud::HudCreationManager::prepurchaseTrainToMaxDialog(shown, 16200, nullptr);
        game::hud::HudManager::update();
        if (!preview || preview->selectedPetEvoTwo().empty()) {
            state.SkipWithError("no preview of three pictures");
            break;
        }
        preview->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_PrepurchaseOpen)->Unit(benchmark::kMicrosecond);

void BM_RuneInventoryOpen(benchmark::State& state) {
    PetRunesBenchRuntime runtime;
    for (auto _ : state) {
        auto inventory = game::hud::HudCreationManager::runesInventoryDialog();
        game::hud::HudManager::update();
        if (!inventory || !inventory->getChildElementByName("snow3")) {
            state.SkipWithError("no inventory cells");
            break;
        }
        inventory->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_RuneInventoryOpen)->Unit(benchmark::kMicrosecond);

// A three-stage pet at level 1: the runes of both evolutions against the stock, the lunar and both prices.
void BM_TrainToMaxPricing(benchmark::State& state) {
    PetRunesBenchRuntime runtime;
    auto& player = *game::Player::player();
    const auto young = player.newPetById(21, 1, rt::Value::null(), "", rt::Value::null());
    if (!young) {
        state.SkipWithError("no pet");
        return;
    }
    for (auto _ : state) {
        auto runes = game::hud::missingRunesToMaxLevel(*young, player);
        game::hud::dropUnknownRunes(runes);
        const int32_t runePrice = game::Macro::totalRunesToStarGems(runes);
        const int32_t lunar = game::hud::lunarToMaxLevel(*young);
        const int32_t missing = std::max(0, lunar - player.currency());
        int32_t price = game::hud::trainToMaxPrice(runePrice, missing, player.getLevel());
        benchmark::DoNotOptimize(price);
    }
}
BENCHMARK(BM_TrainToMaxPricing)->Unit(benchmark::kMicrosecond);

// No art: a level-3 pet trained to 25 through its two evolutions, its runes and lunar at hand.
void BM_TrainToMaxLoop(benchmark::State& state) {
    PetRunesBenchRuntime runtime;
    auto& player = *game::Player::player();
    for (auto _ : state) {
        state.PauseTiming();
        const auto pet = player.newPetById(21, 3, rt::Value::null(), "", rt::Value::null());
        player.incEvoItemCount(300, 1);
        player.incEvoItemCount(301, 1);
        player.setCurrency(100000);
        state.ResumeTiming();
        if (!pet || game::hud::trainPetToMax(*pet, nullptr) != game::hud::TrainToMaxOutcome::Maximum) {
            state.SkipWithError("the pet did not reach the maximum");
            break;
        }
        state.PauseTiming();
        player.sellPet(pet);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TrainToMaxLoop)->Unit(benchmark::kMicrosecond);

} // namespace
