#pragma once
// The national e-invoice helpers (FunkcjeKSeF): whether the e-invoice system is on and
// obligatory, the e-invoice kind of a document and its description on entry forms, the goods
// row matching a line of a received e-invoice, whether a goods receipt may be made from it,
// and the payment form named in the invoice's XML (the published FA schema: document element
// Faktura, invoice element Fa or FakturaRR, payment element Platnosc).
//
// XML that lacks a path asked for yields empty values, never an error.

#include "Data.h"
#include "Wartosc.h"
#include "XmlDocument.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace jx {
class PoleEdycyjne;
}

namespace jx::podstawy {

// An e-invoice document, or one of its elements, as the helpers read it: the framework's XML
// document or element, or an object of the runtime that answers selectSingleNode and
// selectValue (what an outside module hands over by name).
class WezelXml {
public:
    WezelXml() = default;
    WezelXml(const XmlDocument& dokument) : dokument_(&dokument) {}
    WezelXml(std::shared_ptr<const XmlDocument> dokument) : dokument_(dokument.get()), wlasny_(std::move(dokument)) {}
    WezelXml(XmlObjectPtr element) : element_(std::move(element)) {}
    explicit WezelXml(ObiektPtr obiekt) : obiekt_(std::move(obiekt)) {}

    // A runtime value as an XML node: an object (ours or another's); anything else is empty.
    static WezelXml zWartosci(const Wartosc& w);

    bool pusty() const { return !dokument_ && !element_ && !obiekt_; }
    // The element at the path, or nothing. A path with a leading "/" asked of an element
    // reaches its children.
    std::optional<WezelXml> wezel(const std::string& sciezka) const;
    std::string selectValue(const std::string& sciezka) const;
    // As a runtime value: the object handed over, or an object of the runtime over the
    // element or document.
    Wartosc jakoWartosc() const;

private:
    const XmlDocument* dokument_ = nullptr;
    std::shared_ptr<const XmlDocument> wlasny_;
    XmlObjectPtr element_;
    ObiektPtr obiekt_;
};

// The XML document or element as an object of the runtime, answering selectSingleNode and
// selectValue by name.
Wartosc obiektXml(std::shared_ptr<const XmlDocument> dokument);
Wartosc obiektXml(XmlObjectPtr element);

class FunkcjeKSeF {
public:
    static bool wlaczony();
    // From KSEF_DATA of the company settings on (a setting never saved: never).
    static bool obowiazuje(const Data& data = Data::dzis());
    // "OFF", "BFK", "DI" (exactly) to their descriptions; "" otherwise.
    static std::string opisWedlugTypu(const std::string& kod);
    static std::string ustalKSefTyp(bool dowodInny);
    // {MAGAZYN, INDEX} of the TOWAR row matching an e-invoice line by EAN code, index (also
    // without inner blanks, without trailing dashes) or name, as the company settings allow.
    static std::optional<std::pair<std::string, std::string>>
    znajdzTowar(const std::string& ean, const std::string& indeks, const std::string& nazwa);
    // With warehouse management, for an e-invoice of another party than the company itself.
    static bool moznaWystawicPZ(const std::string& nip);
    // Sets the description field from the kind field, editable or not.
    static void zmianaTypuDokumentuKseFWPolach(PoleEdycyjne* poleTypu, PoleEdycyjne* poleOpisu,
                                               const std::string& rodzaj = " ");
    // The same on fields handed over by name: objects of the runtime that answer pobierzDana,
    // ustawDana, enable and disable (the field protocol of the windows).
    static void zmianaTypuDokumentuKseFWPolach(const ObiektPtr& poleTypu, const ObiektPtr& poleOpisu,
                                               const std::string& rodzaj = " ");
    static std::string ustalFormePlatnosci(const WezelXml& xml);
    static std::string ustalFormePlatnosciFakturyRR(const WezelXml& xml);
    static WezelXml elementFA(const WezelXml& xml);
    static WezelXml elementFakturaRR(const WezelXml& xml);

    // FunkcjeKSeF() and its methods by name; XML and fields are objects of the runtime.
    static void zarejestrujKlase();
};

} // namespace jx::podstawy
