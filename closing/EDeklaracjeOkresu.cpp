// The e-declarations sent for the closed month (EDEK): each printed from its stored data with
// its amount due, its signed XML beside the print, and its official receipt (UPO) printed and
// saved as XML.

#include "DrukiOkresu.h"
#include "EDeklaracje.h"
#include "Firma.h"
#include "FormularzePit.h"
#include "ObszarRoboczy.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "RodzajeOkresu.h"
#include "Tekst.h"
#include "Tlumacz.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "years/MikroRachunek.h"
#include "NumerNip.h"

#include <QByteArray>

#include <array>
#include <utility>

namespace jx::zamkniecie {

namespace {

using Z = ZmiennePubliczne;

// The first name in the table that the declaration's name holds decides its symbol and code.
constexpr std::array<std::pair<const char*, const char*>, 12> FORMULARZE = {{{"VAT-UE", "VAT"},
                                                                             {"VAT-9M", "VAT"},
                                                                             {"VAT-8", "VAT"},
                                                                             {"VII-DO", "VAT"},
                                                                             {"VIU-DO", "VAT"},
                                                                             {"IFT-2R", "PIT"},
                                                                             {"IFT-2", "PIT"},
                                                                             {"IFT-1R", "PIT"},
                                                                             {"IFT-1", "PIT"},
                                                                             {"PIT-4R", "PIT"},
                                                                             {"PIT-8AR", "PIT"},
                                                                             {"PIT-11", "PIT"}}};

// The path of the last printed PDF is kept in one public variable shared by all prints, so it must
// be read after a print and before the next one. Without the variable the path is empty.
std::string ostatniPlik()
{
    return Z::istnieje("cDrukPDFNazwaPliku") ? Z::pobierz("cDrukPDFNazwaPliku").jakoTekst() : std::string();
}

} // namespace

// The order of the table matters: "IFT-2R" stands before "IFT-2", which its name also contains.
// "PIT-4R 2024-03" gives symbol "PIT-4R" and code "PIT". A name outside the table gives no symbol
// and its first ten bytes as the code, so "CIT-8 2024-03" gives "CIT-8 2024".
std::pair<std::string, std::string> klasyfikujEDeklaracje(const std::string& nazwa)
{
    for (const auto& [forma, kod] : FORMULARZE)
        if (nazwa.find(forma) != std::string::npos) return {forma, kod};
    return {"", ALLTRIM(nazwa).substr(0, 10)};
}

// Works in two modes. Normally each declaration is printed and added as an attachment; with
// ZOKNEDEK set nothing is printed, and the amounts are added as information rows instead.
void rodzajEDeklaracji(Przygotowanie& p)
{
    // Cleared before anything can end the method, so a table that does not open leaves no value
    // from an earlier run.
    p.vatUe = false;
    const bool bezDeklaracji = Przygotowanie::ustawione("ZOKNEDEK");
    // Without ZOKNEDEK both kinds are taken, and ZOKKPIT and ZOKKVAT change nothing. With it, each
    // of the two switches lets its own kind through.
    const bool pit = !bezDeklaracji || Przygotowanie::ustawione("ZOKKPIT");
    const bool vat = !bezDeklaracji || Przygotowanie::ustawione("ZOKKVAT");
    const bool xml = !Przygotowanie::ustawione("ZOKNXML");
    const bool upo = !bezDeklaracji && !Przygotowanie::ustawione("ZOKNUPO");
    const Wartosc zalaczXml(!Przygotowanie::ustawione("ZOKNDXML"));
    // The month is padded to two digits because it is searched for as text in the declaration's
    // name: March 2024 gives "2024-03".
    const std::string okres = std::to_string(p.rok) + "-" + (p.miesiac < 10 ? "0" : "") + std::to_string(p.miesiac);

    KontekstZbioru edeklaracje;
    if (!otworzTabeleOkresu(edeklaracje, "EDEK")) return;
    const int obszar = SELECT();
    const auto f = firma();
    const std::string nipFirmy = f ? ALLTRIM(f->pole("NIP").jakoTekst()) : std::string();

    // Forms and prints can leave another work area current, so each step, also after continue,
    // first selects this one, then takes its pointer afresh and only then moves to the next
    // record.
    for (ObszarRoboczy* o = &biezacyObszar(); !o->eof(); DBSELECTAREA(obszar), o = &biezacyObszar(), o->pomin(1)) {
        if (o->usuniety()) continue;
        const std::string nazwa = o->pole("NAZWA").jakoTekst();
        if (nazwa.find(okres) == std::string::npos) continue;
        const auto [symbol, kod] = klasyfikujEDeklaracje(nazwa);
        // Noted before the filter below, so the flag is set even when VAT declarations are left
        // out.
        if (symbol == "VAT-UE") p.vatUe = true;
        if ((kod == "VAT" && !vat) || (kod == "PIT" && !pit)) continue;
        const std::string podpis = o->pole("XML_SIG").jakoTekst();
        const std::string potwierdzenie = o->pole("GS_UPO").jakoTekst();
        const std::string nazwaDokumentu = ALLTRIM(nazwa);

        // A declaration that cannot be read or shown gets no print and no amount, but its receipt
        // is still handled further down.
        const auto formularz = XmlSerializator::DeserializujMemo(o->pole("XML_EDEK").jakoTekst());
        if (formularz && formularz->MoznaObejrzecFormularz()) {
            // The three variables are public and outlive the form. Clearing them keeps the amount
            // or taxpayer of the previous declaration from being taken for this one's.
            Z::ustaw("FormEdeklaracjaKwota", Wartosc());
            Z::ustaw("FormEdeklaracjaNIP", Wartosc());
            Z::ustaw("FormEdeklaracjaPodatnik", Wartosc());
            // Holds the form hidden from before it opens to the end of this block, also when a
            // step between fails. Its destructor then closes the form and selects the EDEK area
            // again, so the receipt is printed with the form already closed.
            struct Ukryty {
                int obszar;
                Ukryty(int o) : obszar(o) { OknoFormularza::lHidden = true; }
                ~Ukryty()
                {
                    ZAMKNIJFORMULARZJAKJEST();
                    OknoFormularza::lHidden = false;
                    DBSELECTAREA(obszar);
                }
            } ukryty(obszar);
            PlanEDeklaracji::ObejrzyjFormularzKonkretny(formularz);
            if (!bezDeklaracji) {
                przedWydrukiem();
                DRUKUJFORMULARZ(false);
            }
            DBSELECTAREA(obszar);
            // An amount that is no number counts as no amount.
            const Wartosc zapisana = Z::pobierz("FormEdeklaracjaKwota");
            const Wartosc kwota = zapisana.jestLiczba() ? zapisana : Wartosc();
            const Wartosc podatnik = Z::pobierz("FormEdeklaracjaPodatnik");
            // The pointer leads into the object held by podatnik, which must live as long as id is
            // used. It is null when the value is no object or one of another type; the taxpayer's
            // lines are then left out and the rows get an empty NIP.
            const auto* id = podatnik.jestObiektem()
                                 ? dynamic_cast<const EDeklaracjaIdentyfikator*>(podatnik.obiekt().get())
                                 : nullptr;
            Data termin;
            std::string rachunek, tekst;
            // Just these two forms get a due date, an account and a payment text. The others carry
            // their amount alone.
            const char* forma = nazwa.find("VAT-8") != std::string::npos    ? "VAT-8"
                                : nazwa.find("VAT-9M") != std::string::npos ? "VAT-9M"
                                                                            : nullptr;
            if (forma) {
                termin = podstawy::FunkcjeKsiegowe::terminPodatku(forma, p.rok, p.miesiac);
                TekstNaleznosci t(TXTTRANSLATE("Podatek") + " " + forma);
                const std::string nip = id ? ALLTRIM(id->cNIP) : std::string();
                if (id) {
                    const bool osoba = dynamic_cast<const EDeklaracjaIdentyfikatorOsobyFizycznej*>(id) != nullptr;
                    t.linia("Podatnik", osoba ? ALLTRIM(id->cImiePierwsze) + " " + ALLTRIM(id->cNazwisko)
                                              : ALLTRIM(id->cPelnaNazwa));
                    t.linia("NIP", nip);
                }
                // An account is looked for when there is something to pay and the NIP is known.
                // The company's own NIP takes the company's account; a different one gets an
                // account generated from that NIP.
                if (kwotaDoZaplaty(kwota) && !nip.empty())
                    rachunek = tenSamNip(nip, nipFirmy) ? mikrorachunekFirmy() : podstawy::MikroRachunek::generuj(nip);
                t.kwota(kwota, termin, "na mikrorachunek", rachunek);
                tekst = t.tekst();
            } else {
                termin = Data();
            }
            // The due date goes with the text only: forms without one carry none.
            const Wartosc w_termin = forma && kwotaDoZaplaty(kwota) && !termin.pusta() ? Wartosc(termin) : Wartosc();
            // No account is passed on as an empty value, not as an empty text.
            const Wartosc w_nr = rachunek.empty() ? Wartosc() : Wartosc(rachunek);
            const Wartosc w_tekst = Wartosc(tekst);
            if (!bezDeklaracji) {
                p.przegladarka.dodajZalacznik(Wartosc(!Przygotowanie::ustawione("ZOKNDEDEK")), kod, symbol, kwota,
                                              w_termin, w_nr, w_tekst, id ? ALLTRIM(id->cNIP) : std::string());
                // The signed XML lies beside its print; no print, no XML.
                const std::string pdf = ostatniPlik();
                if (xml && !podpis.empty()) {
                    // Strict decoding refuses a damaged signature as a whole. It then ends as an
                    // error row, where lenient decoding would skip the bad characters and save a
                    // broken XML.
                    const auto dekod = QByteArray::fromBase64Encoding(QByteArray::fromStdString(podpis),
                                                                      QByteArray::AbortOnBase64DecodingErrors);
                    if (!dekod) {
                        p.przegladarka.dodajBlad(
                            Wartosc("Nie udało się zapisać podpisanej deklaracji " + nazwaDokumentu));
                    } else if (const std::string plik = zapiszXmlObokWydruku(
                                   p.przegladarka, pdf,
                                   std::string_view((*dekod).constData(), static_cast<std::size_t>((*dekod).size())));
                               !plik.empty()) {
                        p.przegladarka.dodajPlik(zalaczXml, kod, symbol, Wartosc(plik));
                    }
                }
            } else {
                p.przegladarka.dodajInfo("Do zapłaty z " + kod, kod, symbol, kwota, w_termin, w_nr, w_tekst,
                                         id ? ALLTRIM(id->cNIP) : std::string());
            }
        }

        if (!upo) continue;
        // A missing receipt is reported as an error row, and the loop goes on to the next
        // declaration.
        if (ALLTRIM(potwierdzenie).empty()) {
            p.przegladarka.dodajBlad(Wartosc("Brak potwierdzenia odbioru (UPO) deklaracji " + nazwaDokumentu));
            continue;
        }
        przedWydrukiem();
        DRUKUJUPO(potwierdzenie, nazwaDokumentu);
        DBSELECTAREA(obszar);
        const std::string pdf = ostatniPlik();
        // An empty path after printing means that there is no PDF. The message of the print layer
        // is preferred; when it has none, the receipt itself is named as damaged.
        if (pdf.empty()) {
            // A receipt printed but not written (a full disk) is said as the print layer said it.
            const std::string blad = bladWydruku();
            p.przegladarka.dodajBlad(
                Wartosc(blad.empty() ? "Uszkodzone potwierdzenie odbioru (UPO) deklaracji " + nazwaDokumentu : blad));
            // Its XML is not written without it, and is named.
            if (xml) zapiszXmlObokWydruku(p.przegladarka, pdf, potwierdzenie);
            continue;
        }
        // The receipt's row starts ticked when neither switch is set: ZOKNDEDEK unticks the
        // declarations and their receipts, ZOKNDUPO the receipts alone.
        p.przegladarka.dodajZalacznik(
            Wartosc(!Przygotowanie::ustawione("ZOKNDEDEK") && !Przygotowanie::ustawione("ZOKNDUPO")), kod, "UPO");
        // The receipt is saved as the text it was stored in, without the Base64 step that the
        // signed declaration needs.
        if (xml)
            if (const std::string plik = zapiszXmlObokWydruku(p.przegladarka, pdf, potwierdzenie); !plik.empty())
                p.przegladarka.dodajPlik(zalaczXml, kod, "UPO", Wartosc(plik));
    }
}

} // namespace jx::zamkniecie
