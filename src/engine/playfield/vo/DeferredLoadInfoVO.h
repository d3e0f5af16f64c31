#pragma once

#include <cstdint>
#include <string>

namespace engine::vo {

// The parameters of a model that a tile loads later: its art, the frame,
// the tile animation and rotation it belongs to, and its scale and offset.
// The tile keeps these in a list and refers to them by index.
struct DeferredLoadInfoVO {
    std::string m_Filename;
    std::string m_MovieName;
    // -1: a random start frame.
    int32_t m_Frame = -1;
    std::string m_AnimationName;
    int32_t m_Rot = 0;
    // Loaded only when its animation is needed, not with the tile.
    bool m_OnDemand = false;
    double m_WidthScale = 1.0;
    double m_HeightScale = 1.0;
    double m_OffsetX = 0.0;
    double m_OffsetY = 0.0;
};

} // namespace engine::vo
