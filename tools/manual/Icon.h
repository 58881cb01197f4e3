#pragma once
// The program's icon for the desktop: a PNG picture redrawn as a square of
// a size the desktop's icon themes hold (hicolor's sizes: 256, 128, 48...).
#include <string>
#include <string_view>

namespace manual {

// The size of the program's icon, in pixels: its folder in the icon theme
// is named after it ("256x256").
inline constexpr int kIconSize = 256;

// Writes into `path` the PNG picture `png` scaled to `size` x `size`
// pixels (smoothly; a picture that is not square is fitted and centred, the
// rest left transparent). Throws std::runtime_error when `png` is no PNG
// picture or the file cannot be written (rtl::FileError).
void WriteIcon(std::string_view png, int size, const std::string& path);

} // namespace manual
