#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Tile;
}

namespace econsim {

// The command line of econ_sim: the home world's rules run headless on a
// main player made for the run (not loaded), with the real managers.
// Numbers print in the runtime's text form.
//
//   econ_sim breed-table --weights W1,...,Wn --caps C1,...,Cn [--level L]
//       the child's rarity weights after capping, rarest first (parents of
//       one rarity at level 1, "breedingStrongBeastWeight" 1), then the
//       log lines of capping
//   econ_sim speedup-price SECONDS --base B --exponent E
//       the star gems that finish a job with SECONDS left
//   econ_sim xp SECONDS --factor F --exponent E
//       the experience of a job of that length
//   econ_sim farm-time --perk P
//       a habitat's farming duration with a speed-up perk P
//   econ_sim queue --durations D1,... [--cancel SLOT --at T]
//       crafts of those times booked at 0 in one laboratory; a job is
//       cancelled at T; then "<slot> <start> <duration>" per booked job
//   econ_sim harvest --per-hour H1,... --elapsed E1,... --cap C [--perk P]
//                    [--overdrive M] [--held H --max X]
//       the lunar a habitat of those pets holds after those seconds (a
//       booster of perk P, charged with multiplier M; limited to the free
//       space of a storage of X holding H)
//   econ_sim dust --rate R --elapsed E --cap C
//       the dust of a collector of R an hour after E seconds
//   econ_sim threshold --level L
//       the seconds a building waits before it offers collection
//   econ_sim run SCENARIO.json [--data CONTENT]
//       a home world of the bundled content (or CONTENT): the scenario's
//       "player" (level, currency, currency2, dust, removedTiles: the luids
//       of tiles the home level gives the player that the player removed
//       before, such as its moon lamp 19; tutorials: "complete"; evoItems:
//       {"<loot id>": count}), its "buildings"
//       ({"name", "tile", "upgrade"}) and its "steps" in time order
//       ({"at": seconds, "do": ...}), each after the per-second tick caught
//       up with it:
//         tap {on}; place-pet {name, monster, level, in}: a new creature
//         housed by the tile selection; move-pet {pet, in}; new-pet {name,
//         monster, level}: homeless (both also take xp, stage, options:
//         a skill option per stage, enhancement, petName); place-egg {monster, in | auto}; hatch
//         {on, slot}; wayward; confirm {what: craft | upgrade-item | fuse |
//         recipe | crystallise | sell, on, item, index, pet, feeder,
//         recipe, answer}; buy-expansion {item}; schedule {on, type, slot
//         (default idle), pet, other}: a job booked with its costs waived
//         (pet and other: the parents, or the base and feeder)
//         buy {item, receipt: ok | refused | cancelled, draw, cell, cancel}:
//         the store's purchase, a real-money item through a fake platform
//         store whose receipt the server accepts (ok) or refuses, or a
//         cancel; on the playfield a tile item's placement starts from the
//         nearest valid place to cell ([x, y]; else the stage centre) and is
//         put down where it starts (a decoration again and again until it
//         can no longer be paid), or cancelled after "cancel" put down
//         (true: at once); lines "result <code>", "placing <item> at <x>
//         <y>", "cancelled", "placed <x> <y>" (the tile the player got),
//         "paid <type>:<value>", "granted <kind>:<id>:<value>", "xp +<n>",
//         "save-now <0|1>", "stamps cooldown <t> regular-start <t>
//         regular-next <t>"; draw (default 0) is the promotion's random draw
//       its "decorations" ({"name", "tile"}) are placed like buildings;
//       "playfield": "home" loads the player's home level (CONTENT/levels)
//       on a headless playfield with the home-world rules, for the store's
//       placements (the scenario's buildings stay off it), over a recording
//       GPU context, so that a building put down gets its build timer
//       after each step "@<at> <do>", the step's own lines, then every
//       scheduled job as "job <luid> <type> <slot> <running|paused|finished>
//       <start> <duration> <pauses>", the player's events ("event <type>"),
//       statistics ("stat <name>"), dialog calls ("dialog ...") and log lines
//       ("log ...")
//
// Exit status 0; 2 for a bad argument or scenario, with a usage line on the
// error stream; 1 when the tool itself failed ("econ_sim: failed: ...").
class EconSim {
public:
    static int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors);
    // The usage lines --help prints: every command and option the tool takes.
    static const char* usage();
};

// A scenario's home world set up as `econ_sim run` sets it up (the bundled
// content or `content`, the main player, its buildings, then the steps in
// time order), for tools that show it. While it lives it holds the process's
// globals (a stopped clock, the log sink, the data, the main player, the
// economy's services); its destructor gives them back. Throws
// std::invalid_argument for a scenario it cannot read or play.
class EconSimHome {
public:
    explicit EconSimHome(const std::string& scenarioPath, const std::string& content = {});
    ~EconSimHome();
    EconSimHome(const EconSimHome&) = delete;
    EconSimHome& operator=(const EconSimHome&) = delete;

    // The scenario's buildings by name, in its order.
    const std::vector<std::pair<std::string, std::shared_ptr<engine::Tile>>>& buildings() const;
    // What the set-up and the steps printed, in econ_sim run's lines.
    std::string transcript() const;
    // The lines told since the last step, what the dialogs asked of the economy after set-up among them.
    std::vector<std::string> pendingLines() const;
    // Server time one second on, the economy's per-second tick with it.
    void tick();
    // From now on a shortage opens the HUD's shortage dialog too (the transcript keeps its line).
    void showShortfallDialogs();
    // The building a later tile selection taps (by scenario name; empty: none, the selection ends).
    void selectTile(const std::string& name);

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace econsim
