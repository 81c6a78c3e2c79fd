#pragma once
// The password of the period's PDF files: a PDF already written is encrypted in place
// (AES-256), so that it opens only with the password. The print layer hands each PDF it
// writes under the print-to-PDF protocol to it while cDrukPDFHaslo is not empty. And the test
// of a PDF another program wrote: is it whole.

#include <string>
#include <utility>

namespace jx {

// The printed documents are the user's alone to read, wherever they are written (a print
// outside the period's folder lies in the shared temporary folder).
inline constexpr unsigned TRYB_WYDRUKU = 0600;

// What became of a protection: done, or why not in words for the user. A protection that only
// answers whether the password went on gives POWOD_HASLA when it did not.
inline constexpr const char* POWOD_HASLA = "nie udało się zabezpieczyć go hasłem";
class WynikZabezpieczenia {
public:
    WynikZabezpieczenia(bool zabezpieczony = true) : powod_(zabezpieczony ? "" : POWOD_HASLA) {}
    static WynikZabezpieczenia odmowa(std::string powod)
    {
        WynikZabezpieczenia w;
        w.powod_ = std::move(powod);
        return w;
    }
    explicit operator bool() const { return powod_.empty(); }
    const std::string& powod() const { return powod_; }

private:
    std::string powod_;
};

// Encrypts the PDF file with the password (the same as user and owner password; printing
// and copying stay allowed to whoever opens it). The encrypted copy is made in memory and
// replaces the file only once written whole (zapiszPlikCalyZPowodem): on any failure the
// original stays as it was, and a disk that refused the copy says why ("brak miejsca na
// dysku"); POWOD_HASLA only when the encryption itself failed. An empty password changes
// nothing and answers done. The password is never traced.
WynikZabezpieczenia zabezpieczPdfHaslem(const std::string& plik, const std::string& haslo);

// A whole PDF: its end-of-file mark closes it and qpdf reads it back without repairing it (a
// file cut short, or one of another kind, is none); a protected one read with its password.
// False for a file that cannot be read.
bool plikPdfCaly(const std::string& plik, const std::string& haslo = {});
bool pdfCaly(const std::string& tresc, const std::string& haslo = {});

} // namespace jx
