#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class ByteArray;
class MovieClip;
} // namespace rt

namespace managers::vo {

class ModelHitTestDataVO;
class ModelTextureVO;

// The shared source of one art path in the model cache: how its file is
// loaded, the file once it has arrived, and the textures and hit masks made
// from it. One record per path, held by every model of that path.
//
// A new source has exactly one way to its file, chosen by the path's asset
// type: an animation-library id, a placeholder clip of the movie-clip cache,
// or an ATF fetch.
class ModelSourceVO {
public:
    // The records made for one texture hash string, in creation order.
    using TextureList = std::vector<std::shared_ptr<ModelTextureVO>>;
    using TextureTable = std::map<std::string, std::shared_ptr<TextureList>>;
    // Frame to mask.
    using HitTestTable = std::map<int32_t, std::shared_ptr<ModelHitTestDataVO>>;

    // The ids below mean "not this way" and "released or delivered".
    static constexpr int32_t kAssetIdNone = -1;
    static constexpr int32_t kAssetIdReleased = -2;

    ModelSourceVO();
    ~ModelSourceVO();

    std::string m_UrlStr;
    bool m_IsLoaded = false;
    int32_t m_ReelAssetId = kAssetIdNone;
    // After delivery its first child is the decoded art.
    std::shared_ptr<rt::MovieClip> m_FlashSource;
    // The asset loader's cancel key while the ATF file is being fetched.
    int32_t m_AtfAssetId = kAssetIdNone;
    std::shared_ptr<rt::ByteArray> m_AtfData;
    // Null once the source is released.
    std::shared_ptr<TextureTable> m_TextureArray;
    // The models that hold this source.
    int32_t m_RefCount = 0;
    // Null once the source is released.
    std::shared_ptr<HitTestTable> m_HitTestData;
    // Texture options, fixed by the request that made the source.
    double m_AntiSeamingPixels = 0;
    double m_BorderPixels = 0;
    bool m_IsOpaque = false;
    bool m_MipMapped = false;
};

} // namespace managers::vo
