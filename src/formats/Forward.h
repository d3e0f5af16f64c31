#pragma once

#include <memory>

namespace formats {

namespace zip {
class Zip;
class ZipErrorEvent;
class ZipEvent;
class ZipFile;
class ZipInput;
using ZipFilePtr = std::shared_ptr<ZipFile>;
} // namespace zip

namespace utils {
class ChecksumUtil;
} // namespace utils

namespace json {
class JSON;
class JSONDecoder;
class JSONEncoder;
class JSONParseError;
class JSONToken;
class JSONTokenizer;
class JSONTokenType;
} // namespace json

namespace digest {
class IntUtil;
class MD5;
} // namespace digest

namespace encoding {
class ArrayUtil;
class Base64;
} // namespace encoding

namespace images {
struct BitmapView;
class BitString;
class JPGEncoder;
class PNGEncoder;
class StraightPixels;
} // namespace images

} // namespace formats
