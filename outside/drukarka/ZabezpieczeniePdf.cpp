#include "ZabezpieczeniePdf.h"

#include "Pliki.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace jx {

WynikZabezpieczenia zabezpieczPdfHaslem(const std::string& plik, const std::string& haslo)
{
    if (haslo.empty()) return true;
    std::error_code blad;
    if (!std::filesystem::is_regular_file(plik, blad)) return false;
    std::string zaszyfrowany;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(plik.c_str());
        QPDFWriter w(pdf);
        w.setOutputMemory();
        w.setR6EncryptionParameters(haslo.c_str(), haslo.c_str(), true, true, true, true, true, true, qpdf_r3p_full,
                                    true);
        w.write();
        const std::shared_ptr<Buffer> bufor = w.getBufferSharedPointer();
        zaszyfrowany.assign(reinterpret_cast<const char*>(bufor->getBuffer()), bufor->getSize());
    } catch (const std::exception&) {
        // The message of the library may quote the file, never the password; it is not passed on.
        return false;
    }
    if (std::string powod = zapiszPlikCalyZPowodem(plik, zaszyfrowany, TRYB_WYDRUKU); !powod.empty())
        return WynikZabezpieczenia::odmowa(std::move(powod));
    return true;
}

bool pdfCaly(const std::string& tresc, const std::string& haslo)
{
    // The mark ends the file, save for the line end after it.
    const std::size_t koniec = tresc.rfind("%%EOF");
    if (koniec == std::string::npos || tresc.find_first_not_of("\r\n \t", koniec + 5) != std::string::npos)
        return false;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.setAttemptRecovery(false);
        pdf.processMemoryFile("PDF", tresc.data(), tresc.size(), haslo.empty() ? nullptr : haslo.c_str());
        // The pages are read, so that an object that is cut or missing is met now.
        return !QPDFPageDocumentHelper(pdf).getAllPages().empty() && !pdf.anyWarnings();
    } catch (const std::exception&) {
        return false;
    }
}

bool plikPdfCaly(const std::string& plik, const std::string& haslo)
{
    // The period's documents are pages of text: a bound keeps a runaway file out of memory.
    constexpr std::size_t NAJWIECEJ = std::size_t{512} << 20;
    const std::optional<std::string> tresc = czytajPlikCaly(plik, NAJWIECEJ);
    return tresc && pdfCaly(*tresc, haslo);
}

} // namespace jx
