/*
 * Turns overlay flags into HUD objects placed in a loaded playfield, then reports their state and
 * geometry as text lines. Parsing fills an Options one argument at a time; prepare sets up the
 * shared art, UI names, clock and framework pointer; the Overlays constructor places what was
 * asked for, and print reads it back. prepare has to run before the constructor, which reads the
 * server time and creates display objects. The timer is placed before the footprint because the
 * footprint reuses the timer's tile.
 */
#include "ProbeOverlays.h"

#include "contentc/ArtCompiler.h"

#include "art/ArtLibrary.h"
#include "engine/app/LocalizationManager.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/objects/DisposableImage.h"
#include "engine/objects/Model.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/common/BuildTimer.h"
#include "game/hud/common/ExpansionFlag.h"
#include "game/hud/common/GridFootprint.h"
#include "game/hud/common/LunarAnimation.h"
#include "game/player/Player.h"
#include "generated/io2/AppointmentSaveData.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/text/TextField.h"
#include "managers/assets/UIManager.h"
#include "managers/session/TimeManager.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <iostream>

namespace probeoverlays {

namespace {

// Rounds to three decimals so the printed lines stay short and comparable: 1.23456 becomes
// 1234.56, then 1235, then 1.235.
std::string overlayNumber(double v) {
    return rt::num::toString(std::round(v * 1000) / 1000);
}

std::optional<double> overlayNumberOf(const std::string& text) {
    const double v = rt::num::toNumber(text);
    // Empty text is refused explicitly rather than left to the conversion, and NaN and infinities
    // count as no number, so callers can compare ranges directly.
    if (text.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Gives x, y, width and height in the coordinates of the given space, which print sets to the
// stage.
std::string overlayBox(const gpu2d::display::DisplayObject& object, gpu2d::display::DisplayObject* space) {
    const rt::Rectangle b = object.getBounds(space);
    return overlayNumber(b.x) + " " + overlayNumber(b.y) + " " + overlayNumber(b.width) + " " +
           overlayNumber(b.height);
}

// Splits "first:30/120" at the colon (index 5) and the slash (index 8) into tile "first",
// remaining 30 and duration 120. The tile part only has to be non-empty here; whether it names a
// building is settled in the Overlays constructor. Options is written only after all checks pass.
bool overlayParseTimer(const std::string& text, Options& options) {
    const size_t colon = text.find(':');
    // The search starts at the colon, so a slash within the tile part is not taken as the
    // separator.
    const size_t slash = text.find('/', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || slash == std::string::npos || colon == 0)
        return false;
    const auto remaining = overlayNumberOf(text.substr(colon + 1, slash - colon - 1));
    const auto duration = overlayNumberOf(text.substr(slash + 1));
    // Remaining may equal the duration (a job just started) or be 0 (a job at its end), but the
    // duration itself must be above 0.
    if (!remaining || !duration || *duration <= 0 || *remaining < 0 || *remaining > *duration)
        return false;
    options.timerTile = text.substr(0, colon);
    options.timerRemaining = *remaining;
    options.timerDuration = *duration;
    return true;
}

bool overlayParseFootprint(const std::string& text, Options& options) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const auto w = overlayNumberOf(text.substr(0, x));
    const auto h = overlayNumberOf(text.substr(x + 1));
    // Both sides must be whole numbers from 1 to 16, which also makes the integer casts below
    // exact; "3x2" gives the pair 3, 2.
    if (!w || !h || *w < 1 || *h < 1 || *w > 16 || *h > 16 || *w != std::floor(*w) || *h != std::floor(*h))
        return false;
    options.footprint = std::make_pair(static_cast<int32_t>(*w), static_cast<int32_t>(*h));
    return true;
}

// Reads "250:dust@400,300" as amount 250 with dust at x 400, y 300. Everything before the "@" is
// the amount and its suffixes, everything after it the point.
bool overlayParseBurst(const std::string& text, Options& options) {
    const size_t at = text.find('@');
    if (at == std::string::npos)
        return false;
    std::string head = text.substr(0, at);
    const std::string point = text.substr(at + 1);
    const size_t comma = point.find(',');
    if (comma == std::string::npos)
        return false;
    const auto x = overlayNumberOf(point.substr(0, comma));
    const auto y = overlayNumberOf(point.substr(comma + 1));
    if (!x || !y)
        return false;
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at colons: "250:dust:explode" is cut at 3 and 8 into three parts. At least one part
    // is always pushed, so parts[0] exists even for an empty head, which then fails as a number.
    while (true) {
        const size_t colon = head.find(':', start);
        parts.push_back(head.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    const auto amount = overlayNumberOf(parts[0]);
    // The upper bound is the largest int32, so the cast at the end cannot overflow.
    if (!amount || *amount < 0 || *amount > 2147483647 || *amount != std::floor(*amount))
        return false;
    // Suffixes may come in either order and may repeat. The flags are set as they are read, but
    // burstAmount, which switches the burst on, is written only once every suffix has been
    // accepted.
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "dust")
            options.burstDust = true;
        else if (parts[i] == "explode")
            options.burstExplode = true;
        else
            return false;
    }
    options.burstAmount = static_cast<int32_t>(*amount);
    options.burstX = *x;
    options.burstY = *y;
    return true;
}

// Resolves a tile by LUID, or for "first" by searching the player's build table. Gives null when
// the text is not a number or nothing matches.
std::shared_ptr<engine::Tile> overlayTimerTile(const std::string& what, engine::Playfield& playfield,
                                               const game::Player& player) {
    if (what != "first") {
        const auto luid = overlayNumberOf(what);
        return luid ? playfield.getTileByLuid(rt::num::toInt32(*luid)) : nullptr;
    }
    // The first pass prefers a building that has building data; the second settles for any tile
    // with a non-zero building id. Null tiles and tiles without a tag are passed over in both.
    for (const auto& tile : player.buildTable)
        if (tile && tile->tag() && tile->tag()->buildingID != 0 && tile->buildingData())
            return tile;
    for (const auto& tile : player.buildTable)
        if (tile && tile->tag() && tile->tag()->buildingID != 0)
            return tile;
    return nullptr;
}

} // namespace

// Leaves all shared state alone when no overlay option was given. The steps below are guarded by
// what is already loaded or initialised, so they add only what is lacking.
void prepare(const Options& options, gpu2d::core::Gpu2D& gpu) {
    if (!options.any())
        return;
    if (art::ArtLibrary::symbolNames().empty()) {
        const std::vector<uint8_t> bytes = contentc::ArtCompiler::compile(VEX_PLAYFIELD_PROBE_CONTENT "/art");
        // A failed load is reported but does not stop the run.
        if (!art::ArtLibrary::load(bytes, "content/art"))
            std::cerr << "playfield_probe: the bundled art did not load\n";
    }
    if (!managers::UIManager::inited())
        managers::UIManager::init();
    if (!managers::TimeManager::inited()) {
        managers::TimeManager::init();
        // The unit letters of the timers' texts.
        managers::TimeManager::postInit();
    }
    // A global, non-owning pointer: the instance must outlive every overlay that reaches the
    // framework through it.
    engine::Gpu2DUtils::gpu2d = &gpu;
}

int parse(const std::string& argument, Options& options) {
    const auto value = [&](std::string_view prefix) { return argument.substr(prefix.size()); };
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // matching prefix with a bad value gives -1 rather than falling through to 0.
    if (argument.rfind("--timer=", 0) == 0)
        return overlayParseTimer(value("--timer="), options) ? 1 : -1;
    if (argument.rfind("--footprint=", 0) == 0)
        return overlayParseFootprint(value("--footprint="), options) ? 1 : -1;
    if (argument.rfind("--burst=", 0) == 0)
        return overlayParseBurst(value("--burst="), options) ? 1 : -1;
    if (argument.rfind("--language=", 0) == 0) {
        const auto language = overlayNumberOf(value("--language="));
        // Only a whole number from 0 to 100 is checked here; the language is applied later, in the
        // Overlays constructor.
        if (!language || *language < 0 || *language > 100 || *language != std::floor(*language))
            return -1;
        options.language = static_cast<int32_t>(*language);
        return 1;
    }
    if (argument == "--print-overlays") {
        options.print = true;
        return 1;
    }
    return 0;
}

// Keeps references to the playfield and the framework, so both must outlive this object; the
// player is used only during construction.
Overlays::Overlays(const Options& options, engine::Playfield& playfield, const game::Player& player,
                   gpu2d::core::Gpu2D& gpu)
    : m_Options(options), m_Playfield(playfield), m_Gpu(gpu) {
    // Applied before any overlay is created, and tested by presence, so language 0 is still set.
    if (options.language)
        managers::LocalizationManager::setLanguage(*options.language);
    // With only a language or the print flag there is nothing to place, and the clock is not read.
    if (!options.timerTile && !options.footprint && !options.burstAmount)
        return;
    const double now = managers::TimeManager::getServerTime();

    if (options.timerTile) {
        auto tile = overlayTimerTile(*options.timerTile, playfield, player);
        // An unknown building ends construction here: ok() turns false, and neither the footprint
        // nor the burst is made.
        if (!tile) {
            std::cerr << "playfield_probe: no building " << *options.timerTile << " for --timer\n";
            m_Ok = false;
            return;
        }
        auto save = io2::AppointmentSaveData::create(std::nullopt, engine::DDLObject::NullParentTag{});
        // Back-dates the start by the time already elapsed. For 30/120 at server time 1000 the
        // start is 1000 - 90 = 910, so the job ends at 1030 with 30 left.
        save->setStartTime(now - (options.timerDuration - options.timerRemaining));
        save->setDuration(options.timerDuration);
        tile->displayTimer(std::make_shared<game::tracked::BuildingAppointmentDataVO>(tile->luid(), save));
        // The LUID is kept rather than the tile; print looks the tile up again.
        m_TimerLuid = tile->luid();
    }
    if (options.footprint) {
        // When a timer was asked for, its LUID is known by now, because a missing building has
        // already returned. Without a timer the first building is used.
        auto tile = options.timerTile ? playfield.getTileByLuid(m_TimerLuid)
                                      : overlayTimerTile("first", playfield, player);
        m_Footprint = std::make_shared<game::hud::GridFootprint>(options.footprint->first,
                                                                 options.footprint->second, true);
        // Without a building the footprint goes straight onto the playfield, so it is still shown
        // and printed.
        if (tile)
            tile->addUnderlay(m_Footprint, 0);
        else
            playfield.addChild(m_Footprint);
    }
    // Tests presence, so an amount of 0 still makes a burst.
    if (options.burstAmount) {
        game::hud::LunarAnimation::loadExplosions();
        m_Burst = game::hud::LunarAnimation::create(*options.burstAmount,
                                                    options.burstExplode
                                                        ? game::hud::LunarAnimation::kAnimationStateExplode
                                                        : game::hud::LunarAnimation::kAnimationStateStart,
                                                    options.burstDust);
        m_Burst->setX(options.burstX);
        m_Burst->setY(options.burstY);
        // The burst is a child of the stage, not of the playfield, so its x and y are stage
        // coordinates.
        gpu.stage()->addChild(m_Burst);
    }
}

Overlays::~Overlays() = default;

// Writes nothing without the print flag. The line order is fixed: iso, timer, cell, arrows, burst,
// flag.
void Overlays::print(std::ostream& out) const {
    if (!m_Options.print)
        return;
    auto* stage = m_Gpu.stage().get();
    out << "iso w1 " << overlayNumber(engine::Iso::widthOnScreen(1)) << " h1 "
        << overlayNumber(engine::Iso::heightOnScreen(1)) << " zoom " << overlayNumber(engine::Iso::getScale())
        << "\n";
    // The LUID stays -1 when no timer was placed. If the tile can no longer be found, the
    // container is null and the loop below does not run.
    if (m_TimerLuid >= 0) {
        auto tile = m_Playfield.getTileByLuid(m_TimerLuid);
        const auto& overlays = tile ? tile->hudOverlayContainer() : nullptr;
        for (int32_t i = 0; overlays && i < overlays->numChildren(); ++i) {
            auto timer = std::dynamic_pointer_cast<game::hud::BuildTimer>(overlays->getChildAt(i));
            // The container can hold other kinds of overlay, which the cast turns into null;
            // timers without a background bar are skipped because its bounds are read below.
            if (!timer || !timer->backgroundBar())
                continue;
            out << "timer " << m_TimerLuid << " text \"" << timer->timeText() << "\" font "
                << (timer->textImage() ? timer->textImage()->fontName() : std::string("none")) << " bar "
                << overlayNumber(timer->progressBar()->scaleX()) << " frame "
                << overlayBox(*timer->backgroundBar(), stage) << " fill "
                << overlayBox(*timer->progressBar(), stage) << "\n";
        }
    }
    if (m_Footprint) {
        const double w1 = engine::Iso::widthOnScreen(1);
        const double h1 = engine::Iso::heightOnScreen(1);
        // Goes through both looks of the footprint but prints only cells of one that exists and is
        // visible.
        for (const auto& [look, cells] : {std::pair{"valid", m_Footprint->validFootprint()},
                                          std::pair{"invalid", m_Footprint->invalidFootprint()}}) {
            if (!cells || !cells->visible())
                continue;
            for (int32_t i = 0; i < cells->numChildren(); ++i) {
                const auto& cell = cells->getChildAt(i);
                // Maps the cell's own origin to global coordinates. The width and height printed
                // with it are the one-tile iso size, the same for each cell, not measured bounds.
                const rt::Point at = cell->localToGlobal(rt::Point(0, 0));
                out << "cell " << look << " " << i << " " << overlayNumber(at.x) << " " << overlayNumber(at.y)
                    << " " << overlayNumber(w1) << " " << overlayNumber(h1) << "\n";
            }
        }
        if (const auto& arrows = m_Footprint->moveArrows()) {
            // The arrow size comes from the target width and height in the serialised scale
            // parameters, not from the displayed bounds.
            const rt::Value size = arrows->serializeScaleParams();
            out << "arrows " << overlayNumber(size.get("targetWidth").toNumber()) << " "
                << overlayNumber(size.get("targetHeight").toNumber()) << "\n";
        }
    }
    if (m_Burst) {
        // Alpha is printed as 0 when no amount text is shown.
        out << "burst " << m_Burst->animationState() << " coins " << m_Burst->coins().size() << " frame "
            << m_Burst->frameCounter() << " text \"" << m_Burst->amountText() << "\" alpha "
            << overlayNumber(m_Burst->amountShown() ? m_Burst->amountShown()->alpha() : 0) << "\n";
    }
    // Covers the expansion flags of all region tiles, whichever overlays were requested; a null
    // tile, or a tile whose flag is missing or of another type, is skipped.
    for (const auto& region : m_Playfield.regionTiles) {
        for (const auto& tile : region) {
            auto flag =
                tile ? std::dynamic_pointer_cast<game::hud::ExpansionFlag>(tile->expansionFlag()) : nullptr;
            if (!flag)
                continue;
            const rt::Point at = flag->localToGlobal(rt::Point(0, 0));
            out << "flag " << tile->luid() << " " << overlayNumber(at.x) << " " << overlayNumber(at.y)
                << "\n";
        }
    }
}

} // namespace probeoverlays
