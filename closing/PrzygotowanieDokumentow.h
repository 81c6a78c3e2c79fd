#pragma once
// The walk of "Przygotuj" in the period-closing window: between the window's frame (wait
// window, empty browser, then its prepared state) it sets the print layer's print-to-PDF
// publics, walks the sixteen document kinds in their fixed order with their gates, and puts
// the publics back on every path out, also when a kind fails. The kinds add their rows to
// the window's browser.

#include "Data.h"
#include "Wartosc.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jx {

class KontekstZbioru;
class ObszarRoboczy;
class ZakonczOkres;
class PrzegladarkaZakonczeniaOkresu;

namespace zamkniecie {

// The values of one run.
struct Przygotowanie {
    Przygotowanie(ZakonczOkres& o, PrzegladarkaZakonczeniaOkresu& p) : okno(o), przegladarka(p) {}
    ZakonczOkres& okno;
    PrzegladarkaZakonczeniaOkresu& przegladarka;
    int rok = 0;
    int miesiac = 0;
    std::string katalog;     // the period's folder; empty when it could not be made
    bool skala = false;      // income tax on the scale
    bool liniowy = false;    // flat income tax
    bool pracownicy = false; // the employees table has a row
    bool vatUe = false;      // a VAT-UE declaration of the period was met (e-declarations)

    // A closing setting of the company counts as set when it is not empty.
    static bool ustawione(const char* nazwa);
    // "PPL" on the flat tax, else "PIT".
    std::string kodPodatkuKsiazki() const { return liniowy ? "PPL" : "PIT"; }
};

using Rodzaj = std::function<void(Przygotowanie&)>;

// The sixteen kinds in walk order.
const std::vector<std::string>& rodzajeDokumentow();
// Installs the body of a kind by its name; a kind without a body adds nothing. The kinds built
// here are installed from the start; the others ("JPK", "DRA", "YQ") come from their own files.
void ustawRodzaj(const std::string& nazwa, Rodzaj cialo);
// The kind's gate of the first column (document switch not set, or its force switch set).
bool bramkaRodzaju(const std::string& nazwa);

// The whole walk, run by ZakonczOkres::przygotujDokumenty inside its frame.
void przygotujDokumentyOkresu(ZakonczOkres& okno);

// The period's folder: a folder of the user's own in the temporary folder (mode 0700, owned
// by the user, never a link) and in it one subfolder per company (mode 0700) named after the
// company's tax number cleaned to letters and digits ("bez-NIP" without one). Created when
// missing; an existing folder keeps its files.
struct KatalogOkresu {
    std::string sciezka; // the folder; empty when it cannot be made safe
    std::string katalog; // the folder that could not be made or used
    std::string powod;   // why, in the user's words
    // The system's temporary folder (TMPDIR) is what cannot be used: missing, no folder, not
    // writable; katalog names it.
    bool tymczasowySystemu = false;
    // "Nie można użyć katalogu dokumentów okresu "...": <why>." (for the system's temporary
    // folder "katalogu tymczasowego systemu").
    std::string komunikat() const;
};
KatalogOkresu przygotujKatalogOkresu(const std::string& nip);
// Its path alone; empty when it cannot be made safe.
std::string katalogOkresu(const std::string& nip);

// Opens a table a kind reads (rok 0: the accounting year's): false when the table is not there
// (no file, not on the server), as a table with no rows; a table that is there but cannot be
// read (its copy refused by a full disk, a damaged file) is the runtime error with the reason,
// so the kind's documents are a warning, never left out without a word.
bool otworzTabeleOkresu(KontekstZbioru& tabela, const std::string& nazwa, int rok = 0);

// Calls krok for every partner row of WSPOLNIK in table order, the table's area current;
// deleted rows and co-operating persons are left out. The table is closed and the area that
// was selected is selected again afterwards, also when krok throws. A table that cannot be
// read is the runtime error (otworzTabeleOkresu).
void dlaWspolnikow(const std::function<void(ObszarRoboczy&)>& krok);

// Clears the print layer's last file name before a print, so that a print that writes no
// file leaves it empty and its row becomes the warning row.
void przedWydrukiem();

// Writes a document that a kind makes itself (an XML beside its print) whole under its name
// (zapiszPlikCalyZPowodem): true when it was; otherwise nothing of it stands under that name
// and the browser gets a warning row naming it and why ("Nie utworzono pliku "<name>":
// brak miejsca na dysku.").
// A file of that name of an earlier run goes among the earlier documents (the subfolder
// "poprzednie przygotowanie"), kept, so that nothing older stands as this run's document (when it
// cannot go, the row says it is out of date).
bool zapiszDokumentOkresu(PrzegladarkaZakonczeniaOkresu& przegladarka, const std::string& plik, std::string_view tresc);
// The XML of a document beside its print (the print's name with ".xml"): written as above when
// the print (pdf) was written; when it was not, the XML is not written either, and the warning
// row names it with the print's reason ("... (nie utworzono jego wydruku)."). Its full name,
// empty when it was not written.
std::string zapiszXmlObokWydruku(PrzegladarkaZakonczeniaOkresu& przegladarka, const std::string& pdf,
                                 std::string_view tresc);
// Why the print just made wrote no file, as the print layer said it; empty when it did not say.
std::string bladWydruku();

// The tax-due information text: lines joined by CR LF, the last without a line end.
class TekstNaleznosci {
public:
    explicit TekstNaleznosci(std::string tytul) { linie_.push_back(std::move(tytul)); }
    // A translated label, ": " and the value.
    TekstNaleznosci& linia(const std::string& etykieta, const std::string& wartosc);
    // "Do zapłaty" for a number not below 0; for a number that is not 0 besides "Termin
    // zapłaty" (when the date is not empty) and the account line (when the account is not
    // empty). What the document says of its amount ("Uwaga") follows them, or stands in their
    // place when there is no amount: a tax not given says why wherever it would stand.
    TekstNaleznosci& kwota(const Wartosc& kwota, const Data& termin, const std::string& etykietaRachunku,
                           const std::string& rachunek, const std::string& uwagi = {});
    std::string tekst() const;

private:
    std::vector<std::string> linie_;
};

// An amount that is a number not below 0 and not 0: it has a due date and an account.
bool kwotaDoZaplaty(const Wartosc& kwota);

// The company's tax micro-account, formatted: MIKRO_R of the company, else made from its NIP.
std::string mikrorachunekFirmy();

} // namespace zamkniecie
} // namespace jx
