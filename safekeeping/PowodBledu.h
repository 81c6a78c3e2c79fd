#pragma once
// The reasons that safekeeping's messages give: the file system's in Polish words with the
// path concerned; any other (already Polish, or a library's detail quoted by its layer) as it is.

#include "OpisBledu.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <string>

namespace jx {

// A reason of the file system in Polish words, with the path it concerns.
inline std::string powodPlikow(const std::exception& e)
{
    if (const auto* f = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
        const int kod = f->code().value();
        std::string powod;
        switch (kod) {
        case ENOSPC:
            powod = "brak miejsca na dysku";
            break;
        case EACCES:
        case EPERM:
            powod = "brak uprawnień";
            break;
        case ENOENT:
            powod = "plik lub folder nie istnieje";
            break;
        case EROFS:
            powod = "dysk jest tylko do odczytu";
            break;
        case EXDEV:
            powod = "plik leży na innym dysku";
            break;
        case EBUSY:
            powod = "plik jest używany";
            break;
        default:
            powod = opisBleduSystemu(kod);
        }
        return "operacja na \"" + f->path1().string() + "\" nie powiodła się (" + powod + ")";
    }
    // Another system error in Polish words, never the system's English.
    return trescBledu(e);
}

} // namespace jx
