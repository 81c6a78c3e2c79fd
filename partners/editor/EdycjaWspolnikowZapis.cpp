// Saving the partner editor's row, the checks before saving and the handlers of the
// identity fields.

#include "EdycjaWspolnikow.h"
#include "EdycjaWspolnikowWspolne.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "DpiScale.h"
#include "EdycjaFirmy.h"
#include "Firma.h"
#include "GlowneOkno.h"
#include "GrupaZakladek.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "KsiegowanieSkladek.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "OknoOkresowZwolnieniaWspolnika.h"
#include "PlanWspolnikow.h"
#include "PolaIdentyfikatorow.h"
#include "PolaUbezpieczen.h"
#include "PolaczenieSql.h"
#include "PoleDaty.h"
#include "PoleRozliczeniePodatkuDochodowego.h"
#include "PoleTekstowe.h"
#include "PoleUdzialuWspolnika.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika.h"
#include "PrzegladarkaZUSWspolnika.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "SkrotyKlawiszowe.h"
#include "Tekst.h"
#include "Uklad.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"
#include "ZusWspolnika.h"
#include "years/MikroRachunek.h"
#include "years/NIP.h"
#include "years/PESEL.h"
#include "years/Wspolnik.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <utility>

namespace jx {

namespace {

constexpr const char* TEKST_BLOKADY_FIRMY =
    "Nie można zapisać zmian w danych firmy: wiersz firmy jest w tej chwili edytowany na innym stanowisku. "
    "Dane właściciela zostały zapisane, a dane firmy pozostały bez zmian.";

constexpr const char* TEKST_URZEDU_FIRMY_OBOK =
    "Urząd skarbowy w danych firmy nie został zmieniony: w tym czasie zmieniono go na innym stanowisku. "
    "Dane właściciela zostały zapisane.";

// The company row of the accounting year, sought by ROK in a query of its own, so a table
// that holds the rows of several years is read and written only in the year's row. The
// query is closed, and the caller's work area selected again, when the object goes.
class WierszFirmyRoku {
public:
    explicit WierszFirmyRoku(int rok)
    {
        try {
            jest_ = XQL("FROM FIRMA WHERE ROK={1}", rok);
        } catch (const std::exception& blad) {
            Diagnostyka::raportujBlad(blad);
        }
    }
    ~WierszFirmyRoku()
    {
        if (jest_) XQLCLOSE();
    }
    WierszFirmyRoku(const WierszFirmyRoku&) = delete;
    WierszFirmyRoku& operator=(const WierszFirmyRoku&) = delete;

    bool jest() const { return jest_; }
    std::string tekst(const char* kolumna) const
    {
        using namespace edycja_wspolnikow;
        if (!jest_) return {};
        const ObszarRoboczy& o = biezacyObszar();
        return o.maPole(kolumna) ? pustyTekst(o.pole(kolumna)) : std::string();
    }
    // Writes the row under its record lock (zapis sets the columns); false, nothing
    // written, when another workstation holds the row.
    bool zapisz(const std::function<void(ObszarRoboczy&)>& zapis)
    {
        if (!jest_ || !RECLOCK()) return false;
        zapis(biezacyObszar());
        RECUNLOCK();
        return true;
    }

private:
    bool jest_ = false;
};

std::string urzadFirmy(int rok)
{
    const WierszFirmyRoku firma(rok);
    return firma.tekst("URZADSKARB");
}

// ---- the company row written with the owner's row ----
//
// The start date and the suspended months go to the year's company row after the owner's
// row, whole or not at all: both rows in one transaction when both are on the server, else
// under a marker (ZnacznikZmiany "ZapisWspolnika") written before the owner's row. The marker
// holds the owner's row's print as this save writes it and the company columns before and
// after; the next start completes the company row only when the owner's row holds exactly
// what this save wrote and the company row still holds what it held before.

const char* const kRodzajZapisuWspolnika = "ZapisWspolnika";
const std::string kSekcjaZapisuWspolnika = "Zapis danych właściciela";
// Another workstation's save takes a moment: it is waited for this long.
constexpr std::chrono::milliseconds kCzekanieNaZapisWspolnika(3000);

// What the save writes into the year's company row (each column only when the form has its
// field), and what the row held.
struct ZapisDanychFirmy {
    bool jestWiersz = false;
    std::uint32_t rekord = 0;
    std::optional<std::string> data, staraData; // DTOS
    std::optional<std::string> zawieszenie, stareZawieszenie;
};

std::string tekstDaty(const Wartosc& w)
{
    return w.jestData() ? DTOS(w.data()) : std::string();
}

ZapisDanychFirmy planDanychFirmy(int rok, std::optional<std::string> data, std::optional<std::string> zawieszenie)
{
    ZapisDanychFirmy z;
    WierszFirmyRoku firma(rok);
    if (!firma.jest()) return z;
    z.jestWiersz = true;
    z.rekord = static_cast<std::uint32_t>(XQLRECNO());
    const ObszarRoboczy& o = biezacyObszar();
    if (data && o.maPole("DATA_R_DZ")) {
        z.data = data;
        z.staraData = tekstDaty(o.pole("DATA_R_DZ"));
    }
    if (zawieszenie && o.maPole("ZAWIESZONA")) {
        z.zawieszenie = zawieszenie;
        z.stareZawieszenie = o.pole("ZAWIESZONA").jakoTekst();
    }
    return z;
}

void zapiszKolumnyFirmy(ObszarRoboczy& o, const ZapisDanychFirmy& z)
{
    if (z.data) o.ustawPole("DATA_R_DZ", Wartosc(Data::stod(*z.data)));
    if (z.zawieszenie) o.ustawPole("ZAWIESZONA", Wartosc(*z.zawieszenie));
}

// A company column the owner editor changed, which another workstation changed too since the
// editor loaded it: the other's value stays, and the user is told both.
struct InnaZmianaFirmy {
    const char* pole;  // as the user knows it
    std::string inna;  // stored elsewhere
    std::string tutaj; // typed here
};

std::string tekstKolumnyFirmy(const Wartosc& w, bool data)
{
    if (!data) return RTRIM(w.jakoTekst());
    return w.jestData() && !w.data().pusta() ? DTOC(w.data()) : std::string();
}

// The row (locked, as it stands) still holds what the plan found in it: each column the plan
// writes is written only then; one another workstation changed meanwhile is left and named.
void zapiszKolumnyFirmyJesliNiezmienione(ObszarRoboczy& o, ZapisDanychFirmy z, std::vector<InnaZmianaFirmy>& inne)
{
    if (z.data && ALLTRIM(tekstDaty(o.pole("DATA_R_DZ"))) != ALLTRIM(*z.staraData)) {
        if (ALLTRIM(tekstDaty(o.pole("DATA_R_DZ"))) != ALLTRIM(*z.data))
            inne.push_back({"Data rozpoczęcia działalności", tekstKolumnyFirmy(o.pole("DATA_R_DZ"), true),
                            tekstKolumnyFirmy(Wartosc(Data::stod(*z.data)), true)});
        z.data.reset();
    }
    if (z.zawieszenie && ALLTRIM(o.pole("ZAWIESZONA").jakoTekst()) != ALLTRIM(*z.stareZawieszenie)) {
        if (ALLTRIM(o.pole("ZAWIESZONA").jakoTekst()) != ALLTRIM(*z.zawieszenie))
            inne.push_back({"Miesiące zawieszenia działalności", tekstKolumnyFirmy(o.pole("ZAWIESZONA"), false),
                            RTRIM(*z.zawieszenie)});
        z.zawieszenie.reset();
    }
    zapiszKolumnyFirmy(o, z);
}

ZnacznikZmiany::Pola polaZnacznikaZapisu(const ZapisDanychFirmy& z, std::uint32_t wspolnik, const std::string& odcisk,
                                         const std::string& osoba)
{
    ZnacznikZmiany::Pola p{{"wspolnik", std::to_string(wspolnik)},
                           {"odcisk", odcisk},
                           {"osoba", osoba},
                           {"wiersz_firmy", std::to_string(z.rekord)}};
    if (z.data) {
        p.emplace_back("stara_data", *z.staraData);
        p.emplace_back("nowa_data", *z.data);
    }
    if (z.zawieszenie) {
        p.emplace_back("stare_zawieszenie", *z.stareZawieszenie);
        p.emplace_back("nowe_zawieszenie", *z.zawieszenie);
    }
    return p;
}

std::optional<std::uint32_t> numerRekordu(const std::optional<std::string>& t)
{
    const auto n = t ? liczbaCalkowita(*t) : std::nullopt;
    if (!n || *n < 1 || *n > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
}

// The table of the marker's year opened in an area of its own, standing on the record;
// closed, and the caller's area selected again, when the object goes.
class RekordRoku {
public:
    RekordRoku(const char* tabela, int rok, std::uint32_t rekord)
    {
        obszar_ = OTWORZZBIOR(sciezkaTabeli(tabela, rok).string(), Wartosc(0), false);
        if (obszar_ <= 0) return;
        biezacyObszar().idzDo(rekord);
        jest_ = !biezacyObszar().eof() && !biezacyObszar().usuniety();
    }
    ~RekordRoku()
    {
        if (obszar_ <= 0) return;
        DBSELECTAREA(obszar_);
        ZAMKNIJZBIOR();
        DBSELECTAREA(wybrany_);
    }
    RekordRoku(const RekordRoku&) = delete;
    RekordRoku& operator=(const RekordRoku&) = delete;
    bool otwarty() const { return obszar_ > 0; }
    bool jest() const { return jest_; }
    ObszarRoboczy& obszar()
    {
        DBSELECTAREA(obszar_);
        return biezacyObszar();
    }

private:
    int wybrany_ = SELECT();
    int obszar_ = 0;
    bool jest_ = false;
};

// Finishes the save the marker names (the caller is in the section). Empty when the marker is
// gone; else what the user is to be told: why it stays, or, for a marker that proves nothing,
// where it was set aside (it is then gone too).
std::string dokonczZapisZeZnacznika(const ZnacznikZmiany& znacznik)
{
    const ZnacznikZmiany::Odczyt z = znacznik.czytaj();
    if (!z.powod.empty()) return znacznik.odloz(z.powod);
    const auto wspolnik = numerRekordu(z.pole("wspolnik")), firma = numerRekordu(z.pole("wiersz_firmy"));
    const auto odcisk = z.pole("odcisk"), osoba = z.pole("osoba");
    ZapisDanychFirmy plan;
    plan.staraData = z.pole("stara_data");
    plan.data = z.pole("nowa_data");
    plan.stareZawieszenie = z.pole("stare_zawieszenie");
    plan.zawieszenie = z.pole("nowe_zawieszenie");
    if (!wspolnik || !firma || !odcisk || !osoba || plan.data.has_value() != plan.staraData.has_value() ||
        plan.zawieszenie.has_value() != plan.stareZawieszenie.has_value() || (!plan.data && !plan.zawieszenie))
        return znacznik.odloz("jest uszkodzony");
    const std::string przerwany = "Nie udało się dokończyć przerwanego zapisu danych właściciela " + *osoba + ": ";
    const auto usun = [&]() -> std::string {
        if (znacznik.usun()) return {};
        return przerwany + "nie można usunąć pliku \"" + znacznik.plik().string() + "\".";
    };

    // The owner's row holds what the save wrote, or the save did not reach the company row.
    {
        RekordRoku w("WSPOLNIK", z.rok, *wspolnik);
        if (!w.otwarty()) return przerwany + "nie można otworzyć tabeli WSPOLNIK.";
        if (!w.jest() || ZnacznikZmiany::odciskWiersza(w.obszar()) != *odcisk) {
            Diagnostyka::trace("Zapis danych właściciela " + *osoba + " nie doszedł do wiersza właściciela");
            return usun();
        }
    }
    RekordRoku f("FIRMA", z.rok, *firma);
    if (!f.otwarty()) return przerwany + "nie można otworzyć tabeli FIRMA.";
    ObszarRoboczy& o = f.obszar();
    const bool tenRok = f.jest() && (!o.maPole("ROK") || o.pole("ROK").liczbaLubZero() == z.rok);
    const auto kolumna = [&](const char* nazwa, const std::optional<std::string>& stara,
                             const std::optional<std::string>& nowa, bool data) {
        // 0 the column is not written, 1 as before, 2 as saved, 3 neither
        if (!nowa) return 0;
        if (!o.maPole(nazwa)) return 3;
        const std::string t = data ? tekstDaty(o.pole(nazwa)) : o.pole(nazwa).jakoTekst();
        return t == *nowa ? 2 : t == *stara ? 1 : 3;
    };
    const int d = tenRok ? kolumna("DATA_R_DZ", plan.staraData, plan.data, true) : 3;
    const int zaw = tenRok ? kolumna("ZAWIESZONA", plan.stareZawieszenie, plan.zawieszenie, false) : 3;
    if (d == 3 || zaw == 3) {
        // Changed since by someone else: not this start's to overwrite.
        if (const std::string blad = usun(); !blad.empty()) return blad;
        NIEPOWODZENIE("Nie dokończono przerwanego zapisu danych właściciela " + *osoba +
                      ": dane firmy zmieniono po jego przerwaniu, więc pozostawiono je bez zmian. Sprawdź datę "
                      "rozpoczęcia działalności i miesiące zawieszenia działalności.");
        return {};
    }
    if (d != 1 && zaw != 1) return usun(); // the company row was written too
    if (!o.zablokujRekord())
        return przerwany + "wiersz firmy jest używany przez innego użytkownika. Zapis zostanie dokończony przy "
                           "następnym uruchomieniu programu.";
    zapiszKolumnyFirmy(o, plan);
    o.odblokujRekordy();
    ZnacznikZmiany::punktKontrolny();
    if (const std::string blad = usun(); !blad.empty()) return blad;
    ZnacznikZmiany::punktKontrolny();
    POWIADOMIENIE("Dokończono przerwany zapis danych właściciela " + *osoba +
                  ": w danych firmy zapisano datę rozpoczęcia działalności i miesiące zawieszenia działalności.");
    return {};
}

bool zaznaczone(const PoleEdycyjne* p)
{
    return p != nullptr && p->pobierzDana().jakoLogiczna();
}

// The contribution-holiday months: "T" for a chosen month and a blank for the others while
// "Wakacje składkowe" is ticked and its months button is on the form, else 12 blanks.
std::string wakacjeZFormularza(const TablicaPol& pole)
{
    using namespace edycja_wspolnikow;
    if (pole[333] == nullptr || pole[334] == nullptr || !zaznaczone(pole[333])) return std::string(12, ' ');
    return PADR(tekstMiesiecy(pole[334], "T", " "), 12);
}

} // namespace

bool EdycjaWspolnikow::zapiszPrzedAkcja()
{
    // The base's save: the checks, then the row locked (a new one appended) and written.
    // False when a check failed or another workstation holds the row: the user has been
    // told and the edits stay in the form.
    return zapiszRekord();
}

void EdycjaWspolnikow::ZapiszZmiany()
{
    using namespace edycja_wspolnikow;
    if (!WorkSpace) return;
    ZbiorRekordow& wiersz = *WorkSpace;
    // The caller's work area is selected again on every way out, an error's too.
    struct Wybor {
        int obszar = SELECT();
        ~Wybor() { DBSELECTAREA(obszar); }
    } wybor;
    wiersz.wybierz();

    // The tax office counts as changed only when the user changed it here: the field against the
    // office as loaded (a new row's against its blank), never against what another workstation
    // has stored in the row since.
    const std::string urzad = Pole[URZADSKARB] != nullptr ? pustyTekst(Pole[URZADSKARB]->pobierzDana()) : "";
    const Wartosc* wczytanyUrzad = wartoscWczytana("URZADSKARB");
    const std::string urzadWczytany = wczytanyUrzad != nullptr      ? pustyTekst(*wczytanyUrzad)
                                      : wiersz.maPole("URZADSKARB") ? pustyTekst(wiersz.pole("URZADSKARB"))
                                                                    : std::string();
    const bool urzadZmienionyTutaj = Pole[URZADSKARB] != nullptr && ALLTRIM(urzad) != ALLTRIM(urzadWczytany);

    // The record editor's save holds the row's lock already; a caller without it gets the
    // lock here, and a row another workstation holds is not written at all.
    if (!wiersz.zablokujRekord()) throw BladWykonania(TEKST_BLOKADY);

    for (const OpisSlotu& opis : slotyWspolnika()) {
        if (opis.tabela != Tabela::Wspolnik) continue;
        // A slot locked by PIT-5P shows zeros, not the row: its columns keep what they hold.
        const bool jest = Pole[static_cast<std::size_t>(opis.slot)] != nullptr && !slotZablokowany(opis.slot, fakty_);
        for (std::size_t k = 0; k < opis.kolumny.size(); ++k) {
            const std::string& kolumna = opis.kolumny[k].nazwa;
            if (!wiersz.maPole(kolumna)) continue;
            if (jest && zapisywanyWprost(opis.kodowanie))
                wiersz.ustawPole(kolumna, wartoscSlotuDoZapisu(opis, k));
            else if (opis.falszGdyBrak && !slotIstnieje(opis.slot, fakty_))
                wiersz.ustawPole(kolumna, Wartosc(false));
        }
    }
    // "Składki zdrowotne": one drop-down for two columns.
    if (const auto* zdrowotne = Pole.jako<KsiegowanieZdrowotneDoPKPiR>(312)) {
        if (wiersz.maPole("PKPIR_Z")) wiersz.ustawPole("PKPIR_Z", Wartosc(zdrowotne->PKPiR_Z()));
        if (wiersz.maPole("ZDRO_PIT")) wiersz.ustawPole("ZDRO_PIT", Wartosc(zdrowotne->ZDRO_PIT()));
    }
    if (oPoleUdzialu != nullptr) oPoleUdzialu->zapiszZmiany(wiersz);

    // The monthly ZUS table goes through a calculator that knows the return form and the
    // form's feeders. The table shown (as loading recomputed it, with what was edited here)
    // replaces the stored one; the stored year and person stay.
    if (wiersz.maPole("ZUS_WSP")) {
        ZusWspolnika zus;
        zus.fromXML(pustyTekst(wiersz.pole("ZUS_WSP")));
        if (zus.nRok == 0) zus.nRok = fakty_.rok;
        QPointer<EdycjaWspolnikow> ja(this);
        zus.ustaw("pit5L", Wartosc(blokZ([ja](Argumenty) {
                      const PoleEdycyjne* forma = ja ? ja->Pole[88] : nullptr;
                      return forma != nullptr ? Wartosc(forma->pobierzDana().liczbaLubZero()) : Wartosc(0);
                  })));
        ustawFeederyDla(zus);
        zus.fromArray(Wartosc(tabelaZUSPokazana()));
        wiersz.ustawPole("ZUS_WSP", Wartosc(zus.toXML()));
        // Stored: an editor left open (a save before printing) has no change to ask about; the
        // table is compared with the row again, no longer with the one loading recomputed.
        zmienionoTabeleZUS_ = false;
        pokazanePoZaladowaniu_.erase({0, "ZUS_WSP"});
    }
    if (wiersz.maPole("OKR_ZWOL"))
        wiersz.ustawPole("OKR_ZWOL", Wartosc(podstawy::Wspolnik::okresyZwolnieniaDoXML(okresyZwolnienia())));
    if (Pole[333] != nullptr && wiersz.maPole("WAKACJEZUS"))
        wiersz.ustawPole("WAKACJEZUS", Wartosc(wakacjeZFormularza(Pole)));
    if (Pole[335] != nullptr && wiersz.maPole("WAKACJE_CH"))
        wiersz.ustawPole("WAKACJE_CH", Wartosc(zaznaczone(Pole[333]) ? PADR(wakacjeZUSzwolnienieZchorobowego(), 12)
                                                                     : std::string(12, ' ')));
    // The row reaches the table and its lock is released before the company row is locked:
    // one lock at a time, and no question asked while a row is held. The business start date
    // and the suspended months live in the year's company row, written with the owner's.
    // The office the row now holds is the user's: a same-column conflict answered for the
    // other's value leaves nothing to carry to the company.
    const bool urzadZapisany = urzadZmienionyTutaj && wiersz.maPole("URZADSKARB") &&
                               ALLTRIM(pustyTekst(wiersz.pole("URZADSKARB"))) == ALLTRIM(urzad);
    zapiszZDanymiFirmy(wiersz);
    wiersz.wybierz();

    const auto firmaObiekt = firma();
    if (urzadZapisany && firmaObiekt && firmaObiekt->formaPrawna() == "F") {
        // Asked with no row held; the company's office as it was when asked is the one replaced,
        // compared again under the company row's lock.
        const std::string urzadFirmyPrzed = urzadFirmy(fakty_.rok);
        if (ALLTRIM(urzad) != ALLTRIM(urzadFirmyPrzed) &&
            PYTANIE("Zmieniono urząd skarbowy. Czy chcesz zmienić urząd skarbowy również w danych firmy?")) {
            WierszFirmyRoku firma(fakty_.rok);
            bool zmienionyObok = false;
            const bool zapisano = firma.zapisz([&](ObszarRoboczy& o) {
                if (!o.maPole("URZADSKARB")) return;
                const std::string teraz = ALLTRIM(pustyTekst(o.pole("URZADSKARB")));
                if (teraz == ALLTRIM(urzad)) return;
                if (teraz != ALLTRIM(urzadFirmyPrzed)) {
                    zmienionyObok = true;
                    return;
                }
                o.ustawPole("URZADSKARB", Wartosc(urzad));
            });
            if (!zapisano && firma.jest()) NIEPOWODZENIE(TEKST_BLOKADY_FIRMY);
            if (zmienionyObok) NIEPOWODZENIE(TEKST_URZEDU_FIRMY_OBOK);
        }
    }
    wiersz.wybierz();

    // The company data are read again (the partners' count, the owner's data), and the
    // shares of all the year's partners summed, from what was just saved.
    WybierzTaFirme();
    PlanWspolnikow::SprawdzSumeUdzialow();
}

// Writes the owner's row (its columns set, its lock held) and, when the form changed the
// start date or the suspended months, the year's company row right after it: one lock at a
// time, both rows or neither (see ZapisDanychFirmy). A company row another workstation holds,
// or a year without one, is told and left as it was, and the owner's row stays saved.
void EdycjaWspolnikow::zapiszZDanymiFirmy(ZbiorRekordow& wiersz)
{
    if ((Pole[158] == nullptr && Pole[331] == nullptr) || !daneFirmyZmienione()) {
        wiersz.odblokujRekord();
        ZnacznikZmiany::punktKontrolny();
        return;
    }
    const Data data = dataRozpoczeciaDzialalnosci();
    const std::string zawieszenie = zawieszenieZFormularza();
    // Only what the user changed here goes to the company row, each from the value as loaded:
    // another workstation's change of the other column stays, and of the same one is not
    // overwritten unasked.
    const bool zmienionaData = Pole[158] != nullptr && data != dDataRozpoczeciaDzialalnosci;
    const bool zmienioneZawieszenie = Pole[331] != nullptr && ALLTRIM(zawieszenie) != ALLTRIM(cDzialalnoscZawieszona);
    ZapisDanychFirmy plan =
        planDanychFirmy(fakty_.rok, zmienionaData ? std::optional<std::string>(DTOS(data)) : std::nullopt,
                        zmienioneZawieszenie ? std::optional<std::string>(zawieszenie) : std::nullopt);
    std::vector<InnaZmianaFirmy> inne;
    {
        // As read before the lock: a column changed elsewhere since the load is not planned.
        ZapisDanychFirmy wczytane = plan;
        if (wczytane.data)
            wczytane.staraData =
                dDataRozpoczeciaDzialalnosci.pusta() ? std::string() : DTOS(dDataRozpoczeciaDzialalnosci);
        if (wczytane.zawieszenie) wczytane.stareZawieszenie = cDzialalnoscZawieszona;
        if (plan.data && ALLTRIM(*plan.staraData) != ALLTRIM(*wczytane.staraData)) {
            if (ALLTRIM(*plan.staraData) != ALLTRIM(*plan.data))
                inne.push_back({"Data rozpoczęcia działalności",
                                plan.staraData->empty() ? std::string() : DTOC(Data::stod(*plan.staraData)),
                                DTOC(data)});
            plan.data.reset();
            plan.staraData.reset();
        }
        if (plan.zawieszenie && ALLTRIM(*plan.stareZawieszenie) != ALLTRIM(*wczytane.stareZawieszenie)) {
            if (ALLTRIM(*plan.stareZawieszenie) != ALLTRIM(*plan.zawieszenie))
                inne.push_back(
                    {"Miesiące zawieszenia działalności", RTRIM(*plan.stareZawieszenie), RTRIM(zawieszenie)});
            plan.zawieszenie.reset();
            plan.stareZawieszenie.reset();
        }
    }
    const bool zapisFirmy = plan.data || plan.zawieszenie;
    wiersz.wybierz();
    ObszarRoboczy& wlasciciel = biezacyObszar();
    const bool wlascicielNaSerwerze = wlasciciel.tabela().plikDbf() == nullptr;
    const bool firmaNaSerwerze = XDLISSQLTABLE("FIRMA");

    const ZnacznikZmiany znacznik(kRodzajZapisuWspolnika);
    const bool zZnacznikiem = zapisFirmy && !(wlascicielNaSerwerze && firmaNaSerwerze);
    std::optional<WSekcjiSieciowej> sekcja;
    // A marker set aside is told once the section is let go: a message standing in it would keep
    // every other workstation's save out.
    std::string odlozony;
    const auto opuscSekcje = [&] {
        sekcja.reset();
        if (!odlozony.empty()) NIEPOWODZENIE(std::exchange(odlozony, {}));
    };
    const auto odmowa = [&](const std::string& powod) {
        wiersz.wybierz();
        biezacyObszar().porzucZmiany();
        opuscSekcje();
        throw BladWykonania("Dane właściciela nie zostały zapisane: " + powod);
    };
    if (zZnacznikiem) {
        sekcja.emplace(kSekcjaZapisuWspolnika, kCzekanieNaZapisWspolnika);
        if (!sekcja->weszla()) odmowa("dane właściciela zapisuje w tej chwili inny użytkownik. Spróbuj ponownie.");
        // A save cut short before is finished first: one marker at a time.
        if (znacznik.jest()) {
            const std::string powod = dokonczZapisZeZnacznika(znacznik);
            if (!powod.empty() && znacznik.jest())
                odmowa("nie dokończono przerwanego zapisu danych właściciela. " + powod);
            odlozony = powod; // set aside (or ""): the save goes on without it
        }
        wiersz.wybierz();
        const std::string osoba = ALLTRIM(edycja_wspolnikow::pustyTekst(Pole[NAZWISKO]->pobierzDana())) + " " +
                                  ALLTRIM(edycja_wspolnikow::pustyTekst(Pole[IMIE]->pobierzDana()));
        if (!znacznik.zapisz(fakty_.rok, polaZnacznikaZapisu(plan, wlasciciel.numerRekordu(),
                                                             ZnacznikZmiany::odciskWiersza(wlasciciel), osoba)))
            odmowa("nie można zapisać pliku \"" + znacznik.plik().string() + "\".");
        ZnacznikZmiany::punktKontrolny();
    }
    // What lives on the server goes in one transaction; a row in files that follows a row of
    // the server is written only once that row is committed.
    const bool polaczone = zapisFirmy && PolaczenieSql::biezace().polaczone();
    std::optional<TransakcjaSql> transakcja;
    const auto zatwierdz = [&] {
        if (!transakcja) return;
        transakcja->zatwierdz();
        transakcja.reset();
        ZnacznikZmiany::punktKontrolny();
    };
    if (polaczone && wlascicielNaSerwerze) transakcja.emplace();
    wiersz.wybierz();
    wiersz.odblokujRekord();
    ZnacznikZmiany::punktKontrolny();
    bool zapisana = !zapisFirmy;
    if (zapisFirmy) {
        if (!firmaNaSerwerze) zatwierdz();
        if (polaczone && firmaNaSerwerze && !transakcja) transakcja.emplace();
        WierszFirmyRoku firma(fakty_.rok);
        zapisana = firma.zapisz([&](ObszarRoboczy& o) { zapiszKolumnyFirmyJesliNiezmienione(o, plan, inne); });
        ZnacznikZmiany::punktKontrolny();
    }
    zatwierdz();
    // The save is over (also with the company row refused, which the user is told of now).
    if (zZnacznikiem) {
        if (!znacznik.usun()) Diagnostyka::trace("Nie usunięto pliku " + znacznik.plik().string());
        ZnacznikZmiany::punktKontrolny();
    }
    opuscSekcje();
    wiersz.wybierz();
    if (!plan.jestWiersz) {
        NIEPOWODZENIE("Nie można odnaleźć danych firmy za rok " + std::to_string(fakty_.rok) +
                      ". Data rozpoczęcia działalności i miesiące zawieszenia nie zostały zapisane.");
        return;
    }
    if (!zapisana) {
        NIEPOWODZENIE(TEKST_BLOKADY_FIRMY);
        return;
    }
    EdycjaFirmy::lOdswiezDateRozpoczeciaDzialalnosci = true;
    // The editor may stay open (a save before printing): what is stored now is what the
    // next save and the change test compare with.
    if (zmienionaData) dDataRozpoczeciaDzialalnosci = data;
    if (zmienioneZawieszenie) cDzialalnoscZawieszona = zawieszenie;
    for (const InnaZmianaFirmy& z : inne) {
        const auto pokaz = [](const std::string& t) { return t.empty() ? std::string("(puste)") : "„" + t + "”"; };
        // What the user has now seen is what a next save of this window compares with.
        if (std::string_view(z.pole) == "Data rozpoczęcia działalności")
            dDataRozpoczeciaDzialalnosci = z.inna.empty() ? Data() : CTOD(z.inna);
        else
            cDzialalnoscZawieszona = z.inna;
        NIEPOWODZENIE("Pole „" + std::string(z.pole) + "” zostało w tym czasie zmienione na innym stanowisku na " +
                      pokaz(z.inna) + ". W tym oknie wpisano " + pokaz(z.tutaj) +
                      ". Dane właściciela zostały zapisane, a w danych firmy pozostawiono wartość zapisaną na "
                      "innym stanowisku.");
    }
}

bool EdycjaWspolnikow::dokonczPrzerwanyZapis()
{
    return dokonczZmianeWSekcji(ZnacznikZmiany(kRodzajZapisuWspolnika), kSekcjaZapisuWspolnika,
                                dokonczZapisZeZnacznika);
}

namespace {

std::string tekstKolumny(const ZbiorRekordow& wiersz, const char* kolumna)
{
    using namespace edycja_wspolnikow;
    return wiersz.maPole(kolumna) ? pustyTekst(wiersz.pole(kolumna)) : std::string();
}

bool logicznaKolumna(const ZbiorRekordow& wiersz, const char* kolumna)
{
    return wiersz.maPole(kolumna) && wiersz.pole(kolumna).jakoLogiczna();
}

// The sickness choice a stored WAKACJE_CH stands for: the mark of its holiday month.
std::string wyborChorobowego(const std::string& zapisany)
{
    const std::string znak = LEFT(ALLTRIM(zapisany), 1);
    return znak.empty() ? std::string(" ") : znak;
}

} // namespace

void EdycjaWspolnikow::wczytajSkladkiIWakacje(const ZbiorRekordow& wiersz)
{
    if (auto* zdrowotne = Pole.jako<KsiegowanieZdrowotneDoPKPiR>(312))
        zdrowotne->ustawDana(Wartosc(
            Tablica{Wartosc(logicznaKolumna(wiersz, "PKPIR_Z")), Wartosc(logicznaKolumna(wiersz, "ZDRO_PIT"))}));
    const std::string wakacje = tekstKolumny(wiersz, "WAKACJEZUS");
    if (PoleEdycyjne* zaznaczenie = Pole[333]) zaznaczenie->ustawDana(Wartosc(!ALLTRIM(wakacje).empty()));
    if (auto* miesiace = Pole.jako<PrzyciskMiesiecy>(334)) {
        miesiace->ustawDana(Wartosc(false));
        miesiace->ustawDana(Wartosc(wakacje));
    }
    if (PoleEdycyjne* chorobowe = Pole[335])
        chorobowe->ustawDana(Wartosc(wyborChorobowego(tekstKolumny(wiersz, "WAKACJE_CH"))));
}

bool EdycjaWspolnikow::skladkiIWakacjeZmienione(const ZbiorRekordow& wiersz) const
{
    using namespace edycja_wspolnikow;
    if (const auto* zdrowotne = Pole.jako<KsiegowanieZdrowotneDoPKPiR>(312)) {
        // The item the stored pair shows: booked wins over added to costs, as loading has it.
        const int pozycja = logicznaKolumna(wiersz, "PKPIR_Z") ? 1 : logicznaKolumna(wiersz, "ZDRO_PIT") ? 3 : 2;
        if (zdrowotne->currentPos() != pozycja) return true;
    }
    if (Pole[333] != nullptr && wakacjeZFormularza(Pole) != PADR(tekstKolumny(wiersz, "WAKACJEZUS"), 12)) return true;
    if (const PoleEdycyjne* chorobowe = Pole[335];
        chorobowe != nullptr && zaznaczone(Pole[333]) &&
        PADR(pustyTekst(chorobowe->pobierzDana()), 1) != wyborChorobowego(tekstKolumny(wiersz, "WAKACJE_CH")))
        return true;
    return false;
}

TablicaPtr EdycjaWspolnikow::tabelaZUSPokazana() const
{
    if (oPrzegladarkaZUS != nullptr && oPrzegladarkaZUS->getArray()) return oPrzegladarkaZUS->getArray();
    return aTabelaZUS;
}

void EdycjaWspolnikow::ustawFokus(int numerPola)
{
    PoleEdycyjne* p = Pole[static_cast<std::size_t>(numerPola)];
    if (p == nullptr) return;
    if (const OpisSlotu* opis = opisSlotu(numerPola); opis != nullptr && oGrupaZakladek != nullptr)
        oGrupaZakladek->UstawAktywna(opis->zakladka);
    p->setFocus(Qt::OtherFocusReason);
}

bool EdycjaWspolnikow::PolaWypelnione()
{
    using namespace edycja_wspolnikow;
    if (oPoleUdzialu != nullptr && !oPoleUdzialu->waliduj()) return false;
    for (int miesiac = 1; miesiac <= 12; ++miesiac) {
        const PoleEdycyjne* udzial = Pole[static_cast<std::size_t>(88 + miesiac)];
        if (udzial != nullptr && udzial->pobierzDana().jakoLiczba() > 100) {
            NieprawidlowePole("Wielkość udziału w najmie w miesiącu " + miesiacMalymi(miesiac) +
                                  " nie może przekraczać 100%",
                              88 + miesiac);
            return false;
        }
    }
    if (Pole[NAZWISKO]->brakWartosci()) {
        NieprawidlowePole("Pole nazwiska nie zostało wypełnione", NAZWISKO);
        return false;
    }
    if (Pole[IMIE]->brakWartosci()) {
        NieprawidlowePole("Pole pierwszego imienia nie zostało wypełnione", IMIE);
        return false;
    }
    if (Pole[PESEL]->brakWartosci()) {
        NieprawidlowePole("Pole PESELu nie zostało wypełnione. Pole to będzie używane do jednoznacznego "
                          "identyfikowania danych osoby. Jeżeli nie chcesz lub nie możesz podać numeru PESEL, podaj "
                          "unikatową dla tej osoby wartość.",
                          PESEL);
        return false;
    }
    // The NIP field's own check: a number that is given must pass its check digit, and an owner's
    // own number is a Polish one.
    if (const auto* nip = Pole.jako<PoleNIPu>(NIP); nip != nullptr && (!nip->poprawny() || nip->zagraniczny())) {
        NieprawidlowePole("Numer NIP jest nieprawidłowy", NIP);
        return false;
    }
    if (PoleEdycyjne* kod = Pole[157]) {
        const std::string tytul = ALLTRIM(kod->pobierzDana().jakoTekst());
        if (tytul.empty()) {
            NieprawidlowePole("Pole kodu tytułu ubezpieczenia nie zostało wypełnione.", 157);
            return false;
        }
        if (!STARTSWITH(tytul, "05") &&
            !PYTANIE("Pole kodu tytułu ubezpieczenia ma wartość " + tytul +
                     ". Proszę sprawdzić czy wartość jest wpisana prawidłowo. Powinien zostać użyty kod osoby "
                     "prowadzącej działalność gospodarczą np. 0510, 0570, 0590.")) {
            ustawFokus(157);
            return false;
        }
        if (!kodTytuluPoprawny()) return false;
    }

    const std::string zawieszona = Pole[331] != nullptr && Pole[332] != nullptr && zaznaczone(Pole[331])
                                       ? tekstMiesiecy(Pole[332], "T", "N")
                                       : std::string(12, ' ');
    const std::string wakacje = wakacjeZFormularza(Pole);

    // Months of a suspended business for which the ZUS table still holds a base: each
    // asked about, the social base first.
    if (!ALLTRIM(zawieszona).empty()) {
        // The browser's calculator takes the table as shown, unsaved edits included.
        std::shared_ptr<ZusWspolnika> zus =
            oPrzegladarkaZUS != nullptr && oPrzegladarkaZUS->oZUS ? oPrzegladarkaZUS->oZUS : ZusWspolnika::nowe();
        if (zus->nRok == 0) zus->nRok = fakty_.rok;
        zus->fromArray(Wartosc(tabelaZUSPokazana()));
        const std::string rok = STRTRIM(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
        for (int m = 1; m <= 12; ++m) {
            if (zawieszona[static_cast<std::size_t>(m - 1)] != 'T') continue;
            const std::string poczatek = "Działalność jest zawieszona w miesiącu " + miesiacMalymi(m) + " " + rok;
            if (zus->podstawaUbezpieczeniaSpolecznego(m) != 0 &&
                !PYTANIE(poczatek + " i naliczono podstawę składki społecznej. Czy mimo to chcesz kontynuować?")) {
                ustawFokus(332);
                return false;
            }
            if (zus->podstawaUbezpieczeniaZdrowotnego(m) != 0 &&
                !PYTANIE(poczatek + " i naliczono podstawę składki zdrowotnej. Czy mimo to chcesz kontynuować?")) {
                ustawFokus(332);
                return false;
            }
        }
    }

    if (Pole[334] != nullptr) {
        if (LEN(ALLTRIM(wakacje)) > 1) {
            NieprawidlowePole("Wakacje składkowe mogą przysługiwać tylko jeden raz w trakcie roku", 334);
            return false;
        }
        if (ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero() == 2024 && !ALLTRIM(wakacje).empty() &&
            wakacje != std::string(11, ' ') + "T") {
            NieprawidlowePole("Wakacje składkowe przysługują od grudnia 2024 roku", 334);
            return false;
        }
    }

    if (Pole[336] != nullptr && Pole[337] != nullptr && zaznaczone(Pole[336])) {
        if (Pole[337]->pobierzDana().liczbaLubZero() == 0) {
            NieprawidlowePole("Proszę wprowadzić kwotę zaliczki uproszczonej", 337);
            return false;
        }
        if (const PoleEdycyjne* okres = Pole[161]; okres != nullptr && okres->pobierzDana().liczbaLubZero() == 2) {
            NieprawidlowePole("Zaliczka uproszczona dostępna jest tylko w rozliczaniu miesięcznym", 336);
            return false;
        }
    }
    return true;
}

// The insurance title code field's own check, which tells the user what it refuses.
bool EdycjaWspolnikow::kodTytuluPoprawny()
{
    const auto* kod = Pole.jako<PoleKoduTytuluUbezpieczenia>(157);
    if (kod == nullptr || kod->waliduj()) return true;
    ustawFokus(157);
    return false;
}

void EdycjaWspolnikow::zmianaPESELu()
{
    PoleEdycyjne* pesel = Pole[PESEL];
    PoleEdycyjne* urodzenie = Pole[DATAURODZE];
    if (pesel == nullptr || urodzenie == nullptr) return;
    const std::string numer = ALLTRIM(pesel->pobierzDana().jakoTekst());
    if (LEN(numer) != 11) return;
    const Data zPeselu = podstawy::PESEL::data(numer);
    const Wartosc obecna = urodzenie->pobierzDana();
    const Data dotychczasowa = obecna.jestData() ? obecna.data() : Data();
    if (zPeselu == dotychczasowa) return;
    const bool pytanie =
        dotychczasowa.pusta()
            ? PYTANIE("Czy chcesz wprowadzić datę urodzenia na podstawie numeru PESEL?")
            : PYTANIE("Wprowadzony PESEL różni się od wcześniej wprowadzonej daty urodzenia, czy chcesz zmienić datę "
                      "urodzenia na podstawie numeru PESEL?");
    // A number that encodes no date leaves a stored birth date as it is.
    if (pytanie && !zPeselu.pusta() && zPeselu != Data::dzis()) urodzenie->ustawDana(Wartosc(zPeselu));
}

void EdycjaWspolnikow::zmianaNIPu()
{
    using namespace edycja_wspolnikow;
    auto* nip = Pole.jako<PoleNIPu>(NIP);
    if (nip == nullptr) return;
    // The accounts follow the number as it will be stored ("PL", blanks and dashes out).
    const Wartosc numer(nip->numer());
    if (auto* mikro = Pole.jako<PoleMikrorachunku>(17)) {
        // The field keeps its own number; only a blank one, or the one derived from the NIP it
        // knew, follows the new NIP.
        const std::string obecny = ALLTRIM(pustyTekst(mikro->pobierzDana()));
        if (obecny.empty() || obecny == PoleMikrorachunku::tekstDla(Wartosc(), Wartosc(nipMikrorachunku_)))
            mikro->ustawDana(Wartosc(), numer);
        nipMikrorachunku_ = ALLTRIM(pustyTekst(numer));
    }
    if (auto* nrs = Pole.jako<PoleMikrorachunku>(159)) nrs->ustawDana(Wartosc(), numer);
}

void EdycjaWspolnikow::zmianaDatyUrodzenia()
{
    PoleEdycyjne* pesel = Pole[PESEL];
    PoleEdycyjne* urodzenie = Pole[DATAURODZE];
    if (pesel == nullptr || urodzenie == nullptr) return;
    const std::string numer = ALLTRIM(pesel->pobierzDana().jakoTekst());
    const Wartosc data = urodzenie->pobierzDana();
    if (numer.empty() || !data.jestData() || data.data().pusta()) return;
    if (data.data() == podstawy::PESEL::data(numer)) return;
    if (PYTANIE("Wprowadzona data urodzenia różni się od tej wynikającej z PESEL. Czy wyczyścić pole PESEL?"))
        pesel->ustawDana(Wartosc(std::string()));
}

void EdycjaWspolnikow::zmianaRodzajuDokumentuZUS()
{
    PoleEdycyjne* rodzaj = Pole[169];
    if (rodzaj == nullptr) return;
    if (PoleEdycyjne* numer = Pole[170]) {
        if (rodzaj->pobierzDana().liczbaLubZero() == 1) {
            numer->ustawDana(Wartosc(std::string()));
            numer->disable();
        } else {
            numer->enable();
        }
    }
    for (std::size_t n : {171u, 172u, 173u})
        if (PoleEdycyjne* p = Pole[n]) p->enable();
}

void EdycjaWspolnikow::zmianaFormyOpodatkowaniaInnejDzialalnosci(int dzialalnosc)
{
    if (dzialalnosc != 1 && dzialalnosc != 2) return;
    const PoleEdycyjne* forma = Pole[dzialalnosc == 1 ? 329u : 330u];
    if (forma == nullptr) return;
    const std::string kod = ALLTRIM(forma->pobierzDana().jakoTekst());
    // Revenue, costs, ZUS and health of the month: which the form of taxation keeps.
    bool wlaczone[4] = {false, false, false, false};
    if (kod == "PIT5" || kod == "PIT5L")
        wlaczone[0] = wlaczone[1] = wlaczone[2] = wlaczone[3] = true;
    else if (kod == "RYCZALT")
        wlaczone[0] = true;
    else if (kod != "KARTA" && kod != "BEZ" && kod != "SP_KOM" && kod != "SP_ZOO")
        return;
    const int podstawy1[4] = {189, 201, 213, 225};
    const int podstawy2[4] = {253, 265, 277, 289};
    const int* podstawa = dzialalnosc == 1 ? podstawy1 : podstawy2;
    for (int m = 1; m <= 12; ++m)
        for (int i = 0; i < 4; ++i) {
            const int slot = podstawa[i] + m;
            PoleEdycyjne* p = Pole[static_cast<std::size_t>(slot)];
            if (p == nullptr) continue;
            // A locked activity stays cleared and disabled: its amounts are not saved, so an
            // enabled field would take amounts that are silently dropped.
            if (wlaczone[i] && !slotZablokowany(slot, fakty_)) {
                p->enable();
            } else {
                p->disable();
                p->ustawDana(Wartosc(0.0));
            }
        }
}

EdycjaWspolnikow* EdycjaWspolnikow::nowyWspolnik()
{
    // An empty editor replaces this one: edits not saved are dropped only when the user agrees.
    if (SaZmiany() && !PYTANIE("Czy chcesz porzucić zmiany?")) return nullptr;
    destroy();
    return nowe("Nowy wspólnik");
}

} // namespace jx
