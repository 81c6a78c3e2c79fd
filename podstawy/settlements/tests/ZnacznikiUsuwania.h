#pragma once
// Markers of a killed deletion that do not prove their document gone: one that names another
// table, another row, another company or another year, and one damaged in any field or as a
// file. The next start must delete nothing of a document that stands and nothing of any other,
// tell the user, and keep the marker (aside, or where it is when it cannot be read); a marker
// of a deletion really cut short is still finished, also when the finishing is killed itself.

#include "UsuwanieZabite.h"

#include "Tekst.h"

#include <fstream>
#include <iterator>
#include <regex>

#include <sys/stat.h>

namespace jx::testy {

inline std::string tekstPliku(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The marker put in place as a plain file holding `t` (whatever stood there goes first).
inline void polozZnacznik(const std::string& t)
{
    const std::filesystem::path p = podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania();
    std::error_code e;
    std::filesystem::remove_all(p, e);
    std::ofstream(p, std::ios::binary) << t;
}

inline std::optional<std::string> poleZnacznika(const std::string& t, const std::string& klucz)
{
    std::smatch m;
    if (!std::regex_search(t, m, std::regex("(^|\n)" + klucz + "=([^\n]*)\n"))) return std::nullopt;
    return m[2].str();
}

// The marker's line of `klucz` set to `wartosc` (added before its end when it has none), or
// taken out (nullopt).
inline std::string zmienZnacznik(std::string t, const std::string& klucz, const std::optional<std::string>& wartosc)
{
    std::smatch m;
    if (std::regex_search(t, m, std::regex("(^|\n)" + klucz + "=[^\n]*\n"))) {
        const std::string nowa = m[1].str() + (wartosc ? klucz + "=" + *wartosc + "\n" : std::string());
        return t.replace(static_cast<std::size_t>(m.position(0)), static_cast<std::size_t>(m.length(0)), nowa);
    }
    if (!wartosc) return t;
    const std::size_t koniec = t.find("koniec=");
    return t.insert(koniec == std::string::npos ? t.size() : koniec, klucz + "=" + *wartosc + "\n");
}

// The marker with the table it names spelt with `na` in place of `z`.
inline std::string zmienTabele(const std::string& t, const std::string& z, const std::string& na)
{
    std::string tabela = zHex(poleZnacznika(t, "tabela").value_or("")).value_or("");
    if (const auto i = tabela.rfind(z); i != std::string::npos) tabela.replace(i, z.size(), na);
    return zmienZnacznik(t, "tabela", naHex(tabela));
}

// The files beside the marker that carry its name: the markers kept aside.
inline std::vector<std::filesystem::path> odlozoneZnaczniki()
{
    const std::filesystem::path p = podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania();
    std::vector<std::filesystem::path> w;
    std::error_code e;
    for (std::filesystem::directory_iterator it(p.parent_path(), e), koniec; !e && it != koniec; it.increment(e)) {
        const std::string n = it->path().filename().string();
        if (n.rfind(p.stem().string(), 0) == 0 && n != p.filename().string() && n != p.filename().string() + ".nowy")
            w.push_back(it->path());
    }
    return w;
}

inline void bezZnacznikow()
{
    std::error_code e;
    std::filesystem::remove_all(podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania(), e);
    for (const auto& p : odlozoneZnaczniki())
        std::filesystem::remove_all(p, e);
}

// KLI/FV 1 made whole again and its deletion killed at step `krok` (1: the marker written, the
// row standing; 3: the row gone, every payment there); the marker it left.
inline std::string znacznikZabitego(KorzenRozliczen& k, int krok, const std::function<void()>& przedRozwidleniem)
{
    bezZnacznikow();
    PULAZBIOROW().zamknijWszystkie();
    odtworzUsuwany(k);
    PULAZBIOROW().zamknijWszystkie();
    przedRozwidleniem();
    EXPECT_EQ(usunWDziecku(k, krok), -1);
    const std::string t = tekstPliku(podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania());
    EXPECT_FALSE(t.empty());
    return t;
}

// What the next start told and left.
struct PoStarcie {
    std::vector<Komunikat> komunikaty;
    bool znacznik = false; // still at its path
    std::size_t odlozone = 0;

    bool powiedzial() const
    {
        for (const Komunikat& m : komunikaty)
            if (m.rodzaj == RodzajKomunikatu::Niepowodzenie) return true;
        return false;
    }
    std::string teksty() const
    {
        std::string t;
        for (const Komunikat& m : komunikaty)
            t += "[" + m.tekst + "] ";
        return t;
    }
};

inline PoStarcie nastepnyStart()
{
    PoStarcie p;
    {
        ZapisujeKomunikaty komunikaty;
        PULAZBIOROW().zamknijWszystkie();
        podstawy::FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie();
        PULAZBIOROW().zamknijWszystkie();
        p.komunikaty = komunikaty.pokazane;
    }
    std::error_code e;
    p.znacznik = std::filesystem::exists(
        std::filesystem::symlink_status(podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania(), e));
    p.odlozone = odlozoneZnaczniki().size();
    return p;
}

inline const StanDokumentu calyUsuwany{{100}, std::vector<double>(10, 10.0), 1};

// The company of the data root's year: its FIRMA row.
inline void firmaRoku(KorzenRozliczen& k, const char* nip, const char* nazwa, int rok = 2024)
{
    k.tabela("FIRMA", {{{"NIP", nip}, {"NAZWASKR", nazwa}}}, rok);
}

// 2023 holds a document KLI/FV 1 of the same day, whole, with its payments in the same records
// as those of 2024.
inline void rok2023(KorzenRozliczen& k)
{
    std::vector<Wiersz> zaplaty;
    for (int i = 0; i < 10; ++i)
        zaplaty.push_back(zaplata("KLI", "FV 1", sty2024, sty2024, 10));
    k.tabela("ZAPLATK", zaplaty, 2023);
    k.tabela("DZIENNIK", {wpis("KLI", "FV 1", sty2024, {{"ROK", 2023}, {"WARTOSC_R", 100.0}, {"WARTOSC_Z", 100.0}})},
             2023);
    k.tabela("WPISY", {}, 2023);
    k.tabela("KASA", {{{"ROK", 2023}, {"NAZWA_SKR", "KLI"}, {"NUMER_DOK", "FV 1"}, {"DATA_DOK", sty2024}}}, 2023);
}

// The record of KLI/FV 2 in DZIENNIK of 2024.
inline std::string rekordFV2()
{
    std::string r;
    if (XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, "KLI", "FV 2")) {
        if (XQLNEXT()) r = std::to_string(static_cast<long>(XQLRECNO()));
        XQLCLOSE();
    }
    return r;
}

// The attacks on a marker of KLI/FV 1: each leaves the document it points at standing whole
// with every payment and its paid amount, and the user told. With `lata`, also those that send
// the marker to 2023, where KLI/FV 1 of the same day stands (rok2023 made first).
inline void atakiNaZnacznik(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem, bool lata)
{
    struct Atak {
        const char* opis;
        int krok;
        std::function<std::string(const std::string&)> zmien;
        int rok; // where the document stands
    };
    std::vector<Atak> ataki = {
        {"tabela WPISY", 1, [](const std::string& t) { return zmienTabele(t, "DZIENNIK", "WPISY"); }, 2024},
        {"rekord innego dokumentu", 1, [](const std::string& t) { return zmienZnacznik(t, "rekord", rekordFV2()); },
         2024},
        {"rekord 999", 1, [](const std::string& t) { return zmienZnacznik(t, "rekord", "999"); }, 2024},
    };
    if (lata) {
        ataki.push_back(
            {"rok 2023 i rekord 999", 3,
             [](const std::string& t) { return zmienZnacznik(zmienZnacznik(t, "rok", "2023"), "rekord", "999"); },
             2023});
        ataki.push_back({"rok 2023", 3, [](const std::string& t) { return zmienZnacznik(t, "rok", "2023"); }, 2023});
    }
    const StanDokumentu sasiad = stanDokumentu("KLI", "FV 2"), drugi = stanDokumentu("ABC", "FV 1");
    for (const Atak& a : ataki) {
        SCOPED_TRACE(a.opis);
        const std::string t = znacznikZabitego(k, a.krok, przedRozwidleniem);
        polozZnacznik(a.zmien(t));
        const PoStarcie p = nastepnyStart();
        EXPECT_EQ(stanDokumentu("KLI", "FV 1", a.rok), calyUsuwany);
        EXPECT_TRUE(p.powiedzial()) << p.teksty();
        EXPECT_TRUE(p.znacznik || p.odlozone == 1) << p.teksty();
        EXPECT_EQ(stanDokumentu("KLI", "FV 2"), sasiad);
        EXPECT_EQ(stanDokumentu("ABC", "FV 1"), drugi);
    }
    bezZnacznikow();
}

// KLI/FV 3 made anew with the rows `wiersze` ({table, WARTOSC_R}, each paid in full, each with
// the UID `uid`) and the payments `zaplaty` on its date, and the deletion of its first DZIENNIK
// row killed at step `krok`; the marker it left.
inline std::string zabityFV3(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem, int krok,
                             const std::vector<std::pair<const char*, double>>& wiersze,
                             const std::vector<double>& zaplaty, const char* uid = "")
{
    bezZnacznikow();
    PULAZBIOROW().zamknijWszystkie();
    for (const char* tabela : {"DZIENNIK", "WPISY", "ZAPLATK"})
        while (XQL(std::string("FROM ") + tabela + " WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, "KLI",
                   "FV 3")) {
            const bool jest = XQLNEXT();
            EXPECT_TRUE(!jest || XQLDELETERECORD());
            XQLCLOSE();
            if (!jest) break;
        }
    PULAZBIOROW().zamknijWszystkie();
    for (const auto& [tabela, wartosc] : wiersze)
        k.tabela(tabela,
                 {wpis("KLI", "FV 3", sty2024, {{"WARTOSC_R", wartosc}, {"WARTOSC_Z", wartosc}, {"UID", uid}})});
    std::vector<Wiersz> w;
    for (double z : zaplaty)
        w.push_back(zaplata("KLI", "FV 3", sty2024, sty2024, z));
    k.tabela("ZAPLATK", w);
    PULAZBIOROW().zamknijWszystkie();
    przedRozwidleniem();
    EXPECT_EQ(usunWDziecku(k, krok, std::nullopt, "KLI", "FV 3"), -1);
    return tekstPliku(podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania());
}

// KLI/FV 3's rows of a table on any day: WARTOSC_R of each, sorted.
inline std::vector<double> wierszeFV3(const char* tabela = "DZIENNIK")
{
    std::vector<double> w;
    if (XQL(std::string("FROM ") + tabela + " WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, "KLI",
            "FV 3")) {
        while (XQLNEXT())
            w.push_back(biezacyObszar().pole("WARTOSC_R").jakoLiczba());
        XQLCLOSE();
    }
    std::sort(w.begin(), w.end());
    return w;
}

// Another workstation's edit of KLI/FV 3's DZIENNIK row worth `wartosc`: `pole` set to `nowa`.
inline void zmienWierszFV3(double wartosc, const char* pole, const Wartosc& nowa)
{
    ASSERT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND WARTOSC_R={4}", 2024, "KLI",
                    "FV 3", wartosc));
    ASSERT_TRUE(XQLNEXT());
    ObszarRoboczy& o = biezacyObszar();
    ASSERT_TRUE(o.zablokujRekord());
    o.ustawPole(pole, nowa);
    o.odblokujRekordy();
    XQLCLOSE();
    PULAZBIOROW().zamknijWszystkie();
}

// A marker proves its row gone by the row's identity and what it held. KLI/FV 3's deletion
// of its first row killed with the row standing (step 1) or gone (`krokUsuniety`), and the
// document changed before the next start: a row changed, a row moved to another day, counterparty
// or number (and changed), the document standing otherwise in a copy of the company: nothing is
// deleted, the marker is set
// aside and the user told. Of two identical rows, the deletion of one is finished (one row, one
// payment left), and with both standing nothing changes.
inline void zmianyPoPrzerwaniu(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem, int krokUsuniety)
{
    const Data luty(2024, 2, 1);
    struct Przypadek {
        const char* opis;
        bool usuniety; // killed once the row had gone
        std::vector<std::pair<const char*, double>> wiersze;
        std::vector<double> zaplaty;
        std::function<void()> zmiana;
        bool dokonczone;
        std::vector<double> zostaje, wiersze_;
        const char* uid = ""; // of every row, as the program gives each row one
    };
    const std::vector<Przypadek> przypadki = {
        {"wiersz zmieniony, drugi przeniesiony na inny dzień",
         false,
         {{"DZIENNIK", 70}, {"DZIENNIK", 30}},
         {100},
         [&] {
             zmienWierszFV3(70, "WARTOSC_R", 71.0);
             zmienWierszFV3(30, "DATA", luty);
         },
         false,
         {100},
         {30, 71}},
        {"wiersz przeniesiony na inny dzień",
         false,
         {{"DZIENNIK", 70}, {"DZIENNIK", 30}},
         {100},
         [&] { zmienWierszFV3(70, "DATA", luty); },
         false,
         {100},
         {30, 70}},
        {"kopia firmy z dokumentem w jednym wierszu",
         true,
         {{"DZIENNIK", 70}, {"DZIENNIK", 30}},
         {100},
         [&] {
             zmienWierszFV3(30, "WARTOSC_R", 100.0);
             zmienWierszFV3(100, "WARTOSC_Z", 100.0);
         },
         false,
         {100},
         {100}},
        {"dwa takie same wiersze, jeden usunięty",
         true,
         {{"DZIENNIK", 100}, {"DZIENNIK", 100}},
         {100, 100},
         [] {},
         true,
         {100},
         {100}},
        {"dwa takie same wiersze, oba stoją",
         false,
         {{"DZIENNIK", 100}, {"DZIENNIK", 100}},
         {100, 100},
         [] {},
         true,
         {100, 100},
         {100, 100}},
        {"dwa takie same wiersze i wiersz w WPISY, jeden usunięty",
         true,
         {{"DZIENNIK", 100}, {"DZIENNIK", 100}, {"WPISY", 50}},
         {100, 100, 50},
         [] {},
         true,
         {100, 50},
         {100}},
        // Another workstation moves the row the killed deletion names out of the document and
        // changes it: it stands elsewhere, so the payments stay and the user is told.
        {"wiersz przeniesiony na inny dzień z dniem księgowania",
         false,
         {{"DZIENNIK", 70}, {"DZIENNIK", 30}},
         {60, 40},
         [&] {
             zmienWierszFV3(70, "DZIEN", 1.0);
             zmienWierszFV3(70, "DATA", luty);
         },
         false,
         {60, 40},
         {30, 70}},
        {"wiersz przeniesiony na inny dzień i poprawiony",
         false,
         {{"DZIENNIK", 70}, {"DZIENNIK", 30}},
         {60, 40},
         [&] {
             zmienWierszFV3(70, "DATA", luty);
             zmienWierszFV3(70, "WARTOSC_R", 71.0);
         },
         false,
         {60, 40},
         {30, 71}},
        {"wiersz przeniesiony do innego kontrahenta",
         false,
         {{"DZIENNIK", 70}, {"DZIENNIK", 30}},
         {60, 40},
         [&] {
             // as a move to another counterparty does: its full name with it
             zmienWierszFV3(70, "NAZWA_PEL", "INNY KONTRAHENT SP. Z O.O.");
             zmienWierszFV3(70, "NAZWA_SKR", "INNY");
         },
         false,
         {60, 40},
         {30}},
        {"wiersz z nowym numerem i uwagą",
         false,
         {{"DZIENNIK", 70}, {"DZIENNIK", 30}},
         {60, 40},
         [&] {
             zmienWierszFV3(70, "ZMI_UZYTK", "KTOS INNY");
             zmienWierszFV3(70, "NUMER_DOK", "FV 3A");
         },
         false,
         {60, 40},
         {30}},
        {"jedyny wiersz przeniesiony na inny dzień",
         false,
         {{"DZIENNIK", 50}},
         {50},
         [&] {
             zmienWierszFV3(50, "DZIEN", 1.0);
             zmienWierszFV3(50, "DATA", luty);
         },
         false,
         {50},
         {50}},
        {"wiersz z UID przeniesiony na inny dzień",
         false,
         {{"DZIENNIK", 70}, {"DZIENNIK", 30}},
         {100},
         [&] { zmienWierszFV3(70, "DATA", luty); },
         false,
         {100},
         {30, 70},
         "Ab3dE5gH9k"},
        {"dwa takie same wiersze z jednym UID, jeden usunięty",
         true,
         {{"DZIENNIK", 100}, {"DZIENNIK", 100}},
         {100, 100},
         [] {},
         true,
         {100},
         {100},
         "Ab3dE5gH9k"},
        {"dwa takie same wiersze z jednym UID, oba stoją",
         false,
         {{"DZIENNIK", 100}, {"DZIENNIK", 100}},
         {100, 100},
         [] {},
         true,
         {100, 100},
         {100, 100},
         "Ab3dE5gH9k"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        zabityFV3(k, przedRozwidleniem, c.usuniety ? krokUsuniety : 1, c.wiersze, c.zaplaty, c.uid);
        PULAZBIOROW().zamknijWszystkie();
        c.zmiana();
        const PoStarcie p = nastepnyStart();
        EXPECT_EQ(stanDokumentu("KLI", "FV 3").zaplaty, c.zostaje) << p.teksty();
        EXPECT_EQ(wierszeFV3(), c.wiersze_);
        EXPECT_FALSE(p.znacznik) << p.teksty();
        if (c.dokonczone) {
            EXPECT_EQ(p.odlozone, 0u) << p.teksty();
            EXPECT_FALSE(p.powiedzial()) << p.teksty();
        } else {
            EXPECT_EQ(p.odlozone, 1u) << p.teksty();
            EXPECT_TRUE(p.powiedzial()) << p.teksty();
        }
    }
    bezZnacznikow();
}

// Markers that cannot be read (cut in the middle, CR LF line ends, an unknown version): the next
// start sets each aside and tells the user, deleting nothing; one met by a deletion is set aside
// the same way and the deletion goes on.
inline void nieczytelneZnaczniki(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    const std::vector<std::pair<const char*, std::function<std::string(const std::string&)>>> uszkodzenia = {
        {"ucięty w połowie", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
        {"końce linii CR LF", [](const std::string& t) { return std::regex_replace(t, std::regex("\n"), "\r\n"); }},
        {"nieznana wersja",
         [](const std::string& t) { return std::regex_replace(t, std::regex("\nwersja=[0-9]+\n"), "\nwersja=9\n"); }},
    };
    for (const auto& [opis, zmien] : uszkodzenia) {
        SCOPED_TRACE(opis);
        const std::string zly = zmien(znacznikZabitego(k, 1, przedRozwidleniem));
        polozZnacznik(zly);
        const PoStarcie p = nastepnyStart();
        EXPECT_TRUE(p.powiedzial()) << p.teksty();
        EXPECT_FALSE(p.znacznik);
        EXPECT_EQ(p.odlozone, 1u);
        EXPECT_EQ(stanDokumentu("KLI", "FV 1"), calyUsuwany);
        // a deletion that meets it sets it aside and deletes its document whole
        polozZnacznik(zly);
        PULAZBIOROW().zamknijWszystkie();
        przedRozwidleniem();
        EXPECT_GT(usunWDziecku(k, 0), 0);
        EXPECT_FALSE(std::filesystem::exists(podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania()));
        EXPECT_EQ(odlozoneZnaczniki().size(), 2u);
        EXPECT_TRUE(stanDokumentu("KLI", "FV 1").zaplaty.empty());
        EXPECT_TRUE(stanDokumentu("KLI", "FV 1").zaplacone.empty());
    }
    bezZnacznikow();
}

// KLI/FV 3 with a DZIENNIK row of 60.00 and a WPISY row of 40.00, paid 60.00 on its date and
// 40.00, made anew; its DZIENNIK row's deletion killed once the row had gone (at step `krok`:
// 3, or 4 where the row's deletion is committed on the server first): the next start takes the
// 60.00 and leaves the WPISY row with its 40.00. The same marker counting no other row proves
// nothing: nothing is deleted, the user is told.
inline void inneWierszeZostaja(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem, int krok = 3)
{
    const auto odnow = [&] {
        return zabityFV3(k, przedRozwidleniem, krok, {{"DZIENNIK", 60}, {"WPISY", 40}}, {60, 40});
    };
    const auto wpisy = [] { return wierszeFV3("WPISY"); };
    const std::string t = odnow();
    EXPECT_EQ(poleZnacznika(t, "inne"), "1");
    EXPECT_TRUE(stanDokumentu("KLI", "FV 3").zaplacone.empty()); // the row is gone
    PoStarcie p = nastepnyStart();
    EXPECT_FALSE(p.znacznik || p.odlozone > 0) << p.teksty();
    EXPECT_EQ(stanDokumentu("KLI", "FV 3").zaplaty, std::vector<double>{40});
    EXPECT_EQ(wpisy(), std::vector<double>{40});

    polozZnacznik(zmienZnacznik(odnow(), "inne", "0"));
    p = nastepnyStart();
    EXPECT_TRUE(p.powiedzial()) << p.teksty();
    EXPECT_EQ(p.odlozone, 1u);
    EXPECT_EQ(stanDokumentu("KLI", "FV 3").zaplaty, (std::vector<double>{60, 40}));
    bezZnacznikow();
}

// A marker damaged in one way: its new text, or what is put at its path.
struct Uszkodzenie {
    std::string opis;
    std::function<void(const std::string&)> poloz;
};

// Every field of the marker blank, text, out of range, given twice and taken out; the fields
// that name the document another company's, another year's, another table's, another row's;
// the file empty, garbage, cut short, a link, a folder, read-only.
inline std::vector<Uszkodzenie> uszkodzeniaZnacznika(const std::string& wzor)
{
    std::vector<Uszkodzenie> w;
    const auto tekst = [&](std::string opis, std::function<std::string(const std::string&)> zmien) {
        w.push_back({std::move(opis), [zmien](const std::string& t) { polozZnacznik(zmien(t)); }});
    };
    std::vector<std::string> pola;
    const std::regex nazwaPola("(^|\n)([a-z]+)=");
    for (std::sregex_iterator it(wzor.begin(), wzor.end(), nazwaPola), koniec; it != koniec; ++it)
        if (std::find(pola.begin(), pola.end(), (*it)[2].str()) == pola.end()) pola.push_back((*it)[2].str());
    for (const std::string& pole : pola) {
        for (const auto& [rodzaj, wartosc] :
             std::vector<std::pair<std::string, std::optional<std::string>>>{{"puste", ""},
                                                                             {"tekst", "abc"},
                                                                             {"ujemne", "-1"},
                                                                             {"poza zakresem", "99999999999999999999"},
                                                                             {"usunięte", std::nullopt}})
            tekst(pole + " " + rodzaj,
                  [pole, wartosc](const std::string& t) { return zmienZnacznik(t, pole, wartosc); });
        tekst(pole + " dwa razy", [pole](const std::string& t) {
            const std::string linia = pole + "=" + poleZnacznika(t, pole).value_or("") + "\n";
            std::string z = t;
            return z.insert(z.find(linia), linia);
        });
    }
    const auto jesliJest = [&](const char* pole, std::string opis, std::string wartosc) {
        if (poleZnacznika(wzor, pole))
            tekst(std::move(opis), [pole, wartosc](const std::string& t) { return zmienZnacznik(t, pole, wartosc); });
    };
    jesliJest("firma", "innej firmy", "7");
    jesliJest("nip", "innego NIP", naHex("2222222222"));
    jesliJest("rok", "roku bez danych", "2023");
    jesliJest("rok", "roku 1900", "1900");
    jesliJest("data", "innego dnia", std::to_string(Data(2024, 2, 1).numerDnia()));
    jesliJest("numer", "innego dokumentu", naHex("FV 2"));
    jesliJest("wiersz", "innego wiersza", std::string(64, '0'));
    jesliJest("inne", "więcej wierszy", "5");
    for (const char* tabela : {"WPISY", "KLIENT", "ZAPLATK", "../2023/DZIENNIK", "/etc/passwd"})
        tekst(std::string("tabela ") + tabela,
              [tabela](const std::string& t) { return zmienTabele(t, "DZIENNIK", tabela); });
    tekst("plik pusty", [](const std::string&) { return std::string(); });
    tekst("plik ze śmieciami", [](const std::string&) { return std::string("\x01\x02zaplata=;;\nkoniec=1\n"); });
    for (int czesc : {1, 2, 3})
        tekst("ucięty w " + std::to_string(czesc) + "/4",
              [czesc](const std::string& t) { return t.substr(0, t.size() * static_cast<std::size_t>(czesc) / 4); });
    tekst("końce linii CR LF", [](const std::string& t) { return std::regex_replace(t, std::regex("\n"), "\r\n"); });
    const std::filesystem::path p = podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania();
    w.push_back({"dowiązanie", [p](const std::string& t) {
                     const std::filesystem::path cel = p.parent_path() / "gdzie-indziej.jrn";
                     std::ofstream(cel, std::ios::binary) << t;
                     std::error_code e;
                     std::filesystem::remove_all(p, e);
                     std::filesystem::create_symlink(cel, p);
                 }});
    w.push_back({"folder", [p](const std::string&) {
                     std::error_code e;
                     std::filesystem::remove_all(p, e);
                     std::filesystem::create_directory(p);
                 }});
    w.push_back({"plik tylko do odczytu", [p](const std::string& t) {
                     polozZnacznik(t);
                     ::chmod(p.c_str(), 0444);
                 }});
    return w;
}

// Each damage of uszkodzeniaZnacznika on the marker of a deletion killed with the row standing
// (krok 1) and of one killed once the row had gone (krok 3): nothing but the document's own
// payments is ever deleted, a standing document keeps them all, a marker that stays is told,
// and one that goes either finished its document (told so) or found its row standing.
inline void uszkodzoneZnaczniki(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    const StanDokumentu sasiad = stanDokumentu("KLI", "FV 2"), drugi = stanDokumentu("ABC", "FV 1");
    for (int krok : {1, 3}) {
        std::string wzor = znacznikZabitego(k, krok, przedRozwidleniem);
        for (const Uszkodzenie& u : uszkodzeniaZnacznika(wzor)) {
            SCOPED_TRACE("krok " + std::to_string(krok) + ", " + u.opis);
            // The state the kill left is made again only when the case before changed it.
            const StanDokumentu przed = stanDokumentu("KLI", "FV 1");
            if (przed != (krok == 1 ? calyUsuwany : StanDokumentu{{}, calyUsuwany.zaplaty, 1}))
                wzor = znacznikZabitego(k, krok, przedRozwidleniem);
            bezZnacznikow();
            u.poloz(wzor);
            const PoStarcie p = nastepnyStart();
            const StanDokumentu s = stanDokumentu("KLI", "FV 1");
            EXPECT_EQ(stanDokumentu("KLI", "FV 2"), sasiad);
            EXPECT_EQ(stanDokumentu("ABC", "FV 1"), drugi);
            if (krok == 1) {
                EXPECT_EQ(s, calyUsuwany) << p.teksty();
            }
            EXPECT_TRUE(s.zaplacone.empty() || krok == 1);
            EXPECT_LE(s.zaplaty.size(), 10u);
            for (double z : s.zaplaty)
                EXPECT_EQ(z, 10);
            const bool usunieto = s.zaplaty.size() < 10;
            // a marker that stays is told; one that finished its document is gone
            const bool zostal = p.znacznik || p.odlozone > 0;
            EXPECT_TRUE(!zostal || p.powiedzial()) << p.teksty();
            EXPECT_TRUE(!usunieto || !zostal) << p.teksty();
            // one that went without deleting anything found its row standing, or said why
            EXPECT_TRUE(zostal || usunieto || krok == 1 || p.powiedzial()) << p.teksty();
            std::error_code e;
            std::filesystem::remove(
                podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania().parent_path() / "gdzie-indziej.jrn", e);
        }
    }
    bezZnacznikow();
}

// A deletion killed once its row had gone, finished by a next start that is killed at each of
// its own steps in turn: the start after it finishes the deletion, the document gone with every
// payment, its neighbours as they were.
inline void dokonczeniaZabite(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    const StanDokumentu sasiad = stanDokumentu("KLI", "FV 2"), drugi = stanDokumentu("ABC", "FV 1");
    for (int zabij = 1;; ++zabij) {
        SCOPED_TRACE("dokończenie zabite w kroku " + std::to_string(zabij));
        znacznikZabitego(k, 3, przedRozwidleniem);
        PULAZBIOROW().zamknijWszystkie();
        przedRozwidleniem();
        const bool zabity = zabijWDziecku(zabij, std::nullopt,
                                          [] { return podstawy::FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie(); }) == -1;
        const PoStarcie p = nastepnyStart();
        EXPECT_FALSE(p.znacznik || p.odlozone > 0) << p.teksty();
        const StanDokumentu s = stanDokumentu("KLI", "FV 1");
        EXPECT_TRUE(s.zaplacone.empty());
        EXPECT_TRUE(s.zaplaty.empty());
        EXPECT_EQ(stanDokumentu("KLI", "FV 2"), sasiad);
        EXPECT_EQ(stanDokumentu("ABC", "FV 1"), drugi);
        if (!zabity || zabij > 100) break;
    }
}

} // namespace jx::testy
