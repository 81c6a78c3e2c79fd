/*
 * Wraps a pugixml tree in shared handles, each pairing one node with shared ownership of the tree
 * it lives in. A document loads or builds the tree, and slash-separated paths are walked one level
 * at a time from a starting node. Handles are views, so an edit through one shows in other handles
 * on the same node and in the text written on save. Loading installs a new tree and leaves earlier
 * handles on the former one, while setting a root empties the current tree in place.
 */
#include "XmlDocument.h"

#include "PlikiDanych.h"

#include <pugixml.hpp>

#include <filesystem>
#include <sstream>

namespace jx {

// A pugi node is a bare pointer into its document's memory, so the shared document keeps the node
// valid even after the XmlDocument that gave it is gone.
struct XmlObject::Stan {
    std::shared_ptr<pugi::xml_document> dokument;
    pugi::xml_node wezel;
    bool bezPrzestrzeniNazw = false;
};

namespace {

// Cuts at the first colon: "ns:Pozycja" gives "Pozycja", and a name without a colon comes back
// whole.
std::string nazwaLokalna(const char* nazwa)
{
    std::string n(nazwa);
    const auto p = n.find(':');
    return p == std::string::npos ? n : n.substr(p + 1);
}

// Text, comments and declarations never match. With namespaces ignored both sides lose their
// prefix, so the step "a:Poz" also finds "b:Poz"; otherwise the prefix must agree too.
bool pasuje(const pugi::xml_node& w, const std::string& nazwa, bool bezPrzestrzeni)
{
    if (w.type() != pugi::node_element) return false;
    return bezPrzestrzeni ? nazwaLokalna(w.name()) == nazwaLokalna(nazwa.c_str()) : nazwa == w.name();
}

std::vector<std::string> kroki(const std::string& sciezka)
{
    std::vector<std::string> wynik;
    std::string krok;
    std::istringstream in(sciezka);
    // Empty pieces are dropped, so "/a//b/" gives a, b: a double slash is no search at any depth,
    // and a leading one has to be noticed by the caller.
    while (std::getline(in, krok, '/'))
        if (!krok.empty()) wynik.push_back(krok);
    return wynik;
}

// Every element reached from the starting elements by the steps, in document order.
std::vector<pugi::xml_node> znajdz(std::vector<pugi::xml_node> biezace, const std::vector<std::string>& kroki,
                                   bool bezPrzestrzeni)
{
    // Each step replaces the set with its matching children: two "a" elements with two "b" each
    // give four nodes for "a/b". Without steps the starting nodes themselves come back.
    for (const auto& krok : kroki) {
        std::vector<pugi::xml_node> nastepne;
        for (const auto& w : biezace)
            for (auto d : w.children())
                if (pasuje(d, krok, bezPrzestrzeni)) nastepne.push_back(d);
        biezace = std::move(nastepne);
        if (biezace.empty()) break;
    }
    return biezace;
}

XmlObjectPtr opakuj(const std::shared_ptr<pugi::xml_document>& d, pugi::xml_node w, bool bezPrzestrzeni)
{
    // A null node becomes a null pointer, so callers have only the pointer to test.
    if (!w) return nullptr;
    auto s = std::make_shared<XmlObject::Stan>();
    s->dokument = d;
    s->wezel = w;
    s->bezPrzestrzeniNazw = bezPrzestrzeni;
    return std::make_shared<XmlObject>(s);
}

std::string tekstWezla(const pugi::xml_node& w)
{
    std::ostringstream out;
    w.print(out, "  ", pugi::format_indent);
    return out.str();
}

} // namespace

XmlObject::XmlObject(std::shared_ptr<Stan> stan) : stan_(std::move(stan)) {}

XmlObjectPtr XmlObject::nowy(const XmlObjectPtr& rodzic, const std::string& nazwa)
{
    // Without a parent the element gets a tree of its own, kept alive by the returned handle.
    if (rodzic) return rodzic->addChild(nazwa);
    auto d = std::make_shared<pugi::xml_document>();
    return opakuj(d, d->append_child(nazwa.c_str()), false);
}

std::string XmlObject::getName() const
{
    return stan_->wezel.name();
}
std::string XmlObject::getValue() const
{
    // Reads the first text or CDATA child only: text x, a child element, then text y yields x.
    // Without text the result is empty.
    return stan_->wezel.text().get();
}
void XmlObject::setValue(const std::string& wartosc)
{
    stan_->wezel.text().set(wartosc.c_str());
}

std::string XmlObject::getAtribute(const std::string& nazwa) const
{
    for (auto a : stan_->wezel.attributes()) {
        const bool zgodny =
            stan_->bezPrzestrzeniNazw ? nazwaLokalna(a.name()) == nazwaLokalna(nazwa.c_str()) : nazwa == a.name();
        if (zgodny) return a.value();
    }
    // A missing attribute and an empty one look the same to the caller.
    return "";
}

void XmlObject::setAtribute(const std::string& nazwa, const std::string& wartosc)
{
    // The name is compared whole here, prefix included, even when namespaces are ignored for
    // reading.
    auto a = stan_->wezel.attribute(nazwa.c_str());
    if (!a) a = stan_->wezel.append_attribute(nazwa.c_str());
    a.set_value(wartosc.c_str());
}

XmlObjectPtr XmlObject::addChild(const XmlObjectPtr& dziecko)
{
    if (!dziecko) return nullptr;
    // A deep copy is appended, so the child may come from another tree; later edits must go
    // through the returned handle to reach the copy.
    return opakuj(stan_->dokument, stan_->wezel.append_copy(dziecko->stan_->wezel), stan_->bezPrzestrzeniNazw);
}

XmlObjectPtr XmlObject::addChild(const std::string& nazwa)
{
    return opakuj(stan_->dokument, stan_->wezel.append_child(nazwa.c_str()), stan_->bezPrzestrzeniNazw);
}

std::vector<XmlObjectPtr> XmlObject::getChildList() const
{
    std::vector<XmlObjectPtr> wynik;
    for (auto d : stan_->wezel.children())
        if (d.type() == pugi::node_element) wynik.push_back(opakuj(stan_->dokument, d, stan_->bezPrzestrzeniNazw));
    return wynik;
}

std::vector<XmlObjectPtr> XmlObject::select(const std::string& sciezka) const
{
    std::vector<XmlObjectPtr> wynik;
    // The search starts at this element, so the path names its children first, with or without a
    // leading slash.
    for (auto w : znajdz({stan_->wezel}, kroki(sciezka), stan_->bezPrzestrzeniNazw))
        wynik.push_back(opakuj(stan_->dokument, w, stan_->bezPrzestrzeniNazw));
    return wynik;
}

XmlObjectPtr XmlObject::selectSingleNode(const std::string& sciezka) const
{
    auto w = select(sciezka);
    return w.empty() ? nullptr : w.front();
}

std::string XmlObject::selectValue(const std::string& sciezka) const
{
    auto w = selectSingleNode(sciezka);
    return w ? w->getValue() : "";
}

std::string XmlObject::tekst() const
{
    return tekstWezla(stan_->wezel);
}

XmlDocument::XmlDocument() : dokument_(std::make_shared<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;

bool XmlDocument::load(const std::string& sciezka, const std::string& tekst)
{
    dokument_ = std::make_shared<pugi::xml_document>();
    // A non-empty path wins and the text is then ignored.
    const auto wynik = sciezka.empty() ? dokument_->load_string(tekst.c_str())
                                       : dokument_->load_file(std::filesystem::path(sciezka).c_str());
    blad_ = wynik ? "" : wynik.description();
    if (!wynik) dokument_->reset(); // no half-read document is left to query
    return static_cast<bool>(wynik);
}

// Handles copy this setting when they are made, so a change does not reach those already given
// out.
void XmlDocument::ignoreNameSpace(bool ignoruj)
{
    bezPrzestrzeniNazw_ = ignoruj;
}

XmlObjectPtr XmlDocument::getRootElement() const
{
    return opakuj(dokument_, dokument_->document_element(), bezPrzestrzeniNazw_);
}

XmlObjectPtr XmlDocument::setRootElement(const XmlObjectPtr& element)
{
    dokument_->reset();
    auto deklaracja = dokument_->append_child(pugi::node_declaration);
    deklaracja.append_attribute("version") = "1.0";
    deklaracja.append_attribute("encoding") = "UTF-8";
    // A temporary handle on the document node lets addChild copy the element in after the
    // declaration. For a null element the result is null and only the declaration remains.
    XmlObject korzen(std::make_shared<XmlObject::Stan>(XmlObject::Stan{dokument_, *dokument_, bezPrzestrzeniNazw_}));
    return korzen.addChild(element);
}

std::vector<XmlObjectPtr> XmlDocument::select(const std::string& sciezka) const
{
    auto k = kroki(sciezka);
    std::vector<pugi::xml_node> start;
    // A leading slash starts above the root, so the path must name it: "/Root/Item" finds what
    // "Item" finds from the root element.
    if (!sciezka.empty() && sciezka.front() == '/') {
        start = {*dokument_};
    } else {
        start = {dokument_->document_element()};
    }
    std::vector<XmlObjectPtr> wynik;
    for (auto w : znajdz(start, k, bezPrzestrzeniNazw_))
        wynik.push_back(opakuj(dokument_, w, bezPrzestrzeniNazw_));
    return wynik;
}

XmlObjectPtr XmlDocument::selectSingleNode(const std::string& sciezka) const
{
    auto w = select(sciezka);
    return w.empty() ? nullptr : w.front();
}

std::string XmlDocument::selectValue(const std::string& sciezka) const
{
    auto w = selectSingleNode(sciezka);
    return w ? w->getValue() : "";
}

std::string XmlDocument::tekst() const
{
    std::ostringstream out;
    dokument_->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

bool XmlDocument::save(const std::string& sciezka) const
{
    // Through the door to files under the data root: its temporary name made afresh, never
    // followed, and no link on its way.
    return zapiszPlikDanych(sciezka, tekst()).empty();
}

} // namespace jx
