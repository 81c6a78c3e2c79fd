#pragma once
// A paid document's deletion killed at chosen and random moments: KLI/FV 1 of 2024 (100.00,
// paid in ten payments of 10.00, with a cash document) deleted by a child process that kills
// itself at one of the deletion's steps; the next start finishes what the kill left. Each
// time the document must stand whole with every payment, or be gone with all of them, and
// its two neighbours never change.

#include "DaneRozliczen.h"

#include "accounting/FunkcjeKsiegowe.h"

#include "Komunikaty.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"

#include <csignal>
#include <optional>
#include <ostream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace jx::testy {

// KLI/FV 1 (the one deleted), KLI/FV 2 (paid 30.00 in three) and ABC/FV 1 (paid 50.00), each
// worth 100.00, and a cash document of KLI/FV 1.
inline void dokumentUsuwanyZZaplatami(KorzenRozliczen& k)
{
    std::vector<Wiersz> zaplaty;
    for (int i = 0; i < 10; ++i)
        zaplaty.push_back(zaplata("KLI", "FV 1", sty2024, sty2024, 10));
    for (int i = 0; i < 3; ++i)
        zaplaty.push_back(zaplata("KLI", "FV 2", sty2024, sty2024, 10));
    zaplaty.push_back(zaplata("ABC", "FV 1", sty2024, sty2024, 50));
    k.tabela("ZAPLATK", zaplaty);
    k.tabela("DZIENNIK", {wpis("KLI", "FV 1", sty2024, {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", 100.0}}),
                          wpis("KLI", "FV 2", sty2024, {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", 30.0}}),
                          wpis("ABC", "FV 1", sty2024, {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", 50.0}})});
    k.tabela("KASA", {{{"ROK", 2024}, {"NAZWA_SKR", "KLI"}, {"NUMER_DOK", "FV 1"}, {"DATA_DOK", sty2024}},
                      {{"ROK", 2024}, {"NAZWA_SKR", "ABC"}, {"NUMER_DOK", "FV 1"}, {"DATA_DOK", sty2024}}});
    // The company a marker names is proved by its valid NIP.
    k.tabela("FIRMA", {{{"NIP", "774-000-14-54"}, {"NAZWASKR", "FIRMA A"}}});
}

// What a document holds: its rows' paid amounts, its payments and its cash documents.
struct StanDokumentu {
    std::vector<double> zaplacone, zaplaty;
    int kasy = 0;
    bool operator==(const StanDokumentu&) const = default;
};

inline void PrintTo(const StanDokumentu& s, std::ostream* os)
{
    *os << "zapłacono " << ::testing::PrintToString(s.zaplacone) << ", zapłaty " << ::testing::PrintToString(s.zaplaty)
        << ", dokumenty kasowe " << s.kasy;
}

inline StanDokumentu stanDokumentu(const char* skrot, const char* numer, int rok = 2024)
{
    StanDokumentu s;
    const auto kolumna = [&](const char* tabela, const char* pole, std::vector<double>& w) {
        if (!XQL(std::string("FROM ") + tabela + " WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", rok, skrot,
                 numer))
            return;
        while (XQLNEXT())
            w.push_back(biezacyObszar().pole(pole).jakoLiczba());
        XQLCLOSE();
    };
    kolumna("DZIENNIK", "WARTOSC_Z", s.zaplacone);
    kolumna("ZAPLATK", "KWOTA", s.zaplaty);
    std::vector<double> kasy;
    if (XQL("FROM KASA WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", rok, skrot, numer)) {
        while (XQLNEXT())
            ++s.kasy;
        XQLCLOSE();
    }
    return s;
}

// Brings KLI/FV 1 back whole after a deletion (what is left of it first deleted).
inline void odtworzUsuwany(KorzenRozliczen& k)
{
    for (const char* zapytanie : {"FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}",
                                  "FROM ZAPLATK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}",
                                  "FROM KASA WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}"})
        while (XQL(zapytanie, 2024, "KLI", "FV 1")) {
            bool jest = XQLNEXT();
            if (jest) {
                EXPECT_TRUE(XQLDELETERECORD());
            }
            XQLCLOSE();
            if (!jest) break;
        }
    const auto dopisz = [&](const char* tabela, const Wiersz& w) {
        ObszarRoboczy& o = *PULAZBIOROW().obszar(PULAZBIOROW().otworz(k.plik(tabela)));
        o.dopisz();
        if (o.maPole("ROK")) o.ustawPole("ROK", 2024);
        for (const auto& [kolumna, wartosc] : w)
            o.ustawPole(kolumna, wartosc);
        o.odblokujRekordy();
        PULAZBIOROW().zamknij(o.numer());
    };
    dopisz("DZIENNIK", wpis("KLI", "FV 1", sty2024, {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", 100.0}}));
    for (int i = 0; i < 10; ++i)
        dopisz("ZAPLATK", zaplata("KLI", "FV 1", sty2024, sty2024, 10));
    dopisz("KASA", {{"NAZWA_SKR", "KLI"}, {"NUMER_DOK", "FV 1"}, {"DATA_DOK", sty2024}});
}

// Answers yes to every question and lets every notice pass (the child's user).
struct OdpowiadaTak : Rozmowca {
    OdpowiadaTak() { ustawRozmowce(this); }
    ~OdpowiadaTak() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat&) override { return {true, false, false}; }
};

// Keeps what the next start tells the user.
struct ZapisujeKomunikaty : Rozmowca {
    ZapisujeKomunikaty() { ustawRozmowce(this); }
    ~ZapisujeKomunikaty() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        return {};
    }
    std::vector<Komunikat> pokazane;
};

// A child process deletes KLI/FV 1 (or the DZIENNIK row of another document) with its cash
// document and kills itself at the deletion's step `zabij` (never with 0), or is killed by this
// process `po` after it was started. Gives the steps it passed when it was not killed, -1 when
// it was.
// Runs `praca` in a child process (every question answered yes) that kills itself at the
// deletion's check point `zabij` (never with 0), or is killed by this process `po` after it was
// started. Gives the check points passed when `praca` answered true and the child was not
// killed, -1 when it was killed, -2 otherwise.
inline int zabijWDziecku(int zabij, std::optional<std::chrono::microseconds> po, const std::function<bool()>& praca)
{
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        int kroki = 0;
        podstawy::FunkcjeKsiegowe::ustawPunktKontrolnyUsuwania([&] {
            if (++kroki == zabij) ::kill(::getpid(), SIGKILL);
        });
        OdpowiadaTak tak;
        bool zrobione = false;
        try { // an error ends the child here, never in the test's own code
            zrobione = praca();
        } catch (...) {
        }
        ::_exit(zrobione ? std::min(kroki, 200) : 255);
    }
    if (po && dziecko > 0) {
        std::this_thread::sleep_for(*po);
        ::kill(dziecko, SIGKILL);
    }
    int status = 0;
    ::waitpid(dziecko, &status, 0);
    if (WIFSIGNALED(status)) return -1;
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -2;
}

inline int usunWDziecku(KorzenRozliczen& k, int zabij, std::optional<std::chrono::microseconds> po = std::nullopt,
                        const char* skrot = "KLI", const char* numer = "FV 1")
{
    return zabijWDziecku(zabij, po, [&] {
        if (OTWORZZBIOR(k.plik("DZIENNIK").string(), Wartosc(0), false) <= 0 ||
            !XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, skrot, numer) || !XQLNEXT())
            return false;
        const double rekord = XQLRECNO();
        XQLCLOSE();
        XQLDBGOTO(rekord);
        return podstawy::FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", false, false);
    });
}

// Deletions killed at every step once, then at steps drawn at random, at least `razy` in all,
// then `wCzasie` more at moments drawn at random; after each the next start finishes it and
// the document is whole or gone with every payment.
// The cash document is asked about once the deletion is committed and its section left (the
// question waits with nothing held), so a kill may leave it.
inline void usunieciaZabite(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem, int razy, int wCzasie)
{
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    const StanDokumentu calyDokument{{100}, std::vector<double>(10, 10.0), 1};
    const StanDokumentu sasiad = stanDokumentu("KLI", "FV 2"), drugi = stanDokumentu("ABC", "FV 1");
    ASSERT_EQ(stanDokumentu("KLI", "FV 1"), calyDokument);
    // A whole deletion first: the steps there are to be killed at, and its time.
    przedRozwidleniem();
    const auto od = std::chrono::steady_clock::now();
    const int kroki = usunWDziecku(k, 0);
    const auto czas = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - od);
    ASSERT_GT(kroki, 10);
    EXPECT_EQ(stanDokumentu("KLI", "FV 1"), StanDokumentu{});
    EXPECT_FALSE(std::filesystem::exists(podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania()));
    std::mt19937 los(131);
    int calych = 0, usunietych = 0;
    // at every step once, at steps drawn at random, then at moments drawn at random (between
    // steps, or within a write: a kill there may also come after the end)
    const int wKrokach = std::max(razy, kroki);
    for (int i = 0; i < wKrokach + wCzasie; ++i) {
        const int zabij = i < kroki ? i + 1 : std::uniform_int_distribution<int>(1, kroki)(los);
        const std::chrono::microseconds po(
            std::uniform_int_distribution<long>(0, static_cast<long>(czas.count()) * 6 / 5)(los));
        SCOPED_TRACE(i < wKrokach ? "zabity w kroku " + std::to_string(zabij)
                                  : "zabity po " + std::to_string(po.count()) + " us");
        PULAZBIOROW().zamknijWszystkie();
        odtworzUsuwany(k);
        PULAZBIOROW().zamknijWszystkie();
        przedRozwidleniem();
        if (i < wKrokach)
            EXPECT_EQ(usunWDziecku(k, zabij), -1);
        else
            usunWDziecku(k, 0, po);
        // the next start
        ZapisujeKomunikaty komunikaty;
        podstawy::FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie();
        EXPECT_FALSE(std::filesystem::exists(podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania()));
        for (const Komunikat& m : komunikaty.pokazane) {
            EXPECT_EQ(static_cast<int>(m.rodzaj), static_cast<int>(RodzajKomunikatu::Powiadomienie)) << m.tekst;
            EXPECT_EQ(m.tekst, "Dokończono przerwane usuwanie dokumentu FV 1 (KLI): usunięto jego pozostałe zapłaty.");
        }
        const StanDokumentu s = stanDokumentu("KLI", "FV 1");
        if (s.zaplacone.empty()) {
            ++usunietych;
            EXPECT_TRUE(s.zaplaty.empty());
            EXPECT_LE(s.kasy, 1);
        } else {
            ++calych;
            // whole: every payment, the paid amount and the cash document
            EXPECT_EQ(s, calyDokument);
        }
        EXPECT_EQ(stanDokumentu("KLI", "FV 2"), sasiad);
        EXPECT_EQ(stanDokumentu("ABC", "FV 1"), drugi);
    }
    // both ends were met
    EXPECT_GT(calych, 0);
    EXPECT_GT(usunietych, 0);
}

} // namespace jx::testy
