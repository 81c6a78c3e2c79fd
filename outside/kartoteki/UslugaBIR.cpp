#include "UslugaBIR.h"

#include "Diagnostyka.h"
#include "Kartoteki.h"
#include "KlientHttp.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace jx {

namespace {

using Zegar = std::chrono::steady_clock;

constexpr const char* kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kAdresowanie = "http://www.w3.org/2005/08/addressing";
constexpr const char* kUsluga = "http://CIS/BIR/PUBL/2014/07";
constexpr const char* kKontraktDanych = "http://CIS/BIR/PUBL/2014/07/DataContract";
// GetValue belongs to the service's common part, under a namespace of its own.
constexpr const char* kUslugaWspolna = "http://CIS/BIR/2014/07";

std::string przytnij(std::string_view t)
{
    const auto pocz = t.find_first_not_of(" \t\r\n");
    if (pocz == std::string_view::npos) return {};
    const auto kon = t.find_last_not_of(" \t\r\n");
    return std::string(t.substr(pocz, kon - pocz + 1));
}

std::string male(std::string t)
{
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t;
}

bool cyfry(const std::string& t)
{
    return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// ---- multipart/related ----

// A parameter of a Content-Type value, quoted or not; "" when absent.
std::string parametrTypu(const std::string& typ, std::string_view nazwa)
{
    std::size_t i = typ.find(';');
    while (i != std::string::npos && i < typ.size()) {
        ++i;
        while (i < typ.size() && (typ[i] == ' ' || typ[i] == '\t'))
            ++i;
        const std::size_t rowna = typ.find('=', i);
        if (rowna == std::string::npos) return {};
        const std::string klucz = male(przytnij(std::string_view(typ).substr(i, rowna - i)));
        std::size_t j = rowna + 1;
        std::string wartosc;
        if (j < typ.size() && typ[j] == '"') {
            const std::size_t koniec = typ.find('"', j + 1);
            wartosc = typ.substr(j + 1, koniec == std::string::npos ? std::string::npos : koniec - j - 1);
            j = koniec == std::string::npos ? typ.size() : koniec + 1;
            i = typ.find(';', j);
        } else {
            i = typ.find(';', j);
            wartosc = przytnij(std::string_view(typ).substr(j, i == std::string::npos ? std::string::npos : i - j));
        }
        if (klucz == male(std::string(nazwa))) return wartosc;
    }
    return {};
}

struct Czesc {
    std::string naglowki, tresc;
};

std::vector<Czesc> czesci(const std::string& tresc, const std::string& granica)
{
    std::vector<Czesc> wynik;
    const std::string ogranicznik = "--" + granica;
    // The first delimiter starts the body or a line of its own.
    std::size_t p = tresc.rfind(ogranicznik, 0) == 0 ? 0 : tresc.find("\n" + ogranicznik);
    if (p == std::string::npos) return wynik;
    if (tresc[p] == '\n') ++p;
    while (true) {
        p += ogranicznik.size();
        if (tresc.compare(p, 2, "--") == 0) break; // the closing delimiter
        const std::size_t koniecLinii = tresc.find('\n', p);
        if (koniecLinii == std::string::npos) break;
        const std::size_t poczatek = koniecLinii + 1;
        std::size_t nastepny = tresc.find("\n" + ogranicznik, poczatek);
        const bool ostatni = nastepny == std::string::npos;
        std::size_t koniec = ostatni ? tresc.size() : nastepny;
        if (!ostatni && koniec > poczatek && tresc[koniec - 1] == '\r') --koniec;
        const std::string cala = tresc.substr(poczatek, koniec - poczatek);
        Czesc c;
        std::size_t naglowkiKoniec = cala.find("\r\n\r\n");
        std::size_t odstep = 4;
        if (naglowkiKoniec == std::string::npos || cala.find("\n\n") < naglowkiKoniec) {
            naglowkiKoniec = cala.find("\n\n");
            odstep = 2;
        }
        if (naglowkiKoniec == std::string::npos) {
            c.tresc = cala;
        } else {
            c.naglowki = cala.substr(0, naglowkiKoniec);
            c.tresc = cala.substr(naglowkiKoniec + odstep);
        }
        wynik.push_back(std::move(c));
        if (ostatni) break;
        p = nastepny + 1;
    }
    return wynik;
}

std::string naglowekCzesci(const std::string& naglowki, std::string_view nazwa)
{
    std::istringstream s(naglowki);
    std::string linia;
    const std::string szukana = male(std::string(nazwa)) + ":";
    while (std::getline(s, linia))
        if (male(linia).rfind(szukana, 0) == 0) return przytnij(std::string_view(linia).substr(szukana.size()));
    return {};
}

// ---- XML ----

std::string_view nazwaLokalna(const char* nazwa)
{
    const std::string_view n(nazwa);
    const auto dwukropek = n.find(':');
    return dwukropek == std::string_view::npos ? n : n.substr(dwukropek + 1);
}

pugi::xml_node znajdzElement(pugi::xml_node w, std::string_view nazwa)
{
    return w.find_node(
        [nazwa](pugi::xml_node n) { return n.type() == pugi::node_element && nazwaLokalna(n.name()) == nazwa; });
}

// The text of an element: all its text and CDATA children together.
std::string tekstElementu(pugi::xml_node e)
{
    std::string t;
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) t += c.value();
    return t;
}

// pugixml neither reads a DTD nor fetches anything: entities are the five predefined and
// character references only, so an answer cannot make it read files or the network.
bool wczytajXml(pugi::xml_document& d, const std::string& tekst)
{
    const unsigned opcje = pugi::parse_default & ~pugi::parse_doctype;
    return d.load_buffer(tekst.data(), tekst.size(), opcje, pugi::encoding_utf8).status == pugi::status_ok;
}

// <root><dane>...</dane>...</root>: one map per record. A field the record gives twice names no
// one value (which of two NIPs or names is the taxpayer's?): its name goes to `powtorzone` and
// the answer is not read.
std::optional<std::vector<PolaBIR>> rekordy(const std::string& xml, std::string* powtorzone = nullptr)
{
    pugi::xml_document d;
    if (!wczytajXml(d, xml)) return std::nullopt;
    const pugi::xml_node korzen = d.document_element();
    if (!korzen || nazwaLokalna(korzen.name()) != "root") return std::nullopt;
    std::vector<PolaBIR> wynik;
    for (pugi::xml_node dane = korzen.first_child(); dane; dane = dane.next_sibling()) {
        if (dane.type() != pugi::node_element || nazwaLokalna(dane.name()) != "dane") continue;
        PolaBIR pola;
        for (pugi::xml_node p = dane.first_child(); p; p = p.next_sibling()) {
            if (p.type() != pugi::node_element) continue;
            const std::string nazwa(nazwaLokalna(p.name()));
            if (!pola.emplace(nazwa, przytnij(tekstElementu(p))).second) {
                if (powtorzone) *powtorzone = nazwa;
                return std::nullopt;
            }
        }
        wynik.push_back(std::move(pola));
    }
    return wynik;
}

std::string pole(const PolaBIR& p, std::string_view nazwa)
{
    const auto it = p.find(nazwa);
    return it == p.end() ? std::string() : it->second;
}

// The reason a record of the service gives for an error code.
std::string powodBledu(const PolaBIR& p)
{
    std::string t = pole(p, "ErrorMessagePl");
    if (t.empty()) t = pole(p, "ErrorMessageEn");
    return "usługa zgłosiła błąd: " + (t.empty() ? "kod " + pole(p, "ErrorCode") : t);
}

// ---- the session ----

class Sesja {
public:
    Sesja(std::string adres, std::string klucz, std::chrono::milliseconds czas)
        : adres_(std::move(adres)), klucz_(std::move(klucz)), termin_(Zegar::now() + czas)
    {
    }
    ~Sesja() { wyloguj(); }

    // The Result element's text of an operation, or nothing with przyczyna() set.
    std::optional<std::string> wywolaj(const std::string& operacja, bool wspolna,
                                       const std::function<void(pugi::xml_node)>& parametry)
    {
        const std::string przestrzen = wspolna ? kUslugaWspolna : kUsluga;
        const std::string akcja = przestrzen + (wspolna ? "/IUslugaBIR/" : "/IUslugaBIRzewnPubl/") + operacja;
        const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(termin_ - Zegar::now());
        if (zostalo.count() <= 0) return blad(operacja, "usługa nie odpowiedziała w wyznaczonym czasie");

        std::vector<std::string> naglowki = {"Content-Type: application/soap+xml; charset=utf-8; action=\"" + akcja +
                                                 "\"",
                                             "Accept: application/soap+xml, multipart/related"};
        if (!sid_.empty()) naglowki.push_back("sid: " + sid_);
        const OdpowiedzHttp o = wyslijHttp(adres_, koperta(przestrzen, akcja, operacja, parametry), naglowki, zostalo);
        if (!o.odebrana()) return blad(operacja, o.blad);

        const std::string kod = std::to_string(o.kod);
        pugi::xml_document d;
        const std::string tekst = kopertaSoap(o.typ, o.tresc);
        if (tekst.empty() || !wczytajXml(d, tekst) || nazwaLokalna(d.document_element().name()) != "Envelope")
            return blad(operacja, o.kod >= 400 ? "błąd usługi " + kod : "nieczytelna odpowiedź usługi");
        if (const pugi::xml_node usterka = znajdzElement(d, "Fault")) {
            std::string powod = przytnij(tekstElementu(znajdzElement(usterka, "Text")));
            return blad(operacja, powod.empty() ? "błąd usługi " + kod : "usługa zgłosiła błąd: " + powod);
        }
        const pugi::xml_node wynik = znajdzElement(d, operacja + "Result");
        if (o.kod >= 400 || !wynik)
            return blad(operacja, o.kod >= 400 ? "błąd usługi " + kod : "nieczytelna odpowiedź usługi");
        return tekstElementu(wynik);
    }

    // Zaloguj: false with przyczyna() set when no session came; an empty session id is
    // the service refusing the key.
    bool zaloguj(bool& odrzucony)
    {
        odrzucony = false;
        const auto wynik = wywolaj("Zaloguj", false, [this](pugi::xml_node n) {
            n.append_child("ns:pKluczUzytkownika").text().set(klucz_.c_str());
        });
        if (!wynik) return false;
        const std::string sid = przytnij(*wynik);
        if (sid.empty()) {
            odrzucony = true;
            slad("Zaloguj: klucz odrzucony");
            return false;
        }
        // The id goes back in a header line: it must be one plain token.
        const bool token = sid.size() <= 200 && std::all_of(sid.begin(), sid.end(), [](unsigned char c) {
                               return std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.';
                           });
        if (!token) {
            blad("Zaloguj", "nieczytelna odpowiedź usługi");
            return false;
        }
        sid_ = sid;
        return true;
    }

    // The text of a diagnostic value of the service ("KomunikatKod", "KomunikatTresc").
    std::string wartosc(const std::string& parametr)
    {
        const auto w = wywolaj("GetValue", true, [&parametr](pugi::xml_node n) {
            n.append_child("ns:pNazwaParametru").text().set(parametr.c_str());
        });
        return w ? przytnij(*w) : std::string();
    }

    const std::string& przyczyna() const { return przyczyna_; }
    void ustawPrzyczyne(std::string p) { przyczyna_ = bezKlucza(std::move(p)); }

    void slad(const std::string& tekst) const { Diagnostyka::trace("Rejestr REGON (BIR): " + bezKlucza(tekst)); }

private:
    std::nullopt_t blad(const std::string& operacja, std::string przyczyna)
    {
        ustawPrzyczyne(std::move(przyczyna));
        slad(operacja + ": " + przyczyna_);
        return std::nullopt;
    }

    // A service may quote what it was sent; the key never reaches a text of ours.
    std::string bezKlucza(std::string t) const
    {
        if (klucz_.empty()) return t;
        for (std::size_t p = t.find(klucz_); p != std::string::npos; p = t.find(klucz_, p + 3))
            t.replace(p, klucz_.size(), "***");
        return t;
    }

    std::string koperta(const std::string& przestrzen, const std::string& akcja, const std::string& operacja,
                        const std::function<void(pugi::xml_node)>& parametry) const
    {
        pugi::xml_document d;
        pugi::xml_node e = d.append_child("soap:Envelope");
        e.append_attribute("xmlns:soap").set_value(kSoap12);
        e.append_attribute("xmlns:ns").set_value(przestrzen.c_str());
        e.append_attribute("xmlns:dat").set_value(kKontraktDanych);
        pugi::xml_node h = e.append_child("soap:Header");
        h.append_attribute("xmlns:wsa").set_value(kAdresowanie);
        h.append_child("wsa:To").text().set(adres_.c_str());
        h.append_child("wsa:Action").text().set(akcja.c_str());
        parametry(e.append_child("soap:Body").append_child(("ns:" + operacja).c_str()));
        std::ostringstream s;
        d.save(s, "", pugi::format_raw, pugi::encoding_utf8);
        return s.str();
    }

    void wyloguj()
    {
        if (sid_.empty()) return;
        const std::string sid = sid_;
        // The answer does not matter: the service ends a forgotten session itself.
        wywolaj("Wyloguj", false,
                [&sid](pugi::xml_node n) { n.append_child("ns:pIdentyfikatorSesji").text().set(sid.c_str()); });
        sid_.clear();
    }

    std::string adres_, klucz_, sid_, przyczyna_;
    Zegar::time_point termin_;
};

// The records of a search or report answer; an empty answer is explained by the
// service's diagnostic values.
struct Rekordy {
    std::vector<PolaBIR> lista;
    bool nieznany = false; // the service found nothing
    bool blad = false;     // przyczyna of the session set
    bool powtorzone = false; // a record gives a field twice: nothing of the answer is taken
};

Rekordy odczytajRekordy(Sesja& s, const std::optional<std::string>& wynik)
{
    Rekordy r;
    if (!wynik) {
        r.blad = true;
        return r;
    }
    if (przytnij(*wynik).empty()) {
        const std::string kod = s.wartosc("KomunikatKod");
        if (kod == "4") {
            r.nieznany = true;
            return r;
        }
        const std::string tresc = kod.empty() ? std::string() : s.wartosc("KomunikatTresc");
        r.blad = true;
        s.ustawPrzyczyne(tresc.empty() ? std::string("usługa nie podała danych") : "usługa zgłosiła błąd: " + tresc);
        s.slad("pusta odpowiedź, komunikat " + kod);
        return r;
    }
    std::string powtorzone;
    const auto lista = rekordy(*wynik, &powtorzone);
    if (!powtorzone.empty()) {
        r.blad = r.powtorzone = true;
        s.ustawPrzyczyne("usługa podała kilka razy " + nazwaKlucza(powtorzone) + " tego samego podmiotu");
        s.slad("powtórzone pole " + powtorzone);
        return r;
    }
    if (!lista || lista->empty()) {
        r.blad = true;
        s.ustawPrzyczyne("nieczytelna odpowiedź usługi");
        s.slad("nieczytelne dane");
        return r;
    }
    std::vector<PolaBIR> bezBledow;
    for (const auto& p : *lista)
        if (pole(p, "ErrorCode").empty()) bezBledow.push_back(p);
    if (bezBledow.empty()) {
        const PolaBIR& p = lista->front();
        if (pole(p, "ErrorCode") == "4") {
            r.nieznany = true;
        } else {
            r.blad = true;
            s.ustawPrzyczyne(powodBledu(p));
            s.slad("kod błędu " + pole(p, "ErrorCode"));
        }
        return r;
    }
    r.lista = std::move(bezBledow);
    return r;
}

// The REGON a report's record names when it is not the one asked for; nothing when it names
// that one or none. Two fourteen-digit numbers (local units) are compared whole, any other
// pair by the first nine digits, the number of the entity itself.
std::optional<std::string> innyRegon(const PolaBIR& rekord, const std::string& przedrostek, const std::string& regon)
{
    for (const char* nazwa : {"regon9", "regon14"}) {
        const std::string podany = pole(rekord, przedrostek + nazwa);
        if (podany.empty()) continue;
        const bool cale = podany.size() == 14 && regon.size() == 14;
        if (cale ? podany == regon : podany.substr(0, 9) == regon.substr(0, 9)) continue;
        return cyfry(podany) && podany.size() <= 14 ? podany : std::string();
    }
    return std::nullopt;
}

std::string przedrostekRaportu(const std::string& raport)
{
    if (raport == "BIR11OsPrawna") return "praw_";
    if (raport == "BIR11JednLokalnaOsPrawnej") return "lokpraw_";
    if (raport == "BIR11JednLokalnaOsFizycznej") return "lokfiz_";
    return "fiz_";
}

} // namespace

std::string nazwaRaportuBIR(const std::string& typ, const std::string& silos)
{
    if (typ == "P") return "BIR11OsPrawna";
    if (typ == "LP") return "BIR11JednLokalnaOsPrawnej";
    if (typ == "LF") return "BIR11JednLokalnaOsFizycznej";
    if (typ == "F") {
        if (silos == "1") return "BIR11OsFizycznaDzialalnoscCeidg";
        if (silos == "2") return "BIR11OsFizycznaDzialalnoscRolnicza";
        if (silos == "3") return "BIR11OsFizycznaDzialalnoscPozostala";
        if (silos == "4") return "BIR11OsFizycznaDzialalnoscSkreslonaDo20141108";
    }
    return {};
}

std::string kopertaSoap(const std::string& typTresci, const std::string& tresc)
{
    const bool wieloczesciowa = male(przytnij(typTresci)).rfind("multipart/", 0) == 0 ||
                                (przytnij(typTresci).empty() && tresc.rfind("--", 0) == 0);
    if (!wieloczesciowa) return tresc;
    std::string granica = parametrTypu(typTresci, "boundary");
    if (granica.empty() && tresc.rfind("--", 0) == 0) granica = przytnij(tresc.substr(2, tresc.find('\n') - 2));
    if (granica.empty()) return {};
    const auto lista = czesci(tresc, granica);
    if (lista.empty()) return {};
    const std::string start = parametrTypu(typTresci, "start");
    if (!start.empty())
        for (const auto& c : lista)
            if (naglowekCzesci(c.naglowki, "Content-ID") == start) return c.tresc;
    return lista.front().tresc;
}

PodmiotBIR szukajWBIR(const std::string& adres, const std::string& klucz, const std::string& nip,
                      std::chrono::milliseconds czas)
{
    PodmiotBIR wynik;
    Sesja s(adres, klucz, czas);
    auto awaria = [&wynik, &s] {
        wynik.wynik = PodmiotBIR::Wynik::Awaria;
        wynik.przyczyna = s.przyczyna();
        return wynik;
    };
    bool odrzucony = false;
    if (!s.zaloguj(odrzucony)) {
        if (!odrzucony) return awaria();
        wynik.wynik = PodmiotBIR::Wynik::KluczOdrzucony;
        return wynik;
    }

    const Rekordy znalezione = odczytajRekordy(s, s.wywolaj("DaneSzukajPodmioty", false, [&nip](pugi::xml_node n) {
        n.append_child("ns:pParametryWyszukiwania").append_child("dat:Nip").text().set(nip.c_str());
    }));
    if (znalezione.nieznany) {
        wynik.wynik = PodmiotBIR::Wynik::Nieznany;
        return wynik;
    }
    if (znalezione.blad) return awaria();
    // A NIP may bring its local units along: the entity itself is the one wanted.
    auto glowny = std::find_if(znalezione.lista.begin(), znalezione.lista.end(),
                               [](const PolaBIR& p) { return pole(p, "Typ") == "F" || pole(p, "Typ") == "P"; });
    wynik.dane = glowny == znalezione.lista.end() ? znalezione.lista.front() : *glowny;

    const std::string raport = nazwaRaportuBIR(pole(wynik.dane, "Typ"), pole(wynik.dane, "SilosID"));
    if (!raport.empty()) {
        const std::string regon = pole(wynik.dane, "Regon");
        if (!cyfry(regon) || (regon.size() != 9 && regon.size() != 14)) {
            s.ustawPrzyczyne("nieczytelna odpowiedź usługi");
            s.slad("DaneSzukajPodmioty: REGON nieprawidłowy");
            return awaria();
        }
        const Rekordy pelny =
            odczytajRekordy(s, s.wywolaj("DanePobierzPelnyRaport", false, [&regon, &raport](pugi::xml_node n) {
                n.append_child("ns:pRegon").text().set(regon.c_str());
                n.append_child("ns:pNazwaRaportu").text().set(raport.c_str());
            }));
        if (pelny.nieznany) {
            s.ustawPrzyczyne("usługa nie podała raportu o podmiocie");
            s.slad("DanePobierzPelnyRaport: brak raportu " + raport);
            return awaria();
        }
        if (pelny.blad) return awaria();
        const std::string przedrostek = przedrostekRaportu(raport);
        auto innyPodmiot = [&wynik, &regon](const std::string& podany) {
            wynik.wynik = PodmiotBIR::Wynik::InnyPodmiot;
            wynik.regonPytany = regon;
            wynik.regonPodany = podany;
            wynik.dane.clear();
            wynik.raport.clear();
            return wynik;
        };
        if (const auto inny = innyRegon(pelny.lista.front(), przedrostek, regon)) return innyPodmiot(*inny);
        for (const auto& [nazwa, wartosc] : pelny.lista.front())
            if (nazwa.rfind(przedrostek, 0) == 0) wynik.raport[nazwa.substr(przedrostek.size())] = wartosc;
        // A natural person's surname and first name stand in the person's general report;
        // without it the entry names the business only.
        if (pole(wynik.dane, "Typ") == "F") {
            const Rekordy osoba =
                odczytajRekordy(s, s.wywolaj("DanePobierzPelnyRaport", false, [&regon](pugi::xml_node n) {
                    n.append_child("ns:pRegon").text().set(regon.c_str());
                    n.append_child("ns:pNazwaRaportu").text().set("BIR11OsFizycznaDaneOgolne");
                }));
            if (osoba.powtorzone) return awaria();
            if (!osoba.blad && !osoba.nieznany && !osoba.lista.empty()) {
                if (const auto inny = innyRegon(osoba.lista.front(), "fiz_", regon)) return innyPodmiot(*inny);
                for (const char* nazwa : {"nazwisko", "imie1"})
                    if (const std::string w = pole(osoba.lista.front(), std::string("fiz_") + nazwa); !w.empty())
                        wynik.raport[nazwa] = w;
            }
        }
    }
    wynik.wynik = PodmiotBIR::Wynik::Znaleziony;
    return wynik;
}

} // namespace jx
