#pragma once
// "Kelvarno <year>": the company's owners and partners with the annual statements that the
// separate annual-settlement program saved for them. The user opens a saved statement in
// that program, starts a new statement for a person, starts the program alone, or deletes
// a saved statement with all its copies. Built, shown and filled in one go; reached by name
// as KelvarnoLauncher():new([year]).

#include "OknoNormalne.h"
#include "Wartosc.h"

#include <optional>
#include <string>
#include <vector>

namespace jx {

class PoleRozgalezione;
class PrzyciskZIkona;

class KelvarnoLauncher : public OknoModalne {
public:
    static constexpr const char* PYTANIE_O_USUNIECIE =
        "Czy jesteś pewien że chcesz usunąć wybrane zestawienie?\r\nUwaga!\r\nUsunięcie zestawienia jest "
        "nieodwracalne.";
    static constexpr int CZAS_PYTANIA = 30;

    // Without a year: RokKsiegowy.
    static KelvarnoLauncher* nowe(std::optional<int> rok = {});
    // KelvarnoLauncher():new([year]) and the class method SortPozycje.
    static void zarejestrujKlase();
    static bool SortPozycje(const Wartosc& a, const Wartosc& b);

    // "Otwórz": starts the program for the marked item and closes the window; a group item
    // does nothing.
    void uruchom();
    // "Usuń": deletes every file of the marked statement after a question, then refills.
    void usun();
    void uaktualnijPrzyciski();
    void uzupelnijPozycje();
    // 19 characters: yyyymmdd, hhmmss and a random number of 5 digits.
    static std::string utworzUID();

    int nRok = 0;
    Rozmiar aRozmiar{600, 400};
    PoleRozgalezione* oLista = nullptr;
    std::vector<PrzyciskZIkona*> aPrzyciski;
    Tablica aPozycje;

protected:
    void tworzPola(std::optional<int> wysokosc = {});
    void organizujPrzyciski();

private:
    KelvarnoLauncher() = default;
    void init(std::optional<int> rok);
};

} // namespace jx
