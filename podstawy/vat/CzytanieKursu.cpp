/*
 * Reads rates out of an exchange rate service's answer and reports trouble as a refusal value
 * carrying a Polish message. Rate text is turned into whole-number digits and a scale, and divided
 * just once, at the end. XML is parsed and walked in the constructor, which fills the table of
 * resolved names that the later look-ups depend on. The walk stops at the first repeat and leaves
 * that table partial, so odmowa() has to be checked before fields are read.
 */
#include "vat/CzytanieKursu.h"

#include "Tekst.h"

#include <map>
#include <string_view>

namespace jx::podstawy {

OdpowiedzZrodla odpowiedzNieczytelna(const std::string& serwis, const std::string& szczegol)
{
    return OdpowiedzZrodla::blad("Odpowiedź serwisu kursów " + serwis + " jest nieczytelna (" + szczegol + ").");
}

OdpowiedzZrodla polePowtorzone(const std::string& serwis, const std::string& pole)
{
    return odpowiedzNieczytelna(serwis, "pole " + pole + " powtórzone");
}

// Holds the number as cyfry / skala, so no binary fraction is involved. "2.5e-05" becomes 25 / 10,
// the exponent raises the scale to 1000000, and with both units 1 the result is 0.000025.
KursZTekstu kursZTekstu(const std::string& serwis, std::string tekst, Dziesietna mnoznik, int dzielnik)
{
    // The refusals quote the text as received; tekst itself is trimmed, altered and cut below.
    const std::string podany = tekst;
    const KursZTekstu nieczytelny{{}, odpowiedzNieczytelna(serwis, "kurs " + podany)};
    tekst = ALLTRIM(tekst);
    // Both separators become a point, so "1.234,5" has two and is refused in the digit loop rather
    // than guessed at.
    for (char& c : tekst)
        if (c == ',') c = '.';
    // The sign is only remembered here, so "-1.2" is refused as not positive but "-abc" as
    // unreadable.
    const bool ujemny = !tekst.empty() && tekst[0] == '-';
    if (ujemny) tekst.erase(0, 1);
    int wykladnik = 0;
    if (const auto e = tekst.find_first_of("eE"); e != std::string::npos) {
        try {
            std::size_t dl = 0;
            wykladnik = std::stoi(tekst.substr(e + 1), &dl);
            // stoi stops quietly at the first character it cannot use, so the length check is what
            // refuses "2e5x". The lower bound also limits how far the scale can grow.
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
        // Tested before the digit is added. Zeros before the point cost nothing, but each place
        // after it counts, so a sixteenth decimal is refused even if it is zero.
        if (cyfry >= 100'000'000'000'000 || skala >= 1'000'000'000'000'000) return nieczytelny; // 15 digits
        cyfry = cyfry * 10 + (c - '0');
        if (przecinek) skala *= 10;
        jakas = true;
    }
    // Without a digit ("", "." or "e5") there is no number. The divisor's limit keeps the product
    // below in 128 bits: 10^27 * 10^5 * 10^6 is 10^38.
    if (!jakas || dzielnik <= 0 || dzielnik > 100'000) return nieczytelny;
    if (ujemny || cyfry == 0)
        return {{}, OdpowiedzZrodla::blad("Kurs " + ALLTRIM(podany) + " podany przez serwis nie jest dodatni.")};
    for (; wykladnik > 0; --wykladnik)
        cyfry *= 10;
    for (; wykladnik < 0; ++wykladnik)
        skala *= 10;
    // milionowe() carries a factor of 10^6, which kSkala in the divisor cancels. "1,1234" for 100
    // units gives 11234 * 10^8 / (10^4 * 10^6) = 112.34.
    const Dziesietna k = Dziesietna::zUlamka(cyfry * mnoznik.milionowe(), skala * dzielnik * Dziesietna::kSkala, 6);
    // kSkala is left out on purpose: the remainder then shows whether the rate is a whole number
    // of millionths. "1" given per 3 units leaves 1000000 % 3 = 1, so it is not exact.
    const bool dokladny = (cyfry * mnoznik.milionowe()) % (skala * dzielnik) == 0;
    // "0.0000004" rounds to zero and is refused, while "0.0000005" rounds up to 0.000001.
    if (k.zero())
        return {{},
                OdpowiedzZrodla::blad("Kurs " + ALLTRIM(podany) +
                                      " podany przez serwis po zaokrągleniu do 6 miejsc po przecinku wynosi zero.")};
    return {k, {}, dokladny};
}

namespace {

std::string_view lokalnaCzesc(std::string_view nazwa)
{
    const std::size_t dwukropek = nazwa.find(':');
    return dwukropek == std::string_view::npos ? nazwa : nazwa.substr(dwukropek + 1);
}

// The resolved name's local part: after "}" when it has a namespace.
std::string_view lokalnaRozwiazanej(std::string_view nazwa)
{
    // A namespace URI may hold colons itself, so a resolved name is cut at the brace, not with
    // lokalnaCzesc.
    const std::size_t klamra = nazwa.find('}');
    return klamra == std::string_view::npos ? nazwa : nazwa.substr(klamra + 1);
}

} // namespace

OdpowiedzXml::OdpowiedzXml(std::string serwis, const std::string& tekst, const std::set<std::string>& powtarzalne,
                           const std::set<std::string>& nieczytane)
    : serwis_(std::move(serwis))
{
    if (!dok_.load_buffer(tekst.data(), tekst.size()) || !dok_.document_element()) {
        odmowa_ = odpowiedzNieczytelna(serwis_, "błędny XML");
        return;
    }
    sprawdz(powtarzalne, nieczytane);
}

// Walks the document once, keeping each prefix's bindings on a stack of its own, so a deep
// answer costs its size: records every element's resolved name and stops at the first name
// given twice under one element.
void OdpowiedzXml::sprawdz(const std::set<std::string>& powtarzalne, const std::set<std::string>& nieczytane)
{
    std::map<std::string, std::vector<std::string>> wiazania; // prefix ("" the default) -> URIs, innermost last
    wiazania["xml"].push_back("http://www.w3.org/XML/1998/namespace");
    const auto rozwiaz = [&](std::string_view nazwa, bool element) {
        const std::size_t dwukropek = nazwa.find(':');
        const std::string prefiks(dwukropek == std::string_view::npos ? std::string_view()
                                                                      : nazwa.substr(0, dwukropek));
        const std::string_view lokalna = lokalnaCzesc(nazwa);
        // an unprefixed attribute is in no namespace; an unbound prefix stands as written
        if (prefiks.empty() && !element) return std::string(lokalna);
        const auto w = wiazania.find(prefiks);
        // A prefix whose scope has ended stays in the map with an empty stack, and counts as
        // unbound.
        if (w == wiazania.end() || w->second.empty()) return std::string(nazwa);
        if (w->second.back().empty()) return std::string(lokalna); // xmlns="": no namespace
        return "{" + w->second.back() + "}" + std::string(lokalna);
    };
    // An empty string means the default namespace is declared; nullopt means an ordinary
    // attribute.
    const auto deklaracja = [](std::string_view nazwa) -> std::optional<std::string> {
        if (nazwa == "xmlns") return std::string();
        if (nazwa.substr(0, 6) == "xmlns:") return std::string(nazwa.substr(6));
        return std::nullopt;
    };
    // One open level: the next sibling to visit, the names already seen there, the prefixes to
    // unbind when it ends, and whether repeated elements are judged.
    struct Rama {
        pugi::xml_node nastepne;
        std::set<std::string> elementy;
        std::vector<std::string> prefiksy;
        bool czytana;
    };
    std::vector<Rama> stos;
    stos.push_back({dok_.first_child(), {}, {}, true});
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
        // Move on before the child is pushed: push_back may reallocate the stack and leave r
        // dangling.
        r.nastepne = n.next_sibling();
        Rama dziecko{n.first_child(), {}, {}, r.czytana};
        // Bindings come first, because a declaration also applies to the name of the element
        // carrying it.
        for (const pugi::xml_attribute a : n.attributes())
            if (const auto p = deklaracja(a.name())) {
                wiazania[*p].push_back(a.value());
                dziecko.prefiksy.push_back(*p);
            }
        const auto odmow = [&](std::string_view nazwa) {
            for (const std::string& p : dziecko.prefiksy)
                wiazania[p].pop_back();
            odmowa_ = polePowtorzone(serwis_, std::string(lokalnaCzesc(nazwa)));
        };
        const std::string nazwa = rozwiaz(n.name(), true);
        nazwy_[n.internal_object()] = nazwa;
        const bool powtarzalna = powtarzalne.count(std::string(lokalnaRozwiazanej(nazwa))) > 0;
        // r.czytana is the parent's flag, so an unread element is itself still judged among its
        // siblings.
        if (!r.elementy.insert(nazwa).second && r.czytana && !powtarzalna) return odmow(n.name());
        std::set<std::string> atrybuty;
        for (const pugi::xml_attribute a : n.attributes()) {
            const bool xmlns = deklaracja(a.name()).has_value();
            if (!atrybuty.insert(xmlns ? std::string(a.name()) : rozwiaz(a.name(), false)).second)
                return odmow(a.name());
        }
        // Each child frame copies this flag, so it reaches every depth below.
        if (nieczytane.count(std::string(lokalnaRozwiazanej(nazwa)))) dziecko.czytana = false;
        stos.push_back(std::move(dziecko));
    }
}

std::string OdpowiedzXml::nazwa(const pugi::xml_node& n) const
{
    const auto w = nazwy_.find(n.internal_object());
    return w == nazwy_.end() ? std::string() : w->second;
}

std::string OdpowiedzXml::przestrzen(const pugi::xml_node& n) const
{
    // The closing brace is kept, so dzieckoObok can append a local name directly.
    const std::string pelna = nazwa(n);
    const std::size_t klamra = pelna.find('}');
    return pelna.size() > 0 && pelna[0] == '{' && klamra != std::string::npos ? pelna.substr(0, klamra + 1)
                                                                              : std::string();
}

std::vector<pugi::xml_node> OdpowiedzXml::dzieci(const pugi::xml_node& rodzic, const std::string& szukana) const
{
    std::vector<pugi::xml_node> w;
    for (const pugi::xml_node c : rodzic.children())
        if (c.type() == pugi::node_element && nazwa(c) == szukana) w.push_back(c);
    return w;
}

pugi::xml_node OdpowiedzXml::dziecko(const pugi::xml_node& rodzic, const std::string& szukana) const
{
    for (const pugi::xml_node c : rodzic.children())
        if (c.type() == pugi::node_element && nazwa(c) == szukana) return c;
    return {};
}

OdpowiedzXml::Pole OdpowiedzXml::pole(const pugi::xml_node& element, const std::string& lokalna) const
{
    // An element that is present but empty gives an empty string, not nullopt.
    const pugi::xml_node n = dzieckoObok(element, lokalna);
    if (!n) return {};
    std::string t;
    for (const pugi::xml_node c : n.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            t += c.value();
        else if (c.type() == pugi::node_element)
            return {std::nullopt,
                    odpowiedzNieczytelna(serwis_, "pole " + lokalna + " zawiera element zamiast samego tekstu")};
    }
    return {t, std::nullopt};
}

std::optional<std::string> OdpowiedzXml::atrybut(const pugi::xml_node& n, const char* nazwa)
{
    // Matches the name as written, without resolving prefixes.
    const pugi::xml_attribute a = n.attribute(nazwa);
    if (!a) return std::nullopt;
    return std::string(a.value());
}

} // namespace jx::podstawy
