#include "platform/rtl/ShareRules.h"

#include "platform/rtl/Sharing.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace rtl {

namespace {

constexpr std::string_view kNotOfTheGroup = "Il file non appartiene al gruppo della cartella condivisa.";

Refusal Refuse(int rule, std::string reason) {
    // Rules 4 to 6 refuse what is not of the share: its commands mend it.
    return Refusal{rule, std::move(reason), rule >= 4 && rule <= 6 ? Mend::ShareRecipe : Mend::None};
}

std::optional<Refusal> FollowLink(const struct stat& folder, const struct stat& link, std::string_view name,
                                  bool shared) {
    const std::string it = "Il collegamento \"" + std::string(name) + "\" ";
    if (link.st_uid != ::geteuid() && link.st_uid != 0)
        return Refuse(1, it + "appartiene a un altro utente.");
    if (link.st_nlink > 1) return Refuse(1, it + "ha più di un nome (un collegamento fisico).");
    if (shared && link.st_gid != folder.st_gid)
        return Refuse(3, it + "non appartiene al gruppo della cartella condivisa.");
    return std::nullopt;
}

std::optional<Refusal> Read(const struct stat& folder, const struct stat& file, bool shared) {
    if (!shared || (file.st_mode & S_IROTH)) return std::nullopt;
    if (file.st_gid != folder.st_gid) return Refuse(4, std::string(kNotOfTheGroup));
    if (!(file.st_mode & S_IRGRP))
        return Refuse(4, "Il gruppo della cartella condivisa non può leggere il file.");
    return std::nullopt;
}

std::optional<Refusal> Write(const struct stat& folder, const struct stat& file, bool shared) {
    if (S_ISREG(file.st_mode) && file.st_nlink > 1)
        return Refuse(2, "Il file ha più di un nome (un collegamento fisico): non viene scritto.");
    if (!shared) return std::nullopt;
    if (file.st_gid != folder.st_gid) return Refuse(5, std::string(kNotOfTheGroup));
    if (!(file.st_mode & S_IWGRP))
        return Refuse(5, "Il gruppo della cartella condivisa non può scrivere il file: non viene scritto.");
    return std::nullopt;
}

std::optional<Refusal> Make(const struct stat& folder, bool shared) {
    if (!shared || (NewFileTakesTheGroupOf(folder) && (folder.st_mode & S_IWGRP))) return std::nullopt;
    return Refuse(6, "La cartella, in cui possono scrivere anche altri utenti, non è predisposta per "
                     "la condivisione: un file nuovo non apparterrebbe al suo gruppo e non potrebbe "
                     "più essere modificato. Non viene creato alcun file.");
}

} // namespace

bool MayGiveGroup(gid_t gid) {
    if (::geteuid() == 0 || ::getegid() == gid) return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = ::getgroups(n, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

bool NewFileTakesTheGroupOf(const struct stat& folder) {
    return (folder.st_mode & S_ISGID) || MayGiveGroup(folder.st_gid);
}

std::optional<Refusal> RefusalOf(Use use, const struct stat& folder, const struct stat& st,
                                 std::string_view name) {
    const bool shared = OthersMayWrite(folder);
    switch (use) {
    case Use::FollowLink:
        return FollowLink(folder, st, name, shared);
    case Use::Read:
        return Read(folder, st, shared);
    case Use::WriteInPlace:
        if (auto refused = Write(folder, st, shared)) return refused;
        return Read(folder, st, shared);
    case Use::Replace:
        // The folder first: where nothing may be made, that is the cause.
        if (auto refused = Make(folder, shared)) return refused;
        return Write(folder, st, shared);
    case Use::Make:
        return Make(folder, shared);
    }
    return std::nullopt;
}

} // namespace rtl
