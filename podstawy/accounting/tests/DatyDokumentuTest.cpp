// The dates of a DZIENNIK row: the booking date with its year fallbacks (with and without
// ROK_KS and ROK), the document-date booking of costs, the revenue date, the sale, tax-point
// and receipt dates, and the change stamp.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "Wyrazenie.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>

using jx::Data;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;

namespace {

// The context object of the date methods: its member Rok.
class Kontekst : public jx::Obiekt {
public:
    explicit Kontekst(int rok) : rok_(rok) {}
    std::string nazwaKlasy() const override { return "KontekstTestowy"; }
    // Answers Rok in any letter case, because the name is upper-cased before it is compared. Every
    // other member gives NIL, so a date method that asks for something else gets no value.
    Wartosc wyslij(std::string_view metoda, jx::Argumenty) override
    {
        return jx::UPPER(std::string(metoda)) == "ROK" ? Wartosc(rok_) : Wartosc();
    }

private:
    int rok_;
};

// A data root whose accounting year is 2024 with one DZIENNIK row to stand on.
struct WierszDziennika {
    // Sets the company object, writes the table with its one row and leaves that row selected. The
    // date functions take no row argument: they read the current work area and oFirma, so an
    // object of this type must stay alive while they are called.
    WierszDziennika(const Wiersz& wiersz, std::map<std::string, Wartosc> firma = {},
                    const std::vector<std::string>& bez = {})
    {
        jx::testy::ustawObiekt("oFirma", std::move(firma));
        Wiersz w;
        // A value of a left-out column has to go as well, since rows are written field by field
        // under the column name.
        for (const auto& [kolumna, wartosc] : wiersz)
            if (std::find(bez.begin(), bez.end(), kolumna) == bez.end()) w.emplace_back(kolumna, wartosc);
        // Without ROK the catalogue's index keys cannot be built: a work area of another table.
        const bool bezRoku = std::find(bez.begin(), bez.end(), "ROK") != bez.end();
        // Only the table name changes here. The columns are still those of DZIENNIK, which is why
        // they are gathered below and handed to the overload that takes an exact column list, not
        // the one that looks them up by table name.
        const std::string nazwa = bezRoku ? "ZESTAWIENIE" : "DZIENNIK";
        std::vector<jx::PoleTabeli> pola;
        for (const jx::PoleTabeli& p : jx::Katalog::tabela("DZIENNIK")->pola)
            if (std::find(bez.begin(), bez.end(), p.nazwa) == bez.end()) pola.push_back(p);
        korzen.tabela(nazwa, 2024, pola, {w});
        // Appending closes the table again, so it is opened a second time here and left standing
        // on record 1, its only row.
        korzen.stanNa(nazwa, 2024);
    }
    // As a member it is built before the constructor body runs, so the data root already exists
    // when the table is written. Its destructor closes the work areas and removes oFirma, which
    // lets every case start clean.
    KorzenDokumentow korzen{2024};
};

} // namespace

TEST(DatyDokumentu, BookingDateAndPeriodByTheRowTheCompanyAndTheContext)
{
    struct Przypadek {
        const char* opis;
        Wiersz wiersz;
        std::map<std::string, Wartosc> firma;
        std::vector<std::string> bez;
        // Empty braces mean a call without a context; a number is the context year.
        FunkcjeKsiegowe::Kontekst kontekst;
        Data ksiegowania;
        // Checked apart from the date because the parts can differ from it. 31 February gives an
        // empty date but still day 31 and month 2, and ROK_KS 0 gives 2 April 2024 with year 0.
        int dzien, miesiac, rok;
        // The date as entered, built from day, month and year. It ignores document-date booking:
        // the first case books on 20 March but was entered on 2 April.
        Data wprowadzona;
    };
    const Data dokument(2024, 3, 20), wpis(2024, 4, 2);
    // The base row. DZIEN 2 and MIES_KS 4 with year 2024 make the entry date 2 April, kept apart
    // from the document date of 20 March so that a result shows which of them was used.
    const Wiersz koszt = {{"ROK", 2024}, {"ROK_KS", 2024}, {"DATA", dokument},
                          {"DZIEN", 2},  {"MIES_KS", 4},   {"KSIEGA", 13}};
    // Makes a variant of a row. The row is taken by value, so the base stays as it is for the next
    // case.
    auto z = [](Wiersz w, Wiersz zmiany) {
        for (auto& [k, v] : zmiany) {
            bool jest = false;
            // A column already present is overwritten in place and only a new one is appended, so
            // the variant never lists a column of the base twice.
            for (auto& [kk, vv] : w)
                if (kk == k) vv = v, jest = true;
            if (!jest) w.emplace_back(k, v);
        }
        return w;
    };
    // The cost row, KSIEGA 13, is booked by document date if the matching option is on:
    // KPiRwedlugDatyDokumentu when its year equals the working year,
    // KPiRwedlugDatyDokumentuWczesniej when it differs. The working year is the context's, else
    // 2024, so context 2023 makes a 2024 row use the second option. A filled DATA_ZDAR or KSIEGA 7
    // or 9 brings back the entry date. Without the ROK_KS column the year comes from ROK, then the
    // context, then the accounting year.
    const Przypadek przypadki[] = {
        {"koszt roku wg daty dokumentu",
         koszt,
         {{"KPiRwedlugDatyDokumentu", true}},
         {},
         {},
         dokument,
         20,
         3,
         2024,
         wpis},
        {"koszt roku wg daty wpisu",
         koszt,
         {{"KPiRwedlugDatyDokumentu", false}, {"KPiRwedlugDatyDokumentuWczesniej", true}},
         {},
         {},
         wpis,
         2,
         4,
         2024,
         wpis},
        {"data zdarzenia wygrywa z opcjami",
         z(koszt, {{"DATA_ZDAR", Data(2024, 3, 1)}}),
         {{"KPiRwedlugDatyDokumentu", true}},
         {},
         {},
         wpis,
         2,
         4,
         2024,
         wpis},
        {"przychód zawsze wg wpisu",
         z(koszt, {{"KSIEGA", 7}}),
         {{"KPiRwedlugDatyDokumentu", true}},
         {},
         {},
         wpis,
         2,
         4,
         2024,
         wpis},
        {"KSIEGA 9 wg wpisu",
         z(koszt, {{"KSIEGA", 9}}),
         {{"KPiRwedlugDatyDokumentu", true}},
         {},
         {},
         wpis,
         2,
         4,
         2024,
         wpis},
        {"koszt wcześniejszego roku: opcja wcześniejszych",
         z(koszt, {{"ROK_KS", 2023}, {"DATA", Data(2023, 12, 30)}}),
         {{"KPiRwedlugDatyDokumentu", false}, {"KPiRwedlugDatyDokumentuWczesniej", true}},
         {},
         {},
         Data(2023, 12, 30),
         30,
         12,
         2023,
         Data(2023, 4, 2)},
        {"koszt wcześniejszego roku: opcja roku nie działa",
         z(koszt, {{"ROK_KS", 2023}}),
         {{"KPiRwedlugDatyDokumentu", true}, {"KPiRwedlugDatyDokumentuWczesniej", false}},
         {},
         {},
         Data(2023, 4, 2),
         2,
         4,
         2023,
         Data(2023, 4, 2)},
        {"ROK_KS 0 i ROK 2024", z(koszt, {{"ROK_KS", 0}}), {}, {}, {}, wpis, 2, 4, 0, wpis},
        {"kontekst 2023 i ROK_KS 2024", koszt, {}, {}, 2023, wpis, 2, 4, 2023, wpis},
        {"kontekst 2023: koszt wcześniejszego roku",
         koszt,
         {{"KPiRwedlugDatyDokumentuWczesniej", true}},
         {},
         2023,
         dokument,
         20,
         3,
         2024,
         wpis},
        {"31 lutego", z(koszt, {{"DZIEN", 31}, {"MIES_KS", 2}}), {}, {}, {}, Data(), 31, 2, 2024, Data()},
        {"miesiąc 0", z(koszt, {{"MIES_KS", 0}}), {}, {}, {}, Data(), 2, 0, 2024, Data()},
        {"bez ROK_KS: rok z ROK",
         z(koszt, {{"ROK", 2023}}),
         {},
         {"ROK_KS"},
         {},
         Data(2023, 4, 2),
         2,
         4,
         2023,
         Data(2023, 4, 2)},
        {"bez ROK_KS: ROK 0 i kontekst",
         z(koszt, {{"ROK", 0}}),
         {},
         {"ROK_KS"},
         2022,
         Data(2022, 4, 2),
         2,
         4,
         2022,
         Data(2022, 4, 2)},
        {"bez ROK_KS: ROK 0 bez kontekstu", z(koszt, {{"ROK", 0}}), {}, {"ROK_KS"}, {}, wpis, 2, 4, 0, wpis},
        {"bez ROK_KS i ROK: rok księgowy", koszt, {}, {"ROK_KS", "ROK"}, {}, wpis, 2, 4, 2024, wpis},
        {"bez ROK_KS i ROK: kontekst",
         koszt,
         {},
         {"ROK_KS", "ROK"},
         2021,
         Data(2021, 4, 2),
         2,
         4,
         2021,
         Data(2021, 4, 2)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Built anew for each case, so neither options nor columns carry over from the one before.
        WierszDziennika w(p.wiersz, p.firma, p.bez);
        EXPECT_EQ(FunkcjeKsiegowe::dataKsiegowania(p.kontekst), p.ksiegowania);
        EXPECT_EQ(FunkcjeKsiegowe::dzienKsiegowania(p.kontekst), p.dzien);
        EXPECT_EQ(FunkcjeKsiegowe::miesiacKsiegowania(p.kontekst), p.miesiac);
        EXPECT_EQ(FunkcjeKsiegowe::rokKsiegowania(p.kontekst), p.rok);
        EXPECT_EQ(FunkcjeKsiegowe::dataKsiegowaniaWprowadzona(p.kontekst), p.wprowadzona);
    }
}

TEST(DatyDokumentu, EventAndRevenueDatesFollowTheCompanySetting)
{
    // Three different dates, so each result names its source.
    const Data dokument(2024, 3, 20), zdarzenie(2024, 3, 15), wpis(2024, 4, 2);
    const Wiersz koszt = {{"ROK", 2024}, {"DATA", dokument}, {"DZIEN", 2}, {"MIES_KS", 4}, {"KSIEGA", 13}};
    struct Przypadek {
        Wartosc ustawienie;
        bool zZdarzeniem;
        Data przychodu;
    };
    // Setting 0 takes the event date and falls back to the entry date when there is none. Settings
    // 1 and 3 take the document date and 2 the entry date, even though an event date is present.
    // NIL is tried without an event date and gives the entry date, as 0 does.
    const Przypadek przypadki[] = {
        {0, true, zdarzenie}, {0, false, wpis},    {1, true, dokument},
        {2, true, wpis},      {3, true, dokument}, {Wartosc(), false, wpis},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.ustawienie.opis() + (p.zZdarzeniem ? " ze zdarzeniem" : ""));
        Wiersz w = koszt;
        // Without this the column exists but stays blank, which is what triggers the fallback.
        if (p.zZdarzeniem) w.emplace_back("DATA_ZDAR", zdarzenie);
        // Document-date booking is switched off because this is a cost row: with it on, the
        // booking date would be 20 March and not the 2 April expected as the fallback.
        WierszDziennika d(w, {{"dataUzyskaniaPrzychodu", p.ustawienie}, {"KPiRwedlugDatyDokumentu", false}});
        // The event date does not depend on the setting, only on whether DATA_ZDAR is filled.
        EXPECT_EQ(FunkcjeKsiegowe::dataZdarzeniaGospodarczego(), p.zZdarzeniem ? zdarzenie : wpis);
        EXPECT_EQ(FunkcjeKsiegowe::dataUzyskaniaPrzychodu(), p.przychodu);
    }
}

TEST(DatyDokumentu, SaleTaxPointAndReceiptDatesWithTheirFallbacks)
{
    const Data sprzedaz(2024, 5, 1), dostawa(2024, 5, 2), otrzymanie(2024, 5, 3), zdarzenie(2024, 4, 30);
    struct Przypadek {
        const char* opis;
        Wiersz wiersz;
        Wartosc opcjaSprzedazy;
        Data dataSprzedazy;
        // No value means the row has no date for the sales register, which is not the same as an
        // empty date: a sale without any dates expects an empty date here.
        std::optional<Data> dlaEwidencji, dlaEwidencjiWymuszona;
        // An eight-character key: the date as year, month and day, eight blanks for an empty date,
        // or 99999999 for a row outside the sales register, which sorts after all real dates.
        const char* dlaIndeksowania;
        Data obowiazku;
        std::optional<Data> otrzymaniaDlaEwidencji;
    };
    // Its day, month and year make 30 April 2024, the date expected when the event date is asked
    // for by force but DATA_ZDAR is blank.
    const Wiersz zakupZwykly = {{"REJESTR", 2}, {"TYP_FAKT", 0}, {"DZIEN", 30}, {"MIES_KS", 4}, {"ROK", 2024}};
    // Only appends, unlike the helper of the first test, so the additions must not repeat a column
    // of the base row.
    auto z = [](Wiersz w, Wiersz dodatki) {
        w.insert(w.end(), dodatki.begin(), dodatki.end());
        return w;
    };
    // The sale date is the first one filled of DATA_SPRZ, DATA_DOST and DATA_OTRZ. Option 1 puts
    // DATA_ZDAR first for the register and the index, while dataSprzedazy still gives the delivery
    // date. The tax point of a sale prefers delivery to receipt, that of the ordinary purchase
    // takes receipt although delivery is filled.
    const Przypadek przypadki[] = {
        {"sprzedaż ze wszystkimi datami",
         z({{"REJESTR", 1}}, {{"DATA_SPRZ", sprzedaz}, {"DATA_DOST", dostawa}, {"DATA_OTRZ", otrzymanie}}), 0, sprzedaz,
         sprzedaz, sprzedaz, "20240501", dostawa, otrzymanie},
        {"sprzedaż z datą dostawy", z({{"REJESTR", 1}}, {{"DATA_DOST", dostawa}, {"DATA_OTRZ", otrzymanie}}), 0,
         dostawa, dostawa, dostawa, "20240502", dostawa, otrzymanie},
        {"tylko data otrzymania", z({{"REJESTR", 1}}, {{"DATA_OTRZ", otrzymanie}}), 0, otrzymanie, otrzymanie,
         otrzymanie, "20240503", otrzymanie, otrzymanie},
        {"bez dat", {{"REJESTR", 1}}, 0, Data(), Data(), Data(), "        ", Data(), std::nullopt},
        {"sprzedaż wg daty zdarzenia", z({{"REJESTR", 1}}, {{"DATA_ZDAR", zdarzenie}, {"DATA_DOST", dostawa}}), 1,
         dostawa, zdarzenie, zdarzenie, "20240430", dostawa, std::nullopt},
        {"zakup zwykły poza ewidencją sprzedaży", z(zakupZwykly, {{"DATA_DOST", dostawa}, {"DATA_OTRZ", otrzymanie}}),
         0, dostawa, std::nullopt, dostawa, "99999999", otrzymanie, otrzymanie},
        {"zakup zwykły z datą sprzedaży", z(zakupZwykly, {{"DATA_SPRZ", sprzedaz}}), 0, sprzedaz, sprzedaz, sprzedaz,
         "99999999", Data(), std::nullopt},
        {"zakup zwykły wymuszony wg zdarzenia bez daty zdarzenia", zakupZwykly, 1, Data(), std::nullopt,
         Data(2024, 4, 30), "99999999", Data(), std::nullopt},
        {"import usług w ewidencji sprzedaży",
         {{"REJESTR", 3}, {"TYP_FAKT", 7}, {"DATA_DOST", dostawa}},
         0,
         dostawa,
         dostawa,
         dostawa,
         "20240502",
         dostawa,
         std::nullopt},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        WierszDziennika w(p.wiersz, {{"dataSprzedazy", p.opcjaSprzedazy}});
        EXPECT_EQ(FunkcjeKsiegowe::dataSprzedazy(), p.dataSprzedazy);
        EXPECT_EQ(FunkcjeKsiegowe::dataSprzedazyDlaEwidencjiSprzedazyVAT(), p.dlaEwidencji);
        // The argument true asks for the date even if the row is outside the register: the
        // ordinary purchase then gives its delivery date instead of no value.
        EXPECT_EQ(FunkcjeKsiegowe::dataSprzedazyDlaEwidencjiSprzedazyVAT(true), p.dlaEwidencjiWymuszona);
        EXPECT_EQ(FunkcjeKsiegowe::dataSprzedazyDlaIndeksowania(), p.dlaIndeksowania);
        EXPECT_EQ(FunkcjeKsiegowe::dataObowiazkuPodatkowego(), p.obowiazku);
        // The plain reader turns a missing receipt date into an empty date; only the register's
        // reader keeps the difference.
        EXPECT_EQ(FunkcjeKsiegowe::dataOtrzymania(), p.otrzymaniaDlaEwidencji.value_or(Data()));
        EXPECT_EQ(FunkcjeKsiegowe::dataWplywu(), FunkcjeKsiegowe::dataOtrzymania());
        EXPECT_EQ(FunkcjeKsiegowe::dataOtrzymaniaDlaEwidencjiSprzedazyVAT(), p.otrzymaniaDlaEwidencji);
    }
}

TEST(DatyDokumentu, ForcedIndexingDateOfADocumentOutsideTheRegister)
{
    WierszDziennika w({{"REJESTR", 0}, {"DATA_SPRZ", Data(2024, 6, 7)}}, {{"dataSprzedazy", 0}});
    EXPECT_EQ(FunkcjeKsiegowe::dataSprzedazyDlaIndeksowania(), "99999999");
    // Forcing replaces the 99999999 of an outside row by the key of its real sale date.
    EXPECT_EQ(FunkcjeKsiegowe::dataSprzedazyDlaIndeksowania(true), "20240607");
}

TEST(DatyDokumentu, ReachedByNameWithTheContextObject)
{
    jx::podstawy::zarejestrujKlasyKsiegowe();
    WierszDziennika w(
        {{"ROK", 2024}, {"ROK_KS", 2024}, {"DATA", Data(2024, 3, 20)}, {"DZIEN", 2}, {"MIES_KS", 4}, {"KSIEGA", 13}},
        {{"KPiRwedlugDatyDokumentuWczesniej", true}});
    // The expressions reach the context as M->oKontekst, so it has to be a public variable.
    ZmiennePubliczne::ustaw("oKontekst", Wartosc(jx::ObiektPtr(std::make_shared<Kontekst>(2023))));
    const auto oblicz = [](const std::string& tekst) { return jx::Wyrazenie::kompiluj(tekst)->oblicz(); };
    // Context 2023 differs from ROK_KS 2024, so the option for earlier years applies and the
    // document date of 20 March 2024 supplies the year.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():rokKsiegowania(M->oKontekst)"), Wartosc(2024));
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():dataKsiegowania(M->oKontekst)"), Wartosc(Data(2024, 3, 20)));
    // Without a context the working year is 2024, the row's own. The option for that year is not
    // set, so the entry date comes back.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():dataKsiegowania()"), Wartosc(Data(2024, 4, 2)));
    EXPECT_TRUE(oblicz("FunkcjeKsiegowe():dataOtrzymaniaDlaEwidencjiSprzedazyVAT()").jestNil());
    EXPECT_TRUE(oblicz("FunkcjeKsiegowe():migracjaWpisu()").jestNil());
    // The data root removes only the company variables, so this one is removed by hand.
    ZmiennePubliczne::usun("oKontekst");
}

TEST(DatyDokumentu, ChangeStampIsSetOnFirstReadAndKeptUntilTheNextChange)
{
    jx::podstawy::zarejestrujKlasyKsiegowe();
    // The separator is shared by the whole program; it is saved here and put back at the end for
    // the tests that follow.
    const std::string separator = jx::separatorDaty();
    jx::ustawSeparatorDaty("-");
    // Clears the stamp, so that the next read is the one that sets it.
    FunkcjeKsiegowe::resetuj();
    const std::string pierwszy = FunkcjeKsiegowe::dataOstatniejModyfikacji();
    EXPECT_TRUE(std::regex_match(pierwszy, std::regex(R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d)"))) << pierwszy;
    EXPECT_EQ(pierwszy.substr(0, 10), jx::DTOC(Data::dzis()));
    EXPECT_EQ(FunkcjeKsiegowe::dataOstatniejModyfikacji(), pierwszy);
    EXPECT_EQ(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():dataOstatniejModyfikacji")->oblicz(), Wartosc(pierwszy));
    jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():zmianaWDokumentachKsiegowych('WPISY')")->oblicz();
    // Position 11 is where the time starts, after ten characters of date and a space. Zero-padded
    // times compare correctly as text, and equality is allowed because the change can fall within
    // the same second.
    EXPECT_GE(FunkcjeKsiegowe::dataOstatniejModyfikacji().substr(11), pierwszy.substr(11));
    jx::ustawSeparatorDaty(separator);
}
