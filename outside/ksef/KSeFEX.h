#pragma once
// Stands in for the e-invoice library's extension reader: the least the program calls of it,
// the entries of one node of a document's extension data (OBROTYD.KSEF_EX). The data is an
// XML text; an entry of node "RozliczenieObciazenia" is written
//   <RozliczenieObciazenia><Kwota>100.00</Kwota><Powod>Transport</Powod></RozliczenieObciazenia>
// anywhere in it, one element per entry.
//
// By name: KSeFEX():forID(node) gives a reader whose loadKSeFNode(text) answers the node's
// entries as an array of {amount, reason}; an empty array for no entries or an unreadable text.
// An entry's amount is read only in the schema's amount format (kwota); an entry with any other
// text there is refused with the runtime error naming the node and the text.

#include "Wartosc.h"

#include <optional>
#include <string>

namespace jx {

class KSeFEX {
public:
    // "-12.50", "3", "0.5": an optional minus, 1 to 16 digits, then optionally a point and one or
    // two decimals; nothing else (no exponent, sign "+", comma, blanks, hexadecimal, nan or inf).
    static std::optional<double> kwota(const std::string& tekst);
    static Tablica wczytajWezel(const std::string& wezel, const std::string& rozszerzenie);
    static void zarejestrujKlase();
};

} // namespace jx
