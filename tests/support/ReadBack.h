#pragma once
// The bound of a test's own reads: the files a test writes and reads back
// are small, so any file of a test lies far below it.
#include <cstddef>

namespace ts {

inline constexpr std::size_t kTestFileLimit = std::size_t(64) << 20;

} // namespace ts
