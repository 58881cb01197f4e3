#pragma once
// Pictures: decoding (JPEG, BMP, PNG), saving as JPEG and fitting into a
// box.
//
// Failures are thrown as img::Error (an rtl::DataError whose text names the
// file or resource). A picture is either decoded completely or not at all: a
// caller never receives a half-read bitmap.
#include "platform/image/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Errors.h"

namespace img {

// A picture that cannot be read, decoded or written: a failure of the data.
class Error : public rtl::DataError {
public:
    using rtl::DataError::DataError;
};

// The most pixels a picture decoded may declare: a larger one is refused
// before a pixel of it is decoded.
inline constexpr std::uint64_t kMaxPicturePixels = 50'000'000;
// The largest file that may hold a picture, derived from kMaxPicturePixels:
// of the formats decoded, a 32-bit bitmap stored uncompressed takes the most
// bytes a pixel (4), and its headers a few KiB at most; 1 MiB more leaves
// room for a JPEG's or PNG's metadata. A larger file holds no picture the
// decoder would take (only padding past it), so it is refused before a byte
// of it is read: a photo file of 1 GiB costs no time and no memory.
inline constexpr std::size_t kMaxPictureFileBytes = 4 * kMaxPicturePixels + (std::size_t(1) << 20);

// Decoding. Accepts JPEG, BMP and PNG whatever the file name says. A file
// larger than kMaxPictureFileBytes is refused (Error) before it is read.
Bitmap LoadFile(const std::filesystem::path& file);
Bitmap LoadMemory(std::string_view bytes);
// A picture embedded at build time, by its resource name ("vehicles/Auto.png").
Bitmap LoadResource(std::string_view name);

// Encoding. saveJpeg writes through a temporary file beside the target and
// renames it over the target, so a failed save leaves an existing file intact;
// a picture that cannot be encoded raises Error, a file that cannot be
// written rtl::FileError with its cause. quality: 1..100.
void SaveJpeg(const Bitmap& bitmap, const std::filesystem::path& file, int quality = 90);
std::string EncodeJpeg(const Bitmap& bitmap, int quality = 90);

// Fitting, in real numbers (millimetres on a page): the largest size of the
// same proportions as width x height that fits into boxWidth x boxHeight
// (0 x 0 for an empty picture or box). Pictures smaller than the box grow.
struct SizeF {
    double width = 0;
    double height = 0;
};
SizeF FitSize(double width, double height, double boxWidth, double boxHeight);

} // namespace img
