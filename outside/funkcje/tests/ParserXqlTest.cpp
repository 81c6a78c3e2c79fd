#include "ParserXql.h"
#include "BladWykonania.h"

#include <gtest/gtest.h>

namespace testy_parser_xql {

using namespace jx;
using namespace jx::xql;

namespace {

// The tree written back in one canonical form, so that a case shows what was understood.
std::string zapis(const Kolumna& k)
{
    return k.tabela.empty() ? k.nazwa : k.tabela + "." + k.nazwa;
}

std::string zapis(const Operand& o)
{
    switch (o.typ) {
    case Operand::Typ::Kolumna:
        return zapis(o.kolumna);
    case Operand::Typ::Wartosc:
        return "{" + std::to_string(o.wartosc) + "}";
    case Operand::Typ::Tekst:
        return "'" + o.tekst + "'";
    case Operand::Typ::Liczba: {
        std::string s = std::to_string(o.liczba);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    case Operand::Typ::Null:
        return "NULL";
    }
    return "?";
}

std::string zapis(const Warunek& w)
{
    static const char* operatory[] = {"=", "<>", "<", "<=", ">", ">="};
    switch (w.typ) {
    case Warunek::Typ::I:
    case Warunek::Typ::Lub: {
        std::string s = "(";
        for (std::size_t i = 0; i < w.skladniki.size(); ++i)
            s += (i ? (w.typ == Warunek::Typ::I ? " AND " : " OR ") : "") + zapis(w.skladniki[i]);
        return s + ")";
    }
    case Warunek::Typ::Nie:
        return "NOT " + zapis(w.skladniki.front());
    case Warunek::Typ::Porownanie:
        return zapis(w.lewy) + operatory[static_cast<int>(w.op)] + zapis(w.prawy);
    case Warunek::Typ::Wsrod: {
        std::string s = zapis(w.lewy) + (w.zaprzeczony ? " NOT IN (" : " IN (");
        for (std::size_t i = 0; i < w.lista.size(); ++i)
            s += (i ? "," : "") + zapis(w.lista[i]);
        return s + ")";
    }
    case Warunek::Typ::JestNull:
        return zapis(w.lewy) + (w.zaprzeczony ? " IS NOT NULL" : " IS NULL");
    }
    return "?";
}

std::string zapis(const Zapytanie& z)
{
    std::string s;
    if (z.rodzaj == Rodzaj::Natywne) return "NATYWNE " + z.natywne;
    if (z.rodzaj == Rodzaj::Licznik) s += "@";
    if (z.rodzaj == Rodzaj::Pierwszy) s += "!";
    if (z.top) s += "TOP " + std::to_string(*z.top) + " ";
    if (z.liczbaWierszy) s += "COUNT ";
    for (const auto& k : z.kolumny)
        s += zapis(k) + " ";
    s += "FROM " + z.tabela;
    for (const auto& j : z.zlaczenia)
        s += " JOIN " + j.tabela + " ON " + zapis(j.warunek);
    if (z.warunek) s += " WHERE " + zapis(*z.warunek);
    if (z.znakiZnaczace) s += " ZNACZACE";
    if (!z.porzadek.empty()) {
        s += " ORDER";
        for (const auto& p : z.porzadek)
            s += " " + zapis(p.kolumna) + (p.malejaco ? " DESC" : "");
    }
    return s;
}

struct Przypadek {
    std::string tekst;
    std::string rozumiane;
};

void sprawdz(const std::vector<Przypadek>& przypadki)
{
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        try {
            const Zapytanie z = parsuj(p.tekst);
            EXPECT_EQ(zapis(z), p.rozumiane);
            EXPECT_EQ(z.tekst, p.tekst);
        } catch (const BladWykonania& b) {
            ADD_FAILURE() << b.tekst();
        }
    }
}

} // namespace

// Every query text the program's own modules write: each must be understood, the native
// ones only marked.
TEST(ParserXql, ReadsEveryQueryTextOfTheProgram)
{
    std::vector<Przypadek> przypadki = {
        {"FROM ROK WHERE ROK_KS={1}", "FROM ROK WHERE ROK_KS={1}"},
        {"FROM ZAPLATK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA_DOK={4}",
         "FROM ZAPLATK WHERE (ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA_DOK={4})"},
        {"FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}",
         "FROM DZIENNIK WHERE (ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3})"},
        {"FROM WPISY WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}",
         "FROM WPISY WHERE (ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3})"},
        {"FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4}",
         "FROM DZIENNIK WHERE (ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4})"},
        {"FROM WPISY WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4}",
         "FROM WPISY WHERE (ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4})"},
        {"FROM IMPORT WHERE UID={1}", "FROM IMPORT WHERE UID={1}"},
        {"FROM DZIENNIK WHERE ROK={1} AND UID={2}", "FROM DZIENNIK WHERE (ROK={1} AND UID={2})"},
        {"FROM WPISY WHERE ROK={1} AND UID={2}", "FROM WPISY WHERE (ROK={1} AND UID={2})"},
        {"FROM OBROTYD WHERE ROK={1} AND UID={2}", "FROM OBROTYD WHERE (ROK={1} AND UID={2})"},
        {"FROM IMPORT WHERE KSEF_REF={1}", "FROM IMPORT WHERE KSEF_REF={1}"},
        {"FROM DZIENNIK WHERE ROK={1} AND KSEF_REF={2}", "FROM DZIENNIK WHERE (ROK={1} AND KSEF_REF={2})"},
        {"FROM WPISY WHERE ROK={1} AND KSEF_REF={2}", "FROM WPISY WHERE (ROK={1} AND KSEF_REF={2})"},
        {"FROM OBROTYD WHERE ROK={1} AND KSEF_REF={2}", "FROM OBROTYD WHERE (ROK={1} AND KSEF_REF={2})"},
        {"FROM DW WHERE ROK={1} AND MIESIAC={2} AND NUMER={3}",
         "FROM DW WHERE (ROK={1} AND MIESIAC={2} AND NUMER={3})"},
        {"FROM KASA WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA_DOK={4}",
         "FROM KASA WHERE (ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA_DOK={4})"},
        {"FROM FIRMA WHERE ROK={1}", "FROM FIRMA WHERE ROK={1}"},
        {"FROM KONTA WHERE ROK={1} AND KONTO={2}", "FROM KONTA WHERE (ROK={1} AND KONTO={2})"},
        {"FROM KONTA WHERE ROK={1}", "FROM KONTA WHERE ROK={1}"},
        {"FROM REGKS WHERE SYMBOL={1}", "FROM REGKS WHERE SYMBOL={1}"},
        {"FROM KLIENT WHERE NAZWA_SKR={1}", "FROM KLIENT WHERE NAZWA_SKR={1}"},
        {"FROM KLIENT WHERE NIP={1}", "FROM KLIENT WHERE NIP={1}"},
        {"FROM KLIENT WHERE ILN={1}", "FROM KLIENT WHERE ILN={1}"},
        {"FROM KLIENT WHERE EMAIL={1}", "FROM KLIENT WHERE EMAIL={1}"},
        {"FROM KLIENTP WHERE NAZWA_SKRF={1}", "FROM KLIENTP WHERE NAZWA_SKRF={1}"},
        {"FROM WALUTA WHERE WALUTA={1}", "FROM WALUTA WHERE WALUTA={1}"},
        {"FROM KURS WHERE WALUTA={1} AND DATA={2}", "FROM KURS WHERE (WALUTA={1} AND DATA={2})"},
        {"FROM OBROTYP WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}",
         "FROM OBROTYP WHERE (ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4})"},
        // Texts built of a table name and a fixed tail.
        {"FROM DZIENNIK WHERE NAZWA_SKR={1}", "FROM DZIENNIK WHERE NAZWA_SKR={1}"},
        {"FROM WPISY WHERE ROK={1} AND NUMER_DOK={2} IMPORTANT_SIGN",
         "FROM WPISY WHERE (ROK={1} AND NUMER_DOK={2}) ZNACZACE"},
        {"FROM DZIENNIK WHERE ROK={1} AND NIP_KOD={2} AND NIP={3}",
         "FROM DZIENNIK WHERE (ROK={1} AND NIP_KOD={2} AND NIP={3})"},
        // Native SQL: marked, never read here.
        {"#SELECT UWAGI FROM DZIENNIK WHERE ID={1}", "NATYWNE SELECT UWAGI FROM DZIENNIK WHERE ID={1}"},
        {"#SELECT NOTATKI FROM WPISY WHERE ID={1}", "NATYWNE SELECT NOTATKI FROM WPISY WHERE ID={1}"},
        {"#SELECT OPIS_KDBR FROM DZIENNIK WHERE ID={1}", "NATYWNE SELECT OPIS_KDBR FROM DZIENNIK WHERE ID={1}"},
        {"#SELECT * FROM FIRMA WHERE ROK=2024", "NATYWNE SELECT * FROM FIRMA WHERE ROK=2024"},
        {"#SELECT * FROM FIRMA", "NATYWNE SELECT * FROM FIRMA"},
    };
    sprawdz(przypadki);
}

// The SELECT forms the warehouse and settlement modules write.
TEST(ParserXql, ReadsSelectsJoinsCountsAndOrders)
{
    sprawdz({
        {"@SELECT COUNT(*) FROM OBROTYD WHERE ROK={1}", "@COUNT FROM OBROTYD WHERE ROK={1}"},
        {"SELECT * FROM OBROTYT WHERE MAGAZYN={1} AND [INDEX]={2} ORDER BY DATA_DOK DESC, ID DESC",
         "FROM OBROTYT WHERE (MAGAZYN={1} AND INDEX={2}) ORDER DATA_DOK DESC ID DESC"},
        {"SELECT * FROM OBROTYT WHERE MAGAZYN={1} AND [INDEX]={2} ORDER BY DATA_DOK ASC",
         "FROM OBROTYT WHERE (MAGAZYN={1} AND INDEX={2}) ORDER DATA_DOK"},
        {"SELECT ID, SYMBOL, MAGAZYN, [INDEX], DATA_DOK, ILOSC FROM OBROTYT WHERE MAGAZYN={1} AND [INDEX]={2} AND "
         "DATA_DOK>={3} ORDER BY DATA_DOK DESC, ID DESC",
         "ID SYMBOL MAGAZYN INDEX DATA_DOK ILOSC FROM OBROTYT WHERE (MAGAZYN={1} AND INDEX={2} AND DATA_DOK>={3}) "
         "ORDER DATA_DOK DESC ID DESC"},
        {"SELECT * FROM OBROTYT WHERE MAGAZYN={1} AND [INDEX]={2} AND SYMBOL IN ('PW ', 'PZ ', 'BO ') ORDER BY "
         "DATA_DOK DESC",
         "FROM OBROTYT WHERE (MAGAZYN={1} AND INDEX={2} AND SYMBOL IN ('PW ','PZ ','BO ')) ORDER DATA_DOK DESC"},
        {"SELECT * FROM [DZIENNIK] WHERE NAZWA_SKR={1} AND ROZL_TYP!=0 AND (WARTOSC_R != WARTOSC_Z OR WARTOSC_Z = 0) "
         "AND ROK>={2} AND ROK<={3} ORDER BY [ID]",
         "FROM DZIENNIK WHERE (NAZWA_SKR={1} AND ROZL_TYP<>0 AND (WARTOSC_R<>WARTOSC_Z OR WARTOSC_Z=0) AND ROK>={2} "
         "AND "
         "ROK<={3}) ORDER ID"},
        {"!SELECT TOP 1 OBROTYT.CENA, OBROTYD.CENA_BRT FROM OBROTYT JOIN OBROTYD ON OBROTYT.ROK = OBROTYD.ROK AND "
         "OBROTYT.NUMER = OBROTYD.NUMER WHERE OBROTYD.SYMBOL IN ('PZ ') AND OBROTYT.[INDEX]={2} ORDER BY "
         "OBROTYD.DATA_DOK DESC",
         "!TOP 1 OBROTYT.CENA OBROTYD.CENA_BRT FROM OBROTYT JOIN OBROTYD ON (OBROTYT.ROK=OBROTYD.ROK AND "
         "OBROTYT.NUMER=OBROTYD.NUMER) WHERE (OBROTYD.SYMBOL IN ('PZ ') AND OBROTYT.INDEX={2}) ORDER OBROTYD.DATA_DOK "
         "DESC"},
        {"SELECT * FROM STVAT WHERE ID=15", "FROM STVAT WHERE ID=15"},
        {"from klient where nazwa_skr={1}", "FROM KLIENT WHERE NAZWA_SKR={1}"},
        {"FROM T WHERE NOT A IS NULL OR B IS NOT NULL AND C NOT IN (1, -2.5)",
         "FROM T WHERE (NOT A IS NULL OR (B IS NOT NULL AND C NOT IN (1,-2.5)))"},
        {"FROM T WHERE A='it''s {1}'", "FROM T WHERE A='it's {1}'"}, // a "{1}" inside quotes is text
        {"FROM T", "FROM T"},
    });
}

TEST(ParserXql, UnknownTextsRaiseAnErrorNamingTheText)
{
    const char* teksty[] = {
        "",
        "SELECT *",
        "FROM",
        "FROM KLIENT WHERE",
        "FROM KLIENT WHERE NAZWA_SKR",
        "FROM KLIENT WHERE NAZWA_SKR={1} AND",
        "FROM KLIENT WHERE NAZWA_SKR={0}",
        "FROM KLIENT WHERE NAZWA_SKR={6}",
        "FROM KLIENT WHERE NAZWA_SKR={x}",
        "FROM KLIENT WHERE NAZWA_SKR='abc",
        "FROM KLIENT WHERE [NAZWA_SKR={1}",
        "FROM KLIENT WHERE NAZWA_SKR LIKE {1}",
        "FROM KLIENT WHERE (NAZWA_SKR={1}",
        "FROM KLIENT WHERE NAZWA_SKR={1}; DROP TABLE KLIENT",
        "FROM KLIENT GROUP BY NAZWA_SKR",
        "UPDATE KLIENT SET NAZWA_SKR={1}",
        "FROM KLIENT ORDER NAZWA_SKR",
        "SELECT TOP 0 * FROM KLIENT",
        "FROM WHERE A=1",
    };
    for (const char* t : teksty) {
        SCOPED_TRACE(t);
        try {
            parsuj(t);
            ADD_FAILURE() << "przyjęte";
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find("\"" + std::string(t) + "\""), std::string::npos) << b.tekst();
        }
    }
}

TEST(ParserXql, ConditionsNestedTooDeepAreRefusedAndLongFlatChainsRead)
{
    constexpr int kPoziomow = 100000;
    const auto powtorz = [](const std::string& t, int razy) {
        std::string w;
        for (int i = 0; i < razy; ++i)
            w += t;
        return w;
    };
    const std::string glebokie[] = {
        "FROM KLIENT WHERE " + std::string(kPoziomow, '(') + "A={1}" + std::string(kPoziomow, ')'),
        "FROM KLIENT WHERE " + powtorz("NOT ", kPoziomow) + "A={1}",
        "FROM KLIENT WHERE " + powtorz("(NOT ", kPoziomow) + "A={1}" + std::string(kPoziomow, ')'),
    };
    for (const auto& t : glebokie) {
        try {
            parsuj(t);
            ADD_FAILURE() << "przyjęte";
        } catch (const BladWykonania& b) {
            EXPECT_NE(b.tekst().find("zagnieżdżony zbyt głęboko"), std::string::npos) << b.tekst().substr(0, 300);
            EXPECT_NE(b.tekst().find("\"FROM KLIENT WHERE"), std::string::npos) << "the text is named";
            EXPECT_LT(b.tekst().size(), 1000u) << "by its beginning";
        }
    }
    // Moderate nesting and a long flat chain are ordinary conditions.
    EXPECT_EQ(parsuj("FROM KLIENT WHERE " + std::string(50, '(') + "A={1}" + std::string(50, ')')).warunek->typ,
              Warunek::Typ::Porownanie);
    const Zapytanie z = parsuj("FROM KLIENT WHERE A={1}" + powtorz(" OR A={1}", kPoziomow));
    EXPECT_EQ(z.warunek->skladniki.size(), static_cast<std::size_t>(kPoziomow) + 1);
}

TEST(ParserXql, CountsTheValuesATextNeeds)
{
    EXPECT_EQ(parsuj("FROM T").najwyzszaWartosc, 0);
    EXPECT_EQ(parsuj("FROM T WHERE A={2} AND B={1}").najwyzszaWartosc, 2);
    EXPECT_EQ(parsuj("FROM T WHERE A={5}").najwyzszaWartosc, 5);
}

TEST(ParserXql, SignificantCharactersOfADocumentNumber)
{
    struct P {
        const char* numer;
        const char* znaczace;
    };
    const P przypadki[] = {
        {"FV 12/2024", "122024"},
        {"fv 12/2024", "122024"},
        {"12-2024", "122024"},
        {"WN FV 7", "FV7"},
        {"FV12", "FV12"},
        {"Ż/1", "1"},
        {"  ", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(znakiZnaczace(p.numer), p.znaczace) << p.numer;
}

TEST(ParserXql, ParseWritesValuesAsSqlLiterals)
{
    struct P {
        const char* szablon;
        std::vector<Wartosc> wartosci;
        const char* wynik;
    };
    const P przypadki[] = {
        {"ROK_KS={1}", {2024}, "ROK_KS=2024"},
        {"A={1} AND B={2}", {"O'Brien", 2.5}, "A='O''Brien' AND B=2.5"},
        {"A={1}", {"x' OR 1=1 --"}, "A='x'' OR 1=1 --'"},
        {"D={1} AND L={2} AND N={3}", {Data::stod("20240131"), true, Wartosc()}, "D='20240131' AND L=1 AND N=NULL"},
        {"A='{1}' AND B={2}", {1, 2}, "A='{1}' AND B=2"},
        {"A={3}", {1}, "A=NULL"},
        {"A={x}", {1}, "A={x}"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(XQLPARSE(p.szablon, p.wartosci), p.wynik) << p.szablon;
    EXPECT_THROW(XQLPARSE("A={1}", std::vector<Wartosc>{Wartosc(Tablica{})}), BladWykonania);
}

TEST(ParserXql, MessagesQuoteLongTextsByTheirBeginning)
{
    const std::string dlugie(1 << 20, 'X');
    const std::string teksty[] = {
        "FROM KLIENT " + dlugie,
        "FROM KLIENT WHERE A=" + std::string(1 << 20, '9'),
        "FROM KLIENT WHERE A={1} " + dlugie,
    };
    for (const auto& t : teksty) {
        try {
            parsuj(t);
            ADD_FAILURE() << "przyjęte";
        } catch (const BladWykonania& b) {
            EXPECT_LT(b.tekst().size(), 700u) << b.tekst().substr(0, 300);
        }
    }
}

} // namespace testy_parser_xql
