#include "ZnacznikZmiany.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "NumerNip.h"
#include "ObszarRoboczy.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "Sciezki.h"
#include "SilnikXql.h"
#include "TabelaDbf.h"
#include "TabeleSql.h"
#include "Tekst.h"
#include "Trwalosc.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace jx {

namespace {

// A marker names a document's rows or one save: far below this.
constexpr std::size_t kNajwiekszy = 16u << 20;
// The line before the end line: the number of the body's values.
constexpr const char* kLiczbaWartosci = "wartosci";

std::function<void()>& punkt()
{
    static std::function<void()> p;
    return p;
}

// The tax number of the year's company row ("" when there is none): with the server's company
// number it tells the data of one company from another's.
std::string nipFirmy(int rok)
{
    const int wybrany = SELECT();
    std::string nip;
    std::error_code e;
    if (!XDLISSQLTABLE("FIRMA") && !std::filesystem::exists(sciezkaTabeli("FIRMA", rok), e)) return nip;
    try {
        if (XQL("FROM FIRMA WHERE ROK={1}", rok)) {
            const ObszarRoboczy& o = biezacyObszar();
            if (o.maPole("NIP")) nip = ALLTRIM(o.pole("NIP").jakoTekst());
            XQLCLOSE();
        }
    } catch (const std::exception&) {
        nip.clear();
    }
    DBSELECTAREA(wybrany);
    return nip;
}

bool folderRoku(int rok)
{
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    std::error_code e;
    return !korzen.empty() && std::filesystem::is_directory(sciezkaZ(korzen + std::to_string(rok)), e);
}

constexpr std::uint64_t kPoczatekOdcisku = 1469598103934665603ull;

void dodajDoOdcisku(std::uint64_t& h, const char* bajty, std::size_t ile)
{
    for (std::size_t i = 0; i < ile; ++i) {
        h ^= static_cast<unsigned char>(bajty[i]);
        h *= 1099511628211ull;
    }
}

std::string tekstOdcisku(std::uint64_t h)
{
    char tekst[17];
    std::snprintf(tekst, sizeof tekst, "%016llx", static_cast<unsigned long long>(h));
    return tekst;
}

} // namespace

std::string ZnacznikZmiany::odcisk(const SilnikTabeli& tabela, const char* rekord)
{
    std::uint64_t h = kPoczatekOdcisku;
    for (const PoleTabeli& p : tabela.pola())
        if (p.typ != 'M') dodajDoOdcisku(h, rekord + p.przesuniecie, static_cast<std::size_t>(p.dlugosc));
    return tekstOdcisku(h);
}

namespace {

const PoleTabeli* poleBajtow(const ObszarRoboczy& o, const std::string& nazwa)
{
    const int i = o.pozycjaPola(nazwa);
    return i < 0 ? nullptr : &o.tabela().pola()[static_cast<std::size_t>(i)];
}

// The record's bytes with the fields' bytes put in; nullopt when one does not fit its field.
std::optional<std::vector<char>> rekordZBajtami(const ObszarRoboczy& o, const ZnacznikZmiany::BajtyPol& bajty)
{
    const auto r = o.rekord();
    std::vector<char> w(r.begin(), r.end());
    for (const auto& [nazwa, b] : bajty) {
        const PoleTabeli* p = poleBajtow(o, nazwa);
        if (!p || (p->typ != 'N' && p->typ != 'F') || b.size() != static_cast<std::size_t>(p->dlugosc) ||
            p->przesuniecie + b.size() > w.size())
            return std::nullopt;
        std::copy(b.begin(), b.end(), w.begin() + static_cast<std::ptrdiff_t>(p->przesuniecie));
    }
    return w;
}

} // namespace

std::string ZnacznikZmiany::bajtyPola(const ObszarRoboczy& o, const std::string& nazwa)
{
    const PoleTabeli* p = poleBajtow(o, nazwa);
    const auto r = o.rekord();
    if (!p || p->typ == 'M' || p->przesuniecie + static_cast<std::size_t>(p->dlugosc) > r.size()) return {};
    return std::string(r.data() + p->przesuniecie, static_cast<std::size_t>(p->dlugosc));
}

std::string ZnacznikZmiany::odciskZBajtami(const ObszarRoboczy& o, const BajtyPol& bajty)
{
    const auto r = rekordZBajtami(o, bajty);
    return r ? odciskRekordu(o, *r) : std::string();
}

void ZnacznikZmiany::zapiszBajtyPol(ObszarRoboczy& o, const BajtyPol& bajty)
{
    o.zapisz(); // nothing of the area's own copy is pending over the bytes below
    const auto r = rekordZBajtami(o, bajty);
    if (!r || o.eof() || !o.tabela().maBlokadeRekordu(o.numerRekordu(), &o))
        throw BladWykonania("Nie można przywrócić pól rekordu " + std::to_string(o.numerRekordu()) + " tabeli " +
                            o.alias() + ".");
    // Past the area's copy, which formats a value anew: only the table itself keeps bytes as
    // given. No index key is among the fields, so the index files have nothing to learn.
    const std::uint32_t numer = o.numerRekordu();
    o.tabela().zapiszRekord(numer, r->data());
    o.idzDo(numer);
}

std::string ZnacznikZmiany::odciskWiersza(const ObszarRoboczy& o)
{
    const auto r = o.rekord();
    return odciskRekordu(o, std::vector<char>(r.begin(), r.end()));
}

std::string ZnacznikZmiany::odciskRekordu(const ObszarRoboczy& o, const std::vector<char>& rekord)
{
    std::uint64_t h = kPoczatekOdcisku;
    const auto& pola = o.tabela().pola();
    for (std::size_t i = 0; i < pola.size(); ++i) {
        const PoleTabeli& p = pola[i];
        if (p.typ != 'M') {
            dodajDoOdcisku(h, rekord.data() + p.przesuniecie, static_cast<std::size_t>(p.dlugosc));
            continue;
        }
        const std::string tekst = RTRIM(o.pole(static_cast<int>(i)).jakoTekst());
        // The length first, so that texts of different fields cannot be taken for each other.
        const std::string dlugosc = std::to_string(tekst.size()) + ":";
        dodajDoOdcisku(h, dlugosc.data(), dlugosc.size());
        dodajDoOdcisku(h, tekst.data(), tekst.size());
    }
    return tekstOdcisku(h);
}

std::string ZnacznikZmiany::powodFirmy(std::int64_t firmaZnacznika, const std::string& nipZnacznika,
                                       std::int64_t firma, const std::string& nipFirmy, int rok)
{
    if (firmaZnacznika != firma) return "dotyczy innej firmy";
    if (ALLTRIM(nipZnacznika).empty()) return "nie podaje NIP firmy, więc nie dowodzi, której firmy dotyczy";
    if (!poprawnyNip(nipZnacznika)) return "podaje niepoprawny NIP firmy";
    if (!poprawnyNip(nipFirmy))
        return "nie może zostać sprawdzony: firma nie ma w danych roku " + std::to_string(rok) + " poprawnego NIP";
    return tenSamNip(nipZnacznika, nipFirmy) ? std::string() : "dotyczy innej firmy";
}

std::string ZnacznikZmiany::nipFirmyWFolderze(const std::filesystem::path& folder)
{
    const std::filesystem::path p = plikTabeli(folder / "FIRMA.DBF");
    std::error_code e;
    if (!std::filesystem::is_regular_file(p, e)) return {};
    try {
        const auto tabela = TabelaDbf::otworzDoOdczytu(p);
        const int pole = tabela->pozycjaPola("NIP");
        std::vector<char> rekord(tabela->dlugoscRekordu());
        for (std::uint32_t n = 1; pole >= 0 && n <= tabela->liczbaRekordow(); ++n) {
            tabela->czytajRekord(n, rekord.data());
            // The first live row, as a query of the company row finds it.
            if (rekord[0] != '*') return ALLTRIM(tabela->wartosc(rekord.data(), pole).jakoTekst());
        }
    } catch (const std::exception&) {
    }
    return {};
}

std::optional<std::string> ZnacznikZmiany::Odczyt::pole(const std::string& nazwa) const
{
    for (const auto& [n, w] : pola)
        if (n == nazwa) return w;
    return std::nullopt;
}

ZnacznikZmiany::ZnacznikZmiany(std::string rodzaj) : rodzaj_(std::move(rodzaj)) {}

std::filesystem::path ZnacznikZmiany::plik() const
{
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.empty()) return {};
    return sciezkaZ(korzen + rodzaj_ + ".jrn");
}

bool ZnacznikZmiany::jest() const
{
    const auto p = plik();
    std::error_code e;
    return !p.empty() && std::filesystem::symlink_status(p, e).type() != std::filesystem::file_type::not_found;
}

std::string ZnacznikZmiany::tekst(int rok, const Pola& pola) const
{
    std::string t = "[" + rodzaj_ + "]\nfirma=" + std::to_string(idFirmySql()) + "\nnip=" + naHex(nipFirmy(rok)) +
                    "\nrok=" + std::to_string(rok) + "\n";
    for (const auto& [nazwa, wartosc] : pola)
        t += nazwa + "=" + naHex(wartosc) + "\n";
    // How many values the body holds: a marker that lost a line is not whole, end line or not.
    return t + kLiczbaWartosci + "=" + std::to_string(pola.size()) + "\nkoniec=1\n";
}

bool ZnacznikZmiany::zapisz(int rok, const Pola& pola) const
{
    const auto p = plik();
    return !p.empty() && zapiszPlikCaly(p, tekst(rok, pola));
}

ZnacznikZmiany::Odczyt ZnacznikZmiany::czytaj() const
{
    const auto tresc = czytajPlikCaly(plik(), kNajwiekszy);
    if (!tresc) {
        Odczyt z;
        z.powod = "nie jest plikiem znacznika, który można odczytać";
        return z;
    }
    return zTekstu(*tresc);
}

ZnacznikZmiany::Odczyt ZnacznikZmiany::zTekstu(const std::string& tresc) const
{
    Odczyt z;
    std::istringstream f(tresc);
    std::string linia;
    if (!std::getline(f, linia) || linia != "[" + rodzaj_ + "]") {
        z.powod = "nie jest znacznikiem tej zmiany";
        return z;
    }
    std::optional<std::int64_t> firma, rok, liczba;
    std::optional<std::string> nip;
    bool koniec = false;
    while (std::getline(f, linia)) {
        const auto rowna = linia.find('=');
        if (koniec || rowna == std::string::npos) {
            z.powod = "jest uszkodzony";
            return z;
        }
        const std::string nazwa = linia.substr(0, rowna), wartosc = linia.substr(rowna + 1);
        if (nazwa == "firma") {
            firma = liczbaCalkowita(wartosc);
        } else if (nazwa == "rok") {
            rok = liczbaCalkowita(wartosc);
        } else if (nazwa == kLiczbaWartosci) {
            liczba = liczbaCalkowita(wartosc);
        } else if (nazwa == "koniec") {
            koniec = wartosc == "1";
            if (!koniec) break;
        } else {
            const auto t = zHex(wartosc);
            if (!t) {
                z.powod = "jest uszkodzony";
                return z;
            }
            if (nazwa == "nip")
                nip = *t;
            else
                z.pola.emplace_back(nazwa, *t);
        }
    }
    if (!koniec || !firma || !rok || !nip || !liczba || *liczba != static_cast<std::int64_t>(z.pola.size()) ||
        *rok < 1 || *rok > 9999) {
        z.powod = "nie jest kompletny";
        z.pola.clear();
        return z;
    }
    z.rok = static_cast<int>(*rok);
    if (!folderRoku(z.rok))
        z.powod = "dotyczy roku " + std::to_string(z.rok) + ", którego dane nie istnieją";
    else
        z.powod = powodFirmy(*firma, *nip, idFirmySql(), nipFirmy(z.rok), z.rok);
    if (!z.powod.empty()) {
        // Kept only where the marker may still be this company's (no NIP on one side, or one
        // that is no NIP): never another company's, never that of a year without data.
        if (folderRoku(z.rok) && z.powod != "dotyczy innej firmy") z.niedowiedzione = std::move(z.pola);
        z.pola.clear();
    }
    return z;
}

bool ZnacznikZmiany::usun() const
{
    const auto p = plik();
    return p.empty() || usunZnacznikZmiany(p);
}

std::string ZnacznikZmiany::opisPozostawionego(const std::string& powod) const
{
    return "Plik \"" + plik().string() + "\" " + powod + ". Plik pozostawiono bez zmian.";
}

std::string ZnacznikZmiany::odloz(const std::string& powod) const
{
    namespace fs = std::filesystem;
    const fs::path p = plik();
    // The numbered names first; with all of them taken, names no other run makes (this process
    // and a random number), so that no count of markers set aside keeps one in place.
    std::random_device los;
    for (int n = 1; !p.empty() && n <= 1100; ++n) {
        const std::string numer = n <= 1000 ? std::to_string(n)
                                            : std::to_string(::getpid()) + "-" + std::to_string(los()) + std::to_string(los());
        const fs::path cel = p.parent_path() / (rodzaj_ + ".odlozony-" + numer + ".jrn");
        // Under a name of its own, never over another file; a link or a folder is renamed itself.
        if (przemianujPlikDanych(p, cel, RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        // The folder's names reach the disk: the marker does not come back after a power cut.
        utrwalFolder(p.parent_path());
        return "Plik \"" + p.string() + "\" " + powod + ". Nic na jego podstawie nie zmieniono; plik odłożono jako \"" +
               cel.string() + "\".";
    }
    return opisPozostawionego(powod);
}

void ZnacznikZmiany::ustawPunktKontrolny(std::function<void()> p)
{
    punkt() = std::move(p);
}

void ZnacznikZmiany::punktKontrolny()
{
    if (punkt()) punkt()();
}

} // namespace jx
