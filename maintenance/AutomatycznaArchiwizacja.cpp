#include "Indeksowanie.h"

#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "OpisBledu.h"
#include "SladKroku.h"

#include <exception>

namespace jx {

namespace {

Indeksowanie::ZapisArchiwum& zapis()
{
    static Indeksowanie::ZapisArchiwum zapis;
    return zapis;
}

} // namespace

void Indeksowanie::ustawZapisArchiwum(ZapisArchiwum nowy) { zapis() = std::move(nowy); }
const Indeksowanie::ZapisArchiwum& Indeksowanie::zapisArchiwum() { return zapis(); }

void Indeksowanie::AutomatycznaArchiwizacja(bool lDzienneZawsze, int nMiesieczne)
{
    if (!lAutomatycznaArchiwizacja) return;
    SladKroku slad("Indeksowanie:AutomatycznaArchiwizacja()");
    UstawOpis("Wykonywanie automatycznego archiwum programu", true);
    PULAZBIOROW().zamknijWszystkie();
    // A failed backup is told to the user and the run goes on.
    try {
        if (const auto& z = zapis()) z(lDzienneZawsze, nMiesieczne);
    } catch (const std::exception& e) {
        // The writer's reason (a full disk above all) is told with it.
        NIEPOWODZENIE("Wystąpił problem w trakcie tworzenia automatycznej kopii bezpieczeństwa. Kopia nie została "
                      "utworzona.\r\n\r\n" +
                      trescBledu(e));
    }
}

} // namespace jx
