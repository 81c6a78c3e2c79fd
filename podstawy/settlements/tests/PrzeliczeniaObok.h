#pragma once
// Two programs recompute one document's paid amount over and over while a third enters its
// payments and moves one of its rows in and out of it, so that the two often see different
// rows: none waits for the other to the bound, nobody is told of another user, and at the end
// the paid amount is the payments'.

#include "DaneRozliczen.h"
#include "ProgramObok.h"
#include "UsuwanieZabite.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace jx::testy {

// `praca` done over and over in a child process until `koniec`; what the child's user was told
// comes back when it ends, each message as "[text]".
class PetlaWDziecku {
public:
    PetlaWDziecku(const std::function<void()>& praca, std::chrono::steady_clock::time_point koniec)
    {
        int p[2];
        if (::pipe(p) != 0) return;
        dziecko_ = ::fork();
        if (dziecko_ == 0) {
            ::close(p[0]);
            std::string t;
            {
                ZapisujeKomunikaty komunikaty;
                try {
                    while (std::chrono::steady_clock::now() < koniec)
                        praca();
                } catch (const std::exception& e) {
                    t += std::string("[wyjątek: ") + e.what() + "]";
                }
                for (const Komunikat& m : komunikaty.pokazane)
                    t += "[" + m.tekst + "]";
            }
            for (std::size_t od = 0; od < t.size();) {
                const ssize_t n = ::write(p[1], t.data() + od, t.size() - od);
                if (n <= 0) break;
                od += static_cast<std::size_t>(n);
            }
            ::_exit(0);
        }
        ::close(p[1]);
        odczyt_ = p[0];
    }
    PetlaWDziecku(const PetlaWDziecku&) = delete;
    PetlaWDziecku& operator=(const PetlaWDziecku&) = delete;
    ~PetlaWDziecku() { koniec(); }

    std::string koniec()
    {
        std::string t;
        if (odczyt_ >= 0) {
            char b[4096];
            for (ssize_t n; (n = ::read(odczyt_, b, sizeof b)) > 0;)
                t.append(b, static_cast<std::size_t>(n));
            ::close(odczyt_);
            odczyt_ = -1;
        }
        if (dziecko_ > 0) {
            int status = 0;
            ::waitpid(dziecko_, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) t += "[dziecko zakończone nieprawidłowo]";
            dziecko_ = -1;
        }
        return t;
    }

private:
    pid_t dziecko_ = -1;
    int odczyt_ = -1;
};

// How long the side-by-side run lasts: 10 s in the suite, longer with JX_PRZELICZENIA_SEKUNDY
// (a minute or more for a run of its own).
inline std::chrono::seconds czasPrzeliczenObok()
{
    if (const char* t = std::getenv("JX_PRZELICZENIA_SEKUNDY"); t != nullptr && std::atoi(t) > 0)
        return std::chrono::seconds(std::atoi(t));
    return std::chrono::seconds(10);
}

// AAA/FV 31 of 2024: two DZIENNIK rows and a WPISY row of 100.00 and a DZIENNIK row of 77.00 that
// the writer moves between FV 31 and FV 32, paid 50.00. For `czas`, two children recompute FV 31
// and a third enters payments of 0.01 for it (recomputing it as entering one does) and moves that
// row; with the bound on waiting at `granica`.
inline void przeliczeniaObok(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem,
                             std::chrono::seconds czas, std::chrono::milliseconds granica)
{
    const std::string fv = "FV 31";
    k.tabela("DZIENNIK", {wpis("AAA", "FV 31", sty2024, {{"WARTOSC_R", 100.0}}),
                          wpis("AAA", "FV 31", sty2024, {{"WARTOSC_R", 100.0}}),
                          wpis("AAA", "FV 32", sty2024, {{"WARTOSC_R", 77.0}})});
    k.tabela("WPISY", {wpis("AAA", "FV 31", sty2024, {{"WARTOSC_R", 100.0}})});
    k.tabela("ZAPLATK", {zaplata("AAA", "FV 31", sty2024, sty2024, 50)});
    const CzekanieNaWiersz czekanie(granica);
    const auto przelicz = [] { podstawy::FunkcjeRozliczenia::aktualizujZaplacono("AAA", "FV 31", sty2024, 2024); };
    const auto koniec = std::chrono::steady_clock::now() + czas;
    const auto przestaw = [koniec, granica] {
        if (!XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND WARTOSC_R={3}", 2024, "AAA", 77.0)) return;
        if (XQLNEXT()) {
            ObszarRoboczy& o = biezacyObszar();
            // a user's edit: the row is waited for until the run's end, yet never less than the
            // bound on waiting (an edit begun just before the end, while a recompute holds the row
            // for a moment, is no stall), and a row never taken is told
            const auto doKiedy = std::max(koniec, std::chrono::steady_clock::now() + granica);
            while (!o.zablokujRekord()) {
                if (std::chrono::steady_clock::now() >= doKiedy)
                    throw std::runtime_error("wiersz nie został zablokowany przed końcem przebiegu");
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            o.ustawPole("NUMER_DOK", TRIM(o.pole("NUMER_DOK").jakoTekst()) == "FV 31" ? "FV 32" : "FV 31");
            o.odblokujRekordy();
        }
        XQLCLOSE();
    };
    const std::filesystem::path zaplatk = k.plik("ZAPLATK");
    PULAZBIOROW().zamknijWszystkie();
    przedRozwidleniem();
    PetlaWDziecku pierwszy(przelicz, koniec), drugi(przelicz, koniec),
        piszacy(
            [&] {
                dopiszZaplate(zaplatk, 2024, zaplata("AAA", "FV 31", sty2024, sty2024, 0.01));
                przelicz();
                przestaw();
                przelicz();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            },
            koniec);
    for (PetlaWDziecku* p : {&pierwszy, &drugi, &piszacy})
        EXPECT_EQ(p->koniec(), "");
    // the paid amount is the payments'
    przelicz();
    std::int64_t zaplacone = 0, zaplaty = 0;
    for (const char* tabela : {"DZIENNIK", "WPISY"})
        if (XQL(std::string("FROM ") + tabela + " WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, "AAA",
                fv)) {
            while (XQLNEXT())
                zaplacone += std::llround(biezacyObszar().pole("WARTOSC_Z").jakoLiczba() * 100);
            XQLCLOSE();
        }
    if (XQL("FROM ZAPLATK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, "AAA", fv)) {
        while (XQLNEXT())
            zaplaty += std::llround(biezacyObszar().pole("KWOTA").jakoLiczba() * 100);
        XQLCLOSE();
    }
    EXPECT_GT(zaplaty, 5000);
    EXPECT_EQ(zaplacone, zaplaty);
    PULAZBIOROW().zamknijWszystkie();
}

// The calling thread as a user without the right to write another's files: a file of mode 0444
// stays unwritable for it even when the tests run as root.
inline void bezPrawaDoCudzychPlikow()
{
    __user_cap_header_struct naglowek{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct dane[2]{};
    if (::syscall(SYS_capget, &naglowek, dane) != 0) return;
    dane[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    (void)::syscall(SYS_capset, &naglowek, dane);
}

// Who made the file of the recompute markers: this program, or another user, whose file this
// program may only read.
enum class PlikZnakow { Wlasny, InnegoUzytkownika };

// AAA/FV 41 (100.00, paid 30.00) held by another program's recompute for longer than the bound:
// this program's recompute of it is not written, and the user is told that another program is
// bringing it up to date, never that a user holds it.
inline void przeliczenieTrzymanePrzezInne(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem,
                                          PlikZnakow plikZnakow = PlikZnakow::Wlasny)
{
    k.tabela("DZIENNIK", {wpis("AAA", "FV 41", sty2024, {{"WARTOSC_R", 100.0}})});
    k.tabela("ZAPLATK", {zaplata("AAA", "FV 41", sty2024, sty2024, 30)});
    PULAZBIOROW().zamknijWszystkie();
    if (plikZnakow == PlikZnakow::InnegoUzytkownika) {
        const std::filesystem::path znaki = SekcjaSieciowa::plikBlokady("Przeliczanie zaplaconych");
        ASSERT_FALSE(znaki.empty());
        std::ofstream{znaki};
        std::filesystem::permissions(znaki, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
    }
    przedRozwidleniem();
    InnyProces inny([plikZnakow] {
        std::promise<bool> trzyma;
        std::future<bool> odpowiedz = trzyma.get_future();
        std::thread([&trzyma, plikZnakow] {
            if (plikZnakow == PlikZnakow::InnegoUzytkownika) bezPrawaDoCudzychPlikow();
            podstawy::FunkcjeRozliczenia::poZablokowaniuWierszy = [&trzyma] {
                trzyma.set_value(true);
                std::this_thread::sleep_for(std::chrono::seconds(5));
            };
            podstawy::FunkcjeRozliczenia::aktualizujZaplacono("AAA", "FV 41", sty2024, 2024);
        }).detach();
        return odpowiedz.get();
    });
    ASSERT_TRUE(inny.zajal());
    {
        const CzekanieNaWiersz czekanie(std::chrono::milliseconds(300));
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Wartość zapłacona dokumentu FV 41 (AAA) nie została zaktualizowana: w tej chwili "
                               "aktualizuje ją program na innym stanowisku. Zaktualizuj ją ponownie za chwilę.");
        podstawy::FunkcjeRozliczenia::aktualizujZaplacono("AAA", "FV 41", sty2024, 2024);
    }
    inny.zakoncz();
    PULAZBIOROW().zamknijWszystkie();
}

// AAA/FV 51 (100.00, paid 30.00) held by a user while another program's recompute waits for
// it: this program's recompute, given up, blames the user, not the program waiting beside it.
inline void przeliczenieObokCzekajacego(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    k.tabela("DZIENNIK", {wpis("AAA", "FV 51", sty2024, {{"WARTOSC_R", 100.0}})});
    k.tabela("ZAPLATK", {zaplata("AAA", "FV 51", sty2024, sty2024, 30)});
    PULAZBIOROW().zamknijWszystkie();
    przedRozwidleniem();
    InneStanowisko uzytkownik(k.plik("DZIENNIK"), 1);
    ASSERT_TRUE(uzytkownik.zablokowal());
    InnyProces czekajacy([] {
        std::thread([] {
            const CzekanieNaWiersz czekanie(std::chrono::seconds(5));
            podstawy::FunkcjeRozliczenia::aktualizujZaplacono("AAA", "FV 51", sty2024, 2024);
        }).detach();
        // long enough for its recompute to be waiting for the user's row
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return true;
    });
    ASSERT_TRUE(czekajacy.zajal());
    {
        const CzekanieNaWiersz czekanie(std::chrono::milliseconds(300));
        SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Wartość zapłacona dokumentu FV 51 (AAA) nie została zaktualizowana: dokument jest "
                               "używany przez innego użytkownika. Zaktualizuj ją ponownie, gdy nie będzie używany.");
        podstawy::FunkcjeRozliczenia::aktualizujZaplacono("AAA", "FV 51", sty2024, 2024);
    }
    czekajacy.zakoncz();
    uzytkownik.zakoncz();
    PULAZBIOROW().zamknijWszystkie();
}

// AAA/FV 71 (100.00, paid 30.00, its paid amount not written yet): another workstation holds its
// row while a user's edit here is refused it and tries again every half second, and another
// program starts recomputing the document meanwhile. Once the row is let go, the waiting user gets
// it before the recompute, which leaves it to the user rather than take it as soon as it is free
// (the edit reads the paid amount as it was); then the recompute writes it, telling nobody.
inline void edycjaPrzedPrzeliczeniem(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    k.tabela("DZIENNIK", {wpis("AAA", "FV 71", sty2024, {{"WARTOSC_R", 100.0}})});
    k.tabela("ZAPLATK", {zaplata("AAA", "FV 71", sty2024, sty2024, 30)});
    PULAZBIOROW().zamknijWszystkie();
    const auto naWierszu = [&k] {
        return OTWORZZBIOR(k.plik("DZIENNIK").string(), Wartosc(0), false) > 0 &&
               XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, "AAA", "FV 71") &&
               XQLNEXT();
    };
    przedRozwidleniem();
    InnyProces inneStanowisko([&] { return naWierszu() && biezacyObszar().zablokujRekord(); });
    ASSERT_TRUE(inneStanowisko.zajal());
    // the recomputing program, started once the user waits
    const std::filesystem::path start = k.korzen() / "start-przeliczenia";
    przedRozwidleniem();
    InnyProces przeliczajacy([start] {
        std::thread([start] {
            while (!std::filesystem::exists(start))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            podstawy::FunkcjeRozliczenia::aktualizujZaplacono("AAA", "FV 71", sty2024, 2024);
        }).detach();
        return true;
    });
    ASSERT_TRUE(przeliczajacy.zajal());
    ASSERT_TRUE(naWierszu());
    ObszarRoboczy& o = biezacyObszar();
    EXPECT_FALSE(o.zablokujRekord());
    std::ofstream{start};
    inneStanowisko.zakoncz();
    bool wziety = false;
    for (int i = 0; i < 20 && !wziety; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        wziety = o.zablokujRekord();
    }
    ASSERT_TRUE(wziety) << "wiersz nie został zablokowany";
    EXPECT_EQ(o.pole("WARTOSC_Z").jakoLiczba(), 0.0) << "przeliczenie wzięło wiersz przed czekającym użytkownikiem";
    o.odblokujRekordy();
    XQLCLOSE();
    PULAZBIOROW().zamknijWszystkie();
    // the recompute then writes the paid amount
    for (int i = 0; i < 200 && stanDokumentu("AAA", "FV 71").zaplacone != std::vector<double>{30}; ++i) {
        PULAZBIOROW().zamknijWszystkie();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(stanDokumentu("AAA", "FV 71").zaplacone, std::vector<double>{30});
    PULAZBIOROW().zamknijWszystkie();
    przeliczajacy.zakoncz();
}

// A user whose try to take a row was refused, with the window left open on that row: once the
// user has answered the refusal (`odpowiada`), or the bound of a wait without another try has
// passed, another program's recompute of that document leaves its rows to nobody. Its own wait
// for a row is ten minutes here, so were it to step aside for the user (half its wait) it would
// not be done within the minute the test gives it; it is done in well under a second.
inline void przeliczenieObokOknaPoOdmowie(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem,
                                          bool odpowiada)
{
    k.tabela("DZIENNIK", {wpis("AAA", "FV 72", sty2024, {{"WARTOSC_R", 100.0}})});
    k.tabela("ZAPLATK", {zaplata("AAA", "FV 72", sty2024, sty2024, 40)});
    PULAZBIOROW().zamknijWszystkie();
    const auto naWierszu = [&k] {
        return OTWORZZBIOR(k.plik("DZIENNIK").string(), Wartosc(0), false) > 0 &&
               XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, "AAA", "FV 72") &&
               XQLNEXT();
    };
    przedRozwidleniem();
    InnyProces inneStanowisko([&] { return naWierszu() && biezacyObszar().zablokujRekord(); });
    ASSERT_TRUE(inneStanowisko.zajal());
    // The recomputing program, forked before the window's table is open here, waits to be let go.
    ProgramObok przeliczajacy([] {
        const CzekanieNaWiersz czekanie(std::chrono::minutes(10));
        podstawy::FunkcjeRozliczenia::aktualizujZaplacono("AAA", "FV 72", sty2024, 2024);
    });
    ASSERT_TRUE(naWierszu());
    ObszarRoboczy& o = biezacyObszar();
    EXPECT_FALSE(o.zablokujRekord());
    if (odpowiada) {
        ZapisujeKomunikaty komunikaty;
        NIEPOWODZENIE("Rekord jest zablokowany przez innego użytkownika.");
    } else {
        ASSERT_NE(QCoreApplication::instance(), nullptr);
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        while (std::chrono::steady_clock::now() < koniec) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    inneStanowisko.zakoncz();
    // The window stays open on its row while the other program recomputes the document.
    przeliczajacy.start();
    const bool skonczyl = przeliczajacy.czekaNaKoniec(std::chrono::minutes(1));
    EXPECT_TRUE(skonczyl) << "przeliczenie ustępowało użytkownikowi, który już nie czeka";
    if (!skonczyl) przeliczajacy.przerwij();
    EXPECT_EQ(przeliczajacy.zakoncz(), skonczyl ? "" : "[zakończony nieprawidłowo]");
    XQLCLOSE();
    PULAZBIOROW().zamknijWszystkie();
    if (skonczyl) {
        EXPECT_EQ(stanDokumentu("AAA", "FV 72").zaplacone, std::vector<double>{40});
    }
    PULAZBIOROW().zamknijWszystkie();
}

// Another program's all-years recompute has finished and its user reads "Zakończono
// aktualizowanie…" (the message held open): a payment entered here meanwhile is counted at once,
// with nothing told of a run on another workstation, and the document's paid amount is its
// payments' total. Were the run's section still held, the entry would wait for the message (a
// bound of a second here) and then be refused, the paid amount left at 60.00.
inline void zaplataPrzyKomunikacieAktualizacji(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    k.tabela("DZIENNIK", {wpis("ABC", "FV 1", sty2024, {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", 60.0}})});
    k.tabela("ZAPLATK", {zaplata("ABC", "FV 1", sty2024, sty2024, 60)});
    PULAZBIOROW().zamknijWszystkie();
    przedRozwidleniem();
    ProgramObok::Uzytkownik uzytkownik;
    uzytkownik.trzymaOtwarty = [](const Komunikat& m) { return m.tekst.rfind("Zakończono aktualizowanie", 0) == 0; };
    ProgramObok inny(
        [] {
            if (!podstawy::FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow())
                throw std::runtime_error("aktualizowanie nie zostało zakończone");
        },
        uzytkownik);
    inny.start();
    ASSERT_TRUE(inny.czekaNaKomunikat()) << inny.zakoncz();
    struct Czekanie {
        std::chrono::milliseconds bylo = podstawy::FunkcjeRozliczenia::czekanieNaAktualizacje;
        ~Czekanie() { podstawy::FunkcjeRozliczenia::czekanieNaAktualizacje = bylo; }
    } czekanie;
    podstawy::FunkcjeRozliczenia::czekanieNaAktualizacje = std::chrono::milliseconds(1000);
    dopiszZaplate(k.plik("ZAPLATK"), 2024, zaplata("ABC", "FV 1", sty2024, sty2024, 25));
    {
        SkryptowanyRozmowca nicNiePokazano;
        podstawy::FunkcjeRozliczenia::aktualizujZaplacono("ABC", "FV 1", sty2024, 2024);
    }
    EXPECT_EQ(stanDokumentu("ABC", "FV 1").zaplacone, std::vector<double>{85});
    PULAZBIOROW().zamknijWszystkie();
    inny.zamknijKomunikat();
    EXPECT_EQ(inny.zakoncz(),
              "[" + pytanieAktualizacjiZaplat +
                  "][Zakończono aktualizowanie wartości zapłaconych w dokumentach na podstawie zapłat]");
}

// Documents AAA/FV 8n (100.00, paid in full) deleted one after another here while another program
// runs the all-years recompute over and over (for `czas`): every deletion waits for the rows the
// run holds for moments and deletes its document with its payment; nobody is refused.
inline void usunieciaObokAktualizacjiWszystkich(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem,
                                                std::chrono::seconds czas)
{
    std::vector<Wiersz> wiersze, zaplaty;
    for (int i = 0; i < 40; ++i) {
        const std::string numer = "FV 8" + std::to_string(i);
        wiersze.push_back(wpis("AAA", numer.c_str(), sty2024, {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", 100.0}}));
        zaplaty.push_back(zaplata("AAA", numer.c_str(), sty2024, sty2024, 100));
    }
    k.tabela("DZIENNIK", wiersze);
    k.tabela("ZAPLATK", zaplaty);
    PULAZBIOROW().zamknijWszystkie();
    przedRozwidleniem();
    const auto koniec = std::chrono::steady_clock::now() + czas;
    // every question of the run answered yes; anything else but its closing notice told back
    struct Tak : Rozmowca {
        Odpowiedz pokaz(const Komunikat& m) override
        {
            if (m.rodzaj != RodzajKomunikatu::Pytanie && m.tekst.rfind("Zakończono aktualizowanie", 0) != 0)
                inne += "[" + m.tekst + "]";
            return {m.rodzaj == RodzajKomunikatu::Pytanie};
        }
        std::string inne;
    };
    PetlaWDziecku aktualizacja(
        [] {
            Tak tak;
            ustawRozmowce(&tak);
            podstawy::FunkcjeRozliczenia::aktualizujZaplaconoWszystkichDokumentow();
            ustawRozmowce(nullptr);
            if (!tak.inne.empty()) throw std::runtime_error(tak.inne);
        },
        koniec);
    int usuniete = 0;
    {
        ZapisujeKomunikaty komunikaty;
        for (int i = 0; i < 40 && std::chrono::steady_clock::now() < koniec; ++i) {
            const std::string numer = "FV 8" + std::to_string(i);
            ASSERT_GT(OTWORZZBIOR(k.plik("DZIENNIK").string(), Wartosc(0), false), 0);
            ASSERT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, "AAA", numer));
            ASSERT_TRUE(XQLNEXT());
            const double rekord = XQLRECNO();
            XQLCLOSE();
            XQLDBGOTO(rekord);
            EXPECT_TRUE(podstawy::FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", false, false)) << numer;
            PULAZBIOROW().zamknijWszystkie();
            ++usuniete;
            std::this_thread::sleep_for(czas / 40);
        }
        // (a notice that the run will count the document is no refusal)
        for (const Komunikat& m : komunikaty.pokazane)
            if (m.rodzaj != RodzajKomunikatu::Powiadomienie) ADD_FAILURE() << m.tekst;
    }
    EXPECT_EQ(aktualizacja.koniec(), "");
    EXPECT_GT(usuniete, 0);
    for (int i = 0; i < usuniete; ++i)
        EXPECT_EQ(stanDokumentu("AAA", ("FV 8" + std::to_string(i)).c_str()), StanDokumentu{}) << i;
    PULAZBIOROW().zamknijWszystkie();
}

// AAA/FV 61 (100.00, paid 30.00) held by another program's recompute while this program deletes
// it: held for a moment, the deletion waits for the row and deletes the document with its payment;
// held past the bound, the deletion is refused naming that program, never a user.
inline void usuniecieObokPrzeliczenia(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    struct Przypadek {
        const char* opis;
        std::chrono::milliseconds trzyma, granica;
        bool usuniety;
    };
    const Przypadek przypadki[] = {
        {"przez chwilę", std::chrono::milliseconds(800), std::chrono::seconds(30), true},
        {"dłużej niż granica", std::chrono::seconds(5), std::chrono::milliseconds(300), false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PULAZBIOROW().zamknijWszystkie();
        k.tabela("DZIENNIK", {wpis("AAA", "FV 61", sty2024, {{"WARTOSC_R", 100.0}, {"WARTOSC_Z", 30.0}})});
        k.tabela("ZAPLATK", {zaplata("AAA", "FV 61", sty2024, sty2024, 30)});
        PULAZBIOROW().zamknijWszystkie();
        przedRozwidleniem();
        const auto trzyma = p.trzyma;
        InnyProces inny([trzyma] {
            std::promise<bool> trzymane;
            std::future<bool> odpowiedz = trzymane.get_future();
            std::thread([&trzymane, trzyma] {
                podstawy::FunkcjeRozliczenia::poZablokowaniuWierszy = [&trzymane, trzyma] {
                    trzymane.set_value(true);
                    std::this_thread::sleep_for(trzyma);
                };
                podstawy::FunkcjeRozliczenia::aktualizujZaplacono("AAA", "FV 61", sty2024, 2024);
            }).detach();
            return odpowiedz.get();
        });
        ASSERT_TRUE(inny.zajal());
        {
            const CzekanieNaWiersz czekanie(p.granica);
            SkryptowanyRozmowca r;
            if (!p.usuniety)
                r.oczekujNiepowodzenia("Dokument FV 61 nie został usunięty: w tej chwili jego wartość zapłaconą "
                                       "aktualizuje program na innym stanowisku. Spróbuj ponownie za chwilę.");
            ASSERT_GT(OTWORZZBIOR(k.plik("DZIENNIK").string(), Wartosc(0), false), 0);
            ASSERT_TRUE(XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, "AAA", "FV 61"));
            ASSERT_TRUE(XQLNEXT());
            const double rekord = XQLRECNO();
            XQLCLOSE();
            XQLDBGOTO(rekord);
            EXPECT_EQ(podstawy::FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", false, false), p.usuniety);
            EXPECT_TRUE(r.wszystkiePokazane());
        }
        inny.zakoncz();
        PULAZBIOROW().zamknijWszystkie();
        const StanDokumentu s = stanDokumentu("AAA", "FV 61");
        EXPECT_EQ(s.zaplaty, p.usuniety ? std::vector<double>{} : std::vector<double>{30});
        EXPECT_EQ(s.zaplacone.size(), p.usuniety ? 0u : 1u);
        // the next case makes the document anew
        for (const char* tabela : {"DZIENNIK", "ZAPLATK"})
            while (XQL(std::string("FROM ") + tabela + " WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024,
                       "AAA", "FV 61")) {
                const bool jest = XQLNEXT();
                EXPECT_TRUE(!jest || XQLDELETERECORD());
                XQLCLOSE();
                if (!jest) break;
            }
        PULAZBIOROW().zamknijWszystkie();
    }
}

} // namespace jx::testy
