// Marking warehouse documents as not posted: posted ones change, others stay, the notice
// counts the listed documents, the quiet form tells nothing, and a held document is kept
// and reported.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "SkryptowanyRozmowca.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Wartosc;
using jx::podstawy::DokumentMagazynowy;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;

namespace {

// OBROTYD of 2024: FA 1 posted, FA 2 not posted, FA 3 posted.
struct Magazyn {
    Magazyn()
    {
        // Record numbers equal the document numbers 1 to 3, and the lists in the tests refer to
        // records.
        korzen.tabela("OBROTYD", 2024,
                      {{{"ROK", 2024}, {"SYMBOL", "FA "}, {"NUMER", 1}, {"STAN", 1}},
                       {{"ROK", 2024}, {"SYMBOL", "FA "}, {"NUMER", 2}, {"STAN", 0}},
                       {{"ROK", 2024}, {"SYMBOL", "FA "}, {"NUMER", 3}, {"STAN", 1}}});
    }
    // Opens the table anew and reads the states back from it, then closes the area it opened, so
    // no position or area of the tested call is relied on.
    std::vector<double> stany()
    {
        std::vector<double> s;
        EXPECT_GT(jx::OTWORZZBIOR(korzen.plik("OBROTYD", 2024).string(), Wartosc(0), false), 0);
        for (std::uint32_t n = 1; n <= 3; ++n) {
            jx::biezacyObszar().idzDo(n);
            s.push_back(jx::biezacyObszar().pole("STAN").jakoLiczba());
        }
        jx::ZAMKNIJZBIOR();
        return s;
    }
    // Members are initialised before the constructor body, so the root is ready when the table is
    // written there.
    KorzenDokumentow korzen{2024};
};

const std::string usuniety = "Dokument księgowy został usunięty.\r\n";

} // namespace

TEST(StanZaksiegowania, MarksPostedDocumentsAndCountsTheList)
{
    struct Przypadek {
        const char* opis;
        std::vector<DokumentMagazynowy> lista;
        bool cicho;
        std::string powiadomienie;
        std::vector<double> stany;
    };
    // The number in the notice is the length of the list, not of the changes: FA 2 is already
    // unposted, yet the text speaks of one document. An empty list still gets a notice with
    // wording of its own.
    const Przypadek przypadki[] = {
        {"three documents",
         {{"OBROTYD", 1, ""}, {"OBROTYD", 2, ""}, {"OBROTYD", 3, ""}},
         false,
         usuniety + "Zostały oznaczone jako niezaksięgowane 3 dokumenty magazynowe.",
         {0, 0, 0}},
        {"one already not posted: counted, unchanged",
         {{"OBROTYD", 2, ""}},
         false,
         usuniety + "Został oznaczony jako niezaksięgowany jeden dokument magazynowy.",
         {1, 0, 1}},
        {"none",
         {},
         false,
         usuniety + "Żaden dokument magazynowy nie został oznaczony jako niezaksięgowany.",
         {1, 0, 1}},
        {"quiet", {{"OBROTYD", 3, ""}}, true, "", {1, 0, 0}},
    };
    for (const auto& p : przypadki) {
        // New for each case, so the states start again from 1, 0, 1.
        Magazyn m;
        jx::testy::SkryptowanyRozmowca rozmowca;
        // The quiet case announces no expected notice to the scripted partner.
        if (!p.powiadomienie.empty()) rozmowca.oczekujPowiadomienia(p.powiadomienie);
        FunkcjeKsiegowe::oznaczDokumentMagazynowyJakoNiezaksiegowany(p.lista, p.cicho);
        EXPECT_EQ(m.stany(), p.stany) << p.opis;
    }
}

TEST(StanZaksiegowania, AHeldDocumentKeepsItsStateAndIsReported)
{
    Magazyn m;
    ASSERT_GT(jx::OTWORZZBIOR(m.korzen.plik("OBROTYD", 2024).string(), Wartosc(0), false), 0);
    // Remembered because the lock belongs to this work area, and the test has to return here to
    // release it.
    const int inny = jx::SELECT();
    jx::biezacyObszar().idzDo(3);
    ASSERT_TRUE(jx::RECLOCK());
    // Moves to a free area, so that the call opens the table for itself and meets the lock as
    // another user would.
    jx::DBSELECTAREA(0);
    jx::testy::SkryptowanyRozmowca rozmowca;
    // Failures are reported even in the quiet form, and the count is of the held documents only, 1
    // of the 2 listed.
    rozmowca.oczekujNiepowodzenia(
        "Nie można oznaczyć jako niezaksięgowane 1 dokumentów magazynowych: są zablokowane przez innego użytkownika.");
    FunkcjeKsiegowe::oznaczDokumentMagazynowyJakoNiezaksiegowany({{"OBROTYD", 1, ""}, {"OBROTYD", 3, ""}}, true);
    jx::DBSELECTAREA(inny);
    jx::RECUNLOCK();
    jx::ZAMKNIJZBIOR();
    // The held record 3 keeps its state without stopping the change of record 1.
    EXPECT_EQ(m.stany(), (std::vector<double>{0, 0, 1}));
}

TEST(StanZaksiegowania, OnlyCatalogueTablesAreOpened)
{
    Magazyn m;
    jx::testy::SkryptowanyRozmowca rozmowca;
    // The name is not that of a catalogue table, so the call reports a failure to open it and the
    // real OBROTYD keeps its states.
    rozmowca.oczekujNiepowodzenia("Nie można otworzyć zbioru ../OBROTYD.");
    FunkcjeKsiegowe::oznaczDokumentMagazynowyJakoNiezaksiegowany({{"../OBROTYD", 1, ""}}, true);
    EXPECT_EQ(m.stany(), (std::vector<double>{1, 0, 1}));
}

TEST(StanZaksiegowania, ByName)
{
    jx::podstawy::zarejestrujKlasyKsiegowe();
    Magazyn m;
    jx::testy::SkryptowanyRozmowca rozmowca;
    // Entries of two elements are enough by name, the third being optional, and the call returns
    // NIL.
    EXPECT_TRUE(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():oznaczDokumentMagazynowyJakoNiezaksiegowany("
                                        "{{'OBROTYD', 1}, {'OBROTYD', 3}}, .T.)")
                    ->oblicz()
                    .jestNil());
    EXPECT_EQ(m.stany(), (std::vector<double>{0, 0, 0}));
}
