// BM_PetListLightBuild40: the light pet list over the bundled art rebuilt for 40 creatures: the
// filters, 40 entries with their portraits, the first centre (aim: under 20 ms in Release).
// BM_PetListSlideFrame: one frame of that list's slide back in, 40 entries (aim: under 20 us in
// Release).
// BM_DragableRefresh60: the team editor's draggable pet list of 60 creatures refreshed after a filter
// change (entries out of and back into the scroll area, the redraw of the list and its entries; aim:
// under 300 us in Release).
// BM_SideDragStep: one pointer move while a pet is pulled out of that list: the floating image follows
// and the owner gets its drag report (aim: under 20 us in Release).
// BM_PetBadgesRedraw: a portrait's element background, rarity border and echelon marks (the bundled
// art) redrawn after its pet changed (aim: under 20 us in Release).
// BM_TalismanImageRedraw: the HUD test art's talisman picture with both claws and their jewels, beside
// the bundled type symbol and socket count, redrawn after the centred talisman changed (aim: under 40
// us in Release).
// BM_PartyAnimationFrame: one frame of the pre-battle party slide on both sides (the bundled attacking
// and defending party art, two pets each; aim: under 10 us in Release).
// BM_MascotGrid60: the alliance emblem picker over the bundled art built for 60 pets, each cell made,
// placed, bound, wrapped and cached (aim: under 20 ms in Release).

#include "hud/HudBenchSupport.h"

// ---- the pet pickers ----

// The light pet list of the bundled art under a holder, for 40 creatures of the
// starter species of the scenario's player.
struct HudBenchPetList {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<game::hud::HudElement> holder;
    std::shared_ptr<game::hud::PetListVerticalCenterLight> list;
    bool ready = false;

    HudBenchPetList() {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
        const auto& player = game::Player::player();
        if (!stage || !player)
            return;
        const auto& species = engine::MonsterTag::STARTER_PET_IDS;
        auto pets = rt::Array::create();
        for (size_t index = 0; index < 40; ++index) {
            auto pet =
                player->newPetById(species[index % species.size()], 1, rt::Value::null(), "bench", rt::Value::null());
            if (pet)
                pets->push(game::hud::MonsterBinding::of(pet));
        }
        auto screen = rt::Sprite::create();
        screen->setName("pets");
        stage->addChild(screen);
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        game::hud::HudVariableManager::addToHash("pets.petList", rt::Value(pets));
        auto art = art::ArtLibrary::create("PetListVerticalCenterLightMC");
        if (!art)
            return;
        screen->addChild(art);
        list = game::hud::HudElement::create<game::hud::PetListVerticalCenterLight>(art, holder.get(), 1);
        holder->addChildElement(list);
        list->initVariables();
        list->updateDisplay();
        list->initCompleted();
        game::hud::HudManager::update();
        ready = list->petSelectors().size() == 40;
    }
    ~HudBenchPetList() {
        if (holder)
            holder->cleanup();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
    }
};

void BM_PetListLightBuild40(benchmark::State& state) {
    HudBenchPetList bench;
    if (!bench.ready) {
        state.SkipWithError("no light pet list of 40 entries over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        bench.list->setFilters(0, 0);
        bench.list->resetPetList();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_PetListLightBuild40)->Unit(benchmark::kMicrosecond);

void BM_PetListSlideFrame(benchmark::State& state) {
    HudBenchPetList bench;
    if (!bench.ready) {
        state.SkipWithError("no light pet list of 40 entries over " VEX_BUNDLED_ART);
        return;
    }
    using List = game::hud::PetListVerticalCenterLight;
    // Each iteration is one whole slide, its twelve in-frames timed: the slide out and the
    // rebuild between them cost a thousand frames, so timing around them (paused) took the
    // library minutes to gather its half second of frames.
    int64_t frames = 0;
    for (auto _ : state) {
        bench.list->updatePetList();
        while (bench.list->animationState() == List::kAnimationStateOut)
            bench.list->stepAnimation();
        int32_t inFrames = 0;
        const auto start = std::chrono::steady_clock::now();
        while (bench.list->animationState() == List::kAnimationStateIn) {
            bench.list->stepAnimation();
            ++inFrames;
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(inFrames > 0 ? spent.count() / inFrames : spent.count());
        frames += inFrames;
    }
    state.counters["frames"] = static_cast<double>(frames);
}

// ---- the party slots and the emblem picker ----

void BM_PartyAnimationFrame(benchmark::State& state) {
    HudBenchPetList bench;
    if (!bench.ready) {
        state.SkipWithError("no pets over " VEX_BUNDLED_ART);
        return;
    }
    using Party = game::hud::PartySetupCollection;
    std::vector<std::shared_ptr<Party>> sides;
    for (const char* symbol : {"AttackingPartyMC", "DefendingPartyMC"}) {
        auto art = art::ArtLibrary::create(symbol);
        if (!art) {
            state.SkipWithError("no party art in " VEX_BUNDLED_ART);
            return;
        }
        bench.holder->getDisplayAsContainer()->addChild(art);
        auto party = game::hud::HudElement::create<Party>(art, bench.holder.get());
        bench.holder->addChildElement(party);
        party->initVariables();
        party->setPartyPets(std::vector<rt::Value>{bench.list->getValue("petList").as<rt::Array>()->items()[0],
                                                   bench.list->getValue("petList").as<rt::Array>()->items()[1]});
        party->setSide(sides.empty() ? Party::kSideAttacker : Party::kSideDefender);
        sides.push_back(party);
    }
    rt::Event frame(rt::Event::kEnterFrame);
    for (auto _ : state) {
        for (const auto& party : sides) {
            if (!party->isAnimating()) {
                // A new slide every 24 frames: its set-up is not a frame's work.
                state.PauseTiming();
                party->setupAndExecuteAnimationIn();
                state.ResumeTiming();
            }
            party->getDisplay()->dispatchEvent(frame);
        }
    }
}
BENCHMARK(BM_PartyAnimationFrame)->Unit(benchmark::kMicrosecond);

void BM_MascotGrid60(benchmark::State& state) {
    HudBenchPetList bench;
    if (!bench.ready) {
        state.SkipWithError("no pets over " VEX_BUNDLED_ART);
        return;
    }
    auto pets = rt::Array::create();
    const auto& listed = bench.list->getValue("petList").as<rt::Array>()->items();
    for (size_t index = 0; index < 60; ++index)
        pets->push(listed[index % listed.size()]);
    game::hud::HudVariableManager::addToHash("pets.mascots.petList", rt::Value(pets));
    for (auto _ : state) {
        auto art = art::ArtLibrary::create("MascotListVerticalSelectMC");
        if (!art) {
            state.SkipWithError("no mascot picker art in " VEX_BUNDLED_ART);
            return;
        }
        art->setName("mascots");
        bench.holder->getDisplayAsContainer()->addChild(art);
        auto picker = game::hud::HudElement::create<game::hud::MascotListVerticalSelect>(art, bench.holder.get());
        picker->initVariables();
        if (picker->scrollObjects().size() != 60) {
            state.SkipWithError("the picker did not build 60 cells");
            return;
        }
        state.PauseTiming();
        picker->cleanup();
        bench.holder->getDisplayAsContainer()->removeChild(art.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MascotGrid60)->Unit(benchmark::kMicrosecond);
// The Time column is one in-frame; CPU counts whole slides with their rebuilds.
BENCHMARK(BM_PetListSlideFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

// The team editor's draggable pet list over the bundled art under a holder,
// for 60 creatures of the starter species of the scenario's player, none of
// them in party 0 (the party edited).
struct HudBenchDragList {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<game::hud::HudElement> holder;
    std::shared_ptr<game::hud::PetListVerticalDragable> list;
    int64_t drags = 0;
    bool ready = false;

    HudBenchDragList() {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
        const auto& player = game::Player::player();
        if (!stage || !player)
            return;
        player->clearParty(0);
        const auto& species = engine::MonsterTag::STARTER_PET_IDS;
        auto pets = rt::Array::create();
        for (size_t index = 0; index < 60; ++index) {
            auto pet =
                player->newPetById(species[index % species.size()], 1, rt::Value::null(), "bench", rt::Value::null());
            if (pet)
                pets->push(game::hud::MonsterBinding::of(pet));
        }
        auto screen = rt::Sprite::create();
        screen->setName("team");
        stage->addChild(screen);
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        game::hud::HudVariableManager::addToHash("team.petList", rt::Value(pets));
        game::hud::HudVariableManager::addToHash("team.petPartyId", rt::Value(0));
        auto art = art::ArtLibrary::create("PetListVerticalDragableMC");
        if (!art)
            return;
        screen->addChild(art);
        list = game::hud::HudElement::create<game::hud::PetListVerticalDragable>(art, holder.get());
        holder->addChildElement(list);
        list->initVariables();
        list->updateDisplay();
        list->initCompleted();
        list->addPetDragCallback([this](const auto&, double, double) { ++drags; });
        game::hud::HudManager::update();
        ready = list->entries().size() == 60 && list->scrollObjects().size() == 60;
    }
    ~HudBenchDragList() {
        if (holder)
            holder->cleanup();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
    }
};

void BM_DragableRefresh60(benchmark::State& state) {
    HudBenchDragList bench;
    if (!bench.ready) {
        state.SkipWithError("no draggable pet list of 60 entries over " VEX_BUNDLED_ART);
        return;
    }
    // Aquatic, flame and flora, then every element again: entries leave and come back each time.
    using List = game::hud::PetListVerticalCenterSelect;
    constexpr uint32_t kSome = List::kElementFlagAquatic | List::kElementFlagFlame | List::kElementFlagFlora;
    bool some = false;
    size_t least = 60;
    for (auto _ : state) {
        some = !some;
        bench.list->setFilters(some ? kSome : 0, 0);
        bench.list->updateDisplay();
        game::hud::HudManager::update();
        least = std::min(least, bench.list->scrollObjects().size());
    }
    state.counters["fewestShown"] = static_cast<double>(least);
}
BENCHMARK(BM_DragableRefresh60)->Unit(benchmark::kMicrosecond);

void BM_SideDragStep(benchmark::State& state) {
    HudBenchDragList bench;
    if (!bench.ready) {
        state.SkipWithError("no draggable pet list of 60 entries over " VEX_BUNDLED_ART);
        return;
    }
    // The first entry inside the list's press area pulled out to the left: pressed in the middle of
    // where the two meet, then moved 6, 12 and 18 pixels on.
    const auto& area = bench.list->clickArea();
    double x = 0;
    double y = 0;
    bool found = false;
    for (const auto& entry : bench.list->scrollObjects()) {
        const auto bounds = entry->getBounds(bench.stage.get());
        const double left = std::max(bounds.x, area ? area->x : 0.0);
        const double right = std::min(bounds.x + bounds.width, area ? area->x + area->width : 0.0);
        const double top = std::max(bounds.y, area ? area->y : 0.0);
        const double bottom = std::min(bounds.y + bounds.height, area ? area->y + area->height : 0.0);
        if (right - left >= 1 && bottom - top >= 1) {
            // Whole pixels: the side drag is measured from the press's whole x.
            x = std::floor((left + right) / 2);
            y = std::floor((top + bottom) / 2);
            found = true;
            break;
        }
    }
    if (!found) {
        state.SkipWithError("no entry inside the list's press area over " VEX_BUNDLED_ART);
        return;
    }
    bench.stage->injectMouse("mouseDown", x, y);
    for (double step : {6.0, 12.0, 18.0})
        bench.stage->injectMouse("mouseMove", x - step, y);
    if (!bench.list->dragImage().exists()) {
        state.SkipWithError("no floating image after a side drag over " VEX_BUNDLED_ART);
        return;
    }
    const auto& image = bench.list->dragImage().image();
    double left = x - 18;
    for (auto _ : state) {
        left = left == x - 18 ? x - 19 : x - 18;
        bench.stage->injectMouse("mouseMove", left, y);
    }
    state.counters["imageX"] = image->x();
    if (bench.drags < static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a pointer move made no drag report");
    bench.stage->injectMouse("mouseUp", left, y);
}
BENCHMARK(BM_SideDragStep)->Unit(benchmark::kMicrosecond);
// ---- pet badges and talisman pictures ----

template <typename T>
rt::Value hudBenchVector(const char* alias, const std::vector<std::shared_ptr<T>>& items) {
    auto vector = rt::VectorObject::create(alias);
    for (const auto& item : items)
        vector->push(rt::Value(item));
    return rt::Value(vector);
}

// The bundled art with the HUD test art over it, and catalogues of the six
// rarities, the six elements, one talisman recipe per rarity and one
// talisman loot item per rarity.
struct HudBenchCollection {
    bool ready = false;

    HudBenchCollection() {
        rt::Log::setConsoleOutput(false);
        for (const auto& [path, name] : {std::pair<const char*, const char*>{VEX_BUNDLED_ART, "bundled"},
                                         std::pair<const char*, const char*>{VEX_HUD_TEST_ART, "hud_test"}}) {
            std::ifstream file(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
            if (!art::ArtLibrary::load(bytes, name))
                return;
        }
        managers::bindEngineServices();
        managers::RegisterClassAliases::registerClassAliases();
        static const char* const kRarities[] = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
        static const char* const kElements[] = {"flame", "flora", "aquatic", "snow", "terra", "lightning"};
        std::vector<std::shared_ptr<managers::vo::MonsterRarityTagVO>> rarities;
        std::vector<std::shared_ptr<managers::vo::ElementVO>> elements;
        std::vector<std::shared_ptr<engine::TalismanRecipeTag>> recipes;
        std::vector<std::shared_ptr<engine::LootTag>> loot;
        for (int32_t id = 1; id <= 6; ++id) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            rarity->m_Id = id;
            rarity->m_Name = kRarities[id - 1];
            rarities.push_back(rarity);
            auto element = std::make_shared<managers::vo::ElementVO>();
            element->m_Id = id;
            element->m_Name = kElements[id - 1];
            elements.push_back(element);
            auto recipe = std::make_shared<engine::TalismanRecipeTag>();
            recipe->id = id;
            recipe->name = "recipe_" + std::to_string(id);
            recipe->m_Rarity = id;
            recipe->m_TalismanType = id % 2 == 0 ? "guardian" : "elemental";
            recipes.push_back(recipe);
            auto item = std::make_shared<engine::LootTag>();
            item->id = 100 + id;
            item->name = "talisman_" + std::to_string(id);
            item->type = "inventory";
            item->invenType = "talisman";
            item->m_ItemRarityId = id;
            auto file = std::make_shared<engine::vo::FilenameTagVO>();
            file->_filename = "loot/talisman_" + std::to_string(id) + ".png";
            item->filenames = rt::Value(rt::Array::create({rt::Value(file)}));
            loot.push_back(item);
        }
        auto table = rt::Object::create();
        table->set(managers::MonsterRarityManager::kDataKey,
                   hudBenchVector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
        table->set(managers::ElementManager::kDataKey,
                   hudBenchVector(managers::vo::ElementVO::kAlias, elements));
        table->set(managers::TalismanManager::kDataKey,
                   hudBenchVector(engine::TalismanRecipeTag::kAlias, recipes));
        table->set("LootManager.lootTags", hudBenchVector(engine::LootTag::kAlias, loot));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::TalismanManager::init();
        managers::LootManager::reset();
        managers::LootManager::init();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        ready = true;
    }
    ~HudBenchCollection() {
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::hud::PetRarityBorder::resetNames();
        managers::LootManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        art::ArtLibrary::reset();
    }
    static std::shared_ptr<engine::Pet> pet(int32_t elementId, int32_t rarityId, int32_t echelon) {
        auto tag = std::make_shared<engine::MonsterTag>();
        tag->id = 1000 + elementId;
        tag->elementId = elementId;
        tag->rarityId = rarityId;
        auto made = std::make_shared<engine::Pet>(tag, 1, rt::Value::null());
        made->setEchelon(echelon);
        return made;
    }
    static std::shared_ptr<game::tracked::TalismanDataVO> talisman(int32_t recipeId, int sockets) {
        auto made = std::make_shared<game::tracked::TalismanDataVO>();
        made->m_RecipeId = recipeId;
        made->m_CrystalSlots = rt::VectorObject::create(game::tracked::TalismanCrystalDataVO::kAlias);
        for (int index = 0; index < sockets; ++index)
            made->m_CrystalSlots->push(rt::Value(std::make_shared<game::tracked::TalismanCrystalDataVO>()));
        return made;
    }
};

void BM_PetBadgesRedraw(benchmark::State& state) {
    HudBenchCollection collection;
    auto portrait = collection.ready ? art::ArtLibrary::create("PetProfileIconMC") : nullptr;
    if (!portrait) {
        state.SkipWithError("no portrait art in " VEX_BUNDLED_ART);
        return;
    }
    portrait->setName("portrait");
    auto root = game::hud::HudElement::create<game::hud::HudElement>(portrait, nullptr);
    std::vector<std::shared_ptr<game::hud::HudElement>> badges;
    for (const auto& child : root->children()) {
        if (std::dynamic_pointer_cast<game::hud::PetElementBG>(child) ||
            std::dynamic_pointer_cast<game::hud::PetRarityBorder>(child) ||
            std::dynamic_pointer_cast<game::hud::PetEchelonElement>(child))
            badges.push_back(child);
    }
    if (badges.size() != 3) {
        state.SkipWithError("the portrait has not its three badges");
        return;
    }
    const std::array<rt::Value, 2> pets = {game::hud::MonsterBinding::of(HudBenchCollection::pet(1, 3, 0)),
                                           game::hud::MonsterBinding::of(HudBenchCollection::pet(4, 6, 2))};
    size_t turn = 0;
    for (auto _ : state) {
        game::hud::HudVariableManager::addToHash("portrait.pet", pets[++turn % pets.size()]);
        for (const auto& badge : badges)
            badge->updateDisplay();
        game::hud::HudManager::update();
    }
    root->cleanup();
}
BENCHMARK(BM_PetBadgesRedraw)->Unit(benchmark::kMicrosecond);

void BM_TalismanImageRedraw(benchmark::State& state) {
    HudBenchCollection collection;
    auto screen = rt::Sprite::create();
    screen->setName("talismans");
    for (const char* symbol : {"TalismanImageMC", "TalismanSymbolsMC", "TalismanNumbersMC"}) {
        auto instance = collection.ready ? art::ArtLibrary::create(symbol) : nullptr;
        if (!instance) {
            state.SkipWithError("no talisman art in " VEX_HUD_TEST_ART);
            return;
        }
        instance->setName(symbol);
        screen->addChild(instance);
    }
    const std::array<rt::Value, 2> talismans = {rt::Value(HudBenchCollection::talisman(2, 3)),
                                                rt::Value(HudBenchCollection::talisman(5, 1))};
    game::hud::HudVariableManager::addToHash("talismans.centerSelectItem", talismans[0]);
    auto root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
    game::hud::HudManager::update();
    auto image = root->getChildElement<game::hud::TalismanImage>();
    if (!image || !image->leftClaw()) {
        state.SkipWithError("the talisman picture has no claws");
        return;
    }
    size_t turn = 0;
    for (auto _ : state) {
        game::hud::HudVariableManager::addToHash("talismans.centerSelectItem",
                                                 talismans[++turn % talismans.size()]);
        root->updateDisplay();
        game::hud::HudManager::update();
    }
    root->cleanup();
}
BENCHMARK(BM_TalismanImageRedraw)->Unit(benchmark::kMicrosecond);
