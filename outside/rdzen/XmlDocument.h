#pragma once
// XML documents and elements on pugixml. Paths are plain element names joined by "/",
// resolved by us (no XPath), so a path built from data can only name elements.

#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace jx {

class XmlObject;
using XmlObjectPtr = std::shared_ptr<XmlObject>;

// One element. It keeps its document alive.
class XmlObject {
public:
    // XmlObject():new(parent, name): a new element; under parent when one is given.
    static XmlObjectPtr nowy(const XmlObjectPtr& rodzic, const std::string& nazwa);

    std::string getName() const;
    std::string getValue() const;
    void setValue(const std::string& wartosc);
    std::string getAtribute(const std::string& nazwa) const;
    void setAtribute(const std::string& nazwa, const std::string& wartosc);
    // Adds a copy of the element (with its content) as the last child; returns the copy.
    XmlObjectPtr addChild(const XmlObjectPtr& dziecko);
    // Adds a new empty child element.
    XmlObjectPtr addChild(const std::string& nazwa);
    std::vector<XmlObjectPtr> getChildList() const;

    // A path asked of an element resolves among its children, with or without a leading "/".
    XmlObjectPtr selectSingleNode(const std::string& sciezka) const;
    std::string selectValue(const std::string& sciezka) const;
    std::vector<XmlObjectPtr> select(const std::string& sciezka) const;

    std::string tekst() const; // the element as XML text

    struct Stan;
    explicit XmlObject(std::shared_ptr<Stan> stan);

private:
    std::shared_ptr<Stan> stan_;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();

    // Reads the file at sciezka, or the text when sciezka is empty; false on bad XML or
    // a missing file.
    bool load(const std::string& sciezka, const std::string& tekst = "");
    // Names then match by their local part ("ns:Faktura" is "Faktura").
    void ignoreNameSpace(bool ignoruj = true);
    XmlObjectPtr getRootElement() const;
    // Makes the element (a copy of it) the document's root.
    XmlObjectPtr setRootElement(const XmlObjectPtr& element);

    // "/root/a/b": from the root element. A path without the leading "/" starts with the
    // root element's children.
    XmlObjectPtr selectSingleNode(const std::string& sciezka) const;
    std::string selectValue(const std::string& sciezka) const;
    std::vector<XmlObjectPtr> select(const std::string& sciezka) const;

    std::string tekst() const;
    // Written to a temporary file and renamed into place.
    bool save(const std::string& sciezka) const;
    const std::string& blad() const { return blad_; }

private:
    std::shared_ptr<pugi::xml_document> dokument_;
    bool bezPrzestrzeniNazw_ = false;
    std::string blad_;
};

} // namespace jx
