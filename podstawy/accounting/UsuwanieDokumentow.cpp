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
#include "OpisBledu.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "PolaczenieSql.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "SekcjaSieciowa.h"
#include "SilnikTabeliSql.h"
#include "SilnikXql.h"
#include "SqlManager.h"
#include "TabeleSql.h"
#include "NumerNip.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

#include <fcntl.h>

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
    return static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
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
        // Asked with nothing held: the row is proved the proof's again under its lock.
        if (RECLOCK()) {
            ObszarRoboczy& o = biezacyObszar();
            const bool tenSam = !o.eof() && !o.usuniety() && o.pole("ROK") == t[0] && o.pole("MIESIAC") == t[1] &&
                                o.pole("NUMER") == t[2];
            if (tenSam) o.ustawPole("STAN", 0);
            RECUNLOCK();
            if (!tenSam)
                NIEPOWODZENIE("Stan zaksięgowania powiązanego dowodu wewnętrznego nie został zmieniony: w czasie "
                              "pytania dowód usunięto lub zmieniono na innym stanowisku.");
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
            if (!FunkcjeKsiegowe::zapytajWUsuwaniu(pytanieKasy, FunkcjeKsiegowe::kluczUsunDokumentKasowy, wiele)) break;
            // Asked with nothing held: under its lock the row must still be this document's
            // cash document (another workstation may have changed or deleted it meanwhile).
            ObszarRoboczy& o = biezacyObszar();
            if (!RECLOCK()) {
                NIEPOWODZENIE("Nie można usunąć rekordu, ponieważ jest on używany przez innego użytkownika.");
                break;
            }
            // Whatever refuses under the lock (a value another program damaged meanwhile) gives it back.
            struct Odblokowanie {
                ObszarRoboczy& o;
                bool zwolniona = false;
                ~Odblokowanie()
                {
                    if (!zwolniona) o.odblokujRekordy();
                }
            } odblokowanie{o};
            // A year stored damaged is no year: the row is not proved the document's, and stays.
            const Wartosc rokWiersza = o.eof() ? Wartosc() : o.pole("ROK");
            const bool tenSam = !o.eof() && !o.usuniety() && o.numerRekordu() == rekord &&
                                rokWiersza.jestLiczba() && !rokWiersza.jestUszkodzona() && rokWiersza.liczba() == rok &&
                                RTRIM(o.pole("NAZWA_SKR").jakoTekst()) == RTRIM(nazwa) &&
                                RTRIM(o.pole("NUMER_DOK").jakoTekst()) == RTRIM(numer) &&
                                o.pole("DATA_DOK").jakoData() == data;
            if (tenSam) USUNREKORD();
            odblokowanie.zwolniona = true;
            RECUNLOCK();
            if (!tenSam)
                NIEPOWODZENIE("Powiązany dokument kasowy nie został usunięty: w czasie pytania zmieniono go lub "
                              "usunięto na innym stanowisku.");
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

// The marker names whose deletion it is (the company on the server and the NIP, else the short
// name, of the year's FIRMA row), the year, the row's table by its name in that year, the row by
// its identity (its record in the year's table file, or its row on the server, which a deletion
// removes and no other row ever takes) and by what it holds (a checksum of its fields but the
// paid amount, which a recompute may change meanwhile), and what each of the document's other
// rows held: the next start finishes only a deletion whose row it can prove gone (its record
// deleted holding what the row held, or its server row no more; the other rows as they were). A
// row that stands in any form (changed, moved to another document) proves nothing. All of it
// costs what the document holds, never a walk of the year.
constexpr const char* wersjaZnacznika = "4";

struct Znacznik {
    long firma = 0;
    std::string nip;
    std::string tabela; // DZIENNIK or WPISY of the year
    KluczRozliczenia k;
    std::string wiersz;               // sumaWiersza of the row deleted
    bool naSerwerze = false;          // `rekord` a server row's number, else a record of the year's file
    std::uint64_t rekord = 0;         // the row's identity
    std::vector<std::string> inne;    // "TABELA:suma" of each other row of the document then, sorted
    std::vector<std::string> zaplaty; // UsuwanieZaplat::opis
};

bool tabelaDokumentow(const std::string& tabela)
{
    return tabela == "DZIENNIK" || tabela == "WPISY";
}

// The company of the year's data: the valid NIP of its FIRMA row in its normal form; "" without
// one, and then nothing proves which company a marker came from.
std::string firmaRoku(int rok)
{
    std::error_code e;
    if (!XDLISSQLTABLE("FIRMA") && !std::filesystem::exists(sciezkaTabeli("FIRMA", rok), e)) return "";
    std::string nip;
    try {
        if (!XQL("FROM FIRMA WHERE ROK={1}", rok)) return "";
        nip = biezacyObszar().pole("NIP").jakoTekst();
        XQLCLOSE();
    } catch (const std::exception&) {
        return ""; // unreadable: no company to compare with
    }
    return poprawnyNip(nip) ? nipNormalny(nip) : std::string();
}

// The row's fields but WARTOSC_Z, each as the same text whatever reads it, hashed.
std::string sumaWiersza(const ObszarRoboczy& o)
{
    QCryptographicHash suma(QCryptographicHash::Sha256);
    const std::vector<PoleTabeli>& pola = o.tabela().pola();
    for (std::size_t i = 0; i < pola.size(); ++i) {
        const PoleTabeli& p = pola[i];
        const std::string nazwa = wielkieLitery(p.nazwa);
        if (nazwa == "WARTOSC_Z") continue;
        const Wartosc w = o.pole(static_cast<int>(i));
        std::string t;
        if (w.jestData()) {
            t = std::to_string(w.data().numerDnia());
        } else if (w.jestLiczba()) {
            char b[64];
            std::snprintf(b, sizeof b, "%.*f", std::clamp(p.dziesietne, 0, 6), w.liczba());
            t = b;
        } else if (w.jestLogiczna()) {
            t = w.logiczna() ? "T" : "F";
        } else {
            t = RTRIM(w.jakoTekst());
        }
        const std::string linia = wielkieLitery(p.nazwa) + "=" + t + "\n";
        suma.addData(QByteArrayView(linia.data(), static_cast<qsizetype>(linia.size())));
    }
    return suma.result().toHex().toStdString();
}

bool jestTabelaRoku(const std::string& tabela, int rok)
{
    std::error_code e;
    return XDLISSQLTABLE(tabela) || std::filesystem::exists(sciezkaTabeli(tabela, rok), e);
}

// "TABELA:suma" of each row of the document in the year's DZIENNIK and WPISY (a year without
// such a table has none there), sorted.
std::vector<std::string> wierszeDokumentu(const KluczRozliczenia& k)
{
    std::vector<std::string> w;
    for (const std::string tabela : {"DZIENNIK", "WPISY"}) {
        if (!jestTabelaRoku(tabela, k.rok)) continue;
        if (!XQL("FROM " + tabela + " WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4}", k.rok,
                 k.nazwaSkr, k.numerDok, k.data))
            continue;
        while (XQLNEXT())
            w.push_back(tabela + ":" + sumaWiersza(biezacyObszar()));
        XQLCLOSE();
    }
    std::sort(w.begin(), w.end());
    return w;
}

// The identity of the current row of the area: its server row's number where the table is kept
// on the server, else its record number in the file; nothing when it has none.
std::optional<std::pair<bool, std::uint64_t>> tozsamoscWiersza(ObszarRoboczy& o)
{
    if (auto* sql = dynamic_cast<SilnikTabeliSql*>(&o.tabela())) {
        const std::int64_t wiersz = sql->wiersz(o.numerRekordu());
        if (wiersz <= 0) return std::nullopt;
        return std::pair{true, static_cast<std::uint64_t>(wiersz)};
    }
    if (o.numerRekordu() == 0) return std::nullopt;
    return std::pair{false, static_cast<std::uint64_t>(o.numerRekordu())};
}

// What became of the row the marker names, by its identity.
enum class LosWiersza {
    Stoi,       // it stands as it was
    Zmieniony,  // it stands, holding something else (changed, moved to another document)
    Usuniety,   // deleted: its record deleted holding what the row held, or its server row no more
    Nieustalony // the record is past the table's end, or deleted holding something else (the table
                // packed since, or the identity not this row's), or the table kept elsewhere now
};

LosWiersza losWiersza(const Znacznik& z)
{
    const bool serwer = XDLISSQLTABLE(z.tabela);
    if (serwer != z.naSerwerze) return LosWiersza::Nieustalony;
    // (opened first: on the server it connects)
    const int obszar = PULAZBIOROW().otworz(sciezkaTabeli(z.tabela, z.k.rok));
    if (obszar <= 0) return LosWiersza::Nieustalony;
    struct Zamknij {
        int obszar;
        ~Zamknij() { PULAZBIOROW().zamknij(obszar); }
    } zamknij{obszar};
    if (serwer) {
        // Whatever year or document it stands in now: a row that stands anywhere proves nothing.
        const WynikSql w = PolaczenieSql::biezace().wykonaj(
            "SELECT 1 FROM " + identyfikatorSql(z.tabela) + " WHERE jx_recno = $1", {std::to_string(z.rekord)});
        if (w.wiersze() == 0) return LosWiersza::Usuniety;
    }
    ObszarRoboczy& o = *PULAZBIOROW().obszar(obszar);
    std::uint32_t rekord = 0;
    if (serwer) {
        auto* sql = dynamic_cast<SilnikTabeliSql*>(&o.tabela());
        rekord = sql ? sql->numerWiersza(static_cast<std::int64_t>(z.rekord)) : 0;
        // a row of another year or company now: it stands elsewhere
        if (rekord == 0) return LosWiersza::Zmieniony;
    } else {
        if (z.rekord > std::numeric_limits<std::uint32_t>::max()) return LosWiersza::Nieustalony;
        rekord = static_cast<std::uint32_t>(z.rekord);
    }
    o.idzDo(rekord);
    if (o.eof() || o.numerRekordu() != rekord) return LosWiersza::Nieustalony;
    const bool taSama = sumaWiersza(o) == z.wiersz;
    if (!o.usuniety()) return taSama ? LosWiersza::Stoi : LosWiersza::Zmieniony;
    return taSama && !serwer ? LosWiersza::Usuniety : LosWiersza::Nieustalony;
}

// False when it could not be written whole (whatever marker stood there stays as it was).
bool zapiszZnacznik(const Znacznik& z)
{
    const auto plik = FunkcjeKsiegowe::plikPrzerwanegoUsuwania();
    if (plik.empty()) return true;
    std::string t = "[UsuwanieDokumentu]\nwersja=" + std::string(wersjaZnacznika) +
                    "\nfirma=" + std::to_string(z.firma) + "\nnip=" + naHex(z.nip) +
                    "\nrok=" + std::to_string(z.k.rok) + "\ntabela=" + naHex(z.tabela) +
                    "\nnazwa=" + naHex(z.k.nazwaSkr) + "\nnumer=" + naHex(z.k.numerDok) +
                    "\ndata=" + std::to_string(z.k.data.numerDnia()) + "\nwiersz=" + z.wiersz +
                    "\nmiejsce=" + (z.naSerwerze ? "serwer" : "plik") + "\nrekord=" + std::to_string(z.rekord) +
                    "\ninne=" + std::to_string(z.inne.size()) + "\n";
    for (const std::string& l : z.inne)
        t += "inny=" + l + "\n";
    for (const std::string& l : z.zaplaty)
        t += "zaplata=" + l + "\n";
    t += "koniec=1\n";
    return zapiszPlikCaly(plik, t);
}

// A marker names one document and a line per payment change: far below this.
constexpr std::size_t najwiekszyZnacznik = 64u << 20;

// What the file says: a marker of this version read whole, or the document a marker of an
// earlier version names (its row's table file and record number, or its count of the other
// rows, prove nothing), or neither when a line is wrong, unknown or given twice.
struct OdczytZnacznika {
    std::optional<Znacznik> z;
    std::optional<KluczRozliczenia> starszy;
};

OdczytZnacznika czytajZnacznik()
{
    const auto tresc = czytajPlikCaly(FunkcjeKsiegowe::plikPrzerwanegoUsuwania(), najwiekszyZnacznik);
    if (!tresc) return {};
    std::istringstream f(*tresc);
    Znacznik z;
    std::set<std::string> pola;
    std::string wersja;
    std::uint32_t inne = 0;
    bool naglowek = false;
    const auto suma = [](const std::string& t) {
        return t.size() == 64 &&
               std::all_of(t.begin(), t.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    };
    for (std::string linia; std::getline(f, linia);) {
        const auto rowna = linia.find('=');
        if (rowna == std::string::npos) {
            if (linia != "[UsuwanieDokumentu]" || naglowek || !pola.empty()) return {};
            naglowek = true;
            continue;
        }
        const std::string klucz = linia.substr(0, rowna), wartosc = linia.substr(rowna + 1);
        if (klucz != "zaplata" && klucz != "inny" && !pola.insert(klucz).second) return {};
        const auto liczba = [&](std::int64_t najwiecej) -> std::optional<std::int64_t> {
            const auto n = liczbaCalkowita(wartosc);
            if (!n || *n < 0 || *n > najwiecej) return std::nullopt;
            return n;
        };
        if (klucz == "nip" || klucz == "tabela" || klucz == "nazwa" || klucz == "numer") {
            const auto t = zHex(wartosc);
            if (!t) return {};
            (klucz == "nip"      ? z.nip
             : klucz == "tabela" ? z.tabela
             : klucz == "nazwa"  ? z.k.nazwaSkr
                                 : z.k.numerDok) = *t;
        } else if (klucz == "firma" || klucz == "rok" || klucz == "data" || klucz == "inne" || klucz == "rekord" ||
                   klucz == "ile") {
            // A year and a day's number are ints, a count 32 bits unsigned, a server row's number 63 bits.
            const bool licznik = klucz == "inne" || klucz == "ile";
            const auto n = liczba(klucz == "rekord" ? std::numeric_limits<std::int64_t>::max()
                                  : licznik         ? std::numeric_limits<std::uint32_t>::max()
                                                    : std::numeric_limits<std::int32_t>::max());
            if (!n) return {};
            if (klucz == "firma") z.firma = static_cast<long>(*n);
            if (klucz == "rok") z.k.rok = static_cast<int>(*n);
            if (klucz == "data") z.k.data = Data::zNumeruDnia(static_cast<std::int32_t>(*n));
            if (klucz == "inne") inne = static_cast<std::uint32_t>(*n);
            if (klucz == "rekord") z.rekord = static_cast<std::uint64_t>(*n);
        } else if (klucz == "miejsce") {
            if (wartosc != "serwer" && wartosc != "plik") return {};
            z.naSerwerze = wartosc == "serwer";
        } else if (klucz == "wiersz" || klucz == "tresc") {
            if (!suma(wartosc)) return {};
            if (klucz == "wiersz") z.wiersz = wartosc;
        } else if (klucz == "inny") {
            const auto dwukropek = wartosc.find(':');
            if (dwukropek == std::string::npos || !tabelaDokumentow(wartosc.substr(0, dwukropek)) ||
                !suma(wartosc.substr(dwukropek + 1)))
                return {};
            z.inne.push_back(wartosc);
        } else if (klucz == "zaplata") {
            z.zaplaty.push_back(wartosc);
        } else if (klucz == "koniec") {
            if (wartosc != "1") return {};
        } else if (klucz == "wersja") {
            wersja = wartosc;
        } else {
            return {};
        }
    }
    const auto ma = [&](std::initializer_list<const char*> klucze) {
        return std::all_of(klucze.begin(), klucze.end(), [&](const char* k) { return pola.count(k) > 0; });
    };
    if (!ma({"rok", "tabela", "nazwa", "numer", "data", "koniec"})) return {};
    if (!pola.count("wersja")) {
        // The earliest version's marker: a table file and a record number, nothing of this one.
        if (!ma({"rekord"}) || ma({"firma"}) || ma({"nip"}) || ma({"wiersz"}) || ma({"inne"})) return {};
        return {std::nullopt, z.k};
    }
    if (wersja == "2") {
        // It counted the document's other rows only: a changed row or a twin fooled it.
        if (!ma({"firma", "nip", "wiersz", "inne"}) || ma({"tresc"}) || ma({"ile"}) || ma({"rekord"}) ||
            !z.inne.empty())
            return {};
        return {std::nullopt, z.k};
    }
    if (wersja == "3") {
        // It proved the row gone by the rows of its content: a row moved and changed fooled it.
        if (!ma({"firma", "nip", "wiersz", "tresc", "ile", "inne"}) || ma({"rekord"}) || ma({"miejsce"}) ||
            z.inne.size() != inne)
            return {};
        return {std::nullopt, z.k};
    }
    if (wersja != wersjaZnacznika || !ma({"firma", "nip", "wiersz", "miejsce", "rekord", "inne"}) || ma({"tresc"}) ||
        ma({"ile"}))
        return {};
    if (z.rekord == 0 || z.inne.size() != inne) return {};
    std::sort(z.inne.begin(), z.inne.end());
    return {z, std::nullopt};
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

// What the finishing of a marker has to tell, told only once the section is left: nobody else
// waits for the section while the user reads it.
struct DoPowiedzenia {
    std::vector<std::pair<bool, std::string>> teksty; // (a failure, the text)
    void blad(std::string t) { teksty.emplace_back(true, std::move(t)); }
    void informacja(std::string t) { teksty.emplace_back(false, std::move(t)); }
    void powiedz()
    {
        const auto t = std::move(teksty);
        teksty.clear();
        for (const auto& [blad, tekst] : t)
            blad ? NIEPOWODZENIE(tekst) : POWIADOMIENIE(tekst);
    }
};

// A marker that proves nothing is set aside beside itself under a name of its own (never over
// another file), so that it is kept for the user and holds up no later deletion, and the user
// is told which document and why; nothing is deleted. Where it cannot be moved it stays.
void odlozZnacznik(const std::string& poczatekKomunikatu, DoPowiedzenia& powiedz,
                   const std::string& przerwane = "Nie usunięto żadnej zapłaty")
{
    const std::filesystem::path plik = FunkcjeKsiegowe::plikPrzerwanegoUsuwania();
    std::filesystem::path cel;
    std::string blad;
    for (int n = 1; cel.empty() && blad.empty(); ++n) {
        const std::filesystem::path p =
            plik.parent_path() / (plik.stem().string() + ".odlozony-" + std::to_string(n) + plik.extension().string());
        // Through the door to files of the data root: never through a link on the way.
        const std::string powod = zmienNazwePlikuDanychBezZastepowania(plik, p);
        if (powod.empty())
            cel = p;
        else if (errno != EEXIST || n >= 1000)
            blad = errno == EEXIST ? "zbyt wiele odłożonych znaczników" : powod;
    }
    if (!cel.empty()) utrwalFolder(plik.parent_path()); // set aside for good: it holds up nothing after a power cut
    const std::string poczatek = poczatekKomunikatu + ". " + przerwane + "; ";
    if (!cel.empty())
        powiedz.blad(poczatek + "znacznik przeniesiono do pliku \"" + cel.string() +
                      "\". Sprawdź dokument i jego zapłaty.");
    else
        powiedz.blad(poczatek + "znacznika nie można przenieść (" + blad + "), pozostawiono go w pliku \"" +
                      plik.string() + "\". Sprawdź dokument i jego zapłaty, a potem usuń ten plik.");
}

// What the run cut short did to the payments the marker lists, as they stand now (read only):
// this finishing changes none of them.
std::string coZrobionoPrzedPrzerwaniem(const KluczRozliczenia& k, const std::vector<std::string>& zaplaty)
{
    if (zaplaty.empty()) return "Nie usunięto żadnej zapłaty";
    const std::string ile = std::to_string(zaplaty.size());
    std::optional<int> zrobione;
    try {
        zrobione = UsuwanieZaplat::zrobione(k, zaplaty);
    } catch (const std::exception&) {
    }
    if (!zrobione)
        return "Teraz nie zmieniono żadnej zapłaty; nie można odczytać, które z zapłat dokumentu (" + ile +
               ") przerwane usuwanie zdążyło usunąć lub zmienić";
    if (*zrobione == 0) return "Nie usunięto żadnej zapłaty (przerwane usuwanie nie zmieniło żadnej z " + ile + ")";
    return "Przerwane usuwanie zdążyło usunąć lub zmienić " + std::to_string(*zrobione) + " z " + ile +
           " zapłat dokumentu; teraz nie zmieniono żadnej";
}

void odlozZnacznik(const KluczRozliczenia& k, const std::string& powod, DoPowiedzenia& powiedz,
                   const std::vector<std::string>& zaplaty = {})
{
    odlozZnacznik("Nie dokończono przerwanego usuwania dokumentu " + nazwaDokumentu(k) + " z dnia " +
                      ALLTRIM(DTOC(k.data)) + " roku " + std::to_string(k.rok) + ": " + powod,
                  powiedz, coZrobionoPrzedPrzerwaniem(k, zaplaty));
}

// Why the marker does not prove its row gone; nullopt when it does, "" when its row stands
// (then nothing was changed: the payments change only after the row has gone).
std::optional<std::string> czegoNieDowodzi(const Znacznik& z)
{
    if (!tabelaDokumentow(z.tabela))
        return "znacznik wskazuje tabelę \"" + z.tabela + "\", która nie przechowuje dokumentów księgowych";
    std::error_code e;
    if (!XDLISSQLTABLE(z.tabela) && !std::filesystem::exists(sciezkaTabeli(z.tabela, z.k.rok), e))
        return "w roku " + std::to_string(z.k.rok) + " nie ma tabeli " + z.tabela;
    if (z.firma != idFirmySql()) return "znacznik dotyczy innej firmy";
    const std::string nip = firmaRoku(z.k.rok);
    if (!poprawnyNip(z.nip) || !poprawnyNip(nip))
        return "nie można sprawdzić, której firmy dotyczy znacznik: firma roku " + std::to_string(z.k.rok) +
               " lub znacznik nie ma poprawnego numeru NIP";
    if (!tenSamNip(z.nip, nip)) return "znacznik dotyczy innej firmy";
    const LosWiersza los = losWiersza(z);
    const std::vector<std::string> teraz = wierszeDokumentu(z.k);
    std::vector<std::string> wtedy = z.inne;
    wtedy.insert(std::upper_bound(wtedy.begin(), wtedy.end(), z.tabela + ":" + z.wiersz), z.tabela + ":" + z.wiersz);
    // every row as it was: the kill came before the row went
    if (los == LosWiersza::Stoi && teraz == wtedy) return "";
    // The row stands in some form: it was never deleted, so neither were any of the payments.
    if (los == LosWiersza::Stoi || los == LosWiersza::Zmieniony)
        return "usuwany wiersz nadal jest w tabeli " + z.tabela + " roku " + std::to_string(z.k.rok) +
               (los == LosWiersza::Stoi ? ", choć inne wiersze dokumentu zmieniono"
                                        : ", zmieniony lub przeniesiony do innego dokumentu") +
               ", więc nie został usunięty";
    if (los == LosWiersza::Nieustalony)
        return "nie można ustalić, czy usuwany wiersz zniknął z tabeli " + z.tabela + " roku " +
               std::to_string(z.k.rok) + " (jego rekord nie zawiera już tego wiersza)";
    // Finished only where the other rows stand as they were (or none of the document is left).
    if (!teraz.empty() && teraz != z.inne)
        return "wiersze dokumentu w tabelach DZIENNIK i WPISY roku " + std::to_string(z.k.rok) +
               " są inne niż w chwili usuwania (jest ich " + std::to_string(teraz.size()) +
               ", poza usuwanym było ich " + std::to_string(z.inne.size()) +
               "; któryś zmieniono, dodano lub usunięto), więc nie można ustalić, że usuwanie dotyczy tych zapłat";
    return std::nullopt;
}

// Inside the section: finishes the deletion the marker names, where it can be proved; what the
// user is to be told is left in `powiedz`.
void dokonczZeZnacznika(DoPowiedzenia& powiedz)
{
    const OdczytZnacznika odczyt = czytajZnacznik();
    const int wybrany = SELECT();
    PowrotDoObszaru powrot{wybrany};
    if (odczyt.starszy) {
        odlozZnacznik(*odczyt.starszy, "znacznik zapisała poprzednia wersja programu i nie wynika z niego, czy wiersz "
                                       "dokumentu został usunięty",
                      powiedz);
        return;
    }
    if (!odczyt.z) {
        // Nothing can be proved from it; kept aside, it holds up no later deletion.
        odlozZnacznik("Nie można odczytać znacznika przerwanego usuwania dokumentu (plik \"" +
                      FunkcjeKsiegowe::plikPrzerwanegoUsuwania().string() +
                      "\"), więc nie wiadomo, którego dokumentu dotyczy ani czy jego wiersz został usunięty",
                      powiedz);
        return;
    }
    const Znacznik& z = *odczyt.z;
    const std::optional<std::string> powod = czegoNieDowodzi(z);
    DBSELECTAREA(wybrany);
    if (powod && powod->empty()) {
        usunZnacznik();
        return;
    }
    if (powod) {
        odlozZnacznik(z.k, *powod, powiedz, z.zaplaty);
        return;
    }
    const UsuwanieZaplat::Dokonczenie w = UsuwanieZaplat::dokoncz(z.k, z.zaplaty, punktUsuwania);
    if (w.zajete) {
        powiedz.blad("Nie udało się dokończyć przerwanego usuwania dokumentu " + nazwaDokumentu(z.k) +
                     ": jego zapłaty są używane przez innego użytkownika. Usuwanie zostanie dokończone przy "
                      "następnym uruchomieniu programu.");
        return;
    }
    // Not one payment it lists is the document's as it was planned: the marker fits nothing here.
    if (w.zmienione == 0 && w.pominiete > 0) {
        odlozZnacznik(z.k, "żadna z zapłat, które wymienia znacznik, nie jest zapłatą tego dokumentu w kwocie z "
                           "chwili usuwania",
                      powiedz);
        return;
    }
    // Another workstation's all-years run counts the document's payments as they now stand;
    // waiting here for it to end would hold the section (and the start-up) all that time.
    if (FunkcjeRozliczenia::aktualizacjaZaplatNaInnymStanowisku())
        powiedz.informacja("Trwa aktualizowanie wartości zapłaconych dokumentów na innym stanowisku. Wartość zapłacona "
                      "dokumentu " +
                      nazwaDokumentu(z.k) + " zostanie uwzględniona w tym aktualizowaniu.");
    else
        FunkcjeRozliczenia::aktualizujZaplacono(z.k.nazwaSkr, z.k.numerDok, z.k.data, z.k.rok);
    punktUsuwania();
    usunZnacznik();
    std::error_code e;
    if (std::filesystem::exists(std::filesystem::symlink_status(FunkcjeKsiegowe::plikPrzerwanegoUsuwania(), e)))
        powiedz.blad("Nie można usunąć znacznika przerwanego usuwania dokumentu " + nazwaDokumentu(z.k) + " (plik \"" +
                      FunkcjeKsiegowe::plikPrzerwanegoUsuwania().string() +
                      "\"), choć usuwanie dokończono. Usuń ten plik.");
    if (w.pominiete > 0)
        powiedz.blad("Dokończono przerwane usuwanie dokumentu " + nazwaDokumentu(z.k) +
                      ", ale zapłat zmienionych po przerwaniu (" + std::to_string(w.pominiete) +
                      ") nie usunięto. Sprawdź zapłaty dokumentu.");
    else if (w.zmienione > 0)
        powiedz.informacja("Dokończono przerwane usuwanie dokumentu " + nazwaDokumentu(z.k) +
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
        bool wSekcji = true;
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
                if (wSekcji) SekcjaSieciowa::opusc(sekcja);
            } catch (...) {
            }
        }
    } poBledzie{std::uncaught_exceptions(), wybrany};
    // A deletion cut short before is finished first.
    std::error_code e;
    if (!plikPrzerwanegoUsuwania().empty() && std::filesystem::exists(plikPrzerwanegoUsuwania(), e)) {
        DoPowiedzenia powiedz;
        try {
            dokonczZeZnacznika(powiedz);
        } catch (const std::exception& blad) {
            powiedz.blad("Nie udało się dokończyć przerwanego usuwania dokumentu.\r\n\r\n" + trescBledu(blad));
        }
        // Told outside the section; the row is looked at again only once it is entered anew.
        if (!powiedz.teksty.empty()) {
            SekcjaSieciowa::opusc(sekcja);
            powiedz.powiedz();
            if (!SekcjaSieciowa::wejdz(sekcja, true)) return false;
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
    // A row held elsewhere is waited for as a recompute waits for it (another program's recompute
    // holds it for moments); when the wait runs out, the user is told who holds it.
    const bool mialBlokade = obszar->maBlokadeRekordu();
    if (!mialBlokade) {
        const int rokRekordu = obszar->maPole("ROK") ? static_cast<int>(obszar->pole("ROK").liczbaLubZero()) : 0;
        const KluczRozliczenia dokument{obszar->pole("NAZWA_SKR").jakoTekst(), obszar->pole("NUMER_DOK").jakoTekst(),
                                        obszar->pole("DATA").data(), rokRekordu != 0 ? rokRekordu : rokKsiegowy()};
        if (const auto kto = FunkcjeRozliczenia::zablokujWierszDokumentu(dokument)) {
            SekcjaSieciowa::opusc(sekcja);
            const std::string numer = ALLTRIM(dokument.numerDok);
            using Trzymajacy = FunkcjeRozliczenia::TrzymajacyWiersz;
            NIEPOWODZENIE(*kto == Trzymajacy::Przeliczenie
                              ? "Dokument " + numer +
                                    " nie został usunięty: w tej chwili jego wartość zapłaconą aktualizuje program na "
                                    "innym stanowisku. Spróbuj ponownie za chwilę."
                          : *kto == Trzymajacy::AktualizacjaWszystkich
                              ? "Dokument " + numer +
                                    " nie został usunięty: trwa aktualizowanie wartości zapłaconych dokumentów na "
                                    "innym stanowisku. Spróbuj ponownie po jego zakończeniu."
                              : "Dokument " + numer +
                                    " jest używany przez innego użytkownika. Dokument nie został "
                                    "usunięty.");
            return false;
        }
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
    const int rokWiersza = obszar->maPole("ROK") ? static_cast<int>(obszar->pole("ROK").liczbaLubZero()) : 0;
    const int rok = rokWiersza != 0 ? rokWiersza : rokKsiegowy();
    const std::string nazwa = obszar->pole("NAZWA_SKR").jakoTekst();
    const std::string numer = obszar->pole("NUMER_DOK").jakoTekst();
    const Data data = obszar->pole("DATA").data();
    const bool storno = obszar->maPole("STORNO") && obszar->pole("STORNO").jakoLogiczna();
    const bool zNumerem = !ALLTRIM(numer).empty();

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
    const bool zeZnacznikiem =
        !planZaplat.empty() && !(wierszNaSerwerze && zaplatyNaSerwerze) && !plikPrzerwanegoUsuwania().empty();
    if (zeZnacznikiem) {
        // One not finished yet (its payments held, its file unreadable) is never written over.
        if (std::filesystem::exists(plikPrzerwanegoUsuwania(), e)) {
            zaplaty.reset();
            DBSELECTAREA(wybrany);
            if (!mialBlokade) RECUNLOCK();
            SekcjaSieciowa::opusc(sekcja);
            NIEPOWODZENIE(
                "Dokument " + ALLTRIM(numer) +
                " nie został usunięty: nie dokończono jeszcze przerwanego usuwania innego dokumentu (plik \"" +
                plikPrzerwanegoUsuwania().string() + "\"). Spróbuj ponownie później.");
            return false;
        }
        // The row as the next start will look for it: in its table of its year, by the
        // document's key and what it holds. One that cannot be found so could never be proved
        // gone, and the document stays whole.
        const auto tozsamosc = tozsamoscWiersza(*obszar);
        Znacznik znacznik{idFirmySql(),
                          firmaRoku(rok),
                          UPPER(obszar->tabela().sciezka().stem().string()),
                          {nazwa, numer, data, rok},
                          sumaWiersza(*obszar),
                          tozsamosc && tozsamosc->first,
                          tozsamosc ? tozsamosc->second : 0,
                          {},
                          planZaplat};
        std::error_code r;
        const bool wTabeliRoku =
            tozsamosc && tozsamosc->first == wierszNaSerwerze && tabelaDokumentow(znacznik.tabela) &&
            (wierszNaSerwerze ||
             std::filesystem::equivalent(obszar->tabela().sciezka(), sciezkaTabeli(znacznik.tabela, rok), r));
        std::vector<std::string> wiersze = wTabeliRoku ? wierszeDokumentu(znacznik.k) : std::vector<std::string>{};
        const auto usuwany = std::find(wiersze.begin(), wiersze.end(), znacznik.tabela + ":" + znacznik.wiersz);
        if (usuwany == wiersze.end()) {
            zaplaty.reset();
            DBSELECTAREA(wybrany);
            if (!mialBlokade) RECUNLOCK();
            SekcjaSieciowa::opusc(sekcja);
            NIEPOWODZENIE("Dokument " + ALLTRIM(numer) + " nie został usunięty: jego wiersza nie można odnaleźć w " +
                          "tabeli DZIENNIK ani WPISY roku " + std::to_string(rok) +
                          " po kontrahencie, numerze i dacie, więc przerwanego usuwania nie dałoby się dokończyć.");
            return false;
        }
        wiersze.erase(usuwany);
        znacznik.inne = std::move(wiersze);
        DBSELECTAREA(wybrany);
        obszar = PULAZBIOROW().obszar(wybrany);
        if (!zapiszZnacznik(znacznik)) {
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
    }
    // The deletion is whole here: committed and its marker gone before the row and the section
    // are let go (another workstation would otherwise finish this marker or write its own in its
    // place), and all of it before anything is asked or told, so that no other workstation's
    // deletion waits while this user reads.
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
    poBledzie.wiersz = false;
    SekcjaSieciowa::opusc(sekcja);
    poBledzie.wSekcji = false;
    if (!zaplatyUsuniete)
        NIEPOWODZENIE("Nie udało się usunąć wszystkich zapłat dokumentu " + ALLTRIM(numer) +
                      ". Usuwanie zostanie dokończone przy następnym uruchomieniu programu.");
    // What hangs on the document by its number, each asked about and proved again after the
    // answer: the internal proof, the cash documents, the warehouse documents.
    if (!storno && zNumerem) {
        zmienStanDowodu(numer, wiele);
        DBSELECTAREA(wybrany);
        if (numer.find('\0') == std::string::npos) usunDokumentyKasowe(rok, nazwa, numer, data, wiele);
        DBSELECTAREA(wybrany);
        punktUsuwania();
        if (magazyn) {
            std::vector<DokumentMagazynowy> dokumenty;
            for (const auto& [t, r] : FunkcjeMagazynu::wyszukajDokumentMagazynowy(numer))
                dokumenty.push_back({t, r, std::string()});
            DBSELECTAREA(wybrany);
            if (!dokumenty.empty()) potwierdzZmianeStanuZaksiegowaniaDokumentuMagazynowego(dokumenty, wiele);
            DBSELECTAREA(wybrany);
        }
    }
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
    DoPowiedzenia powiedz;
    dokonczZeZnacznika(powiedz);
    // told once the section is left
    if (!wSekcji) {
        wyjscie.opusc = false;
        SekcjaSieciowa::opusc(sekcja);
    }
    powiedz.powiedz();
    return true;
}

namespace {

// Before DZIENNIK, WPISY or ZAPLATK moves between its files and the server (or is written into
// its files from the server): a killed deletion's marker names its row and payments by their
// place where the table is now (a server row's number, a file's record), which the move gives
// anew. It is settled first, where the tables still are, in the section without waiting (told
// once the section is left). While another workstation deletes a document (its marker its own),
// a move is refused with the marker named; a write into the files goes on, as it keeps every
// server row's number.
std::string przedPrzeniesieniemTabeliUsuwania(const std::string& tabela)
{
    if (tabela != "DZIENNIK" && tabela != "WPISY" && tabela != "ZAPLATK") return {};
    const std::filesystem::path plik = FunkcjeKsiegowe::plikPrzerwanegoUsuwania();
    std::error_code e;
    if (plik.empty() || !std::filesystem::exists(std::filesystem::symlink_status(plik, e))) return {};
    const bool zapisDoPlikow = XDLISSQLTABLE(tabela);
    DoPowiedzenia powiedz;
    {
        const WSekcjiSieciowej wSekcji(sekcja, std::chrono::milliseconds(0));
        if (!wSekcji.weszla()) {
            if (zapisDoPlikow) return {};
            return "czeka przerwane usuwanie dokumentu zapisane w pliku \"" + plik.string() + "\". " +
                   (wSekcji.powod().empty()
                        ? "Usuwanie dokumentu trwa na innym stanowisku; spróbuj ponownie, gdy się zakończy."
                        : "Nie można rozpocząć operacji \"" + sekcja + "\": " + wSekcji.powod() + ".");
        }
        if (!std::filesystem::exists(std::filesystem::symlink_status(plik, e))) return {}; // finished meanwhile
        const int wybrany = SELECT();
        PowrotDoObszaru powrot{wybrany};
        try {
            dokonczZeZnacznika(powiedz);
        } catch (const std::exception& blad) {
            powiedz.blad("Nie udało się dokończyć przerwanego usuwania dokumentu.\r\n\r\n" + trescBledu(blad));
        }
    }
    powiedz.powiedz();
    // A marker that stays (its payments held, its file not to be moved) waits for its table.
    if (std::filesystem::exists(std::filesystem::symlink_status(plik, e)) && !zapisDoPlikow)
        return "czeka przerwane usuwanie dokumentu zapisane w pliku \"" + plik.string() +
               "\". Uruchom program ponownie, aby je dokończyć.";
    return {};
}

} // namespace

void FunkcjeKsiegowe::zarejestrujWarunekPrzeniesienia()
{
    ustawWarunekPrzeniesieniaTabeli("usuwanie dokumentu", przedPrzeniesieniemTabeliUsuwania);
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
