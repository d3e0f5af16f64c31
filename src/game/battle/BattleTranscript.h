#pragma once

#include "formats/digest/MD5.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::battle {

class BattleEntity;
class BattleEvent;
class TimeActiveSimulation;

// Follows one simulation: a line per event from "kBattlePreStart" on, and the
// lines a headless run prints (set-up, beasts, result, final healths, the
// digest of the events and of the canonical final state). The state digest
// covers what a replay must repeat (times, flags, generator states, each
// entity's health, timers, counts, effects and cooldowns, chests, stolen
// lunar, queued and flying hits, item cooldowns) and leaves out what live
// play and a replay may differ in (continuous time, speed, usable items,
// orders).
class BattleTranscript {
public:
    explicit BattleTranscript(std::shared_ptr<TimeActiveSimulation> simulation);
    ~BattleTranscript();
    BattleTranscript(const BattleTranscript&) = delete;
    BattleTranscript& operator=(const BattleTranscript&) = delete;

    // The event lines kept so far: all of them unless they are streamed.
    const std::vector<std::string>& eventLines() const { return m_Lines; }
    // From now on each event line goes to the sink (null: nowhere) instead of
    // being kept, the lines kept so far first; the count and digest still
    // cover every line. A long battle then holds no lines.
    void streamLines(std::function<void(const std::string&)> sink);
    // MD5 of the event lines, each ended by a newline.
    std::string eventsDigest() const;
    std::string canonicalState() const;
    std::string stateDigest() const;

    // "setup adjust=<battleSpeedAdjust>"
    static std::string setupLine();
    // One "beast side= pos= tag= level= ..." line per beast, player side first.
    std::vector<std::string> beastLines() const;
    // "result ...", the "final ..." lines, "events <count> <md5>", "state <md5>".
    std::vector<std::string> resultLines() const;
    // A battle its runner cut off (a tick limit) before a side lost: the
    // result says "outcome=unfinished" rather than a loss nobody suffered.
    void setUnfinished() { m_Unfinished = true; }
    bool isUnfinished() const { return m_Unfinished; }

    // The shortest text that reads back as the same double.
    static std::string number(double value);
    // "s1p3", or "-" for nothing.
    static std::string entityName(const BattleEntity* entity);

private:
    void onEvent(const BattleEvent& event);

    std::shared_ptr<TimeActiveSimulation> m_Simulation;
    std::vector<std::pair<std::string, std::shared_ptr<void>>> m_Listeners;
    std::vector<std::string> m_Lines;
    formats::digest::MD5::Stream m_Digest;
    size_t m_LineCount = 0;
    bool m_IsStreaming = false;
    std::function<void(const std::string&)> m_Sink;
    bool m_Recording = false;
    bool m_Unfinished = false;
};

} // namespace game::battle
