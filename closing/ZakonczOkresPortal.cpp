// "Portal" of the period-closing window: the company's tax settings, the ledger accounts, the
// journal entries not yet sent and the ticked results of the month go to the web portal; then
// the period may be closed (the closing date stored, the accounting month advanced).

#include "ZakonczOkres.h"

#include "Data.h"
#include "Diagnostyka.h"
#include "Firma.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "OknoOczekiwania.h"
#include "OknoZZalacznikami.h"
#include "Portal.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "Sciezki.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/FunkcjeZalacznikowDokumentowKsiegowych.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <filesystem>

namespace jx {

namespace {

using Z = ZmiennePubliczne;

// The year is read from the public variable on each call, so a push that must keep to one year
// takes it into a local first, as synchronizujKonto does.
int rokKsiegowy()
{
    return static_cast<int>(Z::pobierz("RokKsiegowy").liczbaLubZero());
}

std::string rokTekst()
{
    return std::to_string(rokKsiegowy());
}

// The limit lives in a function-local static and is handed out by reference, so
// ustawCzasBlokadyPortalu can assign through the same call that zablokujNaCzas reads; until then
// it is 10000 ms.
std::chrono::milliseconds& czasBlokady()
{
    static std::chrono::milliseconds czas{10000};
    return czas;
}

std::string logiczna(const Wartosc& w)
{
    return w.jakoLogiczna() ? "1" : "0";
}

// A value never breaks its line: CR LF pairs become one blank, lone CRs and LFs go.
std::string jednaLinia(const std::string& t)
{
    std::string w;
    w.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The length test keeps a CR at the very end from looking past the text; such a CR is
        // dropped like a lone one. "a\r\nb\nc\r" becomes "a bc": the pair gives the blank and the
        // extra step skips its LF.
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
            w += ' ';
            ++i;
        } else if (t[i] != '\r' && t[i] != '\n') {
            w += t[i];
        }
    }
    return w;
}

// A column's value as the portal texts write it.
std::string tekstWartosci(const Wartosc& w, const PoleTabeli& pole)
{
    if (w.jestLogiczna()) return logiczna(w);
    if (w.jestData()) {
        const Data d = w.jakoData();
        if (d.pusta()) return "";
        // DTOS gives eight digits, year first, so "20240331" is cut into "2024-03-31". An empty
        // date has left already, since it has no digits to cut.
        const std::string s = DTOS(d);
        return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
    }
    // The column's own number of decimals is passed on, so the same amount is written the same way
    // in each row of that column.
    if (w.jestLiczba()) return STRTRIM(w.liczba(), std::nullopt, pole.dziesietne);
    if (w.jestNil()) return "";
    return w.jakoTekst();
}

bool pominieta(const std::string& nazwa)
{
    // The names are compared whole. Because these columns stay out of the entry's text, a change
    // in them alone does not make zakoncz see the entry as altered while it was being sent.
    for (const char* p : {"ID", "WST_UZYTK", "WST_DATA", "ZMI_UZYTK", "ZMI_DATA"})
        if (nazwa == p) return true;
    return false;
}

// The journal-entry text of the current DZIENNIK row.
std::string tekstWpisu(ObszarRoboczy& obszar)
{
    std::string t = "[DOKUMENT]\r\nROK=" + rokTekst() + "\r\n";
    for (const PoleTabeli& p : obszar.tabela().pola()) {
        if (pominieta(p.nazwa)) continue;
        if (p.nazwa == "UID_SYNC") {
            // The portal is given the value 2 before the local row holds it. The fixed value also
            // keeps the row's own 0 or 1 out of the comparison that zakoncz makes between the text
            // sent and the text under the lock.
            t += "UID_SYNC=2\r\n";
            continue;
        }
        // Each column takes one NAME=value line, so a line break left in a value would start a
        // false line; jednaLinia takes it out first.
        t += p.nazwa + "=" + jednaLinia(tekstWartosci(obszar.pole(p.nazwa), p)) + "\r\n";
    }
    return t;
}

// The one file that goes with an entry: its e-invoice XML when it has one, else the first of
// its stored attachments; "" for none.
std::string zalacznikWpisu(const std::string& numer, const std::string& uid, const std::string& ksef)
{
    const std::string ref = ALLTRIM(ksef);
    // The reference becomes a file name, so one with a folder separator, or one that is "." or
    // "..", is not used and the entry falls back to its stored attachments.
    if (!ref.empty() && ref.find_first_of("/\\") == std::string::npos && ref != "." && ref != "..") {
        // The folder's text is joined directly to "KSeF/", so KatalogDanych has to end with its
        // separator already.
        const std::string plik = Z::pobierz("KatalogDanych").jakoTekst() + "KSeF/" + ref + ".xml";
        std::error_code blad;
        // With the error code passed in, a path that cannot be examined counts as no file instead
        // of throwing, and the search goes on to the attachments.
        if (std::filesystem::is_regular_file(sciezkaZ(plik), blad)) return sciezkaZ(plik).string();
    }
    const auto lista = OknoZZalacznikami::pobierzIstniejaceZalaczniki(
        podstawy::FunkcjeZalacznikowDokumentowKsiegowych::obiekt(), true,
        podstawy::FunkcjeZalacznikowDokumentowKsiegowych::identyfikator(numer, uid), false);
    return lista.empty() ? std::string() : lista.front();
}

// The row's lock, waited for with a limit: the GUI thread is never held for good by another
// workstation's lock.
bool zablokujNaCzas()
{
    // The lock is tried before the time limit is looked at, so even a limit of zero gives one
    // attempt.
    QDeadlineTimer termin(czasBlokady());
    for (;;) {
        if (RECLOCK()) return true;
        if (termin.hasExpired()) return false;
        // Events run between attempts so that the windows still repaint, but user input is held
        // back: a click cannot start another action in the middle of a push. Other events do run
        // here, so code after this call cannot assume that nothing changed.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(20);
    }
}

// The account record of the current KONTA row, as the portal's records hold their values.
PortalApi::Rekord rekordKonta(ObszarRoboczy& obszar)
{
    // The fields follow the table's column order, the same order as the list synchronizujKonto
    // passes to getRecordsFromIni. The two records are compared whole there, so a different order
    // would make equal accounts look changed.
    PortalApi::Rekord r;
    for (const PoleTabeli& p : obszar.tabela().pola())
        r.emplace_back(p.nazwa, ALLTRIM(jednaLinia(tekstWartosci(obszar.pole(p.nazwa), p))));
    return r;
}

std::string wartoscRekordu(const PortalApi::Rekord& r, const std::string& nazwa)
{
    // The first field of that name wins, and a missing field gives the same empty text as an empty
    // one.
    for (const auto& [k, v] : r)
        if (k == nazwa) return v;
    return "";
}

// The work area selected before a push comes back on every path.
class PowrotObszaru {
public:
    // Declare this before an OtwartaTabela in the same scope: destructors run in reverse order, so
    // the table is closed first and the earlier area is selected last.
    PowrotObszaru() : obszar_(SELECT()) {}
    ~PowrotObszaru() { DBSELECTAREA(obszar_); }

private:
    int obszar_;
};

// A table opened for a push is closed on every path.
class OtwartaTabela {
public:
    explicit OtwartaTabela(const std::string& nazwa) : otwarta_(OTWORZZBIOR(nazwa) > 0) {}
    ~OtwartaTabela() { zamknij(); }
    bool otwarta() const { return otwarta_; }
    void zamknij()
    {
        if (otwarta_) ZAMKNIJZBIOR();
        // Clearing the flag lets a caller close the table early, as synchronizujKonto does,
        // without the destructor closing a second time.
        otwarta_ = false;
    }

private:
    bool otwarta_;
};

} // namespace

void ZakonczOkres::ustawCzasBlokadyPortalu(std::chrono::milliseconds czas)
{
    // A wait already running keeps the deadline it started with; the new limit counts from the
    // next call of zablokujNaCzas.
    czasBlokady() = czas;
}

std::string ZakonczOkres::tekstUstawienFirmy()
{
    PowrotObszaru powrot;
    // The row of the accounting year: the server keeps every year's row in one table; a
    // year's DBF file holds that year's only row.
    Wartosc kod, urzad;
    std::array<Wartosc, 8> flagi;
    static constexpr std::array<const char*, 8> NAZWY = {"RYCZALT",  "RYCZ_KW1",  "RYCZ_KW2",  "RYCZ_KW3",
                                                         "RYCZ_KW4", "RYCZALT_N", "KARTA_POD", "BEZ_F_OPD"};
    // The values are copied out while the row is current, because the query or the table is closed
    // before the text is put together.
    const auto czytaj = [&](ObszarRoboczy& o) {
        kod = o.pole("KOD");
        urzad = o.pole("URZADSKARB");
        for (std::size_t i = 0; i < NAZWY.size(); ++i)
            flagi[i] = o.pole(NAZWY[i]);
    };
    if (XDLISSQLTABLE("FIRMA")) {
        const Wartosc rok(static_cast<double>(rokKsiegowy()));
        if (XQL("#SELECT * FROM FIRMA WHERE ROK={1}", Argumenty(&rok, 1))) {
            if (!biezacyObszar().eof()) czytaj(biezacyObszar());
            XQLCLOSE();
        }
    } else {
        OtwartaTabela firmy("FIRMA");
        if (firmy.otwarta() && !biezacyObszar().eof()) czytaj(biezacyObszar());
    }
    // The company object's code and tax office when it holds them.
    if (const auto f = firma(); f && f->wybrana()) {
        // These two replace what the row gave; the tax flags still come from the row alone.
        kod = f->pole("KOD");
        urzad = f->pole("URZADSKARB");
    }
    std::string t = "[FIRMA@" + rokTekst() + "]\r\n";
    t += "KOD=" + ALLTRIM(kod.jakoTekst()) + "\r\n";
    t += "URZADSKARB=" + ALLTRIM(urzad.jakoTekst()) + "\r\n";
    for (std::size_t i = 0; i < NAZWY.size(); ++i)
        t += std::string(NAZWY[i]) + "=" + logiczna(flagi[i]) + "\r\n";
    return t;
}

bool ZakonczOkres::synchronizujFirma()
{
    // Not being signed in returns false without a message, while a refused push shows one. The
    // caller cannot tell the two apart by the result.
    if (!PortalLogowanie::jestZalogowany()) return false;
    if (PortalApi::PatchCompanySetting(rokKsiegowy(), tekstUstawienFirmy())) return true;
    NIEPOWODZENIE(std::string(NIE_ZSYNCHRONIZOWANO_FIRMY));
    return false;
}

std::string ZakonczOkres::tekstDanychWlasciciela(ObszarRoboczy& wspolnik)
{
    std::string t = "[WSPOLNIK@" + rokTekst() + "]\r\n";
    for (const char* k : {"IMIE", "NAZWISKO", "KRAJ", "WOJEWODZTW", "POWIAT", "GMINA", "ULICA", "NRDOMU", "NRLOKALU",
                          "MIEJSCOWOS", "KOD", "POCZTA", "URZADSKARB", "NIP_KOD", "NIP", "PESEL", "BANK", "KONTO"})
        t += std::string(k) + "=" + ALLTRIM(wspolnik.pole(k).jakoTekst()) + "\r\n";
    // The birth date is written by DTOC and not by tekstWartosci, so it does not follow the
    // year-month-day form used for journal entries and accounts.
    t += "DATAURODZE=" + DTOC(wspolnik.pole("DATAURODZE").jakoData()) + "\r\n";
    return t;
}

bool ZakonczOkres::synchronizujDaneWlasciciela()
{
    if (!PortalLogowanie::jestZalogowany()) return false;
    PowrotObszaru powrot;
    OtwartaTabela wspolnicy("WSPOLNIK");
    if (!wspolnicy.otwarta()) return true;
    auto& o = biezacyObszar();
    // The data go out for a sole owner, so any other number of live rows means there is nothing to
    // send, which counts as success, as does a table that does not open.
    if (o.liczbaZywychRekordow() != 1) return true;
    o.naPoczatek();
    const std::string tekst = tekstDanychWlasciciela(o);
    const std::string zus = o.pole("ZUS_WSP").jakoTekst();
    if (!PortalApi::PatchNaturalPerson(rokKsiegowy(), tekst)) return false;
    // The insurance text follows once the personal data have been accepted; if it is refused the
    // result is false, though the first push has already been made.
    return PortalApi::PatchNaturalPersonSocialInsurance(rokKsiegowy(), zus);
}

// Brings the portal's accounts in line with the local table: missing ones are added, differing
// ones patched, and those without a local row deleted. With 100 and 201 here and 201 and 300 on
// the portal, 100 is added, 201 is patched if any column differs, and 300 is deleted.
bool ZakonczOkres::synchronizujKonto()
{
    PowrotObszaru powrot;
    OtwartaTabela konta("KONTA");
    if (!konta.otwarta()) return false;
    auto& o = biezacyObszar();
    o.naPoczatek();
    std::vector<std::string> kolumny;
    for (const PoleTabeli& p : o.tabela().pola())
        kolumny.push_back(p.nazwa);
    if (!PortalLogowanie::jestZalogowany()) return false;

    const int rok = rokKsiegowy();
    const auto portal = PortalApi::getRecordsFromIni(PortalApi::GetLedgerAccounts(rok), kolumny);
    const bool maRok = o.pozycjaPola("ROK") >= 0;
    // A table without the ROK column has no year to test, so all its rows count as this year's.
    const auto zTegoRoku = [&] { return !maRok || static_cast<int>(o.pole("ROK").liczbaLubZero()) == rok; };
    const auto odmowa = [] {
        NIEPOWODZENIE(std::string(NIE_ZSYNCHRONIZOWANO_KONTA));
        return false;
    };

    // The accounts of this year only: another year's row is no account of the portal's year.
    std::vector<std::string> lokalne;
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        if (!PortalLogowanie::jestZalogowany()) return false;
        if (!zTegoRoku()) continue;
        const PortalApi::Rekord rekord = rekordKonta(o);
        const std::string konto = wartoscRekordu(rekord, "KONTO");
        // The account is noted before its push, since the deletion pass below removes from the
        // portal whatever is not in this list.
        lokalne.push_back(konto);
        const auto naPortalu = std::find_if(portal.begin(), portal.end(), [&](const PortalApi::Rekord& r) {
            return wartoscRekordu(r, "KONTO") == konto;
        });
        const std::string tresc = PortalApi::createContent("KONTA", rekord, konto);
        if (naPortalu == portal.end()) {
            if (!PortalApi::AddLedgerAccount(rok, tresc)) return odmowa();
        } else if (*naPortalu != rekord) {
            if (!PortalApi::PatchLedgerAccount(rok, konto, tresc)) return odmowa();
        }
    }
    // The deletion pass works from the two lists in memory, so the table need not stay open during
    // those calls.
    konta.zamknij();

    for (const PortalApi::Rekord& r : portal) {
        if (!PortalLogowanie::jestZalogowany()) return false;
        const std::string konto = wartoscRekordu(r, "KONTO");
        if (std::find(lokalne.begin(), lokalne.end(), konto) != lokalne.end()) continue;
        if (!PortalApi::DeleteLedgerAccount(rok, konto)) return odmowa();
    }
    return true;
}

void ZakonczOkres::zakoncz()
{
    // Messages and the wait for a lock let events run, so the window may be gone before the end;
    // this pointer then turns null and is tested before the members are used again.
    QPointer<ZakonczOkres> ja(this);
    const int obszar = SELECT();
    auto* oczekiwanie = new OknoOczekiwania(TEKST_ZAKANCZANIA, nullptr, this);
    oczekiwanie->show();
    // The first flag decides whether the next stage is entered, the second is the outcome handed
    // to poZakonczeniu.
    bool dalej = true;
    bool sukces = true;
    const auto zalogowany = [] { return PortalLogowanie::jestZalogowany(); };

    // The company first: without its settings on the portal nothing else goes.
    if (dalej && zalogowany()) {
        if (!synchronizujFirma()) {
            // This early way out does not pass through poZakonczeniu, so the waiting window and
            // the work area are dealt with here. The closing window stays open.
            oczekiwanie->destroy();
            DBSELECTAREA(obszar);
            return;
        }
    } else {
        dalej = false;
    }

    if (dalej && zalogowany())
        synchronizujKonto();
    else
        dalej = false;

    if (dalej && zalogowany()) {
        OtwartaTabela dziennik("DZIENNIK");
        if (dziennik.otwarta()) {
            auto& o = biezacyObszar();
            for (o.naPoczatek(); !o.eof(); o.pomin()) {
                const double stan = o.pole("UID_SYNC").jakoLiczba();
                // Entries marked 0 or 1 are still to be sent; one marked 2 has gone already and is
                // passed over, which lets a repeated run pick up just the rest.
                if (stan != 0 && stan != 1) continue;
                if (!zalogowany()) {
                    dalej = false;
                    break;
                }
                // This text is kept as it was sent, because it is compared with the row again once
                // the lock is held.
                const std::string tekst = tekstWpisu(o);
                const std::string numer = o.pole("NUMER_DOK").jakoTekst();
                const std::string uid = o.pole("UID").jakoTekst();
                const std::string zalacznik = zalacznikWpisu(numer, uid, o.pole("KSEF_REF").jakoTekst());
                if (!PortalApi::PatchLedgerEntry(uid, tekst, zalacznik)) {
                    if (Diagnostyka::wlaczona()) Diagnostyka::trace(tekst);
                    NIEPOWODZENIE(std::string(NIE_ZSYNCHRONIZOWANO_DOKUMENTU));
                    // One refused entry does not stop the others, but the period can no longer be
                    // closed in this run.
                    sukces = false;
                    continue;
                }
                // Marked as sent only under the row's lock; a lock not had in time leaves the row
                // to be sent again and the period open.
                if (!zablokujNaCzas()) {
                    NIEPOWODZENIE("Nie można zablokować dokumentu " + ALLTRIM(numer) +
                                  " w dzienniku. Dokument zostanie przesłany ponownie przy następnym "
                                  "przesyłaniu do portalu.");
                    sukces = false;
                    continue;
                }
                // The lock reads the row again: an entry changed or deleted since it was read is
                // not what the portal got, so it stays to be sent again.
                const double stanPod = o.usuniety() ? -1 : o.pole("UID_SYNC").jakoLiczba();
                if (stanPod == 2) {
                    RECUNLOCK(); // marked by another workstation meanwhile
                    continue;
                }
                if ((stanPod != 0 && stanPod != 1) || tekstWpisu(o) != tekst) {
                    RECUNLOCK();
                    NIEPOWODZENIE("Dokument " + ALLTRIM(numer) +
                                  " w dzienniku został zmieniony na innym stanowisku w czasie przesyłania. Dokument "
                                  "zostanie przesłany ponownie przy następnym przesyłaniu do portalu.");
                    sukces = false;
                    continue;
                }
                // The mark is written while the lock is still held; after the unlock another
                // workstation could change the row, and the mark would cover data the portal did
                // not get.
                o.ustawPole("UID_SYNC", Wartosc(2.0));
                RECUNLOCK();
            }
        }
    } else {
        dalej = false;
    }

    if (dalej && zalogowany()) {
        // The month's earlier results go before the ticked ones are posted, so that a repeated run
        // does not add to what the run before left there.
        if (!PortalApi::DeleteLedgerResults(nRok(), nMiesiac())) {
            NIEPOWODZENIE(std::string(NIE_USUNIETO_DOKUMENTOW));
            sukces = false;
        }
    } else {
        dalej = false;
    }

    if (dalej && zalogowany() && ja && oPrzegladarka) {
        const TablicaPtr wiersze = oPrzegladarka->aArray;
        for (std::size_t i = 0; wiersze && i < wiersze->size(); ++i) {
            const Wartosc& w = (*wiersze)[i];
            // The browser counts its rows from 1 and the array from 0, so element 0 is asked about
            // as row 1.
            if (!oPrzegladarka->czyWierszToWpis(static_cast<int>(i) + 1)) continue;
            if (!PrzegladarkaZakonczeniaOkresu::element(w, "ZALACZ").jakoLogiczna()) continue;
            if (!zalogowany()) {
                dalej = false;
                break;
            }
            UslugaPortalu::WynikOkresu r;
            r.rok = nRok();
            r.miesiac = nMiesiac();
            r.nazwa = PrzegladarkaZakonczeniaOkresu::element(w, "NAZWA").jakoTekst();
            // The code is cut to 6 bytes and the subcode below to 10; a shorter one passes
            // unchanged.
            r.kod = PrzegladarkaZakonczeniaOkresu::element(w, "KOD").jakoTekst().substr(0, 6);
            r.podkod = PrzegladarkaZakonczeniaOkresu::element(w, "PODKOD").jakoTekst().substr(0, 10);
            const Wartosc kwota = PrzegladarkaZakonczeniaOkresu::element(w, "KWOTA");
            // An amount that is not a number leaves the field as the result was created.
            if (kwota.jestLiczba()) r.kwota = kwota.liczba();
            const Wartosc plik = PrzegladarkaZakonczeniaOkresu::element(w, "PLIK");
            r.plik = plik.jestTekstem() ? plik.tekst() : std::string();
            if (!PortalApi::PostLedgerResult(r)) {
                NIEPOWODZENIE(std::string(NIE_PRZESLANO_DOKUMENTU));
                sukces = false;
                // Unlike a refused journal entry, the first refused result ends the walk, and the
                // rows after it are not sent.
                break;
            }
        }
    }

    // The caller's area is selected again before poZakonczeniu, which may close this window and
    // select the company anew.
    DBSELECTAREA(obszar);
    if (ja) poZakonczeniu(sukces, oczekiwanie);
}

void ZakonczOkres::poZakonczeniu(bool sukces, OknoOczekiwania* oczekiwanie)
{
    if (sukces) {
        // Answering no leaves the closing date unstored, but the month still advances and the
        // window still closes.
        if (PYTANIE(PYTANIE_O_ZAMKNIECIE)) {
            // The date stored is the last day of the month in the fields: for February 2024 that
            // is 29 February.
            if (auto u = ustawieniaFirmy()) u->zapisz("ZAMK_DATA", Wartosc(OSTATNIDZIENMIESIACA(nRok(), nMiesiac())));
        }
        // The month stops at 12: November gives 12, and December gives min(13, 12), so it stays 12
        // and the year is not moved on.
        Z::ustaw("MiesiacKsiegowy", std::min(nMiesiac() + 1, 12));
    }
    if (oczekiwanie) oczekiwanie->destroy();
    if (sukces) {
        // The window is given up here, so nothing after this call may use its fields; whatever
        // needs the year or the month has to come earlier.
        destroy();
        WybierzTaFirme();
    }
}

} // namespace jx
