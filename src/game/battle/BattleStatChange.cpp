/*
 * Builds a popup from a text, an icon or both, then moves and fades it as battle time advances.
 * The constructor measures the text with a hidden field, creates the parts and centres them as a
 * group, but does not attach them. After setStartTime, update expects rising times: it attaches
 * the parts, lifts the sprite and fades it, while isComplete tells the holder when the popup is
 * over. The icon load options and the measuring field are static, so popups share them.
 */
#include "game/battle/BattleStatChange.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/objects/Model.h"
#include "engine/util/TextUtils.h"
#include "gpu2d/text/TextField.h"
#include "managers/assets/ModelManager.h"
#include "rt/lang/Object.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <cmath>

namespace game::battle {

namespace {

bool battleStatChangeRussian() {
    return managers::LocalizationManager::getLanguage() == managers::LocalizationManager::kLanguageRussian;
}

rt::Value battleStatChangeOptions(double size) {
    auto options = rt::Object::create();
    options->set("targetWidth", rt::Value(size));
    options->set("targetHeight", rt::Value(size));
    options->set("targetScaleMode", rt::Value(2));
    return rt::Value(options);
}

} // namespace

double BattleStatChange::kFontSize() {
    return kBaseFontSize * Globals::s_GlobalScale;
}

std::string BattleStatChange::getFontName() {
    return battleStatChangeRussian() ? "battleScrollC" : "battleScroll";
}

const rt::Value& BattleStatChange::imageLoadOptions() {
    // Asked before any popup exists, this answers the unscaled size of 50; the first constructor
    // then replaces the stored options.
    if (s_ImageLoadOptions.isNullish())
        s_ImageLoadOptions = battleStatChangeOptions(kBaseImageSize);
    return s_ImageLoadOptions;
}

// Clearing the flag makes the next constructor read the global scale again, and dropping the field
// makes the next measurement choose its font anew.
void BattleStatChange::resetForTests() {
    s_ImageLoadOptions = rt::Value();
    s_ScaledImageLoadOptions = false;
    s_TempTextField.reset();
}

// Language and scale are read when the field is created; later calls reuse it with that format.
void BattleStatChange::initText() {
    if (s_TempTextField)
        return;
    s_TempTextField = rt::TextField::create();
    s_TempTextField->setAutoSize("left");
    s_TempTextField->setEmbedFonts(true);
    rt::TextFormat format = battleStatChangeRussian() ? engine::TextUtils::kTextFormatCyrillicFont()
                                                      : engine::TextUtils::kTextFormatGameFont();
    format.size = kFontSize();
    s_TempTextField->setDefaultTextFormat(format);
}

double BattleStatChange::checkTextWidth(const std::string& text) {
    initText();
    s_TempTextField->setText(text);
    return s_TempTextField->width();
}

BattleStatChange::BattleStatChange(std::string text, std::string filename)
    : m_String(std::move(text)), m_Filename(std::move(filename)) {
    // The flag decides, not whether options are present, because imageLoadOptions may already have
    // stored the unscaled ones.
    if (!s_ScaledImageLoadOptions) {
        s_ImageLoadOptions = battleStatChangeOptions(kBaseImageSize * Globals::s_GlobalScale);
        s_ScaledImageLoadOptions = true;
    }
    createDisplay();
}

BattleStatChange::~BattleStatChange() = default;

void BattleStatChange::createDisplay() {
    double width = 0;
    if (!m_String.empty()) {
        // Fractions are cut off before the field is made: a measured 87.6 gives a width of 87.
        const auto textWidth = static_cast<int32_t>(std::trunc(checkTextWidth(m_String)));
        const auto textHeight = static_cast<int32_t>(std::trunc(kBaseTextHeight * Globals::s_GlobalScale));
        m_Text = std::make_shared<gpu2d::text::TextField>(textWidth, textHeight, m_String, getFontName(),
                                                          kFontSize(), 0xFFFFFF, false);
        m_Text->setBatchable(true);
        // Half the height up puts the middle of the text on the sprite's own y of 0; the icon
        // below gets the same treatment.
        m_Text->setY(-m_Text->height() / 2);
        width = m_Text->width();
    }
    const rt::Value& options = imageLoadOptions();
    const double targetWidth = options.get("targetWidth").toNumber();
    const double targetHeight = options.get("targetHeight").toNumber();
    if (!m_Filename.empty()) {
        m_Image = managers::ModelManager::getModel(m_Filename, "", options);
        m_Image->setY(-targetHeight / 2);
        // Counts the requested icon size, not a width read from the model.
        width += targetWidth;
    }
    // Text and icon side by side, text on the left, centred as a group.
    if (m_Text)
        m_Text->setX(-width / 2);
    // With a text 100 wide and an icon of 50 the group is 150: the text runs from -75 to 25 and
    // the icon from 25 to 75. An icon alone starts at -25.
    if (m_Image)
        m_Image->setX(width / 2 - targetWidth);
}

void BattleStatChange::setStartTime(int32_t time) {
    m_StartTime = time;
    m_LastTime = time;
}

// The comparison is strict: started at 100, the popup is still running at 145 and complete at 146.
// The sum is made in 64 bits so that a late start time cannot overflow.
bool BattleStatChange::isComplete(int32_t time) const {
    return static_cast<int64_t>(m_StartTime) + kFloatTime < time;
}

void BattleStatChange::update(int32_t time) {
    if (m_StartTime < time) {
        // The parent test attaches each part once, though update runs many times.
        if (m_Text && !m_Text->parent())
            addChild(m_Text);
        if (m_Image && !m_Image->parent())
            addChild(m_Image);
        const double elapsed = static_cast<double>(static_cast<int64_t>(time) - m_LastTime);
        // One ninth of the alpha goes per tick, so with single ticks from full alpha the nine
        // steps from 37 to 45 end at zero, just before isComplete turns true.
        if (static_cast<int64_t>(time) > static_cast<int64_t>(m_StartTime) + kFadeTime)
            setAlpha(alpha() - elapsed / 9);
        setY(y() - kRiseSpeed * elapsed);
    }
    // Also kept up to date before the start, so that waiting time is not counted as elapsed once
    // the popup begins to rise.
    m_LastTime = time;
}

void BattleStatChange::cleanup() {
    if (m_Image) {
        m_Image->removeFromParent(false);
        m_Image->cleanup();
        m_Image.reset();
    }
    if (m_Text) {
        m_Text->removeFromParent(true);
        m_Text.reset();
    }
}

} // namespace game::battle
