/*
 * Prints what happens to the player's pets, the pet dialogs, statistics and sounds during a probe
 * run. On flush, each option that is switched on builds a text of the present state and compares
 * it with the one it kept, so most output appears only on a change. A dialog that is gone clears
 * its kept text, and opening it again prints it afresh. Statistics and sounds take another path:
 * start installs observers that write at the moment of the event, and the destructor removes them.
 */
#include "hud_probe/HudProbePets.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "generated/io2/AppointmentSaveData.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/breeding/FusePetsTogetherDialog.h"
#include "game/hud/breeding/ManageCryoPetsDialog.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/breeding/StartBreedingDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/BasicFillBar.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/session/TimeManager.h"
#include "rt/geom/ColorTransform.h"
#include "game/hud/common/HudText.h"
#include "game/hud/pets/BestiaryDialog.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/PetSkillsDialog.h"
#include "game/hud/pets/PetSkillsInfo.h"
#include "rt/display/MovieClip.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/geom/ColorTransform.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/text/TextField.h"
#include "formats/json/JSON.h"
#include "game/player/Player.h"
#include "managers/session/StatsManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace hudprobe {

namespace {

// Math.round: halves go up.
std::string probeRounded(double value) {
    // 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
    return rt::num::toString(std::floor(value + 0.5));
}

// The battle-egg and crystal queues' filled slots: a free slot is kept for reuse.
int probeFilledEggs(const game::Player& player) {
    // A monster id of -1 marks a free slot; a null entry is not counted either.
    return static_cast<int>(std::count_if(player.m_BattleEggQueue.begin(), player.m_BattleEggQueue.end(),
                                          [](const auto& egg) { return egg && egg->getMonsterId() != -1; }));
}

int probeFilledCrystals(const game::Player& player) {
    return static_cast<int>(std::count_if(player.m_BattleCrystalQueue.begin(), player.m_BattleCrystalQueue.end(),
                                          [](const auto& crystal) { return crystal && crystal->isValid(); }));
}

// The whole line is what flush compares, so a change in one number prints all of them again.
std::string probeWalletLine(const game::Player& player) {
    return "player currency " + std::to_string(player.getGameVar("currency")) + " currency2 " +
           std::to_string(player.getGameVar("currency2")) + " level " + std::to_string(player.getLevel()) +
           " xp " + std::to_string(player.getXp()) + " dust " + std::to_string(player.getDust()) + " fuel " +
           rt::num::toString(player.getFuel()) + "/" + rt::num::toString(player.getMaxFuel()) + " eggs " +
           std::to_string(probeFilledEggs(player)) + " crystals " + std::to_string(probeFilledCrystals(player));
}

// Attack, defense and production are rounded before the comparison in flush. A rise from 10.2 to
// 10.4 stays "10" and prints nothing.
std::string probePetLine(const engine::Pet& pet) {
    const auto option = [&pet](int32_t stage) { return pet.getEvolutionSkillOption(stage); };
    return "pet " + std::to_string(pet.getIndex()) + " monster " + std::to_string(pet.id()) + " level " +
           std::to_string(pet.level()) + " xp " + std::to_string(pet.trainingXp()) + " stage " +
           std::to_string(pet.getEvolutionStage()) + " options " + option(0) + "/" + option(1) + " attack " +
           probeRounded(pet.attack()) + " defense " + probeRounded(pet.defense()) + " production " +
           probeRounded(pet.lunarProductionPerHour());
}

// The parameters with their keys in order, so that a line does not depend on the order they were set in.
std::string probeSortedJson(const rt::ObjectPtr& params) {
    // No parameters at all print as null, which keeps them apart from an empty object, printed as
    // {}.
    if (!params)
        return "null";
    std::vector<std::pair<std::string, rt::Value>> members;
    for (const auto& [name, value] : params->dynamicMembers())
        members.emplace_back(name, value);
    // Only the top level is sorted; a nested object is written in whatever order the encoder gives
    // it.
    std::sort(members.begin(), members.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    std::string text = "{";
    for (const auto& [name, value] : members) {
        // The text starts as a single brace, so a length above 1 means that a member is already
        // written.
        if (text.size() > 1)
            text += ",";
        // The name goes through the encoder as well, which adds the quotes and escapes special
        // characters.
        text += formats::json::JSON::encode(rt::Value(name)) + ":" + formats::json::JSON::encode(value);
    }
    return text + "}";
}

// hidden, or on and off for enabled and disabled.
std::string probeButtonState(const game::hud::HudElement* card, std::string_view symbol) {
    // The first child button of this symbol decides. A card whose display is no container matches
    // nothing and reads as hidden.
    const auto* container = card->getDisplayAsContainer();
    for (const auto& child : card->children()) {
        auto* button = dynamic_cast<game::hud::ButtonElement*>(child.get());
        if (!button || !container || child->getDisplay()->qualifiedClassName() != symbol)
            continue;
        // Visibility is asked first, so an invisible button reads "hidden" even while it is
        // enabled.
        if (!child->getDisplay()->visible())
            return "hidden";
        return button->m_ButtonEnabled ? "on" : "off";
    }
    // A button that is not on the card reads the same as one that is there but not shown.
    return "hidden";
}

// A missing element, or one that is no HudText, gives the same empty string as a text with nothing
// in it.
std::string probeCardText(const game::hud::HudElement& card, std::string_view name) {
    const auto text = std::dynamic_pointer_cast<game::hud::HudText>(card.getChildElementByName(name));
    return text ? text->getText() : std::string();
}

std::string probePetIndex(const std::shared_ptr<engine::Pet>& pet) {
    return pet ? std::to_string(pet->getIndex()) : std::string("-");
}

// Writes six digits from the highest down and drops everything above 24 bits. 0x1234 comes out as
// "0x001234".
std::string probeHex(uint32_t colour) {
    static const char* digits = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 20; shift >= 0; shift -= 4)
        text += digits[(colour >> shift) & 0xF];
    return text;
}

} // namespace

// Every name other than checkBattleEggQueue runs the crystal check, so a caller has to rule out
// unknown names beforehand.
void probePlayerCheck(const std::string& check) {
    const auto& player = game::Player::player();
    if (!player)
        throw std::runtime_error("player " + check + " wants --economy or --player-data");
    if (check == "checkBattleEggQueue")
        player->checkBattleEggQueue();
    else
        player->checkBattleCrystalQueue();
}

// The frame is a reference to the caller's counter, because the observers fire between flushes and
// need its value at that moment. The counter and the stream have to outlive this object.
ProbePetTrace::ProbePetTrace(ProbePetOptions options, const int& frame, std::ostream& out)
    : m_Options(options), m_Frame(frame), m_Out(out) {}

// The observers hold this object's address and must not stay behind it. A trace that never started
// installed none, so it also leaves alone those that someone else set.
ProbePetTrace::~ProbePetTrace() {
    if (!m_Started)
        return;
    if (m_Options.printPlayer)
        managers::StatsManager::setEventObserver(nullptr);
    if (m_Options.printSounds)
        managers::SoundManager::setPlayObserver(nullptr);
}

// These options are plain switches without a value, so the argument alone is enough. Several can
// be combined, and an unknown one leaves the options untouched.
bool ProbePetTrace::takeOption(const std::string& argument, ProbePetOptions& options) {
    if (argument == "--print-player")
        options.printPlayer = true;
    else if (argument == "--print-sounds")
        options.printSounds = true;
    else if (argument == "--print-card")
        options.printCard = true;
    else if (argument == "--print-skills")
        options.printSkills = true;
    else if (argument == "--print-bestiary")
        options.printBestiary = true;
    else if (argument == "--print-breeding")
        options.printBreeding = true;
    else if (argument == "--print-jobs")
        options.printJobs = true;
    else if (argument == "--print-crystallizer")
        options.printCrystallizer = true;
    else if (argument == "--print-cryo")
        options.printCryo = true;
    else if (argument == "--print-fusion")
        options.printFusion = true;
    else
        return false;
    return true;
}

void ProbePetTrace::start() {
    // Checked before m_Started is set, so a throw here leaves no observer that the destructor
    // would have to take back.
    if (m_Options.printPlayer && !game::Player::player())
        throw std::runtime_error("--print-player wants --economy or --player-data");
    m_Started = true;
    // --print-player brings the statistics as well as the wallet and pet lines. They are written
    // as they happen, with their parameters sorted so that two runs can be compared.
    if (m_Options.printPlayer)
        managers::StatsManager::setEventObserver([this](std::string_view name, const rt::ObjectPtr& params) {
            m_Out << m_Frame << " statistic " << name << ' ' << probeSortedJson(params) << '\n';
        });
    if (m_Options.printSounds)
        managers::SoundManager::setPlayObserver(
            [this](const std::string& sound) { m_Out << m_Frame << " play " << sound << '\n'; });
}

// Call once a frame, after the frame has run. The order of the calls below fixes the order of the
// lines within a frame, with the wallet and the pets last.
void ProbePetTrace::flush(int frame) {
    if (m_Options.printCard)
        flushCard(frame);
    if (m_Options.printSkills)
        flushSkills(frame);
    if (m_Options.printBestiary)
        flushBestiary(frame);
    if (m_Options.printBreeding)
        flushBreeding(frame);
    // Left out of frame 0 like the pets below, so jobs that the scenario sets up are first listed
    // in frame 1.
    if (m_Options.printJobs && frame >= 1)
        flushJobs(frame);
    if (m_Options.printCrystallizer)
        flushCrystallizer(frame);
    if (m_Options.printCryo)
        flushCryo(frame);
    if (m_Options.printFusion)
        flushFusion(frame);
    const auto& player = game::Player::player();
    if (!m_Options.printPlayer || !player)
        return;
    std::string wallet = probeWalletLine(*player);
    // The kept line starts empty and a wallet line never is, so the first flush always prints one.
    if (wallet != m_Wallet)
        m_Out << frame << ' ' << wallet << '\n';
    m_Wallet = std::move(wallet);
    // The pets from frame 1: frame 0 is the scenario's set-up.
    if (frame < 1)
        return;
    // The map sorts by pet index, so the order of the lines does not depend on the order of the
    // player's list.
    std::map<int, std::string> now;
    for (const auto& pet : player->pets())
        if (pet)
            now[pet->getIndex()] = probePetLine(*pet);
    // Prints a pet that is new or whose line has changed.
    for (const auto& [index, line] : now) {
        const auto printed = m_Pets.find(index);
        if (printed == m_Pets.end() || printed->second != line)
            m_Out << frame << ' ' << line << '\n';
    }
    // Carries removed pets over as "gone" so that each is reported once. If pet 7 leaves in frame
    // 12, that frame prints "12 pet 7 gone"; in frame 13 the second branch only copies the mark.
    // Should the index come back, its line differs from "gone" and is printed again.
    for (auto& [index, line] : m_Pets) {
        if (!now.count(index) && line != "gone") {
            m_Out << frame << " pet " << index << " gone\n";
            now[index] = "gone";
        } else if (!now.count(index)) {
            now[index] = line;
        }
    }
    m_Pets = std::move(now);
}

void ProbePetTrace::flushCrystallizer(int frame) {
    using game::hud::dialog::CrystalizePetDialog;
    // Looked up by type, so it does not have to be the active dialog, unlike the card, skills,
    // bestiary and breeding.
    auto* dialog = managers::DialogManager::getDialogByType<CrystalizePetDialog>();
    if (!dialog || dialog->isClosed()) {
        // Forgetting the line makes a reopened dialog print even when it shows the same as before.
        m_Crystallizer.clear();
        return;
    }
    const auto shownText = [](const std::shared_ptr<game::hud::HudText>& text) {
        return "\"" + (text ? text->getText() : std::string()) + "\"";
    };
    const auto& pet = dialog->selectedPet();
    // Not rounded, unlike the pet line, so small differences show here.
    const auto stat = [](double value) { return rt::num::toString(value); };
    std::string line = "crystallizer pet " + probePetIndex(pet);
    // With no pet chosen the line reads "pet -" and goes straight on to the crystal part.
    if (pet)
        line += " level " + std::to_string(pet->level()) + " attack " + stat(pet->attack()) + " defense " +
                stat(pet->defense()) + " speed " + stat(pet->speed()) + " health " + stat(pet->maxHealth());
    const auto text = [&dialog](std::string_view name) { return probeCardText(*dialog, name); };
    const auto& enhance = dialog->enhanceButton();
    // Shown and on are read separately: a button can be visible and disabled, which prints "shown
    // off". A missing button prints "hidden off".
    const bool enhanceShown = enhance && enhance->getDisplay()->visible();
    const auto& warning = dialog->warningText();
    line += " crystal " + text("newCrystalStatAttack") + " " + text("newCrystalStatDefense") + " time \"" +
            text("timeToCrystalize") + "\" stored \"" + dialog->currentCrystals() + "/" + dialog->totalCrystals() +
            "\" enhance " + (enhanceShown ? "shown " : "hidden ") +
            (enhance && enhance->m_ButtonEnabled ? "on" : "off") + " power " + shownText(dialog->powerText()) + " " +
            shownText(dialog->powerGainText()) + " warning " +
            (warning && warning->getDisplay()->visible() ? "shown" : "hidden");
    if (line != m_Crystallizer)
        m_Out << frame << ' ' << line << '\n';
    m_Crystallizer = std::move(line);
}

void ProbePetTrace::flushCryo(int frame) {
    using game::hud::dialog::ManageCryoPetsDialog;
    auto* dialog = managers::DialogManager::getDialogByType<ManageCryoPetsDialog>();
    if (!dialog || dialog->isClosed()) {
        m_Cryo.clear();
        return;
    }
    std::string pets;
    // Both the list element and the list inside it may be missing; either way the pets print as a
    // dash.
    if (const auto& list = dialog->petList(); list && list->petList()) {
        // An empty entry keeps its place: pet 3, nothing and pet 8 give "3,-,8".
        for (const auto& pet : *list->petList())
            pets += (pets.empty() ? "" : ",") + probePetIndex(pet);
    }
    // A negative slot means that none is bound and prints as a dash.
    const int32_t slot = dialog->boundSlot();
    std::string line = "cryo pets " + (pets.empty() ? std::string("-") : pets) + " selected " +
                       probePetIndex(dialog->selectedPet()) + " slot " +
                       (slot < 0 ? std::string("-") : std::to_string(slot)) + " level \"" +
                       probeCardText(*dialog, "crystalizationLevel") + "\" clip " +
                       (dialog->crystalClipShown() ? "shown" : "hidden");
    if (line != m_Cryo)
        m_Out << frame << ' ' << line << '\n';
    m_Cryo = std::move(line);
}

void ProbePetTrace::flushFusion(int frame) {
    using game::hud::dialog::FusePetsTogetherDialog;
    auto* dialog = managers::DialogManager::getDialogByType<FusePetsTogetherDialog>();
    if (!dialog || dialog->isClosed()) {
        m_Fusion.clear();
        return;
    }
    const auto text = [&dialog](std::string_view name) { return probeCardText(*dialog, name); };
    // The portrait's y is part of the compared line, so while the portrait slides, each frame that
    // moves it prints the line again.
    const auto& portrait = dialog->feederPortrait();
    std::string line = "fusion base " + probePetIndex(dialog->basePet()) + " feeder " +
                       probePetIndex(dialog->feederPet()) + " stats " + text("baseAtk") + " " + text("baseDef") +
                       " " + text("baseHlth") + " plus " + text("atkIncrease") + " " + text("defIncrease") + " " +
                       text("hlthIncrease") + " time \"" + text("timeToFuse") + "\" feeder-y " +
                       (portrait ? rt::num::toString(portrait->getDisplay()->y()) : std::string("-"));
    if (line != m_Fusion)
        m_Out << frame << ' ' << line << '\n';
    m_Fusion = std::move(line);
}

void ProbePetTrace::flushBreeding(int frame) {
    using game::hud::dialog::StartBreedingDialog;
    // Only the active dialog counts. When another one takes its place the kept line is cleared,
    // and the line is printed again once this dialog is back.
    auto* dialog = dynamic_cast<StartBreedingDialog*>(managers::DialogManager::getActive());
    if (!dialog || dialog->isClosed()) {
        m_Breeding.clear();
        return;
    }
    std::string elements;
    // Every slot gets an entry, so the place in the list tells the slot. A missing or hidden icon
    // is written as x.
    for (int slot = 0; slot < StartBreedingDialog::kMaxElementsFromBreeding; ++slot) {
        const std::string name = "element" + std::to_string(slot);
        const auto icon = dialog->getChildElementByName(name);
        if (slot > 0)
            elements += ',';
        if (!icon || !icon->getDisplay()->visible())
            elements += 'x';
        else
            elements += game::hud::HudVariableManager::getValue(dialog->getHudElementName("monsterElement", name))
                            .toString();
    }
    std::string rarities;
    for (size_t row = 0; row < dialog->rarityBars().size(); ++row) {
        const auto& bar = dialog->rarityBars()[row];
        // Hidden bars are left out altogether, so the place in this list is not the row. The text
        // in front of each entry tells which rarity it is.
        if (!bar->getDisplay()->visible())
            continue;
        const auto* container = bar->getDisplayAsContainer();
        const auto fill = container ? container->getChildByName("fill") : nullptr;
        const double width = bar->getDisplay()->width();
        // Stays 0 without a fill, and such a bar prints 0 percent and 0x000000.
        uint32_t colour = 0;
        if (fill) {
            // The colour is put together from the offsets of the tint: 255, 128 and 0 give
            // 0xFF8000. This holds only while each offset lies between 0 and 255.
            const auto& tint = fill->colorTransform();
            colour = (static_cast<uint32_t>(tint.redOffset) << 16) | (static_cast<uint32_t>(tint.greenOffset) << 8) |
                     static_cast<uint32_t>(tint.blueOffset);
        }
        if (!rarities.empty())
            rarities += ',';
        // The filled share of the bar in percent: a fill 45 wide in a bar 120 wide is 37.5 and
        // prints as 38. A width of 0 is caught before the division. The texts are indexed with the
        // bar's row, so there must be one for each bar shown.
        rarities += dialog->rarityTexts()[row]->getText() + ":" +
                    probeRounded(fill && width > 0 ? fill->width() / width * 100 : 0) + ":" + probeHex(colour);
    }
    const auto& start = dialog->startButton();
    std::string line = "breeding left " + probePetIndex(dialog->selectedPet("selectorLeft")) + " right " +
                       probePetIndex(dialog->selectedPet("selectorRight")) + " ready " +
                       (dialog->isReady() ? "1" : "0") + " start " +
                       (start && start->m_ButtonEnabled ? "on" : "off") + " time \"" +
                       (dialog->breedTimeText() ? dialog->breedTimeText()->getText() : std::string()) +
                       "\" elements " + elements + " rarities " + rarities;
    if (line != m_Breeding)
        m_Out << frame << ' ' << line << '\n';
    m_Breeding = std::move(line);
}

void ProbePetTrace::flushJobs(int frame) {
    const auto& player = game::Player::player();
    if (!player)
        return;
    // Read once, so that all jobs of a frame are judged against the same moment.
    const double now = managers::TimeManager::getServerTime();
    std::vector<std::string> lines;
    for (const auto& tile : player->buildTable) {
        const auto& record = tile ? managers::BuildingManager::peekBuildingData(tile) : nullptr;
        if (!record)
            continue;
        for (const auto& [type, jobs] : record->appointmentDataHash()) {
            // Jobs that are missing or not scheduled give no line.
            for (const auto& job : jobs) {
                if (!job || !job->isScheduled())
                    continue;
                // Paused is asked first, so a paused job whose time has run out still reads
                // "paused".
                const char* state = job->isPaused() ? "paused" : job->isFinished(now) ? "finished" : "running";
                // Tile luid, type and slot tell the job apart; then come its state, start,
                // duration and number of pauses, which is 0 while it has no save data.
                lines.push_back("job " + std::to_string(tile->luid()) + " " + std::to_string(job->getType()) + " " +
                                std::to_string(job->getSlot()) + " " + state + " " +
                                rt::num::toString(job->getStartTime()) + " " + rt::num::toString(job->getDuration()) +
                                " " + std::to_string(job->getSaveData() ? job->getSaveData()->getPauseCount() : 0));
            }
        }
    }
    // The list is compared as a whole. If one of two jobs goes from running to finished, both
    // lines are printed again. When the last job disappears there is no line left to print, and
    // the empty list is simply kept.
    if (lines != m_Jobs) {
        for (const std::string& line : lines)
            m_Out << frame << ' ' << line << '\n';
    }
    m_Jobs = std::move(lines);
}

void ProbePetTrace::flushCard(int frame) {
    auto* card = dynamic_cast<game::hud::dialog::PetInfoDialog*>(managers::DialogManager::getActive());
    // A card without a pet is treated like no card, since the line begins with the pet's index.
    if (!card || !card->pet()) {
        m_Card.clear();
        return;
    }
    const auto talisman = card->getChildElementByName("talismanInfo");
    // The training progress is part of the line, so every step of that animation prints it again.
    std::string line = "card pet " + std::to_string(card->pet()->getIndex()) + " train " +
                       probeButtonState(card, "TrainBeastButtonMC") + " tomax " +
                       probeButtonState(card, "LevelToMaxButtonMC") + " evolve " +
                       probeButtonState(card, "EvolveBeastButtonMC") + " warning \"" +
                       probeCardText(*card, "warningText") + "\" progress " +
                       std::to_string(card->trainAnimationProgress()) + " crystal \"" +
                       probeCardText(*card, "crystalizationLevel") + "\" talisman " +
                       (talisman && talisman->getDisplay()->visible() ? "shown" : "hidden");
    if (line != m_Card)
        m_Out << frame << ' ' << line << '\n';
    m_Card = std::move(line);
    // The gains from their first risen frame on.
    const auto& texts = card->floatingTexts();
    // These lines are not compared with earlier ones: a text is printed in every frame in which it
    // hangs on a parent, so that its path and fading can be followed.
    for (size_t index = 0; index < texts.size(); ++index) {
        const auto& text = texts[index];
        if (!text || !text->parent() || card->floatingFrames() < 1)
            continue;
        m_Out << frame << " float " << index << " \"" << text->text() << "\" " << rt::num::toString(text->x()) << ' '
              << rt::num::toString(text->y()) << ' ' << rt::num::toString(text->alpha()) << '\n';
    }
}

void ProbePetTrace::flushSkills(int frame) {
    using game::hud::PetSkillsInfo;
    auto* choice = dynamic_cast<game::hud::dialog::PetSkillsDialog*>(managers::DialogManager::getActive());
    if (!choice || choice->isClosed()) {
        m_Skills.clear();
        return;
    }
    std::vector<std::pair<std::string, std::string>> lines;
    // The letter is the option and the digit after the dollar sign the evolution it belongs to. A
    // button that is not there is passed over.
    for (const char* name : {"a$1", "b$1", "a$2", "b$2"}) {
        const auto* button = dynamic_cast<PetSkillsInfo*>(choice->getChildElementByName(name).get());
        if (!button)
            continue;
        const auto& display = button->getDisplay();
        const auto* clip = dynamic_cast<rt::MovieClip*>(display.get());
        const auto filters = display->filters();
        // The display keeps copies: a filter is known by its matrix.
        const auto holds = [&filters](const std::shared_ptr<rt::ColorMatrixFilter>& filter) {
            for (const auto& held : filters) {
                const auto* matrix = dynamic_cast<const rt::ColorMatrixFilter*>(held.get());
                if (matrix && matrix->matrix() == filter->matrix())
                    return true;
            }
            return false;
        };
        // The filter of the option not taken is tested first, so a display that carries both reads
        // "grey".
        const char* filter = holds(PetSkillsInfo::s_TakenOtherFilter())               ? "grey"
                             : holds(game::hud::ButtonElement::s_DesaturateFilter()) ? "desaturate"
                                                                                     : "none";
        // Turns the digit character into a number: "b$2" gives 2.
        const int evolution = name[2] - '0';
        // Picked compares addresses, so it is 1 only for the very button that the dialog holds as
        // the choice of that evolution.
        lines.emplace_back(name, std::string("skills ") + name + " frame \"" + (clip ? clip->currentLabel() : "") +
                                     "\" alpha " + rt::num::toString(display->alpha()) + " filter " + filter +
                                     " picked " + (choice->selectedOption(evolution).get() == button ? "1" : "0") +
                                     " click " + (button->getClickFunction() ? "1" : "0"));
    }
    const auto* container = choice->getDisplayAsContainer();
    for (const char* name : {"arrowa$1", "arrowb$1", "arrowa$2", "arrowb$2"}) {
        const auto arrow = container ? container->getChildByName(name) : nullptr;
        if (!arrow)
            continue;
        const auto& colour = arrow->colorTransform();
        // True only for the exact transform that drops blue and changes nothing else, which turns
        // white (255, 255, 255) into yellow (255, 255, 0).
        const bool tint = colour.redMultiplier == 1 && colour.greenMultiplier == 1 && colour.blueMultiplier == 0 &&
                          colour.alphaMultiplier == 1 && colour.redOffset == 0 && colour.greenOffset == 0 &&
                          colour.blueOffset == 0 && colour.alphaOffset == 0;
        lines.emplace_back(name, std::string("arrow ") + name + (arrow->visible() ? " shown" : " hidden") + " tint " +
                                     (tint ? "1" : "0"));
    }
    // Each button and arrow is kept under its own name, so a change prints only its own line. A
    // name seen for the first time gets an empty entry, which differs from any line and therefore
    // prints.
    for (auto& [name, line] : lines) {
        auto& printed = m_Skills[name];
        if (printed != line)
            m_Out << frame << ' ' << line << '\n';
        printed = std::move(line);
    }
}

void ProbePetTrace::flushBestiary(int frame) {
    auto* bestiary = dynamic_cast<game::hud::dialog::BestiaryDialog*>(managers::DialogManager::getActive());
    if (!bestiary || bestiary->isClosed()) {
        m_Bestiary.clear();
        return;
    }
    // Gives one character a position: 0 for a selected button, 1 for one not selected and a dash
    // for none. Selected, missing and not selected give "0-1".
    const auto flags = [](const auto& buttonOf) {
        std::string text;
        // The same number of positions serves elements and rarities, so rarityButton has to answer
        // for each of them, with an empty pointer where there is no button.
        for (int32_t position = 0; position < game::hud::dialog::BestiaryDialog::kElementCount; ++position) {
            const auto& button = buttonOf(position);
            text += !button ? '-' : button->m_ButtonSelected ? '0' : '1';
        }
        return text;
    };
    std::string line =
        "bestiary element " + std::to_string(bestiary->selectedBeastElement()) + " mask " +
        std::to_string(bestiary->selectedBeastsMask()) + " elements " +
        flags([bestiary](int32_t position) -> const auto& { return bestiary->elementButton(position); }) +
        " rarities " + flags([bestiary](int32_t position) -> const auto& { return bestiary->rarityButton(position); });
    if (line != m_Bestiary)
        m_Out << frame << ' ' << line << '\n';
    m_Bestiary = std::move(line);
}

} // namespace hudprobe
