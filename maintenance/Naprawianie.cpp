#include "Naprawianie.h"

#include "BladWykonania.h"
#include "Data.h"
#include "DokumentyMagazynu.h"
#include "EdycjaKlienta.h"
#include "EnumeratorRekordow.h"
#include "Firma.h"
#include "Indeksowanie.h"
#include "Katalog.h"
#include "KodowanieZnakow.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "OknoNormalne.h"
#include "ParserXql.h"
#include "Pliki.h"
#include "PolaLiczbowe.h"
#include "PoleRejestru.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "RokZapytan.h"
#include "Sciezki.h"
#include "SekcjaSieciowa.h"
#include "Siec.h"
#include "SilnikXql.h"
#include "SprawdzenieWiersza.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "UsunRok.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "parties/Kontrahent.h"
#include "warehouse/FunkcjeMagazynu.h"
#include "years/DaneRoczne.h"

#include <QApplication>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

namespace jx {

namespace {

using Z = ZmiennePubliczne;
namespace fs = std::filesystem;
using podstawy::FunkcjeMagazynu;

constexpr const char* kDokument = "FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";
constexpr const char* kPozycje = "FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}";
constexpr const char* kZablokowany = " Rekord jest zablokowany przez innego użytkownika.";
constexpr const char* kBrakUprawnien = " Nie poprawiono: brak uprawnień do zapisu.";
constexpr const char* kNieSprawdzono = " nie sprawdzono ani nie poprawiono.";
constexpr const char* kNastepnaNaprawa = " W tej naprawie nie sprawdzono tej tabeli ani niczego, co jest z niej "
                                         "obliczane; sprawdzi je ponowne uruchomienie naprawy bazy danych.";
// The tables the passes walk; each lists a file of its own that does not open.
constexpr const char* kTabelePrzebiegow[] = {"WPISY", "DZIENNIK", "OBROTYD", "OBROTYT", "KLIENT", "TOWAR"};

// The tables a pass's checks read besides its own: a header's items (their existence, totals,
// production), an item's header (its date), a goods' items (its stock).
std::vector<std::string> czytanePrzezPrzebieg(const std::string& tabela)
{
    if (tabela == "OBROTYD" || tabela == "OBROTYT") return {"OBROTYD", "OBROTYT"};
    if (tabela == "TOWAR") return {"TOWAR", "OBROTYT"};
    return {tabela};
}

Naprawianie::PunktKontrolny& punktKontrolny()
{
    static Naprawianie::PunktKontrolny p;
    return p;
}

Naprawianie::Konserwacja& konserwacja()
{
    static Naprawianie::Konserwacja k;
    return k;
}

void konserwuj()
{
    if (konserwacja())
        konserwacja()();
    else
        Indeksowanie::nowe();
}

bool saOkna()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

ObszarRoboczy& o()
{
    return biezacyObszar();
}

std::string tekstPola(const char* pole)
{
    return ALLTRIM(o().pole(pole).jakoTekst());
}

double liczbaPola(const char* pole)
{
    return o().pole(pole).liczbaLubZero();
}

// Whether this user may reach the path so (the effective user's rights, as a write would meet them).
bool mozeZapisac(const fs::path& p, int tryb)
{
    return ::faccessat(AT_FDCWD, p.c_str(), tryb, AT_EACCESS) == 0;
}

// The text a field of the current row holds as stored (trimmed, in UTF-8), "(puste)" for
// blanks: what a finding says the field was and is.
std::string zapisanyTekst(const char* pole)
{
    ObszarRoboczy& a = o();
    const auto rekord = a.rekord();
    for (const auto& p : a.tabela().pola()) {
        if (p.nazwa != pole || p.przesuniecie + static_cast<std::size_t>(p.dlugosc) > rekord.size()) continue;
        const std::string t = ALLTRIM(a.tabela().kodowanie().doUtf8(
            std::string_view(rekord.data() + p.przesuniecie, static_cast<std::size_t>(p.dlugosc))));
        return t.empty() ? "(puste)" : t;
    }
    return "(puste)";
}

std::string pelenNumer()
{
    return FunkcjeMagazynu::pelenNumer(liczbaPola("ROK"), o().pole("SYMBOL").jakoTekst(), liczbaPola("MIESIAC"),
                                       liczbaPola("NUMER"));
}

std::string liczbaJakoTekst(double v)
{
    return STRTRIM(Wartosc(v));
}

// The summary window: its drawing area places the browser and the buttons again whenever
// it changes size.
class OknoPodsumowania : public OknoModalne {
public:
    std::function<void()> drawingareaResize;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        OknoModalne::resizeEvent(e);
        if (drawingareaResize) drawingareaResize();
    }
};

} // namespace

std::string Naprawianie::prawoUsuwania()
{
    return KontrolaUzytkownikow::tekstWywolania(SEKCJA, "Usuń");
}

void Naprawianie::ustawPunktKontrolny(PunktKontrolny p)
{
    punktKontrolny() = std::move(p);
}

void Naprawianie::ustawKonserwacje(Konserwacja k)
{
    konserwacja() = std::move(k);
}

void Naprawianie::punkt(const std::string& zdarzenie)
{
    if (punktKontrolny()) punktKontrolny()(*this, zdarzenie);
}

void Naprawianie::dodaj(const char* stan, std::string opis)
{
    aBledy.push_back({stan, std::move(opis)});
}

std::shared_ptr<Naprawianie> Naprawianie::nowe()
{
    const int obszar = SELECT();
    if (!zamknijOknaPrzedKreatorem(PYTANIE_OKNA)) return nullptr;
    auto n = std::make_shared<Naprawianie>();
    konserwuj();
    KontekstZbioru::zamknijWszystkie();
    n->oAnuluj = nowySygnal();
    std::unique_ptr<OknoPostepu> postep;
    if (saOkna()) {
        postep = std::make_unique<OknoPostepu>(6, "Trwa sprawdzanie bazy danych", "", n->oAnuluj);
        postep->show();
    }
    n->przebiegi();
    DBSELECTAREA(obszar);
    if (postep) postep->destroy();
    postep.reset();
    if (!n->aBledy.empty()) {
        konserwuj();
        n->pokazPodsumowanie();
    } else {
        INFOBOX(BRAK_BLEDOW);
    }
    WybierzTaFirme();
    return n;
}

void Naprawianie::przebiegi()
{
    ksiegowe_.clear(); // the journal documents as this run finds them
    pozycjeRoku_.clear();
    // No table is opened through a symbolic link while the repair runs.
    TabelaDbf::BezDowiazan bezDowiazan;
    rokKsiegowy_ = static_cast<int>(Z::pobierz("RokKsiegowy").liczbaLubZero());
    miesiacKsiegowy_ = static_cast<int>(Z::pobierz("MiesiacKsiegowy").liczbaLubZero());
    if (!oAnuluj) oAnuluj = nowySygnal();
    rokFirmy_ = 0;
    towaryNiepewne_.clear();
    zapomnijOdczytaneTabele();
    wierszeNiepewne_.clear();
    nieoznaczoneLata_.clear();
    niezgodne_.clear();
    dowiazania_.clear();
    zapisywalne_.clear();
    zapisywalneTabeleKontrahenta_.reset();
    pominietaTabelaKontrahenta_.reset();
    postep_ = [] {
        for (QWidget* w : saOkna() ? QApplication::topLevelWidgets() : QWidgetList())
            if (auto* p = dynamic_cast<OknoPostepu*>(w); p && p->isVisible()) return p;
        return static_cast<OknoPostepu*>(nullptr);
    }();
    auto krok = [&] {
        if (postep_) postep_->zrob();
    };
    sprawdzPlikiTabel();
    oznaczWierszeNiepewne();
    przebieg("WPISY", [this](int rok) { sprawdzDokumentKsiegowy(rok); });
    krok();
    przebieg("DZIENNIK", [this](int rok) { sprawdzDokumentKsiegowy(rok); });
    krok();
    przebieg("OBROTYD", [this](int rok) { sprawdzNaglowek(rok); });
    krok();
    przebieg("OBROTYT", [this](int rok) { sprawdzPozycje(rok); });
    krok();
    przebieg("KLIENT", [this](int) { sprawdzKontrahenta(); });
    krok();
    przebieg("TOWAR", [this](int rok) { sprawdzTowar(rok); });
    krok();
    if (wSekcji_) SekcjaSieciowa::opusc(SEKCJA);
    wSekcji_ = false;
    postep_ = nullptr;
}

// Every live row of the table in record order, each year's file walked apart, so that a file
// that does not open or read (a table without index files that this user may not build) ends
// only its own walk: wiersz runs with the row current, blad with the year whose walk an error
// ended and its text.
void Naprawianie::przejdz(const std::string& tabela, const std::function<void(int rok)>& wiersz,
                          const std::function<void(int rok, const std::string& blad)>& blad)
{
    const auto lata = podstawy::DaneRoczne::dostepneLata();
    if (lata.empty()) return;
    std::vector<std::pair<int, int>> zakresy;
    if (XDLISSINGLETABLE(tabela))
        zakresy.emplace_back(lata.front(), lata.back());
    else
        for (int rok : lata)
            zakresy.emplace_back(rok, rok);
    auto anuluj = oAnuluj;
    // The progress window's cancel reaches the signal only while its events are handled.
    const bool zdarzenia = postep_ != nullptr;
    for (const auto& [od, doRoku] : zakresy) {
        if (dowiazania_.count({tabela, XDLISSINGLETABLE(tabela) ? 0 : od})) continue; // listed, never opened
        EnumeratorRekordow e(tabela);
        e.odRoku = od;
        e.doRoku = doRoku;
        e.ustawAnuluj([anuluj, zdarzenia] {
            if (zdarzenia) QCoreApplication::processEvents();
            return anuluj && anuluj->load();
        });
        try {
            e.Otworz();
            while (e.Nastepny())
                wiersz(e.Rok());
        } catch (const BladWykonania& b) {
            blad(od, b.tekst());
        }
        e.Zamknij();
    }
}

void Naprawianie::przebieg(const std::string& tabela, const std::function<void(int rok)>& sprawdz)
{
    tabela_ = tabela;
    const auto nazwa = [&](int rok) {
        return tabela + (XDLISSINGLETABLE(tabela) ? "" : " roku " + std::to_string(rok));
    };
    // An error of one row (a write the system refuses) is listed with the row and the pass goes
    // on; one that ends the walk of a file, with the file: the repair always ends with its findings.
    przejdz(
        tabela,
        [&](int rok) {
            if (oparteNaNiezgodnej(tabela, rok)) return;
            punkt("wiersz " + tabela);
            const int area = SELECT();
            const std::uint32_t rekord = o().numerRekordu();
            try {
                sprawdzWiersz(tabela, rok);
                DBSELECTAREA(area);
                sprawdz(rok);
            } catch (const BladWykonania& b) {
                DBSELECTAREA(area);
                // A row is written whole or not at all: what was set before the refused value goes.
                if (ObszarRoboczy* w = PulaZbiorow::biezaca().wybrany()) w->porzucZmiany();
                RECUNLOCK();
                dodaj(NIE_POPRAWIONO, "Tabela " + nazwa(rok) + ", rekord " + std::to_string(rekord) + ": " + b.tekst());
            }
            DBSELECTAREA(area);
        },
        [&](int rok, const std::string& blad) {
            dodaj(NIE_POPRAWIONO, "Nie sprawdzono tabeli " + nazwa(rok) + ": " + blad);
        });
}

bool Naprawianie::zapisywalna()
{
    const TabelaDbf* dbf = o().tabela().plikDbf();
    if (!dbf) return true;
    const std::string plik = dbf->sciezka().string();
    const auto it = zapisywalne_.find(plik);
    if (it != zapisywalne_.end()) return it->second;
    // A table whose journal could not be made beside it (a folder this user may not write)
    // refuses every write: the table layer knows it from the open.
    return zapisywalne_[plik] = mozeZapisac(plik, W_OK) && !dbf->tylkoDoOdczytu();
}

bool Naprawianie::zapisywalneTabeleKontrahenta()
{
    if (zapisywalneTabeleKontrahenta_) return *zapisywalneTabeleKontrahenta_;
    const fs::path korzen = sciezkaZ(Z::pobierz("KatalogKorzenia").jakoTekst());
    bool wszystkie = mozeZapisac(korzen, W_OK | X_OK); // the rename's journal
    const auto lata = podstawy::DaneRoczne::dostepneLata();
    for (const std::string& t : podstawy::Kontrahent::tabele()) {
        if (XDLISSQLTABLE(t)) continue;
        for (int rok : XDLISSINGLETABLE(t) ? std::vector<int>{0} : lata) {
            const fs::path plik = sciezkaTabeli(t, rok);
            std::error_code e;
            if (!fs::exists(plik, e)) continue;
            // Nothing is written through a link.
            wszystkie = wszystkie && mozeZapisac(plik, W_OK) && mozeZapisac(plik.parent_path(), W_OK | X_OK) &&
                        dowiazaniaTabeli(t, XDLISSINGLETABLE(t) ? 0 : rok).empty();
        }
    }
    zapisywalneTabeleKontrahenta_ = wszystkie;
    return wszystkie;
}

std::string Naprawianie::pominietaTabelaKontrahenta()
{
    if (pominietaTabelaKontrahenta_) return *pominietaTabelaKontrahenta_;
    std::string powod;
    const auto lata = podstawy::DaneRoczne::dostepneLata();
    for (const std::string& t : podstawy::Kontrahent::tabele()) {
        if (XDLISSQLTABLE(t)) continue;
        for (int rok : XDLISSINGLETABLE(t) ? std::vector<int>{0} : lata) {
            const std::string nazwa = "tabela " + t + (rok ? " roku " + std::to_string(rok) : std::string());
            if (niezgodne_.count({t, rok})) {
                powod = nazwa + " jest w tej naprawie pominięta (opis wyżej)";
                break;
            }
            const fs::path plik = sciezkaTabeli(t, rok);
            std::error_code e;
            if (!fs::exists(plik, e)) continue;
            if (const std::string strona = usterkaStronyKodowej(plik); !strona.empty()) {
                powod = "plik tabeli \"" + plik.string() + "\" " + strona;
                break;
            }
        }
        if (!powod.empty()) break;
    }
    pominietaTabelaKontrahenta_ = powod;
    return powod;
}

bool Naprawianie::zablokuj(const std::string& opis)
{
    if (!zapisywalna()) {
        dodaj(NIE_POPRAWIONO, opis + kBrakUprawnien);
        return false;
    }
    if (!RECLOCK()) {
        dodaj(NIE_POPRAWIONO, opis + kZablokowany);
        return false;
    }
    return true;
}

// Every table file of the years, of their month folders ("ST-01" .. "ST-12") and of "Tabele"
// whose size disagrees with its header's count of records (cut short, longer than the header
// says, or bytes past the last whole record), settled before the passes read the tables as an
// append settles it: the bytes past the records both give are kept beside it and cut, and the
// count is set to those records; bytes past the header's count are never taken in as records.
// A file that does not open is listed (the passes list those of their own tables). Tables
// kept on the SQL server have no file to look at.
void Naprawianie::sprawdzPlikiTabel()
{
    TabelaDbf::WstrzymaniePowiadomien wstrzymanie;
    // Each folder with whether the passes walk its tables and their year (0: every year).
    std::vector<std::tuple<fs::path, bool, int>> foldery;
    for (int rok : podstawy::DaneRoczne::dostepneLata()) {
        const fs::path folderRoku = podstawy::DaneRoczne::katalogRoku(rok);
        foldery.emplace_back(folderRoku, true, rok);
        for (int miesiac = 1; miesiac <= 12; ++miesiac) {
            const fs::path folderMiesiaca = folderRoku / ((miesiac < 10 ? "ST-0" : "ST-") + std::to_string(miesiac));
            std::error_code blad;
            if (fs::is_directory(folderMiesiaca, blad)) foldery.emplace_back(folderMiesiaca, false, rok);
        }
    }
    foldery.emplace_back(sciezkaZ(Z::pobierz("KatalogKorzenia").jakoTekst() + "Tabele"), true, 0);
    for (const auto& [folder, przebiegow, rokFolderu] : foldery) {
        // A table a file of which is a symbolic link is never opened: a write through the link
        // would change a file outside the data, and the table layer makes its files beside it.
        if (przebiegow)
            for (const char* t : kTabelePrzebiegow) {
                if (rokFolderu == 0 ? !XDLISSINGLETABLE(t) : XDLISSINGLETABLE(t)) continue;
                const auto linki = dowiazaniaTabeli(t, rokFolderu);
                if (linki.empty()) continue;
                dowiazania_.emplace(t, rokFolderu);
                niezgodne_.emplace(t, rokFolderu);
                dodaj(NIE_POPRAWIONO, "Tabela " + std::string(t) +
                                          (rokFolderu ? " roku " + std::to_string(rokFolderu) : std::string()) + ": " +
                                          opisDowiazan(linki) + ". Tabeli nie sprawdzono ani nie poprawiono.");
            }
        std::vector<fs::path> pliki;
        std::error_code blad;
        for (fs::directory_iterator it(folder, blad), koniec; !blad && it != koniec; it.increment(blad)) {
            std::error_code b;
            if (!ISEXTENSION(EXTENSION(it->path().string()), DBCOMPONENTDATAEXT())) continue;
            if (it->is_symlink(b)) {
                // A link of a table the passes walk is listed with its table above.
                const std::string nazwa = wielkieLitery(it->path().stem().string());
                if (!przebiegow || std::none_of(std::begin(kTabelePrzebiegow), std::end(kTabelePrzebiegow),
                                                [&](const char* t) { return nazwa == t; }))
                    dodaj(NIE_POPRAWIONO, "Nie sprawdzono liczby rekordów pliku \"" + it->path().string() + "\": " +
                                              opisDowiazan({it->path()}) + ".");
            } else if (it->is_regular_file(b)) {
                pliki.push_back(it->path());
            }
        }
        std::sort(pliki.begin(), pliki.end());
        for (const fs::path& plik : pliki) {
            const std::string nazwaTabeli = wielkieLitery(plik.stem().string());
            if (przebiegow && dowiazania_.count({nazwaTabeli, rokFolderu})) continue; // listed above
            const bool przechodzona =
                przebiegow && std::any_of(std::begin(kTabelePrzebiegow), std::end(kTabelePrzebiegow),
                                          [&](const char* t) { return nazwaTabeli == t; });
            // A table whose count disagrees with its file was read by the wrong count until now
            // (or still is): no check of this run rests on it.
            const auto niezgodna = [&, rok = rokFolderu] {
                if (przechodzona) niezgodne_.emplace(nazwaTabeli, rok);
            };
            const std::string opisBledu = "Nie sprawdzono liczby rekordów pliku \"" + plik.string() + "\": ";
            // A field of another type, length or decimals than the program's reads as something
            // nobody wrote: the table is named and left for the user.
            const auto innyUklad = [&](const std::vector<std::string>& uklad) {
                if (uklad.empty()) return false;
                std::string opis;
                for (const std::string& u : uklad)
                    opis += (opis.empty() ? "" : "; ") + u;
                niezgodna();
                dodaj(NIE_POPRAWIONO, "Plik tabeli \"" + plik.string() + "\" ma pola inne niż tabela " + nazwaTabeli +
                                          " programu: " + opis + ". Tabeli nie sprawdzono ani nie poprawiono.");
                return true;
            };
            // Texts read in another code page than the one they were written in would be other
            // letters: checked, compared or written back, they would be changed.
            const auto innaStrona = [&](const std::string& strona) {
                if (strona.empty()) return false;
                niezgodna();
                dodaj(NIE_POPRAWIONO, "Plik tabeli \"" + plik.string() + "\" (tabela " + nazwaTabeli + " programu) " +
                                          strona + ". Tabeli ani jej tekstów nie sprawdzono ani nie poprawiono.");
                return true;
            };
            std::shared_ptr<SilnikTabeli> tabela;
            try {
                tabela = otworzSilnikTabeli(plik, TrybOtwarcia::Wspolny);
            } catch (const BladWykonania& b) {
                // A description the table layer cannot use (a memo field without its memo file)
                // is named as the field it is, a code-page byte it refuses as the byte; the pass
                // lists why the table did not open.
                if (!przechodzona)
                    dodaj(NIE_POPRAWIONO, opisBledu + b.tekst());
                else if (!innyUklad(usterkiUkladu(plik, nazwaTabeli)))
                    innaStrona(usterkaStronyKodowej(plik));
                continue;
            }
            TabelaDbf* dbf = tabela->plikDbf();
            if (!dbf) continue;
            if (przechodzona && (innyUklad(usterkiUkladu(*tabela, nazwaTabeli)) || innaStrona(usterkaStronyKodowej(*tabela))))
                continue;
            // Settling writes the file beside the table and the table itself.
            if (!mozeZapisac(plik, W_OK) || !mozeZapisac(plik.parent_path(), W_OK | X_OK) || dbf->tylkoDoOdczytu()) {
                if (auto n = niezgodnaLiczbaRekordow(plik)) {
                    niezgodna();
                    dodaj(NIE_POPRAWIONO, n->opis() + kBrakUprawnien);
                }
                continue;
            }
            std::optional<TabelaDbf::NiezgodnaLiczba> n;
            try {
                n = dbf->ustawLiczbeRekordowWedlugPliku(this);
            } catch (const BladWykonania& b) {
                if (niezgodnaLiczbaRekordow(plik)) niezgodna();
                dodaj(NIE_POPRAWIONO, opisBledu + b.tekst());
                continue;
            }
            if (!n) continue;
            niezgodna();
            const std::string nastepnaNaprawa = przechodzona ? kNastepnaNaprawa : "";
            if (n->ustawiona) {
                std::string opis = n->opis();
                if (!n->plikReszty.empty()) opis += " Usunięto je z pliku tabeli.";
                if (n->wPliku < n->wNaglowku)
                    opis += " Poprawiono liczbę rekordów w nagłówku, było " + std::to_string(n->wNaglowku) + ", jest " +
                            std::to_string(n->wPliku) + ".";
                dodaj(POPRAWIONO, opis + nastepnaNaprawa);
            } else {
                dodaj(NIE_POPRAWIONO, n->opis() + " Liczby rekordów nie zmieniono." + nastepnaNaprawa);
            }
            punkt("zapis " + wielkieLitery(plik.stem().string()));
        }
    }
}

// A document is known by its key in its header and in each of its items. A row whose key does
// not read soundly may belong to another document than its key reads as (an item whose key
// holds text is found by no query on its document's key), so the rows are found by a walk in
// record order, and each is matched to documents by the parts of its key that are sound.
void Naprawianie::oznaczWierszeNiepewne()
{
    // The records of each sound header by its key: a key two headers hold names two documents
    // whose items nobody can tell apart (one damaged month or number makes such a pair).
    std::map<std::tuple<int, double, std::string, double, double>, std::vector<std::uint32_t>> kluczeNaglowkow;
    for (const char* tabela : {"OBROTYD", "OBROTYT"}) {
        auto* naglowki = std::string(tabela) == "OBROTYD" ? &kluczeNaglowkow : nullptr;
        // On the server a row whose year is NULL or no year's is in no year's walk: it may
        // belong to a document of any year.
        const auto lata = podstawy::DaneRoczne::dostepneLata();
        try {
            for (const WierszPozaLatami& w : wierszePozaLatami(tabela, lata)) {
                dodaj(NIE_POPRAWIONO, "Tabela " + std::string(tabela) + " na serwerze, wiersz " +
                                          std::to_string(w.wiersz) + ": " + w.opis +
                                          ". Dokumentów, do których może należeć ten rekord," + kNieSprawdzono);
                for (int rok : lata) {
                    wierszeNiepewne_.push_back({rok, std::nullopt, w.m, w.n, w.symbol});
                    if (std::string(tabela) == "OBROTYT") towaryNiepewne_.push_back({rok, w.magazyn, w.indeks});
                }
            }
        } catch (const BladWykonania& b) {
            for (int rok : lata)
                if (nieoznaczoneLata_.insert(rok).second)
                    dodaj(NIE_POPRAWIONO,
                          "Nie sprawdzono dokumentów magazynowych roku " + std::to_string(rok) + ": " + b.tekst());
        }
        przejdz(
            tabela,
            [&](int rok) {
                const UsterkiWiersza u = usterkiWiersza(tabela, rok);
                if (!u.opisy.empty()) wierszeNiepewne_.push_back({rok, u.r, u.m, u.n, u.symbol});
                else if (naglowki && u.kluczCaly() && !(*u.r == 0 && *u.m == 0 && *u.n == 0))
                    (*naglowki)[{rok, *u.r, *u.symbol, *u.m, *u.n}].push_back(o().numerRekordu());
            },
            // A year whose rows could not all be looked at gets no computed mend of its documents.
            [&](int rok, const std::string& blad) {
                if (nieoznaczoneLata_.insert(rok).second)
                    dodaj(NIE_POPRAWIONO,
                          "Nie sprawdzono dokumentów magazynowych roku " + std::to_string(rok) + ": " + blad);
            });
    }
    for (const auto& [klucz, rekordy] : kluczeNaglowkow) {
        if (rekordy.size() < 2) continue;
        const auto& [rok, r, symbol, m, n] = klucz;
        wierszeNiepewne_.push_back({rok, r, m, n, symbol});
        std::string lista;
        for (const std::uint32_t rekord : rekordy)
            lista += (lista.empty() ? "" : ", ") + std::to_string(rekord);
        dodaj(NIE_POPRAWIONO, "Tabela OBROTYD roku " + std::to_string(rok) + ", rekordy " + lista +
                                  ": ten sam klucz dokumentu " + FunkcjeMagazynu::pelenNumer(r, symbol, m, n) +
                                  " ma " + std::to_string(rekordy.size()) +
                                  " nagłówki, więc nie wiadomo, do którego należą jego pozycje. Dokumentu" +
                                  kNieSprawdzono);
    }
}

bool Naprawianie::dokumentNiepewny(int rok, double r, const std::string& symbol, double m, double n) const
{
    const auto zgodne = [](const auto& pole, const auto& v) { return !pole || *pole == v; };
    return std::any_of(wierszeNiepewne_.begin(), wierszeNiepewne_.end(), [&](const WierszNiepewny& w) {
        return w.rok == rok && zgodne(w.symbol, symbol) && zgodne(w.r, r) && zgodne(w.m, m) && zgodne(w.n, n);
    });
}

// A field whose stored text is no number reads as some number or as 0, and a key that does not
// read soundly names another document or none, so a check would act on a value nobody wrote:
// the row is listed once for the user to look at, with what is left because of it.
void Naprawianie::sprawdzWiersz(const std::string& tabela, int rok)
{
    const UsterkiWiersza u = usterkiWiersza(tabela, rok);
    wadliwe_ = u.wadliwe;
    niepewny_ = !u.opisy.empty();
    if (u.opisy.empty()) return;
    std::string opis = "Tabela " + tabela + (XDLISSINGLETABLE(tabela) ? "" : " roku " + std::to_string(rok)) +
                       ", rekord " + std::to_string(o().numerRekordu()) + ": " + u.tekstOpisow() + ".";
    if (tabela == "OBROTYD" || tabela == "OBROTYT")
        opis += u.kluczCaly() ? " Dokumentu " + pelenNumer() + kNieSprawdzono
                              : std::string(" Dokumentów, do których może należeć ten rekord,") + kNieSprawdzono;
    dodaj(NIE_POPRAWIONO, opis);
}

bool Naprawianie::oparteNaNiezgodnej(const std::string& tabela, int rok) const
{
    const auto czytane = czytanePrzezPrzebieg(tabela);
    return std::any_of(czytane.begin(), czytane.end(), [&](const std::string& t) {
        return niezgodne_.count({t, rok}) || niezgodne_.count({t, 0});
    });
}

void Naprawianie::sprawdzDokumentKsiegowy(int)
{
    if (niepewny_) return; // listed: no field of it is read or written
    const std::string tabela = tabela_;
    auto opisDokumentu = [] {
        return " w dokumencie " + tekstPola("NUMER_DOK") + " z dnia " + DTOC(o().pole("DATA").jakoData());
    };
    // A month repair writes under the tested lock: a row another workstation holds is listed.
    // The month put right is said with what it was and is.
    auto popraw = [&](const char* pole, const std::string& poczatek) {
        const std::string koniec = ". Sprawdź dokument.";
        if (!zablokuj(poczatek + koniec)) return;
        const std::string bylo = zapisanyTekst(pole);
        o().ustawPole(pole, Wartosc(miesiacKsiegowy_));
        const std::string jest = zapisanyTekst(pole);
        RECUNLOCK();
        dodaj(POPRAWIONO, poczatek + ", było " + bylo + ", jest " + jest + koniec);
        punkt("zapis " + tabela);
    };
    const double mies = liczbaPola("MIES_KS");
    if (mies < 1 || mies > 12) popraw("MIES_KS", "Nieprawidłowy miesiąc księgowania" + opisDokumentu());
    const double vat = liczbaPola("MIES_VAT");
    if (vat < 0 || vat > 12) popraw("MIES_VAT", "Nieprawidłowy miesiąc zaliczenia do VAT" + opisDokumentu());
    const double rejestr = liczbaPola("REJESTR");
    if (rejestr > PoleRejestru::liczbaRejestrow || rejestr < 0)
        dodaj(NIE_POPRAWIONO, "Nieprawidłowy rejestr VAT" + opisDokumentu());
    if (tekstPola("UID").empty()) {
        if (zablokuj("Brak identyfikatora" + opisDokumentu() + ".")) {
            const std::string bylo = zapisanyTekst("UID");
            o().ustawPole("UID", Wartosc(podstawy::FunkcjeKsiegowe::newUID()));
            RECUNLOCK();
            dodaj(POPRAWIONO,
                  "Poprawiono identyfikator" + opisDokumentu() + ", było " + bylo + ", jest " + zapisanyTekst("UID"));
            punkt("zapis " + tabela);
        }
    }
}

// In the network version the first deletion without a question asks the user's right and
// enters the repair's network section, held to the end of the passes.
bool Naprawianie::usunBezPytania(const std::string& tabela, const std::string& opis)
{
    if (!zapisywalna()) {
        dodaj(NIE_POPRAWIONO, opis + kBrakUprawnien);
        return false;
    }
    if (Siec::wersjaSieciowa() && !wSekcji_ && !odmowaUsuwania_) {
        if (!KontrolaUzytkownikow::dostep(prawoUsuwania()))
            odmowaUsuwania_ = " Nie usunięto: brak uprawnienia " + prawoUsuwania() + ".";
        else if (!SekcjaSieciowa::wejdz(SEKCJA))
            odmowaUsuwania_ = " Nie usunięto: naprawę bazy danych wykonuje inne stanowisko.";
        else
            wSekcji_ = true;
    }
    if (odmowaUsuwania_) {
        dodaj(NIE_POPRAWIONO, opis + *odmowaUsuwania_);
        return false;
    }
    return usunBiezacy(tabela, opis);
}

bool Naprawianie::usunBiezacy(const std::string& tabela, const std::string& opis)
{
    if (!zablokuj(opis)) return false;
    USUNREKORD();
    RECUNLOCK();
    dodaj(USUNIETO, opis);
    punkt("zapis " + tabela);
    return true;
}

const DokumentyKsiegoweRoku& Naprawianie::ksiegoweRoku()
{
    // Read with the header's area selected again after: the reading opens its own areas.
    const int obszar = SELECT();
    auto& d = ksiegowe_[ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst()];
    if (!d) d = std::make_shared<DokumentyKsiegoweRoku>();
    DBSELECTAREA(obszar);
    return *d;
}

bool Naprawianie::maPozycje(double rok, const std::string& symbol, double miesiac, double numer)
{
    const int obszar = SELECT();
    auto it = pozycjeRoku_.find(rok);
    if (it == pozycjeRoku_.end()) {
        std::set<std::tuple<std::string, double, double>> klucze;
        if (XQL(XQLPARSE("SELECT ROK, SYMBOL, MIESIAC, NUMER FROM OBROTYT WHERE ROK={1}",
                         std::vector<Wartosc>{Wartosc(rok)}),
                Argumenty{})) {
            while (XQLNEXT()) {
                // A line whose key is damaged belongs to no document it could be told from: it is
                // listed by the line's own check, and its documents are left unsure.
                const Wartosc miesiac = o().pole("MIESIAC"), numer = o().pole("NUMER");
                if (miesiac.jestUszkodzona() || numer.jestUszkodzona()) continue;
                klucze.emplace(o().pole("SYMBOL").jakoTekst(), miesiac.liczbaLubZero(), numer.liczbaLubZero());
            }
            XQLCLOSE();
        }
        it = pozycjeRoku_.emplace(rok, std::move(klucze)).first;
    }
    const bool jest = it->second.contains({symbol, miesiac, numer}) || XQLEXISTS(kPozycje, rok, symbol, miesiac, numer);
    DBSELECTAREA(obszar);
    return jest;
}

void Naprawianie::sprawdzNaglowek(int rok)
{
    // A header no check may rest on is left whole for the user (listed once): its checks would
    // look for (or delete) another document than the one it is.
    if (niepewny_) return;
    RokZapytan wRoku(rok);
    const int naglowek = SELECT();
    const std::string symbol = o().pole("SYMBOL").jakoTekst();
    const double r = liczbaPola("ROK"), m = liczbaPola("MIESIAC"), n = liczbaPola("NUMER");
    if (liczbaPola("STAN") == 1 && r == rokKsiegowy_ && !WyszukajDokumentKsiegowy().wyszukaj(ksiegoweRoku()))
        dodaj(NIE_POPRAWIONO, "Dokument " + pelenNumer() +
                                  " jest oznaczony jako zaksięgowany, ale nie znaleziono dokumentu " +
                                  tekstPola("FAKTURA") + " w roku " + std::to_string(rokKsiegowy_));
    DBSELECTAREA(naglowek);
    // A document that a row no check may rest on could belong to is the user's to look at (the
    // row is listed): no value of it is computed from its other rows, and it is neither deleted
    // nor offered for deletion.
    if (nieoznaczoneLata_.count(rok) || dokumentNiepewny(rok, r, symbol, m, n)) return;
    if (symbol == "PR ") {
        sprawdzProdukcje();
        DBSELECTAREA(naglowek);
    }
    if (n == 0 && m == 0 && r == 0) {
        usunBezPytania("OBROTYD", "Błędny dokument 0/0");
        return;
    }
    if (symbol == "20 ") {
        usunBezPytania("OBROTYD", "Błędny dokument " + FunkcjeMagazynu::numerDokumentu());
        return;
    }
    if (!maPozycje(r, symbol, m, n)) {
        DBSELECTAREA(naglowek);
        // A user who may not delete it is not asked.
        if (!zapisywalna()) {
            dodaj(NIE_POPRAWIONO,
                  "Dokument " + FunkcjeMagazynu::numerDokumentu() + " nie posiadał żadnych pozycji." + kBrakUprawnien);
            return;
        }
        const std::string pelny = pelenNumer();
        // Asked outside the repair's section (the next deletion without a question enters it again).
        if (wSekcji_) SekcjaSieciowa::opusc(SEKCJA);
        wSekcji_ = false;
        if (PYTANIE("Dokument " + pelny + " jest najprawdopodobniej uszkodzony. Czy chcesz zatem go usunąć?")) {
            // Proved again after the answer: positions another workstation gave it meanwhile keep it.
            const bool maPozycje = XQLEXISTS(kPozycje, r, symbol, m, n);
            DBSELECTAREA(naglowek);
            if (maPozycje) return;
            usunBiezacy("OBROTYD", "Dokument " + pelny + " nie posiadał żadnych pozycji");
        } else {
            DBSELECTAREA(naglowek);
            dodaj(NIE_POPRAWIONO, "Dokument " + FunkcjeMagazynu::numerDokumentu() + " nie posiadał żadnych pozycji");
        }
        return;
    }
    if (static_cast<int>(r) != rokFirmy_) {
        KontekstZbioru firma;
        if (firma.otworz("FIRMA", Wartosc(), static_cast<int>(r))) {
            Z::ustaw("MagazynIMPP", Wartosc(liczbaPola("CENA_IMPP") + 2));
            Z::ustaw("WVat", Wartosc(o().pole("WVAT").jakoLogiczna()));
            if (auto f = jx::firma()) f->wyslij("UaktualnijWVAT", {});
        }
        firma.zamknij();
        DBSELECTAREA(naglowek);
        rokFirmy_ = static_cast<int>(r);
    }
    const bool brutto = o().pole("CENA_BRT").jakoLogiczna();
    if (brutto || o().pole("WARTOSC_F").pusta()) {
        const auto [netto, zBrutto] = FunkcjeMagazynu::wartoscDokumentuNettoIBrutto(r, symbol, m, n, brutto);
        DBSELECTAREA(naglowek);
        const auto zapisana = [](const char* pole) { return podstawy::Dziesietna::zLiczby(liczbaPola(pole)); };
        if (netto.suma != zapisana("WARTOSC_D") || zBrutto.suma != zapisana("WARTOSC_F")) {
            // Each total corrected is listed with what it was and is; a row another workstation
            // holds is listed.
            if (zablokuj("Nieprawidłowa wartość dokumentu " + pelenNumer() + ".")) {
                const std::string numer = pelenNumer();
                const std::string bylyD = zapisanyTekst("WARTOSC_D"), bylyF = zapisanyTekst("WARTOSC_F");
                o().ustawPole("WARTOSC_D", Wartosc(netto.suma.liczba()));
                o().ustawPole("WARTOSC_F", Wartosc(zBrutto.suma.liczba()));
                const std::string saD = zapisanyTekst("WARTOSC_D"), saF = zapisanyTekst("WARTOSC_F");
                RECUNLOCK();
                if (bylyD != saD)
                    dodaj(POPRAWIONO,
                          "Poprawiono wartość netto dokumentu " + numer + ", było " + bylyD + ", jest " + saD);
                if (bylyF != saF)
                    dodaj(POPRAWIONO,
                          "Poprawiono wartość brutto dokumentu " + numer + ", było " + bylyF + ", jest " + saF);
                punkt("zapis OBROTYD");
            }
        }
    }
}

void Naprawianie::sprawdzProdukcje()
{
    const std::string pelny = pelenNumer();
    const double r = liczbaPola("ROK"), m = liczbaPola("MIESIAC"), n = liczbaPola("NUMER");
    const int miejsca = static_cast<int>(Z::pobierz("MagazynIMPP").liczbaLubZero());
    double produkt = 0, skladniki = 0;
    std::string magazyn, indeks;
    auto blad = [&] {
        dodaj(NIE_POPRAWIONO, "Dokument " + pelny + " zawiera błędnie obliczoną wartość produkcji towaru " +
                                  ALLTRIM(magazyn) + " " + ALLTRIM(indeks) + " " + liczbaJakoTekst(produkt) +
                                  " powinno być " + liczbaJakoTekst(skladniki));
    };
    if (!XQL(kPozycje, r, o().pole("SYMBOL").jakoTekst(), m, n)) return;
    while (XQLNEXT()) {
        const double ilosc = liczbaPola("ILOSC_RZ");
        if (ilosc > 0) {
            if (ZAOKRAGLIJ(produkt, miejsca) != ZAOKRAGLIJ(skladniki, miejsca)) blad();
            magazyn = o().pole("MAGAZYN").jakoTekst();
            indeks = o().pole("INDEX").jakoTekst();
            produkt = ZAOKRAGLIJ(liczbaPola("CENA_RZ"), miejsca);
            skladniki = 0;
        } else if (ilosc < 0) {
            skladniki -= ZAOKRAGLIJ(liczbaPola("CENA_RZ") * ilosc, miejsca);
        }
    }
    XQLCLOSE();
    if (std::abs(ZAOKRAGLIJ(produkt, miejsca) - ZAOKRAGLIJ(skladniki, miejsca)) > 0.01) blad();
}

void Naprawianie::sprawdzPozycje(int rok)
{
    const int pozycja = SELECT();
    // A row no check may rest on (listed), and every row of a document it could belong to,
    // stays as it is; its goods are not compared with the documents.
    if (niepewny_) {
        // A goods key part that is not sound could be any goods'.
        const auto czesc = [&](const char* pole) {
            return wadliwe_.count(pole) ? std::nullopt : std::optional<std::string>(o().pole(pole).jakoTekst());
        };
        towaryNiepewne_.push_back({rok, czesc("MAGAZYN"), czesc("INDEX")});
        return;
    }
    if (nieoznaczoneLata_.count(rok) || dokumentNiepewny(rok, liczbaPola("ROK"), o().pole("SYMBOL").jakoTekst(),
                                                         liczbaPola("MIESIAC"), liczbaPola("NUMER")))
        return;
    if (o().pole("SYMBOL").jakoTekst() == "20 ") {
        usunBezPytania("OBROTYT", "Błędna pozycja dokumentu " + pelenNumer());
        return;
    }
    if (!o().pole("DATA_DOK").pusta()) return;
    RokZapytan wRoku(rok);
    Data data;
    // Every header the query can give is sound: one that is not, reading as this key, makes
    // the document one it could belong to.
    if (XQL(kDokument, liczbaPola("ROK"), o().pole("SYMBOL").jakoTekst(), liczbaPola("MIESIAC"), liczbaPola("NUMER"))) {
        if (XQLNEXT()) data = o().pole("DATA_DOK").jakoData();
        XQLCLOSE();
    }
    DBSELECTAREA(pozycja);
    if (data.pusta()) return;
    const std::string opis = "Brakująca data dokumentu w pozycji dokumentu " + pelenNumer();
    // The item keeps its empty date when another workstation holds it: that is listed.
    if (!zablokuj(opis + ".")) return;
    o().ustawPole("DATA_DOK", Wartosc(data));
    RECUNLOCK();
    dodaj(POPRAWIONO, opis + ", było (puste), jest " + DTOC(data));
    punkt("zapis OBROTYT");
}

void Naprawianie::sprawdzKontrahenta()
{
    if (niepewny_) return; // listed: no field of it is read or written
    const std::string stary = o().pole("NAZWA_SKR").jakoTekst();
    if (stary.empty() || stary[0] != ' ') return;
    const std::string nowy = ALLTRIM(stary);
    const int klient = SELECT();
    const std::uint32_t rekord = o().numerRekordu();
    // Two counterparties are never made one: a trimmed name that another row already has
    // stays as it is.
    bool zajeta = false;
    {
        KontekstZbioru k;
        if (k.otworz("KLIENT", Wartosc(0))) {
            for (o().naPoczatek(); !o().eof() && !zajeta; o().pomin())
                zajeta = o().numerRekordu() != rekord && ALLTRIM(o().pole("NAZWA_SKR").jakoTekst()) == nowy;
        }
    }
    DBSELECTAREA(klient);
    if (zajeta) {
        dodaj(NIE_POPRAWIONO, "Nie poprawiono dane kontrahenta " + nowy + ": kontrahent o nazwie skróconej " + nowy +
                                  " już istnieje. Połącz lub zmień nazwy kontrahentów ręcznie.");
        return;
    }
    // The rename writes the row and every table that names the counterparty, in every year.
    if (!zapisywalna() || !zapisywalneTabeleKontrahenta()) {
        dodaj(NIE_POPRAWIONO, "Nie poprawiono dane kontrahenta " + nowy + "." + kBrakUprawnien);
        return;
    }
    if (const std::string powod = pominietaTabelaKontrahenta(); !powod.empty()) {
        dodaj(NIE_POPRAWIONO, "Nie poprawiono dane kontrahenta " + nowy + ": zmiana nazwy zapisałaby zależne tabele, a " +
                                  powod + ".");
        return;
    }
    if (!RECLOCK()) {
        dodaj(NIE_POPRAWIONO, "Nie poprawiono dane kontrahenta " + nowy);
        return;
    }
    // The dependent tables go first: their rename keeps a journal that finishes it after a
    // stop, so a stop never leaves the documents on a name no counterparty has.
    if (!EdycjaKlienta::zmianaNazwySkroconejWZaleznychTabelach(nowy, stary)) {
        DBSELECTAREA(klient);
        RECUNLOCK();
        dodaj(NIE_POPRAWIONO, "Nie poprawiono dane kontrahenta " + nowy);
        return;
    }
    DBSELECTAREA(klient);
    o().ustawPole("NAZWA_SKR", Wartosc(nowy));
    RECUNLOCK();
    punkt("zapis KLIENT");
    EdycjaKlienta::zmianaDanychAdresowych({nowy, Data(rokKsiegowy_, 1, 1), tekstPola("NAZWA_PEL"), tekstPola("ADRES"),
                                           tekstPola("KOD"), tekstPola("NIP"), tekstPola("NIP_KOD"), tekstPola("KRAJ"),
                                           tekstPola("MIASTO")});
    dodaj(POPRAWIONO, "Poprawiono dane kontrahenta " + nowy + ", było \"" + RTRIM(stary) + "\", jest \"" + nowy + "\"");
}

void Naprawianie::sprawdzTowar(int rok)
{
    // A goods row that is not sound (listed) is not read: its logical may say service or goods.
    if (niepewny_ || !o().pole("TOWAR").jakoLogiczna()) return;
    const std::string magazyn = o().pole("MAGAZYN").jakoTekst(), indeks = o().pole("INDEX").jakoTekst();
    const auto zgodna = [](const std::optional<std::string>& czesc, const std::string& v) {
        return !czesc || ALLTRIM(*czesc) == ALLTRIM(v);
    };
    if (std::any_of(towaryNiepewne_.begin(), towaryNiepewne_.end(), [&](const TowarNiepewny& t) {
            return t.rok == rok && zgodna(t.magazyn, magazyn) && zgodna(t.indeks, indeks);
        }))
        return; // an item that may be of it is listed
    const double stan = liczbaPola("STAN");
    const int towar = SELECT();
    const RaportObrotowSkrocony raport(magazyn, indeks, rok);
    DBSELECTAREA(towar);
    if (raport.stan != stan)
        dodaj(NIE_POPRAWIONO, "Dla towaru " + ALLTRIM(magazyn) + " " + ALLTRIM(indeks) + " stan magazynowy " +
                                  liczbaJakoTekst(stan) + " jest inny niż aktualny stan wynikający z dokumentów " +
                                  liczbaJakoTekst(raport.stan));
}

void Naprawianie::pokazPodsumowanie()
{
    if (!saOkna()) return;
    auto* okno = new OknoPodsumowania;
    oOkno = okno;
    okno->init({795, 580}, TYTUL_PODSUMOWANIA);
    okno->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    QPointer<OknoModalne> o = okno;
    okno->close = [] { return true; };
    okno->create();
    auto* p = new Przegladarka(okno->drawingArea(), {10, 45}, {775, 525});
    oPrzegladarka = p;
    for (const auto& u : aBledy)
        p->aArray->push_back(Wartosc(Tablica{Wartosc(u.stan), Wartosc(u.opis)}));
    p->addColumn([](const Wartosc& w) { return (*w.tablica())[0]; }, 15, "Stan");
    p->addColumn([](const Wartosc& w) { return (*w.tablica())[1]; }, 80, "Opis błędu");
    p->create();
    p->refreshAll();
    p->przeskaluj();
    const int x0 = (okno->drawingAreaCurrentSize().szerokosc - 320) / 2;
    aPrzyciski[0] = new PrzyciskZIkona(okno->drawingArea(), Pozycja{x0, 10}, {100, 25}, "OK", 9);
    aPrzyciski[0]->activate = [o](PrzyciskZIkona&) {
        if (o) o->destroy();
    };
    aPrzyciski[0]->helpLink = Wartosc("Naciśnij, aby zamknąć to okno");
    aPrzyciski[1] = new PrzyciskZIkona(okno->drawingArea(), Pozycja{x0 + 110, 10}, {100, 25}, "Drukuj", 4);
    QPointer<Przegladarka> pp = p;
    aPrzyciski[1]->activate = [pp](PrzyciskZIkona&) {
        if (pp) pp->drukuj();
    };
    aPrzyciski[2] = new PrzyciskZIkona(okno->drawingArea(), Pozycja{x0 + 220, 10}, {200, 25}, "Pomoc techniczna", 7);
    aPrzyciski[2]->activate = [](PrzyciskZIkona&) {
        if (RejestrKlas::instancja().istnieje("PomocTechniczna"))
            RejestrKlas::instancja().utworz("PomocTechniczna");
        else
            POWIADOMIENIE("Pomoc techniczna jest niedostępna w tej instalacji programu.");
    };
    aPrzyciski[2]->helpLink = Wartosc("Naciśnij, aby skonsultować się z twórcami oprogramowania");
    auto przyciski = aPrzyciski;
    okno->drawingareaResize = [o, pp, przyciski] {
        if (!o) return;
        const Rozmiar r = o->drawingAreaCurrentSize();
        if (pp) Uklad::zmienRozmiar(pp, {r.szerokosc - 20, r.wysokosc - 55});
        for (int i = 0; i < 3; ++i)
            if (przyciski[static_cast<std::size_t>(i)])
                Uklad::przesun(przyciski[static_cast<std::size_t>(i)], {(r.szerokosc - 320) / 2 + i * 110, 10});
    };
    okno->pokaz();
}

void Naprawianie::zarejestrujKlase()
{
    // Naprawianie():new() runs the repair to its end; its answer is the run's object.
    RejestrKlas::instancja().zarejestruj("Naprawianie", [](Argumenty) -> ObiektPtr { return Naprawianie::nowe(); });
}

} // namespace jx
