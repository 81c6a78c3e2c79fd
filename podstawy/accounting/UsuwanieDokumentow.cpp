// Deleting an accounting document with what hangs on it (payments, attachments, the portal
// copy, the internal proof's posting state, cash documents, warehouse posting states, paid
// amounts), whole or not at all (one server transaction, or a marker from which the next start
// finishes a deletion cut short), deleting and editing a document found by its identifier, and
// forgetting the answers of a batch deletion.

#include "accounting/FunkcjeKsiegowe.h"

#include "settlements/FunkcjeRozliczenia.h"
#include "warehouse/FunkcjeMagazynu.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "Pliki.h"
#include "PolaczenieSql.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

namespace jx::podstawy {

namespace {

const std::string sekcja = "Księgowanie dokumentów";
const std::string pytanieDowodu = "Czy chcesz zmienić stan zaksięgowania powiązanego dowodu wewnętrznego?";
const std::string pytanieKasy = "Czy chcesz usunąć także powiązany dokument kasowy?";

// Selects the remembered work area again whatever way the method leaves.
struct PowrotDoObszaru {
    int obszar;
    ~PowrotDoObszaru() { DBSELECTAREA(obszar); }
};

int rokKsiegowy()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba());
}

// The class of an outside module, found by name, is sent the message without arguments
// while the document row is current; a module that is not there has nothing to remove.
void wyslijDoKlasy(const char* klasa, const char* metoda)
{
    auto& rejestr = RejestrKlas::instancja();
    if (rejestr.maMetodeKlasy(klasa, metoda)) rejestr.wywolaj(klasa, metoda);
}

// A table named by the caller goes into query text only when the catalogue holds it.
std::optional<std::string> tabelaKatalogu(const std::string& nazwa)
{
    const OpisTabeli* opis = Katalog::tabela(UPPER(ALLTRIM(nazwa)));
    if (!opis) return std::nullopt;
    return opis->nazwa;
}

void zmienStanDowodu(const std::string& numer, bool wiele)
{
    auto& rejestr = RejestrKlas::instancja();
    if (!rejestr.maMetodeKlasy("NumerDowoduWewnetrznego", "parsuj")) return;
    const Wartosc argument(numer);
    const Wartosc dowod = rejestr.wywolaj("NumerDowoduWewnetrznego", "parsuj", Argumenty(&argument, 1));
    if (!dowod.jestTablica() || dowod.tablica()->size() < 3) return;
    const Tablica& t = *dowod.tablica();
    if (!XQL("FROM DW WHERE ROK={1} AND MIESIAC={2} AND NUMER={3}", t[0], t[1], t[2])) return;
    if (FunkcjeKsiegowe::zapytajWUsuwaniu(pytanieDowodu, FunkcjeKsiegowe::kluczZmienStanDowodu, wiele)) {
        if (RECLOCK()) {
            biezacyObszar().ustawPole("STAN", 0);
            RECUNLOCK();
        } else {
            NIEPOWODZENIE("Stan zaksięgowania powiązanego dowodu wewnętrznego nie został zmieniony: dowód jest "
                          "używany przez innego użytkownika.");
        }
    }
    XQLCLOSE();
}

// Every linked cash document is offered once: one declined, or one whose deletion failed,
// is passed over in the searches that follow.
void usunDokumentyKasowe(int rok, const std::string& nazwa, const std::string& numer, const Data& data, bool wiele)
{
    std::set<std::uint32_t> pominiete;
    for (;;) {
        if (!XQL("FROM KASA WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA_DOK={4}", rok, nazwa, numer,
                 data))
            return;
        bool znaleziony = false;
        while (XQLNEXT()) {
            const auto rekord = static_cast<std::uint32_t>(XQLRECNO());
            if (pominiete.count(rekord)) continue;
            znaleziony = true;
            pominiete.insert(rekord);
            if (FunkcjeKsiegowe::zapytajWUsuwaniu(pytanieKasy, FunkcjeKsiegowe::kluczUsunDokumentKasowy, wiele))
                USUNREKORD(); // a refusal is told by the deletion itself
            break;
        }
        XQLCLOSE();
        if (!znaleziony) return;
    }
}

// ---- the marker of a deletion ----
//
// Written whole (a new file renamed over) before the row goes, when the row or the payments
// live in files; removed once the payments are done (and the server's part committed).

std::function<void()>& punktKontrolnyUsuwania()
{
    static std::function<void()> p;
    return p;
}

void punktUsuwania()
{
    if (punktKontrolnyUsuwania()) punktKontrolnyUsuwania()();
}

struct Znacznik {
    std::string tabela; // the row's table, as its area opened it
    std::uint32_t rekord = 0;
    KluczRozliczenia k;
    std::vector<std::string> zaplaty; // UsuwanieZaplat::opis
};




// False when it could not be written whole (whatever marker stood there stays as it was).
bool zapiszZnacznik(const Znacznik& z)
{
    const auto plik = FunkcjeKsiegowe::plikPrzerwanegoUsuwania();
    if (plik.empty()) return true;
    std::string t = "[UsuwanieDokumentu]\ntabela=" + naHex(z.tabela) + "\nrekord=" + std::to_string(z.rekord) +
                    "\nrok=" + std::to_string(z.k.rok) + "\nnazwa=" + naHex(z.k.nazwaSkr) +
                    "\nnumer=" + naHex(z.k.numerDok) + "\ndata=" + std::to_string(z.k.data.numerDnia()) + "\n";
    for (const std::string& l : z.zaplaty)
        t += "zaplata=" + l + "\n";
    t += "koniec=1\n";
    return zapiszPlikCaly(plik, t);
}

// A marker names one document and a line per payment change: far below this.
constexpr std::size_t najwiekszyZnacznik = 64u << 20;

// Nothing when the file is not whole or a line is wrong.
std::optional<Znacznik> czytajZnacznik()
{
    const auto tresc = czytajPlikCaly(FunkcjeKsiegowe::plikPrzerwanegoUsuwania(), najwiekszyZnacznik);
    if (!tresc) return std::nullopt;
    std::istringstream f(*tresc);
    Znacznik z;
    bool tabela = false, rekord = false, rok = false, nazwa = false, numer = false, data = false, koniec = false;
    for (std::string linia; std::getline(f, linia);) {
        const auto rowna = linia.find('=');
        if (rowna == std::string::npos) continue;
        const std::string klucz = linia.substr(0, rowna), wartosc = linia.substr(rowna + 1);
        if (klucz == "tabela" || klucz == "nazwa" || klucz == "numer") {
            const auto t = zHex(wartosc);
            if (!t) return std::nullopt;
            (klucz == "tabela" ? z.tabela : klucz == "nazwa" ? z.k.nazwaSkr : z.k.numerDok) = *t;
            (klucz == "tabela" ? tabela : klucz == "nazwa" ? nazwa : numer) = true;
        } else if (klucz == "rekord" || klucz == "rok" || klucz == "data") {
            // A record number takes 32 bits unsigned; a year and a day's number are ints.
            const auto n = liczbaCalkowita(wartosc);
            const std::int64_t najwiecej =
                klucz == "rekord" ? std::numeric_limits<std::uint32_t>::max() : std::numeric_limits<std::int32_t>::max();
            if (!n || *n < 0 || *n > najwiecej) return std::nullopt;
            if (klucz == "rekord") z.rekord = static_cast<std::uint32_t>(*n), rekord = true;
            if (klucz == "rok") z.k.rok = static_cast<int>(*n), rok = true;
            if (klucz == "data") z.k.data = Data::zNumeruDnia(static_cast<std::int32_t>(*n)), data = true;
        } else if (klucz == "zaplata") {
            z.zaplaty.push_back(wartosc);
        } else if (klucz == "koniec") {
            koniec = wartosc == "1";
        }
    }
    if (!tabela || !rekord || !rok || !nazwa || !numer || !data || !koniec) return std::nullopt;
    return z;
}

void usunZnacznik()
{
    // Only once every table the deletion changed is on the disk, and gone for good.
    const auto plik = FunkcjeKsiegowe::plikPrzerwanegoUsuwania();
    if (!plik.empty()) usunZnacznikZmiany(plik);
}

std::string nazwaDokumentu(const KluczRozliczenia& k)
{
    return ALLTRIM(k.numerDok) + " (" + ALLTRIM(k.nazwaSkr) + ")";
}

// Inside the section: finishes the deletion the marker names.
void dokonczZeZnacznika()
{
    const auto z = czytajZnacznik();
    if (!z) {
        NIEPOWODZENIE("Nie można odczytać znacznika przerwanego usuwania dokumentu (plik \"" +
                      FunkcjeKsiegowe::plikPrzerwanegoUsuwania().string() + "\"). Plik pozostawiono bez zmian.");
        return;
    }
    const int wybrany = SELECT();
    PowrotDoObszaru powrot{wybrany};
    // Whether the row still stands: then nothing of its payments was changed (they change
    // only after it is gone), and the marker has nothing left to finish.
    bool stoi = false;
    {
        const int obszar = PULAZBIOROW().otworz(z->tabela);
        if (obszar > 0) {
            ObszarRoboczy& o = *PULAZBIOROW().obszar(obszar);
            o.idzDo(z->rekord);
            stoi = !o.eof() && !o.usuniety() && ALLTRIM(o.pole("NAZWA_SKR").jakoTekst()) == ALLTRIM(z->k.nazwaSkr) &&
                   ALLTRIM(o.pole("NUMER_DOK").jakoTekst()) == ALLTRIM(z->k.numerDok) &&
                   o.pole("DATA").jestData() && o.pole("DATA").data() == z->k.data;
            PULAZBIOROW().zamknij(obszar);
        } else {
            NIEPOWODZENIE("Nie udało się dokończyć przerwanego usuwania dokumentu " + nazwaDokumentu(z->k) +
                          ": nie można otworzyć tabeli \"" + z->tabela +
                          "\". Usuwanie zostanie dokończone przy następnym uruchomieniu programu.");
            return;
        }
    }
    if (stoi) {
        usunZnacznik();
        return;
    }
    const UsuwanieZaplat::Dokonczenie w = UsuwanieZaplat::dokoncz(z->k, z->zaplaty);
    if (w.zajete) {
        NIEPOWODZENIE("Nie udało się dokończyć przerwanego usuwania dokumentu " + nazwaDokumentu(z->k) +
                      ": jego zapłaty są używane przez innego użytkownika. Usuwanie zostanie dokończone przy "
                      "następnym uruchomieniu programu.");
        return;
    }
    // Another workstation's all-years run counts the document's payments as they now stand;
    // waiting here for it to end would hold the section (and the start-up) all that time.
    if (FunkcjeRozliczenia::aktualizacjaZaplatNaInnymStanowisku())
        POWIADOMIENIE("Trwa aktualizowanie wartości zapłaconych dokumentów na innym stanowisku. Wartość zapłacona "
                      "dokumentu " +
                      nazwaDokumentu(z->k) + " zostanie uwzględniona w tym aktualizowaniu.");
    else
        FunkcjeRozliczenia::aktualizujZaplacono(z->k.nazwaSkr, z->k.numerDok, z->k.data, z->k.rok);
    usunZnacznik();
    if (w.pominiete > 0)
        NIEPOWODZENIE("Dokończono przerwane usuwanie dokumentu " + nazwaDokumentu(z->k) +
                      ", ale zapłat zmienionych po przerwaniu (" + std::to_string(w.pominiete) +
                      ") nie usunięto. Sprawdź zapłaty dokumentu.");
    else if (w.zmienione > 0)
        POWIADOMIENIE("Dokończono przerwane usuwanie dokumentu " + nazwaDokumentu(z->k) +
                      ": usunięto jego pozostałe zapłaty.");
}

} // namespace

bool FunkcjeKsiegowe::zapytajWUsuwaniu(const std::string& tekst, const std::string& klucz, bool wiele)
{
    if (wiele) return PYTANIEZMOZLIWOSCIAZAPAMIETANIACUSTOMCHECKBOX(tekst, "", klucz, tekstPolaWielu, false);
    return PYTANIE(tekst);
}

bool FunkcjeKsiegowe::usunDokumentKsiegowy(const std::string& tabela, bool magazyn, bool wiele)
{
    (void)tabela; // the row is deleted in the caller's work area, whichever table it has open
    const int wybrany = SELECT();
    PowrotDoObszaru powrot{wybrany};
    if (!SekcjaSieciowa::wejdz(sekcja, true)) return false;
    // An error on its way to its handler leaves neither the section nor the row held (each
    // ordinary way out lets them go itself); an open server transaction is rolled back first.
    struct PoBledzie {
        int wyjatki;
        int obszar;
        bool wiersz = false;
        ~PoBledzie()
        {
            if (std::uncaught_exceptions() <= wyjatki) return;
            try {
                if (wiersz) {
                    DBSELECTAREA(obszar);
                    RECUNLOCK();
                }
            } catch (...) {
            }
            try {
                SekcjaSieciowa::opusc(sekcja);
            } catch (...) {
            }
        }
    } poBledzie{std::uncaught_exceptions(), wybrany};
    // A deletion cut short before is finished first.
    std::error_code e;
    if (!plikPrzerwanegoUsuwania().empty() && std::filesystem::exists(plikPrzerwanegoUsuwania(), e)) {
        try {
            dokonczZeZnacznika();
        } catch (const std::exception& blad) {
            NIEPOWODZENIE("Nie udało się dokończyć przerwanego usuwania dokumentu.\r\n\r\n" + std::string(blad.what()));
        }
    }
    DBSELECTAREA(wybrany);

    // The row is held from here until it is deleted: a row another workstation holds loses
    // nothing, and the links are removed only for a row that is certain to go.
    ObszarRoboczy* obszar = PULAZBIOROW().obszar(wybrany);
    if (!obszar || obszar->eof() || obszar->usuniety()) {
        SekcjaSieciowa::opusc(sekcja);
        NIEPOWODZENIE("Nie odnaleziono dokumentu do usunięcia.");
        return false;
    }
    const bool mialBlokade = obszar->maBlokadeRekordu();
    if (!mialBlokade && !RECLOCK()) {
        SekcjaSieciowa::opusc(sekcja);
        NIEPOWODZENIE("Dokument " + ALLTRIM(obszar->pole("NUMER_DOK").jakoTekst()) +
                      " jest używany przez innego użytkownika. Dokument nie został usunięty.");
        return false;
    }
    poBledzie.wiersz = !mialBlokade;
    if (obszar->usuniety()) { // deleted by another workstation meanwhile (the lock read it again)
        if (!mialBlokade) RECUNLOCK();
        SekcjaSieciowa::opusc(sekcja);
        NIEPOWODZENIE("Nie odnaleziono dokumentu do usunięcia.");
        return false;
    }

    // The keys of the row as it is under the lock. The links of a document of another year
    // are that year's.
    const std::uint32_t rekord = obszar->numerRekordu();
    const int rokWiersza = obszar->maPole("ROK") ? static_cast<int>(obszar->pole("ROK").jakoLiczba()) : 0;
    const int rok = rokWiersza != 0 ? rokWiersza : rokKsiegowy();
    const std::string nazwa = obszar->pole("NAZWA_SKR").jakoTekst();
    const std::string numer = obszar->pole("NUMER_DOK").jakoTekst();
    const Data data = obszar->pole("DATA").data();
    const bool storno = obszar->maPole("STORNO") && obszar->pole("STORNO").jakoLogiczna();
    const bool zNumerem = !ALLTRIM(numer).empty();
    const std::string plikTabeli = obszar->tabela().sciezka().string();

    // The payments that go with the row, held from here and planned before anything changes:
    // one held elsewhere keeps the document whole (the user is told why).
    std::unique_ptr<UsuwanieZaplat> zaplaty;
    if (zNumerem) {
        zaplaty = std::make_unique<UsuwanieZaplat>(rok, true);
        DBSELECTAREA(wybrany);
        if (!zaplaty->przygotuj()) {
            DBSELECTAREA(wybrany);
            if (!mialBlokade) RECUNLOCK();
            SekcjaSieciowa::opusc(sekcja);
            NIEPOWODZENIE(FunkcjeRozliczenia::zaplatyZajete(numer));
            return false;
        }
        DBSELECTAREA(wybrany);
    }
    const std::vector<std::string> planZaplat = zaplaty ? zaplaty->opis() : std::vector<std::string>{};

    // Whole or not at all: what lives on the server goes in one transaction (the row, its
    // payments, its linked documents); where the row or the payments are files, a marker
    // written first lets the next start finish the payments of a row that went, and the
    // payments change only after the row has gone.
    const bool wierszNaSerwerze = XDLISSQLTABLE(UPPER(obszar->tabela().sciezka().stem().string()));
    const bool zaplatyNaSerwerze = XDLISSQLTABLE("ZAPLATK");
    const bool zeZnacznikiem = !planZaplat.empty() && !(wierszNaSerwerze && zaplatyNaSerwerze) &&
                               !plikPrzerwanegoUsuwania().empty();
    if (zeZnacznikiem) {
        // One not finished yet (its payments held, its file unreadable) is never written over.
        if (std::filesystem::exists(plikPrzerwanegoUsuwania(), e)) {
            zaplaty.reset();
            DBSELECTAREA(wybrany);
            if (!mialBlokade) RECUNLOCK();
            SekcjaSieciowa::opusc(sekcja);
            NIEPOWODZENIE("Dokument " + ALLTRIM(numer) +
                          " nie został usunięty: nie dokończono jeszcze przerwanego usuwania innego dokumentu (plik \"" +
                          plikPrzerwanegoUsuwania().string() + "\"). Spróbuj ponownie później.");
            return false;
        }
        if (!zapiszZnacznik({plikTabeli, rekord, {nazwa, numer, data, rok}, planZaplat})) {
            zaplaty.reset();
            DBSELECTAREA(wybrany);
            if (!mialBlokade) RECUNLOCK();
            SekcjaSieciowa::opusc(sekcja);
            NIEPOWODZENIE("Dokument " + ALLTRIM(numer) +
                          " nie został usunięty: nie można zapisać znacznika usuwania dokumentu (plik \"" +
                          plikPrzerwanegoUsuwania().string() + "\").");
            return false;
        }
        punktUsuwania();
    }

    DBSELECTAREA(wybrany);
    wyslijDoKlasy("EdycjaWpisu", "usunZalaczniki");
    DBSELECTAREA(wybrany);
    wyslijDoKlasy("PortalApi", "usunDokument");
    DBSELECTAREA(wybrany);
    punktUsuwania();

    std::optional<TransakcjaSql> transakcja;
    if ((wierszNaSerwerze || zaplatyNaSerwerze) && PolaczenieSql::biezace().polaczone()) transakcja.emplace();

    // Exactly the remembered row is deleted.
    bool usuniety = false;
    obszar = PULAZBIOROW().obszar(wybrany);
    if (obszar) {
        if (obszar->numerRekordu() != rekord) obszar->idzDo(rekord);
        usuniety = obszar->numerRekordu() == rekord && !obszar->usuniety() && USUNREKORD() && obszar->usuniety();
    }
    if (!usuniety) {
        transakcja.reset();
        if (zeZnacznikiem) usunZnacznik();
        zaplaty.reset();
        DBSELECTAREA(wybrany);
        if (obszar && !mialBlokade) RECUNLOCK();
        SekcjaSieciowa::opusc(sekcja);
        NIEPOWODZENIE("Nie udało się usunąć dokumentu " + ALLTRIM(numer) + ".");
        return false;
    }
    punktUsuwania();
    // Payments kept in files follow a row of the server only once its deletion is committed.
    if (transakcja && !zaplatyNaSerwerze) {
        transakcja->zatwierdz();
        transakcja.reset();
        punktUsuwania();
    }
    bool zaplatyUsuniete = true;
    if (zaplaty) {
        // The row's deletion on the disk before any payment changes: the next start then finds the
        // row gone (and finishes the payments) or standing with its payments whole.
        if (zeZnacznikiem) utrwalZapisaneTabele();
        zaplatyUsuniete = zaplaty->wykonaj(punktUsuwania);
        zaplaty.reset();
        if (!zaplatyUsuniete && transakcja && wierszNaSerwerze) {
            // on the server the row comes back with its payments
            transakcja.reset();
            DBSELECTAREA(wybrany);
            if (!mialBlokade) RECUNLOCK();
            SekcjaSieciowa::opusc(sekcja);
            NIEPOWODZENIE("Nie udało się usunąć dokumentu " + ALLTRIM(numer) + ".");
            return false;
        }
        if (!zaplatyUsuniete)
            NIEPOWODZENIE("Nie udało się usunąć wszystkich zapłat dokumentu " + ALLTRIM(numer) +
                          ". Usuwanie zostanie dokończone przy następnym uruchomieniu programu.");
    }
    // The row and the section are held until the deletion is committed and its marker gone:
    // another workstation would otherwise finish this marker or write its own in its place.
    if (!storno && zNumerem) {
        zmienStanDowodu(numer, wiele);
        DBSELECTAREA(wybrany);
        if (numer.find('\0') == std::string::npos) usunDokumentyKasowe(rok, nazwa, numer, data, wiele);
        DBSELECTAREA(wybrany);
        punktUsuwania();
        if (magazyn) {
            std::vector<DokumentMagazynowy> dokumenty;
            for (const auto& [t, r] : FunkcjeMagazynu::wyszukajDokumentMagazynowy(numer))
                dokumenty.push_back({t, r});
            DBSELECTAREA(wybrany);
            if (!dokumenty.empty()) potwierdzZmianeStanuZaksiegowaniaDokumentuMagazynowego(dokumenty, wiele);
            DBSELECTAREA(wybrany);
        }
    }
    if (transakcja) {
        transakcja->zatwierdz();
        transakcja.reset();
        punktUsuwania();
    }
    if (zeZnacznikiem && zaplatyUsuniete) {
        usunZnacznik();
        punktUsuwania();
    }
    DBSELECTAREA(wybrany);
    if (!mialBlokade) RECUNLOCK();
    SekcjaSieciowa::opusc(sekcja);
    // The paid amounts of the document's other rows once the deletion is committed: their
    // recompute may wait for rows (or another workstation's all-years run) that the open
    // transaction would hold up.
    if (zNumerem) FunkcjeRozliczenia::aktualizujZaplacono(nazwa, numer, data, rok);
    DBSELECTAREA(wybrany);
    zmianaWDokumentachKsiegowych();
    return true;
}

bool FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie()
{
    std::error_code e;
    const auto plik = plikPrzerwanegoUsuwania();
    if (plik.empty() || !std::filesystem::exists(plik, e)) return false;
    // In the section, so that no deletion of another workstation is under way meanwhile.
    const bool wSekcji = SekcjaSieciowa::wSekcji(sekcja);
    if (!wSekcji && !SekcjaSieciowa::wejdz(sekcja)) return false;
    struct Wyjscie {
        bool opusc;
        ~Wyjscie()
        {
            if (opusc) SekcjaSieciowa::opusc(sekcja);
        }
    } wyjscie{!wSekcji};
    if (!std::filesystem::exists(plik, e)) return false;
    dokonczZeZnacznika();
    return true;
}

std::filesystem::path FunkcjeKsiegowe::plikPrzerwanegoUsuwania()
{
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.empty()) return {};
    return sciezkaZ(korzen + "UsuwanieDokumentu.jrn");
}

void FunkcjeKsiegowe::ustawPunktKontrolnyUsuwania(std::function<void()> p)
{
    punktKontrolnyUsuwania() = std::move(p);
}

namespace {

// The record number of the document of that year with the identifier; 0, after the message,
// when there is none.
double znajdzWgUID(const std::string& tabela, int rok, const std::string& uid, const std::string& brak)
{
    if (!XQL("FROM " + tabela + " WHERE ROK={1} AND UID={2}", rok, uid)) {
        NIEPOWODZENIE(brak);
        return 0;
    }
    const double rekord = XQLRECNO();
    XQLCLOSE();
    return rekord;
}

// Opens the table of that year in a work area of its own, standing on the record; 0 when it
// cannot be opened.
int otworzNaRekordzie(const std::string& tabela, int rok, double rekord)
{
    const int obszar = OTWORZZBIOR(sciezkaTabeli(tabela, rok).string(), {}, false);
    if (obszar <= 0) {
        NIEPOWODZENIE("Nie można otworzyć zbioru " + tabela + ".");
        return 0;
    }
    XQLDBGOTO(rekord);
    return obszar;
}

} // namespace

void FunkcjeKsiegowe::usunDokumentKsiegowyWgUID(const std::string& tabela, std::optional<int> rokArg,
                                                const std::string& uid, const std::function<void()>& poUsunieciu)
{
    const int wybrany = SELECT();
    PowrotDoObszaru powrot{wybrany};
    const auto nazwa = tabelaKatalogu(tabela);
    if (!nazwa) {
        NIEPOWODZENIE("Nie odnaleziono dokumentu do usunięcia.");
        return;
    }
    const int rok = rokArg.value_or(rokKsiegowy());
    const double rekord = znajdzWgUID(*nazwa, rok, uid, "Nie odnaleziono dokumentu do usunięcia.");
    DBSELECTAREA(wybrany);
    if (rekord == 0) return;
    const int obszar = otworzNaRekordzie(*nazwa, rok, rekord);
    if (obszar == 0) return;
    ObszarRoboczy& o = biezacyObszar();
    bool usuniety = false;
    if (PYTANIE("Czy jesteś pewien, że chcesz usunąć zaznaczony dokument " + ALLTRIM(o.pole("NUMER_DOK").jakoTekst()) +
                " z dnia " + ALLTRIM(DTOC(o.pole("DATA").data())) +
                ". Dane o tym dokumencie zostaną utracone bezpowrotnie?"))
        usuniety = usunDokumentKsiegowy(*nazwa);
    DBSELECTAREA(obszar);
    ZAMKNIJZBIOR();
    DBSELECTAREA(wybrany);
    if (usuniety && poUsunieciu) poUsunieciu();
}

void FunkcjeKsiegowe::edytujDokumentKsiegowyWgUID(const std::string& tabela, std::optional<int> rokArg,
                                                  const std::string& uid, const std::function<void()>& poEdycji)
{
    const int wybrany = SELECT();
    PowrotDoObszaru powrot{wybrany};
    const auto nazwa = tabelaKatalogu(tabela);
    if (!nazwa) {
        NIEPOWODZENIE("Nie odnaleziono dokumentu do edycji.");
        return;
    }
    const int rok = rokArg.value_or(rokKsiegowy());
    const double rekord = znajdzWgUID(*nazwa, rok, uid, "Nie odnaleziono dokumentu do edycji.");
    DBSELECTAREA(wybrany);
    if (rekord == 0) return;
    // The entered documents only by their name written exactly so.
    const bool wpis = tabela == "WPISY";
    if (!PYTANIEZMOZLIWOSCIAZAPAMIETANIA(wpis ? "Czy na pewno chcesz edytować wprowadzony dokument?"
                                              : "Czy na pewno chcesz edytować zaksięgowany dokument?"))
        return;
    const int obszar = otworzNaRekordzie(*nazwa, rok, rekord);
    if (obszar == 0) return;
    const char* klasa = wpis ? "EdycjaWpisu" : "EdycjaZaksiegowanegoDokumentu";
    const std::string tytul = wpis ? "Edycja wprowadzanego dokumentu" : "Edycja zaksięgowanego dokumentu";
    auto& rejestr = RejestrKlas::instancja();
    ObiektPtr okno;
    if (rejestr.istnieje(klasa)) {
        const Wartosc argumenty[] = {Wartosc(tytul), Wartosc(static_cast<double>(obszar)), Wartosc(XQLRECNO())};
        okno = rejestr.utworz(klasa, Argumenty(argumenty, 3));
    } else {
        POWIADOMIENIE("Funkcja \"" + tytul + "\" nie jest jeszcze dostępna w tej wersji programu.");
    }
    if (!okno) {
        DBSELECTAREA(obszar);
        ZAMKNIJZBIOR();
        return;
    }
    okno->wyslij("wylaczPrzyciskiPoruszania", {});
    const Wartosc naKoniec(blokZ([obszar, wybrany, poEdycji](Argumenty) {
        DBSELECTAREA(obszar);
        ZAMKNIJZBIOR();
        DBSELECTAREA(wybrany);
        if (poEdycji) poEdycji();
        return Wartosc();
    }));
    okno->wyslij("naKoniec", Argumenty(&naKoniec, 1));
}

void FunkcjeKsiegowe::wyczyscPytaniaUsuwaniaWieluDokumentowKsiegowych()
{
    for (const char* klucz : {kluczZmienStanDowodu, kluczUsunDokumentKasowy, kluczOznaczDokumentMagazynowy})
        zapomnijOdpowiedz(klucz);
}

} // namespace jx::podstawy
