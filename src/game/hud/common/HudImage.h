#pragma once

#include "game/hud/HudElement.h"
#include "rt/lang/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Bitmap;
class BitmapData;
class MovieClip;
class Point;
class Rectangle;
} // namespace rt

namespace game::hud {

// Fills a placeholder of the art ("BaseImageMC") with art loaded on demand:
// a clip file named by the bound value (its getIconPath, else its text form;
// a UI image name resolves through UIManager), or a ready icon clip (getIcon).
// The frame is measured once from the placeholder's frame symbol; the art is
// fitted, centred and frozen, then "HudImage Completed Loading" is dispatched
// on the display object.
class HudImage : public HudElement {
    RT_DECLARE_CLASS(HudImage)
public:
    static constexpr const char* kHudImageFinishedLoading = "HudImage Completed Loading";

    using HudElement::HudElement;
    ~HudImage() override;

    // Shows the art file of that name (none: nothing), replacing what was shown.
    void loadImage(const std::optional<std::string>& name);

    double m_Width = 100;
    double m_Height = 100;

    bool preservesAspectRatio() const { return kPreserveAspectRatio; }
    const std::shared_ptr<rt::MovieClip>& movieClip() const { return m_MovieClip; }
    // What is shown or loading: the file's name, or the clip.
    const rt::Value& currentThing() const { return m_CurrentThing; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onLoadComplete(const rt::ObjectPtr& art, const std::vector<rt::Value>& params);
    void place();
    void cleanupMovieClip();

    bool kPreserveAspectRatio = true;
    std::string m_FrameSymbol;
    rt::Value m_CurrentThing = rt::Value::null();
    std::shared_ptr<rt::MovieClip> m_MovieClip;
};

// A fixed-size bitmap in a placeholder ("DynamicTextureImageMC") whose pixels
// come from the bound function's result on every redraw: bitmap data is
// copied, a native display object is drawn.
class HudDynamicImage : public HudElement {
    RT_DECLARE_CLASS(HudDynamicImage)
public:
    using HudElement::HudElement;

    void copyFromBitmapData(const rt::BitmapData& source, const rt::Rectangle* sourceRect,
                            const rt::Point* destPoint);
    void copyFromFlashDisplayObject(rt::DisplayObject& source);

    const std::shared_ptr<rt::BitmapData>& bitmapData() const { return m_BitmapData; }

protected:
    void constructed() override;
    void updateDisplayInternal() override;

private:
    std::shared_ptr<rt::Bitmap> m_Bitmap;
    std::shared_ptr<rt::BitmapData> m_BitmapData;
    double m_Width = 100;
    double m_Height = 100;
};

} // namespace game::hud
