/*
 * Decodes PNG and JPEG files with libpng and libjpeg, and encodes JPEG reference files. Each
 * decoder calls its reader twice: once without a pixel buffer to learn the size, then with a
 * buffer made to fit. Both libraries report errors by longjmp, so the readers handle only plain C
 * data and write failures into a caller's text buffer, while the outer functions own the vectors
 * and strings.
 */
#include "ImageDecoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace formats_test {

namespace {

// ---- PNG ----------------------------------------------------------------------

struct PngSource {
    // Borrowed from the caller, whose bytes must stay alive while libpng reads.
    const uint8_t* data;
    size_t size;
    size_t position;
};

// libpng expects exactly count bytes or no return at all. png_error jumps to the setjmp in
// readPng, so a truncated file does not reach the copy.
void readPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->position + count > source->size)
        png_error(png, "read past the end");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

// Kept free of objects with destructors: libpng leaves through longjmp.
bool readPng(PngSource* source, int* width, int* height, int* colorType, int* bitDepth, uint8_t* pixels,
             size_t capacity, char* error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Changed after setjmp, so volatile for the jump back.
    png_bytep* volatile rows = nullptr;
    // Must be set before the first call that can fail. A failure lands here with rows either null,
    // which png_free ignores, or allocated; it is freed before the png structure it belongs to.
    // The 64 is the size of the buffer in decodePng.
    if (setjmp(png_jmpbuf(png))) {
        std::snprintf(error, 64, "libpng failed");
        png_free(png, static_cast<png_bytep*>(rows));
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, source, readPngBytes);
    png_read_info(png, info);
    *width = static_cast<int>(png_get_image_width(png, info));
    *height = static_cast<int>(png_get_image_height(png, info));
    *colorType = png_get_color_type(png, info);
    *bitDepth = png_get_bit_depth(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    if (pixels == nullptr || rowBytes * static_cast<size_t>(*height) > capacity) {
        png_destroy_read_struct(&png, &info, nullptr);
        return true; // only the header was wanted
    }
    // Taken from libpng, so running out of memory also ends in the error branch above.
    rows = static_cast<png_bytep*>(png_malloc(png, sizeof(png_bytep) * static_cast<size_t>(*height)));
    // libpng wants one pointer per row, and all of them point into the one flat buffer. With 10
    // RGBA pixels a row has 40 bytes, so row 2 starts at 80.
    for (int y = 0; y < *height; ++y)
        rows[y] = pixels + rowBytes * static_cast<size_t>(y);
    png_read_image(png, static_cast<png_bytep*>(rows));
    // Reads the chunks after the image data too, so damage there also fails the decode.
    png_read_end(png, nullptr);
    png_free(png, static_cast<png_bytep*>(rows));
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// ---- JPEG ---------------------------------------------------------------------

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to this part, and onJpegError casts
    // it to the whole struct.
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which would exit the process. It must not return, so it
// stores the message and jumps back into readJpeg.
void onJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    longjmp(error->jump, 1);
}

bool readJpeg(const uint8_t* data, size_t size, int* width, int* height, uint8_t* pixels, size_t capacity,
              char* message) {
    jpeg_decompress_struct info;
    JpegError error;
    // jpeg_std_error fills in all the default handlers, so error_exit can only be replaced after
    // it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    if (setjmp(error.jump)) {
        // The message lives in this function's frame and has to be copied out before returning.
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Belongs between these two calls: reading the header sets a default colour space, and
    // starting the decompression settles the output format.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    size_t rowBytes = static_cast<size_t>(info.output_width) * 3;
    if (pixels == nullptr || rowBytes * info.output_height > capacity) {
        // Destroyed without jpeg_finish_decompress, which raises an error while scanlines are
        // still unread.
        jpeg_destroy_decompress(&info);
        return true;
    }
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

DecodedImage decodePng(std::span<const uint8_t> file) {
    DecodedImage image;
    char error[64] = {};
    int colorType = 0;
    int bitDepth = 0;
    PngSource source{file.data(), file.size(), 0};
    if (!readPng(&source, &image.width, &image.height, &colorType, &bitDepth, nullptr, 0, error)) {
        image.error = error;
        return image;
    }
    // The reader asks libpng for no conversion, so other formats would have a different row size
    // than the 4 bytes per pixel reserved below.
    if (colorType != PNG_COLOR_TYPE_RGBA || bitDepth != 8) {
        image.error = "not 8-bit RGBA";
        return image;
    }
    image.channels = 4;
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    // The first pass used up the header. Without the rewind the second would start in the middle
    // of the file and fail on the signature.
    source.position = 0;
    image.isOk = readPng(&source, &image.width, &image.height, &colorType, &bitDepth, image.pixels.data(),
                         image.pixels.size(), error);
    // The reader writes this buffer only on failure, so it is empty after success.
    image.error = error;
    return image;
}

// No rewind is needed between the passes, because readJpeg sets up a new memory source from the
// start of the data on each call.
DecodedImage decodeJpeg(std::span<const uint8_t> file) {
    DecodedImage image;
    char message[JMSG_LENGTH_MAX] = {};
    if (!readJpeg(file.data(), file.size(), &image.width, &image.height, nullptr, 0, message)) {
        image.error = message;
        return image;
    }
    image.channels = 3;
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    image.isOk = readJpeg(file.data(), file.size(), &image.width, &image.height, image.pixels.data(),
                          image.pixels.size(), message);
    image.error = message;
    return image;
}

// Expects rgb to hold width * height * 3 bytes, row after row without gaps.
std::vector<uint8_t> encodeJpegWithLibjpeg(const std::vector<uint8_t>& rgb, int width, int height,
                                           int quality) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself and enlarges it as needed. Freeing it is
    // left to this function.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before, while quality and sampling
    // come after or they would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // The defaults store colour at half resolution in both directions. Factors of 1 keep it at
    // full resolution for all three components.
    for (int c = 0; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // JSAMPROW is not const, hence the cast; the compressor only reads the row.
        JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + static_cast<size_t>(info.next_scanline) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes out the remaining data and sets the final buffer and size, so the copy has to come
    // after it.
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

} // namespace formats_test
