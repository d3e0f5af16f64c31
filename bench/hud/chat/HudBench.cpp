#include "hud/HudBenchSupport.h"

// ---- the alliance chat page ----

// A poll's reply of `count` new lines from `nextId` on, merged as the service
// merges it; the next id after them.
static int32_t hudBenchAllianceLines(int32_t nextId, int32_t count) {
    auto list = rt::Array::create();
    for (int32_t k = 0; k < count; ++k, ++nextId) {
        auto object = rt::Object::create();
        object->set("id", rt::Value(nextId));
        object->set("player_id", rt::Value(900001 + nextId % 3));
        object->set("type", rt::Value(1));
        object->set("content", rt::Value("line " + std::to_string(nextId)));
        object->set("timestamp", rt::Value(900000.0 + nextId * 10));
        list->push(rt::Value(object));
    }
    auto data = rt::Array::create();
    data->push(rt::Value(true));
    data->push(rt::Value(list));
    managers::AllianceManager::onMessageCallComplete(nullptr, data);
    return nextId;
}

// The page enabled over the bundled art for a member of alliance 57, with
// `count` chat lines cached (ids from 1, ten seconds apart).
struct HudBenchAllianceChat {
    HudBenchTournamentList<game::hud::AllianceChatPanel> bench{"AllianceChatPanelMC"};
    int32_t nextId = 1;

    explicit HudBenchAllianceChat(int32_t count) {
        if (!bench.list || !bench.list->chatLog())
            return;
        hudBenchJoinAlliance57();
        nextId = hudBenchAllianceLines(nextId, count);
        bench.list->enable();
        game::hud::HudManager::update();
    }
    ~HudBenchAllianceChat() { managers::AllianceManager::reset(); }

    void deliver(int32_t count) { nextId = hudBenchAllianceLines(nextId, count); }
    void redraw() {
        bench.list->updateDisplay();
        game::hud::HudManager::update();
    }
};

void BM_AllianceChatUpdate(benchmark::State& state) {
    HudBenchAllianceChat chat(60);
    if (!chat.bench.list || !chat.bench.list->chatLog() || chat.bench.list->chatLog()->rows().size() != 50) {
        state.SkipWithError("no alliance chat page of 50 rows over " VEX_BUNDLED_ART);
        return;
    }
    const auto& log = *chat.bench.list->chatLog();
    const auto before = log.counts();
    for (auto _ : state) {
        chat.deliver(10);
        chat.redraw();
    }
    // Each poll: ten rows made, ten gone, one layout.
    const auto after = log.counts();
    const auto polls = static_cast<int32_t>(state.iterations());
    if (after.made - before.made != 10 * polls || after.layouts - before.layouts != polls)
        state.SkipWithError("a poll rebuilt rows or laid them out more than once");
}
BENCHMARK(BM_AllianceChatUpdate)->Unit(benchmark::kMicrosecond);

void BM_AllianceChatIdleRedraw(benchmark::State& state) {
    HudBenchAllianceChat chat(60);
    if (!chat.bench.list || !chat.bench.list->chatLog() || chat.bench.list->chatLog()->rows().size() != 50) {
        state.SkipWithError("no alliance chat page of 50 rows over " VEX_BUNDLED_ART);
        return;
    }
    const auto& log = *chat.bench.list->chatLog();
    chat.redraw();
    const auto before = log.counts();
    for (auto _ : state)
        chat.redraw();
    if (log.counts().layouts != before.layouts || log.counts().made != before.made)
        state.SkipWithError("a redraw with nothing new touched the rows");
}
BENCHMARK(BM_AllianceChatIdleRedraw)->Unit(benchmark::kMicrosecond);

// ---- the global chat page ----

// The page enabled over the bundled art with `count` messages of the
// current room cached (ids from 1, ten seconds apart, three authors).
struct HudBenchGlobalChat {
    HudBenchTournamentList<game::hud::GlobalChatPanel> bench{"GlobalChatWindowMC"};
    int32_t nextId = 1;

    explicit HudBenchGlobalChat(int32_t count) {
        if (!bench.list || !bench.list->chatLog())
            return;
        managers::GlobalChatManager::reset();
        managers::GlobalChatManager::setChatLanguage("en");
        deliver(count);
        bench.list->enable();
        game::hud::HudManager::update();
    }
    ~HudBenchGlobalChat() { managers::GlobalChatManager::reset(); }

    // A poll's reply of `count` new messages, merged as the manager merges it.
    void deliver(int32_t count) {
        auto list = rt::Array::create();
        for (int32_t k = 0; k < count; ++k, ++nextId) {
            auto object = rt::Object::create();
            object->set("id", rt::Value(nextId));
            object->set("type", rt::Value(1));
            object->set("authorId", rt::Value(900001 + nextId % 5));
            object->set("authorName", rt::Value("A" + std::to_string(nextId % 5)));
            object->set("content", rt::Value("line " + std::to_string(nextId)));
            object->set("creationTime", rt::Value(900000.0 + nextId * 10));
            list->push(rt::Value(object));
        }
        auto data = rt::Array::create();
        data->push(rt::Value(true));
        data->push(rt::Value(list));
        managers::GlobalChatManager::onGetMessagesComplete(nullptr, data);
    }
    void redraw() {
        bench.list->updateDisplay();
        game::hud::HudManager::update();
    }
};

void BM_GlobalChatUpdate(benchmark::State& state) {
    HudBenchGlobalChat chat(60);
    if (!chat.bench.list || !chat.bench.list->chatLog() || chat.bench.list->chatLog()->rows().size() != 50) {
        state.SkipWithError("no global chat page of 50 rows over " VEX_BUNDLED_ART);
        return;
    }
    const auto& log = *chat.bench.list->chatLog();
    const auto before = log.counts();
    for (auto _ : state) {
        chat.deliver(5);
        chat.redraw();
    }
    // Each poll: five rows made, five gone, one layout.
    const auto after = log.counts();
    const auto polls = static_cast<int32_t>(state.iterations());
    if (after.made - before.made != 5 * polls || after.layouts - before.layouts != polls)
        state.SkipWithError("a poll rebuilt rows or laid them out more than once");
}
BENCHMARK(BM_GlobalChatUpdate)->Unit(benchmark::kMicrosecond);

void BM_GlobalChatMuteAuthor(benchmark::State& state) {
    HudBenchGlobalChat chat(50);
    if (!chat.bench.list || !chat.bench.list->chatLog() || chat.bench.list->chatLog()->rows().size() != 50) {
        state.SkipWithError("no global chat page of 50 rows over " VEX_BUNDLED_ART);
        return;
    }
    auto& log = *chat.bench.list->chatLog();
    // One author in five: ten of the fifty rows darken and come back.
    for (auto _ : state) {
        log.onPlayerMuted(900001);
        log.onPlayerUnmuted(900001);
    }
    log.onPlayerMuted(900001);
    int32_t dark = 0;
    for (const auto& row : log.rows())
        dark += game::hud::GlobalChatScrollCollection::isDarkened(*row->getDisplay()) ? 1 : 0;
    if (dark != 10)
        state.SkipWithError("muting one author did not darken exactly their ten rows");
}
BENCHMARK(BM_GlobalChatMuteAuthor)->Unit(benchmark::kMicrosecond);

// ---- the battle log row and the chat's replay card ----

// A raid of 42 on 77 with the bench's record (the row shows the defender's
// six pets), as the server's log entry brings it, and both players'
// summaries cached.
static std::shared_ptr<managers::vo::BattleLogRecordVO> hudBenchRaid(const std::string& recordText) {
    auto players = rt::Array::create();
    for (const int32_t id : {42, 77}) {
        auto player = rt::Object::create();
        player->set("player_id", rt::Value(id));
        player->set("username", rt::Value("P" + std::to_string(id)));
        players->push(rt::Value(player));
    }
    managers::PlayerInfoManager::playerInfosFromArray(players);
    auto entry = rt::Object::create();
    entry->set("battleId", rt::Value(500));
    entry->set("battleType", rt::Value(managers::PvpManager::kBattleTypePvp));
    entry->set("attackerId", rt::Value(42));
    entry->set("defenderId", rt::Value(77));
    entry->set("battleTime", rt::Value(static_cast<int32_t>(managers::TimeManager::getServerTime()) - 3725));
    entry->set("finalized", rt::Value(1));
    entry->set("starRating", rt::Value(5));
    entry->set("lunarStolen", rt::Value(1234));
    entry->set("record", rt::Value(recordText));
    auto record = managers::PvpManager::recordFromObject(rt::Value(entry));
    if (record) {
        record->m_AttackerPlayerInfo = managers::PlayerInfoManager::findCached(42);
        record->m_DefenderPlayerInfo = managers::PlayerInfoManager::findCached(77);
    }
    return record;
}

// A row of the inbox over the bundled art, bound to a record as the inbox binds it.
struct HudBenchBattleRow {
    HudBenchTournamentList<game::hud::HudElement> bench{"BattleLogRowHolderMC"};
    std::shared_ptr<rt::Sprite> screen;
    std::shared_ptr<game::hud::HudElement> holder;
    std::shared_ptr<rt::DisplayObject> art;
    std::string key;

    HudBenchBattleRow() {
        if (!bench.stage)
            return;
        game::battle::BattleRecordData::init();
        screen = rt::Sprite::create();
        screen->setName("inbox");
        bench.stage->addChild(screen);
    }
    ~HudBenchBattleRow() {
        drop();
        managers::PlayerInfoManager::reset();
    }
    void bind(const std::shared_ptr<managers::vo::BattleLogRecordVO>& record) {
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        art = art::ArtLibrary::create("BattleAttackRecordMC");
        if (!art)
            return;
        screen->addChild(art);
        key = holder->getHudElementName("attackRecord", art->name());
        game::hud::HudVariableManager::addToHash(
            key, rt::Value(std::make_shared<game::hud::dialog::PendingArgument>(record, "$battleLogRecord", record->m_Id)));
    }
    std::shared_ptr<game::hud::BattleAttackRecord> make() {
        if (!art)
            return nullptr;
        game::hud::HudManager::checkDisplay(art, holder.get(), true);
        game::hud::HudManager::update();
        return holder->getChildElement<game::hud::BattleAttackRecord>();
    }
    void drop() {
        if (holder)
            holder->cleanup();
        if (art)
            screen->removeChild(art.get());
        if (!key.empty())
            game::hud::HudVariableManager::removeHashValue(key);
        holder.reset();
        art.reset();
        key.clear();
    }
    static size_t pets(const game::hud::BattleAttackRecord& row) {
        size_t count = 0;
        for (const auto& pet : row.pets())
            count += pet ? 1 : 0;
        return count;
    }
};

// A row's first redraw: the record decoded, six portraits built, the texts set.
void BM_BattleLogRowFirstRedraw(benchmark::State& state) {
    HudBenchBattleRow row;
    if (!row.bench.stage) {
        state.SkipWithError("no home over " VEX_BUNDLED_ART);
        return;
    }
    const std::string recordText = hudBenchBattleRecordText();
    bool made = true;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh record each time: its decoding and portraits are not kept from the last one.
        const auto record = hudBenchRaid(recordText);
        if (!record) {
            made = false;
            state.ResumeTiming();
            break;
        }
        row.bind(record);
        state.ResumeTiming();
        const auto built = row.make();
        state.PauseTiming();
        made = made && built && built->battleRecord() && HudBenchBattleRow::pets(*built) == 6;
        row.drop();
        state.ResumeTiming();
        if (!made)
            break;
    }
    if (!made)
        state.SkipWithError("the row did not decode its record into six portraits over " VEX_BUNDLED_ART);
}
BENCHMARK(BM_BattleLogRowFirstRedraw)->Unit(benchmark::kMicrosecond);

// The same record's row redrawn: nothing decoded or built again.
void BM_BattleLogRowRedraw(benchmark::State& state) {
    HudBenchBattleRow row;
    if (!row.bench.stage) {
        state.SkipWithError("no home over " VEX_BUNDLED_ART);
        return;
    }
    const auto record = hudBenchRaid(hudBenchBattleRecordText());
    if (!record) {
        state.SkipWithError("the raid's entry made no record");
        return;
    }
    row.bind(record);
    const auto made = row.make();
    if (!made || HudBenchBattleRow::pets(*made) != 6) {
        state.SkipWithError("no row of six portraits over " VEX_BUNDLED_ART);
        return;
    }
    const auto first = made->pets()[0];
    for (auto _ : state) {
        made->updateDisplay();
        game::hud::HudManager::update();
    }
    if (made->pets()[0] != first)
        state.SkipWithError("a redraw of the same record built its portraits again");
}
BENCHMARK(BM_BattleLogRowRedraw)->Unit(benchmark::kMicrosecond);

// One second's tick of a chat card waiting for its opponent's summary.
void BM_ReplayShareTick(benchmark::State& state) {
    HudBenchTournamentList<game::hud::HudElement> bench("ReplayShareHolderMC");
    if (!bench.stage || !managers::TimeManager::secondTimer()) {
        state.SkipWithError("no home with a second timer over " VEX_BUNDLED_ART);
        return;
    }
    game::battle::BattleRecordData::init();
    auto message = std::make_shared<managers::vo::AllianceMessageVO>();
    message->m_ReplayRecord = hudBenchRaid(hudBenchBattleRecordText());
    // The opponent's summary has not come: the card checks each second.
    managers::PlayerInfoManager::reset();
    auto screen = rt::Sprite::create();
    screen->setName("chat");
    bench.stage->addChild(screen);
    auto holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
    auto art = art::ArtLibrary::create("ReplayShareMC");
    if (!art || !message->m_ReplayRecord) {
        state.SkipWithError("no ReplayShareMC in " VEX_BUNDLED_ART);
        holder->cleanup();
        return;
    }
    screen->addChild(art);
    const std::string key = holder->getHudElementName("chatMessage", art->name());
    game::hud::HudVariableManager::addToHash(key, game::hud::AllianceMessageBinding::of(message));
    game::hud::HudManager::checkDisplay(art, holder.get(), true);
    game::hud::HudManager::update();
    const auto card = holder->getChildElement<game::hud::ReplayShare>();
    if (!card || !card->isWaiting()) {
        state.SkipWithError("the card does not wait for its opponent");
        holder->cleanup();
        return;
    }
    rt::Event tick(rt::Event::kTimer);
    for (auto _ : state) {
        managers::TimeManager::secondTimer()->dispatchEvent(tick);
        game::hud::HudManager::update();
    }
    if (!card->isWaiting())
        state.SkipWithError("the card stopped waiting without its opponent");
    holder->cleanup();
    game::hud::HudVariableManager::removeHashValue(key);
}
BENCHMARK(BM_ReplayShareTick)->Unit(benchmark::kMicrosecond);

// ---- the chat window ----

// The window over the bundled art under a host at x 0, taken off as the
// hosts take it off while closed, for the player of alliance 57 with
// `lines` chat lines cached; time moves only when the bench moves it.
struct HudBenchChatWindow {
    HudBenchTournamentList<game::hud::HudElement> bench{"ChatWindowHolderMC"};
    std::shared_ptr<HudBenchClock> clock = std::make_shared<HudBenchClock>();
    std::shared_ptr<rt::Clock> previousClock;
    std::shared_ptr<rt::Sprite> screen;
    std::shared_ptr<game::hud::HudElement> holder;
    std::shared_ptr<rt::DisplayObject> art;
    std::shared_ptr<game::hud::ChatWindow> window;

    explicit HudBenchChatWindow(int32_t lines) {
        if (!bench.stage)
            return;
        previousClock = rt::setClock(clock);
        game::hud::ChatWindow::reset();
        hudBenchJoinAlliance57();
        hudBenchAllianceLines(1, lines);
        screen = rt::Sprite::create();
        screen->setName("chatHost");
        bench.stage->addChild(screen);
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        art = art::ArtLibrary::create("ChatWindowDialogMC");
        if (!art)
            return;
        art->setX(-600);
        screen->addChild(art);
        game::hud::HudManager::checkDisplay(art, holder.get(), true);
        game::hud::HudManager::update();
        window = holder->getChildElement<game::hud::ChatWindow>();
        screen->removeChild(art.get());
    }
    ~HudBenchChatWindow() {
        if (holder)
            holder->cleanup();
        game::hud::ChatWindow::reset();
        managers::AllianceManager::reset();
        if (previousClock)
            rt::setClock(previousClock);
    }
    // The host's open: the window back on its display, then extend.
    void open() {
        if (!art->parent())
            screen->addChild(art);
        window->extend();
    }
    // One "enterFrame" 33 ms on.
    void frame() {
        clock->m_Now += 33;
        bench.stage->runFrameEvents();
    }
};

// One step of the slide in.
void BM_ChatWindowSlideStep(benchmark::State& state) {
    HudBenchChatWindow chat(0);
    if (!chat.window) {
        state.SkipWithError("no chat window over " VEX_BUNDLED_ART);
        return;
    }
    chat.open();
    // The first frame after extend moves nothing (no time has passed).
    chat.bench.stage->runFrameEvents();
    int64_t steps = 0;
    for (auto _ : state) {
        // A 1 ms step: the slide (600 units at 2700 a second) lasts past any run.
        chat.clock->m_Now += 1;
        chat.bench.stage->runFrameEvents();
        ++steps;
        if (!chat.window->isSliding()) {
            state.PauseTiming();
            chat.window->getDisplay()->setX(chat.window->startX());
            chat.window->retract();
            chat.window->getDisplay()->setX(chat.window->startX());
            chat.open();
            chat.bench.stage->runFrameEvents();
            state.ResumeTiming();
        }
    }
    if (steps > 0 && chat.window->getDisplay()->x() <= chat.window->startX() && chat.window->isSliding())
        state.SkipWithError("the steps did not move the window");
}
BENCHMARK(BM_ChatWindowSlideStep)->Unit(benchmark::kMicrosecond);

// The whole slide in at 33 ms a frame, ending with the alliance page of 50 lines enabled.
void BM_ChatWindowOpenToEnabled(benchmark::State& state) {
    HudBenchChatWindow chat(60);
    if (!chat.window || !chat.window->allianceChatPanel()) {
        state.SkipWithError("no chat window with an alliance page over " VEX_BUNDLED_ART);
        return;
    }
    size_t rows = 0;
    for (auto _ : state) {
        chat.open();
        for (int frame = 0; frame < 40 && chat.window->isSliding(); ++frame)
            chat.frame();
        game::hud::HudManager::update();
        state.PauseTiming();
        const auto& log = chat.window->allianceChatPanel()->chatLog();
        rows = log ? log->rows().size() : 0;
        const bool enabled = chat.window->isExtended() && !chat.window->isSliding() &&
                             chat.window->isActivePanel(game::hud::ChatWindow::kChatPanelAlliance);
        // Closed again, off the display, for the next opening.
        chat.window->retract();
        for (int frame = 0; frame < 40 && chat.window->isSliding(); ++frame)
            chat.frame();
        state.ResumeTiming();
        if (!enabled || rows != 50) {
            state.SkipWithError("the slide did not end on the alliance page of 50 rows");
            break;
        }
    }
}
BENCHMARK(BM_ChatWindowOpenToEnabled)->Unit(benchmark::kMicrosecond);
