// BM_OpenNews: over the bundled art, the news of three pages made, first drawn, turned twice and
// closed. Aim: under 5 ms.
// BM_OpenDailyBonus: over the bundled art, the daily bonus of a seven-day cycle made, first drawn and
// closed. Aim: under 5 ms.
// BM_OpenStoreAtTab: over the bundled art and content, the store opened at a tab of 20 items: the
// listing, the grid, the first redraw and the close. Aim: under 15 ms.
// BM_ShortageDialogBuy: the lunar shortage dialog opened, drawn once, the missing lunar bought and the
// dialog closed. Aim: under 2 ms.
// BM_OpenFuelDialog: the fuel purchase dialog for a battle opened (both offers priced), drawn once and
// declined. Aim: under 2 ms.
// BM_OpenPromotionPair: the promotion dialog of two bundled offers opened, drawn once and closed. Aim:
// under 5 ms.

#include "hud/DialogBenchSupport.h"

namespace {

// Everything a page turn needs is made before the loop: the art is loaded once and the three pages
// are shared by the iterations. One iteration covers creation, the push, three updates (the first
// draw and one after each of two turns) and the close.
void BM_OpenNews(benchmark::State& state) {
    DialogBenchRuntime runtime;
    // Without the art there is nothing to draw, so the function leaves before its loop starts.
    if (!dialogBenchLoadBundledArt(state))
        return;
    std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>> pages;
    for (int index = 0; index < 3; ++index) {
        auto page = std::make_shared<managers::vo::NewsPanelInfoVO>();
        page->m_Link = "https://example.org/news/" + std::to_string(index);
        // The link goes in twice, as the anchor's target and as its visible text.
        page->m_Content = "<a href=\"" + page->m_Link + "\">" + page->m_Link + "</a> and forty words of news to read";
        pages.push_back(page);
    }
    for (auto _ : state) {
        // The element is made directly, not by HudCreationManager, so it has to be pushed to the
        // dialog manager by hand before the update.
        auto dialog = game::hud::HudElement::create<game::hud::dialog::NewsInfoDialog>("News", pages);
        managers::DialogManager::pushDialog(dialog);
        game::hud::HudManager::update();
        // The update after each trigger makes every turn a frame of its own rather than drawing
        // both turns at once.
        for (int turn = 0; turn < 2; ++turn) {
            dialog->arrowRight()->trigger();
            game::hud::HudManager::update();
        }
        // Panel numbers count from one: a dialog opened on page 1 and turned twice stands on 3,
        // the last page. SkipWithError marks the run but does not leave the scope, so the close
        // below still happens.
        if (dialog->currentPanel() != 3)
            state.SkipWithError("the pages did not turn");
        dialog->close();
    }
}
BENCHMARK(BM_OpenNews)->Unit(benchmark::kMicrosecond);

// A cycle of `days` days, each paying some lunar at every level.
void dialogBenchLoadDailyBonus(int32_t days) {
    // Comes first because the tables below are typed by class alias and then pass through a byte
    // array.
    managers::RegisterClassAliases::registerClassAliases();
    auto bonuses = rt::VectorObject::create(managers::vo::DailyBonusVO::kAlias);
    auto items = rt::VectorObject::create(managers::vo::DailyBonusItemVO::kAlias);
    // Days count from 0 and item ids from 1. In a cycle of seven, day 0 points to item 1 and pays
    // 100, and day 6 points to item 7 and pays 106.
    for (int32_t day = 0; day < days; ++day) {
        auto bonus = std::make_shared<managers::vo::DailyBonusVO>();
        bonus->day = day;
        // Must equal the id given to the item further down, since this number is what ties the day
        // to its reward.
        bonus->m_ItemId = day + 1;
        bonus->m_ItemName = "lunar";
        bonuses->push(rt::Value(bonus));
        auto reward = std::make_shared<engine::RewardTag>();
        reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = "currency";
        reward->setValue(100 + day);
        auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
        rewards->push(rt::Value(reward));
        // The rewards nest in three steps: an item holds a list of level bands, a band holds a
        // list of rewards, and here each list has one entry.
        auto band = std::make_shared<managers::vo::DailyBonusItemRewardsVO>();
        band->m_RewardsPerLevel = rt::Value(rewards);
        auto bands = rt::VectorObject::create(managers::vo::DailyBonusItemRewardsVO::kAlias);
        bands->push(rt::Value(band));
        auto item = std::make_shared<managers::vo::DailyBonusItemVO>();
        item->id = day + 1;
        item->name = "item_" + std::to_string(day + 1);
        // One minimum and one maximum for the one band: levels 0 to 999 share the same reward.
        item->m_MinLevels = rt::Value(rt::VectorInt::create({0}));
        item->m_MaxLevels = rt::Value(rt::VectorInt::create({999}));
        item->m_Rewards = rt::Value(bands);
        items->push(rt::Value(item));
    }
    auto table = rt::Object::create();
    table->set(managers::DailyBonusManager::kDataKeyDailyBonuses, rt::Value(bonuses));
    table->set(managers::DailyBonusManager::kDataKeyDailyBonusItems, rt::Value(items));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    // Writing leaves the position at the end of the bytes, so it is put back to 0 for the read to
    // find the table.
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    // The reset drops what an earlier run left before init takes up the tables just read. The
    // library may call a benchmark several times while it settles on an iteration count.
    managers::DailyBonusManager::reset();
    managers::DailyBonusManager::init();
}

// Loads a seven-day cycle once, then per iteration asks the creator for the dialog, draws it,
// checks that a chest is selected and closes it.
void BM_OpenDailyBonus(benchmark::State& state) {
    DialogBenchRuntime runtime;
    if (!dialogBenchLoadBundledArt(state))
        return;
    dialogBenchLoadDailyBonus(7);
    int32_t count = 0;
    for (auto _ : state) {
        // The count rises with each iteration, so the dialog is opened on different days. The
        // eighth iteration passes 7, one past the last day index, and still has to find a chest.
        auto dialog = game::hud::HudCreationManager::dailyBonusDialog(0, count++);
        game::hud::HudManager::update();
        if (!dialog->selectedChest())
            state.SkipWithError("no chest for today");
        dialog->close();
    }
    // Both managers are global, so the made-up cycle is cleared here and does not reach the next
    // benchmark.
    managers::DailyBonusManager::reset();
    managers::GlobalDataManager::reset();
}
BENCHMARK(BM_OpenDailyBonus)->Unit(benchmark::kMicrosecond);

// Builds a tab of its own from the bundled items, then times the store opened at that tab. The
// number of entries and of cells in the grid is reported beside the time.
void BM_OpenStoreAtTab(benchmark::State& state) {
    DialogBenchRuntime runtime;
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. A file that cannot be opened gives an empty vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!art::ArtLibrary::load(bytes, "bundled")) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    DialogBenchContent content;
    // The services are global, so the former ones are kept and installed again after the loop.
    auto previous = game::hud::HudServices::install(std::make_shared<DialogBenchServices>());
    // Twenty bundled items that show without a player's progress.
    auto tab = std::make_shared<managers::vo::StoreTabVO>();
    tab->id = 9999;
    tab->name = "store_tab_technology";
    auto entries = rt::VectorObject::create(game::vo::StoreTabItemVO::kAlias);
    int32_t listed = 0;
    for (const auto& item : managers::StoreManager::items()) {
        if (listed == 20)
            break;
        // Passed-over items do not count, so the loop runs on until 20 are accepted or the items
        // end.
        if (!item || !item->m_Live || !item->getConditions().isNullish())
            continue;
        auto entry = std::make_shared<game::vo::StoreTabItemVO>();
        // The entry names its item by type and id and does not hold the item itself.
        entry->m_Type = game::vo::StoreTabItemVO::kTypeStoreItem;
        entry->m_Id = item->id;
        entries->push(rt::Value(entry));
        ++listed;
    }
    tab->m_Items = rt::Value(entries);
    size_t cells = 0;
    for (auto _ : state) {
        const auto store = game::hud::HudCreationManager::storeDialog(rt::Value(tab));
        game::hud::HudManager::update();
        // Read before closeAll, while the store is still open; a store without a list counts as 0
        // cells.
        cells = store->storeItems() ? store->storeItems()->scrollObjects().size() : 0;
        managers::DialogManager::closeAll();
    }
    // In the loop the next iteration's update follows each closeAll. This one follows the last,
    // while the bench's services are still installed.
    game::hud::HudManager::update();
    game::hud::HudServices::install(previous);
    state.counters["entries"] = static_cast<double>(listed);
    state.counters["cells"] = static_cast<double>(cells);
    // A shorter list would give a time that cannot be compared, so the run is marked as failed.
    if (listed != 20)
        state.SkipWithError("the bundled store has fewer than 20 plain items");
}
BENCHMARK(BM_OpenStoreAtTab)->Unit(benchmark::kMillisecond);
// The bundled definitions and art over the dialog runtime; planet art is
// asked of a delivery network that never answers (a download in play).
void BM_ShortageDialogBuy(benchmark::State& state) {
    DialogBenchEconomy bench;
    const auto& player = game::Player::player();
    if (!bench.lab || !player) {
        state.SkipWithError("no player over " VEX_BUNDLED_ART);
        return;
    }
    player->m_PlayerSaveData->setLevel(7);
    auto options = rt::Object::create();
    options->set("lunarAmount", rt::Value(1350));
    int answers = 0;
    // Adds one when the first argument is 1; an empty list or another number adds nothing. The
    // count lives outside the loop because it is compared with the iterations at the end.
    const auto callback = [&answers](const std::vector<rt::Value>& arguments) {
        answers += !arguments.empty() && arguments.front().toInt32() == 1 ? 1 : 0;
    };
    for (auto _ : state) {
        // A purchase changes the balances, so both are set again before each opening, with the
        // clock stopped to keep this out of the time.
        state.PauseTiming();
        player->m_PlayerSaveData->setCurrency(100);
        player->m_PlayerSaveData->setCurrency2(60);
        state.ResumeTiming();
        game::hud::HudCreationManager::insufficientFundsLunarDialog(callback, rt::Value(options));
        game::hud::HudManager::update();
        auto* dialog = managers::DialogManager::getDialogByType<game::hud::dialog::InsufficientFundsLunarDialog>();
        std::shared_ptr<game::hud::ButtonElement> buy;
        // A missing dialog gives an empty list, so the search finds nothing and ends in the same
        // error as a missing button.
        for (const auto& child : dialog ? dialog->children() : std::vector<game::hud::HudElement::ElementPtr>{}) {
            auto button = std::dynamic_pointer_cast<game::hud::ButtonElement>(child);
            // The button is known by the class name of its art, not by its place among the
            // children.
            if (button && button->getDisplay()->qualifiedClassName() == "PurchaseRemainingLunarButtonMC")
                buy = button;
        }
        if (!buy) {
            state.SkipWithError("no buy button");
            return;
        }
        // No close is called by hand: the trigger and the update after it make up the purchase and
        // the end of the dialog.
        buy->trigger();
        game::hud::HudManager::update();
    }
    // One answer is expected per iteration, so a single purchase that did not go through fails the
    // whole run.
    if (answers != static_cast<int>(state.iterations()))
        state.SkipWithError("a purchase was not made");
}
BENCHMARK(BM_ShortageDialogBuy)->Unit(benchmark::kMicrosecond);

// Opens the offer, checks its amount and closes it without buying, so the fuel set before the loop
// holds for every iteration.
void BM_OpenFuelDialog(benchmark::State& state) {
    DialogBenchEconomy bench;
    const auto& player = game::Player::player();
    if (!bench.lab || !player) {
        state.SkipWithError("no player over " VEX_BUNDLED_ART);
        return;
    }
    player->setFuel(3.5);
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::purchaseFuelDialog(10, nullptr);
        game::hud::HudManager::update();
        // The battle asks for 10 and the player has 3.5, which leaves 6.5 missing; the offer is in
        // whole fuel, so 7.
        if (dialog->battleAmount() != 7) {
            state.SkipWithError("the battle's offer is not 7 fuel");
            return;
        }
        dialog->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_OpenFuelDialog)->Unit(benchmark::kMicrosecond);

// Looks both offers up once, then times the dialog that shows them side by side, from its creation
// to the update after its close.
void BM_OpenPromotionPair(benchmark::State& state) {
    DialogBenchEconomy bench;
    const auto first = managers::StoreManager::getItemById(3301);
    const auto second = managers::StoreManager::getItemById(3302);
    if (!bench.lab || !first || !second) {
        state.SkipWithError("no bundled promotions 3301 and 3302");
        return;
    }
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::promotionDialog(rt::Value(first), rt::Value(second));
        game::hud::HudManager::update();
        // The button of the second offer shows that the pair was laid out and not a single
        // promotion.
        if (!dialog->buyButtonB()) {
            state.SkipWithError("the second offer has no buy button");
            return;
        }
        dialog->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_OpenPromotionPair)->Unit(benchmark::kMicrosecond);

} // namespace
