#include "SkladkiZaplacone.h"

#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZusWspolnika.h"

#include <optional>
#include <string>
#include <utility>

namespace jx {

namespace {

bool logiczneSkladek(const ObszarRoboczy& o, const char* nazwa)
{
    return o.maPole(nazwa) && o.pole(nazwa).jestLogiczna() && o.pole(nazwa).logiczna();
}

double spoleczneMiesiaca(const ZusWspolnika::Miesiac& m)
{
    return zGroszy(naGrosze(m.emerytalna) + naGrosze(m.rentowa) + naGrosze(m.chorobowa) + naGrosze(m.wypadkowa));
}

// The social and health contributions of December of the year, as that year's row of the
// person keeps them, when it paid them in the next month; none without the year, the row or
// the table.
std::optional<std::pair<double, double>> grudzienDoZaplatyWStyczniu(const std::string& pesel, int rok)
{
    if (pesel.empty()) return std::nullopt;
    KontekstZbioru wspolnik;
    if (!wspolnik.otworz("WSPOLNIK", {}, rok)) return std::nullopt;
    ObszarRoboczy& o = biezacyObszar();
    if (!o.maPole("PESEL") || !o.maPole("ZUS_WSP")) return std::nullopt;
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        if (o.usuniety() || ALLTRIM(o.pole("PESEL").jakoTekst()) != pesel) continue;
        if (logiczneSkladek(o, "SKLADKI")) return std::nullopt;
        ZusWspolnika z;
        z.fromXML(o.pole("ZUS_WSP").jakoTekst());
        return std::pair{spoleczneMiesiaca(z.miesiace[11]), z.miesiace[11].zdrowotna};
    }
    return std::nullopt;
}

} // namespace

std::string SkladkiZaplacone::bezStawekDo(int miesiac, int rok) const
{
    std::string lista;
    for (int m : bezStawek)
        if (miesiacZaplaty(m) <= miesiac)
            lista += (lista.empty() ? "" : ", ") + std::string(m < 10 ? "0" : "") + std::to_string(m) + "." +
                     std::to_string(rok);
    return lista;
}

SkladkiZaplacone skladkiZaplaconeWspolnika(int rok)
{
    SkladkiZaplacone s;
    const ObszarRoboczy& o = biezacyObszar();
    s.wTymSamymMiesiacu = logiczneSkladek(o, "SKLADKI");
    const bool spoleczneWKsiedze = logiczneSkladek(o, "PKPIR");
    const bool zdrowotneWKsiedze = logiczneSkladek(o, "PKPIR_Z");
    if (spoleczneWKsiedze && zdrowotneWKsiedze) return s;
    const std::string pesel = o.maPole("PESEL") ? ALLTRIM(o.pole("PESEL").jakoTekst()) : std::string();

    ZusWspolnika zus;
    zus.nRok = rok;
    zus.fromDB();
    const Wartosc tabela = zus.oblicz(zus.toArray());
    zus.fromArray(tabela);
    for (int m = 1; m <= 12; ++m)
        if (const auto& z = zus.miesiace[static_cast<std::size_t>(m - 1)]; z.bezStawek && !ALLTRIM(z.wariant).empty())
            s.bezStawek.push_back(m);
    for (int m = 1; m <= 12; ++m) {
        const int zaplata = s.miesiacZaplaty(m);
        if (zaplata > 12) continue;
        const ZusWspolnika::Miesiac& z = zus.miesiace[static_cast<std::size_t>(m - 1)];
        const auto i = static_cast<std::size_t>(zaplata - 1);
        if (!spoleczneWKsiedze) s.spoleczne[i] = spoleczneMiesiaca(z);
        if (!zdrowotneWKsiedze) s.zdrowotne[i] = z.zdrowotna;
    }
    // December's contributions of the previous year follow that year's setting, whatever this
    // year's says: paid in January, they come off here with January's own.
    if (const auto grudzien = grudzienDoZaplatyWStyczniu(pesel, rok - 1)) {
        if (!spoleczneWKsiedze) s.spoleczne[0] = zGroszy(naGrosze(s.spoleczne[0]) + naGrosze(grudzien->first));
        if (!zdrowotneWKsiedze) s.zdrowotne[0] = zGroszy(naGrosze(s.zdrowotne[0]) + naGrosze(grudzien->second));
    }
    return s;
}

} // namespace jx
