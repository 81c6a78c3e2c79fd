/*
 * Turns the stored XML of an audit file into an object holding the taxpayer, row counts and
 * refused amounts, and prints its summary. Loading does all the reading of the XML; printing adds
 * the period, amounts and purpose from the current row of a work area. Newer and older layouts
 * share one path, parted by the prefix of the system code. Amounts go through one helper, so a
 * damaged one counts as none.
 */
#include "Jpk.h"

#include "Drukarka.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "Tekst.h"
#include "WydrukPdf.h"
#include "XmlDocument.h"
#include "Zbiory.h"

#include <QString>

#include <cmath>

namespace jx {

namespace {

std::string h(const std::string& s)
{
    return QString::fromStdString(s).toHtmlEscaped().toStdString();
}

std::string dwieCyfry(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string miesiacRok(const Data& d)
{
    return dwieCyfry(d.miesiac()) + "." + std::to_string(d.rok());
}

std::string dzien(const Data& d)
{
    return tekstDatyWydruku(d);
}

// An amount of the file through the one reading of stored values: what is no decimal amount
// (an exponent, a hexadecimal, nan, a number beyond any amount) is none, and told by its place
// when the caller keeps the refusals.
std::optional<double> kwotaPliku(const std::string& wartosc, const MiejsceWartosci& miejsce,
                                 std::vector<std::string>* odrzucone)
{
    const WartoscZapisana w = czytajZapisana(wartosc, 16, 2, miejsce);
    if (!w.odmowa.empty() && odrzucone) odrzucone->push_back(w.odmowa);
    return w.liczba;
}

} // namespace

std::shared_ptr<PlikJpk> PlikJpk::wczytaj(const std::string& xml)
{
    XmlDocument d;
    if (ALLTRIM(xml).empty() || !d.load("", xml)) return nullptr;
    d.ignoreNameSpace(true);
    const auto korzen = d.getRootElement();
    if (!korzen || korzen->getName().empty()) return nullptr;
    const std::string nazwa = korzen->getName();
    // The root's name may carry a prefix, which is cut here: in "tns:JPK" the colon is at 3, so
    // the text from 4 on is compared.
    if (nazwa.substr(nazwa.find(':') == std::string::npos ? 0 : nazwa.find(':') + 1) != "JPK") return nullptr;
    auto p = std::make_shared<PlikJpk>();
    const auto kod = d.selectSingleNode("Naglowek/KodFormularza");
    p->kodSystemowy = kod ? ALLTRIM(kod->getAtribute("kodSystemowy")) : std::string();
    // A search held at position 0 tests the prefix: "JPK_V7M (2)" matches, "JPK_VAT (3)" does not.
    // The flag must be set before the declaration steps below.
    p->deklaracyjny_ = p->kodSystemowy.rfind("JPK_V7", 0) == 0;
    if (p->deklaracyjny_) p->posiadaCzescDeklaracyjna = d.selectSingleNode("Deklaracja") != nullptr;
    if (const auto osoba = d.selectSingleNode("Podmiot1/OsobaNiefizyczna")) {
        p->nip = osoba->selectValue("NIP");
        p->nazwaPelna = osoba->selectValue("PelnaNazwa");
    } else if (const auto fizyczna = d.selectSingleNode("Podmiot1/OsobaFizyczna")) {
        p->nip = fizyczna->selectValue("NIP");
        p->nazwaPelna =
            ALLTRIM(fizyczna->selectValue("ImiePierwsze")) + " " + ALLTRIM(fizyczna->selectValue("Nazwisko"));
    } else {
        p->nip = d.selectValue("Podmiot1/NIP");
        p->nazwaPelna = d.selectValue("Podmiot1/PelnaNazwa");
    }
    // Intra-community supplies (K_21), services (K_11) and acquisitions (K_23) need VAT-UE.
    const auto sprzedaz = d.select("Ewidencja/SprzedazWiersz");
    const auto sprzedazStara = d.select("SprzedazWiersz");
    const std::string plik = "pliku " + (p->kodSystemowy.empty() ? std::string("JPK") : p->kodSystemowy);
    for (const auto* lista : {&sprzedaz, &sprzedazStara})
        for (const auto& w : *lista) {
            // The count runs on across both lists and serves as the row number in refusals, so it
            // goes up before the amounts are read.
            ++p->wierszeSprzedazy_;
            for (const char* k : {"K_11", "K_21", "K_23"}) {
                const MiejsceWartosci miejsce{plik, k, "sprzedaży " + std::to_string(p->wierszeSprzedazy_)};
                // A negative amount counts too. The loop does not stop at the first hit, as later
                // rows must still be counted and their refusals collected.
                if (kwotaPliku(w->selectValue(k), miejsce, &p->odrzucone).value_or(0) != 0) p->wymagaVATUE = true;
            }
        }
    // The returned amount is dropped: the call is made for the refusal that a damaged P_60 adds to
    // the list.
    if (p->deklaracyjny_) kwotaNaPoczetPrzyszlychZobowiazanPodatkowych(d, &p->odrzucone);
    p->wierszeZakupu_ = static_cast<int>(d.select("Ewidencja/ZakupWiersz").size() + d.select("ZakupWiersz").size());
    return p;
}

double PlikJpk::kwotaNaPoczetPrzyszlychZobowiazanPodatkowych(const XmlDocument& dokument,
                                                             std::vector<std::string>* odrzucone)
{
    const std::string pozycje = "Deklaracja/PozycjeSzczegolowe/";
    if (ALLTRIM(dokument.selectValue(pozycje + "P_59")) != "1") return 0;
    return kwotaPliku(dokument.selectValue(pozycje + "P_60"), {"pliku JPK", "P_60", "deklaracji"}, odrzucone)
        .value_or(0);
}

std::string PlikJpk::formatujZakres(const Data& od, const Data& do_, bool krotko)
{
    std::string t;
    // 1 to 31 March 2025 gives "03.2025", 1 January to 31 March "01.2025 - 03.2025"; a period from
    // 2 March fails the first-day test and is written as dates. An empty date leaves its side of
    // the dash blank.
    if (!od.pusta() && !do_.pusta() && od == PIERWSZYDZIENMIESIACA(od) && do_ == OSTATNIDZIENMIESIACA(do_))
        t = od.rok() == do_.rok() && od.miesiac() == do_.miesiac() ? miesiacRok(od)
                                                                   : miesiacRok(od) + " - " + miesiacRok(do_);
    else
        t = (od.pusta() ? std::string() : dzien(od)) + " - " + (do_.pusta() ? std::string() : dzien(do_));
    return krotko ? t : "za okres " + t;
}

std::string PlikJpk::drukuj(int obszar) const
{
    if (!deklaracyjny_) return {};
    // The caller's work area is remembered and selected again once the row's values have been read
    // out.
    const int poprzedni = SELECT();
    DBSELECTAREA(obszar);
    ObszarRoboczy& o = biezacyObszar();
    const Data od = o.pole("DATA_OD").jakoData(), do_ = o.pole("DATA_DO").jakoData();
    const double kwota = o.pole("KWOTA").jakoLiczba();
    const double przeniesiona = o.maPole("KWOTA_PRZ") ? o.pole("KWOTA_PRZ").jakoLiczba() : 0;
    const bool korekta = CelZlozeniaKorekta(o.pole("CEL"), kodSystemowy);
    DBSELECTAREA(poprzedni);
    std::string s = "<html><body style=\"font-family:sans-serif; font-size:9pt\"><h3>Podsumowanie pliku " +
                    h(kodSystemowy) + "</h3><p>Okres: " + h(formatujZakres(od, do_, true)) +
                    (korekta ? " (korekta)" : "") + "</p><p>Podatnik: " + h(ALLTRIM(nazwaPelna)) +
                    "<br>NIP: " + h(ALLTRIM(nip)) + "</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">";
    const auto wiersz = [&](const std::string& a, const std::string& b) {
        s += "<tr><td>" + h(a) + "</td><td>" + h(b) + "</td></tr>";
    };
    wiersz("Wiersze sprzedaży", std::to_string(wierszeSprzedazy_));
    wiersz("Wiersze zakupu", std::to_string(wierszeZakupu_));
    if (posiadaCzescDeklaracyjna.value_or(false)) {
        // The sign picks the label and is then dropped: -150 prints as a surplus of 150, while 0
        // prints as tax to pay.
        wiersz(kwota >= 0 ? "Podatek do zapłaty" : "Nadwyżka podatku naliczonego", KWOTA(std::fabs(kwota)));
        if (przeniesiona != 0) wiersz("Do przeniesienia na następny okres rozliczeniowy", KWOTA(przeniesiona));
    }
    s += "</table></body></html>";
    // The code is cut at its first space, so "JPK_V7M (2)" for March 2025 gives the title "JPK_V7M
    // 03.2025".
    const std::string tytul = kodSystemowy.substr(0, kodSystemowy.find(' ')) + " " + formatujZakres(od, do_, true) +
                              (korekta ? " korekta" : "");
    return drukujDokumentPdf(tytul, s);
}

bool CelZlozeniaKorekta(const Wartosc& cel, const std::string& kodSystemowy)
{
    // A purpose stored as text that is no decimal amount becomes 0, which is no correction under
    // either layout.
    const double c = cel.jestLiczba() ? cel.liczba() : kwotaPliku(cel.jakoTekst(), {}, nullptr).value_or(0);
    return ALLTRIM(kodSystemowy).rfind("JPK_V7", 0) == 0 ? c == 2 : c > 0;
}

} // namespace jx
