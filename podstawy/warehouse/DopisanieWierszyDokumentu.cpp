#include "warehouse/DopisanieWierszyDokumentu.h"

#include "warehouse/FunkcjeMagazynu.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "OknoOczekiwania.h"
#include "ObszarRoboczy.h"
#include "PolaczenieSql.h"
#include "KomunikatyOdlozone.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "SqlManager.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZnacznikZmiany.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include <QApplication>
#include <QThread>

namespace jx::podstawy {

namespace {

const std::string kSekcjaDopisywania = "Dopisywanie wierszy dokumentów";
const char* const kRodzajDopisywania = "DopisywaniePozycji";

// Only these tables: a marker never names a file to act on.
bool tabelaDopisywania(const std::string& t)
{
    return t == "OBROTYT" || t == "OBROTYP";
}

// What the table's rows are to the user, as "dopisywanie ... dokumentu" and "usunięto n z m ..." say.
std::string wierszeTabeli(const std::string& t)
{
    return t == "OBROTYP" ? "dalszych podmiotów" : "pozycji";
}

std::string nazwaDokumentu(const KluczMagazynowy& k)
{
    return FunkcjeMagazynu::pelenNumer(k.rok, k.symbol, k.miesiac, k.numer);
}

void zapiszKlucz(const KluczMagazynowy& k, const std::function<void(const char*, const Wartosc&)>& zapis)
{
    zapis("ROK", Wartosc(k.rok));
    zapis("SYMBOL", Wartosc(k.symbol));
    zapis("MIESIAC", Wartosc(k.miesiac));
    zapis("NUMER", Wartosc(k.numer));
}

// The row as the append will write it, its long texts left out: a value that does not fit
// fails here, before anything is written.
std::string odciskNowegoWiersza(ObszarRoboczy& o, const KluczMagazynowy& k, const WierszDokumentu& w)
{
    SilnikTabeli& t = o.tabela();
    std::vector<char> rekord = t.pustyRekord();
    const auto zapis = [&](const std::string& kolumna, const Wartosc& wartosc) {
        const int p = t.pozycjaPola(kolumna);
        if (p < 0) throw BladWykonania("Tabela " + o.alias() + " nie ma pola " + UPPER(kolumna) + ".");
        if (t.pola()[static_cast<std::size_t>(p)].typ != 'M') t.ustawWartosc(rekord.data(), p, wartosc);
    };
    zapiszKlucz(k, [&](const char* kolumna, const Wartosc& wartosc) { zapis(kolumna, wartosc); });
    for (const auto& [kolumna, wartosc] : w)
        zapis(kolumna, wartosc);
    return ZnacznikZmiany::odcisk(t, rekord.data());
}

// What a marker names: the table, the document, the count before and the rows' prints.
struct PlanDopisania {
    std::string tabela;
    KluczMagazynowy klucz;
    std::uint32_t przed = 0;
    std::vector<std::string> odciski;
};

ZnacznikZmiany::Pola polaZnacznika(const PlanDopisania& p)
{
    ZnacznikZmiany::Pola pola{{"tabela", p.tabela},
                              {"symbol", p.klucz.symbol},
                              {"miesiac", STRTRIM(p.klucz.miesiac)},
                              {"numer", STRTRIM(p.klucz.numer)},
                              {"przed", std::to_string(p.przed)}};
    for (const std::string& o : p.odciski)
        pola.emplace_back("wiersz", o);
    return pola;
}

std::optional<PlanDopisania> planZeZnacznika(const ZnacznikZmiany::Odczyt& z)
{
    PlanDopisania p;
    const auto tabela = z.pole("tabela"), symbol = z.pole("symbol"), miesiac = z.pole("miesiac"),
               numer = z.pole("numer"), przed = z.pole("przed");
    if (!tabela || !symbol || !miesiac || !numer || !przed || !tabelaDopisywania(*tabela)) return std::nullopt;
    const auto m = liczbaCalkowita(*miesiac), n = liczbaCalkowita(*numer), r = liczbaCalkowita(*przed);
    if (!m || !n || !r || *r < 0 || *r > std::numeric_limits<std::uint32_t>::max() || symbol->size() > 12)
        return std::nullopt;
    p.tabela = *tabela;
    p.klucz = {static_cast<double>(z.rok), *symbol, static_cast<double>(*m), static_cast<double>(*n)};
    p.przed = static_cast<std::uint32_t>(*r);
    for (const auto& [nazwa, wartosc] : z.pola)
        if (nazwa == "wiersz") p.odciski.push_back(wartosc);
    if (p.odciski.empty()) return std::nullopt;
    return p;
}

// The rows' table moved to the server after the append was cut short, its marker left
// behind: the server numbers the rows anew and gives their values back in its own way, so
// neither the count before nor the rows' prints can tell there which rows the append made.
// Nothing is deleted: the marker is set aside and the user told which document to check, so
// it holds no later append up.
std::string poPrzeniesieniuNaSerwer(const ZnacznikZmiany& znacznik, const PlanDopisania& plan, int rok)
{
    const auto sa = static_cast<long>(XQLLICZBA("FROM " + plan.tabela +
                                                    " WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}",
                                                std::vector<Wartosc>{Wartosc(rok), Wartosc(plan.klucz.symbol),
                                                                     Wartosc(plan.klucz.miesiac),
                                                                     Wartosc(plan.klucz.numer)}));
    const std::string wiersze = wierszeTabeli(plan.tabela);
    const std::string dokument = nazwaDokumentu(plan.klucz);
    return znacznik.odloz("dotyczy przerwanego dopisywania " + wiersze + " dokumentu " + dokument + " do tabeli " +
                          plan.tabela + ", którą przeniesiono tymczasem na serwer SQL, gdzie nie można już ustalić, " +
                          "co ono dopisało (dokument ma tam " + std::to_string(sa) + " " + wiersze +
                          ", przerwane dopisywanie miało ich dopisać " + std::to_string(plan.odciski.size()) +
                          "). Sprawdź dokument " + dokument + " i popraw go albo usuń");
}

// Finishes or takes back the append the marker names (the caller is in the section). Empty
// when the marker is gone; else what the user is to be told: why it stays, or, for a marker
// that proves nothing, where it was set aside (it is then gone too).
std::string dokonczZeZnacznika(const ZnacznikZmiany& znacznik)
{
    const ZnacznikZmiany::Odczyt z = znacznik.czytaj();
    if (!z.powod.empty()) return znacznik.odloz(z.powod);
    const auto plan = planZeZnacznika(z);
    if (!plan) return znacznik.odloz("jest uszkodzony");
    const std::string dokument = nazwaDokumentu(plan->klucz);
    const std::string wiersze = wierszeTabeli(plan->tabela);
    const std::string przerwane =
        "Nie udało się wycofać przerwanego dopisywania " + wiersze + " dokumentu " + dokument + ": ";

    const ZachowanieObszaru zachowanie;
    const int obszar = OTWORZZBIOR(sciezkaTabeli(plan->tabela, z.rok).string(), Wartosc(0), false);
    if (obszar <= 0) return przerwane + "nie można otworzyć tabeli " + plan->tabela + ".";
    struct Zamkniecie {
        int n;
        ~Zamkniecie()
        {
            DBSELECTAREA(n);
            ZAMKNIJZBIOR();
        }
    } zamkniecie{obszar};
    ObszarRoboczy& o = biezacyObszar();
    if (o.tabela().plikDbf() == nullptr) return poPrzeniesieniuNaSerwer(znacznik, *plan, z.rok);

    // Only records past the count before the append: the rows under the document whose print
    // is one of the rows', in the rows' order (a take-back cut short left the later ones), and
    // one blank record (an append cut before its values).
    std::vector<std::uint32_t> nasze;
    std::size_t nastepny = 0;
    std::optional<std::uint32_t> pusty;
    const std::vector<char>& pustyRekord = o.tabela().pustyRekord();
    const std::uint32_t ostatni = o.tabela().odswiezLiczbeRekordow();
    for (std::uint32_t r = plan->przed + 1; r <= ostatni; ++r) {
        o.idzDo(r);
        if (o.eof() || o.usuniety()) continue;
        const auto bajty = o.rekord();
        if (KluczMagazynowy::zWiersza().tenSam(plan->klucz)) {
            const std::string odcisk = ZnacznikZmiany::odcisk(o.tabela(), bajty.data());
            const auto it = std::find(plan->odciski.begin() + static_cast<long>(nastepny), plan->odciski.end(), odcisk);
            if (it != plan->odciski.end()) {
                nasze.push_back(r);
                nastepny = static_cast<std::size_t>(it - plan->odciski.begin()) + 1;
            }
        } else if (!pusty && std::memcmp(bajty.data(), pustyRekord.data(), pustyRekord.size()) == 0) {
            pusty = r;
        }
    }
    const std::size_t wszystkie = plan->odciski.size();
    if (nasze.size() == wszystkie) {
        // Every row stands: the append was whole.
        if (!znacznik.usun()) return przerwane + "nie można usunąć pliku \"" + znacznik.plik().string() + "\".";
        Diagnostyka::trace("Dopisywanie " + wiersze + " dokumentu " + dokument + " było kompletne");
        return {};
    }
    if (pusty) nasze.push_back(*pusty);
    std::size_t usuniete = 0;
    for (std::uint32_t r : nasze) {
        o.idzDo(r);
        if (!o.zablokujRekord())
            return przerwane + "pozycja jest używana przez innego użytkownika. Wycofanie zostanie ponowione przy "
                               "następnym uruchomieniu programu.";
        // The lock read the record again: a blank one filled meanwhile is someone's row.
        const bool nadal = !o.usuniety() &&
                           (r != pusty || std::memcmp(o.rekord().data(), pustyRekord.data(), pustyRekord.size()) == 0);
        if (nadal) {
            o.usun();
            ++usuniete;
        }
        o.odblokujRekordy();
        ZnacznikZmiany::punktKontrolny();
    }
    if (!znacznik.usun()) return przerwane + "nie można usunąć pliku \"" + znacznik.plik().string() + "\".";
    ZnacznikZmiany::punktKontrolny();
    if (usuniete > 0)
        POWIADOMIENIE("Wycofano przerwane dopisywanie " + wiersze + " dokumentu " + dokument + ": usunięto " +
                      std::to_string(usuniete) + " z " + std::to_string(wszystkie) + " " + wiersze + ".");
    return {};
}

// A wait window, in the program's window thread only, shown while another workstation's
// append goes on; closed when the wait ends.
std::unique_ptr<OknoOczekiwania, void (*)(OknoOczekiwania*)> oknoCzekaniaNaDopisywanie(const std::string& tekst)
{
    auto* aplikacja = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!aplikacja || QThread::currentThread() != aplikacja->thread())
        return {nullptr, [](OknoOczekiwania*) {}};
    auto* okno = new OknoOczekiwania(tekst);
    okno->show();
    return {okno, [](OknoOczekiwania* o) { o->destroy(); }};
}

// Enters the section of appends into `sekcja`, waiting while another workstation's append may
// still be at work: up to czekanieNaDopisywanie. A lock file that cannot be made is no wait.
void wejdzDoSekcjiDopisywania(std::optional<WSekcjiSieciowej>& sekcja, const std::string& coCzeka)
{
    sekcja.emplace(kSekcjaDopisywania, std::chrono::milliseconds(0));
    if (sekcja->weszla() || !sekcja->powod().empty()) return;
    const auto okno =
        oknoCzekaniaNaDopisywanie("Trwa dopisywanie wierszy dokumentów na innym stanowisku. " + coCzeka + "...");
    const auto koniec = std::chrono::steady_clock::now() + DopisanieWierszyDokumentu::czekanieNaDopisywanie;
    while (std::chrono::steady_clock::now() < koniec) {
        if (okno) QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sekcja.reset();
        sekcja.emplace(kSekcjaDopisywania, std::chrono::milliseconds(0));
        if (sekcja->weszla() || !sekcja->powod().empty()) return;
    }
}

// Why the section was not entered: its lock file's trouble, or the program that holds it.
std::string odmowaSekcjiDopisywania(const WSekcjiSieciowej& sekcja)
{
    if (!sekcja.powod().empty()) return "nie można rozpocząć operacji \"" + kSekcjaDopisywania + "\": " + sekcja.powod() + ".";
    const auto sekundy =
        std::chrono::duration_cast<std::chrono::seconds>(DopisanieWierszyDokumentu::czekanieNaDopisywanie).count();
    return "wiersze dokumentów dopisuje w tej chwili program na innym stanowisku (operacja \"" + kSekcjaDopisywania +
           "\") i nie skończył ich w ciągu " + std::to_string(sekundy) + " s. Spróbuj ponownie, gdy skończy.";
}

// Appends the rows in the open area: each record under its key with its values. A failure
// takes back what this call appended (files) before it throws on.
void dopiszWiersze(ObszarRoboczy& o, const KluczMagazynowy& k, const std::vector<WierszDokumentu>& wiersze,
                   bool cofajWPlikach)
{
    std::vector<std::uint32_t> dopisane;
    try {
        for (const WierszDokumentu& w : wiersze) {
            o.dopisz();
            dopisane.push_back(o.numerRekordu());
            ZnacznikZmiany::punktKontrolny();
            zapiszKlucz(k, [&](const char* kolumna, const Wartosc& wartosc) { o.ustawPole(kolumna, wartosc); });
            for (const auto& [kolumna, wartosc] : w)
                o.ustawPole(kolumna, wartosc);
            o.odblokujRekordy();
            ZnacznikZmiany::punktKontrolny();
        }
    } catch (const std::exception&) {
        if (cofajWPlikach) {
            for (std::uint32_t r : dopisane) {
                try {
                    o.idzDo(r);
                    if (o.maBlokadeRekordu() || o.zablokujRekord()) o.usun();
                    o.odblokujRekordy();
                } catch (const std::exception& drugi) {
                    Diagnostyka::raportujBlad(drugi); // the other rows are still taken back
                }
            }
        }
        throw;
    }
}

// Before OBROTYT or OBROTYP moves between its files and the server: an append of that table
// cut short is settled where its rows still are (in the section, as an append settles it), or
// the table stays where it is and the marker is named.
std::string przedPrzeniesieniemTabeliDopisywania(const std::string& tabela)
{
    if (!tabelaDopisywania(tabela)) return {};
    const ZnacznikZmiany znacznik(kRodzajDopisywania);
    if (!znacznik.jest()) return {};
    const auto plan = planZeZnacznika(znacznik.czytaj());
    if (plan && plan->tabela != tabela) return {};
    std::optional<WSekcjiSieciowej> sekcja;
    wejdzDoSekcjiDopisywania(sekcja, "Tabela " + tabela + " zostanie przeniesiona po jego zakończeniu");
    if (!sekcja->weszla()) return odmowaSekcjiDopisywania(*sekcja);
    if (!znacznik.jest()) return {}; // that append ended meanwhile
    const std::string powod = dokonczZeZnacznika(znacznik);
    if (powod.empty()) return {};
    if (!znacznik.jest()) { // set aside: told (outside the section), and nothing of it is left to wait
        sekcja.reset();
        NIEPOWODZENIE(powod);
        return {};
    }
    return "czeka przerwane dopisywanie wierszy dokumentu zapisane w pliku \"" + znacznik.plik().string() + "\". " + powod;
}

} // namespace

void DopisanieWierszyDokumentu::zarejestruj()
{
    ustawWarunekPrzeniesieniaTabeli(kRodzajDopisywania, przedPrzeniesieniemTabeliDopisywania);
}

WynikDopisania DopisanieWierszyDokumentu::dopisz(const std::string& tabela, const KluczMagazynowy& klucz,
                                                 const std::function<std::vector<WierszDokumentu>()>& dajWiersze,
                                                 bool tylkoDoPustego)
{
    if (!tabelaDopisywania(tabela)) throw BladWykonania("Nie można dopisywać wierszy do tabeli " + tabela + ".");
    const ZachowanieObszaru zachowanie;
    const std::string dokument = nazwaDokumentu(klucz);
    const std::string niedopisane = "Nie dopisano " + wierszeTabeli(tabela) + " dokumentu " + dokument + ": ";
    // Declared before the section: told once it is left, on every way out.
    struct PoSekcji : KomunikatyOdlozone {
        ~PoSekcji()
        {
            if (std::uncaught_exceptions() == 0) powiedz();
        }
    } odlozone;
    std::optional<WSekcjiSieciowej> sekcja;
    wejdzDoSekcjiDopisywania(sekcja, "Dokument " + dokument + " zostanie uzupełniony po jego zakończeniu");
    if (!sekcja->weszla()) return {false, niedopisane + odmowaSekcjiDopisywania(*sekcja)};
    const ZnacznikZmiany znacznik(kRodzajDopisywania);
    // An append cut short before is finished or taken back first: one marker at a time.
    if (znacznik.jest()) {
        const std::string powod = dokonczZeZnacznika(znacznik);
        if (!powod.empty() && znacznik.jest())
            return {false, niedopisane + "nie zakończono przerwanego dopisywania wierszy. " + powod};
        if (!powod.empty()) odlozone.niepowodzenie(powod); // set aside: told after the append, which goes on
    }
    const std::vector<WierszDokumentu> wiersze = dajWiersze();
    if (wiersze.empty()) return {};
    if (tylkoDoPustego && XQL("FROM " + tabela + " WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}",
                              klucz.rok, klucz.symbol, klucz.miesiac, klucz.numer)) {
        XQLCLOSE();
        return {false, "Dokument " + dokument + " ma już pozycje. Nowe pozycje nie zostały dopisane."};
    }

    const int obszar = OTWORZZBIOR(sciezkaTabeli(tabela, static_cast<int>(klucz.rok)).string(), Wartosc(0), false);
    if (obszar <= 0) return {false, niedopisane + "nie można otworzyć tabeli " + tabela + "."};
    struct Zamkniecie {
        int n;
        ~Zamkniecie()
        {
            DBSELECTAREA(n);
            ZAMKNIJZBIOR();
        }
    } zamkniecie{obszar};
    ObszarRoboczy& o = biezacyObszar();
    const bool wPlikach = o.tabela().plikDbf() != nullptr;
    try {
        if (wPlikach) {
            PlanDopisania plan{tabela, klucz, o.tabela().odswiezLiczbeRekordow(), {}};
            for (const WierszDokumentu& w : wiersze)
                plan.odciski.push_back(odciskNowegoWiersza(o, klucz, w));
            if (!znacznik.zapisz(static_cast<int>(klucz.rok), polaZnacznika(plan)))
                return {false, niedopisane + "nie można zapisać pliku \"" + znacznik.plik().string() + "\"."};
            ZnacznikZmiany::punktKontrolny();
            try {
                dopiszWiersze(o, klucz, wiersze, true);
            } catch (...) {
                znacznik.usun(); // the rows appended were taken back
                throw;
            }
            // The rows are whole: a marker that cannot go is found whole by the next start.
            if (!znacznik.usun()) Diagnostyka::trace("Nie usunięto pliku " + znacznik.plik().string());
        } else {
            TransakcjaSql transakcja;
            dopiszWiersze(o, klucz, wiersze, false);
            transakcja.zatwierdz();
        }
        ZnacznikZmiany::punktKontrolny();
    } catch (const std::exception& blad) {
        return {false, niedopisane + blad.what()};
    }
    return {};
}

bool DopisanieWierszyDokumentu::dokonczPrzerwane()
{
    return dokonczZmianeWSekcji(ZnacznikZmiany(kRodzajDopisywania), kSekcjaDopisywania, dokonczZeZnacznika);
}

std::filesystem::path DopisanieWierszyDokumentu::plikZnacznika()
{
    return ZnacznikZmiany(kRodzajDopisywania).plik();
}

} // namespace jx::podstawy
