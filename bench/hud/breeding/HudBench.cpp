// BM_CrystalListBuild30: the crystallizer's crystal list over the bundled art rebuilt for 30 stored
// crystals: the sort, the entries and the first choice (aim: under 10 ms in Release).
// BM_RunePanelsRedraw: the missing-runes dialog's five rune panels redrawn after the player gains a
// rune (aim: under 30 us in Release).
// BM_CrystalPickerOpen: a socket's crystal picker opened over 20 stored crystals: the pop-up, its list
// and the first preview (aim: under 8 ms in Release).
// BM_TalismanPickerOpen: a recipe slot's talisman picker opened over 30 free talismans (aim: under 12
// ms in Release).

#include "hud/HudBenchSupport.h"

// ---- the crystallizer's list, the rune panels and the two pickers ----

// A crystallizer of the scenario's player holding that many crystals of the six
// elements; null when the content has none.
std::shared_ptr<engine::Tile> hudBenchCrystallizer(int32_t crystals) {
    using BM = managers::BuildingManager;
    const auto& player = game::Player::player();
    const auto tag = engine::TileTag::getTagByID(310);
    if (!player || !tag)
        return nullptr;
    auto tile = player->newBuildTableTile(tag, engine::GameObj::getNewBuildUID(),
                                          std::make_shared<engine::IsoVec>(30, 30, 0));
    if (!tile)
        return nullptr;
    auto record = player->createBuildingData(tile->luid(), managers::EconomyServices::get().getCurLevel());
    if (!record)
        return nullptr;
    // Ties the record to the tile from both ends, the record by the tile's id and the tile by its
    // record, before the appointment calls below look the storage up through the tile.
    record->setTileId(tile->id());
    tile->setBuildingData(record);
    // More crystals than any storage level holds: the slots are added.
    BM::getAppointmentDatasForType(tile, BM::kAppointmentTypeCrystalStorage);
    // The call above is made for its effect alone, its result dropped; the slots are then counted
    // on the record itself.
    auto& slots = record->getAppointmentDatasForType(static_cast<int32_t>(BM::kAppointmentTypeCrystalStorage));
    // The starting index is read once, so slots added by the loop don't move it. With 4 slots
    // present and 30 crystals asked for, indices 4 to 29 are added; with enough slots already,
    // none is.
    for (auto index = static_cast<int32_t>(slots.size()); index < crystals; ++index)
        record->addAppointmentData(static_cast<int32_t>(BM::kAppointmentTypeCrystalStorage), index);
    for (int32_t index = 0; index < crystals; ++index) {
        managers::AppointmentOptions options;
        options.crystalData = std::make_shared<game::tracked::CrystalDataVO>();
        // Elements run 1 to 6 and start over: index 5 gives 6 and index 6 gives 1. Thirty crystals
        // make five of each element; twenty make four of elements 1 and 2 and three of the others.
        options.crystalData->setElementId(1 + index % 6);
        // Attack runs over 1 to 13 and defense over 1 to 11 in scattered order, so the list has
        // real sorting to do: indices 0, 1 and 2 give 1/1, 8/6 and 2/11. As 13 and 11 share no
        // factor, a pair comes back only after 143 crystals.
        options.crystalData->setAttack(1 + (index * 7) % 13);
        options.crystalData->setDefense(1 + (index * 5) % 11);
        // Any result but 0 counts as a refusal and gives up the whole tile, so a caller never
        // measures a list shorter than it asked for.
        if (BM::scheduleAppointment(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle, options) != 0)
            return nullptr;
    }
    return tile;
}

// A screen under the stage holding one art symbol, built as the HUD builds it.
struct HudBenchScreen {
    // Stays null when the symbol could not be made; item() and the destructor both check for that.
    std::shared_ptr<game::hud::HudElement> root;
    std::shared_ptr<rt::DisplayObject> art;

    // The art is named and hung on the screen before the element is created over it, so the
    // element finds it there. The two names also form the binding keys: a screen "socket" with its
    // art "item" is reached as "socket.item.crystal". Values the art reads while being built must
    // therefore be in the hash before this runs.
    HudBenchScreen(rt::NativeStage& stage, const char* name, const char* symbol) {
        auto screen = rt::Sprite::create();
        screen->setName(name);
        stage.addChild(screen);
        art = art::ArtLibrary::create(symbol);
        if (!art)
            return;
        art->setName("item");
        screen->addChild(art);
        root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        // Runs the first update here, so that pass is over before a benchmark starts its clock.
        game::hud::HudManager::update();
    }
    ~HudBenchScreen() {
        if (root)
            root->cleanup();
    }
    // Null when the art is missing, when no element took the name "item", or when that element is
    // of another class than T; callers test the one result for all three.
    template <typename T> std::shared_ptr<T> item() const {
        return root ? std::dynamic_pointer_cast<T>(root->getChildElementByName("item")) : nullptr;
    }
};

void BM_CrystalListBuild30(benchmark::State& state) {
    // Filled by hudBenchHome and held to the end of the function, so the scenario's home outlives
    // the screen and the timed loop.
    std::unique_ptr<econsim::EconSimHome> home;
    const auto stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
    const auto tile = stage ? hudBenchCrystallizer(30) : nullptr;
    if (!tile) {
        state.SkipWithError("no crystallizer of 30 crystals over " VEX_BUNDLED_ART);
        return;
    }
    // Bound before the screen exists, because the list is expected to hold its 30 entries straight
    // after construction.
    game::hud::HudVariableManager::addToHash("crystals.tile", game::hud::TileValue::wrap(tile));
    {
        // The inner block ends the screen's life, and with it the root's cleanup, before the
        // managers and the art library are reset below.
        const HudBenchScreen screen(*stage, "crystals", "CrystalSelectorVerticalCenterMC");
        const auto list = screen.item<game::hud::CrystalListVerticalCenterSelect>();
        if (!list || list->crystalSelectors().size() != 30) {
            state.SkipWithError("the crystal list over " VEX_BUNDLED_ART " did not list 30 crystals");
            return;
        }
        for (auto _ : state) {
            list->resetCrystalList();
            game::hud::HudManager::update();
            benchmark::DoNotOptimize(list->getSelectedObject());
        }
    }
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::Globals::nativeStage = nullptr;
    art::ArtLibrary::reset();
}
BENCHMARK(BM_CrystalListBuild30)->Unit(benchmark::kMillisecond);

void BM_RunePanelsRedraw(benchmark::State& state) {
    std::unique_ptr<econsim::EconSimHome> home;
    const auto stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
    const auto& player = game::Player::player();
    // A starter creature whose first stage asks for runes.
    std::shared_ptr<engine::Pet> pet;
    int32_t rune = -1;
    // Takes the first starter species that asks for a rune; once pet is set the loop stops.
    // Without a player it stops at once and pet stays null, which the check below also catches.
    for (const int32_t species : engine::MonsterTag::STARTER_PET_IDS) {
        if (!player || pet)
            break;
        auto made = player->newPetById(species, 1, rt::Value::null(), "bench", rt::Value::null());
        const auto evo = made ? made->getEvolution(-1) : nullptr;
        // The list must exist and hold something before its front is read.
        if (evo && evo->m_RequiredLootIds && !evo->m_RequiredLootIds->items().empty()) {
            pet = made;
            rune = evo->m_RequiredLootIds->items().front();
        }
    }
    if (!stage || !pet) {
        state.SkipWithError("no creature asking for runes over " VEX_BUNDLED_ART);
        return;
    }
    game::hud::HudVariableManager::addToHash("runes.player", rt::Value(player));
    game::hud::HudVariableManager::addToHash("runes.pet", game::hud::MonsterBinding::of(pet));
    // Gives the panels EvoItem0 to EvoItem4 their places 0 to 4, each under its own key.
    for (int index = 0; index < 5; ++index)
        game::hud::HudVariableManager::addToHash("runes.item.EvoItem" + std::to_string(index) + ".index",
                                                 rt::Value(index));
    {
        const HudBenchScreen screen(*stage, "runes", "PurchaseMissingRunesDialogMC");
        // The window art has no class of its own: its panels hang from the screen, or from an element over it.
        const auto dialog = screen.item<game::hud::HudElement>();
        auto panel = screen.root ? screen.root->getChildElementByName("EvoItem0") : nullptr;
        if (!panel && dialog)
            panel = dialog->getChildElementByName("EvoItem0");
        const auto runePanel = std::dynamic_pointer_cast<game::hud::PetEvoItemRequirement>(panel);
        // The first panel must show the very rune the loop hands out; otherwise the counts would
        // change without touching what is on show.
        if (!runePanel || runePanel->lootId() != rune) {
            state.SkipWithError("no rune panels showing the creature's first rune in " VEX_BUNDLED_ART);
            return;
        }
        for (auto _ : state) {
            // The count keeps growing over the run, so each pass has a new number to show. No
            // panel is called directly: the redraw has to follow from the changed count during the
            // update.
            player->incEvoItemCount(rune, 1);
            game::hud::HudManager::update();
        }
    }
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::Globals::nativeStage = nullptr;
    art::ArtLibrary::reset();
}
BENCHMARK(BM_RunePanelsRedraw)->Unit(benchmark::kMicrosecond);

void BM_CrystalPickerOpen(benchmark::State& state) {
    std::unique_ptr<econsim::EconSimHome> home;
    const auto stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
    // Only the helper's success matters here: the tile is not bound, and the picker is reached
    // through the socket alone.
    if (!stage || !hudBenchCrystallizer(20)) {
        state.SkipWithError("no crystallizer of 20 crystals over " VEX_BUNDLED_ART);
        return;
    }
    auto socket = std::make_shared<game::tracked::TalismanCrystalDataVO>();
    socket->setUnlocked(true);
    socket->setType(2);
    socket->setElementLock(0);
    game::hud::HudVariableManager::addToHash("socket.item.crystal", rt::Value(socket));
    {
        const HudBenchScreen screen(*stage, "socket", "TalismanCrystalButtonMC");
        const auto button = screen.item<game::hud::TalismanCrystalButton>();
        if (!button) {
            state.SkipWithError("no crystal socket button in " VEX_BUNDLED_ART);
            return;
        }
        for (auto _ : state) {
            button->trigger();
            game::hud::HudManager::update();
            // Checked on each pass, since a press that opened nothing would be timed as a very
            // quick opening.
            if (!button->crystalSelector()) {
                state.SkipWithError("the press opened no crystal picker");
                return;
            }
            // Closing is kept off the clock, together with its update, so that no work left over
            // from the old picker falls into the next timed press.
            state.PauseTiming();
            button->stopCrystalSelection();
            game::hud::HudManager::update();
            state.ResumeTiming();
        }
    }
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::Globals::nativeStage = nullptr;
    art::ArtLibrary::reset();
}
BENCHMARK(BM_CrystalPickerOpen)->Unit(benchmark::kMillisecond);

void BM_TalismanPickerOpen(benchmark::State& state) {
    std::unique_ptr<econsim::EconSimHome> home;
    const auto stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
    const auto& player = game::Player::player();
    if (!stage || !player) {
        state.SkipWithError("no scenario player over " VEX_BUNDLED_ART);
        return;
    }
    for (int32_t index = 0; index < 30; ++index) {
        // Recipes 1 to 6 take turns, five talismans each. A recipe that yields nothing is passed
        // over here, and the count check before the loop catches a shortage.
        if (auto talisman = managers::TalismanManager::createTalismanDataFromRecipe(1 + index % 6, true))
            player->addTalismanData(talisman);
    }
    // Bound ahead of the screen, under the screen's name "recipe" and its art's name "item".
    game::hud::HudVariableManager::addToHash("recipe.item.talismanRarity", rt::Value(-1));
    {
        const HudBenchScreen screen(*stage, "recipe", "TalismanSelectButtonMC");
        const auto button = screen.item<game::hud::TalismanSelectButton>();
        if (!button || player->getTalismansList().size() < 30) {
            state.SkipWithError("no talisman slot button or 30 talismans over " VEX_BUNDLED_ART);
            return;
        }
        for (auto _ : state) {
            button->trigger();
            game::hud::HudManager::update();
            if (!button->talismanSelector()) {
                state.SkipWithError("the press opened no talisman picker");
                return;
            }
            // As with the crystal picker, each pass must start with the picker closed, and the
            // closing is not timed.
            state.PauseTiming();
            button->stopTalismanSelection();
            game::hud::HudManager::update();
            state.ResumeTiming();
        }
    }
    // The screen is gone by now; the shared HUD state, the global stage and the art are cleared so
    // the next benchmark sets up its own.
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::Globals::nativeStage = nullptr;
    art::ArtLibrary::reset();
}
BENCHMARK(BM_TalismanPickerOpen)->Unit(benchmark::kMillisecond);
