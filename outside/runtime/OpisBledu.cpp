#include "OpisBledu.h"

#include "BladWykonania.h"

#include <cerrno>
#include <filesystem>

namespace jx {

namespace {

const char* nazwaBledu(int n)
{
    switch (n) {
    case ENOENT:
        return "nie ma takiego pliku ani folderu";
    case EACCES:
    case EPERM:
        return "brak uprawnień do pliku lub folderu";
    case ENOSPC:
        return "brak miejsca na dysku";
    case EDQUOT:
        return "przekroczono przydział miejsca na dysku";
    case EEXIST:
        return "plik lub folder o tej nazwie już istnieje";
    case ENOTEMPTY:
        return "folder nie jest pusty";
    case EBUSY:
        return "plik lub folder jest używany przez inny program";
    case EROFS:
        return "nośnik jest tylko do odczytu";
    case EIO:
        return "błąd odczytu lub zapisu nośnika";
    case EXDEV:
        return "nie można przenieść między różnymi dyskami";
    case ENOTDIR:
        return "część ścieżki nie jest folderem";
    case EISDIR:
        return "w tym miejscu jest folder, a nie plik";
    case ENAMETOOLONG:
        return "nazwa pliku jest za długa";
    case EMFILE:
    case ENFILE:
        return "otwarto zbyt wiele plików";
    case ELOOP:
        return "ścieżka zawiera zapętlone dowiązania";
    default:
        return nullptr;
    }
}

} // namespace

std::string opisBleduSystemu(const std::error_code& blad)
{
    if (!blad) return {};
    if (blad.category() == std::generic_category() || blad.category() == std::system_category())
        if (const char* n = nazwaBledu(blad.value())) return n;
    return "błąd systemu (" + blad.message() + ")";
}

std::string opisBleduSystemu(int numerBledu)
{
    return opisBleduSystemu(std::error_code(numerBledu, std::generic_category()));
}

std::string opisBledu(const std::exception& blad)
{
    if (const auto* w = dynamic_cast<const BladWykonania*>(&blad)) return w->tekst();
    if (const auto* f = dynamic_cast<const std::filesystem::filesystem_error*>(&blad)) {
        std::string t = opisBleduSystemu(f->code());
        if (!f->path1().empty()) t += " (" + f->path1().string();
        if (!f->path2().empty()) t += ", " + f->path2().string();
        if (!f->path1().empty()) t += ")";
        return t;
    }
    if (dynamic_cast<const std::bad_alloc*>(&blad) != nullptr) return "brak pamięci";
    return std::string("nieoczekiwany błąd (") + blad.what() + ")";
}

} // namespace jx
