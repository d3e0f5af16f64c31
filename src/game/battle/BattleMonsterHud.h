#pragma once

#include "gpu2d/display/Sprite.h"
#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
class Sprite;
} // namespace rt

namespace gpu2d::display {
class Image;
class Quad;
} // namespace gpu2d::display

namespace gpu2d::textures {
class Texture;
}

namespace engine {
class Model;
}

namespace game::battle {

class BattleMonster;

// The bar under a fighter: its health, the badge of its element whose fill
// rises as its next attack approaches, and the icon of its current negative
// status. The badge and bar art are textures shared by every bar, made from
// the art symbol "BattleBarMC" by the static init and released by destroy.
class BattleMonsterHud : public gpu2d::display::Sprite {
public:
    using TexturePtr = std::shared_ptr<gpu2d::textures::Texture>;

    // Element names in texture order; unknown elements show the last.
    static constexpr std::array<std::string_view, 7> kElementIndexes = {
        "aquatic", "flame", "flora", "lightning", "snow", "terra", "mystery"};
    static constexpr int32_t kMysteryIndex = 6;
    static constexpr double kHealthBarWidth = 77;
    static constexpr double kHealthBarHeight = 23;
    static constexpr uint32_t kHealthBarColor = 52479;
    static constexpr double kHealthBarSkewX = 0.5235987755982988;
    static constexpr double kHealthBarX = 59;
    static constexpr double kHealthBarY = 20;
    static constexpr double kElementBgX = -2;
    static constexpr double kElementBgY = -2;
    static constexpr double kElementFillX = 2;
    static constexpr double kElementFillY = 1;
    static constexpr double kElementGlossX = 5;
    static constexpr double kElementGlossY = 3;
    static constexpr double kElementIconX = 30;
    static constexpr double kElementIconY = 20;
    static constexpr double kStatusIconX = 134;
    static constexpr double kStatusIconY = 21;
    static constexpr const char* kSymbolName = "BattleBarMC";

    explicit BattleMonsterHud(std::shared_ptr<BattleMonster> monster);
    ~BattleMonsterHud() override;

    // Battle time in ticks.
    void updateBar(int32_t battleTime);
    void checkNegativeStatusEffect();
    // Releases the status icon; a second call does nothing.
    void cleanup();

    // The shared textures; init does nothing while they exist.
    static void init();
    static void destroy();
    static void resetForTests();
    static bool isInited() { return s_BgTexture != nullptr; }

    // Element id to index of kElementIndexes; kMysteryIndex for an element
    // that is unknown or whose name is not among them.
    static int32_t getElementIndex(int32_t elementId);
    static TexturePtr getElementBgTexture(int32_t elementId);
    static TexturePtr getElementFillTexture(int32_t elementId);
    static TexturePtr getElementIconTexture(int32_t elementId);
    // {"targetWidth": 32.4, "targetHeight": 32.4, "targetScaleMode": 2}
    static const rt::Value& statusImageLoadOptions();

    // A vector object drawn into a texture with the whole transform it has
    // inside its symbol; its place in the tree is restored afterwards.
    static TexturePtr drawItem(rt::DisplayObject& item);

    const std::shared_ptr<gpu2d::display::Image>& bg() const { return m_Bg; }
    const std::shared_ptr<gpu2d::display::Image>& elementBg() const { return m_ElementBg; }
    const std::shared_ptr<gpu2d::display::Image>& elementFill() const { return m_ElementFill; }
    const std::shared_ptr<gpu2d::display::Image>& elementGloss() const { return m_ElementGloss; }
    const std::shared_ptr<gpu2d::display::Image>& elementIcon() const { return m_ElementIcon; }
    const std::shared_ptr<gpu2d::display::Quad>& healthBar() const { return m_HealthBar; }
    const std::shared_ptr<engine::Model>& statusIcon() const { return m_StatusIcon; }
    const std::shared_ptr<BattleMonster>& monster() const { return m_Monster; }

private:
    std::shared_ptr<gpu2d::display::Image> m_Bg;
    std::shared_ptr<gpu2d::display::Image> m_ElementBg;
    std::shared_ptr<gpu2d::display::Image> m_ElementFill;
    std::shared_ptr<gpu2d::display::Image> m_ElementGloss;
    std::shared_ptr<gpu2d::display::Image> m_ElementIcon;
    std::shared_ptr<gpu2d::display::Quad> m_HealthBar;
    std::shared_ptr<engine::Model> m_StatusIcon;
    double m_OldHealth = 0;
    std::optional<std::string> m_StatusName;
    std::shared_ptr<BattleMonster> m_Monster;

    static inline TexturePtr s_BgTexture;
    static inline std::vector<TexturePtr> s_ElementBgTextures;
    static inline std::vector<TexturePtr> s_ElementFillTextures;
    static inline std::vector<TexturePtr> s_ElementIconTextures;
    static inline TexturePtr s_ElementGlossTexture;
    static inline std::shared_ptr<rt::Sprite> s_TempSprite;
};

} // namespace game::battle
