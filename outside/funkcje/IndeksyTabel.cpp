#include "IndeksyTabel.h"

#include "BladWykonania.h"
#include "Komunikaty.h"
#include "OpisBledu.h"
#include "PlikiDanych.h"
#include "PorzadkiSql.h"
#include "Sciezki.h"
#include "Zbiory.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <ctime>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

namespace jx {

namespace fs = std::filesystem;

namespace {

// The even counter a change ends with carries the table's count of records (bits 1..32) under a
// mark (the top byte): index files in step with it hold the rows of that many records. Another
// program's append leaves the counter as it was but not the count, so the files are out of step
// until built again, and no later write of this program (which starts from the files as they
// stand, see uzgodnij's zLiczba) can hide that. A counter without the mark (a table no change of
// this version ended, or one copied in) proves no count: a read takes the files in step with it as
// they are, writing nothing, and the first change builds them again from the table.
constexpr std::uint64_t kBityLiczby = 0x1FFFFFFFEull;
constexpr std::uint64_t kZnakLiczby = 0xA5ull << 56;
constexpr std::uint64_t kBajtZnaku = 0xFFull << 56;

std::uint64_t zLiczba(std::uint64_t parzysty, std::uint32_t liczba)
{
    return kZnakLiczby | (parzysty & ~kBajtZnaku & ~kBityLiczby & ~std::uint64_t{1}) |
           (static_cast<std::uint64_t>(liczba) << 1);
}

bool liczbaWLiczniku(std::uint64_t licznik)
{
    return licznik % 2 == 0 && (licznik & kBajtZnaku) == kZnakLiczby;
}

std::uint32_t liczbaZLicznika(std::uint64_t licznik)
{
    return static_cast<std::uint32_t>((licznik & kBityLiczby) >> 1);
}

// Whether an ended change's counter leaves the table's count as it stands to the files in step
// with it: no record past the count it carries (or, without the mark, it proves none). Fewer
// records (a file cut short, an append refused half-way) are the walks' to find: an entry past
// the table's end marks its file damaged.
bool licznikObejmuje(std::uint64_t licznik, std::uint32_t liczba)
{
    return licznik % 2 == 0 && (!liczbaWLiczniku(licznik) || liczba <= liczbaZLicznika(licznik));
}
bool licznikObejmujeTabele(TabelaDbf& tabela, std::uint64_t licznik)
{
    return licznikObejmuje(licznik, tabela.liczbaRekordowZNaglowka());
}

std::mutex gBlokadaTagow;
std::map<std::string, std::vector<IndeksTabeli>, std::less<>>& ustawioneTagi()
{
    static std::map<std::string, std::vector<IndeksTabeli>, std::less<>> t;
    return t;
}

std::string nazwaTabeliPliku(const fs::path& plikDbf)
{
    return wielkieLitery(plikDbf.stem().string());
}

// Live records read in blocks, each handed over with its number.
template <class F> void dlaZywychRekordow(TabelaDbf& tabela, F&& f)
{
    const std::uint32_t liczba = tabela.odswiezLiczbeRekordow();
    const std::size_t dl = tabela.dlugoscRekordu();
    constexpr std::uint32_t kBlok = 2048;
    std::vector<char> bufor(static_cast<std::size_t>(kBlok) * dl);
    for (std::uint32_t od = 1; od <= liczba; od += kBlok) {
        const std::uint32_t ile = tabela.czytajRekordy(od, std::min(kBlok, liczba - od + 1), bufor.data());
        for (std::uint32_t i = 0; i < ile; ++i) {
            const char* r = bufor.data() + static_cast<std::size_t>(i) * dl;
            if (r[0] != '*') f(od + i, r);
        }
        if (ile == 0) break;
    }
}

// Temporary files of builds that a killed process left (every build runs under the table's
// change lock, which the caller holds, so none of them is in progress).
void usunPorzuconeBudowy(TabelaDbf& tabela, const std::vector<const IndeksTabeli*>& tagi)
{
    std::error_code e;
    for (const auto& p : fs::directory_iterator(tabela.sciezka().parent_path(), e)) {
        const std::string n = p.path().filename().string();
        for (const auto* t : tagi)
            if (n.starts_with(plikIndeksu(tabela.sciezka(), t->tag).filename().string() + ".tmp")) {
                usunPlikDanych(p.path());
                break;
            }
    }
}

// Builds the files of the tags from the live records, each marked in step with stan.
void zbudujTagi(TabelaDbf& tabela, const std::vector<const IndeksTabeli*>& tagi,
                const std::vector<const KluczIndeksu*>& klucze, std::uint64_t stan)
{
    usunPorzuconeBudowy(tabela, tagi);
    // One pass over the table; each tag's keys go one after another into one buffer.
    const std::uint32_t liczba = tabela.liczbaRekordow();
    std::vector<std::string> bajty(tagi.size());
    std::vector<std::uint32_t> rekordy;
    rekordy.reserve(liczba);
    for (std::size_t t = 0; t < tagi.size(); ++t)
        bajty[t].reserve(static_cast<std::size_t>(liczba) * static_cast<std::size_t>(klucze[t]->dlugosc()));
    dlaZywychRekordow(tabela, [&](std::uint32_t numer, const char* r) {
        rekordy.push_back(numer);
        for (std::size_t t = 0; t < tagi.size(); ++t)
            klucze[t]->dopiszZRekordu(r, bajty[t]);
    });
    for (std::size_t t = 0; t < tagi.size(); ++t) {
        OpisIndeksuNtx opis;
        opis.wyrazenie = tagi[t]->klucz;
        opis.dlugoscKlucza = klucze[t]->dlugosc();
        opis.miejscaDziesietne = klucze[t]->dziesietne();
        opis.nazwaTagu = tagi[t]->tag.substr(0, 10);
        opis.kodowanie = &tabela.kodowanie();
        IndeksNtx::utworz(plikIndeksu(tabela.sciezka(), tagi[t]->tag), opis, std::move(bajty[t]),
                          t + 1 == tagi.size() ? std::move(rekordy) : rekordy, true, stan);
    }
}

// A private folder of index files (jx-indeksy-XXXXXX in the system's temporary folder), alive
// as long as the set that reads its files: a file removed while open would be taken for one
// built again and opened anew by its name. Its owner holds a lock on the mark inside it (.wlasciciel,
// put in place already locked), which the system drops when the owner ends however it ends: a
// folder whose mark is free is a killed reader's, removed by the next reader that makes one.
// A folder without the mark (being made, or an earlier program's) is never taken away.
constexpr const char* kZnakWlasciciela = ".wlasciciel";

bool zablokujZnak(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

void usunPorzuconeFolderyIndeksow(const fs::path& tymczasowy)
{
    std::error_code e;
    for (fs::directory_iterator it(tymczasowy, e), koniec; !e && it != koniec; it.increment(e)) {
        const std::string n = it->path().filename().string();
        struct stat st {};
        if (!n.starts_with("jx-indeksy-") || n.size() != 17 || ::lstat(it->path().c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const int fd = otworzPlikDanych(it->path() / kZnakWlasciciela, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // (An open-file lock: this process's own folders hold theirs on descriptors of their own.)
        if (zablokujZnak(fd)) usunFolderDanych(it->path());
        ::close(fd);
    }
}

std::shared_ptr<void> prywatnyFolderIndeksow(const TabelaDbf& tabela, const fs::path& tymczasowy)
{
    usunPorzuconeFolderyIndeksow(tymczasowy);
    const fs::path wzor = utworzFolderTymczasowyDanych(tymczasowy / "jx-indeksy-XXXXXX");
    if (wzor.empty())
        throw BladWykonania("Nie można utworzyć folderu tymczasowego dla indeksów tabeli " +
                            nazwaTabeliPliku(tabela.sciezka()) + ": " +
                            powodOtwarciaPlikuDanych(tymczasowy / "jx-indeksy", errno) + ".");
    struct Folder : fs::path {
        int znak = -1;
        ~Folder()
        {
            usunFolderDanych(*this);
            if (znak >= 0) ::close(znak);
        }
    };
    auto folder = std::make_shared<Folder>();
    static_cast<fs::path&>(*folder) = wzor;
    const fs::path roboczy = *folder / ".wlasciciel.nowy";
    folder->znak = otworzPlikDanych(roboczy, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (folder->znak < 0 || !zablokujZnak(folder->znak) ||
        przemianujPlikDanych(roboczy, *folder / kZnakWlasciciela) != 0)
        throw BladWykonania("Nie można utworzyć folderu tymczasowego dla indeksów tabeli " +
                            nazwaTabeliPliku(tabela.sciezka()) + ": " + opisBleduSystemu(errno) + ".");
    return std::static_pointer_cast<fs::path>(folder);
}

// For a program that may only read the table (its user may not write the file, or its writes are
// refused for want of the journal the others use): the tags whose files are missing or not in step with
// the table's counter are built from the table as it is into files of a private temporary
// folder, removed when the set is let go, so the rows come in each
// tag's order and nothing beside the table is written or locked for a change. The files in
// step are used as they are. The user is told once. Gives the counter the files were built for.
// A table this program may write whose files cannot be built beside it (no room on the disk:
// powod, the error) is read the same way, told so. The private folder is in the system's
// temporary folder, else (no room there either) in the memory's file system.
std::uint64_t zbudujBezZapisu(TabelaDbf& tabela, const std::vector<IndeksTabeli>& tagi,
                              const std::vector<const KluczIndeksu*>& klucze,
                              std::vector<std::optional<IndeksNtx>>& pliki, std::vector<std::shared_ptr<void>>& foldery,
                              std::uint32_t& liczba, const std::string* powod = nullptr, bool wszystkie = false)
{
    const std::uint64_t licznik = tabela.licznikZmian();
    // The count before the records are read: rows appended meanwhile make the files out of step.
    liczba = tabela.liczbaRekordowZNaglowka();
    const bool obejmuje = licznikObejmuje(licznik, liczba);
    std::vector<std::size_t> numery;
    for (std::size_t i = 0; i < tagi.size(); ++i) {
        if (!pliki[i]) {
            const fs::path p = plikIndeksu(tabela.sciezka(), tagi[i].tag);
            try {
                IndeksNtx plik(p, tabela.kodowanie());
                if (plik.sprawdzany() && plik.opis().wyrazenie == tagi[i].klucz &&
                    plik.opis().dlugoscKlucza == klucze[i]->dlugosc())
                    pliki[i].emplace(std::move(plik));
            } catch (const BladWykonania&) {
            }
        }
        if (!wszystkie && obejmuje && pliki[i] && pliki[i]->stanTabeli() == licznik) continue;
        numery.push_back(i);
    }
    if (numery.empty()) return licznik;
    std::vector<std::string> bajty(numery.size());
    std::vector<std::uint32_t> rekordy;
    dlaZywychRekordow(tabela, [&](std::uint32_t numer, const char* r) {
        rekordy.push_back(numer);
        for (std::size_t k = 0; k < numery.size(); ++k)
            klucze[numery[k]]->dopiszZRekordu(r, bajty[k]);
    });
    std::vector<fs::path> miejsca{fs::temp_directory_path()};
    std::error_code e;
    if (fs::is_directory("/dev/shm", e)) miejsca.emplace_back("/dev/shm");
    for (std::size_t m = 0; m < miejsca.size(); ++m) {
        try {
            auto nowy = prywatnyFolderIndeksow(tabela, miejsca[m]);
            const fs::path folder = *std::static_pointer_cast<const fs::path>(nowy);
            std::vector<std::optional<IndeksNtx>> zbudowane(numery.size());
            for (std::size_t k = 0; k < numery.size(); ++k) {
                const std::size_t i = numery[k];
                OpisIndeksuNtx opis;
                opis.wyrazenie = tagi[i].klucz;
                opis.dlugoscKlucza = klucze[i]->dlugosc();
                opis.miejscaDziesietne = klucze[i]->dziesietne();
                opis.nazwaTagu = tagi[i].tag.substr(0, 10);
                opis.kodowanie = &tabela.kodowanie();
                const fs::path p = folder / plikIndeksu(tabela.sciezka(), tagi[i].tag).filename();
                IndeksNtx::utworz(p, opis, m + 1 < miejsca.size() ? std::string(bajty[k]) : std::move(bajty[k]),
                                  rekordy, true, licznik);
                zbudowane[k].emplace(p, tabela.kodowanie());
            }
            for (std::size_t k = 0; k < numery.size(); ++k) {
                pliki[numery[k]].reset();
                pliki[numery[k]] = std::move(zbudowane[k]);
            }
            foldery.push_back(std::move(nowy));
            break;
        } catch (const BladWykonania&) {
            if (m + 1 == miejsca.size()) throw;
        }
    }
    tabela.zglosUwage(
        "Pliki indeksów tabeli " + nazwaTabeliPliku(tabela.sciezka()) +
        (powod ? " nie są zgodne z tabelą i nie mogą być teraz odbudowane (" + *powod +
                     "): wiersze są porządkowane w pamięci programu. Pliki indeksów zostaną odbudowane przy "
                     "najbliższym zapisie tabeli, gdy na dysku będzie miejsce."
               : std::string(" nie są zgodne z tabelą, a ten program może ją tylko czytać: wiersze są porządkowane "
                             "w pamięci programu. Pliki indeksów odbuduje najbliższe otwarcie tabeli przez program, "
                             "który może ją zapisywać.")));
    return licznik;
}

// Whether an index file's build failed for want of room on the disk (a full disk, a quota, a
// file-size limit): a read then orders the rows in memory.
bool brakMiejsca(const BladWykonania& b)
{
    const std::string t = b.what();
    for (int e : {ENOSPC, EDQUOT, EFBIG})
        if (t.find(opisBleduSystemu(e)) != std::string::npos) return true;
    return false;
}

class BlokadaZmian {
public:
    explicit BlokadaZmian(TabelaDbf& t) : t_(t) { t_.zablokujZmiany(); }
    ~BlokadaZmian() { t_.odblokujZmiany(); }
    BlokadaZmian(const BlokadaZmian&) = delete;
    BlokadaZmian& operator=(const BlokadaZmian&) = delete;

private:
    TabelaDbf& t_;
};

// A file without this program's mark (an earlier version's, another program's) has no sums
// to check it by: it is built again, as is one made for another key.
bool zgodny(const IndeksNtx& plik, const IndeksTabeli& tag, const KluczIndeksu& klucz)
{
    return plik.sprawdzany() && plik.opis().wyrazenie == tag.klucz && plik.opis().dlugoscKlucza == klucz.dlugosc();
}

// The index file of a tag when it exists and was made for the tag's key.
std::optional<IndeksNtx> otworzZgodny(TabelaDbf& tabela, const IndeksTabeli& tag, const KluczIndeksu& klucz)
{
    const fs::path p = plikIndeksu(tabela.sciezka(), tag.tag);
    try { // a missing file fails to open
        IndeksNtx plik(p, tabela.kodowanie());
        if (zgodny(plik, tag, klucz)) return plik;
    } catch (const BladWykonania&) {
    }
    return std::nullopt;
}

// The open files and keys of a set nobody uses, kept with its table.
struct OdlozoneIndeksy : TabelaDbf::Schowek {
    std::vector<IndeksTabeli> definicje;
    std::vector<KluczIndeksu> klucze;
    std::vector<IndeksNtx> pliki;
    std::optional<StempelFolderu> folder;
    // The private folders of files built for a user who may only read: they stay while their
    // files are kept (the next set takes such a file without a look at its path).
    std::vector<std::shared_ptr<void>> foldery;
};

// Whether an open index file carries the table's counter (with odnow, the file at its path
// is taken first when another process built it again).
bool wKroku(IndeksNtx& plik, std::uint64_t licznik, bool odnow = true)
{
    try {
        if (odnow) plik.odnowJesliZastapiony();
        return plik.stanTabeli() == licznik;
    } catch (const BladWykonania&) {
        return false;
    }
}

// Before index files put out of step by a killed writer's writes that could not be made good
// are built again: the records whose keys the old files (pliki, those there) disagree with
// (a key of another value, a record missing or listed when it is not live) are named.
void zglosNiezgodneKlucze(TabelaDbf& tabela, const std::vector<const KluczIndeksu*>& klucze,
                          std::vector<std::optional<IndeksNtx>>& pliki)
{
    std::vector<std::map<std::uint32_t, std::string>> stare(pliki.size());
    std::vector<bool> sa(pliki.size(), false);
    for (std::size_t i = 0; i < pliki.size(); ++i) {
        if (!pliki[i]) continue;
        try {
            for (WpisNtx& w : pliki[i]->wszystkie())
                stare[i][w.rekord] = std::move(w.klucz);
            sa[i] = true;
        } catch (const BladWykonania&) { // a damaged file is built again anyway
        }
    }
    std::set<std::uint32_t> rozne;
    std::string klucz;
    dlaZywychRekordow(tabela, [&](std::uint32_t numer, const char* r) {
        for (std::size_t i = 0; i < pliki.size(); ++i) {
            if (!sa[i]) continue;
            klucz.clear();
            klucze[i]->dopiszZRekordu(r, klucz);
            const auto it = stare[i].find(numer);
            if (it == stare[i].end() || it->second != klucz)
                rozne.insert(numer);
            else
                stare[i].erase(it);
        }
    });
    for (std::size_t i = 0; i < pliki.size(); ++i)
        for (const auto& [numer, k] : stare[i])
            if (sa[i]) rozne.insert(numer);
    if (rozne.empty()) return;
    std::string lista;
    std::size_t n = 0;
    for (std::uint32_t r : rozne) {
        if (++n > 20) {
            lista += " i inne";
            break;
        }
        lista += (lista.empty() ? "" : ", ") + std::to_string(r);
    }
    tabela.zglosUwage("Pliki indeksów tabeli " + nazwaTabeliPliku(tabela.sciezka()) + " nie zgadzały się z " +
                      (rozne.size() == 1 ? "rekordem " + lista +
                                               " (zapis przerwanego programu, którego nie można było dokończyć): "
                                               "sprawdź go."
                                         : "rekordami " + lista +
                                               " (zapisy przerwanego programu, których nie można było dokończyć): "
                                               "sprawdź je.") +
                      " Pliki indeksów zbudowano od nowa.");
}

// Under the table's change lock: builds the files that are missing (pliki[i] empty), not in
// step with the table's counter, or all of them after a change stopped half-way (then the
// count of records is first taken from the file's size, taking in what it appended).
// Such a repair, or a build of all (wszystkie), is itself a change, odd until it ends. Files
// built for a table no change is under way in are built for its counter as it is, so a table
// only read keeps every byte: each file is put in place whole, and another program that had
// a file of the tag open finds the one at its path in step. Gives the counter the files now carry.
std::uint64_t uzgodnij(TabelaDbf& tabela, const std::vector<IndeksTabeli>& tagi,
                       const std::vector<const KluczIndeksu*>& klucze, std::vector<std::optional<IndeksNtx>>& pliki,
                       bool wszystkie, bool przedZmiana = false)
{
    std::uint64_t licznik = tabela.licznikZmian();
    const bool przerwana = licznik % 2 != 0;
    // Rows another program appended (or took away) since the counter: every file is built again.
    // So too before a change when the counter proves no count: the change's counter will.
    const bool obcaLiczba =
        !przerwana && (!licznikObejmujeTabele(tabela, licznik) || (przedZmiana && !liczbaWLiczniku(licznik)));
    std::vector<const IndeksTabeli*> doZbudowania;
    std::vector<const KluczIndeksu*> kluczeDoZbudowania;
    std::vector<std::size_t> numery;
    for (std::size_t i = 0; i < tagi.size(); ++i) {
        if (!wszystkie && !pliki[i]) pliki[i] = otworzZgodny(tabela, tagi[i], *klucze[i]); // built meanwhile
        if (!wszystkie && !przerwana && !obcaLiczba && pliki[i] && wKroku(*pliki[i], licznik)) continue;
        doZbudowania.push_back(&tagi[i]);
        kluczeDoZbudowania.push_back(klucze[i]);
        numery.push_back(i);
    }
    if (numery.empty()) return licznik;
    if (tabela.wezSprawdzenieKluczy()) zglosNiezgodneKlucze(tabela, klucze, pliki);
    const bool zmiana = przerwana || wszystkie || obcaLiczba;
    if (przerwana)
        tabela.ustalLiczbeRekordowZRozmiaru(&tabela);
    else if (zmiana)
        tabela.zapiszLicznikZmian(TabelaDbf::nowyZnacznikZmian(true));
    // The count before the files are read: rows appended meanwhile make the files out of step
    // again, never in step without them.
    const std::uint64_t nowy =
        zmiana ? zLiczba(TabelaDbf::nowyZnacznikZmian(false), tabela.liczbaRekordowZNaglowka()) : licznik;
    zbudujTagi(tabela, doZbudowania, kluczeDoZbudowania, nowy);
    std::size_t n = 0;
    for (std::size_t i = 0; i < tagi.size(); ++i) {
        if (n < numery.size() && numery[n] == i) {
            pliki[i].emplace(plikIndeksu(tabela.sciezka(), tagi[i].tag), tabela.kodowanie());
            ++n;
        } else if (zmiana) {
            pliki[i]->ustawStanTabeli(nowy);
        }
    }
    if (zmiana) tabela.zapiszLicznikZmian(nowy);
    return nowy;
}

// What the index engine keeps for one work area.
class StanObszaru : public ObserwatorObszaru {
public:
    explicit StanObszaru(std::shared_ptr<ZestawIndeksow> z) : zestaw(std::move(z)) {}
    void przedZapisemRekordu(ObszarRoboczy& obszar) override
    {
        zestaw->rozpocznijZmiane(obszar.tabela().maBlokadePliku(&obszar));
    }
    void poZapisieRekordu(ObszarRoboczy&, std::uint32_t numer, std::span<const char> przed,
                          std::span<const char> po) override
    {
        zestaw->poZapisie(numer, przed, po);
    }
    void poNieudanymZapisie(ObszarRoboczy&) override { zestaw->przerwijZmiane(); }
    void przedZwolnieniemPliku(ObszarRoboczy&) override { zestaw->zakonczPartie(); }
    void przedZamknieciem(ObszarRoboczy& obszar) override;

    std::shared_ptr<ZestawIndeksow> zestaw;
    int tag = 0; // the controlling tag, 0: record order
    bool znaleziony = false;
    std::optional<std::string> gora, dol; // the scope
    std::optional<WpisNtx> ostatni;       // the entry the order stood on last
    bool zamowionyZastosowany = false;
};

thread_local std::unordered_map<const ObszarRoboczy*, std::shared_ptr<StanObszaru>> tStany;
thread_local ZestawIndeksow* tPartie = nullptr; // the first set of this thread with a run open
thread_local std::unordered_map<std::string, std::weak_ptr<ZestawIndeksow>> tZestawy;

void StanObszaru::przedZamknieciem(ObszarRoboczy& obszar)
{
    struct Usuniecie {
        ObszarRoboczy& o;
        ~Usuniecie() { tStany.erase(&o); }
    } usuniecie{obszar};
    zestaw->zakonczPartie();
}

StanObszaru* stan(ObszarRoboczy& obszar)
{
    const auto it = tStany.find(&obszar);
    return it == tStany.end() ? nullptr : it->second.get();
}

// Whether a key with the damaged fields uszkodzone (their bytes unknown) may lie from gora to
// dol (searched, maybe partial keys; none: open) in the order of plik. One searched key for both
// (a seek, a scope of one value) holds the key whose sound fields within it are its own; else the
// key's sound bytes before its first damaged field decide, as far as they go.
bool mozeLezecWZakresie(const IndeksNtx& plik, std::string_view klucz,
                        const std::vector<KluczIndeksu::UszkodzonePole>& uszkodzone,
                        const std::optional<std::string>& gora, const std::optional<std::string>& dol)
{
    if (gora && dol && *gora == *dol) {
        const std::string_view k = *gora;
        std::size_t od = 0;
        const auto zgodne = [&](std::size_t doBajtu) {
            const std::size_t koniec = std::min(doBajtu, k.size());
            return od >= koniec ||
                   plik.porownajPrzedrostek(klucz.substr(od, koniec - od), k.substr(od, koniec - od)) == 0;
        };
        for (const auto& u : uszkodzone) {
            if (!zgodne(u.od)) return false;
            od = u.od + u.dlugosc;
        }
        return zgodne(klucz.size());
    }
    const std::string_view pewne = klucz.substr(0, uszkodzone.empty() ? klucz.size() : uszkodzone.front().od);
    const auto porownaj = [&](std::string_view szukany) {
        const std::size_t n = std::min(pewne.size(), szukany.size());
        return plik.porownajPrzedrostek(pewne.substr(0, n), szukany.substr(0, n));
    };
    return (!gora || porownaj(*gora) >= 0) && (!dol || porownaj(*dol) <= 0);
}

// A seek or a scope over tag t from gora to dol (and, with inny, within that range too) meets
// the rows whose key holds a damaged number, kept apart from every number's key: one whose sound
// fields may put it there refuses the look, naming the table, the field and the row, rather than
// the look passing over it in silence. One look at the tag finds whether it has such rows.
void odmowUszkodzonychWZakresie(SilnikTabeli& tabela, ZestawIndeksow::Tag& t, const std::optional<std::string>& gora,
                                const std::optional<std::string>& dol,
                                const std::optional<std::string>& innaGora = std::nullopt,
                                const std::optional<std::string>& innyDol = std::nullopt)
{
    const std::string u = t.klucz.kluczUszkodzony();
    if (u.empty()) return;
    const auto pierwszy = t.plik.szukaj(u);
    if (!pierwszy || t.plik.porownajPrzedrostek(pierwszy->klucz, u) != 0) return;
    std::vector<char> rekord(tabela.dlugoscRekordu());
    std::vector<KluczIndeksu::UszkodzonePole> uszkodzone;
    for (const auto& w : t.plik.zakres(u)) {
        if (w.rekord == 0 || (w.rekord > tabela.liczbaRekordow() && w.rekord > tabela.odswiezLiczbeRekordow()))
            continue; // past the table's records: a file cut short, passed over as a walk does
        tabela.czytajRekord(w.rekord, rekord.data());
        if (rekord[0] == '*') continue;
        const std::string klucz = t.klucz.zRekorduZUszkodzeniami(rekord.data(), uszkodzone);
        if (uszkodzone.empty()) continue; // mended meanwhile: its entry is another writer's to move
        if (mozeLezecWZakresie(t.plik, klucz, uszkodzone, gora, dol) &&
            mozeLezecWZakresie(t.plik, klucz, uszkodzone, innaGora, innyDol))
            throw BladWykonania(odmowaUszkodzonejLiczby(tabela, rekord.data(), uszkodzone.front().pole, w.rekord));
    }
}

// The controlling order of an area: a tag's index file, within the scope, or (tag 0) the
// record order.
//
// Every entry an order gives is checked against its record, which is read here once and
// handed to the area: a record number past the table's end makes the file damaged, and a key
// that is not the record's (with the table unchanged meanwhile) makes the set build the file
// again and the step is taken anew from the new file.
class PorzadekIndeksu : public PorzadekRekordow {
public:
    explicit PorzadekIndeksu(StanObszaru& s) : s_(s) { numerTagu_ = &s.tag; }

    std::uint32_t pierwszy(ObszarRoboczy& o) override
    {
        zastosujZamowiony(o);
        if (s_.tag == 0) return o.tabela().liczbaRekordow() >= 1 || o.tabela().odswiezLiczbeRekordow() >= 1 ? 1 : 0;
        if (s_.gora || s_.dol) odmowUszkodzonychWZakresie(o.tabela(), tag(), s_.gora, s_.dol);
        return krok(o, true,
                    [&](ZestawIndeksow::Tag& t) { return s_.gora ? t.plik.szukaj(*s_.gora) : t.plik.pierwszy(); });
    }

    std::uint32_t ostatni(ObszarRoboczy& o) override
    {
        zastosujZamowiony(o);
        if (s_.tag == 0) return o.tabela().odswiezLiczbeRekordow();
        if (s_.gora || s_.dol) odmowUszkodzonychWZakresie(o.tabela(), tag(), s_.gora, s_.dol);
        return krok(o, false,
                    [&](ZestawIndeksow::Tag& t) { return s_.dol ? t.plik.szukajOstatni(*s_.dol) : t.plik.ostatni(); });
    }

    std::uint32_t nastepny(ObszarRoboczy& o, std::uint32_t numer) override
    {
        if (s_.tag == 0) {
            // The count is read again only at its known end: another program may have appended.
            if (numer < o.tabela().liczbaRekordow()) return numer + 1;
            return numer < o.tabela().odswiezLiczbeRekordow() ? numer + 1 : 0;
        }
        const WpisNtx od = skad(o, tag(), numer);
        return krok(o, true, [&](ZestawIndeksow::Tag& t) { return t.plik.nastepny(od); });
    }

    std::uint32_t poprzedni(ObszarRoboczy& o, std::uint32_t numer) override
    {
        if (s_.tag == 0) return numer > 1 ? numer - 1 : 0;
        const WpisNtx od = skad(o, tag(), numer);
        return krok(o, false, [&](ZestawIndeksow::Tag& t) { return t.plik.poprzedni(od); });
    }

    const char* przeczytany(ObszarRoboczy& o, std::uint32_t numer) override
    {
        return numer == numerPrzeczytanego_ && wersjaPrzeczytanego_ == o.tabela().wersja() ? rekord_.data() : nullptr;
    }

private:
    ZestawIndeksow::Tag& tag() { return s_.zestaw->tagPotwierdzony(static_cast<std::size_t>(s_.tag - 1)); }

    // One step of the order (forward or back): the entry szukaj gives, checked against its
    // record. An entry past the table's records (a file cut short, whose index files the next
    // maintenance run builds again) is passed over as a deleted row is, changing no file.
    template <class F> std::uint32_t krok(ObszarRoboczy& o, bool naprzod, F&& szukaj)
    {
        for (int proba = 0;; ++proba) {
            auto& t = tag();
            std::uint32_t n = wZakresie(t, szukaj(t));
            while (n != 0 && pozaTabela(o.tabela(), n)) {
                const WpisNtx w = *s_.ostatni;
                n = wZakresie(t, naprzod ? t.plik.nastepny(w) : t.plik.poprzedni(w));
            }
            if (n == 0 || sprawdzWpis(o, t, proba > 0)) return n;
        }
    }

    // The count is read again before an entry is passed over: another program may have appended.
    static bool pozaTabela(SilnikTabeli& tabela, std::uint32_t n)
    {
        return n > tabela.liczbaRekordow() && n > tabela.odswiezLiczbeRekordow();
    }

    // The record of the entry the order stands on, read once: true when its key is the
    // entry's (or the table changed meanwhile, as a walk that steps on past a changed key
    // expects); false when the set found the file wrong and will build it again.
    bool sprawdzWpis(ObszarRoboczy& o, ZestawIndeksow::Tag& t, bool poOdbudowie)
    {
        const std::uint32_t n = s_.ostatni->rekord;
        SilnikTabeli& tabela = o.tabela();
        numerPrzeczytanego_ = 0;
        rekord_.resize(tabela.dlugoscRekordu());
        const std::uint64_t wersja = tabela.wersja();
        tabela.czytajRekord(n, rekord_.data());
        numerPrzeczytanego_ = n;
        wersjaPrzeczytanego_ = wersja;
        if (t.klucz.zRekordu(rekord_.data()) == s_.ostatni->klucz) return true;
        if (!s_.zestaw->niezgodnyWpis(t)) return true;
        if (poOdbudowie) t.plik.uszkodzony(); // the file built anew disagrees too
        return false;
    }

    // The order asked for when the table was opened takes effect at the first walk.
    void zastosujZamowiony(ObszarRoboczy& o)
    {
        if (s_.zamowionyZastosowany) return;
        s_.zamowionyZastosowany = true;
        if (o.zamowionyPorzadek.jestNil()) return;
        const int n = s_.zestaw->numer(o.zamowionyPorzadek);
        if (n > 0 || (o.zamowionyPorzadek.jestLiczba() && o.zamowionyPorzadek.liczba() == 0)) s_.tag = n;
    }

    std::uint32_t wZakresie(ZestawIndeksow::Tag& t, const std::optional<WpisNtx>& w)
    {
        s_.ostatni.reset();
        if (!w) return 0;
        if (s_.gora && t.plik.porownajPrzedrostek(w->klucz, *s_.gora) < 0) return 0;
        if (s_.dol && t.plik.porownajPrzedrostek(w->klucz, *s_.dol) > 0) return 0;
        if (w->rekord == 0) t.plik.uszkodzony();
        s_.ostatni = w;
        return w->rekord;
    }

    // Where a step starts: the entry the order gave last when the area still stands on its
    // record, so the walk goes on from there even if the record's key changed meanwhile;
    // otherwise the record's key.
    WpisNtx skad(ObszarRoboczy& o, ZestawIndeksow::Tag& t, std::uint32_t numer)
    {
        if (s_.ostatni && s_.ostatni->rekord == numer) return *s_.ostatni;
        return WpisNtx{kluczRekordu(o, t, numer), numer};
    }

    // The key the record had when the area read it (its walk goes on from there).
    static std::string kluczRekordu(ObszarRoboczy& o, ZestawIndeksow::Tag& t, std::uint32_t numer)
    {
        if (!o.eof() && o.numerRekordu() == numer) return t.klucz.zRekordu(o.rekord().data());
        std::vector<char> r(o.tabela().dlugoscRekordu());
        o.tabela().czytajRekord(numer, r.data());
        return t.klucz.zRekordu(r.data());
    }

    StanObszaru& s_;
    std::vector<char> rekord_;
    std::uint32_t numerPrzeczytanego_ = 0;
    std::uint64_t wersjaPrzeczytanego_ = 0;
};

StanObszaru& wymaganyStan(ObszarRoboczy& o)
{
    StanObszaru* s = stan(o);
    if (!s) throw BladWykonania("Tabela " + o.alias() + " nie ma indeksów.");
    return *s;
}

} // namespace

void ustawTagiTabeli(const std::string& nazwa, std::vector<IndeksTabeli> tagi)
{
    std::lock_guard l(gBlokadaTagow);
    ustawioneTagi()[wielkieLitery(nazwa)] = std::move(tagi);
}

std::vector<IndeksTabeli> tagiTabeli(const std::string& nazwa)
{
    {
        std::lock_guard l(gBlokadaTagow);
        const auto it = ustawioneTagi().find(wielkieLitery(nazwa));
        if (it != ustawioneTagi().end()) return it->second;
    }
    const OpisTabeli* t = Katalog::tabela(nazwa);
    return t ? t->indeksy : std::vector<IndeksTabeli>{};
}

fs::path plikIndeksu(const fs::path& plikDbf, const std::string& tag)
{
    return plikDbf.parent_path() / (nazwaTabeliPliku(plikDbf) + "_" + wielkieLitery(tag) + ".NTX");
}

// ---- ZestawIndeksow ----

std::shared_ptr<ZestawIndeksow> ZestawIndeksow::dla(TabelaDbf& tabela)
{
    const std::string klucz = tabela.sciezka().string();
    if (auto it = tZestawy.find(klucz); it != tZestawy.end()) {
        if (auto z = it->second.lock()) return z;
        tZestawy.erase(it);
    }
    const auto tagi = tagiTabeli(nazwaTabeliPliku(tabela.sciezka()));
    if (tagi.empty()) return nullptr;

    // The folder first: a name changed after this look shows next time. The table's open has
    // just looked at it, before the index files' names are looked at here.
    auto folder = tabela.wezStempelOtwarcia();
    if (!folder) folder = stempelFolderu(tabela.sciezka().parent_path());
    // The files and keys of the table's last set, when it had these tags.
    std::unique_ptr<TabelaDbf::Schowek> schowek = tabela.wyjmijSchowek();
    auto* odlozone = dynamic_cast<OdlozoneIndeksy*>(schowek.get());
    if (odlozone &&
        !std::equal(tagi.begin(), tagi.end(), odlozone->definicje.begin(), odlozone->definicje.end(),
                    [](const IndeksTabeli& a, const IndeksTabeli& b) { return a.tag == b.tag && a.klucz == b.klucz; }))
        odlozone = nullptr;

    // No name in the folder changed since the kept files were last looked at by their paths.
    const bool folderBezZmian = folder && odlozone && odlozone->folder == folder;

    // The keys first: a wrong key expression is reported before any file is touched.
    std::vector<KluczIndeksu> klucze;
    klucze.reserve(tagi.size());
    if (odlozone)
        klucze = std::move(odlozone->klucze);
    else
        for (const auto& t : tagi)
            klucze.emplace_back(t.klucz, tabela);

    // The files as they are, when all of them carry the table's even counter; otherwise,
    // under the change lock, a missing index file, one made for another key and one not in
    // step with the table are built from the table.
    std::vector<std::optional<IndeksNtx>> pliki(tagi.size());
    std::vector<const KluczIndeksu*> wskazniki;
    bool bezZapisu = false;
    const std::uint64_t uszkodzenia = IndeksNtx::uszkodzenia(); // damage found before this look is seen by it
    std::uint64_t licznik = tabela.licznikZmian();
    bool wszystkieWKroku = licznikObejmujeTabele(tabela, licznik);
    for (std::size_t i = 0; i < tagi.size(); ++i) {
        wskazniki.push_back(&klucze[i]);
        if (odlozone && odlozone->pliki[i].takJakNaDysku(folderBezZmian) &&
            zgodny(odlozone->pliki[i], tagi[i], klucze[i]))
            pliki[i] = std::move(odlozone->pliki[i]);
        else
            pliki[i] = otworzZgodny(tabela, tagi[i], klucze[i]);
        // The header was read just now, after the table's counter: no second read is needed.
        wszystkieWKroku = wszystkieWKroku && pliki[i] && pliki[i]->stanTabeliZNaglowka() == licznik;
    }
    std::vector<std::shared_ptr<void>> foldery;
    if (odlozone) foldery = std::move(odlozone->foldery);
    // The count the files hold the rows of (the table's now when the counter proves none).
    std::uint32_t liczba = liczbaWLiczniku(licznik)
                               ? std::min(liczbaZLicznika(licznik), tabela.liczbaRekordowZNaglowka())
                               : tabela.liczbaRekordowZNaglowka();
    if (!wszystkieWKroku && tabela.tylkoDoOdczytu()) {
        // Writes refused for want of room (no journal could be made) are told with that cause,
        // not as a program that may only read the table.
        std::string powod = tabela.odmowaZapisu();
        const bool bezMiejsca = !powod.empty() && brakMiejsca(BladWykonania(powod));
        licznik = zbudujBezZapisu(tabela, tagi, wskazniki, pliki, foldery, liczba, bezMiejsca ? &powod : nullptr);
    } else if (!wszystkieWKroku) {
        try {
            BlokadaZmian blokada(tabela);
            const std::uint32_t teraz = tabela.liczbaRekordowZNaglowka();
            licznik = uzgodnij(tabela, tagi, wskazniki, pliki, false);
            liczba = liczbaWLiczniku(licznik) ? std::min(liczbaZLicznika(licznik), teraz) : teraz;
        } catch (const BladWykonania& b) {
            // A read never needs room on the disk: the files are built in memory.
            if (!brakMiejsca(b)) throw;
            const std::string powod = b.what();
            licznik = zbudujBezZapisu(tabela, tagi, wskazniki, pliki, foldery, liczba, &powod);
            bezZapisu = true;
        }
    }

    schowek.reset(); // the files not taken over are closed
    std::shared_ptr<ZestawIndeksow> z(new ZestawIndeksow(tabela), &ZestawIndeksow::zwolnij);
    for (std::size_t i = 0; i < tagi.size(); ++i)
        z->tagi_.push_back(Tag{tagi[i].tag, std::move(klucze[i]), std::move(*pliki[i])});
    z->definicje_ = tagi;
    z->folderyBezZapisu_ = std::move(foldery);
    z->bezZapisu_ = bezZapisu;
    if (folderBezZmian || (folder && ustalonyStempel(tabela.sciezka().parent_path(), *folder))) z->folder_ = folder;
    z->sprawdzony_ = licznik;
    z->liczbaSprawdzona_ = liczba;
    z->znaneUszkodzenia_ = uszkodzenia;
    tZestawy[klucz] = z;
    return z;
}

void ZestawIndeksow::zwolnij(ZestawIndeksow* z)
{
    // A change under way (a failed write) leaves the files to be looked at by a fresh open.
    const bool wToku = z->zmiana_.has_value();
    z->przerwijZmiane();
    if (z->wlasna_ && !wToku) {
        try {
            auto o = std::make_unique<OdlozoneIndeksy>();
            o->definicje = std::move(z->definicje_);
            o->folder = z->folder_;
            o->foldery = std::move(z->folderyBezZapisu_);
            for (auto& t : z->tagi_) {
                o->klucze.push_back(std::move(t.klucz));
                o->pliki.push_back(std::move(t.plik));
            }
            z->tabela_.schowaj(std::move(o));
        } catch (...) { // nothing kept: the next set opens the files anew
        }
    }
    delete z; // and with it, maybe, the table's last user
}

int ZestawIndeksow::numer(const Wartosc& tag) const
{
    if (tag.jestLiczba()) {
        const auto n = static_cast<int>(tag.liczba());
        return n >= 1 && n <= static_cast<int>(tagi_.size()) ? n : 0;
    }
    if (tag.jestTekstem()) {
        const std::string t = wielkieLitery(tag.tekst());
        for (std::size_t i = 0; i < tagi_.size(); ++i)
            if (wielkieLitery(tagi_[i].nazwa) == t) return static_cast<int>(i + 1);
    }
    return 0;
}

std::uint64_t ZestawIndeksow::uzgodnijPodBlokada(bool przedZmiana, bool wszystkie)
{
    std::vector<std::optional<IndeksNtx>> pliki;
    std::vector<const KluczIndeksu*> klucze;
    for (auto& t : tagi_) {
        // (Files built in memory are left to their tags: those at the tags' paths are looked at.)
        if (bezZapisu_)
            pliki.emplace_back();
        else
            pliki.emplace_back(std::move(t.plik));
        klucze.push_back(&t.klucz);
    }
    {
        struct Zwrot { // the files go back to their tags on every path
            std::vector<Tag>& tagi;
            std::vector<std::optional<IndeksNtx>>& pliki;
            ~Zwrot()
            {
                for (std::size_t i = 0; i < tagi.size(); ++i)
                    if (pliki[i]) tagi[i].plik = std::move(*pliki[i]);
            }
        } zwrot{tagi_, pliki};
        const std::uint32_t liczba = tabela_.liczbaRekordowZNaglowka();
        sprawdzony_ = uzgodnij(tabela_, definicje_, klucze, pliki, wszystkie, przedZmiana);
        liczbaSprawdzona_ = liczbaWLiczniku(sprawdzony_) ? std::min(liczbaZLicznika(sprawdzony_), liczba) : liczba;
    }
    // Every tag now has its file beside the table: the files a full disk had built in a private
    // folder (in the memory's file system maybe) go with their folders, as when the set is let go.
    if (bezZapisu_ && !tabela_.tylkoDoOdczytu()) folderyBezZapisu_.clear();
    bezZapisu_ = false;
    return sprawdzony_;
}

namespace {

// An index file found out of step with its table's rows: the user is told once per file in the run.
void powiedzONiezgodnym(const IndeksNtx& plik, const TabelaDbf& tabela)
{
    static std::mutex blokada;
    static std::set<std::string> powiedziane;
    bool powiedziec = false;
    {
        std::lock_guard l(blokada);
        powiedziec = powiedziane.insert(plik.plik().string()).second;
    }
    if (powiedziec)
        POWIADOMIENIE("Plik indeksu " + plik.plik().string() + " nie zgadza się z tabelą " +
                      nazwaTabeliPliku(tabela.sciezka()) + " i nie będzie używany. Indeks zostanie odbudowany.");
}

} // namespace

bool ZestawIndeksow::niezgodnyWpis(Tag& t)
{
    if (zmiana_) return false;
    const std::uint64_t licznik = tabela_.licznikZmian();
    // Changed since the set was last found in step: a writer moved the record meanwhile.
    if (licznik != sprawdzony_ || licznik % 2 != 0 || tabela_.liczbaRekordowZNaglowka() != liczbaSprawdzona_)
        return false;
    powiedzONiezgodnym(t.plik, tabela_);
    try {
        t.plik.uszkodzony(); // marks the file: the next look at the set builds it again
    } catch (const BladWykonania&) {
    }
    return true;
}

void ZestawIndeksow::sprawdz()
{
    if (zmiana_) return; // this set's own change is under way: its files are read as it has them
    const std::uint64_t licznik = tabela_.licznikZmian();
    const std::uint64_t uszkodzenia = IndeksNtx::uszkodzenia();
    if (licznik == sprawdzony_ && tabela_.liczbaRekordowZNaglowka() == liczbaSprawdzona_ &&
        uszkodzenia == znaneUszkodzenia_)
        return;
    const std::uint32_t liczba = tabela_.liczbaRekordowZNaglowka();
    znaneUszkodzenia_ = uszkodzenia;
    // The count moved under a counter that did not: another program's append or cut, whatever the
    // counter proves.
    const bool obcaLiczba = licznik == sprawdzony_ && liczba > liczbaSprawdzona_;
    if (!obcaLiczba && licznikObejmuje(licznik, liczba)) {
        bool zgodne = true;
        for (auto& t : tagi_)
            zgodne = zgodne && wKroku(t.plik, licznik);
        if (zgodne) {
            sprawdzony_ = licznik;
            liczbaSprawdzona_ = liczba;
            return;
        }
    }
    // Odd: a writer is half-way (wait for it) or was stopped (then build again).
    if (tabela_.tylkoDoOdczytu()) {
        zbudujTagiBezZapisu(nullptr, obcaLiczba);
    } else {
        try {
            BlokadaZmian blokada(tabela_);
            uzgodnijPodBlokada(obcaLiczba);
        } catch (const BladWykonania& b) {
            // A read never needs room on the disk: the files are built in memory.
            if (!brakMiejsca(b)) throw;
            const std::string powod = b.what();
            zbudujTagiBezZapisu(&powod);
            bezZapisu_ = true;
        }
    }
}

namespace {

std::uint64_t bitTagu(std::size_t numer)
{
    return std::uint64_t{1} << std::min<std::size_t>(numer, 63);
}

} // namespace

ZestawIndeksow::Tag& ZestawIndeksow::tagPotwierdzony(std::size_t numer)
{
    sprawdz();
    potwierdz(numer);
    return tagi_[numer];
}

void ZestawIndeksow::potwierdz(std::size_t numer)
{
    // (This set's own change under way: its files are read as it has them.)
    if (zmiana_ || tabela_.indeksyPotwierdzone(bitTagu(numer))) return;
    const bool tylkoCzytac = tabela_.tylkoDoOdczytu();
    std::optional<BlokadaZmian> blokada; // no writer of this program is half-way meanwhile
    // The files in step with the counter as it stands under the lock: a writer of this program that
    // ended its change before the lock was taken may have brought them on, or built them anew.
    for (int proba = 0; !tylkoCzytac; ++proba) {
        blokada.emplace(tabela_);
        if (proba == 3 ||
            (tabela_.licznikZmian() == sprawdzony_ && tabela_.liczbaRekordowZNaglowka() == liczbaSprawdzona_))
            break;
        blokada.reset();
        sprawdz();
    }
    const auto stempel = tabela_.stempelPliku();
    const std::int64_t od = TabelaDbf::czasRzeczywisty();
    if (zgodnyZRekordami(tagi_[numer])) {
        if (stempel && tabela_.stempelPliku() == stempel) tabela_.potwierdzIndeksy(*stempel, od, bitTagu(numer));
        return;
    }
    // Rows changed in place by a program that keeps no index files (the count and the counter as
    // they were): the files are built again from the rows, the user told. A counter that moved
    // meanwhile is a writer of this program's (one that may only read takes no change lock).
    if (tabela_.licznikZmian() == sprawdzony_) powiedzONiezgodnym(tagi_[numer].plik, tabela_);
    if (tylkoCzytac) {
        zbudujTagiBezZapisu(nullptr, true);
        if (stempel && tabela_.stempelPliku() == stempel) tabela_.potwierdzIndeksy(*stempel, od, ~std::uint64_t{0});
        return;
    }
    tabela_.przedWlasnymZapisem(true);
    try {
        uzgodnijPodBlokada(true, true);
    } catch (const BladWykonania& b) {
        tabela_.poWlasnymZapisie(false);
        if (!brakMiejsca(b)) throw;
        const std::string powod = b.what();
        zbudujTagiBezZapisu(&powod, true);
        bezZapisu_ = true;
        return;
    } catch (...) {
        tabela_.poWlasnymZapisie(false);
        throw;
    }
    tabela_.poWlasnymZapisie(true);
}

// Whether the tag's file lists exactly the live records, each under its record's key: the records
// the header counts, as far as the file holds them (entries past a file cut short, rows past the
// count that a refused append left, are the walks' to pass over, as without this look). A damaged
// file raises its error here, as a walk along it would.
bool ZestawIndeksow::zgodnyZRekordami(Tag& tag)
{
    const std::uint32_t liczba = tabela_.liczbaRekordowZNaglowka();
    const std::size_t dl = tabela_.dlugoscRekordu();
    constexpr std::uint32_t kBlok = 2048;
    std::vector<char> bufor(static_cast<std::size_t>(kBlok) * dl);
    // Every live record's key in record order, one after another: record n's from poczatki[n - 1]
    // to poczatki[n] (a deleted record's empty), without a string or a sort per record.
    std::string klucze;
    std::vector<std::size_t> poczatki{0};
    std::vector<unsigned char> stan; // per record: 0 deleted, 1 live, 2 live and found in the file
    poczatki.reserve(static_cast<std::size_t>(liczba) + 1);
    stan.reserve(liczba);
    std::uint32_t przeczytane = 0, zywe = 0;
    while (przeczytane < liczba) {
        const std::uint32_t ile =
            tabela_.czytajRekordy(przeczytane + 1, std::min(kBlok, liczba - przeczytane), bufor.data());
        for (std::uint32_t i = 0; i < ile; ++i) {
            const char* r = bufor.data() + static_cast<std::size_t>(i) * dl;
            const bool zywy = r[0] != '*';
            if (zywy) tag.klucz.dopiszZRekordu(r, klucze);
            poczatki.push_back(klucze.size());
            stan.push_back(zywy ? 1 : 0);
            zywe += zywy ? 1 : 0;
        }
        if (ile == 0) break;
        przeczytane += ile;
    }
    // Each entry within the records read names a live record not named before, under its key;
    // and every live record is named.
    std::uint32_t znalezione = 0;
    for (const WpisNtx& e : tag.plik.wszystkie()) {
        if (e.rekord > przeczytane) continue;
        if (e.rekord == 0 || stan[e.rekord - 1] != 1) return false;
        const std::size_t od = poczatki[e.rekord - 1], ile = poczatki[e.rekord] - od;
        if (e.klucz.size() != ile || klucze.compare(od, ile, e.klucz) != 0) return false;
        stan[e.rekord - 1] = 2;
        ++znalezione;
    }
    return znalezione == zywe;
}

void ZestawIndeksow::zakonczWlasnyZapis(bool udany)
{
    if (!wlasnyZapis_) return;
    wlasnyZapis_ = false;
    tabela_.poWlasnymZapisie(udany);
}

void ZestawIndeksow::zbudujTagiBezZapisu(const std::string* powod, bool wszystkie)
{
    std::vector<std::optional<IndeksNtx>> pliki;
    std::vector<const KluczIndeksu*> klucze;
    for (auto& t : tagi_) {
        pliki.emplace_back(std::move(t.plik));
        klucze.push_back(&t.klucz);
    }
    std::exception_ptr blad;
    try {
        sprawdzony_ =
            zbudujBezZapisu(tabela_, definicje_, klucze, pliki, folderyBezZapisu_, liczbaSprawdzona_, powod, wszystkie);
    } catch (...) {
        blad = std::current_exception();
    }
    // Each tag keeps a file whatever the build did.
    for (std::size_t i = 0; i < tagi_.size(); ++i)
        if (pliki[i]) tagi_[i].plik = std::move(*pliki[i]);
    if (blad) std::rethrow_exception(blad);
}

void ZestawIndeksow::rozpocznijZmiane(bool partiami)
{
    if (zmiana_) return;
    tabela_.zablokujZmiany();
    tabela_.przedWlasnymZapisem();
    wlasnyZapis_ = true;
    try {
        const std::uint64_t licznik = tabela_.licznikZmian();
        const std::uint64_t uszkodzenia = IndeksNtx::uszkodzenia();
        // Rows another program appended since the files were found in step are taken in first:
        // this change's counter will say the files hold every row.
        if (licznik != sprawdzony_ || !liczbaWLiczniku(licznik) ||
            tabela_.liczbaRekordowZNaglowka() > liczbaSprawdzona_ || uszkodzenia != znaneUszkodzenia_ || bezZapisu_) {
            znaneUszkodzenia_ = uszkodzenia;
            uzgodnijPodBlokada(true);
        }
        // Every index file's lock before anything is written: one another program holds refuses
        // the write while the table, its counter and the files are still as they were.
        try {
            for (auto& t : tagi_)
                t.plik.rozpocznijPartie();
        } catch (...) {
            for (auto& t : tagi_)
                t.plik.przerwijPartie();
            throw;
        }
        plikiZablokowane_ = true;
        liczbaWZmianie_ = liczbaSprawdzona_;
        przedZmiana_ = tabela_.licznikZmian();
        wersjaPrzedZmiana_ = tabela_.wersja();
        const auto [odd, even] = TabelaDbf::noweZnacznikiZmiany();
        try {
            tabela_.zapiszLicznikZmian(odd);
        } catch (...) {
            for (auto& t : tagi_)
                t.plik.przerwijPartie();
            plikiZablokowane_ = false;
            throw;
        }
        zmiana_ = odd;
        koniecZmiany_ = even;
    } catch (...) {
        zakonczWlasnyZapis(false);
        tabela_.odblokujZmiany();
        throw;
    }
    if (!partiami) return;
    ustawPartie(true);
    poczatekPartii_ = std::chrono::steady_clock::now();
}

namespace {

// A run never outlives its thread's wait for the user: the thread's event loop (a window's, a
// dialog's) ends the runs before it waits for events. A thread without one waits for no user.
void koniecPartiiPrzedCzekaniemNaZdarzenia()
{
    thread_local bool polaczony = false;
    if (polaczony) return;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!d) return;
    QObject::connect(
        d, &QAbstractEventDispatcher::aboutToBlock, d,
        [] {
            try {
                zakonczZmianyWatku();
            } catch (...) {
                // The run was given up: its table's counter stays odd, and the next user of the
                // table builds its index files again.
            }
        },
        Qt::DirectConnection);
    polaczony = true;
}

} // namespace

void ZestawIndeksow::ustawPartie(bool partia)
{
    partia_ = partia;
    for (ZestawIndeksow** p = &tPartie; *p; p = &(*p)->nastepnaPartia_)
        if (*p == this) {
            *p = nastepnaPartia_;
            break;
        }
    nastepnaPartia_ = nullptr;
    if (partia) {
        nastepnaPartia_ = tPartie;
        tPartie = this;
        koniecPartiiPrzedCzekaniemNaZdarzenia();
    }
    ustawKoniecZmianWatku(tPartie ? &ZestawIndeksow::zakonczPartieWatku : nullptr);
}

void ZestawIndeksow::zakonczPartieWatku()
{
    std::exception_ptr blad;
    while (ZestawIndeksow* z = tPartie) {
        try {
            z->zakonczPartie();
        } catch (...) {
            if (!blad) blad = std::current_exception();
        }
        if (tPartie == z) z->ustawPartie(false); // never met again
    }
    if (blad) std::rethrow_exception(blad);
}

void ZestawIndeksow::przerwijZmiane()
{
    if (!zmiana_) return;
    if (plikiZablokowane_)
        for (auto& t : tagi_)
            t.plik.przerwijPartie();
    if (partia_) ustawPartie(false);
    // Refused before a record was written (a lock, bytes that could not be kept): the files
    // got nothing, so the table's counter goes back to the even one it had, and no later open
    // waits for the change or builds the files again. Anything written keeps the counter odd:
    // the next user builds the files from the table.
    if (plikiZablokowane_ && tabela_.wersja() == wersjaPrzedZmiana_) {
        try {
            tabela_.zapiszLicznikZmian(przedZmiana_);
        } catch (...) {
            // Left odd: the files are built again, as after any change stopped half-way.
        }
    }
    plikiZablokowane_ = false;
    zmiana_.reset();
    zakonczWlasnyZapis(false);
    tabela_.odblokujZmiany();
}

void ZestawIndeksow::zakonczPartie()
{
    if (!zmiana_ || !partia_) return;
    try {
        koniecZmiany_ = zLiczba(koniecZmiany_, liczbaWZmianie_);
        for (auto& t : tagi_)
            t.plik.zakonczPartie(koniecZmiany_);
        tabela_.zapiszLicznikZmian(koniecZmiany_);
    } catch (...) {
        przerwijZmiane();
        throw;
    }
    sprawdzony_ = koniecZmiany_;
    liczbaSprawdzona_ = liczbaZLicznika(koniecZmiany_);
    ustawPartie(false);
    plikiZablokowane_ = false;
    zmiana_.reset();
    zakonczWlasnyZapis(true);
    tabela_.odblokujZmiany();
}

void ZestawIndeksow::poZapisie(std::uint32_t rekord, std::span<const char> przed, std::span<const char> po)
{
    // (A work area appends a table file's record deleted: its keys come with its first write.)
    const bool byl = !przed.empty() && przed[0] != '*';
    const bool jest = !po.empty() && po[0] != '*';
    // The records the files hold the rows of: an append adds its record, an append taken back
    // takes it away when it went (one appended after it stays, deleted). Within a run the files
    // write the counter at its end.
    if (zmiana_) {
        if (przed.empty() && !po.empty())
            ++liczbaWZmianie_;
        else if (!przed.empty() && po.empty())
            liczbaWZmianie_ = std::min(liczbaWZmianie_, tabela_.liczbaRekordowZNaglowka());
        if (!partia_) koniecZmiany_ = zLiczba(koniecZmiany_, liczbaWZmianie_);
    }
    const std::optional<std::uint64_t> stan = zmiana_ && !partia_ ? std::optional(koniecZmiany_) : std::nullopt;
    try {
        for (auto& t : tagi_) {
            if (byl && jest) {
                t.plik.zmien(t.klucz.zRekordu(przed.data()), t.klucz.zRekordu(po.data()), rekord, stan);
            } else if (jest) {
                t.plik.dodaj(t.klucz.zRekordu(po.data()), rekord, stan);
            } else if (byl) {
                // A missing entry means a stale one elsewhere: the record goes wherever it stands.
                if (!t.plik.usun(t.klucz.zRekordu(przed.data()), rekord, stan)) t.plik.usunRekord(rekord, stan);
            } else if (stan) {
                t.plik.ustawStanTabeli(*stan);
            }
        }
        if (partia_) {
            if (std::chrono::steady_clock::now() - poczatekPartii_ >= kNajdluzszaPartia) zakonczPartie();
        } else if (zmiana_) {
            // The single write's pages reach the files, each with the even counter, then the table's.
            if (plikiZablokowane_)
                for (auto& t : tagi_)
                    t.plik.zakonczPartie(*stan);
            plikiZablokowane_ = false;
            tabela_.zapiszLicznikZmian(*stan);
            sprawdzony_ = *stan;
            liczbaSprawdzona_ = liczbaZLicznika(*stan);
            zmiana_.reset();
            zakonczWlasnyZapis(true);
            tabela_.odblokujZmiany();
        }
    } catch (...) {
        przerwijZmiane();
        throw;
    }
}

void ZestawIndeksow::zbuduj(TabelaDbf& tabela, const std::vector<IndeksTabeli>& tagi)
{
    std::vector<KluczIndeksu> klucze;
    klucze.reserve(tagi.size());
    for (const auto& t : tagi)
        klucze.emplace_back(t.klucz, tabela);
    std::vector<const KluczIndeksu*> kl;
    for (const auto& k : klucze)
        kl.push_back(&k);
    std::vector<std::optional<IndeksNtx>> pliki(tagi.size());
    tabela.wyjmijSchowek(); // files kept from an earlier set are replaced now
    BlokadaZmian blokada(tabela);
    const std::uint64_t licznik = uzgodnij(tabela, tagi, kl, pliki, true);
    // Areas of this thread that have the table open go on with the new files.
    if (auto it = tZestawy.find(tabela.sciezka().string()); it != tZestawy.end())
        if (auto z = it->second.lock()) {
            for (auto& t : z->tagi_)
                t.plik = IndeksNtx(plikIndeksu(tabela.sciezka(), t.nazwa), tabela.kodowanie());
            z->sprawdzony_ = licznik;
            z->liczbaSprawdzona_ = liczbaZLicznika(licznik);
        }
}

// ---- work areas ----

void podlaczIndeksy(ObszarRoboczy& obszar)
{
    // Index files belong to table files; a table kept elsewhere is ordered by its engine.
    TabelaDbf* plik = obszar.tabela().plikDbf();
    if (!plik) {
        podlaczPorzadekSql(obszar); // a server table: its tags are the server's indexes
        return;
    }
    auto zestaw = ZestawIndeksow::dla(*plik);
    if (!zestaw) return;
    auto s = std::make_shared<StanObszaru>(std::move(zestaw));
    s->tag = 1;
    tStany[&obszar] = s;
    obszar.dodajObserwatora(s);
    obszar.ustawPorzadek(std::make_unique<PorzadekIndeksu>(*s));
}

std::shared_ptr<ZestawIndeksow> indeksyObszaru(ObszarRoboczy& obszar)
{
    StanObszaru* s = stan(obszar);
    return s ? s->zestaw : nullptr;
}

int numerPorzadku(ObszarRoboczy& obszar)
{
    if (PorzadekSql* p = porzadekSql(obszar)) return numerPorzadkuSql(*p);
    StanObszaru* s = stan(obszar);
    return s ? s->tag : 0;
}

void ustawPorzadekObszaru(ObszarRoboczy& obszar, int numer)
{
    if (PorzadekSql* p = porzadekSql(obszar)) return ustawPorzadekSql(obszar, *p, numer);
    StanObszaru& s = wymaganyStan(obszar);
    if (numer < 0 || numer > static_cast<int>(s.zestaw->liczbaTagow()))
        throw BladWykonania("Tabela " + obszar.alias() + " nie ma indeksu numer " + std::to_string(numer) + ".");
    obszar.zapisz();
    s.tag = numer;
    s.ostatni.reset();
    s.zamowionyZastosowany = true;
    s.gora.reset();
    s.dol.reset();
}

int ORDSETFOCUS(const Wartosc& tag)
{
    ObszarRoboczy& o = biezacyObszar();
    if (PorzadekSql* p = porzadekSql(o)) {
        const int poprzedni = numerPorzadkuSql(*p);
        if (tag.jestNil()) return poprzedni;
        const bool zero = (tag.jestLiczba() && tag.liczba() == 0) || (tag.jestTekstem() && tag.tekst().empty());
        const int n = zero ? 0 : numerTaguSql(*p, tag);
        if (!zero && n == 0) throw BladWykonania("Tabela " + o.alias() + " nie ma indeksu " + tag.opis() + ".");
        ustawPorzadekSql(o, *p, n);
        return poprzedni;
    }
    StanObszaru* s = stan(o);
    const int poprzedni = s ? s->tag : 0;
    if (tag.jestNil()) return poprzedni;
    const bool zero = (tag.jestLiczba() && tag.liczba() == 0) || (tag.jestTekstem() && tag.tekst().empty());
    if (zero && !s) return 0;
    const int n = zero ? 0 : (s ? s->zestaw->numer(tag) : 0);
    if (!zero && n == 0) throw BladWykonania("Tabela " + o.alias() + " nie ma indeksu " + tag.opis() + ".");
    ustawPorzadekObszaru(o, n);
    return poprzedni;
}

namespace {

// Whether the area's record, just reached from entry w, carries the entry's key; a record
// number past the table's end makes the file damaged.
bool wpisZgodny(ObszarRoboczy& o, StanObszaru& s, ZestawIndeksow::Tag& t, const WpisNtx& w, bool poOdbudowie)
{
    if (w.rekord == 0 || (o.eof() && w.rekord > o.tabela().odswiezLiczbeRekordow())) t.plik.uszkodzony();
    if (o.eof() || t.klucz.zRekordu(o.rekord().data()) == w.klucz) return true;
    if (!s.zestaw->niezgodnyWpis(t)) return true;
    if (poOdbudowie) t.plik.uszkodzony();
    return false;
}

} // namespace

bool DBSEEK(const Wartosc& klucz, bool miekko, bool ostatni)
{
    for (int proba = 0;; ++proba) {
        if (auto wynik = szukajWIndeksie(klucz, miekko, ostatni, proba > 0)) return *wynik;
    }
}

std::optional<bool> szukajWIndeksie(const Wartosc& klucz, bool miekko, bool ostatni, bool poOdbudowie)
{
    ObszarRoboczy& o = biezacyObszar();
    if (PorzadekSql* p = porzadekSql(o)) return szukajSql(o, *p, klucz, miekko, ostatni);
    StanObszaru* s = stan(o);
    if (!s || s->tag == 0) throw BladWykonania("Tabela " + o.alias() + " nie ma aktywnego indeksu do wyszukiwania.");
    o.zapisz();
    auto& t = s->zestaw->tagPotwierdzony(static_cast<std::size_t>(s->tag - 1));
    const std::string k = t.klucz.zWartosci(klucz);
    // A soft seek stops at whatever key follows: a damaged row anywhere past the sought key may be it.
    odmowUszkodzonychWZakresie(o.tabela(), t, k, miekko ? std::nullopt : std::optional<std::string>(k), s->gora,
                               s->dol);
    const auto pasuje = [&](const std::optional<WpisNtx>& w) {
        return w && t.plik.porownajPrzedrostek(w->klucz, k) == 0 &&
               (!s->gora || t.plik.porownajPrzedrostek(w->klucz, *s->gora) >= 0) &&
               (!s->dol || t.plik.porownajPrzedrostek(w->klucz, *s->dol) <= 0);
    };
    std::optional<WpisNtx> w = ostatni ? t.plik.szukajOstatni(k) : t.plik.szukaj(k);
    // Entries past the table's records (a file cut short) are passed over, as a walk does.
    while (w && w->rekord != 0 && w->rekord > o.tabela().liczbaRekordow() &&
           w->rekord > o.tabela().odswiezLiczbeRekordow())
        w = ostatni ? t.plik.poprzedni(*w) : t.plik.nastepny(*w);
    s->znaleziony = pasuje(w);
    if (s->znaleziony) {
        o.idzDo(w->rekord);
        if (!wpisZgodny(o, *s, t, *w, poOdbudowie)) return std::nullopt;
        s->ostatni = w;
        return true;
    }
    if (miekko && w && !ostatni) {
        const bool wZakresie = (!s->gora || t.plik.porownajPrzedrostek(w->klucz, *s->gora) >= 0) &&
                               (!s->dol || t.plik.porownajPrzedrostek(w->klucz, *s->dol) <= 0);
        if (wZakresie) {
            o.idzDo(w->rekord);
            if (!wpisZgodny(o, *s, t, *w, poOdbudowie)) return std::nullopt;
            s->ostatni = w;
            return false;
        }
    }
    o.idzDo(0);
    return false;
}

bool FOUND()
{
    PulaZbiorow& pula = PulaZbiorow::biezaca();
    ObszarRoboczy* o = pula.wybrany();
    if (!o) return false;
    if (PorzadekSql* p = porzadekSql(*o)) return znalezionySql(*p);
    StanObszaru* s = stan(*o);
    return s && s->znaleziony;
}

namespace {

void ustawZakres(ObszarRoboczy& o, int ktory, const Wartosc& wartosc)
{
    if (PorzadekSql* p = porzadekSql(o)) return ustawZakresSql(o, *p, ktory, wartosc);
    StanObszaru& s = wymaganyStan(o);
    if (s.tag == 0) throw BladWykonania("Tabela " + o.alias() + " nie ma aktywnego indeksu.");
    auto& t = s.zestaw->tagi()[static_cast<std::size_t>(s.tag - 1)];
    std::optional<std::string> k;
    if (!wartosc.jestNil()) k = t.klucz.zWartosci(wartosc);
    (ktory == 0 ? s.gora : s.dol) = std::move(k);
}

} // namespace

void ORDSCOPE(int ktory, const Wartosc& wartosc)
{
    ustawZakres(biezacyObszar(), ktory, wartosc);
}

void ustawPorzadekIZakres(ObszarRoboczy& obszar, int numer, const Wartosc& zakres)
{
    if (!stan(obszar) && !porzadekSql(obszar)) return;
    ustawPorzadekObszaru(obszar, numer);
    if (numer > 0 && !zakres.jestNil()) {
        ustawZakres(obszar, 0, zakres);
        ustawZakres(obszar, 1, zakres);
    }
}

bool XDLCREATEINDEXES(const std::string& sciezka, const Wartosc& wpis, bool, bool cicho, bool)
{
    fs::path plik = plikTabeli(sciezkaZ(sciezka));
    if (wielkieLitery(plik.extension().string()) != ".DBF") plik = plikTabeli(fs::path(plik.string() + ".DBF"));
    std::string nazwa = nazwaTabeliPliku(plik);
    if (wpis.jestObiektem()) nazwa = wpis.obiekt()->wyslij("name", {}).jakoTekst();
    try {
        const auto tagi = tagiTabeli(nazwa);
        // Index files of tags the table no longer has go too, so the folder holds no stale file.
        std::error_code e;
        for (const auto& p : fs::directory_iterator(plik.parent_path(), e)) {
            const std::string n = wielkieLitery(p.path().filename().string());
            if (n.starts_with(nazwaTabeliPliku(plik) + "_") && n.ends_with(".NTX")) usunPlikDanych(p.path());
        }
        if (tagi.empty()) return true;
        auto tabela = TabelaDbf::otworz(plik, TrybOtwarcia::Wspolny);
        ZestawIndeksow::zbuduj(*tabela, tagi);
        return true;
    } catch (const BladWykonania& b) {
        if (!cicho) NIEPOWODZENIE("Nie można utworzyć indeksów zbioru " + nazwa + ".\n" + b.tekst());
        return false;
    }
}

} // namespace jx
