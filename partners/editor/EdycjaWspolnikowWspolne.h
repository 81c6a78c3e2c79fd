#pragma once
// What the partner editor's source files share: the small conversions and comparisons of
// field values, and the keys of its buttons. Not for use outside the editor.

#include "BladWykonania.h"
#include "Napis.h"
#include "PrzyciskMiesiecy.h"
#include "SkrotyKlawiszowe.h"
#include "SlotyWspolnika.h"
#include "Tekst.h"
#include "Wartosc.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"

#include <string>

namespace jx::edycja_wspolnikow {

inline constexpr int KLAWISZ_F5 = KLAWISZ_F1 + 4;
inline constexpr int KLAWISZ_F6 = KLAWISZ_F1 + 5;

// A month's name as the program shows it (the public MiesiacE when the program has set it).
inline std::string nazwaMiesiaca(int miesiac)
{
    static const char* const nazwy[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień",    "Maj",      "Czerwiec",
                                        "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
    const Wartosc publiczne = ZmiennePubliczne::pobierz("MiesiacE");
    if (publiczne.jestTablica() && static_cast<std::size_t>(miesiac) <= publiczne.tablica()->size())
        return (*publiczne.tablica())[static_cast<std::size_t>(miesiac - 1)].jakoTekst();
    return nazwy[miesiac - 1];
}

inline std::string miesiacMalymi(int miesiac)
{
    return LOWER(nazwaMiesiaca(miesiac));
}

inline std::string pustyTekst(const Wartosc& w)
{
    return w.jestTekstem() ? w.tekst() : std::string();
}

// A months button's months as 12 letters, the first mark for a chosen month; an empty text
// for a slot without a months button.
inline std::string tekstMiesiecy(const PoleEdycyjne* p, const char* zaznaczony, const char* pozostaly)
{
    const auto* m = dynamic_cast<const PrzyciskMiesiecy*>(p);
    return m != nullptr ? m->pobierzDana(zaznaczony, pozostaly) : std::string();
}

// The encodings whose field the editor reads and writes itself, column by column.
inline bool zapisywanyWprost(Kodowanie k)
{
    return k == Kodowanie::Wprost || k == Kodowanie::BezKoncowychSpacji || k == Kodowanie::Zanegowane ||
           k == Kodowanie::PozycjaMinusJeden || k == Kodowanie::NumerZKodemKraju || k == Kodowanie::KontoZNipem ||
           k == Kodowanie::FormaInnejDzialalnosci || k == Kodowanie::KwotaZaznaczenia;
}

// A field's value against a stored one: texts without their padding, logicals as such.
inline bool rowne(const Wartosc& a, const Wartosc& b)
{
    // A damaged stored number is shown as no amount: the field left so is no change of the user's,
    // and nothing is written over the damage until a value is typed.
    if (a.jestUszkodzona() || b.jestUszkodzona()) return a.liczbaMimoUszkodzenia() == b.liczbaMimoUszkodzenia();
    if (a.jestTekstem() || b.jestTekstem()) return ALLTRIM(pustyTekst(a)) == ALLTRIM(pustyTekst(b));
    if (a.pusta() && b.pusta()) return true;
    if (a.jestData() && b.jestData()) return a.data() == b.data();
    if (a.jestLogiczna() || b.jestLogiczna()) return a.jakoLogiczna() == b.jakoLogiczna();
    return a.liczbaLubZero() == b.liczbaLubZero();
}

// The calculator's contributions of a table, or, when a value of the table is beyond any
// computation, the table as given and in blad the words that tell the user so: no recompute
// of the window ends the program, and the window stays open to mend the value.
inline Wartosc obliczBezBledu(ZusWspolnika& zus, const Wartosc& tabela, std::string& blad)
{
    try {
        return zus.oblicz(tabela);
    } catch (const BladWykonania& b) {
        blad = "Nie można obliczyć składek ZUS: " + b.tekst() +
               " Tabela składek pozostała bez zmian; popraw w niej kwoty.";
        return tabela;
    }
}

} // namespace jx::edycja_wspolnikow
