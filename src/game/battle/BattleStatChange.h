#pragma once

#include "gpu2d/display/Sprite.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class TextField;
}
namespace gpu2d::text {
class TextField;
}
namespace engine {
class Model;
}

namespace game::battle {

// A floating text with an optional icon above a fighter (status popups,
// power gains): it appears on the first update after its start, rises 1.5
// units a tick, fades after 36 ticks and is complete after 45.
class BattleStatChange : public gpu2d::display::Sprite {
public:
    static constexpr int32_t kFloatTime = 45;
    static constexpr int32_t kDelayTime = 18;
    static constexpr int32_t kFadeTime = 36;
    static constexpr double kFadeSpeed = 0.1111111111111111;
    static constexpr double kRiseSpeed = 1.5;
    static constexpr double kBaseFontSize = 30;
    static constexpr double kBaseTextHeight = 40;
    static constexpr double kBaseImageSize = 50;

    // Either may be empty: the other part shows alone.
    BattleStatChange(std::string text, std::string filename);
    ~BattleStatChange() override;

    void createDisplay();
    void setStartTime(int32_t time);
    bool isComplete(int32_t time) const;
    void update(int32_t time);
    // Releases the text and the icon; a second call does nothing.
    void cleanup();

    // 30 x the global scale.
    static double kFontSize();
    // "battleScrollC" for Russian, else "battleScroll".
    static std::string getFontName();
    // The width of the text in the measuring field, in the game's embedded font.
    static double checkTextWidth(const std::string& text);
    // The icon load options, scaled by the global scale at the first construction.
    static const rt::Value& imageLoadOptions();
    static void resetForTests();

    const std::shared_ptr<gpu2d::text::TextField>& text() const { return m_Text; }
    const std::shared_ptr<engine::Model>& image() const { return m_Image; }
    int32_t startTime() const { return m_StartTime; }

private:
    static void initText();

    std::shared_ptr<gpu2d::text::TextField> m_Text;
    std::shared_ptr<engine::Model> m_Image;
    std::string m_String;
    std::string m_Filename;
    int32_t m_StartTime = 0;
    int32_t m_LastTime = 0;

    static inline rt::Value s_ImageLoadOptions;
    static inline bool s_ScaledImageLoadOptions = false;
    static inline std::shared_ptr<rt::TextField> s_TempTextField;
};

} // namespace game::battle
