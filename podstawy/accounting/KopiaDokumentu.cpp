// Copying and moving the current accounting-document row into another table of the same
// layout (between the entered documents WPISY and the posted ones DZIENNIK), the memo
// texts carried through their own accessors.

#include "accounting/FunkcjeKsiegowe.h"

#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "SilnikXql.h"
#include "Zbiory.h"

namespace jx::podstawy {

namespace {

const std::vector<std::string> memoDokumentu = {"NOTATKI", "OPIS_KDBR"};

bool memo(const std::string& pole)
{
    return pole == "NOTATKI" || pole == "OPIS_KDBR";
}

// The copy (the target area's current row, read again from the file) holds the source
// row's values in every field both tables have, the memo texts included.
bool kopiaZgodna(int zrodlo, int cel, const std::string& notatki, const std::string& opis)
{
    ObszarRoboczy& z = *PULAZBIOROW().obszar(zrodlo);
    ObszarRoboczy& c = *PULAZBIOROW().obszar(cel);
    if (c.eof()) return false;
    c.idzDo(c.numerRekordu());
    for (const PoleTabeli& p : c.tabela().pola()) {
        if (memo(p.nazwa) || !z.maPole(p.nazwa)) continue;
        if (!(c.pole(p.nazwa) == z.pole(p.nazwa))) return false;
    }
    return (!c.maPole("NOTATKI") || c.pole("NOTATKI").jakoTekst() == notatki) &&
           (!c.maPole("OPIS_KDBR") || c.pole("OPIS_KDBR").jakoTekst() == opis);
}

} // namespace

bool FunkcjeKsiegowe::copyRecord(const std::string& zrodlo, const std::string& cel, bool zamknij)
{
    const int obszarZrodla = SELECT();
    const int obszarCelu = OTWORZZBIOR(cel, {}, false);
    DBSELECTAREA(obszarZrodla);
    if (obszarCelu <= 0) {
        NIEPOWODZENIE("Nie można otworzyć zbioru " + cel + ". Dokument nie został skopiowany.");
        return false;
    }
    const std::string notatki = NOTATKI(std::nullopt, zrodlo);
    const std::string opis = OPIS_KDBR(std::nullopt, zrodlo);
    if (!COPYRECORD(obszarZrodla, obszarCelu, {}, memoDokumentu, false)) {
        DBSELECTAREA(obszarCelu);
        ZAMKNIJZBIOR();
        DBSELECTAREA(obszarZrodla);
        NIEPOWODZENIE("Nie można dopisać dokumentu do zbioru " + cel + ".");
        return false;
    }
    DBSELECTAREA(obszarCelu);
    if (!notatki.empty()) biezacyObszar().ustawPole("NOTATKI", notatki);
    if (!opis.empty()) biezacyObszar().ustawPole("OPIS_KDBR", opis);
    if (zamknij) {
        RECUNLOCK();
        ZAMKNIJZBIOR();
        DBSELECTAREA(obszarZrodla);
    }
    return true;
}

bool FunkcjeKsiegowe::moveRecord(const std::string& zrodlo, const std::string& cel)
{
    const int obszarZrodla = SELECT();
    // The source row is held from before the copy until it is deleted, so a row another
    // workstation holds is not copied at all, and no copy is left beside a row that stays.
    if (!RECLOCK()) {
        NIEPOWODZENIE("Dokument jest zablokowany przez innego użytkownika. Nie został przeniesiony.");
        return false;
    }
    const std::string notatki = NOTATKI(std::nullopt, zrodlo);
    const std::string opis = OPIS_KDBR(std::nullopt, zrodlo);
    if (!copyRecord(zrodlo, cel, false)) {
        DBSELECTAREA(obszarZrodla);
        RECUNLOCK();
        return false;
    }
    const int obszarCelu = SELECT();
    RECUNLOCK(); // the copy is written
    const bool zgodna = kopiaZgodna(obszarZrodla, obszarCelu, notatki, opis);
    if (!zgodna && RECLOCK()) USUNREKORD();
    ZAMKNIJZBIOR();
    DBSELECTAREA(obszarZrodla);
    if (!zgodna) {
        RECUNLOCK();
        NIEPOWODZENIE("Nie udało się skopiować dokumentu do zbioru " + cel + ". Dokument nie został przeniesiony.");
        return false;
    }
    return XQLDELETERECORD(zrodlo);
}

} // namespace jx::podstawy
