#include "platform/rtl/ShareNotice.h"

#include <mutex>
#include <set>
#include <thread>
#include <tuple>

namespace rtl {

namespace {

std::mutex toldMutex;
// The folders told not set up for sharing, by device, number and name.
std::set<std::tuple<dev_t, ino_t, std::string>> foldersTold;
// The files told refused, by device, number and rule.
std::set<std::tuple<dev_t, ino_t, int>> filesTold;
std::function<void(const ShareNotice&)> shareNotice;
std::thread::id noticeThread; // the one that set the notice

// While set, the thread tells nothing (QuietUnsharedFolder).
thread_local bool quiet = false;

} // namespace

void SetShareNotice(std::function<void(const ShareNotice&)> notice) {
    const std::lock_guard lock(toldMutex);
    shareNotice = std::move(notice);
    noticeThread = std::this_thread::get_id();
    foldersTold.clear();
    filesTold.clear();
}

QuietUnsharedFolder::QuietUnsharedFolder() : before_(quiet) {
    quiet = true;
}

QuietUnsharedFolder::~QuietUnsharedFolder() {
    quiet = before_;
}

bool MayTellShareNotice() {
    return !quiet && shareNotice && std::this_thread::get_id() == noticeThread;
}

bool FirstTellingOfFolder(const struct stat& folder, const std::string& path) {
    const std::lock_guard lock(toldMutex);
    return foldersTold.emplace(folder.st_dev, folder.st_ino, path).second;
}

bool FirstTellingOfFile(const struct stat& file, int rule) {
    const std::lock_guard lock(toldMutex);
    return filesTold.emplace(file.st_dev, file.st_ino, rule).second;
}

void TellShareNotice(const ShareNotice& notice) {
    shareNotice(notice);
}

} // namespace rtl
