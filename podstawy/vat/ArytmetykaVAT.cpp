// Percents, codes and multipliers of the rate rows, the mapping of a code to another
// date's set and the analysis of amounts into rates, all in exact decimals.

#include "vat/StawkiVAT.h"

#include "Komunikaty.h"

namespace jx::podstawy {

namespace {

// Units of milionowe() in 1. Amounts and percents both carry this scale, so a product of two
// carries S * S, and each fraction below has to cancel it in its denominator.
constexpr __int128 S = Dziesietna::kSkala;

// ZAOKRAGLIJ(kwota x procent / 100, 2), exact.
Dziesietna vatOdKwoty(Dziesietna kwota, Dziesietna procent)
{
    // The cast comes before the multiplication so that the product is formed in 128 bits. 100.00
    // at 23% gives 23.00.
    return Dziesietna::zUlamka(static_cast<__int128>(kwota.milionowe()) * procent.milionowe(), 100 * S * S, 2);
}

OpcjeStawek naDzien(const Data& dzien)
{
    OpcjeStawek o;
    o.data = dzien;
    return o;
}

} // namespace

// An unknown code yields 0, just as a row with a zero percent does, so callers cannot tell the two
// apart.
Dziesietna StawkiVAT::wartosc(int kod, const OpcjeStawek& opcje)
{
    for (const auto& w : Stawki(opcje))
        if (w.kod == kod) return w.procent;
    return 0;
}

std::optional<int> StawkiVAT::StawkaWBazieDanych(Dziesietna procent, const OpcjeStawek& opcje)
{
    // -1 stands for itself and is answered without reading the rows; StawkiWBazieDanych returns an
    // empty list for it instead.
    if (procent == Dziesietna(-1)) return -1;
    for (const auto& w : Stawki(opcje))
        if (w.procent == procent) return w.kod;
    return std::nullopt;
}

std::vector<int> StawkiVAT::StawkiWBazieDanych(Dziesietna procent, const OpcjeStawek& opcje)
{
    std::vector<int> kody;
    if (procent == Dziesietna(-1)) return kody;
    for (const auto& w : Stawki(opcje))
        if (w.procent == procent) kody.push_back(w.kod);
    return kody;
}

Dziesietna StawkiVAT::wartoscBrutto(int kod, const OpcjeStawek& opcje)
{
    // (100 + percent) / 100 to four places: 23% gives 1.23.
    return Dziesietna::zUlamka(100 * S + wartosc(kod, opcje).milionowe(), 100 * S, 4);
}

Dziesietna StawkiVAT::wartoscVAT(int kod, const OpcjeStawek& opcje)
{
    return Dziesietna::zUlamka(wartosc(kod, opcje).milionowe(), 100 * S, 4);
}

int StawkiVAT::wDacie(int kod, const Data& dataKodu, const Data& dataDocelowa)
{
    // These codes mean the same on every date and skip the lookup.
    if (kod == -1 || kod == -2 || kod == -3) return kod;
    // The percent links the two sets: the code is read on its own date, then the first row with
    // that percent on the target date gives the new code.
    const Dziesietna procent = wartosc(kod, naDzien(dataKodu));
    for (const auto& w : Stawki(naDzien(dataDocelowa)))
        if (w.procent == procent) return w.kod;
    POWIADOMIENIE("Nie można było zamapować stawki VAT " + zPrzecinkiem(procent.tekst()) + "% z dnia " +
                  DTOC(dataKodu) + " na stawkę w dniu " + DTOC(dataDocelowa) +
                  ". Stawka automatycznie zostanie zamieniona na \"Nie podlega\". Sprawdź czy daty są datami z "
                  "sąsiednich okresów stawek VAT oraz czy następujący okres jest okresem przejściowym.");
    return -2;
}

std::optional<Dziesietna> StawkiVAT::naPodstawieNettoIBrutto(Dziesietna netto, Dziesietna vat, const OpcjeStawek& opcje,
                                                             Dziesietna tolerancja)
{
    // Without VAT the answer is 0 whatever the net amount, so the loop can skip zero rates.
    if (vat.zero()) return Dziesietna(0);
    const StawkaVATRekord* wybrana = nullptr;
    Dziesietna najmniejsza = Dziesietna::zMilionowych(99'999'999'990'000LL);
    // Kept in a local because wybrana points into it until the return.
    const auto wiersze = Stawki(opcje);
    for (const auto& w : wiersze) {
        if (w.procent.zero()) continue;
        const Dziesietna roznica = (vatOdKwoty(netto, w.procent) - vat).bezwzgledna();
        if (roznica < najmniejsza) { // on equal differences the earlier row stays
            wybrana = &w;
            najmniejsza = roznica;
        }
    }
    // The tolerance is inclusive: net 100.00 with VAT 22.99 is 0.01 off 23%, so a tolerance of
    // 0.01 accepts it.
    if (wybrana && najmniejsza <= tolerancja) return wybrana->procent;
    return std::nullopt;
}

std::optional<std::array<CzescStawki, 2>> StawkiVAT::jakoKombinacjaStawek(Dziesietna netto, Dziesietna vat,
                                                                          const OpcjeStawek& opcje)
{
    const auto wiersze = Stawki(opcje);
    // Only the first two rows are tried, so their order in the set decides the result.
    if (wiersze.size() < 2) return std::nullopt;
    const __int128 a = wiersze[0].procent.milionowe(), b = wiersze[1].procent.milionowe();
    // Equal rates would make the denominator zero.
    if (a == b) return std::nullopt;
    // With s1 = a / 100 and s2 = b / 100: N2 = (V - s1 N) / (s2 - s1) and N1 = N - N2, both
    // exact fractions over S (b - a) before they are rounded to the grosz.
    const __int128 n = netto.milionowe(), v = vat.milionowe();
    const __int128 mianownik = S * (b - a);
    // The extra S brings the VAT term to the scale of a * n. Net 200 and VAT 31 at 23% and 8% give
    // N2 = (3100 - 4600) / (8 - 23) = 100, leaving N1 = 100.
    const __int128 licznik2 = 100 * v * S - a * n;
    const __int128 licznik1 = n * (b - a) - licznik2;
    const Dziesietna n1 = Dziesietna::zUlamka(licznik1, mianownik, 2);
    const Dziesietna n2 = Dziesietna::zUlamka(licznik2, mianownik, 2);
    const Dziesietna v1 = vatOdKwoty(n1, wiersze[0].procent);
    const Dziesietna v2 = vatOdKwoty(n2, wiersze[1].procent);
    // Rounding can break the sums, so a split counts only when both totals come back exactly; here
    // 23 + 8 = 31.
    if (n1 + n2 != netto || v1 + v2 != vat) return std::nullopt;
    return std::array<CzescStawki, 2>{CzescStawki{n1, v1, wiersze[0].procent}, CzescStawki{n2, v2, wiersze[1].procent}};
}

} // namespace jx::podstawy
