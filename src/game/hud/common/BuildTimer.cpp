#include "game/hud/common/BuildTimer.h"

#include "art/BitmapFonts.h"
#include "engine/app/LocalizationManager.h"
#include "engine/iso/Iso.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/text/TextField.h"
#include "gpu2d/text/TextFieldAutoSize.h"
#include "managers/session/TimeManager.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"

namespace game::hud {

BuildTimer::BuildTimer(const std::shared_ptr<engine::Tile>& tile,
                       const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job)
    : m_ParentTile(tile), m_BuildingAppoinmentDataVO(job), m_Scale(engine::Iso::getScale()) {
    setName("BuildTimer");
}

BuildTimer::~BuildTimer() {
    if (m_Timer)
        m_Timer->removeEventListener(m_TimerListener);
}

std::shared_ptr<BuildTimer>
BuildTimer::create(const std::shared_ptr<engine::Tile>& tile,
                   const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job) {
    std::shared_ptr<BuildTimer> timer(new BuildTimer(tile, job));
    timer->init();
    return timer;
}

void BuildTimer::init() {
    m_QuadBackgroundBar = std::make_shared<gpu2d::display::Quad>(104, 18, kBackgroundColor);
    addChild(m_QuadBackgroundBar);
    m_QuadProgressBar = std::make_shared<gpu2d::display::Quad>(100, 14, kProgressColor);
    addChild(m_QuadProgressBar);
    m_QuadProgressBar->setScaleX(0);
    m_TimeText = managers::TimeManager::secsToString(remainingTime(), 2, 0);
    recreateTimeTextImage();
    resetObjectPositions();
    m_Timer = managers::TimeManager::secondTimer();
    if (m_Timer) {
        std::weak_ptr<BuildTimer> weak = sharedAs<BuildTimer>();
        m_TimerListener = m_Timer->addEventListener(rt::Event::kTimer, [weak](rt::Event&) {
            // Held for the tick: ending the timer drops the tile's reference.
            if (auto self = weak.lock())
                self->onTimerUpdate();
        });
    }
}

void BuildTimer::reset() {
    s_FontInited = false;
}

std::shared_ptr<gpu2d::display::DisplayObject> BuildTimer::display() {
    return sharedAs<gpu2d::display::DisplayObject>();
}

double BuildTimer::remainingTime() const {
    if (!m_BuildingAppoinmentDataVO)
        return 0;
    return m_BuildingAppoinmentDataVO->getTimeRemaining(managers::TimeManager::getServerTime());
}

double BuildTimer::getQuadProgressBarScaleX(double remaining) const {
    const double duration = m_BuildingAppoinmentDataVO ? m_BuildingAppoinmentDataVO->getDuration() : 0;
    // A job without a length counts as just started.
    double f = duration > 0 ? remaining / duration : 1;
    if (!(f <= 0.99))
        f = 0.99;
    return m_Scale * (1 - f);
}

void BuildTimer::onTimerUpdate() {
    auto tile = m_ParentTile.lock();
    if (!m_BuildingAppoinmentDataVO || !tile) {
        // The job or the building is gone: nothing to count down.
        if (tile)
            tile->endBuildTimer();
        cleanup();
        return;
    }
    const double remaining = remainingTime();
    if (remaining > 0) {
        const std::string text = managers::TimeManager::secsToString(remaining, 2, 0);
        if (m_QuadProgressBar)
            m_QuadProgressBar->setScaleX(getQuadProgressBarScaleX(remaining));
        if (text != m_TimeText) {
            recreateTimeTextImage();
            resetObjectPositions();
            m_TimeText = text;
        }
        return;
    }
    tile->endBuildTimer();
    // When the tile shows another widget the ticks still stop here.
    cleanup();
}

void BuildTimer::cleanup() {
    if (m_RemainingTimeTextImage) {
        m_RemainingTimeTextImage->removeFromParent(true);
        m_RemainingTimeTextImage = nullptr;
    }
    if (m_QuadProgressBar) {
        m_QuadProgressBar->removeFromParent(true);
        m_QuadProgressBar = nullptr;
    }
    if (m_QuadBackgroundBar) {
        m_QuadBackgroundBar->removeFromParent(true);
        m_QuadBackgroundBar = nullptr;
    }
    m_ParentTile.reset();
    m_BuildingAppoinmentDataVO = nullptr;
    if (m_Timer) {
        m_Timer->removeEventListener(m_TimerListener);
        m_Timer = nullptr;
    }
}

void BuildTimer::onParentTileBuildingModeChange(int32_t mode) {
    if (mode == 1) {
        setVisible(false);
    } else if (mode == 0) {
        resetObjectPositions();
        setVisible(true);
    }
}

void BuildTimer::recreateTimeTextImage() {
    const std::string text = managers::TimeManager::secsToString(remainingTime(), 2, 0);
    ++m_TextImageUpdates;
    if (m_RemainingTimeTextImage) {
        m_RemainingTimeTextImage->setText(text);
        return;
    }
    initFont();
    const char* font =
        managers::LocalizationManager::getLanguage() == managers::LocalizationManager::kLanguageRussian
            ? kBuildTimerFontC
            : kBuildTimerFont;
    m_RemainingTimeTextImage =
        std::make_shared<gpu2d::text::TextField>(100, 100, text, font, kTextSize, 0xFFFFFF, false);
    m_RemainingTimeTextImage->setBatchable(true);
    m_RemainingTimeTextImage->setAutoSize(gpu2d::text::TextFieldAutoSize::BOTH_DIRECTIONS);
    addChild(m_RemainingTimeTextImage);
}

void BuildTimer::resetObjectPositions() {
    if (!m_QuadBackgroundBar || !m_QuadProgressBar)
        return;
    const double s = m_Scale;
    auto tile = m_ParentTile.lock();
    const double tileHeight = tile ? tile->height() : 0;
    m_QuadBackgroundBar->setScaleX(s);
    m_QuadBackgroundBar->setScaleY(s);
    m_QuadBackgroundBar->setX(-m_QuadBackgroundBar->width() / 2);
    m_QuadBackgroundBar->setY(-engine::Iso::getTileHeight() / 2 - tileHeight - 2);

    m_QuadProgressBar->setScaleY(s);
    m_QuadProgressBar->setX(-(m_QuadBackgroundBar->width() - 4) / 2);
    m_QuadProgressBar->setY(m_QuadBackgroundBar->y() +
                            (m_QuadBackgroundBar->height() - m_QuadProgressBar->height()) / 2);

    if (m_RemainingTimeTextImage) {
        m_RemainingTimeTextImage->setScaleX(s);
        m_RemainingTimeTextImage->setScaleY(s);
        m_RemainingTimeTextImage->setX(-m_RemainingTimeTextImage->width() / 2);
        m_RemainingTimeTextImage->setY(m_QuadBackgroundBar->y() - m_RemainingTimeTextImage->height());
    }

    if (m_BuildingAppoinmentDataVO) {
        const double remaining = remainingTime();
        if (remaining > 0)
            m_QuadProgressBar->setScaleX(getQuadProgressBarScaleX(remaining));
    }
}

void BuildTimer::igRender() {
    m_Scale = engine::Iso::getScale();
    resetObjectPositions();
}

void BuildTimer::initFont() {
    if (s_FontInited)
        return;
    s_FontInited = true;
    art::BitmapFonts::registerPair("battleScroll", kBuildTimerFont);
    art::BitmapFonts::registerPair("battleScrollC", kBuildTimerFontC);
}

} // namespace game::hud
