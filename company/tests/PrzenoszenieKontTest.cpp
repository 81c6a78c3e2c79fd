// The booking accounts' move after a save of the lump-sum rates, in files and on the SQL
// server: a save killed at each of its steps and at moments drawn at random (20,000 accounts,
// a rate moved and two rates swapped) leaves, once the next start has run, either the old rates
// with every account where it was or the new rates with every account in its new column; and
// the next start finishes only what the marker of the move proves, whatever the marker holds.

#include "PrzenoszenieKont.h"
#include "EdycjaStawekRyczaltu.h"

#include "FormaDanych.h"
#include "InneStanowisko.h"
#include "Komunikaty.h"
#include "PolaczenieSql.h"
#include "PomocTabel.h"
#include "Przetwarzanie.h"
#include "SekcjaSieciowa.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "UszkodzeniaZnacznika.h"
#include "ZanikZasilania.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/KolumnyRyczaltu.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace testy_przenoszenie_kont {

using namespace jx;
using jx::testy::Forma;
namespace fs = std::filesystem;
using Stawki = PrzenoszenieKont::Stawki;

namespace {

// The column code an account starts on: the codes of rate columns 1 to 4, and 5, which
// belongs to no rate column.
int kodPoczatkowy(long konto)
{
    static const int kody[] = {1, 2, 3, 5, 1, 2, 4};
    return kody[static_cast<std::size_t>(konto % 7)];
}

struct Scenariusz {
    const char* opis;
    Stawki stare, nowe;
};

const Scenariusz kPrzesuniecie{"a rate moved from column 1 to 3", {8.5, 17, 0, 3}, {0, 17, 8.5, 3}};
const Scenariusz kZamiana{"two rates swapped", {8.5, 17, 3}, {17, 8.5, 3}};

// Where each code goes when the rates change so.
std::map<int, int> przejscia(const Stawki& stare, const Stawki& nowe)
{
    std::map<int, int> m;
    for (const auto& [i, j] : EdycjaStawekRyczaltu::paryKolumn(stare, nowe))
        m[static_cast<int>(podstawy::STAWKARYCZALTUCOMBODOBAZA(i))] =
            static_cast<int>(podstawy::STAWKARYCZALTUCOMBODOBAZA(j));
    return m;
}

std::string naTekst(const Stawki& s)
{
    std::string t;
    for (double v : s)
        t += (t.empty() ? "" : ";") + std::to_string(v);
    return t;
}

Stawki zTekstu(const std::string& t)
{
    Stawki s{};
    std::istringstream f(t);
    std::string czesc;
    for (std::size_t k = 0; k < 9 && std::getline(f, czesc, ';'); ++k)
        s[k] = std::stod(czesc);
    return s;
}

// The rates of the year's ROK row.
Stawki stawkiRoku()
{
    Stawki s{};
    KontekstZbioru k;
    if (!k.otworz("ROK")) return s;
    for (int d = 1; d <= 9; ++d)
        s[static_cast<std::size_t>(d - 1)] = biezacyObszar().pole("STAWKAR" + std::to_string(d)).jakoLiczba();
    return s;
}

void ustawStawkiRoku(const Stawki& s)
{
    KontekstZbioru k;
    ASSERT_TRUE(k.otworz("ROK"));
    ASSERT_TRUE(RECLOCK());
    for (int d = 1; d <= 9; ++d)
        biezacyObszar().ustawPole("STAWKAR" + std::to_string(d), Wartosc(s[static_cast<std::size_t>(d - 1)]));
    RECUNLOCK();
}

// KONTO -> KSIEGA of every live account.
std::map<long, int> konta()
{
    std::map<long, int> m;
    KontekstZbioru k;
    if (!k.otworz("KONTA")) return m;
    for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
        m[static_cast<long>(o.pole("KONTO").jakoLiczba())] = static_cast<int>(o.pole("KSIEGA").jakoLiczba());
    return m;
}

// Every account back on its first code: the file as it was made, or one statement on the server.
void kontaNaPoczatek(const testy::FormaDanych& forma, const fs::path& kopia)
{
    PULAZBIOROW().zamknijWszystkie();
    if (forma.naSerwerze())
        PolaczenieSql::biezace().wykonaj(
            "UPDATE konta SET ksiega = (ARRAY[1, 2, 3, 5, 1, 2, 4])[konto::bigint % 7 + 1]");
    else
        fs::copy_file(kopia, sciezkaTabeli("KONTA"), fs::copy_options::overwrite_existing);
}

// The year's rates saved through the lump-sum rate editor, as the user saves them: a rate
// column for each rate that is not 0. przedZapisem runs right before "Zapisz".
bool zapiszStawki(const Stawki& stawki, const std::function<void()>& przedZapisem = {})
{
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    if (OTWORZZBIOR("ROK") <= 0) return false;
    auto z = std::make_shared<ZbiorObszaru>(SELECT());
    QPointer<EdycjaStawekRyczaltu> e = new EdycjaStawekRyczaltu;
    e->init("Edycja stawek ryczałtu", z, static_cast<long>(z->numerRekordu()), nullptr, false);
    e->Typ.clear();
    for (int k = 1; k <= 9; ++k)
        if (const double v = stawki[static_cast<std::size_t>(k - 1)]; v != 0) e->Typ.push_back({"STAWKAR", k, v});
    if (przedZapisem) przedZapisem();
    const bool wynik = e->zapisz();
    if (e) e->destroy();
    przetworz();
    PULAZBIOROW().zamknijWszystkie();
    return wynik;
}

// Answers every message: the user of a child process.
struct Zgadza : Rozmowca {
    Zgadza() { ustawRozmowce(this); }
    ~Zgadza() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat&) override { return {true, false, false}; }
};

// A data root of 2024: the ROK row of 2024 with the old rates and KONTA with `ile` accounts
// (KONTO 1..ile), in files or moved to the server.
class PrzenoszenieKontTest : public ::testing::TestWithParam<Forma> {
protected:
    void SetUp() override
    {
        FORMA_WYMAGA_SERWERA(GetParam());
        SekcjaSieciowa::ustawKatalog(korzen.korzen.string());
    }
    void TearDown() override
    {
        PrzenoszenieKont::ustawPunktKontrolny({});
        PULAZBIOROW().zamknijWszystkie();
        // The sections' folder was this test's data root, gone with it.
        SekcjaSieciowa::ustawKatalog("");
    }

    void dane(const Stawki& stare, int ile)
    {
        forma.zakoncz();
        PULAZBIOROW().zamknijWszystkie();
        std::error_code e;
        fs::remove(PrzenoszenieKont::plikZnacznika(), e);
        for (const char* t : {"ROK", "KONTA", "FIRMA"})
            fs::remove(sciezkaTabeli(t), e);
        testy::firmaZNipem(); // the company its markers prove
        ASSERT_TRUE(XDLCREATE((korzen.korzen / "Tabele" / "ROK").string(), "ROK"));
        ASSERT_TRUE(XDLCREATE((korzen.korzen / "2024" / "KONTA").string(), "KONTA"));
        {
            KontekstZbioru k;
            ASSERT_TRUE(k.otworz("ROK"));
            ASSERT_TRUE(RECAPPEND());
            biezacyObszar().ustawPole("ROK_KS", Wartosc(2024));
            RECUNLOCK();
        }
        ustawStawkiRoku(stare);
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("KONTA"));
        ObszarRoboczy& o = biezacyObszar();
        for (long i = 1; i <= ile; ++i) {
            o.dopisz();
            o.ustawPole("ROK", Wartosc(2024));
            o.ustawPole("KONTO", Wartosc(static_cast<double>(i)));
            o.ustawPole("KSIEGA", Wartosc(kodPoczatkowy(i)));
        }
        o.odblokujRekordy();
        k.zamknij();
        fs::copy_file(sciezkaTabeli("KONTA"), kopiaKont(), fs::copy_options::overwrite_existing);
        forma.przeniesNaSerwer({"ROK", "KONTA"});
    }
    fs::path kopiaKont() const { return korzen.korzen / "KONTA.kopia"; }

    // The accounts as the rates now stored say they must be: all on their first codes under
    // the old rates, all moved under the new ones. False for any other rates.
    bool spojne(const Scenariusz& s, int ile, bool& nowe)
    {
        const Stawki r = stawkiRoku();
        nowe = r == s.nowe;
        if (!nowe && r != s.stare) {
            ADD_FAILURE() << "the year holds neither the old nor the new rates: " << naTekst(r);
            return false;
        }
        const auto m = przejscia(s.stare, s.nowe);
        const auto k = konta();
        if (static_cast<int>(k.size()) != ile) {
            ADD_FAILURE() << k.size() << " accounts";
            return false;
        }
        int zle = 0;
        for (const auto& [konto, kod] : k) {
            int oczekiwany = kodPoczatkowy(konto);
            if (nowe && m.count(oczekiwany)) oczekiwany = m.at(oczekiwany);
            if (kod != oczekiwany && zle++ < 3)
                ADD_FAILURE() << "account " << konto << " on " << kod << " instead of " << oczekiwany;
        }
        return zle == 0;
    }

    // Runs the save (or, with dokoncz, the next start's finishing) in a child process of this
    // program that stops itself at step `zabij`, or is killed `po` after the save began (the
    // child tells when through a pipe). Gives the steps a whole run passed, -1 when it was
    // killed; czas is how long its save took, from its beginning to the child's end.
    int wDziecku(const Scenariusz& s, int zabij, std::optional<std::chrono::microseconds> po = {}, bool dokoncz = false,
                 std::chrono::microseconds* czas = nullptr)
    {
        PULAZBIOROW().zamknijWszystkie();
        int potok[2];
        if (::pipe(potok) != 0) {
            ADD_FAILURE() << "pipe";
            return -2;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(potok[0]);
            ::setenv("JX_PRZENOSZENIE", dokoncz ? "dokoncz" : "zapisz", 1);
            ::setenv("JX_KORZEN", korzen.korzen.c_str(), 1);
            ::setenv("JX_FORMA", forma.naSerwerze() ? "Serwer" : "Pliki", 1);
            ::setenv("JX_ZABIJ", std::to_string(zabij).c_str(), 1);
            ::setenv("JX_NOWE", naTekst(s.nowe).c_str(), 1);
            ::setenv("JX_POTOK", std::to_string(potok[1]).c_str(), 1);
            ::execl("/proc/self/exe", "przenoszenie", "--gtest_filter=PrzenoszenieKontWDziecku.Zapisz",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(potok[1]);
        char bajt = 0;
        const bool zaczal = ::read(potok[0], &bajt, 1) == 1;
        ::close(potok[0]);
        const auto od = std::chrono::steady_clock::now();
        if (po && zaczal) {
            std::this_thread::sleep_for(*po);
            ::kill(pid, SIGKILL);
        }
        int stan = 0;
        ::waitpid(pid, &stan, 0);
        if (czas) *czas = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - od);
        if (WIFSIGNALED(stan)) return -1;
        EXPECT_TRUE(zaczal);
        EXPECT_TRUE(WIFEXITED(stan));
        const int kod = WEXITSTATUS(stan);
        EXPECT_LT(kod, 100) << "the child failed";
        return kod;
    }

    testy::TymczasowyKorzen korzen{2024};
    testy::FormaDanych forma{GetParam()};
};

} // namespace

// The child process of the tests below: saves the year's new rates through the editor, as the
// user does, stopping itself at the step the parent names; or finishes a move as the start does.
TEST(PrzenoszenieKontWDziecku, Zapisz)
{
    const char* tryb = std::getenv("JX_PRZENOSZENIE");
    if (!tryb) GTEST_SKIP() << "only run by the tests of the accounts' move, as a process of their own";
    const fs::path korzen = std::getenv("JX_KORZEN");
    ZmiennePubliczne::ustaw("KatalogKorzenia", korzen.string() + "/");
    ZmiennePubliczne::ustaw("KatalogDanych", (korzen / "2024").string() + "/");
    ZmiennePubliczne::ustaw("RokKsiegowy", 2024);
    SekcjaSieciowa::ustawKatalog(korzen.string());
    std::unique_ptr<testy::FormaDanych> forma;
    if (std::string(std::getenv("JX_FORMA")) == "Serwer") {
        forma = std::make_unique<testy::FormaDanych>(Forma::Serwer);
        forma->dolacz();
    }
    const int zabij = std::atoi(std::getenv("JX_ZABIJ"));
    int kroki = 0;
    PrzenoszenieKont::ustawPunktKontrolny([&] {
        if (++kroki == zabij) ::kill(::getpid(), SIGKILL);
    });
    // The parent's kill is timed from here.
    const int potok = std::atoi(std::getenv("JX_POTOK"));
    const auto zaczynam = [potok] {
        (void)!::write(potok, "1", 1);
        ::close(potok);
    };
    Zgadza zgadza;
    if (std::string(tryb) == "dokoncz") {
        zaczynam();
        PrzenoszenieKont::dokonczPrzerwane();
        ::_exit(0);
    }
    const bool zapisano = zapiszStawki(zTekstu(std::getenv("JX_NOWE")), zaczynam);
    // Recorded by the test of the order of syncs: a whole save ends as a test does.
    if (std::string(tryb) == "nagraj") ::_exit(zapisano ? 0 : 102);
    ::_exit(zapisano ? std::min(kroki, 99) : 102);
}

// A save recorded call by call (files): the marker takes its name only once the tables'
// earlier writes and its own bytes are on the disk, its name is on the disk before the rates
// change, and it is removed only once every table the move wrote is on the disk, the removal
// itself synced. A power cut anywhere then leaves the marker standing over every change it
// protects, as the kill test above leaves it.
TEST_P(PrzenoszenieKontTest, TheMarkerStandsOnTheDiskBeforeTheMoveAndGoesOnlyAfterItsTables)
{
    if (forma.naSerwerze()) GTEST_SKIP() << "the server's commit is durable; files only";
    constexpr int kKont = 200;
    const Scenariusz& s = kPrzesuniecie;
    dane(s.stare, kKont);
    PULAZBIOROW().zamknijWszystkie();
    TabelaDbf::zamknijNieuzywane();
    ::sync();
    const auto przed = testy::zdejmijStan(korzen.korzen);
    const auto z = testy::nagrajWDziecku("PrzenoszenieKontWDziecku.Zapisz", korzen.korzen,
                                         {{"JX_PRZENOSZENIE", "nagraj"},
                                          {"JX_KORZEN", korzen.korzen.string()},
                                          {"JX_FORMA", "Pliki"},
                                          {"JX_ZABIJ", "0"},
                                          {"JX_NOWE", naTekst(s.nowe)},
                                          {"JX_POTOK", "-1"}});
    ASSERT_FALSE(z.empty());
    const std::string znacznik = PrzenoszenieKont::plikZnacznika().filename().string();
    bool zrobiony = false, usuniety = false;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const bool nazwany = z[i].rodzaj == REJESTR_ZMIANA_NAZWY && fs::path(z[i].sciezka2).filename() == znacznik;
        const bool usuwany = z[i].rodzaj == REJESTR_USUNIECIE && fs::path(z[i].sciezka1).filename() == znacznik;
        if (!nazwany && !usuwany) continue;
        (nazwany ? zrobiony : usuniety) = true;
        SCOPED_TRACE(nazwany ? "the marker named" : "the marker removed");
        EXPECT_EQ(testy::niezsynchronizowaneTabele(przed, z, i), std::vector<std::string>{})
            << "before these tables reached the disk";
        EXPECT_TRUE(testy::folderZsynchronizowanyPo(z, i, nazwany ? z[i].sciezka2 : z[i].sciezka1))
            << "its name never reached the disk";
    }
    EXPECT_TRUE(zrobiony);
    EXPECT_TRUE(usuniety);
    EXPECT_TRUE(testy::niezsynchronizowaneTabele(przed, z, z.size()).empty());
    bool nowe = false;
    EXPECT_TRUE(spojne(s, kKont, nowe));
    EXPECT_TRUE(nowe);
}

TEST_P(PrzenoszenieKontTest, ASaveKilledAnywhereLeavesTheAccountsWithTheRatesTheYearHoldsAfterTheNextStart)
{
    constexpr int kKont = 20000;
    for (const Scenariusz& s : {kPrzesuniecie, kZamiana}) {
        SCOPED_TRACE(s.opis);
        dane(s.stare, kKont);
        bool nowe = false;
        ASSERT_TRUE(spojne(s, kKont, nowe));
        ASSERT_FALSE(nowe);

        // A whole save first: the steps there are to be killed at, and its time.
        std::chrono::microseconds czas{};
        const int kroki = wDziecku(s, 0, {}, false, &czas);
        ASSERT_GE(kroki, 4);
        EXPECT_FALSE(fs::exists(PrzenoszenieKont::plikZnacznika()));
        ASSERT_TRUE(spojne(s, kKont, nowe));
        ASSERT_TRUE(nowe);

        // Killed at every step once, then at moments drawn at random while it saves (the last of
        // them also while the next start finishes the move).
        std::mt19937 los(2024);
        const auto chwila = [&](std::chrono::microseconds d) {
            return std::chrono::microseconds(std::uniform_int_distribution<long>(0, static_cast<long>(d.count()))(los));
        };
        int stare = 0, przeniesione = 0;
        const int wCzasie = 2;
        for (int i = 0; i < kroki + wCzasie; ++i) {
            const std::chrono::microseconds po = chwila(czas);
            SCOPED_TRACE(i < kroki ? "killed at step " + std::to_string(i + 1)
                                   : "killed " + std::to_string(po.count()) + " us into the save");
            ustawStawkiRoku(s.stare);
            kontaNaPoczatek(forma, kopiaKont());
            if (i < kroki) {
                EXPECT_EQ(wDziecku(s, i + 1), -1);
            } else {
                wDziecku(s, 0, po);
                if (i + 1 == kroki + wCzasie) wDziecku(s, 0, chwila(czas), true);
            }
            // The next start.
            {
                Zgadza zgadza;
                PrzenoszenieKont::dokonczPrzerwane();
            }
            EXPECT_FALSE(fs::exists(PrzenoszenieKont::plikZnacznika()));
            EXPECT_TRUE(spojne(s, kKont, nowe));
            ++(nowe ? przeniesione : stare);
        }
        // both ends were met
        EXPECT_GT(stare, 0);
        EXPECT_GT(przeniesione, 0);
    }
}

namespace {

// Keeps what the program tells the user, and answers yes.
struct Zapisuje : Rozmowca {
    Zapisuje() { ustawRozmowce(this); }
    ~Zapisuje() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        return {true, false, false};
    }
    std::vector<std::string> teksty() const
    {
        std::vector<std::string> t;
        for (const Komunikat& k : pokazane)
            t.push_back(k.tekst);
        return t;
    }
    std::vector<Komunikat> pokazane;
};

std::string zamien(std::string t, const std::string& co, const std::string& na)
{
    const auto p = t.find(co);
    EXPECT_NE(p, std::string::npos) << co;
    if (p != std::string::npos) t.replace(p, co.size(), na);
    return t;
}

} // namespace

// What the next start meets in place of a marker, and what it does: a marker that is not
// whole, not this company's, not of a year with data, or does not follow its own rates, is set
// aside beside itself, named, nothing moved, and the next save of the rates moves the accounts;
// one whose save never reached the year's row goes without a word; one whose year holds other
// rates goes, nothing moved, and the user is told; an account changed since stays and is named;
// the rest moves.
TEST_P(PrzenoszenieKontTest, TheNextStartFinishesOnlyWhatTheMarkerProves)
{
    constexpr int kKont = 14;
    const Scenariusz& s = kZamiana;
    dane(s.stare, kKont);
    const fs::path plik = PrzenoszenieKont::plikZnacznika();
    const fs::path odlozony = testy::plikOdlozonego(plik);
    const PrzenoszenieKont::Plan plan = PrzenoszenieKont::zaplanuj(sciezkaTabeli("KONTA"), 2024, 2024, s.stare, s.nowe);
    ASSERT_EQ(plan.konta.size(), 8u); // codes 1 and 2
    const std::string znacznik = PrzenoszenieKont::tekstZnacznika(plan);
    ASSERT_EQ(PrzenoszenieKont::zZnacznika(znacznik), plan);
    const auto przed = konta();
    const auto odlozono = [&](const std::string& powod) {
        return "Nie dokończono przerwanego przenoszenia kont księgowych: " + testy::tekstOdlozonego(plik, powod) +
               " Proszę sprawdzić ustawienia kont księgowych.";
    };
    const std::string dokonczono =
        "Dokończono przerwane przenoszenie kont księgowych po zmianie stawek ryczałtu roku 2024.";
    const std::string sprawdz = " Proszę sprawdzić ustawienia kont księgowych.";
    // A line of the marker: its name and its value in hex.
    const auto linia = [](const std::string& nazwa, const std::string& wartosc) {
        return nazwa + "=" + naHex(wartosc) + "\n";
    };
    const PrzenoszenieKont::Konto& k0 = plan.konta[0];
    const auto konto = [&](long long rekord, long long numer, long long z, long long na) {
        return linia("konto", std::to_string(rekord) + ";" + std::to_string(numer) + ";" + std::to_string(z) + ";" +
                                  std::to_string(na));
    };
    const std::string pierwsze = konto(k0.rekord, k0.konto, k0.zKodu, k0.naKod);
    const auto zInnymKontem = [&](const std::string& inne) { return zamien(znacznik, pierwsze, inne); };
    // The marker as the earlier versions wrote it: no company, no year's company row, no end line.
    std::string dawny = "[PrzenoszenieKont]\nrokKont=2024\nrokStawek=2024\nstare=85;170;30;0;0;0;0;0;0\n"
                        "nowe=170;85;30;0;0;0;0;0;0\n";
    for (const PrzenoszenieKont::Konto& k : plan.konta)
        dawny += "konto=" + std::to_string(k.rekord) + ";" + std::to_string(k.konto) + ";" + std::to_string(k.zKodu) +
                 ";" + std::to_string(k.naKod) + "\n";
    dawny += "koniec=8\n";

    struct Przypadek {
        std::string opis;
        std::function<void()> uloz; // the marker and the tables as the stop left them
        std::string odlozony;       // why it is set aside; empty: it is acted on
        bool przeniesione;          // the accounts follow the new rates
        std::vector<std::string> komunikaty;
    };
    const auto tekst = [&](const std::string& t) {
        return [&, t] {
            ustawStawkiRoku(s.nowe);
            testy::zapiszPlik(plik, t);
        };
    };
    const std::string uszkodzony = "jest uszkodzony";
    std::vector<Przypadek> przypadki = {
        {"the earlier format", tekst(dawny), uszkodzony, false, {}},
        {"a rate out of range",
         tekst(zamien(znacznik, linia("nowe", "170;85;30;0;0;0;0;0;0"), linia("nowe", "-170;85;30;0;0;0;0;0;0"))),
         uszkodzony, false, {}},
        {"a column code out of range", tekst(testy::zDodanaLinia(znacznik, konto(99, 1, 1, 99).substr(0, konto(99, 1, 1, 99).size() - 1))),
         uszkodzony, false, {}},
        {"an old column code beyond the codes' range",
         tekst(zInnymKontem(konto(k0.rekord, k0.konto, k0.zKodu + (1LL << 32), k0.naKod))), uszkodzony, false, {}},
        {"a new column code beyond the codes' range",
         tekst(zInnymKontem(konto(k0.rekord, k0.konto, k0.zKodu, k0.naKod - (1LL << 32)))), uszkodzony, false, {}},
        {"an account that does not follow the rates", tekst(zInnymKontem(konto(k0.rekord, k0.konto, k0.zKodu, 3))),
         uszkodzony, false, {}},
        {"a record number of 0", tekst(zInnymKontem(konto(0, k0.konto, k0.zKodu, k0.naKod))), uszkodzony, false, {}},
        {"an account twice", tekst(testy::zDodanaLinia(znacznik, pierwsze.substr(0, pierwsze.size() - 1))), uszkodzony, false, {}},
        {"another year's marker, a year without data",
         tekst(zamien(zamien(znacznik, "\nrok=2024\n", "\nrok=2023\n"), linia("rokStawek", "2024"),
                      linia("rokStawek", "2023"))),
         "dotyczy roku 2023, którego dane nie istnieją", false, {}},
        {"the save stopped before the year's row", [&] { testy::zapiszPlik(plik, znacznik); }, "", false, {}},
        {"the year holds other rates since",
         [&] {
             ustawStawkiRoku({12, 8.5, 3});
             testy::zapiszPlik(plik, znacznik);
         },
         "", false,
         {"Nie dokończono przerwanego przenoszenia kont księgowych po zmianie stawek ryczałtu roku 2024: stawki tego "
          "roku zmieniono od tego czasu, więc żadnego konta nie zmieniono. Proszę sprawdzić ustawienia kont "
          "księgowych."}},
        {"the year holds the new rates", tekst(znacznik), "", true,
         {dokonczono + " Liczba przeniesionych kont: 8." + sprawdz}},
    };
    // Each damage a marker may meet, made on a whole one with the year on the new rates.
    for (const testy::UszkodzenieZnacznika& u : testy::uszkodzeniaZnacznika())
        przypadki.push_back({u.opis,
                             [&, u] {
                                 tekst(znacznik)();
                                 u.uszkodz(plik);
                             },
                             u.powod, !*u.powod, *u.powod ? std::vector<std::string>{} : std::vector<std::string>{
                                 dokonczono + " Liczba przeniesionych kont: 8." + sprawdz}});
    przypadki.push_back({"another company's marker, neither with a tax number",
                         [&] {
                             tekst(znacznik)();
                             testy::obieFirmyBezNipu(plik);
                         },
                         testy::kPowodBezNipu, false, {}});
    for (Przypadek& p : przypadki)
        if (!p.odlozony.empty()) p.komunikaty = {odlozono(p.odlozony)};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::error_code e;
        for (const fs::path& f : {plik, odlozony, korzen.korzen / "gdzie-indziej.jrn"}) {
            fs::permissions(f, fs::perms::owner_all, e);
            fs::remove_all(f, e);
        }
        ustawStawkiRoku(s.stare);
        kontaNaPoczatek(forma, kopiaKont());
        p.uloz();
        const Stawki stawki = stawkiRoku();
        {
            Zapisuje z;
            EXPECT_TRUE(PrzenoszenieKont::dokonczPrzerwane());
            EXPECT_EQ(z.teksty(), p.komunikaty);
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(plik, e)));
        EXPECT_EQ(fs::exists(fs::symlink_status(odlozony, e)), !p.odlozony.empty());
        EXPECT_EQ(stawkiRoku(), stawki) << "the year's rates are never written here";
        if (p.przeniesione) {
            bool nowe = false;
            EXPECT_TRUE(spojne(s, kKont, nowe));
            EXPECT_TRUE(nowe);
        } else {
            EXPECT_EQ(konta(), przed);
        }
        if (p.odlozony.empty()) continue;
        // Nothing waits on a marker set aside: the next save of the rates moves the accounts.
        EXPECT_FALSE(PrzenoszenieKont::dokonczPrzerwane());
        ustawStawkiRoku(s.stare);
        {
            Zapisuje z;
            EXPECT_TRUE(zapiszStawki(s.nowe));
            EXPECT_EQ(z.teksty(), std::vector<std::string>{EdycjaStawekRyczaltu::TEKST_MIGRACJI});
        }
        bool nowe = false;
        EXPECT_TRUE(spojne(s, kKont, nowe));
        EXPECT_TRUE(nowe);
        EXPECT_FALSE(fs::exists(fs::symlink_status(plik, e)));
    }

    // An account changed since the stop, and a record that became another account, stay as
    // they are and are named; the others move.
    testy::ustawNipFirmy(testy::kNipFirmy);
    fs::remove_all(plik);
    kontaNaPoczatek(forma, kopiaKont());
    ustawStawkiRoku(s.nowe);
    testy::zapiszPlik(plik, znacznik);
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("KONTA"));
        ObszarRoboczy& o = biezacyObszar();
        o.idzDo(plan.konta[0].rekord);
        ASSERT_TRUE(o.zablokujRekord());
        o.ustawPole("KSIEGA", Wartosc(4));
        o.odblokujRekordy();
        o.idzDo(plan.konta[1].rekord);
        ASSERT_TRUE(o.zablokujRekord());
        o.ustawPole("KONTO", Wartosc(999));
        o.odblokujRekordy();
    }
    {
        Zapisuje z;
        EXPECT_TRUE(PrzenoszenieKont::dokonczPrzerwane());
        EXPECT_EQ(z.teksty(), std::vector<std::string>{dokonczono +
                                                       " Liczba przeniesionych kont: 6. Kont zmienionych lub "
                                                       "usuniętych od tego czasu nie przeniesiono (2)." +
                                                       sprawdz});
        ASSERT_EQ(z.pokazane.size(), 1u);
        EXPECT_EQ(static_cast<int>(z.pokazane[0].rodzaj), static_cast<int>(RodzajKomunikatu::Niepowodzenie));
    }
    EXPECT_FALSE(fs::exists(plik));
    const auto po = konta();
    EXPECT_EQ(po.at(plan.konta[0].konto), 4);
    EXPECT_EQ(po.count(plan.konta[1].konto), 0u);
    EXPECT_EQ(po.at(999), plan.konta[1].zKodu);
    EXPECT_EQ(po.at(plan.konta[2].konto), plan.konta[2].naKod);
    EXPECT_FALSE(PrzenoszenieKont::dokonczPrzerwane()) << "no marker: nothing to look at";
}

// A save of the rates first finishes a move left before it, then makes its own; one whose
// marker cannot be written stores nothing.
TEST_P(PrzenoszenieKontTest, TheNextSaveFinishesAMoveLeftBeforeItAndAMarkerNotWrittenStoresNothing)
{
    constexpr int kKont = 14;
    const Scenariusz& s = kZamiana;
    dane(s.stare, kKont);
    const fs::path plik = PrzenoszenieKont::plikZnacznika();
    // Stopped after the year's row took the new rates, before any account moved.
    const PrzenoszenieKont::Plan plan = PrzenoszenieKont::zaplanuj(sciezkaTabeli("KONTA"), 2024, 2024, s.stare, s.nowe);
    testy::zapiszPlik(plik, PrzenoszenieKont::tekstZnacznika(plan));
    ustawStawkiRoku(s.nowe);

    const auto zapisz = [](const Stawki& stawki) { return zapiszStawki(stawki); };
    // The rates back to the old ones: the accounts first follow the stored new rates, then move
    // back with the old ones.
    {
        Zapisuje z;
        EXPECT_TRUE(zapisz(s.stare));
        EXPECT_EQ(z.teksty(), (std::vector<std::string>{"Dokończono przerwane przenoszenie kont księgowych po zmianie "
                                                        "stawek ryczałtu roku 2024. Liczba przeniesionych kont: 8. "
                                                        "Proszę sprawdzić ustawienia kont księgowych.",
                                                        EdycjaStawekRyczaltu::TEKST_MIGRACJI}));
    }
    EXPECT_FALSE(fs::exists(plik));
    bool nowe = true;
    EXPECT_TRUE(spojne(s, kKont, nowe));
    EXPECT_FALSE(nowe) << "the accounts stand where the old rates, stored last, say";

    // A marker that cannot be written (its new file cannot be made): nothing is stored.
    fs::create_directories(fs::path(plik.string() + ".nowy") / "x");
    {
        Zapisuje z;
        EXPECT_FALSE(zapisz(s.nowe));
        EXPECT_EQ(z.teksty(), std::vector<std::string>{"Stawek nie zapisano: nie można zapisać znacznika przenoszenia "
                                                       "kont księgowych (plik \"" +
                                                       plik.string() + "\")."});
    }
    EXPECT_FALSE(fs::exists(plik));
    EXPECT_EQ(stawkiRoku(), s.stare);
    EXPECT_TRUE(spojne(s, kKont, nowe));
    EXPECT_FALSE(nowe);
    fs::remove_all(plik.string() + ".nowy");
}

// An account another workstation holds keeps the marker; the next start moves it (files: the
// record locks of the table files belong to another process).
TEST_P(PrzenoszenieKontTest, AnAccountHeldElsewhereIsMovedAtTheNextStart)
{
    if (forma.naSerwerze()) GTEST_SKIP() << "another workstation's record lock is shown on the table files";
    constexpr int kKont = 14;
    const Scenariusz& s = kPrzesuniecie;
    dane(s.stare, kKont);
    const fs::path plik = PrzenoszenieKont::plikZnacznika();
    const PrzenoszenieKont::Plan plan = PrzenoszenieKont::zaplanuj(sciezkaTabeli("KONTA"), 2024, 2024, s.stare, s.nowe);
    ASSERT_FALSE(plan.konta.empty());
    testy::zapiszPlik(plik, PrzenoszenieKont::tekstZnacznika(plan));
    ustawStawkiRoku(s.nowe);
    PULAZBIOROW().zamknijWszystkie();
    const std::string dokonczono =
        "Dokończono przerwane przenoszenie kont księgowych po zmianie stawek ryczałtu roku 2024.";
    {
        testy::InneStanowisko inne(sciezkaTabeli("KONTA"), plan.konta[0].rekord);
        ASSERT_TRUE(inne.zablokowal());
        Zapisuje z;
        EXPECT_TRUE(PrzenoszenieKont::dokonczPrzerwane());
        EXPECT_EQ(z.teksty(), std::vector<std::string>{
                                  dokonczono + " Liczba przeniesionych kont: " + std::to_string(plan.konta.size() - 1) +
                                  ". Konta używane teraz na innym stanowisku (1) zostaną przeniesione przy "
                                  "następnym uruchomieniu programu. Proszę sprawdzić ustawienia kont "
                                  "księgowych."});
    }
    EXPECT_TRUE(fs::exists(plik));
    EXPECT_EQ(konta().at(plan.konta[0].konto), plan.konta[0].zKodu);
    {
        Zapisuje z;
        EXPECT_TRUE(PrzenoszenieKont::dokonczPrzerwane());
        EXPECT_EQ(z.teksty(), std::vector<std::string>{dokonczono + " Liczba przeniesionych kont: 1. Proszę sprawdzić "
                                                                    "ustawienia kont księgowych."});
    }
    EXPECT_FALSE(fs::exists(plik));
    bool nowe = false;
    EXPECT_TRUE(spojne(s, kKont, nowe));
    EXPECT_TRUE(nowe);
}

// Another workstation changes one account and deletes another after the move has read them and
// before it writes them: both keep what that workstation made and are told as changed, not moved.
TEST_P(PrzenoszenieKontTest, AnAccountChangedOrDeletedBetweenTheWalkAndTheWriteKeepsTheOtherChange)
{
    constexpr int kKont = 14;
    const Scenariusz& s = kZamiana;
    dane(s.stare, kKont);
    const PrzenoszenieKont::Plan plan = PrzenoszenieKont::zaplanuj(sciezkaTabeli("KONTA"), 2024, 2024, s.stare, s.nowe);
    ASSERT_GE(plan.konta.size(), 3u);
    ASSERT_NE(plan.konta[0].zKodu, 4);
    int punkty = 0;
    PrzenoszenieKont::ustawPunktKontrolny([&] {
        if (++punkty != 1) return;
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz("KONTA"));
        ObszarRoboczy& o = biezacyObszar();
        o.idzDo(plan.konta[0].rekord);
        ASSERT_TRUE(o.zablokujRekord());
        o.ustawPole("KSIEGA", Wartosc(4));
        o.odblokujRekordy();
        o.idzDo(plan.konta[1].rekord);
        ASSERT_TRUE(o.zablokujRekord());
        o.usun();
        o.odblokujRekordy();
    });
    const PrzenoszenieKont::Wynik w = PrzenoszenieKont::przenies(sciezkaTabeli("KONTA"), plan);
    PrzenoszenieKont::ustawPunktKontrolny({});
    EXPECT_EQ(punkty, 1) << "the point between the walk and the write";
    EXPECT_EQ(w.przeniesione, static_cast<int>(plan.konta.size()) - 2);
    EXPECT_EQ(w.zmienione, 2);
    EXPECT_EQ(w.zajete, 0);
    PULAZBIOROW().zamknijWszystkie();
    const auto po = konta();
    EXPECT_EQ(po.at(plan.konta[0].konto), 4) << "the other workstation's change stays";
    EXPECT_EQ(po.count(plan.konta[1].konto), 0u);
    for (std::size_t i = 2; i < plan.konta.size(); ++i)
        EXPECT_EQ(po.at(plan.konta[i].konto), plan.konta[i].naKod) << plan.konta[i].konto;
}

INSTANTIATE_TEST_SUITE_P(Formy, PrzenoszenieKontTest, ::testing::Values(Forma::Pliki, Forma::Serwer),
                         testy::nazwaFormy);

} // namespace testy_przenoszenie_kont
