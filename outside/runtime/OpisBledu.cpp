/*
 * Turns error codes and exceptions into Polish reasons, each by the most exact knowledge at hand.
 * A switch maps errno values to fixed texts; the error_code function asks it for codes of the
 * generic and system categories and falls back on the bare number. The errno function and the
 * exception functions lead the system's errors back to that one place. The exception functions
 * sort their argument by dynamic_cast, so the order of the tests decides the words.
 */
#include "OpisBledu.h"

#include "BladWykonania.h"

#include <cerrno>
#include <filesystem>

namespace jx {

namespace {

// Gives nullptr for a number without a Polish text, so the caller must test the result before
// making a string of it. The texts are literals, so the pointer stays good after the return. Some
// errno names share one value on some systems, as EAGAIN and EWOULDBLOCK do on Linux; adding such
// a twin as a further case there would not compile.
const char* nazwaBledu(int n)
{
    switch (n) {
    case ENOENT:
        return "nie ma takiego pliku ani folderu";
    case EACCES:
    case EPERM:
        return "brak uprawnień do pliku lub folderu";
    case ENOSPC:
        return "brak miejsca na dysku";
    case EDQUOT:
        return "przekroczono przydział miejsca na dysku";
    case EEXIST:
        return "plik lub folder o tej nazwie już istnieje";
    case ENOTEMPTY:
        return "folder nie jest pusty";
    case EBUSY:
        return "plik lub folder jest używany przez inny program";
    case EROFS:
        return "nośnik jest tylko do odczytu";
    case EIO:
        return "błąd odczytu lub zapisu nośnika";
    case EXDEV:
        return "nie można przenieść między różnymi dyskami";
    case ENOTDIR:
        return "część ścieżki nie jest folderem";
    case EISDIR:
        return "w tym miejscu jest folder, a nie plik";
    case ENAMETOOLONG:
        return "nazwa pliku jest za długa";
    case EMFILE:
    case ENFILE:
        return "otwarto zbyt wiele plików";
    case ELOOP:
        return "ścieżka zawiera zapętlone dowiązania";
    case EFBIG:
        return "plik przekroczył największy rozmiar dozwolony dla tego programu";
    case EMLINK:
        return "plik ma zbyt wiele dowiązań";
    case ETXTBSY:
        return "plik jest wykonywany przez inny program";
    case ENOLCK:
        return "system nie może założyć blokady pliku";
    case EAGAIN:
        return "zasób jest chwilowo niedostępny";
    case EINTR:
        return "operacja została przerwana";
    case EINVAL:
        return "nieprawidłowy argument operacji";
    case ENOMEM:
        return "brak pamięci";
    case EBADF:
        return "nieprawidłowy opis otwartego pliku";
    case ENXIO:
    case ENODEV:
        return "nie ma takiego urządzenia";
    case ESTALE:
        return "plik na dysku sieciowym jest już niedostępny";
    case EOVERFLOW:
        return "wartość nie mieści się w typie danych";
    case ENOTSUP:
        return "operacja nie jest obsługiwana";
    case ENOSYS:
        return "funkcja systemu nie jest dostępna";
    case EDEADLK:
        return "operacja spowodowałaby zakleszczenie blokad";
    case ETIMEDOUT:
        return "przekroczono czas oczekiwania";
    case ECONNREFUSED:
        return "połączenie zostało odrzucone";
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE:
        return "połączenie zostało przerwane";
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
        return "sieć lub komputer są nieosiągalne";
    case ENOTCONN:
        return "brak połączenia";
    case EADDRINUSE:
        return "adres jest już używany";
    case ESPIPE:
        return "w tym pliku nie można zmieniać pozycji";
    case ENOEXEC:
        return "plik nie jest programem";
    case E2BIG:
        return "lista argumentów jest za długa";
    case ECHILD:
        return "brak procesu potomnego";
    case ESRCH:
        return "nie ma takiego procesu";
    case ECANCELED:
        return "operacja została anulowana";
    case EILSEQ:
        return "nieprawidłowy ciąg bajtów znaku";
    case ERANGE:
    case EDOM:
        return "wynik poza zakresem";
    default:
        return nullptr;
    }
}

} // namespace

std::string opisBleduSystemu(const std::error_code& blad)
{
    // Value 0 means no error and gives an empty text, whatever the category.
    if (!blad) return {};
    // The library's own words are English: an error without a Polish name is told by its number.
    if (blad.category() == std::generic_category() || blad.category() == std::system_category()) {
        if (const char* n = nazwaBledu(blad.value())) return n;
        return "błąd systemu numer " + std::to_string(blad.value());
    }
    // Other categories, such as the one of the streams, number their errors in their own way;
    // looked up among the errno names, the same number would give a false reason.
    return "błąd biblioteki programu numer " + std::to_string(blad.value());
}

std::string opisBleduSystemu(int numerBledu)
{
    // The generic category is the one whose values are errno numbers, so the number reaches the
    // switch unchanged.
    return opisBleduSystemu(std::error_code(numerBledu, std::generic_category()));
}

std::string opisBledu(const std::exception& blad)
{
    if (const auto* w = dynamic_cast<const BladWykonania*>(&blad)) return w->tekst();
    // filesystem_error derives from system_error, so it must be tested first or the paths would be
    // lost. With two paths the text ends in "(first, second)", with one in "(first)".
    if (const auto* f = dynamic_cast<const std::filesystem::filesystem_error*>(&blad)) {
        std::string t = opisBleduSystemu(f->code());
        if (!f->path1().empty()) t += " (" + f->path1().string();
        if (!f->path2().empty()) t += ", " + f->path2().string();
        if (!f->path1().empty()) t += ")";
        return t;
    }
    if (const auto* s = dynamic_cast<const std::system_error*>(&blad)) return opisBleduSystemu(s->code());
    if (dynamic_cast<const std::bad_alloc*>(&blad) != nullptr) return "brak pamięci";
    return std::string("nieoczekiwany błąd (") + blad.what() + ")";
}

// Only the system's kinds go through opisBledu; anything else comes out bare, without the words
// that opisBledu puts round an unexpected exception.
std::string trescBledu(const std::exception& blad)
{
    if (dynamic_cast<const std::system_error*>(&blad) || dynamic_cast<const std::bad_alloc*>(&blad) ||
        dynamic_cast<const std::filesystem::filesystem_error*>(&blad))
        return opisBledu(blad);
    return blad.what();
}

} // namespace jx
