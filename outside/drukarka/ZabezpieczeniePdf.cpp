#include "ZabezpieczeniePdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

namespace jx {

bool zabezpieczPdfHaslem(const std::string& plik, const std::string& haslo)
{
    if (haslo.empty()) return true;
    namespace fs = std::filesystem;
    const fs::path zrodlo(plik);
    std::error_code blad;
    if (!fs::is_regular_file(zrodlo, blad)) return false;
    // Beside the original, so that the rename stays on one file system.
    const fs::path tymczasowy = zrodlo.parent_path() / (zrodlo.filename().string() + ".szyfr.tmp");
    // The writer keeps the file name it is given until it writes: the texts outlive it.
    const std::string sciezkaZrodla = zrodlo.string();
    const std::string sciezkaTymczasowa = tymczasowy.string();
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(sciezkaZrodla.c_str());
        QPDFWriter w(pdf, sciezkaTymczasowa.c_str());
        w.setR6EncryptionParameters(haslo.c_str(), haslo.c_str(), true, true, true, true, true, true, qpdf_r3p_full,
                                    true);
        w.write();
    } catch (const std::exception&) {
        // The message of the library may quote the file, never the password; it is not passed on.
        fs::remove(tymczasowy, blad);
        return false;
    }
    fs::rename(tymczasowy, zrodlo, blad);
    if (blad) {
        fs::remove(tymczasowy, blad);
        return false;
    }
    return true;
}

} // namespace jx
