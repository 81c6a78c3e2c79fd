#pragma once
// One saving computation of an asset's month is one unit: the asset row's new values and the
// change documents it settles are written together (in one transaction on the server), the
// row first, so a change document is never settled without its amounts in a stored row. A
// record of the unit, written whole before anything else, lets the next saving computation of
// the asset finish the documents a stop left unsettled, and give the month's charge again
// when the stop came before the fixed-asset module stored it.

#include "assets/FunkcjeAmortyzacji.h"
#include "assets/Grosze.h"

#include "Data.h"
#include "ObszarRoboczy.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace jx::podstawy::aktywa {

// A change document as a unit settles it, with what shows later that it is the same one. A
// computation settles the documents of earlier years too, so the year of the table it lies in
// is part of where it is.
struct DokumentZmiany {
    int rok = 0;
    std::uint32_t rekord = 0;
    std::string rodzaj, numer; // DOKUMENT and NUMER_DOK without trailing blanks
    Data data;
    Grosze wartosc = 0, zmianaUmorzenia = 0, zmianaOdpisu = 0;

    static DokumentZmiany zWiersza(const ObszarRoboczy& o, int rok, std::uint32_t rekord);
    bool tenSam(const ObszarRoboczy& o, int rok, std::uint32_t rekord) const;
    bool operator==(const DokumentZmiany&) const = default;
};

// What a saving computation writes in the asset row: DATA_OAM, UMORZENIE and WART_INWEN.
struct StanSrodka {
    Data ostatnioNaliczony;
    Grosze umorzenie = 0, doUmorzenia = 0;

    static StanSrodka zWiersza(const ObszarRoboczy& o);
    bool operator==(const StanSrodka&) const = default;
};

// The documents the unit running on this thread settles (the months a quarterly or yearly
// charge sums included); until the row is stored they count as settled for its computation
// only.
struct JednostkaPrzeliczenia {
    int rok = 0;
    std::string nrInwen;
    std::vector<DokumentZmiany> rozliczane;
    bool rozliczany(int rokTabeli, std::uint32_t rekord) const;
};
JednostkaPrzeliczenia* biezacaJednostka();
// Makes the unit the thread's own for its lifetime.
class ZJednostka {
public:
    explicit ZJednostka(JednostkaPrzeliczenia& j);
    ~ZJednostka();
    ZJednostka(const ZJednostka&) = delete;
    ZJednostka& operator=(const ZJednostka&) = delete;

private:
    JednostkaPrzeliczenia* poprzednia_;
};

// The record of a unit.
struct ZapisPrzeliczenia {
    int rok = 0, miesiac = 0;
    std::string nrInwen;
    StanSrodka przed, po;
    std::vector<DokumentZmiany> dokumenty;
    FunkcjeAmortyzacji::Wynik wynik;
};
std::string tekstZapisu(const ZapisPrzeliczenia& z);
std::optional<ZapisPrzeliczenia> czytajZapis(const std::string& tekst);

// What the asset's record, if any, leaves for the saving computation of a month.
struct Rozstrzygniecie {
    bool odmowa = false;                            // nothing may be computed or written (the user was told why)
    std::optional<FunkcjeAmortyzacji::Wynik> wynik; // the month was stored by the recorded unit: its result again
};
Rozstrzygniecie rozstrzygnijZapis(ObszarRoboczy& srodek, int rok, int miesiac);

// Stores the unit (its record first when the charge or a document needs it); false, with
// nothing written and the user told, when the record cannot be written.
bool zapiszJednostke(ObszarRoboczy& srodek, const ZapisPrzeliczenia& z);

void punktPrzeliczenia();

} // namespace jx::podstawy::aktywa
