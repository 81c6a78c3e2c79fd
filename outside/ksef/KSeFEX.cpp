#include "KSeFEX.h"

#include "RejestrKlas.h"
#include "Tekst.h"

#include <pugixml.hpp>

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

} // namespace

Tablica KSeFEX::wczytajWezel(const std::string& wezel, const std::string& rozszerzenie)
{
    Tablica wpisy;
    pugi::xml_document d;
    if (wezel.empty() || ALLTRIM(rozszerzenie).empty() || !d.load_string(rozszerzenie.c_str())) return wpisy;
    for (const pugi::xpath_node& n : d.select_nodes(("//" + wezel).c_str())) {
        const pugi::xml_node w = n.node();
        const std::string kwota = ALLTRIM(w.child_value("Kwota"));
        double liczba = 0;
        try {
            std::size_t koniec = 0;
            liczba = kwota.empty() ? 0 : std::stod(kwota, &koniec);
            if (koniec != kwota.size()) liczba = 0;
        } catch (const std::exception&) {
            liczba = 0;
        }
        wpisy.push_back(Wartosc{Wartosc(liczba), Wartosc(std::string(w.child_value("Powod")))});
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
