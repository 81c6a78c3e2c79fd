#pragma once
// Two programs on one data root: one deletes KLI/FV 1 and its user leaves the question about the
// linked cash document open; meanwhile the other deletes ABC/FV 1, a document with nothing in
// common. The other's deletion must go through while the question waits (no section, record
// lock or server transaction of the first is held while its user reads), and once the first
// user answers, the first deletion ends as asked: both documents gone with their payments and
// their cash documents, KLI/FV 2 as it was.

#include "UsuwanieZabite.h"

#include <poll.h>

namespace jx::testy {

// Answers yes to every question; at the question `czekaNa` it first tells the test through
// `dajZnac` and waits until the test lets it answer through `czekaj`.
struct PytanieOtwarte : Rozmowca {
    PytanieOtwarte(std::string czekaNa, int dajZnac, int czekaj) : czekaNa_(std::move(czekaNa)), dajZnac_(dajZnac), czekaj_(czekaj)
    {
        ustawRozmowce(this);
    }
    ~PytanieOtwarte() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        if (k.tekst == czekaNa_) {
            char c = 'p';
            (void)!::write(dajZnac_, &c, 1);
            (void)!::read(czekaj_, &c, 1);
        }
        return {true, false, false};
    }
    std::string czekaNa_;
    int dajZnac_, czekaj_;
};

// The DZIENNIK row of the document deleted in this process (questions as the responder
// answers them); true when it was deleted.
inline bool usunDokument(KorzenRozliczen& k, const char* skrot, const char* numer)
{
    if (OTWORZZBIOR(k.plik("DZIENNIK").string(), Wartosc(0), false) <= 0 ||
        !XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", 2024, skrot, numer) || !XQLNEXT())
        return false;
    const double rekord = XQLRECNO();
    XQLCLOSE();
    XQLDBGOTO(rekord);
    return podstawy::FunkcjeKsiegowe::usunDokumentKsiegowy("DZIENNIK", false, false);
}

// Waits for a byte on `fd` at most `ms`; true when it came.
inline bool czekajNaZnak(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char c = 0;
    return ::read(fd, &c, 1) == 1;
}

// What a child process ended with: its exit code, -1 when killed or still running at the bound.
inline int koniecDziecka(pid_t dziecko, std::chrono::milliseconds bound)
{
    const auto koniec = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (::waitpid(dziecko, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > koniec) {
            ::kill(dziecko, SIGKILL);
            ::waitpid(dziecko, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void pytanieObokUsuwania(KorzenRozliczen& k, const std::function<void()>& przedRozwidleniem)
{
    const char* pytanieKasy = "Czy chcesz usunąć także powiązany dokument kasowy?";
    SekcjaSieciowa::ustawKatalog(k.korzen().string());
    const StanDokumentu sasiad = stanDokumentu("KLI", "FV 2");
    ASSERT_EQ(stanDokumentu("ABC", "FV 1").kasy, 1);
    int doTestu[2], doDziecka[2];
    ASSERT_EQ(::pipe(doTestu), 0);
    ASSERT_EQ(::pipe(doDziecka), 0);
    przedRozwidleniem();
    const pid_t pierwszy = ::fork();
    if (pierwszy == 0) {
        PytanieOtwarte rozmowca(pytanieKasy, doTestu[1], doDziecka[0]);
        bool usuniety = false;
        try {
            usuniety = usunDokument(k, "KLI", "FV 1");
        } catch (...) {
        }
        ::_exit(usuniety ? 0 : 1);
    }
    ASSERT_GT(pierwszy, 0);
    // The first user reads the question now.
    const bool pyta = czekajNaZnak(doTestu[0], 60000);
    EXPECT_TRUE(pyta) << "the first deletion never asked about its cash document";
    std::vector<Komunikat> drugiemuPowiedziano;
    int drugi = -1;
    if (pyta) {
        int komunikaty[2];
        ASSERT_EQ(::pipe(komunikaty), 0);
        przedRozwidleniem();
        const pid_t d = ::fork();
        if (d == 0) {
            // every message of the second program is sent to the test, one line each
            struct Przekazuje : Rozmowca {
                int fd;
                explicit Przekazuje(int f) : fd(f) { ustawRozmowce(this); }
                ~Przekazuje() override { ustawRozmowce(nullptr); }
                Odpowiedz pokaz(const Komunikat& m) override
                {
                    const std::string l = m.tekst + "\n";
                    (void)!::write(fd, l.data(), l.size());
                    return {true, false, false};
                }
            } przekazuje(komunikaty[1]);
            bool usuniety = false;
            try {
                usuniety = usunDokument(k, "ABC", "FV 1");
            } catch (...) {
            }
            ::_exit(usuniety ? 0 : 1);
        }
        ::close(komunikaty[1]);
        // The second goes through while the first user still reads: no waiting on the first.
        drugi = koniecDziecka(d, std::chrono::milliseconds(60000));
        std::string teksty;
        char b[256];
        for (ssize_t n; (n = ::read(komunikaty[0], b, sizeof b)) > 0;)
            teksty.append(b, static_cast<std::size_t>(n));
        ::close(komunikaty[0]);
        EXPECT_EQ(drugi, 0) << "the second deletion, told: " << teksty;
    }
    // The first user answers yes.
    const char c = 't';
    (void)!::write(doDziecka[1], &c, 1);
    EXPECT_EQ(koniecDziecka(pierwszy, std::chrono::milliseconds(60000)), 0);
    for (int fd : {doTestu[0], doTestu[1], doDziecka[0], doDziecka[1]})
        ::close(fd);
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(stanDokumentu("KLI", "FV 1"), StanDokumentu{});
    EXPECT_EQ(stanDokumentu("ABC", "FV 1"), StanDokumentu{});
    EXPECT_EQ(stanDokumentu("KLI", "FV 2"), sasiad);
    EXPECT_FALSE(std::filesystem::exists(podstawy::FunkcjeKsiegowe::plikPrzerwanegoUsuwania()));
}

} // namespace jx::testy
