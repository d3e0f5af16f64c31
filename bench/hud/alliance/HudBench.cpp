// BM_MemberListRebuild50: the alliance window's member list of 50 members sorted, its rows built and
// drawn once (aim: under 8 ms in Release).
// BM_MemberRowRedraw: one of its rows drawn again (aim: under 50 us in Release).

#include "hud/HudBenchSupport.h"

// ---- the alliance window's member list ----

// The list over the bundled art bound to the player's alliance 57 of 50
// members (medals all different), as the alliance panel binds it.
struct HudBenchMemberList {
    HudBenchTournamentList<game::hud::AllianceMemberScrollCollection> bench{"AllianceMemberListMC"};

    HudBenchMemberList() {
        if (!bench.list)
            return;
        auto members = rt::Array::create();
        for (int32_t index = 0; index < 50; ++index) {
            auto member = rt::Object::create();
            member->set("player_id", rt::Value(index == 0 ? 42 : 900000 + index));
            member->set("name", rt::Value("M" + std::to_string(index)));
            member->set("alliance_id", rt::Value(57));
            member->set("alliance_rank", rt::Value(index == 0 ? 0 : 4));
            member->set("medals", rt::Value((index * 37) % 50 * 10));
            members->push(rt::Value(member));
        }
        hudBenchJoinAlliance57(members);
        game::hud::HudVariableManager::addToHash(bench.list->getRootName() + ".alliance",
                                                 game::hud::AllianceBinding::of(managers::AllianceManager::playerAlliance()));
    }
    ~HudBenchMemberList() { managers::AllianceManager::reset(); }
};

void BM_MemberListRebuild50(benchmark::State& state) {
    HudBenchMemberList members;
    if (!members.bench.list) {
        state.SkipWithError("no member list over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        members.bench.list->rebuildCollection();
        game::hud::HudManager::update();
    }
    if (members.bench.list->rows().size() != 50)
        state.SkipWithError("not 50 rows");
}
BENCHMARK(BM_MemberListRebuild50)->Unit(benchmark::kMicrosecond);

void BM_MemberRowRedraw(benchmark::State& state) {
    HudBenchMemberList members;
    if (!members.bench.list) {
        state.SkipWithError("no member list over " VEX_BUNDLED_ART);
        return;
    }
    members.bench.list->rebuildCollection();
    game::hud::HudManager::update();
    const auto rows = members.bench.list->rows();
    if (rows.size() != 50) {
        state.SkipWithError("not 50 rows");
        return;
    }
    const auto& row = rows[7];
    for (auto _ : state) {
        row->updateDisplay();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_MemberRowRedraw)->Unit(benchmark::kMicrosecond);
