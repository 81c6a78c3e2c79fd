// The tax office the company editor gives every owner after its save: all rows or, where
// another workstation holds an owner's row, all the others with that owner named; killed
// part-way, finished by the next start from its marker; a damaged marker told and left.

#include "EdycjaFirmy.h"

#include "InneStanowisko.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "PomocTabel.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "Tekst.h"
#include "UszkodzeniaZnacznika.h"
#include "Zbiory.h"
#include "ZnacznikZmiany.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testy_zmiana_urzedu_wlascicieli {

using namespace jx;

namespace {

const char* const kStary = "1401";
const char* const kNowy = "1435";

// Four owners of 2024, the third already at the new office.
class Wlasciciele {
public:
    Wlasciciele() : korzen_(2024)
    {
        SekcjaSieciowa::ustawKatalog(korzen_.korzen.string());
        EXPECT_TRUE(XDLCREATE((korzen_.korzen / "2024" / "WSPOLNIK").string(), "WSPOLNIK"));
        EXPECT_GT(OTWORZZBIOR("WSPOLNIK"), 0);
        for (const char* nazwisko : {"Nowak", "Kowalski", "Wiśniewski", "Wójcik"}) {
            RECAPPEND();
            biezacyObszar().ustawPole("NAZWISKO", Wartosc(nazwisko));
            biezacyObszar().ustawPole("IMIE", Wartosc("Jan"));
            biezacyObszar().ustawPole("URZADSKARB", Wartosc(std::string(nazwisko) == "Wiśniewski" ? kNowy : kStary));
        }
        RECUNLOCK();
        ZAMKNIJZBIOR();
        testy::firmaZNipem(); // the company its markers prove
    }
    ~Wlasciciele()
    {
        PULAZBIOROW().zamknijWszystkie();
        SekcjaSieciowa::ustawKatalog("");
    }
    static std::vector<std::string> urzedy()
    {
        std::vector<std::string> w;
        KontekstZbioru k;
        if (!k.otworz("WSPOLNIK", Wartosc(0))) return w;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            w.push_back(ALLTRIM(o.pole("URZADSKARB").jakoTekst()));
        return w;
    }
    static void przywroc()
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("WSPOLNIK", Wartosc(0)));
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
            ASSERT_TRUE(o.zablokujRekord());
            o.ustawPole("URZADSKARB", Wartosc(o.numerRekordu() == 3 ? kNowy : kStary));
            o.odblokujRekordy();
        }
    }
    std::filesystem::path plik() const { return korzen_.korzen / "2024" / "WSPOLNIK.DBF"; }

private:
    testy::TymczasowyKorzen korzen_;
};

const std::vector<std::string> kPrzed{kStary, kStary, kNowy, kStary};
const std::vector<std::string> kPo{kNowy, kNowy, kNowy, kNowy};

// The change in a child process killed at its step `zabij` (a start's finishing with
// `start`); -1 when it was killed.
int wDziecku(int zabij, bool start = false)
{
    PULAZBIOROW().zamknijWszystkie();
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        int kroki = 0;
        ZnacznikZmiany::ustawPunktKontrolny([&] {
            if (++kroki == zabij) ::kill(::getpid(), SIGKILL);
        });
        if (start)
            EdycjaFirmy::dokonczPrzerwanaZmianeUrzedu();
        else
            EdycjaFirmy::zmienUrzadWlascicieli(kNowy);
        ::_exit(std::min(kroki, 200));
    }
    int status = 0;
    ::waitpid(dziecko, &status, 0);
    if (WIFSIGNALED(status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

} // namespace

// Killed at each of its steps (the marker, each owner's row, the marker removed), the change
// is finished by the next start, which says in how many rows; the start's own finishing
// killed at each of its steps is finished by the start after it.
TEST(ZmianaUrzeduWlascicieli, KilledAtAnyStepItIsFinishedByTheNextStart)
{
    Wlasciciele w;
    const int kroki = wDziecku(0);
    ASSERT_EQ(kroki, 1 + 3 + 1);
    ASSERT_EQ(Wlasciciele::urzedy(), kPo);
    for (int zabij = 1; zabij <= kroki; ++zabij) {
        for (int zabijStart = 0; zabijStart <= (zabij == 1 ? 1 : 3); ++zabijStart) {
            SCOPED_TRACE("zabita w kroku " + std::to_string(zabij) + ", start w kroku " + std::to_string(zabijStart));
            Wlasciciele::przywroc();
            ASSERT_EQ(wDziecku(zabij), -1);
            if (zabijStart > 0) wDziecku(zabijStart, true);
            // Each row changed by this start is counted; after the marker's end nothing is told.
            struct Zapis : Rozmowca {
                Zapis() { ustawRozmowce(this); }
                ~Zapis() override { ustawRozmowce(nullptr); }
                Odpowiedz pokaz(const Komunikat& k) override
                {
                    EXPECT_EQ(
                        k.tekst.rfind(
                            "Dokończono przerwaną zmianę urzędu skarbowego w danych właścicieli: zmieniono go w ", 0),
                        0u)
                        << k.tekst;
                    return {};
                }
            } komunikaty;
            EdycjaFirmy::dokonczPrzerwanaZmianeUrzedu();
            EXPECT_FALSE(ZnacznikZmiany("ZmianaUrzeduWlascicieli").jest());
            EXPECT_EQ(Wlasciciele::urzedy(), kPo);
        }
    }
}

// An owner's row another workstation holds keeps its office, the user is told whose, and the
// others change; a damaged marker is set aside and told, and the next change is made.
TEST(ZmianaUrzeduWlascicieli, AHeldRowIsNamedAndADamagedMarkerSetAside)
{
    {
        Wlasciciele w;
        testy::InneStanowisko inne(w.plik(), 2);
        ASSERT_TRUE(inne.zablokowal());
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Urząd skarbowy nie został zmieniony w danych właścicieli Kowalski Jan: są używane "
                               "przez innego użytkownika.");
        EdycjaFirmy::zmienUrzadWlascicieli(kNowy);
        EXPECT_EQ(Wlasciciele::urzedy(), (std::vector<std::string>{kNowy, kStary, kNowy, kNowy}));
        EXPECT_FALSE(ZnacznikZmiany("ZmianaUrzeduWlascicieli").jest());
    }
    for (const testy::UszkodzenieZnacznika& u : testy::uszkodzeniaZnacznika()) {
        SCOPED_TRACE(u.opis);
        Wlasciciele w;
        ASSERT_EQ(wDziecku(1 + 1), -1); // the first owner changed
        const auto poZabiciu = Wlasciciele::urzedy();
        const auto plik = ZnacznikZmiany("ZmianaUrzeduWlascicieli").plik();
        u.uszkodz(plik);
        testy::SkryptowanyRozmowca r;
        if (*u.powod) {
            // Set aside at the start, nothing changed; met by the next change itself (no start
            // between), set aside there and the change made.
            r.oczekujNiepowodzenia(testy::tekstOdlozonego(plik, u.powod));
            EXPECT_TRUE(EdycjaFirmy::dokonczPrzerwanaZmianeUrzedu());
            EXPECT_EQ(Wlasciciele::urzedy(), poZabiciu);
            EXPECT_FALSE(ZnacznikZmiany("ZmianaUrzeduWlascicieli").jest());
            testy::przywrocOdlozony(plik);
            r.oczekujNiepowodzenia(testy::tekstOdlozonego(plik, u.powod));
            EdycjaFirmy::zmienUrzadWlascicieli(kNowy);
            EXPECT_EQ(Wlasciciele::urzedy(), kPo);
            EXPECT_FALSE(ZnacznikZmiany("ZmianaUrzeduWlascicieli").jest());
        } else {
            r.oczekujPowiadomienia(
                "Dokończono przerwaną zmianę urzędu skarbowego w danych właścicieli: zmieniono go w 2 wierszach.");
            EXPECT_TRUE(EdycjaFirmy::dokonczPrzerwanaZmianeUrzedu());
            EXPECT_EQ(Wlasciciele::urzedy(), kPo);
        }
    }
}

} // namespace testy_zmiana_urzedu_wlascicieli
