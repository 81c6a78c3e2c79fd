// The kind "DRA" of the period's documents: the month's ZUS declarations of each partner and
// of the employees, found in the payroll module's KEDU of the year, printed silently to PDF
// with their XML beside, or taken from the DRA form when KEDU has none for a partner; and
// the rows that list each declaration with the contributions due.

#include "ZakonczOkres.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Drukarka.h"
#include "Firma.h"
#include "FormularzBiezacy.h"
#include "FormularzePit.h"
#include "Kedu.h"
#include "Komunikaty.h"
#include "NumerNip.h"
#include "ObszarRoboczy.h"
#include "Opcje.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "PrzygotowanieDokumentow.h"
#include "Tekst.h"
#include "Tlumacz.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "years/NIP.h"
#include "years/OsobaWspolpracujaca.h"
#include "years/PESEL.h"
#include "years/Wspolnik.h"

#include <algorithm>

namespace jx {

namespace {

using Z = ZmiennePubliczne;

constexpr const char* DRA = "ZUS DRA";
constexpr const char* RCA = "ZUS RCA";

// A name that was never set gives an empty value, so callers test the result instead of checking
// for the name first.
Wartosc publicznaZUS(const char* nazwa)
{
    return Z::istnieje(nazwa) ? Z::pobierz(nazwa) : Wartosc();
}

// A company setting oUstawieniaFirmy:ZOK...; it counts as set when it is not empty.
bool ustawione(const char* nazwa)
{
    // A missing settings object, a null one and a setting the object rejects with BladWykonania
    // all count as not set, so each switch read through here is off by default.
    const Wartosc u = publicznaZUS("oUstawieniaFirmy");
    if (!u.jestObiektem() || !u.obiekt()) return false;
    try {
        return !u.obiekt()->wyslij(nazwa, {}).pusta();
    } catch (const BladWykonania&) {
        return false;
    }
}

// Pads with zeros on the left and never cuts: cyfry(3, 2) gives "03", while a number already
// longer than asked comes back whole.
std::string cyfry(int n, std::size_t ile)
{
    std::string t = std::to_string(n);
    return t.size() < ile ? std::string(ile - t.size(), '0') + t : t;
}

std::string imieINazwisko(const podstawy::Wspolnik& w)
{
    return ALLTRIM(w.imie) + " " + ALLTRIM(w.nazwisko);
}

// A text member of a declaration, or the empty text when it has no value.
std::string tekstLubPusty(const Wartosc& w)
{
    return w.jestTekstem() ? w.tekst() : std::string();
}

// The current row of the selected work area, as the row operations read it.
struct WierszKedu {
    long numer = 0;
    std::string xml;
};

// Must be called while the KEDU area is selected, because it reads whatever row is current. With
// no area selected or past the last row, the number stays 0 and the XML empty; an empty XML later
// means that no XML file is written.
WierszKedu biezacyWierszKedu(bool zXml)
{
    WierszKedu w;
    if (SELECT() <= 0) return w;
    ObszarRoboczy& o = biezacyObszar();
    if (o.eof()) return w;
    w.numer = static_cast<long>(o.numerRekordu());
    if (zXml && o.maPole("WERSJA") && o.maPole("DP"))
        w.xml = Kedu::fromDb(o.pole("WERSJA").jakoTekst(), o.pole("DP").jakoTekst());
    return w;
}

// The partners keep their order and are shared with the list, not copied; only their record
// numbers are dropped.
std::vector<std::shared_ptr<podstawy::Wspolnik>> obiektyWspolnikow(const ZakonczOkres::ListaWspolnikow& lista)
{
    std::vector<std::shared_ptr<podstawy::Wspolnik>> wynik;
    for (const auto& [numer, w] : lista)
        wynik.push_back(w);
    return wynik;
}

} // namespace

// A given identifier is returned as it is. Otherwise the current row's ID_RAPORT is reshaped, and
// failing that the period itself is used, so the result depends on which area is selected at the
// call.
std::string ZakonczOkres::ustalIdentyfikatorRaportuDlaPlikuZUS(const std::string& identyfikator) const
{
    std::string id = identyfikator;
    // The selected area may have no table (a closed one keeps its number selected).
    const ObszarRoboczy* wybrany = id.empty() ? PULAZBIOROW().wybrany() : nullptr;
    if (wybrany != nullptr) {
        const ObszarRoboczy& o = *wybrany;
        if (o.maPole("ID_RAPORT") && !o.eof()) {
            id = ALLTRIM(o.pole("ID_RAPORT").jakoTekst());
            // Four characters are taken as two pairs after the period's year: in 2024 "0103"
            // becomes "2024-01 03". Eight characters carry their own year at the end and the pairs
            // swap: "01032024" becomes "2024-03 01". Any other length stays as trimmed.
            if (id.size() == 4)
                id = cyfry(nRok(), 4) + "-" + id.substr(0, 2) + " " + id.substr(2, 2);
            else if (id.size() == 8) // NNMMYYYY
                id = id.substr(4, 4) + "-" + id.substr(2, 2) + " " + id.substr(0, 2);
        }
    }
    // Reached with no usable row or a blank ID_RAPORT; March 2024 gives "2024-03", with no number
    // after it.
    if (id.empty()) id = cyfry(nRok(), 4) + "-" + cyfry(nMiesiac(), 2);
    return id;
}

bool ZakonczOkres::dodajRCADoPrzegladarki(const DeklaracjaKedu& rca, const podstawy::Wspolnik& wspolnik,
                                          const ListaWspolnikow& lista)
{
    // The XML is built only when it will be used: not when documents are switched off by ZOKNDRA,
    // nor when the XML alone is by ZOKNXML.
    const WierszKedu wiersz = biezacyWierszKedu(!ustawione("ZOKNDRA") && !ustawione("ZOKNXML"));
    const std::string alternatywny =
        rca.odpowiada("doZaplaty") ? "Kwota zawarta w DRA (" + ZLOTY(rca.doZaplaty(&wspolnik)) + ")" : "Zawarte w DRA";
    const std::string nazwa = "ZUS RCA " + ustalIdentyfikatorRaportuDlaPlikuZUS(rca.cIdentyfikatorRaportu) + " - " +
                              ALLTRIM(rca.cNazwaSkrocona);
    const std::string opis = TXTTRANSLATE("Osoba ubezpieczona") + ": " + ALLTRIM(rca.cNazwaSkrocona);
    // The amount is passed empty and appears only in the alternative text. It is already part of
    // the DRA's amount, so giving it here as well would count the same contributions twice.
    return dodajDokumentZUSDoPrzegladarki(&wspolnik, lista, nazwa, opis, Wartosc(), Wartosc(alternatywny), {},
                                          wiersz.xml);
}

bool ZakonczOkres::dodajDRADoPrzegladarki(std::vector<long>& dodane, const DeklaracjaKedu& dra,
                                          const podstawy::Wspolnik* wspolnik, const ListaWspolnikow& lista)
{
    const WierszKedu wiersz = biezacyWierszKedu(!ustawione("ZOKNDRA") && !ustawione("ZOKNXML"));
    // One DRA can be reached from the RCA of several partners. The row number identifies it: when
    // a second partner leads to row 12 again, nothing is printed or added and the result is false.
    if (std::find(dodane.begin(), dodane.end(), wiersz.numer) != dodane.end()) return false;
    dodane.push_back(wiersz.numer);
    // A declaration that cannot tell its amount gives an empty value, which is kept apart from 0:
    // the row then has no amount and no account.
    const Wartosc kwota = dra.odpowiada("doZaplaty") ? Wartosc(dra.doZaplaty(wspolnik)) : Wartosc();
    const std::string id = ustalIdentyfikatorRaportuDlaPlikuZUS(dra.cIdentyfikatorRaportu);
    std::string nazwa, opis, rachunek;
    if (wspolnik) {
        nazwa = "ZUS DRA " + id + " - " + imieINazwisko(*wspolnik);
        opis = TXTTRANSLATE("Płatnik") + ": " + imieINazwisko(*wspolnik);
        rachunek = wspolnik->numerRachunkuSkladkowego;
    } else {
        nazwa = "ZUS DRA " + id + " - pracownicy";
        if (!ALLTRIM(dra.cNazwaSkrocona).empty()) opis = TXTTRANSLATE("Nazwa skrócona") + ": " + dra.cNazwaSkrocona;
        // The company's declaration is paid to the contribution account of the partner whose
        // NIP it bears; the rows stay the company's.
        for (const auto& [numer, w] : lista)
            if (w && tenSamNip(w->nip, tekstLubPusty(dra.cNIP))) {
                rachunek = w->numerRachunkuSkladkowego;
                break;
            }
    }
    return dodajDokumentZUSDoPrzegladarki(wspolnik, lista, nazwa, opis, kwota, Wartosc(), rachunek, wiersz.xml);
}

bool ZakonczOkres::dodajDRADoPrzegladarkiZFormularza(std::vector<long>& dodane, const podstawy::Wspolnik& wspolnik,
                                                     const ListaWspolnikow& lista)
{
    (void)dodane;
    Wartosc kwota;
    // The amount is the first element of the array that the open form's transfer block returns.
    // With no block, another kind of result or an empty array it stays empty, so the DRA form must
    // already be open and filled.
    if (const BlokPrzelewu blok = FormPrzyciskPrzelew()) {
        const Wartosc wynik = blok();
        if (wynik.jestTablica() && !wynik.tablica()->empty()) kwota = wynik.tablica()->front();
    }
    const std::string proponowana = USTALPROPONOWANANAZWEWYDRUKU();
    // The identifier is everything from the year onwards in the proposed print name, so a name
    // ending in "2024-03 01" gives "2024-03 01". A name without the year falls back to the
    // selected row or the period.
    const std::size_t p = proponowana.find(std::to_string(nRok()));
    const std::string id = p != std::string::npos ? proponowana.substr(p) : ustalIdentyfikatorRaportuDlaPlikuZUS();
    // A form without its amount says why, and the row with it.
    const auto f = formularzBiezacy();
    const Wartosc brak = kwota.jestNil() && f && !f->brakKwoty.empty() ? Wartosc(f->brakKwoty) : Wartosc();
    return dodajDokumentZUSDoPrzegladarki(&wspolnik, lista, "ZUS DRA " + id + " - " + imieINazwisko(wspolnik),
                                          TXTTRANSLATE("Płatnik") + ": " + imieINazwisko(wspolnik), kwota, brak,
                                          ALLTRIM(wspolnik.numerRachunkuSkladkowego));
}

bool ZakonczOkres::dodajDokumentZUSDoPrzegladarki(const podstawy::Wspolnik* wspolnik, const ListaWspolnikow& lista,
                                                  const std::string& nazwa, const std::string& opis,
                                                  const Wartosc& kwota, const Wartosc& alternatywny,
                                                  const std::string& rachunek, const std::string& xml)
{
    const bool bezDokumentow = ustawione("ZOKNDRA");
    // The print comes before the rows, because the PDF name read further down from
    // cDrukPDFNazwaPliku has to be the one of this document.
    if (!bezDokumentow) DRUKUJFORMULARZ(false, nazwa);

    std::vector<std::string> linie{TXTTRANSLATE("Składki ZUS i zdrowotne")};
    if (!opis.empty()) linie.push_back(opis);
    Wartosc termin;
    // An empty or negative amount is not payable. The rounding comes first, so -0.004 counts as
    // zero and is still listed as an amount due.
    const bool doZaplaty = kwota.jestLiczba() && ZAOKRAGLIJ(kwota.liczba(), 2) >= 0.0;
    if (doZaplaty) {
        // ZLOTY gives the amount with its currency.
        linie.push_back(TXTTRANSLATE("Do zapłaty") + ": " + ZLOTY(kwota.liczba()));
        // A zero amount keeps its line in the text but gets no due date and no account line, as
        // there is no transfer to make.
        if (ZAOKRAGLIJ(kwota.liczba(), 2) != 0.0) {
            const Data t = podstawy::FunkcjeKsiegowe::terminPodatku("DRA", nRok(), nMiesiac());
            termin = Wartosc(t);
            linie.push_back(TXTTRANSLATE("Termin zapłaty") + ": " + DTOC(t));
            if (!ALLTRIM(rachunek).empty()) linie.push_back(TXTTRANSLATE("na NRS") + ": " + ALLTRIM(rachunek));
        }
    } else if (alternatywny.jestTekstem()) {
        // Stands in for the amount line, for example to say that an RCA's contributions are
        // included in the DRA, or why the form has no amount.
        linie.push_back(alternatywny.tekst());
    }
    std::string tekst;
    for (const std::string& l : linie)
        tekst += (tekst.empty() ? "" : "\r\n") + l;
    // Without an amount there is nothing to pay to the account.
    const Wartosc nr = kwota.jestNil() || rachunek.empty() ? Wartosc() : Wartosc(rachunek);
    const Wartosc pesel = wspolnik ? Wartosc(wspolnik->pesel) : Wartosc();

    // A partner's row is his own: without a PESEL no other row (the company's DRA) takes its
    // amount over.
    std::optional<PrzegladarkaZakonczeniaOkresu::WierszeWspolnikow> wierszWspolnika;
    // The guard is held in an optional so that it outlives this condition and stays in force to
    // the end of the function, over the row and the XML file added below. For the company's row it
    // is not created.
    if (wspolnik) wierszWspolnika.emplace(*oPrzegladarka);
    if (!bezDokumentow) {
        oPrzegladarka->dodajZalacznik(Wartosc(!ustawione("ZOKNDDRA")), Wartosc("ZUS"), Wartosc(std::string()), kwota,
                                      termin, nr, Wartosc(tekst), pesel);
    } else {
        const std::string tytul =
            wspolnik ? "ZUS " + identyfikatorWspolnika(*wspolnik, lista) : std::string("ZUS - pracownicy");
        // Nothing was printed, so there is no file to attach: the row is plain information under
        // its own title, with the same amount, due date, account and text as the attachment would
        // have.
        oPrzegladarka->dodajInfo(Wartosc(tytul), Wartosc("ZUS"), Wartosc(std::string()), kwota, termin, nr,
                                 Wartosc(tekst), pesel);
    }
    // The XML goes beside the declaration's PDF, in the period's folder, and only when that
    // PDF was written: without it there is no folder to trust and no row to name.
    const std::string pdf = bezDokumentow ? std::string() : publicznaZUS("cDrukPDFNazwaPliku").jakoTekst();
    if (!xml.empty() && !bezDokumentow) {
        // A print not written has no XML beside it, and the XML is named with its reason.
        if (const std::string plik = zamkniecie::zapiszXmlObokWydruku(*oPrzegladarka, pdf, xml); !plik.empty())
            oPrzegladarka->dodajPlik(Wartosc(!ustawione("ZOKNDXML")), Wartosc("ZUS"), Wartosc(std::string()),
                                     Wartosc(plik));
    }
    // The result is true whatever was printed, so for a caller of dodajDRADoPrzegladarki false
    // means just one thing: that DRA was listed before.
    return true;
}

// Makes one pass for each partner and a last one for the employees. Each pass searches KEDU from
// its end and stops at the first declaration that fits; a partner without one gets his DRA from
// the form.
void ZakonczOkres::przygotujDeklaracjeZUS()
{
    // ZOKNDRA alone ends the work here. With ZOKKZUS set as well the search still runs, and its
    // results are listed as information rows without printing.
    if (ustawione("ZOKNDRA") && !ustawione("ZOKKZUS")) return;

    // Every partner but a co-operating person, in the table's order.
    ListaWspolnikow lista;
    {
        KontekstZbioru tabela;
        // If the table does not open, the list stays empty and only the employees' pass is made.
        if (zamkniecie::otworzTabeleOkresu(tabela, "WSPOLNIK", nRok())) {
            ObszarRoboczy& o = biezacyObszar();
            for (o.naPoczatek(); !o.eof(); o.pomin()) {
                if (podstawy::OsobaWspolpracujaca::toOsobaWspolpracujaca(o.pole("KOD_T_UB").jakoTekst())) continue;
                auto w = std::make_shared<podstawy::Wspolnik>();
                w->wczytaj();
                // The record number is kept because the DRA form is later filled for the partner
                // by that number.
                lista.emplace_back(static_cast<long>(o.numerRekordu()), std::move(w));
            }
        }
    }
    const auto obiekty = obiektyWspolnikow(lista);

    // Set once a partner's pass has listed a DRA that also covers employees; the last pass is then
    // skipped.
    bool pracownicy = false;
    // Shared by all the passes; a list made anew in each would let the same DRA be added once per
    // partner.
    std::vector<long> dodane;
    const int miesiac = nMiesiac();
    // Closing the form and clearing the hidden flag belong together. The flag has to be set again
    // before each next form is opened, as the DRA search below does.
    auto zamknijFormularz = [] {
        ZAMKNIJFORMULARZJAKJEST();
        OknoFormularzaUkryte::lHidden = false;
    };

    // The bound is inclusive on purpose: with two partners, positions 0 and 1 are theirs and
    // position 2 is the employees' pass, where wspolnik is null.
    for (std::size_t pozycja = 0; pozycja <= lista.size(); ++pozycja) {
        const bool przebiegWspolnika = pozycja < lista.size();
        const podstawy::Wspolnik* wspolnik = przebiegWspolnika ? lista[pozycja].second.get() : nullptr;
        if (!przebiegWspolnika && pracownicy) continue;
        bool znaleziony = false;

        KontekstZbioru kedu;
        if (zamkniecie::otworzTabeleOkresu(kedu, "KEDU", nRok())) {
            const int obszar = SELECT();
            ObszarRoboczy& o = biezacyObszar();
            // The search runs backwards, so of two declarations that fit, the one nearer the end
            // of the table is used.
            o.naKoniec();
            while (!o.eof()) {
                const std::string nazwa = ALLTRIM(o.pole("NAZWA").jakoTekst());
                bool dopasowany = false;
                if (static_cast<int>(o.pole("MIESIAC").liczbaLubZero()) == miesiac && (nazwa == DRA || nazwa == RCA)) {
                    OknoFormularzaUkryte::lHidden = true;
                    const auto d = ZestawienieKedu::podgladDP(true);
                    if (d && nazwa == RCA) {
                        bool jedynyWspolnik = false, saPracownicy = false;
                        if (!wspolnik && d->odpowiada("liczbaWspolnikowINiewspolnikow")) {
                            const auto l = d->liczbaWspolnikowINiewspolnikow(obiekty);
                            // The first count is of partners, the second of other insured persons.
                            // The employees' pass takes only an RCA with no partner in it: 0 and 5
                            // fits, 1 and 5 does not.
                            if (l[0] == 0 && l[1] > 0) dopasowany = saPracownicy = true;
                        } else if (wspolnik && d->odpowiada("ustawWspolnika") && d->ustawWspolnika(*wspolnik)) {
                            dopasowany = true;
                            if (d->odpowiada("liczbaWspolnikowINiewspolnikow")) {
                                const auto l = d->liczbaWspolnikowINiewspolnikow(obiekty);
                                // Counts of 1 and 0 mean the RCA is this partner's alone, so its
                                // DRA becomes his row and the RCA gets none. With 1 and 5 he gets
                                // an RCA row and the DRA is listed as the company's.
                                jedynyWspolnik = l[0] == 1 && l[1] == 0;
                                saPracownicy = l[1] > 0;
                            }
                        }
                        if (dopasowany) {
                            // The row number, the XML and the report identifier are read from the
                            // selected area, so KEDU is selected again after work on a form that
                            // may have changed the selection.
                            DBSELECTAREA(obszar);
                            if (wspolnik && !jedynyWspolnik) dodajRCADoPrzegladarki(*d, *wspolnik, lista);
                            // The nearest earlier DRA of the same month contains this RCA. A DRA
                            // of another month belongs to another settlement and is passed over.
                            DBSELECTAREA(obszar);
                            const std::uint32_t powrot = o.numerRekordu();
                            while (!o.bof()) {
                                if (ALLTRIM(o.pole("NAZWA").jakoTekst()) == DRA &&
                                    static_cast<int>(o.pole("MIESIAC").liczbaLubZero()) == miesiac) {
                                    // The RCA's form gives way to the DRA's, so the RCA's own row
                                    // has to be printed and added before this point.
                                    zamknijFormularz();
                                    OknoFormularzaUkryte::lHidden = true;
                                    const auto dra = ZestawienieKedu::podgladDP(true);
                                    DBSELECTAREA(obszar);
                                    // The employees' pass is dropped only if this DRA was newly
                                    // listed and its RCA had persons other than partners;
                                    // otherwise the flag keeps its value.
                                    if (dra &&
                                        dodajDRADoPrzegladarki(dodane, *dra, jedynyWspolnik ? wspolnik : nullptr,
                                                               lista) &&
                                        saPracownicy)
                                        pracownicy = true;
                                    break;
                                }
                                o.pomin(-1);
                            }
                            DBSELECTAREA(obszar);
                            o.idzDo(powrot);
                        }
                    } else if (d && nazwa == DRA) {
                        const Wartosc ilu =
                            d->odpowiada("liczbaUbezpieczonych") ? d->liczbaUbezpieczonych() : Wartosc();
                        // A DRA is matched directly only to a partner insured alone: one insured
                        // person, or no number given, and both NIP and PESEL the same. The check
                        // for liczbaUbezpieczonych comes first, and in the employees' pass the
                        // null partner makes it false.
                        dopasowany = d->odpowiada("liczbaUbezpieczonych") &&
                                     (ilu.jestNil() || ilu.liczbaLubZero() == 1) && wspolnik &&
                                     tenSamNip(tekstLubPusty(d->cNIP), wspolnik->nip) &&
                                     podstawy::PESEL::tenSam(tekstLubPusty(d->cPESEL), wspolnik->peselZus());
                        if (dopasowany) {
                            DBSELECTAREA(obszar);
                            dodajDRADoPrzegladarki(dodane, *d, wspolnik, lista);
                        }
                    }
                    zamknijFormularz();
                }
                DBSELECTAREA(obszar);
                if (dopasowany) {
                    znaleziony = true;
                    break;
                }
                o.pomin(-1);
                // Going backwards, the loop's own eof test covers just an empty table; stepping
                // before the first row is what ends the search.
                if (o.bof()) break;
            }
            kedu.zamknij();
        }

        // Covers both a KEDU that did not open and one without a fitting declaration. The
        // employees have no such fallback: without a declaration in KEDU they get no row.
        if (!znaleziony && wspolnik) {
            OknoFormularzaUkryte::lHidden = true;
            URUCHOMDRA();
            przeczytajFormularzDRA(nRok(), miesiac, lista[pozycja].first);
            Diagnostyka::assertTrue(wspolnik != nullptr, "dodajDRADoPrzegladarkiZFormularza: brak wspólnika");
            dodajDRADoPrzegladarkiZFormularza(dodane, *wspolnik, lista);
            zamknijFormularz();
        }
    }
}

void ZakonczOkres::przygotowanieDeklaracjiZUS(ZakonczOkres& okno)
{
    // The period's folder of the user's own; none that can be trusted, nothing is printed.
    const auto f = firma();
    const zamkniecie::KatalogOkresu katalog =
        zamkniecie::przygotujKatalogOkresu(f ? ALLTRIM(f->pole("NIP").jakoTekst()) : std::string());
    if (katalog.sciezka.empty()) {
        NIEPOWODZENIE(katalog.komunikat());
        return;
    }
    const auto o = opcje();
    const Wartosc haslo =
        o && o->ma("cZakonczOkresKsiegowyHaslo") ? o->wartosc("cZakonczOkresKsiegowyHaslo") : Wartosc();
    struct Protokol {
        // Silent printing to the folder lasts as long as this object. The destructor switches it
        // off and clears the folder and password even when the work below throws, so later prints
        // do not go to the period's folder.
        Protokol(const std::string& folder, const Wartosc& haslo)
        {
            Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
            Z::ustaw("cDrukPDFAutomatyczny", Wartosc(folder));
            Z::ustaw("cDrukPDFHaslo", Wartosc(haslo.jakoTekst()));
        }
        ~Protokol()
        {
            Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
            Z::ustaw("cDrukPDFAutomatyczny", Wartosc(std::string()));
            Z::ustaw("cDrukPDFHaslo", Wartosc(std::string()));
        }
    } protokol(katalog.sciezka, haslo);
    okno.przygotujDeklaracjeZUS();
}

} // namespace jx
