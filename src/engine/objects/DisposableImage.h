#pragma once

#include "gpu2d/display/Image.h"

namespace engine {

// A GPU image that owns its texture: disposing the image disposes the texture.
class DisposableImage : public gpu2d::display::Image {
public:
    explicit DisposableImage(gpu2d::textures::TexturePtr texture);
    ~DisposableImage() override;

    void dispose() override;
};

} // namespace engine
