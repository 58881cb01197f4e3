#include "platform/rtl/ShareRules.h"

#include <algorithm>

namespace rtl {

namespace {

constexpr std::string_view kNotOfTheGroup = "Il file non appartiene al gruppo della cartella condivisa.";

// The number of a rule of kRules: a refusal names no other, or the program
// does not build.
struct RuleNumber {
    consteval RuleNumber(int n) : number(n) {
        bool known = false;
        for (const Rule& rule : kRules)
            known = known || rule.number == n;
        if (!known) throw "not a rule of kRules";
    }
    int number;
};

Refusal Refuse(RuleNumber rule, std::string reason, Mend mend = Mend::None) {
    return Refusal{rule.number, std::move(reason), mend, CauseOfRule(rule.number)};
}

std::optional<Refusal> FollowLink(const struct stat& folder, const struct stat& link, std::string_view name,
                                  bool shared, const Identity& identity) {
    const std::string it = "Il collegamento \"" + std::string(name) + "\" ";
    if (link.st_uid != identity.uid && link.st_uid != 0)
        return Refuse(1, it + "appartiene a un altro utente.");
    if (link.st_nlink > 1) return Refuse(1, it + "ha più di un nome (un collegamento fisico).");
    if (shared && link.st_gid != folder.st_gid)
        return Refuse(3, it + "non appartiene al gruppo della cartella condivisa.");
    return std::nullopt;
}

std::optional<Refusal> Read(const struct stat& folder, const struct stat& file, bool shared) {
    if (!shared || (file.st_mode & S_IROTH)) return std::nullopt;
    if (file.st_gid == folder.st_gid && (file.st_mode & S_IRGRP)) return std::nullopt;
    // A file with a second name is said to be one: giving it to the share
    // could open another account's private file to the group.
    if (S_ISREG(file.st_mode) && file.st_nlink > 1) {
        Refusal refused =
            Refuse(4, "Il file ha più di un nome (un collegamento fisico) e non è un file della "
                      "cartella condivisa: non viene letto.");
        refused.cause = Cause::SecondName;
        return refused;
    }
    if (file.st_gid != folder.st_gid) return Refuse(4, std::string(kNotOfTheGroup), Mend::ShareRecipe);
    return Refuse(4, "Il gruppo della cartella condivisa non può leggere il file.", Mend::ShareRecipe);
}

std::optional<Refusal> Write(const struct stat& folder, const struct stat& file, bool shared) {
    if (S_ISREG(file.st_mode) && file.st_nlink > 1)
        return Refuse(2, "Il file ha più di un nome (un collegamento fisico): non viene scritto.");
    if (!shared) return std::nullopt;
    if (file.st_gid != folder.st_gid) return Refuse(5, std::string(kNotOfTheGroup), Mend::ShareRecipe);
    if (!(file.st_mode & S_IWGRP))
        return Refuse(5, "Il gruppo della cartella condivisa non può scrivere il file: non viene scritto.",
                      Mend::ShareRecipe);
    return std::nullopt;
}

// Rule 6, in a folder where other accounts may write what is made: they
// may write the folder (`shared`), or only what its default ACL gives what
// is made there.
std::optional<Refusal> Make(const StatWithWriters& folder, bool shared, const Identity& identity) {
    if (!OthersMayWriteWhatIsMade(folder, identity) ||
        (NewFileTakesTheGroupOf(folder.st, identity) && (folder.st.st_mode & S_IWGRP)))
        return std::nullopt;
    if (!shared)
        return Refuse(6,
                      "La cartella non è predisposta per la condivisione: la sua ACL predefinita lascerebbe "
                      "modificare un file nuovo anche ad altri utenti, ma il file non apparterrebbe al suo "
                      "gruppo. Non viene creato alcun file.",
                      Mend::ShareRecipe);
    return Refuse(6,
                  "La cartella, in cui possono scrivere anche altri utenti, non è predisposta per "
                  "la condivisione: un file nuovo non apparterrebbe al suo gruppo e non potrebbe "
                  "più essere modificato. Non viene creato alcun file.",
                  Mend::ShareRecipe);
}

// Rule 9: in a sticky folder the system lets only the owner of a name, the
// folder's owner or root rename over it.
std::optional<Refusal> Sticky(const struct stat& folder, const struct stat& file, bool shared,
                              const Identity& identity) {
    if (!shared || !(folder.st_mode & S_ISVTX) || identity.uid == 0 || file.st_uid == identity.uid ||
        folder.st_uid == identity.uid)
        return std::nullopt;
    return Refuse(9,
                  "Il file appartiene a un altro utente e la cartella condivisa ha il permesso \"sticky\" "
                  "(t): solo il proprietario del file può sostituirlo. Non viene scritto.",
                  Mend::RemoveSticky);
}

} // namespace

bool MayGiveGroup(gid_t gid, const Identity& identity) {
    return identity.uid == 0 || identity.gid == gid ||
           std::find(identity.groups.begin(), identity.groups.end(), gid) != identity.groups.end();
}

bool NewFileTakesTheGroupOf(const struct stat& folder, const Identity& identity) {
    return (folder.st_mode & S_ISGID) || MayGiveGroup(folder.st_gid, identity);
}

std::optional<Refusal> RefusalOf(Use use, const StatWithWriters& folder, const struct stat& st,
                                 const Identity& identity, std::string_view name) {
    const bool shared = OthersMayWrite(folder, identity);
    const struct stat& dir = folder.st;
    switch (use) {
    case Use::FollowLink:
        return FollowLink(dir, st, name, shared, identity);
    case Use::Read:
        return Read(dir, st, shared);
    case Use::WriteInPlace:
        if (auto refused = Write(dir, st, shared)) return refused;
        return Read(dir, st, shared);
    case Use::Replace:
        // The folder first: where nothing may be made, that is the cause.
        if (auto refused = Make(folder, shared, identity)) return refused;
        if (auto refused = Write(dir, st, shared)) return refused;
        return Sticky(dir, st, shared, identity);
    case Use::Make:
        return Make(folder, shared, identity);
    }
    return std::nullopt;
}

Refusal NotGivenToTheShare() {
    return Refuse(6,
                  "Il file nuovo non ha potuto prendere il gruppo o i permessi della cartella condivisa: non "
                  "viene creato.",
                  Mend::ShareRecipe);
}

Becomes MadeIn(const StatWithWriters& folder, const struct stat& made, const Identity& identity) {
    Becomes becomes{made.st_gid, made.st_mode & 07777};
    // Without the set-group-id bit the new one has this user's group, which
    // accounts outside the share may have: in a folder where other accounts
    // may write what is made it takes the folder's group.
    if (made.st_gid != folder.st.st_gid && OthersMayWriteWhatIsMade(folder, identity))
        becomes.group = folder.st.st_gid;
    // Group write only for the folder's own group; any other keeps the
    // umask's mode.
    if ((folder.st.st_mode & S_IWGRP) && becomes.group == folder.st.st_gid)
        becomes.mode |= S_IRGRP | S_IWGRP | (S_ISDIR(made.st_mode) ? S_IXGRP : 0);
    return becomes;
}

bool MadeWithTheGroupsBits(const StatWithWriters& folder, const Identity& identity) {
    return (folder.st.st_mode & S_ISGID) && !MayGiveGroup(folder.st.st_gid, identity) &&
           OthersMayWrite(folder, identity);
}

Becomes Replacing(const struct stat& old) {
    return Becomes{old.st_gid, old.st_mode & 0777, (old.st_mode & S_IRWXG) != 0};
}

Becomes LockFileBeside(const struct stat& guarded, const struct stat& made) {
    constexpr mode_t kReadWrite = 0666;
    return Becomes{made.st_gid, (made.st_mode & 07777 & ~kReadWrite) | (guarded.st_mode & kReadWrite), false};
}

} // namespace rtl
