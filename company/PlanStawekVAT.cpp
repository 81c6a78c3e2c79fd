#include "PlanStawekVAT.h"

#include "EdycjaStawekVAT.h"
#include "GlowneOkno.h"
#include "Komunikaty.h"
#include "OtwieranieZbiorow.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "WydrukPdf.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "vat/StawkiVAT.h"

#include <QPointer>

#include <array>

namespace jx {

namespace {

constexpr int F2 = 65649;
constexpr int F4 = 65651;
constexpr int F6 = 65653;
constexpr int F8 = 65655;

int iloscOkien()
{
    const GlowneOkno* g = GlowneOkno::instancja();
    return g != nullptr ? g->IloscOkien() : 0;
}

// Whether the SQL manager keeps the table on the server.
bool naSerwerzeSql(const std::string& tabela)
{
    const Wartosc menedzer = ZmiennePubliczne::pobierz("oSqlManager");
    if (!menedzer.jestObiektem() || !menedzer.obiekt()) return false;
    const Wartosc argumenty[] = {Wartosc(UPPER(tabela)), Wartosc("SELECT")};
    const Wartosc w = menedzer.obiekt()->wyslij("isTag", Argumenty(argumenty, 2));
    return w.jestLogiczna() && w.jakoLogiczna();
}

} // namespace

PlanStawekVAT* PlanStawekVAT::nowe(QWidget* rodzic)
{
    return utworzPlan(rodzic, &PlanStawekVAT::Init);
}

bool PlanStawekVAT::Init(QWidget* rodzic)
{
    if (iloscOkien() > 0) {
        if (!PYTANIE(PYTANIE_OKNA)) return false;
        // A window that stayed open (its own question answered "Anuluj") keeps its tables.
        GlowneOkno* g = GlowneOkno::instancja();
        if (g == nullptr || !g->ZamknijOkna() || iloscOkien() > 0) return false;
    }
    PULAZBIOROW().zamknijWszystkie();

    if (!Plan::Init(rodzic, {720, 350}, TYTUL, 122)) return false;
    oOknoEdycji = [] { return new EdycjaStawekVAT; };
    cTabela = "STVAT";

    // The table is opened before the browser, so a table that cannot be opened (the
    // database layer has told the user why) leaves no window behind.
    auto zbior = otworzZbior(cTabela);
    if (!zbior) return false;
    zbior->wybierz();
    Przegladarka = new ProstaPrzegladarka(drawingArea(), this, {5, 57}, {}, zbior);
    Przegladarka->Wiersze = 2;
    WorkSpace = zbior;

    Przegladarka->addColumn("DATA", 12, "Data\robowiązywania", 'D');
    Przegladarka->addColumn([zbior] { return Wartosc(zbior->pole("OKRES_P").jakoLogiczna()); }, 8, "Okres\rprzejściowy",
                            'L');
    const std::array<std::pair<const char*, const char*>, 5> stawki{{{"PTU_A", "Stawka\rpierwsza"},
                                                                     {"PTU_B", "Stawka\rdruga"},
                                                                     {"PTU_C", "Stawka\rtrzeci"},
                                                                     {"PTU_D", "Stawka\rczwarta"},
                                                                     {"PTU_E", "Stawka\rpiąta"}}};
    for (const auto& [kolumna, naglowek] : stawki)
        Przegladarka->addColumn(kolumna, 11, naglowek, 'N');
    Przegladarka->addColumn([] { return Wartosc("Zwolnione"); }, 11, "Stawka\rszósta", 'N');
    Przegladarka->addColumn([] { return Wartosc("Nie podlega"); }, 11, "Stawka\rsiódma", 'N');
    Przegladarka->create();

    Ramka = new RamkaPrzyciskow(drawingArea());
    Ramka->dodaj("Nowy", 6, 1751, [this](PrzyciskZIkona&) { nowy(EdycjaStawekVAT::TYTUL_NOWY); })
        ->ustawSkrotKlawiszowy(F2);
    PrzyciskZIkona* edytujPrzycisk =
        Ramka->dodaj("Edytuj", 8, 1752, [this](PrzyciskZIkona&) { edytuj(EdycjaStawekVAT::TYTUL_EDYCJI); });
    edytujPrzycisk->ustawSkrotKlawiszowy(F4);
    Ramka->dodaj("Drukuj", 4, 1753, [this](PrzyciskZIkona&) { drukuj(); })->ustawSkrotKlawiszowy(F6);
    Ramka->dodaj("Usuń", 12, 1754, [this](PrzyciskZIkona&) { Usun(); })->ustawSkrotKlawiszowy(F8);
    Ramka->rozmiesc();
    // A double click or Enter on a line edits it, as "Edytuj" does.
    wyborPrzyciskiem(edytujPrzycisk);

    pokaz();
    Przegladarka->skoczNaKoniec();
    return true;
}

void PlanStawekVAT::Usun()
{
    if (!WorkSpace) return;
    ZbiorRekordow& z = *WorkSpace;
    z.wybierz();
    if (z.eof()) return;
    // Live rows only: the deleted rows a DBF file still holds are no sets.
    if (z.iloscRekordow() <= 1) {
        NIEPOWODZENIE(TEKST_OSTATNICH);
        return;
    }
    if (!PYTANIE(PYTANIE_USUNIECIA + DTOC(z.pole("DATA").jakoData()) + "?")) return;

    z.wybierz();
    if (naSerwerzeSql(z.nazwa())) {
        if (XQL("SELECT * FROM STVAT WHERE ID={1}", z.pole("ID"))) {
            USUNREKORD();
            XQLCLOSE();
        }
    } else {
        USUNREKORD(); // a row locked elsewhere stays, with the database layer's message
    }
    // The list and the rate sets in force follow the deletion at once.
    if (Przegladarka != nullptr) Przegladarka->RefreshAll();
    podstawy::StawkiVAT::wczytaj();
}

void zarejestrujStawkiVAT()
{
    auto& r = RejestrKlas::instancja();
    // The window parents itself in the main window; the functional menu passes no parent.
    r.zarejestruj("PlanStawekVAT", [](Argumenty) -> ObiektPtr {
        PlanStawekVAT::nowe();
        return nullptr;
    });
    r.metodaKlasy("PlanStawekVAT", "INITCLASS",
                  [](Argumenty) { return RejestrKlas::instancja().klasa("PlanStawekVAT"); });
}

void PlanStawekVAT::drukuj()
{
    if (Przegladarka != nullptr) drukujDokumentPdf(title(), Przegladarka->tekstWydruku(title()), true);
}

} // namespace jx
