#pragma once
// The password of the period's PDF files: a PDF already written is encrypted in place
// (AES-256), so that it opens only with the password. The print layer hands each PDF it
// writes under the print-to-PDF protocol to it while cDrukPDFHaslo is not empty. And the test
// of a PDF another program wrote: is it whole.

#include <string>

namespace jx {

// Encrypts the PDF file with the password (the same as user and owner password; printing
// and copying stay allowed to whoever opens it). The file is replaced only when the
// encrypted copy has been written whole: on any failure the original stays as it was.
// An empty password changes nothing and answers true. The password is never traced.
bool zabezpieczPdfHaslem(const std::string& plik, const std::string& haslo);

// A whole PDF: its end-of-file mark closes it and qpdf reads it back without repairing it (a
// file cut short, or one of another kind, is none). False for a file that cannot be read.
bool plikPdfCaly(const std::string& plik);

} // namespace jx
