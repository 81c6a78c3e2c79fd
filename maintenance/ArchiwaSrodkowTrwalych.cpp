// Legacy fixed-asset month archives of the years 2000 to 2018: older data kept the monthly
// copies of the fixed-asset tables zipped, one archive per month in the year's folder;
// they are unpacked into the month folders "ST-mm" where the tables are found now.
#include "Indeksowanie.h"

#include "KodowanieZnakow.h"
#include "Komunikaty.h"
#include "MiesiacE.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "Rozpakowanie.h"
#include "Sciezki.h"
#include "SladKroku.h"
#include "Trwalosc.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace jx {

namespace fs = std::filesystem;

namespace {

constexpr int kPierwszyRok = 2000;
constexpr int kOstatniRok = 2018;

std::string dwieCyfry(int m)
{
    char bufor[4];
    std::snprintf(bufor, sizeof bufor, "%02d", m);
    return bufor;
}

// An older name given its current one. An existing current archive is never replaced: it
// is unpacked first, and the older one follows at a later run.
void nadajBiezacaNazwe(const fs::path& rok, const std::string& stara, const std::string& nowa)
{
    const fs::path zrodlo = znajdzPlikBezWielkosciLiter(rok, stara);
    std::error_code blad;
    if (zrodlo.empty() || !fs::is_regular_file(zrodlo, blad)) return;
    if (!znajdzPlikBezWielkosciLiter(rok, nowa).empty()) return;
    // Never over a name that came meanwhile, nor through a linked folder on the way.
    zmienNazwePlikuDanychBezZastepowania(zrodlo, rok / nowa);
}

// The oldest names hold Polish letters: written by Windows in its ANSI code page, they may lie
// on disk as those bytes rather than as UTF-8.
std::vector<std::string> nazwyNajstarsze(int miesiac)
{
    static const KodowanieZnakow cp1250("CP1250", 0xC8);
    const std::string utf8 = "ŚrodkiTrwałe-" + nazwaMiesiacaE(miesiac) + ".zip";
    return {utf8, cp1250.zUtf8(utf8)};
}

std::vector<fs::path> archiwaMiesiecy(const fs::path& rok)
{
    std::vector<fs::path> wynik;
    std::error_code blad;
    for (const auto& wpis : fs::directory_iterator(rok, blad))
        if (wpis.is_regular_file(blad) && pasujeDoMaski(wpis.path().filename().string(), "ST-*.zip"))
            wynik.push_back(wpis.path());
    std::sort(wynik.begin(), wynik.end());
    return wynik;
}

// Every file of a year's folder the step takes for a month archive, under any form of its name,
// with the month folder it is unpacked into.
std::vector<std::pair<fs::path, fs::path>> archiwaMiesiecyZFolderami(const fs::path& rok)
{
    std::vector<std::pair<fs::path, fs::path>> wynik;
    for (const fs::path& a : archiwaMiesiecy(rok))
        wynik.emplace_back(a, fs::path(FILENAMEWITHOUTEXTENSION(a.string())));
    for (int m = 1; m <= 12; ++m) {
        std::vector<std::string> nazwy = nazwyNajstarsze(m);
        nazwy.push_back("$rodkiTrwale-" + dwieCyfry(m) + ".zip");
        for (const auto& n : nazwy) {
            const fs::path p = znajdzPlikBezWielkosciLiter(rok, n);
            std::error_code blad;
            if (!p.empty() && fs::is_regular_file(fs::symlink_status(p, blad)) &&
                std::none_of(wynik.begin(), wynik.end(), [&p](const auto& w) { return w.first == p; }))
                wynik.emplace_back(p, rok / ("ST-" + dwieCyfry(m)));
        }
    }
    return wynik;
}

std::vector<fs::path> archiwaMiesiecyWszystkichNazw(const fs::path& rok)
{
    std::vector<fs::path> wynik;
    for (const auto& [archiwum, miesiac] : archiwaMiesiecyZFolderami(rok))
        wynik.push_back(archiwum);
    return wynik;
}

void usunIndeksy(const fs::path& folder)
{
    std::error_code blad;
    std::vector<fs::path> indeksy;
    for (const auto& wpis : fs::directory_iterator(folder, blad))
        if (wpis.is_regular_file(blad) && pasujeDoMaski(wpis.path().filename().string(), "*.ntx"))
            indeksy.push_back(wpis.path());
    for (const auto& p : indeksy)
        usunPlikDanych(p);
}

} // namespace

void Indeksowanie::PrzenoszenieTabel()
{
    SladKroku slad("Indeksowanie:PrzenoszenieTabel()");
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.empty()) return;
    std::error_code blad;
    auto folderRoku = [&](int rok) { return sciezkaZ(korzen + std::to_string(rok)); };

    for (int rok = kOstatniRok; rok >= kPierwszyRok; --rok) {
        const fs::path folder = folderRoku(rok);
        if (!fs::is_directory(folder, blad)) continue;
        for (int m = 1; m <= 12; ++m) {
            const std::string biezaca = "ST-" + dwieCyfry(m) + ".zip";
            for (const std::string& stara : nazwyNajstarsze(m))
                nadajBiezacaNazwe(folder, stara, biezaca);
            nadajBiezacaNazwe(folder, "$rodkiTrwale-" + dwieCyfry(m) + ".zip", biezaca);
        }
    }

    std::string odrzucone;
    for (int rok = kOstatniRok; rok >= kPierwszyRok; --rok) {
        const fs::path folder = folderRoku(rok);
        if (!fs::is_directory(folder, blad)) continue;
        // A year's folder reached through a link is not ours to change: named, left as it is.
        if (const fs::path d = dowiazanieNaSciezce(folder); !d.empty()) {
            if (!archiwaMiesiecyWszystkichNazw(folder).empty())
                odrzucone += "\r\n\r\n" + opisDowiazaniaNaSciezce(folder, d);
            continue;
        }
        for (const fs::path& archiwum : archiwaMiesiecy(folder)) {
            if (fs::file_size(archiwum, blad) == 0 || blad) continue;
            const fs::path miesiac = FILENAMEWITHOUTEXTENSION(archiwum.string());
            // An archive goes only once all its files are in the month folder; one the reader
            // refuses, or whose files could not take their places, stays as it is, named.
            try {
                rozpakujArchiwumMiesiaca(archiwum, miesiac);
            } catch (const std::exception& e) {
                odrzucone += "\r\n\r\n" + archiwum.string() + ": " + e.what();
                continue;
            }
            // The unpacked files and their names reach the disk before the archive goes: a power
            // cut never leaves neither. One that cannot be synced keeps the archive, unpacked again
            // whole at the next start.
            if (!utrwalDrzewo(miesiac)) continue;
            usunPlikDanych(archiwum);
            usunIndeksy(miesiac);
        }
    }

    // What is left of the month archives are the empty ones; a damaged archive and any other
    // zip file of the folder are kept.
    for (int rok = kOstatniRok; rok >= kPierwszyRok; --rok) {
        const fs::path folder = folderRoku(rok);
        if (!fs::is_directory(folder, blad)) continue;
        for (const fs::path& archiwum : archiwaMiesiecy(folder))
            if (fs::file_size(archiwum, blad) == 0 && !blad) usunPlikDanych(archiwum);
    }
    // Told at every start while such an archive stays: its month's tables are not where the
    // program looks for them.
    if (!odrzucone.empty())
        NIEPOWODZENIE("Nie można rozpakować archiwów środków trwałych z poprzednich lat. Archiwa pozostawiono bez "
                      "zmian, a ich danych nie odczytano:" +
                      odrzucone);
}

std::vector<std::string> archiwaMiesiecyDoPozostawienia(const fs::path& korzen)
{
    std::vector<std::string> wynik;
    std::error_code blad;
    for (int rok = kOstatniRok; rok >= kPierwszyRok; --rok) {
        const fs::path folder = korzen / std::to_string(rok);
        if (!fs::is_directory(fs::symlink_status(folder, blad))) continue;
        for (const auto& [archiwum, miesiac] : archiwaMiesiecyZFolderami(folder)) {
            if (fs::file_size(archiwum, blad) == 0 || blad) continue;
            try {
                sprobujRozpakowacArchiwumMiesiaca(archiwum, miesiac);
            } catch (const BladPorzadkowRozpakowania&) {
                throw;
            } catch (const std::exception& e) {
                wynik.push_back("Archiwum środków trwałych " + (fs::path(std::to_string(rok)) / archiwum.filename()).string() +
                                " nie może zostać odczytane. " + e.what());
            }
        }
    }
    return wynik;
}

} // namespace jx
