// The exemption periods of a partner as the XML text of the column OKR_ZWOL:
//   <okresyZwolnienia><okresZwolnienia powod="L4" od="2024-03-01" do="2024-03-10" kod="123"/>...</okresyZwolnienia>
// One root element holds the periods, so the text is a well-formed document with any
// number of them. Texts of earlier versions, with the periods side by side at the top
// level and dates in the user's date format, are read as well.

#include "years/Wspolnik.h"

#include "Liczby.h"
#include "TabelaDbf.h"
#include "Tekst.h"

#include <pugixml.hpp>

#include <sstream>

namespace jx::podstawy {

namespace {

constexpr const char* elementOkresu = "okresZwolnienia";
constexpr const char* elementListy = "okresyZwolnienia";

// Dates are written in one fixed form, whatever date format the user has chosen.
std::string tekstDaty(const Data& data)
{
    return data.pusta() ? std::string() : data.iso();
}

bool jestIso(const std::string& t)
{
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// The fixed form, or the day-month-year text of earlier versions under any separator.
Data dataZTekstu(const std::string& tekst)
{
    const std::string t = ALLTRIM(tekst);
    if (t.empty()) return {};
    if (jestIso(t)) return Data::zIso(t);
    return CTOD(t);
}

Wspolnik::OkresZwolnienia okresZElementu(const pugi::xml_node& element)
{
    Wspolnik::OkresZwolnienia okres;
    okres.powod = element.attribute("powod").as_string();
    okres.od = dataZTekstu(element.attribute("od").as_string());
    okres.doDnia = dataZTekstu(element.attribute("do").as_string());
    // Through the one reading of a stored number: a damaged code is no code, and is named.
    const WartoscZapisana kod =
        czytajZapisana(element.attribute("kod").as_string(), 15, 15, {"okresach zwolnienia wspólnika", "kod", ""});
    if (!kod.odmowa.empty()) TabelaDbf::zglosBlad(kod.odmowa + ".");
    okres.kod = kod.liczba.value_or(0);
    return okres;
}

void dodajOkresy(const pugi::xml_node& rodzic, std::vector<Wspolnik::OkresZwolnienia>& okresy)
{
    for (const pugi::xml_node& dziecko : rodzic.children()) {
        if (dziecko.type() != pugi::node_element) continue;
        const std::string nazwa = dziecko.name();
        if (nazwa == elementOkresu) okresy.push_back(okresZElementu(dziecko));
        // The root of the current form; earlier texts had the periods at the top.
        else if (nazwa == elementListy && rodzic.type() == pugi::node_document)
            dodajOkresy(dziecko, okresy);
    }
}

} // namespace

std::string Wspolnik::okresyZwolnieniaDoXML(const std::vector<OkresZwolnienia>& okresy)
{
    if (okresy.empty()) return {};
    pugi::xml_document dokument;
    pugi::xml_node lista = dokument.append_child(elementListy);
    for (const OkresZwolnienia& okres : okresy) {
        pugi::xml_node element = lista.append_child(elementOkresu);
        element.append_attribute("powod").set_value(okres.powod.c_str());
        element.append_attribute("od").set_value(tekstDaty(okres.od).c_str());
        element.append_attribute("do").set_value(tekstDaty(okres.doDnia).c_str());
        if (okres.kod != 0) element.append_attribute("kod").set_value(STRTRIM(okres.kod).c_str());
    }
    std::ostringstream tekst;
    dokument.save(tekst, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return tekst.str();
}

std::vector<Wspolnik::OkresZwolnienia> Wspolnik::okresyZwolnieniaZXML(const std::string& xml)
{
    std::vector<OkresZwolnienia> okresy;
    if (ALLTRIM(xml).empty()) return okresy;
    pugi::xml_document dokument;
    // Earlier texts put several elements at the top level; reading them as a fragment
    // keeps every one of them.
    const pugi::xml_parse_result wynik =
        dokument.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!wynik) return okresy; // a text that is no XML holds no periods the program wrote
    dodajOkresy(dokument, okresy);
    return okresy;
}

std::string Wspolnik::powodOkresuZwolnieniaPelen(const std::string& powod)
{
    return powod == "L4" ? "L4" : "Inny powód";
}

} // namespace jx::podstawy
