#pragma once
// The kinds of damage a marker of a many-row change (ZnacznikZmiany) may meet between the run
// that wrote it and the start that finishes it, each made on a whole marker a killed run left:
// what the finisher must do with it is the test's own.

#include "Katalog.h"
#include "PomocTabel.h"
#include "TabeleSql.h"
#include "Tekst.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace jx::testy {

struct UszkodzenieZnacznika {
    const char* opis;
    // Damages the marker at the path (the data root's folder is its parent).
    std::function<void(const std::filesystem::path&)> uszkodz;
    // The reason the finisher gives for leaving it; empty: a marker it still acts on.
    const char* powod;
};

// The tax number of the test company (valid, with its check digit).
inline const std::string kNipFirmy = "1234563218";

// The company row of the current year's data with the tax number (the test company's by
// default; "" for a company whose number is not entered yet).
inline void firmaZNipem(const std::string& nip = kNipFirmy)
{
    XDLCREATE(ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst() + "FIRMA", "FIRMA"); // when missing
    dopiszWiersz("FIRMA", {{"NIP", Wartosc(nip)}});
}

// The tax number of every company row of the current year's data.
inline void ustawNipFirmy(const std::string& nip)
{
    ZachowanieObszaru w;
    ASSERT_GT(OTWORZZBIOR("FIRMA"), 0);
    for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin()) {
        ASSERT_TRUE(biezacyObszar().zablokujRekord());
        biezacyObszar().ustawPole("NIP", Wartosc(nip));
        biezacyObszar().odblokujRekordy();
    }
    ZAMKNIJZBIOR();
}

// The marker's text with its line "name=..." put in place of the one it had.
inline void zamienLinieZnacznika(const std::filesystem::path& p, const std::string& nazwa, const std::string& linia)
{
    std::string t = czytajPlik(p);
    const auto od = t.find("\n" + nazwa + "=");
    ASSERT_NE(od, std::string::npos) << nazwa;
    const auto koniec = t.find('\n', od + 1);
    t.replace(od + 1, koniec - od - 1, linia);
    zapiszPlik(p, t);
}

// Another company's marker where neither company has its tax number entered: on files both
// company numbers are 0, so its bytes are what this company's would be. It proves nothing. (The
// company's number is blanked too: a test puts it back.)
inline const char* const kPowodBezNipu = "nie podaje NIP firmy, więc nie dowodzi, której firmy dotyczy";
inline void obieFirmyBezNipu(const std::filesystem::path& p)
{
    ustawNipFirmy("");
    zamienLinieZnacznika(p, "nip", "nip=");
}

// A marker's text with a value line added to its body, whole (its count of values follows), as
// a run that wrote that line would have written it.
inline std::string zDodanaLinia(std::string t, const std::string& linia)
{
    const auto od = t.rfind("\nwartosci=");
    if (od == std::string::npos) return t;
    const auto koniec = t.find('\n', od + 1);
    const long liczba = std::stol(t.substr(od + 10, koniec - od - 10));
    t.replace(od + 1, koniec - od - 1, linia + "\nwartosci=" + std::to_string(liczba + 1));
    return t;
}

// Where a marker at the path is set aside the first time (ZnacznikZmiany::odloz).
inline std::filesystem::path plikOdlozonego(const std::filesystem::path& p)
{
    return p.parent_path() / (p.stem().string() + ".odlozony-1.jrn");
}

// What the user is told of a marker set aside (ZnacznikZmiany::odloz) for the reason: the first
// time one of its kind is set aside in the data root.
inline std::string tekstOdlozonego(const std::filesystem::path& p, const std::string& powod)
{
    return "Plik \"" + p.string() + "\" " + powod + ". Nic na jego podstawie nie zmieniono; plik odłożono jako \"" +
           plikOdlozonego(p).string() + "\".";
}

// The marker set aside put back in its place, as the next change of its kind meets it when no
// start came between.
inline void przywrocOdlozony(const std::filesystem::path& p)
{
    std::filesystem::rename(plikOdlozonego(p), p);
}

inline std::vector<UszkodzenieZnacznika> uszkodzeniaZnacznika()
{
    namespace fs = std::filesystem;
    return {
        {"pusty", [](const fs::path& p) { zapiszPlik(p, ""); }, "nie jest znacznikiem tej zmiany"},
        {"tekst", [](const fs::path& p) { zapiszPlik(p, "Ala ma kota\nrok=2025\nkoniec=1\n"); },
         "nie jest znacznikiem tej zmiany"},
        {"innej zmiany",
         [](const fs::path& p) {
             std::string t = czytajPlik(p);
             t.replace(0, t.find('\n'), "[UsuwanieDokumentu]");
             zapiszPlik(p, t);
         },
         "nie jest znacznikiem tej zmiany"},
        {"urwany",
         [](const fs::path& p) {
             std::string t = czytajPlik(p);
             zapiszPlik(p, t.substr(0, t.rfind("koniec=1")));
         },
         "nie jest kompletny"},
        {"zepsuta wartość", [](const fs::path& p) { zamienLinieZnacznika(p, "nip", "nip=zz"); }, "jest uszkodzony"},
        // Another number than the company's own: a fixed one is the company's own once the test
        // server has numbered that many data roots.
        {"innej firmy (serwera)",
         [](const fs::path& p) { zamienLinieZnacznika(p, "firma", "firma=" + std::to_string(idFirmySql() + 1)); },
         "dotyczy innej firmy"},
        {"innej firmy (NIP)", [](const fs::path& p) { zamienLinieZnacznika(p, "nip", "nip=" + naHex("5260250995")); },
         "dotyczy innej firmy"},
        {"bez NIP", [](const fs::path& p) { zamienLinieZnacznika(p, "nip", "nip="); }, kPowodBezNipu},
        {"niepoprawny NIP", [](const fs::path& p) { zamienLinieZnacznika(p, "nip", "nip=3132333435"); },
         "podaje niepoprawny NIP firmy"},
        {"bez linii wartości",
         [](const fs::path& p) {
             std::string t = czytajPlik(p);
             const auto od = t.find('\n', t.find("\nrok=") + 1) + 1;
             t.erase(od, t.find('\n', od) + 1 - od);
             zapiszPlik(p, t);
         },
         "nie jest kompletny"},
        {"roku bez danych", [](const fs::path& p) { zamienLinieZnacznika(p, "rok", "rok=2031"); },
         "dotyczy roku 2031, którego dane nie istnieją"},
        {"dowiązanie",
         [](const fs::path& p) {
             const fs::path cel = p.parent_path() / "gdzie-indziej.jrn";
             fs::rename(p, cel);
             fs::create_symlink(cel, p);
         },
         "nie jest plikiem znacznika, który można odczytać"},
        {"folder",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directories(p / "w-srodku");
         },
         "nie jest plikiem znacznika, który można odczytać"},
        {"tylko do odczytu",
         [](const fs::path& p) {
             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         ""},
    };
}

} // namespace jx::testy
