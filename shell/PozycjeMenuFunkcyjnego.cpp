#include "PozycjeMenuFunkcyjnego.h"

#include "BladWykonania.h"
#include "Firma.h"
#include "Komunikaty.h"
#include "PasekNarzedzi.h"
#include "Siec.h"

#include <optional>

namespace jx::shell {

namespace {

bool uruchamianie = false;

void dodaj(std::vector<PozycjaMenuFunkcyjnego>& pozycje, const std::string& grupa, PozycjaMenuFunkcyjnego pozycja)
{
    if (grupa.empty()) {
        pozycje.push_back(std::move(pozycja));
        return;
    }
    const auto ukosnik = grupa.find('/');
    const std::string pierwsza = grupa.substr(0, ukosnik);
    const std::string reszta = ukosnik == std::string::npos ? std::string() : grupa.substr(ukosnik + 1);
    for (auto& p : pozycje)
        if (!p.pozycje.empty() && p.podpis == pierwsza) {
            dodaj(p.pozycje, reszta, std::move(pozycja));
            return;
        }
    PozycjaMenuFunkcyjnego nowa{pierwsza, {}, {}, {}};
    dodaj(nowa.pozycje, reszta, std::move(pozycja));
    pozycje.push_back(std::move(nowa));
}

} // namespace

const std::vector<WpisMenuFunkcyjnego>& wpisyMenuFunkcyjnego()
{
    static const std::vector<WpisMenuFunkcyjnego> wpisy = {
        {"Kartoteki i ustawienia/Firma", "Dane firmy", "EdycjaFirmy():new()", "Ctrl+Shift+F"},
        {"Kartoteki i ustawienia/Firma", "Dane właściciela", "PlanWlasciciela():new(NIL, .F.)", "Ctrl+Shift+W"},
        {"Kartoteki i ustawienia/Firma", "Wspólnicy", "PlanWspolnikow():new()", "Ctrl+Shift+S"},
        {"Kartoteki i ustawienia/Firma", "Osoby uprawnione do wystawiania faktur",
         "PlanOsobUprawnionychDoWystawianiaFaktur():new()", "Ctrl+Shift+U"},
        {"Kartoteki i ustawienia/Podatki", "Stawki VAT", "PlanStawekVAT():new()", "Ctrl+Shift+V"},
        {"Kartoteki i ustawienia/Podatki", "Edycja skali podatkowej", "SkalaPodatkowa():new()", "Ctrl+Shift+K"},
        {"Kartoteki i ustawienia/Podatki", "Edycja stawek ryczałtu", "StawkiRyczaltu():new()", "Ctrl+Shift+R"},
        {"Księgowość", "Zmień okres księgowy", "ZmienMiesiac():new()", "Ctrl+Shift+E"},
        {"Księgowość", "Zmień ewidencję", "Ewidencje():ZmienPokazywana()", "Ctrl+Shift+D"},
        {"Księgowość", "Zakończ okres księgowy", "ZakonczOkres():new()", "Ctrl+Shift+Z"},
        {"Administracja", "Załóż nowy rok", "NowyRok():new():Kreator()", "Ctrl+Shift+N"},
        {"Administracja", "Usuń rok księgowy", "UsunRok():new():kreator()", "Ctrl+Shift+Y"},
        {"Administracja", "Kopia bezpieczeństwa", "BackUp():new()", "Ctrl+Shift+B"},
        {"Administracja", "Przywracanie kopii bezpieczeństwa", "BackDown():new()", "Ctrl+Shift+T"},
        {"Administracja", "Indeksowanie bazy danych", "Indeksowanie():Indeksuj(RokKsiegowy, .T.)", "Ctrl+Shift+I"},
        {"Administracja", "Naprawa bazy danych", "Naprawianie():new()", "Ctrl+Shift+H"},
        {"Administracja", "Przywracanie stanów magazynowych", "PRZYWRACANIESTANOWMAGAZYNOWYCH()", "Ctrl+Shift+P",
         true},
        {"Administracja/Ustawienia", "Opcje", "OknoEdycjiOpcji():Stworz()", "Ctrl+Shift+O"},
        {"Administracja/Ustawienia", "Skróty klawiszowe", "PlanSkrotow():new()", "Ctrl+Shift+J"},
        {"Administracja/Ustawienia", "Pasek narzędzi", "OknoEdycjiPaskaNarzedzi():new()", "Ctrl+Shift+G"},
    };
    return wpisy;
}

std::vector<PozycjaMenuFunkcyjnego> pozycjeMenuFunkcyjnego()
{
    std::vector<PozycjaMenuFunkcyjnego> pozycje;
    // The company keeps a warehouse when its warehouse library says so, by the rule of the
    // toolbar's row of the same entry ("!EMPTY(oFirma:gospodarkaMagazynowa)").
    const auto f = firma();
    const bool magazyn = f && !f->gospodarkaMagazynowa.pusta();
    for (const auto& w : wpisyMenuFunkcyjnego()) {
        if (!funkcjaPaskaDostepna(w.makro) || (w.magazyn && !magazyn)) continue;
        dodaj(pozycje, w.grupa, {w.podpis, w.skrot, [w] { uruchomZMenuFunkcyjnego(w); }, {}});
    }
    return pozycje;
}

void uruchomZMenuFunkcyjnego(const WpisMenuFunkcyjnego& wpis)
{
    // A second entry chosen while the first still runs (its keys pressed twice) waits for it.
    if (uruchamianie) return;
    if (!KontrolaUzytkownikow::zezwolNaWywolanie(wpis.grupa, wpis.podpis)) return;
    std::optional<std::string> blad;
    {
        struct Flaga {
            Flaga() { uruchamianie = true; }
            ~Flaga() { uruchamianie = false; }
        } flaga;
        try {
            wykonajMakroFunkcji(wpis.makro);
        } catch (const BladWykonania& e) {
            blad = "Nie można wykonać funkcji \"" + wpis.podpis + "\" z menu:\r\n" + e.tekst();
        }
    }
    if (blad) NIEPOWODZENIE(*blad);
}

} // namespace jx::shell
