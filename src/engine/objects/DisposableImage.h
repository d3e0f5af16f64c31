#pragma once

#include "gpu2d/display/Image.h"

#include <string>
#include <vector>

namespace engine {

// A GPU image that owns its texture: disposing the image disposes the texture.
class DisposableImage : public gpu2d::display::Image {
public:
    explicit DisposableImage(gpu2d::textures::TexturePtr texture);
    ~DisposableImage() override;

    void dispose() override;

    // The texts of the native art drawn into the picture: once pixels, a
    // check of what a player reads can only find them here.
    const std::vector<std::string>& drawnTexts() const { return m_DrawnTexts; }
    void setDrawnTexts(std::vector<std::string> texts) { m_DrawnTexts = std::move(texts); }

private:
    std::vector<std::string> m_DrawnTexts;
};

} // namespace engine
