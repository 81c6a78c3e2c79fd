// The audit files (JPK) of the closed month: every file of the table JPK covering the whole
// month; for a VAT file its summary with the VAT due or the surplus and its breakdown (or an
// information row when the summaries are switched off) and its XML as stored; for every file
// with an official receipt the receipt's print and XML; then the warnings.

#include "Drukarka.h"
#include "DrukiOkresu.h"
#include "Firma.h"
#include "Jpk.h"
#include "ObszarRoboczy.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "RodzajeRozliczenOkresu.h"
#include "Tekst.h"
#include "Tlumacz.h"
#include "XmlDocument.h"
#include "ZakonczOkres.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "NumerNip.h"
#include "years/Wspolnik.h"

#include <cmath>
#include <vector>

namespace jx::zamkniecie {

namespace {

using Z = ZmiennePubliczne;

bool ustawienie(const char* nazwa)
{
    return Przygotowanie::ustawione(nazwa);
}

// The path of the last print, beside which the XML is written. Each further print replaces it, so
// it must be read directly after the print it belongs to.
std::string ostatniPlikJpk()
{
    return Z::istnieje("cDrukPDFNazwaPliku") ? Z::pobierz("cDrukPDFNazwaPliku").jakoTekst() : std::string();
}

// Amounts are compared and subtracted as whole grosze, since doubles that should be equal can
// differ in their last bits: 12.34 becomes 1234.
long long grosze(double kwota)
{
    return std::llround(kwota * 100);
}

std::string zl(long long g)
{
    return ZLOTY(static_cast<double>(g) / 100);
}

// The micro-account for the audit file's taxpayer: the company's for the company's own NIP,
// else that of the first partner with that NIP; none is generated here.
std::string rachunekPodatnika(const std::string& nip)
{
    const auto f = firma();
    std::string rachunek;
    // The company's account is used only when it is not blank. If it is, the search goes on among
    // the partners, even though the NIP was the company's.
    if (f && tenSamNip(nip, ALLTRIM(f->pole("NIP").jakoTekst()))) rachunek = ALLTRIM(mikrorachunekFirmy());
    if (!rachunek.empty()) return rachunek;
    if (KontekstZbioru wspolnicy; otworzTabeleOkresu(wspolnicy, "WSPOLNIK"))
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin(1)) {
            if (o.usuniety() || !tenSamNip(ALLTRIM(o.pole("NIP").jakoTekst()), nip)) continue;
            podstawy::Wspolnik w;
            rachunek = ALLTRIM(w.wczytaj().mikroRachunek);
            // The first partner with this NIP ends the search, also when that partner's account is
            // blank; the result is then empty and the caller leaves the account out.
            break;
        }
    return rachunek;
}

// The summary's amounts and text of one VAT audit file.
struct RozliczenieVat {
    // These defaults stand for a file whose system code starts with neither JPK_V7M nor JPK_V7K.
    // They also label the XML row of a file for which no summary can be printed.
    std::string podkod = "JPK_VAT";
    std::string symbol = "VAT-7";
    Wartosc kwota;
    Wartosc termin;
    Wartosc rachunek;
    std::string tekst;
};

RozliczenieVat rozliczenie(const PlikJpk& plik, ObszarRoboczy& o, int rok, int miesiac)
{
    RozliczenieVat r;
    const std::string kodSys = ALLTRIM(o.pole("KOD_SYS").jakoTekst());
    // Tests only how the code begins, so any text after the prefix does not matter.
    if (kodSys.rfind("JPK_V7M", 0) == 0)
        r.podkod = "JPK_V7M";
    else if (kodSys.rfind("JPK_V7K", 0) == 0)
        r.podkod = "JPK_V7K";
    r.symbol = r.podkod == "JPK_V7K" ? "VAT-7K" : "VAT-7";
    // The amount keeps its sign: positive is tax due, negative is a surplus.
    r.kwota = Wartosc(o.pole("KWOTA").jakoLiczba());
    const long long kwota = grosze(o.pole("KWOTA").jakoLiczba());
    // Tables without the field KWOTA_PRZ are accepted, and nothing then counts as carried over.
    const long long przeniesiona = o.maPole("KWOTA_PRZ") ? grosze(o.pole("KWOTA_PRZ").jakoLiczba()) : 0;
    long long zaliczona = 0;
    // The stored XML is parsed a second time only if part of a surplus is still unexplained. Tax
    // due, or a surplus carried over in full, needs no second look.
    if (kwota < 0 && przeniesiona != -kwota) {
        const auto drugi = PlikJpk::wczytaj(o.pole("JPK").jakoTekst());
        if (drugi && drugi->maKwoteNaPoczet()) {
            XmlDocument d;
            d.load("", o.pole("JPK").jakoTekst());
            d.getRootElement();
            d.ignoreNameSpace(true);
            zaliczona = grosze(PlikJpk::kwotaNaPoczetPrzyszlychZobowiazanPodatkowych(d));
        }
    }
    // The refund is what is left of the surplus. For -1000.00 with 300.00 carried over and 200.00
    // set against future tax it is 100000 - 30000 - 20000 = 50000 grosze, or 500.00. The lower
    // bound of 0 covers tax due and parts that add up to more than the surplus.
    const long long zwrot = std::max(0LL, -kwota - przeniesiona - zaliczona);

    std::vector<std::string> linie;
    const auto linia = [&](const std::string& etykieta, const std::string& wartosc) {
        linie.push_back(TXTTRANSLATE(etykieta) + ": " + wartosc);
    };
    linie.push_back(TXTTRANSLATE("Podatek") + " VAT-7" +
                    (r.podkod == "JPK_V7K" ? " (" + TXTTRANSLATE("kwartalny") + ")" : std::string()));
    linia("Symbol formularza", ZakonczOkres::wybierzOznaczenie("VAT", r.symbol));
    linia("Podatnik", ALLTRIM(plik.nazwaPelna));
    linia("NIP", ALLTRIM(plik.nip));
    // A quarterly file shows its amounts in the text only in months 3, 6, 9 and 12, and a file
    // with the default subcode shows none. The amount in r is set in every case.
    if (r.podkod == "JPK_V7M" || (r.podkod == "JPK_V7K" && miesiac % 3 == 0)) {
        static constexpr const char* ZWROT = "Do zwrotu";
        static constexpr const char* ZALICZONA = "Na poczet przyszłych zobowiązań podatkowych";
        static constexpr const char* PRZENIESIONA = "Do przeniesienia na następny okres rozliczeniowy";
        if (kwota >= 0) {
            linia("Do zapłaty", zl(kwota));
        } else if (zwrot == -kwota) {
            // A surplus used for one purpose alone gets a single line. A mixed one falls through
            // to the last branch, which names the total and then each part other than zero:
            // 1000.00, made up of 500.00, 200.00 and 300.00 in the example above.
            linia(ZWROT, zl(zwrot));
        } else if (zaliczona == -kwota) {
            linia(ZALICZONA, zl(zaliczona));
        } else if (przeniesiona == -kwota) {
            linia(PRZENIESIONA, zl(przeniesiona));
        } else {
            linia("Nadwyżka", zl(-kwota));
            linie.push_back(TXTTRANSLATE("W tym") + ":");
            for (const auto& [etykieta, g] :
                 {std::pair{ZWROT, zwrot}, {ZALICZONA, zaliczona}, {PRZENIESIONA, przeniesiona}})
                if (g != 0) linie.push_back("  " + TXTTRANSLATE(etykieta) + ": " + zl(g));
        }
    }
    // Only tax due has a date and an account. For zero or a surplus both stay nil, and so does the
    // account when none is found for the taxpayer.
    if (kwota > 0) {
        const Data termin = podstawy::FunkcjeKsiegowe::terminPodatku("VAT-7", rok, miesiac);
        r.termin = Wartosc(termin);
        linia("Termin zapłaty", DTOC(termin));
        const std::string rachunek = rachunekPodatnika(ALLTRIM(plik.nip));
        if (!rachunek.empty()) {
            r.rachunek = Wartosc(rachunek);
            linia("na mikrorachunek", rachunek);
        }
    }
    // Lines are joined without a line end after the last, because opis() of the browser puts its
    // own blank line between two texts.
    for (std::size_t i = 0; i < linie.size(); ++i)
        r.tekst += (i ? "\r\n" : "") + linie[i];
    return r;
}

// The receipt's tax code by the kind of audit file.
std::string kodPotwierdzenia(const std::string& kod)
{
    if (kod == "JPK_VAT") return "VAT";
    if (kod == "JPK_PKPIR") return "PIT";
    if (kod == "JPK_EWP") return "PPE";
    return "JPK";
}

} // namespace

void rodzajPlikowJpk(Przygotowanie& p)
{
    const bool bezPodsumowan = ustawienie("ZOKNJV");
    // With the summaries switched off this kind goes on only if ZOKKVAT asks for the amounts. If
    // neither is wanted it ends here, and the warnings at the end are not given either.
    if (bezPodsumowan && !ustawienie("ZOKKVAT")) return;
    const bool xml = !ustawienie("ZOKNXML");
    const bool upo = !ustawienie("ZOKNUPO");
    const Wartosc zalaczXml(!ustawienie("ZOKNDXML"));
    const Data pierwszy = PIERWSZYDZIENMIESIACA(p.rok, p.miesiac), ostatni = OSTATNIDZIENMIESIACA(p.rok, p.miesiac);
    // Gathered over all files and read only after the loop, because a missing file or receipt
    // shows only once the whole table has been seen.
    bool plikVat = false, potwierdzenie = false, deklaracja = false, wymagaVatUe = false;

    if (KontekstZbioru jpk; otworzTabeleOkresu(jpk, "JPK")) {
        const int obszar = SELECT();
        // Prints and lookups inside the loop can leave another work area selected. The step
        // therefore selects the JPK area again and fetches o anew before it moves on, also after
        // each continue.
        for (ObszarRoboczy* o = &biezacyObszar(); !o->eof(); DBSELECTAREA(obszar), o = &biezacyObszar(), o->pomin(1)) {
            if (o->usuniety()) continue;
            const Data od = o->pole("DATA_OD").jakoData(), do_ = o->pole("DATA_DO").jakoData();
            // The file must cover the whole month, though it may be longer: one from January to
            // March is taken when February is closed. A record with either date empty is left out.
            if (od.pusta() || do_.pusta() || od > pierwszy || do_ < ostatni) continue;
            bool zostaw = true;
            const std::string kod = ALLTRIM(o->pole("KOD").jakoTekst());
            const std::string kodSys = ALLTRIM(o->pole("KOD_SYS").jakoTekst());
            const std::string memo = o->pole("JPK").jakoTekst();
            const auto plik = kod == "JPK_VAT" ? PlikJpk::wczytaj(memo) : nullptr;
            // Only a file known to have no declaration part is dropped; where that is not known,
            // the file is handled normally. It also matters that a summary came earlier in the
            // table, since the flag is set further down.
            if (plik && plik->posiadaCzescDeklaracyjna && !*plik->posiadaCzescDeklaracyjna && deklaracja) {
                // A file without its declaration part after one with it: the one with it stands.
                zostaw = false;
            } else if (plik) {
                if (plik->wymagaVATUE) wymagaVatUe = true;
                // An amount of the stored file that is no decimal amount counted as none: told.
                for (const std::string& odmowa : plik->odrzucone)
                    p.przegladarka.dodajBlad(Wartosc(odmowa + "; pominięto ją"));
                RozliczenieVat r;
                if (!plik->maDrukuj()) {
                    // No summary is printed for such a file, so the path is set by hand to give
                    // the XML a folder and a name. Otherwise the XML would be placed beside
                    // whatever was printed last.
                    Z::ustaw("cDrukPDFNazwaPliku",
                             Wartosc(p.katalog.empty() ? std::string() : p.katalog + "/JPK_VAT.pdf"));
                } else {
                    if (!bezPodsumowan) {
                        przedWydrukiem();
                        plik->drukuj(obszar);
                        DBSELECTAREA(obszar);
                    }
                    // The print may have moved the selection, so the record is fetched again
                    // before its fields are read. The same is done after rozliczenie, which opens
                    // the partners' table when it looks for an account.
                    o = &biezacyObszar();
                    r = rozliczenie(*plik, *o, p.rok, p.miesiac);
                    DBSELECTAREA(obszar);
                    o = &biezacyObszar();
                    deklaracja = true;
                    if (!bezPodsumowan)
                        p.przegladarka.dodajZalacznik(Wartosc(!ustawienie("ZOKNDJV")), "VAT", r.podkod, r.kwota,
                                                      r.termin, r.rachunek, Wartosc(r.tekst));
                    else
                        p.przegladarka.dodajInfo("Podatek VAT", "VAT", r.podkod, r.kwota, r.termin, r.rachunek,
                                                 Wartosc(r.tekst));
                }
                plikVat = true;
                if (!bezPodsumowan && xml) {
                    // The XML lies beside the summary; a summary that was not written has none,
                    // and the XML is named with its reason.
                    const std::string nazwa = zapiszXmlObokWydruku(p.przegladarka, ostatniPlikJpk(), memo);
                    if (!nazwa.empty()) p.przegladarka.dodajPlik(zalaczXml, "VAT", r.podkod, Wartosc(nazwa));
                }
            }
            const std::string wysUpo = o->pole("WYS_UPO").jakoTekst();
            // A dropped file is left here too, so its receipt is neither printed nor counted.
            if (!zostaw || ALLTRIM(wysUpo).empty()) continue;
            // Set before the switch is looked at: a receipt that exists but is not to be printed
            // must not lead to the warning about a missing one.
            potwierdzenie = true;
            if (!upo) continue;
            const std::string nazwa = kodSys + " " + PlikJpk::formatujZakres(od, do_, true) +
                                      (CelZlozeniaKorekta(o->pole("CEL"), kodSys) ? " korekta" : "");
            przedWydrukiem();
            DRUKUJUPO(wysUpo, nazwa);
            DBSELECTAREA(obszar);
            const std::string kodUpo = kodPotwierdzenia(kod);
            p.przegladarka.dodajZalacznik(Wartosc(!ustawienie("ZOKNDUPO")), kodUpo, "UPO");
            // The receipt's XML follows the same rule as the summary's: it is written straight
            // after DRUKUJUPO, while the last path is still that of the receipt.
            if (xml)
                if (const std::string plikXml = zapiszXmlObokWydruku(p.przegladarka, ostatniPlikJpk(), wysUpo);
                    !plikXml.empty())
                    p.przegladarka.dodajPlik(zalaczXml, kodUpo, "UPO", Wartosc(plikXml));
        }
    }

    const auto f = firma();
    // Only a month in which the company is in VAT expects these files; otherwise their absence is
    // not reported.
    if (f && f->czyWVAT(Wartosc(p.miesiac))) {
        if (!plikVat) p.przegladarka.dodajBlad(Wartosc("BRAK PLIKU JPK"));
        if (!potwierdzenie) p.przegladarka.dodajBlad(Wartosc("BRAK PLIKU UPO DLA JPK"));
    }
    // p.vatUe has to be settled before this kind runs, or a declaration that does exist would be
    // reported as missing.
    if (wymagaVatUe && !p.vatUe) p.przegladarka.dodajBlad(Wartosc("BRAK DEKLARACJI VAT-UE"));
}

void ustawRodzajeRozliczen()
{
    ustawRodzaj("JPK", rodzajPlikowJpk);
    ustawRodzaj("YQ", rodzajZestawienRocznych);
}

} // namespace jx::zamkniecie
