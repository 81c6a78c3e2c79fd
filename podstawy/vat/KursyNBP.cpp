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
#include <string_view>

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

// A rate text ("0.011234", "1,1234", "2.5e-05") as the rate per `mnoznik` units when the
// text gives it per `dzielnik` units, exactly; nullopt for anything but a positive decimal.
std::optional<Dziesietna> kurs(std::string tekst, Dziesietna mnoznik, int dzielnik = 1)
{
    tekst = ALLTRIM(tekst);
    for (char& c : tekst)
        if (c == ',') c = '.';
    int wykladnik = 0;
    if (const auto e = tekst.find_first_of("eE"); e != std::string::npos) {
        try {
            std::size_t dl = 0;
            wykladnik = std::stoi(tekst.substr(e + 1), &dl);
            if (dl != tekst.size() - e - 1 || wykladnik < -12 || wykladnik > 6) return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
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
        if (c < '0' || c > '9') return std::nullopt;
        if (cyfry >= 100'000'000'000'000 || skala >= 1'000'000'000'000'000) return std::nullopt; // 15 digits
        cyfry = cyfry * 10 + (c - '0');
        if (przecinek) skala *= 10;
        jakas = true;
    }
    if (!jakas || cyfry == 0 || dzielnik <= 0 || dzielnik > 100'000) return std::nullopt;
    for (; wykladnik > 0; --wykladnik)
        cyfry *= 10;
    for (; wykladnik < 0; ++wykladnik)
        skala *= 10;
    return Dziesietna::zUlamka(cyfry * mnoznik.milionowe(), skala * dzielnik * Dziesietna::kSkala, 6);
}

OdpowiedzZrodla nieczytelna(const std::string& szczegol)
{
    return OdpowiedzZrodla::blad(kNieczytelna + " (" + szczegol + ").");
}

OdpowiedzZrodla zJson(const std::string& tekst, Dziesietna mnoznik)
{
    const auto j = nlohmann::json::parse(tekst, nullptr, false);
    if (j.is_discarded()) return nieczytelna("błędny JSON");
    const auto r = j.find("rates");
    if (r == j.end() || !r->is_array() || r->empty() || !(*r)[0].is_object()) return nieczytelna("brak kursów");
    const auto& pozycja = (*r)[0];
    const auto mid = pozycja.find("mid");
    const auto no = pozycja.find("no");
    if (mid == pozycja.end() || !mid->is_number()) return nieczytelna("brak kursu średniego");
    const auto k = kurs(mid->dump(), mnoznik);
    if (!k) return nieczytelna("kurs " + mid->dump());
    return OdpowiedzZrodla::zKursem(*k, no != pozycja.end() && no->is_string() ? no->get<std::string>() : "");
}

OdpowiedzZrodla zXmlApi(const std::string& tekst, Dziesietna mnoznik)
{
    pugi::xml_document dok;
    if (!dok.load_buffer(tekst.data(), tekst.size())) return nieczytelna("błędny XML");
    const pugi::xml_node rate = dok.child("ExchangeRatesSeries").child("Rates").child("Rate");
    if (!rate) return nieczytelna("brak kursów");
    // The API gives the rate of one unit, as its JSON does.
    const auto k = kurs(rate.child_value("Mid"), mnoznik);
    if (!k) return nieczytelna(std::string("kurs ") + rate.child_value("Mid"));
    return OdpowiedzZrodla::zKursem(*k, ALLTRIM(rate.child_value("No")));
}

OdpowiedzZrodla zPliku(const std::string& tekst, const std::string& kod, Dziesietna mnoznik)
{
    pugi::xml_document dok;
    if (!dok.load_buffer(tekst.data(), tekst.size())) return nieczytelna("błędny XML tabeli");
    const pugi::xml_node tabela = dok.child("tabela_kursow");
    if (!tabela) return nieczytelna("brak tabeli kursów");
    const std::string numer = ALLTRIM(tabela.child_value("numer_tabeli"));
    for (const pugi::xml_node p : tabela.children("pozycja")) {
        if (!p.child("kod_waluty") || !p.child("kurs_sredni")) continue;
        if (UPPER(ALLTRIM(p.child_value("kod_waluty"))) != kod) continue;
        // The file quotes the rate of as many units as its own przelicznik says.
        // A whole number of digits and nothing else: "1e2" or "100abc" read by their first
        // digits would quote a hundred units as one.
        int dzielnik = 1;
        if (p.child("przelicznik")) {
            const std::string jednostki = ALLTRIM(p.child_value("przelicznik"));
            const bool cyfry = !jednostki.empty() && jednostki.size() <= 6 &&
                               std::all_of(jednostki.begin(), jednostki.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!cyfry) return nieczytelna(std::string("przelicznik ") + p.child_value("przelicznik"));
            dzielnik = std::stoi(jednostki);
        }
        const auto k = kurs(p.child_value("kurs_sredni"), mnoznik, dzielnik);
        if (!k) return nieczytelna(std::string("kurs ") + p.child_value("kurs_sredni"));
        if (numer.empty()) return OdpowiedzZrodla::zKursem(*k);
        return OdpowiedzZrodla::zKursem(*k, numer);
    }
    return OdpowiedzZrodla::brakKursu(); // the table does not quote this currency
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
    if (t.tekst.rfind("{", 0) == 0) return zJson(t.tekst, mnoznik);
    return zXmlApi(t.tekst, mnoznik);
}

} // namespace jx::podstawy
