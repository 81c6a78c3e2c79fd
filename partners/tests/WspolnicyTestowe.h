#pragma once
// What the partner tests share besides the cells of the matrix (KomorkiWspolnika.h): the
// printed sheets, written into a folder of the test's own and caught before the desktop
// would show them, and their text; the contribution rates of a year.

#include "Dokumenty.h"
#include "Katalog.h"
#include "KomorkiWspolnika.h"
#include "ObszarRoboczy.h"
#include "Zbiory.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace jx::testy {

// The warning of the automatic health calculation's box, answered when it is ticked.
inline constexpr const char* OSTRZEZENIE_AUTOMATYCZNEJ_ZDROWOTNEJ =
    "Zaznaczenie tej opcji spowoduje, że składka ubezpieczenia zdrowotnego zostanie obliczona w oparciu o wprowadzoną "
    "podstawę ubezpieczenia zdrowotnego z uwzględnieniem tylko i wyłącznie głównej formy opodatkowania.\r\n\r\n"
    "Funkcja nie oblicza podstawy ubezpieczenia zdrowotnego, może ją jednak zwiększyć jeżeli wprowadzona podstawa "
    "będzie poniżej minimalnej podstawy ubezpieczenia zdrowotnego.\r\n\r\n"
    "ZALECAMY KORZYSTANIE z formularza ZUS DRA oraz przycisku \"Wypełnij\" w celu obliczenia podstawy ubezpieczenia "
    "zdrowotnego oraz ubezpieczenia zdrowotnego, które po obliczeniu zostaną automatycznie przeniesione do tej "
    "tabeli.\r\n\r\n"
    "Pozostawienie tej opcji zaznaczonej nie spowoduje jej zapisania - t.j. każdorazowo po otworzeniu danych "
    "właściciela/wspólnika opcja ta będzie wyłączona.\r\n\r\n"
    "Jeżeli użyjesz tej funkcji możesz również UTRACIĆ dane dotyczące nadpłaty składki zdrowotnej wynikającej z "
    "rozliczenia rocznego składki zdrowotnej.";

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

// WSPLAC in the data root's Tabele with the rows the program builds in.
inline void stawkiWbudowane(const std::string& korzen)
{
    QDir().mkpath(QString::fromStdString(korzen + "Tabele"));
    ASSERT_TRUE(XDLCREATE(korzen + "Tabele/WSPLAC", "WSPLAC"));
    ASSERT_GT(OTWORZZBIOR("WSPLAC"), 0);
    for (const WierszDanych& wiersz : Katalog::tabela("WSPLAC")->dane) {
        ASSERT_TRUE(RECAPPEND());
        for (const auto& [pole, wartosc] : wiersz)
            biezacyObszar().ustawPole(pole, wartosc);
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
}

// WSPLAC in the data root's Tabele with the contribution rates of 2026, the same in every
// month (the full base 5 652,00, the minimum wage 4 806,00), in place of any rows it held.
inline void stawki2026(const std::string& korzen)
{
    QDir().mkpath(QString::fromStdString(korzen + "Tabele"));
    ASSERT_TRUE(XDLCREATE(korzen + "Tabele/WSPLAC", "WSPLAC"));
    ASSERT_GT(OTWORZZBIOR("WSPLAC"), 0);
    ObszarRoboczy& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin())
        USUNREKORD();
    for (int m = 1; m <= 12; ++m) {
        ASSERT_TRUE(RECAPPEND());
        for (const auto& [kolumna, wartosc] : std::vector<std::pair<const char*, double>>{{"ROK", 2026},
                                                                                          {"MIESIAC", m},
                                                                                          {"PODSTAWA_S", 5652.0},
                                                                                          {"MINIMALNE", 4806.0},
                                                                                          {"EMERYTALNE", 19.52},
                                                                                          {"RENTOWE", 8.0},
                                                                                          {"CHOROBOWE", 2.45},
                                                                                          {"WYPADKOWE", 1.67},
                                                                                          {"FP", 2.45},
                                                                                          {"ZDROWOTNE", 9.0}})
            o.ustawPole(kolumna, Wartosc(wartosc));
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
}

} // namespace jx::testy
