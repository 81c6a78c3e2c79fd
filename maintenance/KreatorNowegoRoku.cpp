// The new-year wizard: which year to create, the base year it is built from, a summary,
// and then the roll-over on the same object.
#include "NowyRok.h"

#include "FunkcjeWyrazen.h"
#include "Komunikaty.h"
#include "Kreator.h"
#include "OpisBledu.h"
#include "PoleZwijane.h"
#include "Tekst.h"
#include "UsunRok.h"
#include "Zdarzenia.h"
#include "ZmiennePubliczne.h"
#include "years/DaneRoczne.h"

#include <algorithm>

namespace jx {

namespace {

constexpr int PIERWSZY_ROK_LISTY = 2010;
constexpr const char* PYTANIE_OKNA =
    "Przed rozpoczęciem tworzenia nowego roku księgowego należy zamknąć wszystkie okna. Czy chcesz to zrobić teraz?";

} // namespace

std::vector<std::string> NowyRok::lataDoWyboru(int rokKalendarzowy, const std::vector<int>& istniejace)
{
    std::vector<std::string> lata;
    for (int r = PIERWSZY_ROK_LISTY; r <= rokKalendarzowy + 1; ++r)
        if (std::find(istniejace.begin(), istniejace.end(), r) == istniejace.end()) lata.push_back(std::to_string(r));
    return lata;
}

std::string NowyRok::rokWybranyNaStarcie(const std::vector<std::string>& lata, int rokKsiegowy)
{
    // The year after the one worked in, else the nearest free year after it, else the newest.
    for (const auto& r : lata)
        if (std::stoi(r) > rokKsiegowy) return r;
    return lata.empty() ? std::string() : lata.back();
}

std::optional<int> NowyRok::rokBazowy(int rok, const std::vector<int>& istniejace)
{
    std::optional<int> bazowy;
    for (int r : istniejace) {
        if (r < rok) {
            bazowy = r;
        } else if (!bazowy) {
            bazowy = r;
            break;
        }
    }
    return bazowy;
}

Wartosc NowyRok::kreator()
{
    // A year that exists is never offered, so the roll-over does not refuse it at the end.
    if (lataDoWyboru(Data::dzis().rok(), podstawy::DaneRoczne::dostepneLata()).empty()) {
        NIEPOWODZENIE("Nie można założyć nowego roku: dane wszystkich lat od " + std::to_string(PIERWSZY_ROK_LISTY) +
                      " do " + std::to_string(Data::dzis().rok() + 1) + " już istnieją.");
        return {};
    }
    if (!zamknijOknaPrzedKreatorem(PYTANIE_OKNA)) return {};
    oKreator = new Kreator();
    oKreator->init("Kreator tworzenia nowego roku", {545, 430}, 153, "Nowy rok...");
    wybierzRok();
    oKreator->stopka();
    EVENTLOOP(oKreator);
    return Wartosc(shared_from_this());
}

void NowyRok::wybierzRok()
{
    KrokKreatora& krok = *oKreator->oKrok;
    krok.ustawID("WybierzRok");
    krok.ustawObecny([this] { wybierzRok(); });
    krok.dodajLinie("Wybierz rok, który chcesz utworzyć, a następnie naciśnij przycisk Dalej.");
    auto* lista = new PoleZwijane(oKreator, {10, 130}, {520, 200});
    lista->create();
    const auto lata = lataDoWyboru(Data::dzis().rok(), podstawy::DaneRoczne::dostepneLata());
    for (const auto& r : lata)
        lista->addItem(r);
    const int rokKsiegowy = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    lista->ustawZawartosc(rokWybranyNaStarcie(lata, rokKsiegowy));
    lista->setFocus();
    krok.dodajElement(lista);
    krok.dodajPole(lista);
    krok.utworz();
    krok.ustawDalej([this] { Koniec(); });
}

void NowyRok::Koniec()
{
    KrokKreatora& krok = *oKreator->oKrok;
    rokPoprzedni.reset();
    rok = static_cast<int>(VAL(krok.dozor("WybierzRok").jakoTekst()));
    rokPoprzedni = rokBazowy(rok, podstawy::DaneRoczne::dostepneLata());
    krok.ustawID("Koniec");
    krok.ustawObecny([this] { Koniec(); });
    krok.dodajLinie("Kreator zakończył zbieranie danych i jest gotowy do utworzenia nowego roku " +
                    std::to_string(rok));
    krok.dodajLinie("Nowy rok zostanie utworzony na podstawie roku " +
                    (rokPoprzedni ? std::to_string(*rokPoprzedni) : std::string()));
    krok.utworz();
    krok.ustawDalej([this] {
        oKreator->destroy();
        // The roll-over tells its own failures.
        if (!utworz()) return;
        const FunkcjaWyrazenia zmianaRoku = znajdzFunkcje("ZMIANAROKUKSIEGOWEGO");
        if (!zmianaRoku) return;
        // The program works in the new year from now on: its switch of the year brings the
        // options, the company, the toolbar's period and the title along. What fails is told
        // and the program goes on.
        try {
            const Wartosc argumenty[] = {Wartosc(rok)};
            zmianaRoku(Argumenty(argumenty));
        } catch (const std::exception& w) {
            std::string powod = opisBledu(w);
            while (!powod.empty() && (powod.back() == '.' || powod.back() == ' '))
                powod.pop_back();
            NIEPOWODZENIE("Rok " + std::to_string(rok) +
                          " został utworzony, ale nie udało się przejść do tego roku: " + powod + ".");
        } catch (...) {
            NIEPOWODZENIE("Rok " + std::to_string(rok) +
                          " został utworzony, ale nie udało się przejść do tego roku: nieoczekiwany błąd.");
        }
    });
}

} // namespace jx
