// The periphery's class methods of FunkcjeMagazynu by name: the correction documents, the long
// texts, the invoice print attributes and the bank accounts. A key is four arguments (year,
// symbol, month, number); a part left out (NIL) is the current row's field. A key comes back as
// {year, symbol, month, number}, a line as the twelve values of the line data.

#include "warehouse/FunkcjeMagazynu.h"

#include "RejestrKlas.h"

namespace jx::podstawy {

namespace {

// Puts methods of FunkcjeMagazynu into the registry under the class name held here. Each lambda
// reads its arguments by position, calls the method and turns the result into a Wartosc. klucz
// reads four neighbouring arguments from a given offset, so methods that take several keys differ
// in their offsets, and the wartosc overloads go the other way, from keys and lines to arrays.
// Methods without a result return an empty Wartosc.
constexpr const char* kKlasaPeryferii = "FunkcjeMagazynu";

// Only NIL means left out. A value of another type goes through jakoLiczba instead of being
// dropped.
std::optional<double> liczbaArgumentu(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoLiczba();
}

std::optional<std::string> tekstArgumentu(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (w.jestNil()) return std::nullopt;
    return w.jakoTekst();
}

// Only a text is written; anything else reads.
std::optional<std::string> tekstDoZapisu(Argumenty a, std::size_t i)
{
    const Wartosc& w = argument(a, i);
    if (!w.jestTekstem()) return std::nullopt;
    return w.tekst();
}

// The default replaces NIL alone, so an explicit false stays false even where the default is true.
bool logiczna(Argumenty a, std::size_t i, bool domyslna)
{
    const Wartosc& w = argument(a, i);
    return w.jestNil() ? domyslna : w.jakoLogiczna();
}

// Reads arguments od to od + 3; klucz(a, 4) takes indexes 4, 5, 6 and 7. Missing parts are handed
// to zWiersza as no value, so it must run while the row meant is still current.
KluczMagazynowy klucz(Argumenty a, std::size_t od)
{
    return KluczMagazynowy::zWiersza(liczbaArgumentu(a, od), tekstArgumentu(a, od + 1), liczbaArgumentu(a, od + 2), liczbaArgumentu(a, od + 3));
}

Wartosc wartosc(const KluczMagazynowy& k)
{
    return Wartosc{Wartosc(k.rok), Wartosc(k.symbol), Wartosc(k.miesiac), Wartosc(k.numer)};
}

// No key gives an empty Wartosc rather than an array of blanks, so a caller can tell the two
// apart.
Wartosc wartosc(const std::optional<KluczMagazynowy>& k)
{
    return k ? wartosc(*k) : Wartosc();
}

// Callers get positions without field names, so the order of these values is part of the result.
// The decimal amounts leave as plain doubles.
Wartosc wartosc(const DanePozycjiKorekty& d)
{
    return Wartosc{Wartosc(d.magazyn),
                   Wartosc(d.indeks),
                   Wartosc(d.nazwa),
                   Wartosc(d.jm),
                   Wartosc(d.stawka),
                   Wartosc(d.cena.liczba()),
                   Wartosc(d.ilosc.liczba()),
                   Wartosc(d.cenaWaz.liczba()),
                   Wartosc(d.rabat.liczba()),
                   Wartosc(d.opis),
                   Wartosc(d.sww),
                   Wartosc(d.gtu)};
}

} // namespace

// Only stores the lambdas. Keys and default values are worked out inside them at each call, so the
// current row that counts is the one at the time of the call, not of the registration.
void zarejestrujPeryferieMagazynu()
{
    auto& r = RejestrKlas::instancja();
    auto metoda = [&r](const char* nazwa, MetodaKlasy m) { r.metodaKlasy(kKlasaPeryferii, nazwa, std::move(m)); };
    using F = FunkcjeMagazynu;

    // ---- correction documents ----
    metoda("korekta", [](Argumenty a) { return Wartosc(F::korekta(tekstArgumentu(a, 0))); });
    metoda("typKorekty", [](Argumenty a) { return Wartosc(F::typKorekty(liczbaArgumentu(a, 0))); });
    // The four parts are passed on separately instead of through klucz, so the method itself sees
    // which of them were left out.
    metoda("sprawdzDokumentKorygujacy", [](Argumenty a) {
        F::sprawdzDokumentKorygujacy(liczbaArgumentu(a, 0), tekstArgumentu(a, 1), liczbaArgumentu(a, 2), liczbaArgumentu(a, 3));
        return Wartosc();
    });
    metoda("czyDokumentBylKorygowany", [](Argumenty a) { return Wartosc(F::czyDokumentBylKorygowany(klucz(a, 0))); });
    // When no document is found the loop adds nothing and the caller gets an empty array, not an
    // empty Wartosc.
    metoda("ustalDokumentyDlaKorekty", [](Argumenty a) {
        Tablica t;
        for (const KluczMagazynowy& k : F::ustalDokumentyDlaKorekty(klucz(a, 0)))
            t.push_back(wartosc(k));
        return Wartosc(std::move(t));
    });
    // The arguments are a number at 0, the document key at 1 to 4, the key passed over at 5 to 8
    // and a flag at 9, false when NIL.
    metoda("ustalDokumentDlaPozycjiKorygujacegoDokumentuWedlugKorygowanegoDokumentu", [](Argumenty a) {
        // The key passed over: nothing when its year is not given.
        std::optional<KluczMagazynowy> pominiety;
        // Argument 5 alone decides whether there is a key to pass over. Its other parts default to
        // an empty text and 0, not to the current row as in klucz: 2024 followed by three NILs
        // gives {2024, "", 0, 0}.
        if (liczbaArgumentu(a, 5))
            pominiety = KluczMagazynowy{*liczbaArgumentu(a, 5), tekstArgumentu(a, 6).value_or(""), liczbaArgumentu(a, 7).value_or(0),
                                        liczbaArgumentu(a, 8).value_or(0)};
        return wartosc(F::ustalDokumentDlaPozycjiKorygujacegoDokumentuWedlugKorygowanegoDokumentu(
            static_cast<int>(argument(a, 0).liczbaLubZero()), klucz(a, 1), pominiety, logiczna(a, 9, false)));
    });
    metoda("ustalDokumentDlaKorygowanejPozycjiWOryginalnymDokumencie", [](Argumenty a) {
        return wartosc(F::ustalDokumentDlaKorygowanejPozycjiWOryginalnymDokumencie(
            static_cast<int>(argument(a, 0).liczbaLubZero()), klucz(a, 1)));
    });
    metoda("czyPozycjaBylaKorygowanaWWczesniejszychDokumentach", [](Argumenty a) {
        return Wartosc(F::czyPozycjaBylaKorygowanaWWczesniejszychDokumentach(
            static_cast<int>(argument(a, 0).liczbaLubZero()), klucz(a, 1)));
    });
    metoda("danePozycjiDoKorekty", [](Argumenty a) { return wartosc(F::danePozycjiDoKorekty(logiczna(a, 0, true))); });
    // The positions written, or false when none could be (nothing is then left written).
    metoda("dodajPozycjeKorygowane", [](Argumenty a) {
        // The two keys take arguments 0 to 3 and 4 to 7, which leaves the date at 8.
        const WynikPozycjiKorygowanych w =
            F::dodajPozycjeKorygowane(klucz(a, 0), klucz(a, 4), argument(a, 8).jakoData());
        // The flag is tested, not the length of the list: a successful call with no positions
        // returns an empty array, and false is kept for failure.
        if (!w.udane) return Wartosc(false);
        Tablica t;
        for (const DanePozycjiKorekty& d : w.pozycje)
            t.push_back(wartosc(d));
        return Wartosc(std::move(t));
    });

    // ---- long texts ----
    metoda("POWOD_K", [](Argumenty a) { return Wartosc(F::POWOD_K(tekstDoZapisu(a, 0))); });
    // A second argument that is not a text selects OBROTYT; an empty text is still a text and is
    // passed on unchanged.
    metoda("OPIS", [](Argumenty a) {
        const Wartosc& tabela = argument(a, 1);
        return Wartosc(
            F::OPIS(tekstDoZapisu(a, 0), tabela.jestTekstem() ? tabela.tekst() : "OBROTYT", logiczna(a, 2, false)));
    });
    metoda("OPIS_RZ", [](Argumenty a) { return Wartosc(F::OPIS_RZ(tekstDoZapisu(a, 0))); });
    metoda("PODZWO_F", [](Argumenty a) { return Wartosc(F::PODZWO_F(tekstDoZapisu(a, 0))); });
    metoda("NAZWA", [](Argumenty a) { return Wartosc(F::NAZWA(tekstDoZapisu(a, 0))); });
    metoda("NAZWA_RZ", [](Argumenty a) { return Wartosc(F::NAZWA_RZ(tekstDoZapisu(a, 0))); });
    metoda("SWW", [](Argumenty a) { return Wartosc(F::SWW(tekstDoZapisu(a, 0))); });
    metoda("SWW_RZ", [](Argumenty a) { return Wartosc(F::SWW_RZ(tekstDoZapisu(a, 0))); });

    // ---- invoice print and list attributes ----
    metoda("oryginalKopia", [](Argumenty a) {
        // Only a real number is passed on; a text holding digits counts as left out.
        const Wartosc& n = argument(a, 0);
        return Wartosc(F::oryginalKopia(n.jestLiczba() ? std::optional<double>(n.liczba()) : std::nullopt));
    });
    metoda("drukujInformacjeORabacie", [](Argumenty a) { return F::drukujInformacjeORabacie(klucz(a, 0)); });
    metoda("GTU", [](Argumenty a) {
        Tablica t;
        for (const std::string& kod : F::GTU(klucz(a, 0)))
            t.emplace_back(kod);
        return Wartosc(std::move(t));
    });
    metoda("przedstawicielHandlowy", [](Argumenty a) { return Wartosc(F::przedstawicielHandlowy(tekstArgumentu(a, 0))); });
    metoda("fakturaKoncowa", [](Argumenty a) { return Wartosc(F::fakturaKoncowa(klucz(a, 0))); });
    metoda("fakturaUproszczona", [](Argumenty a) { return Wartosc(F::fakturaUproszczona(klucz(a, 0))); });
    metoda("ikona", [](Argumenty) { return F::ikona(); });

    // ---- bank accounts: the caller's array is filled in place; DodajKontoBankowe is the
    // class's own helper and is not offered by name ----
    metoda("DodajDomyslneKontaBankoweDlaFaktury", [](Argumenty a) {
        const Wartosc& lista = argument(a, 0);
        // The second test guards the dereference below. With anything but an array the call does
        // nothing and still returns an empty Wartosc, so the caller sees no difference in the
        // result.
        if (lista.jestTablica() && lista.tablica())
            F::DodajDomyslneKontaBankoweDlaFaktury(*lista.tablica(), argument(a, 1), tekstDoZapisu(a, 2).value_or(""),
                                                   tekstDoZapisu(a, 3).value_or(""));
        return Wartosc();
    });
    // The list is changed through the caller's own array. Argument 1 becomes an empty text unless
    // it is a text, argument 2 is always converted, and 3 and 4 may be left out with NIL.
    metoda("DodajKontoBankoweDlaFaktury", [](Argumenty a) {
        const Wartosc& lista = argument(a, 0);
        if (lista.jestTablica() && lista.tablica())
            F::DodajKontoBankoweDlaFaktury(*lista.tablica(), tekstDoZapisu(a, 1).value_or(""),
                                           argument(a, 2).jakoTekst(), tekstArgumentu(a, 3), tekstArgumentu(a, 4));
        return Wartosc();
    });
    metoda("SprawdzCzyKontoBankoweDodaneDlaFaktury", [](Argumenty a) {
        const Wartosc& lista = argument(a, 0);
        // The tests run left to right and stop at the first that fails, so the array is
        // dereferenced only when there is one; otherwise the answer is false.
        return Wartosc(lista.jestTablica() && lista.tablica() &&
                       F::SprawdzCzyKontoBankoweDodaneDlaFaktury(*lista.tablica(), argument(a, 1).jakoTekst()));
    });
}

} // namespace jx::podstawy
