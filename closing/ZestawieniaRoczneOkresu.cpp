// The statements of the separate annual-settlement program saved in the closed month: the
// statements of the year before the closing year whose last change lies in the month, each
// printed with its receipt by that program into a PDF of the period's folder.
//
// The program's result is looked at: it prints into a new file of its own name in the
// period's folder, and only a whole PDF that it really wrote replaces the statement's PDF of
// an earlier run; a statement that could not be printed is a warning row that names it and says
// why, never a row naming a missing or outdated file. While a PDF password is set the
// statement is protected by it like every other PDF of the period.

#include "Drukarka.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "RodzajeRozliczenOkresu.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "WydrukPdf.h"
#include "ZabezpieczeniePdf.h"
#include "ZmiennePubliczne.h"
#include "ZnakiTekstu.h"
#include "assets/Kelvarno.h"

#include <QDir>
#include <QTemporaryFile>

#include <filesystem>
#include <vector>
#include <system_error>

namespace jx::zamkniecie {

namespace {

using Z = ZmiennePubliczne;

// Prints the statement into a new file beside the target, protects it with the period's PDF
// password and renames it over the target once written and protected. Empty when it was;
// otherwise why not, in words for the user (and no file is left behind).
std::string wydrukujZestawienie(int rok, const std::string& zestawienie, const std::string& katalog,
                                const std::string& pdf)
{
    QTemporaryFile tymczasowy(QDir(QString::fromStdString(katalog)).filePath(".zestawienie-XXXXXX.pdf"));
    tymczasowy.setAutoRemove(false);
    if (!tymczasowy.open()) return "nie można utworzyć pliku w katalogu dokumentów okresu";
    const std::string nowy = tymczasowy.fileName().toStdString();
    tymczasowy.close();
    // A program that hangs is stopped after a while: what it left is handed to no one.
    const std::string program = podstawy::Kelvarno::DrukujZestawienieIUPODoPDF(rok, zestawienie, nowy);
    std::error_code blad;
    const auto rozmiar = std::filesystem::file_size(nowy, blad);
    // The period's password protects the statement as every other PDF of the period; one
    // that could not be protected is not handed on.
    std::string powod;
    if (!program.empty())
        powod = program;
    else if (blad || rozmiar == 0)
        powod = "program rozliczeń rocznych nie zapisał wydruku";
    else if (!plikPdfCaly(nowy))
        powod = "program rozliczeń rocznych nie zapisał całego pliku PDF";
    else if (const WynikZabezpieczenia z = zabezpieczPlikOkresu(nowy); !z)
        powod = z.powod();
    else if (!utrwalPlik(nowy)) // the other program's bytes on the disk before they take the name
        powod = "nie można zapisać pliku na dysku";
    else {
        std::filesystem::rename(nowy, pdf, blad);
        if (blad) {
            powod = "nie można zastąpić pliku wcześniejszego przygotowania";
        } else {
            // The name on the disk too; the earlier file is gone, so no file is named.
            if (utrwalFolder(std::filesystem::path(pdf).parent_path())) return {};
            return "nie można zapisać pliku na dysku";
        }
    }
    std::filesystem::remove(nowy, blad);
    return powod;
}

// The description's file name, or, when a document of this run stands under it already (two
// statements whose descriptions give one name, or another kind's document), the first of
// "<name> (2)", "<name> (3)", ... that none does: two documents never share one file. The files
// of the preparation before are set aside before the run, so what stands is this run's.
std::string wolnaNazwa(const std::string& katalog, const std::string& nazwa)
{
    const QStringList zajete =
        QDir(QString::fromStdString(katalog)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (int i = 1;; ++i) {
        const std::string kandydat = i == 1 ? nazwa : nazwa + " (" + std::to_string(i) + ")";
        if (!zajete.contains(QString::fromStdString(kandydat + ".pdf"), Qt::CaseInsensitive)) return kandydat;
    }
}

} // namespace

void rodzajZestawienRocznych(Przygotowanie& p)
{
    if (!Przygotowanie::ustawione("ZOKYQ")) return;
    using podstawy::Kelvarno;
    const int rok = p.rok - 1;
    const Data pierwszy = PIERWSZYDZIENMIESIACA(p.rok, p.miesiac), ostatni = OSTATNIDZIENMIESIACA(p.rok, p.miesiac);
    const Wartosc zalacz(!Przygotowanie::ustawione("ZOKNDYQ"));
    // A file that gives no statement may be one of the month's: it is named with why, never
    // left out without a word.
    std::vector<Kelvarno::NieczytelneZestawienie> nieczytelne;
    const Tablica zestawienia = Kelvarno::WczytajInformacjeOZestawieniach(rok, false, &nieczytelne);
    for (const auto& n : nieczytelne)
        p.przegladarka.dodajBlad(Wartosc("Nie odczytano zestawienia rozliczenia rocznego z pliku \"" + n.plik +
                                         "\": " + n.powod + "."));
    for (const Wartosc& info : zestawienia) {
        const Data zmiana = Kelvarno::ZInfoZestawieniaDataModyfikacji(info);
        if (zmiana.pusta() || zmiana < pierwszy || zmiana > ostatni) continue;
        const std::string opis = Kelvarno::ZInfoZestawieniaInformacja(info);
        std::string nazwa = ALLTRIM(USUNDZIWNEZNAKI(PRZYGOTUJNAZWEPLIKU(opis)));
        if (!nazwa.empty() && !p.katalog.empty()) nazwa = wolnaNazwa(p.katalog, nazwa);
        przedWydrukiem();
        // A statement that could not be printed names itself and why.
        const std::string powod = p.katalog.empty() ? "brak katalogu dokumentów okresu"
                                  : nazwa.empty()   ? "z opisu zestawienia nie można utworzyć nazwy pliku"
                                                    : wydrukujZestawienie(rok, Kelvarno::ZInfoZestawieniaPlik(info),
                                                                          p.katalog, p.katalog + "/" + nazwa + ".pdf");
        if (!powod.empty()) {
            p.przegladarka.dodajBlad(Wartosc("Nie udało się wydrukować zestawienia rozliczenia rocznego \"" +
                                             ALLTRIM(opis) + "\": " + powod + "."));
            continue;
        }
        const std::string pdf = p.katalog + "/" + nazwa + ".pdf";
        Z::ustaw("cDrukPDFNazwaPliku", Wartosc(pdf));
        Z::ustaw("DrukarkaOrientacja", Wartosc(ORIENTACJA_PIONOWA));
        p.przegladarka.dodajZalacznik(zalacz, "YQ", "");
    }
}

} // namespace jx::zamkniecie
