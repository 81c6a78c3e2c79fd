#include "PowiadomienieOArchiwum.h"

#include "DataWUstawieniach.h"
#include "BackUp.h"
#include "OknoEdycjiOpcji.h"
#include "PoleOpisu.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "Opcje.h"
#include "Tekst.h"
#include "Ustawienia.h"

namespace jx::shell {

namespace {

constexpr const char* SEKCJA_ARCHIWUM = "Archiwum";
constexpr const char* AKAPIT_ARCHIWUM = "\r\n\r\n";

Data ostatnie(const IniFile& ini)
{
    return odczytajDateUstawien(ini.get(SEKCJA_ARCHIWUM, "Ostatnie"));
}

} // namespace

bool PowiadomienieOArchiwum::potrzebneArchiwum(const Data& dzis)
{
    const auto ini = Ustawienia::ini("Ustawienia", true);
    // Within the room the options window allows: a damaged value is the default, named once.
    const int dni = static_cast<int>(
        liczbaUstawienia(ini->get(SEKCJA_ARCHIWUM, "Interwał"), "Archiwum/Interwał", 30, "Ustawienia.ini"));
    const Data data = ostatnie(*ini);
    // No known backup counts as one made before every day.
    return data.pusta() || data + dni <= dzis;
}

std::optional<int> PowiadomienieOArchiwum::iloscDniOdArchiwum(const Data& dzis)
{
    const Data data = ostatnie(*Ustawienia::ini("Ustawienia", true));
    if (data.pusta() || dzis - data > 1000) return std::nullopt;
    return dzis - data;
}

std::string PowiadomienieOArchiwum::tekst(std::optional<int> dni)
{
    const std::string opis =
        dni ? "została ostatnio wykonana " + STRTRIM(*dni) + " dni temu" : std::string("nigdy nie została wykonana");
    return "Kopia bezpieczeństwa danych " + opis + "." + AKAPIT_ARCHIWUM +
           "Jeżeli nie będziesz wykonywać kopii bezpieczeństwa, w przypadku utraty dostępu do komputera lub programu "
           "możesz utracić wszystkie dane." +
           AKAPIT_ARCHIWUM + "Zalecamy regularne wykonywanie kopii bezpieczeństwa na zewnętrznym nośniku danych." + AKAPIT_ARCHIWUM +
           "Nośnik danych powinien być prawidłowo zabezpieczony aby zapewnić możliwość przywrócenia danych.";
}

PowiadomienieOArchiwum* PowiadomienieOArchiwum::nowe(const Data& dzis)
{
    if (!potrzebneArchiwum(dzis)) return nullptr;
    auto* okno = new PowiadomienieOArchiwum(dzis);
    okno->init("Kopia bezpieczeństwa", 25);
    return okno;
}

void PowiadomienieOArchiwum::content()
{
    oTekst = RamkaKreatora::opis(this, {80, 45}, {400, 175});
    oTekst->ustawDana(tekst(iloscDniOdArchiwum(dzis_)));

    aPrzycisk[0] = new PrzyciskZIkona(this, Pozycja{0, 10}, {100, 25}, "Ustawienia", 157);
    aPrzycisk[0]->activate = [](PrzyciskZIkona&) { OknoEdycjiOpcji::Stworz("Archiwum"); };
    aPrzycisk[1] = new PrzyciskZIkona(this, Pozycja{0, 10}, {140, 25}, "Wykonaj kopię", 25);
    aPrzycisk[1]->activate = [this](PrzyciskZIkona&) {
        destroy();
        BackUp::nowe();
    };
    oPrzyciskZamknij = new PrzyciskZIkona(this, Pozycja{390, 10}, {100, 25}, "Odłóż", 78);
    oPrzyciskZamknij->activate = [this](PrzyciskZIkona&) { zamknij(); };
}

void PowiadomienieOArchiwum::dostosuj()
{
    const Rozmiar r = drawingAreaCurrentSize();
    if (oTekst != nullptr) Uklad::zmienRozmiar(oTekst, {r.szerokosc - 90, r.wysokosc - 95});
    if (aPrzycisk[0] != nullptr) {
        Uklad::przesun(aPrzycisk[0], {r.szerokosc - 370, 10});
        Uklad::przesun(aPrzycisk[1], {r.szerokosc - 260, 10});
    }
    OknoKreatora::dostosuj();
}

void PowiadomienieOArchiwum::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("PowiadomienieOArchiwum", [](Argumenty) -> ObiektPtr {
        nowe();
        return nullptr;
    });
}

} // namespace jx::shell
