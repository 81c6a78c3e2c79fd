#pragma once
// A new correcting document killed while its lines are written: KFA 1/2025 of the invoice
// FA 1/2024 (eight lines, goods T1..T8 named "Towar 1".."Towar 8" at 1.01..1.08, k units of
// the k-th), its header written before its lines as the warehouse module writes it. A child
// process adds the lines and is killed at one of the steps, or at a moment drawn at random;
// then the next start, then the correction made again. Each time the correction must hold
// none or all of its lines, each correcting its own line of the invoice.

#include "LancuchKorekt.h"

#include "warehouse/DopisanieWierszyDokumentu.h"
#include "warehouse/FunkcjeMagazynu.h"

#include "Komunikaty.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "ZnacznikZmiany.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace jx::testy {

constexpr int kLinieFaktury = 8;

inline const podstawy::KluczMagazynowy& fakturaFA1()
{
    static const podstawy::KluczMagazynowy k{2024, "FA ", 0, 1};
    return k;
}

inline const podstawy::KluczMagazynowy& korektaKFA1()
{
    static const podstawy::KluczMagazynowy k{2025, "KFA", 0, 1};
    return k;
}

inline const Data& dataKorekty()
{
    static const Data d(2025, 2, 3);
    return d;
}

inline double cenaTowaru(int k)
{
    return 1.0 + k / 100.0;
}

inline void fakturaDoKorekty(KorzenMagazynu& k)
{
    std::vector<Wiersz> linie;
    for (int i = 1; i <= kLinieFaktury; ++i) {
        const std::string indeks = "T" + std::to_string(i);
        Wiersz w = pozycjaLancucha(indeks.c_str(), ("Towar " + std::to_string(i)).c_str(), i, cenaTowaru(i), 0, 23);
        linie.push_back(liniaKorekty(2024, "FA ", 1, 100 + i, w));
    }
    k.tabela("OBROTYT", linie, 2024);
    k.tabela("OBROTYD", {naglowekKorekty(2024, "FA ", 1)}, 2024);
    k.tabela("OBROTYT", {}, 2025);
    k.tabela("OBROTYD", {naglowekKorekty(2025, "KFA", 1, korygujeFA1())}, 2025);
    // The company a correction's marker proves, in each year's company row.
    for (const int rok : {2024, 2025})
        k.tabela("FIRMA", {{{"NIP", Wartosc("1234563218")}}}, rok);
}

// The lines of the correction, each as "index name price before=after quantity-before change".
inline std::vector<std::string> linieKorekty(const podstawy::KluczMagazynowy& korekta = korektaKFA1())
{
    std::vector<std::string> w;
    if (!XQL("FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", korekta.rok, korekta.symbol,
             korekta.miesiac, korekta.numer))
        return w;
    while (XQLNEXT()) {
        const ObszarRoboczy& o = biezacyObszar();
        char cena[64];
        std::snprintf(cena, sizeof cena, "%.2f=%.2f", o.pole("CENA").jakoLiczba(), o.pole("CENA_RZ").jakoLiczba());
        w.push_back(ALLTRIM(o.pole("INDEX").jakoTekst()) + " " + ALLTRIM(o.pole("NAZWA").jakoTekst()) + " " + cena +
                    " " + STRTRIM(o.pole("ILOSC_RZ").jakoLiczba()) + " " + STRTRIM(o.pole("ILOSC").jakoLiczba()));
    }
    XQLCLOSE();
    return w;
}

// What a whole correction holds: line k corrects the invoice's line k.
inline std::vector<std::string> calaKorekta()
{
    std::vector<std::string> w;
    for (int i = 1; i <= kLinieFaktury; ++i) {
        char cena[64];
        std::snprintf(cena, sizeof cena, "%.2f=%.2f", cenaTowaru(i), cenaTowaru(i));
        w.push_back("T" + std::to_string(i) + " Towar " + std::to_string(i) + " " + cena + " " + std::to_string(i) +
                    " 0");
    }
    return w;
}

// Takes every line of the correction away (the next round starts without them).
inline void usunLinieKorekty()
{
    while (XQL("FROM OBROTYT WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", 2025, "KFA", 0, 1)) {
        const bool jest = XQLNEXT();
        if (jest) {
            EXPECT_TRUE(XQLDELETERECORD());
        }
        XQLCLOSE();
        if (!jest) break;
    }
}

// The next start in a child process killed at its step `zabij`; -1 when it was killed.
inline int startWDziecku(int zabij)
{
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        int kroki = 0;
        ZnacznikZmiany::ustawPunktKontrolny([&] {
            if (++kroki == zabij) ::kill(::getpid(), SIGKILL);
        });
        try { // an error ends the child here, never in the test's own code
            podstawy::DopisanieWierszyDokumentu::dokonczPrzerwane();
        } catch (...) {
            ::_exit(254);
        }
        ::_exit(std::min(kroki, 200));
    }
    int status = 0;
    ::waitpid(dziecko, &status, 0);
    if (WIFSIGNALED(status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// Keeps what the next start tells the user.
struct KomunikatyStartu : Rozmowca {
    KomunikatyStartu() { ustawRozmowce(this); }
    ~KomunikatyStartu() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        return {};
    }
    std::vector<Komunikat> pokazane;
};

// A child process adds the lines of `korekta` and kills itself at step `zabij` (never with 0),
// or is killed by this process `po` after it was started. Step 1 is the marker, then two a line
// (appended, written), so step 1 + 2n ends with n lines written. Gives the steps it passed when it was not
// killed (255 when the correction failed), -1 when it was.
inline int korektaWDziecku(int zabij, std::optional<std::chrono::microseconds> po = std::nullopt,
                           const podstawy::KluczMagazynowy& korekta = korektaKFA1())
{
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        int kroki = 0;
        ZnacznikZmiany::ustawPunktKontrolny([&] {
            if (++kroki == zabij) ::kill(::getpid(), SIGKILL);
        });
        bool udane = false;
        try { // an error ends the child here, never in the test's own code
            udane = podstawy::FunkcjeMagazynu::dodajPozycjeKorygowane(korekta, fakturaFA1(), dataKorekty()).udane;
        } catch (...) {
        }
        ::_exit(udane ? std::min(kroki, 200) : 255);
    }
    if (po && dziecko > 0) {
        std::this_thread::sleep_for(*po);
        ::kill(dziecko, SIGKILL);
    }
    int status = 0;
    ::waitpid(dziecko, &status, 0);
    if (WIFSIGNALED(status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// Corrections killed at every step once, then at steps drawn at random (`razy` in all), then
// `wCzasie` more at moments drawn at random; after each the next start and the correction
// made again. On the server (`naSerwerze`) no marker is written: the transaction is the whole.
inline void korektyZabite(const std::function<void()>& przedRozwidleniem, int razy, int wCzasie, bool naSerwerze)
{
    const std::string nazwa = podstawy::FunkcjeMagazynu::pelenNumer(2025, "KFA", 0, 1);
    // A whole correction first: the steps to be killed at, and its time.
    przedRozwidleniem();
    const auto od = std::chrono::steady_clock::now();
    const int kroki = korektaWDziecku(0);
    const auto czas = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - od);
    ASSERT_GT(kroki, kLinieFaktury);
    ASSERT_LT(kroki, 200);
    ASSERT_EQ(linieKorekty(), calaKorekta());
    EXPECT_FALSE(std::filesystem::exists(podstawy::DopisanieWierszyDokumentu::plikZnacznika()));
    std::mt19937 los(1517);
    int pustych = 0, calych = 0;
    const int wKrokach = std::max(razy, kroki);
    for (int i = 0; i < wKrokach + wCzasie; ++i) {
        const int zabij = i < kroki ? i + 1 : std::uniform_int_distribution<int>(1, kroki)(los);
        const std::chrono::microseconds po(
            std::uniform_int_distribution<long>(0, static_cast<long>(czas.count()) * 6 / 5)(los));
        SCOPED_TRACE(i < wKrokach ? "zabita w kroku " + std::to_string(zabij)
                                  : "zabita po " + std::to_string(po.count()) + " us");
        usunLinieKorekty();
        przedRozwidleniem();
        if (i < wKrokach)
            EXPECT_EQ(korektaWDziecku(zabij), -1);
        else
            korektaWDziecku(0, po);

        // the next start
        {
            KomunikatyStartu komunikaty;
            podstawy::DopisanieWierszyDokumentu::dokonczPrzerwane();
            for (const Komunikat& m : komunikaty.pokazane) {
                // A line appended but never committed is cut at the table's open, which says so.
                if (!naSerwerze && m.tekst.rfind("Tabela \"OBROTYT.DBF\": wiersz", 0) == 0 &&
                    m.tekst.find("przed przerwaniem pracy") != std::string::npos)
                    continue;
                EXPECT_EQ(static_cast<int>(m.rodzaj), static_cast<int>(RodzajKomunikatu::Powiadomienie)) << m.tekst;
                EXPECT_EQ(m.tekst.rfind("Wycofano przerwane dopisywanie pozycji dokumentu " + nazwa + ": ", 0), 0u)
                    << m.tekst;
            }
            if (naSerwerze) {
                EXPECT_TRUE(komunikaty.pokazane.empty());
            }
        }
        EXPECT_FALSE(std::filesystem::exists(podstawy::DopisanieWierszyDokumentu::plikZnacznika()));
        const std::vector<std::string> poStarcie = linieKorekty();
        if (poStarcie.empty()) {
            ++pustych;
        } else {
            ++calych;
            EXPECT_EQ(poStarcie, calaKorekta());
        }

        // the correction made again: it fills an empty document, and leaves a whole one as it is
        const auto znowu =
            podstawy::FunkcjeMagazynu::dodajPozycjeKorygowane(korektaKFA1(), fakturaFA1(), dataKorekty());
        EXPECT_EQ(znowu.udane, poStarcie.empty()) << znowu.blad;
        if (!znowu.udane) {
            EXPECT_NE(znowu.blad.find(nazwa), std::string::npos) << znowu.blad;
        }
        EXPECT_EQ(linieKorekty(), calaKorekta());
        PULAZBIOROW().zamknijWszystkie();
    }
    // both ends were met
    EXPECT_GT(pustych, 0);
    EXPECT_GT(calych, 0);

    // The next correction of the invoice starts from the invoice's lines, each in its place.
    const podstawy::KluczMagazynowy kolejna{2025, "KFA", 0, 2};
    const auto w = podstawy::FunkcjeMagazynu::dodajPozycjeKorygowane(kolejna, fakturaFA1(), dataKorekty());
    ASSERT_TRUE(w.udane) << w.blad;
    EXPECT_EQ(linieKorekty(kolejna), calaKorekta());
}

} // namespace jx::testy
