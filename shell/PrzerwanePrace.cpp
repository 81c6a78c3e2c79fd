#include "PrzerwanePrace.h"

#include "BackDown.h"
#include "Blokada.h"
#include "Komunikaty.h"
#include "OpisBledu.h"
#include "Przebieg.h"
#include "Sasiedzi.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "parties/Kontrahent.h"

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

} // namespace jx::shell
