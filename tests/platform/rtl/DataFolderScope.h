#pragma once
// What the tests of a data folder that several accounts share have in
// common: the data folder moved for a test, what an access raises, and a
// record of bytes.
#include "platform/rtl/Files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A data folder for the test, whose rules the file layer applies.
struct DataFolderScope {
    explicit DataFolderScope(const std::string& folder) { rtl::SetDataFolderForTesting(folder); }
    ~DataFolderScope() { rtl::ResetDataFolder(); }
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;
};

// The message of the failure `access` raises ("none" when it does not).
inline std::string FailureOf(const std::function<void()>& access) {
    try {
        access();
    } catch (const rtl::FileError& e) {
        return e.what();
    }
    return "none";
}

// A record holding the bytes of `s`.
inline std::vector<std::uint8_t> Rec(const std::string& s) {
    return {s.begin(), s.end()};
}
