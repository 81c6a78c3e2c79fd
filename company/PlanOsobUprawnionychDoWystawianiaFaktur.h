#pragma once
// The list window "Osoby uprawnione do wystawiania faktur" over OSOBYF: the persons, the
// company's default person marked, and the buttons to add, edit, set as default, print
// and delete. The default person is kept as text ("Imię Nazwisko") in FIRMA.OSOBA_FAKT of
// the accounting year and in oFirma:OSOBA_FAKT.

#include "Plan.h"

#include <chrono>
#include <string>

namespace jx {

class PlanOsobUprawnionychDoWystawianiaFaktur : public Plan {
public:
    static constexpr const char* TYTUL = "Osoby uprawnione do wystawiania faktur";
    static constexpr const char* TYTUL_NOWEJ = "Nowa osoba uprawniona do wystawiania faktur";
    static constexpr const char* TYTUL_EDYCJI = "Edycja danych osoby uprawnionych do wystawiania faktur";
    static constexpr const char* TEKST_USTAWIENIA =
        " został/a ustawiona jako domyślna osoba uprawniona do wystawiania faktur.";
    static constexpr const char* TEKST_BLOKADY_FIRMY =
        "Nie można ustawić domyślnej osoby uprawnionej do wystawiania faktur: dane firmy są w tej chwili "
        "edytowane na innym stanowisku. Spróbuj ponownie za chwilę.";

    // PlanOsobUprawnionychDoWystawianiaFaktur():new(value): the window, or nullptr when the
    // base refused to open it.
    static PlanOsobUprawnionychDoWystawianiaFaktur* nowe(QWidget* rodzic = nullptr);

    // First name and surname of the current row, trimmed, one blank between.
    std::string osoba() const;
    OknoEdycji* nowy();
    OknoEdycji* edytuj();
    // Makes the current row the default person (button "Ustaw" and the row choice).
    void ustaw();
    // Deletes the current row after the question.
    void usun();
    // The list as a printout, shown for the user to print.
    void drukuj() override;

    // Writes the person text into OSOBA_FAKT of the accounting year's FIRMA row (the row
    // whose ROK is RokKsiegowy where the table has ROK, else the year file's row). False,
    // after telling the user, when the year has no row or its lock stays refused for
    // czekanie; nothing is written then.
    static bool zapiszDomyslnaOsobe(const std::string& osoba,
                                    std::chrono::milliseconds czekanie = std::chrono::seconds(3));
    static std::string tekstBrakuFirmy(int rok);

    static void zarejestrujKlase();

private:
    bool init(QWidget* rodzic);
};

} // namespace jx
