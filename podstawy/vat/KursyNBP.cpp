#include "vat/KursyNBP.h"

#include "vat/CzytanieKursu.h"

#include "vat/Waluta.h"

#include "Diagnostyka.h"
#include "KlientHttp.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

#include <nlohmann/json.hpp>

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

const std::string kSerwis = "NBP";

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
    return odpowiedzNieczytelna(kSerwis, szczegol);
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

// What was asked of the bank: an answer is taken only for that currency, day and table (one
// about another, the service's or a proxy's mistake, would be stored as the asked day's rate),
// and its rate is kept per the dictionary's multiplier of the currency (nullopt: the dictionary
// has no row of it, and the rate is kept per the unit the source quotes it for).
struct Zapytanie {
    std::string kod;
    Data data;
    std::string litera;
    std::optional<int> jednostka;
};

// The rate read for `jednostka` units, exactly: one that needs more places than a rate keeps
// is refused, never rounded.
OdpowiedzZrodla zKursemWJednostce(const KursZTekstu& k, const std::string& tekst, int jednostka, const Zapytanie& z,
                                  std::optional<std::string> tabela)
{
    if (k.odmowa) return *k.odmowa;
    if (!k.dokladny)
        return OdpowiedzZrodla::blad("Kurs " + ALLTRIM(tekst) +
                                     " podany przez serwis nie daje się zapisać dokładnie "
                                     "jako kurs " +
                                     std::to_string(jednostka) + " " + z.kod + ".");
    return OdpowiedzZrodla::zKursem(k.kurs, std::move(tabela), jednostka);
}

// The answer's own currency, day and table against the asked ones; each must be given.
std::optional<OdpowiedzZrodla> innaNizZapytana(const std::optional<std::string>& kodOdpowiedzi,
                                               const std::optional<std::string>& dzienOdpowiedzi,
                                               const std::optional<std::string>& tabelaOdpowiedzi, const Zapytanie& z)
{
    if (!kodOdpowiedzi) return nieczytelna("brak kodu waluty");
    if (!dzienOdpowiedzi) return nieczytelna("brak daty kursu");
    if (!tabelaOdpowiedzi) return nieczytelna("brak tabeli kursów");
    if (UPPER(ALLTRIM(*kodOdpowiedzi)) != z.kod)
        return OdpowiedzZrodla::blad("Serwis kursów NBP podał kurs waluty " + ALLTRIM(*kodOdpowiedzi) +
                                     " zamiast waluty " + z.kod + ".");
    if (ALLTRIM(*dzienOdpowiedzi) != z.data.iso())
        return OdpowiedzZrodla::blad("Serwis kursów NBP podał kurs z dnia " + ALLTRIM(*dzienOdpowiedzi) +
                                     " zamiast z dnia " + z.data.iso() + ".");
    if (UPPER(ALLTRIM(*tabelaOdpowiedzi)) != UPPER(z.litera))
        return OdpowiedzZrodla::blad("Serwis kursów NBP podał kurs z tabeli " + ALLTRIM(*tabelaOdpowiedzi) +
                                     " zamiast z tabeli " + UPPER(z.litera) + ".");
    return std::nullopt;
}

OdpowiedzZrodla zJson(const std::string& tekst, const Zapytanie& z)
{
    const auto j = nlohmann::json::parse(tekst, nullptr, false);
    if (j.is_discarded()) return nieczytelna("błędny JSON");
    PowtorzoneKlucze klucze;
    nlohmann::json::sax_parse(tekst, &klucze);
    if (klucze.powtorzony) return polePowtorzone(kSerwis, *klucze.powtorzony);
    if (!j.is_object()) return nieczytelna("brak kursów");
    const auto r = j.find("rates");
    if (r == j.end() || !r->is_array() || r->empty() || !(*r)[0].is_object()) return nieczytelna("brak kursów");
    // The rate of one day: two of them could not both be that day's.
    if (r->size() > 1) return polePowtorzone(kSerwis, "rates");
    const auto& pozycja = (*r)[0];
    const auto tekstPola = [](const nlohmann::json& o, const char* pole) -> std::optional<std::string> {
        const auto p = o.find(pole);
        if (p == o.end() || !p->is_string()) return std::nullopt;
        return p->get<std::string>();
    };
    if (const auto inna =
            innaNizZapytana(tekstPola(j, "code"), tekstPola(pozycja, "effectiveDate"), tekstPola(j, "table"), z))
        return *inna;
    const auto mid = pozycja.find("mid");
    const auto no = pozycja.find("no");
    if (mid == pozycja.end() || !mid->is_number()) return nieczytelna("brak kursu średniego");
    // The API quotes one unit: a currency without its dictionary row is kept per the unit a
    // new row of it gets.
    const int jednostka = z.jednostka.value_or(Waluta::wymaganyPrzelicznik(z.kod));
    const KursZTekstu k = kursZTekstu(kSerwis, mid->dump(), jednostka);
    return zKursemWJednostce(k, mid->dump(), jednostka, z,
                             no != pozycja.end() && no->is_string() ? no->get<std::string>() : "");
}

// The fields of one element read together: the first refusal among them, else their texts.
std::optional<OdpowiedzZrodla>
czytajPola(const OdpowiedzXml& x, const pugi::xml_node& element,
           std::initializer_list<std::pair<const char*, std::optional<std::string>*>> pola)
{
    for (const auto& [nazwa, cel] : pola) {
        OdpowiedzXml::Pole p = x.pole(element, nazwa);
        if (p.odmowa) return p.odmowa;
        *cel = std::move(p.tekst);
    }
    return std::nullopt;
}

OdpowiedzZrodla zXmlApi(const std::string& tekst, const Zapytanie& z)
{
    const OdpowiedzXml x(kSerwis, tekst);
    if (x.odmowa()) return *x.odmowa();
    const pugi::xml_node seria = x.korzen();
    if (x.nazwa(seria) != x.przestrzen(seria) + "ExchangeRatesSeries") return nieczytelna("brak kursów");
    const pugi::xml_node rate = x.dzieckoObok(x.dzieckoObok(seria, "Rates"), "Rate");
    if (!rate) return nieczytelna("brak kursów");
    std::optional<std::string> kod, tabela, dzien, mid, no;
    if (const auto o = czytajPola(x, seria, {{"Code", &kod}, {"Table", &tabela}})) return *o;
    if (const auto o = czytajPola(x, rate, {{"EffectiveDate", &dzien}, {"Mid", &mid}, {"No", &no}})) return *o;
    if (const auto inna = innaNizZapytana(kod, dzien, tabela, z)) return *inna;
    // The API gives the rate of one unit, as its JSON does.
    if (!mid) return nieczytelna("brak kursu średniego");
    const int jednostka = z.jednostka.value_or(Waluta::wymaganyPrzelicznik(z.kod));
    const KursZTekstu k = kursZTekstu(kSerwis, *mid, jednostka);
    return zKursemWJednostce(k, *mid, jednostka, z, ALLTRIM(no.value_or("")));
}

// A table file: its rows (pozycja) are the one element that may repeat; the row of the asked
// currency must be one, and the table must be the asked day's and letter's.
OdpowiedzZrodla zPliku(const std::string& tekst, const Zapytanie& z)
{
    const OdpowiedzXml x(kSerwis, tekst, {"pozycja"});
    if (x.odmowa()) return *x.odmowa();
    const pugi::xml_node tabela = x.korzen();
    if (x.nazwa(tabela) != x.przestrzen(tabela) + "tabela_kursow") return nieczytelna("brak tabeli kursów");
    std::optional<std::string> numer, dzien;
    if (const auto o = czytajPola(x, tabela, {{"numer_tabeli", &numer}, {"data_publikacji", &dzien}})) return *o;
    if (const auto inna = innaNizZapytana(z.kod, dzien, OdpowiedzXml::atrybut(tabela, "typ"), z)) return *inna;
    pugi::xml_node pozycja;
    for (const pugi::xml_node p : x.dzieci(tabela, x.przestrzen(tabela) + "pozycja")) {
        std::optional<std::string> kodPozycji;
        if (const auto o = czytajPola(x, p, {{"kod_waluty", &kodPozycji}})) return *o;
        if (!kodPozycji || UPPER(ALLTRIM(*kodPozycji)) != z.kod) continue;
        if (pozycja) return nieczytelna("waluta " + z.kod + " powtórzona");
        pozycja = p;
    }
    if (!pozycja) return OdpowiedzZrodla::brakKursu(); // the table does not quote this currency
    std::optional<std::string> przelicznik, kursSredni;
    if (const auto o = czytajPola(x, pozycja, {{"przelicznik", &przelicznik}, {"kurs_sredni", &kursSredni}})) return *o;
    if (!kursSredni) return nieczytelna("brak kursu średniego");
    // The file quotes the rate of as many units as its own przelicznik says, a required part of
    // the row as its currency is: a row without it (or with it only in another namespace) would
    // quote a hundred forints as one.
    if (!przelicznik) return nieczytelna("pozycja waluty " + z.kod + " bez przelicznika");
    // A whole number of digits and nothing else: "1e2" or "100abc" read by their first
    // digits would quote a hundred units as one, and none at all quotes nothing.
    const std::string jednostki = ALLTRIM(*przelicznik);
    const bool cyfry = !jednostki.empty() && jednostki.size() <= 6 &&
                       std::all_of(jednostki.begin(), jednostki.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!cyfry || std::stoi(jednostki) == 0) return nieczytelna("przelicznik " + *przelicznik);
    const int dzielnik = std::stoi(jednostki);
    // A currency without its dictionary row is kept per the file's own units.
    const int jednostka = z.jednostka.value_or(dzielnik);
    const KursZTekstu k = kursZTekstu(kSerwis, *kursSredni, jednostka, dzielnik);
    const std::string numerTabeli = ALLTRIM(numer.value_or(""));
    return zKursemWJednostce(k, *kursSredni, jednostka, z,
                             numerTabeli.empty() ? std::nullopt : std::optional<std::string>(numerTabeli));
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
    // The unit the dictionary keeps the currency's rates for; a row whose unit is unknown gets
    // no rate (it would be read later for some other number of units).
    const std::optional<int> jednostka = Waluta::jednostkaZeSlownika(kod);
    if (jednostka && *jednostka == 0)
        return OdpowiedzZrodla::blad("Słownik walut nie podaje, za ile jednostek waluty " + kod +
                                     " jest kurs (przelicznik nie jest dodatnią liczbą całkowitą).");
    const Zapytanie z{kod, data, litera, jednostka};
    if (pliki) return zPliku(t.tekst, z);
    // The format by the first character that is not a byte-order mark or a blank: a JSON text
    // may begin with either.
    std::string_view tresc = t.tekst;
    if (tresc.substr(0, 3) == "\xEF\xBB\xBF") tresc.remove_prefix(3);
    const std::size_t poczatek = tresc.find_first_not_of(" \t\r\n");
    if (poczatek != std::string_view::npos && tresc[poczatek] == '{') return zJson(std::string(tresc), z);
    return zXmlApi(t.tekst, z);
}

} // namespace jx::podstawy
