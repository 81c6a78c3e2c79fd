#include "PorzadkiSql.h"

#include "BladWykonania.h"
#include "IndeksyTabel.h"
#include "KluczIndeksu.h"
#include "KodowanieZnakow.h"
#include "PolaczenieSql.h"
#include "Sciezki.h"
#include "SilnikTabeliSql.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace jx {

namespace {

void dopiszUtf8(std::string& s, char32_t c)
{
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t dlugoscZnaku(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
}

char32_t pierwszyZnak(const std::string& utf8)
{
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.empty()) return 0;
    if (b(0) < 0x80) return b(0);
    if ((b(0) & 0xE0) == 0xC0 && utf8.size() >= 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if ((b(0) & 0xF0) == 0xE0 && utf8.size() >= 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (utf8.size() >= 4) return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    return 0;
}

// The two texts of translate() in jx_kolejnosc. Every character from "A" to U+017F (ASCII,
// Latin-1, Latin Extended-A) and every character of CP852 gets, in the order of the index
// engine's weights, the codes from "A" on, so code order is that order; characters below "A"
// keep their codes (blanks and digits are listed first only because translate() looks the
// characters up in its list one by one). Characters outside the list keep their codes, which
// lie above all those given (but for the few from U+0180 up to the last code given, which
// no code page of the table files holds).
std::pair<std::string, std::string> tabelaKolejnosci()
{
    std::set<char32_t> znaki;
    for (char32_t c = U'A'; c <= 0x17F; ++c)
        znaki.insert(c);
    for (int b = 0; b < 256; ++b) {
        const char32_t c = pierwszyZnak(KodowanieZnakow::cp852().doUtf8(std::string(1, static_cast<char>(b))));
        if (c >= U'A') znaki.insert(c);
    }
    std::vector<char32_t> wedlugWagi(znaki.begin(), znaki.end());
    std::sort(wedlugWagi.begin(), wedlugWagi.end(), [](char32_t a, char32_t b) { return wagaZnaku(a) < wagaZnaku(b); });
    std::string z = " 0123456789", na = " 0123456789";
    // The common letters first, then the rest.
    std::vector<std::pair<char32_t, char32_t>> pary;
    for (std::size_t i = 0; i < wedlugWagi.size(); ++i)
        pary.emplace_back(wedlugWagi[i], static_cast<char32_t>(U'A' + i));
    std::stable_partition(pary.begin(), pary.end(), [](const auto& p) {
        return (p.first >= U'A' && p.first <= U'Z') || (p.first >= U'a' && p.first <= U'z');
    });
    for (const auto& [c, k] : pary) {
        dopiszUtf8(z, c);
        dopiszUtf8(na, k);
    }
    return {z, na};
}

// The sort key and the comparisons of native texts: a text gets its Polish key as bytes (code
// order, no collation needed, an empty value as the smallest), any other type stays itself.
// The server's overload resolution picks the text version for texts (and for untyped
// literals), the other for numbers, dates and logicals; both are inlined into the statement,
// so the other types keep their indexes. jx_miedzy is created last: it stands for them all.
std::string skryptPorownan()
{
    const std::string f = "CREATE OR REPLACE FUNCTION ";
    const std::string j = " LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $jx$ SELECT ";
    std::string t = f + "jx_porzadek(text) RETURNS bytea" + j +
                    "convert_to(jx_kolejnosc(coalesce($1, '')), 'UTF8') $jx$;\n" + f +
                    "jx_porzadek(anyelement) RETURNS anyelement" + j + "$1 $jx$;\n";
    const std::pair<const char*, const char*> operatory[] = {
        {"jx_mniejsze", "<"}, {"jx_niewieksze", "<="}, {"jx_wieksze", ">"}, {"jx_niemniejsze", ">="}};
    for (const auto& [nazwa, op] : operatory)
        t += f + nazwa + "(text, text) RETURNS boolean" + j + "jx_porzadek($1) " + op + " jx_porzadek($2) $jx$;\n" + f +
             nazwa + "(anycompatible, anycompatible) RETURNS boolean" + j + "$1 " + op + " $2 $jx$;\n";
    t += f + "jx_miedzy(anycompatible, anycompatible, anycompatible) RETURNS boolean" + j +
         "$1 BETWEEN $2 AND $3 $jx$;\n" + f + "jx_miedzy(text, text, text) RETURNS boolean" + j +
         "jx_porzadek($1) BETWEEN jx_porzadek($2) AND jx_porzadek($3) $jx$;\n";
    return t;
}

const char* const kFunkcjeSa =
    "to_regprocedure('jx_kolejnosc(text)') IS NOT NULL AND "
    "to_regprocedure('jx_dtos(date)') IS NOT NULL AND "
    "to_regprocedure('jx_miedzy(text,text,text)') IS NOT NULL AND "
    "to_regprocedure('jx_zablokuj_wiersz(integer,integer,bigint,bigint,integer,anyelement)') "
    "IS NOT NULL";

// A record's lock and its row in one statement: the table's key shared and the record's key
// taken (or neither), then the row read by a statement of its own, whose snapshot is taken after
// the locks: a write another program made and unlocked before is seen (a statement reading the
// row itself would read it as it stood when that statement began). The row only while it is of
// the company and year given (NULL: any; a table without years gets NULL); none when it is gone.
std::string skryptBlokadyWiersza()
{
    return "CREATE OR REPLACE FUNCTION jx_zablokuj_wiersz(klucz integer, numer integer, wiersz bigint, firma bigint, "
           "rok integer, wzor anyelement, OUT zablokowany boolean, OUT stan anyelement) LANGUAGE plpgsql VOLATILE AS "
           "$jx$\n"
           "BEGIN\n"
           "  zablokowany := false;\n"
           "  IF NOT pg_try_advisory_lock_shared(klucz, 0) THEN RETURN; END IF;\n"
           "  IF NOT pg_try_advisory_lock(klucz, numer) THEN\n"
           "    PERFORM pg_advisory_unlock_shared(klucz, 0);\n"
           "    RETURN;\n"
           "  END IF;\n"
           "  zablokowany := true;\n"
           "  EXECUTE format('SELECT * FROM %s WHERE jx_recno = $1', pg_typeof(wzor)) ||\n"
           "    CASE WHEN firma IS NULL THEN '' ELSE ' AND (firma_id = $2 OR ($2 = 0 AND firma_id IS NULL))' END ||\n"
           "    CASE WHEN rok IS NULL THEN '' ELSE ' AND (rok = $3 OR ($3 = 0 AND rok IS NULL))' END\n"
           "    INTO stan USING wiersz, firma, rok;\n"
           "END $jx$;\n";
}

std::string skryptFunkcji()
{
    const auto [z, na] = tabelaKolejnosci();
    return "CREATE OR REPLACE FUNCTION jx_kolejnosc(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
           "$jx$ SELECT translate($1, '" +
           z + "', '" + na +
           "') $jx$;\n"
           "CREATE OR REPLACE FUNCTION jx_dtos(date) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
           "$jx$ SELECT coalesce(to_char($1, 'YYYYMMDD'), '        ') $jx$;\n" +
           skryptPorownan() + skryptBlokadyWiersza();
}

// The sort key of a tag's key expression, as the server's index holds it.
std::string sortowanie(const std::string& klucz)
{
    return "(jx_kolejnosc(" + klucz + ") COLLATE \"C\")";
}

// A tag's index is on its stored sort key (below): the key of an expression index would be
// computed again for every row a walk reads (the server evaluates ORDER BY expressions even
// when the index gives the order), which made a walk several times slower than reading the
// rows. The expression index of earlier versions is dropped when the column is made.
std::string nazwaIndeksu(const OpisTabeli& t, const IndeksTabeli& tag)
{
    return t.nazwa + "_JX_F_" + tag.tag;
}

// The index of earlier versions on the company and year read through coalesce(): the company's
// rows are asked by the plain columns, which the table's own index on (firma_id, rok) serves too.
std::string nazwaIndeksuZWyrazen(const OpisTabeli& t, const IndeksTabeli& tag)
{
    return t.nazwa + "_JX_K_" + tag.tag;
}

std::string nazwaDawnegoIndeksu(const OpisTabeli& t, const IndeksTabeli& tag)
{
    return t.nazwa + "_JX_" + tag.tag;
}

// The leading n characters of a UTF-8 text.
std::string_view przedrostek(std::string_view s, std::size_t znakow)
{
    std::size_t i = 0;
    for (std::size_t n = 0; n < znakow && i < s.size(); ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
    }
    return s.substr(0, i);
}

std::size_t liczbaZnakow(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Sort keys compared over the searched one's length: code order (UTF-8 bytes) is the Polish
// order of the texts they were made from.
int porownajPrzedrostek(std::string_view klucz, std::string_view szukany)
{
    return przedrostek(klucz, liczbaZnakow(szukany)).compare(szukany);
}

struct WpisSql {
    std::int64_t wiersz = 0;
    std::string klucz; // the sort key (kluczSortowania of the key text)
};

} // namespace

std::string kluczSortowania(std::string_view utf8)
{
    // The same mapping as jx_kolejnosc's translate(): the first pair of a character holds.
    static const std::unordered_map<char32_t, char32_t> mapa = [] {
        std::unordered_map<char32_t, char32_t> m;
        const auto [z, na] = tabelaKolejnosci();
        for (std::size_t i = 0, j = 0; i < z.size() && j < na.size();) {
            const char32_t a = pierwszyZnak(z.substr(i)), b = pierwszyZnak(na.substr(j));
            m.emplace(a, b);
            i += dlugoscZnaku(z[i]);
            j += dlugoscZnaku(na[j]);
        }
        return m;
    }();
    std::string w;
    w.reserve(utf8.size() + 8);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t d = std::min(dlugoscZnaku(utf8[i]), utf8.size() - i);
        if (d == 1 && static_cast<unsigned char>(utf8[i]) < 'A') {
            w += utf8[i++]; // below "A": itself
            continue;
        }
        const char32_t c = pierwszyZnak(std::string(utf8.substr(i, d)));
        const auto it = mapa.find(c);
        dopiszUtf8(w, it == mapa.end() ? c : it->second);
        i += d;
    }
    return w;
}

std::string kolumnaSortowaniaSql(const std::string& tag)
{
    return identyfikatorSql("JX_K_" + tag);
}

std::string kluczIndeksuSql(const KluczIndeksu& klucz, const std::vector<PoleTabeli>& pola)
{
    if (klucz.skladniki().empty())
        throw BladWykonania("Klucza indeksu \"" + klucz.wyrazenie() +
                            "\" nie można przenieść na serwer SQL: serwer indeksuje tylko pola, STR(), DTOS() i ich "
                            "złączenia znakiem \"+\".");
    std::string sql;
    for (const auto& s : klucz.skladniki()) {
        const PoleTabeli& p = pola.at(static_cast<std::size_t>(s.pole));
        const std::string kol = identyfikatorSql(p.nazwa);
        const std::string dl = std::to_string(s.dlugosc), dz = std::to_string(s.dziesietne);
        if (!sql.empty()) sql += " || ";
        switch (s.rodzaj) {
        case 'C':
            sql += "rpad(coalesce(" + kol + "::text, ''), " + dl + ")";
            break;
        case 'D':
            sql += "jx_dtos(" + kol + ")";
            break;
        case 'S':
            sql += "lpad(round(coalesce(" + kol + ", 0)::numeric, " + dz + ")::text, " + dl + ")";
            break;
        case 'N': {
            // The index files' form of a lone number: zeros for the leading blanks, the digits of
            // a negative one complemented, so that text order is number order.
            const std::string t = "right(lpad(round(abs(coalesce(" + kol + ", 0))::numeric, " + dz + ")::text, " + dl +
                                  ", '0'), " + dl + ")";
            sql += "(CASE WHEN round(coalesce(" + kol + ", 0)::numeric, " + dz + ") < 0 THEN translate(" + t +
                   ", '0123456789', ',+*)(''&%$#\"') ELSE " + t + " END)";
            break;
        }
        default:
            sql += "(CASE WHEN coalesce(" + kol + ", false) THEN 'T' ELSE 'F' END)";
            break;
        }
    }
    return sql;
}

namespace {
// The structure version of this session at which the functions were last found there.
std::optional<std::uint64_t>& funkcjeSprawdzone()
{
    static std::optional<std::uint64_t> w;
    return w;
}
} // namespace

void utworzFunkcjeSql()
{
    auto& p = PolaczenieSql::biezace();
    std::lock_guard l(p.blokada());
    // Asked once while this session changes no structure: a native text asks before it runs.
    auto& sprawdzone = funkcjeSprawdzone();
    if (sprawdzone == p.wersjaStruktury()) return;
    const auto sa = [&] { return p.wykonaj(std::string("SELECT ") + kFunkcjeSa).tekst(0, 0) == "t"; };
    if (!sa()) {
        try {
            p.wykonajSkrypt(skryptFunkcji());
        } catch (const BladWykonania&) {
            // Another workstation may have been creating them at the same moment.
            if (!sa()) throw;
        }
    }
    sprawdzone = p.wersjaStruktury();
}

void utworzIndeksySql(const OpisTabeli& t, TabelaDbf& wzor)
{
    const auto tagi = tagiTabeli(t.nazwa);
    auto& p = PolaczenieSql::biezace();
    std::lock_guard l(p.blokada());
    // Checked once per table while this session changes no structure: an open asks nothing.
    static std::map<std::string, std::uint64_t> sprawdzone;
    if (const auto it = sprawdzone.find(t.nazwa); it != sprawdzone.end() && it->second == p.wersjaStruktury()) return;
    struct Zapamietaj {
        PolaczenieSql& p;
        const std::string& nazwa;
        bool udane = false;
        ~Zapamietaj()
        {
            if (udane) sprawdzone[nazwa] = p.wersjaStruktury();
        }
    } zapamietaj{p, t.nazwa};
    std::string nazwy = "{", kolumnyKluczy = "{";
    for (std::size_t i = 0; i < tagi.size(); ++i) {
        nazwy += (i ? "," : "") + std::string("\"") + wielkieLitery(nazwaIndeksu(t, tagi[i])) + "\"";
        kolumnyKluczy += (i ? "," : "") + std::string("\"") + wielkieLitery("JX_K_" + tagi[i].tag) + "\"";
    }
    kolumnyKluczy += "}";
    // The rows of a year in number order: opening finds the year's first and last row there.
    const std::string wiersze = t.nazwa + "_JX_WIERSZE_F";
    nazwy += std::string(tagi.empty() ? "" : ",") + "\"" + wielkieLitery(wiersze) + "\"}";
    const WynikSql w =
        p.wykonaj(std::string("SELECT ") + kFunkcjeSa +
                      ", "
                      "(SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                      "upper(indexname) = ANY($1::text[]))::text, "
                      "(SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() AND "
                      "table_name = lower($3) AND upper(column_name) = ANY($2::text[]))::text",
                  {nazwy, kolumnyKluczy, t.nazwa});
    if (w.tekst(0, 0) == "t" && w.tekst(0, 1) == std::to_string(tagi.size() + 1) &&
        w.tekst(0, 2) == std::to_string(tagi.size())) {
        zapamietaj.udane = true;
        funkcjeSprawdzone() = p.wersjaStruktury(); // asked with the indexes
        return;
    }
    if (w.tekst(0, 0) != "t") utworzFunkcjeSql();
    try {
        p.wykonajSkrypt("CREATE INDEX IF NOT EXISTS " + identyfikatorSql(wiersze) + " ON " + identyfikatorSql(t.nazwa) +
                        " (firma_id" + (t.pojedyncza ? "" : ", rok") + ", jx_recno);\nDROP INDEX IF EXISTS " +
                        identyfikatorSql(t.nazwa + "_JX_WIERSZE") + ";");
    } catch (const BladWykonania&) {
        // Another program may be creating it at the same moment.
        if (p.wykonaj("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = lower($1)",
                      {wiersze})
                .wiersze() == 0)
            throw;
    }
    for (const IndeksTabeli& tag : tagi) {
        const KluczIndeksu klucz(tag.klucz, wzor);
        // The tag's sort key, stored with the row (kept by the server at every write).
        const std::string kolumna = kolumnaSortowaniaSql(tag.tag);
        std::string kolumny = "firma_id";
        if (!t.pojedyncza) kolumny += ", rok";
        kolumny += ", " + kolumna + ", jx_recno";
        try {
            p.wykonajSkrypt("ALTER TABLE " + identyfikatorSql(t.nazwa) + " ADD COLUMN IF NOT EXISTS " + kolumna +
                            " text COLLATE \"C\" GENERATED ALWAYS AS (" +
                            sortowanie(kluczIndeksuSql(klucz, wzor.pola())) + ") STORED;\nCREATE INDEX IF NOT EXISTS " +
                            identyfikatorSql(nazwaIndeksu(t, tag)) + " ON " + identyfikatorSql(t.nazwa) + " (" +
                            kolumny + ");\nDROP INDEX IF EXISTS " + identyfikatorSql(nazwaDawnegoIndeksu(t, tag)) +
                            ";\nDROP INDEX IF EXISTS " + identyfikatorSql(nazwaIndeksuZWyrazen(t, tag)) + ";");
        } catch (const BladWykonania&) {
            // Another program may be making them at the same moment.
            const WynikSql j = p.wykonaj("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND "
                                         "indexname = lower($1)",
                                         {nazwaIndeksu(t, tag)});
            if (j.wiersze() == 0) throw;
        }
    }
    zapamietaj.udane = true;
}

void utworzIndeksySql(const OpisTabeli& t)
{
    // The keys are known field by field from a scratch table of the catalogue's structure.
    std::string wzor = (std::filesystem::temp_directory_path() / "jx-sqlind-XXXXXX").string();
    if (!::mkdtemp(wzor.data())) throw BladWykonania("Nie można utworzyć katalogu roboczego tabeli " + t.nazwa);
    const std::filesystem::path folder = wzor;
    try {
        TabelaDbf::utworz(folder / (t.nazwa + ".DBF"), t.pola);
        {
            auto tabela = TabelaDbf::otworz(folder / (t.nazwa + ".DBF"), TrybOtwarcia::Wylaczny);
            utworzIndeksySql(t, *tabela);
        }
        std::error_code e;
        std::filesystem::remove_all(folder, e);
    } catch (...) {
        std::error_code e;
        std::filesystem::remove_all(folder, e);
        throw;
    }
}

class PorzadekSql : public PorzadekRekordow {
public:
    struct Tag {
        std::string nazwa;
        KluczIndeksu klucz;
        std::string kolumna; // the stored sort key
    };

    explicit PorzadekSql(SilnikTabeliSql& s) : s_(s)
    {
        numerTagu_ = &tag;
        for (const IndeksTabeli& t : tagiTabeli(s.opis().nazwa)) {
            KluczIndeksu k(t.klucz, s.wzor());
            kluczIndeksuSql(k, s.wzor().pola()); // refused naming it when the server cannot index it
            tagi.push_back({t.tag, std::move(k), kolumnaSortowaniaSql(t.tag)});
        }
    }

    std::uint32_t pierwszy(ObszarRoboczy& o) override
    {
        zastosujZamowiony(o);
        if (tag == 0) return o.tabela().liczbaRekordow() >= 1 || o.tabela().odswiezLiczbeRekordow() >= 1 ? 1 : 0;
        return wZakresie(gora ? szukaj(*gora, false) : skrajny(false));
    }

    std::uint32_t ostatni(ObszarRoboczy& o) override
    {
        zastosujZamowiony(o);
        if (tag == 0) return o.tabela().odswiezLiczbeRekordow();
        return wZakresie(dol ? szukaj(*dol, true) : skrajny(true));
    }

    std::uint32_t nastepny(ObszarRoboczy& o, std::uint32_t numer) override
    {
        if (tag == 0) {
            if (numer < o.tabela().liczbaRekordow()) return numer + 1;
            return numer < o.tabela().odswiezLiczbeRekordow() ? numer + 1 : 0;
        }
        return wZakresie(obok(skad(o, numer), false));
    }

    std::uint32_t poprzedni(ObszarRoboczy& o, std::uint32_t numer) override
    {
        if (tag == 0) return numer > 1 ? numer - 1 : 0;
        return wZakresie(obok(skad(o, numer), true));
    }

    int numer(const Wartosc& t) const
    {
        if (t.jestLiczba()) {
            const auto n = static_cast<int>(t.liczba());
            return n >= 1 && n <= static_cast<int>(tagi.size()) ? n : 0;
        }
        if (t.jestTekstem()) {
            const std::string w = wielkieLitery(t.tekst());
            for (std::size_t i = 0; i < tagi.size(); ++i)
                if (wielkieLitery(tagi[i].nazwa) == w) return static_cast<int>(i + 1);
        }
        return 0;
    }

    // The first entry of the key (or, ostatniego, the last one beginning with it).
    std::optional<WpisSql> szukaj(const std::string& klucz, bool ostatniego)
    {
        std::vector<ParametrSql> p;
        std::vector<std::string> w = s_.zakresyWierszy(p);
        p.emplace_back(ostatniego ? klucz + "\xF4\x8F\xBF\xBF" : klucz); // U+10FFFF after the prefix
        for (std::string& z : w)
            z += " AND " + sk() + (ostatniego ? " < $" : " >= $") + std::to_string(p.size()) + "::text";
        return zapytaj(w, p, ostatniego);
    }

    std::uint32_t doRekordu(const std::optional<WpisSql>& w)
    {
        ostatniWpis.reset();
        ostatniNumer = 0;
        if (!w) return 0;
        const std::uint32_t n = s_.numerWiersza(w->wiersz);
        if (n == 0) return 0;
        ostatniWpis = w;
        ostatniNumer = n;
        return n;
    }

    bool wZakresieKlucz(const std::string& k) const
    {
        return (!gora || porownajPrzedrostek(k, *gora) >= 0) && (!dol || porownajPrzedrostek(k, *dol) <= 0);
    }

    void zastosujZamowiony(ObszarRoboczy& o)
    {
        if (zamowionyZastosowany) return;
        zamowionyZastosowany = true;
        if (o.zamowionyPorzadek.jestNil()) return;
        const int n = numer(o.zamowionyPorzadek);
        if (n > 0 || (o.zamowionyPorzadek.jestLiczba() && o.zamowionyPorzadek.liczba() == 0)) tag = n;
    }

    const Tag& biezacy() const { return tagi[static_cast<std::size_t>(tag - 1)]; }

    std::vector<Tag> tagi;
    int tag = 1;
    bool zamowionyZastosowany = false;
    std::optional<std::string> gora, dol; // scope, sort keys
    bool znaleziony = false;
    std::optional<WpisSql> ostatniWpis;
    std::uint32_t ostatniNumer = 0;

private:
    std::string sk() const { return biezacy().kolumna; }

    std::uint32_t wZakresie(const std::optional<WpisSql>& w)
    {
        if (w && !wZakresieKlucz(w->klucz)) return doRekordu(std::nullopt);
        return doRekordu(w);
    }

    // The statement of a page: the number of rows is its last value, so that every page of a
    // walk is one prepared statement (and can be sent ahead). Each of the rows' ranges is read
    // in the order by the index on (firma_id, rok, key), and the ranges' pages merged.
    std::string tekstStrony(const std::vector<std::string>& warunki, bool wstecz, std::size_t parametrow) const
    {
        const std::string kier = wstecz ? " DESC" : "";
        const std::string porzadek = " ORDER BY " + sk() + kier + ", jx_recno" + kier + " LIMIT $" +
                                     std::to_string(parametrow + 1) + "::bigint";
        const auto strona = [&](const std::string& warunek) {
            return "SELECT jx_recno, " + sk() + ", " + s_.kolumnyWiersza() + " FROM " +
                   identyfikatorSql(s_.opis().nazwa) + " WHERE " + warunek + porzadek;
        };
        if (warunki.size() == 1) return strona(warunki.front());
        std::string t;
        for (const std::string& w : warunki)
            t += (t.empty() ? "SELECT * FROM ((" : ") UNION ALL (") + strona(w);
        return t + ")) AS s" + porzadek;
    }

    WynikSql zapytaj(const std::vector<std::string>& warunek, std::vector<ParametrSql> p, bool wstecz, std::size_t ile)
    {
        const std::string t = tekstStrony(warunek, wstecz, p.size());
        p.emplace_back(std::to_string(ile));
        return PolaczenieSql::biezace().wykonaj(t, p);
    }

    // A row of a result as an entry; the row comes with it, kept as the record the area reads.
    WpisSql wpis(const WynikSql& w, int r)
    {
        WpisSql e{std::stoll(w.tekst(r, 0)), w.tekst(r, 1)};
        s_.zapamietaj(e.wiersz, w, r, 2);
        return e;
    }

    std::optional<WpisSql> zapytaj(const std::vector<std::string>& warunek, const std::vector<ParametrSql>& p, bool wstecz)
    {
        const WynikSql w = zapytaj(warunek, p, wstecz, 1);
        if (w.wiersze() == 0) return std::nullopt;
        return wpis(w, 0);
    }

    std::optional<WpisSql> skrajny(bool wstecz)
    {
        std::vector<ParametrSql> p;
        const std::vector<std::string> w = s_.zakresyWierszy(p);
        return zapytaj(w, p, wstecz);
    }

    // The entry after (before) this one. A walk reads a page of entries at a time (16, growing
    // fourfold to 1024 while the walk goes on: a larger page saved less in round trips than its
    // rows read past the walk's end cost), kept while nothing was written in this process and
    // the walk steps on from the entry the page gave last; another program's changes show from
    // the next page. A page's rows become entries and records only when the walk reaches them.
    std::optional<WpisSql> obok(const WpisSql& od, bool wstecz)
    {
        const bool ciag = pozycjaStrony_ >= 1 && tagStrony_ == tag && wsteczStrony_ == wstecz &&
                          wersjaStrony_ == s_.wersja() && ostatniZeStrony_.wiersz == od.wiersz &&
                          ostatniZeStrony_.klucz == od.klucz;
        if (ciag && static_cast<int>(pozycjaStrony_) < strona_.wiersze()) return nastepnyZeStrony();
        if (ciag && static_cast<std::size_t>(strona_.wiersze()) < rozmiarStrony_)
            return std::nullopt; // the last page ended there
        rozmiarStrony_ = ciag ? std::min<std::size_t>(rozmiarStrony_ * 4, 1024) : 16;
        // The page sent ahead when the walk reached this one (the server read it meanwhile).
        std::optional<WynikSql> naprzod;
        if (ciag) naprzod = PolaczenieSql::biezace().odbierz(naprzod_);
        naprzod_ = 0;
        if (naprzod) {
            strona_ = std::move(*naprzod);
        } else {
            std::vector<ParametrSql> p;
            const std::vector<std::string> w = warunekStrony(od.klucz, od.wiersz, wstecz, p);
            strona_ = zapytaj(w, p, wstecz, rozmiarStrony_);
        }
        tagStrony_ = tag;
        wsteczStrony_ = wstecz;
        wersjaStrony_ = s_.wersja();
        pozycjaStrony_ = 0;
        if (strona_.wiersze() == 0) return std::nullopt;
        // A full page: the next one is sent ahead, to be read by the server while this one is
        // walked (a write of this process drops it: the walk asks again from where it stands).
        if (static_cast<std::size_t>(strona_.wiersze()) == rozmiarStrony_) {
            const int r = strona_.wiersze() - 1;
            std::vector<ParametrSql> p;
            const std::vector<std::string> w =
                warunekStrony(strona_.tekst(r, 1), std::stoll(strona_.tekst(r, 0)), wstecz, p);
            const std::string t = tekstStrony(w, wstecz, p.size());
            p.emplace_back(std::to_string(std::min<std::size_t>(rozmiarStrony_ * 4, 1024)));
            naprzod_ = PolaczenieSql::biezace().wyslijNaprzod(t, p);
        }
        return nastepnyZeStrony();
    }

    // The entries after (before) this one, in the order.
    std::vector<std::string> warunekStrony(const std::string& klucz, std::int64_t wiersz, bool wstecz,
                                           std::vector<ParametrSql>& p) const
    {
        std::vector<std::string> w = s_.zakresyWierszy(p);
        p.emplace_back(klucz);
        p.emplace_back(std::to_string(wiersz));
        for (std::string& z : w)
            z += " AND ROW(" + sk() + ", jx_recno) " + (wstecz ? "<" : ">") + " ROW($" + std::to_string(p.size() - 1) +
                 "::text, $" + std::to_string(p.size()) + "::bigint)";
        return w;
    }

    WpisSql nastepnyZeStrony()
    {
        ostatniZeStrony_ = wpis(strona_, static_cast<int>(pozycjaStrony_++));
        return ostatniZeStrony_;
    }

    WynikSql strona_;
    std::uint64_t naprzod_ = 0; // the next page, sent ahead
    WpisSql ostatniZeStrony_;
    std::size_t pozycjaStrony_ = 0;
    std::size_t rozmiarStrony_ = 16;
    int tagStrony_ = -1;
    bool wsteczStrony_ = false;
    std::uint64_t wersjaStrony_ = 0;

    // Where a step starts: the entry the order gave last while the area stands on its record,
    // so a walk goes on from there even when the record's key changed meanwhile; otherwise
    // the record's key.
    WpisSql skad(ObszarRoboczy& o, std::uint32_t numer)
    {
        if (ostatniWpis && ostatniNumer == numer) return *ostatniWpis;
        std::vector<char> r(o.tabela().dlugoscRekordu());
        if (!o.eof() && o.numerRekordu() == numer)
            std::copy(o.rekord().begin(), o.rekord().end(), r.begin());
        else
            o.tabela().czytajRekord(numer, r.data());
        return WpisSql{s_.wiersz(numer),
                       kluczSortowania(o.tabela().kodowanie().doUtf8(biezacy().klucz.zRekordu(r.data())))};
    }

    SilnikTabeliSql& s_;
};

bool podlaczPorzadekSql(ObszarRoboczy& obszar)
{
    auto* s = dynamic_cast<SilnikTabeliSql*>(&obszar.tabela());
    if (!s || s->wybrane() || tagiTabeli(s->opis().nazwa).empty()) return false;
    obszar.ustawPorzadek(std::make_unique<PorzadekSql>(*s));
    return true;
}

PorzadekSql* porzadekSql(ObszarRoboczy& obszar)
{
    return dynamic_cast<PorzadekSql*>(obszar.porzadek());
}

int numerPorzadkuSql(PorzadekSql& p)
{
    return p.tag;
}

int numerTaguSql(PorzadekSql& p, const Wartosc& tag)
{
    return p.numer(tag);
}

int liczbaTagowSql(const PorzadekSql& p)
{
    return static_cast<int>(p.tagi.size());
}

void ustawPorzadekSql(ObszarRoboczy& obszar, PorzadekSql& p, int numer)
{
    if (numer < 0 || numer > static_cast<int>(p.tagi.size()))
        throw BladWykonania("Tabela " + obszar.alias() + " nie ma indeksu numer " + std::to_string(numer) + ".");
    obszar.zapisz();
    p.tag = numer;
    p.ostatniWpis.reset();
    p.ostatniNumer = 0;
    p.zamowionyZastosowany = true;
    p.gora.reset();
    p.dol.reset();
}

bool szukajSql(ObszarRoboczy& o, PorzadekSql& p, const Wartosc& klucz, bool miekko, bool ostatni)
{
    if (p.tag == 0) throw BladWykonania("Tabela " + o.alias() + " nie ma aktywnego indeksu do wyszukiwania.");
    o.zapisz();
    const auto& t = p.biezacy();
    const std::string k = kluczSortowania(o.tabela().kodowanie().doUtf8(t.klucz.zWartosci(klucz)));
    const std::optional<WpisSql> w = p.szukaj(k, ostatni);
    p.znaleziony = w && porownajPrzedrostek(w->klucz, k) == 0 && p.wZakresieKlucz(w->klucz);
    if (p.znaleziony || (miekko && w && !ostatni && p.wZakresieKlucz(w->klucz))) {
        const std::uint32_t n = p.doRekordu(w);
        o.idzDo(n);
        if (n) {
            p.ostatniWpis = w;
            p.ostatniNumer = n;
        }
        return p.znaleziony && n;
    }
    o.idzDo(0);
    return false;
}

bool znalezionySql(PorzadekSql& p)
{
    return p.znaleziony;
}

void ustawZakresSql(ObszarRoboczy& o, PorzadekSql& p, int ktory, const Wartosc& wartosc)
{
    if (p.tag == 0) throw BladWykonania("Tabela " + o.alias() + " nie ma aktywnego indeksu.");
    std::optional<std::string> k;
    if (!wartosc.jestNil()) k = kluczSortowania(o.tabela().kodowanie().doUtf8(p.biezacy().klucz.zWartosci(wartosc)));
    (ktory == 0 ? p.gora : p.dol) = std::move(k);
}

} // namespace jx
