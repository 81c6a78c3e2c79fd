#include "RokNaSerwerze.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "PolaczenieSql.h"
#include "Sciezki.h"
#include "SqlManager.h"
#include "TabeleSql.h"
#include "NumerNip.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"

#include <regex>

namespace jx::RokNaSerwerze {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t NAJWIEKSZY_ZNACZNIK = 4096;

bool tabelaNaSerwerzeIstnieje(PolaczenieSql& p, const std::string& t)
{
    return p.wykonaj("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND table_name = "
                     "lower($1)",
                     {t})
               .wiersze() > 0;
}

std::vector<ParametrSql> firmaIRok(int rok)
{
    return {std::to_string(idFirmySql()), std::to_string(rok)};
}

// The company's rows of the year ($1, $2 of firmaIRok), asked by the index on (firma_id, rok).
std::string wierszeRoku(int rok)
{
    return warunekFirmySql(idFirmySql()) + " AND " + warunekRokuSql(rok);
}

} // namespace

std::set<std::string> tabele()
{
    std::set<std::string> wynik;
    if (!ustawieniaSqlZOpcji().kompletne()) return wynik;
    const auto dodaj = [&](const Tablica& nazwy) {
        for (const Wartosc& w : nazwy) {
            const std::string n = wielkieLitery(ALLTRIM(w.jakoTekst()));
            const OpisTabeli* t = nazwaSqlPoprawna(n) ? Katalog::tabela(n) : nullptr;
            if (t && !t->tymczasowa && !t->pojedyncza) wynik.insert(t->nazwa);
        }
    };
    const Wartosc m = ZmiennePubliczne::pobierz("oSqlManager");
    if (auto* menedzer = m.jestObiektem() ? dynamic_cast<SqlManager*>(m.obiekt().get()) : nullptr)
        dodaj(*menedzer->aTable);
    dodaj(*SqlManager().aTable);
    return wynik;
}

std::string polacz()
{
    auto& p = PolaczenieSql::biezace();
    if (p.polaczone()) return {};
    return p.polacz(ustawieniaSqlZOpcji());
}

std::vector<std::string> tabeleZWierszami(int rok)
{
    std::vector<std::string> znalezione;
    auto& p = PolaczenieSql::biezace();
    for (const std::string& t : tabele()) {
        if (!tabelaNaSerwerzeIstnieje(p, t)) continue;
        const WynikSql w =
            p.wykonaj("SELECT 1 FROM " + identyfikatorSql(t) + " WHERE " + wierszeRoku(rok) + " LIMIT 1", firmaIRok(rok));
        if (w.wiersze() > 0) znalezione.push_back(t);
    }
    return znalezione;
}

std::string sprawdzWiersze(int rok, std::vector<std::string>& tabele)
{
    tabele.clear();
    if (std::string blad = polacz(); !blad.empty()) return blad;
    try {
        tabele = tabeleZWierszami(rok);
        return {};
    } catch (const std::exception& e) {
        return trescBledu(e);
    }
}

std::string lataZWierszami(std::map<int, std::vector<std::string>>& lata)
{
    lata.clear();
    if (std::string blad = polacz(); !blad.empty()) return blad;
    try {
        auto& p = PolaczenieSql::biezace();
        for (const std::string& t : tabele()) {
            if (!tabelaNaSerwerzeIstnieje(p, t)) continue;
            // Asked at every start: the years are walked along the (firma_id, rok) index, one
            // look-up a year, instead of reading every row of the company.
            const long firma = idFirmySql();
            const std::string tabela = identyfikatorSql(t);
            // Company 0's rows stored without a number are a range of the index of their own. A row
            // without a year belongs to no year's folder.
            std::vector<std::string> zakresy{"firma_id = $1"};
            if (firma == 0) zakresy.push_back("firma_id IS NULL");
            std::string q;
            for (std::size_t i = 0; i < zakresy.size(); ++i) {
                const std::string l = "l" + std::to_string(i);
                q += (q.empty() ? "" : " UNION ") + std::string("(WITH RECURSIVE ") + l + "(rok) AS (SELECT min(rok) FROM " +
                     tabela + " WHERE " + zakresy[i] + " UNION ALL SELECT (SELECT min(rok) FROM " + tabela + " WHERE " +
                     zakresy[i] + " AND rok > " + l + ".rok) FROM " + l + " WHERE " + l +
                     ".rok IS NOT NULL) SELECT rok::int FROM " + l + " WHERE rok IS NOT NULL)";
            }
            const WynikSql w = p.wykonaj(q, {std::to_string(firma)});
            for (int r = 0; r < w.wiersze(); ++r)
                if (const auto rok = rokZNazwyFolderu(w.tekst(r, 0))) lata[*rok].push_back(t);
        }
        return {};
    } catch (const std::exception& e) {
        lata.clear();
        return trescBledu(e);
    }
}

std::string wyliczenie(const std::vector<std::string>& tabele)
{
    std::string t;
    for (const auto& n : tabele)
        t += (t.empty() ? "" : ", ") + n;
    return t;
}

void usunWiersze(int rok)
{
    auto& p = PolaczenieSql::biezace();
    for (const std::string& t : tabele()) {
        // A table the server does not hold has no rows there to delete.
        if (!tabelaNaSerwerzeIstnieje(p, t)) continue;
        p.wykonaj("DELETE FROM " + identyfikatorSql(t) + " WHERE " + wierszeRoku(rok), firmaIRok(rok));
    }
}

void zapiszWiersze(const fs::path& folder, int rok)
{
    for (const std::string& t : tabele())
        zapiszRokNaSerwerze(*Katalog::tabela(t), plikTabeli(folder / (t + ".DBF")), rok);
}

std::string zapiszZnacznik(const fs::path& plik, const std::string& opis, const Znacznik& z)
{
    return zapiszPlikCalyZPowodem(plik, opis + "\r\nFirma=" + std::to_string(z.firma) + "\r\nNip=" + naHex(z.nip) +
                                            "\r\nRok=" + std::to_string(z.rok) + "\r\nKoniec=1\r\n");
}

namespace {

std::optional<Znacznik> zTekstu(const std::string& tresc)
{
    // The values and the end line close the file: a marker cut anywhere, or with anything written
    // after its end, does not match.
    static const std::regex wartosci(
        R"((?:^|\n)Firma=(\d{1,9})\r?\nNip=((?:[0-9a-f]{2})*)\r?\nRok=(\d{4})\r?\nKoniec=1\r?\n$)");
    std::smatch m;
    if (!std::regex_search(tresc, m, wartosci)) return std::nullopt;
    const std::optional<int> r = rokZNazwyFolderu(m[3].str());
    const std::optional<std::string> nip = zHex(m[2].str());
    if (!r || !nip) return std::nullopt;
    return Znacznik{std::stol(m[1].str()), *nip, *r};
}

} // namespace

std::optional<Znacznik> czytajZnacznik(const fs::path& plik)
{
    const std::optional<std::string> znacznik = czytajPlikCaly(plik, NAJWIEKSZY_ZNACZNIK);
    if (!znacznik) return std::nullopt;
    return zTekstu(*znacznik);
}

bool jestZnacznik(const fs::path& plik)
{
    std::error_code blad;
    return fs::exists(fs::symlink_status(plik, blad));
}

namespace {

// The tax number of the company row the server keeps for the year; none when the server keeps
// no company rows, holds none of the year, or cannot be asked.
std::optional<std::string> nipFirmyNaSerwerze(int rok)
{
    if (!tabele().count("FIRMA") || !polacz().empty()) return std::nullopt;
    try {
        auto& p = PolaczenieSql::biezace();
        if (!tabelaNaSerwerzeIstnieje(p, "FIRMA")) return std::nullopt;
        const WynikSql w = p.wykonaj("SELECT coalesce(" + identyfikatorSql("NIP") + ", '') FROM " +
                                         identyfikatorSql("FIRMA") +
                                         " WHERE " + wierszeRoku(rok) + " ORDER BY jx_recno LIMIT 1",
                                     firmaIRok(rok));
        if (w.wiersze() == 0) return std::nullopt;
        return ALLTRIM(w.tekst(0, 0));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Why the folder holds no year's data ("" when it does): a year's folder holds its company table.
std::string powodBezDanych(const fs::path& folderRoku)
{
    std::error_code e;
    if (!fs::is_directory(folderRoku, e) || !fs::is_regular_file(plikTabeli(folderRoku / "FIRMA.DBF"), e))
        return "dotyczy folderu " + folderRoku.string() + ", który nie zawiera danych roku (tabeli FIRMA)";
    return {};
}

// Why the folder is not the year's folder of the company with the tax number ("" when it is):
// a company row it holds has that number.
std::string powodFolderu(const fs::path& folderRoku, const std::string& nip)
{
    const std::string wFolderze = ZnacznikZmiany::nipFirmyWFolderze(folderRoku);
    if (!wFolderze.empty() && nipNormalny(wFolderze) != nipNormalny(nip))
        return "dotyczy folderu " + folderRoku.string() + ", który zawiera dane innej firmy";
    return {};
}

// Where the folder's own company row was the only witness of its company, the other years of
// the data root (one company's) speak too: a folder whose number none of their valid numbers is
// came from elsewhere. "" when they agree or none has a number.
std::string powodInnychLat(const fs::path& folderRoku, const std::string& nip, int rok)
{
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.empty()) return {};
    bool jestNumer = false;
    std::error_code e;
    for (fs::directory_iterator it(sciezkaZ(korzen), e), koniec; !e && it != koniec; it.increment(e)) {
        const std::optional<int> r = rokZNazwyFolderu(it->path().filename().string());
        std::error_code blad;
        if (!r || *r == rok || !it->is_directory(blad)) continue;
        const std::string inny = ZnacznikZmiany::nipFirmyWFolderze(it->path());
        if (!poprawnyNip(inny)) continue;
        if (tenSamNip(inny, nip)) return {};
        jestNumer = true;
    }
    return jestNumer ? "dotyczy folderu " + folderRoku.string() + ", który zawiera dane innej firmy" : std::string();
}

} // namespace

Znacznik znacznikFirmy(int rok, const fs::path& folderRoku)
{
    // The server's company row of the year where it keeps one (the folder's table file may be
    // empty then), else the folder's: a roll-over's marker is written before the year's rows
    // reach the server, and a year kept in files has its row in the folder only.
    std::optional<std::string> nip = nipFirmyNaSerwerze(rok);
    if (!nip) nip = ZnacznikZmiany::nipFirmyWFolderze(folderRoku);
    return {idFirmySql(), *nip, rok};
}

std::string powodZnacznika(const fs::path& plik, int rok, const fs::path& folderRoku)
{
    if (!jestZnacznik(plik)) return "nie istnieje";
    const std::optional<std::string> tresc = czytajPlikCaly(plik, NAJWIEKSZY_ZNACZNIK);
    if (!tresc) return "nie jest plikiem znacznika, który można odczytać";
    const std::optional<Znacznik> z = zTekstu(*tresc);
    if (!z) {
        // The company's number and the year alone, as an earlier version wrote them: which
        // company's data the folder holds is not proved.
        static const std::regex dawny(R"((?:^|\n)Firma=\d{1,9}\r?\nRok=\d{4}\r?\n$)");
        if (std::regex_search(*tresc, dawny))
            return "został zapisany przez wcześniejszą wersję programu i nie podaje NIP firmy";
        return "jest niekompletny lub uszkodzony";
    }
    // A marker proves no folder that is not the year's: one emptied or removed, or another's
    // carrying it.
    if (std::string powod = powodBezDanych(folderRoku); !powod.empty()) return powod;
    const Znacznik nasz = znacznikFirmy(rok, folderRoku);
    if (std::string powod = ZnacznikZmiany::powodFirmy(z->firma, z->nip, nasz.firma, nasz.nip, rok); !powod.empty())
        return powod;
    if (z->rok != rok) return "dotyczy roku " + std::to_string(z->rok);
    if (std::string powod = powodFolderu(folderRoku, z->nip); !powod.empty()) return powod;
    return nipFirmyNaSerwerze(rok) ? std::string() : powodInnychLat(folderRoku, z->nip, rok);
}

bool znacznikDowodzi(const fs::path& plik, int rok, const fs::path& folderRoku)
{
    return powodZnacznika(plik, rok, folderRoku).empty();
}

std::string powodFolderuRoku(const fs::path& folderRoku, int rok)
{
    std::error_code e;
    if (fs::is_symlink(fs::symlink_status(folderRoku, e)))
        return "folder " + folderRoku.string() + " jest dowiązaniem symbolicznym";
    const fs::path korzen = korzenDanych();
    const fs::path wzgledna = folderRoku.lexically_normal().lexically_relative(korzen);
    if (korzen.empty() || wzgledna.empty() || *wzgledna.begin() == ".." || *wzgledna.begin() == ".")
        return "folder " + folderRoku.string() + " nie leży w folderze danych";
    if (const fs::path d = dowiazanieNaSciezce(folderRoku); !d.empty())
        return "ścieżka folderu " + folderRoku.string() + " prowadzi przez dowiązanie symboliczne " + d.string();
    if (std::string powod = powodBezDanych(folderRoku); !powod.empty()) return powod;
    if (!fs::is_regular_file(fs::symlink_status(plikTabeli(folderRoku / "FIRMA.DBF"), e)))
        return "tabela FIRMA folderu " + folderRoku.string() + " jest dowiązaniem symbolicznym";
    const std::string nip = ZnacznikZmiany::nipFirmyWFolderze(folderRoku);
    if (!poprawnyNip(nip)) return "tabela FIRMA folderu " + folderRoku.string() + " nie podaje poprawnego NIP firmy";
    if (const std::optional<std::string> naSerwerze = nipFirmyNaSerwerze(rok))
        return tenSamNip(*naSerwerze, nip)
                   ? std::string()
                   : "dotyczy folderu " + folderRoku.string() + ", który zawiera dane innej firmy";
    return powodInnychLat(folderRoku, nip, rok);
}

} // namespace jx::RokNaSerwerze
