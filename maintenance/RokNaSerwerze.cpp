#include "RokNaSerwerze.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "Pliki.h"
#include "PolaczenieSql.h"
#include "Sciezki.h"
#include "SqlManager.h"
#include "TabeleSql.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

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
        const WynikSql w = p.wykonaj("SELECT 1 FROM " + identyfikatorSql(t) +
                                         " WHERE coalesce(firma_id, 0) = $1 AND coalesce(rok, 0) = $2 LIMIT 1",
                                     firmaIRok(rok));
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
            const WynikSql w =
                firma != 0 ? p.wykonaj("WITH RECURSIVE l(rok) AS (SELECT min(rok) FROM " + tabela +
                                           " WHERE firma_id = $1 UNION ALL SELECT (SELECT min(rok) FROM " + tabela +
                                           " WHERE firma_id = $1 AND rok > l.rok) FROM l WHERE l.rok IS NOT NULL) "
                                           "SELECT rok::int FROM l WHERE rok IS NOT NULL",
                                       {std::to_string(firma)})
                           : p.wykonaj("SELECT DISTINCT coalesce(rok, 0)::int FROM " + tabela +
                                           " WHERE coalesce(firma_id, 0) = $1",
                                       {std::to_string(firma)});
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
        p.wykonaj("DELETE FROM " + identyfikatorSql(t) + " WHERE coalesce(firma_id, 0) = $1 AND coalesce(rok, 0) = $2",
                  firmaIRok(rok));
    }
}

void zapiszWiersze(const fs::path& folder, int rok)
{
    for (const std::string& t : tabele())
        zapiszRokNaSerwerze(*Katalog::tabela(t), plikTabeli(folder / (t + ".DBF")), rok);
}

std::string zapiszZnacznik(const fs::path& plik, const std::string& opis, const Znacznik& z)
{
    return zapiszPlikCalyZPowodem(plik, opis + "\r\nFirma=" + std::to_string(z.firma) +
                                            "\r\nRok=" + std::to_string(z.rok) + "\r\n");
}

std::optional<Znacznik> czytajZnacznik(const fs::path& plik)
{
    const std::optional<std::string> znacznik = czytajPlikCaly(plik, NAJWIEKSZY_ZNACZNIK);
    if (!znacznik) return std::nullopt;
    const std::string& tresc = *znacznik;
    static const std::regex firma(R"((?:^|\n)Firma=(\d{1,9})\r?(?:\n|$))");
    static const std::regex rok(R"((?:^|\n)Rok=(\d{4})\r?(?:\n|$))");
    std::smatch mf;
    std::smatch mr;
    if (!std::regex_search(tresc, mf, firma) || !std::regex_search(tresc, mr, rok)) return std::nullopt;
    const std::optional<int> r = rokZNazwyFolderu(mr[1].str());
    if (!r) return std::nullopt;
    return Znacznik{std::stol(mf[1].str()), *r};
}

bool jestZnacznik(const fs::path& plik)
{
    std::error_code blad;
    return fs::exists(fs::symlink_status(plik, blad));
}

Znacznik znacznikFirmy(int rok)
{
    return {idFirmySql(), rok};
}

} // namespace jx::RokNaSerwerze
