#pragma once
// The owner's save killed between its rows: a sole owner whose editor changes every field,
// the business start date and the suspended months among them, so that the save writes the
// owner's WSPOLNIK row and then the year's FIRMA row. A child process makes the save and is
// killed at one of its steps, or at a moment drawn at random while it saves; then the next
// start. Each time both rows must be as they were, or both as the save writes them.

#include "EdycjaWspolnikow.h"

#include "Firma.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "OtwieranieZbiorow.h"
#include "SekcjaSieciowa.h"
#include "SrodowiskoQt.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace jx::testy {

// A data root of 2026 with a sole owner "Stary Adam" in WSPOLNIK and the company row, whose
// business started on 1 April 2019 and is not suspended.
class KorzenWlasciciela {
public:
    KorzenWlasciciela()
    {
        korzen = tmp_.path().toStdString() + "/";
        ZmiennePubliczne::ustaw("KatalogKorzenia", korzen);
        ZmiennePubliczne::ustaw("KatalogDanych", korzen + "2026/");
        ZmiennePubliczne::ustaw("RokKsiegowy", 2026);
        ZmiennePubliczne::ustaw("MiesiacKsiegowy", 3);
        QDir().mkpath(QString::fromStdString(korzen + "2026"));
        zainstalujOtwieranieTabel();
        // The sections of the many-row changes live in the data root.
        SekcjaSieciowa::ustawKatalog(korzen);
        EdycjaWspolnikow::zapomnijKlase();
        auto f = std::make_shared<Firma>();
        f->ustawPole("FORMA_PRAW", Wartosc("F"));
        f->IloscWspolnikow = f->IloscOsobFizycznych = 1;
        ZmiennePubliczne::ustaw("oFirma", Wartosc(ObiektPtr(f)));
        EXPECT_TRUE(XDLCREATE(korzen + "2026/WSPOLNIK", "WSPOLNIK"));
        TabelaDbf::utworz(korzen + "2026/FIRMA.DBF", Katalog::tabela("FIRMA")->pola);
        Wiersz wlasciciel{{"NAZWISKO", Wartosc("Stary")},
                          {"IMIE", Wartosc("Adam")},
                          {"PESEL", Wartosc("44051401359")},
                          {"URZADSKARB", Wartosc("1435")},
                          {"KOD_T_UB", Wartosc("051000")}};
        for (int m = 1; m <= 12; ++m)
            wlasciciel.emplace_back("UDZIAL" + STRZERO(m, 2), Wartosc(100.0));
        numer = dopisz("WSPOLNIK", wlasciciel);
        dopisz("FIRMA", {{"NIP", Wartosc("1234563218")}, // the company the save's marker proves
                         {"URZADSKARB", Wartosc("1435")},
                         {"FORMA_PRAW", Wartosc("F")},
                         {"DATA_R_DZ", Wartosc(Data(2019, 4, 1))},
                         {"ZAWIESZONA", Wartosc("")}});
    }
    ~KorzenWlasciciela()
    {
        przetworzZdarzenia();
        ustawOtwieraczZbiorow({});
        PULAZBIOROW().zamknijWszystkie();
        SekcjaSieciowa::ustawKatalog("");
        ZmiennePubliczne::wyczysc();
    }
    KorzenWlasciciela(const KorzenWlasciciela&) = delete;
    KorzenWlasciciela& operator=(const KorzenWlasciciela&) = delete;

    using Wiersz = std::vector<std::pair<std::string, Wartosc>>;
    using Obraz = std::vector<std::string>;

    // Every column of the row, as text (long texts without trailing blanks).
    static Obraz obraz(const char* tabela, std::uint32_t rekord)
    {
        Obraz w;
        const int obszar = OTWORZZBIOR(tabela, Wartosc(0), false);
        EXPECT_GT(obszar, 0) << tabela;
        if (obszar <= 0) return w;
        ObszarRoboczy& o = biezacyObszar();
        o.idzDo(rekord);
        for (std::size_t i = 0; i < o.liczbaPol(); ++i) {
            const Wartosc v = o.pole(static_cast<int>(i));
            w.push_back(v.jestData() ? DTOS(v.jakoData()) : RTRIM(v.jakoTekst()));
        }
        ZAMKNIJZBIOR();
        return w;
    }

    // Puts the row back as it was (the values read when it was).
    static void przywroc(const char* tabela, std::uint32_t rekord, const std::vector<Wartosc>& wartosci)
    {
        ASSERT_GT(OTWORZZBIOR(tabela, Wartosc(0), false), 0) << tabela;
        ObszarRoboczy& o = biezacyObszar();
        o.idzDo(rekord);
        ASSERT_TRUE(o.zablokujRekord());
        for (std::size_t i = 0; i < wartosci.size(); ++i)
            o.ustawPole(static_cast<int>(i), wartosci[i]);
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
    }

    static std::vector<Wartosc> wartosci(const char* tabela, std::uint32_t rekord)
    {
        std::vector<Wartosc> w;
        if (OTWORZZBIOR(tabela, Wartosc(0), false) <= 0) return w;
        ObszarRoboczy& o = biezacyObszar();
        o.idzDo(rekord);
        for (std::size_t i = 0; i < o.liczbaPol(); ++i)
            w.push_back(o.pole(static_cast<int>(i)));
        ZAMKNIJZBIOR();
        return w;
    }

    std::string korzen;
    std::uint32_t numer = 0;

private:
    static std::uint32_t dopisz(const char* tabela, const Wiersz& kolumny)
    {
        EXPECT_GT(OTWORZZBIOR(tabela, Wartosc(0), false), 0);
        auto& o = biezacyObszar();
        o.dopisz();
        for (const auto& [k, w] : kolumny)
            o.ustawPole(k, w);
        o.zapisz();
        const auto n = o.numerRekordu();
        o.odblokujRekordy();
        ZAMKNIJZBIOR();
        return n;
    }

    QTemporaryDir tmp_;
};

// Answers yes and lets every notice pass (the child's user).
struct UzytkownikDziecka : Rozmowca {
    UzytkownikDziecka() { ustawRozmowce(this); }
    ~UzytkownikDziecka() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat&) override { return {true, false, false}; }
};

// Keeps what the next start tells the user, and whether the owner's save section was held while
// each message stood (a modal message in it keeps every other workstation's save out).
struct KomunikatyPoZapisie : Rozmowca {
    KomunikatyPoZapisie() { ustawRozmowce(this); }
    ~KomunikatyPoZapisie() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        wSekcji.push_back(SekcjaSieciowa::wSekcji("Zapis danych właściciela"));
        return {};
    }
    std::vector<Komunikat> pokazane;
    std::vector<bool> wSekcji;
};

// A child process opens the owner's editor, changes the form with `zmien`, says through a
// pipe that it saves, and saves; it kills itself at step `zabij` (never with 0), or is killed
// by this process `po` after it said so. Gives the steps it passed when it was not killed
// (255 when the save failed), -1 when it was; `czas` the save's time.
inline int zapisWDziecku(std::uint32_t numer, const std::function<void(EdycjaWspolnikow&)>& zmien, int zabij,
                         std::optional<std::chrono::microseconds> po = std::nullopt,
                         std::chrono::microseconds* czas = nullptr)
{
    int rura[2];
    if (::pipe(rura) != 0) return -3;
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        ::close(rura[0]);
        int kroki = 0;
        ZnacznikZmiany::ustawPunktKontrolny([&] {
            if (++kroki == zabij) ::kill(::getpid(), SIGKILL);
        });
        UzytkownikDziecka uzytkownik;
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
        if (!e) ::_exit(254);
        zmien(*e);
        const char zaraz = 'z';
        if (::write(rura[1], &zaraz, 1) != 1) ::_exit(253);
        const bool zapisany = e->zapiszRekord();
        ::_exit(zapisany ? std::min(kroki, 200) : 255);
    }
    ::close(rura[1]);
    char zaraz = 0;
    const bool zapisuje = dziecko > 0 && ::read(rura[0], &zaraz, 1) == 1;
    const auto od = std::chrono::steady_clock::now();
    ::close(rura[0]);
    if (po && zapisuje) {
        std::this_thread::sleep_for(*po);
        ::kill(dziecko, SIGKILL);
    }
    int status = 0;
    ::waitpid(dziecko, &status, 0);
    if (czas) *czas = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - od);
    if (WIFSIGNALED(status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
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
        UzytkownikDziecka uzytkownik;
        EdycjaWspolnikow::dokonczPrzerwanyZapis();
        ::_exit(std::min(kroki, 200));
    }
    int status = 0;
    ::waitpid(dziecko, &status, 0);
    if (WIFSIGNALED(status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// Saves killed at every step once, then at steps drawn at random (`razy` in all), then
// `wCzasie` more at moments drawn at random within the save; after each the next start, and
// both rows old or both new, and no marker left. `przedRozwidleniem` leaves nothing the
// child must not share.
inline void zapisyZabite(KorzenWlasciciela& k, const std::function<void(EdycjaWspolnikow&)>& zmien,
                         const std::function<void()>& przedRozwidleniem, int razy, int wCzasie)
{
    // Both rows on the server go in one transaction; otherwise a marker stands between them.
    const bool zZnacznikiem = !XDLISSQLTABLE("WSPOLNIK") || !XDLISSQLTABLE("FIRMA");
    const auto wspolnikPrzed = KorzenWlasciciela::wartosci("WSPOLNIK", k.numer);
    const auto firmaPrzed = KorzenWlasciciela::wartosci("FIRMA", 1);
    const auto stary =
        std::make_pair(KorzenWlasciciela::obraz("WSPOLNIK", k.numer), KorzenWlasciciela::obraz("FIRMA", 1));
    const auto przywroc = [&] {
        KorzenWlasciciela::przywroc("WSPOLNIK", k.numer, wspolnikPrzed);
        KorzenWlasciciela::przywroc("FIRMA", 1, firmaPrzed);
        ASSERT_EQ(std::make_pair(KorzenWlasciciela::obraz("WSPOLNIK", k.numer), KorzenWlasciciela::obraz("FIRMA", 1)),
                  stary);
    };
    // A whole save first: the rows it writes, its steps and its time.
    przedRozwidleniem();
    std::chrono::microseconds czas{};
    const int kroki = zapisWDziecku(k.numer, zmien, 0, std::nullopt, &czas);
    ASSERT_GT(kroki, 1);
    ASSERT_LT(kroki, 200);
    const auto nowy =
        std::make_pair(KorzenWlasciciela::obraz("WSPOLNIK", k.numer), KorzenWlasciciela::obraz("FIRMA", 1));
    ASSERT_NE(nowy.first, stary.first);
    ASSERT_NE(nowy.second, stary.second);
    EXPECT_FALSE(ZnacznikZmiany("ZapisWspolnika").jest());

    std::mt19937 los(2019);
    int starych = 0, nowych = 0, dokonczonych = 0;
    const int wKrokach = std::max(razy, kroki);
    for (int i = 0; i < wKrokach + wCzasie; ++i) {
        const int zabij = i < kroki ? i + 1 : std::uniform_int_distribution<int>(1, kroki)(los);
        const std::chrono::microseconds po(
            std::uniform_int_distribution<long>(0, static_cast<long>(czas.count()) * 6 / 5)(los));
        SCOPED_TRACE(i < wKrokach ? "zabity w kroku " + std::to_string(zabij)
                                  : "zabity po " + std::to_string(po.count()) + " us");
        przywroc();
        przedRozwidleniem();
        if (i < wKrokach) {
            EXPECT_EQ(zapisWDziecku(k.numer, zmien, zabij), -1);
        } else {
            zapisWDziecku(k.numer, zmien, 0, po);
        }
        // the next start
        {
            KomunikatyPoZapisie komunikaty;
            EdycjaWspolnikow::dokonczPrzerwanyZapis();
            dokonczonych += static_cast<int>(komunikaty.pokazane.size());
            for (const Komunikat& m : komunikaty.pokazane) {
                EXPECT_EQ(static_cast<int>(m.rodzaj), static_cast<int>(RodzajKomunikatu::Powiadomienie)) << m.tekst;
                EXPECT_EQ(m.tekst.rfind("Dokończono przerwany zapis danych właściciela Nowak Jan: ", 0), 0u) << m.tekst;
            }
        }
        EXPECT_FALSE(ZnacznikZmiany("ZapisWspolnika").jest());
        const auto stan =
            std::make_pair(KorzenWlasciciela::obraz("WSPOLNIK", k.numer), KorzenWlasciciela::obraz("FIRMA", 1));
        if (stan == stary) {
            ++starych;
        } else {
            ++nowych;
            EXPECT_EQ(stan, nowy) << "both rows as the save writes them";
        }
    }
    // both ends were met, and with a marker a save killed between its rows was finished
    EXPECT_GT(starych, 0);
    EXPECT_GT(nowych, 0);
    if (zZnacznikiem) {
        EXPECT_GT(dokonczonych, 0);
    }
}

} // namespace jx::testy
