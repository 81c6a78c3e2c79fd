/*
 * Offers the program's change history in a window and decides whether it opens at all. nowe()
 * compares the running version with the one kept in the settings and hands the older version to
 * the window. content() then reads the file and passes its bytes through tekstZmian(), which keeps
 * only the lines above that version's heading. An empty last version means no such limit, which is
 * how the Help menu gets the whole file.
 */
#include "HistoriaZmian.h"

#include "Aplikacja.h"
#include "KodowanieZnakow.h"
#include "Komunikaty.h"
#include "PoleOpisu.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "Ustawienia.h"
#include "ZmiennePubliczne.h"

#include <QPlainTextEdit>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace jx::shell {

namespace {

constexpr const char* SEKCJA = "Aktualizacja";
constexpr const char* KLUCZ = "OstatniaWersja";
constexpr const char* BRAK_ZMIAN =
    "Brak zmian w tej wersji programu. Pełną historie zmian do wszystkich wersji można zobaczyć w instrukcji programu "
    "bądź na stronie internetowej";
constexpr std::string_view KONIEC_WIERSZA = "\r\n";

std::string biezacaWersja()
{
    const auto a = aplikacja();
    return a != nullptr ? a->cNumerWersji() : std::string();
}

bool istnieje(const std::string& plik)
{
    std::error_code blad;
    return std::filesystem::is_regular_file(plik, blad);
}

// Binary mode keeps each CR LF pair as it is on every host, which wiersze() depends on. A file
// that cannot be opened gives an empty string, and the window then shows BRAK_ZMIAN.
std::string wczytaj(const std::string& plik)
{
    std::ifstream f(plik, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The returned views point into the caller's text, which must outlive them. Text ending in CR LF
// yields one more, empty line: "a\r\nb\r\n" gives "a", "b" and "".
std::vector<std::string_view> wiersze(std::string_view tekst)
{
    std::vector<std::string_view> wynik;
    for (;;) {
        const auto koniec = tekst.find(KONIEC_WIERSZA);
        wynik.push_back(tekst.substr(0, koniec));
        if (koniec == std::string_view::npos) break;
        tekst.remove_prefix(koniec + KONIEC_WIERSZA.size());
    }
    return wynik;
}

bool pusty(std::string_view wiersz)
{
    return wiersz.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

std::string HistoriaZmian::plikZmian()
{
    return polaczSciezki(ZmiennePubliczne::pobierz("KatalogProgramu").jakoTekst(), "Poprawki.text").string();
}

std::string HistoriaZmian::tekstZmian(std::string_view bajty, const std::string& ostatniaWersja)
{
    const std::string tekst = KodowanieZnakow::dlaBajtuJezyka(0xC8)->doUtf8(bajty);
    // The heading must equal a whole line, and the loop stops at the first match, so newer
    // versions have to stand above older ones. If no line matches, everything to the end is shown.
    const std::string naglowek = "Wersja " + ostatniaWersja;
    const auto linie = wiersze(tekst);
    std::string wynik;
    int pusteWiersze = 0;
    // The first two lines are the file's own heading, never shown.
    for (std::size_t i = 2; i < linie.size(); ++i) {
        const std::string_view wiersz = linie[i];
        if (wiersz == naglowek) break;
        if (pusty(wiersz)) {
            // Blank lines are only counted here and written once another non-blank line follows.
            // After the two heading lines, "", "A", "", "B", "" becomes "A", "", "B": the leading
            // and trailing blanks are never written.
            if (!wynik.empty()) ++pusteWiersze;
            continue;
        }
        for (; pusteWiersze > 0; --pusteWiersze)
            wynik += KONIEC_WIERSZA;
        wynik += wiersz;
        wynik += KONIEC_WIERSZA;
    }
    return wynik.empty() ? std::string(BRAK_ZMIAN) : wynik;
}

HistoriaZmian* HistoriaZmian::nowe(bool calaHistoria)
{
    const std::string plik = plikZmian();
    std::string ostatnia;
    if (!calaHistoria) {
        // A missing file stores nothing, so the history is offered again once it is there.
        if (!istnieje(plik)) return nullptr;
        const auto ini = Ustawienia::ini("Ustawienia", true);
        ostatnia = ini->get(SEKCJA, KLUCZ);
        const std::string wersja = biezacaWersja();
        // Any difference counts as a new version, a lower number included, since the texts are
        // only tested for equality.
        if (ostatnia == wersja) return nullptr;
        // Stored before the window opens: the history of a version is offered once, even
        // when the window is closed at once.
        ini->update(SEKCJA, KLUCZ, wersja);
        ini->save();
    } else if (!istnieje(plik)) {
        NIEPOWODZENIE("Nie można odnaleźć pliku historii zmian");
        return nullptr;
    }
    auto* okno = new HistoriaZmian(ostatnia);
    okno->init("Historia zmian", 126);
    return okno;
}

void HistoriaZmian::content()
{
    // Read-only, wrapped and scrolled: a long history is read whole inside the field.
    oTekst = new PoleOpisu(this, {80, 55}, {410, 165}, true, true, true);
    oTekst->setObjectName("oTekst");
    oTekst->tekst()->setFrameShape(QFrame::NoFrame);
    oTekst->ustawDana(tekstZmian(wczytaj(plikZmian()), cOstatniaWersja));
}

void HistoriaZmian::dostosuj()
{
    const Rozmiar r = drawingAreaCurrentSize();
    // oTekst is null until content() has run. The field keeps its corner at 80, 55 and leaves 10
    // on the right and 50 below: a 500 by 270 area gives 410 by 165.
    if (oTekst != nullptr) Uklad::zmienRozmiar(oTekst, {r.szerokosc - 80 - 10, r.wysokosc - 55 - 50});
    OknoKreatora::dostosuj();
}

void HistoriaZmian::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("HistoriaZmian", [](Argumenty a) -> ObiektPtr {
        nowe(argument(a, 0).jakoLogiczna());
        return nullptr;
    });
}

} // namespace jx::shell
