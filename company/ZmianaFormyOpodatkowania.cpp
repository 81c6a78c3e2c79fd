#include "ZmianaFormyOpodatkowania.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "PolaczenieSql.h"
#include "SekcjaSieciowa.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"

#include <filesystem>
#include <limits>
#include <map>
#include <thread>
#include <utility>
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
    return rok.liczbaLubZero();
}

// A row belongs to the year when the table has no ROK column (a year's own file) or its
// ROK is that year: a table kept once for several years must keep the other years' rows.
bool wierszRoku(const ObszarRoboczy& o, int poleRoku, double rok)
{
    return poleRoku < 0 || rok == 0 || o.pole(poleRoku).liczbaLubZero() == rok;
}

// The change cannot be made: the user learns why and that the form stayed as it was.
std::string tekstOdmowy(const std::string& nazwa, const char* powod)
{
    return std::string("Nie można zmienić formy opodatkowania, ponieważ zbiór ") + nazwa + " " + powod +
           ". Forma opodatkowania nie została zmieniona.";
}

constexpr const char* kNieOtwiera = "nie może zostać otwarty";
constexpr const char* kZajety = "jest używany przez innego użytkownika";

enum class Wynik { Puste, MaWiersze, Blad };

Wynik zbadaj(const std::string& nazwa, double rok)
{
    if (!tabelaIstnieje(nazwa)) return Wynik::Puste;
    if (OTWORZZBIOR(nazwa, {}, false) < 0) return Wynik::Blad;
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
        for (const auto& [numer, nazwa] : obszary)
            pula.zamknij(numer);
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

// A row whose book column the change clears, with the value it held.
struct WierszKsiegi {
    std::string tabela;
    std::uint32_t rekord = 0;
    double ksiega = 0;
};

// The year's rows of the table whose book column is not empty (under the table's lock).
void wierszeDoWyczyszczenia(ObszarRoboczy& o, const std::string& tabela, double rok, std::vector<WierszKsiegi>& w)
{
    const int poleKsiegi = o.pozycjaPola("KSIEGA");
    if (poleKsiegi < 0) return;
    const int poleRoku = o.pozycjaPola("ROK");
    for (o.naPoczatek(); !o.eof(); o.pomin())
        if (wierszRoku(o, poleRoku, rok) && o.pole(poleKsiegi).liczbaLubZero() != 0)
            w.push_back({tabela, o.numerRekordu(), o.pole(poleKsiegi).liczbaLubZero()});
}

void wyczyscKsiege(ObszarRoboczy& o, const std::string& tabela, const std::vector<WierszKsiegi>& wiersze)
{
    const int poleKsiegi = o.pozycjaPola("KSIEGA");
    for (const WierszKsiegi& w : wiersze) {
        if (w.tabela != tabela) continue;
        o.idzDo(w.rekord);
        o.ustawPole(poleKsiegi, Wartosc(0));
        o.zapisz();
        ZnacznikZmiany::punktKontrolny();
    }
    o.odblokujPlik();
}

const char* const kRodzajZmianyFormy = "ZmianaFormyOpodatkowania";
const std::string kSekcjaZmianyFormy = "Zmiana formy opodatkowania";

bool tabelaKsiegi(const std::string& t)
{
    for (const auto& k : kTabele)
        if (t == k.nazwa) return true;
    return false;
}

std::string tekstRoku(double rok)
{
    return std::to_string(static_cast<int>(rok));
}

// A table of the marker's year opened in an area of its own; closed, and the caller's area
// selected again, when the object goes.
class TabelaRoku {
public:
    TabelaRoku(const std::string& nazwa, int rok)
    {
        obszar_ = OTWORZZBIOR(sciezkaTabeli(nazwa, rok).string(), Wartosc(0), false);
    }
    ~TabelaRoku()
    {
        if (obszar_ > 0) {
            DBSELECTAREA(obszar_);
            ZAMKNIJZBIOR();
        }
        DBSELECTAREA(wybrany_);
    }
    TabelaRoku(const TabelaRoku&) = delete;
    TabelaRoku& operator=(const TabelaRoku&) = delete;
    bool otwarta() const { return obszar_ > 0; }
    ObszarRoboczy& obszar()
    {
        DBSELECTAREA(obszar_);
        return biezacyObszar();
    }

private:
    int wybrany_ = SELECT();
    int obszar_ = 0;
};

// Keeps or takes back the change the marker names (the caller is in the section). Empty when
// the marker is gone; else what the user is to be told: why it stays, or, for a marker that
// proves nothing, where it was set aside (it is then gone too).
std::string dokonczZeZnacznika(const ZnacznikZmiany& znacznik)
{
    const ZnacznikZmiany::Odczyt z = znacznik.czytaj();
    if (!z.powod.empty()) return znacznik.odloz(z.powod);
    const auto firma = z.pole("wiersz_firmy"), stary = z.pole("stary"), nowy = z.pole("nowy");
    const auto rekordFirmy = firma ? liczbaCalkowita(*firma) : std::nullopt;
    std::vector<WierszKsiegi> wiersze;
    bool dobre = rekordFirmy && *rekordFirmy > 0 && stary && nowy && *stary != *nowy &&
                 (*stary == "T" || *stary == "F") && (*nowy == "T" || *nowy == "F");
    for (const auto& [nazwa, wartosc] : z.pola) {
        if (nazwa != "wiersz") continue;
        // table:record:value
        const auto a = wartosc.find(':'), b = wartosc.rfind(':');
        std::int64_t rekord = 0;
        if (a != b) rekord = liczbaCalkowita(wartosc.substr(a + 1, b - a - 1)).value_or(0);
        const std::string tabela = a == std::string::npos ? std::string() : wartosc.substr(0, a);
        const auto ksiega = a != b ? liczbaCalkowita(wartosc.substr(b + 1)) : std::nullopt;
        if (rekord < 1 || rekord > std::numeric_limits<std::uint32_t>::max() || !tabelaKsiegi(tabela) || !ksiega) {
            dobre = false;
            break;
        }
        wiersze.push_back({tabela, static_cast<std::uint32_t>(rekord), static_cast<double>(*ksiega)});
    }
    if (!dobre) return znacznik.odloz("jest uszkodzony");
    const std::string rok = tekstRoku(z.rok);
    const std::string przerwana = "Nie udało się dokończyć przerwanej zmiany formy opodatkowania roku " + rok + ": ";
    const auto usun = [&]() -> std::string {
        if (znacznik.usun()) return {};
        return przerwana + "nie można usunąć pliku \"" + znacznik.plik().string() + "\".";
    };

    // The company row decides: the new form in it, the change was made whole.
    std::optional<bool> ryczalt;
    {
        TabelaRoku f("FIRMA", z.rok);
        if (!f.otwarta()) return przerwana + "nie można otworzyć tabeli FIRMA.";
        ObszarRoboczy& o = f.obszar();
        o.idzDo(static_cast<std::uint32_t>(*rekordFirmy));
        if (!o.eof() && !o.usuniety() && o.maPole("RYCZALT") &&
            (!o.maPole("ROK") || o.pole("ROK").liczbaLubZero() == z.rok))
            ryczalt = o.pole("RYCZALT").jakoLogiczna();
    }
    if (!ryczalt) return przerwana + "nie można odnaleźć wiersza firmy.";
    if (*ryczalt == (*nowy == "T")) {
        Diagnostyka::trace("Zmiana formy opodatkowania roku " + rok + " była kompletna");
        return usun();
    }
    // Not made: the rows still cleared get their values back.
    std::size_t przywrocone = 0;
    for (const auto& k : kTabele) {
        bool sa = false;
        for (const WierszKsiegi& w : wiersze)
            sa = sa || w.tabela == k.nazwa;
        if (!sa) continue;
        TabelaRoku t(k.nazwa, z.rok);
        if (!t.otwarta()) return przerwana + "nie można otworzyć tabeli " + k.nazwa + ".";
        ObszarRoboczy& o = t.obszar();
        const int poleKsiegi = o.pozycjaPola("KSIEGA");
        const int poleRoku = o.pozycjaPola("ROK");
        if (poleKsiegi < 0) continue;
        for (const WierszKsiegi& w : wiersze) {
            if (w.tabela != k.nazwa) continue;
            o.idzDo(w.rekord);
            if (o.eof() || o.usuniety() || !wierszRoku(o, poleRoku, z.rok) || o.pole(poleKsiegi).liczbaLubZero() != 0)
                continue;
            if (!o.zablokujRekord())
                return przerwana + "zbiór " + std::string(k.nazwa) + " " + kZajety +
                       ". Zmiana zostanie wycofana przy następnym uruchomieniu programu.";
            if (o.pole(poleKsiegi).liczbaLubZero() == 0) {
                o.ustawPole(poleKsiegi, Wartosc(w.ksiega));
                ++przywrocone;
            }
            o.odblokujRekordy();
            ZnacznikZmiany::punktKontrolny();
        }
    }
    if (const std::string blad = usun(); !blad.empty()) return blad;
    ZnacznikZmiany::punktKontrolny();
    if (przywrocone > 0)
        POWIADOMIENIE("Wycofano przerwaną zmianę formy opodatkowania roku " + rok + ": przywrócono kolumnę księgi w " +
                      std::to_string(przywrocone) + " wierszach. Forma opodatkowania nie została zmieniona.");
    return {};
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

struct ZmianaFormyOpodatkowania::Stan {
    int obszarFirmy = 0;
    std::optional<WSekcjiSieciowej> sekcja;
    std::optional<ZnacznikZmiany> znacznik;
    std::optional<TransakcjaSql> transakcja;
};

namespace {

// Which of the year's tables hold rows; a table that cannot be opened is named in blad.
bool zbadajTabele(bool& saDokumenty, bool& saKonta, std::string& blad)
{
    const ZachowanieObszaru zachowanie;
    const double rok = rokKsiegowy();
    for (const auto& t : kTabele) {
        const Wynik w = zbadaj(t.nazwa, rok);
        DBSELECTAREA(zachowanie.numer());
        if (w == Wynik::Blad) {
            blad = tekstOdmowy(t.nazwa, kNieOtwiera);
            return false;
        }
        if (w == Wynik::MaWiersze) (t.dokumenty ? saDokumenty : saKonta) = true;
    }
    return true;
}

} // namespace

bool ZmianaFormyOpodatkowania::zapytaj(bool nowyRyczalt)
{
    bool saDokumenty = false;
    bool saKonta = false;
    std::string blad;
    if (!zbadajTabele(saDokumenty, saKonta, blad)) {
        NIEPOWODZENIE(blad);
        return false;
    }
    return PYTANIE(pytanie(nowyRyczalt, saDokumenty, saKonta));
}

ZmianaFormyOpodatkowania::ZmianaFormyOpodatkowania(bool nowyRyczalt, std::chrono::milliseconds czasNaBlokade)
{
    wykonaj(nowyRyczalt, true, czasNaBlokade);
    powiedzOdmowe();
}

ZmianaFormyOpodatkowania::ZmianaFormyOpodatkowania(bool nowyRyczalt, Potwierdzona,
                                                   std::chrono::milliseconds czasNaBlokade)
{
    wykonaj(nowyRyczalt, false, czasNaBlokade);
}

void ZmianaFormyOpodatkowania::powiedzOdmowe()
{
    const ZachowanieObszaru zachowanie; // a message's window may open tables of its own
    for (const std::string& t : std::exchange(odmowy_, {}))
        NIEPOWODZENIE(t);
}

void ZmianaFormyOpodatkowania::wykonaj(bool nowyRyczalt, bool pytac, std::chrono::milliseconds czasNaBlokade)
{
    ObszarRoboczy& firma = biezacyObszar();
    if (!firma.maPole("RYCZALT") || !firma.maBlokadeRekordu())
        throw BladWykonania("Zmiana formy opodatkowania wymaga zablokowanego wiersza tabeli FIRMA.");

    const ZachowanieObszaru zachowanie;
    const double rok = rokKsiegowy();
    bool saDokumenty = false;
    bool saKonta = false;
    {
        std::string blad;
        const bool zbadane = zbadajTabele(saDokumenty, saKonta, blad);
        DBSELECTAREA(zachowanie.numer());
        if (!zbadane) {
            odmowy_.push_back(blad);
            return;
        }
    }

    // A question asked here would wait with the company row locked: the callers that can ask
    // first (zapytaj) do, and then come with the answer given.
    if (pytac && !PYTANIE(pytanie(nowyRyczalt, saDokumenty, saKonta))) return;

    // The refusal is told only after every table taken so far is closed again, so that no
    // table stays locked while the user reads the message.
    const char* odmowaPowod = nullptr;
    const char* odmowaTabela = nullptr;
    std::string odmowaTekst;
    std::string odlozony;
    auto stan = std::make_unique<Stan>();
    stan->obszarFirmy = firma.numer();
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
            std::vector<WierszKsiegi> wiersze;
            bool wPlikach = firma.tabela().plikDbf() != nullptr;
            bool naSerwerze = !wPlikach;
            for (const auto& [numer, nazwa] : otwarte.obszary) {
                ObszarRoboczy& o = *pula.obszar(numer);
                wierszeDoWyczyszczenia(o, nazwa, rok, wiersze);
                (o.tabela().plikDbf() != nullptr ? wPlikach : naSerwerze) = true;
            }
            // Where a table is in files, the marker first: one change at a time on every
            // workstation, and an earlier one cut short settled before.
            if (wPlikach) {
                stan->sekcja.emplace(kSekcjaZmianyFormy, czasNaBlokade);
                stan->znacznik.emplace(kRodzajZmianyFormy);
                std::string powod;
                if (!stan->sekcja->weszla())
                    powod = "formę opodatkowania zmienia w tej chwili inny użytkownik.";
                else if (stan->znacznik->jest())
                    powod = dokonczZeZnacznika(*stan->znacznik);
                // A marker set aside is told (once the tables are let go), and the change goes on
                // without it.
                if (!powod.empty() && !stan->znacznik->jest()) {
                    odlozony = powod;
                    powod.clear();
                }
                if (powod.empty()) {
                    ZnacznikZmiany::Pola pola{{"wiersz_firmy", std::to_string(firma.numerRekordu())},
                                              {"stary", nowyRyczalt ? "F" : "T"},
                                              {"nowy", nowyRyczalt ? "T" : "F"}};
                    for (const WierszKsiegi& w : wiersze)
                        pola.emplace_back("wiersz",
                                          w.tabela + ":" + std::to_string(w.rekord) + ":" + STRTRIM(w.ksiega));
                    if (!stan->znacznik->zapisz(static_cast<int>(rok), pola))
                        powod = "nie można zapisać pliku \"" + stan->znacznik->plik().string() + "\".";
                }
                if (!powod.empty())
                    odmowaTekst = "Nie można zmienić formy opodatkowania: " + powod +
                                  " Forma opodatkowania nie została zmieniona.";
                DBSELECTAREA(zachowanie.numer());
            }
            if (odmowaTekst.empty()) {
                ZnacznikZmiany::punktKontrolny();
                if (naSerwerze && PolaczenieSql::biezace().polaczone()) stan->transakcja.emplace();
                for (const auto& [numer, nazwa] : otwarte.obszary)
                    wyczyscKsiege(*pula.obszar(numer), nazwa, wiersze);
                // A company row in files is written after the server's rows are committed.
                if (stan->transakcja && firma.tabela().plikDbf() != nullptr) {
                    stan->transakcja->zatwierdz();
                    stan->transakcja.reset();
                    ZnacznikZmiany::punktKontrolny();
                }
            }
        }
    }
    DBSELECTAREA(zachowanie.numer());
    if (odmowaPowod || !odmowaTekst.empty()) {
        stan.reset();
        if (!odlozony.empty()) odmowy_.push_back(odlozony);
        odmowy_.push_back(odmowaPowod ? tekstOdmowy(odmowaTabela, odmowaPowod) : odmowaTekst);
        return;
    }
    if (!odlozony.empty()) odmowy_.push_back(odlozony);
    firma.ustawPole("RYCZALT", Wartosc(nowyRyczalt));
    stan_ = std::move(stan);
}

ZmianaFormyOpodatkowania::~ZmianaFormyOpodatkowania()
{
    if (!stan_) return;
    // Not finished by the caller: the company row keeps its old form (its pending changes go)
    // and the server's part rolls back; a marker stays for the next start.
    try {
        if (ObszarRoboczy* f = PulaZbiorow::biezaca().obszar(stan_->obszarFirmy)) f->porzucZmiany();
    } catch (const std::exception& e) {
        Diagnostyka::raportujBlad(e);
    }
}

void ZmianaFormyOpodatkowania::zakoncz()
{
    if (!stan_) return;
    if (stan_->transakcja) {
        stan_->transakcja->zatwierdz();
        stan_->transakcja.reset();
        ZnacznikZmiany::punktKontrolny();
    }
    if (stan_->znacznik && !stan_->znacznik->usun())
        Diagnostyka::trace("Nie usunięto pliku " + stan_->znacznik->plik().string());
    ZnacznikZmiany::punktKontrolny();
    stan_.reset();
}

bool ZmianaFormyOpodatkowania::dokonczPrzerwana()
{
    return dokonczZmianeWSekcji(ZnacznikZmiany(kRodzajZmianyFormy), kSekcjaZmianyFormy, dokonczZeZnacznika);
}

} // namespace jx
