#pragma once

#include <memory>

namespace reel::mold {
class AMF;
class AtlasMold;
class AtlasTextureAlphaMaskMold;
class AtlasTextureMold;
class Files;
class KeyframeMold;
class LayerMold;
class LibraryMold;
class MovieMold;
class PointRecord;
class RectangleRecord;
class TextureGroupMold;
} // namespace reel::mold
