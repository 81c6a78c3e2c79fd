/*
 * Calls the resume routines of the modules that change data in several steps and turns each
 * outcome into a krok entry or an error message. Whether anything was left to finish is decided
 * inside the called routine: true leads to krok, false passes in silence, and a std::exception
 * becomes a NIEPOWODZENIE text. Nothing is remembered here between calls, and a reported failure
 * does not stop the caller from going on to the next routine.
 */
#include "PrzerwanePrace.h"

#include "BackDown.h"
#include "Blokada.h"
#include "Komunikaty.h"
#include "OpisBledu.h"
#include "Przebieg.h"
#include "PrzywracanieStanowMagazynowych.h"
#include "RejestrKlas.h"
#include "Sasiedzi.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "parties/Kontrahent.h"
#include "warehouse/DopisanieWierszyDokumentu.h"

#include <exception>

namespace jx::shell {

void dokonczPrzerwanePrzywracanie()
{
    // Only the run that holds the data root may move its content.
    if (!trzymaDane()) return;
    try {
        if (BackDown::dokonczPrzerwane()) krok("BackDown:dokonczPrzerwane");
    } catch (const std::exception& e) {
        NIEPOWODZENIE(std::string("Nie udało się dokończyć przerwanego przywracania kopii bezpieczeństwa.\r\n\r\n") +
                      trescBledu(e));
    }
}

void dokonczPrzerwanaZmianeNazwy()
{
    // Gives up only when both are false. A network run goes on without holding the data root,
    // unlike the restore above, which insists on holding it.
    if (!trzymaDane() && !wersjaSieciowa()) return;
    try {
        if (podstawy::Kontrahent::dokonczPrzerwanaZmianeNazwy()) krok("Kontrahent:dokonczPrzerwanaZmianeNazwy");
    } catch (const std::exception& e) {
        NIEPOWODZENIE(std::string("Nie udało się dokończyć przerwanej zmiany nazwy skróconej kontrahenta.\r\n\r\n") +
                      trescBledu(e));
    }
}

void dokonczPrzerwaneUsuwanieDokumentu()
{
    if (!trzymaDane() && !wersjaSieciowa()) return;
    try {
        if (podstawy::FunkcjeKsiegowe::dokonczPrzerwaneUsuwanie()) krok("FunkcjeKsiegowe:dokonczPrzerwaneUsuwanie");
    } catch (const std::exception& e) {
        NIEPOWODZENIE(std::string("Nie udało się dokończyć przerwanego usuwania dokumentu księgowego.\r\n\r\n") +
                      trescBledu(e));
    }
}

void dokonczPrzerwanePrzenoszenieDokumentu()
{
    if (!trzymaDane() && !wersjaSieciowa()) return;
    try {
        if (podstawy::FunkcjeKsiegowe::dokonczPrzerwanePrzenoszenie())
            krok("FunkcjeKsiegowe:dokonczPrzerwanePrzenoszenie");
    } catch (const std::exception& e) {
        NIEPOWODZENIE(std::string("Nie udało się dokończyć przerwanego przenoszenia dokumentu księgowego.\r\n\r\n") +
                      trescBledu(e));
    }
}

void dokonczPrzerwaneZapisyWierszy()
{
    // This one guard covers the document rows, the stock levels and the three classes called by
    // name below.
    if (!trzymaDane() && !wersjaSieciowa()) return;
    try {
        if (podstawy::DopisanieWierszyDokumentu::dokonczPrzerwane()) krok("DopisanieWierszyDokumentu:dokonczPrzerwane");
    } catch (const std::exception& e) {
        NIEPOWODZENIE(std::string("Nie udało się zakończyć przerwanego dopisywania pozycji dokumentu.\r\n\r\n") +
                      trescBledu(e));
    }
    // A try block of its own, so that a failure with the document rows does not skip the stock
    // levels.
    try {
        if (dokonczPrzerwanePrzywracanieStanow()) krok("PrzywracanieStanowMagazynowych:dokonczPrzerwane");
    } catch (const std::exception& e) {
        NIEPOWODZENIE(std::string("Nie udało się wycofać przerwanego przywracania stanów magazynowych.\r\n\r\n") +
                      trescBledu(e));
    }
    // The owner's editor and the company editor's change of the form live above the shell:
    // reached by name.
    const struct {
        const char* klasa;
        const char* metoda;
        const char* blad;
    } poNazwie[] = {
        {"EdycjaWspolnikow", "dokonczPrzerwanyZapis", "Nie udało się dokończyć przerwanego zapisu danych właściciela."},
        {"ZmianaFormyOpodatkowania", "dokonczPrzerwana",
         "Nie udało się dokończyć przerwanej zmiany formy opodatkowania."},
        {"EdycjaFirmy", "dokonczPrzerwanaZmianeUrzedu",
         "Nie udało się dokończyć przerwanej zmiany urzędu skarbowego w danych właścicieli."},
    };
    for (const auto& p : poNazwie) {
        // The try stands inside the loop: when one entry throws, its own message is shown and the
        // remaining entries still run.
        try {
            auto& rejestr = RejestrKlas::instancja();
            // The registry is asked first, and && stops there for a method that is not registered,
            // so such an entry is passed over without a message. A true answer from EdycjaFirmy,
            // for example, gives krok the text "EdycjaFirmy:dokonczPrzerwanaZmianeUrzedu".
            if (rejestr.maMetodeKlasy(p.klasa, p.metoda) && rejestr.wywolaj(p.klasa, p.metoda).jakoLogiczna())
                krok(std::string(p.klasa) + ":" + p.metoda);
        } catch (const std::exception& e) {
            NIEPOWODZENIE(std::string(p.blad) + "\r\n\r\n" + trescBledu(e));
        }
    }
}

} // namespace jx::shell
