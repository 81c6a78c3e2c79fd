/*
 * Lets the user pick one sales document from a filtered browser over OBROTYD and hands the choice
 * to the caller by running its code block. The constructor opens the work area, builds the browser
 * on it, applies a starting filter, then adds columns and buttons. A row selected in the browser
 * and the "Wybierz" button lead to the same method, which makes the work area current before the
 * block runs, so the block reads the chosen row from there. Callers that create the window by name
 * get a wrapper object that stops reaching the window once it is gone.
 */
#include "WyborDokumentuSprzedazy.h"

#include "ZbiorZFiltrem.h"

#include "accounting/FunkcjeKsiegowe.h"
#include "warehouse/WspolneMagazynu.h"

#include "Diagnostyka.h"
#include "Katalog.h"
#include "OtwieranieZbiorow.h"
#include "ParserXql.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SkrotyKlawiszowe.h"
#include "Tekst.h"

#include <QPointer>

namespace jx {

namespace {

// A std::string rather than a char, so that literals can be joined to it with + to break a column
// heading into two lines.
const std::string CR(1, '\r');

} // namespace

// Builds both texts side by side with the same numbered placeholders, so one value array serves
// both. For "FA " and "WZ " the expression before parsing is " (FIELD->SYMBOL=={1}.OR.
// FIELD->SYMBOL=={2}).AND. .NOT.Empty(FAKTURA)". With no symbols only the FAKTURA condition
// remains.
WyborDokumentSprzedazy::TekstyFiltru WyborDokumentSprzedazy::teksty(const std::vector<std::string>& symbole)
{
    std::string e, q;
    Tablica wartosci;
    if (!symbole.empty()) {
        e += ".AND. (";
        q += " AND (";
        for (std::size_t i = 0; i < symbole.size(); ++i) {
            if (i > 0) {
                e += ".OR. ";
                q += " OR ";
            }
            // Placeholders count from 1 while the array counts from 0: {1} stands for symbole[0].
            const std::string n = std::to_string(i + 1);
            e += "FIELD->SYMBOL=={" + n + "}";
            q += "SYMBOL={" + n + "}";
            wartosci.emplace_back(symbole[i]);
        }
        e += ")";
        q += ")";
    }
    e += ".AND. .NOT.Empty(FAKTURA)";
    q += "AND FAKTURA<>''";
    // Drops the five characters of the leading ".AND.", present with or without symbols. The SQL
    // text keeps its leading AND, so it continues another condition and cannot stand alone.
    e = e.substr(5);
    return {XQLDBFPARSEARRAY(e, wartosci), XQLPARSEARRAY(q, wartosci)};
}

WyborDokumentSprzedazy::WyborDokumentSprzedazy(Wartosc blok)
{
    const Rozmiar rozmiar{900, 400};
    if (Diagnostyka::wlaczona())
        Diagnostyka::assertTrue(blok.jestBlokiem(), "WyborDokumentSprzedazy: argument nie jest blokiem kodu.");
    bWybrany = std::move(blok);
    setObjectName("WyborDokumentSprzedazy");
    init(rozmiar, TYTUL);
    create();

    Workspace = std::make_shared<ZbiorZFiltrem>(otworzZbior("OBROTYD"));
    Przegladarka = new ProstaPrzegladarka(drawingArea(), this, {5, 45}, {rozmiar.szerokosc - 10, rozmiar.wysokosc - 50},
                                          std::shared_ptr<ZbiorRekordow>(Workspace));
    Przegladarka->setObjectName("przegladarka");
    Przegladarka->Wiersze = 2;
    // Needs Workspace to exist already, because ustawFiltr uses it without a check.
    ustawFiltr({"FA ", "WZ "});

    // The column blocks borrow this raw pointer, so Workspace must not be replaced while the
    // browser can still call them.
    ZbiorZFiltrem* z = Workspace.get();
    Przegladarka->addColumn(
        [z] {
            z->wybierz();
            return podstawy::FunkcjeKsiegowe::ikona();
        },
        1, "", 'C');
    Przegladarka->addColumn("DATA_DOK", 10, "Data" + CR + "dokumentu", 'D');
    Przegladarka->addColumn("NAZWA_SKR", 25, "Kontrahent", 'C');
    Przegladarka->addColumn(
        [z] { return Wartosc(ALLTRIM(z->pole("NIP_KOD").jakoTekst() + z->pole("NIP").jakoTekst())); }, 15, "NIP", 'C');
    // Acts on the column added just before it, here the NIP; a column inserted between the two
    // would be hidden instead.
    Przegladarka->hideLastColumn();
    Przegladarka->addColumn("FAKTURA", 25, "Numer faktury/" + CR + "paragonu", 'C');
    Przegladarka->addColumn("DATA_FAKT", 10, "Data faktury/" + CR + "paragonu", 'D');
    const Wartosc vat = podstawy::magazyn::czlonFirmy("CzyWVAT");
    // A value that is not logical counts as no VAT: one value column is shown, without the net
    // heading and the gross column.
    const bool platnikVAT = vat.jestLogiczna() && vat.jakoLogiczna();
    Przegladarka->addColumn("WARTOSC_D", 16, platnikVAT ? "Wartość" + CR + "netto" : std::string("Wartość"), 'N');
    if (platnikVAT) Przegladarka->addColumn("WARTOSC_F", 16, "Wartość" + CR + "brutto", 'N');
    Przegladarka->addColumn("WALUTA", 3, "Waluta", 'C');

    // The handlers hold a guarded pointer, which turns null when the window is deleted, so a late
    // call does nothing.
    QPointer<WyborDokumentSprzedazy> ten = this;
    Przegladarka->itemSelected = [ten] {
        if (ten) ten->wybierz();
    };
    Przegladarka->configure();
    Przegladarka->przeskalujProporcjonalnie();

    przyciskWybierz = new PrzyciskZIkona(drawingArea(), Pozycja{115, 10}, {100, 25}, "Wybierz", 9);
    przyciskWybierz->setObjectName("przyciskWybierz");
    przyciskWybierz->ustawSkrotKlawiszowy(KLAWISZ_ENTER);
    przyciskWybierz->activate = [ten](PrzyciskZIkona&) {
        if (ten) ten->wybierz();
    };
    przyciskAnuluj = new PrzyciskZIkona(drawingArea(), Pozycja{225, 10}, {100, 25}, "Anuluj", 24);
    przyciskAnuluj->setObjectName("przyciskAnuluj");
    przyciskAnuluj->ustawSkrotKlawiszowy(KLAWISZ_ESC);
    przyciskAnuluj->activate = [ten](PrzyciskZIkona&) {
        if (ten) ten->destroy();
    };

    pokaz();
    Przegladarka->setFocus();
}

WyborDokumentSprzedazy::~WyborDokumentSprzedazy() = default;

WyborDokumentSprzedazy& WyborDokumentSprzedazy::ustawFiltr(const std::vector<std::string>& symbole)
{
    const TekstyFiltru t = teksty(symbole);
    Workspace->wybierz();
    warunekSql = XDLISSQLTABLE("OBROTYD") ? t.warunekSql : std::string();
    // The same rows in both modes: the expression is the work area's filter, whatever table
    // engine answers its rows.
    Workspace->ustawFiltr(t.wyrazenie);
    // Goes to the top after the new filter is set, so that browsing starts from the filtered rows.
    Workspace->naPoczatek();
    if (Przegladarka) Przegladarka->RefreshAll();
    return *this;
}

WyborDokumentSprzedazy& WyborDokumentSprzedazy::wybierz()
{
    // The caller's block may itself destroy the window; the guard then prevents a second destroy.
    QPointer<WyborDokumentSprzedazy> ten = this;
    Workspace->wybierz();
    if (bWybrany.jestBlokiem() && bWybrany.blok()) bWybrany.blok()->wykonaj({});
    if (ten) destroy();
    return *this;
}

namespace {

// The window as the caller holds it by name: ustawFiltr, wybierz and destroy while it lives.
class ObiektWyboru : public Obiekt {
public:
    explicit ObiektWyboru(WyborDokumentSprzedazy* okno) : okno_(okno) {}
    std::string nazwaKlasy() const override { return "WyborDokumentSprzedazy"; }
    Wartosc wyslij(std::string_view metoda, Argumenty a) override
    {
        const std::string m = UPPER(std::string(metoda));
        // Once the window is gone every call, even of an unknown method, gives an empty value.
        if (!okno_) return {};
        if (m == "USTAWFILTR") {
            std::vector<std::string> symbole;
            // An argument that is not an array leaves the list empty, which admits documents of
            // any symbol.
            const Wartosc& lista = argument(a, 0);
            if (lista.jestTablica() && lista.tablica())
                for (const Wartosc& s : *lista.tablica())
                    symbole.push_back(s.jakoTekst());
            okno_->ustawFiltr(symbole);
        } else if (m == "WYBIERZ") {
            okno_->wybierz();
        } else if (m == "DESTROY") {
            okno_->destroy();
        } else {
            return Obiekt::wyslij(metoda, a);
        }
        // Returns the wrapper itself so calls can be chained; this needs it to be held by a
        // shared_ptr, as the registration below does.
        return Wartosc(ObiektPtr(shared_from_this()));
    }

private:
    QPointer<WyborDokumentSprzedazy> okno_;
};

} // namespace

void WyborDokumentSprzedazy::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("WyborDokumentSprzedazy", [](Argumenty a) -> ObiektPtr {
        return std::make_shared<ObiektWyboru>(new WyborDokumentSprzedazy(argument(a, 0)));
    });
}

} // namespace jx
