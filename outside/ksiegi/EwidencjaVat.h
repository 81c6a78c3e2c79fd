#pragma once
// Stands in for the VAT-register module of the tax-books library, as far as the accounting
// documents ask it: the VAT year and month of the current document row on one side, "Z"
// the purchase side (registers 2 to 7), "S" the sales side (register 1). The month is
// MIES_VAT when the row has one, else its booking month MIES_KS; the year is ROK_KS when
// the row has one, else ROK. A side the row does not stand on has no period (0).

namespace jx {

class EwidencjaVat {
public:
    // Without a side letter: the side of the row's own register.
    static int rokVat(const char* strona = nullptr);
    static int miesiacVat(const char* strona = nullptr);

    // EwidencjaVat():rokVat([side]) and :miesiacVat([side]) by name.
    static void zarejestrujKlase();
};

} // namespace jx
