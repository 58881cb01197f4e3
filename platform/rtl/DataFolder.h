#pragma once
// Where the program lies and which data folder a run uses: every file of the
// program but those the user picks lies in the data folder, apart from the
// program's own files.
//
// The data folder is chosen once, by ChooseDataFolder alone:
// 1. the folder that DORNEVAL_HOME names;
// 2. else, for an installed program (one in a folder of root's that nobody
//    else may write, as /usr/bin), the folder that the machine's record
//    (kMachineRecord) names, or the default when it names none;
// 3. else, for a copy of the program kept with its data (its folder holds
//    anything the program keeps: IsDataFileName), its own folder;
// 4. else the default, the folder "Dorneval" in the user's home, which the
//    first start makes when it is missing.
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace rtl {

// The folder of the running executable, with its trailing "/": where the
// program's own files lie, apart from the data.
std::string ProgramFolder();
// The running executable's file, as the system resolved it when it started.
std::string ProgramFile();

// True when the file or folder open as `fd` is root's and nobody but root
// may write it: no write bit for its group or others, and no ACL entry that
// lets another user or group write (OthersMayWriteOpened, Sharing.h). The
// one test of a place that only the system's administrator changes.
bool WrittenByRootAlone(int fd);
// True when the program lying in `programFolder` is installed: that folder
// (as the system resolves it) is WrittenByRootAlone, as /usr/bin is.
bool InstalledIn(const std::string& programFolder);
// InstalledIn(ProgramFolder()), decided once for the run.
bool ProgramInstalled();

// True for the name of anything the program keeps in a data folder, the
// one list of them: the password store "unins000.dll"; an archive ("*.pro",
// "*.fdm", "*.vis", "*.pln"); the settings "Fogli_di_Marcia.ini"; the photo
// folder "Autoparco" and the attachments folder "Documenti_Allegati"; an
// export ("Parco_Automezzi.xls", "Conducenti.xls", "Fogli_di_Marcia.xls",
// "Ingressi_e_Uscite_Veicoli.xls"); the lock file of the store or of the
// settings (".unins000.dll.lock", ".Fogli_di_Marcia.ini.lock"). A folder
// that holds any of them is known to hold data, whether or not the store is
// there: the first start gives no store to such a folder (a lost store
// never resets the password), and a copy of the program kept in such a
// folder works on it, as it would once its archives are made.
bool IsDataFileName(std::string_view name);
// True when the folder holds something under such a name: a folder kept with
// its data. False for a folder that cannot be read, with `err` (when given)
// set to why; 0 otherwise.
bool HoldsData(const std::string& folder, int* err = nullptr);

// The machine's record of an installed program's data folder, which the
// system's administrator edits: blank lines and lines starting with "#" are
// ignored; another line, at most one, is the absolute path of the data
// folder, without the blanks around it (and without a byte order mark at
// the start of the file).
inline constexpr std::string_view kMachineRecord = "/etc/dorneval/CartellaDati.txt";
// The default data folder's name in the user's home.
inline constexpr std::string_view kDefaultDataFolder = "Dorneval";

// Where the data folder of a run is learnt from.
enum class DataFolderOrigin {
    Named,         // DORNEVAL_HOME
    MachineRecord, // the machine's record, for an installed program
    Program,       // the program's own folder: a copy kept with its data
    Default,       // the folder "Dorneval" in the user's home
    None,          // an installed program whose record cannot serve: no data folder
};

// The data folder of a run, and where it was learnt from.
struct DataFolderChoice {
    DataFolderOrigin origin = DataFolderOrigin::None;
    // The data folder, absolute, with its trailing "/"; empty for None.
    std::string folder;
    // For MachineRecord and None: the record's path.
    std::string record;
    // For None: why the record cannot serve, in Italian words that follow
    // its name ("è un collegamento, non un file"); and the system's reason,
    // when there is one (an errno value, else 0).
    std::string problem;
    int err = 0;
};

// The data folder of the program lying in `programFolder` (absolute, with
// its trailing "/"), started in `startFolder` with DORNEVAL_HOME set to
// `named` (empty: nothing named), for the user whose home is `home`, on a
// machine whose record lies at `machineRecord`:
// - the folder named (a relative name counts from `startFolder`);
// - else, for a program InstalledIn `programFolder`, the folder that the
//   record names. The record serves only when it is a regular file (not a
//   link) that is WrittenByRootAlone, in a folder that is WrittenByRootAlone,
//   reached from "/" through folders of root's that nobody else may write
//   (or that have the sticky bit) and links of root's; of 4 KiB at most,
//   holding at most one line that is neither blank nor a comment, an
//   absolute path; otherwise there is none (None), and the problem names the
//   folder or link at fault. A record that is missing (from folders that
//   pass), or that holds only blank and comment lines, names nothing: the
//   default;
// - else, when `programFolder` HoldsData, that folder;
// - else the default: `home` + "/Dorneval/".
// It reads the record and the program's folder, and changes nothing.
DataFolderChoice ChooseDataFolder(std::string_view named, const std::string& startFolder,
                                  const std::string& programFolder, const std::string& home,
                                  const std::string& machineRecord);
// The first link on the way to `folder` (an absolute path) that belongs
// neither to the user `user` nor to root, by the path at which the way met
// it; empty when there is none. The way is walked from "/" one name at a
// time, each link's owner and target read from the link itself, so that
// the answer does not depend on the system's protection of links
// (fs.protected_symlinks). Whoever owns such a link could lead the data
// folder elsewhere at any time. A name on the way that is missing or cannot
// be opened ends the walk: that is for the check of the folder's existence.
std::string LinkOfAnotherAccountOnTheWay(const std::string& folder, uid_t user);

// The choice for this run (ChooseDataFolder for DORNEVAL_HOME, the current
// folder, ProgramFolder(), HomeFolder() and kMachineRecord), made at its
// first use and kept for the run, whatever the environment or the current
// folder become: the program makes it first of all.
const DataFolderChoice& ChosenDataFolder();
// The data folder, with its trailing "/": every file of the program but those
// the user picks lies there. It is ChosenDataFolder()'s, unless a test set
// another (below). Raises FileError when the run has none.
std::string DataFolder();
// The data folder as DataFolder() gives it, or empty where there is none (an
// installed program whose record cannot serve, which does not start): for
// what only asks whether a path lies in it.
std::string DataFolderIfAny();
// DataFolder() + name.
std::string DataPath(std::string_view name);
// The data folder's stat, as the system finds it now by its name (which may
// be a link, a mounted share): its device and number tell it, whatever path
// reaches it. False when the run has none, or it cannot be examined.
bool DataFolderStat(struct stat& st);
// For tests only: the data folder becomes `folder` (a trailing "/" is added
// when missing) until ResetDataFolder(). Nothing else changes it.
void SetDataFolderForTesting(std::string_view folder);
void ResetDataFolder();

// The user's home folder, without a trailing "/": HOME when it is an
// absolute path, else the account's home in the password database, else
// "/".
std::string HomeFolder();

} // namespace rtl
