// The pet buildings' dialogs over the bundled art and a home world of
// econ_sim's scenario code: 60 habitat pets, a crystallizer storing four
// crystals (its top upgrade holds no more) and an incubator with three eggs.
//
// BM_CrystallizerOpen: the crystallizer's screen made by its creator (both
// lists, the previews), drawn once and closed. Aim: under 15 ms.
// BM_CrystallizerSelection: on the open screen the pet list centres another
// pet (the crystal preview, the centred crystal's gain, the redraw). Aim:
// under 2 ms.
// BM_IncubatorInfoOpen: the incubator's information (three egg slots) made
// by the tile's information creator, drawn once and closed. Aim: under 5 ms.
// BM_BattleEggDialogOpen: the dialog of a battle egg made by its creator,
// drawn once and closed. Aim: under 5 ms.
// BM_OpenHabitatInfo: the information of a habitat of three pets made by the
// tile's information creator, drawn once and closed. Aim: under 5 ms.
// BM_HabitatInfoPoll: on the open information one second of the timer in
// which the stored lunar changed (its texts redrawn). Aim: under 100 us.
// BM_CryoOpen: the full cryo storage (four pets: the content's vault holds
// no more; read, sorted, drawn once) made by its creator and closed. Aim:
// under 20 ms for 60.
// BM_NewCrystalOpenClose: a won crystal's dialog made by its creator with
// room in the crystallizer, drawn once and closed, the close storing the
// crystal (the stored job is taken off again, untimed). Aim: under 5 ms.
// BM_FusionSelection: on the open fusion screen (60 candidates) the base
// list centres another base (the feeder list, the stats, the redraw). Aim:
// under 2 ms.
// BM_FusionDanceFrame: one frame of the feeder's move after an accepted
// fusion. Aim: under 20 us.
// BM_ShareParameters: the 18 values a shared pet card sends, for a pet of
// two skills and a crystal enhancement. Aim: under 50 us.
// BM_CrystalizeChecks: the card's crystallise press for a pet outside the
// ten best: the checks, the crystallizer's answer and the confirmation with
// its texts (made, then taken off). Aim: under 100 us.
// BM_BreedingSelection: on the open breeding screen (60 candidates) the left
// list centres another parent (the time, the elements and chances, the
// redraw). Aim: under 2 ms.
// BM_NewEggDialogOpen: a bred egg's dialog made by its creator, drawn once
// and closed. Aim: under 5 ms.

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/app/Globals.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/display/NativeDisplay.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/breeding/BattleEggDialogs.h"
#include "game/hud/breeding/FusePetsTogetherDialog.h"
#include "engine/records/CrystalDataVO.h"
#include "game/hud/breeding/ManageCryoPetsDialog.h"
#include "game/hud/breeding/NewCrystalDialog.h"
#include "game/hud/breeding/NewEggDialog.h"
#include "game/hud/breeding/StartBreedingDialog.h"
#include "game/hud/buildings/BuildingInfoDialogs.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/PetShare.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/ui/InputManager.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/platform/NativeStage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using BM = managers::BuildingManager;

// The pets the dialogs list come from the player's habitats, as in the game.
class PetBuildingBenchServices final : public game::hud::HudServices {
public:
    std::optional<std::vector<std::shared_ptr<engine::Pet>>> getHabitatAndCryoPets(int32_t flags) override {
        return game::Player::player()->getHabitatAndCryoPets(flags);
    }
    int32_t getMaxCurrency() override { return 1000000; }
    void showTutorialDialog(int32_t) override {}
    void setTutorialDialogViewed(int32_t) override {}
    void clearTargetTileHard(bool) override {}
    void clearTargetTile() override {}
};

struct PetBuildingBenchWorld {
    static std::string scenario() {
        static constexpr int kMonsters[] = {21, 484, 239, 534, 105, 66, 201, 202};
        std::string buildings;
        std::string steps;
        for (int habitat = 0; habitat < 12; ++habitat) {
            buildings += R"({"name": "h)" + std::to_string(habitat) + R"(", "tile": 306, "upgrade": 5}, )";
            for (int place = 0; place < 5; ++place) {
                const int index = habitat * 5 + place;
                steps += std::string(index ? ", " : "") + R"({"at": 0, "do": "place-pet", "name": "p)" +
                         std::to_string(index) + R"(", "level": )" + std::to_string(1 + index % 10) +
                         R"(, "monster": )" + std::to_string(kMonsters[index % 8]) + R"(, "in": "h)" +
                         std::to_string(habitat) + "\"}";
            }
        }
        // A habitat of three pets, an hour after their placing at the frames' start.
        buildings += R"({"name": "trio", "tile": 306}, )";
        for (int place = 0; place < 3; ++place)
            steps += R"(, {"at": 0, "do": "place-pet", "monster": )" + std::to_string(kMonsters[place]) +
                     R"(, "in": "trio"})";
        // A full cryo storage (the vault holds four at any upgrade), and a fusion core.
        constexpr int kFrozenPets = 4;
        std::string frozen;
        for (int pet = 0; pet < kFrozenPets; ++pet)
            frozen += std::string(pet ? ", " : "") + R"({"monster": )" + std::to_string(kMonsters[pet % 8]) +
                      R"(, "level": )" + std::to_string(1 + pet) + "}";
        buildings += R"({"name": "cryo", "tile": 303, "pets": [)" + frozen + "]}, ";
        buildings += R"({"name": "fusion", "tile": 302}, )";
        buildings += R"({"name": "breeder", "tile": 301}, )";
        std::string crystals;
        for (int crystal = 0; crystal < 4; ++crystal)
            crystals += std::string(crystal ? ", " : "") + R"({"element": 408, "attack": )" +
                        std::to_string(2 + crystal) + R"(, "defense": )" + std::to_string(3 + crystal % 7) + "}";
        const auto path = std::filesystem::temp_directory_path() /
                          ("pet_building_bench_" + std::to_string(::getpid()) + ".json");
        std::ofstream(path) << R"({"player": {"level": 20, "currency": 5000, "currency2": 50, "dust": 500, )"
                            << R"("tutorials": "complete"}, "buildings": [)" << buildings
                            << R"({"name": "crystallizer", "tile": 310, "upgrade": 2, "crystals": [)" << crystals
                            << R"(]}, {"name": "incubator", "tile": 300, "upgrade": 5}], "steps": [)" << steps
                            << "]}";
        return path.string();
    }

    PetBuildingBenchWorld() {
        rt::Log::setConsoleOutput(false);
        rt::Config::instance().set("contentDir", VEX_PET_BUILDING_BENCH_CONTENT);
        path = scenario();
        try {
            home = std::make_unique<econsim::EconSimHome>(path);
        } catch (const std::exception& error) {
            failure = std::string("scenario: ") + error.what();
            return;
        }
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled")) {
            failure = "no bundled art at " VEX_BUNDLED_ART;
            return;
        }
        stage = rt::NativeStage::create(1024, 768);
        game::Globals::nativeStage = stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        managers::InputManager::reset();
        engine::NativeDisplay::reset();
        managers::DialogManager::reset();
        display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            display->addLayer(rt::Sprite::create(), name);
        stage->addChild(display);
        previous = game::hud::HudServices::install(std::make_shared<PetBuildingBenchServices>());
        game::hud::HudServices::installDialogServices();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        if (!managers::TimeManager::secondTimer())
            managers::TimeManager::init();
        game::hud::HudVariableManager::init();
        for (const auto& [name, tile] : home->buildings()) {
            if (name == "crystallizer")
                crystallizer = tile;
            else if (name == "incubator")
                incubator = tile;
            else if (name == "trio")
                trio = tile;
            else if (name == "cryo")
                cryo = tile;
            else if (name == "fusion")
                fusion = tile;
            else if (name == "breeder")
                breeder = tile;
        }
        if (!crystallizer || !incubator || !trio || !cryo || !fusion || !breeder) {
            failure = "a building of the scenario is missing";
            return;
        }
        // Three eggs incubating, finishing at different times.
        for (const int32_t monster : {21, 484, 202}) {
            managers::AppointmentOptions options;
            options.eggData = std::make_shared<managers::vo::EggDataVO>();
            options.eggData->setMonsterId(monster);
            if (BM::scheduleAppointment(incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle, options) !=
                0) {
                failure = "the incubator takes no three eggs";
                return;
            }
        }
    }
    ~PetBuildingBenchWorld() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogServices::install(nullptr);
        if (previous)
            game::hud::HudServices::install(previous);
        engine::NativeDisplay::reset();
        managers::InputManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }

    std::string path;
    std::string failure;
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<engine::NativeDisplay> display;
    std::shared_ptr<game::hud::HudServices> previous;
    std::shared_ptr<engine::Tile> crystallizer;
    std::shared_ptr<engine::Tile> incubator;
    std::shared_ptr<engine::Tile> trio;
    std::shared_ptr<engine::Tile> cryo;
    std::shared_ptr<engine::Tile> fusion;
    std::shared_ptr<engine::Tile> breeder;
};

void BM_CrystallizerOpen(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    size_t pets = 0;
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::crystalizePetDialog(world.crystallizer, std::nullopt);
        game::hud::HudManager::update();
        if (!dialog || !dialog->selectedPet() || !dialog->selectedCrystal()) {
            state.SkipWithError("the crystallizer shows no pet or no crystal");
            return;
        }
        pets = dialog->validPets().size();
        dialog->close();
        game::hud::HudManager::update();
    }
    state.counters["pets"] = static_cast<double>(pets);
}
BENCHMARK(BM_CrystallizerOpen)->Unit(benchmark::kMillisecond);

void BM_CrystallizerSelection(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    auto dialog = game::hud::HudCreationManager::crystalizePetDialog(world.crystallizer, std::nullopt);
    game::hud::HudManager::update();
    const auto list = dialog ? dialog->petSelector() : nullptr;
    if (!list || dialog->validPets().size() < 30) {
        state.SkipWithError("the crystallizer lists fewer than 30 pets");
        return;
    }
    const auto pets = dialog->validPets();
    size_t turn = 0;
    int changes = 0;
    for (auto _ : state) {
        const auto before = dialog->selectedPet();
        // Two pets in the middle of the list, where the scroll bounds let either be centred.
        list->ScrollToPet(*pets[++turn % 2 ? 10 : 20]);
        game::hud::HudManager::update();
        changes += dialog->selectedPet() != before ? 1 : 0;
    }
    if (changes != static_cast<int>(state.iterations()))
        state.SkipWithError("centring another pet did not change the selection each time");
    state.counters["pets"] = static_cast<double>(pets.size());
    dialog->close();
}
BENCHMARK(BM_CrystallizerSelection)->Unit(benchmark::kMicrosecond);

void BM_IncubatorInfoOpen(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::tileInfoDialog(world.incubator);
        game::hud::HudManager::update();
        if (!dialog || !dialog->getChildElementByName("egg3")) {
            state.SkipWithError("the incubator's information shows no third egg slot");
            return;
        }
        dialog->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_IncubatorInfoOpen)->Unit(benchmark::kMicrosecond);

void BM_BattleEggDialogOpen(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    auto egg = std::make_shared<managers::vo::EggDataVO>();
    egg->setMonsterId(202);
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::newBattleEggDialog(egg, "wild battle victory", nullptr);
        game::hud::HudManager::update();
        if (!dialog || !dialog->sellButton()) {
            state.SkipWithError("the battle egg dialog has no sell button");
            return;
        }
        dialog->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_BattleEggDialogOpen)->Unit(benchmark::kMicrosecond);

void BM_OpenHabitatInfo(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    for (auto _ : state) {
        auto dialog = std::dynamic_pointer_cast<game::hud::dialog::HabitatInfoDialog>(
            game::hud::HudCreationManager::tileInfoDialog(world.trio));
        game::hud::HudManager::update();
        if (!dialog || dialog->totalLunarProduction() <= 0 || !dialog->getChildElementByName("pet3")) {
            state.SkipWithError("the habitat's information shows no production or no third pet");
            return;
        }
        dialog->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_OpenHabitatInfo)->Unit(benchmark::kMicrosecond);

void BM_HabitatInfoPoll(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    const auto& timer = managers::TimeManager::secondTimer();
    const double start = managers::TimeManager::getServerTime();
    auto dialog = std::dynamic_pointer_cast<game::hud::dialog::HabitatInfoDialog>(
        game::hud::HudCreationManager::tileInfoDialog(world.trio));
    game::hud::HudManager::update();
    if (!dialog || !timer) {
        state.SkipWithError("no habitat information or no second timer");
        return;
    }
    // Each second lands an hour before or after the last, so the stored lunar always changes.
    int turn = 0;
    int changes = 0;
    for (auto _ : state) {
        const int32_t before = dialog->currentCapacity();
        managers::TimeManager::setServerTime(start + (++turn % 2 ? 3600 : 7200));
        rt::Event tick{rt::Event::kTimer};
        timer->dispatchEvent(tick);
        game::hud::HudManager::update();
        changes += dialog->currentCapacity() != before ? 1 : 0;
    }
    if (changes != static_cast<int>(state.iterations()))
        state.SkipWithError("a second passed without a change of the stored lunar");
    dialog->close();
    game::hud::HudManager::update();
    managers::TimeManager::setServerTime(start);
}
BENCHMARK(BM_HabitatInfoPoll)->Unit(benchmark::kMicrosecond);

void BM_CryoOpen(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::manageCryoPetsDialog(world.cryo);
        game::hud::HudManager::update();
        if (!dialog) {
            state.SkipWithError("no cryo storage dialog");
            return;
        }
        dialog->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_CryoOpen)->Unit(benchmark::kMillisecond);

void BM_NewCrystalOpenClose(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    auto& player = *game::Player::player();
    auto* stored = BM::getAppointmentDatasForType(world.crystallizer, BM::kAppointmentTypeCrystalStorage);
    if (!stored || stored->empty()) {
        state.SkipWithError("the crystallizer stores no crystals");
        return;
    }
    // Room for one: the scenario's crystallizer is full.
    stored->pop_back();
    const std::size_t before = stored->size();
    game::tracked::CrystalDataVO won;
    won.setElementId(408);
    won.setAttack(5);
    won.setDefense(4);
    for (auto _ : state) {
        const auto crystal = player.addCrystalToBattleQueue(won);
        auto dialog = game::hud::HudCreationManager::newCrystalDialog(crystal, nullptr);
        game::hud::HudManager::update();
        if (!dialog) {
            state.SkipWithError("no new-crystal dialog");
            return;
        }
        dialog->close();
        game::hud::HudManager::update();
        state.PauseTiming();
        if (stored->size() != before + 1 || player.getFirstCrystalData()) {
            state.SkipWithError("the close did not store the crystal");
            return;
        }
        stored->pop_back();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewCrystalOpenClose)->Unit(benchmark::kMillisecond);

// Centres pets 10 and 20 of the list in turn, each turn the dialog's own
// check after the list's stop; every turn must change the selection.
void petBuildingAlternateCentres(benchmark::State& state, game::hud::PetListVerticalCenterSelect& list,
                                 const std::vector<std::shared_ptr<engine::Pet>>& pets,
                                 const std::function<void()>& check,
                                 const std::function<std::shared_ptr<engine::Pet>()>& selected, const char* refusal) {
    size_t turn = 0;
    int changes = 0;
    for (auto _ : state) {
        const auto before = selected();
        list.ScrollToPet(*pets[++turn % 2 ? 10 : 20]);
        check();
        game::hud::HudManager::update();
        changes += selected() != before ? 1 : 0;
    }
    if (changes != static_cast<int>(state.iterations()))
        state.SkipWithError(refusal);
    state.counters["candidates"] = static_cast<double>(pets.size());
}

void BM_FusionSelection(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    auto dialog = game::hud::HudCreationManager::fuseTogetherDialog(world.fusion);
    game::hud::HudManager::update();
    const auto list = dialog ? dialog->baseList() : nullptr;
    const auto habitatPets = game::Player::player()->getHabitatPets(0);
    const std::vector<std::shared_ptr<engine::Pet>> pets = habitatPets ? *habitatPets : decltype(pets){};
    if (!list || pets.size() < 30) {
        state.SkipWithError("no fusion screen or fewer than 30 candidates");
        return;
    }
    // The list's stop, as its finish-scroll event reports it.
    petBuildingAlternateCentres(
        state, *list, pets, [&dialog] { dialog->checkNewSelections(); }, [&dialog] { return dialog->basePet(); },
        "centring another base did not change the selection each time");
    dialog->close();
}
BENCHMARK(BM_FusionSelection)->Unit(benchmark::kMicrosecond);

void BM_FusionDanceFrame(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    auto dialog = game::hud::HudCreationManager::fuseTogetherDialog(world.fusion);
    game::hud::HudManager::update();
    const auto portrait = dialog && dialog->feederPortrait() ? dialog->feederPortrait()->getDisplay() : nullptr;
    if (!portrait || !dialog->basePet() || !dialog->feederPet()) {
        state.SkipWithError("no fusion pair on screen");
        return;
    }
    dialog->startTheFusionDance(1);
    // The feeder kept far from its goal: each frame is a move, none books the fusion.
    const double start = portrait->y();
    for (auto _ : state) {
        rt::Event frame{rt::Event::kEnterFrame};
        dialog->getDisplay()->dispatchEvent(frame);
        portrait->setY(start);
    }
    if (!dialog->dancing())
        state.SkipWithError("the dance ended");
    dialog->close();
}
BENCHMARK(BM_FusionDanceFrame)->Unit(benchmark::kMicrosecond);

void BM_ShareParameters(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    const auto habitatPets = game::Player::player()->getHabitatPets(0);
    const auto pet = habitatPets && !habitatPets->empty() ? habitatPets->front() : nullptr;
    if (!pet || !pet->getSkills() || pet->getSkills()->size() < 2) {
        state.SkipWithError("no pet of two skills");
        return;
    }
    pet->incCrystalEnhancement(3);
    size_t values = 0;
    for (auto _ : state) {
        const auto card = game::hud::petShareParameters(*pet, "Ada");
        values = card.size();
        benchmark::DoNotOptimize(card.data());
    }
    state.counters["values"] = static_cast<double>(values);
}
BENCHMARK(BM_ShareParameters)->Unit(benchmark::kMicrosecond);

void BM_CrystalizeChecks(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    const auto& player = game::Player::player();
    const auto habitatPets = player->getHabitatPets(0);
    std::shared_ptr<engine::Pet> weak;
    for (const auto& pet : habitatPets ? *habitatPets : std::vector<std::shared_ptr<engine::Pet>>{})
        if (pet && !player->isTopBeast(pet, 10))
            weak = pet;
    if (!weak) {
        state.SkipWithError("every pet is among the ten best");
        return;
    }
    using game::hud::dialog::PetInfoDialog;
    // A skill chosen at every stage reached: the card itself opens, not the skill choice.
    for (int32_t stage = 0; stage <= weak->getEvolutionStage(); ++stage)
        weak->setEvolutionSkillOption(stage, "a");
    auto card = std::dynamic_pointer_cast<PetInfoDialog>(
        game::hud::HudCreationManager::petInfoDialog(PetInfoDialog::kPetInfoTypeNormal, weak, nullptr, 0));
    game::hud::HudManager::update();
    if (!card) {
        state.SkipWithError("no pet card");
        return;
    }
    const size_t queued = managers::DialogManager::queueSnapshot().size();
    for (auto _ : state) {
        card->onCrystalizeClick();
        state.PauseTiming();
        const auto dialogs = managers::DialogManager::queueSnapshot();
        if (dialogs.size() != queued + 1) {
            state.SkipWithError("the press did not ask its one question");
            return;
        }
        for (const auto& dialog : dialogs)
            if (dialog->dialogClassName() != card->dialogClassName())
                dialog->close();
        game::hud::HudManager::update();
        state.ResumeTiming();
    }
    card->close();
    game::hud::HudManager::update();
}
BENCHMARK(BM_CrystalizeChecks)->Unit(benchmark::kMicrosecond);

void BM_BreedingSelection(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    auto dialog = game::hud::HudCreationManager::startBreedingDialog(world.breeder);
    game::hud::HudManager::update();
    const auto list = dialog ? dialog->selector("selectorLeft") : nullptr;
    const auto pets = game::hud::dialog::StartBreedingDialog::breedingCandidates();
    if (!list || pets.size() < 30) {
        state.SkipWithError("no breeding screen or fewer than 30 candidates");
        return;
    }
    petBuildingAlternateCentres(
        state, *list, pets, [&dialog] { dialog->checkNewSelection(); },
        [&dialog] { return dialog->selectedPet("selectorLeft"); },
        "centring another parent did not change the selection each time");
    dialog->close();
}
BENCHMARK(BM_BreedingSelection)->Unit(benchmark::kMicrosecond);

void BM_NewEggDialogOpen(benchmark::State& state) {
    PetBuildingBenchWorld world;
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    auto egg = std::make_shared<managers::vo::EggDataVO>();
    egg->setMonsterId(202);
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::newEggDialog(egg, "building interaction", nullptr, world.breeder);
        game::hud::HudManager::update();
        if (!dialog) {
            state.SkipWithError("no egg dialog");
            return;
        }
        dialog->close();
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_NewEggDialogOpen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
