/*
 * Three linear scans over the elements of a row that differ in what a miss means: one lookup gives
 * an empty value, the other throws, and the writer moves on to the next pair. Elements that
 * jestPara rejects are skipped, so a malformed one does not end a scan.
 */
#include "WierszeWbudowane.h"

#include "BladWykonania.h"
#include "ObszarRoboczy.h"

#include <string>

namespace jx {

namespace {

// The size test has to come before [0] is read, and it also covers the callers' read of [1].
// Further elements are ignored: {"A", 1, 2} counts as a pair with the value 1.
bool jestPara(const Wartosc& para)
{
    return para.jestTablica() && para.tablica()->size() >= 2 && (*para.tablica())[0].jestTekstem();
}

} // namespace

Wartosc wartoscPary(const Wartosc& wiersz, std::string_view nazwa)
{
    if (!wiersz.jestTablica()) return {};
    for (const Wartosc& para : *wiersz.tablica())
        if (jestPara(para) && (*para.tablica())[0].tekst() == nazwa) return (*para.tablica())[1];
    return {};
}

Wartosc wymaganaPara(const Wartosc& wiersz, std::string_view nazwa)
{
    if (!wiersz.jestTablica()) throw BladWykonania("Wiersz danych wbudowanych nie jest tablicą");
    for (const Wartosc& para : *wiersz.tablica())
        if (jestPara(para) && (*para.tablica())[0].tekst() == nazwa) return (*para.tablica())[1];
    throw BladWykonania("Wiersz danych wbudowanych nie ma pola " + std::string(nazwa));
}

void zapiszPary(ObszarRoboczy& obszar, const Wartosc& wiersz)
{
    if (!wiersz.jestTablica()) return;
    for (const Wartosc& para : *wiersz.tablica()) {
        if (!jestPara(para)) continue;
        const std::string& nazwa = (*para.tablica())[0].tekst();
        if (obszar.maPole(nazwa)) obszar.ustawPole(nazwa, (*para.tablica())[1]);
    }
}

} // namespace jx
