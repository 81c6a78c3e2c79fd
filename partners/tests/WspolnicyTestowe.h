#pragma once
// What the partner tests share besides the cells of the matrix (KomorkiWspolnika.h): the
// printed sheets, written into a folder of the test's own and caught before the desktop
// would show them, and their text.

#include "Dokumenty.h"
#include "KomorkiWspolnika.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace jx::testy {

// Printed sheets go into a folder of the test's own (the temporary folder the program
// writes them to) and to this recorder instead of the desktop's PDF program.
class PrzechwyconeWydruki {
public:
    PrzechwyconeWydruki()
    {
        if (const char* t = std::getenv("TMPDIR")) poprzedni_ = t;
        ::setenv("TMPDIR", katalog_.path().toLocal8Bit().constData(), 1);
        ustawOtwieranieDokumentow([this](const std::string& sciezka) {
            otwarte.push_back(sciezka);
            return true;
        });
    }
    ~PrzechwyconeWydruki()
    {
        ustawOtwieranieDokumentow({});
        if (poprzedni_)
            ::setenv("TMPDIR", poprzedni_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    std::string katalog() const { return katalog_.path().toStdString(); }
    std::vector<std::string> otwarte;

private:
    QTemporaryDir katalog_;
    std::optional<std::string> poprzedni_;
};

// The text of a PDF as poppler's pdftotext reads it; empty when it cannot be read.
inline std::string tekstPdf(const std::string& sciezka)
{
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", QString::fromStdString(sciezka), "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().toStdString();
}

} // namespace jx::testy
