/*
 * Shows the persons entitled to issue invoices as a list and keeps one of them as the company's
 * default. The default is linked to its person only by text: the same helper builds the name for
 * the mark column, for the questions and for the stored value, so the strings can be compared.
 * Setting a default writes the accounting year's FIRMA row first, then the company object in
 * memory, and then redraws the marks, which read that object. Opening FIRMA changes the selected
 * work area, so the list's methods select their own area before they act on it.
 */
#include "PlanOsobUprawnionychDoWystawianiaFaktur.h"

#include "EdycjaOsobyUprawnionejDoWystawianiaFaktur.h"
#include "Firma.h"
#include "Komunikaty.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "RejestrKlas.h"
#include "SkrotyKlawiszowe.h"
#include "Tekst.h"
#include "WydrukPdf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <thread>

namespace jx {

namespace {

// The offsets rely on the function keys having consecutive codes, so F5 is F1 + 4.
constexpr int KLAWISZ_F2 = KLAWISZ_F1 + 1;
constexpr int KLAWISZ_F4 = KLAWISZ_F1 + 3;
constexpr int KLAWISZ_F5 = KLAWISZ_F1 + 4;
constexpr int KLAWISZ_F6 = KLAWISZ_F1 + 5;
constexpr int KLAWISZ_F8 = KLAWISZ_F1 + 7;

// Both parts are trimmed because the result is compared as a whole string with the stored default;
// another separator here would unmark a default already saved.
std::string osobaFaktur(const Wartosc& imie, const Wartosc& nazwisko)
{
    return ALLTRIM(imie.jakoTekst()) + " " + ALLTRIM(nazwisko.jakoTekst());
}

// Reads the company object in memory, not the FIRMA table, so drawing the list opens no table.
// Without a company object the result is empty.
std::string domyslnaOsoba()
{
    const auto f = firma();
    return f ? ALLTRIM(f->pole("OSOBA_FAKT").jakoTekst()) : std::string();
}

// The accounting year's row of the selected FIRMA area: by ROK where the table has that
// column (one table of several years), else the year file's own row.
bool znajdzWierszRoku(ObszarRoboczy& o, int rok)
{
    o.naPoczatek();
    // Without ROK the first row is taken as the year's row, and an empty table gives false. On
    // true the area stands on the row found, which the caller then locks and writes.
    if (!o.maPole("ROK")) return !o.eof();
    for (; !o.eof(); o.pomin())
        if (static_cast<int>(o.pole("ROK").liczbaLubZero()) == rok) return true;
    return false;
}

// The lock is tried before the clock is looked at, so even a zero wait makes one attempt. With the
// default 3 seconds and pauses of 100 ms that is about thirty tries at most.
bool zablokujZCzekaniem(ObszarRoboczy& o, std::chrono::milliseconds czekanie)
{
    const auto koniec = std::chrono::steady_clock::now() + czekanie;
    while (!o.zablokujRekord()) {
        if (std::chrono::steady_clock::now() >= koniec) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

} // namespace

std::string PlanOsobUprawnionychDoWystawianiaFaktur::tekstBrakuFirmy(int rok)
{
    return "Brak danych firmy roku " + std::to_string(rok) +
           ". Domyślna osoba uprawniona do wystawiania faktur nie została ustawiona.";
}

bool PlanOsobUprawnionychDoWystawianiaFaktur::zapiszDomyslnaOsobe(const std::string& osoba,
                                                                  std::chrono::milliseconds czekanie)
{
    const int rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    // Declared before the closing guard and therefore destroyed after it: FIRMA is closed first,
    // on every return path.
    ZachowanieObszaru wybor;
    const int obszar = OTWORZZBIOR("FIRMA");
    if (obszar <= 0) return false; // the user was told why
    struct Zamkniecie {
        int n;
        ~Zamkniecie()
        {
            // ZAMKNIJZBIOR is given no area, so FIRMA's is selected first.
            DBSELECTAREA(n);
            ZAMKNIJZBIOR();
        }
    } zamkniecie{obszar};
    ObszarRoboczy& o = biezacyObszar();
    if (!znajdzWierszRoku(o, rok)) {
        NIEPOWODZENIE(tekstBrakuFirmy(rok));
        return false;
    }
    // Another workstation saving the company row holds it for a moment; one that keeps it
    // does not freeze this window: the user is told and nothing is written.
    if (!zablokujZCzekaniem(o, czekanie)) {
        NIEPOWODZENIE(TEKST_BLOKADY_FIRMY);
        return false;
    }
    o.ustawPole("OSOBA_FAKT", Wartosc(osoba));
    o.odblokujRekordy();
    return true;
}

PlanOsobUprawnionychDoWystawianiaFaktur* PlanOsobUprawnionychDoWystawianiaFaktur::nowe(QWidget* rodzic)
{
    return utworzPlan(rodzic, &PlanOsobUprawnionychDoWystawianiaFaktur::init);
}

bool PlanOsobUprawnionychDoWystawianiaFaktur::init(QWidget* rodzic)
{
    if (!Init(rodzic, {580, 350}, TYTUL, 158)) return false;
    Przegladarka = new ProstaPrzegladarka(drawingArea(), this, {5, 57}, {}, "OSOBYF");
    WorkSpace = Przegladarka->WorkSpace();
    Przegladarka->addColumn(
        [this] {
            // Compared for each row as it is drawn, so two persons with the same first name and
            // surname are both marked.
            const std::string osoba = osobaFaktur(WorkSpace->pole("IMIE"), WorkSpace->pole("NAZWISKO"));
            return ZmiennePubliczne::pobierz(osoba == domyslnaOsoba() ? "XbpBitmapYes" : "XbpBitmapNo");
        },
        3, "Domyślne", 'L');
    Przegladarka->addColumn("NAZWISKO", 20, "Nazwisko");
    Przegladarka->addColumn("IMIE", 20, "Imię");
    Przegladarka->create();
    oOknoEdycji = [] { return new EdycjaOsobyUprawnionejDoWystawianiaFaktur; };

    Ramka = new RamkaPrzyciskow(drawingArea());
    Ramka->dodaj("Nowy", 6, 1459, [this](PrzyciskZIkona&) { nowy(); })->ustawSkrotKlawiszowy(KLAWISZ_F2);
    Ramka->dodaj("Edytuj", 8, 1500, [this](PrzyciskZIkona&) { edytuj(); })->ustawSkrotKlawiszowy(KLAWISZ_F4);
    PrzyciskZIkona* ustawPrzycisk = Ramka->dodaj("Ustaw", 1, 1501, [this](PrzyciskZIkona&) { ustaw(); });
    ustawPrzycisk->ustawSkrotKlawiszowy(KLAWISZ_F5);
    Ramka->dodaj("Drukuj", 4, 0, [this](PrzyciskZIkona&) { drukuj(); })->ustawSkrotKlawiszowy(KLAWISZ_F6);
    Ramka->dodaj("Usuń", 12, 1502, [this](PrzyciskZIkona&) { usun(); })->ustawSkrotKlawiszowy(KLAWISZ_F8);
    // Choosing a row sets the default person, as "Ustaw" does (and asks the same right).
    wyborPrzyciskiem(ustawPrzycisk);
    Ramka->rozmiesc();
    pokaz();
    return true;
}

std::string PlanOsobUprawnionychDoWystawianiaFaktur::osoba() const
{
    // Empty text stands for no current row, as in an empty list.
    if (!WorkSpace || WorkSpace->eof()) return "";
    return osobaFaktur(WorkSpace->pole("IMIE"), WorkSpace->pole("NAZWISKO"));
}

OknoEdycji* PlanOsobUprawnionychDoWystawianiaFaktur::nowy()
{
    // The base method gets only the title, so the list's area is made current beforehand.
    if (WorkSpace) WorkSpace->wybierz();
    return Plan::nowy(TYTUL_NOWEJ);
}

OknoEdycji* PlanOsobUprawnionychDoWystawianiaFaktur::edytuj()
{
    if (WorkSpace) WorkSpace->wybierz();
    return Plan::edytuj(TYTUL_EDYCJI);
}

void PlanOsobUprawnionychDoWystawianiaFaktur::ustaw()
{
    if (!WorkSpace) return;
    WorkSpace->wybierz();
    if (WorkSpace->eof()) return;
    const std::string tekst = osoba();
    // A refused write ends here, so the company object and the marks keep showing the default that
    // the table still holds.
    if (!zapiszDomyslnaOsobe(tekst)) return;
    // The company object agrees with the table without being loaded again.
    if (const auto f = firma()) f->ustawPole("OSOBA_FAKT", Wartosc(tekst));
    WorkSpace->wybierz();
    Przegladarka->RefreshAll(); // the marks follow the new default
    POWIADOMIENIE(tekst + TEKST_USTAWIENIA);
}

void PlanOsobUprawnionychDoWystawianiaFaktur::usun()
{
    if (!WorkSpace) return;
    // USUNREKORD takes no area or record, so the list's area must be the current one when it runs.
    WorkSpace->wybierz();
    if (WorkSpace->eof()) return;
    if (!PYTANIE("Czy jesteś pewien, że chcesz usunąć " + osoba() +
                 " z listy osób uprawnionych do wystawiania faktur?"))
        return;
    // A row held by another workstation is refused with the layer's own message.
    if (!USUNREKORD()) return;
    staNaZywymWierszu(*WorkSpace);
    Przegladarka->RefreshAll();
}

void PlanOsobUprawnionychDoWystawianiaFaktur::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("PlanOsobUprawnionychDoWystawianiaFaktur", [](Argumenty) -> ObiektPtr {
        // The caller gets a null object, not the window, and any arguments are ignored.
        nowe();
        return nullptr;
    });
}

void PlanOsobUprawnionychDoWystawianiaFaktur::drukuj()
{
    if (Przegladarka != nullptr) drukujDokumentPdf(title(), Przegladarka->tekstWydruku(title()), false);
}

} // namespace jx
