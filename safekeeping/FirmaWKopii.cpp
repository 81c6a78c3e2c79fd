#include "FirmaWKopii.h"

#include "KodowanieZnakow.h"
#include "Pliki.h"
#include "Sciezki.h"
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

} // namespace

bool FirmaWKopii::tabelaNieczytelna(const fs::path& folder)
{
    const fs::path t = tabelaFolderu(folder);
    return !t.empty() && !naglowekTabeli(czytajFirmeWKopii(t));
}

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
        if (f.nazwa.empty() && f.nip.empty()) return std::nullopt;
        return f;
    }
    return std::nullopt;
}

std::optional<FirmaWKopii> FirmaWKopii::zKorzenia(const fs::path& korzen, const fs::path& katalogDanych)
{
    if (!katalogDanych.empty())
        if (const fs::path t = tabelaFolderu(katalogDanych); !t.empty())
            if (auto f = zTabeli(czytajFirmeWKopii(t))) return f;
    int najnowszy = -1;
    fs::path tabela;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(korzen, ec)) {
        const int rok = rokFolderu(e.path().filename().string());
        if (rok <= najnowszy || !fs::is_directory(fs::symlink_status(e.path(), ec))) continue;
        if (const fs::path t = tabelaFolderu(e.path()); !t.empty()) {
            najnowszy = rok;
            tabela = t;
        }
    }
    return tabela.empty() ? std::nullopt : zTabeli(czytajFirmeWKopii(tabela));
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
    const auto tabele = CZYTAJZZIP(
        archiwum, [&](const std::string& nazwa) { return tabelaRoku(nazwa) >= 0; }, NAJWIEKSZA_TABELA);
    const auto najnowsza = std::max_element(tabele.begin(), tabele.end(), [&](const auto& a, const auto& b) {
        return tabelaRoku(a.nazwa) < tabelaRoku(b.nazwa);
    });
    if (najnowsza == tabele.end()) return std::nullopt;
    return zTabeli(najnowsza->tresc);
}

bool FirmaWKopii::taSama(const FirmaWKopii& inna) const
{
    const std::string a = cyfry(nip), b = cyfry(inna.nip);
    if (!a.empty() && !b.empty()) return a == b;
    return UPPER(ALLTRIM(nazwa)) == UPPER(ALLTRIM(inna.nazwa));
}

std::string FirmaWKopii::opis() const
{
    return nazwa + ", NIP " + nip;
}

} // namespace jx
