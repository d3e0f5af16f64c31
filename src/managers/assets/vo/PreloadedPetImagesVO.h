#pragma once

#include <memory>

namespace rt {
class MovieClip;
}

namespace managers::vo {

// The two HUD images of a pet loaded ahead of need: its full body and its portrait.
class PreloadedPetImagesVO {
public:
    // Gives both placeholders back to the movie-clip cache, the full body first.
    void unloadImages();

    std::shared_ptr<rt::MovieClip> m_PetHudImageFullBody;
    std::shared_ptr<rt::MovieClip> m_PetHudImagePortrait;
};

} // namespace managers::vo
