/*
 * Turns path text into file-system paths, finds files on disks where letter case matters, and
 * checks where an archive may go. Joining goes through the same separator clean-up as single
 * paths, and the table lookup builds on the case-blind folder search. Nothing here keeps state
 * between calls.
 */
#include "Sciezki.h"

#include <system_error>

namespace jx {

namespace fs = std::filesystem;

// Changes ASCII letters only; bytes of UTF-8 letters such as "ą" pass unchanged, so names
// differing in the case of those do not match.
std::string wielkieLitery(std::string_view t)
{
    std::string w(t);
    for (char& c : w)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return w;
}

std::optional<int> rokZNazwyFolderu(std::string_view nazwa)
{
    if (nazwa.size() != 4) return std::nullopt;
    int rok = 0;
    for (char c : nazwa) {
        if (c < '0' || c > '9') return std::nullopt;
        rok = rok * 10 + (c - '0');
    }
    if (rok < NAJSTARSZY_ROK_DANYCH || rok > NAJNOWSZY_ROK_DANYCH) return std::nullopt;
    return rok;
}

fs::path sciezkaZ(std::string_view tekst)
{
    std::string s;
    s.reserve(tekst.size());
    for (char c : tekst) {
        const char z = c == '\\' ? '/' : c;
        // Runs of separators shrink to one: "dane\\/2024" gives "dane/2024", which lets
        // polaczSciezki add its slash unconditionally.
        if (z == '/' && !s.empty() && s.back() == '/') continue;
        s.push_back(z);
    }
    return fs::path(s);
}

fs::path polaczSciezki(std::string_view a, std::string_view b)
{
    std::string s(a);
    s += '/';
    s += b;
    return sciezkaZ(s);
}

fs::path znajdzPlikBezWielkosciLiter(const fs::path& folder, std::string_view nazwa)
{
    std::error_code blad;
    const fs::path dokladna = folder / std::string(nazwa);
    if (fs::exists(dokladna, blad)) return dokladna;
    const std::string szukana = wielkieLitery(nazwa);
    // An empty folder is scanned as ".", yet the result is built on the folder as given, so it
    // stays relative. A scan error ends the loop and yields an empty path.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, blad), koniec; !blad && it != koniec;
         it.increment(blad)) {
        if (wielkieLitery(it->path().filename().string()) == szukana) return folder / it->path().filename();
    }
    return {};
}

fs::path plikTabeli(const fs::path& sciezka)
{
    const fs::path folder = sciezka.parent_path();
    const std::string nazwa = sciezka.filename().string();
    fs::path znaleziony = znajdzPlikBezWielkosciLiter(folder, nazwa);
    if (!znaleziony.empty()) return znaleziony;
    // The result is never proof that the file exists: with no match it is the upper-case name.
    return folder / wielkieLitery(nazwa);
}

// An empty result means no objection.
std::string odmowaMiejscaArchiwum(const std::string& opis, const std::string& sciezka, const std::string& korzen)
{
    if (sciezka.empty() || korzen.empty()) return {};
    const auto postac = [](const std::string& t) {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(t, ec), ec).lexically_normal();
        // A trailing slash leaves an empty last element, which would stop "/dane/" from matching
        // "/dane/kopie".
        if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
        return p;
    };
    const std::filesystem::path f = postac(sciezka), k = postac(korzen);
    auto a = f.begin(), b = k.begin();
    // Comparing whole elements keeps "/dane2" from counting as inside "/dane".
    for (; a != f.end() && b != k.end(); ++a, ++b)
        if (*a != *b) return {};
    // Root elements left over mean the place lies above the data folder, which is accepted.
    if (b != k.end()) return {};
    return opis + " " + sciezka +
           " jest w folderze danych albo jest nim, więc każde kolejne archiwum zawierałoby poprzednie. Wskaż miejsce "
           "poza folderem danych " +
           korzen + ".";
}

} // namespace jx
