/*
 * Decides how a received or entered e-invoice is treated, from company settings, data rows and the
 * invoice's XML. Settings are read through one helper at the moment of the call, so a changed
 * setting counts from the next call. XML travels as a WezelXml, which wraps a document, an element
 * or a foreign runtime object and gives the same two reading methods for each. The payment-form
 * readers first narrow it to the invoice element, then turn its code into a name. Lookups go
 * through the current XQL work area, so a query that was opened is closed before the next one
 * starts. The registration at the end wraps the same static methods for calls by name and turns
 * values to and from runtime objects.
 */
#include "ksef/FunkcjeKSeF.h"

#include "warehouse/WspolneMagazynu.h"
#include "NumerNip.h"

#include "Katalog.h"
#include "ObszarRoboczy.h"
#include "PoleEdycyjne.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <cctype>

namespace jx::podstawy {

namespace {

Wartosc ustawienieKSeF(std::string_view nazwa)
{
    using magazyn::czlonFirmy;
    return czlonFirmy(nazwa, "oUstawieniaFirmy");
}

// The kinds whose descriptions the entry form can recognise again. A code given a text in
// opisWedlugTypu has to stand here too, or its description stays in the form when the kind is
// cleared.
constexpr const char* kody[] = {"OFF", "BFK", "DI"};

// The choice value of the schema ("1" when the element is present).
bool wybor(const std::string& tekst)
{
    const std::string t = ALLTRIM(tekst);
    return t == "1" || t == "true";
}

// The whole number at the start of the text (after blanks), 0 when there is none.
int liczbaNaPoczatku(const std::string& tekst)
{
    std::size_t i = 0;
    while (i < tekst.size() && tekst[i] == ' ')
        ++i;
    // The bound stops the reading before int can overflow: the last digit is taken at 99999 at
    // most, so the result is no more than 999999. Text after the digits is ignored, so "6 przelew"
    // gives 6.
    int n = 0;
    for (; i < tekst.size() && std::isdigit(static_cast<unsigned char>(tekst[i])) && n < 100000; ++i)
        n = n * 10 + (tekst[i] - '0');
    return n;
}

// Steps 1 to 3 of both payment-form readings: the code read, its name, or the description of
// another payment.
std::string formaZKodu(const WezelXml& fa, bool rr)
{
    const std::string kod = fa.selectValue("/Platnosc/FormaPlatnosci");
    // A blank code ends the reading here, before PlatnoscInna is looked at, so another payment
    // without any code gives an empty name.
    if (ALLTRIM(kod).empty()) return {};
    static const char* nazwy[] = {"gotówka", "karta", "bon", "czek", "kredyt", "przelew", "mobilna"};
    const int n = liczbaNaPoczatku(kod);
    // Code 1 means a transfer on an RR invoice but cash on an ordinary one. Other RR codes fall
    // through, so 6 comes back as "6" unless another payment is described.
    if (rr) {
        if (n == 1) return "przelew";
    } else if (n >= 1 && n <= 7) {
        return nazwy[n - 1];
    }
    // Reached for codes without a name: 9 with PlatnoscInna "1" and the description "barter" gives
    // "barter", and 9 alone gives "9".
    if (wybor(fa.selectValue("/Platnosc/PlatnoscInna"))) return fa.selectValue("/Platnosc/OpisPlatnosci");
    return kod;
}

// Looks up one TOWAR row by one column. The column name becomes part of the query text, so it has
// to be a fixed name from the code, while the value travels as parameter {1}. A failed query and a
// query without rows both give nothing, and of several matching rows the first is taken.
std::optional<std::pair<std::string, std::string>> towar(const char* pole, const std::string& wartosc)
{
    if (!XQL(std::string("FROM TOWAR WHERE ") + pole + "={1}", XDLFILL(wartosc, "TOWAR", pole))) return std::nullopt;
    std::optional<std::pair<std::string, std::string>> wynik;
    if (XQLNEXT())
        wynik = std::pair{biezacyObszar().pole("MAGAZYN").jakoTekst(), biezacyObszar().pole("INDEX").jakoTekst()};
    // The fields are copied out before this, since they are read from the current work area of the
    // open query.
    XQLCLOSE();
    return wynik;
}

} // namespace

namespace {

// Our XML document or element as an object of the runtime.
class ObiektXml : public Obiekt {
public:
    explicit ObiektXml(WezelXml wezel) : wezel_(std::move(wezel)) {}
    std::string nazwaKlasy() const override { return "XmlObject"; }
    Wartosc wyslij(std::string_view metoda, Argumenty a) override
    {
        // The message name is compared in upper case, so callers may write selectSingleNode in any
        // case. A path that finds no element answers nil.
        const std::string m = UPPER(std::string(metoda));
        if (m == "SELECTSINGLENODE") {
            const auto w = wezel_.wezel(argument(a, 0).jakoTekst());
            return w ? w->jakoWartosc() : Wartosc();
        }
        if (m == "SELECTVALUE") return Wartosc(wezel_.selectValue(argument(a, 0).jakoTekst()));
        return Obiekt::wyslij(metoda, a);
    }
    const WezelXml& wezel() const { return wezel_; }

private:
    WezelXml wezel_;
};

} // namespace

WezelXml WezelXml::zWartosci(const Wartosc& w)
{
    if (!w.jestObiektem() || !w.obiekt()) return {};
    // Our own wrapper is opened again, so reading goes straight to the XML classes and not through
    // messages. A foreign object stays wrapped and is asked by name.
    if (const auto* nasz = dynamic_cast<const ObiektXml*>(w.obiekt().get())) return nasz->wezel();
    return WezelXml(w.obiekt());
}

std::optional<WezelXml> WezelXml::wezel(const std::string& sciezka) const
{
    XmlObjectPtr e;
    if (element_)
        e = element_->selectSingleNode(sciezka);
    else if (dokument_)
        e = dokument_->selectSingleNode(sciezka);
    else if (obiekt_) {
        const Wartosc arg(sciezka);
        const Wartosc w = obiekt_->wyslij("selectSingleNode", Argumenty(&arg, 1));
        // The foreign answer goes through zWartosci again, so it may be one of our objects or
        // another foreign one. An answer that is no object counts as no element.
        if (w.jestObiektem() && w.obiekt()) return zWartosci(w);
    }
    if (!e) return std::nullopt;
    return WezelXml(std::move(e));
}

std::string WezelXml::selectValue(const std::string& sciezka) const
{
    if (element_) return element_->selectValue(sciezka);
    if (dokument_) return dokument_->selectValue(sciezka);
    if (obiekt_) {
        const Wartosc arg(sciezka);
        const Wartosc w = obiekt_->wyslij("selectValue", Argumenty(&arg, 1));
        return w.jestTekstem() ? w.tekst() : std::string();
    }
    return {};
}

// A foreign object is given back as itself, which keeps its identity for the caller, and an empty
// node becomes nil. A node made from a document reference holds a plain pointer, so that document
// must outlive the value; one made from a shared pointer keeps its document alive.
Wartosc WezelXml::jakoWartosc() const
{
    if (obiekt_) return Wartosc(obiekt_);
    if (pusty()) return {};
    return Wartosc(ObiektPtr(std::make_shared<ObiektXml>(*this)));
}

Wartosc obiektXml(std::shared_ptr<const XmlDocument> dokument)
{
    return WezelXml(std::move(dokument)).jakoWartosc();
}

Wartosc obiektXml(XmlObjectPtr element)
{
    return WezelXml(std::move(element)).jakoWartosc();
}

bool FunkcjeKSeF::wlaczony()
{
    return !ustawienieKSeF("KSEF").pusta();
}

bool FunkcjeKSeF::obowiazuje(const Data& data)
{
    const Wartosc od = ustawienieKSeF("KSEF_DATA");
    // The day itself counts: with 2026-02-01 set, that day is covered and 2026-01-31 is not. A
    // setting held as text is no date and gives false. The KSEF switch is not consulted here.
    return od.jestData() && !od.data().pusta() && od.data() <= data;
}

// The comparison is exact, so "off" gives "". zmianaTypu uses the empty answer as its test for an
// unknown kind and compares form texts with these descriptions, so a changed wording also changes
// what it recognises.
std::string FunkcjeKSeF::opisWedlugTypu(const std::string& kod)
{
    if (kod == "OFF") return "Faktura, o której mowa w art. 106nf ust 1. ustawy";
    if (kod == "BFK") return "Faktura elektroniczna lub w postaci papierowej";
    if (kod == "DI") return "Dowód inny niż faktura";
    return "";
}

std::string FunkcjeKSeF::ustalKSefTyp(bool dowodInny)
{
    return dowodInny ? "DI" : "BFK";
}

// Tries EAN, then index, then name, and stops at the first row found. A filled PZNWEAN, PZNWIND or
// PZNWNAZ switches that lookup off, and a blank argument skips it.
std::optional<std::pair<std::string, std::string>>
FunkcjeKSeF::znajdzTowar(const std::string& ean, const std::string& indeks, const std::string& nazwa)
{
    if (ustawienieKSeF("PZNWEAN").pusta() && !ALLTRIM(ean).empty())
        if (auto t = towar("EAN13", ean)) return t;
    if (ustawienieKSeF("PZNWIND").pusta() && !ALLTRIM(indeks).empty()) {
        if (auto t = towar("INDEX", indeks)) return t;
        const std::string przyciety = ALLTRIM(indeks);
        // The trimmed text decides whether there is an inner blank: "AB 12" is tried as "AB12".
        // The two repairs do not combine, so "AB 12--" is tried as "AB12--" and then as "AB 12".
        if (przyciety.find(' ') != std::string::npos) {
            std::string bezSpacji;
            for (char c : indeks)
                if (c != ' ') bezSpacji += c;
            if (auto t = towar("INDEX", bezSpacji)) return t;
        }
        if (!przyciety.empty() && przyciety.back() == '-') {
            std::string bezKresek = przyciety;
            while (!bezKresek.empty() && bezKresek.back() == '-')
                bezKresek.pop_back();
            if (auto t = towar("INDEX", bezKresek)) return t;
        }
    }
    if (ustawienieKSeF("PZNWNAZ").pusta() && !ALLTRIM(nazwa).empty())
        if (auto t = towar("NAZWA", nazwa)) return t;
    return std::nullopt;
}

bool FunkcjeKSeF::moznaWystawicPZ(const std::string& nip)
{
    using magazyn::czlonFirmy;
    if (czlonFirmy("gospodarkaMagazynowa").pusta()) return false;
    // Normalised before the ten digits are taken: "PL123-456-78-90" is 1234567890.
    const std::string numer = nipNormalny(nip).substr(0, 10);
    if (numer.empty()) return false;
    // Not a proof of whose data these are, only the company's own number kept out, written in any
    // form, valid or not.
    return nipNormalny(czlonFirmy("nip").jakoTekst()).substr(0, 10) != numer;
}

namespace {

// A field handed over by name, spoken to through the field protocol.
struct PoleObiektu {
    ObiektPtr o;
    Wartosc pobierzDana() const { return o->wyslij("pobierzDana", {}); }
    void ustawDana(const Wartosc& w) { o->wyslij("ustawDana", Argumenty(&w, 1)); }
    void enable() { o->wyslij("enable", {}); }
    void disable() { o->wyslij("disable", {}); }
};

// Works on both real fields and PoleObiektu, which offer the same four methods. A known kind
// writes its description and locks the field. An unknown kind clears it and leaves it editable
// only for rodzaj "K" with the option set.
template <class Pole> void zmianaTypu(Pole* poleTypu, Pole* poleOpisu, const std::string& rodzaj)
{
    using magazyn::czlonFirmy;
    const bool innyEdytowalny =
        rodzaj == "K" && !czlonFirmy("KsiegowoscWprowadzanieDokumentowZmieniajKSeF", "Opcje").pusta();
    if (!poleTypu || !poleOpisu) return;
    const std::string kod = poleTypu->pobierzDana().jakoTekst();
    // Stays unset when the kind is blank and the description is the user's own text; then neither
    // the text nor the editable state is touched.
    std::optional<bool> edytowalny;
    if (ALLTRIM(kod).empty()) {
        const std::string opis = ALLTRIM(poleOpisu->pobierzDana().jakoTekst());
        for (const char* k : kody)
            if (opis == FunkcjeKSeF::opisWedlugTypu(k)) {
                poleOpisu->ustawDana(Wartosc(std::string()));
                edytowalny = true;
                break;
            }
    } else if (!FunkcjeKSeF::opisWedlugTypu(kod).empty()) {
        poleOpisu->ustawDana(Wartosc(FunkcjeKSeF::opisWedlugTypu(kod)));
        edytowalny = false;
    } else {
        poleOpisu->ustawDana(Wartosc(std::string()));
        edytowalny = innyEdytowalny;
    }
    if (edytowalny) *edytowalny ? poleOpisu->enable() : poleOpisu->disable();
}

} // namespace

void FunkcjeKSeF::zmianaTypuDokumentuKseFWPolach(PoleEdycyjne* poleTypu, PoleEdycyjne* poleOpisu,
                                                 const std::string& rodzaj)
{
    zmianaTypu(poleTypu, poleOpisu, rodzaj);
}

void FunkcjeKSeF::zmianaTypuDokumentuKseFWPolach(const ObiektPtr& poleTypu, const ObiektPtr& poleOpisu,
                                                 const std::string& rodzaj)
{
    if (!poleTypu || !poleOpisu) {
        zmianaTypu<PoleObiektu>(nullptr, nullptr, rodzaj);
        return;
    }
    PoleObiektu typ{poleTypu}, opis{poleOpisu};
    zmianaTypu(&typ, &opis, rodzaj);
}

// Accepts the whole document or the invoice element itself: when the path is not found, the input
// comes back, so calling it twice does no harm.
WezelXml FunkcjeKSeF::elementFA(const WezelXml& xml)
{
    return xml.wezel("/Faktura/Fa").value_or(xml);
}

WezelXml FunkcjeKSeF::elementFakturaRR(const WezelXml& xml)
{
    return xml.wezel("/Faktura/FakturaRR").value_or(xml);
}

std::string FunkcjeKSeF::ustalFormePlatnosci(const WezelXml& xml)
{
    const WezelXml fa = elementFA(xml);
    std::string nazwa = formaZKodu(fa, false);
    if (nazwa.empty()) return nazwa;
    const std::string ilosc = fa.selectValue("/Platnosc/TerminPlatnosci/TerminOpis/Ilosc");
    const std::string jednostka = fa.selectValue("/Platnosc/TerminPlatnosci/TerminOpis/Jednostka");
    if (ALLTRIM(ilosc).empty() || ALLTRIM(jednostka).empty()) return nazwa;
    // For "przelew", "14" and "dni" the names tried are "przelew (14 dni)", "przelew 14 dni" and
    // "przelew 14". The first one present in FZAPLATY replaces the plain name; with none present
    // the plain name stays. The list is built before the loop, so changing nazwa inside does not
    // alter it.
    for (const std::string& proba :
         {nazwa + " (" + ilosc + " " + jednostka + ")", nazwa + " " + ilosc + " " + jednostka, nazwa + " " + ilosc}) {
        if (!XQL("FROM FZAPLATY WHERE NAZWA={1}", XDLFILL(proba, "FZAPLATY", "NAZWA"))) continue;
        bool znaleziona = false;
        if (XQLNEXT()) {
            nazwa = biezacyObszar().pole("NAZWA").jakoTekst();
            znaleziona = true;
        }
        XQLCLOSE();
        if (znaleziona) break;
    }
    return nazwa;
}

// Expects the FakturaRR element, found beforehand with elementFakturaRR. A whole RR document has
// no Fa, so the payment path would be asked of the document itself and find nothing. Payment terms
// are not looked up here.
std::string FunkcjeKSeF::ustalFormePlatnosciFakturyRR(const WezelXml& xml)
{
    return formaZKodu(elementFA(xml), true);
}

void FunkcjeKSeF::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    const char* k = "FunkcjeKSeF";
    r.zarejestruj(k);
    const auto metoda = [&](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(k, nazwa, std::move(m)); };
    metoda("INITCLASS", [k](Argumenty) { return RejestrKlas::instancja().klasa(k); });
    metoda("INIT", [k](Argumenty) { return RejestrKlas::instancja().klasa(k); });
    metoda("wlaczony", [](Argumenty) { return Wartosc(wlaczony()); });
    metoda("obowiazuje", [](Argumenty a) {
        const Wartosc& d = argument(a, 0);
        // Without a date argument the question is about today.
        return Wartosc(obowiazuje(d.jestData() ? d.data() : Data::dzis()));
    });
    metoda("opisWedlugTypu", [](Argumenty a) { return Wartosc(opisWedlugTypu(argument(a, 0).jakoTekst())); });
    metoda("ustalKSefTyp", [](Argumenty a) { return Wartosc(ustalKSefTyp(argument(a, 0).jakoLogiczna())); });
    metoda("znajdzTowar", [](Argumenty a) {
        const auto t = znajdzTowar(argument(a, 0).jakoTekst(), argument(a, 1).jakoTekst(), argument(a, 2).jakoTekst());
        return t ? Wartosc(Tablica{Wartosc(t->first), Wartosc(t->second)}) : Wartosc();
    });
    metoda("moznaWystawicPZ", [](Argumenty a) { return Wartosc(moznaWystawicPZ(argument(a, 0).jakoTekst())); });
    // Anything that is not an object becomes a null pointer, which zmianaTypuDokumentuKseFWPolach
    // takes as a missing field and leaves both fields alone.
    const auto obiekt = [](const Wartosc& w) { return w.jestObiektem() ? w.obiekt() : ObiektPtr(); };
    metoda("zmianaTypuDokumentuKseFWPolach", [obiekt](Argumenty a) {
        const Wartosc& rodzaj = argument(a, 2);
        zmianaTypuDokumentuKseFWPolach(obiekt(argument(a, 0)), obiekt(argument(a, 1)),
                                       rodzaj.jestTekstem() ? rodzaj.tekst() : std::string(" "));
        return Wartosc();
    });
    metoda("ustalFormePlatnosci",
           [](Argumenty a) { return Wartosc(ustalFormePlatnosci(WezelXml::zWartosci(argument(a, 0)))); });
    metoda("ustalFormePlatnosciFakturyRR",
           [](Argumenty a) { return Wartosc(ustalFormePlatnosciFakturyRR(WezelXml::zWartosci(argument(a, 0)))); });
    // The element found, else the argument itself.
    metoda("elementFA", [](Argumenty a) {
        // Asks for the path directly and not through the static elementFA, so that a miss can
        // return the caller's own value, even one that is not XML.
        const auto e = WezelXml::zWartosci(argument(a, 0)).wezel("/Faktura/Fa");
        return e ? e->jakoWartosc() : argument(a, 0);
    });
    metoda("elementFakturaRR", [](Argumenty a) {
        const auto e = WezelXml::zWartosci(argument(a, 0)).wezel("/Faktura/FakturaRR");
        return e ? e->jakoWartosc() : argument(a, 0);
    });
}

} // namespace jx::podstawy
