#include "Indeksowanie.h"

#include "Data.h"
#include "Katalog.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "Sciezki.h"
#include "SladKroku.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdint>
#include <filesystem>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace jx {

namespace fs = std::filesystem;

namespace {

std::string zmienna(const char* nazwa) { return ZmiennePubliczne::pobierz(nazwa).jakoTekst(); }

// A file of the folder, not following links: a link is removed as a link, never its
// target, and a linked folder is never entered, so nothing outside the folder is touched.
bool jestPlikiem(const fs::directory_entry& wpis)
{
    std::error_code blad;
    const auto s = wpis.symlink_status(blad);
    return !blad && (fs::is_regular_file(s) || fs::is_symlink(s));
}

bool jestKatalogiem(const fs::directory_entry& wpis)
{
    std::error_code blad;
    return fs::is_directory(wpis.symlink_status(blad)) && !blad;
}

// The folder without a trailing separator, so that its own name is looked at.
fs::path bezSeparatora(const fs::path& katalog)
{
    fs::path p = katalog.lexically_normal();
    while (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p;
}

// True when the folder, or a folder between it and the data root (or the program folder for
// the program's own folders), is a link: the removals never follow one out of the data. The
// data root and the program folder themselves may be links; they are where the user put them.
bool zaDowiazaniem(const fs::path& katalog)
{
    const fs::path p = bezSeparatora(katalog);
    fs::path granica;
    for (const char* nazwa : {"KatalogKorzenia", "KatalogProgramu"}) {
        const std::string s = zmienna(nazwa);
        if (s.empty()) continue;
        const fs::path g = bezSeparatora(sciezkaZ(s));
        const fs::path wzgledna = p.lexically_relative(g);
        const bool pod = !wzgledna.empty() && *wzgledna.begin() != "..";
        if (pod && g.native().size() > granica.native().size()) granica = g;
    }
    std::error_code blad;
    if (granica.empty()) return fs::is_symlink(fs::symlink_status(p, blad));
    fs::path biezacy = granica;
    for (const fs::path& czesc : p.lexically_relative(granica)) {
        if (czesc == ".") continue;
        biezacy /= czesc;
        if (fs::is_symlink(fs::symlink_status(biezacy, blad))) return true;
    }
    return false;
}

// The folder's entries; a missing or unreadable folder has none, and so has a folder reached
// through a link.
std::vector<fs::directory_entry> wpisy(const fs::path& katalog)
{
    std::vector<fs::directory_entry> wynik;
    if (zaDowiazaniem(katalog)) return wynik;
    std::error_code blad;
    for (fs::directory_iterator it(katalog, blad), koniec; !blad && it != koniec; it.increment(blad))
        wynik.push_back(*it);
    return wynik;
}

// A file that cannot be deleted stays; the step goes on with the next one. Through the door: a
// folder on its way that became a link since it was listed is not followed.
void usun(const fs::path& plik)
{
    usunPlikDanych(plik);
}

// "*.*" of the listings takes every name, with a point or without.
bool zaczynaSieOd(const std::string& nazwa, const std::string& poczatek)
{
    return nazwa.size() >= poczatek.size() && wielkieLitery(nazwa.substr(0, poczatek.size())) == wielkieLitery(poczatek);
}

// The local calendar day of a moment given in seconds since 1970.
Data dataZCzasu(std::int64_t sekundy)
{
    const QDate d = QDateTime::fromSecsSinceEpoch(sekundy).date();
    return d.isValid() ? Data(d.year(), d.month(), d.day()) : Data();
}

} // namespace

Data dataUtworzeniaPliku(const std::string& sciezka)
{
#if defined(__linux__)
    struct statx st {};
    if (statx(AT_FDCWD, sciezka.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &st) != 0) return {};
    if (st.stx_mask & STATX_BTIME) return dataZCzasu(st.stx_btime.tv_sec);
    return dataZCzasu(st.stx_mtime.tv_sec);
#else
    const QFileInfo info(QString::fromStdString(sciezka));
    if (!info.exists()) return {};
    const QDateTime utworzony = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    return dataZCzasu(utworzony.toSecsSinceEpoch());
#endif
}

void Indeksowanie::UsuwaniePlikowIndeksowych()
{
    SladKroku slad("Indeksowanie:UsuwaniePlikowIndeksowych()");
    const std::string korzen = zmienna("KatalogKorzenia");
    if (korzen.empty()) return;
    // A new year's run removes only that year's: the other years' stay with whoever works in them.
    for (int rok : lNowyRok ? aLataIndeksowane : aLata) {
        const std::string katalogRoku = korzen + std::to_string(rok);
        UsuwaniePlikowIndeksowychZKatalogu(katalogRoku);
        for (int miesiac = 1; miesiac <= 12; ++miesiac)
            UsuwaniePlikowIndeksowychZKatalogu(katalogRoku + (miesiac < 10 ? "/ST-0" : "/ST-") + std::to_string(miesiac));
    }
    UsuwaniePlikowIndeksowychZKatalogu(korzen + "Tabele");
    UsuwaniePlikowIndeksowychZKatalogu(korzen, false);
    const std::string podkatalog = DBTABLEINDEXSUBFOLDER();
    if (!podkatalog.empty() && !zaDowiazaniem(sciezkaZ(podkatalog))) {
        UsuwaniePlikowIndeksowychZKatalogu(podkatalog, true);
        // Removed only when nothing but index files was in it: other files are not ours
        // to delete.
        usunFolderDanych(sciezkaZ(podkatalog), true);
    }
    for (const auto& wpis : wpisy(sciezkaZ(korzen + "Dokumenty")))
        UsuwanieTymczasowychZalacznikow(wpis.path().string());
}

void Indeksowanie::UsuwaniePlikowIndeksowychZKatalogu(const std::string& cKatalog, bool lRekurencyjnie)
{
    if (cKatalog.empty()) return;
    const auto zawartosc = wpisy(sciezkaZ(cKatalog));
    for (const char* maska : {"*.CDX", "*.NTX"})
        for (const auto& wpis : zawartosc)
            if (jestPlikiem(wpis) && pasujeDoMaski(wpis.path().filename().string(), maska)) usun(wpis.path());
    if (!lRekurencyjnie) return;
    for (const auto& wpis : zawartosc)
        if (jestKatalogiem(wpis)) UsuwaniePlikowIndeksowychZKatalogu(wpis.path().string());
}

void Indeksowanie::UsuwanieTymczasowychZalacznikow(const std::string& cKatalog)
{
    if (cKatalog.empty()) return;
    for (const auto& wpis : wpisy(sciezkaZ(cKatalog)))
        if (jestPlikiem(wpis) && zaczynaSieOd(wpis.path().filename().string(), "TEMP-")) usun(wpis.path());
}

void Indeksowanie::UsuwaniePlikowUaktualnien() { UsuwaniePlikowUaktualnien(Data::dzis()); }

void Indeksowanie::UsuwaniePlikowUaktualnien(const Data& dzis)
{
    SladKroku slad("Indeksowanie:UsuwaniePlikowUaktualnien()");
    const std::string program = zmienna("KatalogProgramu");
    if (program.empty()) return;
    const Data granica = dzis - 365;
    for (const auto& wpis : wpisy(sciezkaZ(program + "/Uaktualnienie"))) {
        if (!jestPlikiem(wpis) || !pasujeDoMaski(wpis.path().filename().string(), "*.exe")) continue;
        const Data utworzony = dataUtworzeniaPliku(wpis.path().string());
        // A file created exactly a year ago stays.
        if (!utworzony.pusta() && utworzony < granica) usun(wpis.path());
    }
}

void Indeksowanie::OczyszczaniePlikowTymczasowych()
{
    UstawOpis("Oczyszczanie plików tymczasowych");
    const std::string program = zmienna("KatalogProgramu");
    if (!program.empty())
        for (const auto& wpis : wpisy(sciezkaZ(program + "/Dane/Temp/")))
            if (jestPlikiem(wpis)) usun(wpis.path());

    const std::string korzen = zmienna("KatalogKorzenia");
    if (korzen.empty()) return;
    for (const std::string& plik : GETFILESRECURSIVE(korzen)) {
        const std::string rozszerzenie = EXTENSION(plik);
        if (ISEXTENSION(rozszerzenie, "TMP")) {
            usun(plik);
        } else if (ISEXTENSION(rozszerzenie, "TXT") && sciezkaZ(plik).stem() == "StopkaFaktury") {
            // A footer of one byte is what an empty footer was saved as.
            std::error_code blad;
            if (fs::file_size(plik, blad) == 1 && !blad) usun(plik);
        }
    }
}

void Indeksowanie::SprawdzaniePlikowBazyDanych()
{
    SladKroku slad("Indeksowanie():SprawdzaniePlikowBazyDanych");
    UstawOpis("Sprawdzanie plików bazy danych");
    const std::string korzen = zmienna("KatalogKorzenia");
    if (korzen.empty()) return;
    const std::string maska = "*." + DBCOMPONENTDATAEXT().substr(0, 2) + "?";

    // Deletes the folder's table files whose catalogue entry does not place them there.
    auto sprawdz = [&maska](const fs::path& katalog, bool folderPojedynczych) {
        for (const auto& wpis : wpisy(katalog)) {
            const std::string nazwa = wpis.path().filename().string();
            if (!jestPlikiem(wpis) || !pasujeDoMaski(nazwa, maska)) continue;
            Wartosc tabela = XDLTABLE(nazwa, true);
            bool zostaje = false;
            if (tabela.jestObiektem()) {
                const bool tymczasowa = tabela.obiekt()->wyslij("isTemporaryTable", {}).jakoLogiczna();
                const bool pojedyncza = tabela.obiekt()->wyslij("isSingleTable", {}).jakoLogiczna();
                zostaje = !tymczasowa && pojedyncza == folderPojedynczych;
            }
            if (!zostaje) usun(wpis.path());
        }
    };
    for (int rok : aLata) sprawdz(sciezkaZ(korzen + std::to_string(rok)), false);
    sprawdz(sciezkaZ(korzen + "Tabele"), true);
}

} // namespace jx
