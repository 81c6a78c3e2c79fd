// The table files brought in line with the catalogue (or only registered for lazy
// creation) and the index files built, each through the calls of WarstwaBazy.
#include "Indeksowanie.h"

#include "Diagnostyka.h"
#include "ObszarRoboczy.h"
#include "OknoOczekiwania.h"
#include "Sciezki.h"
#include "SladKroku.h"
#include "TabeleSql.h"
#include "WarstwaBazy.h"
#include "ZmiennePubliczne.h"

#include <cstdio>
#include <filesystem>

namespace jx {

namespace {

std::string katalogKorzenia() { return ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst(); }

std::string tekstPola(const Wartosc& wpis, const char* pole) { return wpis.obiekt()->wyslij(pole, {}).jakoTekst(); }
bool logicznePole(const Wartosc& wpis, const char* pole) { return wpis.obiekt()->wyslij(pole, {}).jakoLogiczna(); }

// The fixed-asset tables that may keep a copy in each month folder "ST-01" .. "ST-12".
bool maKopieMiesieczne(const std::string& nazwa) { return nazwa == "SRODKI" || nazwa == "AMORTYZ" || nazwa == "DOKUMENT"; }

std::string folderRoku(int rok) { return katalogKorzenia() + std::to_string(rok) + "\\"; }

std::string kopiaMiesieczna(const std::string& folder, int miesiac, const std::string& nazwa)
{
    char mm[3];
    std::snprintf(mm, sizeof mm, "%02d", miesiac);
    return folder + "ST-" + mm + "\\" + nazwa;
}

bool kopiaIstnieje(WarstwaBazy& baza, const std::string& sciezka)
{
    return baza.FILE(sciezka + "." + baza.DBCOMPONENTDATAEXT(baza.DBESETDEFAULT()));
}

ObiektPtr menedzerSqlStruktury()
{
    const Wartosc m = ZmiennePubliczne::pobierz("oSqlManager");
    return m.jestObiektem() ? m.obiekt() : nullptr;
}

bool sqlSkonfigurowany(const ObiektPtr& sql) { return sql && sql->wyslij("isSqlConfigured", {}).jakoLogiczna(); }

bool zawiera(const Wartosc& tablica, const std::string& nazwa)
{
    if (!tablica.jestTablica()) return false;
    for (const Wartosc& w : *tablica.tablica())
        if (wielkieLitery(w.jakoTekst()) == nazwa) return true;
    return false;
}

} // namespace

void Indeksowanie::ZarejestrowanieLeniwychTabel()
{
    WarstwaBazy& baza = warstwaBazy();
    const Wartosc tabele = baza.XDLTABLES();
    if (!tabele.jestTablica()) return;
    for (const Wartosc& wpis : *tabele.tablica()) {
        if (logicznePole(wpis, "isTemporaryTable")) continue;
        const std::string nazwa = tekstPola(wpis, "name");
        if (baza.XDLISSINGLETABLE(nazwa)) {
            baza.XDLREGISTERCREATELAZY(nazwa);
            continue;
        }
        for (int rok : aLata) baza.XDLREGISTERCREATELAZY(folderRoku(rok) + nazwa);
    }
}

void Indeksowanie::UaktualnienieStrukturyBazyDanych()
{
    WarstwaBazy& baza = warstwaBazy();
    const std::string program = ZmiennePubliczne::pobierz("KatalogProgramu").jakoTekst();
    std::error_code blad;
    const bool saSkrypty =
        !program.empty() && std::filesystem::is_directory(sciezkaZ(program + "/Rdzen/JX/Baza danych/SQL"), blad);

    SladKroku slad("Indeksowanie():UaktualnienieStrukturyBazyDanych");
    UstawOpis("Uaktualnianie struktury bazy danych", true);

    // A new year's run: that year's files alone, and nothing of the server's tables.
    const ObiektPtr sql = lNowyRok ? nullptr : menedzerSqlStruktury();
    const std::vector<int>& lata = lNowyRok ? aLataIndeksowane : aLata;
    const Wartosc tabele = baza.XDLTABLES();
    if (tabele.jestTablica()) {
        for (const Wartosc& wpis : *tabele.tablica()) {
            if (logicznePole(wpis, "isTemporaryTable")) continue;
            const std::string nazwa = tekstPola(wpis, "name");
            if (baza.XDLISSINGLETABLE(nazwa)) {
                baza.XDLSTRUCTUREUPDATE(nazwa, {}, true);
            } else {
                for (int rok : lata) {
                    const std::string folder = folderRoku(rok);
                    baza.XDLSTRUCTUREUPDATE(folder + nazwa, {}, true);
                    if (!maKopieMiesieczne(nazwa)) continue;
                    for (int miesiac = 1; miesiac <= 12; ++miesiac) {
                        const std::string kopia = kopiaMiesieczna(folder, miesiac, nazwa);
                        if (kopiaIstnieje(baza, kopia)) baza.XDLSTRUCTUREUPDATE(kopia, {}, true);
                    }
                }
            }

            // A table that the server already holds is switched over to it.
            const std::string wielkimi = wielkieLitery(nazwa);
            // One that holds rows of this company there already is not: its files may be older than
            // those rows (a Sql.ini that lost the table from its list), and the move would replace them.
            if (sqlSkonfigurowany(sql) && zawiera(sql->wyslij("allTables", {}), wielkimi) &&
                !baza.XDLISSQLTABLE(nazwa) && !wierszeFirmyWTabeliSql(wielkimi, lQueit)) {
                const Wartosc aTable = sql->wyslij("aTable", {});
                if (aTable.jestTablica()) aTable.tablica()->push_back(Wartosc(wielkimi));
                const Wartosc argumenty[] = {Wartosc(lQueit), Wartosc(Tablica{Wartosc(wielkimi)})};
                sql->wyslij("updateSQL", argumenty);
                sql->wyslij("save", {});
            }
            if (sql && baza.XDLISSQLTABLE(nazwa)) {
                const Wartosc argumenty[] = {Wartosc(nazwa), Wartosc(lQueit)};
                sql->wyslij("StructureUpdate", argumenty);
            }
            if (saSkrypty && sql) {
                const Wartosc argumenty[] = {Wartosc(nazwa)};
                sql->wyslij("generateStructure", argumenty);
            }
        }
    }
    if (sqlSkonfigurowany(sql)) {
        const Wartosc argumenty[] = {Wartosc(lQueit)};
        sql->wyslij("CreateFunctions", argumenty);
    }
}

void Indeksowanie::TworzeniePlikowIndeksowych(bool lTylkoSql)
{
    WarstwaBazy& baza = warstwaBazy();
    ZachowanieObszaru obszar;
    const Wartosc tabele = baza.XDLTABLES();
    SladKroku slad("Indeksowanie:TworzeniePlikowIndeksowych()");
    UstawOpis("Tworzenie plików indeksowych", true);
    if (!tabele.jestTablica()) return;

    auto* postep = dynamic_cast<OknoPostepu*>(oOkno.get());
    // A cause that stops one table's index files (a full disk, a folder that may not be
    // written) stops every table's alike: told with the first, the rest are built quietly.
    bool cicho = lQueit;
    const auto zbuduj = [&](const std::string& sciezka, const Wartosc& wpis, bool pierwszy) {
        if (!baza.XDLCREATEINDEXES(sciezka, wpis, pierwszy, cicho, false)) cicho = true;
    };
    for (const Wartosc& wpis : *tabele.tablica()) {
        if (postep) postep->zrob();
        if (logicznePole(wpis, "isTemporaryTable")) continue;
        // The network version keeps its index files; only a quick run builds them there.
        if (WersjaSieciowa() && !lQuick) continue;
        const std::string nazwa = tekstPola(wpis, "name");
        const bool pojedyncza = logicznePole(wpis, "isSingleTable");
        std::string folder = katalogKorzenia() + "Tabele\\";
        for (std::size_t j = 0; j < aLataIndeksowane.size(); ++j) {
            if (!pojedyncza) folder = folderRoku(aLataIndeksowane[j]);
            if (!lTylkoSql || baza.XDLISSQLTABLE(nazwa)) {
                const bool pierwszy = j == 0;
                zbuduj(folder + nazwa, wpis, pierwszy);
                if (maKopieMiesieczne(nazwa))
                    for (int miesiac = 1; miesiac <= 12; ++miesiac) {
                        const std::string kopia = kopiaMiesieczna(folder, miesiac, nazwa);
                        if (kopiaIstnieje(baza, kopia)) zbuduj(kopia, wpis, pierwszy);
                    }
            }
            if (pojedyncza) break; // a single table once, with the first year's flag
        }
    }
}

} // namespace jx
