#pragma once
// The password of the period's PDF files: a PDF already written is encrypted in place
// (AES-256), so that it opens only with the password. The print layer hands each PDF it
// writes under the print-to-PDF protocol to it while cDrukPDFHaslo is not empty.

#include <string>

namespace jx {

// Encrypts the PDF file with the password (the same as user and owner password; printing
// and copying stay allowed to whoever opens it). The file is replaced only when the
// encrypted copy has been written whole: on any failure the original stays as it was.
// An empty password changes nothing and answers true. The password is never traced.
bool zabezpieczPdfHaslem(const std::string& plik, const std::string& haslo);

} // namespace jx
