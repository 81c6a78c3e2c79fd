#include "Indeksowanie.h"

#include "Aplikacja.h"
#include "Diagnostyka.h"
#include "Komunikaty.h"
#include "PlikiDanych.h"
#include "Sciezki.h"
#include "WersjaProgramu.h"
#include "XmlDocument.h"
#include "ZmiennePubliczne.h"

#include <filesystem>
#include <optional>

namespace jx {

namespace fs = std::filesystem;

namespace {

// The text at "/Wersja/@wersja", nothing when the file, the element or the attribute is
// missing or empty.
std::optional<std::string> wersjaZPliku(const fs::path& plik)
{
    XmlDocument dokument;
    if (!dokument.load(plik.string())) return std::nullopt;
    const XmlObjectPtr korzen = dokument.getRootElement();
    if (!korzen || korzen->getName() != "Wersja") return std::nullopt;
    std::string wersja = korzen->getAtribute("wersja");
    if (wersja.empty()) return std::nullopt;
    return wersja;
}

// Written whole through the door to files of the data root: a link on its way or at its
// temporary name is refused and named, never written through. "" when written, else why not.
std::string zapiszWersje(const fs::path& plik, const std::string& wersja)
{
    XmlDocument dokument;
    const XmlObjectPtr element = dokument.setRootElement(XmlObject::nowy(nullptr, "Wersja"));
    element->setAtribute("wersja", wersja);
    return zapiszPlikDanych(plik, dokument.tekst());
}

std::string bezKropkiNaKoncu(std::string t)
{
    while (!t.empty() && (t.back() == '.' || t.back() == ' '))
        t.pop_back();
    return t;
}

} // namespace

bool Indeksowanie::SprawdzanieWersjiBazyDanych()
{
    if (Diagnostyka::wlaczona()) Diagnostyka::trace("Indeksowanie:sprawdzanieWersjiBazyDanych");
    const auto app = aplikacja();
    const std::string wersjaProgramu = normalizujNumerWersji(app ? app->cNumerWersji() : std::string(), "C2", 3);
    UstawOpis("Sprawdzanie wersji bazy danych");

    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.empty()) return false; // no data root: nothing to read or write
    // The name is fixed and found in the data root itself, whatever the case of its letters.
    const fs::path katalog = sciezkaZ(korzen);
    fs::path plik = znajdzPlikBezWielkosciLiter(katalog, "Wersja.xml");
    if (plik.empty()) plik = katalog / "Wersja.xml";

    bool zapisac = true;
    std::error_code blad;
    if (fs::is_regular_file(plik, blad)) {
        if (const auto odczytana = wersjaZPliku(plik)) {
            const std::string wersjaDanych = normalizujNumerWersji(*odczytana, "C2", 3);
            if (wersjaDanych == wersjaProgramu) zapisac = false;
            if (nowszyNumerWersji(wersjaDanych)) {
                if (PYTANIENACZAS("Obecnie zainstalowana wersja programu " + wersjaProgramu +
                                      " jest starsza niż wersja danych " + wersjaDanych +
                                      "\r\n\r\nZalecane jest pobranie najnowszej wersji programu.\r\n\r\n"
                                      "Czy chcesz to zrobić teraz?",
                                  7)) {
                    AKTUALIZATORINTERNETOWY();
                    BLADKRYTYCZNY("Zatrzymano program");
                }
                // The older program goes on, but the data keep the newer version: lowering
                // it would let the older program treat newer data as its own.
                daneNowsze_ = true;
                zapisac = false;
            }
        }
    }
    if (!zapisac) return false;
    const std::string powod = zapiszWersje(plik, wersjaProgramu);
    if (powod.empty()) return true;
    NIEPOWODZENIE("Nie udało się zapisać wersji danych w pliku " + plik.string() + ": " + bezKropkiNaKoncu(powod) +
                  ".");
    return false;
}

} // namespace jx
