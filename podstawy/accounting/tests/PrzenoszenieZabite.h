#pragma once
// A document moved from WPISY to DZIENNIK by a child process killed (SIGKILL) after each step
// of the move in turn; then the next start finishes what the kill left and the document is
// moved again if it still stands: each time it is in DZIENNIK once, whole, and gone from
// WPISY, and the neighbouring documents never change.

#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/KsiegowanieAutomatyczne.h"

#include "DaneDokumentow.h"
#include "PomocTabel.h"

#include "Komunikaty.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace jx::testy {

// The document moved (with its memo texts) and its neighbours.
inline const Wiersz& dokumentPrzenoszony()
{
    static const Wiersz w = {{"ROK", 2024},
                             {"UID", "Ab3dE5gH9k"},
                             {"NAZWA_SKR", "ALFA"},
                             {"NUMER_DOK", "FV/7/2024"},
                             {"DATA", Data(2024, 5, 6)},
                             {"BRUTTO", 123.45},
                             {"NOTATKI", "Notatka ąę"},
                             {"OPIS_KDBR", "Opis źż"}};
    return w;
}
inline Wiersz sasiad(const char* numer)
{
    return {{"ROK", 2024},        {"UID", "Zz9yY8xX7w"},      {"NAZWA_SKR", "BETA"},
            {"NUMER_DOK", numer}, {"DATA", Data(2024, 5, 7)}, {"BRUTTO", 10.0}};
}

// The live rows of a table by name, each as its number, counterparty, amount and memo texts
// (a blank row as "(pusty)"), in record order.
inline std::vector<std::string> wierszeRejestru(const char* tabela)
{
    std::vector<std::string> w;
    const int poprzedni = SELECT();
    EXPECT_GT(OTWORZZBIOR(tabela, Wartosc(0), false), 0) << tabela;
    ObszarRoboczy& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        const std::string numer = RTRIM(o.pole("NUMER_DOK").jakoTekst());
        // The memo texts through their accessors (on the server the row's own).
        w.push_back(numer.empty() && RTRIM(o.pole("NAZWA_SKR").jakoTekst()).empty()
                        ? std::string("(pusty)")
                        : numer + "|" + RTRIM(o.pole("NAZWA_SKR").jakoTekst()) + "|" + STRTRIM(o.pole("BRUTTO")) + "|" +
                              podstawy::FunkcjeKsiegowe::NOTATKI(std::nullopt, tabela) + "|" +
                              podstawy::FunkcjeKsiegowe::OPIS_KDBR(std::nullopt, tabela));
    }
    ZAMKNIJZBIOR();
    DBSELECTAREA(poprzedni);
    return w;
}

// Stands on the moved document in WPISY (opened by name, selected); false when it is not there.
inline bool naPrzenoszonym()
{
    if (OTWORZZBIOR("WPISY", Wartosc(0), false) <= 0) return false;
    ObszarRoboczy& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin())
        if (RTRIM(o.pole("NUMER_DOK").jakoTekst()) == "FV/7/2024") return true;
    ZAMKNIJZBIOR();
    return false;
}

// Lets every notice pass and keeps what was shown.
struct KomunikatyPrzenoszenia : Rozmowca {
    KomunikatyPrzenoszenia() { ustawRozmowce(this); }
    ~KomunikatyPrzenoszenia() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        return {true, false, false};
    }
    std::vector<Komunikat> pokazane;
};

// The move in a child process killed at its step `zabij` (0: never). The steps it passed when
// not killed, -1 when killed.
inline int przeniesWDziecku(int zabij)
{
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        int kroki = 0;
        podstawy::FunkcjeKsiegowe::ustawPunktKontrolnyPrzenoszenia([&] {
            if (++kroki == zabij) ::kill(::getpid(), SIGKILL);
        });
        KomunikatyPrzenoszenia komunikaty;
        bool przeniesiony = false;
        try {
            przeniesiony = naPrzenoszonym() && podstawy::FunkcjeKsiegowe::moveRecord("WPISY", "DZIENNIK");
        } catch (...) {
        }
        ::_exit(przeniesiony ? (kroki < 200 ? kroki : 200) : 255);
    }
    int stan = 0;
    ::waitpid(dziecko, &stan, 0);
    if (WIFSIGNALED(stan)) return -1;
    return WIFEXITED(stan) && WEXITSTATUS(stan) != 255 ? WEXITSTATUS(stan) : -2;
}

// The accounting year the program has open (its folder in the data root) while it lives.
class OtwartyRok {
public:
    explicit OtwartyRok(int rok)
        : rok_(ZmiennePubliczne::pobierz("RokKsiegowy")), katalog_(ZmiennePubliczne::pobierz("KatalogDanych"))
    {
        ZmiennePubliczne::ustaw("RokKsiegowy", rok);
        ZmiennePubliczne::ustaw("KatalogDanych",
                                ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst() + std::to_string(rok) + "/");
    }
    ~OtwartyRok()
    {
        ZmiennePubliczne::ustaw("RokKsiegowy", rok_);
        ZmiennePubliczne::ustaw("KatalogDanych", katalog_);
    }
    OtwartyRok(const OtwartyRok&) = delete;
    OtwartyRok& operator=(const OtwartyRok&) = delete;

private:
    Wartosc rok_, katalog_;
};

// The next start after a stop, with the year rokStartu open (0: the document's): what a kill
// left is finished, then the document moved again (in its own year) if it still stands. The
// notices shown.
inline std::vector<Komunikat> nastepnyStartIPrzeniesienie(int rokStartu = 0)
{
    KomunikatyPrzenoszenia komunikaty;
    {
        std::optional<OtwartyRok> inny;
        if (rokStartu != 0) inny.emplace(rokStartu);
        podstawy::FunkcjeKsiegowe::dokonczPrzerwanePrzenoszenie();
    }
    if (naPrzenoszonym()) {
        EXPECT_TRUE(podstawy::FunkcjeKsiegowe::moveRecord("WPISY", "DZIENNIK"));
        ZAMKNIJZBIOR();
    }
    return komunikaty.pokazane;
}

// przygotuj: WPISY with the document between two neighbours, DZIENNIK with one document;
// zamknij: every table closed before a fork. Kills at every step of a whole move; the next
// start has the year rokStartu open (0: the document's own).
inline void przeniesieniaZabite(const std::function<void()>& przygotuj, const std::function<void()>& zamknij,
                                int rokStartu = 0)
{
    const std::string przeniesiony = "FV/7/2024|ALFA|123.45|Notatka ąę|Opis źż";
    przygotuj();
    const std::vector<std::string> wpisyPo = {"FV/1/2024|BETA|10||", "FV/9/2024|BETA|10||"};
    const std::vector<std::string> dziennikPo = {"FV/5/2024|BETA|10||", przeniesiony};
    zamknij();
    const int kroki = przeniesWDziecku(0);
    ASSERT_GT(kroki, 0);
    EXPECT_EQ(wierszeRejestru("WPISY"), wpisyPo);
    EXPECT_EQ(wierszeRejestru("DZIENNIK"), dziennikPo);
    for (int zabij = 1; zabij <= kroki; ++zabij) {
        SCOPED_TRACE("zabity po kroku " + std::to_string(zabij) + " z " + std::to_string(kroki));
        przygotuj();
        zamknij();
        EXPECT_EQ(przeniesWDziecku(zabij), -1);
        zamknij();
        for (const Komunikat& k : nastepnyStartIPrzeniesienie(rokStartu)) {
            EXPECT_EQ(k.rodzaj, RodzajKomunikatu::Powiadomienie) << k.tekst;
            EXPECT_EQ(k.tekst, "Dokończono przerwane przenoszenie dokumentu FV/7/2024 (ALFA) do zbioru DZIENNIK.");
        }
        EXPECT_EQ(wierszeRejestru("WPISY"), wpisyPo);
        EXPECT_EQ(wierszeRejestru("DZIENNIK"), dziennikPo);
    }
}

// The posting rules' move from the settings file in a child process killed after its step
// `zabij`; the child's wait status (a signal when it was killed).
inline int migracjaRegulWDziecku(int zabij)
{
    const pid_t dziecko = wDziecku([zabij] {
        int n = 0;
        podstawy::KsiegowanieAutomatyczne::ustawPunktKontrolnyMigracji([&] {
            if (++n == zabij) ::kill(::getpid(), SIGKILL);
        });
        podstawy::KsiegowanieAutomatyczne::initClass();
    });
    int stan = 0;
    EXPECT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    return stan;
}

} // namespace jx::testy
