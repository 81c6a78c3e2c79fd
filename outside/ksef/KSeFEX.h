#pragma once
// Stands in for the e-invoice library's extension reader: the least the program calls of it,
// the entries of one node of a document's extension data (OBROTYD.KSEF_EX). The data is an
// XML text; an entry of node "RozliczenieObciazenia" is written
//   <RozliczenieObciazenia><Kwota>100.00</Kwota><Powod>Transport</Powod></RozliczenieObciazenia>
// anywhere in it, one element per entry.
//
// By name: KSeFEX():forID(node) gives a reader whose loadKSeFNode(text) answers the node's
// entries as an array of {amount, reason}; an empty array for no entries or an unreadable text.

#include "Wartosc.h"

#include <string>

namespace jx {

class KSeFEX {
public:
    static Tablica wczytajWezel(const std::string& wezel, const std::string& rozszerzenie);
    static void zarejestrujKlase();
};

} // namespace jx
