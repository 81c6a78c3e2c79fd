#pragma once
// A power loss in tests: a step of the program is run as another program with the call
// recorder (RejestratorWywolan.c) loaded, and the data root is then rebuilt as a power loss
// after any recorded call would leave it, for a check of what the next start finds.
//
// What reaches the disk: a file's bytes are on the disk as far as a sync of the file (fsync,
// fdatasync, an msync of their range) came after them; later ones may be there or not, page by
// page (4 KiB), each page as it was at some moment since its last sync. A name (a file made,
// renamed, removed, a folder made) is on the disk once a sync of its folder (or of a later
// name's: a journalling file system keeps names in their order) came after it; later names
// may be there as far as a prefix of them. Three ways a power loss may go: every unsynced write
// and name lost (Utracone), every one kept (Zachowane), or a mix drawn with a seed (Strony).
// A fourth is what a file system that does not order data before size leaves (FAT, a network
// share, ext4 with data=writeback): every name and size kept, and a table file's header page,
// but every other unsynced page lost (RozmiarBezStron): rows appended past the count on the disk
// read as zeros. Three more: a disk that tears a page apart by its 512-byte sectors, each sector
// of some moment since its last sync (Sektory); a file system that writes names and sizes first
// (NazwyBezDanych: every name and size kept, every unsynced page lost, the header's too); and one
// whose pages are kept while names after the last sync of their folder are lost (DaneBezNazw: a
// rename or a new file's entry lost). And a disk that writes pages back in any order, caught with
// every unsynced page and name kept but each file's first page, as it was at its last sync
// (StareNaglowki: a table's count and lineage, a journal's header, older than every other page
// of the file); or the other way, every name and size kept and each file's first page, every
// other unsynced page lost (PierwszeStrony: a header page written back before the pages it names).

#include "RejestratorWywolan.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#ifndef JX_REJESTRATOR_WYWOLAN
#define JX_REJESTRATOR_WYWOLAN ""
#endif

namespace jx::testy {

struct Zdarzenie {
    std::uint32_t rodzaj = 0;
    std::uint32_t proces = 0;
    std::uint64_t urzadzenie = 0, wezel = 0, gdzie = 0, ile = 0;
    std::string sciezka1, sciezka2, dane;
};

inline std::vector<Zdarzenie> czytajRejestr(const std::filesystem::path& plik)
{
    std::ifstream f(plik, std::ios::binary);
    std::vector<Zdarzenie> w;
    RejestrZdarzenie g{};
    while (f.read(reinterpret_cast<char*>(&g), sizeof g)) {
        Zdarzenie z;
        z.rodzaj = g.rodzaj;
        z.proces = g.proces;
        z.urzadzenie = g.urzadzenie;
        z.wezel = g.wezel;
        z.gdzie = g.gdzie;
        z.ile = g.ile;
        z.sciezka1.resize(g.dlugosc1);
        z.sciezka2.resize(g.dlugosc2);
        z.dane.resize(static_cast<std::size_t>(g.dane));
        f.read(z.sciezka1.data(), g.dlugosc1);
        f.read(z.sciezka2.data(), g.dlugosc2);
        f.read(z.dane.data(), static_cast<std::streamsize>(g.dane));
        if (!f) break;
        // One spelling of a path ("a//b/./c" is "a/b/c"), as the snapshot names files.
        for (std::string* s : {&z.sciezka1, &z.sciezka2}) {
            if (s->empty()) continue;
            *s = std::filesystem::path(*s).lexically_normal().string();
            while (s->size() > 1 && s->back() == '/')
                s->pop_back();
        }
        w.push_back(std::move(z));
    }
    return w;
}

// Runs the test filtr of this test program as another program with the recorder, recording the
// calls on files under korzen; srodowisko: what else it is given. The recorded events.
inline std::vector<Zdarzenie> nagrajWDziecku(const std::string& filtr, const std::filesystem::path& korzen,
                                             const std::map<std::string, std::string>& srodowisko = {})
{
    const std::filesystem::path rejestr = korzen.parent_path() / (korzen.filename().string() + ".rejestr");
    const std::filesystem::path wyjscie = korzen.parent_path() / (korzen.filename().string() + ".wyjscie");
    std::filesystem::remove(rejestr);
    const pid_t dziecko = ::fork();
    if (dziecko == 0) {
        // What it prints is shown only when it fails.
        const int w = ::open(wyjscie.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (w >= 0) {
            ::dup2(w, 1);
            ::dup2(w, 2);
        }
        ::setenv("LD_PRELOAD", JX_REJESTRATOR_WYWOLAN, 1);
        ::setenv("JX_REJESTR", rejestr.c_str(), 1);
        ::setenv("JX_REJESTR_KORZEN", korzen.c_str(), 1);
        // A sanitizer's runtime then does not come first among the libraries: it is told so.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
        for (const auto& [k, v] : srodowisko)
            ::setenv(k.c_str(), v.c_str(), 1);
        const std::string f = "--gtest_filter=" + filtr;
        ::execl("/proc/self/exe", "nagrywany", f.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stan = 0;
    EXPECT_EQ(::waitpid(dziecko, &stan, 0), dziecko);
    if (!(WIFEXITED(stan) && WEXITSTATUS(stan) == 0)) {
        std::ifstream f(wyjscie);
        ADD_FAILURE() << "the recorded step ended with " << stan << ":\n"
                      << std::string(std::istreambuf_iterator<char>(f), {});
    }
    auto w = czytajRejestr(rejestr);
    std::filesystem::remove(rejestr);
    std::filesystem::remove(wyjscie);
    return w;
}

// The files and folders of a data root before the recorded step (all of it on the disk).
struct StanKorzenia {
    std::filesystem::path korzen; // as the recorder names it (links resolved)
    struct Plik {
        std::uint64_t urzadzenie = 0, wezel = 0;
        std::string tresc;
    };
    std::map<std::string, Plik> pliki; // by absolute path
    std::set<std::string> foldery;
};

inline StanKorzenia zdejmijStan(const std::filesystem::path& korzen)
{
    StanKorzenia s;
    s.korzen = std::filesystem::canonical(korzen);
    s.foldery.insert(s.korzen.string());
    for (const auto& e : std::filesystem::recursive_directory_iterator(s.korzen)) {
        if (e.is_directory()) {
            s.foldery.insert(e.path().string());
        } else if (e.is_regular_file()) {
            struct stat st {};
            ::stat(e.path().c_str(), &st);
            std::ifstream f(e.path(), std::ios::binary);
            s.pliki[e.path().string()] = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                                          std::string(std::istreambuf_iterator<char>(f), {})};
        }
    }
    return s;
}

enum class ModelZaniku {
    Utracone,
    Zachowane,
    Strony,
    RozmiarBezStron,
    Sektory,
    NazwyBezDanych,
    DaneBezNazw,
    StareNaglowki,
    PierwszeStrony
};

// The files of one recorded step, replayed: each file (an inode and how many times the number
// was given out again) with its bytes at the start and every change after, numbered by event.
class PrzebiegPlikow {
public:
    PrzebiegPlikow(const StanKorzenia& przed, const std::vector<Zdarzenie>& z) : przed_(przed), z_(z)
    {
        for (const auto& [sciezka, p] : przed.pliki) {
            const std::size_t i = nowyPlik(p.urzadzenie, p.wezel, p.tresc, true);
            nazwyPrzed_[sciezka] = i;
        }
        for (const auto& [sciezka, i] : nazwyPrzed_)
            oznaczTabele(sciezka, i);
        for (std::size_t n = 0; n < z.size(); ++n) {
            const Zdarzenie& e = z[n];
            switch (e.rodzaj) {
            case REJESTR_UTWORZENIE:
                nazwy_.push_back({n, e.rodzaj, e.sciezka1, {}, nowyPlik(e.urzadzenie, e.wezel, {})});
                oznaczTabele(e.sciezka1, nazwy_.back().plik);
                break;
            case REJESTR_ZAPIS:
            case REJESTR_OBCIECIE:
                if (auto i = plik(e)) pliki_[*i].zmiany.push_back(n);
                break;
            case REJESTR_SYNC:
                if (auto i = plik(e)) pliki_[*i].synchronizacje.push_back({n, 0, UINT64_MAX});
                break;
            case REJESTR_SYNC_ZAKRESU:
                if (auto i = plik(e)) pliki_[*i].synchronizacje.push_back({n, e.gdzie, e.gdzie + e.ile});
                break;
            case REJESTR_SYNC_WSZYSTKIEGO:
                for (auto& p : pliki_)
                    p.synchronizacje.push_back({n, 0, UINT64_MAX});
                synchronizacjeFolderow_.push_back({n, {}});
                break;
            case REJESTR_SYNC_FOLDERU:
                synchronizacjeFolderow_.push_back({n, e.sciezka1});
                break;
            case REJESTR_ZMIANA_NAZWY:
            case REJESTR_DOWIAZANIE:
                if (auto i = plik(e)) oznaczTabele(e.sciezka2, *i);
                nazwy_.push_back({n, e.rodzaj, e.sciezka1, e.sciezka2, SIZE_MAX});
                break;
            case REJESTR_USUNIECIE:
            case REJESTR_UTWORZENIE_FOLDERU:
            case REJESTR_USUNIECIE_FOLDERU:
                nazwy_.push_back({n, e.rodzaj, e.sciezka1, e.sciezka2, SIZE_MAX});
                break;
            }
        }
    }

    std::size_t liczbaZdarzen() const { return z_.size(); }

    // Rebuilds in cel the data root as a power loss after the first k events leaves it. A file
    // that was there before the step and still is at its path (its inode unchanged) is written
    // in place: a power cut keeps a file's inode, and the record journal names the table's.
    void odtworz(std::size_t k, ModelZaniku model, unsigned ziarno, const std::filesystem::path& cel) const
    {
        std::mt19937 los(ziarno);
        // Names: those up to the last one a folder's sync covers, and in Strony some after.
        std::size_t trwale = 0; // how many of the names (in order) are on the disk surely
        std::size_t przed = 0;  // names made before event k
        for (; przed < nazwy_.size() && nazwy_[przed].zdarzenie < k; ++przed) {
        }
        for (std::size_t i = 0; i < przed; ++i)
            if (zsynchronizowanaNazwa(nazwy_[i], k)) trwale = i + 1;
        std::size_t zostaje = trwale;
        if (model == ModelZaniku::Zachowane || model == ModelZaniku::RozmiarBezStron ||
            model == ModelZaniku::NazwyBezDanych || model == ModelZaniku::StareNaglowki ||
            model == ModelZaniku::PierwszeStrony)
            zostaje = przed;
        if ((model == ModelZaniku::Strony || model == ModelZaniku::Sektory) && przed > trwale)
            zostaje = trwale + std::uniform_int_distribution<std::size_t>(0, przed - trwale)(los);
        std::map<std::string, std::size_t> nazwy = nazwyPrzed_;
        std::set<std::string> foldery = przed_.foldery;
        for (std::size_t i = 0; i < zostaje; ++i)
            zastosuj(nazwy_[i], nazwy, foldery);
        std::set<std::filesystem::path> zostaja;
        for (const auto& f : foldery) {
            const auto p = (cel / std::filesystem::path(f).lexically_relative(przed_.korzen)).lexically_normal();
            std::filesystem::create_directories(p);
            for (auto q = p; q != cel.lexically_normal() && q.has_parent_path(); q = q.parent_path())
                zostaja.insert(q);
        }
        for (const auto& [sciezka, i] : nazwy) {
            const auto p = (cel / std::filesystem::path(sciezka).lexically_relative(przed_.korzen)).lexically_normal();
            std::filesystem::create_directories(p.parent_path());
            struct stat st {};
            const bool tenSam = pliki_[i].zPoczatku && ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                                static_cast<std::uint64_t>(st.st_ino) == pliki_[i].wezel &&
                                static_cast<std::uint64_t>(st.st_dev) == pliki_[i].urzadzenie;
            if (!tenSam) std::filesystem::remove_all(p);
            zapiszRzadko(p, tresc(i, k, model, los));
            zostaja.insert(p);
        }
        // Whatever else is there goes (files the checks of an earlier point made).
        std::vector<std::filesystem::path> zbedne;
        for (const auto& e : std::filesystem::recursive_directory_iterator(cel))
            if (!zostaja.count(e.path().lexically_normal())) zbedne.push_back(e.path());
        for (const auto& z : zbedne)
            std::filesystem::remove_all(z);
    }

    // The file's bytes, its pages of zeros left as holes (a record journal's room is mostly such).
    static void zapiszRzadko(const std::filesystem::path& p, const std::string& t)
    {
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << p;
        static const std::string zera(4096, '\0');
        for (std::size_t od = 0; od < t.size(); od += 4096) {
            const std::size_t n = std::min<std::size_t>(4096, t.size() - od);
            if (t.compare(od, n, zera, 0, n) != 0) {
                ASSERT_EQ(::pwrite(fd, t.data() + od, n, static_cast<off_t>(od)), static_cast<ssize_t>(n));
            }
        }
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(t.size())), 0);
        ::close(fd);
    }

    // The bytes of file i after the first n events.
    std::string trescPo(std::size_t i, std::size_t n) const
    {
        std::string t = pliki_[i].poczatek;
        for (std::size_t e : pliki_[i].zmiany) {
            if (e >= n) break;
            const Zdarzenie& z = z_[e];
            if (z.rodzaj == REJESTR_OBCIECIE) {
                t.resize(static_cast<std::size_t>(z.ile), '\0');
            } else {
                if (t.size() < z.gdzie + z.dane.size())
                    t.resize(static_cast<std::size_t>(z.gdzie + z.dane.size()), '\0');
                std::memcpy(t.data() + z.gdzie, z.dane.data(), z.dane.size());
            }
        }
        return t;
    }

private:
    struct Synchronizacja {
        std::size_t zdarzenie;
        std::uint64_t od, doBajtu;
    };
    struct Plik {
        std::uint64_t urzadzenie, wezel;
        std::string poczatek;
        bool zPoczatku; // there before the step
        std::vector<std::size_t> zmiany;
        std::vector<Synchronizacja> synchronizacje;
        bool tabela = false; // a table file (NAME.DBF) under some name
    };

    void oznaczTabele(const std::string& sciezka, std::size_t i)
    {
        std::string r = std::filesystem::path(sciezka).extension().string();
        for (char& c : r)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (r == ".DBF" && i < pliki_.size()) pliki_[i].tabela = true;
    }
    struct Nazwa {
        std::size_t zdarzenie;
        std::uint32_t rodzaj;
        std::string sciezka1, sciezka2;
        std::size_t plik; // of a file made
    };

    std::size_t nowyPlik(std::uint64_t urzadzenie, std::uint64_t wezel, std::string tresc, bool zPoczatku = false)
    {
        pliki_.push_back({urzadzenie, wezel, std::move(tresc), zPoczatku, {}, {}, false});
        biezace_[{urzadzenie, wezel}] = pliki_.size() - 1;
        return pliki_.size() - 1;
    }

    std::optional<std::size_t> plik(const Zdarzenie& e) const
    {
        const auto it = biezace_.find({e.urzadzenie, e.wezel});
        if (it == biezace_.end()) return std::nullopt;
        return it->second;
    }

    static std::string folderNazwy(const Nazwa& n)
    {
        const std::string& s =
            n.rodzaj == REJESTR_ZMIANA_NAZWY || n.rodzaj == REJESTR_DOWIAZANIE ? n.sciezka2 : n.sciezka1;
        return std::filesystem::path(s).parent_path().string();
    }

    bool zsynchronizowanaNazwa(const Nazwa& n, std::size_t k) const
    {
        const std::string folder = folderNazwy(n);
        const std::string zrodlo = std::filesystem::path(n.sciezka1).parent_path().string();
        for (const auto& [e, f] : synchronizacjeFolderow_)
            if (e > n.zdarzenie && e < k && (f.empty() || f == folder || f == zrodlo)) return true;
        return false;
    }

    static void zastosuj(const Nazwa& n, std::map<std::string, std::size_t>& nazwy, std::set<std::string>& foldery)
    {
        switch (n.rodzaj) {
        case REJESTR_UTWORZENIE:
            nazwy[n.sciezka1] = n.plik;
            break;
        case REJESTR_ZMIANA_NAZWY: {
            const auto it = nazwy.find(n.sciezka1);
            if (it != nazwy.end()) {
                const std::size_t p = it->second;
                nazwy.erase(it);
                nazwy[n.sciezka2] = p;
            } else if (foldery.count(n.sciezka1)) {
                std::vector<std::pair<std::string, std::size_t>> przeniesione;
                for (auto i = nazwy.begin(); i != nazwy.end();) {
                    if (i->first.rfind(n.sciezka1 + "/", 0) == 0) {
                        przeniesione.emplace_back(n.sciezka2 + i->first.substr(n.sciezka1.size()), i->second);
                        i = nazwy.erase(i);
                    } else {
                        ++i;
                    }
                }
                for (auto& [s, p] : przeniesione)
                    nazwy[s] = p;
                std::set<std::string> nowe;
                for (auto i = foldery.begin(); i != foldery.end();) {
                    if (*i == n.sciezka1 || i->rfind(n.sciezka1 + "/", 0) == 0) {
                        nowe.insert(n.sciezka2 + i->substr(n.sciezka1.size()));
                        i = foldery.erase(i);
                    } else {
                        ++i;
                    }
                }
                foldery.insert(nowe.begin(), nowe.end());
            }
            break;
        }
        case REJESTR_USUNIECIE:
            nazwy.erase(n.sciezka1);
            break;
        case REJESTR_DOWIAZANIE:
            if (nazwy.count(n.sciezka1)) nazwy[n.sciezka2] = nazwy[n.sciezka1];
            break;
        case REJESTR_UTWORZENIE_FOLDERU:
            foldery.insert(n.sciezka1);
            break;
        case REJESTR_USUNIECIE_FOLDERU:
            foldery.erase(n.sciezka1);
            break;
        }
    }

    // The last event before k that synced the bytes at `bajt` of file i (SIZE_MAX: none).
    std::size_t ostatniaSynchronizacja(std::size_t i, std::uint64_t bajt, std::size_t k) const
    {
        std::size_t w = SIZE_MAX;
        for (const auto& s : pliki_[i].synchronizacje)
            if (s.zdarzenie < k && bajt >= s.od && bajt < s.doBajtu) w = s.zdarzenie;
        return w;
    }

    std::string tresc(std::size_t i, std::size_t k, ModelZaniku model, std::mt19937& los) const
    {
        // A moment (a number of events applied) between the last sync and k.
        const auto chwila = [&](std::size_t sync) -> std::size_t {
            const std::size_t od = sync == SIZE_MAX ? 0 : sync + 1;
            if (model == ModelZaniku::RozmiarBezStron || model == ModelZaniku::NazwyBezDanych ||
                model == ModelZaniku::PierwszeStrony)
                return od;
            if (model == ModelZaniku::Zachowane || model == ModelZaniku::DaneBezNazw ||
                model == ModelZaniku::StareNaglowki || od >= k)
                return model == ModelZaniku::Utracone ? od : k;
            if (model == ModelZaniku::Utracone) return od;
            const int r = std::uniform_int_distribution<int>(0, 9)(los);
            if (r < 4) return od;
            if (r < 8) return k;
            return std::uniform_int_distribution<std::size_t>(od, k)(los);
        };
        // The size at one moment, each page's bytes at a moment of its own: only the changes
        // that reach a page are applied to it.
        const Plik& p = pliki_[i];
        const bool rozmiarBezStron = model == ModelZaniku::RozmiarBezStron ||
                                     model == ModelZaniku::NazwyBezDanych || model == ModelZaniku::PierwszeStrony;
        const std::size_t rozmiar =
            rozmiarPo(i, rozmiarBezStron ? k : chwila(ostatniaSynchronizacja(i, UINT64_MAX - 1, k)));
        std::string w(rozmiar, '\0');
        const std::size_t krok = model == ModelZaniku::Sektory ? 512 : 4096;
        for (std::size_t strona = 0; strona < w.size(); strona += krok) {
            const std::size_t ostatnia = ostatniaSynchronizacja(i, strona, k);
            const std::size_t c = (model == ModelZaniku::RozmiarBezStron && strona == 0 && p.tabela) ||
                                          (model == ModelZaniku::PierwszeStrony && strona == 0)
                                      ? k
                                  : model == ModelZaniku::StareNaglowki && strona == 0
                                      ? (ostatnia == SIZE_MAX ? 0 : ostatnia + 1)
                                      : chwila(ostatnia);
            const std::size_t n = std::min<std::size_t>(krok, w.size() - strona);
            char* cel = w.data() + strona;
            std::size_t jest = std::min(n, p.poczatek.size() > strona ? p.poczatek.size() - strona : 0);
            std::memcpy(cel, p.poczatek.data() + strona, jest);
            std::memset(cel + jest, 0, n - jest);
            for (std::size_t e : p.zmiany) {
                if (e >= c) break;
                const Zdarzenie& z = z_[e];
                if (z.rodzaj == REJESTR_OBCIECIE) {
                    if (z.ile < strona + n)
                        std::memset(cel + (z.ile > strona ? z.ile - strona : 0), 0,
                                    n - (z.ile > strona ? z.ile - strona : 0));
                    continue;
                }
                const std::uint64_t od = std::max<std::uint64_t>(z.gdzie, strona);
                const std::uint64_t doBajtu = std::min<std::uint64_t>(z.gdzie + z.dane.size(), strona + n);
                if (od < doBajtu) std::memcpy(cel + (od - strona), z.dane.data() + (od - z.gdzie), doBajtu - od);
            }
        }
        return w;
    }

    // The size of file i after the first n events.
    std::size_t rozmiarPo(std::size_t i, std::size_t n) const
    {
        std::size_t r = pliki_[i].poczatek.size();
        for (std::size_t e : pliki_[i].zmiany) {
            if (e >= n) break;
            const Zdarzenie& z = z_[e];
            r = z.rodzaj == REJESTR_OBCIECIE
                    ? static_cast<std::size_t>(z.ile)
                    : std::max<std::size_t>(r, static_cast<std::size_t>(z.gdzie + z.dane.size()));
        }
        return r;
    }

    const StanKorzenia& przed_;
    const std::vector<Zdarzenie>& z_;
    std::vector<Plik> pliki_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> biezace_;
    std::map<std::string, std::size_t> nazwyPrzed_;
    std::vector<Nazwa> nazwy_;
    std::vector<std::pair<std::size_t, std::string>> synchronizacjeFolderow_;
};

// ---- what the record shows about the order of the calls ----

inline bool naKoncu(const std::string& s, const std::string& koncowka)
{
    if (s.size() < koncowka.size()) return false;
    for (std::size_t i = 0; i < koncowka.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[s.size() - koncowka.size() + i])) !=
            std::toupper(static_cast<unsigned char>(koncowka[i])))
            return false;
    return true;
}

// Which recorded file (device, inode) has which name, as the events made them.
inline std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> nazwyPlikow(const StanKorzenia& przed,
                                                                                  const std::vector<Zdarzenie>& z)
{
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> w;
    for (const auto& [s, p] : przed.pliki)
        w[{p.urzadzenie, p.wezel}] = s;
    for (const Zdarzenie& e : z) {
        if (e.rodzaj == REJESTR_UTWORZENIE) w[{e.urzadzenie, e.wezel}] = e.sciezka1;
        if (e.rodzaj == REJESTR_ZMIANA_NAZWY && e.wezel) w[{e.urzadzenie, e.wezel}] = e.sciezka2;
    }
    return w;
}

// The events one to a line (for a failing test's message): number, kind, file, place and length.
inline std::string opisZdarzen(const StanKorzenia& przed, const std::vector<Zdarzenie>& z)
{
    static const char* rodzaje[] = {"?",
                                    "zapis",
                                    "rozmiar",
                                    "sync",
                                    "msync",
                                    "sync folderu",
                                    "utworzenie",
                                    "zmiana nazwy",
                                    "usuniecie",
                                    "folder",
                                    "usuniecie folderu",
                                    "dowiazanie",
                                    "sync wszystkiego",
                                    "zamkniecie"};
    const auto nazwy = nazwyPlikow(przed, z);
    std::string w;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const Zdarzenie& e = z[i];
        const auto it = nazwy.find({e.urzadzenie, e.wezel});
        w += std::to_string(i) + " " + (e.rodzaj < 14 ? rodzaje[e.rodzaj] : "?") + " " +
             (it != nazwy.end() ? std::filesystem::path(it->second).filename().string() : std::string()) + " " +
             std::filesystem::path(e.sciezka1).filename().string() + " " +
             std::filesystem::path(e.sciezka2).filename().string() + " @" + std::to_string(e.gdzie) + " +" +
             std::to_string(e.ile) + " [" + std::to_string(e.proces) + "]\n";
    }
    return w;
}

// Tables' files (DBF, DBT) written and not synced before event n: their names.
inline std::vector<std::string> niezsynchronizowaneTabele(const StanKorzenia& przed, const std::vector<Zdarzenie>& z,
                                                          std::size_t n)
{
    const auto nazwy = nazwyPlikow(przed, z);
    std::map<std::pair<std::uint64_t, std::uint64_t>, bool> brudne;
    for (std::size_t i = 0; i < n && i < z.size(); ++i) {
        const Zdarzenie& e = z[i];
        const auto klucz = std::make_pair(e.urzadzenie, e.wezel);
        if (e.rodzaj == REJESTR_ZAPIS || e.rodzaj == REJESTR_OBCIECIE) brudne[klucz] = true;
        if (e.rodzaj == REJESTR_SYNC) brudne[klucz] = false;
        if (e.rodzaj == REJESTR_SYNC_WSZYSTKIEGO)
            for (auto& [k, b] : brudne)
                b = false;
    }
    std::vector<std::string> w;
    for (const auto& [k, b] : brudne) {
        const auto it = nazwy.find(k);
        if (b && it != nazwy.end() && (naKoncu(it->second, ".DBF") || naKoncu(it->second, ".DBT")))
            w.push_back(it->second);
    }
    return w;
}

// Whether a sync of the folder of `sciezka` comes after event n (before the events end).
inline bool folderZsynchronizowanyPo(const std::vector<Zdarzenie>& z, std::size_t n, const std::string& sciezka)
{
    const std::string folder = std::filesystem::path(sciezka).parent_path().string();
    for (std::size_t i = n + 1; i < z.size(); ++i)
        if ((z[i].rodzaj == REJESTR_SYNC_FOLDERU && z[i].sciezka1 == folder) || z[i].rodzaj == REJESTR_SYNC_WSZYSTKIEGO)
            return true;
    return false;
}

// The ways a power cut at point n (of the points of punktyZaniku, the last being the end) is
// tried: every unsynced write lost and one page-by-page mix everywhere, every write kept at
// every fourth point and at the end (it is the state a kill leaves, which other tests cover).
inline std::vector<ModelZaniku> modeleZaniku(std::size_t n, std::size_t punktow)
{
    if (n % 4 == 0 || n + 1 == punktow) return {ModelZaniku::Utracone, ModelZaniku::Strony, ModelZaniku::Zachowane};
    return {ModelZaniku::Utracone, ModelZaniku::Strony};
}

// The crash points worth looking at: before each event that syncs or names (the state on the
// disk changes only there) and at the end, at most `najwiecej` of them spread evenly.
inline std::vector<std::size_t> punktyZaniku(const std::vector<Zdarzenie>& z, std::size_t najwiecej = 400)
{
    std::vector<std::size_t> w;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i].rodzaj != REJESTR_ZAPIS && z[i].rodzaj != REJESTR_OBCIECIE && z[i].rodzaj != REJESTR_ZAMKNIECIE)
            w.push_back(i);
    w.push_back(z.size());
    if (w.size() <= najwiecej) return w;
    std::vector<std::size_t> r;
    for (std::size_t i = 0; i < najwiecej; ++i)
        r.push_back(w[i * w.size() / najwiecej]);
    r.push_back(z.size());
    return r;
}

} // namespace jx::testy
