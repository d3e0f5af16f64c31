// BM_StoreItemRedraw: a store item button over the bundled art redrawn while its item counts down a
// cooldown, walks two unmet conditions and shows a fill amount (aim: under 30 us in Release).
// BM_StoreItemButtons30: 30 store item buttons built over the bundled art and first drawn, then
// cleaned up (aim: under 15 ms in Release).

#include "hud/HudBenchSupport.h"

// ---- the store's item buttons ----

// A dust fill for 30 lunar, bought 600 s ago with an hour's cooldown, behind
// a level and a tutorial condition the player has not met.
std::shared_ptr<managers::vo::StoreItemVO> hudBenchStoreItem(int32_t id) {
    auto item = std::make_shared<managers::vo::StoreItemVO>();
    item->id = id;
    item->name = "store_item_" + std::to_string(id);
    item->m_Limit = -1;
    // The last argument is in hours. The cooldown lasts 3600 s, and with the purchase 600 s back
    // there are 3000 s left to count down.
    item->m_PurchaseCooldown = std::make_shared<engine::vo::TimeLengthVO>(0, 0, 1);
    auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeFill;
    reward->m_GameVar = "dust";
    reward->m_Value = 50;
    rewards->push(rt::Value(reward));
    item->m_Rewards = rt::Value(rewards);
    auto costs = rt::VectorObject::create(engine::vo::CostVO::kAlias);
    costs->push(rt::Value(std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeCurrency, 30)));
    item->m_Costs = rt::Value(costs);
    auto conditions = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
    // Two conditions, so that the button has a list to walk; both get the same count.
    for (const char* type : {"player level", "tutorial complete"}) {
        auto condition = std::make_shared<managers::vo::GameConditionVO>();
        condition->m_Type = type;
        condition->m_Count = 30;
        conditions->push(rt::Value(condition));
    }
    item->m_Conditions = rt::Value(conditions);
    return item;
}

// Builds a one-button screen before the loop and times the redraw alone: updateDisplay on the
// button, then one HUD update.
void BM_StoreItemRedraw(benchmark::State& state) {
    HudBenchHome home(std::initializer_list<const char*>{});
    if (!home.ready) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    managers::TimeManager::postInit();
    const auto item = hudBenchStoreItem(2602);
    // The purchase is dated 600 s before 1000000, the moment that stands for now, so the item is
    // still cooling down during the redraws.
    home.player->addStoreItemData(item->id)->setLastPurchaseTime(1000000 - 600);
    // The key is the path of names to the button: the screen is called store and the art it. The
    // names set below must match it, or the button does not find its item. The value is stored
    // before the element is made.
    game::hud::HudVariableManager::addToHash("store.it.storeItem", rt::Value(item));
    auto instance = art::ArtLibrary::create("StoreItemButtonMC");
    if (!instance) {
        state.SkipWithError("no store item art in " VEX_BUNDLED_ART);
        return;
    }
    instance->setName("it");
    auto screen = rt::Sprite::create();
    screen->setName("store");
    screen->addChild(instance);
    // One element over the whole screen; the button is then looked up among its children, after an
    // update.
    auto root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
    game::hud::HudManager::update();
    auto button = root->getChildElement<game::hud::StoreItemButton>();
    if (!button) {
        state.SkipWithError("the store item art made no button");
        return;
    }
    for (auto _ : state) {
        button->updateDisplay();
        game::hud::HudManager::update();
    }
    // Outside the loop, since the same button serves all iterations.
    root->cleanup();
}
BENCHMARK(BM_StoreItemRedraw)->Unit(benchmark::kMicrosecond);

// The items are stored once before the loop. Each iteration then makes a new screen of thirty
// buttons, draws it and cleans it up, so building and release are both in the time.
void BM_StoreItemButtons30(benchmark::State& state) {
    HudBenchHome home(std::initializer_list<const char*>{});
    if (!home.ready) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    managers::TimeManager::postInit();
    constexpr int kButtons = 30;
    for (int index = 0; index < kButtons; ++index) {
        const auto item = hudBenchStoreItem(2700 + index);
        home.player->addStoreItemData(item->id)->setLastPurchaseTime(1000000 - 600);
        // Keys run from store.item0.storeItem to store.item29.storeItem and match the names given
        // to the art in the loop below.
        game::hud::HudVariableManager::addToHash("store.item" + std::to_string(index) + ".storeItem",
                                                 rt::Value(item));
    }
    for (auto _ : state) {
        auto screen = rt::Sprite::create();
        screen->setName("store");
        for (int index = 0; index < kButtons; ++index) {
            auto instance = art::ArtLibrary::create("StoreItemButtonMC");
            if (!instance) {
                state.SkipWithError("no store item art in " VEX_BUNDLED_ART);
                return;
            }
            instance->setName("item" + std::to_string(index));
            // Six columns and five rows. Index 13 falls in column 1 (13 % 6) and row 2 (13 / 6),
            // at x 190 and y 480.
            instance->setX(190.0 * (index % 6));
            instance->setY(240.0 * (index / 6));
            screen->addChild(instance);
        }
        auto root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        game::hud::HudManager::update();
        // Uses the result, so that the compiler cannot drop the work as unneeded.
        benchmark::DoNotOptimize(root->children().size());
        // Releases the tree before the next iteration builds another under the same names.
        root->cleanup();
    }
}
BENCHMARK(BM_StoreItemButtons30)->Unit(benchmark::kMillisecond);
