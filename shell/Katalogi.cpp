/*
 * Works out where the program, its settings and its data lie, and publishes the answers as public
 * variables. Rejestruj() settles the program folder first, because ODSWIEZSCIEZKI() derives the
 * other folders from it. The latter can be repeated whenever the mode changes, as it carries the
 * year part of the data folder over from the previous values.
 */
#include "Katalogi.h"

#include "Komunikaty.h"

#include "Aplikacja.h"
#include "Biuro.h"
#include "Pliki.h"
#include "Sasiedzi.h"
#include "Tekst.h"
#include "Ustawienia.h"
#include "ZmiennePubliczne.h"

#include <QDir>

#include <filesystem>

namespace jx::shell {

namespace {

using Z = ZmiennePubliczne;

std::string tekst(const char* nazwa) { return Z::pobierz(nazwa).jakoTekst(); }

bool konczySieSeparatorem(const std::string& t) { return !t.empty() && (t.back() == '/' || t.back() == '\\'); }

// Shortens "a/b//" to "a/b" but leaves a lone "/" in place, so the root folder does not become an
// empty path.
std::string bezSeparatoraNaKoncu(std::string t)
{
    while (t.size() > 1 && konczySieSeparatorem(t)) t.pop_back();
    return t;
}

bool przelacznik(const char* p)
{
    const auto app = aplikacja();
    return app && app->parametr(p);
}

} // namespace

std::string nazwaPlikuProgramu()
{
#ifdef _WIN32
    return "Jx.exe";
#else
    return "Jx";
#endif
}

std::string nazwaPlikuSerwera()
{
#ifdef _WIN32
    return "Serwer.exe";
#else
    return "Serwer";
#endif
}

// An empty folder gives the name back untouched, leading separators included. A separator at the
// end of the name is kept: "a" and "Dane/" give "a/Dane/", which lets ODSWIEZSCIEZKI append the
// year part directly.
std::string dolacz(const std::string& katalog, const std::string& nazwa)
{
    if (katalog.empty()) return nazwa;
    std::string n = nazwa;
    while (!n.empty() && (n.front() == '/' || n.front() == '\\')) n.erase(0, 1);
    return konczySieSeparatorem(katalog) ? katalog + n : katalog + "/" + n;
}

std::string sciezkaInstalacji()
{
    return QUERYREGISTRY(2147483649.0, "Software\\Ordavik Velmory\\", "InstPath");
}

void Rejestruj()
{
    try {
        const std::string program = tekst("KatalogProgramu");
        // When the program file is where expected, the registry is not read and the current folder
        // stays; only the folders are recomputed.
        if (!std::filesystem::exists(dolacz(program, nazwaPlikuProgramu()))) {
            const std::string instalacja = ALLTRIM(sciezkaInstalacji());
            if (instalacja.empty()) return;
            // The current folder is entered first, so that a folder that cannot be entered
            // leaves everything as it was.
            if (!QDir::setCurrent(QString::fromStdString(instalacja))) return;
            Z::ustaw("KatalogProgramu", bezSeparatoraNaKoncu(instalacja));
        }
        ODSWIEZSCIEZKI();
    } catch (...) {
        // Abandoned without a message: the folders of DEFINICJE stay.
    }
}

void ODSWIEZSCIEZKI()
{
    // Both old values are read before anything is overwritten, since the year part is whatever the
    // data folder has beyond the root. With root "a/Dane/" (7 characters) and data "a/Dane/X1/"
    // (10) the last 3, "X1/", are kept, and a new root "b/Dane/" gives "b/Dane/X1/". Only the
    // lengths are compared, so the data folder has to begin with the root.
    const Wartosc korzen = Z::pobierz("KatalogKorzenia");
    const Wartosc dane = Z::pobierz("KatalogDanych");
    std::string czescRoku;
    if (korzen.jestTekstem() && dane.jestTekstem() && LEN(dane.tekst()) > LEN(korzen.tekst()))
        czescRoku = RIGHT(dane.tekst(), static_cast<long>(LEN(dane.tekst()) - LEN(korzen.tekst())));

    const std::string program = tekst("KatalogProgramu");
    Z::ustaw("KatalogBiura", dolacz(program, "Biuro"));

    // The first case that fits decides: a login server outranks -c, and -c outranks an open
    // company. In the last case the paths are left to Biuro::odswiezSciezki.
    if (wersjaSieciowa() && !serwerLogowania().empty())
        Z::ustaw("KatalogKorzenia", dolacz(serwerLogowania(), "Dane/"));
    else if (przelacznik("-c"))
        Z::ustaw("KatalogKorzenia", dolacz(program, "DaneLokalne/"));
    else if (tekst("gFirma").empty())
        Z::ustaw("KatalogKorzenia", dolacz(program, "Dane/"));
    else
        Biuro::odswiezSciezki();

    Z::ustaw("KatalogRdzenia", dolacz(program, "Rdzen/JX/"));
    Ustawienia::ustawKatalog(dolacz(program, "Rdzen/JX/Ustawienia"));
    // The user's remembered answers and switched-off messages live beside the settings.
    ustawPlikPamieciKomunikatow(dolacz(program, "Rdzen/JX/Ustawienia/" + std::string(PLIK_ODPOWIEDZI)));
    // The root is read back from the variable because its value comes from whichever branch ran
    // above.
    Z::ustaw("KatalogDanych", tekst("KatalogKorzenia") + czescRoku);

    const std::string biuro = tekst("KatalogBiura");
    if (!biuro.empty()) {
        std::error_code blad;
        std::filesystem::create_directories(biuro, blad); // an unreachable office folder is found later
    }
}

} // namespace jx::shell
