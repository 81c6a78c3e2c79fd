// Whether a document concerns a closed period (on or before the company's closing date
// ZAMK_DATA) or a suspended month of the accounting year: by its booking date and, for a
// row in a VAT register, by its input-VAT and output-VAT months.

#include "accounting/FunkcjeKsiegowe.h"

#include "accounting/BiezacyWiersz.h"

#include "Diagnostyka.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"

namespace jx::podstawy {

namespace {

struct Strona {
    const char* litera;
    const char* slad;
};

// Purchase side (input VAT) first, then the sales side (output VAT).
constexpr Strona strony[] = {{"Z", "Data VAT naliczony "}, {"S", "Data VAT należny "}};

// The first day of the row's VAT month on one side; empty when the row has none, or when
// the VAT-register module is not there to say (its class is reached by name).
Data dataVat(const char* litera)
{
    auto& rejestr = RejestrKlas::instancja();
    if (!rejestr.maMetodeKlasy("EwidencjaVat", "rokVat") || !rejestr.maMetodeKlasy("EwidencjaVat", "miesiacVat"))
        return {};
    const Wartosc strona[] = {Wartosc(litera)};
    const Wartosc rok = rejestr.wywolaj("EwidencjaVat", "rokVat", strona);
    const Wartosc miesiac = rejestr.wywolaj("EwidencjaVat", "miesiacVat", strona);
    if (!rok.jestLiczba() || !miesiac.jestLiczba() || rok.liczba() < 1 || miesiac.liczba() < 1 || miesiac.liczba() > 12)
        return {};
    return PIERWSZYDZIENMIESIACA(static_cast<int>(rok.liczba()), static_cast<int>(miesiac.liczba()));
}

void slad(const char* tekst, const Data& data)
{
    if (Diagnostyka::wlaczona()) Diagnostyka::trace(tekst + DTOC(data));
}

bool wRejestrzeVat()
{
    return !wiersz::pole("REJESTR").pusta();
}

bool zawieszony(const Data& data)
{
    if (data.pusta() || data.rok() != wiersz::rokKsiegowy()) return false;
    const Wartosc obiekt = ZmiennePubliczne::pobierz("oFirma");
    if (!obiekt.jestObiektem()) return false;
    const Wartosc miesiac[] = {Wartosc(data.miesiac())};
    return obiekt.obiekt()->wyslij("ZAWIESZONA", miesiac).jakoLogiczna();
}

} // namespace

bool FunkcjeKsiegowe::dotyczyOkresuZamknietego()
{
    const Wartosc zamkniecie = wiersz::ustawienieFirmy("ZAMK_DATA");
    if (zamkniecie.pusta()) return false;
    const Data zamknieta = zamkniecie.jakoData();
    if (const Data ksiegowania = dataKsiegowania(); zamknieta >= ksiegowania) {
        slad("Data księgowania ", ksiegowania);
        return true;
    }
    if (!wRejestrzeVat()) return false;
    for (const Strona& s : strony)
        if (const Data d = dataVat(s.litera); !d.pusta() && zamknieta >= d) {
            slad(s.slad, d);
            return true;
        }
    return false;
}

bool FunkcjeKsiegowe::dotyczyOkresuZawieszonego()
{
    if (wiersz::czlonFirmy("ZAWIESZONA").pusta()) return false;
    if (const Data ksiegowania = dataKsiegowania(); zawieszony(ksiegowania)) {
        slad("Data księgowania ", ksiegowania);
        return true;
    }
    if (!wRejestrzeVat()) return false;
    for (const Strona& s : strony)
        if (const Data d = dataVat(s.litera); zawieszony(d)) {
            slad(s.slad, d);
            return true;
        }
    return false;
}

} // namespace jx::podstawy
