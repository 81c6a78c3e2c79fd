#include "SilnikTabeliSql.h"

#include "BladWykonania.h"
#include "OpisBledu.h"
#include "PlikiDanych.h"
#include "PolaczenieSql.h"
#include "PorzadkiSql.h"
#include "Sciezki.h"
#include "SqlManager.h"
#include "TabelaDbf.h"
#include "TabeleSql.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace jx {


namespace {
// The engines of the server's tables this process has open, by table and year, and those of the
// rows native queries chose (each an engine of its own): what a refused action's locks are
// given back in.
struct OtwarteSql {
    std::mutex m;
    std::map<std::string, std::weak_ptr<SilnikTabeliSql>> tabele;
    std::vector<std::weak_ptr<SilnikTabeliSql>> wybrane;
};
OtwarteSql& otwarteSql()
{
    static OtwarteSql o;
    return o;
}
} // namespace

std::shared_ptr<SilnikTabeli> SilnikTabeliSql::dla(const fs::path& plik, TrybOtwarcia tryb)
{
    if (!plikNaSerwerze(plik)) return nullptr;
    const std::string nazwa = wielkieLitery(plik.stem().string());
    const OpisTabeli* opis = Katalog::tabela(nazwa);
    const int rok = opis->pojedyncza ? rokSql() : *rokZNazwyFolderu(plik.parent_path().filename().string());
    auto& p = PolaczenieSql::biezace();
    if (!p.polaczone()) {
        const std::string blad = p.polacz(ustawieniaSqlZOpcji());
        if (!blad.empty()) throw BladWykonania(blad);
    }
    // One engine per table and year in this process, shared by its work areas as a table file
    // is: the server's locks belong to the session, so the areas are told apart here.
    auto& o = otwarteSql();
    auto& otwarte = o.tabele;
    std::lock_guard l(o.m);
    const std::string klucz = nazwa + "/" + std::to_string(rok);
    if (auto s = otwarte[klucz].lock()) {
        if (tryb == TrybOtwarcia::Wylaczny || s->wylaczny())
            throw BladWykonania("Tabela " + nazwa + " jest otwarta na wyłączność lub już używana.");
        return s;
    }
    auto s = std::make_shared<SilnikTabeliSql>(*opis, plik, rok, tryb);
    otwarte[klucz] = s;
    return s;
}

std::shared_ptr<SilnikTabeli> SilnikTabeliSql::wybraneWiersze(const OpisTabeli& opis,
                                                              const std::vector<std::int64_t>& wiersze)
{
    auto s = std::make_shared<SilnikTabeliSql>(opis, wiersze);
    auto& o = otwarteSql();
    std::lock_guard l(o.m);
    std::erase_if(o.wybrane, [](const auto& w) { return w.expired(); });
    o.wybrane.push_back(s);
    return s;
}

namespace {

// The system's memory file system, where there is one to write in: a server table's scratch
// copy (its record layout, the memo texts read) is kept there, so reading a table from the server
// needs no room on the disk, which may be full. Empty where there is none.
const fs::path& folderPamieci()
{
    static const fs::path folder = [] {
        const fs::path shm = "/dev/shm";
        struct statfs s {};
        if (::statfs(shm.c_str(), &s) != 0 || s.f_type != TMPFS_MAGIC || ::access(shm.c_str(), W_OK | X_OK) != 0)
            return fs::path();
        return shm;
    }();
    return folder;
}

// This process's folder in the memory file system, made with its first scratch copy. It holds a
// file locked for as long as the process (or a child forked from it) lives: a folder whose lock
// is free was left by a program that ended without clearing it (killed), and goes when the next
// one makes its own, since memory is not given back by a restart of the program alone.
class PamiecRobocza {
public:
    static PamiecRobocza& instancja()
    {
        // Never destroyed, as the layouts' folder (see WzorceUkladow); the folder goes at exit.
        static PamiecRobocza* p = new PamiecRobocza;
        return *p;
    }

    // Empty when there is no memory file system to write in (powod then says why, when there is
    // one but its folder could not be made in it).
    fs::path folder()
    {
        std::lock_guard l(blokada_);
        if (!sprobowano_) {
            sprobowano_ = true;
            katalog_ = utworz();
        }
        return katalog_;
    }
    std::string powod()
    {
        folder();
        std::lock_guard l(blokada_);
        return powod_;
    }

private:
    fs::path utworz()
    {
        const fs::path& pamiec = folderPamieci();
        if (pamiec.empty()) return {};
        usunPorzucone(pamiec);
        std::string wzor = (pamiec / "jx-sql-XXXXXX").string();
        if (!::mkdtemp(wzor.data())) {
            powod_ = opisBleduSystemu(errno);
            return {};
        }
        const fs::path katalog = wzor;
        // Locked before it takes its name: a folder with the named file is never taken for left.
        const fs::path zamek = katalog / ".blokada";
        const int fd = ::open(zamek.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            ::rename(zamek.c_str(), (katalog / "blokada").c_str()) != 0) {
            powod_ = opisBleduSystemu(errno);
            if (fd >= 0) ::close(fd);
            std::error_code e;
            fs::remove_all(katalog, e);
            return {};
        }
        // The descriptor stays open (and the lock held) for the process's life.
        wlasciciel_ = ::getpid();
        std::atexit([] {
            // A forked child leaving must not take its parent's folder with it.
            auto& p = instancja();
            std::error_code blad;
            if (p.wlasciciel_ == ::getpid()) fs::remove_all(p.katalog_, blad);
        });
        return katalog;
    }

    // The folders of ended programs: only one whose lock file this process can lock is taken
    // (another user's cannot be opened; one being made has no lock file yet).
    static void usunPorzucone(const fs::path& pamiec)
    {
        std::error_code e;
        for (fs::directory_iterator it(pamiec, e), koniec; !e && it != koniec; it.increment(e)) {
            const fs::path folder = it->path();
            if (!folder.filename().string().starts_with("jx-sql-") || !fs::is_directory(fs::symlink_status(folder, e)))
                continue;
            const int fd = ::open((folder / "blokada").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                std::error_code blad;
                fs::remove_all(folder, blad);
            }
            ::close(fd);
        }
    }

    std::mutex blokada_;
    bool sprobowano_ = false;
    fs::path katalog_;
    std::string powod_;
    pid_t wlasciciel_ = 0;
};

bool wPamieci(const fs::path& katalog)
{
    const fs::path pamiec = PamiecRobocza::instancja().folder();
    return !pamiec.empty() && !katalog.empty() && katalog.parent_path() == pamiec;
}

// A new scratch folder: in memory (pamiec: in this process's folder there) or in the system's
// temporary folder. Throws fs::filesystem_error with the system's reason.
fs::path nowyKatalogRoboczy(bool pamiec)
{
    const fs::path gdzie = pamiec ? PamiecRobocza::instancja().folder() : fs::temp_directory_path();
    if (gdzie.empty()) throw fs::filesystem_error("", std::make_error_code(std::errc::no_such_file_or_directory));
    std::string wzor = (gdzie / (pamiec ? "XXXXXX" : "jx-sql-XXXXXX")).string();
    if (!::mkdtemp(wzor.data())) throw fs::filesystem_error("", std::error_code(errno, std::generic_category()));
    return wzor;
}

// Why a scratch copy (its folder, its file, the memo texts written into it) could not be
// written, in the system's words: the scratch file's own name tells the user nothing. Any other
// error passes (its scratch file named by the table). Called inside a catch block.
std::string powodKopiiRoboczej(const std::string& tabela)
{
    const auto bezKropki = [](std::string powod) {
        if (!powod.empty() && powod.back() == '.') powod.pop_back();
        return powod;
    };
    try {
        throw;
    } catch (const fs::filesystem_error& e) {
        return opisBleduSystemu(e.code());
    } catch (const BladWykonania& e) {
        std::string tekst = e.what();
        const std::size_t gdzie = tekst.find("jx-sql-");
        if (gdzie == std::string::npos) throw;
        // A write refused: the table layer names the file and gives the reason after it
        // ("... pliku "<file>": <why>.").
        for (const char* zapis : {"Nie można zapisać pliku", "Nie można utworzyć pliku", "Błąd zapisu pliku",
                                  "Nie można otworzyć pliku", "Nie można utworzyć tabeli"})
            if (tekst.starts_with(zapis)) {
                const std::size_t k = tekst.rfind("\": ");
                return k == std::string::npos ? std::string("błąd pliku roboczego") : bezKropki(tekst.substr(k + 3));
            }
        // Anything else about the copy's data: the table's name in place of the file's.
        const std::size_t od = tekst.rfind('"', gdzie), doKonca = tekst.find('"', gdzie);
        if (od != std::string::npos && doKonca != std::string::npos) tekst.replace(od + 1, doKonca - od - 1, tabela);
        throw BladWykonania(tekst);
    }
}

// The message of a scratch copy written neither in memory (powodPamieci; empty when there was
// no memory file system to try) nor on the disk: each place with its reason. Memory is no disk:
// its full file system is told as memory without room.
BladWykonania bladKopiiRoboczej(const std::string& tabela, std::string powodPamieci, const std::string& powodDysku)
{
    std::string tekst = "Nie można odczytać tabeli " + tabela + " z serwera: ";
    for (std::size_t i; (i = powodPamieci.find(" na dysku")) != std::string::npos;)
        powodPamieci.erase(i, 9);
    if (!powodPamieci.empty()) tekst += powodPamieci + " w pamięci roboczej; ";
    std::string dysk = powodDysku;
    if (dysk.find("dysk") == std::string::npos) dysk += " na dysku";
    return BladWykonania(tekst + dysk + " (w katalogu tymczasowym).");
}

// Makes a scratch copy by zrob(pamiec): in memory where the system has it, and on the disk
// (the temporary folder) where memory has no room or refuses the write. Only when both fail is
// the copy not made, both reasons told.
template <class F> auto wPamieciLubNaDysku(const std::string& tabela, F&& zrob)
{
    std::string powodPamieci = PamiecRobocza::instancja().powod();
    if (!PamiecRobocza::instancja().folder().empty()) {
        try {
            return zrob(true);
        } catch (...) {
            powodPamieci = powodKopiiRoboczej(tabela);
        }
    }
    try {
        return zrob(false);
    } catch (...) {
        throw bladKopiiRoboczej(tabela, powodPamieci, powodKopiiRoboczej(tabela));
    }
}

// A table without memo fields needs its scratch file only for the record layout, which
// never changes once written: one file per layout serves every open in the process, so an
// open creates and removes no files. A table with memos keeps a file of its own, since the
// memo texts read from the server are written into it.
class WzorceUkladow {
public:
    static WzorceUkladow& instancja()
    {
        // Never destroyed: tables of other static objects may still be closing at the end of
        // the process; the folder goes at exit.
        static WzorceUkladow* w = new WzorceUkladow;
        return *w;
    }

    std::shared_ptr<TabelaDbf> wzor(const OpisTabeli& opis)
    {
        std::string uklad = opis.nazwa;
        for (const PoleTabeli& p : opis.pola)
            uklad += "|" + p.nazwa + ":" + p.typ + std::to_string(p.dlugosc) + "." + std::to_string(p.dziesietne);
        std::lock_guard l(blokada_);
        if (wlasciciel_ != 0 && wlasciciel_ != ::getpid()) {
            // A forked child numbers its patterns in a folder of its own: two children of one
            // parent would otherwise make the same next pattern in the parent's folder.
            wzorce_.clear();
            for (fs::path& k : katalogi_)
                k.clear();
        }
        if (const auto it = wzorce_.find(uklad); it != wzorce_.end()) return it->second;
        auto t = wPamieciLubNaDysku(opis.nazwa, [&](bool pamiec) {
            fs::path& katalog = katalogi_[pamiec ? 0 : 1];
            std::error_code e;
            if (katalog.empty() || !fs::is_directory(katalog, e)) {
                // Made again if something cleared the temporary folder meanwhile.
                if (!wlasciciel_)
                    std::atexit([] {
                        // A forked child leaving must not take its parent's folders with it.
                        auto& w = instancja();
                        std::error_code blad;
                        if (w.wlasciciel_ == ::getpid())
                            for (const fs::path& k : w.katalogi_)
                                if (!k.empty()) fs::remove_all(k, blad);
                    });
                wlasciciel_ = ::getpid();
                katalog = nowyKatalogRoboczy(pamiec);
            }
            // The file keeps the table's own name: messages about a field name it.
            const fs::path folder = katalog / std::to_string(++numer_);
            fs::create_directory(folder);
            const fs::path plik = folder / (opis.nazwa + ".DBF");
            try {
                TabelaDbf::utworz(plik, opis.pola);
                return TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
            } catch (...) {
                fs::remove_all(folder, e);
                throw;
            }
        });
        wzorce_.emplace(std::move(uklad), t);
        return t;
    }

private:
    std::mutex blokada_;
    fs::path katalogi_[2]; // in memory, on the disk
    pid_t wlasciciel_ = 0;
    unsigned numer_ = 0;
    std::map<std::string, std::shared_ptr<TabelaDbf>> wzorce_;
};

} // namespace

void SilnikTabeliSql::przygotujRobocze()
{
    try {
        if (std::none_of(opis_.pola.begin(), opis_.pola.end(), [](const PoleTabeli& p) { return p.typ == 'M'; })) {
            wzor_ = WzorceUkladow::instancja().wzor(opis_);
            return;
        }
        wPamieciLubNaDysku(opis_.nazwa, [&](bool pamiec) {
            robocze_ = nowyKatalogRoboczy(pamiec);
            try {
                TabelaDbf::utworz(robocze_ / (opis_.nazwa + ".DBF"), opis_.pola);
                wzor_ = TabelaDbf::otworz(robocze_ / (opis_.nazwa + ".DBF"), TrybOtwarcia::Wylaczny);
            } catch (...) {
                std::error_code e;
                fs::remove_all(robocze_, e);
                robocze_.clear();
                throw;
            }
        });
    } catch (const BladWykonania&) {
        throw;
    } catch (...) {
        throw BladWykonania("Nie można odczytać tabeli " + opis_.nazwa +
                            " z serwera: " + powodKopiiRoboczej(opis_.nazwa) + ".");
    }
}

// The memo texts read so far go with the copy's memo file to the disk when memory has no room
// left for the next one: false when the copy is there already or cannot be moved (the reason
// then in powod).
bool SilnikTabeliSql::przeniesMemoNaDysk(std::string& powod)
{
    if (!wPamieci(robocze_) || !naDysku_.empty()) return false;
    try {
        naDysku_ = nowyKatalogRoboczy(false);
    } catch (const fs::filesystem_error& e) {
        powod = opisBleduSystemu(e.code());
        return false;
    }
    const fs::path stary = wzor_->sciezkaPlikuMemo();
    if (!wzor_->przeniesMemo(naDysku_ / stary.filename())) {
        powod = opisBleduSystemu(errno);
        std::error_code e;
        fs::remove_all(naDysku_, e);
        naDysku_.clear();
        return false;
    }
    // The memory's file goes: its texts are on the disk now.
    usunPlikDanych(stary);
    return true;
}

SilnikTabeliSql::SilnikTabeliSql(const OpisTabeli& opis, const std::vector<std::int64_t>& wiersze)
    : opis_(opis), sciezka_(fs::path(opis.nazwa + ".DBF")), rok_(rokSql()), firma_(idFirmySql()),
      tryb_(TrybOtwarcia::Wspolny), wybrane_(true), klucz_("JX:" + opis.nazwa)
{
    try {
        przygotujRobocze();
        std::string lista = "{";
        for (std::size_t i = 0; i < wiersze.size(); ++i)
            lista += (i ? "," : "") + std::to_string(wiersze[i]);
        dociagnij("jx_recno = ANY($1::bigint[])", {lista + "}"}, 0);
        // In the query's order.
        std::map<std::int64_t, std::size_t> gdzie;
        for (std::size_t i = 0; i < recno_.size(); ++i)
            gdzie[recno_[i]] = i;
        std::vector<std::int64_t> recno;
        std::vector<std::vector<char>> rekordy;
        for (const std::int64_t r : wiersze)
            if (const auto it = gdzie.find(r); it != gdzie.end()) {
                recno.push_back(r);
                rekordy.push_back(wiersze_[it->second]);
            }
        recno_ = std::move(recno);
        wiersze_ = std::move(rekordy);
    } catch (...) {
        wzor_.reset();
        std::error_code e;
        if (!robocze_.empty()) fs::remove_all(robocze_, e);
        if (!naDysku_.empty()) fs::remove_all(naDysku_, e);
        throw;
    }
}

SilnikTabeliSql::SilnikTabeliSql(const OpisTabeli& opis, const fs::path& sciezka, int rok, TrybOtwarcia tryb)
    : opis_(opis), sciezka_(sciezka), rok_(rok), firma_(idFirmySql()), tryb_(tryb), klucz_("JX:" + opis.nazwa)
{
    try {
        przygotujRobocze();
        utworzIndeksySql(opis_, *wzor_);
        if (tryb_ == TrybOtwarcia::Wylaczny && !blokada(0, false, false))
            throw BladWykonania("Tabela " + opis.nazwa + " jest używana przez inny program.");
        odswiezLiczbeRekordow(); // the year's first and last row only: the rows are read when reached
    } catch (...) {
        wzor_.reset();
        std::error_code e;
        if (!robocze_.empty()) fs::remove_all(robocze_, e);
        if (!naDysku_.empty()) fs::remove_all(naDysku_, e);
        throw;
    }
}

SilnikTabeliSql::~SilnikTabeliSql()
{
    try {
        for (const auto& [n, kto] : rekordy_) {
            (void)kto;
            zwolnij(wiersz(n), false);
            zwolnij(0, true);
        }
        if (plik_ || tryb_ == TrybOtwarcia::Wylaczny) zwolnij(0, false);
    } catch (const std::exception&) {
        // A lost connection has dropped its locks with it.
    }
    wzor_.reset();
    std::error_code e;
    if (!robocze_.empty()) fs::remove_all(robocze_, e);
    if (!naDysku_.empty()) fs::remove_all(naDysku_, e);
}

// Reads the rows matching the condition: appended after the known ones, or (zastap) in place
// of that record.
void SilnikTabeliSql::dociagnij(const std::string& warunek, const std::vector<std::optional<std::string>>& parametry,
                                std::uint32_t zastap)
{
    std::string kolumny = "jx_recno";
    for (const PoleTabeli& p : opis_.pola)
        kolumny += ", " + identyfikatorSql(p.nazwa);
    const WynikSql w = PolaczenieSql::biezace().wykonaj("SELECT " + kolumny + " FROM " + identyfikatorSql(opis_.nazwa) +
                                                            " WHERE " + warunek + " ORDER BY jx_recno",
                                                        parametry);
    if (zastap && w.wiersze() == 0) {
        miejsce(zastap)[0] = '*'; // deleted by another program meanwhile
        ++wersja_;
        return;
    }
    for (int r = 0; r < w.wiersze(); ++r) {
        std::vector<char> bufor = rekordZ(w, r, 1);
        if (zastap) {
            miejsce(zastap) = std::move(bufor);
        } else {
            recno_.push_back(std::stoll(w.tekst(r, 0)));
            wiersze_.push_back(std::move(bufor));
        }
    }
    ++wersja_;
}

std::vector<char> SilnikTabeliSql::rekordZ(const WynikSql& w, int r, int k0)
{
    std::vector<char> bufor = wzor_->pustyRekord();
    for (;;) {
        try {
            for (std::size_t k = 0; k < opis_.pola.size(); ++k)
                ustawPoleZSerwera(bufor.data(), static_cast<int>(k), w, r, static_cast<int>(k) + k0);
            return bufor;
        } catch (...) {
            // A memo text written into the scratch copy with no room left for it: from memory the
            // copy's memo texts move to the disk and the row is read again; only when the disk
            // refuses too is the table not read.
            const bool pamiec = wPamieci(robocze_) && naDysku_.empty();
            const std::string powod = powodKopiiRoboczej(opis_.nazwa);
            std::string powodDysku;
            if (pamiec && przeniesMemoNaDysk(powodDysku)) {
                bufor = wzor_->pustyRekord();
                continue;
            }
            if (pamiec) throw bladKopiiRoboczej(opis_.nazwa, powod, powodDysku);
            throw bladKopiiRoboczej(opis_.nazwa, {}, powod);
        }
    }
}

// A server value into its field: the bytes written straight where the text's form makes them
// certain to be those the value gives, else through the value (with its messages).
void SilnikTabeliSql::ustawPoleZSerwera(char* rekord, int pozycja, const WynikSql& w, int r, int k)
{
    const PoleTabeli& p = wzor_->pola()[static_cast<std::size_t>(pozycja)];
    char* b = rekord + p.przesuniecie;
    const auto dl = static_cast<std::size_t>(p.dlugosc);
    const bool pusta = w.pusta(r, k);
    switch (p.typ) {
    case 'C': {
        // ASCII bytes stand for themselves in every code page (see KodowanieZnakow::zUtf8).
        const std::string_view t = pusta ? std::string_view() : w.widok(r, k);
        if (std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            const std::size_t n = std::min(dl, t.size());
            if (n) std::memcpy(b, t.data(), n);
            std::memset(b + n, ' ', dl - n);
            return;
        }
        break;
    }
    case 'N':
    case 'F':
        // No number (NULL, or an empty text in a column of texts) is a blank field, as in a table
        // file: never the bytes of a 0 that a reader refusing a blank number would take for one.
        if (pusta || w.widok(r, k).find_first_not_of(' ') == std::string_view::npos) {
            std::memset(b, ' ', dl);
            return;
        }
        if (bajtyLiczbySql(p, w.widok(r, k), b)) return;
        if (!pusta && bajtyUszkodzonejLiczbySql(p, w.widok(r, k), b)) return; // kept damaged, named where used
        break;
    case 'D':
        if (pusta) {
            std::memset(b, ' ', 8);
            return;
        }
        if (bajtyDatySql(w.widok(r, k), b)) return;
        break;
    case 'L':
        b[0] = !pusta && w.widok(r, k) == "t" ? 'T' : 'F';
        return;
    default:
        break;
    }
    wzor_->ustawWartosc(rekord, pozycja, wartoscSql(opis_.pola[static_cast<std::size_t>(pozycja)], w, r, k));
}

std::vector<char>& SilnikTabeliSql::miejsce(std::uint32_t numer)
{
    if (wybrane_) return wiersze_[numer - 1];
    auto& m = pamiec_[numer];
    if (m.empty()) {
        m = wzor_->pustyRekord();
        m[0] = '*';
    }
    return m;
}

std::string SilnikTabeliSql::kolumnyWiersza() const
{
    std::string k;
    for (const PoleTabeli& p : opis_.pola)
        k += (k.empty() ? "" : ", ") + identyfikatorSql(p.nazwa);
    return k;
}

void SilnikTabeliSql::zapamietaj(std::int64_t recno, const WynikSql& w, int r, int k0)
{
    std::lock_guard l(blokada_);
    if (wybrane_) return;
    if (pamiec_.size() > 200'000) zapomnij();
    if (const std::uint32_t n = numerWiersza(recno)) pamiec_[n] = rekordZ(w, r, k0);
}

void SilnikTabeliSql::zapomnij()
{
    pamiec_.clear();
    znane_.clear();
}

bool SilnikTabeliSql::znany(std::uint32_t numer) const
{
    auto it = znane_.upper_bound(numer);
    if (it == znane_.begin()) return false;
    --it;
    return it->second >= numer;
}

// Reads the year's next ile rows from record od on in one statement (from the index of the
// year's rows); the numbers up to the last row read that no row has are no rows of the year.
void SilnikTabeliSql::przeczytajZakres(std::uint32_t od, std::uint32_t ile)
{
    if (pamiec_.size() > 200'000) zapomnij(); // memory does not grow with the table
    std::vector<std::optional<std::string>> p;
    const std::string w = warunekWierszy(p);
    const auto parametr = [&p](std::int64_t v) {
        p.emplace_back(std::to_string(v));
        return "$" + std::to_string(p.size());
    };
    const std::string odWiersza = parametr(baza_ + od);
    const std::string doWiersza = parametr(baza_ + liczba_);
    const std::string limit = parametr(ile);
    const std::string sql = "SELECT jx_recno, " + kolumnyWiersza() + " FROM " + identyfikatorSql(opis_.nazwa) +
                            " WHERE " + w + " AND jx_recno >= " + odWiersza + " AND jx_recno <= " + doWiersza +
                            " ORDER BY jx_recno LIMIT " + limit;
    const WynikSql wynik = PolaczenieSql::biezace().wykonaj(sql, p);
    const std::uint32_t koniec =
        wynik.wiersze() < static_cast<int>(ile)
            ? liczba_
            : static_cast<std::uint32_t>(std::stoll(wynik.tekst(wynik.wiersze() - 1, 0)) - baza_);
    // What was kept of the range is read again: rows deleted meanwhile are gone.
    pamiec_.erase(pamiec_.lower_bound(od), pamiec_.upper_bound(koniec));
    for (int r = 0; r < wynik.wiersze(); ++r)
        pamiec_[static_cast<std::uint32_t>(std::stoll(wynik.tekst(r, 0)) - baza_)] = rekordZ(wynik, r, 1);
    // A range already known inside the new one is swallowed by it.
    for (auto it = znane_.lower_bound(od); it != znane_.end() && it->first <= koniec;)
        it = znane_.erase(it);
    znane_[od] = koniec;
}

// The records a walk reads next (in any order: a query's rows newest first, say) in one
// statement; a number the server has no row of is a deleted record, as przeczytajZakres reads it.
void SilnikTabeliSql::przeczytajNaprzod(const std::vector<std::uint32_t>& numery)
{
    std::lock_guard l(blokada_);
    if (wybrane_ || baza_ < 0) return;
    std::vector<std::uint32_t> brak;
    for (const std::uint32_t n : numery)
        if (n >= 1 && n <= liczba_ && !pamiec_.count(n) && !znany(n)) brak.push_back(n);
    if (brak.empty()) return;
    if (pamiec_.size() + brak.size() > 200'000) zapomnij(); // memory does not grow with the table
    std::vector<std::optional<std::string>> p;
    const std::string w = warunekWierszy(p);
    std::string lista = "{";
    for (std::size_t i = 0; i < brak.size(); ++i)
        lista += (i ? "," : "") + std::to_string(baza_ + brak[i]);
    p.emplace_back(lista + "}");
    const std::string sql = "SELECT jx_recno, " + kolumnyWiersza() + " FROM " + identyfikatorSql(opis_.nazwa) +
                            " WHERE " + w + " AND jx_recno = ANY($" + std::to_string(p.size()) + "::bigint[])";
    const WynikSql wynik = PolaczenieSql::biezace().wykonaj(sql, p);
    const std::vector<char>& pusty = wzor_->pustyRekord();
    for (const std::uint32_t n : brak) {
        std::vector<char>& r = pamiec_[n];
        r = pusty;
        r[0] = '*';
    }
    for (int r = 0; r < wynik.wiersze(); ++r) {
        const std::int64_t n = std::stoll(wynik.tekst(r, 0)) - baza_;
        if (n >= 1 && n <= static_cast<std::int64_t>(liczba_))
            pamiec_[static_cast<std::uint32_t>(n)] = rekordZ(wynik, r, 1);
    }
}

const std::vector<PoleTabeli>& SilnikTabeliSql::pola() const
{
    return wzor_->pola();
}
int SilnikTabeliSql::pozycjaPola(std::string_view nazwa) const
{
    return wzor_->pozycjaPola(nazwa);
}
std::size_t SilnikTabeliSql::dlugoscRekordu() const
{
    return wzor_->dlugoscRekordu();
}
const KodowanieZnakow& SilnikTabeliSql::kodowanie() const
{
    return wzor_->kodowanie();
}
Wartosc SilnikTabeliSql::wartosc(const char* rekord, int pozycja)
{
    return wzor_->wartosc(rekord, pozycja);
}
void SilnikTabeliSql::ustawWartosc(char* rekord, int pozycja, const Wartosc& w)
{
    // The layout is borrowed from a scratch file of the table's name: a refusal names the
    // server's table, as the user knows it, not that file.
    const auto naSerwerze = [&](std::string tekst) {
        const std::string plik = "tabeli \"" + opis_.nazwa + ".DBF\"";
        if (const auto gdzie = tekst.find(plik); gdzie != std::string::npos)
            tekst.replace(gdzie, plik.size(), "tabeli " + opis_.nazwa + " na serwerze SQL");
        return tekst;
    };
    try {
        wzor_->ustawWartosc(rekord, pozycja, w);
    } catch (const BladWartosciPola& e) {
        throw BladWartosciPola(naSerwerze(e.what()), e.kolumna(), e.powod(), e.znak(), e.liczba());
    } catch (const BladWykonania& e) {
        throw BladWykonania(naSerwerze(e.what()));
    }
}
const std::vector<char>& SilnikTabeliSql::pustyRekord() const
{
    return wzor_->pustyRekord();
}

std::uint32_t SilnikTabeliSql::liczbaRekordow() const
{
    std::lock_guard l(blokada_);
    return wybrane_ ? static_cast<std::uint32_t>(recno_.size()) : liczba_;
}

std::uint32_t SilnikTabeliSql::odswiezLiczbeRekordow()
{
    std::lock_guard l(blokada_);
    if (wybrane_) return static_cast<std::uint32_t>(wiersze_.size()); // the query's rows stay its own
    // The year's last row (by anyone): the records appended since are numbered on to it. Until
    // the year has a row, its first row sets the numbering, the same in every program.
    std::vector<std::optional<std::string>> p;
    if (baza_ < 0) {
        const std::string pierwszy = skrajnyWiersz(false, p);
        const WynikSql wynik =
            PolaczenieSql::biezace().wykonaj("SELECT " + pierwszy + ", " + skrajnyWiersz(true, p), p);
        if (!wynik.pusta(0, 0)) {
            baza_ = std::stoll(wynik.tekst(0, 0)) - 1;
            liczba_ = static_cast<std::uint32_t>(std::stoll(wynik.tekst(0, 1)) - baza_);
            ++wersja_;
        }
        return liczba_;
    }
    const WynikSql wynik = PolaczenieSql::biezace().wykonaj("SELECT " + skrajnyWiersz(true, p), p);
    if (!wynik.pusta(0, 0)) {
        const std::int64_t n = std::stoll(wynik.tekst(0, 0)) - baza_;
        if (n > static_cast<std::int64_t>(liczba_)) {
            liczba_ = static_cast<std::uint32_t>(n);
            ++wersja_;
        }
    }
    return liczba_;
}

void SilnikTabeliSql::czytajRekord(std::uint32_t numer, char* bufor)
{
    std::lock_guard l(blokada_);
    if (numer < 1 || numer > liczbaRekordow())
        throw BladWykonania("Brak rekordu " + std::to_string(numer) + " tabeli " + opis_.nazwa);
    if (wybrane_) {
        std::copy(wiersze_[numer - 1].begin(), wiersze_[numer - 1].end(), bufor);
        return;
    }
    auto it = pamiec_.find(numer);
    if (it == pamiec_.end() && !znany(numer)) {
        przeczytajZakres(numer, 64);
        it = pamiec_.find(numer);
    }
    if (it == pamiec_.end()) {
        // No row of the year has this number: a deleted record.
        const std::vector<char>& pusty = wzor_->pustyRekord();
        std::copy(pusty.begin(), pusty.end(), bufor);
        bufor[0] = '*';
        return;
    }
    std::copy(it->second.begin(), it->second.end(), bufor);
}

std::uint32_t SilnikTabeliSql::czytajRekordy(std::uint32_t numer, std::uint32_t ile, char* bufor)
{
    std::lock_guard l(blokada_);
    if (!wybrane_ && numer >= 1 && numer <= liczbaRekordow() && !pamiec_.count(numer) && !znany(numer))
        przeczytajZakres(numer, std::clamp<std::uint32_t>(ile, 64, 4096));
    std::uint32_t n = 0;
    for (; n < ile && numer + n <= liczbaRekordow(); ++n)
        czytajRekord(numer + n, bufor + static_cast<std::size_t>(n) * dlugoscRekordu());
    return n;
}

// The columns of the year's rows in the range, straight into the caller's records: such records
// are never kept here, where any read would take them as whole.
std::optional<std::uint32_t> SilnikTabeliSql::czytajKolumnyRekordow(std::uint32_t numer, std::uint32_t ile,
                                                                    const std::vector<int>& kolumny, char* bufor)
{
    std::lock_guard l(blokada_);
    if (wybrane_) return std::nullopt;
    if (numer < 1 || numer > liczbaRekordow()) return 0;
    ile = std::min(ile, liczba_ - numer + 1);
    std::vector<std::optional<std::string>> p;
    const std::string w = warunekWierszy(p);
    const auto parametr = [&p](std::int64_t v) {
        p.emplace_back(std::to_string(v));
        return "$" + std::to_string(p.size());
    };
    std::string sql = "SELECT jx_recno";
    for (int k : kolumny)
        sql += ", " + identyfikatorSql(opis_.pola.at(static_cast<std::size_t>(k)).nazwa);
    const std::string odWiersza = parametr(baza_ + numer);
    const std::string doWiersza = parametr(baza_ + numer + ile - 1);
    sql += " FROM " + identyfikatorSql(opis_.nazwa) + " WHERE " + w + " AND jx_recno >= " + odWiersza +
           " AND jx_recno <= " + doWiersza + " ORDER BY jx_recno";
    const WynikSql wynik = PolaczenieSql::biezace().wykonaj(sql, p);
    const std::size_t dl = dlugoscRekordu();
    const std::vector<char>& pusty = wzor_->pustyRekord();
    // A number without a row is no row of the year: a deleted record.
    for (std::uint32_t i = 0; i < ile; ++i) {
        char* r = bufor + static_cast<std::size_t>(i) * dl;
        std::copy(pusty.begin(), pusty.end(), r);
        r[0] = '*';
    }
    for (int r = 0; r < wynik.wiersze(); ++r) {
        char* rekord = bufor + static_cast<std::size_t>(std::stoll(wynik.tekst(r, 0)) - baza_ - numer) * dl;
        rekord[0] = ' ';
        for (std::size_t k = 0; k < kolumny.size(); ++k)
            ustawPoleZSerwera(rekord, kolumny[k], wynik, r, static_cast<int>(k) + 1);
    }
    return ile;
}

std::vector<std::optional<std::string>> SilnikTabeliSql::wartosciRekordu(const char* bufor)
{
    std::vector<std::optional<std::string>> w;
    for (std::size_t k = 0; k < opis_.pola.size(); ++k)
        w.push_back(parametrSql(opis_.pola[k], wzor_->wartosc(bufor, static_cast<int>(k))));
    return w;
}

// The year of a per-year table and the company, in the catalogue's own columns of them. A row
// a native query chose keeps both when written: it may be of another year or company.
void SilnikTabeliSql::stempluj(std::vector<std::optional<std::string>>& w, bool dopisanie) const
{
    for (std::size_t k = 0; k < opis_.pola.size(); ++k) {
        if (opis_.pola[k].nazwa == "FIRMA_ID" && (dopisanie || !wybrane_)) w[k] = std::to_string(firma_);
        if (opis_.pola[k].nazwa == "ROK" && stemplujRok(dopisanie)) w[k] = std::to_string(rok_);
    }
}

void SilnikTabeliSql::zapiszRekord(std::uint32_t numer, const char* bufor)
{
    std::lock_guard l(blokada_);
    if (numer < 1 || numer > liczbaRekordow())
        throw BladWykonania("Brak rekordu " + std::to_string(numer) + " tabeli " + opis_.nazwa);
    auto& p = PolaczenieSql::biezace();
    const std::string recno = std::to_string(wiersz(numer));
    if (bufor[0] == '*') {
        std::vector<std::optional<std::string>> w;
        const std::string gdzie = tenWiersz(w, recno);
        p.wykonaj("DELETE FROM " + identyfikatorSql(opis_.nazwa) + " WHERE " + gdzie, w);
    } else {
        auto w = wartosciRekordu(bufor);
        stempluj(w, false);
        std::string ustaw;
        for (std::size_t k = 0; k < opis_.pola.size(); ++k)
            ustaw += (k ? ", " : "") + identyfikatorSql(opis_.pola[k].nazwa) + " = $" + std::to_string(k + 1);
        if (!wybrane_ && !opis_.pole("FIRMA_ID")) {
            w.emplace_back(std::to_string(firma_));
            ustaw += ", firma_id = $" + std::to_string(w.size());
        }
        if (stemplujRok(false) && !opis_.pole("ROK")) {
            w.emplace_back(std::to_string(rok_));
            ustaw += ", rok = $" + std::to_string(w.size());
        }
        const std::string gdzie = tenWiersz(w, recno);
        p.wykonaj("UPDATE " + identyfikatorSql(opis_.nazwa) + " SET " + ustaw + " WHERE " + gdzie, w);
    }
    auto& m = miejsce(numer);
    m.assign(bufor, bufor + dlugoscRekordu());
    if (bufor[0] != '*') {
        if (stemplujRok(false) && pozycjaPola("ROK") >= 0)
            wzor_->ustawWartosc(m.data(), pozycjaPola("ROK"), Wartosc(rok_));
        if (!wybrane_ && pozycjaPola("FIRMA_ID") >= 0)
            wzor_->ustawWartosc(m.data(), pozycjaPola("FIRMA_ID"), Wartosc(static_cast<double>(firma_)));
    }
    ++wersja_;
}

std::uint32_t SilnikTabeliSql::dopiszRekord(const char* bufor, const void* kto)
{
    std::lock_guard l(blokada_);
    auto w = wartosciRekordu(bufor);
    stempluj(w, true);
    std::string nazwy, miejsca;
    for (std::size_t k = 0; k < opis_.pola.size(); ++k) {
        nazwy += (k ? ", " : "") + identyfikatorSql(opis_.pola[k].nazwa);
        miejsca += (k ? ", $" : "$") + std::to_string(k + 1);
    }
    if (!opis_.pole("FIRMA_ID")) {
        w.emplace_back(std::to_string(firma_));
        nazwy += ", firma_id";
        miejsca += ", $" + std::to_string(w.size());
    }
    if (!opis_.pojedyncza && !opis_.pole("ROK")) {
        w.emplace_back(std::to_string(rok_));
        nazwy += ", rok";
        miejsca += ", $" + std::to_string(w.size());
    }
    const WynikSql r = PolaczenieSql::biezace().wykonaj("INSERT INTO " + identyfikatorSql(opis_.nazwa) + " (" + nazwy +
                                                            ") VALUES (" + miejsca + ") RETURNING jx_recno",
                                                        w);
    const std::int64_t nowy = std::stoll(r.tekst(0, 0));
    std::uint32_t numer = 0;
    if (wybrane_) {
        recno_.push_back(nowy);
        numer = static_cast<std::uint32_t>(recno_.size());
        wiersze_.emplace_back(bufor, bufor + dlugoscRekordu());
    } else {
        if (baza_ < 0) odswiezLiczbeRekordow(); // the year's first row: the numbering starts
        numer = static_cast<std::uint32_t>(nowy - baza_);
        if (numer > liczba_) {
            // Rows others appended before this one are numbers not read yet.
            liczba_ = numer;
        }
        pamiec_[numer].assign(bufor, bufor + dlugoscRekordu());
    }
    auto& m = miejsce(numer);
    // The stamped values are what the record holds from now on.
    if (!opis_.pojedyncza && pozycjaPola("ROK") >= 0) wzor_->ustawWartosc(m.data(), pozycjaPola("ROK"), Wartosc(rok_));
    if (pozycjaPola("FIRMA_ID") >= 0)
        wzor_->ustawWartosc(m.data(), pozycjaPola("FIRMA_ID"), Wartosc(static_cast<double>(firma_)));
    ++wersja_;
    if (!wylaczny()) zablokujRekord(numer, kto, true);
    return numer;
}

bool SilnikTabeliSql::blokada(std::int64_t wiersz, bool wspolna, bool czekaj)
{
    const std::string f =
        std::string(czekaj ? "pg_advisory_lock" : "pg_try_advisory_lock") + (wspolna ? "_shared" : "");
    const WynikSql w = PolaczenieSql::biezace().wykonaj("SELECT " + f + "(hashtext($1), $2::integer)::text",
                                                        {klucz_, std::to_string(wiersz)});
    return czekaj || w.tekst(0, 0) == "true";
}

void SilnikTabeliSql::zwolnij(std::int64_t wiersz, bool wspolna)
{
    PolaczenieSql::biezace().wykonaj(std::string("SELECT pg_advisory_unlock") + (wspolna ? "_shared" : "") +
                                         "(hashtext($1), $2::integer)",
                                     {klucz_, std::to_string(wiersz)});
}

bool SilnikTabeliSql::zablokujRekord(std::uint32_t numer, const void* kto, bool czekaj)
{
    for (;;) {
        {
            std::lock_guard l(blokada_);
            if (numer < 1 || numer > liczbaRekordow()) return false;
            const auto it = rekordy_.find(numer);
            if (it != rekordy_.end() && it->second == kto) return true;
            const bool zajety = (it != rekordy_.end()) || (plik_ && plik_ != kto);
            if (!zajety && zablokujICzytaj(numer)) {
                rekordy_[numer] = kto;
                czynnosci_[numer] = TabelaDbf::biezacaCzynnosc();
                oddanePoOdmowie_.erase({numer, kto});
                return true;
            }
            if (!czekaj) return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The record's lock (the table's key shared and the record's own) and its row as it stands, in
// one statement and one round trip; false, holding nothing, when another holds either.
bool SilnikTabeliSql::zablokujICzytaj(std::uint32_t numer)
{
    utworzFunkcjeSql();
    std::string sql = "SELECT z.zablokowany, (z.stan).jx_recno";
    for (const PoleTabeli& p : opis_.pola)
        sql += ", (z.stan)." + identyfikatorSql(p.nazwa);
    sql += " FROM jx_zablokuj_wiersz(hashtext($1), $2::integer, $2::integer::bigint, $3::bigint, $4::integer, NULL::" +
           identyfikatorSql(opis_.nazwa) + ") z";
    // Start from what other programs wrote: the row of this engine's company and year only.
    const std::int64_t r = wiersz(numer);
    const WynikSql w = PolaczenieSql::biezace().wykonaj(
        sql, {klucz_, std::to_string(r), wybrane_ ? std::nullopt : ParametrSql(std::to_string(firma_)),
              wybrane_ || opis_.pojedyncza ? std::nullopt : ParametrSql(std::to_string(rok_))});
    if (w.wiersze() != 1 || w.tekst(0, 0) != "t") return false;
    try {
        if (w.pusta(0, 1))
            miejsce(numer)[0] = '*'; // deleted by another program meanwhile
        else
            miejsce(numer) = rekordZ(w, 0, 2);
    } catch (...) {
        // Not read: not held either.
        zwolnij(r, false);
        zwolnij(0, true);
        throw;
    }
    ++wersja_;
    return true;
}

void SilnikTabeliSql::odblokujRekord(std::uint32_t numer, const void* kto)
{
    std::lock_guard l(blokada_);
    const auto it = rekordy_.find(numer);
    if (it == rekordy_.end() || it->second != kto) return;
    rekordy_.erase(it);
    // Both keys in one statement, sent without waiting for its answer (read before the next
    // statement): the server lets them go as it gets it, and a change written under the lock
    // costs one round trip more than the lock itself.
    auto& p = PolaczenieSql::biezace();
    const std::string sql =
        "SELECT pg_advisory_unlock(hashtext($1), $2::integer), pg_advisory_unlock_shared(hashtext($1), 0)";
    const std::vector<ParametrSql> parametry{klucz_, std::to_string(wiersz(numer))};
    if (!p.wyslijNaprzod(sql, parametry)) p.wykonaj(sql, parametry);
}

bool SilnikTabeliSql::maBlokadeRekordu(std::uint32_t numer, const void* kto) const
{
    std::lock_guard l(blokada_);
    const auto it = rekordy_.find(numer);
    return (it != rekordy_.end() && it->second == kto) || (plik_ && plik_ == kto);
}

bool SilnikTabeliSql::zablokujPlik(const void* kto, bool czekaj)
{
    for (;;) {
        {
            std::lock_guard l(blokada_);
            if (plik_ == kto) return true;
            bool inni = plik_ != nullptr;
            for (const auto& [n, k] : rekordy_)
                inni = inni || k != kto;
            if (!inni) {
                // This area's own record locks give way to the table lock.
                odblokujRekordy(kto);
                if (blokada(0, false, false)) {
                    plik_ = kto;
                    czynnoscPliku_ = TabelaDbf::biezacaCzynnosc();
                    return true;
                }
            }
            if (!czekaj) return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void SilnikTabeliSql::odblokujPlik(const void* kto)
{
    std::lock_guard l(blokada_);
    if (plik_ != kto) return;
    plik_ = nullptr;
    zwolnij(0, false);
}

bool SilnikTabeliSql::maBlokadePliku(const void* kto) const
{
    std::lock_guard l(blokada_);
    return plik_ == kto;
}

void SilnikTabeliSql::odblokujRekordy(const void* kto)
{
    std::lock_guard l(blokada_);
    std::vector<std::uint32_t> moje;
    for (const auto& [n, k] : rekordy_)
        if (k == kto) moje.push_back(n);
    if (moje.size() < 2) {
        for (std::uint32_t n : moje)
            odblokujRekord(n, kto);
        return;
    }
    // Each record's key and the table's shared key it holds, all in one statement.
    std::string lista = "{";
    for (std::uint32_t n : moje) {
        lista += (lista.size() > 1 ? "," : "") + std::to_string(wiersz(n));
        rekordy_.erase(n);
    }
    PolaczenieSql::biezace().wykonaj("SELECT count(pg_advisory_unlock(hashtext($1), r::integer)) + "
                                     "count(pg_advisory_unlock_shared(hashtext($1), 0)) FROM unnest($2::bigint[]) AS r",
                                     {klucz_, lista + "}"});
}

std::vector<std::uint32_t> SilnikTabeliSql::zablokujRekordy(const std::vector<std::uint32_t>& numery, const void* kto)
{
    if (wybrane_) return SilnikTabeli::zablokujRekordy(numery, kto);
    std::lock_guard l(blokada_);
    std::vector<std::uint32_t> zablokowane, proby;
    for (std::uint32_t n : numery) {
        if (n < 1 || n > liczbaRekordow()) continue;
        if (const auto it = rekordy_.find(n); it != rekordy_.end()) {
            if (it->second == kto) zablokowane.push_back(n);
        } else if (std::find(proby.begin(), proby.end(), n) == proby.end()) {
            proby.push_back(n);
        }
    }
    if (proby.empty() || (plik_ && plik_ != kto) || !blokada(0, true, false)) return zablokowane;
    auto& p = PolaczenieSql::biezace();
    std::string lista = "{";
    for (std::uint32_t n : proby)
        lista += (lista.size() > 1 ? "," : "") + std::to_string(wiersz(n));
    lista += "}";
    const WynikSql w =
        p.wykonaj("SELECT r FROM unnest($2::bigint[]) AS r WHERE pg_try_advisory_lock(hashtext($1), r::integer)",
                  {klucz_, lista});
    if (w.wiersze() == 0) {
        zwolnij(0, true);
        return zablokowane;
    }
    // Every record lock holds the table's key shared once, as a lock of one record does.
    if (w.wiersze() > 1)
        p.wykonaj("SELECT count(pg_advisory_lock_shared(hashtext($1), 0)) FROM generate_series(2, $2::integer)",
                  {klucz_, std::to_string(w.wiersze())});
    std::string wziete = "{";
    std::vector<std::uint32_t> nowe;
    for (int r = 0; r < w.wiersze(); ++r) {
        const std::int64_t recno = std::stoll(w.tekst(r, 0));
        const auto n = static_cast<std::uint32_t>(recno - baza_);
        rekordy_[n] = kto;
        czynnosci_[n] = TabelaDbf::biezacaCzynnosc();
        nowe.push_back(n);
        wziete += (r ? "," : "") + std::to_string(recno);
    }
    // Start from what other programs wrote; a row gone meanwhile is a deleted record.
    std::vector<std::optional<std::string>> parametry{wziete + "}"};
    const std::string warunek = "jx_recno = ANY($1::bigint[]) AND " + warunekWierszy(parametry);
    const WynikSql odczyt = p.wykonaj("SELECT jx_recno, " + kolumnyWiersza() + " FROM " +
                                          identyfikatorSql(opis_.nazwa) + " WHERE " + warunek,
                                      parametry);
    for (std::uint32_t n : nowe)
        miejsce(n)[0] = '*';
    for (int r = 0; r < odczyt.wiersze(); ++r)
        miejsce(static_cast<std::uint32_t>(std::stoll(odczyt.tekst(r, 0)) - baza_)) = rekordZ(odczyt, r, 1);
    ++wersja_;
    zablokowane.insert(zablokowane.end(), nowe.begin(), nowe.end());
    return zablokowane;
}

// Array literals of the server: every element quoted, NULL for a missing value.
namespace {

std::string elementTablicySql(const std::optional<std::string>& w)
{
    if (!w) return "NULL";
    std::string e = "\"";
    for (char c : *w) {
        if (c == '"' || c == '\\') e += '\\';
        e += c;
    }
    return e + '"';
}

} // namespace

void SilnikTabeliSql::zapiszPoleRekordow(int pozycja, const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci)
{
    if (wybrane_ || pozycja < 0 || static_cast<std::size_t>(pozycja) >= opis_.pola.size())
        return SilnikTabeli::zapiszPoleRekordow(pozycja, wartosci);
    zapiszPola(pozycja, wartosci, nullptr);
}

std::vector<std::uint32_t>
SilnikTabeliSql::zapiszPoleRekordowJesli(int pozycja, const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci,
                                         const std::vector<Wartosc>& byly)
{
    if (wybrane_ || pozycja < 0 || static_cast<std::size_t>(pozycja) >= opis_.pola.size())
        return SilnikTabeli::zapiszPoleRekordowJesli(pozycja, wartosci, byly);
    return zapiszPola(pozycja, wartosci, &byly);
}

std::vector<std::uint32_t> SilnikTabeliSql::zapiszPola(int pozycja,
                                                       const std::vector<std::pair<std::uint32_t, Wartosc>>& wartosci,
                                                       const std::vector<Wartosc>* byly)
{
    std::lock_guard l(blokada_);
    const PoleTabeli& pole = opis_.pola[static_cast<std::size_t>(pozycja)];
    std::string wiersze = "{", dane = "{", stare = "{";
    std::vector<std::pair<std::uint32_t, std::vector<char>>> nowe;
    std::vector<std::uint32_t> pominiete;
    std::map<std::int64_t, std::uint32_t> wgWiersza;
    bool zapis = false;
    for (std::size_t i = 0; i < wartosci.size(); ++i) {
        const auto& [n, w] = wartosci[i];
        if (n < 1 || n > liczbaRekordow())
            throw BladWykonania("Brak rekordu " + std::to_string(n) + " tabeli " + opis_.nazwa);
        // A record kept here is changed with its row; one not kept (a walk read only some of its
        // columns) is left to be read when reached: the UPDATE passes over a row deleted meanwhile.
        const bool trzymany = pamiec_.count(n) || znany(n);
        std::vector<char> rekord = wzor_->pustyRekord();
        if (trzymany) {
            czytajRekord(n, rekord.data());
            if (rekord[0] == '*') {
                pominiete.push_back(n);
                continue;
            }
        }
        if (byly) {
            // What the row must still hold is the server's to tell, not what is kept here.
            std::vector<char> stary = rekord;
            wzor_->ustawWartosc(stary.data(), pozycja, byly->at(i));
            stare += (zapis ? "," : "") + elementTablicySql(parametrSql(pole, wzor_->wartosc(stary.data(), pozycja)));
        }
        wzor_->ustawWartosc(rekord.data(), pozycja, w);
        wiersze += (zapis ? "," : "") + std::to_string(wiersz(n));
        dane += (zapis ? "," : "") + elementTablicySql(parametrSql(pole, wzor_->wartosc(rekord.data(), pozycja)));
        zapis = true;
        wgWiersza[wiersz(n)] = n;
        if (trzymany) nowe.emplace_back(n, std::move(rekord));
    }
    if (!zapis) return pominiete;
    std::vector<std::optional<std::string>> parametry{wiersze + "}", dane + "}"};
    const std::string kolumna = identyfikatorSql(pole.nazwa);
    const std::string typ = typSql(pole);
    std::string sql = "UPDATE " + identyfikatorSql(opis_.nazwa) + " AS t SET " + kolumna + " = v.w::" + typ;
    if (byly) {
        parametry.push_back(stare + "}");
        sql += " FROM unnest($1::bigint[], $2::text[], $3::text[]) AS v(r, w, s) WHERE t." + kolumna +
               " IS NOT DISTINCT FROM v.s::" + typ + " AND ";
    } else {
        sql += " FROM unnest($1::bigint[], $2::text[]) AS v(r, w) WHERE ";
    }
    sql += "t.jx_recno = v.r AND " + warunekWierszy(parametry);
    if (byly) sql += " RETURNING t.jx_recno";
    const WynikSql wynik = PolaczenieSql::biezace().wykonaj(sql, parametry);
    if (byly) {
        std::set<std::uint32_t> zapisane;
        for (int r = 0; r < wynik.wiersze(); ++r)
            zapisane.insert(wgWiersza.at(std::stoll(wynik.tekst(r, 0))));
        for (const auto& [w, n] : wgWiersza)
            if (!zapisane.count(n)) pominiete.push_back(n);
        std::erase_if(nowe, [&](const auto& z) { return !zapisane.count(z.first); });
        // A row passed over is read again from the server, as another left it.
        if (zapisane.size() < wgWiersza.size()) zapomnij();
    }
    for (auto& [n, rekord] : nowe)
        miejsce(n) = std::move(rekord);
    ++wersja_;
    return pominiete;
}

void SilnikTabeliSql::odblokujWszystko(const void* kto)
{
    odblokujRekordy(kto);
    odblokujPlik(kto);
}

bool SilnikTabeliSql::oddanaPoOdmowie(std::uint32_t numer, const void* kto)
{
    std::lock_guard l(blokada_);
    return oddanePoOdmowie_.erase({numer, kto}) != 0;
}

void SilnikTabeliSql::oddajBlokadyCzynnosci(std::uint64_t czynnosc)
{
    std::lock_guard l(blokada_);
    std::vector<std::pair<std::uint32_t, const void*>> oddane;
    for (const auto& [n, kto] : rekordy_)
        if (const auto c = czynnosci_.find(n); c != czynnosci_.end() && c->second == czynnosc) oddane.emplace_back(n, kto);
    for (const auto& [n, kto] : oddane) {
        odblokujRekord(n, kto);
        oddanePoOdmowie_.insert({n, kto});
    }
    if (plik_ && czynnoscPliku_ == czynnosc) odblokujPlik(plik_);
}

void SilnikTabeliSql::oddajBlokadyCzynnosciWszystkich(std::uint64_t czynnosc)
{
    std::vector<std::shared_ptr<SilnikTabeliSql>> tabele;
    {
        auto& o = otwarteSql();
        std::lock_guard l(o.m);
        for (const auto& [klucz, t] : o.tabele)
            if (auto p = t.lock()) tabele.push_back(std::move(p));
        for (const auto& t : o.wybrane)
            if (auto p = t.lock()) tabele.push_back(std::move(p));
    }
    for (const auto& t : tabele) {
        try {
            t->oddajBlokadyCzynnosci(czynnosc);
        } catch (const std::exception&) {
            // A lost connection has dropped its locks with it.
        }
    }
}

// The year's first (last) row, from the index of the year's rows. The company and the year
// are ranges, not equalities: with equalities the server may take the row numbers' own index
// and pass over every other year's row (a year's rows lie together, which its statistics do
// not show), so an open would take as long as the table is large. Each of the rows' ranges
// (zakresyWierszy) is asked by itself; the first (last) of their answers is the row.
std::string SilnikTabeliSql::skrajnyWiersz(bool ostatni, std::vector<std::optional<std::string>>& parametry) const
{
    const std::string kier = ostatni ? " DESC" : "";
    parametry.emplace_back(std::to_string(firma_));
    const std::string f = "$" + std::to_string(parametry.size());
    std::vector<std::string> firmy{"firma_id BETWEEN " + f + " AND " + f};
    if (firma_ == 0) firmy.push_back("firma_id IS NULL");
    std::vector<std::string> lata{""};
    std::string porzadek = "firma_id" + kier;
    if (!opis_.pojedyncza) {
        parametry.emplace_back(std::to_string(rok_));
        const std::string r = "$" + std::to_string(parametry.size());
        lata = {" AND rok BETWEEN " + r + " AND " + r};
        if (rok_ == 0) lata.push_back(" AND rok IS NULL");
        porzadek += ", rok" + kier;
    }
    std::vector<std::string> zapytania;
    for (const std::string& fw : firmy)
        for (const std::string& rw : lata)
            zapytania.push_back("(SELECT jx_recno FROM " + identyfikatorSql(opis_.nazwa) + " WHERE " + fw + rw +
                                " ORDER BY " + porzadek + ", jx_recno" + kier + " LIMIT 1)");
    if (zapytania.size() == 1) return zapytania.front();
    std::string lista;
    for (const std::string& z : zapytania)
        lista += (lista.empty() ? "(" : "), (") + z;
    return std::string("(SELECT ") + (ostatni ? "max" : "min") + "(r) FROM (VALUES " + lista + ")) AS z(r))";
}

std::vector<std::string> SilnikTabeliSql::zakresyWierszy(std::vector<std::optional<std::string>>& parametry) const
{
    parametry.emplace_back(std::to_string(firma_));
    const std::string f = "$" + std::to_string(parametry.size());
    std::vector<std::string> firmy{"firma_id = " + f};
    if (firma_ == 0) firmy.push_back("firma_id IS NULL");
    if (opis_.pojedyncza) return firmy;
    parametry.emplace_back(std::to_string(rok_));
    const std::string r = "$" + std::to_string(parametry.size());
    std::vector<std::string> lata{"rok = " + r};
    if (rok_ == 0) lata.push_back("rok IS NULL");
    std::vector<std::string> zakresy;
    for (const std::string& fw : firmy)
        for (const std::string& rw : lata)
            zakresy.push_back(fw + " AND " + rw);
    return zakresy;
}

std::string SilnikTabeliSql::warunekFirmy(std::vector<std::optional<std::string>>& parametry) const
{
    parametry.emplace_back(std::to_string(firma_));
    return warunekFirmySql(firma_, "$" + std::to_string(parametry.size()));
}

std::string SilnikTabeliSql::warunekWierszy(std::vector<std::optional<std::string>>& parametry) const
{
    const std::vector<std::string> zakresy = zakresyWierszy(parametry);
    if (zakresy.size() == 1) return zakresy.front();
    std::string w;
    for (const std::string& z : zakresy)
        w += (w.empty() ? "((" : ") OR (") + z;
    return w + "))";
}

// The row of a record, and only while it is still of this engine's year and company: a number
// without a row of the year (a deleted record) may be another year's row, never touched here.
std::string SilnikTabeliSql::tenWiersz(std::vector<std::optional<std::string>>& parametry,
                                       const std::string& recno) const
{
    parametry.emplace_back(recno);
    std::string w = "jx_recno = $" + std::to_string(parametry.size());
    if (!wybrane_) w += " AND " + warunekWierszy(parametry);
    return w;
}

std::uint32_t SilnikTabeliSql::numerWiersza(std::int64_t recno)
{
    std::lock_guard l(blokada_);
    if (wybrane_) {
        const auto it = std::find(recno_.begin(), recno_.end(), recno);
        return it == recno_.end() ? 0 : static_cast<std::uint32_t>(it - recno_.begin() + 1);
    }
    if (baza_ < 0 || recno - baza_ > static_cast<std::int64_t>(liczba_)) odswiezLiczbeRekordow();
    if (baza_ < 0 || recno <= baza_ || recno - baza_ > static_cast<std::int64_t>(liczba_)) return 0;
    const auto numer = static_cast<std::uint32_t>(recno - baza_);
    // The server gives a row read earlier as none (another workstation committed it after the
    // range around it was read): the range is no longer known, so its rows are read again.
    if (!pamiec_.count(numer) && znany(numer)) {
        auto it = std::prev(znane_.upper_bound(numer));
        znane_.erase(it);
        ++wersja_;
    }
    return numer;
}

void SilnikTabeliSql::poczatekPrzejscia()
{
    std::lock_guard l(blokada_);
    if (wybrane_ || (pamiec_.empty() && znane_.empty())) return;
    zapomnij();
    ++wersja_;
}

std::int64_t SilnikTabeliSql::wiersz(std::uint32_t numer) const
{
    std::lock_guard l(blokada_);
    if (wybrane_) return numer < 1 || numer > recno_.size() ? 0 : recno_[numer - 1];
    if (numer < 1 || numer > liczba_) return 0;
    return baza_ + numer;
}

void zainstalujSilnikSql()
{
    ustawWyborSilnika([](const fs::path& plik, TrybOtwarcia tryb) { return SilnikTabeliSql::dla(plik, tryb); });
}

} // namespace jx
