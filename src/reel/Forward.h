/*
 * Declares the reel types by name only, grouped by namespace, so that headers can mention them
 * through pointers and references without including their definitions. Code that creates one,
 * calls its members or derives from it needs the full header.
 */
#pragma once

#include <memory>

namespace reel::executor {
class Executor;
class Future;
class FutureTask;
class TaskError;
} // namespace reel::executor

namespace reel::executor::load {
class BaseLoader;
class ImageLoader;
class LoadedImage;
} // namespace reel::executor::load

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

namespace reel::display {
class CreatorFactory;
class CreatorFactoryImpl;
class IDisposable;
class ITextureGenerator;
class ImageCreator;
class ImageWithAlphaMask;
class Layer;
class Library;
class LibraryImpl;
class LibraryLoader;
class Loader;
class Movie;
class MovieCreator;
class MoviePlayer;
class NativeApplicationState;
class SymbolCreator;
class TextureConfig;
class TextureGenerator;
// Declared as a struct, unlike its neighbours; the keyword should match the definition, because
// some compilers warn about a mismatch or encode it in symbol names.
struct MoviePlayerNode;
} // namespace reel::display
