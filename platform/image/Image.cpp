/*
 * Turns JPEG, BMP and PNG bytes into a bitmap of 4 bytes a pixel in R, G, B, A order with rows
 * from top to bottom, encodes a bitmap as JPEG, and fits one size into another. LoadFile,
 * LoadMemory and LoadResource all pass their bytes to Decode, which picks the format from the
 * leading bytes, refuses a JPEG or PNG that looks cut short, and hands the bytes to one decoder.
 * Each decoder checks the declared size before allocating pixels and throws Error on any failure.
 * libjpeg reports failures through longjmp to a setjmp in the function that started the work,
 * where the library state is freed before the Error is thrown.
 */
#include "platform/image/Image.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Resources.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace img {

namespace {

using Bytes = std::string_view;

// Returns the byte as unsigned, so values above 0x7F are not sign-extended; the index is not
// checked here, so every caller checks it against the size first.
std::uint8_t At(Bytes b, std::size_t i) {
    return static_cast<std::uint8_t>(b[i]);
}
// Little-endian: the bytes 0x34, 0x12 give 0x1234.
std::uint32_t Le16(Bytes b, std::size_t i) {
    return At(b, i) | (At(b, i + 1) << 8);
}
std::uint32_t Le32(Bytes b, std::size_t i) {
    // The top byte is widened to 32 bits before the shift by 24, so a value of 0x80 or more never
    // lands in the sign bit of an int.
    return At(b, i) | (At(b, i + 1) << 8) | (At(b, i + 2) << 16) | (std::uint32_t(At(b, i + 3)) << 24);
}

enum class Format { Jpeg, Bmp, Png, Unknown };

// Only the leading magic bytes decide: a JPEG start-of-image followed by the next marker's 0xFF,
// "BM", or the 8-byte PNG signature.
Format Sniff(Bytes b) {
    if (b.size() >= 3 && At(b, 0) == 0xFF && At(b, 1) == 0xD8 && At(b, 2) == 0xFF) return Format::Jpeg;
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return Format::Bmp;
    if (b.size() >= 8 && b.substr(0, 8) == Bytes("\x89PNG\r\n\x1a\n", 8)) return Format::Png;
    return Format::Unknown;
}

// A JPEG is complete when its segments chain up to the first scan and the
// entropy-coded data after it reaches the end-of-image marker. (Inside scan
// data a 0xFF byte is always followed by 0x00 or a restart marker, so the
// first FF D9 there is the real end; a thumbnail's own markers sit inside an
// application segment and are skipped by its length.)
bool JpegComplete(Bytes b) {
    // Starts after the FF D8 that Sniff has already seen.
    std::size_t pos = 2;
    while (true) {
        // Every segment must begin with 0xFF; running out of bytes before the first scan means the
        // file is cut short.
        if (pos + 1 >= b.size() || At(b, pos) != 0xFF) return false;
        while (pos + 1 < b.size() && At(b, pos + 1) == 0xFF)
            ++pos; // fill bytes
        if (pos + 1 >= b.size()) return false;
        const std::uint8_t m = At(b, pos + 1);
        if (m == 0xD9) return false; // end before any scan
        // These markers (TEM and the restart markers) carry no length field.
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            pos += 2;
            continue;
        }
        if (pos + 3 >= b.size()) return false;
        // The length counts its own two bytes but not the marker: FF E0 00 10 takes 2 + 16 bytes,
        // so the next marker is at pos + 18.
        const std::size_t len = (At(b, pos + 2) << 8) | At(b, pos + 3);
        if (len < 2 || pos + 2 + len > b.size()) return false;
        pos += 2 + len;
        // After the start-of-scan header pos points at the first byte of entropy-coded data.
        if (m == 0xDA) break;
    }
    for (; pos + 1 < b.size(); ++pos)
        if (At(b, pos) == 0xFF && At(b, pos + 1) == 0xD9) return true;
    return false;
}

bool PngComplete(Bytes b) {
    // Only looks for the text "IEND" anywhere after the 8-byte signature; the chunks themselves
    // are left to libpng to check.
    return b.find("IEND", 8) != Bytes::npos;
}

// Pictures whose declared size is beyond these are refused before anything
// is decoded; JPEG photos with more pixels than kMaxDecodedPixels are scaled
// down while decoding (a vehicle photo needs no more).
constexpr std::uint64_t kMaxSide = 65535;
// Applies to the size a header declares, before decoding.
constexpr std::uint64_t kMaxDeclaredPixels = kMaxPicturePixels;
// Applies to the size after libjpeg's scaling.
constexpr std::uint64_t kMaxDecodedPixels = 16'000'000;

Error CannotDecode(const std::string& what, const std::string& why) {
    return Error("Cannot decode picture " + what + ": " + why);
}

// Returns only for a size within the limits, so callers can go on without checking again. For
// example, 8000 x 7000 is refused because its 56,000,000 pixels exceed the limit, although each
// side is below 65535.
void CheckDeclaredSize(std::uint64_t w, std::uint64_t h, const std::string& what) {
    if (w == 0 || h == 0) throw CannotDecode(what, "no pixels");
    if (w > kMaxSide || h > kMaxSide || w * h > kMaxDeclaredPixels)
        throw Error("Picture too large (" + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels): " + what);
}

// The product cannot overflow, because callers pass sizes that CheckDeclaredSize has accepted; the
// pixels start out zeroed.
std::vector<std::uint8_t> AllocatePixels(std::uint64_t w, std::uint64_t h, const std::string& what) {
    try {
        return std::vector<std::uint8_t>(std::size_t(w * h * 4));
    } catch (const std::bad_alloc&) {
        throw CannotDecode(what, "not enough memory");
    }
}

// libjpeg reports a failure by calling error_exit, which must not return:
// it jumps back to the function that started the work.
struct JpegFailure {
    // mgr must stay the first member, because the handlers cast the library's err pointer back to
    // the whole JpegFailure.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats the library's message into the buffer before jumping, because the Error is built from it
// after the jump.
[[noreturn]] void JpegFail(j_common_ptr c) {
    auto* f = reinterpret_cast<JpegFailure*>(c->err);
    c->err->format_message(c, f->message);
    std::longjmp(f->jump, 1);
}

// Warnings about damaged data are let pass (the decoder goes on with what it
// can), except data that ends before the picture does: half a picture is
// never returned.
void JpegMessage(j_common_ptr c, int level) {
    // A negative level is a warning; all other warnings and trace messages are dropped without
    // being printed.
    if (level < 0 && (c->err->msg_code == JWRN_JPEG_EOF || c->err->msg_code == JWRN_HIT_MARKER)) JpegFail(c);
}

// A file of a few bytes may announce thousands of progressive scans over a
// large frame: each costs a pass over every block, so their number is bounded.
constexpr int kMaxScans = 200;

// libjpeg calls this periodically while decoding; input_scan_number counts the scans read so far.
void JpegProgress(j_common_ptr c) {
    auto* info = reinterpret_cast<j_decompress_ptr>(c);
    if (info->input_scan_number > kMaxScans) {
        auto* f = reinterpret_cast<JpegFailure*>(c->err);
        std::snprintf(f->message, sizeof f->message, "more than %d scans", kMaxScans);
        std::longjmp(f->jump, 1);
    }
}

// Returns the struct so the error manager can be attached in the same expression; the message
// starts empty.
JpegFailure* JpegErrors(JpegFailure& f) {
    jpeg_std_error(&f.mgr);
    f.mgr.error_exit = JpegFail;
    f.mgr.emit_message = JpegMessage;
    f.message[0] = '\0';
    return &f;
}

// Decodes straight into out.rgba, one scanline at a time, scaled down by libjpeg if the picture is
// large.
Bitmap DecodeJpeg(Bytes bytes, const std::string& what) {
    jpeg_decompress_struct info;
    JpegFailure failure;
    Bitmap out;
    // Must be set before jpeg_create_decompress, which can already fail through it.
    info.err = &JpegErrors(failure)->mgr;
    // Nothing with a destructor is created between here and the last
    // libjpeg call but `out`, which lives outside the jump.
    if (setjmp(failure.jump)) {
        // Reached a second time after a longjmp from a handler: the library state is freed and its
        // message thrown.
        jpeg_destroy_decompress(&info);
        throw CannotDecode(what, failure.message);
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = 512L << 20; // beyond it the decoding fails instead of swapping
    jpeg_progress_mgr progress{};
    progress.progress_monitor = JpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    // TRUE requires an image to be present; a stream with only tables fails through the error
    // handler.
    jpeg_read_header(&info, TRUE);
    const std::uint64_t w = info.image_width, h = info.image_height;
    // Repeats the check of CheckDeclaredSize so the library state is freed first; since the
    // conditions are the same, CheckDeclaredSize always throws here.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxDeclaredPixels) {
        jpeg_destroy_decompress(&info);
        CheckDeclaredSize(w, h, what);
    }
    // libjpeg scales by eighths/8, with sizes rounded up. For 6000 x 4000: 7/8 gives 5250 x 3500 =
    // 18,375,000, still too many, so it goes on to 6/8, which gives 4500 x 3000 = 13,500,000. At
    // 1/8 the loop stops whatever the count.
    unsigned eighths = 8;
    while (eighths > 1 && ((w * eighths + 7) / 8) * ((h * eighths + 7) / 8) > kMaxDecodedPixels)
        --eighths;
    info.scale_num = eighths;
    info.scale_denom = 8;
    // CMYK and YCCK come out as four CMYK channels; everything else comes out as RGBA.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // Rows are written straight into a buffer of 4 bytes a pixel, so any other channel count is
    // turned into a failure.
    if (info.output_components != 4) JpegFail(reinterpret_cast<j_common_ptr>(&info));
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    try {
        out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&info);
        throw CannotDecode(what, "not enough memory");
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &out.rgba[std::size_t(info.output_scanline) * std::size_t(out.width) * 4];
        // A call that returns no line is treated as a failure rather than risking an endless loop.
        if (jpeg_read_scanlines(&info, &row, 1) != 1) JpegFail(reinterpret_cast<j_common_ptr>(&info));
    }
    // Read before the state is destroyed; with an Adobe marker the CMYK values are stored
    // inverted.
    const bool inverted = info.saw_Adobe_marker;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Each colour becomes (255 - ink) x (255 - black) / 255. For example, uninverted C = 55 and K
    // = 0 give 200 x 255 / 255 = 200 for red. Inverted data are used as they are, and alpha
    // becomes opaque.
    if (cmyk) {
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            unsigned k = out.rgba[i + 3];
            if (!inverted) k = 255 - k;
            for (int c = 0; c < 3; ++c) {
                const unsigned v = inverted ? out.rgba[i + c] : 255u - out.rgba[i + c];
                out.rgba[i + c] = std::uint8_t(v * k / 255);
            }
            out.rgba[i + 3] = 255;
        }
    }
    return out;
}

// Uses libpng's simplified API: it first reads the header, then the check and allocation happen,
// then the pixels are read.
Bitmap DecodePng(Bytes bytes, const std::string& what) {
    png_image image;
    // The simplified API requires a zeroed struct with its version set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        // The message is copied because png_image_free releases the state it belongs to.
        const std::string why = image.message;
        png_image_free(&image);
        throw CannotDecode(what, why);
    }
    // Frees the reader before CheckDeclaredSize, which always throws under these conditions.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        std::uint64_t(image.width) * image.height > kMaxDeclaredPixels) {
        png_image_free(&image);
        CheckDeclaredSize(image.width, image.height, what);
    }
    image.format = PNG_FORMAT_RGBA;
    Bitmap out;
    try {
        out.rgba = AllocatePixels(image.width, image.height, what);
    } catch (...) {
        // The decoder's state is freed whatever failed; the failure goes on.
        png_image_free(&image);
        throw;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // Row stride 0 means rows packed at width x 4 bytes; no colour map and no background are
    // given.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw CannotDecode(what, why);
    }
    return out;
}

// One colour channel of a bit-field pixel, widened to 8 bits.
struct Channel {
    // Zero means the channel is absent, and Of then gives 0.
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t max = 0;

    // shift is the position of the lowest set bit and max is the mask shifted down: 0x03E0 gives
    // shift 5 and max 31.
    explicit Channel(std::uint32_t m = 0) : mask(m) {
        if (!mask) return;
        while (!((mask >> shift) & 1u))
            ++shift;
        max = std::uint64_t(mask) >> shift;
    }
    std::uint8_t Of(std::uint32_t px) const {
        if (!mask) return 0;
        // Scales 0..max onto 0..255 with rounding: 31 gives 255, and 16 gives (4080 + 15) / 31 =
        // 132.
        return std::uint8_t(((std::uint64_t(px & mask) >> shift) * 255 + max / 2) / max);
    }
};

// Windows and OS/2 bitmaps, uncompressed or with bit fields: 1, 4, 8, 16, 24
// and 32 bits a pixel. Every size and offset is checked against the file
// before it is used.
Bitmap DecodeBmp(Bytes b, const std::string& what) {
    // 18 bytes are the 14-byte file header plus the 4-byte size of the info header.
    if (b.size() < 18) throw CannotDecode(what, "header cut short");
    const std::uint64_t offset = Le32(b, 10);
    const std::uint64_t headerSize = Le32(b, 14);
    // 12 is the OS/2 core header; 40 to 4096 covers the Windows info headers.
    if (headerSize != 12 && (headerSize < 40 || headerSize > 4096))
        throw CannotDecode(what, "unknown bitmap header");
    // The whole info header must be present before its fields are read (bytes 18 to 53 for a
    // 40-byte header).
    if (14 + headerSize > b.size()) throw CannotDecode(what, "header cut short");
    std::int64_t width = 0, height = 0;
    std::uint32_t bpp = 0, compression = 0, colours = 0;
    std::size_t paletteEntry = 4;
    // The core header has 16-bit unsigned sizes, 3-byte palette entries and no compression field.
    if (headerSize == 12) {
        width = Le16(b, 18);
        height = Le16(b, 20);
        bpp = Le16(b, 24);
        paletteEntry = 3;
    } else {
        // Signed: a negative height marks rows stored from top to bottom.
        width = static_cast<std::int32_t>(Le32(b, 18));
        height = static_cast<std::int32_t>(Le32(b, 22));
        bpp = Le16(b, 28);
        compression = Le32(b, 30);
        colours = Le32(b, 46);
    }
    const bool topDown = height < 0;
    const std::int64_t rows = topDown ? -height : height;
    if (width <= 0 || rows <= 0) throw CannotDecode(what, "no pixels");
    CheckDeclaredSize(std::uint64_t(width), std::uint64_t(rows), what);

    Channel red, green, blue, alpha;
    // 3 and 6 are the bit-field codes; 6 always carries an alpha mask.
    const bool bitFields = compression == 3 || compression == 6;
    if (compression != 0 && !bitFields) throw CannotDecode(what, "compressed bitmaps are not supported");
    switch (bpp) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (compression != 0) throw CannotDecode(what, "bit fields need 16 or 32 bits a pixel");
        break;
    case 16:
    case 32:
        if (bitFields) {
            // The masks follow the 40-byte header (or are part of a longer one).
            const std::size_t count = compression == 6 || headerSize >= 56 ? 4 : 3;
            // 54 is the 14-byte file header plus the 40-byte info header, where the masks begin.
            if (54 + count * 4 > b.size()) throw CannotDecode(what, "bit fields cut short");
            red = Channel(Le32(b, 54));
            green = Channel(Le32(b, 58));
            blue = Channel(Le32(b, 62));
            if (count == 4) alpha = Channel(Le32(b, 66));
        } else if (bpp == 16) {
            // Without masks, 16 bits a pixel means 5-5-5, and 32 bits means 8-8-8 with the top
            // byte ignored, so there is no alpha.
            red = Channel(0x7C00);
            green = Channel(0x03E0);
            blue = Channel(0x001F);
        } else {
            red = Channel(0x00FF0000);
            green = Channel(0x0000FF00);
            blue = Channel(0x000000FF);
        }
        break;
    default:
        throw CannotDecode(what, "unsupported bits per pixel");
    }

    std::vector<std::uint32_t> palette;
    if (bpp <= 8) {
        const std::uint64_t most = 1u << bpp;
        // A count of zero, or more than bpp can index, means the full 2^bpp entries.
        const std::uint64_t count = colours == 0 || colours > most ? most : colours;
        // The palette follows the info header, each entry stored as blue, green, red (plus one
        // unused byte for 4-byte entries).
        const std::uint64_t start = 14 + headerSize;
        if (start + count * paletteEntry > b.size()) throw CannotDecode(what, "palette cut short");
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::size_t e = std::size_t(start + i * paletteEntry);
            palette.push_back(0xFF000000u | (std::uint32_t(At(b, e + 2)) << 16) |
                              (std::uint32_t(At(b, e + 1)) << 8) | At(b, e));
        }
    }

    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, which rounds up to 12 bytes.
    const std::uint64_t stride = ((std::uint64_t(width) * bpp + 31) / 32) * 4;
    // The offset is checked first so that b.size() - offset cannot wrap; after this, every pixel
    // read below lies within the file.
    if (offset > b.size() || stride * std::uint64_t(rows) > b.size() - offset)
        throw CannotDecode(what, "pixels cut short");

    Bitmap out;
    out.rgba = AllocatePixels(std::uint64_t(width), std::uint64_t(rows), what);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(rows);
    bool anyAlpha = false;
    for (std::int64_t y = 0; y < rows; ++y) {
        // Bottom-up files store the last row first.
        const std::size_t row = std::size_t(offset + stride * std::uint64_t(topDown ? y : rows - 1 - y));
        std::uint8_t* dst = &out.rgba[std::size_t(y) * std::size_t(width) * 4];
        for (std::int64_t x = 0; x < width; ++x, dst += 4) {
            std::uint32_t argb = 0xFF000000u;
            if (bpp <= 8) {
                const std::size_t bit = std::size_t(x) * bpp;
                const unsigned byte = At(b, row + bit / 8);
                // Pixels are packed from the high bits: at 4 bits a pixel, x = 1 is bit 4, shift 8
                // - 4 - 4 = 0, so the low nibble of byte 0.
                const unsigned index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // An index beyond the palette gives opaque black.
                argb = index < palette.size() ? palette[index] : 0xFF000000u;
            } else if (bpp == 24) {
                const std::size_t p = row + std::size_t(x) * 3;
                argb |= (std::uint32_t(At(b, p + 2)) << 16) | (std::uint32_t(At(b, p + 1)) << 8) | At(b, p);
            } else {
                const std::size_t p = row + std::size_t(x) * (bpp / 8);
                const std::uint32_t px = bpp == 16 ? Le16(b, p) : Le32(b, p);
                const std::uint8_t a = alpha.mask ? alpha.Of(px) : 255;
                anyAlpha = anyAlpha || (alpha.mask && a != 0);
                argb = (std::uint32_t(a) << 24) | (std::uint32_t(red.Of(px)) << 16) |
                       (std::uint32_t(green.Of(px)) << 8) | blue.Of(px);
            }
            // Stored as R, G, B, A.
            dst[0] = std::uint8_t(argb >> 16);
            dst[1] = std::uint8_t(argb >> 8);
            dst[2] = std::uint8_t(argb);
            dst[3] = std::uint8_t(argb >> 24);
        }
    }
    // An alpha channel that is zero everywhere was never meant as one.
    if (alpha.mask && !anyAlpha)
        for (std::size_t i = 3; i < out.rgba.size(); i += 4)
            out.rgba[i] = 255;
    return out;
}

// A JPEG or PNG that fails its completeness test leaves the switch and reaches the final throw;
// BMP sizes are checked inside DecodeBmp.
Bitmap Decode(Bytes bytes, const std::string& what) {
    if (bytes.empty()) throw Error("Empty picture file: " + what);
    switch (Sniff(bytes)) {
    case Format::Jpeg:
        if (!JpegComplete(bytes)) break;
        return DecodeJpeg(bytes, what);
    case Format::Png:
        if (!PngComplete(bytes)) break;
        return DecodePng(bytes, what);
    case Format::Bmp:
        return DecodeBmp(bytes, what);
    case Format::Unknown:
        throw Error("Not a JPEG, bitmap or PNG picture: " + what);
    }
    throw Error("Incomplete or damaged picture: " + what);
}

// Refuses a bitmap whose buffer does not hold exactly width x height x 4 bytes.
void Check(const Bitmap& b) {
    if (b.empty() || b.rgba.size() != std::size_t(b.width) * b.height * 4)
        throw Error("Empty or inconsistent picture");
}

} // namespace

Bitmap LoadMemory(std::string_view bytes) {
    // "(memory)" names the picture in error messages.
    return Decode(bytes, "(memory)");
}

Bitmap LoadFile(const std::filesystem::path& file) {
    std::string bytes;
    try {
        // The size limit lets ReadWholeFile refuse a file that is too large; its FileError is
        // rethrown as Error with the path.
        bytes = rtl::ReadWholeFile(file.string(), kMaxPictureFileBytes);
    } catch (const rtl::FileError& e) {
        throw Error("Cannot read picture file: " + file.string() + " (" + e.what() + ")");
    }
    return Decode(bytes, file.string());
}

Bitmap LoadResource(std::string_view name) {
    const auto data = res::Find(name);
    if (!data) throw Error("Missing picture resource: " + std::string(name));
    return Decode(*data, std::string(name));
}

std::string EncodeJpeg(const Bitmap& bitmap, int quality) {
    Check(bitmap);
    // JPEG_MAX_DIMENSION is libjpeg's own limit on a side.
    if (std::uint64_t(bitmap.width) > JPEG_MAX_DIMENSION || std::uint64_t(bitmap.height) > JPEG_MAX_DIMENSION)
        throw Error("Cannot encode the picture as JPEG: too large");
    // JPEG has no transparency: composite on white.
    std::vector<std::uint8_t> rgb(std::size_t(bitmap.width) * bitmap.height * 3);
    // Each channel becomes (c x a + 255 x (255 - a)) / 255: c = 100 with a = 128 gives 45185 / 255
    // = 177, and a = 0 gives white.
    for (std::size_t i = 0, n = std::size_t(bitmap.width) * bitmap.height; i < n; ++i) {
        const unsigned a = bitmap.rgba[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = std::uint8_t((bitmap.rgba[i * 4 + c] * a + 255 * (255 - a)) / 255);
    }
    jpeg_compress_struct info;
    JpegFailure failure;
    // jpeg_mem_dest allocates and grows this buffer; it is released with free on both the success
    // and the failure path.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    info.err = &JpegErrors(failure)->mgr;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw Error(std::string("Cannot encode the picture as JPEG: ") + failure.message);
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(bitmap.width);
    info.image_height = JDIMENSION(bitmap.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must come after it is set.
    jpeg_set_defaults(&info);
    // Quality outside 1..100 is clamped; TRUE keeps the quantisation tables within baseline
    // limits.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[std::size_t(info.next_scanline) * std::size_t(bitmap.width) * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out;
    // buffer and size are set by jpeg_finish_compress.
    if (buffer) out.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    if (out.empty()) throw Error("Cannot encode the picture as JPEG");
    return out;
}

void SaveJpeg(const Bitmap& bitmap, const std::filesystem::path& file, int quality) {
    // The whole JPEG is encoded before anything is written, so a picture that cannot be encoded
    // leaves the file untouched.
    rtl::WriteWholeFile(file.string(), EncodeJpeg(bitmap, quality));
}

// Scales by the smaller ratio: 400 x 300 into a 100 x 100 box gives s = min(0.25, 0.333) = 0.25,
// so 100 x 75.
SizeF FitSize(double width, double height, double boxWidth, double boxHeight) {
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
    const double s = std::min(boxWidth / width, boxHeight / height);
    return {width * s, height * s};
}

} // namespace img
