// PNG through libpng's simplified interface, which reports errors in its
// result instead of by longjmp.
#include "PngFile.h"

#include <png.h>

namespace vplat {

// Packs the pixels to three bytes each, then runs libpng twice: once to learn the size, once to
// write. A refused argument or failed sizing leaves png untouched.
bool EncodePng(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& png) {
    if (!pixels || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        // 0x00123456 becomes the bytes 12 34 56 (hex); the top byte is dropped.
        rgb[i * 3] = uint8_t(pixels[i] >> 16);
        rgb[i * 3 + 1] = uint8_t(pixels[i] >> 8);
        rgb[i * 3 + 2] = uint8_t(pixels[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) return false;
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) return false;
    // The write stores the byte count it really used in size, so the buffer is trimmed to that.
    png.resize(size);
    return true;
}

bool DecodePng(const uint8_t* bytes, size_t length, std::vector<uint32_t>& pixels, int& width,
               int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, length)) return false;
    // Set after the header is read, since that call fills in the file's own format; libpng then
    // converts to this one.
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in a little-endian word
    pixels.assign(size_t(image.width) * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // Reached only on success, so a failed decode leaves width and height as they were.
    width = int(image.width);
    height = int(image.height);
    return true;
}

}  // namespace vplat
