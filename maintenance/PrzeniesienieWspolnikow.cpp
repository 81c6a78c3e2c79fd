#include "PrzeniesienieWspolnikow.h"

#include "Diagnostyka.h"
#include "OpisBledu.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZusWspolnika.h"
#include "years/Wspolnik.h"

#include <array>

namespace jx {

namespace {

using podstawy::Wspolnik;

// The monthly amounts of a year, 16 groups of twelve, in the order they are cleared.
constexpr std::array<const char*, 16> GRUPY_KWOT = {"C19",   "C20",   "NAUDZ", "NAPRZ", "NAKOS", "NAUDZ",
                                                    "D1UDZ", "D1PRZ", "D1KOS", "D1ZUS", "D1ZD",  "D2UDZ",
                                                    "D2PRZ", "D2KOS", "D2ZUS", "D2ZD"};
// The second NAUDZ group carries an "E" after the month.
constexpr std::size_t GRUPA_Z_E = 5;

std::string dwieCyfry(int m)
{
    return (m < 10 ? "0" : "") + std::to_string(m);
}

// A table copied from an older year may lack a column; the maintenance run adds it later.
void ustawJesliJest(ObszarRoboczy& o, const std::string& pole, const Wartosc& wartosc)
{
    if (o.maPole(pole)) o.ustawPole(pole, wartosc);
}

void wyzerujKwoty(ObszarRoboczy& o)
{
    for (std::size_t g = 0; g < GRUPY_KWOT.size(); ++g)
        for (int m = 1; m <= 12; ++m)
            ustawJesliJest(o, GRUPY_KWOT[g] + dwieCyfry(m) + (g == GRUPA_Z_E ? "E" : ""), Wartosc(0));
}

std::string wariantPodstawy(const std::string& kodTytulu)
{
    struct Wariant {
        const char* poczatek;
        const char* wariant;
    };
    // Tested in this order; whatever else is the user's own base.
    static constexpr Wariant WARIANTY[] = {{"0511", "W"}, {"0510", "S"}, {"0570", "P"}, {"0590", "U"}};
    for (const auto& w : WARIANTY)
        if (STARTSWITH(kodTytulu, w.poczatek)) return w.wariant;
    return "U";
}

// Why the owner's insurance of the current row cannot be carried into the new year: a value of
// December of the base year's table (its base, variant flags, insured days, contributions) or
// of the whole table that its reading refuses, named with the owner; "" when it can. Taken as
// empty, a damaged December base would drop the owner's social insurance for the whole year.
std::string odmowaPrzeniesienia(const ObszarRoboczy& o, int rokBazowy)
{
    ZusWspolnika bazowy;
    bazowy.fromDB();
    const std::string odmowa = bazowy.odmowaMiesiaca(12);
    if (odmowa.empty()) return {};
    const std::string osoba = ALLTRIM(ALLTRIM(o.maPole("NAZWISKO") ? o.pole("NAZWISKO").jakoTekst() : std::string()) +
                                      " " + ALLTRIM(o.maPole("IMIE") ? o.pole("IMIE").jakoTekst() : std::string()));
    const std::string pesel = o.maPole("PESEL") ? ALLTRIM(o.pole("PESEL").jakoTekst()) : std::string();
    return "ubezpieczeń wspólnika " + (osoba.empty() ? std::string("bez nazwiska") : osoba) +
           (pesel.empty() ? std::string() : " (PESEL " + pesel + ")") + " nie przeniesiono, bo grudnia " +
           std::to_string(rokBazowy) + " nie można odczytać: " +
           (odmowa.ends_with('.') ? odmowa.substr(0, odmowa.size() - 1) : odmowa) + ". Popraw tę wartość w danych " +
           "wspólnika roku " + std::to_string(rokBazowy) + " i utwórz nowy rok ponownie.";
}

// The new year's contribution table, built from December of the base year.
std::string nowaTabelaSkladek(ObszarRoboczy& o, int rokBazowy, const Data& dataRozpoczecia,
                              const std::string& zawieszona)
{
    ZusWspolnika bazowy;
    bazowy.fromDB();
    bazowy.nRok = rokBazowy;
    const std::optional<double> podstawaGrudnia = bazowy.podstawaUbezpieczeniaSpolecznegoPelna(12);
    bool chorobowe = bazowy.ubezpieczenieChorobowe(12);

    const Wartosc urodzenie = o.pole("DATAURODZE");
    const Data dataUrodzenia = urodzenie.jestData() ? urodzenie.data() : Data();
    const std::string pesel = o.pole("PESEL").jakoTekst();
    const std::string kodTytulu = o.maPole("KOD_T_UB") ? o.pole("KOD_T_UB").jakoTekst() : std::string();

    ZusWspolnika nowy;
    nowy.cPESEL = pesel;
    std::string wariant;
    if (!podstawaGrudnia || *podstawaGrudnia == 0) {
        wariant = "U";
        chorobowe = false;
    } else {
        wariant = wariantPodstawy(kodTytulu);
    }
    Wartosc tabela = nowy.wypelnijPodstawePelna(nowy.toArray(), 1, wariant, chorobowe, true, dataUrodzenia,
                                                dataRozpoczecia, zawieszona, pesel);
    if (!tabela.pusta()) {
        tabela = nowy.oblicz(tabela);
        nowy.fromArray(tabela);
    }
    return nowy.toXML();
}

// The share in force on the last day of the base year carries into every month.
void przeniesUdzial(ObszarRoboczy& o, int rokBazowy)
{
    const double udzialGrudnia = o.pole("UDZIAL12").jakoLiczba();
    const std::string zmianyGrudnia = Wspolnik::przeczytajZmianyZDBDoTablicy()[11];
    const double udzial = Wspolnik::udzialNaDzien(OSTATNIDZIENROKU(rokBazowy), zmianyGrudnia, udzialGrudnia);
    for (int m = 1; m <= 12; ++m) {
        ustawJesliJest(o, "UDZIAL" + dwieCyfry(m), Wartosc(udzial));
        ustawJesliJest(o, "ZMIANA" + dwieCyfry(m), Wartosc(std::string()));
    }
}

void przeniesWiersz(ObszarRoboczy& o, int rokBazowy, const Data& dataRozpoczecia, const std::string& zawieszona)
{
    ustawJesliJest(o, "WAKACJEZUS", Wartosc(std::string(12, ' ')));
    ustawJesliJest(o, "WAKACJE_CH", Wartosc(std::string(12, ' ')));
    ustawJesliJest(o, "OKR_ZWOL", Wartosc(std::string()));
    if (o.maPole("PNS2022") && o.pole("PNS2022").jakoLogiczna()) {
        ustawJesliJest(o, "PIT5L", Wartosc(1));
        o.ustawPole("PNS2022", Wartosc(false));
    }
    ustawJesliJest(o, "DRA_NPPZR", Wartosc(false));
    ustawJesliJest(o, "DRA_PPR", Wartosc(0));
    ustawJesliJest(o, "ZUS_WSP", Wartosc(nowaTabelaSkladek(o, rokBazowy, dataRozpoczecia, zawieszona)));
    przeniesUdzial(o, rokBazowy);
}

} // namespace

bool przeniesWspolnikow(int rokBazowy, const Data& dataRozpoczecia, const std::string& zawieszona, std::string* powod)
{
    const int poprzedni = SELECT();
    const int obszar = OTWORZZBIOR("WSPOLNIK", Wartosc(), false);
    if (obszar < 0) {
        DBSELECTAREA(poprzedni);
        if (powod) *powod = "nie można otworzyć tabeli WSPOLNIK";
        return false;
    }
    bool udane = true;
    try {
        FORCEFILELOCK();
        ObszarRoboczy& o = biezacyObszar();
        // Every owner's December is read before anything is changed: an owner whose insurance
        // cannot be carried stops the roll-over with the value named, nothing of the new year
        // made from it, and the others' rows are left as copied.
        for (o.naPoczatek(); !o.eof(); o.pomin())
            if (std::string odmowa = odmowaPrzeniesienia(o, rokBazowy); !odmowa.empty()) {
                if (powod) *powod = std::move(odmowa);
                udane = false;
                break;
            }
        for (o.naPoczatek(); udane && !o.eof(); o.pomin())
            wyzerujKwoty(o);
        for (o.naPoczatek(); udane && !o.eof(); o.pomin())
            przeniesWiersz(o, rokBazowy, dataRozpoczecia, zawieszona);
    } catch (const std::exception& blad) {
        Diagnostyka::raportujBlad(blad);
        if (powod) *powod = opisBledu(blad);
        udane = false;
    }
    DBSELECTAREA(obszar);
    ZAMKNIJZBIOR();
    DBSELECTAREA(poprzedni);
    if (udane) ZusWspolnika::przeliczWszystko();
    return udane;
}

} // namespace jx
