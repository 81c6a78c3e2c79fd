#include "ZabezpieczeniePdf.h"

#include "Pliki.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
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

bool plikPdfCaly(const std::string& plik)
{
    // The period's documents are pages of text: a bound keeps a runaway file out of memory.
    constexpr std::size_t NAJWIECEJ = std::size_t{512} << 20;
    const std::optional<std::string> tresc = czytajPlikCaly(plik, NAJWIECEJ);
    if (!tresc) return false;
    // The mark ends the file, save for the line end after it.
    const std::size_t koniec = tresc->rfind("%%EOF");
    if (koniec == std::string::npos || tresc->find_first_not_of("\r\n \t", koniec + 5) != std::string::npos)
        return false;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.setAttemptRecovery(false);
        pdf.processMemoryFile(plik.c_str(), tresc->data(), tresc->size());
        // The pages are read, so that an object that is cut or missing is met now.
        return !QPDFPageDocumentHelper(pdf).getAllPages().empty() && !pdf.anyWarnings();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace jx
