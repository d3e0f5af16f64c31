// BM_FriendsMerge: the friends list's merge of a Game Center and a Facebook list of 200 friends each,
// half of them on both, sorted by medals (aim: under 2 ms in Release).
// BM_GiftsPageBuild: the friends list's gifts page over the bundled art built for the daily bonus, 10
// reward gifts and 20 gifts sent (aim: under 15 ms in Release).
// BM_PlayerLeaderboardRefresh: the players page's list over the bundled art refreshed with 50 players,
// the same count, so every row is rebuilt, bound and drawn (aim: under 10 ms in Release).
// BM_AllianceChallengePairs: the alliances page's challenge list over the bundled art rebuilt for 50
// entries fighting in 25 pairs (aim: under 10 ms in Release).

#include "hud/HudBenchSupport.h"

// ---- the friends window's list ----

void BM_FriendsMerge(benchmark::State& state) {
    using managers::ios::FacebookManager;
    using managers::ios::FriendPlayerInfo;
    using managers::ios::GameCenterManager;
    HudBenchTournamentList<game::hud::FriendsScrollCollection> bench("FriendsScrollCollectionMC");
    if (!bench.list) {
        state.SkipWithError("no friends list over " VEX_BUNDLED_ART);
        return;
    }
    managers::ios::FriendPlayerInfos gamecenter;
    managers::ios::FriendPlayerInfos facebook;
    for (int32_t k = 0; k < 200; ++k) {
        for (const bool isGameCenter : {true, false}) {
            // Ids 1000..1199 on Game Center, 1100..1299 on Facebook.
            const int32_t id = 1000 + k + (isGameCenter ? 0 : 100);
            auto object = rt::Object::create();
            object->set("player_id", rt::Value(id));
            object->set("username", rt::Value("F" + std::to_string(id)));
            // Medals follow from the id alone, so a friend on both lists is registered twice with
            // the same data. The factor mixes the order: id 1000 gets 0, 1001 gets 37 and 1014
            // gets 18, so sorting by medals has real work to do. As 37 and 500 share no factor,
            // the 300 ids get 300 different values.
            object->set("medals", rt::Value((id * 37) % 500));
            // Called for its effect on the manager, the result being dropped: the friend entries
            // below carry just an id and a source, so the name and medals have to come from here.
            managers::PlayerInfoManager::playerInfoFromObject(rt::Value(object));
            auto info = std::make_shared<FriendPlayerInfo>();
            info->m_PlayerId = id;
            info->m_FriendSource = isGameCenter ? 1u : 2u;
            (isGameCenter ? gamecenter : facebook).push_back(info);
        }
    }
    // Both flags and both lists are static state of the managers, set before the first merge and
    // put back after the loop.
    GameCenterManager::s_CanViewGameCenter = true;
    FacebookManager::s_CanAccessFacebook = true;
    GameCenterManager::s_PlayerFriends = gamecenter;
    FacebookManager::s_PlayerFriends = facebook;
    bench.list->createTotalFriendList();
    // Ids 1100 to 1199 are on both lists, so 200 + 200 - 100 leaves 300. This first merge is
    // checked outside the timed loop.
    if (bench.list->getTotalFriendsCount() != 300)
        state.SkipWithError("the merge did not keep 300 friends");
    for (auto _ : state) {
        bench.list->createTotalFriendList();
        // Reading the count through DoNotOptimize keeps the compiler from dropping it as an unused
        // result.
        benchmark::DoNotOptimize(bench.list->getTotalFriendsCount());
    }
    // The lists outlive this function unless dropped here, and a later benchmark in the same
    // process would merge them again.
    GameCenterManager::s_PlayerFriends.reset();
    FacebookManager::s_PlayerFriends.reset();
    GameCenterManager::s_CanViewGameCenter = false;
    FacebookManager::s_CanAccessFacebook = false;
    managers::PlayerInfoManager::reset();
}
BENCHMARK(BM_FriendsMerge)->Unit(benchmark::kMicrosecond);

void BM_GiftsPageBuild(benchmark::State& state) {
    using game::hud::FriendsScrollCollection;
    HudBenchTournamentList<FriendsScrollCollection> bench("FriendsScrollCollectionMC");
    if (!bench.list) {
        state.SkipWithError("no friends list over " VEX_BUNDLED_ART);
        return;
    }
    // Makes a new reward on each call, so no two gifts share one object.
    const auto lunar = [](double value) {
        auto reward = std::make_shared<engine::RewardTag>();
        reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = "currency";
        reward->m_Value = value;
        return reward;
    };
    // The gifts are static and outlive a list, so leftovers are cleared first; otherwise the row
    // count checked below could be too high.
    FriendsScrollCollection::reset();
    FriendsScrollCollection::setDailyBonusGift(lunar(500));
    // The rewards run from 100 to 109 while the last argument falls from 10 to 1, so the two
    // orders are opposite.
    for (int32_t k = 0; k < 10; ++k)
        FriendsScrollCollection::addRewardGift("g" + std::to_string(k), FriendsScrollCollection::kGiftSourceSpecialEvent,
                                               lunar(100 + k), "", 10 - k);
    auto gifts = rt::Array::create();
    for (int32_t k = 0; k < 20; ++k) {
        auto gift = std::make_shared<managers::vo::GiftVO>();
        gift->m_GiftType = managers::vo::GiftVO::kGiftTypeLunar;
        gift->m_GiftValue = 100;
        // k = 0, 5, 10 and 15 get the admin status, so the page mixes 4 such gifts with 16 of
        // status 0.
        gift->m_GiftStatus = k % 5 == 0 ? managers::vo::GiftVO::kGiftStatusAdmin : 0;
        gifts->push(rt::Value(gift));
    }
    FriendsScrollCollection::populateGiftsFromLoad(gifts);
    // The gifts page is entered from the news page here and in the loop, so a timed pass covers
    // both switches and the redraw after them.
    bench.list->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
    bench.list->onSwitchFriendsDialogState(FriendsScrollCollection::kStateGifts);
    game::hud::HudManager::update();
    // One daily bonus, 10 reward gifts and 20 sent gifts make 31 rows. This exit has to clear the
    // static gifts as the normal end does.
    if (bench.list->rowElements().size() != 31) {
        state.SkipWithError("the gifts page did not show 31 rows");
        FriendsScrollCollection::reset();
        return;
    }
    for (auto _ : state) {
        bench.list->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
        bench.list->onSwitchFriendsDialogState(FriendsScrollCollection::kStateGifts);
        game::hud::HudManager::update();
    }
    FriendsScrollCollection::reset();
}
BENCHMARK(BM_GiftsPageBuild)->Unit(benchmark::kMicrosecond);

void BM_PlayerLeaderboardRefresh(benchmark::State& state) {
    using game::hud::LeaderboardsPlayerScrollCollection;
    // The players go into the manager before the list is made, because its 50 rows are counted
    // right after construction with no refresh between. Medals fall by 37 a row, from 100000 to
    // 98187, so there are no ties.
    for (int32_t k = 0; k < 50; ++k) {
        auto player = std::make_shared<managers::PlayerInfoVO>(3000 + k);
        player->m_Name = "P" + std::to_string(k);
        player->m_Medals = 100000 - 37 * k;
        player->m_TotalLunarJacked = 5000.0 * k;
        // The remainders vary the rows: seven alliance names, nine ranks and four titles, each
        // starting again at 0.
        player->m_AllianceName = "A" + std::to_string(k % 7);
        player->m_AllianceRank = k % 9;
        player->m_PlayerTitle = k % 4;
        managers::LeaderboardManager::s_TopPlayersMedals.push_back(player);
    }
    HudBenchTournamentList<LeaderboardsPlayerScrollCollection> bench("LeaderboardPlayerScrollCollection");
    if (!bench.list || bench.list->rows().size() != 50) {
        state.SkipWithError("no players list of 50 rows over " VEX_BUNDLED_ART);
        managers::LeaderboardManager::reset();
        return;
    }
    for (auto _ : state) {
        bench.list->refreshList();
        game::hud::HudManager::update();
    }
    if (bench.list->rows().size() != 50)
        state.SkipWithError("a refresh changed the number of rows");
    managers::LeaderboardManager::reset();
}
BENCHMARK(BM_PlayerLeaderboardRefresh)->Unit(benchmark::kMicrosecond);

void BM_AllianceChallengePairs(benchmark::State& state) {
    using game::hud::LeaderboardsAllianceScrollCollection;
    std::vector<std::shared_ptr<managers::vo::LeaderboardAllianceVO>> entries;
    for (int32_t k = 0; k < 50; ++k) {
        auto alliance = std::make_shared<managers::vo::LeaderboardAllianceVO>();
        alliance->m_Id = 500 + k;
        alliance->m_Name = "L" + std::to_string(k);
        alliance->m_Description = "motto";
        alliance->m_ChallengesWon = 50 - k;
        entries.push_back(alliance);
    }
    // Entry k fights entry k ^ 1, each named by the other's entry.
    for (size_t k = 0; k < entries.size(); ++k) {
        // k ^ 1 flips the lowest bit, pairing 0 with 1, 2 with 3 and 48 with 49. The number of
        // entries must stay even: with 49, the last index 48 would reach for 49, past the end. A
        // copy is taken because two entries pointing at each other through shared pointers would
        // never be freed.
        auto opponent = std::make_shared<managers::vo::LeaderboardAllianceVO>(*entries[k ^ 1]);
        // For an odd k the entry copied already has its opponent: the copy of entry 0 made for
        // entry 1 would bring along the copy of entry 1. Clearing it ends the chain after one
        // step.
        opponent->m_OpposingAlliance = nullptr;
        entries[k]->m_OpposingAlliance = opponent;
    }
    managers::LeaderboardManager::s_TopAlliancesChallenges = entries;
    HudBenchTournamentList<LeaderboardsAllianceScrollCollection> bench("LeaderboardAllianceScrollCollectionMC");
    if (!bench.list) {
        state.SkipWithError("no alliances list over " VEX_BUNDLED_ART);
        managers::LeaderboardManager::reset();
        return;
    }
    // The switch to the challenge state and its first redraw happen before the loop, so the timed
    // passes hold refreshes only.
    bench.list->setNewList(LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateChallengeStatus);
    game::hud::HudManager::update();
    for (auto _ : state) {
        bench.list->refreshList();
        game::hud::HudManager::update();
    }
    // A pair shares one row, so the 50 entries must give 25.
    if (bench.list->rows().size() != 25)
        state.SkipWithError("the challenge list did not show 25 pairs");
    managers::LeaderboardManager::reset();
}
BENCHMARK(BM_AllianceChallengePairs)->Unit(benchmark::kMicrosecond);
// ---- the inbox's list and the gift rows ----

// One loader frame of the defence log: three rows built with their decoded
// records (the list rebuilt between frames, untimed).
void BM_InboxLoaderFrame(benchmark::State& state) {
    HudBenchTournamentList<game::hud::HudElement> bench("InboxDialogHolderMC");
    if (!bench.stage) {
        state.SkipWithError("no home over " VEX_BUNDLED_ART);
        return;
    }
    game::battle::BattleRecordData::init();
    // One record text serves all three battles, so the rows have equal records to decode.
    const std::string recordText = hudBenchBattleRecordText();
    auto log = rt::Array::create();
    auto players = rt::Array::create();
    for (int32_t k = 0; k < 3; ++k) {
        auto entry = rt::Object::create();
        entry->set("battleId", rt::Value(500 + k));
        entry->set("battleType", rt::Value(managers::PvpManager::kBattleTypePvp));
        entry->set("attackerId", rt::Value(77 + k));
        entry->set("defenderId", rt::Value(42));
        entry->set("battleTime", rt::Value(static_cast<int32_t>(managers::TimeManager::getServerTime()) - 600 - k));
        entry->set("finalized", rt::Value(1));
        entry->set("record", rt::Value(recordText));
        log->push(rt::Value(entry));
    }
    // These ids cover the defender 42 and the attackers 77 to 79 of the log, so the summary
    // lookups below have an entry for each side.
    for (const int32_t id : {42, 77, 78, 79}) {
        auto player = rt::Object::create();
        player->set("player_id", rt::Value(id));
        player->set("username", rt::Value("P" + std::to_string(id)));
        players->push(rt::Value(player));
    }
    managers::PlayerInfoManager::playerInfosFromArray(players);
    // The reply is an array of a success flag and then the log; the order of the two pushes
    // matters.
    auto reply = rt::Array::create();
    reply->push(rt::Value(true));
    reply->push(rt::Value(log));
    managers::PvpManager::onBattleLogReply(reply);
    // The summaries on their records, as the log's lookup leaves them.
    for (const auto& record : managers::PvpManager::battleLog()) {
        // This lookup reads the manager's cache, so the players must have been registered before
        // it.
        record->m_AttackerPlayerInfo = managers::PlayerInfoManager::findCached(record->m_AttackerId);
        record->m_DefenderPlayerInfo = managers::PlayerInfoManager::findCached(record->m_DefenderId);
    }
    auto screen = rt::Sprite::create();
    screen->setName("inbox");
    bench.stage->addChild(screen);
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        auto art = art::ArtLibrary::create("InboxScrollCollectionMC");
        if (!art) {
            // The timer is started again before the error is set, since ResumeTiming must not be
            // called on a state that is already skipped.
            state.ResumeTiming();
            state.SkipWithError("no InboxScrollCollectionMC in " VEX_BUNDLED_ART);
            break;
        }
        screen->addChild(art);
        // The holder's child is looked up right after this call, which makes the elements for the
        // art; the art therefore has to be on the screen first.
        game::hud::HudManager::checkDisplay(art, holder.get(), true);
        auto list = holder->getChildElement<game::hud::InboxScrollCollection>();
        // The pending redraw is done while the timer is paused, which leaves the frame below as
        // the timed work.
        game::hud::HudManager::update();
        state.ResumeTiming();
        bench.stage->runFrameEvents();
        state.PauseTiming();
        // The rows are counted before the clean-up takes the list apart. A missing list counts as
        // 0 and so fails the check for three rows too.
        rows = list ? list->rowElements().size() : 0;
        // The clean-up releases the list's wait.
        holder->cleanup();
        // The screen is reused by the next pass, so without this the old art would pile up on it.
        screen->removeChild(art.get());
        state.ResumeTiming();
        if (rows != 3) {
            state.SkipWithError("the loader's first frame did not place three rows");
            break;
        }
    }
    managers::PvpManager::reset();
    managers::PlayerInfoManager::reset();
}
BENCHMARK(BM_InboxLoaderFrame)->Unit(benchmark::kMicrosecond);

// One player gift row made and converted over the bundled art, bound to its gift.
void BM_GiftRowBuild(benchmark::State& state) {
    HudBenchTournamentList<game::hud::HudElement> bench("GiftRowHolderMC");
    if (!bench.stage) {
        state.SkipWithError("no home over " VEX_BUNDLED_ART);
        return;
    }
    // The gift and its giver are made once and bound in each pass, so the timing covers the row
    // and not the gift.
    auto gift = std::make_shared<managers::vo::GiftVO>();
    gift->m_GiftType = managers::vo::GiftVO::kGiftTypeRune;
    gift->m_GiftValue = 7;
    gift->m_GiftStatus = managers::vo::GiftVO::kGiftStatusGiven;
    gift->m_TheGiver = std::make_shared<managers::PlayerInfoVO>(501);
    gift->m_TheGiver->m_Name = "Bea";
    auto screen = rt::Sprite::create();
    screen->setName("gifts");
    bench.stage->addChild(screen);
    auto holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
    bool made = true;
    for (auto _ : state) {
        auto art = art::ArtLibrary::create("GiftInboxObjectMC");
        if (!art) {
            made = false;
            break;
        }
        screen->addChild(art);
        const std::string key = holder->getHudElementName("gift", art->name());
        // The gift is stored under the row's key before checkDisplay makes the element, so that it
        // is there to bind. The key is built from the art's name, so it can only be formed once
        // the art exists.
        game::hud::HudVariableManager::addToHash(key, rt::Value(gift));
        game::hud::HudManager::checkDisplay(art, holder.get(), true);
        // Once a pass fails, the flag stays false to the end, and the error is reported after the
        // loop.
        made = made && holder->getChildElement<game::hud::GiftInboxElement>() != nullptr;
        state.PauseTiming();
        holder->cleanup();
        screen->removeChild(art.get());
        game::hud::HudVariableManager::removeHashValue(key);
        // The old holder has been cleaned up, so the next pass needs a new one. It is made while
        // the timer is paused.
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        state.ResumeTiming();
    }
    if (!made)
        state.SkipWithError("no gift row over " VEX_BUNDLED_ART);
    // The holder is still live here on each way out of the loop: it is the first one or the one
    // made at the end of the last full pass.
    holder->cleanup();
}
BENCHMARK(BM_GiftRowBuild)->Unit(benchmark::kMicrosecond);
