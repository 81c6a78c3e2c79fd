#pragma once
// Two or three programs on one data root doing the same thing at once: forked with no table open
// and no server connection (each makes its own), released together by a barrier.

#include "Komunikaty.h"
#include "PolaczenieSql.h"
#include "Zbiory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace jx::testy {

// `ile` programs, each doing `praca` once released; gives what their users were told ("[text]"
// each) or what they threw, "" when nothing.
inline std::string programyRazem(int ile, const std::function<void()>& praca)
{
    // A program tells nobody here: what it would show is told back.
    class Cichy : public Rozmowca {
    public:
        Odpowiedz pokaz(const Komunikat& k) override
        {
            teksty.push_back(k.tekst);
            return {};
        }
        std::vector<std::string> teksty;
    };
    PULAZBIOROW().zamknijWszystkie();
    PolaczenieSql::biezace().rozlacz();
    int p[2], z[2];
    if (::pipe(p) != 0) return "[pipe]";
    if (::pipe(z) != 0) {
        ::close(p[0]);
        ::close(p[1]);
        return "[pipe]";
    }
    std::vector<pid_t> dzieci;
    for (int i = 0; i < ile; ++i) {
        const pid_t d = ::fork();
        if (d == 0) {
            ::close(p[1]);
            ::close(z[0]);
            char c = 0;
            if (::read(p[0], &c, 1) != 1) ::_exit(2);
            Cichy cichy;
            ustawRozmowce(&cichy);
            std::string t;
            try {
                praca();
                for (const std::string& k : cichy.teksty)
                    t += "[" + k + "]";
            } catch (const std::exception& e) {
                t = std::string("[wyjątek: ") + e.what() + "]";
            }
            (void)!::write(z[1], t.data(), t.size());
            ::_exit(t.empty() ? 0 : 1);
        }
        if (d > 0) dzieci.push_back(d);
    }
    ::close(p[0]);
    ::close(z[1]);
    // the barrier: every program waits for its byte, all written at once
    const std::string bajty(dzieci.size(), 'x');
    (void)!::write(p[1], bajty.data(), bajty.size());
    ::close(p[1]);
    std::string wynik;
    char b[4096];
    for (ssize_t n; (n = ::read(z[0], b, sizeof b)) > 0;)
        wynik.append(b, static_cast<std::size_t>(n));
    ::close(z[0]);
    for (pid_t d : dzieci) {
        int stan = 0;
        ::waitpid(d, &stan, 0);
        if (!WIFEXITED(stan)) wynik += "[zakończony nieprawidłowo]";
    }
    if (static_cast<int>(dzieci.size()) != ile) wynik += "[fork]";
    return wynik;
}

} // namespace jx::testy
