// Copying and moving document rows between WPISY and DZIENNIK: the memo texts carried,
// the target left open or closed, the source deleted only after a good copy, and a target
// that cannot be opened or a source row another holds leaving everything as it was.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KlasyKsiegowe.h"

#include "DaneDokumentow.h"

#include "SkryptowanyRozmowca.h"
#include "Wyrazenie.h"

#include <gtest/gtest.h>

using jx::Data;
using jx::Wartosc;
using jx::podstawy::FunkcjeKsiegowe;
using jx::testy::KorzenDokumentow;
using jx::testy::Wiersz;

namespace {

const Wiersz wpis = {{"ROK", 2024},
                     {"UID", "Ab3dE5gH9k"},
                     {"NAZWA_SKR", "ALFA"},
                     {"NUMER_DOK", "FV/7/2024"},
                     {"DATA", Data(2024, 5, 6)},
                     {"BRUTTO", 123.45},
                     {"NOTATKI", "Notatka ąę"},
                     {"OPIS_KDBR", "Opis źż"}};

// WPISY with the row and an empty DZIENNIK of 2024; standing on the WPISY row.
struct Tabele {
    explicit Tabele(const Wiersz& w = wpis)
    {
        korzen.tabela("WPISY", 2024, {w});
        korzen.tabela("DZIENNIK", 2024, std::vector<Wiersz>{});
        korzen.stanNa("WPISY", 2024);
    }
    // The rows of a table: live ones, and the values of the first live one.
    std::uint32_t zywe(const std::string& tabela)
    {
        const int poprzedni = jx::SELECT();
        EXPECT_GT(jx::OTWORZZBIOR(korzen.plik(tabela, 2024).string(), Wartosc(0), false), 0);
        const std::uint32_t n = jx::biezacyObszar().liczbaZywychRekordow();
        jx::ZAMKNIJZBIOR();
        jx::DBSELECTAREA(poprzedni);
        return n;
    }
    Wartosc pole(const std::string& tabela, const std::string& kolumna)
    {
        const int poprzedni = jx::SELECT();
        EXPECT_GT(jx::OTWORZZBIOR(korzen.plik(tabela, 2024).string(), Wartosc(0), false), 0);
        jx::biezacyObszar().naPoczatek();
        const Wartosc w = jx::biezacyObszar().eof() ? Wartosc() : jx::biezacyObszar().pole(kolumna);
        jx::ZAMKNIJZBIOR();
        jx::DBSELECTAREA(poprzedni);
        return w;
    }
    KorzenDokumentow korzen{2024};
};

} // namespace

TEST(KopiaDokumentu, CopyCarriesTheRowAndItsMemoTexts)
{
    struct Przypadek {
        const char* opis;
        Wiersz wiersz;
        const char* notatki;
        const char* opisKdbr;
    };
    Wiersz bezMemo = wpis;
    bezMemo.resize(bezMemo.size() - 2);
    const Przypadek przypadki[] = {{"with memo texts", wpis, "Notatka ąę", "Opis źż"},
                                   {"without memo texts", bezMemo, "", ""}};
    for (const auto& p : przypadki) {
        Tabele t(p.wiersz);
        const int zrodlo = jx::SELECT();
        EXPECT_TRUE(FunkcjeKsiegowe::copyRecord("WPISY", "DZIENNIK")) << p.opis;
        EXPECT_EQ(jx::SELECT(), zrodlo) << p.opis;
        EXPECT_EQ(t.zywe("WPISY"), 1u) << p.opis;
        EXPECT_EQ(t.zywe("DZIENNIK"), 1u) << p.opis;
        EXPECT_EQ(jx::RTRIM(t.pole("DZIENNIK", "NUMER_DOK").jakoTekst()), "FV/7/2024") << p.opis;
        EXPECT_EQ(t.pole("DZIENNIK", "UID"), Wartosc("Ab3dE5gH9k")) << p.opis;
        EXPECT_EQ(t.pole("DZIENNIK", "BRUTTO"), Wartosc(123.45)) << p.opis;
        EXPECT_EQ(t.pole("DZIENNIK", "NOTATKI").jakoTekst(), p.notatki) << p.opis;
        EXPECT_EQ(t.pole("DZIENNIK", "OPIS_KDBR").jakoTekst(), p.opisKdbr) << p.opis;
    }
}

TEST(KopiaDokumentu, CopyWithoutClosingLeavesTheLockedCopyCurrent)
{
    Tabele t;
    const int zrodlo = jx::SELECT();
    ASSERT_TRUE(FunkcjeKsiegowe::copyRecord("WPISY", "DZIENNIK", false));
    EXPECT_NE(jx::SELECT(), zrodlo);
    EXPECT_EQ(jx::biezacyObszar().tabela().sciezka().filename(), "DZIENNIK.DBF");
    EXPECT_EQ(jx::biezacyObszar().pole("NOTATKI").jakoTekst(), "Notatka ąę");
    // Still locked: another area of the table is refused the row.
    const int cel = jx::SELECT();
    ASSERT_GT(jx::OTWORZZBIOR(t.korzen.plik("DZIENNIK", 2024).string(), Wartosc(0), false), 0);
    jx::biezacyObszar().idzDo(1);
    EXPECT_FALSE(jx::RECLOCK());
    jx::ZAMKNIJZBIOR();
    jx::DBSELECTAREA(cel);
    jx::RECUNLOCK();
    jx::ZAMKNIJZBIOR();
}

TEST(KopiaDokumentu, MoveDeletesTheSourceAfterTheCopy)
{
    Tabele t;
    const int zrodlo = jx::SELECT();
    EXPECT_TRUE(FunkcjeKsiegowe::moveRecord("WPISY", "DZIENNIK"));
    EXPECT_EQ(jx::SELECT(), zrodlo);
    EXPECT_TRUE(jx::biezacyObszar().usuniety());
    EXPECT_EQ(t.zywe("WPISY"), 0u);
    EXPECT_EQ(t.zywe("DZIENNIK"), 1u);
    EXPECT_EQ(t.pole("DZIENNIK", "OPIS_KDBR").jakoTekst(), "Opis źż");
    // The copy is unlocked and closed: another area may lock it.
    ASSERT_GT(jx::OTWORZZBIOR(t.korzen.plik("DZIENNIK", 2024).string(), Wartosc(0), false), 0);
    jx::biezacyObszar().idzDo(1);
    EXPECT_TRUE(jx::RECLOCK());
    jx::RECUNLOCK();
    jx::ZAMKNIJZBIOR();
}

TEST(KopiaDokumentu, ATargetThatCannotBeOpenedLeavesTheSource)
{
    Tabele t;
    std::filesystem::remove(t.korzen.plik("DZIENNIK", 2024));
    // A folder where the table's file should be: it cannot be opened.
    std::filesystem::create_directories(t.korzen.plik("DZIENNIK", 2024));
    jx::testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Nie można otworzyć zbioru DZIENNIK. Dokument nie został skopiowany.");
    const int zrodlo = jx::SELECT();
    EXPECT_FALSE(FunkcjeKsiegowe::moveRecord("WPISY", "DZIENNIK"));
    EXPECT_EQ(jx::SELECT(), zrodlo);
    EXPECT_FALSE(jx::biezacyObszar().usuniety());
    EXPECT_EQ(t.zywe("WPISY"), 1u);
    // Nor is the source left locked.
    ASSERT_GT(jx::OTWORZZBIOR(t.korzen.plik("WPISY", 2024).string(), Wartosc(0), false), 0);
    jx::biezacyObszar().idzDo(1);
    EXPECT_TRUE(jx::RECLOCK());
    jx::RECUNLOCK();
    jx::ZAMKNIJZBIOR();
}

TEST(KopiaDokumentu, ASourceRowAnotherHoldsIsNotMoved)
{
    Tabele t;
    const int zrodlo = jx::SELECT();
    ASSERT_GT(jx::OTWORZZBIOR(t.korzen.plik("WPISY", 2024).string(), Wartosc(0), false), 0);
    const int inny = jx::SELECT();
    jx::biezacyObszar().idzDo(1);
    ASSERT_TRUE(jx::RECLOCK());
    jx::DBSELECTAREA(zrodlo);
    jx::testy::SkryptowanyRozmowca rozmowca;
    rozmowca.oczekujNiepowodzenia("Dokument jest zablokowany przez innego użytkownika. Nie został przeniesiony.");
    EXPECT_FALSE(FunkcjeKsiegowe::moveRecord("WPISY", "DZIENNIK"));
    EXPECT_EQ(t.zywe("DZIENNIK"), 0u);
    EXPECT_EQ(t.zywe("WPISY"), 1u);
    jx::DBSELECTAREA(inny);
    jx::RECUNLOCK();
    jx::ZAMKNIJZBIOR();
}

TEST(KopiaDokumentu, ByName)
{
    jx::podstawy::zarejestrujKlasyKsiegowe();
    Tabele t;
    EXPECT_TRUE(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():copyRecord('WPISY', 'DZIENNIK')")->oblicz().jestNil());
    EXPECT_TRUE(jx::Wyrazenie::kompiluj("FunkcjeKsiegowe():moveRecord('WPISY', 'DZIENNIK')")->oblicz().jestNil());
    EXPECT_EQ(t.zywe("DZIENNIK"), 2u);
    EXPECT_EQ(t.zywe("WPISY"), 0u);
}
