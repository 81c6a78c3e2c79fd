#pragma once
// The Help menu's own windows: about the program, the licences of the libraries it is built
// with, the privacy text, and the windows of the services this installation does not include
// (remote help, contact with the authors, the online update).

#include "OknoKreatora.h"

#include <string>
#include <vector>

class QListWidget;

namespace jx {
class PoleOpisu;
} // namespace jx

namespace jx::shell {

// A library the program is linked with, as the licence window shows it.
struct BibliotekaProgramu {
    std::string nazwa;
    std::string wersja;   // of the library the running program uses, where it tells
    std::string licencja; // the licence's name
    std::vector<std::string> pliki; // the licence texts, files of the folder "Licencje"
    std::string uwagi;              // what else its licence asks to be told (sources, notices)
};

// Every library the program links, in the order the window lists them.
const std::vector<BibliotekaProgramu>& bibliotekiProgramu();
// The folder of the licence texts shipped beside the program (KatalogProgramu/Licencje).
std::string katalogLicencji();
// What the licence window shows for a library: its name, version, licence, notes and the texts;
// a text file that cannot be read is named, never left out in silence.
std::string tekstLicencji(const BibliotekaProgramu& biblioteka);

// The about window's text: name, version and build, the data root and where the tables live.
std::string tekstOProgramie();
// What the program keeps where and what it sends to whom.
std::string tekstPolitykiPrywatnosci();

// A service of the full product that this installation has no part of.
struct UslugaNiedostepna {
    const char* tytul;
    const char* opis;
};
inline constexpr UslugaNiedostepna POMOC_ZDALNA{
    "Pomoc zdalna",
    "Pomoc zdalna pozwala konsultantowi połączyć się z tym komputerem i zobaczyć ekran programu, aby pomóc w "
    "pracy."};
inline constexpr UslugaNiedostepna KONTAKT_Z_AUTORAMI{
    "Kontakt z autorami",
    "Okno kontaktu z autorami pozwala wysłać do działu pomocy technicznej pytanie lub zgłoszenie błędu wraz z "
    "opisem komputera i wersji programu."};
inline constexpr UslugaNiedostepna AKTUALIZACJA_INTERNETOWA{
    "Internetowa aktualizacja aplikacji",
    "Internetowa aktualizacja sprawdza, czy jest nowsza wersja programu, pobiera ją i instaluje."};
// The sentence every such window ends with.
inline constexpr const char* TEKST_USLUGI_POZA_INSTALACJA =
    "Ta usługa nie jest częścią tej instalacji programu, więc nie można jej tu uruchomić. Program działa bez niej; "
    "nowszą wersję programu instaluje się tak, jak zainstalowano tę.";

// A window of the Help menu: the frame of the notices with a read-only text and, for the
// licences, the list of libraries beside it.
class OknoPomocy : public OknoKreatora {
public:
    // OProgramie(): the about window, with a way to the licences.
    static OknoPomocy* oProgramie();
    // LicencjeOpenSource():new(): the licences, the first library chosen.
    static OknoPomocy* licencje();
    // PolitykaPrywatnosci():new()
    static OknoPomocy* politykaPrywatnosci();
    // The window of a service this installation does not include.
    static OknoPomocy* uslugaNiedostepna(const UslugaNiedostepna& usluga);

    // Registers the Help menu's classes and functions by the names the menus call.
    static void zarejestruj();

    void dostosuj() override;

    PoleOpisu* oTekst = nullptr;
    QListWidget* oBiblioteki = nullptr;      // the licences' list only
    PrzyciskZIkona* oPrzyciskLicencje = nullptr; // the about window only

protected:
    void content() override;

private:
    enum class Rodzaj { OProgramie, Licencje, Prywatnosc, Usluga };
    OknoPomocy(Rodzaj rodzaj, std::string tekst) : rodzaj_(rodzaj), tekst_(std::move(tekst)) {}
    static OknoPomocy* otworz(Rodzaj rodzaj, const std::string& tytul, std::string tekst);
    void pokazBiblioteke(int numer);

    Rodzaj rodzaj_;
    std::string tekst_;
};

} // namespace jx::shell
