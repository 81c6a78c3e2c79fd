/*
 * Turns date texts into Data values and hands existing files or folders to an opener for the user
 * to see. Both OTWORZDOKUMENT forms and EXPLORE check the path first, then meet in otworz, which
 * calls the installed opener or, with none set, starts the platform's own program. The two setters
 * replace that one shared opener under a mutex.
 */
#include "Dokumenty.h"

#include "Pliki.h"
#include "Tekst.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

namespace jx {

namespace {

std::mutex blokadaDokumentow;
PokazywanieDokumentu& otwieranieDokumentow()
{
    static PokazywanieDokumentu o;
    return o;
}

} // namespace

Data PARSUJDATE(const std::string& tekst)
{
    std::string t = ALLTRIM(tekst);
    // "2019-04-01T00:00:00": the day only.
    if (const auto czas = t.find_first_of("T "); czas != std::string::npos && czas >= 8) t.resize(czas);
    std::string cyfry;
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            cyfry += c;
        else if (c != '-' && c != '.' && c != '/')
            return {};
    }
    // "1.4.2019" has six digits and gives an empty date. Eight digits also mean at least eight
    // characters, so the look at the first four stays in range.
    if (cyfry.size() != 8) return {};
    // The year leads when the text opens with four digits; "01.04.2019" opens with two.
    const bool rokNaPoczatku =
        std::all_of(t.begin(), t.begin() + 4, [](unsigned char c) { return std::isdigit(c) != 0; });
    if (rokNaPoczatku) return Data::stod(cyfry);
    // "01.04.2019" leaves "01042019", reordered to "2019" + "04" + "01".
    return Data::stod(cyfry.substr(4, 4) + cyfry.substr(2, 2) + cyfry.substr(0, 2));
}

namespace {
bool otworz(const std::string& sciezka, OdpowiedzPodgladu odpowiedz = {});
}

bool OTWORZDOKUMENT(const std::string& sciezka)
{
    return OTWORZDOKUMENT(sciezka, {});
}

bool OTWORZDOKUMENT(const std::string& sciezka, OdpowiedzPodgladu odpowiedz)
{
    std::error_code blad;
    // With the error code a failed check gives false instead of throwing.
    if (sciezka.empty() || !std::filesystem::is_regular_file(sciezka, blad)) return false;
    return otworz(sciezka, std::move(odpowiedz));
}

bool EXPLORE(const std::string& katalog)
{
    std::error_code blad;
    if (katalog.empty() || !std::filesystem::is_directory(katalog, blad)) return false;
    return otworz(katalog);
}

namespace {
bool otworz(const std::string& sciezka, OdpowiedzPodgladu odpowiedz)
{
    PokazywanieDokumentu o;
    {
        std::lock_guard lock(blokadaDokumentow);
        // Copied under the lock and called after it is released, so an opener may itself install
        // another without deadlock.
        o = otwieranieDokumentow();
    }
    if (o) return o(sciezka, std::move(odpowiedz));
#ifdef _WIN32
    return URUCHOM("explorer", {sciezka});
#else
    return URUCHOM("xdg-open", {sciezka});
#endif
}
} // namespace

void ustawOtwieranieDokumentow(std::function<bool(const std::string&)> o)
{
    PokazywanieDokumentu p;
    // An empty function stays empty instead of being wrapped, which brings the default program
    // back.
    if (o) p = [o = std::move(o)](const std::string& sciezka, const OdpowiedzPodgladu&) { return o(sciezka); };
    ustawPokazywanieDokumentow(std::move(p));
}

void ustawPokazywanieDokumentow(PokazywanieDokumentu p)
{
    std::lock_guard lock(blokadaDokumentow);
    otwieranieDokumentow() = std::move(p);
}

} // namespace jx
