#pragma once
// One reading of a rate source's answer, shared by every source and format (the national bank's
// API in JSON and XML, its table files, the European bank's series): the rate text read exactly,
// and an XML answer whose names are resolved through their namespaces before any repeat is
// judged. A field the answer gives twice could be read either way, so the answer is refused
// rather than one of them taken; a refusal names the source and why.

#include "vat/Kursy.h"

#include <pugixml.hpp>

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace jx::podstawy {

// "Odpowiedź serwisu kursów <serwis> jest nieczytelna (<szczegol>)."
OdpowiedzZrodla odpowiedzNieczytelna(const std::string& serwis, const std::string& szczegol);

// The refusal of an answer that gives `pole` more than once.
OdpowiedzZrodla polePowtorzone(const std::string& serwis, const std::string& pole);

// A rate text ("0.011234", "1,1234", "2.5e-05") as the rate per `mnoznik` units when the text
// gives it per `dzielnik` units, exactly, kept to six places; a refusal with its reason for
// anything but a positive decimal that stays positive at those places.
struct KursZTekstu {
    Dziesietna kurs;
    std::optional<OdpowiedzZrodla> odmowa;
    bool dokladny = true; // false: the rate per `mnoznik` units needs more than six places
};
KursZTekstu kursZTekstu(const std::string& serwis, std::string tekst, Dziesietna mnoznik, int dzielnik = 1);

// An XML answer read once: every element's name resolved through the namespaces in scope
// ("{uri}local", or "local" in no namespace), an attribute or element given twice under one
// element refused by its resolved name ("a:Mid" with "a" bound to the default namespace is "Mid"
// given again). Elements whose local name is in `powtarzalne` may stand many times (the rows of a
// table); within those in `nieczytane` (a header the source never reads) only attributes are
// judged. A deep answer is walked without recursion.
class OdpowiedzXml {
public:
    OdpowiedzXml(std::string serwis, const std::string& tekst, const std::set<std::string>& powtarzalne = {},
                 const std::set<std::string>& nieczytane = {});

    // Why the answer is refused, or nullopt when it may be read.
    const std::optional<OdpowiedzZrodla>& odmowa() const { return odmowa_; }

    pugi::xml_node korzen() const { return dok_.document_element(); }
    // The element's resolved name.
    std::string nazwa(const pugi::xml_node& n) const;
    // "{uri}" of the element's namespace, "" when it is in none.
    std::string przestrzen(const pugi::xml_node& n) const;

    // The children of that resolved name.
    std::vector<pugi::xml_node> dzieci(const pugi::xml_node& rodzic, const std::string& nazwa) const;
    // The child of that resolved name (one at most, unless its name may repeat: then the first).
    pugi::xml_node dziecko(const pugi::xml_node& rodzic, const std::string& nazwa) const;
    // The child of that local name in the parent's own namespace.
    pugi::xml_node dzieckoObok(const pugi::xml_node& rodzic, const std::string& lokalna) const
    {
        return dziecko(rodzic, przestrzen(rodzic) + lokalna);
    }

    // A field's text: nullopt when the element is missing, a refusal when an element stands
    // within its text. Text and CDATA pieces are joined in order (a comment between them is no
    // part of the value).
    struct Pole {
        std::optional<std::string> tekst;
        std::optional<OdpowiedzZrodla> odmowa;
    };
    Pole pole(const pugi::xml_node& element, const std::string& lokalna) const;
    // An attribute in no namespace (written without a prefix), nullopt when missing.
    static std::optional<std::string> atrybut(const pugi::xml_node& n, const char* nazwa);

private:
    void sprawdz(const std::set<std::string>& powtarzalne, const std::set<std::string>& nieczytane);

    std::string serwis_;
    pugi::xml_document dok_;
    std::unordered_map<const pugi::xml_node_struct*, std::string> nazwy_;
    std::optional<OdpowiedzZrodla> odmowa_;
};

} // namespace jx::podstawy
