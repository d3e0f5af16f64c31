/*
 * Disposes of an image's texture, when it has one, before the base image's own dispose() runs.
 */
#include "engine/objects/DisposableImage.h"

#include "gpu2d/textures/Texture.h"

namespace engine {

DisposableImage::DisposableImage(gpu2d::textures::TexturePtr texture) : Image(std::move(texture)) {}

DisposableImage::~DisposableImage() = default;

void DisposableImage::dispose() {
    if (texture())
        texture()->dispose();
    Image::dispose();
}

} // namespace engine
