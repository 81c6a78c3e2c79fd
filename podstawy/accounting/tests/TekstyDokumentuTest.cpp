// Memo texts of DZIENNIK rows: the remarks with the exchange-rate note and the partners'
// names, the notes and the description read and written (long Polish texts included), and
// the same by name.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"
#include "vat/Kursy.h"

#include "DaneDokumentow.h"

#include "Firma.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Data;
using jx::Wartosc;
using jx::ZmiennePubliczne;
using jx::podstawy::ArgumentyUwag;
using jx::podstawy::Dziesietna;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;

namespace {

// A partner of oFirma:aWspolnik, as the company library makes them from WSPOLNIK.
class Partner : public jx::Obiekt {
public:
    Partner(std::string pesel, std::string nazwisko, std::string imie) : p_(pesel), n_(nazwisko), i_(imie) {}
    std::string nazwaKlasy() const override { return "Partner"; }
    // The message name is upper-cased before it is compared, so its case does not matter. Whatever
    // is neither PESEL nor NAZWISKO gets the first name, and the arguments are ignored.
    Wartosc wyslij(std::string_view m, jx::Argumenty) override
    {
        const std::string u = jx::UPPER(std::string(m));
        return u == "PESEL" ? Wartosc(p_) : u == "NAZWISKO" ? Wartosc(n_) : Wartosc(i_);
    }

private:
    std::string p_, n_, i_;
};

// A DZIENNIK row of 2024 to stand on; the company with its partners and its settings.
struct Dokument {
    // Columns named in bez are left out of both the row and the table, which is how a case gets a
    // table lacking, say, TABELA_D. Both public objects are replaced each time, so no settings or
    // partners carry over from an earlier case.
    Dokument(const Wiersz& wiersz, const std::vector<std::string>& bez = {}, const Wartosc& pkpirUkw = {},
             jx::Tablica partnerzy = {})
    {
        Wiersz w = {{"ROK", 2024}};
        for (const auto& p : wiersz)
            if (std::find(bez.begin(), bez.end(), p.first) == bez.end()) w.push_back(p);
        korzen.tabela("DZIENNIK", 2024, {w}, bez);
        auto f = std::make_shared<jx::Firma>();
        f->aWspolnik = Wartosc(std::move(partnerzy));
        ZmiennePubliczne::ustaw("oFirma", Wartosc(jx::ObiektPtr(f)));
        auto u = std::make_shared<jx::UstawieniaFirmy>();
        // A nil argument leaves PKPIR_UKW unwritten, so "not set" is tested as a missing setting
        // and not as a stored empty value.
        if (!pkpirUkw.jestNil()) u->zapisz("PKPIR_UKW", pkpirUkw);
        ZmiennePubliczne::ustaw("oUstawieniaFirmy", Wartosc(jx::ObiektPtr(u)));
        // The calls under test take no row, so the fixture must end with the new DZIENNIK row as
        // the current one.
        korzen.stanNa("DZIENNIK", 2024);
    }
    // The default initializer runs before the constructor's body, which already needs the data
    // root to create the table.
    KorzenDokumentow korzen{2024};
};

Wartosc partner(const char* pesel, const char* nazwisko, const char* imie)
{
    return Wartosc(jx::ObiektPtr(std::make_shared<Partner>(pesel, nazwisko, imie)));
}

} // namespace

TEST(TekstyDokumentu, RemarksWithTheRateNoteAndThePartners)
{
    const Data dzien(2024, 3, 14);
    // The note of the rate applied, as the exchange-rate functions write it (read with the
    // data root in place, which the currency dictionary needs); "@" in a text below.
    const auto nota = [dzien](const char* kurs) {
        return jx::podstawy::Kursy::zastosowanoKurs(*Dziesietna::zTekstu(kurs), "EUR", "51/A/NBP/2024", dzien);
    };
    // Only the first "@" is replaced, and a text without one comes back unchanged.
    const auto zNota = [&nota](std::string t) {
        if (const auto i = t.find('@'); i != std::string::npos) t.replace(i, 1, nota("4.321"));
        return t;
    };
    const Wiersz euro = {{"WALUTA", "EUR"}, {"KURS", 4.321}, {"TABELA", "51/A/NBP/2024"}, {"TABELA_D", dzien}};
    // The row is taken by value, so the shared euro row stays as it is for the following cases.
    auto z = [](Wiersz w, const Wiersz& dodane) {
        w.insert(w.end(), dodane.begin(), dodane.end());
        return w;
    };
    // The third partner repeats the first one's PESEL with blanks around every value. A row with
    // 80010112345 must therefore match the first and third, skip Kowalska, and give "Nowak Jan
    // Nowak Piotr" with the blanks trimmed.
    const jx::Tablica dwaj = {partner("80010112345", "Nowak", "Jan"), partner("90020254321", "Kowalska", "Anna"),
                              partner(" 80010112345 ", " Nowak ", " Piotr ")};
    struct Przypadek {
        const char* opis;
        Wiersz wiersz;
        std::vector<std::string> bez;
        Wartosc pkpirUkw;
        std::string uwagi;
    };
    const Przypadek przypadki[] = {
        {"domestic row: as stored", {{"UWAGI", "  Towar  "}, {"WALUTA", "PLN"}}, {}, {}, "  Towar  "},
        {"foreign row: trimmed remarks, the note", z(euro, {{"UWAGI", "  Towar  "}}), {}, {}, "Towar @"},
        {"foreign row without remarks: the note alone", euro, {}, {}, "@"},
        {"the note already there", z(euro, {{"UWAGI", "Uwaga. @"}}), {}, {}, "Uwaga. @"},
        {"PKPIR_UKW set: no note", z(euro, {{"UWAGI", "Towar"}}), {}, Wartosc("T"), "Towar"},
        {"a table without TABELA_D: no note", z(euro, {{"UWAGI", "Towar"}}), {"TABELA_D"}, {}, "Towar"},
        {"two partners with the row's PESEL",
         {{"UWAGI", "Najem"}, {"PESEL", "80010112345"}},
         {},
         {},
         "Najem Nowak Jan Nowak Piotr"},
        {"partner without remarks", {{"PESEL", "90020254321"}}, {}, {}, "Kowalska Anna"},
        {"empty PESEL", {{"UWAGI", "Najem"}, {"PESEL", ""}}, {}, {}, "Najem"},
        {"a table without PESEL", {{"UWAGI", "Najem"}}, {"PESEL"}, {}, "Najem"},
    };
    for (const auto& p : przypadki) {
        Wiersz w = p.wiersz;
        // The stored remarks may hold "@" too. In the case "the note already there" the row then
        // carries the real note, and the unchanged result proves that it is not appended twice.
        for (auto& [k, v] : w)
            if (k == "UWAGI") v = zNota(v.jakoTekst());
        Dokument d(w, p.bez, p.pkpirUkw, dwaj);
        EXPECT_EQ(FunkcjeKsiegowe::UWAGI(), zNota(p.uwagi)) << p.opis;
    }
    // A remarks text and a rate given instead of the row's.
    Dokument d(euro, {}, {}, dwaj);
    // Only the text and the rate are given. The expected note still has EUR, the table number and
    // the date of the row, with 4.5 in place of 4.321.
    ArgumentyUwag a;
    a.tekst = "Zaliczka";
    a.kurs = *Dziesietna::zTekstu("4.5");
    EXPECT_EQ(FunkcjeKsiegowe::UWAGI(a), "Zaliczka " + nota("4.5"));
}

TEST(TekstyDokumentu, NotesAndDescriptionWrittenAndReadAgain)
{
    // Polish letters take two bytes each: well over 512 bytes of memo.
    std::string dlugi;
    // size() counts bytes, and whole phrases are appended, so no two-byte letter is cut. The text
    // ends with a blank, which the comparisons below also require to survive.
    while (dlugi.size() < 1500)
        dlugi += "Zażółć gęślą jaźń, źdźbło ćmy. ";
    Dokument d(Wiersz{{"NUMER_DOK", "FV/1"}});
    // The row is locked around both writes; without the lock the test stops here.
    ASSERT_TRUE(jx::RECLOCK());
    EXPECT_EQ(FunkcjeKsiegowe::NOTATKI(dlugi), dlugi);
    EXPECT_EQ(FunkcjeKsiegowe::OPIS_KDBR(std::string("Opis ąę")), "Opis ąę");
    jx::RECUNLOCK();
    // Closing the table and standing on the row again makes the reads below start from a newly
    // opened table, not from the area that did the writing.
    jx::ZAMKNIJZBIOR();
    d.korzen.stanNa("DZIENNIK", 2024);
    EXPECT_EQ(FunkcjeKsiegowe::NOTATKI(), dlugi);
    EXPECT_EQ(FunkcjeKsiegowe::OPIS_KDBR(), "Opis ąę");
    // Writing the other two memos must leave the remarks empty.
    EXPECT_EQ(FunkcjeKsiegowe::UWAGI(), "");
}

TEST(TekstyDokumentu, ByName)
{
    // The expressions below find the class by its name, so it has to be registered before the
    // first of them is evaluated.
    jx::podstawy::zarejestrujKlasyKsiegowe();
    Dokument d({{"UWAGI", "Towar"}, {"PESEL", "80010112345"}}, {}, {}, {partner("80010112345", "Nowak", "Jan")});
    const auto oblicz = [](const std::string& tekst) { return jx::Wyrazenie::kompiluj(tekst)->oblicz(); };
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():UWAGI()").jakoTekst(), "Towar Nowak Jan");
    // Arguments are positional, and NIL stands for one not given. 'Inne' replaces the stored
    // "Towar" in the result, while the partner is still found by the row's PESEL.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():UWAGI('Inne', NIL, NIL, NIL, NIL, 'DZIENNIK')").jakoTekst(), "Inne Nowak Jan");
    ASSERT_TRUE(jx::RECLOCK());
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():NOTATKI('Notatka', 'DZIENNIK')"), Wartosc("Notatka"));
    jx::RECUNLOCK();
    // The lower-case name must reach the same method, and without arguments it reads back what was
    // written above.
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():notatki()").jakoTekst(), "Notatka");
    EXPECT_EQ(oblicz("FunkcjeKsiegowe():OPIS_KDBR()").jakoTekst(), "");
}
