// Duplicate detection: each switch alone finding and missing, the KSeF search first, a
// stored document never reporting itself, the ten descriptions and "i więcej...", and the
// table probe of the date and amount search.

#include "accounting/SprawdzDuplikat.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "Data.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Data;
using jx::Wartosc;
using jx::podstawy::SprawdzDuplikat;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;

namespace {

// The defaults describe the common row, a document of ABC without a KSeF number. The country
// prefix and the tax number are separate columns, which the tax number cases depend on.
Wiersz dokumentDuplikatu(int rok, const char* numer, const char* skrot, const char* nipKod, const char* nip, Data data,
                         double brutto, const char* uid, const char* ksef = "", const char* pelna = "ABC Sp. z o.o.")
{
    return {{"ROK", rok}, {"NUMER_DOK", numer}, {"NAZWA_SKR", skrot}, {"NAZWA_PEL", pelna}, {"NIP_KOD", nipKod},
            {"NIP", nip}, {"DATA", data},       {"BRUTTO", brutto},   {"UID", uid},         {"KSEF_REF", ksef}};
}

// DZIENNIK 2024: ABC's "FV 12/2024" and XYZ's "12/2024" with a KSeF number; WPISY 2024 empty;
// DZIENNIK 2023: ABC's "12/2024" without a tax number; no WPISY in 2023.
class KorzenDuplikatow : public KorzenDokumentow {
public:
    KorzenDuplikatow() : KorzenDokumentow(2024)
    {
        // Record numbers follow the order of this list, so ABC is record 1 and XYZ record 2; the
        // expected pairs of year and record refer to them.
        tabela(
            "DZIENNIK", 2024,
            {dokumentDuplikatu(2024, "FV 12/2024", "ABC", "PL", "1234563218", Data(2024, 3, 1), 100.00, "U000000001"),
             dokumentDuplikatu(2024, "12/2024", "XYZ", "", "9999999999", Data(2024, 3, 2), 50, "U000000002", "KSEF-XYZ",
                               "XYZ")});
        tabela("WPISY", 2024, std::vector<Wiersz>{});
        // The amount is one hundredth above that of the 2024 row, which lets the amount cases tell
        // the two apart.
        tabela("DZIENNIK", 2023,
               {dokumentDuplikatu(2023, "12/2024", "ABC", "", "", Data(2023, 12, 31), 100.01, "U000000003")});
    }
};

// The document being entered: "12-2024" of ABC, its tax number with the prefix and dashes.
SprawdzDuplikat badany()
{
    // Differs from the stored rows in spelling only: "12-2024" has to be normalised to meet both
    // "FV 12/2024" and "12/2024", and 100.004 has to be rounded to meet 100.00. It has no record
    // of its own, so it counts as not stored.
    SprawdzDuplikat s;
    s.cNumerDokumentu = "12-2024";
    s.cKontrahent = "ABC";
    s.cKontrahentNazwaPelna = "ABC Sp. z o.o.";
    s.cNIPKod = "";
    s.cNIP = "PL-123-456-32-18";
    s.dDataDokumentu = Data(2024, 3, 1);
    s.nRazem = 100.004;
    return s;
}

using Znalezione = std::vector<std::pair<int, int>>; // year, record

Znalezione znalezione(const SprawdzDuplikat& s)
{
    Znalezione z;
    // Starts at 1 because element 0 identifies the examined document. When nothing was found the
    // list is empty and so is the result.
    for (std::size_t i = 1; i < s.aDuplikaty.size(); ++i)
        z.emplace_back(static_cast<int>(s.aDuplikaty[i].rok), static_cast<int>(s.aDuplikaty[i].rekord));
    return z;
}

} // namespace

TEST(SprawdzDuplikat, EachSwitchFindsAndMisses)
{
    KorzenDuplikatow korzen;
    struct Przypadek {
        const char* opis;
        std::vector<const char*> wlaczone;
        std::function<void(SprawdzDuplikat&)> zmiana;
        Znalezione oczekiwane;
    };
    const auto nic = [](SprawdzDuplikat&) {};
    // DUPL_SKR drops the short name from the comparison, so XYZ's record 2 joins the result.
    // DUPL_NUM drops the number and finds nothing without another criterion. A KSeF hit takes the
    // place of the usual search in 2024, so record 1 is not listed there, while 2023 holds no such
    // number and is still searched by number and name.
    const Przypadek przypadki[] = {
        {"all off: normalised number and short name", {}, nic, {{2024, 1}, {2023, 1}}},
        {"all off: another number", {}, [](SprawdzDuplikat& s) { s.cNumerDokumentu = "13/2024"; }, {}},
        {"DUPL_NUMD: exact number",
         {"DUPL_NUMD"},
         [](SprawdzDuplikat& s) { s.cNumerDokumentu = "FV 12/2024"; },
         {{2024, 1}}},
        {"DUPL_NUMD: a number written otherwise", {"DUPL_NUMD"}, nic, {}},
        {"DUPL_SKR: any short name", {"DUPL_SKR"}, nic, {{2024, 1}, {2024, 2}, {2023, 1}}},
        {"DUPL_SKR: another number", {"DUPL_SKR"}, [](SprawdzDuplikat& s) { s.cNumerDokumentu = "13/2024"; }, {}},
        {"DUPL_NIP: PL and dashes agree with PL + digits", {"DUPL_NIP"}, nic, {{2024, 1}}},
        {"DUPL_NIP: another tax number", {"DUPL_NIP"}, [](SprawdzDuplikat& s) { s.cNIP = "5260001246"; }, {}},
        {"DUPL_PNPN alone changes nothing", {"DUPL_PNPN"}, nic, {{2024, 1}, {2023, 1}}},
        {"DUPL_NIP, DUPL_PNPN: no tax numbers, full names agree",
         {"DUPL_NIP", "DUPL_PNPN"},
         [](SprawdzDuplikat& s) { s.cNIP = ""; },
         {{2023, 1}}},
        {"DUPL_NIP, DUPL_PNPN: no tax numbers, other full name",
         {"DUPL_NIP", "DUPL_PNPN"},
         [](SprawdzDuplikat& s) {
             // Blank tax numbers on both sides agree, so only the full name, asked for by
             // DUPL_PNPN, can still reject the 2023 row.
             s.cNIP = "";
             s.cKontrahentNazwaPelna = "Inna";
         },
         {}},
        {"DUPL_NIP: no tax numbers, full names not asked",
         {"DUPL_NIP"},
         [](SprawdzDuplikat& s) {
             // The same document as in the case above, but without DUPL_PNPN the differing full
             // name is not looked at and the 2023 row is found.
             s.cNIP = "";
             s.cKontrahentNazwaPelna = "Inna";
         },
         {{2023, 1}}},
        {"DUPL_DD: the same date", {"DUPL_DD"}, nic, {{2024, 1}}},
        {"DUPL_DD: another date", {"DUPL_DD"}, [](SprawdzDuplikat& s) { s.dDataDokumentu = Data(2024, 3, 5); }, {}},
        {"DUPL_WA: 100.004 agrees with 100.00, not 100.01", {"DUPL_WA"}, nic, {{2024, 1}}},
        {"DUPL_WA: 100.02", {"DUPL_WA"}, [](SprawdzDuplikat& s) { s.nRazem = 100.02; }, {}},
        {"KSeF number found: a duplicate whatever else",
         {},
         [](SprawdzDuplikat& s) { s.cNumerKSeF = "KSEF-XYZ"; },
         {{2024, 2}, {2023, 1}}},
        {"DUPL_KSEF: the KSeF number plays no part",
         {"DUPL_KSEF"},
         [](SprawdzDuplikat& s) { s.cNumerKSeF = "KSEF-XYZ"; },
         {{2024, 1}, {2023, 1}}},
        {"DUPL_NUM alone: nothing searched", {"DUPL_NUM"}, nic, {}},
        {"DUPL_NUM, DUPL_NIP: the tax number query",
         {"DUPL_NUM", "DUPL_NIP"},
         [](SprawdzDuplikat& s) {
             s.cNIPKod = "PL";
             s.cNIP = "1234563218";
         },
         {{2024, 1}}},
        {"DUPL_NUM, DUPL_DD: every row of each year's table", {"DUPL_NUM", "DUPL_DD"}, nic, {{2024, 1}}},
        {"DUPL_NUM, DUPL_WA, DUPL_SKR",
         {"DUPL_NUM", "DUPL_WA", "DUPL_SKR"},
         [](SprawdzDuplikat& s) { s.nRazem = 50; },
         {{2024, 2}}},
    };
    for (const auto& p : przypadki) {
        // Rebuilt for each case, so a switch left on by one case cannot reach the next; a switch
        // absent from the map is off.
        std::map<std::string, Wartosc> ustawienia;
        for (const char* w : p.wlaczone)
            ustawienia[w] = "T";
        jx::testy::ustawObiekt("oUstawieniaFirmy", ustawienia);
        SprawdzDuplikat s = badany();
        p.zmiana(s);
        const auto opisy = s.sprawdz();
        EXPECT_EQ(znalezione(s), p.oczekiwane) << p.opis;
        // Descriptions cover the duplicates only, so they are one fewer than the identifiers
        // whenever something was found.
        EXPECT_EQ(opisy.size(), p.oczekiwane.size()) << p.opis;
        // The examined document leads the identifiers whenever something was found.
        if (!s.aDuplikaty.empty()) {
            // An empty table name, record 0 and an empty UID stand for a document not yet stored.
            EXPECT_EQ(s.aDuplikaty[0], SprawdzDuplikat::identyfikatorDuplikatu(2024, "", 0, ""));
        }
    }
}

TEST(SprawdzDuplikat, DescriptionsOfTheDuplicates)
{
    KorzenDuplikatow korzen;
    jx::testy::ustawObiekt("oUstawieniaFirmy", {});
    SprawdzDuplikat s = badany();
    s.cNumerKSeF = "KSEF-XYZ";
    const auto opisy = s.sprawdz();
    ASSERT_EQ(opisy.size(), 2u);
    // The text is made from the stored row, not from the examined document, whose number is
    // written "12-2024".
    EXPECT_EQ(opisy[0], "12/2024 o numerze KSeF KSEF-XYZ dla XYZ 9999999999 z dnia " + jx::DTOC(Data(2024, 3, 2)) +
                            " na kwotę 50.00");
    // The two spaces after ABC surround an empty tax number. The closing remark appears because
    // the row lies in another year than the examined document.
    EXPECT_EQ(opisy[1], "12/2024 dla ABC  z dnia " + jx::DTOC(Data(2023, 12, 31)) +
                            " na kwotę 100.01 (zaksięgowany w roku 2023)");
    EXPECT_EQ(s.aDuplikaty[1], SprawdzDuplikat::identyfikatorDuplikatu(2024, "DZIENNIK", 2, "U000000002"));
}

TEST(SprawdzDuplikat, AStoredDocumentNeverReportsItself)
{
    KorzenDuplikatow korzen;
    jx::testy::ustawObiekt("oUstawieniaFirmy", {});
    korzen.stanNa("DZIENNIK", 2024, 1);
    SprawdzDuplikat s;
    // Fills the members from the row the work area stands on, so it must follow the positioning.
    // It also takes over the record number, by which the search later leaves the document itself
    // out.
    s.uzpelnijZDB();
    EXPECT_EQ(s.cNumerDokumentu, "FV 12/2024");
    EXPECT_EQ(s.nRekord, 1);
    s.sprawdz();
    // Record 1 of the year before's DZIENNIK is another document.
    EXPECT_EQ(znalezione(s), (Znalezione{{2023, 1}}));
    ASSERT_FALSE(s.aDuplikaty.empty());
    EXPECT_EQ(s.aDuplikaty[0], SprawdzDuplikat::identyfikatorDuplikatu(2024, "DZIENNIK", 1, "U000000001"));
    // The same document examined as not stored finds itself.
    s.nRekord = 0;
    // A second search starts its list afresh: the 2023 row found before appears once, not twice.
    s.sprawdz();
    EXPECT_EQ(znalezione(s), (Znalezione{{2024, 1}, {2023, 1}}));
}

TEST(SprawdzDuplikat, TenDescriptionsAndTheClosingLineOnce)
{
    KorzenDokumentow korzen(2024);
    jx::testy::ustawObiekt("oUstawieniaFirmy", {});
    std::vector<Wiersz> dwanascie;
    // Twelve equal rows exceed the ten descriptions by two, enough to show where the search of one
    // table stops.
    for (int i = 0; i < 12; ++i)
        dwanascie.push_back(dokumentDuplikatu(2024, "5/2024", "ABC", "", "", Data(2024, 1, 2), 10, "U"));
    korzen.tabela("DZIENNIK", 2024, dwanascie);
    korzen.tabela("WPISY", 2024, {dokumentDuplikatu(2024, "5/2024", "ABC", "", "", Data(2024, 1, 2), 10, "W")});
    SprawdzDuplikat s;
    s.cNumerDokumentu = "5/2024";
    s.cKontrahent = "ABC";
    const auto opisy = s.sprawdz();
    // Ten descriptions and the closing line. The match in WPISY adds neither a description nor a
    // second closing line, though its identifier is still recorded.
    ASSERT_EQ(opisy.size(), 11u);
    EXPECT_EQ(opisy[10], "i więcej...");
    // The examined document, the first eleven of DZIENNIK, the one of WPISY.
    ASSERT_EQ(s.aDuplikaty.size(), 13u);
    EXPECT_EQ(s.aDuplikaty[11].rekord, 11);
    EXPECT_EQ(s.aDuplikaty[12].tabela, "WPISY");
}

TEST(SprawdzDuplikat, ByNameWithMembersSetByTheCaller)
{
    KorzenDuplikatow korzen;
    // Comparing amounts leaves one match: 100.01 equals the 2023 row and not the 100.00 of 2024.
    jx::testy::ustawObiekt("oUstawieniaFirmy", {{"DUPL_WA", "T"}});
    jx::podstawy::zarejestrujKlasyKsiegowe();
    const Wartosc obiekt[] = {Wartosc(jx::RejestrKlas::instancja().utworz("SprawdzDuplikat"))};
    // The comma list runs from left to right and yields its last value, so the members are set
    // before the search and the result is that of sprawdz.
    const Wartosc wynik = jx::Wyrazenie::kompiluj("(o:cNumerDokumentu := '12/2024', o:cKontrahent := 'ABC', "
                                                  "o:nRazem := 100.01, o:sprawdz())",
                                                  {"o"})
                              ->oblicz(obiekt);
    ASSERT_TRUE(wynik.jestTablica());
    ASSERT_EQ(wynik.tablica()->size(), 1u);
    EXPECT_NE((*wynik.tablica())[0].jakoTekst().find("(zaksięgowany w roku 2023)"), std::string::npos);
    const Wartosc duplikaty = obiekt[0].obiekt()->wyslij("aDuplikaty", {});
    ASSERT_EQ(duplikaty.tablica()->size(), 2u);
    // By name each identifier is an array of its own, with the table name as its second element;
    // the outer element 0 is again the examined document.
    EXPECT_EQ((*(*duplikaty.tablica())[1].tablica())[1].jakoTekst(), "DZIENNIK");
}
