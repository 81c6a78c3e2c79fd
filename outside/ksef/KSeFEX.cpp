#include "KSeFEX.h"

#include "BladWykonania.h"
#include "RejestrKlas.h"
#include "Tekst.h"

#include <pugixml.hpp>

#include <cstdint>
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

std::optional<double> KSeFEX::kwota(const std::string& tekst)
{
    // The schema's amount: an optional minus, at most 16 digits, then optionally a point and
    // one or two decimals. Counted in grosze, so "0.10" is exactly what a typed 0.10 is.
    std::size_t i = 0;
    const bool ujemna = !tekst.empty() && tekst[0] == '-';
    if (ujemna) ++i;
    const auto cyfra = [&](std::size_t j) { return j < tekst.size() && tekst[j] >= '0' && tekst[j] <= '9'; };
    const std::size_t poczatek = i;
    std::int64_t grosze = 0;
    while (cyfra(i))
        grosze = grosze * 10 + (tekst[i++] - '0');
    const std::size_t cyfr = i - poczatek;
    if (cyfr == 0 || cyfr > 16) return std::nullopt;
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
    const double zlote = static_cast<double>(grosze) / 100.0;
    return ujemna ? -zlote : zlote;
}

Tablica KSeFEX::wczytajWezel(const std::string& wezel, const std::string& rozszerzenie)
{
    Tablica wpisy;
    pugi::xml_document d;
    if (wezel.empty() || ALLTRIM(rozszerzenie).empty() || !d.load_string(rozszerzenie.c_str())) return wpisy;
    for (const pugi::xpath_node& n : d.select_nodes(("//" + wezel).c_str())) {
        const pugi::xml_node w = n.node();
        // Blanks around an element's number belong to the XML, not to the number.
        const std::string tekst = ALLTRIM(w.child_value("Kwota"));
        const std::optional<double> liczba = kwota(tekst);
        if (!liczba)
            throw BladWykonania("Nieprawidłowa kwota \"" + doKomunikatu(tekst) + "\" w " + wezel +
                                " danych e-faktury (oczekiwano zapisu takiego jak 1234.56 lub -10.5).");
        wpisy.push_back(Wartosc{Wartosc(*liczba), Wartosc(std::string(w.child_value("Powod")))});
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
