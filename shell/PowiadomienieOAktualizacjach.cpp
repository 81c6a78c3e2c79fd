#include "PowiadomienieOAktualizacjach.h"

#include "MenuGlowne.h"

#include "Aplikacja.h"
#include "DataWUstawieniach.h"
#include "OknoEdycjiOpcji.h"
#include "PoleOpisu.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SprawdzWersje.h"
#include "Opcje.h"
#include "Tekst.h"
#include "Ustawienia.h"
#include "ZmiennePubliczne.h"

namespace jx::shell {

namespace {

constexpr const char* SEKCJA = "Aktualizacja";
constexpr const char* AKAPIT_AKTUALIZACJI = "\r\n\r\n";

int interwal(const IniFile& ini)
{
    // Within the room the options window allows: a damaged value is the default, named once.
    return static_cast<int>(liczbaUstawienia(ini.get(SEKCJA, "Interwał"), "Aktualizacja/Interwał", 30, "Ustawienia.ini"));
}

std::string biezacaWersja()
{
    const auto a = aplikacja();
    return a != nullptr ? a->cNumerWersji() : std::string();
}

} // namespace

bool PowiadomienieOAktualizacjach::potrzebnaAktualizacja(const Data& dzis)
{
    const auto ini = Ustawienia::ini("Ustawienia", true);
    const std::string wersja = ini->get(SEKCJA, "Wersja");
    Data data = odczytajDateUstawien(ini->get(SEKCJA, "Data"));
    const int dni = interwal(*ini);
    // A day that cannot be read would count from the first day of the calendar and show a
    // huge number; it is taken as the day the program met this version.
    if (wersja != biezacaWersja() || data.pusta()) {
        data = dzis;
        ini->update(SEKCJA, "Wersja", biezacaWersja());
        ini->update(SEKCJA, "Data", zapisDatyUstawien(data));
        ini->save();
    }
    return data + dni <= dzis;
}

int PowiadomienieOAktualizacjach::iloscDniOdAktualizacji(const Data& dzis)
{
    const auto ini = Ustawienia::ini("Ustawienia", true);
    const Data data = odczytajDateUstawien(ini->get(SEKCJA, "Data"));
    return data.pusta() ? 0 : dzis - data;
}

std::string PowiadomienieOAktualizacjach::tekst(int dni)
{
    const std::string nazwa = ZmiennePubliczne::pobierz("NazwaProgramu").jakoTekst();
    return "Twój program został ostatnio uaktualniony " + STRTRIM(dni) +
           " dni temu. Od tego czasu mogła zostać opublikowana nowsza wersja programu zawierająca najnowsze zmiany w "
           "prawie uwzględniające np. nowe wzory formularzy podatkowych PIT oraz VAT, nowe funkcje usprawniające "
           "pracę programu bądź poprawki programu." +
           AKAPIT_AKTUALIZACJI + "Nie zwlekaj! Uaktualnij swój program już dziś!" + AKAPIT_AKTUALIZACJI +
           "Dostęp do Internetu jest wymagany w celu aktualizacji programu." + AKAPIT_AKTUALIZACJI +
           "Jeżeli nie możesz pobrać uaktualnienia, spróbuj je pobrać ze strony " + adresDoTekstu(adresStronyProducenta()) + ", z menu Pomoc/" +
           nazwa + " w Internecie lub skontaktuj się z producentem programu.";
}

PowiadomienieOAktualizacjach* PowiadomienieOAktualizacjach::nowe(const Data& dzis)
{
    if (!potrzebnaAktualizacja(dzis)) return nullptr;
    auto* okno = new PowiadomienieOAktualizacjach(dzis);
    okno->init("Powiadomienie o aktualizacjach", 126);
    return okno;
}

void PowiadomienieOAktualizacjach::content()
{
    const int dni = iloscDniOdAktualizacji(dzis_);
    oTekst = RamkaKreatora::opis(this, {80, 45}, {400, 175});
    oTekst->ustawDana(tekst(dni));

    struct Opis {
        const char* etykieta;
        int ikona;
    };
    const Opis opisy[] = {{"Uaktualnij", 34}, {"Ustawienia", 157}, {"Odłóż", 78}};
    for (std::size_t i = 0; i < aPrzycisk.size(); ++i)
        aPrzycisk[i] = new PrzyciskZIkona(this, Pozycja{0, 10}, {100, 25}, opisy[i].etykieta, opisy[i].ikona);
    aPrzycisk[0]->activate = [this](PrzyciskZIkona&) {
        destroy();
        SprawdzWersje();
    };
    aPrzycisk[1]->activate = [](PrzyciskZIkona&) { OknoEdycjiOpcji::Stworz("Uaktualnienie"); };
    aPrzycisk[2]->activate = [this](PrzyciskZIkona&) { destroy(); };
}

void PowiadomienieOAktualizacjach::dostosuj()
{
    const Rozmiar r = drawingAreaCurrentSize();
    if (oTekst != nullptr) Uklad::zmienRozmiar(oTekst, {r.szerokosc - 90, r.wysokosc - 95});
    if (aPrzycisk[0] != nullptr) {
        Uklad::przesun(aPrzycisk[0], {r.szerokosc - 440, 10});
        Uklad::przesun(aPrzycisk[1], {r.szerokosc - 330, 10});
        Uklad::przesun(aPrzycisk[2], {r.szerokosc - 220, 10});
    }
    OknoKreatora::dostosuj();
}

void PowiadomienieOAktualizacjach::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("PowiadomienieOAktualizacjach", [](Argumenty) -> ObiektPtr {
        nowe();
        return nullptr;
    });
}

} // namespace jx::shell
