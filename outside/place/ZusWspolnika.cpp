// The partner contribution calculator of the payroll library.
#include "ZusWspolnika.h"

#include "BladWykonania.h"
#include "Firma.h"
#include "Liczby.h"
#include "RejestrKlas.h"
#include "SilnikTabeli.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "years/PESEL.h"
#include "years/Wspolnik.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <optional>
#include <stdexcept>

namespace jx {

namespace {

// One month's row of the contribution table WSPLAC.
struct Parametry {
    double podstawa = 0;      // PODSTAWA_S: 60% of the forecast average wage
    double preferencyjna = 0; // PODSTAWA_P: 30% of the minimum wage
    double zdrowotna = 0;     // PODSTAWA_Z: the flat health base up to 2021, 75% of SWP
    double swp = 0;           // SWP: the average wage of the previous year's fourth quarter
    double minimalne = 0;     // MINIMALNE: the minimum wage of the month
    double limitRoczny = 0;   // LIMIT_ROCZ: 30 times the forecast average wage, the yearly cap
    double emerytalna = 0, rentowa = 0, chorobowa = 0, wypadkowa = 0, fp = 0, stawkaZdrowotna = 0; // percent
};

// Why a month's row of the contribution table was refused (a damaged rate or base), by
// rok * 12 + miesiac, as last read: the month then has no rates, as without its row, and the
// message of the missing rates names the field.
std::map<int, std::string>& odmowyStawek()
{
    static std::map<int, std::string> o;
    return o;
}

// Of those, the months whose refusal is of a damaged stored value (not a blank or missing one).
std::set<int>& uszkodzoneStawki()
{
    static std::set<int> u;
    return u;
}

// Whether a number field of the current record holds no number at all (blanks), on files and
// on the server alike.
bool polePuste(const ObszarRoboczy& o, const char* pole)
{
    const int poz = o.pozycjaPola(pole);
    if (poz < 0 || o.eof()) return false;
    const PoleTabeli& p = o.tabela().pola()[static_cast<std::size_t>(poz)];
    if (p.typ != 'N' && p.typ != 'F') return false;
    const std::span<const char> r = o.rekord();
    if (p.przesuniecie + static_cast<std::size_t>(p.dlugosc) > r.size()) return false;
    return std::all_of(r.begin() + static_cast<std::ptrdiff_t>(p.przesuniecie),
                       r.begin() + static_cast<std::ptrdiff_t>(p.przesuniecie + static_cast<std::size_t>(p.dlugosc)),
                       [](char c) { return c == ' ' || c == '\0'; });
}

// The month's row of the contribution table; none when the table or the row is missing, or
// when a number of the row is damaged (never a contribution from it).
std::optional<Parametry> parametry(int rok, int miesiac)
{
    try {
        if (!XQL("FROM WSPLAC WHERE ROK={1} AND MIESIAC={2}", rok, miesiac)) return std::nullopt;
        const ObszarRoboczy& o = biezacyObszar();
        std::string odmowa;
        // A figure is never 0 for want of its column either (no yearly cap, no minimum wage
        // that the Labour Fund or the health minimum follow): the month has no rates.
        bool uszkodzona = false;
        auto liczba = [&o, &odmowa, &uszkodzona](const char* pole) {
            if (!o.maPole(pole)) {
                if (odmowa.empty()) odmowa = "Tabela składek (WSPLAC) nie ma pola „" + std::string(pole) + "”";
                return 0.0;
            }
            if (odmowa.empty()) {
                odmowa = odmowaPolaLiczbowego(o, pole);
                uszkodzona = !odmowa.empty();
            }
            return o.pole(pole).liczbaMimoUszkodzenia(); // a damaged one leaves the row none
        };
        // A rate is never 0 % for want of its column or its number: the month has no rates.
        for (const char* pole : {"EMERYTALNE", "RENTOWE", "CHOROBOWE", "WYPADKOWE", "FP", "ZDROWOTNE"}) {
            if (!odmowa.empty()) break;
            if (!o.maPole(pole))
                odmowa = "Tabela składek (WSPLAC) nie ma pola „" + std::string(pole) + "”";
            else if (polePuste(o, pole))
                odmowa = "Pole „" + std::string(pole) + "” tabeli składek (WSPLAC), miesiąc " +
                         std::to_string(miesiac) + "." + std::to_string(rok) + ", jest puste";
        }
        Parametry p;
        p.podstawa = liczba("PODSTAWA_S");
        p.preferencyjna = liczba("PODSTAWA_P");
        p.zdrowotna = liczba("PODSTAWA_Z");
        p.swp = liczba("SWP");
        p.minimalne = liczba("MINIMALNE");
        p.limitRoczny = liczba("LIMIT_ROCZ");
        p.emerytalna = liczba("EMERYTALNE");
        p.rentowa = liczba("RENTOWE");
        p.chorobowa = liczba("CHOROBOWE");
        p.wypadkowa = liczba("WYPADKOWE");
        p.fp = liczba("FP");
        p.stawkaZdrowotna = liczba("ZDROWOTNE");
        XQLCLOSE();
        if (!odmowa.empty()) {
            odmowyStawek()[rok * 12 + miesiac] = odmowa;
            if (uszkodzona)
                uszkodzoneStawki().insert(rok * 12 + miesiac);
            else
                uszkodzoneStawki().erase(rok * 12 + miesiac);
            return std::nullopt;
        }
        odmowyStawek().erase(rok * 12 + miesiac);
        uszkodzoneStawki().erase(rok * 12 + miesiac);
        return p;
    } catch (const BladWykonania& b) {
        // The question refused (a damaged year or month in the table): the month's rates are
        // not missing, they cannot be read, and the words name why.
        XQLCLOSE();
        std::string odmowa = b.tekst();
        while (!odmowa.empty() && odmowa.back() == '.')
            odmowa.pop_back();
        odmowyStawek()[rok * 12 + miesiac] = odmowa;
        uszkodzoneStawki().insert(rok * 12 + miesiac);
        return std::nullopt;
    } catch (const std::exception&) {
        XQLCLOSE();
        return std::nullopt;
    }
}

// Why the lump-sum register of a year gave no revenue to date for some months (a damaged
// number, named), by year, as last read: the health contributions of those months are not
// computed, and the words of the months without contributions name the damage.
std::map<int, std::string>& odmowyPrzychodu()
{
    static std::map<int, std::string> o;
    return o;
}

// The months of a year whose health base, kept before the program marked its own bases, equals
// a statutory one and was read as the user's, by year, as last computed: named once, beside the
// words of the months without contributions, until a computation of the marked table.
std::map<int, std::string>& uwagiPodstaw()
{
    static std::map<int, std::string> u;
    return u;
}

// Amounts are worked in grosze and rates in hundredths of a percent, so that a product
// that ends in half a grosz (3 499,50 zł at 9% is 314,955 zł) rounds up as the statute's
// "w zaokrągleniu do grosza" asks, whatever the binary fraction of the double.
long long grosze(double zl)
{
    return naGrosze(zl);
}

double zlote(long long gr)
{
    return zGroszy(gr);
}

// a * licznik / mianownik, rounded half up (all non-negative).
long long proporcja(long long a, long long licznik, long long mianownik)
{
    if (mianownik <= 0) return 0;
    return (2 * a * licznik + mianownik) / (2 * mianownik);
}

// The contribution of a base at a rate in percent, rounded to the grosz.
double skladka(double podstawa, double stopa)
{
    if (podstawa <= 0 || stopa <= 0) return 0;
    return zlote(proporcja(grosze(podstawa), naGrosze(stopa), 10000));
}

double procent(double kwota, int procent)
{
    return zlote(proporcja(grosze(kwota), procent, 100));
}

int dniMiesiaca(int rok, int miesiac)
{
    static const int dni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool przestepny = (rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0;
    return miesiac == 2 && przestepny ? 29 : dni[miesiac - 1];
}

// January 2022 was still due on the rules in force until 31 December 2021, for every form of
// taxation: the transitional rule of the act of 29 October 2021 that brought the bases by the
// form in from the contribution year 2022 (9 % of the flat base, 4 665,78 zł, 419,92 zł). Before
// 2022 every month was so.
bool zasadyDo2021(int rok, int miesiac)
{
    return rok < 2022 || (rok == 2022 && miesiac == 1);
}

// From 2022 the minimum health base of the tax scale and the flat tax runs in contribution
// years from February to January (the first one from February 2022 to January 2023; January
// 2022 was still on the rules of 2021): the year whose figures apply to the month.
int rokSkladkowy(int rok, int miesiac)
{
    return miesiac >= 2 || rok <= 2022 ? rok : rok - 1;
}

// The figures in force on the first day of a contribution year (1 February; 1 January 2022).
std::optional<Parametry> parametryRokuSkladkowego(int rok, int miesiac)
{
    const int r = rokSkladkowy(rok, miesiac);
    return parametry(r, r <= 2022 ? 1 : 2);
}

// The health rate of the flat-rate tax from 2022 (art. 79 ust. 1a of the health-care act);
// its contribution is never less than 9% of the minimum base (art. 79 ust. 1b).
constexpr double STOPA_ZDROWOTNA_LINIOWEGO = 4.9;

// The variants whose base is 60% of the forecast wage: the full base of an owner and of a
// co-operating person.
bool bierzePodstaweUstawowa(const std::string& wariant)
{
    return wariant == "S" || wariant == "W";
}

std::vector<ZusWspolnika::Wypelnienie>& zapisaneWypelnienia()
{
    static std::vector<ZusWspolnika::Wypelnienie> w;
    return w;
}

std::string liczba(double n)
{
    return STRTRIM(n, std::nullopt, 2);
}

// The birth date and sex coded in a PESEL; none for a text that is not one.
struct Osoba {
    int rok = 0, miesiac = 0;
    bool mezczyzna = false;
};
std::optional<Osoba> zPESEL(const std::string& pesel)
{
    if (pesel.size() != 11) return std::nullopt;
    for (char c : pesel)
        if (c < '0' || c > '9') return std::nullopt;
    auto cyfry = [&pesel](std::size_t od) { return (pesel[od] - '0') * 10 + (pesel[od + 1] - '0'); };
    int miesiac = cyfry(2);
    int stulecie = 1900;
    if (miesiac > 80) {
        stulecie = 1800;
        miesiac -= 80;
    } else if (miesiac > 60) {
        stulecie = 2200;
        miesiac -= 60;
    } else if (miesiac > 40) {
        stulecie = 2100;
        miesiac -= 40;
    } else if (miesiac > 20) {
        stulecie = 2000;
        miesiac -= 20;
    }
    if (miesiac < 1 || miesiac > 12) return std::nullopt;
    return Osoba{stulecie + cyfry(0), miesiac, (pesel[9] - '0') % 2 == 1};
}

// The exemption periods of the feeder, {reason, from, to, sickness code} rows, as date
// ranges; a row without both dates is left out.
std::vector<std::pair<Data, Data>> okresyZwolnienia(const Wartosc& okresy)
{
    std::vector<std::pair<Data, Data>> wynik;
    if (!okresy.jestTablica()) return wynik;
    for (const Wartosc& o : *okresy.tablica()) {
        if (!o.jestTablica() || o.tablica()->size() < 3) continue;
        const Wartosc& od = (*o.tablica())[1];
        const Wartosc& doDnia = (*o.tablica())[2];
        if (od.jestData() && doDnia.jestData() && !od.data().pusta() && !doDnia.data().pusta())
            wynik.emplace_back(od.data(), doDnia.data());
    }
    return wynik;
}

// What the partner editor shows for the year's company, by the conditions of its fields:
// the tax book (kept, or returned to from the lump sum by the end of the accounting month),
// the lump sum without it, the return form's side, a single owner and the holidays.
struct FaktyFirmy {
    bool stronaPIT5 = false;
    bool zdrowotneRecznie = false; // the automatic health box shown, unticked as loaded
    bool jedenWlasciciel = true;
    bool wakacjeSkladkowe = false;
};

FaktyFirmy faktyFirmy(int rok)
{
    FaktyFirmy f;
    const auto firma = jx::firma();
    if (!firma) return f;
    const int m = static_cast<int>(ZmiennePubliczne::pobierz("MiesiacKsiegowy").liczbaLubZero());
    const int miesiac = m >= 1 && m <= 12 ? m : 1;
    const bool ksiega =
        firma->pkpir() || (firma->powrotNaPKPiR() && rok > 0 &&
                           !(OSTATNIDZIENMIESIACA(rok, miesiac) < podstawy::FunkcjeKsiegowe::DataPowrotuNaPKPiR()));
    const bool ryczaltBezKsiegi = !ksiega && firma->ryczalt();
    f.stronaPIT5 = firma->pkpir() || (firma->ryczalt() && firma->powrotNaPKPiR());
    f.zdrowotneRecznie = (ksiega || ryczaltBezKsiegi) && rok >= 2022;
    f.jedenWlasciciel = firma->IloscWspolnikow <= 1;
    f.wakacjeSkladkowe = rok >= 2024 && (firma->ryczalt() || firma->pkpir() || firma->kartaPodatkowa());
    return f;
}

// The exemption periods kept in OKR_ZWOL, as the feeder gives them.
Wartosc okresyZwolnieniaWiersza(const std::string& xml)
{
    Tablica okresy;
    for (const auto& o : podstawy::Wspolnik::okresyZwolnieniaZXML(xml))
        okresy.push_back(Wartosc(Tablica{Wartosc(o.powod), Wartosc(o.od), Wartosc(o.doDnia), Wartosc(o.kod)}));
    return Wartosc(std::move(okresy));
}

// The business start date of the year's company row; none without it.
Data dataRozpoczeciaFirmy(int rok)
{
    Data data;
    try {
        if (XQL("FROM FIRMA WHERE ROK={1}", rok)) {
            const ObszarRoboczy& o = biezacyObszar();
            if (o.maPole("DATA_R_DZ") && o.pole("DATA_R_DZ").jestData()) data = o.pole("DATA_R_DZ").data();
        }
    } catch (const std::exception&) {
    }
    XQLCLOSE();
    return data;
}

} // namespace

ZusWspolnika::PrzychodyRejestru ZusWspolnika::przychodyRejestruRyczaltu(int rok)
{
    // The rate columns K_7..K_16 of the year's booked entries by their month (K_11 holds no
    // rate of its own), in grosze, as the register's sums count them, read through their door.
    PrzychodyRejestru p;
    odmowyPrzychodu().erase(rok);
    KontekstZbioru dziennik;
    if (!dziennik.otworz("DZIENNIK", {}, rok)) return p;
    ObszarRoboczy& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        if (o.usuniety()) continue;
        std::string odmowa;
        auto liczba = [&o, &odmowa](const std::string& k) -> std::optional<double> {
            try {
                return liczbaDoSumy(o, k);
            } catch (const BladWykonania& b) {
                if (odmowa.empty()) odmowa = b.tekst();
                return std::nullopt;
            }
        };
        // A number that cannot be read decides nothing: the document may belong to the year,
        // the book and (when its month is damaged) any month.
        if (o.maPole("ROK"))
            if (const auto r = liczba("ROK"); r && static_cast<int>(*r) != rok) continue;
        const auto m = liczba("MIES_KS");
        if (m && (*m < 1 || *m > 12)) continue;
        if (const auto k = liczba("KSIEGA"); k && *k == 0) continue;
        long long suma = 0;
        for (int k = 7; k <= 16; ++k)
            if (k != 11)
                if (const auto v = liczba("K_" + std::to_string(k))) suma += grosze(*v);
        if (odmowa.empty()) {
            p.grosze[static_cast<std::size_t>(static_cast<int>(*m) - 1)] += suma;
            continue;
        }
        const int od = m ? static_cast<int>(*m) : 1;
        if (od < p.nieznaneOd) {
            p.nieznaneOd = od;
            p.odmowa = odmowa.ends_with('.') ? odmowa.substr(0, odmowa.size() - 1) : odmowa;
        }
    }
    if (!p.odmowa.empty()) odmowyPrzychodu()[rok] = p.odmowa;
    return p;
}

std::string ZusWspolnika::odmowaPrzychoduRyczaltu(int rok)
{
    const auto o = odmowyPrzychodu().find(rok);
    return o == odmowyPrzychodu().end() ? std::string() : o->second;
}

std::shared_ptr<ZusWspolnika> ZusWspolnika::nowe()
{
    return std::make_shared<ZusWspolnika>();
}

ZusWspolnika::ZusWspolnika()
{
    nRok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
}

void ZusWspolnika::fromDB()
{
    const ObszarRoboczy& o = biezacyObszar();
    wczytajWiersz(
        [&o](const std::string& k) { return o.maPole(k) ? std::optional<Wartosc>(o.pole(k)) : std::nullopt; });
    przychodRyczaltuZWiersza(o);
    for (int m = 1; m <= 12; ++m)
        aOdmowyUdzialow[static_cast<std::size_t>(m - 1)] =
            odmowaPolaLiczbowego(o, std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m));
}

// The previous year's revenue of the row the partner pays by, when its box is ticked; a damaged
// number is no revenue (read as 0 it would give the lowest base): named instead.
void ZusWspolnika::przychodRyczaltuZWiersza(const ObszarRoboczy& o)
{
    if (!o.maPole("DRA_NPPZR") || !o.maPole("DRA_PPR") || !o.pole("DRA_NPPZR").jakoLogiczna()) return;
    if (std::string odmowa = odmowaPolaLiczbowego(o, "DRA_PPR"); !odmowa.empty()) {
        nPrzychodRyczaltu.reset();
        cOdmowaPrzychoduRyczaltu = std::move(odmowa);
        return;
    }
    nPrzychodRyczaltu = o.pole("DRA_PPR").jakoLiczba();
    cOdmowaPrzychoduRyczaltu.clear();
}

void ZusWspolnika::wczytajWiersz(const std::function<std::optional<Wartosc>(const std::string&)>& kolumna)
{
    auto tekst = [&kolumna](const char* k) -> std::optional<std::string> {
        const auto w = kolumna(k);
        if (!w) return std::nullopt;
        return w->jestTekstem() ? RTRIM(w->tekst()) : std::string();
    };
    fromXML(tekst("ZUS_WSP").value_or(std::string()));
    // The row names the person, whatever the stored table says: the Labour Fund's age
    // exemption follows its PESEL.
    if (const auto t = tekst("PESEL")) cPESEL = *t;
    if (const auto t = tekst("NAZWISKO")) cNazwisko = *t;
    if (const auto t = tekst("KOD_T_UB")) cKodTytuluUbezpieczen = *t;
    // The partner's share of each month: his part of the register's revenue.
    aUdzialy.reset();
    aOdmowyUdzialow = {};
    for (int m = 1; m <= 12; ++m)
        if (const auto u = kolumna(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m));
            u && u->jestLiczba()) {
            if (!aUdzialy) aUdzialy.emplace();
            // A damaged share is named in aOdmowyUdzialow (fromDB) and gives no contribution.
            (*aUdzialy)[static_cast<std::size_t>(m - 1)] = u->liczbaMimoUszkodzenia();
        }

    // What the editor shows of the row depends on the year's company, as its fields do.
    const int rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    const FaktyFirmy f = faktyFirmy(rok);
    const auto pit5L = kolumna("PIT5L");
    // A damaged return form is no form: it is named where the main form is needed, never read as 0.
    cOdmowaPIT5L.clear();
    if (f.stronaPIT5 && pit5L && pit5L->jestUszkodzona()) cOdmowaPIT5L = pit5L->odmowaLiczby();
    nPIT5L = f.stronaPIT5 && pit5L && cOdmowaPIT5L.empty() ? static_cast<int>(pit5L->liczbaLubZero()) : 0;
    // The previous-year revenue of a lump sum while its box is ticked: the row's own, so no
    // query looks for it (a scan of WSPOLNIK may be going on).
    lPobranoOstatniRok = true;
    nPrzychodRyczaltu.reset();
    cOdmowaPrzychoduRyczaltu.clear();
    const auto zPrzychodu = kolumna("DRA_NPPZR");
    const auto przychod = kolumna("DRA_PPR");
    if (zPrzychodu && przychod && zPrzychodu->jakoLogiczna()) {
        // A damaged revenue is no revenue: named, as the row's own reading names it.
        if (przychod->jestUszkodzona())
            cOdmowaPrzychoduRyczaltu = przychod->odmowaLiczby();
        else
            nPrzychodRyczaltu = przychod->jakoLiczba();
    }
    // A loaded editor leaves the automatic health box unticked where it shows it; where it
    // does not, the health base is raised to the minimum as before 2022.
    feedery_["NIEOBLICZAJZDROWOTNEGO"] = Wartosc(f.zdrowotneRecznie);
    // When the row's social contributions are paid and whether its tax book takes them: the
    // lump sum's revenue is less those deducted from it.
    auto logiczna = [&kolumna](const char* k) {
        const auto w = kolumna(k);
        return Wartosc(w && w->jestLogiczna() && w->logiczna());
    };
    feedery_["SKLADKIODLICZANEWDANYMMIESIACU"] = logiczna("SKLADKI");
    feedery_["KSIEGOWANIESKLADEKZUSDOPKPIR"] = logiczna("PKPIR");
    feedery_["OKRESYZWOLNIENIA"] = okresyZwolnieniaWiersza(tekst("OKR_ZWOL").value_or(std::string()));
    std::string wakacje(12, ' ');
    std::string wakacjeChorobowe(12, ' ');
    if (f.wakacjeSkladkowe) {
        const std::string miesiace = PADR(tekst("WAKACJEZUS").value_or(std::string()), 12);
        // The sickness choice is one for all the holiday months, kept at their places.
        const std::string wybor = LEFT(ALLTRIM(tekst("WAKACJE_CH").value_or(std::string())), 1);
        for (std::size_t m = 0; m < 12; ++m)
            if (miesiace[m] == 'T') {
                wakacje[m] = 'T';
                wakacjeChorobowe[m] = wybor.empty() ? ' ' : wybor[0];
            }
    }
    feedery_["WAKACJEZUS"] = Wartosc(wakacje);
    feedery_["WAKACJEZUSZWOLNIENIEZCHOROBOWEGO"] = Wartosc(wakacjeChorobowe);
    // The business start date is a single owner's, from the year's company row.
    feedery_["DATAROZPOCZECIADZIALALNOSCI"] = Wartosc(f.jedenWlasciciel ? dataRozpoczeciaFirmy(rok) : Data());
}

std::optional<double> ZusWspolnika::podstawaUbezpieczeniaSpolecznegoPelna(int miesiac) const
{
    if (miesiac < 1 || miesiac > 12) return std::nullopt;
    return miesiace[static_cast<std::size_t>(miesiac - 1)].podstawa;
}

bool ZusWspolnika::ubezpieczenieChorobowe(int miesiac) const
{
    return miesiac >= 1 && miesiac <= 12 && miesiace[static_cast<std::size_t>(miesiac - 1)].chorobowe;
}

double ZusWspolnika::podstawaUbezpieczeniaSpolecznego(int miesiac) const
{
    return podstawaUbezpieczeniaSpolecznegoPelna(miesiac).value_or(0.0);
}

double ZusWspolnika::podstawaUbezpieczeniaZdrowotnego(int miesiac) const
{
    if (miesiac < 1 || miesiac > 12) return 0;
    return miesiace[static_cast<std::size_t>(miesiac - 1)].podstawaZdrowotna.value_or(0.0);
}

Wartosc ZusWspolnika::MapaZdrowotneLicz()
{
    // How a month's health contribution is calculated since 2022: by the partner's main
    // form of taxation, or by the rule of one form named here.
    Tablica mapa;
    const char* const opisy[] = {"według głównej formy opodatkowania", "skala podatkowa", "podatek liniowy",
                                 "ryczałt od przychodów ewidencjonowanych", "karta podatkowa"};
    for (int kod = 0; kod < 5; ++kod)
        mapa.push_back(Wartosc(Tablica{Wartosc(kod), Wartosc(opisy[kod])}));
    return Wartosc(std::move(mapa));
}

Wartosc ZusWspolnika::toArray() const
{
    Tablica wiersze;
    for (std::size_t i = 0; i < miesiace.size(); ++i) {
        const Miesiac& m = miesiace[i];
        // A contribution not computed for want of the month's rates is no amount, nor is a
        // health contribution not computed for a damaged revenue.
        auto skladka = [&m](double kwota) { return m.bezStawek ? Wartosc() : Wartosc(kwota); };
        const Wartosc zdrowotna = m.bezPrzychodu ? Wartosc() : skladka(m.zdrowotna);
        wiersze.push_back(Wartosc(
            Tablica{Wartosc(static_cast<int>(i + 1)), Wartosc(m.wariant), m.podstawa ? Wartosc(*m.podstawa) : Wartosc(),
                    Wartosc(m.chorobowe), Wartosc(m.zdrowotne), skladka(m.emerytalna), skladka(m.rentowa),
                    skladka(m.chorobowa), skladka(m.wypadkowa), Wartosc(m.zdrowotneLicz), skladka(m.funduszPracy),
                    m.podstawaZdrowotna ? Wartosc(*m.podstawaZdrowotna) : Wartosc(), zdrowotna,
                    m.dni ? Wartosc(*m.dni) : Wartosc(), Wartosc(m.dniZwolnienia),
                    m.zdrowotnaProgramu ? Wartosc(*m.zdrowotnaProgramu) : Wartosc(), Wartosc(m.formaZdrowotnej)}));
    }
    return Wartosc(std::move(wiersze));
}

void ZusWspolnika::fromArray(const Wartosc& tablica)
{
    miesiace = {};
    if (!tablica.jestTablica()) return;
    for (const Wartosc& w : *tablica.tablica()) {
        // A row made before the health calculation code was kept counts as code 0.
        if (!w.jestTablica() || w.tablica()->size() < ZDROWOTNE_LICZ) continue;
        const Tablica& t = *w.tablica();
        const int nr = static_cast<int>(t[MIESIAC].liczbaLubZero());
        if (nr < 1 || nr > 12) continue;
        auto element = [&t](std::size_t i) { return i < t.size() ? t[i] : Wartosc(); };
        auto kwota = [&](std::size_t i) {
            const Wartosc e = element(i);
            return e.jestNil() ? std::nullopt : std::optional<double>(e.jakoLiczba());
        };
        Miesiac& m = miesiace[static_cast<std::size_t>(nr - 1)];
        m.wariant = t[WARIANT].jakoTekst();
        m.podstawa = kwota(PODSTAWA);
        // Only a month without its rates gives its pension contribution as NIL.
        m.bezStawek = t[EMERYTALNA].jestNil();
        // ... and only a month whose health contribution was not computed gives that one alone
        // as NIL (a row kept before the health contribution had its place has none).
        m.bezPrzychodu = !m.bezStawek && t.size() > ZDROWOTNA && t[ZDROWOTNA].jestNil();
        m.chorobowe = t[CHOROBOWE].jakoLogiczna();
        m.zdrowotne = t[ZDROWOTNE].jakoLogiczna();
        // A month without its rates or its health contribution says so by the marks above; its
        // none is 0 only beside them.
        m.emerytalna = t[EMERYTALNA].liczbaLubZero();
        m.rentowa = t[RENTOWA].liczbaLubZero();
        m.chorobowa = t[CHOROBOWA].liczbaLubZero();
        m.wypadkowa = t[WYPADKOWA].liczbaLubZero();
        m.zdrowotneLicz = static_cast<int>(element(ZDROWOTNE_LICZ).liczbaLubZero());
        m.funduszPracy = element(FUNDUSZ_PRACY).liczbaLubZero();
        m.podstawaZdrowotna = kwota(PODSTAWA_ZDROWOTNA);
        m.zdrowotna = element(ZDROWOTNA).liczbaLubZero();
        if (const auto dni = kwota(DNI)) m.dni = static_cast<int>(*dni);
        m.dniZwolnienia = static_cast<int>(element(DNI_ZWOLNIENIA).liczbaLubZero());
        m.zdrowotnaProgramu = kwota(ZDROWOTNA_PROGRAMU);
        const int forma = static_cast<int>(element(FORMA_ZDROWOTNEJ).liczbaLubZero());
        m.formaZdrowotnej = forma >= SKALA && forma <= KARTA ? forma : 0;
    }
}

std::string ZusWspolnika::toXML() const
{
    // A table without any month filled is kept as no text, as a new partner's row holds it,
    // so the same table always reads back to the same text.
    if (std::all_of(miesiace.begin(), miesiace.end(), [](Miesiac m) {
            m.bezStawek = m.bezPrzychodu = false;
            return m == Miesiac{};
        }))
        return {};
    // A month's want of rates is not kept: it is found again at every computation, and a
    // stored table reads the same before and after its year's rates arrive.
    QString tekst;
    QXmlStreamWriter x(&tekst);
    x.writeStartElement("ZusWspolnika");
    x.writeAttribute("rok", QString::number(nRok));
    x.writeAttribute("pesel", QString::fromStdString(cPESEL));
    for (std::size_t i = 0; i < miesiace.size(); ++i) {
        const Miesiac& m = miesiace[i];
        x.writeStartElement("miesiac");
        x.writeAttribute("nr", QString::number(i + 1));
        x.writeAttribute("wariant", QString::fromStdString(m.wariant));
        x.writeAttribute("podstawa", m.podstawa ? QString::fromStdString(liczba(*m.podstawa)) : QString());
        x.writeAttribute("chorobowe", m.chorobowe ? "T" : "N");
        x.writeAttribute("zdrowotne", m.zdrowotne ? "T" : "N");
        x.writeAttribute("emerytalna", QString::fromStdString(liczba(m.emerytalna)));
        x.writeAttribute("rentowa", QString::fromStdString(liczba(m.rentowa)));
        x.writeAttribute("chorobowa", QString::fromStdString(liczba(m.chorobowa)));
        x.writeAttribute("wypadkowa", QString::fromStdString(liczba(m.wypadkowa)));
        // The later attributes are written only when they hold something, so a table
        // without them reads and writes as it always has.
        if (m.zdrowotneLicz != 0) x.writeAttribute("zdrowotneLicz", QString::number(m.zdrowotneLicz));
        if (m.funduszPracy != 0) x.writeAttribute("fp", QString::fromStdString(liczba(m.funduszPracy)));
        if (m.podstawaZdrowotna)
            x.writeAttribute("podstawaZdrowotna", QString::fromStdString(liczba(*m.podstawaZdrowotna)));
        if (m.zdrowotna != 0) x.writeAttribute("zdrowotna", QString::fromStdString(liczba(m.zdrowotna)));
        if (m.dni) x.writeAttribute("dni", QString::number(*m.dni));
        if (m.dniZwolnienia != 0) x.writeAttribute("dniZwolnienia", QString::number(m.dniZwolnienia));
        if (m.zdrowotnaProgramu)
            x.writeAttribute("zdrowotnaProgramu", QString::fromStdString(liczba(*m.zdrowotnaProgramu)));
        if (m.formaZdrowotnej != 0) x.writeAttribute("formaZdrowotnej", QString::number(m.formaZdrowotnej));
        x.writeEndElement();
    }
    x.writeEndElement();
    return tekst.toStdString();
}

void ZusWspolnika::fromXML(const std::string& xml)
{
    miesiace = {};
    odrzucone.clear();
    odrzuconeMiesiecy_ = {};
    odrzuconaTabela_.clear();
    podstawaNieznana_ = {};
    odmowyLimitu_ = {};
    QXmlStreamReader x(QString::fromStdString(xml));
    // A refusal is the month's whose row holds it, or the whole table's.
    auto odrzuc = [this](std::string odmowa, int wiersz) {
        std::string& miejsce =
            wiersz >= 1 && wiersz <= 12 ? odrzuconeMiesiecy_[static_cast<std::size_t>(wiersz - 1)] : odrzuconaTabela_;
        if (miejsce.empty()) miejsce = odmowa;
        odrzucone.push_back(std::move(odmowa));
    };
    // Every number of the table through the one reading of stored values: a damaged one (nan,
    // an exponent, a hexadecimal, a number beyond any amount) is taken as empty and told, so
    // that no computation meets it and the editor can mend it.
    auto czytaj = [&odrzuc](const QXmlStreamAttributes& a, const char* pole, int cyfry, int miejsca,
                            int wiersz) -> std::optional<double> {
        const MiejsceWartosci miejsce{"tabeli ZUS (WSPOLNIK.ZUS_WSP)", pole,
                                      wiersz > 0 ? std::to_string(wiersz) : std::string()};
        const WartoscZapisana w = czytajZapisana(a.value(pole).toString().toStdString(), cyfry, miejsca, miejsce);
        if (!w.odmowa.empty()) odrzuc(w.odmowa, wiersz);
        return w.liczba;
    };
    auto calkowita = [&](const QXmlStreamAttributes& a, const char* pole, int od, int doWlacznie,
                         int wiersz) -> std::optional<int> {
        const auto w = czytaj(a, pole, 4, 0, wiersz);
        if (!w) return std::nullopt;
        if (*w < od || *w > doWlacznie) {
            odrzuc("Zapisana wartość „" + a.value(pole).toString().trimmed().toStdString() +
                       "” w tabeli ZUS (WSPOLNIK.ZUS_WSP), pole „" + pole + "”" +
                       (wiersz > 0 ? ", wiersz " + std::to_string(wiersz) : std::string()) + ", jest poza zakresem " +
                       std::to_string(od) + "–" + std::to_string(doWlacznie),
                   wiersz);
            return std::nullopt;
        }
        return static_cast<int>(*w);
    };
    // Amounts: as many digits as an amount field holds, the grosze and a little more.
    constexpr int kCyfry = 13, kMiejsca = 4;
    while (x.readNextStartElement()) {
        if (x.name() != QLatin1String("ZusWspolnika")) {
            x.skipCurrentElement();
            continue;
        }
        const auto atrybuty = x.attributes();
        if (atrybuty.hasAttribute("rok"))
            if (const auto r = calkowita(atrybuty, "rok", 0, 9999, 0)) nRok = *r;
        cPESEL = atrybuty.value("pesel").toString().toStdString();
        while (x.readNextStartElement()) {
            const auto a = x.attributes();
            const bool miesiac = x.name() == QLatin1String("miesiac");
            const int nr = miesiac ? calkowita(a, "nr", 1, 12, 0).value_or(0) : 0;
            if (miesiac && nr >= 1 && nr <= 12) {
                Miesiac& m = miesiace[static_cast<std::size_t>(nr - 1)];
                m.wariant = a.value("wariant").toString().toStdString();
                m.podstawa = czytaj(a, "podstawa", kCyfry, kMiejsca, nr);
                const bool podstawaNieznana = !m.podstawa && !a.value("podstawa").trimmed().isEmpty();
                m.chorobowe = a.value("chorobowe") == QLatin1String("T");
                m.zdrowotne = a.value("zdrowotne") == QLatin1String("T");
                m.emerytalna = czytaj(a, "emerytalna", kCyfry, kMiejsca, nr).value_or(0.0);
                m.rentowa = czytaj(a, "rentowa", kCyfry, kMiejsca, nr).value_or(0.0);
                m.chorobowa = czytaj(a, "chorobowa", kCyfry, kMiejsca, nr).value_or(0.0);
                m.wypadkowa = czytaj(a, "wypadkowa", kCyfry, kMiejsca, nr).value_or(0.0);
                m.zdrowotneLicz = calkowita(a, "zdrowotneLicz", 0, KARTA, nr).value_or(0);
                m.funduszPracy = czytaj(a, "fp", kCyfry, kMiejsca, nr).value_or(0.0);
                m.podstawaZdrowotna = czytaj(a, "podstawaZdrowotna", kCyfry, kMiejsca, nr);
                m.zdrowotna = czytaj(a, "zdrowotna", kCyfry, kMiejsca, nr).value_or(0.0);
                if (a.hasAttribute("dni")) m.dni = calkowita(a, "dni", 0, 31, nr);
                // The month's social base is not known: nor what it left of the yearly cap.
                podstawaNieznana_[static_cast<std::size_t>(nr - 1)] =
                    podstawaNieznana || (a.hasAttribute("dni") && !m.dni);
                m.dniZwolnienia = calkowita(a, "dniZwolnienia", 0, 31, nr).value_or(0);
                m.zdrowotnaProgramu = czytaj(a, "zdrowotnaProgramu", kCyfry, kMiejsca, nr);
                m.formaZdrowotnej = calkowita(a, "formaZdrowotnej", 0, KARTA, nr).value_or(0);
            }
            x.skipCurrentElement();
        }
    }
}

std::string ZusWspolnika::odmowaMiesiaca(int miesiac) const
{
    if (!odrzuconaTabela_.empty()) return odrzuconaTabela_;
    if (miesiac < 1 || miesiac > 12) return {};
    const auto i = static_cast<std::size_t>(miesiac - 1);
    return odrzuconeMiesiecy_[i].empty() ? odmowyLimitu_[i] : odrzuconeMiesiecy_[i];
}

Wartosc ZusWspolnika::wypelnijPodstawePelna(const Wartosc& tablica, int odMiesiaca, const std::string& wariant,
                                            bool chorobowe, bool zdrowotne, const Data& dataUrodzenia,
                                            const Data& dataRozpoczecia, const std::string& zawieszona,
                                            const std::string& pesel)
{
    zapisaneWypelnienia().push_back(
        {odMiesiaca, wariant, chorobowe, zdrowotne, dataUrodzenia, dataRozpoczecia, zawieszona, pesel});
    // The person the table is filled for: a PESEL typed into a new partner's form since the
    // calculator was made would otherwise leave the Labour Fund charged past its age.
    if (!ALLTRIM(pesel).empty()) cPESEL = ALLTRIM(pesel);
    if (odMiesiaca < 1 || odMiesiaca > 12 || wariant.empty()) return {};

    ZusWspolnika wynik;
    wynik.nRok = nRok;
    wynik.fromArray(tablica);
    for (int nr = odMiesiaca; nr <= 12; ++nr) {
        Miesiac& m = wynik.miesiace[static_cast<std::size_t>(nr - 1)];
        // The month's health calculation choice and, from 2022, its health base (income
        // based, entered by the user or the DRA form) are the user's and survive a refill.
        const int zdrowotneLicz = m.zdrowotneLicz;
        const std::optional<double> podstawaZdrowotna = m.podstawaZdrowotna;
        const std::optional<double> zdrowotnaProgramu = m.zdrowotnaProgramu;
        const int formaZdrowotnej = m.formaZdrowotnej;
        m = Miesiac{};
        m.zdrowotneLicz = zdrowotneLicz;
        m.zdrowotnaProgramu = zdrowotnaProgramu;
        m.formaZdrowotnej = formaZdrowotnej;
        m.wariant = wariant;
        const int dniM = dniMiesiaca(nRok, nr);
        const bool przedRozpoczeciem =
            !dataRozpoczecia.pusta() &&
            (dataRozpoczecia.rok() > nRok || (dataRozpoczecia.rok() == nRok && dataRozpoczecia.miesiac() > nr));
        const bool zawieszony =
            zawieszona.size() >= static_cast<std::size_t>(nr) && zawieszona[static_cast<std::size_t>(nr - 1)] == 'T';
        if (przedRozpoczeciem || zawieszony) {
            m.dni = 0;
            continue;
        }
        const bool miesiacRozpoczecia =
            !dataRozpoczecia.pusta() && dataRozpoczecia.rok() == nRok && dataRozpoczecia.miesiac() == nr;
        const int dni = miesiacRozpoczecia ? dniM - dataRozpoczecia.dzien() + 1 : dniM;
        if (dni < dniM) m.dni = dni;
        m.chorobowe = chorobowe;
        m.zdrowotne = zdrowotne;
        m.podstawaZdrowotna = podstawaZdrowotna;
        const auto p = parametry(nRok, nr);
        if (!p) continue;
        std::optional<double> podstawa;
        if (bierzePodstaweUstawowa(wariant)) {
            podstawa = p->podstawa;
        } else if (wariant == "P") {
            podstawa = p->preferencyjna;
        } else if (wariant == "M+" && nDochodRokuPoprzedniego) {
            // Half the previous year's average monthly income (the income over its days of
            // business, times 30), not below the preferential base nor above the full one.
            const int dniRoku = nDniRokuPoprzedniego.value_or(dniMiesiaca(nRok - 1, 2) == 29 ? 366 : 365);
            long long gr = proporcja(grosze(std::max(0.0, *nDochodRokuPoprzedniego)), 30, 2LL * std::max(1, dniRoku));
            gr = std::clamp(gr, grosze(p->preferencyjna), std::max(grosze(p->preferencyjna), grosze(p->podstawa)));
            podstawa = zlote(gr);
        }
        // A month insured for part of its days has its minimum base cut in proportion, by
        // the statute's rule: the base over 30, times the days insured.
        if (podstawa) m.podstawa = dni < dniM ? zlote(proporcja(grosze(*podstawa), std::min(dni, 30), 30)) : *podstawa;
        // The flat health base ended with 2021; from 2022 the base follows the income and
        // the form of taxation, so the flag fills nothing.
        if (zdrowotne && nRok < 2022) m.podstawaZdrowotna = p->zdrowotna;
    }
    return wynik.toArray();
}

Wartosc ZusWspolnika::feeder(const std::string& nazwa) const
{
    const auto f = feedery_.find(UPPER(nazwa));
    if (f == feedery_.end()) return {};
    if (f->second.jestBlokiem()) return (*f->second.blok())({});
    return f->second;
}

// The partner's main form of taxation: the company's tax card or lump sum, otherwise the
// return form chosen on the form (pit5L) or kept in the row.
int ZusWspolnika::formaGlowna() const
{
    if (const auto f = firma()) {
        if (f->kartaPodatkowa()) return KARTA;
        if (f->ryczalt() && !f->powrotNaPKPiR()) return RYCZALT;
    }
    const Wartosc pit5L = feeder("pit5L");
    if (pit5L.jestNil() && !cOdmowaPIT5L.empty())
        throw BladWykonania(cOdmowaPIT5L.ends_with('.') ? cOdmowaPIT5L : cOdmowaPIT5L + ".");
    const int forma = pit5L.jestNil() ? nPIT5L : static_cast<int>(pit5L.liczbaLubZero());
    return forma == 2 ? LINIOWY : SKALA;
}

// The Labour Fund is not paid for a woman from the month after she turns 55, nor for a man
// from the month after he turns 60.
bool ZusWspolnika::zwolnionyZFunduszuPracy(int miesiac) const
{
    const auto osoba = zPESEL(cPESEL);
    if (!osoba) return false;
    const int wiek = osoba->mezczyzna ? 60 : 55;
    return nRok * 12 + miesiac > (osoba->rok + wiek) * 12 + osoba->miesiac;
}

// The lump-sum revenue kept with the partner's row: the previous year's revenue when the
// partner pays by it (DRA_NPPZR, DRA_PPR).
void ZusWspolnika::pobierzOstatniRok()
{
    lPobranoOstatniRok = true;
    if (nPrzychodRyczaltu || !cOdmowaPrzychoduRyczaltu.empty() || ALLTRIM(cPESEL).empty()) return;
    try {
        if (!XQL("FROM WSPOLNIK WHERE PESEL={1}", ALLTRIM(cPESEL))) return;
        przychodRyczaltuZWiersza(biezacyObszar());
        XQLCLOSE();
    } catch (const std::exception&) {
        XQLCLOSE();
    }
}

std::optional<double> ZusWspolnika::minimalnaPodstawaZdrowotna(int rok, int miesiac, int forma,
                                                               std::optional<double> przychod)
{
    if (zasadyDo2021(rok, miesiac)) {
        // One flat base for every form: 75 % of the average wage of the previous year's fourth
        // quarter, PODSTAWA_Z of the month's row (January 2022: 75 % of 6 221,04 = 4 665,78 zł).
        const auto p = parametry(rok, miesiac);
        if (!p || p->zdrowotna <= 0) return std::nullopt;
        return p->zdrowotna;
    }
    switch (forma) {
    case RYCZALT: {
        // 60%, 100% or 180% of the average wage in the enterprise sector of the previous
        // calendar year's fourth quarter, profit payouts included, by the year's revenue up to
        // 60 000 zł, up to 300 000 zł, above (art. 81 ust. 2h of the health-care act). That
        // average is announced for the calendar year, and ZUS gives the lump sum's amounts from
        // 1 January to 31 December of it (2025: 461,66 / 769,43 / 1 384,97 zł, 2026: 498,35 /
        // 830,58 / 1 495,04 zł from January): January takes its own year's figure, not the year
        // before's (the February-January contribution year is the minimum base's of the scale and
        // the flat tax alone). SWP of every month's row of the year holds it.
        const auto p = parametry(rok, miesiac);
        if (!p || p->swp <= 0) return std::nullopt;
        const double r = przychod.value_or(0.0);
        return procent(p->swp, r <= 60000.0 ? 60 : r <= 300000.0 ? 100 : 180);
    }
    case KARTA: {
        // The minimum wage in force on 1 January, for the calendar year; in 2025 75% of it.
        const auto p = parametry(rok, 1);
        if (!p || p->minimalne <= 0) return std::nullopt;
        return procent(p->minimalne, rok == 2025 ? 75 : 100);
    }
    default: {
        // The minimum wage in force on the first day of the contribution year (February to
        // January); in the one from February 2025 to January 2026 75% of it.
        const auto p = parametryRokuSkladkowego(rok, miesiac);
        if (!p || p->minimalne <= 0) return std::nullopt;
        return procent(p->minimalne, rokSkladkowy(rok, miesiac) == 2025 ? 75 : 100);
    }
    }
}

double ZusWspolnika::przychodDoPodstawyZdrowotnej(double przychod, double odliczoneSkladki)
{
    return zlote(std::max(0LL, grosze(przychod) - grosze(odliczoneSkladki)));
}

bool ZusWspolnika::podstawaUstawowa(int rok, int miesiac, double podstawa)
{
    const long long gr = grosze(podstawa);
    auto jest = [gr](std::optional<double> b) { return b && grosze(*b) == gr; };
    return jest(minimalnaPodstawaZdrowotna(rok, miesiac, SKALA)) ||
           jest(minimalnaPodstawaZdrowotna(rok, miesiac, KARTA)) ||
           jest(minimalnaPodstawaZdrowotna(rok, miesiac, RYCZALT, 0.0)) ||
           jest(minimalnaPodstawaZdrowotna(rok, miesiac, RYCZALT, 100000.0)) ||
           jest(minimalnaPodstawaZdrowotna(rok, miesiac, RYCZALT, 400000.0));
}

Wartosc ZusWspolnika::oblicz(const Wartosc& tablica)
{
    if (!lPobranoOstatniRok) pobierzOstatniRok();
    // Why this computation leaves a health contribution uncomputed is found again by it.
    odmowyPrzychodu().erase(nRok);
    uwagiPodstaw().erase(nRok);
    std::vector<int> sprzedZnacznika;
    ZusWspolnika wynik;
    wynik.nRok = nRok;
    wynik.fromArray(tablica);
    // By default the health contribution is left to the user: only the automatic choice
    // raises a base below the month's minimum.
    const Wartosc nieObliczaj = feeder("nieObliczajZdrowotnego");
    const bool automatycznie = !nieObliczaj.jestNil() && !nieObliczaj.jakoLogiczna();
    auto miesiace12 = [this](const char* nazwa) {
        const Wartosc w = feeder(nazwa);
        return PADR(w.jestTekstem() ? w.tekst() : std::string(), 12);
    };
    const std::string wakacje = miesiace12("wakacjeZUS");
    const std::string wakacjeChorobowe = miesiace12("wakacjeZUSzwolnienieZchorobowego");
    const Wartosc rozpoczecie = feeder("dataRozpoczeciaDzialalnosci");
    const Data dataRozpoczecia = rozpoczecie.jestData() ? rozpoczecie.data() : Data();
    const int glowna = formaGlowna();
    // The lump-sum revenue the form gives (its callback), else the one kept with the row; a
    // callback giving .F. says the partner does not pay by the revenue, so none is used.
    const Wartosc przychodZFormularza = feeder("przychodRyczaltu");
    std::optional<double> przychodRyczaltu = nPrzychodRyczaltu;
    std::string odmowaPrzychodu = cOdmowaPrzychoduRyczaltu;
    if (przychodZFormularza.jestLiczba()) {
        przychodRyczaltu = przychodZFormularza.liczba();
        odmowaPrzychodu.clear();
    } else if (przychodZFormularza.jestLogiczna()) {
        przychodRyczaltu.reset();
        odmowaPrzychodu.clear();
    }
    // Without the previous year's revenue chosen, a month's lump-sum health base follows the
    // year's revenue from 1 January to that month as the register holds it (art. 81 ust. 2h
    // of the health-care act), the partner's share of each month; read once, when needed.
    // A month whose revenue to date takes in a damaged document has none: its health base is
    // not known (never the lowest one of a revenue read as 0).
    std::optional<std::array<double, 12>> przychodNarastajaco;
    int przychodNieznanyOd = 13;
    // When the social contributions are paid, so deducted from the revenue: in their month, or
    // in the next one; none is deducted from it when the tax book takes them among its costs.
    const bool wTymSamymMiesiacu = feeder("skladkiOdliczaneWDanymMiesiacu").jakoLogiczna();
    const bool spoleczneWKsiedze = feeder("ksiegowanieSkladekZUSDoPKPiR").jakoLogiczna();
    // The previous December's paid in January, read once when first needed.
    std::optional<std::optional<long long>> grudzienWStyczniu;
    std::string odmowaGrudnia;
    auto przychodDoMiesiaca = [&](int nr) -> std::optional<double> {
        // The revenue the partner pays by is damaged: no month's is known.
        if (!odmowaPrzychodu.empty()) {
            odmowyPrzychodu()[nRok] = odmowaPrzychodu;
            return std::nullopt;
        }
        if (przychodRyczaltu) return przychodRyczaltu;
        if (!przychodNarastajaco) {
            const PrzychodyRejestru g = przychodyRejestruRyczaltu(nRok);
            std::array<double, 12> narastajaco{};
            long long suma = 0;
            for (std::size_t i = 0; i < 12; ++i) {
                const double udzial = aUdzialy ? (*aUdzialy)[i] : 100.0;
                suma += grosze(zlote(g.grosze[i]) * udzial / 100);
                narastajaco[i] = zlote(suma);
            }
            przychodNarastajaco = narastajaco;
            przychodNieznanyOd = g.nieznaneOd;
            // A damaged share of an earlier month than the register's damage is the reason.
            for (int i = 1; i < przychodNieznanyOd; ++i)
                if (const std::string& o = aOdmowyUdzialow[static_cast<std::size_t>(i - 1)]; !o.empty()) {
                    przychodNieznanyOd = i;
                    odmowyPrzychodu()[nRok] = o;
                    break;
                }
        }
        const int miesiac = std::clamp(nr, 1, 12);
        if (miesiac >= przychodNieznanyOd) return std::nullopt;
        // Less the social contributions deducted from it by then: those paid up to the month
        // (art. 81 ust. 2h of the health-care act, art. 11 of the lump-sum act), the previous
        // December's paid in January among them, as the lump sum's own deduction takes them;
        // the table's months are computed in order, so those months' are known here.
        long long odliczone = 0;
        if (!spoleczneWKsiedze) {
            std::array<long long, 12> spoleczne{};
            for (int j = 1; j <= 12 && (wTymSamymMiesiacu ? j : j + 1) <= miesiac; ++j) {
                const Miesiac& mj = wynik.miesiace[static_cast<std::size_t>(j - 1)];
                if (mj.bezStawek) {
                    odmowyPrzychodu()[nRok] = "składek społecznych za miesiąc " + std::string(j < 10 ? "0" : "") +
                                              std::to_string(j) + "." + std::to_string(nRok) +
                                              ", odliczanych od przychodu, nie obliczono (brak stawek)";
                    return std::nullopt;
                }
                spoleczne[static_cast<std::size_t>(j - 1)] =
                    grosze(mj.emerytalna) + grosze(mj.rentowa) + grosze(mj.chorobowa) + grosze(mj.wypadkowa);
            }
            if (!grudzienWStyczniu) grudzienWStyczniu = spoleczneGrudniaWStyczniu(cPESEL, nRok, &odmowaGrudnia);
            if (!*grudzienWStyczniu) {
                odmowyPrzychodu()[nRok] = odmowaGrudnia;
                return std::nullopt;
            }
            odliczone = spoleczneZaplaconeDoMiesiaca(spoleczne, wTymSamymMiesiacu, **grudzienWStyczniu, miesiac);
        }
        return przychodDoPodstawyZdrowotnej((*przychodNarastajaco)[static_cast<std::size_t>(miesiac - 1)],
                                            zlote(odliczone));
    };
    const std::vector<std::pair<Data, Data>> zwolnienia = okresyZwolnienia(feeder("okresyZwolnienia"));
    // The pension and disability bases of the year's months so far, in grosze: together they
    // stop at the yearly cap (art. 19 ust. 1 of the social-insurance act).
    long long podstawyEmerytalneRoku = 0;
    // Once a month's stored base cannot be read, what the year's earlier months left of the cap
    // is not known: the later months whose base the cap limits give no amount, saying why.
    std::string limitNieznany;
    odmowyLimitu_ = {};
    for (std::size_t i = 0; i < wynik.miesiace.size(); ++i) {
        const int nr = static_cast<int>(i + 1);
        Miesiac& m = wynik.miesiace[i];
        m.emerytalna = m.rentowa = m.chorobowa = m.wypadkowa = m.funduszPracy = m.zdrowotna = 0;
        m.dniZwolnienia = 0;
        m.bezPrzychodu = false;
        if (podstawaNieznana_[i] && !ALLTRIM(m.wariant).empty() && limitNieznany.empty()) {
            const std::string& odmowa = odrzuconeMiesiecy_[i];
            limitNieznany =
                "roczny limit podstawy składek emerytalnej i rentowej nie jest znany, bo podstawy za "
                "miesiąc " +
                std::string(nr < 10 ? "0" : "") + std::to_string(nr) + "." + std::to_string(nRok) +
                " nie można odczytać: " + (odmowa.ends_with('.') ? odmowa.substr(0, odmowa.size() - 1) : odmowa);
        }
        const auto p = parametry(nRok, nr);
        // Without the month's rates nothing is computed; the month says so rather than owing 0 zł.
        m.bezStawek = !p;
        if (!p) continue;
        const bool ubezpieczony =
            m.dni.value_or(1) > 0 && (dataRozpoczecia.pusta() || dataRozpoczecia.rok() < nRok ||
                                      (dataRozpoczecia.rok() == nRok && dataRozpoczecia.miesiac() <= nr));
        // A month before the business start or without insured days pays nothing; its
        // bases stay as entered, for a start moved back again.
        if (!ubezpieczony) continue;
        // The days of the month in an exemption period, of the days the month is insured
        // (the last ones of the month when it starts later).
        const int dniM = dniMiesiaca(nRok, nr);
        const int dniUbezpieczone = std::clamp(m.dni.value_or(dniM), 0, dniM);
        for (int dzien = dniM - dniUbezpieczone + 1; dzien <= dniM; ++dzien) {
            const Data d(nRok, nr, dzien);
            if (std::any_of(zwolnienia.begin(), zwolnienia.end(),
                            [&d](const auto& o) { return !(d < o.first) && !(o.second < d); }))
                ++m.dniZwolnienia;
        }
        if (m.podstawa && *m.podstawa > 0 && m.dniZwolnienia < dniUbezpieczone) {
            // Days of an exemption come off the base as the statute counts them: a whole
            // month's base over 30, times the days left (a month of 31 days with one day off
            // keeps its whole base); a month insured in part already holds its share of 30.
            const int dniBezZwolnienia = dniUbezpieczone - m.dniZwolnienia;
            const double podstawa = m.dniZwolnienia == 0 ? *m.podstawa
                                    : dniUbezpieczone == dniM
                                        ? zlote(proporcja(grosze(*m.podstawa), std::min(dniBezZwolnienia, 30), 30))
                                        : zlote(proporcja(grosze(*m.podstawa), dniBezZwolnienia, dniUbezpieczone));
            // The pension and disability base stops at what the year's earlier months left of
            // the yearly cap, and the Labour Fund, levied on it, with it; the accident base has
            // no cap. The voluntary sickness base is at most 250% of the forecast average
            // wage a month (art. 20 ust. 3), a twelfth of the yearly cap.
            double podstawaEmerytalna = podstawa;
            double podstawaChorobowa = podstawa;
            if (p->limitRoczny > 0 && !limitNieznany.empty()) odmowyLimitu_[i] = limitNieznany;
            if (p->limitRoczny > 0) {
                const long long reszta = std::max(0LL, grosze(p->limitRoczny) - podstawyEmerytalneRoku);
                podstawaEmerytalna = zlote(std::min(grosze(podstawa), reszta));
                podstawaChorobowa = zlote(std::min(grosze(podstawa), proporcja(grosze(p->limitRoczny), 1, 12)));
            }
            podstawyEmerytalneRoku += grosze(podstawaEmerytalna);
            m.emerytalna = skladka(podstawaEmerytalna, p->emerytalna);
            m.rentowa = skladka(podstawaEmerytalna, p->rentowa);
            m.chorobowa = m.chorobowe ? skladka(podstawaChorobowa, p->chorobowa) : 0;
            m.wypadkowa = skladka(podstawa, nStopaWypadkowa.value_or(p->wypadkowa));
            // The Labour Fund only on a base of at least the month's minimum wage, the base of
            // a month insured in part taken as for the whole month (its share of 30 days).
            const int dzielnik = dniUbezpieczone < dniM ? std::min(dniUbezpieczone, 30) : 30;
            if (p->minimalne > 0 && dniUbezpieczone > 0 &&
                grosze(*m.podstawa) * 30 >= grosze(p->minimalne) * dzielnik && !zwolnionyZFunduszuPracy(nr))
                m.funduszPracy = skladka(podstawaEmerytalna, p->fp);
            // A month of contribution holidays pays no pension, disability, accident and
            // Labour Fund contributions; the sickness one as chosen, and automatically when
            // the partner was insured against sickness the month before.
            if (wakacje[i] == 'T') {
                m.emerytalna = m.rentowa = m.wypadkowa = m.funduszPracy = 0;
                const bool chorobowePoprzednio = i > 0 ? wynik.miesiace[i - 1].chorobowe : m.chorobowe;
                if (wakacjeChorobowe[i] == 'T' || (wakacjeChorobowe[i] == ' ' && chorobowePoprzednio)) m.chorobowa = 0;
            }
        }
        if (nRok < 2022) {
            // One flat base of the years before: the automatic choice raises a lower one to it.
            if (automatycznie)
                if (const auto minimum = minimalnaPodstawaZdrowotna(nRok, nr, SKALA);
                    minimum && grosze(m.podstawaZdrowotna.value_or(0.0)) < grosze(*minimum))
                    m.podstawaZdrowotna = *minimum;
            if (m.podstawaZdrowotna) m.zdrowotna = skladka(*m.podstawaZdrowotna, p->stawkaZdrowotna);
            continue;
        }
        const int forma = m.zdrowotneLicz > 0 ? m.zdrowotneLicz : glowna;
        // January 2022 on the rules of 2021: one flat base, 9 %, whatever the form and revenue.
        const bool zasadyDawne = zasadyDo2021(nRok, nr);
        const bool zPrzychodu = forma == RYCZALT && !zasadyDawne;
        // The lump sum's and the tax card's base is the act's own (art. 81 ust. 2 and 2h): a base
        // typed beside it is kept as typed and changes nothing of the contribution.
        const bool podstawaUstawy = (forma == RYCZALT || forma == KARTA) && !zasadyDawne;
        // Whose the stored base is. The program's is marked (zdrowotnaProgramu beside it, with
        // the form it was set for); it is set again by the form as it now is when that form is of
        // the same kind, and says nothing of a form of another kind (a lump sum's against an
        // income's). A base typed for a form of another kind says nothing of this form's either.
        // A base without the mark is the user's, whatever its value: a table kept before the
        // mark cannot tell the program's base from an income typed equal to it, and its base
        // equal to a statutory one is read as typed and named once (komunikatBrakuStawek).
        bool programuTejFormy = false;
        if (m.podstawaZdrowotna) {
            auto rodzaj = [](int f) { return f == SKALA || f == LINIOWY ? SKALA : f; };
            const long long gr = grosze(*m.podstawaZdrowotna);
            if (m.zdrowotnaProgramu && grosze(*m.zdrowotnaProgramu) == gr) {
                programuTejFormy = m.formaZdrowotnej == 0 || rodzaj(m.formaZdrowotnej) == rodzaj(forma);
                m.podstawaZdrowotna.reset();
            } else if (m.formaZdrowotnej != 0 && rodzaj(m.formaZdrowotnej) != rodzaj(forma)) {
                m.podstawaZdrowotna.reset();
            } else if (!m.zdrowotnaProgramu && m.formaZdrowotnej == 0 &&
                       podstawaUstawowa(nRok, nr, *m.podstawaZdrowotna)) {
                sprzedZnacznika.push_back(nr);
            }
        }
        m.zdrowotnaProgramu.reset();
        m.formaZdrowotnej = 0;
        // The program fills the base where the automatic box asks it to, where it set the base
        // before for a form of this kind, and for a lump sum or a tax card insured for health,
        // whose one base the act sets (art. 81 ust. 2 and 2h of the health-care act); else the
        // base is the user's to enter, and without it no contribution is computed.
        const bool wypelnia = automatycznie || programuTejFormy ||
                              ((forma == RYCZALT || forma == KARTA) && m.zdrowotne);
        if (!m.podstawaZdrowotna && !wypelnia) continue;
        std::optional<double> przychod;
        if (zPrzychodu) {
            przychod = przychodDoMiesiaca(nr);
            // The base of an unknown revenue is not known: nor is the contribution.
            if (!przychod) {
                m.bezPrzychodu = true;
                continue;
            }
        }
        const auto minimum = minimalnaPodstawaZdrowotna(nRok, nr, forma, przychod);
        // Without the minimum of the month its health contribution cannot be told right: none,
        // with the missing figure named; the social ones stand.
        if (!minimum || p->stawkaZdrowotna <= 0) {
            m.bezPrzychodu = true;
            std::string& odmowa = odmowyPrzychodu()[nRok];
            if (odmowa.empty())
                odmowa = "tabela składek (WSPLAC) nie podaje najniższej podstawy składki zdrowotnej za miesiąc " +
                         std::string(nr < 10 ? "0" : "") + std::to_string(nr) + "." + std::to_string(nRok);
            continue;
        }
        // A month without a base takes the minimum, marked as the program's.
        if (!m.podstawaZdrowotna) {
            m.podstawaZdrowotna = *minimum;
            m.zdrowotnaProgramu = *minimum;
        }
        // The minimum raises the contribution, never the income typed: that stays as typed, for
        // a later form (the scale after the flat tax) to take.
        const double podstawa = grosze(*m.podstawaZdrowotna) < grosze(*minimum) ? *minimum : *m.podstawaZdrowotna;
        const double najnizszaSkladka = skladka(*minimum, p->stawkaZdrowotna);
        if (podstawaUstawy) {
            m.zdrowotna = najnizszaSkladka;
        } else if (forma == LINIOWY && !zasadyDawne) {
            // 4.9 % of the income, never less than 9 % of the minimum base (art. 79 ust. 1a).
            const double odDochodu = skladka(*m.podstawaZdrowotna, STOPA_ZDROWOTNA_LINIOWEGO);
            m.zdrowotna = grosze(odDochodu) >= grosze(najnizszaSkladka) ? odDochodu : najnizszaSkladka;
        } else {
            m.zdrowotna = skladka(podstawa, p->stawkaZdrowotna);
        }
        m.formaZdrowotnej = forma;
        // The month pays the health contribution: the table says so.
        m.zdrowotne = true;
    }
    if (!sprzedZnacznika.empty()) {
        std::string lista;
        for (const int nr : sprzedZnacznika)
            lista += (lista.empty() ? "" : ", ") + std::string(nr < 10 ? "0" : "") + std::to_string(nr) + "." +
                     std::to_string(nRok);
        uwagiPodstaw()[nRok] =
            "Podstawę składki zdrowotnej za miesiące: " + lista +
            ", zapisaną wcześniejszą wersją programu i równą podstawie ustawowej, przyjęto jako wpisaną przez "
            "użytkownika: składka jest liczona od niej. Jeżeli ustalił ją program, usuń ją, a program ustali "
            "podstawę według formy opodatkowania.";
    }
    return wynik.toArray();
}

namespace {

// The social contributions of each month (grosze) of the partner's row in year rok as stored,
// whether the row books them into the tax book and whether it pays them in their own month;
// none without the year, the table or the row, and none when a stored amount cannot be read
// (odmowa then names it: the sums are not known).
struct SpoleczneWiersza {
    std::array<long long, 12> miesiace{};
    bool doKsiegi = false;
    bool wTymSamym = false;
};

std::optional<SpoleczneWiersza> spoleczneWiersza(const std::string& pesel, int rok, std::string* odmowa)
{
    if (ALLTRIM(pesel).empty()) return std::nullopt;
    KontekstZbioru wspolnik;
    if (!wspolnik.otworz("WSPOLNIK", {}, rok)) return std::nullopt;
    ObszarRoboczy& o = biezacyObszar();
    if (!o.maPole("PESEL") || !o.maPole("ZUS_WSP")) return std::nullopt;
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        if (o.usuniety() || !podstawy::PESEL::tenSam(o.pole("PESEL").jakoTekst(), pesel)) continue;
        ZusWspolnika z;
        z.fromXML(o.pole("ZUS_WSP").jakoTekst());
        if (!z.odrzucone.empty()) {
            if (odmowa) *odmowa = z.odrzucone.front();
            return std::nullopt;
        }
        SpoleczneWiersza w;
        for (std::size_t i = 0; i < 12; ++i) {
            const auto& m = z.miesiace[i];
            w.miesiace[i] = grosze(m.emerytalna) + grosze(m.rentowa) + grosze(m.chorobowa) + grosze(m.wypadkowa);
        }
        w.doKsiegi = o.maPole("PKPIR") && o.pole("PKPIR").jakoLogiczna();
        w.wTymSamym = o.maPole("SKLADKI") && o.pole("SKLADKI").jestLogiczna() && o.pole("SKLADKI").logiczna();
        return w;
    }
    return std::nullopt;
}

// The year's social contributions of the row and whether it books them into the tax book.
std::optional<std::pair<double, bool>> skladkiSpoleczneRoku(const std::string& pesel, int rok, std::string* odmowa)
{
    const auto w = spoleczneWiersza(pesel, rok, odmowa);
    if (!w) return std::nullopt;
    long long suma = 0;
    for (const long long m : w->miesiace)
        suma += m;
    return std::pair{zlote(suma), w->doKsiegi};
}

} // namespace

double ZusWspolnika::skladkiSpoleczneZaliczoneDoPKPiR(const std::string& pesel, int rok, std::string* odmowa)
{
    const auto s = skladkiSpoleczneRoku(pesel, rok, odmowa);
    return s && s->second ? s->first : 0.0;
}

long long ZusWspolnika::spoleczneZaplaconeDoMiesiaca(const std::array<long long, 12>& miesiace, bool wTymSamymMiesiacu,
                                                     long long grudzienWStyczniu, int miesiac)
{
    if (miesiac < 1) return 0;
    long long suma = grudzienWStyczniu;
    for (int j = 1; j <= 12; ++j)
        if ((wTymSamymMiesiacu ? j : j + 1) <= miesiac) suma += miesiace[static_cast<std::size_t>(j - 1)];
    return suma;
}

std::optional<long long> ZusWspolnika::spoleczneGrudniaWStyczniu(const std::string& pesel, int rok, std::string* odmowa)
{
    std::string o;
    const auto w = spoleczneWiersza(pesel, rok - 1, &o);
    if (!o.empty()) {
        if (odmowa)
            *odmowa =
                "składek społecznych za grudzień " + std::to_string(rok - 1) +
                ", zapłaconych w styczniu, nie można odczytać: " + (o.ends_with('.') ? o.substr(0, o.size() - 1) : o);
        return std::nullopt;
    }
    return w && !w->wTymSamym ? w->miesiace[11] : 0;
}

std::optional<double> ZusWspolnika::skladkiSpoleczneZaplaconeWRoku(const std::string& pesel, int rok,
                                                                   std::string* odmowa)
{
    std::string o;
    const auto w = spoleczneWiersza(pesel, rok, &o);
    if (!o.empty()) {
        if (odmowa) *odmowa = o;
        return std::nullopt;
    }
    if (!w) return 0.0;
    const auto grudzien = spoleczneGrudniaWStyczniu(pesel, rok, odmowa);
    if (!grudzien) return std::nullopt;
    return zlote(spoleczneZaplaconeDoMiesiaca(w->miesiace, w->wTymSamym, *grudzien, 12));
}

double ZusWspolnika::skladkiSpoleczneOdliczoneWRoku(const std::string& pesel, int rok, std::string* odmowa)
{
    const auto s = skladkiSpoleczneRoku(pesel, rok, odmowa);
    return s && !s->second ? s->first : 0.0;
}

void ZusWspolnika::przeliczWszystko()
{
    KontekstZbioru wspolnik;
    if (!wspolnik.otworz("WSPOLNIK")) return;
    ObszarRoboczy& o = biezacyObszar();
    if (!o.maPole("ZUS_WSP")) return;
    // The row as the editor computes it; fromDB asks nothing of WSPOLNIK, so the scan
    // stays where it is. A table with a damaged stored value keeps it as it is: only the
    // owner's editor, which names the value, mends it.
    const auto przeliczony = [&o]() -> std::optional<std::string> {
        ZusWspolnika z;
        z.fromDB();
        if (!z.odrzucone.empty()) return std::nullopt;
        z.fromArray(z.oblicz(z.toArray()));
        // A contribution table damaged or lacking a column gives no month's amounts to store
        // over the ones kept: the row waits for the table to be mended.
        for (int m = 1; m <= 12; ++m)
            if (z.miesiace[static_cast<std::size_t>(m - 1)].bezStawek && !odmowaStawek(z.nRok, m).empty())
                return std::nullopt;
        std::string xml = z.toXML();
        if (xml == o.pole("ZUS_WSP").jakoTekst()) return std::nullopt;
        return xml;
    };
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        if (!przeliczony()) continue;
        // A row another workstation holds keeps its table; it is recomputed on its next save.
        if (!o.zablokujRekord()) continue;
        // Computed again from the row as it stands under the lock: another's save since the
        // scan read it is what the table is computed from.
        if (const auto xml = przeliczony()) o.ustawPole("ZUS_WSP", *xml);
        o.odblokujRekordy();
    }
}

std::vector<int> ZusWspolnika::miesiaceZ(const Wartosc& tablica, bool Miesiac::*znak)
{
    ZusWspolnika z;
    z.fromArray(tablica);
    std::vector<int> wynik;
    for (int nr = 1; nr <= 12; ++nr)
        if (z.miesiace[static_cast<std::size_t>(nr - 1)].*znak) wynik.push_back(nr);
    return wynik;
}

std::vector<int> ZusWspolnika::miesiaceBezStawek(const Wartosc& tablica)
{
    return miesiaceZ(tablica, &Miesiac::bezStawek);
}

std::vector<int> ZusWspolnika::miesiaceBezPrzychodu(const Wartosc& tablica)
{
    return miesiaceZ(tablica, &Miesiac::bezPrzychodu);
}

namespace {

// Months in a row as one range: "01.2027-12.2027", "03.2027, 05.2027-06.2027".
std::string zakresyMiesiecy(const std::vector<int>& miesiace, int rok)
{
    auto miesiac = [rok](int m) { return (m < 10 ? "0" : "") + std::to_string(m) + "." + std::to_string(rok); };
    std::string lista;
    for (std::size_t i = 0; i < miesiace.size();) {
        std::size_t j = i;
        while (j + 1 < miesiace.size() && miesiace[j + 1] == miesiace[j] + 1)
            ++j;
        if (!lista.empty()) lista += ", ";
        lista += miesiac(miesiace[i]);
        if (j > i) lista += "-" + miesiac(miesiace[j]);
        i = j + 1;
    }
    return lista;
}

} // namespace

std::string ZusWspolnika::komunikatBrakuZdrowotnej(const std::string& miesiace, int rok)
{
    const std::string odmowa = odmowaPrzychoduRyczaltu(rok);
    return "Nie obliczono składki zdrowotnej za miesiące: " + miesiace +
           ", bo przychodu, od którego zależy jej podstawa, nie można odczytać" +
           (odmowa.empty() ? std::string() : ": " + odmowa) + ".";
}

std::string ZusWspolnika::odmowaStawek(int rok, int miesiac)
{
    const auto o = odmowyStawek().find(rok * 12 + miesiac);
    return o == odmowyStawek().end() ? std::string() : o->second;
}

bool ZusWspolnika::stawkiUszkodzone(int rok, int miesiac)
{
    return uszkodzoneStawki().contains(rok * 12 + miesiac);
}

std::string ZusWspolnika::komunikatBrakuStawek(const Wartosc& tablica, int rok)
{
    std::string tekst;
    if (const std::vector<int> miesiace = miesiaceBezStawek(tablica); !miesiace.empty()) {
        std::string powody;
        for (const int m : miesiace)
            if (const auto o = odmowyStawek().find(rok * 12 + m); o != odmowyStawek().end())
                powody += " " + o->second + ".";
        tekst = "Brak stawek składek ZUS za miesiące: " + zakresyMiesiecy(miesiace, rok) +
                ". Składki tych miesięcy nie zostały obliczone." + powody;
    }
    if (const std::vector<int> miesiace = miesiaceBezPrzychodu(tablica); !miesiace.empty())
        tekst += (tekst.empty() ? "" : " ") + komunikatBrakuZdrowotnej(zakresyMiesiecy(miesiace, rok), rok);
    if (const std::string uwaga = uwagaPodstawZdrowotnych(rok); !uwaga.empty())
        tekst += (tekst.empty() ? "" : " ") + uwaga;
    return tekst;
}

std::string ZusWspolnika::uwagaPodstawZdrowotnych(int rok)
{
    const auto u = uwagiPodstaw().find(rok);
    return u == uwagiPodstaw().end() ? std::string() : u->second;
}

const std::vector<ZusWspolnika::Wypelnienie>& ZusWspolnika::wypelnienia()
{
    return zapisaneWypelnienia();
}

void ZusWspolnika::zapomnijWypelnienia()
{
    zapisaneWypelnienia().clear();
}

namespace {

// The members the partner editor sets to callbacks (its feeders) and the return form's.
const char* const kFeedery[] = {"KSIEGOWANIESKLADEKZUSDOPKPIR",
                                "KSIEGOWANIEFPDOPKPIR",
                                "KSIEGOWANIESKLADEKZDROWOTNEDOPKPIR",
                                "DODAWANIESKLADEKZDROWOTNYCHDOKOSZTOW",
                                "SKLADKIODLICZANEWDANYMMIESIACU",
                                "NIEOBLICZAJZDROWOTNEGO",
                                "WAKACJEZUS",
                                "WAKACJEZUSZWOLNIENIEZCHOROBOWEGO",
                                "OKRESYZWOLNIENIA",
                                "DATAROZPOCZECIADZIALALNOSCI",
                                "PIT5L",
                                "PRZYCHODRYCZALTU"};

bool jestFeederem(const std::string& nazwa)
{
    for (const char* f : kFeedery)
        if (nazwa == f) return true;
    return false;
}

std::optional<double> liczbaLubNic(const Wartosc& w)
{
    return w.jestNil() ? std::nullopt : std::optional<double>(w.jakoLiczba());
}

} // namespace

Wartosc ZusWspolnika::wyslij(std::string_view metoda, Argumenty a)
{
    const std::string m = UPPER(std::string(metoda));
    auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Wartosc(); };
    if (m == "NROK") return nRok;
    if (m == "CPESEL") return cPESEL;
    if (m == "CNAZWISKO") return cNazwisko;
    if (m == "CKODTYTULUUBEZPIECZEN") return cKodTytuluUbezpieczen;
    if (m == "NPIT5L") return nPIT5L;
    if (m == "LPOBRANOOSTATNIROK") return lPobranoOstatniRok;
    if (jestFeederem(m)) {
        const auto f = feedery_.find(m);
        return f == feedery_.end() ? Wartosc() : f->second;
    }
    if (m == "FROMDB") {
        fromDB();
        return Wartosc(shared_from_this());
    }
    if (m == "PODSTAWAUBEZPIECZENIASPOLECZNEGOPELNA") {
        const auto p = podstawaUbezpieczeniaSpolecznegoPelna(static_cast<int>(arg(0).liczbaLubZero()));
        return p ? Wartosc(*p) : Wartosc();
    }
    if (m == "PODSTAWAUBEZPIECZENIASPOLECZNEGO")
        return podstawaUbezpieczeniaSpolecznego(static_cast<int>(arg(0).liczbaLubZero()));
    if (m == "PODSTAWAUBEZPIECZENIAZDROWOTNEGO")
        return podstawaUbezpieczeniaZdrowotnego(static_cast<int>(arg(0).liczbaLubZero()));
    if (m == "UBEZPIECZENIECHOROBOWE") return ubezpieczenieChorobowe(static_cast<int>(arg(0).liczbaLubZero()));
    if (m == "TOARRAY") return toArray();
    if (m == "FROMARRAY") {
        fromArray(arg(0));
        return Wartosc(shared_from_this());
    }
    if (m == "TOXML") return toXML();
    if (m == "FROMXML") {
        fromXML(arg(0).jestTekstem() ? arg(0).tekst() : std::string());
        return Wartosc(shared_from_this());
    }
    if (m == "OBLICZ") return oblicz(arg(0));
    if (m == "WYPELNIJPODSTAWEPELNA")
        return wypelnijPodstawePelna(
            arg(0), static_cast<int>(arg(1).liczbaLubZero()), arg(2).jakoTekst(), arg(3).jakoLogiczna(),
            arg(4).jakoLogiczna(), arg(5).jestData() ? arg(5).data() : Data(),
            arg(6).jestData() ? arg(6).data() : Data(), arg(7).jakoTekst(), arg(8).jakoTekst());
    return Obiekt::wyslij(metoda, a);
}

void ZusWspolnika::ustaw(std::string_view pole, const Wartosc& wartosc)
{
    const std::string p = UPPER(std::string(pole));
    if (jestFeederem(p)) {
        feedery_[p] = wartosc;
        return;
    }
    if (p == "NROK") {
        nRok = static_cast<int>(wartosc.liczbaLubZero());
    } else if (p == "CPESEL") {
        cPESEL = wartosc.jakoTekst();
    } else if (p == "CNAZWISKO") {
        cNazwisko = wartosc.jakoTekst();
    } else if (p == "CKODTYTULUUBEZPIECZEN") {
        cKodTytuluUbezpieczen = wartosc.jakoTekst();
    } else if (p == "NPIT5L") {
        nPIT5L = static_cast<int>(wartosc.liczbaLubZero());
    } else if (p == "LPOBRANOOSTATNIROK") {
        lPobranoOstatniRok = wartosc.jakoLogiczna();
    } else if (p == "NPRZYCHODRYCZALTU") {
        nPrzychodRyczaltu = liczbaLubNic(wartosc);
    } else {
        Obiekt::ustaw(pole, wartosc);
    }
}

void ZusWspolnika::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("ZusWspolnika", [](Argumenty) -> ObiektPtr { return ZusWspolnika::nowe(); });
    r.metodaKlasy("ZusWspolnika", "MapaZdrowotneLicz", [](Argumenty) { return ZusWspolnika::MapaZdrowotneLicz(); });
    r.metodaKlasy("ZusWspolnika", "KolumnaZdrowotneLicz",
                  [](Argumenty) { return Wartosc(ZusWspolnika::KolumnaZdrowotneLicz()); });
    r.metodaKlasy("ZusWspolnika", "przeliczWszystko", [](Argumenty) {
        przeliczWszystko();
        return Wartosc();
    });
    r.metodaKlasy("ZusWspolnika", "skladkiSpoleczneZaliczoneDoPKPiR", [](Argumenty a) {
        return Wartosc(skladkiSpoleczneZaliczoneDoPKPiR(argument(a, 0).jakoTekst(),
                                                        static_cast<int>(argument(a, 1).liczbaLubZero())));
    });
    r.metodaKlasy("ZusWspolnika", "skladkiSpoleczneOdliczoneWRoku", [](Argumenty a) {
        return Wartosc(skladkiSpoleczneOdliczoneWRoku(argument(a, 0).jakoTekst(),
                                                      static_cast<int>(argument(a, 1).liczbaLubZero())));
    });
}

} // namespace jx
