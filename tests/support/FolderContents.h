#pragma once
// What a folder holds, as a test compares it before and after a step: every
// file with its bytes, a link by its target, a folder as such.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <vector>

namespace ts {

inline std::string Leggi(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file and folder under `folder`, named from `folder` on.
inline std::map<std::string, std::string> Contenuto(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string nome = e.path().string().substr(folder.size());
        if (e.is_symlink())
            out[nome] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            out[nome] = "<cartella>";
        else
            out[nome] = Leggi(e.path());
    }
    return out;
}

// The names of the files in `folder` (a link that leads to a file counts;
// no folder), sorted by byte value; none when it cannot be listed.
inline std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The names whose content differs between two listings of Contenuto.
inline std::vector<std::string> Cambiati(const std::map<std::string, std::string>& prima,
                                         const std::map<std::string, std::string>& dopo) {
    std::vector<std::string> nomi;
    for (const auto& [nome, testo] : prima)
        if (!dopo.contains(nome) || dopo.at(nome) != testo) nomi.push_back(nome);
    for (const auto& [nome, testo] : dopo)
        if (!prima.contains(nome)) nomi.push_back(nome);
    return nomi;
}

// A folder of its own outside the data folder, in the temporary folder,
// removed with everything in it at the end of the scope; `path` ends with a
// slash, and is empty when the folder could not be made.
struct CartellaPrivata {
    std::string path;
    CartellaPrivata() {
        std::error_code ec;
        std::string modello = (std::filesystem::temp_directory_path(ec) / "dorneval-privata-XXXXXX").string();
        if (!ec && ::mkdtemp(modello.data())) path = modello + "/";
    }
    ~CartellaPrivata() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    CartellaPrivata(const CartellaPrivata&) = delete;
    CartellaPrivata& operator=(const CartellaPrivata&) = delete;
};

} // namespace ts
