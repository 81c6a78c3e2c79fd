#pragma once
// Stands in for the e-invoice library's extension reader: the least the program calls of it,
// the entries of one node of a document's extension data (OBROTYD.KSEF_EX). The data is an
// XML text; an entry of node "RozliczenieObciazenia" is written
//   <RozliczenieObciazenia><Kwota>100.00</Kwota><Powod>Transport</Powod></RozliczenieObciazenia>
// anywhere in it, one element per entry.
//
// By name: KSeFEX():forID(node) gives a reader whose loadKSeFNode(text) answers the node's
// entries as an array of {amount, reason, exact amount}; an empty array for an empty text or no
// entries. The amount is the runtime's number nearest to it; the exact amount is its text as
// "-1234.50" (a minus when below 0, the whole zloty, a point and two decimals), which a sum
// reads so that no grosz of an amount of up to 18 digits is lost to a double. An
// entry's amount is the whole text of its one "Kwota" (text and CDATA joined, comments and
// instructions left out, as XML reads them), in the schema's amount format only (kwota); a text
// that is no XML, an entry without an amount or with two, and an amount in any other form are
// each refused with a runtime error naming the node and what is wrong.

#include "Wartosc.h"

#include <cstdint>
#include <optional>
#include <string>

namespace jx {

class KSeFEX {
public:
    // "-12.50", "3", "0.5": an optional minus, 0 or 1 to 16 digits without a leading 0, then
    // optionally a point and one or two decimals; nothing else (no exponent, sign "+", comma,
    // blanks, leading zeros, hexadecimal, nan or inf). The amount in grosze, exactly.
    static std::optional<std::int64_t> kwota(const std::string& tekst);
    // Grosze as the exact amount's text ("-1234.50").
    static std::string tekstKwoty(std::int64_t grosze);
    static Tablica wczytajWezel(const std::string& wezel, const std::string& rozszerzenie);
    static void zarejestrujKlase();
};

} // namespace jx
