// The connection to the SQL server tested before any table of the server is used: without
// it the program cannot work and ends with exit code 1.
#include "Indeksowanie.h"

#include "BladWykonania.h"
#include "Komunikaty.h"
#include "OknoOczekiwania.h"
#include "Opcje.h"
#include "PolaczenieSql.h"
#include "SqlManager.h"
#include "WarstwaBazy.h"
#include "Zakonczenie.h"
#include "Zdarzenia.h"
#include "ZmiennePubliczne.h"

#include <QWidget>

#include <exception>

namespace jx {

namespace {

// Table names go into the statement as written; a name that is not a plain identifier
// could change what the statement does, so it is never sent and counts as unreadable.
bool prostaNazwa(const std::string& nazwa)
{
    if (nazwa.empty()) return false;
    for (unsigned char z : nazwa)
        if (!((z >= 'A' && z <= 'Z') || (z >= 'a' && z <= 'z') || (z >= '0' && z <= '9') || z == '_')) return false;
    return true;
}

} // namespace

void Indeksowanie::TestowaniePolaczenia()
{
    const Wartosc m = ZmiennePubliczne::pobierz("oSqlManager");
    if (!m.jestObiektem()) return;
    const ObiektPtr sql = m.obiekt();
    // A new year's run follows the roll-over that has just written the year to the server: the
    // connection it used is tested already, and the probe of every table would read the
    // company's rows of all its years.
    if (lNowyRok && PolaczenieSql::biezace().polaczone()) return;
    std::string blad;
    bool bezAdresu = false;
    if (const auto* menedzer = dynamic_cast<const SqlManager*>(sql.get());
        menedzer && !menedzer->odmowaUstawien.empty()) {
        // Sql.ini that cannot be read: which tables the server keeps, and whose, is not known. Named,
        // and the start ends: its settings page would show none of what the file holds.
        blad = menedzer->odmowaUstawien;
        bezAdresu = true;
    } else if (!sql->wyslij("isSqlConfigured", {}).jakoLogiczna()) {
        // Tables kept on the server are never read from the files they left: those hold the
        // rows of the day they moved, and a row written there would be lost.
        const Wartosc tabele = sql->wyslij("aTable", {});
        std::string nazwy;
        if (tabele.jestTablica())
            for (const Wartosc& w : *tabele.tablica())
                nazwy += (nazwy.empty() ? "" : ", ") + w.jakoTekst();
        if (nazwy.empty()) return;
        blad = "Tabele " + nazwy +
               " są przechowywane na serwerze SQL, a w ustawieniach programu nie podano adresu serwera. Dane tych "
               "tabel nie zostaną odczytane z plików DBF, które zawierają ich stan z chwili przeniesienia.";
        bezAdresu = true;
    } else {
        UstawOpis("Sprawdzanie połączenia z bazą danych", true);
        const Wartosc polacz[] = {Wartosc(true)};
        blad = sql->wyslij("Connect", polacz).jakoTekst();
    }
    if (!blad.empty()) {
        if (oOkno) {
            oOkno->destroy();
            oOkno.reset();
        }
        STABLEEVENTS();
    } else {
        // The first table that cannot be read ends the probe; the later ones are not tried.
        WarstwaBazy& baza = warstwaBazy();
        const Wartosc tabele = sql->wyslij("aTable", {});
        if (tabele.jestTablica()) {
            const Tablica nazwy = *tabele.tablica();
            for (const Wartosc& w : nazwy) {
                const std::string nazwa = w.jakoTekst();
                try {
                    if (!prostaNazwa(nazwa)) throw BladWykonania("Nieprawidłowa nazwa tabeli");
                    baza.XQL("#SELECT * FROM " + nazwa + " WITH (INDEX(0)) WHERE ID = 0");
                    baza.XQLCLOSE();
                } catch (const std::exception&) {
                    blad = "Błąd w trakcie odczytu danych z tabeli. Brak komunikatu błędu.";
                    break;
                }
            }
        }
        if (blad.empty()) return;
    }

    const bool siec = WersjaSieciowa();
    NIEPOWODZENIE("Wystąpił problem w trakcie połączenia z bazą danych SQL.\r\n\r\n" + blad + "\r\n\r\n" +
                  (siec ? "W celu rozwiązania problemu należy sprawdzić konfigurację połączenia na serwerze, a "
                          "następnie spróbować ponownie"
                        : "W celu rozwiązania problemu należy poprawić konfigurację programu, a następnie spróbować "
                          "ponownie"));
    // A connection that failed opens its settings to be mended; a server never named is told and
    // the start ends, waiting on no window (the start may have nobody at the screen).
    if (!siec && !bezAdresu) {
        const auto opcjeProgramu = opcje();
        if (QWidget* edytor = opcjeProgramu ? opcjeProgramu->sql().edytuj() : nullptr) {
            EVENTLOOP(edytor);
            // The editor was closed: the settings are done with and the program ends.
            POWIADOMIENIE("Zakończono konfigurację SQL.");
            APPQUIT(1);
        }
    }
    APPQUIT(1);
}

} // namespace jx
