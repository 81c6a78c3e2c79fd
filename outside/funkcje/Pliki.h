#pragma once
// Files and programs: copies, folder removal, file lists, extensions, starting programs
// (an argument list, never a shell), the settings store that stands for the registry, and
// the controller of temporary files in use.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace jx {

// COPYFILE(from, to[, replace]): true when the file was copied. An existing target is
// replaced only when zastap is true. The copy is written beside the target, synced and renamed
// into place, its folder synced, so neither a stop nor a power loss leaves a half-copied target.
// When it fails, powod (if given) gets the system's reason in Polish ("brak miejsca na dysku").
bool COPYFILE(const std::string& skad, const std::string& dokad, bool zastap = false, std::string* powod = nullptr);
// A copy of a document saved into a folder the user chose, as the file `nazwa` inside it: made
// afresh beside its name and renamed into place, so that a link of that name is replaced itself,
// never followed, and nothing outside the folder is written. It takes the mode a saved document
// takes (0666 less the umask), not the copied file's. The document itself, when the folder is its
// own, stays. Empty when written, otherwise why not in the user's words (a name that is not one
// name inside the folder: "jego nazwa wychodzi poza wybrany folder").
std::string zapiszKopieWFolderze(const std::string& plik, const std::string& folder, const std::string& nazwa);

// A small file (a marker, a journal of a change) written whole: the text goes into
// "<file>.nowy", made afresh (one left there before, or a link in its place, is removed
// first; a link is never followed), synced and renamed over the file, so that a reader sees the
// old file or the whole new one, and the folder is synced (the new name is on the disk when this
// returns). The tables this process wrote are synced first (utrwalZapisaneTabele): a marker
// rewritten never gets to the disk before the changes it says are made. False, with the new
// file removed, when any step failed (the tables not synced: the file left as it was).
// The new file takes the mode `tryb` (less the process's umask).
bool zapiszPlikCaly(const std::filesystem::path& plik, std::string_view tresc, unsigned tryb = 0666);
// The same for any file that must never stand cut or empty under its name (a document of the
// period closing): empty when it was written whole, otherwise why not in the user's words
// ("brak miejsca na dysku", "brak uprawnień do pliku lub folderu" ...), the file untouched.
// Every step's answer counts: each write, the flush to the disk and the close.
std::string zapiszPlikCalyZPowodem(const std::filesystem::path& plik, std::string_view tresc, unsigned tryb = 0666);
// The text of such a file: nullopt when it is missing, is not a regular file (a link is never
// followed) or holds more than `najwiecej` bytes.
std::optional<std::string> czytajPlikCaly(const std::filesystem::path& plik, std::size_t najwiecej);

// REMOVEDIR(folder): removes the folder with its contents; true when it is gone.
// REMOVEDIR(folder, keep): removes the folder's contents except the files whose names
// match one of the masks ("Kontrola.dbf", "*.pdf"; case ignored); the folder itself and the
// folders holding kept files stay.
bool REMOVEDIR(const std::string& folder);
bool REMOVEDIR(const std::string& folder, const std::vector<std::string>& zachowaj);

// GETFILESRECURSIVE(folder): the paths of all files under the folder at any depth.
std::vector<std::string> GETFILESRECURSIVE(const std::string& folder);

// EXTENSION(path): the extension without its point ("" when none).
std::string EXTENSION(const std::string& sciezka);
// ISEXTENSION(ext, list): true when the extension is one of the "|"-separated names
// (case ignored; a leading point on either side is ignored).
bool ISEXTENSION(const std::string& rozszerzenie, const std::string& lista);
// FILENAMEWITHOUTEXTENSION(path): the path without its extension ("C:\a\b.zip" gives
// "C:\a\b"): the month folder of an archive is named so.
std::string FILENAMEWITHOUTEXTENSION(const std::string& sciezka);

// A file mask with * and ? matched against a name without regard to case.
bool pasujeDoMaski(const std::string& nazwa, const std::string& maska);

// URUCHOM(program, arguments): starts the program detached, the arguments passed as they
// are (no shell reads them). A Windows program name's ".exe" is dropped on other
// systems. False when it could not be started.
bool URUCHOM(const std::string& program, const std::vector<std::string>& argumenty = {});

// The file that URUCHOM starts for a program name (".exe" dropped off Windows), so that an
// installation test looks for the same file.
std::string sciezkaUruchamianegoProgramu(const std::string& program);

// A program run to its end (uruchomICzekaj): what it wrote to its standard output and how it
// ended. A program still running when the wait's bound is reached is stopped (killed) and
// waited for: none is left behind.
struct WynikProgramu {
    enum Stan { Zakonczony, NieUruchomiono, Przerwany, Zatrzymany } stan = NieUruchomiono;
    int kod = 0; // its exit code, when it ended by itself
    std::string wyjscie;
};
WynikProgramu uruchomICzekaj(const std::string& program, const std::vector<std::string>& argumenty,
                             std::chrono::milliseconds limit);
// How long URUCHOMSTDOUT waits for a program at most.
inline constexpr std::chrono::milliseconds kNajdluzszeUruchomienie{std::chrono::minutes(10)};

// URUCHOMSTDOUT(program, arguments): runs the program with the argument list (no shell),
// waits until it has ended (stopping it past kNajdluzszeUruchomienie) and answers what it
// wrote to its standard output ("" when it could not be started).
std::string URUCHOMSTDOUT(const std::string& program, const std::vector<std::string>& argumenty = {});

// NORMALIZEDIR(path): the path in the one form handed to started programs: separators of
// this system, doubled ones and "." collapsed, no trailing separator (but for the root).
std::string NORMALIZEDIR(const std::string& sciezka);

// GETDATEANDTIMEOFFILE(path): the time of the file's last change in nanoseconds, equal for
// equal times and greater for later ones; 0 when there is no such file.
long long GETDATEANDTIMEOFFILE(const std::string& sciezka);

// QUERYREGISTRY(root, key path, value name): a text value of the settings store that stands
// for the registry (the registry on Windows, an INI file in the user's configuration
// folder elsewhere). Root 2147483649 is the current user's, 2147483650 the machine's.
// "" when the key or the value is absent.
std::string QUERYREGISTRY(double korzen, const std::string& klucz, const std::string& nazwa);

// KONTROLERPLIKOWTYMCZASOWYCH(): the files that the program has handed to other programs
// (a document being shown, a file being sent) and that must outlive the call that made
// them; the shutdown waits while ilosc() is not 0.
class KontrolerPlikowTymczasowych {
public:
    void dodaj(const std::string& sciezka);
    // The file is no longer in use: it is removed.
    void zwolnij(const std::string& sciezka);
    std::size_t ilosc() const;

private:
    mutable std::mutex blokada_;
    std::set<std::string> pliki_;
};
KontrolerPlikowTymczasowych& KONTROLERPLIKOWTYMCZASOWYCH();

} // namespace jx
