#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace hudprobe {

// The run's player and the sounds asked for, as lines (with --economy or --player-data).
//   --print-player   the wallet at frame 0 and after each frame that changed it: "<frame> player
//                    currency <c> currency2 <g> level <l> xp <x> dust <d> fuel <f>/<max> eggs <n>
//                    crystals <n>" (the filled slots of the battle-egg and crystal queues); the pets
//                    after frame 1 and, per pet, after each frame that changed it: "<frame> pet
//                    <index> monster <id> level <l> xp <x> stage <s> options <o1>/<o2> attack <a>
//                    defense <d> production <p>" (a, d, p rounded; "pet <index> gone" once it is
//                    deleted); "<frame> statistic <name> <json, keys sorted>" per statistics event
//   --print-sounds   "<frame> play <name>" per sound asked for by name, "<frame> play #<id>" by id
//   --print-card     the active pet card after each frame that changed it: "<frame> card pet <index>
//                    train <hidden|on|off> tomax <hidden|on|off> evolve <hidden|on|off> warning "<text>"
//                    progress <p> crystal "<text>" talisman <shown|hidden>"; each frame with floating
//                    gains (from their first risen frame), per gain "<frame> float <i> "<text>" <x> <y> <alpha>"
//   --print-skills   the active skill choice, per line after each frame that changed it: per option
//                    button (a$1, b$1, a$2, b$2) "<frame> skills <name> frame "<label>" alpha <a> filter
//                    <none|desaturate|grey> picked <0|1> click <0|1>", per arrow "<frame> arrow <name>
//                    <shown|hidden> tint <0|1>"
//   --print-bestiary the active bestiary after each frame that changed it: "<frame> bestiary element
//                    <index> mask <m> elements <flags> rarities <flags>" (element buttons aquatic to
//                    terra, rarity buttons common to legendary; 1 in colour, 0 greyed, - missing)
//   --print-breeding the open breeding dialog after each frame that changed it: "<frame> breeding left
//                    <pet|-> right <pet|-> ready <0|1> start <on|off> time "<text>" elements <e0,e1,e2,e3>
//                    rarities <name:chance:colour,...>" (a hidden element slot "x"; shown rows only,
//                    colour in hex)
//   --print-crystallizer the crystallizer dialog after each frame that changed it: "<frame> crystallizer
//                    pet <index|-> level <l> attack <a> defense <d> speed <s> health <h> crystal <atk> <def>
//                    time "<text>" stored "<current>/<total>" enhance <shown|hidden> <on|off> power "<text>"
//                    "<text>" warning <shown|hidden>" (stats in the runtime's number text)
//   --print-cryo     the cryo storage dialog after each frame that changed it: "<frame> cryo pets
//                    <i,j,...> selected <index|-> slot <n|-> level "<text>" clip <shown|hidden>" (the
//                    list's pets in display order, the bound job slot, the enhancement text and icon)
//   --print-fusion   the fusion dialog after each frame that changed it: "<frame> fusion base <pet|->
//                    feeder <pet|-> stats <a> <d> <h> plus <a> <d> <h> time "<text>" feeder-y <y>" (the
//                    shown texts; y in the runtime's number text)
//   --print-jobs     the scheduled jobs of the player's buildings after frame 1 and each frame that
//                    changed them: "<frame> job <luid> <type> <slot> <running|paused|finished> <start>
//                    <duration> <pauses>"
struct ProbePetOptions {
    bool printPlayer = false;
    bool printSounds = false;
    bool printCard = false;
    bool printSkills = false;
    bool printBestiary = false;
    bool printBreeding = false;
    bool printJobs = false;
    bool printCrystallizer = false;
    bool printCryo = false;
    bool printFusion = false;
    bool any() const {
        return printPlayer || printSounds || printCard || printSkills || printBestiary || printBreeding || printJobs ||
               printCrystallizer || printCryo || printFusion;
    }
};

class ProbePetTrace {
public:
    // `frame` is the run's frame counter, read when an event or a sound arrives.
    ProbePetTrace(ProbePetOptions options, const int& frame, std::ostream& out);
    ~ProbePetTrace();
    ProbePetTrace(const ProbePetTrace&) = delete;
    ProbePetTrace& operator=(const ProbePetTrace&) = delete;

    // Takes "--print-player", "--print-sounds", "--print-card", "--print-skills" and "--print-bestiary"; false for another argument.
    static bool takeOption(const std::string& argument, ProbePetOptions& options);

    // After the player's load: starts listening (a runtime_error when --print-player has no player).
    void start();
    // The changed lines after `frame` (0: the set-up).
    void flush(int frame);

private:
    ProbePetOptions m_Options;
    const int& m_Frame;
    std::ostream& m_Out;
    bool m_Started = false;
    std::string m_Wallet;
    // Per pet index its last printed line; "gone" once printed gone.
    std::map<int, std::string> m_Pets;
    std::string m_Card;
    // Per option button and arrow of the skill choice its last printed line.
    std::map<std::string, std::string> m_Skills;
    std::string m_Bestiary;

    void flushCard(int frame);
    void flushSkills(int frame);
    void flushBestiary(int frame);
    std::string m_Breeding;
    std::vector<std::string> m_Jobs;

    void flushBreeding(int frame);
    void flushJobs(int frame);
    std::string m_Crystallizer;
    void flushCrystallizer(int frame);
    std::string m_Cryo;
    void flushCryo(int frame);
    std::string m_Fusion;
    void flushFusion(int frame);
};

// The script step "<frame> player <checkBattleEggQueue|checkBattleCrystalQueue>": that check of the
// run's player (a runtime_error without one).
void probePlayerCheck(const std::string& check);

} // namespace hudprobe
