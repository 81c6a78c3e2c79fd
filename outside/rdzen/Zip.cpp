#include "Zip.h"
#include "PlikiDanych.h"

#include "DziennikRekordow.h"
#include "SekcjaSieciowa.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Trwalosc.h"

#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace jx {

namespace {

struct ZamknijZapis {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct ZamknijOdczyt {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Zapis = std::unique_ptr<archive, ZamknijZapis>;
using Odczyt = std::unique_ptr<archive, ZamknijOdczyt>;

// The archive library speaks English: its reason is quoted as its own detail.
std::string blad(archive* a)
{
    const char* t = archive_error_string(a);
    return t != nullptr ? "„" + std::string(t) + "” (komunikat biblioteki archiwów)" : std::string("nieznany błąd");
}

// A reason of the system in Polish words.
std::string powodSystemu(const std::error_code& e)
{
    switch (e.value()) {
    case ENOSPC:
        return "brak miejsca na dysku";
    case EACCES:
    case EPERM:
        return "brak uprawnień";
    case ENOENT:
        return "plik lub folder nie istnieje";
    case EROFS:
        return "dysk jest tylko do odczytu";
    case EEXIST:
        return "plik o tej nazwie już istnieje";
    case ENOTDIR:
        return "część ścieżki nie jest folderem";
    case EISDIR:
        return "w miejscu pliku jest folder";
    case ENAMETOOLONG:
        return "nazwa jest zbyt długa";
    default:
        return "błąd systemu nr " + std::to_string(e.value());
    }
}

[[noreturn]] void rzuc(const std::string& tekst)
{
    throw BladArchiwum(tekst);
}

void zapiszWpis(archive* a, const std::string& nazwa, const std::string& tresc, std::time_t czas)
{
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> wpis(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(wpis.get(), nazwa.c_str());
    archive_entry_set_filetype(wpis.get(), AE_IFREG);
    archive_entry_set_perm(wpis.get(), 0644);
    archive_entry_set_size(wpis.get(), static_cast<la_int64_t>(tresc.size()));
    archive_entry_set_mtime(wpis.get(), czas, 0);
    if (archive_write_header(a, wpis.get()) != ARCHIVE_OK) rzuc("Nie można zapisać pozycji " + nazwa + ": " + blad(a));
    std::size_t zapisane = 0;
    while (zapisane < tresc.size()) {
        const la_ssize_t n = archive_write_data(a, tresc.data() + zapisane, tresc.size() - zapisane);
        if (n <= 0) rzuc("Nie można zapisać pozycji " + nazwa + ": " + blad(a));
        zapisane += static_cast<std::size_t>(n);
    }
}

void zapiszKatalog(archive* a, const std::string& nazwa, std::time_t czas)
{
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> wpis(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(wpis.get(), (nazwa + "/").c_str());
    archive_entry_set_filetype(wpis.get(), AE_IFDIR);
    archive_entry_set_perm(wpis.get(), 0755);
    archive_entry_set_mtime(wpis.get(), czas, 0);
    if (archive_write_header(a, wpis.get()) != ARCHIVE_OK) rzuc("Nie można zapisać folderu " + nazwa + ": " + blad(a));
}

std::string czytajPlik(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    if (!f) rzuc("Nie można odczytać pliku " + p.string());
    std::string tresc((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) rzuc("Nie można odczytać pliku " + p.string());
    return tresc;
}

// What an archive holds of a file: a table's files read whole at one moment under its lock
// (TabelaDbf::odczytajDoKopii), its memo file's bytes kept for the memo's own entry.
// The data root's single-copy lock table: it holds no rows of the books and stays held by the
// program that packs its own data root, so it is packed as it is, never settled under a lock.
bool tabelaBlokadyKorzenia(const fs::path& p)
{
    return QString::fromStdString(p.filename().string()).compare("Kontrola.dbf", Qt::CaseInsensitive) == 0;
}

std::string trescDoSpakowania(const fs::path& p, std::map<fs::path, std::string>& memo)
{
    std::error_code e;
    const fs::path pelna = fs::absolute(p, e).lexically_normal();
    if (const auto i = memo.find(pelna); i != memo.end()) {
        std::string t = std::move(i->second);
        memo.erase(i);
        return t;
    }
    if (!tabelaBlokadyKorzenia(p) && QString::fromStdString(p.extension().string()).compare(".dbf", Qt::CaseInsensitive) == 0) {
        TabelaDbf::KopiaTabeli k;
        try {
            k = TabelaDbf::odczytajDoKopii(pelna);
        } catch (const std::exception& blad) {
            rzuc(blad.what());
        }
        if (k.tabela) {
            if (k.dbt) memo[k.plikMemo.lexically_normal()] = std::move(*k.dbt);
            return std::move(k.dbf);
        }
    }
    return czytajPlik(p);
}

std::time_t czasPliku(const fs::path& p)
{
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    if (ec) return 0;
    const auto s = std::chrono::file_clock::to_sys(t);
    return std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(s));
}

// The archive library converts names through the character set of the locale: under the C
// locale a name in UTF-8 converts to nothing. While it reads or writes, this thread's locale is
// UTF-8 (whatever the program's), so names come and go in UTF-8 as they are.
class LokalUtf8Archiwum {
public:
    LokalUtf8Archiwum()
    {
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (utf8 != static_cast<locale_t>(nullptr)) poprzedni_ = uselocale(utf8);
    }
    ~LokalUtf8Archiwum()
    {
        if (poprzedni_ != static_cast<locale_t>(nullptr)) uselocale(poprzedni_);
    }
    LokalUtf8Archiwum(const LokalUtf8Archiwum&) = delete;
    LokalUtf8Archiwum& operator=(const LokalUtf8Archiwum&) = delete;

private:
    locale_t poprzedni_ = static_cast<locale_t>(nullptr);
};

bool znakSterujacy(char32_t z)
{
    const auto k = QChar::category(z);
    return k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
           k == QChar::Separator_Paragraph;
}

// A control or format character, or a line or paragraph separator, in the name read as UTF-8.
bool zawieraZnakiSterujace(const std::string& nazwa)
{
    // A leading byte-order mark (U+FEFF, a format character) is dropped by the UTF-8 decoding
    // below before it could be looked at.
    if (nazwa.find("\xEF\xBB\xBF") != std::string::npos) return true;
    const auto znaki = QString::fromUtf8(nazwa.data(), static_cast<qsizetype>(nazwa.size())).toUcs4();
    return std::any_of(znaki.begin(), znaki.end(), [](auto z) { return znakSterujacy(z); });
}

// A name as a message shows it: bytes that are no UTF-8 as U+FFFD, control characters as "?".
std::string nazwaDoPokazania(const std::string& nazwa)
{
    const auto znaki = QString::fromUtf8(nazwa.data(), static_cast<qsizetype>(nazwa.size())).toUcs4();
    std::u32string tekst;
    for (const auto z : znaki)
        tekst.push_back(znakSterujacy(z) ? U'?' : static_cast<char32_t>(z));
    return QString::fromUcs4(tekst.data(), static_cast<qsizetype>(tekst.size())).toStdString();
}

// The entry's name checked and made relative with "/" between its parts.
std::string bezpiecznaNazwa(const char* surowa)
{
    // The archive library gives no name at all when it cannot convert the stored one: a name the
    // archive marks as UTF-8 whose bytes are not.
    if (surowa == nullptr) rzuc("Archiwum zawiera pozycję o nazwie, która nie jest tekstem (UTF-8).");
    if (*surowa == '\0') rzuc("Archiwum zawiera pozycję bez nazwy.");
    std::string nazwa(surowa);
    // Whatever the locale, a name is UTF-8 text; bytes that are none are no name the data root
    // has ever had, and an overlong form could stand for "." or "/" to another reader.
    if (!poprawnyUtf8(nazwa)) rzuc("Archiwum zawiera pozycję o nazwie, która nie jest tekstem (UTF-8).");
    // A name with a control or format character (a line break, a C1 control, a change of the
    // writing direction ...) or a line or paragraph separator is no name the data root has ever
    // had, and shown in a message it could pass for other text.
    if (zawieraZnakiSterujace(nazwa)) rzuc("Archiwum zawiera pozycję o nazwie ze znakami sterującymi.");
    std::replace(nazwa.begin(), nazwa.end(), '\\', '/');
    if (nazwa.front() == '/') rzuc("Archiwum zawiera pozycję o nazwie bezwzględnej: " + nazwa);
    if (nazwa.size() >= 2 && nazwa[1] == ':' && std::isalpha(static_cast<unsigned char>(nazwa[0])))
        rzuc("Archiwum zawiera pozycję o nazwie bezwzględnej: " + nazwa);
    std::string wynik;
    std::size_t poczatek = 0;
    while (poczatek <= nazwa.size()) {
        std::size_t koniec = nazwa.find('/', poczatek);
        if (koniec == std::string::npos) koniec = nazwa.size();
        const std::string czesc = nazwa.substr(poczatek, koniec - poczatek);
        if (czesc == "..") rzuc("Archiwum zawiera pozycję wychodzącą poza folder: " + nazwa);
        // No file system takes a longer name: the entry could never be unpacked.
        if (czesc.size() > 255) rzuc("Archiwum zawiera pozycję o zbyt długiej nazwie: " + nazwa);
        if (!czesc.empty() && czesc != ".") wynik += (wynik.empty() ? "" : "/") + czesc;
        poczatek = koniec + 1;
    }
    // No path of the system is that long, wherever the archive were unpacked.
    if (wynik.size() >= PATH_MAX)
        rzuc("Archiwum zawiera pozycję o zbyt długiej ścieżce (" + std::to_string(wynik.size()) +
             " bajtów): " + nazwaDoPokazania(wynik.substr(0, 80)) + "…");
    // "2024/." names its folder as itself: no archive the program makes holds it, and unpacked it
    // would stand for the folder, not for an entry of it.
    if (wynik.empty() || nazwa == "." || nazwa.ends_with("/."))
        rzuc("Archiwum zawiera pozycję o nazwie, która nie wskazuje pliku: \"" + std::string(surowa) + "\".");
    return wynik;
}

// The entry's checked name, and whether it is a folder: anything but plain files and folders
// is refused.
std::pair<std::string, bool> sprawdzonyWpis(archive_entry* wpis)
{
    const char* utf8 = archive_entry_pathname_utf8(wpis);
    std::string nazwa = bezpiecznaNazwa(utf8 != nullptr ? utf8 : archive_entry_pathname(wpis));
    if (archive_entry_hardlink(wpis) != nullptr || archive_entry_symlink(wpis) != nullptr)
        rzuc("Archiwum zawiera dowiązanie: " + nazwa);
    const auto typ = archive_entry_filetype(wpis);
    if (typ != AE_IFREG && typ != AE_IFDIR) rzuc("Archiwum zawiera pozycję, która nie jest plikiem: " + nazwa);
    return {std::move(nazwa), typ == AE_IFDIR};
}

std::string dziennikWArchiwum(const std::string& nazwa);

// What every reader of an archive refuses over its entries together, so that an archive one of
// them takes is one each of them takes: a table's record journal; two names that differ only in
// case (which of them a program opens is a matter of chance and of the file system, so the data
// it would work with cannot be told), in a file's name or in any folder above it; a file named
// twice (which copy lands is as much chance).
class NazwyArchiwum {
public:
    void sprawdz(const std::string& nazwa, bool folder)
    {
        // A record journal packed beside its table (by an older version, or by hand) may hold the
        // write of a record that was cut off in the table: dropped, it would leave that record
        // torn; it applies to the table file it was made for, not to one unpacked.
        if (!folder && plikDziennikaRekordow(fs::path(nazwa))) rzuc(dziennikWArchiwum(nazwa));
        for (std::size_t koniec = nazwa.find('/');; koniec = nazwa.find('/', koniec + 1)) {
            const std::string czesc = nazwa.substr(0, koniec);
            const auto [i, nowa] = wedlugWielkosci_.emplace(QString::fromStdString(czesc).toCaseFolded(), czesc);
            if (!nowa && i->second != czesc) {
                const auto [a, b] = std::minmax(i->second, czesc);
                rzuc("Archiwum zawiera pozycje o nazwach różniących się tylko wielkością liter: \"" + a + "\" i \"" +
                     b + "\".");
            }
            if (koniec == std::string::npos) break;
        }
        if (!folder && !pliki_.insert(nazwa).second) rzuc("Archiwum zawiera dwie pozycje o nazwie " + nazwa + ".");
        // A name both a file and a folder ("A.DBF" and "A.DBF/X.DBF", or "A.DBF/" as a folder):
        // one of them cannot be unpacked, whichever comes first.
        const auto plikIFolder = [](const std::string& n) {
            rzuc("Archiwum zawiera pozycję " + n + ", która jest zarazem plikiem i folderem.");
        };
        if (!folder && foldery_.contains(nazwa)) plikIFolder(nazwa);
        if (folder) {
            if (pliki_.contains(nazwa)) plikIFolder(nazwa);
            foldery_.insert(nazwa);
        }
        for (std::size_t koniec = nazwa.find('/'); koniec != std::string::npos; koniec = nazwa.find('/', koniec + 1)) {
            const std::string nad = nazwa.substr(0, koniec);
            if (pliki_.contains(nad)) plikIFolder(nad);
            foldery_.insert(nad);
        }
    }

private:
    std::map<QString, std::string> wedlugWielkosci_;
    std::set<std::string> pliki_;
    std::set<std::string> foldery_; // every folder an entry names or lies in
};

// A zip archive ends with its central directory's end record; one cut short has none, even
// where every entry before the cut still reads.
void sprawdzKoniecZip(const fs::path& archiwum)
{
    std::ifstream f(archiwum, std::ios::binary);
    char poczatek[4] = {};
    if (!f.read(poczatek, 4)) return;
    // The end record alone: an archive of no entries, which the archive library reading from the
    // central directory does not even take for a zip.
    if (std::string(poczatek, 4) == std::string("PK\x05\x06", 4))
        rzuc("Archiwum " + archiwum.string() + " jest puste: nie zawiera żadnego pliku ani folderu.");
    if (std::string(poczatek, 4) != std::string("PK\x03\x04", 4)) return;
    f.seekg(0, std::ios::end);
    const std::streamoff rozmiar = f.tellg();
    const std::streamoff ogon = std::min<std::streamoff>(rozmiar, 22 + 65535);
    std::string koniec(static_cast<std::size_t>(ogon), '\0');
    f.seekg(rozmiar - ogon);
    f.read(koniec.data(), ogon);
    const auto p = koniec.rfind(std::string("PK\x05\x06", 4));
    if (p == std::string::npos || p + 22 > koniec.size())
        rzuc("Archiwum jest uszkodzone: brak zakończenia archiwum zip.");
}

Odczyt otworzDoOdczytu(const fs::path& archiwum)
{
    sprawdzKoniecZip(archiwum);
    Odczyt a(archive_read_new());
    archive_read_support_format_zip(a.get());
    archive_read_support_format_7zip(a.get());
    archive_read_support_filter_all(a.get());
    if (archive_read_open_filename(a.get(), archiwum.c_str(), 1 << 16) != ARCHIVE_OK)
        rzuc("Nie można otworzyć archiwum " + archiwum.string() + ": " + blad(a.get()));
    return a;
}

// Reads the archive entry by entry; `naWpis` gets the checked name, whether it is a folder,
// and reads the data itself (or not: it is then skipped and still read through).
template <class F> void przejdz(const fs::path& archiwum, F naWpis)
{
    const LokalUtf8Archiwum lokal;
    Odczyt a = otworzDoOdczytu(archiwum);
    archive_entry* wpis = nullptr;
    bool jakikolwiek = false;
    NazwyArchiwum nazwy;
    for (;;) {
        const int r = archive_read_next_header(a.get(), &wpis);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) rzuc("Archiwum jest uszkodzone: " + blad(a.get()));
        const auto [nazwa, folder] = sprawdzonyWpis(wpis);
        nazwy.sprawdz(nazwa, folder);
        jakikolwiek = true;
        naWpis(a.get(), nazwa, folder);
        // Whatever the callback left unread is read through, so a damaged end shows.
        std::array<char, 1 << 16> bufor{};
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), bufor.data(), bufor.size());
            if (n == 0) break;
            if (n < 0) rzuc("Archiwum jest uszkodzone: " + blad(a.get()));
        }
    }
    if (!jakikolwiek) rzuc("Archiwum jest puste lub uszkodzone.");
}

// A table whose record journal holds an entry of a writer killed on the way keeps a torn
// record until the table is opened again, and rows appended past its header's count are
// counted only in the journal until a sync writes the count; an archive would carry the record
// torn and leave the rows out, and the journal beside the restored table (a new file) no longer
// applies to it. So every table with a journal is settled first (TabelaDbf::ustalPrzedKopia),
// and one that cannot be fails the archive, named.
void zastosujDziennikiRekordow(const fs::path& katalog)
{
    std::error_code ec;
    std::vector<fs::path> tabele;
    for (auto it = fs::recursive_directory_iterator(katalog, fs::directory_options::none, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!plikDziennikaRekordow(it->path()) || !it->is_regular_file(ec)) continue;
        const std::string rdzen = it->path().stem().string();
        std::error_code e;
        for (const auto& obok : fs::directory_iterator(it->path().parent_path(), e))
            if (obok.path().stem().string() == rdzen && !obok.is_symlink(e) && !tabelaBlokadyKorzenia(obok.path()) &&
                QString::fromStdString(obok.path().extension().string()).compare(".dbf", Qt::CaseInsensitive) == 0)
                tabele.push_back(obok.path());
    }
    if (tabele.empty()) return;
    // A table kept open since its last use would not be opened afresh.
    TabelaDbf::zamknijNieuzywane();
    for (const auto& t : tabele) {
        try {
            TabelaDbf::ustalPrzedKopia(t);
        } catch (const std::exception& e) {
            TabelaDbf::zamknijNieuzywane();
            rzuc(e.what());
        }
    }
    TabelaDbf::zamknijNieuzywane();
}

// Why an archive carrying a table's record journal is not unpacked.
std::string dziennikWArchiwum(const std::string& nazwa)
{
    return "Archiwum zawiera dziennik zapisów tabeli: " + nazwa +
           ". Zapis tej tabeli mógł zostać przerwany przed utworzeniem archiwum, a dziennika nie można zastosować do "
           "tabeli rozpakowanej z archiwum, więc jej dane mogłyby zostać odtworzone niekompletne.";
}

// A zip archive read from its central directory, so that entries can be skipped without being
// unpacked.
Odczyt otworzZKatalogiemCentralnym(const fs::path& archiwum)
{
    sprawdzKoniecZip(archiwum);
    Odczyt a(archive_read_new());
    archive_read_support_format_zip_seekable(a.get());
    archive_read_support_format_7zip(a.get());
    archive_read_support_filter_all(a.get());
    if (archive_read_open_filename(a.get(), archiwum.c_str(), 1 << 16) != ARCHIVE_OK)
        rzuc("Nie można otworzyć archiwum " + archiwum.string() + ": " + blad(a.get()));
    return a;
}

// The bytes the archive's files take once unpacked, as its entries give them.
std::uintmax_t rozmiarPoRozpakowaniu(const fs::path& archiwum)
{
    const LokalUtf8Archiwum lokal;
    Odczyt a = otworzZKatalogiemCentralnym(archiwum);
    std::uintmax_t razem = 0;
    archive_entry* wpis = nullptr;
    for (;;) {
        const int r = archive_read_next_header(a.get(), &wpis);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) rzuc("Archiwum jest uszkodzone: " + blad(a.get()));
        if (archive_entry_filetype(wpis) == AE_IFREG && archive_entry_size_is_set(wpis) && archive_entry_size(wpis) > 0)
            razem += static_cast<std::uintmax_t>(archive_entry_size(wpis));
        if (archive_read_data_skip(a.get()) != ARCHIVE_OK) rzuc("Archiwum jest uszkodzone: " + blad(a.get()));
    }
    return razem;
}

// Megabytes, rounded up, for a message.
std::string megabajty(std::uintmax_t bajty)
{
    return std::to_string((bajty + (1u << 20) - 1) >> 20) + " MB";
}

// A file that could not be written: a full disk is named as such.
[[noreturn]] void rzucZapisu(const fs::path& plik, int blad)
{
    if (blad == ENOSPC || blad == EDQUOT) rzuc("Nie można zapisać pliku " + plik.string() + ": brak miejsca na dysku.");
    rzuc("Nie można zapisać pliku " + plik.string());
}

} // namespace

std::vector<PlikDodatkowy> CZYTAJZZIP(const fs::path& archiwum, const std::function<bool(const std::string&)>& wybierz,
                                      std::size_t najwiecej)
{
    const LokalUtf8Archiwum lokal;
    Odczyt a = otworzZKatalogiemCentralnym(archiwum);
    std::vector<PlikDodatkowy> wynik;
    archive_entry* wpis = nullptr;
    NazwyArchiwum nazwy;
    for (;;) {
        const int r = archive_read_next_header(a.get(), &wpis);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) rzuc("Archiwum jest uszkodzone: " + blad(a.get()));
        const auto [nazwa, folder] = sprawdzonyWpis(wpis);
        nazwy.sprawdz(nazwa, folder);
        if (folder || !wybierz(nazwa)) {
            if (archive_read_data_skip(a.get()) != ARCHIVE_OK) rzuc("Archiwum jest uszkodzone: " + blad(a.get()));
            continue;
        }
        if (archive_entry_size_is_set(wpis) && static_cast<std::uint64_t>(archive_entry_size(wpis)) > najwiecej)
            rzuc("Pozycja " + nazwa + " archiwum jest większa niż oczekiwano.");
        std::string tresc;
        std::array<char, 1 << 16> bufor{};
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), bufor.data(), bufor.size());
            if (n == 0) break;
            if (n < 0) rzuc("Archiwum jest uszkodzone: " + blad(a.get()));
            if (tresc.size() + static_cast<std::size_t>(n) > najwiecej)
                rzuc("Pozycja " + nazwa + " archiwum jest większa niż oczekiwano.");
            tresc.append(bufor.data(), static_cast<std::size_t>(n));
        }
        wynik.push_back({nazwa, std::move(tresc)});
    }
    return wynik;
}

FormatArchiwum formatArchiwum(const std::string& rozszerzenie)
{
    std::string r = rozszerzenie;
    if (!r.empty() && r.front() == '.') r.erase(0, 1);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r == "7z" ? FormatArchiwum::SiedemZ : FormatArchiwum::Zip;
}

void ZIP(const fs::path& archiwum, const fs::path& katalog, FormatArchiwum format,
         const std::vector<PlikDodatkowy>& dodatkowe)
{
    std::error_code ec;
    if (!fs::is_directory(katalog, ec)) rzuc("Folder " + katalog.string() + " nie istnieje.");
    const fs::path tymczasowy = archiwum.parent_path() / ("." + archiwum.filename().string() + ".tmp");
    zastosujDziennikiRekordow(katalog);
    // Sorted, so an archive lists the data root the same way every time.
    std::vector<fs::path> pozycje;
    for (auto it = fs::recursive_directory_iterator(katalog, fs::directory_options::none, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        pozycje.push_back(it->path());
    if (ec) rzuc("Nie można odczytać folderu " + katalog.string() + ": " + powodSystemu(ec));
    // An archive of nothing is no archive any reading takes.
    if (pozycje.empty() && dodatkowe.empty())
        rzuc("Folder " + katalog.string() + " jest pusty, więc jego archiwum byłoby puste: nie zawierałoby żadnego "
             "pliku ani folderu.");
    std::sort(pozycje.begin(), pozycje.end());
    // Every name is one an archive may hold (and one the archive library takes: a name that is
    // no UTF-8 would bring it down), told before anything is written. What the data take is for
    // the message of a full disk.
    std::uintmax_t dane = 0;
    for (const auto& d : dodatkowe)
        dane += d.tresc.size();
    // Links are neither followed nor packed: what they lead to is not in the archive, and the
    // user is told which (a year's folder linked elsewhere would be missing from it). The
    // program's temporary folder (Temp) holds no data: a link there or inside it goes unsaid.
    std::vector<fs::path> dowiazania;
    for (const auto& p : pozycje) {
        std::error_code e;
        const auto st = fs::symlink_status(p, e);
        if (fs::is_symlink(st)) {
            // (The link's own name: relative() would follow it.)
            const fs::path w = (fs::relative(p.parent_path(), katalog, e) / p.filename()).lexically_normal();
            if (e || *w.begin() != "Temp") dowiazania.push_back(p);
            continue;
        }
        if (!fs::is_directory(st) && !fs::is_regular_file(st)) continue;
        if (fs::is_regular_file(st)) dane += fs::file_size(p, e);
        const std::string nazwa = fs::relative(p, katalog).generic_string();
        if (!poprawnyUtf8(nazwa))
            rzuc("Nie można spakować pliku \"" + nazwaDoPokazania(nazwa) +
                 "\": jego nazwa nie jest tekstem (UTF-8). Zmień nazwę pliku.");
        if (zawieraZnakiSterujace(nazwa))
            rzuc("Nie można spakować pliku \"" + nazwaDoPokazania(nazwa) +
                 "\": jego nazwa zawiera znaki sterujące. Zmień nazwę pliku.");
    }
    // The temporary file, held locked for the whole write: a start that finds the file removes it
    // only when no writer holds it (usunPorzuconyZapis), and a file another writer holds is left
    // to it, never emptied. Never written through a link planted in its place. Its descriptor is
    // closed only after the archive library has let go of it.
    const int uchwyt = ::open(tymczasowy.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (uchwyt < 0) {
        const int powod = errno;
        // A link where the temporary file goes leads elsewhere: nothing is written through it.
        // The link itself (never what it leads to) goes, so the next write can take the place.
        if (powod == ELOOP && fs::is_symlink(fs::symlink_status(tymczasowy, ec))) {
            fs::remove(tymczasowy, ec);
            rzuc("Nie można utworzyć pliku " + archiwum.string() + ": w miejscu jego pliku tymczasowego " +
                 tymczasowy.string() + " było dowiązanie do innego miejsca; usunięto je, nic przez nie nie "
                 "zapisując. Spróbuj ponownie.");
        }
        rzuc("Nie można utworzyć pliku " + archiwum.string() + ": " +
             powodSystemu(std::error_code(powod, std::generic_category())));
    }
    struct Zamknij {
        int fd;
        ~Zamknij()
        {
            if (fd >= 0) ::close(fd);
        }
    } zamknij{uchwyt};
    if (::flock(uchwyt, LOCK_EX | LOCK_NB) != 0)
        rzuc("Nie można utworzyć pliku " + archiwum.string() + ": jego plik tymczasowy " + tymczasowy.string() +
             " zapisuje w tej chwili inny program.");
    const auto pelnyDysk = [&](int powod) {
        if (powod == ENOSPC || powod == EDQUOT)
            rzuc("Nie można zapisać pliku " + archiwum.string() +
                 ": brak miejsca na dysku (dane do spakowania zajmują " + megabajty(dane) + ").");
    };
    try {
        if (::ftruncate(uchwyt, 0) != 0)
            rzuc("Nie można utworzyć pliku " + archiwum.string() + ": " +
                 powodSystemu(std::error_code(errno, std::generic_category())));
        {
            const LokalUtf8Archiwum lokal;
            Zapis a(archive_write_new());
            if (format == FormatArchiwum::SiedemZ) {
                archive_write_set_format_7zip(a.get());
            } else {
                archive_write_set_format_zip(a.get());
                archive_write_set_options(a.get(), "zip:hdrcharset=UTF-8");
            }
            if (archive_write_open_fd(a.get(), uchwyt) != ARCHIVE_OK)
                rzuc("Nie można utworzyć pliku " + archiwum.string() + ": " + blad(a.get()));
            try {
                const std::time_t teraz = std::time(nullptr);
                for (const auto& d : dodatkowe)
                    zapiszWpis(a.get(), d.nazwa, d.tresc, teraz);
                std::map<fs::path, std::string> memo;
                for (const auto& p : pozycje) {
                    const std::string nazwa = fs::relative(p, katalog).generic_string();
                    const auto st = fs::symlink_status(p);
                    // A record journal is the state of tables open at the moment, a section's lock
                    // file that of a section; neither is data.
                    if (fs::is_symlink(st) ||
                        (fs::is_regular_file(st) && (plikDziennikaRekordow(p) || plikSekcjiSieciowej(p))))
                        continue;
                    if (fs::is_directory(st))
                        zapiszKatalog(a.get(), nazwa, czasPliku(p));
                    else if (fs::is_regular_file(st))
                        zapiszWpis(a.get(), nazwa, trescDoSpakowania(p, memo), czasPliku(p));
                }
                if (archive_write_close(a.get()) != ARCHIVE_OK)
                    rzuc("Nie można zapisać pliku " + archiwum.string() + ": " + blad(a.get()));
            } catch (const BladArchiwum&) {
                // The library keeps the system's reason of a failed write: a full disk is said
                // as such, with what the data take.
                pelnyDysk(archive_errno(a.get()));
                throw;
            }
        }
        // A disk that fills (or a quota on a network folder) may be told only when the data
        // reach it: the archive is whole on the disk before it is tested and put in place.
        if (::fsync(uchwyt) != 0) {
            const int powod = errno;
            pelnyDysk(powod);
            rzuc("Nie można zapisać pliku " + archiwum.string() + ": " +
                 powodSystemu(std::error_code(powod, std::generic_category())));
        }
        TESTZIP(tymczasowy);
        fs::rename(tymczasowy, archiwum, ec);
        if (ec) rzuc("Nie można zapisać pliku " + archiwum.string() + ": " + powodSystemu(ec));
        // The archive's name on the disk before the user is told it is made: else a power loss
        // could leave the old archive beside the whole new one under its temporary name.
        if (!utrwalFolder(archiwum.parent_path()))
            rzuc("Nie można zapisać pliku " + archiwum.string() + ": " +
                 powodSystemu(std::error_code(errno, std::generic_category())));
    } catch (...) {
        fs::remove(tymczasowy, ec);
        throw;
    }
    if (!dowiazania.empty()) {
        std::string tekst = "Archiwum \"" + archiwum.string() + "\" nie zawiera tego, do czego prowadz" +
                            (dowiazania.size() == 1 ? "i dowiązanie symboliczne" : "ą dowiązania symboliczne") +
                            " w folderze \"" + katalog.string() + "\":";
        for (const fs::path& d : dowiazania) {
            const fs::path cel = fs::read_symlink(d, ec);
            tekst += " \"" + d.string() + "\"" + (ec ? std::string() : " (prowadzi do \"" + cel.string() + "\")") + ";";
        }
        tekst.back() = '.';
        tekst += " Aby te dane znalazły się w archiwum, umieść je w folderze danych zamiast dowiązania i wykonaj "
                 "archiwum ponownie.";
        // Told with the notices of the tables' opens, on the thread of the windows: an archive
        // made in the background waits for no answer.
        TabelaDbf::zglosBlad(tekst);
    }
}

bool usunPorzuconyZapis(const fs::path& archiwum)
{
    const fs::path tymczasowy = archiwum.parent_path() / ("." + archiwum.filename().string() + ".tmp");
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(tymczasowy, ec))) return false;
    const int fd = ::open(tymczasowy.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool wolny = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (wolny) fs::remove(tymczasowy, ec);
    ::close(fd);
    return wolny && !ec;
}

std::vector<std::string> TESTZIP(const fs::path& archiwum)
{
    // The very reading UNZIP starts with (the zip's central directory, every entry's header), so
    // that an archive this test takes is one the unpacking takes: a zip wrapped in a compressor,
    // or one whose directory lies past its end, is refused here and not only once unpacked.
    rozmiarPoRozpakowaniu(archiwum);
    std::vector<std::string> nazwy;
    przejdz(archiwum, [&](archive*, const std::string& nazwa, bool) { nazwy.push_back(nazwa); });
    return nazwy;
}

void UNZIP(const fs::path& archiwum, const fs::path& katalog, std::vector<std::string>* pominiete)
{
    std::error_code ec;
    // A folder of its own, made now (never one that was there, nor through a link).
    if (fs::exists(fs::symlink_status(katalog, ec)) ||
        (utworzFolderDanych(katalog) != 0 && (ec = std::error_code(errno, std::generic_category()))))
        rzuc("Nie można utworzyć folderu " + katalog.string() + (ec ? ": " + powodSystemu(ec) : std::string()));
    std::vector<std::string> blokady;
    try {
        // A disk that cannot take the whole archive is told before anything is written.
        const std::uintmax_t potrzeba = rozmiarPoRozpakowaniu(archiwum);
        const fs::space_info miejsce = fs::space(katalog, ec);
        if (!ec && potrzeba > miejsce.available)
            rzuc("Brak miejsca na dysku: rozpakowane archiwum zajmie " + megabajty(potrzeba) + ", a wolne jest " +
                 megabajty(miejsce.available) + ".");
        przejdz(archiwum, [&](archive* a, const std::string& nazwa, bool folder) {
            const fs::path cel = katalog / nazwa;
            std::error_code e;
            // A section's lock file belongs to a run that is gone.
            if (!folder && plikSekcjiSieciowej(cel)) {
                blokady.push_back(nazwa);
                return;
            }
            if (folder) {
                if (utworzFolderDanych(cel, 0777, true) != 0) e = std::error_code(errno, std::generic_category());
                if (e) rzuc("Nie można utworzyć folderu " + cel.string() + ": " + powodSystemu(e));
                return;
            }
            if (utworzFolderDanych(cel.parent_path(), 0777, true) != 0) e = std::error_code(errno, std::generic_category());
            if (e) rzuc("Nie można rozpakować pozycji " + nazwa + ".");
            // The error-code form: a file-system error (a name too long) is told in Polish with the
            // entry's name; a name not there yet is what is expected.
            const fs::file_status stan = fs::symlink_status(cel, e);
            if (e && e != std::errc::no_such_file_or_directory)
                rzuc("Nie można rozpakować pozycji " + nazwa + ": " + powodSystemu(e) + ".");
            if (fs::exists(stan)) rzuc("Nie można rozpakować pozycji " + nazwa + ".");
            std::ofstream f(cel, std::ios::binary);
            if (!f) rzuc("Nie można utworzyć pliku " + cel.string());
            std::array<char, 1 << 16> bufor{};
            for (;;) {
                const la_ssize_t n = archive_read_data(a, bufor.data(), bufor.size());
                if (n == 0) break;
                if (n < 0) rzuc("Archiwum jest uszkodzone: " + blad(a));
                f.write(bufor.data(), n);
                if (!f) rzucZapisu(cel, errno);
            }
            f.close();
            if (!f) rzucZapisu(cel, errno);
        });
    } catch (...) {
        fs::remove_all(katalog, ec);
        throw;
    }
    if (pominiete != nullptr) pominiete->insert(pominiete->end(), blokady.begin(), blokady.end());
}

} // namespace jx
