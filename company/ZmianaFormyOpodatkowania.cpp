#include "ZmianaFormyOpodatkowania.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <filesystem>
#include <thread>
#include <vector>

namespace jx {

namespace {

struct TabelaKsiegi {
    const char* nazwa;
    bool dokumenty; // documents (true) or booking accounts (false)
};

constexpr TabelaKsiegi kTabele[] = {{"DZIENNIK", true}, {"WPISY", true}, {"KONTA", false}, {"KONTAK2", false}};

bool tabelaIstnieje(const std::string& nazwa)
{
    const auto plik = sciezkaTabeli(nazwa);
    std::error_code e;
    return std::filesystem::exists(plik, e) || leniwaTabela(plik) != nullptr;
}

// The accounting year whose rows are meant; 0 when none is set (then every row is).
double rokKsiegowy()
{
    const Wartosc rok = ZmiennePubliczne::pobierz("RokKsiegowy");
    return rok.jestLiczba() ? rok.liczba() : 0;
}

// A row belongs to the year when the table has no ROK column (a year's own file) or its
// ROK is that year: a table kept once for several years must keep the other years' rows.
bool wierszRoku(const ObszarRoboczy& o, int poleRoku, double rok)
{
    return poleRoku < 0 || rok == 0 || o.pole(poleRoku).jakoLiczba() == rok;
}

// The change cannot be made: the user learns why and that the form stayed as it was.
void odmowa(const std::string& nazwa, const char* powod)
{
    NIEPOWODZENIE(std::string("Nie można zmienić formy opodatkowania, ponieważ zbiór ") + nazwa + " " + powod +
                  ". Forma opodatkowania nie została zmieniona.");
}

constexpr const char* kNieOtwiera = "nie może zostać otwarty";
constexpr const char* kZajety = "jest używany przez innego użytkownika";

enum class Wynik { Puste, MaWiersze, Blad };

Wynik zbadaj(const std::string& nazwa, double rok)
{
    if (!tabelaIstnieje(nazwa)) return Wynik::Puste;
    if (OTWORZZBIOR(nazwa, {}, false) < 0) {
        odmowa(nazwa, kNieOtwiera);
        return Wynik::Blad;
    }
    ObszarRoboczy& o = biezacyObszar();
    const int poleRoku = o.pozycjaPola("ROK");
    bool jest = false;
    for (; !o.eof() && !jest; o.pomin())
        jest = wierszRoku(o, poleRoku, rok);
    ZAMKNIJZBIOR();
    return jest ? Wynik::MaWiersze : Wynik::Puste;
}

// The areas opened for the passes: closed (which ends their locks) on every path.
class OtwarteTabele {
public:
    ~OtwarteTabele()
    {
        auto& pula = PulaZbiorow::biezaca();
        for (const auto& [numer, nazwa] : obszary) pula.zamknij(numer);
    }
    std::vector<std::pair<int, std::string>> obszary;
};

bool zablokujTabele(ObszarRoboczy& o, std::chrono::milliseconds czas)
{
    const auto koniec = std::chrono::steady_clock::now() + czas;
    while (!o.zablokujPlik(false)) {
        if (std::chrono::steady_clock::now() >= koniec) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

void wyczyscKsiege(ObszarRoboczy& o, double rok)
{
    const int poleKsiegi = o.pozycjaPola("KSIEGA");
    if (poleKsiegi < 0) return;
    const int poleRoku = o.pozycjaPola("ROK");
    for (o.naPoczatek(); !o.eof(); o.pomin())
        if (wierszRoku(o, poleRoku, rok) && o.pole(poleKsiegi).jakoLiczba() != 0) o.ustawPole(poleKsiegi, Wartosc(0));
    o.odblokujPlik();
}

} // namespace

std::string ZmianaFormyOpodatkowania::pytanie(bool nowyRyczalt, bool saDokumenty, bool saKonta)
{
    std::string t = "Zmiana formy opodatkowania z ";
    t += nowyRyczalt ? "Podatkowej Księgi Przychodów i Rozchodów na Ewidencję Przychodów"
                     : "Ewidencji Przychodów na Podatkową Księgę Przychodów i Rozchodów";
    t += " podczas trwania roku księgowego ";
    if (saDokumenty) {
        t += "oznacza utratę informacji dotyczącej tej ewidencji w danym roku";
        if (saKonta) t += " oraz niektórych ustawień kont księgowych";
    } else if (saKonta) {
        t += "oznacza utratę niektórych ustawień kont księgowych";
    }
    t += ". Czy na pewno chcesz to zrobić?";
    return t;
}

ZmianaFormyOpodatkowania::ZmianaFormyOpodatkowania(bool nowyRyczalt, std::chrono::milliseconds czasNaBlokade)
{
    ObszarRoboczy& firma = biezacyObszar();
    if (!firma.maPole("RYCZALT") || !firma.maBlokadeRekordu())
        throw BladWykonania("Zmiana formy opodatkowania wymaga zablokowanego wiersza tabeli FIRMA.");

    const ZachowanieObszaru zachowanie;
    const double rok = rokKsiegowy();
    bool saDokumenty = false;
    bool saKonta = false;
    for (const auto& t : kTabele) {
        const Wynik w = zbadaj(t.nazwa, rok);
        DBSELECTAREA(zachowanie.numer());
        if (w == Wynik::Blad) return;
        if (w == Wynik::MaWiersze) (t.dokumenty ? saDokumenty : saKonta) = true;
    }

    if (!PYTANIE(pytanie(nowyRyczalt, saDokumenty, saKonta))) return;

    // The refusal is told only after every table taken so far is closed again, so that no
    // table stays locked while the user reads the message.
    const char* odmowaPowod = nullptr;
    const char* odmowaTabela = nullptr;
    {
        OtwarteTabele otwarte;
        for (const auto& t : kTabele) {
            if (!(t.dokumenty ? saDokumenty : saKonta) || !tabelaIstnieje(t.nazwa)) continue;
            const int numer = OTWORZZBIOR(t.nazwa, {}, false);
            if (numer >= 0) otwarte.obszary.emplace_back(numer, t.nazwa);
            if (numer < 0 || !zablokujTabele(biezacyObszar(), czasNaBlokade)) {
                odmowaPowod = numer < 0 ? kNieOtwiera : kZajety;
                odmowaTabela = t.nazwa;
                break;
            }
        }
        if (!odmowaPowod) {
            auto& pula = PulaZbiorow::biezaca();
            for (const auto& [numer, nazwa] : otwarte.obszary) wyczyscKsiege(*pula.obszar(numer), rok);
        }
    }
    DBSELECTAREA(zachowanie.numer());
    if (odmowaPowod) {
        odmowa(odmowaTabela, odmowaPowod);
        return;
    }
    firma.ustawPole("RYCZALT", Wartosc(nowyRyczalt));
}

} // namespace jx
