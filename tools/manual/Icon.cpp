/*
 * Decodes a PNG held in memory, draws it scaled into a transparent square ARGB surface and writes
 * that surface as a PNG file. Cairo reads and writes through the two stream callbacks below, with
 * a Source or a std::string as their closure. Each failure along the way throws
 * std::runtime_error.
 */
#include "tools/manual/Icon.h"

#include "platform/rtl/Files.h"

#include <algorithm>
#include <cairo.h>
#include <memory>
#include <stdexcept>

namespace manual {

namespace {

// Deleters, so the surfaces and the context are released on every exit, throws included.
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// The bytes still to be read by cairo's PNG reader.
struct Source {
    std::string_view rest;
};

// Cairo asks for exactly `length` bytes; fewer left means a truncated picture, reported as a read
// error.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto& source = *static_cast<Source*>(closure);
    if (source.rest.size() < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(source.rest.data(), length, data);
    source.rest.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

// Each chunk cairo encodes is appended to the output string.
cairo_status_t WritePng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

void WriteIcon(std::string_view png, int size, const std::string& path) {
    Source source{png};
    const Surface picture(cairo_image_surface_create_from_png_stream(ReadPng, &source));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("the icon's picture cannot be read: " +
                                 std::string(cairo_status_to_string(cairo_surface_status(picture.get()))));
    const int width = cairo_image_surface_get_width(picture.get());
    const int height = cairo_image_surface_get_height(picture.get());
    if (width <= 0 || height <= 0 || size <= 0) throw std::runtime_error("the icon's picture is empty");

    const Surface icon(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    {
        // The context lives in its own block, so it is destroyed once drawing ends, before the
        // surface is encoded.
        const std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(icon.get()));
        // The longer side fills the square: a 512x256 picture at size 256 gets scale 0.5, is drawn
        // 256x128 and is shifted by (0, 64) to centre it.
        const double scale = double(size) / std::max(width, height);
        cairo_translate(cr.get(), (size - width * scale) / 2, (size - height * scale) / 2);
        cairo_scale(cr.get(), scale, scale);
        cairo_set_source_surface(cr.get(), picture.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BEST);
        cairo_paint(cr.get());
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("the icon cannot be drawn: " +
                                     std::string(cairo_status_to_string(cairo_status(cr.get()))));
    }
    std::string bytes;
    if (cairo_surface_write_to_png_stream(icon.get(), WritePng, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("the icon cannot be made a PNG picture");
    rtl::WriteWholeFile(path, bytes);
}

} // namespace manual
