// XDLSTRUCTUREUPDATE: a table file brought up to the catalogue's structure.
//
// The new file is written beside the old one under a temporary name, synced, and renamed
// over it. The memo file is copied byte for byte, so memo pointers mean the same in the
// old and the new table: whichever rename a stop comes between, the table that is there
// reads whole.

#include "BladWykonania.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "OpisBledu.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "Sciezki.h"
#include "Zbiory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace jx {

namespace fs = std::filesystem;

namespace {

void synchronizuj(const fs::path& p)
{
    const int fd = otworzPlikDanych(p, O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The integer digits a numeric field holds.
int cyfryCalkowite(const PoleTabeli& p)
{
    return p.dlugosc - p.dziesietne - (p.dziesietne > 0 ? 1 : 0);
}

// The file's fields with the catalogue's widths where they are wider, then the
// catalogue's missing fields. A column of another type than the catalogue's is kept as it
// is: converting it could lose values.
std::vector<PoleTabeli> nowaStruktura(const std::vector<PoleTabeli>& stare, const OpisTabeli& opis, bool& zmiana)
{
    zmiana = false;
    std::vector<PoleTabeli> nowe;
    for (PoleTabeli p : stare) {
        if (const PoleTabeli* k = opis.pole(p.nazwa); k && k->typ == p.typ) {
            if (p.typ == 'C' && k->dlugosc > p.dlugosc) p.dlugosc = k->dlugosc;
            if (p.typ == 'N' || p.typ == 'F') {
                const int dziesietne = std::max(p.dziesietne, k->dziesietne);
                const int calkowite = std::max(cyfryCalkowite(p), cyfryCalkowite(*k));
                const int dlugosc = calkowite + dziesietne + (dziesietne > 0 ? 1 : 0);
                if (dlugosc <= 20) {
                    p.dziesietne = dziesietne;
                    p.dlugosc = dlugosc;
                }
            }
        }
        nowe.push_back(p);
    }
    for (std::size_t i = 0; i < stare.size(); ++i)
        if (nowe[i].dlugosc != stare[i].dlugosc || nowe[i].dziesietne != stare[i].dziesietne) zmiana = true;
    for (const auto& k : opis.pola) {
        bool jest = false;
        for (const auto& p : stare)
            jest = jest || p.nazwa == k.nazwa;
        if (!jest) {
            nowe.push_back(k);
            zmiana = true;
        }
    }
    return nowe;
}

fs::path plikMemo(const fs::path& dbf)
{
    return znajdzPlikBezWielkosciLiter(dbf.parent_path(), dbf.stem().string() + ".DBT");
}

void przepisz(TabelaDbf& stara, const fs::path& nowyPlik, const std::vector<PoleTabeli>& pola)
{
    TabelaDbf::utworz(nowyPlik, pola, stara.kodowanie());
    if (stara.maMemo()) {
        fs::path nowyDbt = nowyPlik;
        nowyDbt.replace_extension(".DBT");
        if (std::string powod; !COPYFILE(plikMemo(stara.sciezka()).string(), nowyDbt.string(), true, &powod))
            throw BladWykonania("Nie można skopiować pliku memo \"" + plikMemo(stara.sciezka()).string() + "\": " +
                                powod + ".");
    }
    auto nowa = TabelaDbf::otworz(nowyPlik, TrybOtwarcia::Wylaczny);
    const auto& stare = stara.pola();
    std::vector<char> z(stara.dlugoscRekordu());
    std::vector<char> d;
    const std::uint32_t liczba = stara.liczbaRekordow();
    for (std::uint32_t n = 1; n <= liczba; ++n) {
        stara.czytajRekord(n, z.data());
        d = nowa->pustyRekord();
        d[0] = z[0];
        for (std::size_t i = 0; i < stare.size(); ++i) {
            const PoleTabeli& s = stare[i];
            const PoleTabeli& p = nowa->pola()[i]; // the old fields come first, in their order
            if (s.dlugosc == p.dlugosc && s.dziesietne == p.dziesietne)
                std::memcpy(d.data() + p.przesuniecie, z.data() + s.przesuniecie, static_cast<std::size_t>(s.dlugosc));
            else
                nowa->ustawWartosc(d.data(), static_cast<int>(i), stara.wartosc(z.data(), static_cast<int>(i)));
        }
        const int wlasciciel = 0;
        nowa->odblokujRekord(nowa->dopiszRekord(d.data(), &wlasciciel), &wlasciciel);
    }
}

} // namespace

bool XDLSTRUCTUREUPDATE(const std::string& nazwaLubSciezka, const Wartosc&, bool cicho)
{
    const bool sciezka = nazwaLubSciezka.find_first_of("/\\") != std::string::npos;
    const fs::path plik = sciezkaTabeli(nazwaLubSciezka);
    std::string nazwa = sciezka ? plik.stem().string() : nazwaLubSciezka;
    const OpisTabeli* opis = Katalog::tabela(nazwa);
    if (!opis) return false;

    std::error_code e;
    if (!fs::exists(plik, e)) {
        // A statutory table comes with its built-in rows, however it is first made.
        utworzPlikTabeli(plik, *opis);
        return true;
    }
    const fs::path nowy = plik.parent_path() / (wielkieLitery(plik.stem().string()) + ".JXNOWY.DBF");
    fs::path nowyDbt = nowy;
    nowyDbt.replace_extension(".DBT");
    try {
        auto stara = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
        bool zmiana = false;
        const auto pola = nowaStruktura(stara->pola(), *opis, zmiana);
        if (!zmiana) return true;
        usunPlikDanych(nowy); // what a stopped update left
        usunPlikDanych(nowyDbt);
        przepisz(*stara, nowy, pola);
        synchronizuj(nowy);
        bool memo = false;
        for (const auto& p : pola)
            memo = memo || p.typ == 'M';
        if (memo) {
            synchronizuj(nowyDbt);
            fs::path dbt = plikMemo(plik);
            if (dbt.empty()) {
                dbt = plik;
                dbt.replace_extension(plik.extension() == ".dbf" ? ".dbt" : ".DBT");
            }
            if (const std::string powod = zmienNazwePlikuDanych(nowyDbt, dbt); !powod.empty())
                throw BladWykonania(powod);
        }
        if (const std::string powod = zmienNazwePlikuDanych(nowy, plik); !powod.empty()) throw BladWykonania(powod);
        synchronizuj(plik.parent_path());
        return true;
    } catch (const std::exception& b) {
        usunPlikDanych(nowy);
        usunPlikDanych(nowyDbt);
        if (!cicho)
            NIEPOWODZENIE("Nie można uaktualnić struktury tabeli " + wielkieLitery(nazwa) + ".\n" + trescBledu(b));
        return false;
    }
}

} // namespace jx
