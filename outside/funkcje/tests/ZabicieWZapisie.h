#pragma once
// A process killed before each write of an operation in turn: the child runs the operation
// traced (ptrace), the parent counts the calls that change a file (write, pwrite, ftruncate,
// rename, unlink ...) between the child's marks and kills it at the n-th, before that call
// runs. What the child writes to shared mappings goes on meanwhile, as a kill would leave it.

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdint>
#include <functional>

namespace jx::testy {

// The marks around the operation, called by the child: a close of a descriptor no process
// has, which the parent knows by its number.
inline constexpr long kPoczatekZapisow = -7101;
inline constexpr long kKoniecZapisow = -7102;
inline void oznaczZapisy(long znak)
{
    (void)!::syscall(SYS_close, znak);
}

// Whether the system call changes a file or a folder.
inline bool wywolanieZapisu(const __ptrace_syscall_info& w)
{
    const auto nr = static_cast<long>(w.entry.nr);
    switch (nr) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2:
    case SYS_ftruncate:
    case SYS_truncate:
    case SYS_fallocate:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_linkat:
    case SYS_unlinkat:
    case SYS_mkdirat:
    case SYS_msync:
    case SYS_fchmod:
    case SYS_fchown:
#ifdef SYS_rename
    case SYS_rename:
    case SYS_link:
    case SYS_unlink:
    case SYS_mkdir:
    case SYS_rmdir:
#endif
        return true;
    case SYS_openat:
        return (w.entry.args[2] & (O_CREAT | O_TRUNC)) != 0;
#ifdef SYS_open
    case SYS_open:
        return (w.entry.args[1] & (O_CREAT | O_TRUNC)) != 0;
    case SYS_creat:
        return true;
#endif
    default:
        return false;
    }
}

// How a traced run ended: the calls that change files made between the marks, and whether
// the child was killed at one of them (else it ended by itself, its exit code kept).
struct PrzebiegZapisow {
    int zapisow = 0;
    bool zabity = false;
    int kod = -1;
    bool sledzony = true; // false when the system refused the tracing
};

// Runs f in a child process, killed before the zabij-th call that changes a file after its
// mark kPoczatekZapisow (0: never). f puts the marks itself around what is to be counted.
inline PrzebiegZapisow zabijPrzedZapisem(const std::function<void()>& f, int zabij)
{
    PrzebiegZapisow w;
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(97);
        ::raise(SIGSTOP);
        int kod = 0;
        try {
            f();
        } catch (...) {
            kod = 1;
        }
        ::_exit(kod);
    }
    if (dziecko < 0) {
        w.sledzony = false;
        return w;
    }
    int stan = 0;
    if (::waitpid(dziecko, &stan, 0) != dziecko || !WIFSTOPPED(stan)) {
        w.sledzony = false;
        if (WIFEXITED(stan)) w.kod = WEXITSTATUS(stan);
        return w;
    }
    ::ptrace(PTRACE_SETOPTIONS, dziecko, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_SYSCALL, dziecko, nullptr, nullptr);
    bool liczone = false;
    for (;;) {
        if (::waitpid(dziecko, &stan, 0) != dziecko) break;
        if (WIFEXITED(stan)) {
            w.kod = WEXITSTATUS(stan);
            break;
        }
        if (WIFSIGNALED(stan)) {
            w.zabity = WTERMSIG(stan) == SIGKILL;
            break;
        }
        int sygnal = 0;
        if (WSTOPSIG(stan) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, dziecko, sizeof info, &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                const auto pierwszy = static_cast<long>(info.entry.args[0]);
                if (static_cast<long>(info.entry.nr) == SYS_close && pierwszy == kPoczatekZapisow) {
                    liczone = true;
                } else if (static_cast<long>(info.entry.nr) == SYS_close && pierwszy == kKoniecZapisow) {
                    liczone = false;
                } else if (liczone && wywolanieZapisu(info) && ++w.zapisow == zabij) {
                    ::kill(dziecko, SIGKILL);
                }
            }
        } else {
            sygnal = WSTOPSIG(stan); // the child's own signal goes on to it
        }
        ::ptrace(PTRACE_SYSCALL, dziecko, nullptr, reinterpret_cast<void*>(static_cast<long>(sygnal)));
    }
    if (w.kod == 97) w.sledzony = false;
    return w;
}

} // namespace jx::testy
