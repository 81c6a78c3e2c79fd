#include "vat/KursyNBP.h"

#include "vat/Waluta.h"

#include "Diagnostyka.h"
#include "KlientHttp.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <ctime>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace jx::podstawy {

namespace {

constexpr std::string_view kTabelaA = "THB|USD|AUD|HKD|CAD|NZD|SGD|EUR|HUF|CHF|GBP|UAH|JPY|CZK|DKK|ISK|NOK|SEK|HRK|"
                                      "RON|BGN|TRY|ILS|CLP|PHP|MXN|ZAR|BRL|MYR|IDR|INR|KRW|CNY|XDR|";
constexpr std::string_view kTabelaB =
    "AED|AFN|ALL|AMD|ANG|AOA|ARS|AWG|AZN|BAM|BBD|BDT|BHD|BIF|BND|BOB|BSD|BWP|BYN|BZD|CDF|COP|CRC|CUP|CVE|DJF|DOP|"
    "DZD|EGP|ERN|ETB|FJD|GEL|GHS|GIP|GMD|GNF|GTQ|GYD|HNL|HTG|IQD|IRR|JMD|JOD|KES|KGS|KHR|KMF|KWD|KZT|LAK|LBP|LKR|"
    "LRD|LSL|LYD|MAD|MDL|MGA|MKD|MMK|MNT|MOP|MRU|MUR|MVR|MWK|MZN|NAD|NGN|NIO|NPR|OMR|PAB|PEN|PGK|PKR|PYG|QAR|RSD|"
    "RUB|RWF|SAR|SBD|SCR|SDG|SLL|SOS|SRD|SSP|STN|SVC|SYP|SZL|TJS|TMT|TND|TOP|TTD|TWD|TZS|UGX|UYU|UZS|VES|VND|VUV|"
    "WST|XAF|XCD|XOF|XPF|YER|ZMW";

const std::string kNieczytelna = "Odpowiedź serwisu kursów NBP jest nieczytelna";

std::string bezUkosnika(std::string a)
{
    while (!a.empty() && a.back() == '/')
        a.pop_back();
    return a;
}

std::string male(std::string t)
{
    for (char& c : t)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
}

std::string dwieCyfry(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string godzinaTeraz()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return dwieCyfry(tm.tm_hour);
}

// GET with the sources' time limit; a failure or an answer other than 200 is the reason.
// With brakDanych, a 404 that says "Brak danych" (the API's answer for a day without a
// table) is the empty text: no rate that day.
TekstPobrany pobierzAdres(const std::string& adres, bool brakDanych = false)
{
    const OdpowiedzHttp o = pobierzHttp(adres, czasPobieraniaKursow());
    if (!o.odebrana()) {
        if (Diagnostyka::wlaczona()) Diagnostyka::trace("Nie można pobrać " + adres);
        return TekstPobrany::blad("Serwis kursów walut nie odpowiada: " + o.blad + ".");
    }
    if (brakDanych && o.kod == 404 && o.tresc.find("Brak danych") != std::string::npos)
        return TekstPobrany::zTekstem("");
    if (o.kod != 200)
        return TekstPobrany::blad("Serwis kursów walut odpowiedział kodem " + std::to_string(o.kod) + ".");
    if (o.tresc.empty()) return TekstPobrany::blad("Serwis kursów walut przysłał pustą odpowiedź.");
    if (Diagnostyka::wlaczona()) Diagnostyka::trace(o.tresc);
    return TekstPobrany::zTekstem(o.tresc);
}

OdpowiedzZrodla nieczytelna(const std::string& szczegol)
{
    return OdpowiedzZrodla::blad(kNieczytelna + " (" + szczegol + ").");
}

// A rate text ("0.011234", "1,1234", "2.5e-05") as the rate per `mnoznik` units when the
// text gives it per `dzielnik` units, exactly, kept to six places; a refusal with its reason
// for anything but a positive decimal that stays positive at those places.
struct Kurs {
    Dziesietna kurs;
    std::optional<OdpowiedzZrodla> odmowa;
};

Kurs kurs(std::string tekst, Dziesietna mnoznik, int dzielnik = 1)
{
    const std::string podany = tekst;
    const Kurs nieczytelny{{}, nieczytelna("kurs " + podany)};
    tekst = ALLTRIM(tekst);
    for (char& c : tekst)
        if (c == ',') c = '.';
    const bool ujemny = !tekst.empty() && tekst[0] == '-';
    if (ujemny) tekst.erase(0, 1);
    int wykladnik = 0;
    if (const auto e = tekst.find_first_of("eE"); e != std::string::npos) {
        try {
            std::size_t dl = 0;
            wykladnik = std::stoi(tekst.substr(e + 1), &dl);
            if (dl != tekst.size() - e - 1 || wykladnik < -12 || wykladnik > 6) return nieczytelny;
        } catch (const std::exception&) {
            return nieczytelny;
        }
        tekst.resize(e);
    }
    __int128 cyfry = 0, skala = 1;
    bool przecinek = false, jakas = false;
    for (char c : tekst) {
        if (c == '.' && !przecinek) {
            przecinek = true;
            continue;
        }
        if (c < '0' || c > '9') return nieczytelny;
        if (cyfry >= 100'000'000'000'000 || skala >= 1'000'000'000'000'000) return nieczytelny; // 15 digits
        cyfry = cyfry * 10 + (c - '0');
        if (przecinek) skala *= 10;
        jakas = true;
    }
    if (!jakas || dzielnik <= 0 || dzielnik > 100'000) return nieczytelny;
    if (ujemny || cyfry == 0)
        return {{}, OdpowiedzZrodla::blad("Kurs " + ALLTRIM(podany) + " podany przez serwis nie jest dodatni.")};
    for (; wykladnik > 0; --wykladnik)
        cyfry *= 10;
    for (; wykladnik < 0; ++wykladnik)
        skala *= 10;
    const Dziesietna k = Dziesietna::zUlamka(cyfry * mnoznik.milionowe(), skala * dzielnik * Dziesietna::kSkala, 6);
    if (k.zero())
        return {{},
                OdpowiedzZrodla::blad("Kurs " + ALLTRIM(podany) +
                                      " podany przez serwis po zaokrągleniu do 6 miejsc po przecinku wynosi zero.")};
    return {k, {}};
}

// A field read from an answer that the answer gives more than once: which one holds is not
// known, so the answer is refused rather than one of them taken.
OdpowiedzZrodla powtorzone(const std::string& pole)
{
    return nieczytelna("pole " + pole + " powtórzone");
}

// The first key given twice in one object of a JSON text, anywhere in it.
class PowtorzoneKlucze : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<std::string> powtorzony;

    bool start_object(std::size_t) override
    {
        klucze_.emplace_back();
        return true;
    }
    bool end_object() override
    {
        klucze_.pop_back();
        return true;
    }
    bool key(string_t& k) override
    {
        if (!klucze_.empty() && !klucze_.back().insert(k).second && !powtorzony) powtorzony = k;
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    std::vector<std::set<std::string>> klucze_;
};

// An answer is taken only for the currency and the day asked: one about another (the service's
// or a proxy's mistake) would be stored as the asked day's rate. Both must be given.
std::optional<OdpowiedzZrodla> innaWalutaLubDzien(const std::optional<std::string>& kodOdpowiedzi,
                                                  const std::optional<std::string>& dzienOdpowiedzi,
                                                  const std::string& kod, const Data& data)
{
    if (!kodOdpowiedzi) return nieczytelna("brak kodu waluty");
    if (!dzienOdpowiedzi) return nieczytelna("brak daty kursu");
    if (UPPER(ALLTRIM(*kodOdpowiedzi)) != kod)
        return OdpowiedzZrodla::blad("Serwis kursów NBP podał kurs waluty " + ALLTRIM(*kodOdpowiedzi) +
                                     " zamiast waluty " + kod + ".");
    if (ALLTRIM(*dzienOdpowiedzi) != data.iso())
        return OdpowiedzZrodla::blad("Serwis kursów NBP podał kurs z dnia " + ALLTRIM(*dzienOdpowiedzi) +
                                     " zamiast z dnia " + data.iso() + ".");
    return std::nullopt;
}

OdpowiedzZrodla zJson(const std::string& tekst, const std::string& kod, const Data& data, Dziesietna mnoznik)
{
    const auto j = nlohmann::json::parse(tekst, nullptr, false);
    if (j.is_discarded()) return nieczytelna("błędny JSON");
    PowtorzoneKlucze klucze;
    nlohmann::json::sax_parse(tekst, &klucze);
    if (klucze.powtorzony) return powtorzone(*klucze.powtorzony);
    const auto r = j.find("rates");
    if (r == j.end() || !r->is_array() || r->empty() || !(*r)[0].is_object()) return nieczytelna("brak kursów");
    // The rate of one day: two of them could not both be that day's.
    if (r->size() > 1) return powtorzone("rates");
    const auto& pozycja = (*r)[0];
    const auto tekstPola = [](const nlohmann::json& o, const char* pole) -> std::optional<std::string> {
        const auto p = o.find(pole);
        if (p == o.end() || !p->is_string()) return std::nullopt;
        return p->get<std::string>();
    };
    if (const auto inna = innaWalutaLubDzien(tekstPola(j, "code"), tekstPola(pozycja, "effectiveDate"), kod, data))
        return *inna;
    const auto mid = pozycja.find("mid");
    const auto no = pozycja.find("no");
    if (mid == pozycja.end() || !mid->is_number()) return nieczytelna("brak kursu średniego");
    const Kurs k = kurs(mid->dump(), mnoznik);
    if (k.odmowa) return *k.odmowa;
    return OdpowiedzZrodla::zKursem(k.kurs, no != pozycja.end() && no->is_string() ? no->get<std::string>() : "");
}

// The one child of that name, or the name of the field given twice.
std::optional<std::string> jedyne(const pugi::xml_node& n, const char* nazwa, pugi::xml_node& wynik)
{
    wynik = {};
    for (const pugi::xml_node c : n.children(nazwa)) {
        if (wynik) return std::string(nazwa);
        wynik = c;
    }
    return std::nullopt;
}

// An element's value: its text and CDATA pieces joined in order (a comment or an instruction
// between them is no part of it); nullopt when an element stands within it, for then the value
// is not text at all. A missing element holds "".
std::optional<std::string> tekstElementu(const pugi::xml_node& n)
{
    std::string t;
    for (const pugi::xml_node c : n.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            t += c.value();
        else if (c.type() == pugi::node_element)
            return std::nullopt;
    }
    return t;
}

// The first of the fields that holds an element within its text, else nullopt.
std::optional<std::string> zlozonePole(std::initializer_list<std::pair<const char*, pugi::xml_node>> pola)
{
    for (const auto& [nazwa, wezel] : pola)
        if (wezel && !tekstElementu(wezel)) return std::string(nazwa);
    return std::nullopt;
}

OdpowiedzZrodla zlozone(const std::string& pole)
{
    return nieczytelna("pole " + pole + " zawiera element zamiast samego tekstu");
}

// The first element or attribute given twice under one element, anywhere in the document, its
// name resolved through the namespaces in scope ("a:Mid" with "a" bound to the default namespace
// is "Mid" given again). Walked without recursion: an answer from outside may nest as deep as it
// likes; each prefix keeps a stack of its bindings, so a deep answer costs its size.
std::optional<std::string> powtorzonyWezel(const pugi::xml_document& dok)
{
    std::map<std::string, std::vector<std::string>> wiazania; // prefix ("" the default) -> URIs, innermost last
    const auto rozwiaz = [&](std::string_view nazwa, bool element) {
        const std::size_t dwukropek = nazwa.find(':');
        const std::string prefiks(dwukropek == std::string_view::npos ? std::string_view()
                                                                      : nazwa.substr(0, dwukropek));
        const std::string_view lokalna = dwukropek == std::string_view::npos ? nazwa : nazwa.substr(dwukropek + 1);
        // an unprefixed attribute is in no namespace; an unbound prefix stands as written
        if (prefiks.empty() && !element) return std::string(lokalna);
        const auto w = wiazania.find(prefiks);
        if (w == wiazania.end() || w->second.empty()) return std::string(nazwa);
        return "{" + w->second.back() + "}" + std::string(lokalna);
    };
    const auto deklaracja = [](std::string_view nazwa) -> std::optional<std::string> {
        if (nazwa == "xmlns") return std::string();
        if (nazwa.substr(0, 6) == "xmlns:") return std::string(nazwa.substr(6));
        return std::nullopt;
    };
    struct Rama {
        pugi::xml_node nastepne;
        std::set<std::string> elementy;
        std::vector<std::string> prefiksy;
    };
    std::vector<Rama> stos;
    stos.push_back({dok.first_child(), {}, {}});
    while (!stos.empty()) {
        Rama& r = stos.back();
        while (r.nastepne && r.nastepne.type() != pugi::node_element)
            r.nastepne = r.nastepne.next_sibling();
        if (!r.nastepne) {
            for (const std::string& p : r.prefiksy)
                wiazania[p].pop_back();
            stos.pop_back();
            continue;
        }
        const pugi::xml_node n = r.nastepne;
        r.nastepne = n.next_sibling();
        Rama dziecko{n.first_child(), {}, {}};
        for (const pugi::xml_attribute a : n.attributes())
            if (const auto p = deklaracja(a.name())) {
                wiazania[*p].push_back(a.value());
                dziecko.prefiksy.push_back(*p);
            }
        const auto wyjdz = [&](std::string nazwa) {
            for (const std::string& p : dziecko.prefiksy)
                wiazania[p].pop_back();
            return std::optional<std::string>(std::move(nazwa));
        };
        if (!r.elementy.insert(rozwiaz(n.name(), true)).second) return wyjdz(n.name());
        std::set<std::string> atrybuty;
        for (const pugi::xml_attribute a : n.attributes()) {
            const bool xmlns = deklaracja(a.name()).has_value();
            if (!atrybuty.insert(xmlns ? std::string(a.name()) : rozwiaz(a.name(), false)).second)
                return wyjdz(a.name());
        }
        stos.push_back(std::move(dziecko));
    }
    return std::nullopt;
}

OdpowiedzZrodla zXmlApi(const std::string& tekst, const std::string& kod, const Data& data, Dziesietna mnoznik)
{
    pugi::xml_document dok;
    if (!dok.load_buffer(tekst.data(), tekst.size())) return nieczytelna("błędny XML");
    if (const auto p = powtorzonyWezel(dok)) return powtorzone(*p);
    pugi::xml_node rates, rate, mid, no;
    const pugi::xml_node seria = dok.child("ExchangeRatesSeries");
    if (const auto p = jedyne(seria, "Rates", rates)) return powtorzone(*p);
    if (const auto p = jedyne(rates, "Rate", rate)) return powtorzone(*p);
    if (!rate) return nieczytelna("brak kursów");
    if (const auto p = jedyne(rate, "Mid", mid)) return powtorzone(*p);
    if (const auto p = jedyne(rate, "No", no)) return powtorzone(*p);
    if (const auto p = zlozonePole(
            {{"Code", seria.child("Code")}, {"EffectiveDate", rate.child("EffectiveDate")}, {"Mid", mid}, {"No", no}}))
        return zlozone(*p);
    const auto tekstWezla = [](const pugi::xml_node& n, const char* nazwa) -> std::optional<std::string> {
        const pugi::xml_node c = n.child(nazwa);
        if (!c) return std::nullopt;
        return tekstElementu(c);
    };
    if (const auto inna = innaWalutaLubDzien(tekstWezla(seria, "Code"), tekstWezla(rate, "EffectiveDate"), kod, data))
        return *inna;
    // The API gives the rate of one unit, as its JSON does.
    const Kurs k = kurs(tekstElementu(mid).value_or(""), mnoznik);
    if (k.odmowa) return *k.odmowa;
    return OdpowiedzZrodla::zKursem(k.kurs, ALLTRIM(tekstElementu(no).value_or("")));
}

OdpowiedzZrodla zPliku(const std::string& tekst, const std::string& kod, Dziesietna mnoznik)
{
    pugi::xml_document dok;
    if (!dok.load_buffer(tekst.data(), tekst.size())) return nieczytelna("błędny XML tabeli");
    const pugi::xml_node tabela = dok.child("tabela_kursow");
    if (!tabela) return nieczytelna("brak tabeli kursów");
    pugi::xml_node numerTabeli;
    if (const auto p = jedyne(tabela, "numer_tabeli", numerTabeli)) return powtorzone(*p);
    if (const auto p = zlozonePole({{"numer_tabeli", numerTabeli}})) return zlozone(*p);
    const std::string numer = ALLTRIM(tekstElementu(numerTabeli).value_or(""));
    pugi::xml_node pozycja;
    for (const pugi::xml_node p : tabela.children("pozycja")) {
        if (!p.child("kod_waluty") || !p.child("kurs_sredni")) continue;
        const auto kodPozycji = tekstElementu(p.child("kod_waluty"));
        if (!kodPozycji) return zlozone("kod_waluty");
        if (UPPER(ALLTRIM(*kodPozycji)) != kod) continue;
        if (pozycja) return nieczytelna("waluta " + kod + " powtórzona");
        pozycja = p;
    }
    if (!pozycja) return OdpowiedzZrodla::brakKursu(); // the table does not quote this currency
    pugi::xml_node kodWaluty, przelicznik, kursSredni;
    for (const auto& [nazwa, wezel] :
         {std::pair{"kod_waluty", &kodWaluty}, {"przelicznik", &przelicznik}, {"kurs_sredni", &kursSredni}})
        if (const auto p = jedyne(pozycja, nazwa, *wezel)) return powtorzone(*p);
    if (const auto p = zlozonePole({{"przelicznik", przelicznik}, {"kurs_sredni", kursSredni}})) return zlozone(*p);
    // The file quotes the rate of as many units as its own przelicznik says.
    // A whole number of digits and nothing else: "1e2" or "100abc" read by their first
    // digits would quote a hundred units as one, and none at all quotes nothing.
    int dzielnik = 1;
    if (przelicznik) {
        const std::string podany = tekstElementu(przelicznik).value_or("");
        const std::string jednostki = ALLTRIM(podany);
        const bool cyfry = !jednostki.empty() && jednostki.size() <= 6 &&
                           std::all_of(jednostki.begin(), jednostki.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!cyfry || std::stoi(jednostki) == 0) return nieczytelna("przelicznik " + podany);
        dzielnik = std::stoi(jednostki);
    }
    const Kurs k = kurs(tekstElementu(kursSredni).value_or(""), mnoznik, dzielnik);
    if (k.odmowa) return *k.odmowa;
    if (numer.empty()) return OdpowiedzZrodla::zKursem(k.kurs);
    return OdpowiedzZrodla::zKursem(k.kurs, numer);
}

} // namespace

KursyNBP::KursyNBP()
{
    cNazwa = "średnich NBP";
}

std::string KursyNBP::adresApi()
{
    return adresSzyfrowany(ustawienieKursow("AdresApiNBP", "https://api.nbp.pl"));
}
std::string KursyNBP::adresPlikow()
{
    return adresSzyfrowany(ustawienieKursow("AdresPlikowNBP", "https://static.nbp.pl"));
}
std::string KursyNBP::adresStrony()
{
    return adresSzyfrowany(ustawienieKursow("AdresStronyNBP", "https://www.nbp.pl"));
}

std::string KursyNBP::baseUrl() const
{
    std::string opcja;
    const Wartosc o = ZmiennePubliczne::pobierz("Opcje");
    if (o.jestObiektem() && o.obiekt()) {
        try {
            opcja = o.obiekt()->wyslij("AktualizacjaKursyZrodlo", {}).jakoTekst();
        } catch (const std::exception&) {
            // an options object without the member: the API
        }
    }
    opcja = adresSzyfrowany(opcja);
    for (const std::string& a : {adresApi(), adresPlikow(), adresStrony()})
        if (bezUkosnika(opcja) == bezUkosnika(a)) return bezUkosnika(a);
    return bezUkosnika(adresApi());
}

KursyNBP::Rodzaj KursyNBP::rodzaj() const
{
    return baseUrl() == bezUkosnika(adresApi()) ? Rodzaj::Api : Rodzaj::Pliki;
}

std::string KursyNBP::tabela(const std::string& kod)
{
    const std::string k = UPPER(kod);
    if (k.empty()) return "A";
    if (kTabelaA.find(k) != std::string_view::npos) return "A";
    if (kTabelaB.find(k) != std::string_view::npos) return "B";
    return "A";
}

namespace {

// A table file's name in a listing: the table letter, three digits of its number, "z" and the
// date code (as "a001z250102").
bool nazwaPlikuTabeli(const std::string& l)
{
    if (l.size() != 11 || l[0] < 'a' || l[0] > 'z' || l[4] != 'z') return false;
    for (std::size_t i : {1u, 2u, 3u, 5u, 6u, 7u, 8u, 9u, 10u})
        if (l[i] < '0' || l[i] > '9') return false;
    return true;
}

} // namespace

TekstPobrany KursyNBP::Url(const std::string& kod, const Data& data, const std::string& litera)
{
    const std::string baza = baseUrl();
    if (rodzaj() == Rodzaj::Api) {
        const std::string adres =
            baza + "/api/exchangerates/rates/" + male(litera) + "/" + male(kod) + "/" + data.iso();
        return pobierzAdres(adres, true);
    }

    const std::string cData = dwieCyfry(data.rok() % 100) + dwieCyfry(data.miesiac()) + dwieCyfry(data.dzien());
    std::vector<std::string> linie;
    {
        std::lock_guard lock(blokadaKatalogow_);
        auto it = std::find_if(aDirs_.begin(), aDirs_.end(),
                               [&](const Katalog& k) { return k.rok == data.rok() && k.tabela == litera; });
        if (it != aDirs_.end() && cData > it->ostatni && (Data::dzis() > it->pobrany || godzinaTeraz() > it->godzina)) {
            if (Diagnostyka::wlaczona()) Diagnostyka::trace("Odrzuca plik cache");
            aDirs_.erase(it);
            it = aDirs_.end();
        }
        if (it != aDirs_.end()) linie = it->linie;
    }
    if (linie.empty()) {
        const std::string adres = baza + "/dane/kursy/xml/dir" +
                                  (data.rok() == Data::dzis().rok() ? std::string() : std::to_string(data.rok())) +
                                  ".txt";
        const TekstPobrany spis = pobierzAdres(adres);
        if (spis.rodzaj != TekstPobrany::Rodzaj::Tekst) return spis;
        // The listing is text: a byte-order mark before its first line would hide that line.
        std::string_view tekst = spis.tekst;
        if (tekst.substr(0, 3) == "\xEF\xBB\xBF") tekst.remove_prefix(3);
        std::string bezCR;
        for (char c : tekst)
            if (c != '\r') bezCR += c;
        std::size_t p = 0;
        while (p <= bezCR.size()) {
            const std::size_t k = bezCR.find('\n', p);
            linie.push_back(bezCR.substr(p, k == std::string::npos ? std::string::npos : k - p));
            if (k == std::string::npos) break;
            p = k + 1;
        }
        while (!linie.empty() && linie.back().empty())
            linie.pop_back();
        // A listing without a single table file is no listing (an error page, another file):
        // reading it as one would step the rate back to another year's table unnoticed.
        if (std::none_of(linie.begin(), linie.end(), nazwaPlikuTabeli))
            return TekstPobrany::blad("Spis tabel kursów średnich NBP pobrany z adresu " + adres +
                                      " nie zawiera nazw plików tabel. Nie można pobrać kursu waluty.");
        if (!linie.empty()) {
            const std::string ostatnia = linie.back();
            std::lock_guard lock(blokadaKatalogow_);
            aDirs_.push_back({data.rok(), litera, ostatnia.size() >= 11 ? ostatnia.substr(5, 6) : std::string(),
                              Data::dzis(), godzinaTeraz(), linie});
        }
    }
    for (const auto& l : linie) {
        if (l.size() == 11 && l[0] == male(litera)[0] && l.substr(5, 6) == cData)
            return pobierzAdres(baza + "/dane/kursy/xml/" + l + ".xml");
    }
    if (Diagnostyka::wlaczona()) Diagnostyka::trace("Nie odnaleziono kursu dla daty " + cData);
    return TekstPobrany::zTekstem("");
}

OdpowiedzZrodla KursyNBP::Pobierz(const std::string& kodPodany, const Data& data, OknoOczekiwania* okno)
{
    const bool pliki = rodzaj() == Rodzaj::Pliki;
    const std::string kod = UPPER(kodPodany);
    const std::string litera = tabela(kod);
    const TekstPobrany t = pobierzHTML(kod, data, okno, litera, pliki);
    if (t.rodzaj == TekstPobrany::Rodzaj::Blad) return OdpowiedzZrodla::blad(t.powod);
    if (t.rodzaj == TekstPobrany::Rodzaj::Anulowano || t.tekst.empty()) return OdpowiedzZrodla::brakKursu();
    const Dziesietna mnoznik = Waluta::przelicznik(kod);
    if (pliki) return zPliku(t.tekst, kod, mnoznik);
    // The format by the first character that is not a byte-order mark or a blank: a JSON text
    // may begin with either.
    std::string_view tresc = t.tekst;
    if (tresc.substr(0, 3) == "\xEF\xBB\xBF") tresc.remove_prefix(3);
    const std::size_t poczatek = tresc.find_first_not_of(" \t\r\n");
    if (poczatek != std::string_view::npos && tresc[poczatek] == '{')
        return zJson(std::string(tresc), kod, data, mnoznik);
    return zXmlApi(t.tekst, kod, data, mnoznik);
}

} // namespace jx::podstawy
