#include "shell/PasswordStore.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/Archive.h"
#include "platform/rtl/DataFolder.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Ini.h"
#include "shell/Crypt.h"

namespace {
constexpr const char* kSezione = "Accesso";
constexpr const char* kChiave = "Valore";

// The store must be there: the first start places it. Anything else under
// its name (a folder, a FIFO) is judged by the reading itself.
void RequireStore(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found)
        rtl::Fail("Impossibile leggere il file delle password", path, ENOENT);
}
} // namespace

std::string PasswordStorePath() {
    return rtl::DataPath("unins000.dll");
}

std::string ReadPasswordStore() {
    const std::string path = PasswordStorePath();
    RequireStore(path);
    return rtl::IniFile(path).ReadString(kSezione, kChiave, "");
}

void ChangePasswordStore(const std::function<std::optional<std::string>(const std::string& stored)>& change) {
    const std::string path = PasswordStorePath();
    RequireStore(path);
    rtl::IniFile store(path);
    const rtl::IniFile::Update update(store);
    if (const std::optional<std::string> value = change(store.ReadString(kSezione, kChiave, "")))
        store.WriteString(kSezione, kChiave, *value);
}

std::string MessaggioStore(const rtl::DataError& e, std::string_view frase) {
    using common::kACapo;
    // A store damaged or missing is restored from a backup; any other
    // failure has its cause's remedy.
    std::string fileECausa;
    const auto* file = dynamic_cast<const rtl::FileError*>(&e);
    if (dynamic_cast<const EPasswordDecode*>(&e))
        fileECausa = common::FileECausa(PasswordStorePath(), "Il file delle password è danneggiato.");
    else if (file && file->Cause() == rtl::Cause::Missing)
        fileECausa = common::FileECausa(*file);
    else
        return common::MessaggioAccesso(e, frase);
    return std::string(frase) + std::string(kACapo) + fileECausa + std::string(kACapo) +
           "Ripristinare il file delle password \"unins000.dll\" da una copia di sicurezza della cartella "
           "dei "
           "dati, nella cartella \"" +
           rtl::DataFolder() + "\".";
}
