#include "PlanSkrotow.h"

#include "EdycjaSkrotu.h"
#include "PasekNarzedzi.h"

#include "BladWykonania.h"
#include "Komunikaty.h"
#include "ProstaPrzegladarka.h"
#include "PrzyciskZIkona.h"
#include "RamkaPrzyciskow.h"
#include "RejestrKlas.h"
#include "SkrotyKlawiszowe.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace jx::shell {

namespace {

constexpr int KLAWISZ_F2 = KLAWISZ_F1 + 1;
constexpr int KLAWISZ_F3 = KLAWISZ_F1 + 2;
constexpr int KLAWISZ_F8 = KLAWISZ_F1 + 7;
constexpr int KLAWISZ_F9 = KLAWISZ_F1 + 8;

// The rows of one SKROTY file as last read: key code to expression.
struct PamiecSkrotow {
    std::filesystem::path plik;
    std::filesystem::file_time_type czas{};
    std::uintmax_t rozmiar = 0;
    bool wazna = false;
    std::map<int, std::string> makra;
};

std::mutex blokadaPamieci;
PamiecSkrotow pamiec;

std::map<int, std::string> czytajSkroty()
{
    std::map<int, std::string> makra;
    ZachowanieObszaru wybor;
    const int obszar = OTWORZZBIOR("SKROTY", Wartosc(), false);
    if (obszar <= 0) return makra;
    try {
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
            const Wartosc kod = o.pole("KOD");
            if (kod.jestLiczba() && kod.liczba() != 0)
                makra.emplace(static_cast<int>(kod.liczba()), ALLTRIM(o.pole("MAKRO").jakoTekst()));
        }
    } catch (const BladWykonania&) {
        // The rows read so far are served.
    }
    DBSELECTAREA(obszar);
    ZAMKNIJZBIOR();
    return makra;
}

} // namespace

std::string tekstBleduSkrotu(const std::string& makro)
{
    return "Wystąpił problem ze skrótem (\"" + ALLTRIM(makro) +
           "\"). Jeśli problem będzie się powtarzał skontaktuj się z producentem oprogramowania.";
}

bool uruchomMakroSkrotu(const std::string& makro)
{
    try {
        wykonajMakroFunkcji(makro);
        return true;
    } catch (const BladWykonania&) {
        // No details of the error: the user is told which shortcut failed.
    }
    NIEPOWODZENIE(tekstBleduSkrotu(makro));
    return false;
}

void odswiezSkrotyUzytkownika()
{
    std::lock_guard lock(blokadaPamieci);
    pamiec.wazna = false;
}

std::function<void()> akcjaSkrotuUzytkownika(int kod)
{
    if (kod == 0) return {};
    std::filesystem::path plik;
    try {
        plik = sciezkaTabeli("SKROTY");
    } catch (const BladWykonania&) {
        return {}; // no accounting year yet
    }
    std::error_code blad;
    const auto czas = std::filesystem::last_write_time(plik, blad);
    if (blad) return {};
    const auto rozmiar = std::filesystem::file_size(plik, blad);
    std::string makro;
    {
        std::lock_guard lock(blokadaPamieci);
        // Another workstation's change shows in the file; this program's own changes mark
        // the rows as stale, since a rewritten row keeps the file's size.
        if (!pamiec.wazna || pamiec.plik != plik || pamiec.czas != czas || pamiec.rozmiar != rozmiar) {
            pamiec.makra = czytajSkroty();
            pamiec.plik = plik;
            pamiec.czas = czas;
            pamiec.rozmiar = rozmiar;
            pamiec.wazna = true;
        }
        const auto it = pamiec.makra.find(kod);
        if (it == pamiec.makra.end()) return {};
        makro = it->second;
    }
    return [makro] { uruchomMakroSkrotu(makro); };
}

void zainstalujSkrotyUzytkownika()
{
    SkrotyKlawiszowe::ustawZrodlo(akcjaSkrotuUzytkownika);
}

PlanSkrotow* PlanSkrotow::nowe(QWidget* rodzic)
{
    return utworzPlan(rodzic, &PlanSkrotow::init);
}

bool PlanSkrotow::init(QWidget* rodzic)
{
    if (!Init(rodzic, {580, 500}, TYTUL, 195)) return false;
    Przegladarka = new ProstaPrzegladarka(drawingArea(), this, {5, 57}, {}, "SKROTY");
    WorkSpace = Przegladarka->WorkSpace();
    Przegladarka->addColumn("KLAWISZ", 10, "Klawisz");
    Przegladarka->addColumn("FUNKCJA", 50, "Funkcja");
    Przegladarka->create();
    oOknoEdycji = [] { return new EdycjaSkrotu; };

    Ramka = new RamkaPrzyciskow(drawingArea());
    Ramka->dodaj("Nowy", 6, 352, [this](PrzyciskZIkona&) { nowy(); })->ustawSkrotKlawiszowy(KLAWISZ_F2);
    PrzyciskZIkona* edytuj = Ramka->dodaj("Edytuj", 8, 353, [this](PrzyciskZIkona&) { edycja(); });
    edytuj->ustawSkrotKlawiszowy(KLAWISZ_F3);
    Ramka->dodaj("Usuń", 12, 354, [this](PrzyciskZIkona&) { usun(); })->ustawSkrotKlawiszowy(KLAWISZ_F8);
    Ramka->dodaj("Uruchom", 69, 355, [this](PrzyciskZIkona&) { Uruchom(); })->ustawSkrotKlawiszowy(KLAWISZ_F9);
    Ramka->rozmiesc();
    wyborPrzyciskiem(edytuj);
    pokaz();
    return true;
}

OknoEdycji* PlanSkrotow::nowy()
{
    if (WorkSpace) WorkSpace->wybierz();
    return Plan::nowy(TYTUL_NOWEGO);
}

OknoEdycji* PlanSkrotow::edycja()
{
    if (!WorkSpace) return nullptr;
    WorkSpace->wybierz();
    if (WorkSpace->eof()) return nullptr;
    return Plan::edytuj(TYTUL_EDYCJI);
}

void PlanSkrotow::usun()
{
    if (!WorkSpace) return;
    WorkSpace->wybierz();
    if (WorkSpace->eof()) return;
    if (!PYTANIE(PYTANIE_USUNIECIA)) return;
    // A row held by another workstation is refused with the layer's own message.
    if (!USUNREKORD()) return;
    staNaZywymWierszu(*WorkSpace);
    odswiezSkrotyUzytkownika();
    Przegladarka->RefreshAll();
}

void PlanSkrotow::Uruchom()
{
    if (!WorkSpace) return;
    WorkSpace->wybierz();
    if (WorkSpace->eof()) return;
    uruchomMakroSkrotu(WorkSpace->pole("MAKRO").jakoTekst());
}

void PlanSkrotow::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("PlanSkrotow", [](Argumenty) -> ObiektPtr {
        nowe();
        return nullptr;
    });
}

} // namespace jx::shell
