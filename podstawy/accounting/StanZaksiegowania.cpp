// Marking the warehouse documents an accounting document was booked from as not posted
// again (STAN 1 -> 0), with the notice of how many documents the list held.

#include "accounting/FunkcjeKsiegowe.h"

#include "Katalog.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

namespace jx::podstawy {

namespace {

const std::string usuniety = "Dokument księgowy został usunięty.\r\n";

} // namespace

void FunkcjeKsiegowe::oznaczDokumentMagazynowyJakoNiezaksiegowany(const std::vector<DokumentMagazynowy>& dokumenty,
                                                                  bool cicho)
{
    const int poprzedni = SELECT();
    int zablokowane = 0;
    for (const DokumentMagazynowy& d : dokumenty) {
        // The table is opened by its name: only a table of the catalogue.
        if (!Katalog::tabela(d.tabela) || OTWORZZBIOR(d.tabela, {}, false) <= 0) {
            NIEPOWODZENIE("Nie można otworzyć zbioru " + d.tabela + ".");
            DBSELECTAREA(poprzedni);
            continue;
        }
        if (XQLDBGOTO(d.rekord) && !biezacyObszar().eof() && biezacyObszar().pole("STAN").jakoLiczba() == 1) {
            // A document another workstation holds keeps its state, and the user is told.
            if (RECLOCK()) {
                biezacyObszar().ustawPole("STAN", 0);
                RECUNLOCK();
            } else {
                ++zablokowane;
            }
        }
        ZAMKNIJZBIOR();
        DBSELECTAREA(poprzedni);
    }
    if (zablokowane > 0)
        NIEPOWODZENIE("Nie można oznaczyć jako niezaksięgowane " + STRTRIM(static_cast<double>(zablokowane)) +
                      " dokumentów magazynowych: są zablokowane przez innego użytkownika.");
    if (cicho) return;
    const std::size_t n = dokumenty.size();
    if (n > 1)
        POWIADOMIENIE(usuniety + "Zostały oznaczone jako niezaksięgowane " + STRTRIM(static_cast<double>(n)) +
                      " dokumenty magazynowe.");
    else if (n == 1)
        POWIADOMIENIE(usuniety + "Został oznaczony jako niezaksięgowany jeden dokument magazynowy.");
    else
        POWIADOMIENIE(usuniety + "Żaden dokument magazynowy nie został oznaczony jako niezaksięgowany.");
}

} // namespace jx::podstawy
