#include "FirmaWKopii.h"

#include "KodowanieZnakow.h"
#include "Pliki.h"
#include "Sciezki.h"
#include "NumerNip.h"
#include "Tekst.h"
#include "Zip.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace jx {

namespace {

constexpr const char* TABELA = "FIRMA.DBF";
// A company table of one row is a few kilobytes; anything far larger is not one.
constexpr std::size_t NAJWIEKSZA_TABELA = 4 << 20;

std::uint32_t liczba(std::string_view b, std::size_t od, std::size_t bajty)
{
    std::uint32_t w = 0;
    for (std::size_t i = 0; i < bajty; ++i)
        w |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[od + i])) << (8 * i);
    return w;
}

// A year folder's name: one to four digits; its year, or -1.
int rokFolderu(const std::string& n)
{
    if (n.empty() || n.size() > 4 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoi(n);
}

std::string cyfry(const std::string& t)
{
    std::string w;
    std::copy_if(t.begin(), t.end(), std::back_inserter(w), [](char c) { return c >= '0' && c <= '9'; });
    return w;
}

std::string czytajFirmeWKopii(const fs::path& p)
{
    std::error_code ec;
    const auto rozmiar = fs::file_size(p, ec);
    if (ec || rozmiar > NAJWIEKSZA_TABELA) return {};
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The company table of a folder: the file the program opens (its exact name, else the name in
// another case).
fs::path tabelaFolderu(const fs::path& folder)
{
    std::error_code ec;
    const fs::path t = plikTabeli(folder / TABELA);
    return fs::is_regular_file(fs::symlink_status(t, ec)) ? t : fs::path();
}

} // namespace

namespace {

// The dBASE header's own lengths hold together: the bytes are a table.
bool naglowekTabeli(std::string_view b)
{
    if (b.size() < 33) return false;
    const std::size_t naglowek = liczba(b, 8, 2);
    const std::size_t dlugosc = liczba(b, 10, 2);
    return naglowek >= 33 && naglowek <= b.size() && dlugosc >= 2;
}

// An entry of a data root named as a year (digits only, as many as a year folder's name can
// have): the year's data, whatever kind of entry it is.
bool nazwaRoku(const std::string& n)
{
    return !n.empty() && n.size() <= 9 && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The entry holds data: anything but a folder with nothing in it (a link or a file in a year's
// place may lead to any data).
bool zDanymi(const fs::path& p)
{
    std::error_code ec;
    const auto st = fs::symlink_status(p, ec);
    if (ec || !fs::exists(st)) return false;
    if (!fs::is_directory(st)) return true;
    return !fs::is_empty(p, ec) || ec;
}

fs::path bezSeparatora(const fs::path& p)
{
    std::string t = p.string();
    while (t.size() > 1 && (t.back() == '/' || t.back() == '\\'))
        t.pop_back();
    return t;
}

} // namespace

int FirmaWKopii::rokFolderu(const fs::path& folder)
{
    return ::jx::rokFolderu(folder.filename().string());
}

std::optional<FirmaWKopii> FirmaWKopii::zTabeli(std::string_view b)
{
    // The dBASE header: the record count, the header's and a record's length, the language
    // byte, then 32 bytes for each field up to the 0x0D that ends them.
    if (!naglowekTabeli(b)) return std::nullopt;
    const std::uint32_t rekordy = liczba(b, 4, 4);
    const std::size_t naglowek = liczba(b, 8, 2);
    const std::size_t dlugosc = liczba(b, 10, 2);
    const KodowanieZnakow* kodowanie = KodowanieZnakow::dlaBajtuJezyka(static_cast<std::uint8_t>(b[29]));
    if (kodowanie == nullptr) kodowanie = &KodowanieZnakow::cp852();

    struct Pole {
        std::size_t od, dlugosc;
    };
    std::optional<Pole> nazwaSkr, nazwaPelna, nip;
    std::size_t od = 1;
    for (std::size_t p = 32; p + 32 <= naglowek && b[p] != '\x0D'; p += 32) {
        const std::string_view opis = b.substr(p, 32);
        std::string_view nazwaPola = opis.substr(0, 11);
        nazwaPola = nazwaPola.substr(0, nazwaPola.find('\0'));
        const std::string nazwa = UPPER(std::string(nazwaPola));
        const std::size_t d = static_cast<unsigned char>(opis[16]);
        if (opis[11] == 'C') {
            if (nazwa == "NAZWASKR") nazwaSkr = Pole{od, d};
            if (nazwa == "NAZWAPELNA") nazwaPelna = Pole{od, d};
            if (nazwa == "NIP") nip = Pole{od, d};
        }
        od += d;
    }
    if (od > dlugosc) return std::nullopt;
    for (std::uint32_t i = 0; i < rekordy; ++i) {
        const std::size_t poczatek = naglowek + static_cast<std::size_t>(i) * dlugosc;
        if (poczatek + dlugosc > b.size()) break;
        const std::string_view rekord = b.substr(poczatek, dlugosc);
        if (rekord[0] == '*') continue;
        const auto tekst = [&](const std::optional<Pole>& p) {
            return p ? ALLTRIM(kodowanie->doUtf8(rekord.substr(p->od, p->dlugosc))) : std::string();
        };
        FirmaWKopii f{tekst(nazwaSkr), tekst(nip)};
        if (f.nazwa.empty()) f.nazwa = tekst(nazwaPelna);
        if (f.nazwa.empty() && cyfry(f.nip).empty()) return std::nullopt;
        return f;
    }
    return std::nullopt;
}

FirmaDanych FirmaWKopii::zDanych(const fs::path& korzen, const fs::path& katalogDanych)
{
    FirmaDanych wynik;
    fs::path rok;
    long long najnowszy = -1;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(korzen, ec)) {
        const std::string n = e.path().filename().string();
        if (!nazwaRoku(n) || !zDanymi(e.path())) continue;
        wynik.saLata = true;
        if (std::stoll(n) > najnowszy) {
            najnowszy = std::stoll(n);
            rok = e.path();
        }
    }
    if (const fs::path dane = bezSeparatora(katalogDanych); !katalogDanych.empty() && zDanymi(dane)) {
        wynik.saLata = true;
        rok = dane;
    }
    // A year's folder that is a link leads to data anywhere: its company is not taken on trust.
    if (!rok.empty() && fs::is_directory(fs::symlink_status(rok, ec))) wynik.firma = zFolderuRoku(rok);
    return wynik;
}

std::optional<FirmaWKopii> FirmaWKopii::zFolderuRoku(const fs::path& rok)
{
    const fs::path t = tabelaFolderu(rok);
    return t.empty() ? std::nullopt : zTabeli(czytajFirmeWKopii(t));
}

std::optional<FirmaWKopii> FirmaWKopii::zArchiwum(const fs::path& archiwum)
{
    const auto tabelaRoku = [](const std::string& nazwa) {
        const auto ukosnik = nazwa.find('/');
        if (ukosnik == std::string::npos || nazwa.find('/', ukosnik + 1) != std::string::npos) return -1;
        if (!pasujeDoMaski(nazwa.substr(ukosnik + 1), TABELA)) return -1;
        return rokFolderu(nazwa.substr(0, ukosnik));
    };
    auto tabele = CZYTAJZZIP(
        archiwum, [&](const std::string& nazwa) { return tabelaRoku(nazwa) >= 0; }, NAJWIEKSZA_TABELA);
    // Newest first: the newest year whose table names a company.
    std::stable_sort(tabele.begin(), tabele.end(),
                     [&](const auto& a, const auto& b) { return tabelaRoku(a.nazwa) > tabelaRoku(b.nazwa); });
    for (const auto& t : tabele)
        if (auto f = zTabeli(t.tresc)) return f;
    return std::nullopt;
}

FirmaDanych FirmaWKopii::zArchiwumZLatami(const fs::path& archiwum)
{
    FirmaDanych wynik;
    // The names alone, from the central directory: no entry is read.
    CZYTAJZZIP(
        archiwum,
        [&](const std::string& nazwa) {
            const auto ukosnik = nazwa.find('/');
            if (ukosnik != std::string::npos && ukosnik + 1 < nazwa.size() && nazwaRoku(nazwa.substr(0, ukosnik)))
                wynik.saLata = true;
            return false;
        },
        0);
    wynik.firma = zArchiwum(archiwum);
    return wynik;
}

bool FirmaWKopii::maNip() const
{
    return nipPolski(nip);
}

bool FirmaWKopii::nipPolski(const std::string& numer)
{
    // A foreign number (CZ..., DE...), one whose check digit is wrong and a placeholder
    // (0000000000) are no Polish NIP: the same rule as every other proof of a company.
    return poprawnyNip(numer);
}

bool FirmaWKopii::taSama(const FirmaWKopii& inna) const
{
    // A name proves nothing: two companies may share one, and a NIP that is no valid Polish NIP
    // (blank, foreign, a placeholder, a wrong check digit) is no company's proof on either side.
    return tenSamNip(nip, inna.nip);
}

bool FirmaWKopii::inna(const FirmaWKopii& druga) const
{
    return maNip() && druga.maNip() && !taSama(druga);
}

std::string FirmaWKopii::opis() const
{
    return nazwa + (cyfry(nip).empty() ? std::string(", bez numeru NIP") : ", NIP " + nip);
}

} // namespace jx
