#pragma once
// The posting of a partner's own ZUS contributions into the tax book: for each month chosen,
// the month's social contributions (when the partner's "Składki ZUS" books them into the tax
// book) and the health contribution (when the partner books it there too), as one expense of
// column 13, an entry of the month they are paid in ("Składki zapłacone i odliczane": the same
// month or the next; last year's December, paid in January, is January's entry, taken from last
// year's row of the person). A month already posted is asked about and then posted again over its
// entry, never twice; a month whose contributions are not known (missing or damaged rates, a
// damaged stored table) or that has none posts nothing and says why. Contributions deducted
// from income are not booked: the advance takes them off itself.

#include <cstdint>
#include <string>

namespace jx {

class KsiegowanieZUS {
public:
    static constexpr const char* TYTUL = "Księgowanie składek ZUS";
    static constexpr const char* TEKST_BEZ_WSPOLNIKA = "Wybierz wspólnika, którego składki ZUS mają zostać zaksięgowane.";
    static constexpr const char* TEKST_ODLICZANE =
        "Składki ZUS wspólnika są odliczane od dochodu (ustawienie \"Składki ZUS\"), a składka zdrowotna nie jest "
        "księgowana do PKPiR: nie księguje się ich do księgi.";
    static constexpr const char* TEKST_DZIENNIKA = "Nie można otworzyć księgi (tabela DZIENNIK) roku.";
    static constexpr const char* TEKST_BLOKADY =
        "Dokument zmienia teraz inne stanowisko. Spróbuj ponownie za chwilę; nic nie zostało zapisane.";
    static constexpr const char* NAZWA_SKROCONA = "ZUS";
    static constexpr const char* NAZWA_PELNA = "Zakład Ubezpieczeń Społecznych";
    static constexpr int KOLUMNA = 13;

    // The document number of the month's posting of a partner: "DRA 01/2026 Kowalski Jan".
    static std::string numerDokumentu(int miesiac, int rok, const std::string& nazwisko, const std::string& imie);
    // Posts the months od..do (1 to 12) of the partner in the current row of the selected work
    // area (WSPOLNIK) of the accounting year; the area stays selected on its row. What was and
    // was not posted, month by month, in sentences for the user.
    static std::string ksieguj(int odMiesiaca, int doMiesiaca);

    // KsiegowanieZUS():new(oButton): the dialog over the partner in the selected area's
    // current row, shown; nothing (after saying why) without one.
    static void nowe();
    static void zarejestrujKlase();
};

} // namespace jx
