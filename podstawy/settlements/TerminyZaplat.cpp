// Due dates from payment forms, the date a document was paid in full, the days it is or
// was late and the colours of a settlement list's row.

#include "settlements/FunkcjeRozliczenia.h"

#include "accounting/FunkcjeKsiegowe.h"
#include "vat/Waluta.h"
#include "warehouse/WspolneMagazynu.h"

#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <algorithm>

namespace jx::podstawy {

namespace {

Data dataPola(std::string_view pole)
{
    using magazyn::kolumna;
    const auto w = kolumna(pole);
    return w && w->jestData() ? w->data() : Data();
}

// A table without ROZL_TYP counts as outside settlement, just like a record whose field is empty.
bool rozliczany()
{
    using magazyn::kolumna;
    const auto w = kolumna("ROZL_TYP");
    return w && !w->pusta();
}

// The runtime's RGB colour value.
double rgb(int czerwony, int zielony, int niebieski)
{
    // Red takes the lowest byte, green the next and blue the third, on top of a constant 2^24:
    // rgb(240, 173, 78) gives 16777216 + 240 + 44288 + 5111808 = 21933552.
    return 16777216.0 + czerwony + 256.0 * zielony + 65536.0 * niebieski;
}

// The latest due date of the document's settlement rows in one table.
Data terminDokumentu(const char* tabela, const KluczRozliczenia& k)
{
    // Stays empty when no settlement row has a due date; opoznienie relies on that to turn from
    // DZIENNIK to WPISY.
    Data termin;
    const std::string zapytanie =
        std::string("FROM ") + tabela + " WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4}";
    if (!XQL(zapytanie, k.rok, k.nazwaSkr, k.numerDok, k.data)) return termin;
    while (XQLNEXT()) {
        if (!rozliczany()) continue;
        const Data t = dataPola("TERMIN_P");
        if (t > termin) termin = t;
    }
    XQLCLOSE();
    return termin;
}

} // namespace

Data FunkcjeRozliczenia::obliczTerminZaplaty(const Data& od, const std::optional<std::string>& forma,
                                             std::optional<int> metoda, std::optional<int> dni)
{
    // The form counts only when neither method nor days are given. Its METODA and TERMIN then go
    // through a second call without a form, which cannot come back here. A form not found leaves
    // the starting date.
    if (!metoda && !dni && forma) {
        if (!XQL("FROM FZAPLATY WHERE NAZWA={1}", *forma)) return od;
        Data termin = od;
        if (XQLNEXT())
            termin = obliczTerminZaplaty(od, std::nullopt, static_cast<int>(magazyn::liczba("METODA")),
                                         static_cast<int>(magazyn::liczba("TERMIN")));
        XQLCLOSE();
        return termin;
    }
    const int ile = dni.value_or(0);
    switch (metoda.value_or(0)) {
    case 0:
        return od + ile;
    case 1: {
        Data d = od;
        // Counts days other than Saturday and Sunday: three days from a Friday end on Wednesday.
        // Public holidays count as working days, and zero days return the starting date even at a
        // weekend.
        for (int zostalo = ile; zostalo > 0;) {
            d += 1;
            const int dzien = d.dzienTygodnia(); // 1 Sunday .. 7 Saturday
            if (dzien != 1 && dzien != 7) --zostalo;
        }
        return d;
    }
    default:
        return od;
    }
}

// Gives the date of the latest payment once the payments cover the document's booked value, and an
// empty date while they fall short.
Data FunkcjeRozliczenia::dataZaplaty(const KluczRozliczenia& k)
{
    using magazyn::tekst;
    std::optional<std::string> waluta;
    const Dziesietna wartosc = wartoscRozrachunkuDokumentuTylkoZaksiegowana(k, &waluta);
    const std::string walutaDok = waluta ? *waluta : walutaDokumentu(k);
    std::int64_t wWalucie = 0, wZlotych = 0;
    Data ostatnia;
    if (XQL("FROM ZAPLATK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA_DOK={4}", k.rok, k.nazwaSkr,
            k.numerDok, k.data)) {
        while (XQLNEXT()) {
            const Data d = dataPola("DATA");
            if (d > ostatnia) ostatnia = d;
            // Two totals run side by side: payments made in the document's currency, and every
            // payment that can be expressed in złoty. One without a złoty value adds nothing to
            // the second, yet its date still counts as the latest.
            if (Waluta::taSama(tekst("WALUTA"), walutaDok)) wWalucie += naGrosze(magazyn::liczba("KWOTA"));
            if (const auto z = zaplataWZlotych(k)) wZlotych += naGrosze(z->liczba());
        }
        XQLCLOSE();
    }
    const std::int64_t wartoscG = naGrosze(wartosc.liczba());
    const std::int64_t wartoscWalG = naGrosze(wartoscRozrachunkuDokumentuTylkoZaksiegowanaWWalucie(k).liczba());
    // Compared in whole grosze, so a shortfall of one grosz leaves the document unpaid. A document
    // in złoty has to pass both tests, one in a foreign currency just the second.
    if ((Waluta::krajowa(walutaDok) && wZlotych < wartoscG) || wWalucie < wartoscWalG) return {};
    return ostatnia;
}

int FunkcjeRozliczenia::opoznienie(const KluczRozliczenia& k)
{
    Data termin = terminDokumentu("DZIENNIK", k);
    if (termin.pusta()) termin = terminDokumentu("WPISY", k);
    const Data dzis = Data::dzis();
    if (termin.pusta() || termin >= dzis) return 0;
    const Data zaplata = dataZaplaty(k);
    const int dni = (zaplata.pusta() ? dzis : zaplata) - termin;
    // Due on 1 March and paid on 11 March gives 10; an unpaid document counts up to today. Payment
    // before the due date would be negative and becomes 0, and the result stops at 9999.
    return std::clamp(dni, 0, 9999);
}

// Judges the current record: underpaid rows are orange until overdue and then red, overpaid ones
// get one of two greens, and a row that is neither has no colour of its own.
std::optional<KoloryWiersza> FunkcjeRozliczenia::colorBlock()
{
    using magazyn::czlonFirmy;
    // A row without a due date is never overdue.
    const Data termin = dataPola("TERMIN_P");
    const bool poTerminie = !termin.pusta() && termin < Data::dzis();
    if (niedoplata()) {
        if (!poTerminie) return KoloryWiersza{rgb(240, 173, 78)};
        const bool ciemny = czlonFirmy("darkMode", "Opcje").jakoLogiczna();
        return KoloryWiersza{ciemny ? rgb(142, 38, 29) : rgb(217, 83, 79)};
    }
    if (nadplata()) return KoloryWiersza{poTerminie ? rgb(92, 184, 92) : rgb(51, 183, 122)};
    return std::nullopt;
}

} // namespace jx::podstawy
