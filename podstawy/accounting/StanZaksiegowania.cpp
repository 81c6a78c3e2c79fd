// Marking the warehouse documents an accounting document was booked from as not posted
// again (STAN 1 -> 0), with the notice of how many documents the list held.

#include "accounting/FunkcjeKsiegowe.h"

#include "warehouse/FunkcjeMagazynu.h"

#include "Katalog.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "OknoNormalne.h"
#include "Przegladarka.h"
#include "PrzyciskZIkona.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <QPointer>

namespace jx::podstawy {

namespace {

const std::string usuniety = "Dokument księgowy został usunięty.\r\n";

const std::string nicNieOznaczono = "Dokument księgowy został usunięty. Żaden dokument magazynowy nie został oznaczony "
                                   "jako niezaksięgowany";

// The rows of the confirmation list: number, counterparty, invoice date, document date, value;
// each document keeps the number it is shown by.
std::vector<Wartosc> wierszeListy(std::vector<DokumentMagazynowy>& dokumenty)
{
    std::vector<Wartosc> wiersze;
    const int poprzedni = SELECT();
    for (DokumentMagazynowy& d : dokumenty) {
        // A document whose table is not in the catalogue or does not open gives no row, and the
        // others are still listed. Nothing was opened, so only the area is restored.
        if (!Katalog::tabela(d.tabela) || OTWORZZBIOR(d.tabela, {}, false) <= 0) {
            DBSELECTAREA(poprzedni);
            continue;
        }
        if (XQLDBGOTO(d.rekord) && !biezacyObszar().eof()) {
            ObszarRoboczy& o = biezacyObszar();
            auto w = std::make_shared<Tablica>();
            // Taken with the same function that the marking uses later, so the two numbers can be
            // compared directly.
            d.numer = FunkcjeMagazynu::numerDokumentu();
            w->push_back(Wartosc(d.numer));
            w->push_back(o.pole("NAZWA_SKR"));
            w->push_back(o.pole("DATA_FAKT"));
            w->push_back(o.pole("DATA_DOK"));
            w->push_back(o.pole("WARTOSC_F"));
            wiersze.emplace_back(w);
        }
        ZAMKNIJZBIOR();
        DBSELECTAREA(poprzedni);
    }
    return wiersze;
}

// A missing column or a value that is not an array gives nil instead of reading out of range. The
// nil is static because a reference to it is returned.
const Wartosc& kolumna(const Wartosc& wiersz, std::size_t i)
{
    static const Wartosc nil;
    return wiersz.jestTablica() && i < wiersz.tablica()->size() ? (*wiersz.tablica())[i] : nil;
}

} // namespace

// Asks in one of three ways: with wiele through zapytajWUsuwaniu, for a single document with a
// plain question, and for several with a window listing them. If no document gives a row, it
// returns without a question or a notice.
void FunkcjeKsiegowe::potwierdzZmianeStanuZaksiegowaniaDokumentuMagazynowego(
    const std::vector<DokumentMagazynowy>& znalezione, bool wiele)
{
    // Marked only as the user is shown them: the answer may come when another workstation has
    // changed one.
    std::vector<DokumentMagazynowy> dokumenty = znalezione;
    const std::vector<Wartosc> wiersze = wierszeListy(dokumenty);
    if (wiersze.empty()) return;
    const Wartosc& pierwszy = wiersze.front();
    const Wartosc& dataFaktury = kolumna(pierwszy, 2);
    // The invoice date is preferred; the document date stands in only when the invoice date is
    // nil.
    const Data data = dataFaktury.jestNil() ? kolumna(pierwszy, 3).data() : dataFaktury.data();
    std::string tekst = "Czy chcesz oznaczyć dokument magazynowy jako niezaksięgowany " +
                        ALLTRIM(kolumna(pierwszy, 0).jakoTekst()) + " z dnia " + (data.pusta() ? "" : DTOC(data)) +
                        " na kwotę " + STRTRIM(kolumna(pierwszy, 4)) + " dla " + ALLTRIM(kolumna(pierwszy, 1).jakoTekst());
    const std::size_t n = dokumenty.size();
    tekst += n > 1 ? " i inne (łącznie: " + STRTRIM(static_cast<double>(n)) + "?" : std::string("?");

    if (wiele) {
        // The true passed on as cicho drops the closing notice, but failures are still reported.
        if (zapytajWUsuwaniu(tekst, kluczOznaczDokumentMagazynowy, true))
            oznaczDokumentMagazynowyJakoNiezaksiegowany(dokumenty, true);
        return;
    }
    if (n == 1) {
        if (PYTANIE(tekst))
            oznaczDokumentMagazynowyJakoNiezaksiegowany(dokumenty);
        else
            POWIADOMIENIE(nicNieOznaczono);
        return;
    }

    auto* okno = new OknoModalne;
    okno->setObjectName("PotwierdzenieStanuZaksiegowania");
    okno->init({700, 480}, "Potwierdź oznaczenie dokumentów magazynowych jako niezaksięgowanych");
    okno->create();
    QWidget* obszar = okno->drawingArea();
    // A QPointer turns null when the window is destroyed, so the handlers below can tell that it
    // has gone and do nothing.
    QPointer<OknoModalne> o = okno;

    auto* lista = new Przegladarka(obszar, Pozycja{10, 45}, Rozmiar{680, 420});
    lista->setObjectName("listaDokumentow");
    for (const Wartosc& w : wiersze)
        lista->aArray->push_back(w);
    lista->create();
    lista->addColumn([](const Wartosc& w) { return kolumna(w, 0); }, 8, "Numer dokumentu", 'C');
    lista->addColumn([](const Wartosc& w) { return kolumna(w, 1); }, 25, "Kontrahent", 'C');
    lista->addColumn([](const Wartosc& w) { return kolumna(w, 2); }, 10, "Data faktury/\nparagonu", 'D');
    lista->addColumn([](const Wartosc& w) { return kolumna(w, 3); }, 10, "Data\ndokumentu", 'D');
    lista->addColumn([](const Wartosc& w) { return kolumna(w, 4); }, 13, "Wartość", 'N');

    // Captures its own copy of the documents, because the handlers must not depend on this
    // function's locals. Inside the block lista means the documents, not the browser outside.
    auto oznacz = [o, dokumenty] {
        if (!o) return;
        const std::vector<DokumentMagazynowy> lista = dokumenty; // the window goes with this block
        o->destroy();
        oznaczDokumentMagazynowyJakoNiezaksiegowany(lista);
    };
    auto* ok = new PrzyciskZIkona(obszar, Pozycja{245, 10}, {100, 25}, "OK", 9);
    ok->setObjectName("przyciskOK");
    ok->activate = [oznacz](PrzyciskZIkona&) { oznacz(); };
    // Choosing a row works like OK: the whole list is marked, not just the chosen document.
    lista->itemSelected = oznacz;
    auto* anuluj = new PrzyciskZIkona(obszar, Pozycja{355, 10}, {100, 25}, "Anuluj", 24);
    anuluj->setObjectName("przyciskAnuluj");
    anuluj->activate = [o](PrzyciskZIkona&) {
        if (!o) return;
        // After this the handler must not touch its captures, as they may go with the button; the
        // notice uses only a constant of the namespace.
        o->destroy();
        POWIADOMIENIE(nicNieOznaczono + ".");
    };
    okno->pokaz();
    lista->setFocus();
    lista->refreshAll();
}

// Takes the documents one by one, so one that cannot be opened, locked or confirmed does not stop
// the others. The two counters keep apart the documents held by someone else and those that
// changed since the question, and each group gets its own message after the loop.
void FunkcjeKsiegowe::oznaczDokumentMagazynowyJakoNiezaksiegowany(const std::vector<DokumentMagazynowy>& dokumenty,
                                                                  bool cicho)
{
    const int poprzedni = SELECT();
    int zablokowane = 0, zmienione = 0;
    for (const DokumentMagazynowy& d : dokumenty) {
        // The table is opened by its name: only a table of the catalogue.
        if (!Katalog::tabela(d.tabela) || OTWORZZBIOR(d.tabela, {}, false) <= 0) {
            NIEPOWODZENIE("Nie można otworzyć zbioru " + d.tabela + ".");
            DBSELECTAREA(poprzedni);
            continue;
        }
        // Tested before locking, so a document whose STAN is not 1 is passed over without a lock
        // or a message.
        if (XQLDBGOTO(d.rekord) && !biezacyObszar().eof() && biezacyObszar().pole("STAN").jakoLiczba() == 1) {
            // A document another workstation holds keeps its state, and the user is told.
            if (RECLOCK()) {
                // proved again under the lock: the user may have been asked while nothing was held
                ObszarRoboczy& o = biezacyObszar();
                // The number must still be the one the user was shown; if it was "12" then and the
                // record now gives "13", the document is left alone and counted as changed. An
                // empty numer means none was noted, and the comparison is skipped.
                if (!o.usuniety() && (d.numer.empty() || FunkcjeMagazynu::numerDokumentu() == d.numer)) {
                    // STAN is read again under the lock: if another workstation has moved it from
                    // 1 meanwhile, its value is not overwritten.
                    if (o.pole("STAN").jakoLiczba() == 1) o.ustawPole("STAN", 0);
                } else {
                    ++zmienione;
                }
                // Released on both branches, whether or not the state was written.
                RECUNLOCK();
            } else {
                ++zablokowane;
            }
        }
        // Each opened table is closed before the next document, and the caller's area is selected
        // again for it.
        ZAMKNIJZBIOR();
        DBSELECTAREA(poprzedni);
    }
    if (zmienione > 0)
        NIEPOWODZENIE("Nie oznaczono jako niezaksięgowane " + STRTRIM(static_cast<double>(zmienione)) +
                      " dokumentów magazynowych: w czasie pytania zmieniono je lub usunięto na innym stanowisku.");
    if (zablokowane > 0)
        NIEPOWODZENIE("Nie można oznaczyć jako niezaksięgowane " + STRTRIM(static_cast<double>(zablokowane)) +
                      " dokumentów magazynowych: są zablokowane przez innego użytkownika.");
    // Stands after the failure messages, so a quiet call leaves out only the closing notice.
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
