/*
 * Puts crystals and talisman sockets given on the command line into the loaded player and then
 * reports how they change. Parsing only collects and checks the values; setUp applies them,
 * sockets first and then crystals, which go into a crystallizer that is placed if the player has
 * none. After each frame flush rebuilds the full list of lines and prints those that differ from
 * the previous list. The player must exist before setUp, since talismans and buildings are reached
 * through it, and input that cannot be applied throws a runtime_error.
 */
#include "hud_probe/HudProbeTalismans.h"

#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "formats/json/JSON.h"
#include "game/hud/talismans/TalismanCrystalStorage.h"
#include "game/player/Player.h"
#include "hud_probe/HudProbeNames.h"
#include "engine/records/BuildingDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace hudprobe {

namespace {

using BM = managers::BuildingManager;

// The crystallizer's definition in the bundled content, and where a placed one stands.
constexpr int32_t kProbeCrystallizerTag = 310;
// Used only when the player has no crystallizer yet; the tile is placed at these coordinates with
// a third coordinate of 0.
constexpr int32_t kProbeCrystallizerX = 30;
constexpr int32_t kProbeCrystallizerY = 30;
// Socket type 2 is elemental; modifier 1 attack.
constexpr int32_t kProbeElementalSocket = 2;
// More would not fit any crystallizer; a bound on the list's length all the same.
constexpr size_t kProbeMaxCrystals = 1000;
// Bounds the upgrade loop in setUp, which therefore ends even if the building keeps reporting a
// further upgrade.
constexpr int32_t kProbeMaxUpgrade = 30;

// The range test is negated so that NaN, for which both comparisons are false, is refused too. It
// has to precede the cast, because converting a double outside the int32_t range is undefined.
// "2.5" casts to 2, differs from 2.5 and throws. An empty field is refused whatever number
// toNumber makes of it.
int32_t probeInt(const std::string& text, const std::string& what) {
    const double value = rt::num::toNumber(text);
    if (text.empty() || !(value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) ||
        value != static_cast<int32_t>(value))
        throw std::runtime_error(what + " wants whole numbers, not \"" + text + "\"");
    return static_cast<int32_t>(value);
}

// Keeps empty fields so that the callers can refuse them: "1:2:" gives "1", "2" and "". An empty
// text gives no parts at all.
std::vector<std::string> probeSplit(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    // getline reports no field after a final separator, so it is added here; without it "1:2:3:"
    // would pass as a valid crystal of three numbers.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

const std::shared_ptr<game::Player>& probeTalismanPlayer(const char* option) {
    const auto& player = game::Player::player();
    if (!player)
        throw std::runtime_error(std::string(option) + " wants --player-data");
    return player;
}

// Reuses the player's first crystallizer and builds one only when there is none. The new tile
// needs its building record attached before it is returned, because setUp reads the upgrade and
// the storage slots from that record.
std::shared_ptr<engine::Tile> probeCrystallizer() {
    if (auto tile = game::hud::TalismanCrystalStorage::firstCrystallizer())
        return tile;
    const auto& player = probeTalismanPlayer("--crystals");
    const auto tag = engine::TileTag::getTagByID(kProbeCrystallizerTag);
    if (!tag)
        throw std::runtime_error("--crystals: the content has no crystallizer " +
                                 std::to_string(kProbeCrystallizerTag));
    auto tile = player->newBuildTableTile(tag, engine::GameObj::getNewBuildUID(),
                                          std::make_shared<engine::IsoVec>(kProbeCrystallizerX, kProbeCrystallizerY, 0));
    if (!tile)
        throw std::runtime_error("--crystals: the crystallizer cannot be placed");
    // The probe's economy knows no owner of the current level: the stored player owns the building.
    const auto record = player->createBuildingData(tile->luid(), managers::EconomyServices::get().getCurLevel());
    if (!record)
        throw std::runtime_error("--crystals: the crystallizer has no building record");
    // The link is made in both directions: the record learns the tile's id, and the tile gets the
    // record.
    record->setTileId(tile->id());
    tile->setBuildingData(record);
    return tile;
}

} // namespace

// A null or invalid crystal gives "empty", otherwise element, attack and defence, such as
// "3:120:45". Storage lines, socket lines and the error in setUp share this form.
std::string probeCrystalText(const game::tracked::CrystalDataVO* crystal) {
    if (!crystal || !crystal->isValid())
        return "empty";
    return std::to_string(crystal->getElementId()) + ":" + std::to_string(crystal->getAttack()) + ":" +
           std::to_string(crystal->getDefense());
}

std::shared_ptr<game::tracked::TalismanCrystalDataVO> probeSocket(const rt::Value& numbers) {
    const auto list = numbers.as<rt::Array>();
    if (!list || list->length() != 2)
        throw std::runtime_error("$socket wants [talisman index, socket index], not " +
                                 formats::json::JSON::encode(numbers));
    const int32_t index = list->at(0).toInt32();
    const int32_t socket = list->at(1).toInt32();
    const auto talisman = probeTalisman(index);
    const auto& slots = talisman->m_CrystalSlots;
    // The negative test stands before the cast to size_t, and the null test before the list is
    // read. The index counts all sockets of the talisman, including those it had before --sockets.
    if (socket < 0 || !slots || static_cast<size_t>(socket) >= slots->items().size())
        throw std::runtime_error("$socket: talisman " + std::to_string(index) + " has no socket " +
                                 std::to_string(socket) + " (--sockets gives sockets)");
    return slots->items()[static_cast<size_t>(socket)].as<game::tracked::TalismanCrystalDataVO>();
}

ProbeTalismanTrace::ProbeTalismanTrace(ProbeTalismanOptions options, std::ostream& out)
    : m_Options(std::move(options)), m_Out(out) {}

bool ProbeTalismanTrace::takeOption(const std::vector<std::string>& arguments, size_t& index,
                                    ProbeTalismanOptions& options) {
    const std::string& argument = arguments[index];
    if (argument == "--print-crystals") {
        options.printCrystals = true;
        return true;
    }
    if (argument != "--crystals" && argument != "--sockets")
        return false;
    if (index + 1 >= arguments.size())
        throw std::runtime_error(argument + " needs a value");
    const std::string& value = arguments[++index];
    if (argument == "--crystals") {
        // Set apart from the list, so an empty value still gets a crystallizer, with nothing
        // stored in it.
        options.storeCrystals = true;
        for (const std::string& crystal : probeSplit(value, ',')) {
            const auto numbers = probeSplit(crystal, ':');
            if (numbers.size() != 3)
                throw std::runtime_error("--crystals wants <element>:<attack>:<defence>, not \"" + crystal + "\"");
            // Repeated --crystals options add to the same list, so the bound holds for their
            // total.
            if (options.crystals.size() >= kProbeMaxCrystals)
                throw std::runtime_error("--crystals: more than " + std::to_string(kProbeMaxCrystals) + " crystals");
            options.crystals.push_back({probeInt(numbers[0], "--crystals"), probeInt(numbers[1], "--crystals"),
                                        probeInt(numbers[2], "--crystals")});
        }
        return true;
    }
    const auto equals = value.find('=');
    // An "=" in first place leaves no talisman index, so "=1" is refused here; "2=1,3" becomes
    // talisman 2 with locks 1 and 3.
    if (equals == std::string::npos || equals == 0)
        throw std::runtime_error("--sockets wants <talisman index>=<lock>,…, not \"" + value + "\"");
    std::vector<int32_t> locks;
    for (const std::string& lock : probeSplit(value.substr(equals + 1), ','))
        locks.push_back(probeInt(lock, "--sockets"));
    // "2=" leaves no locks and is refused here, while "2=1," already failed in probeInt on its
    // empty last field.
    if (locks.empty() || locks.size() > 3)
        throw std::runtime_error("--sockets: a talisman has one to three sockets");
    options.sockets.emplace_back(probeInt(value.substr(0, equals), "--sockets"), std::move(locks));
    return true;
}

void ProbeTalismanTrace::setUp() {
    for (const auto& [index, locks] : m_Options.sockets) {
        probeTalismanPlayer("--sockets");
        const auto talisman = probeTalisman(index);
        // Checked before any socket is made, since each new socket creates its own saved data from
        // this record.
        if (!talisman->getSaveData())
            throw std::runtime_error("--sockets: talisman " + std::to_string(index) + " has no saved record");
        // An existing list is kept and the new sockets go behind its entries; currentLines relies
        // on that order to find them.
        if (!talisman->m_CrystalSlots)
            talisman->m_CrystalSlots = rt::VectorObject::create(game::tracked::TalismanCrystalDataVO::kAlias);
        for (const int32_t lock : locks) {
            auto socket = std::make_shared<game::tracked::TalismanCrystalDataVO>();
            socket->setUnlocked(true);
            socket->setType(kProbeElementalSocket);
            socket->setElementLock(lock);
            socket->setTypeModifiers(1);
            socket->setPercentPower(100);
            socket->createSaveData(talisman->getSaveData());
            talisman->m_CrystalSlots->push(rt::Value(socket));
        }
    }
    if (!m_Options.storeCrystals)
        return;
    probeTalismanPlayer("--crystals");
    const auto tile = probeCrystallizer();
    // The lowest upgrade whose storage holds them all.
    const auto record = tile->buildingData();
    // The cast cannot overflow, as takeOption admits at most kProbeMaxCrystals entries.
    const int32_t wanted = static_cast<int32_t>(m_Options.crystals.size());
    // Raises the upgrade one step at a time and stops as soon as the capacity suffices. If the
    // capacities were 5 and then 8, seven crystals would take one step.
    for (int32_t step = 0; record && step < kProbeMaxUpgrade && BM::hasUpgrade(tile, -1) &&
                           BM::getAppointmentCapacity(tile, BM::kAppointmentTypeCrystalStorage) < wanted;
         ++step)
        record->setUpgrade(record->upgrade() + 1);
    // Beyond the largest storage the building has, the probe adds the slots itself.
    if (record) {
        BM::getAppointmentDatasForType(tile, BM::kAppointmentTypeCrystalStorage);
        auto& slots = record->getAppointmentDatasForType(static_cast<int32_t>(BM::kAppointmentTypeCrystalStorage));
        // Starts at the number of existing slots: with 5 slots and 7 crystals it adds indexes 5
        // and 6, and with enough slots it adds none. The size is read once, so the additions do
        // not shift the loop.
        for (auto index = static_cast<int32_t>(slots.size()); index < wanted; ++index)
            record->addAppointmentData(static_cast<int32_t>(BM::kAppointmentTypeCrystalStorage), index);
    }
    for (const auto& [element, attack, defence] : m_Options.crystals) {
        managers::AppointmentOptions options;
        // Each crystal gets an object of its own, so stored jobs do not share one.
        options.crystalData = std::make_shared<game::tracked::CrystalDataVO>();
        options.crystalData->setElementId(element);
        options.crystalData->setAttack(attack);
        options.crystalData->setDefense(defence);
        const int32_t result =
            BM::scheduleAppointment(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle, options);
        // The first crystal that is refused ends the set-up; those before it have already been
        // scheduled.
        if (result != 0)
            throw std::runtime_error("--crystals: crystal " + probeCrystalText(options.crystalData.get()) +
                                     " not stored (error " + std::to_string(result) + ")");
    }
}

// The storage line comes first and the sockets follow in option order. flush compares by position,
// so this order has to stay the same from frame to frame.
std::vector<std::string> ProbeTalismanTrace::currentLines() const {
    std::vector<std::string> lines;
    std::string storage;
    for (const auto& job : game::hud::TalismanCrystalStorage::storedJobs(
             game::hud::TalismanCrystalStorage::firstCrystallizer())) {
        if (job)
            storage += (storage.empty() ? "" : ",") + probeCrystalText(job->getCrystalData().get());
    }
    lines.push_back("storage " + (storage.empty() ? std::string("-") : storage));
    for (const auto& [index, locks] : m_Options.sockets) {
        const auto talisman = probeTalisman(index);
        const auto& slots = talisman->m_CrystalSlots;
        // The sockets setUp added are the last ones in the list: with 2 earlier and 3 added, first
        // is 2. The min keeps the unsigned subtraction from wrapping when the list is shorter than
        // the locks.
        const size_t first = slots ? slots->items().size() - std::min(slots->items().size(), locks.size()) : 0;
        for (size_t socket = first; slots && socket < slots->items().size(); ++socket) {
            const auto slot = slots->items()[socket].as<game::tracked::TalismanCrystalDataVO>();
            // The printed number is the position in the whole list, the same one $socket takes.
            lines.push_back("socket " + std::to_string(index) + ":" + std::to_string(socket) + " " +
                            probeCrystalText(slot ? slot->m_CrystalData.get() : nullptr));
        }
    }
    return lines;
}

void ProbeTalismanTrace::flush(int frame) {
    if (!m_Options.printCrystals)
        return;
    const auto lines = currentLines();
    for (size_t index = 0; index < lines.size(); ++index) {
        // m_Printed is empty at the first call, so every line is printed then; the size test also
        // guards the read of m_Printed[index].
        if (index >= m_Printed.size() || m_Printed[index] != lines[index])
            m_Out << frame << ' ' << lines[index] << '\n';
    }
    m_Printed = lines;
    if (const auto& player = game::Player::player()) {
        const int32_t lunar = player->currency();
        // The first amount seen only sets the baseline and is not printed; later frames print when
        // it differs from the frame before.
        if (m_Lunar && *m_Lunar != lunar)
            m_Out << frame << " lunar " << lunar << '\n';
        m_Lunar = lunar;
    }
}

} // namespace hudprobe
