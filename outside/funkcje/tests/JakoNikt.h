#pragma once
// Runs a step of a test in a child process as a user the modes of the files apply to (root
// writes every file): the child takes the user "nobody" and gives back the text the step made.

#include <functional>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace jx::testy {

// The text praca made in the child (or why it failed), and, when the child did not end well,
// how it ended.
inline std::string wDzieckuJakoNikt(const std::function<std::string()>& praca)
{
    int rura[2];
    if (::pipe(rura) != 0) return "pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork";
    if (pid == 0) {
        ::close(rura[0]);
        std::string wynik;
        try {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                throw std::runtime_error("setuid");
            wynik = praca();
        } catch (const std::exception& e) {
            wynik += std::string("błąd: ") + e.what() + "\n";
        }
        (void)!::write(rura[1], wynik.data(), wynik.size());
        ::_exit(0);
    }
    ::close(rura[1]);
    std::string wynik;
    char bufor[4096];
    for (ssize_t r; (r = ::read(rura[0], bufor, sizeof bufor)) > 0;)
        wynik.append(bufor, static_cast<std::size_t>(r));
    ::close(rura[0]);
    int stan = 0;
    ::waitpid(pid, &stan, 0);
    if (!WIFEXITED(stan) || WEXITSTATUS(stan) != 0) wynik += "the child ended " + std::to_string(stan);
    return wynik;
}

// What praca gives back, run in a child process as the user "nobody" when the test runs as root
// (root reads every file: only another user meets a file it may not read); otherwise here.
inline std::string jakoInnyUzytkownik(const std::function<std::string()>& praca)
{
    return ::geteuid() == 0 ? wDzieckuJakoNikt(praca) : praca();
}

} // namespace jx::testy
