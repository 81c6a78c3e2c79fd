// The monthly depreciation charge of one asset (przelicz): methods and rates, one-off
// charges, the de-minimis limit, seasonal use, suspension, charge frequencies, liquidation,
// the balancing of the year, and the saving of the asset's new values.
#include "assets/FunkcjeAmortyzacji.h"
#include "assets/Grosze.h"
#include "assets/JednostkaPrzeliczenia.h"
#include "assets/WspolneAktywow.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Komunikaty.h"
#include "SilnikXql.h"
#include "vat/Dziesietna.h"

#include <limits>

namespace jx::podstawy {

namespace {

// The asset's fields as the computation reads them at its start.
struct Srodek {
    std::string nrInwen;
    int metoda = 0;
    std::int64_t stawka = 0;   // ST_AMORT in millionths of a percent
    std::int64_t wskaznik = 0; // WSKAZNIK in millionths
    std::string czestotliwosc;
    Grosze miesiecznyZapisany = 0;
    std::string miesiacNaliczania; // MIES_NAMOR
    bool trzy = false, piecdziesiat = false, sto = false, proporcja = false;
    Grosze wart50 = 0, wart100 = 0;
    std::string sezon;
    bool brakAmortyzacji = false;
    Data przyjecia, likwidacji, zakupu, ostatnioNaliczony;
    double wartoscPoczatkowa = 0.0;
    double umorzenie = 0.0;

    bool jednorazowy() const { return trzy || piecdziesiat || sto || proporcja; }
    bool sezonowy() const { return COUNTIN(sezon, "T") > 0; }
    bool wSezonie(int miesiac) const
    {
        return static_cast<std::size_t>(miesiac) <= sezon.size() && sezon[static_cast<std::size_t>(miesiac) - 1] == 'T';
    }
    bool przyjetyW(int rok, int miesiac) const
    {
        return !przyjecia.pusta() && przyjecia.rok() == rok && przyjecia.miesiac() == miesiac;
    }
};

Srodek czytajSrodek(const ObszarRoboczy& o)
{
    using namespace aktywa;
    Srodek s;
    s.nrInwen = pole(o, "NR_INWEN").jakoTekst();
    s.metoda = static_cast<int>(pole(o, "AMORTYZ").liczbaLubZero());
    s.stawka = Dziesietna::zLiczby(pole(o, "ST_AMORT").jakoLiczba()).milionowe();
    s.wskaznik = Dziesietna::zLiczby(pole(o, "WSKAZNIK").jakoLiczba()).milionowe();
    s.czestotliwosc = pole(o, "CZEST_O").jakoTekst();
    if (s.czestotliwosc.empty()) s.czestotliwosc = " ";
    s.miesiecznyZapisany = naGrosze(pole(o, "MIES_OA").jakoLiczba());
    s.miesiacNaliczania = pole(o, "MIES_NAMOR").jakoTekst();
    s.trzy = pole(o, "TRZY").jakoLogiczna();
    s.piecdziesiat = pole(o, "PIECDZIES").jakoLogiczna();
    s.wart50 = naGrosze(pole(o, "WART_50").jakoLiczba());
    s.sto = pole(o, "STO").jakoLogiczna();
    s.wart100 = naGrosze(pole(o, "WART_100").jakoLiczba());
    s.proporcja = pole(o, "PROPORCJA").jakoLogiczna();
    s.sezon = pole(o, "SEZON").jakoTekst();
    s.brakAmortyzacji = pole(o, "BRAK_AMO").jakoLogiczna();
    s.przyjecia = pole(o, "DATA_PRZ").jakoData();
    s.likwidacji = pole(o, "DATA_LIK").jakoData();
    s.zakupu = pole(o, "DATA_ZAK").jakoData();
    s.ostatnioNaliczony = pole(o, "DATA_OAM").jakoData();
    s.wartoscPoczatkowa = pole(o, "WART_POCZ").jakoLiczba();
    s.umorzenie = pole(o, "UMORZENIE").jakoLiczba();
    return s;
}

int rokIMiesiac(const Data& d)
{
    return d.rok() * 100 + d.miesiac();
}

// base × rate % × coefficient × months / (100 × over), rounded once.
Grosze odpisZeStawki(Grosze podstawa, const Srodek& s, int miesiecy, int przez)
{
    const __int128 licznik = static_cast<__int128>(podstawa) * s.stawka * s.wskaznik * miesiecy;
    const __int128 mianownik = static_cast<__int128>(100) * Dziesietna::kSkala * Dziesietna::kSkala * przez;
    return groszeZIlorazu(licznik, mianownik);
}

// The de-minimis one-off charges made in the year by all assets with that flag.
Grosze wykorzystanyLimitRoku(int rok)
{
    using namespace aktywa;
    ZachowanieObszaru zachowanie;
    Grosze suma = 0;
    if (OTWORZZBIOR("SRODKI") <= 0) return suma;
    const int obszar = SELECT();
    for (biezacyObszar().naPoczatek(); !biezacyObszar().eof(); biezacyObszar().pomin()) {
        const ObszarRoboczy& o = biezacyObszar();
        const Data przyjecia = pole(o, "DATA_PRZ").jakoData();
        if (!pole(o, "PIECDZIES").jakoLogiczna() || przyjecia.pusta() || przyjecia.rok() != rok) continue;
        if (XQL("FROM AMORTYZ WHERE ROK={1} AND NR_INWEN={2}", rok, pole(o, "NR_INWEN").jakoTekst())) {
            while (XQLNEXT())
                suma += naGrosze(pole(biezacyObszar(), "WARTOSC").jakoLiczba());
            XQLCLOSE();
        }
        DBSELECTAREA(obszar);
    }
    ZAMKNIJZBIOR();
    return suma;
}

bool balansowanieWlaczone()
{
    const Wartosc u = ZmiennePubliczne::pobierz("oUstawieniaFirmy");
    return !u.jestObiektem() || u.obiekt()->wyslij("ST_AMNBAL", {}).pusta();
}

// The month key (year × 100 + month) of the liquidation, after which nothing is charged;
// above every month when the asset is not liquidated.
int kluczLikwidacji(const Data& likwidacji)
{
    return likwidacji.pusta() ? std::numeric_limits<int>::max() : rokIMiesiac(likwidacji);
}

// Whether the month gets the regular monthly charge of methods 1 and 2: depreciation has
// started, the asset is not liquidated before the month (charges run to the end of the
// liquidation month), the month is not the one the asset was put into use in (nor before
// it, in that year, when a one-off flag is set), it is in season and the activity is not
// suspended.
bool miesiacNaliczany(const Srodek& s, int rok, int miesiac, int likwidacja,
                      const FunkcjeAmortyzacji::Zawieszenie& zawieszenie)
{
    using namespace aktywa;
    if (s.brakAmortyzacji) return false;
    if (rok * 100 + miesiac > likwidacja) return false;
    if (s.miesiacNaliczania > kluczMiesiaca(rok, miesiac)) return false;
    if (s.jednorazowy() && !s.przyjecia.pusta() && s.przyjecia.rok() == rok && s.przyjecia.miesiac() >= miesiac)
        return false;
    if (s.przyjetyW(rok, miesiac)) return false;
    if (s.sezonowy() && !s.wSezonie(miesiac)) return false;
    return !zawieszenie(rok, miesiac);
}

} // namespace

FunkcjeAmortyzacji::Wynik FunkcjeAmortyzacji::przelicz(const Parametry& a)
{
    return przelicz(a, [](int rok, int miesiac) { return CzyFirmaZawieszona(rok, miesiac); });
}

FunkcjeAmortyzacji::Wynik FunkcjeAmortyzacji::przelicz(const Parametry& a, const Zawieszenie& zawieszenie)
{
    return przeliczMiesiac(a, zawieszenie, false);
}

FunkcjeAmortyzacji::Wynik FunkcjeAmortyzacji::przeliczMiesiac(const Parametry& a, const Zawieszenie& zawieszenie,
                                                              bool zagniezdzony)
{
    using namespace aktywa;
    // 1-2. Arguments and the asset's fields.
    const int rok = a.rok.value_or(rokKsiegowy());
    const int miesiac = a.miesiac.value_or(miesiacKsiegowy());
    bool zapisz = a.zapisz;
    const int obszarSrodka = SELECT();
    ObszarRoboczy* srodek = PulaZbiorow::biezaca().obszar(obszarSrodka);
    if (!srodek) throw BladWykonania("FunkcjeAmortyzacji:przelicz bez wiersza środka trwałego");
    const Srodek s = czytajSrodek(*srodek);
    const StanSrodka przed = StanSrodka::zWiersza(*srodek);
    Grosze zwiekszenia50 = 0, zwiekszenia100 = 0, zmianaUmorzenia = 0, zmianaOdpisu = 0;
    Grosze odpis = 0;
    bool zawieszona = false;
    int metoda = s.metoda;

    // 3.
    const Data koniecMiesiaca = OSTATNIDZIENMIESIACA(rok, miesiac);
    const Grosze limit = naGrosze(limitDeMinimis(rok));
    const Data likwidacji = a.likwidacji.value_or(s.likwidacji);
    const int miesiacLikwidacji = (!likwidacji.pusta() && likwidacji.rok() == rok) ? likwidacji.miesiac() : 0;
    const int likwidacja = kluczLikwidacji(likwidacji);
    const bool poLikwidacji = rok * 100 + miesiac > likwidacja;

    // 4. The de-minimis amount already used in the year.
    std::optional<Grosze> wykorzystany;
    if (a.wykorzystanyLimit)
        wykorzystany = naGrosze(*a.wykorzystanyLimit);
    else if (s.piecdziesiat)
        wykorzystany = wykorzystanyLimitRoku(rok);
    DBSELECTAREA(obszarSrodka);

    // 5.
    if (zapisz && rok != rokKsiegowy()) BLADKRYTYCZNY("Nie można dokonać przeliczenia dla innego roku księgowego.");

    // A saving call that adds nothing: charge 0.00, element 2 the stored UMORZENIE.
    const auto nicNieDodaje = [&] {
        Wynik w;
        w.umorzenie = s.umorzenie;
        w.metoda = metoda;
        if (wykorzystany) w.wykorzystanyLimit = naZlote(*wykorzystany);
        return w;
    };

    // A saving call (with the months a quarterly or yearly charge sums) is one unit. The record
    // of the asset's last unit comes first: the documents a stop left unsettled are settled,
    // and a month stored whose charge the module had not stored yet gives its result again.
    const bool jednostkaWywolania = zapisz && !zagniezdzony;
    if (jednostkaWywolania) {
        const Rozstrzygniecie r = rozstrzygnijZapis(*srodek, rok, miesiac);
        DBSELECTAREA(obszarSrodka);
        if (r.wynik) return *r.wynik;
        if (r.odmowa) return nicNieDodaje();
    }

    // A month already saved is never charged again: the row's last computed month reaches
    // its end, so the charge is in UMORZENIE already. Nothing is settled or written, and
    // the call adds nothing. The months that a quarterly or yearly charge sums are saved by
    // its own nested calls after the outer call has passed this test, so they do not ask.
    if (jednostkaWywolania && !s.ostatnioNaliczony.pusta() && s.ostatnioNaliczony >= koniecMiesiaca)
        return nicNieDodaje();

    JednostkaPrzeliczenia wlasna{rok, s.nrInwen, {}};
    std::optional<ZJednostka> zJednostka;
    if (jednostkaWywolania) zJednostka.emplace(wlasna);
    JednostkaPrzeliczenia* jednostka = zapisz ? biezacaJednostka() : nullptr;

    // 6. The change documents up to the month, of this year and of every earlier one (one
    // dated in a December already computed, or entered after its month was computed, waits
    // unsettled in its year's table): taken now, settled once the row that counts them is stored
    // (the unit's end). Every settled document counts, whatever the order they were entered in.
    // A quarterly or yearly charge takes none itself: each month it sums takes those up to that
    // month, so an increase counts from the month after its document under every frequency.
    const bool okresowy = a.wedlugCzestotliwosci && (s.czestotliwosc == "K" || s.czestotliwosc == "R");
    const std::size_t wzietePrzed = jednostka ? jednostka->rozliczane.size() : 0;
    if (jednostka && !okresowy) {
        for (int rokDok = pierwszyRokDokumentow(s.zakupu); rokDok <= rok; ++rokDok) {
            if (!XQL("FROM DOKUMENT WHERE ROK={1} AND NR_INWEN={2}", rokDok, s.nrInwen)) continue;
            while (XQLNEXT()) {
                ObszarRoboczy& d = biezacyObszar();
                const auto rekord = static_cast<std::uint32_t>(XQLRECNO());
                const Data data = pole(d, "DATA_DOK").jakoData();
                if (pole(d, "ROZLICZ").jakoLogiczna() || jednostka->rozliczany(rokDok, rekord) ||
                    rokIMiesiac(data) > rok * 100 + miesiac)
                    continue;
                bool rozlicz = true;
                const std::string rodzaj = ALLTRIM(pole(d, "DOKUMENT").jakoTekst());
                if (rodzaj == "MT") {
                    const Grosze wartosc = naGrosze(pole(d, "WARTOSC").jakoLiczba());
                    const bool tenSamRok = !s.przyjecia.pusta() && s.przyjecia.rok() == data.rok();
                    if (s.piecdziesiat && tenSamRok) {
                        if (wykorzystany.value_or(0) + wartosc <= limit)
                            zwiekszenia50 += wartosc;
                        else
                            rozlicz = false;
                    } else if (s.sto && tenSamRok) {
                        zwiekszenia100 += wartosc;
                    } else if (rokIMiesiac(data) == rok * 100 + miesiac) {
                        // An increase counts from the month after its document.
                        rozlicz = false;
                    }
                } else if (rodzaj == "PK") {
                    zmianaUmorzenia += naGrosze(pole(d, "ZM_WUMORZ").jakoLiczba());
                    zmianaOdpisu += naGrosze(pole(d, "ZM_WAMORT").jakoLiczba());
                }
                if (rozlicz) jednostka->rozliczane.push_back(DokumentZmiany::zWiersza(d, rokDok, rekord));
            }
            XQLCLOSE();
        }
    }
    DBSELECTAREA(obszarSrodka);

    // 7-10. What remains counts the change of depreciation the month settles, so a charge never
    // takes the asset below nothing.
    Grosze podstawa = naGrosze(WartoscPoczatkowaRozliczona(s.nrInwen, s.wartoscPoczatkowa, s.zakupu));
    for (const auto& [od, wartosc] : a.nierozliczone)
        if (od <= rok * 100 + miesiac) podstawa += naGrosze(wartosc);
    podstawa = std::max<Grosze>(podstawa, 0);
    const Grosze umorzenie = naGrosze(s.umorzenie) + zmianaUmorzenia;
    Grosze pozostalo = a.doUmorzenia ? naGrosze(*a.doUmorzenia) : std::max<Grosze>(podstawa - umorzenie, 0);
    DBSELECTAREA(obszarSrodka);
    const int miesiecy = liczbaMiesiecy();

    // 11. (The yearly charge enters the balancing of step 13 in the proportion of the
    // months charged.)
    Grosze miesieczny = 0;
    if (s.metoda == 1) {
        miesieczny = odpisZeStawki(podstawa, s, 1, miesiecy);
    } else if (s.metoda == 2) {
        miesieczny = s.miesiecznyZapisany;
    }

    // 12. The charge by the frequency.
    const bool przyjetyTeraz = s.przyjetyW(rok, miesiac);
    bool odpisRegularny = false;   // the month got the regular monthly charge (rule d or e)
    bool miesiaceZapisane = false; // a quarterly or yearly charge whose months stored themselves
    const bool miesiecznie = !a.wedlugCzestotliwosci || s.czestotliwosc == "M" || s.czestotliwosc == " ";
    if (miesiecznie) {
        if (s.brakAmortyzacji) {
            odpis = 0;
        } else if (poLikwidacji) {
            odpis = 0; // liquidated: the charges ended with the liquidation month
        } else if (zawieszenie(rok, miesiac)) {
            odpis = 0;
            zawieszona = true;
        } else if (s.trzy && przyjetyTeraz) {
            odpis = groszeZIlorazu(static_cast<__int128>(podstawa) * 3, 10);
            metoda = 3;
        } else if (s.piecdziesiat && przyjetyTeraz) {
            odpis = s.wart50 + zwiekszenia50;
            metoda = 3;
        } else if (s.piecdziesiat && zwiekszenia50 != 0) {
            odpis = zwiekszenia50;
            metoda = 3;
        } else if (s.sto && przyjetyTeraz) {
            odpis = s.wart100 + zwiekszenia100;
            metoda = 3;
        } else if (s.sto && zwiekszenia100 != 0) {
            odpis = zwiekszenia100;
            metoda = 3;
        } else if (s.proporcja && przyjetyTeraz) {
            const int k = s.przyjecia.dzien() == 1 ? 13 : 12;
            odpis = groszeZIlorazu(static_cast<__int128>(podstawa) * s.stawka * 3 * (k - s.przyjecia.miesiac()),
                                   static_cast<__int128>(Dziesietna::kSkala) * 100 * 12);
            metoda = 3;
        } else if (s.miesiacNaliczania > kluczMiesiaca(rok, miesiac)) {
            odpis = 0; // depreciation has not started yet
            zapisz = false;
        } else if (s.metoda == 3) {
            odpis = przyjetyTeraz ? podstawa : std::max<Grosze>(pozostalo, 0);
        } else if (s.metoda == 1 || s.metoda == 2) {
            if (s.jednorazowy() && !s.przyjecia.pusta() && s.przyjecia.rok() == rok && s.przyjecia.miesiac() >= miesiac)
                odpis = 0;
            else if (przyjetyTeraz)
                odpis = 0;
            else if (s.sezonowy() && !s.wSezonie(miesiac))
                odpis = 0;
            else {
                odpis = pozostalo < miesieczny ? pozostalo : miesieczny;
                odpisRegularny = true;
            }
        } else {
            odpis = 0;
            zapisz = false;
        }
    } else if (s.czestotliwosc == "K" || s.czestotliwosc == "R") {
        const bool kwartalnie = s.czestotliwosc == "K";
        const bool naliczac =
            !poLikwidacji &&
            (kwartalnie ? (((miesiacLikwidacji == 0 || miesiac < miesiacLikwidacji) && miesiac % 3 == 0) ||
                           (miesiacLikwidacji != 0 && miesiacLikwidacji == miesiac))
                        : ((miesiacLikwidacji == 0 && miesiac == 12) ||
                           (miesiacLikwidacji != 0 && miesiacLikwidacji == miesiac)));
        if (naliczac) {
            // Saved, each month summed stores itself (its documents, its charge, the row), so the
            // period's row is the last month's.
            miesiaceZapisane = zapisz;
            const int od = kwartalnie ? miesiac - ((miesiac - 1) % 3) : 1;
            for (int m = od; m <= miesiac; ++m) {
                Parametry p;
                p.rok = rok;
                p.miesiac = m;
                p.zapisz = zapisz;
                p.wedlugCzestotliwosci = false;
                p.likwidacji = likwidacji; // the months summed end where this call's liquidation does
                p.nierozliczone = a.nierozliczone;
                DBSELECTAREA(obszarSrodka);
                odpis += naGrosze(przeliczMiesiac(p, zawieszenie, true).odpis);
            }
            DBSELECTAREA(obszarSrodka);
        }
    } else {
        if (Diagnostyka::wlaczona())
            Diagnostyka::assertTrue(false, "Nieprawidłowa częstotliwość odpisu dla " + s.nrInwen);
        odpis = 0;
        zapisz = false;
    }

    // 13-19 are the months' own when they stored themselves.
    if (!miesiaceZapisane) {
        // 13. Balancing of the year, once, in the monthly computation of the last month of the
        // year that gets the regular charge (in the year of liquidation the liquidation month,
        // or the last month charged before it): the year's regular charges are brought to the
        // yearly charge in the proportion of the months charged, so a year never comes above
        // it and a month left uncharged stays uncharged.
        if (balansowanieWlaczone() && odpisRegularny && metoda == 1 &&
            (!s.brakAmortyzacji || WartoscOdpisowAmortyzacyjnychWRoku(s.nrInwen) > 0.0) && odpis >= 0 &&
            (ALLTRIM(s.miesiacNaliczania).empty() || s.miesiacNaliczania <= kluczMiesiaca(rok, miesiac))) {
            bool ostatni = true;
            for (int m = miesiac + 1; m <= 12 && ostatni; ++m)
                ostatni = !miesiacNaliczany(s, rok, m, likwidacja, zawieszenie);
            if (ostatni) {
                int naliczone = 1; // this month
                for (int m = 1; m < miesiac; ++m)
                    if (miesiacNaliczany(s, rok, m, likwidacja, zawieszenie)) ++naliczone;
                odpis += odpisZeStawki(podstawa, s, naliczone, miesiecy) - miesieczny * naliczone;
            }
            DBSELECTAREA(obszarSrodka);
        }

        // 14-18.
        if (odpis <= 0) odpis = 0;
        if (odpis > pozostalo) odpis = pozostalo;
        if (s.piecdziesiat && !s.przyjecia.pusta() && s.przyjecia.rok() == rok) {
            const Grosze uzyty = wykorzystany.value_or(0);
            if (uzyty + odpis > limit) odpis = std::max<Grosze>(limit - uzyty, 0);
            wykorzystany = uzyty + odpis;
        }
        pozostalo -= odpis;
        if (balansowanieWlaczone() && odpis > 0 && pozostalo > 0 && pozostalo < 100) {
            odpis += pozostalo;
            pozostalo = 0;
        }

        // 19. The asset row, locked by the caller.
        if (zapisz) {
            DBSELECTAREA(obszarSrodka);
            srodek->ustawPole("WART_INWEN", naZlote(pozostalo));
            srodek->ustawPole("UMORZENIE", naZlote(umorzenie + odpis));
            srodek->ustawPole("DATA_OAM", koniecMiesiaca);
        }
    } else {
        srodek->ustawPole("DATA_OAM", koniecMiesiaca);
    }

    // 20-21. A saving call that stores no row settles no document, so it counts none of
    // their changes either (the first month stored does); a month summed that stores nothing
    // leaves its documents to the next.
    const bool bezDokumentow = jednostka && !zapisz;
    if (bezDokumentow) jednostka->rozliczane.resize(wzietePrzed);
    if (!bezDokumentow) odpis += zmianaOdpisu;
    DBSELECTAREA(obszarSrodka);
    Wynik w;
    w.odpis = naZlote(odpis);
    w.umorzenie = bezDokumentow ? s.umorzenie : naZlote(umorzenie);
    if (miesiaceZapisane) {
        // Before the charge: the row as read and the depreciation changes the months settled.
        Grosze zmiany = 0;
        for (std::size_t i = wzietePrzed; i < jednostka->rozliczane.size(); ++i)
            if (jednostka->rozliczane[i].rodzaj == "PK") zmiany += jednostka->rozliczane[i].zmianaUmorzenia;
        w.umorzenie = naZlote(naGrosze(s.umorzenie) + zmiany);
    }
    w.metoda = metoda;
    if (wykorzystany) w.wykorzystanyLimit = naZlote(*wykorzystany);
    w.zawieszona = zawieszona;

    // The unit's end: its record, the row, then its documents. A call that stores no row
    // settles none (they wait for the first month that does). A record that cannot be written
    // leaves the row as it was read.
    if (jednostkaWywolania && zapisz &&
        !zapiszJednostke(*srodek,
                         {rok, miesiac, s.nrInwen, przed, StanSrodka::zWiersza(*srodek), wlasna.rozliczane, w})) {
        srodek->ustawPole("WART_INWEN", naZlote(przed.doUmorzenia));
        srodek->ustawPole("UMORZENIE", naZlote(przed.umorzenie));
        srodek->ustawPole("DATA_OAM", przed.ostatnioNaliczony);
        DBSELECTAREA(obszarSrodka);
        return nicNieDodaje();
    }
    DBSELECTAREA(obszarSrodka);
    return w;
}

} // namespace jx::podstawy
