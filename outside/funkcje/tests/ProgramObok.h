#pragma once
// Another program on the same data root in a test: a process forked while the test holds no
// table and no server connection (so it shares neither with the test), waiting until the test
// lets it do its work. The test may meanwhile open tables and windows of its own; the other
// program then works beside them, as a second workstation does, and tells back what its user
// was shown. A message it is shown can be held open (`czekaNaKomunikat`) until the test lets it
// be answered.

#include "Komunikaty.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace jx::testy {

// How the other program's user answers a message: the answer, and whether the message stays open
// (the program stopped in it) until the test calls `zamknijKomunikat`.
struct UzytkownikObok {
    std::function<bool(const Komunikat&)> tak = [](const Komunikat&) { return true; };
    std::function<bool(const Komunikat&)> trzymaOtwarty = [](const Komunikat&) { return false; };
};

class ProgramObok {
public:
    using Uzytkownik = UzytkownikObok;

    // praca: what the program does once let go; what it throws is told back as "[wyjątek: ...]".
    explicit ProgramObok(std::function<void()> praca, Uzytkownik uzytkownik = {})
    {
        if (::pipe(start_) != 0 || ::pipe(wynik_) != 0 || ::pipe(komunikat_) != 0 || ::pipe(zamknij_) != 0) return;
        dziecko_ = ::fork();
        if (dziecko_ == 0) {
            ::close(start_[1]);
            ::close(wynik_[0]);
            ::close(komunikat_[0]);
            ::close(zamknij_[1]);
            char c = 0;
            if (::read(start_[0], &c, 1) != 1) ::_exit(2);
            Rozmowa rozmowa(uzytkownik, komunikat_[1], zamknij_[0]);
            ustawRozmowce(&rozmowa);
            std::string t;
            try {
                praca();
            } catch (const std::exception& e) {
                t += std::string("[wyjątek: ") + e.what() + "]";
            }
            ustawRozmowce(nullptr);
            t = rozmowa.pokazane + t;
            for (std::size_t od = 0; od < t.size();) {
                const ssize_t n = ::write(wynik_[1], t.data() + od, t.size() - od);
                if (n <= 0) break;
                od += static_cast<std::size_t>(n);
            }
            ::_exit(0);
        }
        ::close(start_[0]);
        ::close(wynik_[1]);
        ::close(komunikat_[1]);
        ::close(zamknij_[0]);
        start_[0] = wynik_[1] = komunikat_[1] = zamknij_[0] = -1;
    }
    ProgramObok(const ProgramObok&) = delete;
    ProgramObok& operator=(const ProgramObok&) = delete;
    ~ProgramObok() { zakoncz(); }

    // Lets the program start its work.
    void start()
    {
        // Once: a program that has done its work and ended reads no more (a write then would
        // end this process with SIGPIPE).
        if (start_[1] >= 0 && !wystartowal_) (void)!::write(start_[1], "s", 1);
        wystartowal_ = true;
    }
    // Waits until the program is stopped in a message held open; false when it ended first or
    // has not got there within `czas` (a bound for a stuck test only).
    bool czekaNaKomunikat(std::chrono::milliseconds czas = std::chrono::minutes(2))
    {
        pollfd p{komunikat_[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(czas.count())) != 1) return false;
        char c = 0;
        return ::read(komunikat_[0], &c, 1) == 1 && c == 'k';
    }
    // Waits until the program has done its work (or ended otherwise); false when it has not
    // within `czas`.
    bool czekaNaKoniec(std::chrono::milliseconds czas)
    {
        pollfd p{wynik_[0], POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(czas.count())) == 1;
    }
    // Ends the program where it stands (a test that stops waiting for it).
    void przerwij()
    {
        if (dziecko_ > 0) ::kill(dziecko_, SIGKILL);
    }
    // Lets the user of the program answer the message held open.
    void zamknijKomunikat()
    {
        if (zamknij_[1] >= 0) (void)!::write(zamknij_[1], "z", 1);
    }
    // Starts the work when it was not started, waits for its end and gives what the program's
    // user was shown ("[text]" each) and what it threw; "[zakończony nieprawidłowo]" when it
    // did not end by itself.
    std::string zakoncz()
    {
        start();
        for (int* p : {start_, zamknij_})
            if (p[1] >= 0) {
                ::close(p[1]); // a message still held open is answered
                p[1] = -1;
            }
        std::string t;
        if (wynik_[0] >= 0) {
            char b[4096];
            for (ssize_t n; (n = ::read(wynik_[0], b, sizeof b)) > 0;)
                t.append(b, static_cast<std::size_t>(n));
            ::close(wynik_[0]);
            wynik_[0] = -1;
        }
        if (komunikat_[0] >= 0) {
            ::close(komunikat_[0]);
            komunikat_[0] = -1;
        }
        if (dziecko_ > 0) {
            int status = 0;
            ::waitpid(dziecko_, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) t += "[zakończony nieprawidłowo]";
            dziecko_ = -1;
        }
        return t;
    }

private:
    class Rozmowa : public Rozmowca {
    public:
        Rozmowa(const Uzytkownik& u, int komunikat, int zamknij) : u_(u), komunikat_(komunikat), zamknij_(zamknij) {}
        Odpowiedz pokaz(const Komunikat& k) override
        {
            pokazane += "[" + k.tekst + "]";
            if (u_.trzymaOtwarty(k)) {
                (void)!::write(komunikat_, "k", 1);
                char c = 0;
                (void)!::read(zamknij_, &c, 1);
            }
            return {u_.tak(k)};
        }
        std::string pokazane;

    private:
        const Uzytkownik& u_;
        int komunikat_, zamknij_;
    };

    int start_[2] = {-1, -1}, wynik_[2] = {-1, -1}, komunikat_[2] = {-1, -1}, zamknij_[2] = {-1, -1};
    pid_t dziecko_ = -1;
    bool wystartowal_ = false;
};

} // namespace jx::testy
