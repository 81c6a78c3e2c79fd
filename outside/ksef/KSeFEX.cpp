#include "KSeFEX.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "Tekst.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace jx {

namespace {

class CzytnikWezla : public Obiekt {
public:
    explicit CzytnikWezla(std::string wezel) : wezel_(std::move(wezel)) {}
    std::string nazwaKlasy() const override { return "KSeFEXNode"; }
    Wartosc wyslij(std::string_view metoda, Argumenty a) override
    {
        if (UPPER(std::string(metoda)) == "LOADKSEFNODE")
            return Wartosc(KSeFEX::wczytajWezel(wezel_, argument(a, 0).jakoTekst()));
        return Obiekt::wyslij(metoda, a);
    }

private:
    std::string wezel_;
};

// An amount text as a message shows it: at most 40 bytes, control characters as "?".
std::string doKomunikatu(const std::string& tekst)
{
    std::string t = tekst.size() > 40 ? tekst.substr(0, 40) + "..." : tekst;
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return t;
}

} // namespace

std::optional<std::int64_t> KSeFEX::kwota(const std::string& tekst)
{
    // The schema's amount, -?([1-9]\d{0,15}|0)(\.\d{1,2})?: an optional minus, 0 or up to 16
    // digits without a leading 0, then optionally a point and one or two decimals. Counted in
    // grosze, so "0.10" is exactly what a typed 0.10 is.
    std::size_t i = 0;
    const bool ujemna = !tekst.empty() && tekst[0] == '-';
    if (ujemna) ++i;
    const auto cyfra = [&](std::size_t j) { return j < tekst.size() && tekst[j] >= '0' && tekst[j] <= '9'; };
    const std::size_t poczatek = i;
    std::int64_t grosze = 0;
    while (cyfra(i) && i - poczatek < 17)
        grosze = grosze * 10 + (tekst[i++] - '0');
    const std::size_t cyfr = i - poczatek;
    if (cyfr == 0 || cyfr > 16 || (cyfr > 1 && tekst[poczatek] == '0')) return std::nullopt;
    int miejsc = 0;
    if (i < tekst.size() && tekst[i] == '.') {
        ++i;
        while (cyfra(i) && miejsc < 3) {
            grosze = grosze * 10 + (tekst[i++] - '0');
            ++miejsc;
        }
        if (miejsc == 0 || miejsc > 2) return std::nullopt;
    }
    if (i != tekst.size()) return std::nullopt;
    for (; miejsc < 2; ++miejsc)
        grosze *= 10;
    // At most 18 digits: within the 64-bit count, exactly.
    return ujemna ? -grosze : grosze;
}

std::string KSeFEX::tekstKwoty(std::int64_t grosze)
{
    const std::uint64_t modul = grosze < 0 ? 0 - static_cast<std::uint64_t>(grosze) : static_cast<std::uint64_t>(grosze);
    const std::uint64_t setne = modul % 100;
    return (grosze < 0 ? "-" : "") + std::to_string(modul / 100) + "." + (setne < 10 ? "0" : "") +
           std::to_string(setne);
}

namespace {

// The whole text of an element as XML reads it: its text and CDATA sections joined, comments and
// processing instructions left out, the blanks around it (space, tab, line ends) dropped as the
// schema's number type collapses them; none when the element holds another element.
std::optional<std::string> tekstElementu(const pugi::xml_node& e)
{
    std::string t;
    for (const pugi::xml_node& n : e.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            t += n.value();
        else if (n.type() == pugi::node_element)
            return std::nullopt;
    }
    const auto bialy = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t od = 0, doKonca = t.size();
    while (od < doKonca && bialy(t[od]))
        ++od;
    while (doKonca > od && bialy(t[doKonca - 1]))
        --doKonca;
    return t.substr(od, doKonca - od);
}

} // namespace

Tablica KSeFEX::wczytajWezel(const std::string& wezel, const std::string& rozszerzenie)
{
    Tablica wpisy;
    pugi::xml_document d;
    if (wezel.empty() || ALLTRIM(rozszerzenie).empty()) return wpisy;
    // Blanks between a comment and a number are the number's: kept as the XML has them.
    const pugi::xml_parse_result wynik =
        d.load_string(rozszerzenie.c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!wynik)
        throw BladWykonania("Nie można odczytać " + wezel +
                            ": dane e-faktury nie są poprawnym dokumentem XML (błąd przy znaku " +
                            std::to_string(wynik.offset + 1) + ").");
    for (const pugi::xpath_node& n : d.select_nodes(("//" + wezel).c_str())) {
        const pugi::xml_node w = n.node();
        const pugi::xml_node pierwsza = w.child("Kwota");
        if (!pierwsza) throw BladWykonania("Brak kwoty w " + wezel + " danych e-faktury.");
        if (pierwsza.next_sibling("Kwota"))
            throw BladWykonania("Więcej niż jedna kwota w " + wezel + " danych e-faktury.");
        const std::optional<std::string> tekst = tekstElementu(pierwsza);
        const std::optional<std::int64_t> grosze = tekst ? kwota(*tekst) : std::nullopt;
        if (!grosze)
            throw BladWykonania("Nieprawidłowa kwota \"" + doKomunikatu(tekst.value_or("<element>")) + "\" w " + wezel +
                                " danych e-faktury (oczekiwano zapisu takiego jak 1234.56 lub -10.5).");
        // The runtime's number is the double nearest to the amount; the exact amount goes beside it.
        const std::string dokladna = tekstKwoty(*grosze);
        wpisy.push_back(Wartosc{Wartosc(std::strtod(dokladna.c_str(), nullptr)),
                                Wartosc(std::string(w.child_value("Powod"))), Wartosc(dokladna)});
    }
    return wpisy;
}

void KSeFEX::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("KSeFEX");
    r.metodaKlasy("KSeFEX", "forID", [](Argumenty a) {
        return Wartosc(ObiektPtr(std::make_shared<CzytnikWezla>(argument(a, 0).jakoTekst())));
    });
}

} // namespace jx
