#pragma once

#include "game/player/Player.h"

#include <map>
#include <memory>

namespace managers::vo {
class PreloadedPetImagesVO;
}

namespace game {

// The HUD art preloaded for pets. Keys are weak: an entry never keeps its
// pet alive, and an entry whose pet is gone is dropped at the next change.
class Player::PetImageCache {
public:
    using Images = std::map<std::weak_ptr<engine::Pet>, std::shared_ptr<managers::vo::PreloadedPetImagesVO>,
                            std::owner_less<std::weak_ptr<engine::Pet>>>;

    // The pet's entry, or null.
    std::shared_ptr<managers::vo::PreloadedPetImagesVO> find(const PetPtr& pet) const {
        const auto found = m_Images.find(pet);
        return found == m_Images.end() ? nullptr : found->second;
    }

    Images m_Images;
};

} // namespace game
