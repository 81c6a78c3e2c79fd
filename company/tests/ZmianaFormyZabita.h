#pragma once
// The change of the form of taxation during 2024 killed part-way: the book column of the eight
// rows of the year in DZIENNIK, WPISY, KONTA and KONTAK2 cleared, then the company row written
// with the new form, as the company editor's save does. A child process makes the change and
// is killed at one of its steps, or at a moment drawn at random; then the next start. Each
// time the rows keep their columns with the old form, or lose them with the new form.

#include "ZmianaFormyOpodatkowania.h"

#include "Katalog.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "SekcjaSieciowa.h"
#include "Zbiory.h"
#include "ZnacznikZmiany.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace jx::testy {

// KSIEGA of each row of each table, in record order, and the company's form.
struct StanFormy {
    std::map<std::string, std::vector<double>> ksiega;
    bool ryczalt = false;
    bool operator==(const StanFormy&) const = default;
};

inline void PrintTo(const StanFormy& s, std::ostream* os)
{
    for (const auto& [t, v] : s.ksiega)
        *os << t << ::testing::PrintToString(v) << " ";
    *os << (s.ryczalt ? "ryczałt" : "księga");
}

// A data root of 2024 with the four tables and the company row (the tax book).
class RokZmianyFormy {
public:
    RokZmianyFormy() : korzen_(2024)
    {
        SekcjaSieciowa::ustawKatalog(korzen_.korzen.string());
        const std::map<std::string, std::vector<std::pair<int, int>>> wiersze = {
            {"DZIENNIK", {{2024, 3}, {2024, 5}, {2024, 7}}},
            {"WPISY", {{2024, 4}, {2024, 6}}},
            {"KONTA", {{2024, 2}}},
            {"KONTAK2", {{0, 4}, {0, 8}}}};
        for (const auto& [t, rows] : wiersze) {
            EXPECT_TRUE(XDLCREATE((korzen_.korzen / "2024" / t).string(), t));
            EXPECT_GT(OTWORZZBIOR(t), 0);
            ObszarRoboczy& o = biezacyObszar();
            for (const auto& [rok, ksiega] : rows) {
                RECAPPEND();
                if (o.maPole("ROK")) o.ustawPole("ROK", Wartosc(rok));
                o.ustawPole("KSIEGA", Wartosc(ksiega));
            }
            RECUNLOCK();
            ZAMKNIJZBIOR();
        }
        EXPECT_TRUE(XDLCREATE((korzen_.korzen / "2024" / "FIRMA").string(), "FIRMA"));
        EXPECT_GT(OTWORZZBIOR("FIRMA"), 0);
        RECAPPEND();
        biezacyObszar().ustawPole("NAZWASKR", Wartosc("Piekarnia"));
        biezacyObszar().ustawPole("NIP", Wartosc("1234563218")); // the company its marker proves
        biezacyObszar().ustawPole("RYCZALT", Wartosc(false));
        RECUNLOCK();
        ZAMKNIJZBIOR();
    }
    ~RokZmianyFormy()
    {
        PULAZBIOROW().zamknijWszystkie();
        SekcjaSieciowa::ustawKatalog("");
    }
    RokZmianyFormy(const RokZmianyFormy&) = delete;
    RokZmianyFormy& operator=(const RokZmianyFormy&) = delete;

    static StanFormy stan()
    {
        StanFormy s;
        for (const char* t : {"DZIENNIK", "WPISY", "KONTA", "KONTAK2"}) {
            KontekstZbioru k;
            if (!k.otworz(t, Wartosc(0))) continue;
            auto& v = s.ksiega[t];
            for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
                v.push_back(o.pole("KSIEGA").jakoLiczba());
        }
        KontekstZbioru f;
        if (f.otworz("FIRMA", Wartosc(0))) s.ryczalt = biezacyObszar().pole("RYCZALT").jakoLogiczna();
        return s;
    }
    static StanFormy przed()
    {
        return {{{"DZIENNIK", {3, 5, 7}}, {"WPISY", {4, 6}}, {"KONTA", {2}}, {"KONTAK2", {4, 8}}}, false};
    }
    static StanFormy po()
    {
        return {{{"DZIENNIK", {0, 0, 0}}, {"WPISY", {0, 0}}, {"KONTA", {0}}, {"KONTAK2", {0, 0}}}, true};
    }
    const std::filesystem::path& korzen() const { return korzen_.korzen; }

    // Every row's column and the company's form back as they were, through the layer.
    static void przywroc()
    {
        for (const auto& [t, v] : przed().ksiega) {
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz(t, Wartosc(0)));
            std::size_t i = 0;
            for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin(), ++i) {
                ASSERT_TRUE(o.zablokujRekord());
                o.ustawPole("KSIEGA", Wartosc(v.at(i)));
                o.odblokujRekordy();
            }
        }
        KontekstZbioru f;
        ASSERT_TRUE(f.otworz("FIRMA", Wartosc(0)));
        ASSERT_TRUE(biezacyObszar().zablokujRekord());
        biezacyObszar().ustawPole("RYCZALT", Wartosc(false));
        biezacyObszar().odblokujRekordy();
    }

private:
    TymczasowyKorzen korzen_;
};

// Answers yes to the question (the child's user) and lets every notice pass.
struct TakNaZmiane : Rozmowca {
    TakNaZmiane() { ustawRozmowce(this); }
    ~TakNaZmiane() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat&) override { return {true, false, false}; }
};

// A child process changes the form to the lump sum as the company editor's save does (the
// company row locked, the change, the row written, the change ended) and kills itself at step
// `zabij` (never with 0), or is killed `po` after it was started. Gives the steps it passed
// when it was not killed, -1 when it was.
inline int zmianaWDziecku(int zabij, std::optional<std::chrono::microseconds> po = std::nullopt)
{
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        int kroki = 0;
        ZnacznikZmiany::ustawPunktKontrolny([&] {
            if (++kroki == zabij) ::kill(::getpid(), SIGKILL);
        });
        TakNaZmiane tak;
        if (OTWORZZBIOR("FIRMA") <= 0 || !RECLOCK()) ::_exit(254);
        const int firma = SELECT();
        {
            ZmianaFormyOpodatkowania zmiana(true, std::chrono::milliseconds(0));
            DBSELECTAREA(firma);
            RECUNLOCK();
            ZnacznikZmiany::punktKontrolny();
            zmiana.zakoncz();
        }
        ::_exit(std::min(kroki, 200));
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

// Changes killed at every step once, then at steps drawn at random (`razy` in all), then
// `wCzasie` more at moments drawn at random; after each the next start, and the form and the
// columns together.
inline void zmianyZabite(const std::function<void()>& przedRozwidleniem, int razy, int wCzasie)
{
    std::chrono::microseconds czas{};
    int kroki = 0;
    {
        przedRozwidleniem();
        const auto od = std::chrono::steady_clock::now();
        kroki = zmianaWDziecku(0);
        czas = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - od);
        ASSERT_GT(kroki, 0);
        ASSERT_LT(kroki, 200);
        ASSERT_EQ(RokZmianyFormy::stan(), RokZmianyFormy::po());
        EXPECT_FALSE(ZnacznikZmiany("ZmianaFormyOpodatkowania").jest());
    }
    std::mt19937 los(2024);
    int starych = 0, nowych = 0;
    const int wKrokach = std::max(razy, kroki);
    for (int i = 0; i < wKrokach + wCzasie; ++i) {
        const int zabij = i < kroki ? i + 1 : std::uniform_int_distribution<int>(1, kroki)(los);
        const std::chrono::microseconds po(
            std::uniform_int_distribution<long>(0, static_cast<long>(czas.count()) * 6 / 5)(los));
        SCOPED_TRACE(i < wKrokach ? "zabita w kroku " + std::to_string(zabij)
                                  : "zabita po " + std::to_string(po.count()) + " us");
        RokZmianyFormy::przywroc();
        przedRozwidleniem();
        if (i < wKrokach) {
            EXPECT_EQ(zmianaWDziecku(zabij), -1);
        } else {
            zmianaWDziecku(0, po);
        }
        // the next start
        {
            struct Zapis : Rozmowca {
                Zapis() { ustawRozmowce(this); }
                ~Zapis() override { ustawRozmowce(nullptr); }
                Odpowiedz pokaz(const Komunikat& k) override
                {
                    teksty.push_back(k.tekst);
                    return {};
                }
                std::vector<std::string> teksty;
            } komunikaty;
            ZmianaFormyOpodatkowania::dokonczPrzerwana();
            for (const std::string& t : komunikaty.teksty)
                EXPECT_EQ(
                    t.rfind("Wycofano przerwaną zmianę formy opodatkowania roku 2024: przywrócono kolumnę księgi w ",
                            0),
                    0u)
                    << t;
        }
        EXPECT_FALSE(ZnacznikZmiany("ZmianaFormyOpodatkowania").jest());
        const StanFormy s = RokZmianyFormy::stan();
        if (s == RokZmianyFormy::przed()) {
            ++starych;
        } else {
            ++nowych;
            EXPECT_EQ(s, RokZmianyFormy::po());
        }
    }
    EXPECT_GT(starych, 0);
    EXPECT_GT(nowych, 0);
}

} // namespace jx::testy
