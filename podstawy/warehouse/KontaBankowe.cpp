// The company's bank accounts printed on an invoice: those marked for every invoice and those
// marked for the invoice's currency (KONTAB, in the table's order), else the account chosen
// on the document; each number once. The caller's list is filled in place; an element is
// {number} with the bank name ("B") and the SWIFT code ("S") after it on the first element
// only, or on every element when the print settings ask so.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "vat/Waluta.h"

#include "ObszarRoboczy.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

namespace jx::podstawy {

namespace {

constexpr const char* kKonto = "FROM KONTAB WHERE KONTO={1}";

// The setting is asked for again whenever an element is added to a non-empty list; a missing
// settings object or a non-logical answer counts as no.
bool bankDlaWszystkichKont()
{
    const Wartosc u = ZmiennePubliczne::pobierz("MagDrukUstawieniaBiezace");
    if (!u.jestObiektem() || !u.obiekt()) return false;
    const Wartosc w = u.obiekt()->wyslij("lFakturaDrukujBankDlaWszystkichKontWNaglowku", {});
    return w.jestLogiczna() && w.logiczna();
}

} // namespace

// Appends without looking for duplicates, so callers check first. An entry blank in all three
// parts is dropped, but a bank name without a number is kept.
void FunkcjeMagazynu::DodajKontoBankowe(Tablica& lista, const std::string& opcje, const std::string& konto,
                                        std::optional<std::string> bank, std::optional<std::string> swift)
{
    const std::string b = bank.value_or(""), s = swift.value_or("");
    if (ALLTRIM(konto).empty() && ALLTRIM(b).empty() && ALLTRIM(s).empty()) return;
    Tablica element{Wartosc(ALLTRIM(konto))};
    if (lista.empty() || bankDlaWszystkichKont()) {
        // The order of letters in opcje does not matter, and a missing letter leaves no gap: "BS"
        // gives {number, bank, swift}, "S" alone gives {number, swift}.
        if (opcje.find('B') != std::string::npos) element.emplace_back(ALLTRIM(b));
        if (opcje.find('S') != std::string::npos) element.emplace_back(ALLTRIM(s));
    }
    lista.emplace_back(std::move(element));
}

bool FunkcjeMagazynu::SprawdzCzyKontoBankoweDodaneDlaFaktury(const Tablica& lista, const std::string& konto)
{
    const std::string szukane = ALLTRIM(konto);
    for (const Wartosc& e : lista)
        if (e.jestTablica() && e.tablica() && !e.tablica()->empty() &&
            ALLTRIM((*e.tablica())[0].jakoTekst()) == szukane)
            return true;
    return false;
}

void FunkcjeMagazynu::DodajKontoBankoweDlaFaktury(Tablica& lista, const std::string& opcje, const std::string& konto,
                                                  std::optional<std::string> bank, std::optional<std::string> swift)
{
    using namespace magazyn;
    // A number already listed is not added again. Elements without a number all compare equal, so
    // a blank number that comes with a bank name is let through; otherwise only the first such
    // entry could be added.
    if (SprawdzCzyKontoBankoweDodaneDlaFaktury(lista, konto) &&
        !(ALLTRIM(konto).empty() && bank && !ALLTRIM(*bank).empty()))
        return;
    const int wybrany = SELECT();
    if (XQL(kKonto, konto)) {
        // Values from the caller win, even empty ones; KONTAB fills in just those left out. A
        // number not found there is still added below.
        if (!bank) bank = tekst("BANK");
        if (!swift) swift = tekst("SWIFT");
        XQLCLOSE();
    }
    DBSELECTAREA(wybrany);
    DodajKontoBankowe(lista, opcje, konto, bank.value_or(""), swift.value_or(""));
}

void FunkcjeMagazynu::DodajDomyslneKontaBankoweDlaFaktury(Tablica& lista, const Wartosc& waluta,
                                                          const std::string& opcje, const std::string& kontoDokumentu)
{
    using namespace magazyn;
    const int wybrany = SELECT();
    if (waluta.jestTekstem() && OTWORZZBIOR("KONTAB", Wartosc(0), false) > 0) {
        // The home currency becomes an empty string here and for the account below, so differing
        // codes that Waluta::krajowa accepts still match; other codes must be equal exactly.
        const std::string walutaFaktury = Waluta::krajowa(waluta.tekst()) ? std::string() : waluta.tekst();
        ObszarRoboczy& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin()) {
            if (o.usuniety()) continue;
            std::string walutaKonta = o.pole("WALUTA").jakoTekst();
            const bool zawsze = o.pole("DRUKZAW").jakoLogiczna();
            const bool wWalucie = o.pole("DRUKWAL").jakoLogiczna();
            if (wWalucie && Waluta::krajowa(walutaKonta)) walutaKonta.clear();
            // An account with DRUKWAL in EUR passes for a EUR invoice and is skipped for a USD
            // one; DRUKZAW passes it for both.
            if (!zawsze && !(wWalucie && walutaFaktury == walutaKonta)) continue;
            const std::string konto = o.pole("KONTO").jakoTekst();
            // With a repeated number the earlier row wins, along with its bank and SWIFT.
            if (SprawdzCzyKontoBankoweDodaneDlaFaktury(lista, konto)) continue;
            DodajKontoBankowe(lista, opcje, konto, o.pole("BANK").jakoTekst(), o.pole("SWIFT").jakoTekst());
        }
        ZAMKNIJZBIOR(true);
    }
    DBSELECTAREA(wybrany);
    // The document's account is used only while the list is empty, so elements the caller put in
    // beforehand also rule it out.
    if (lista.empty() && !ALLTRIM(kontoDokumentu).empty()) {
        if (XQL(kKonto, kontoDokumentu)) {
            const std::string konto = tekst("KONTO"), bank = tekst("BANK"), swift = tekst("SWIFT");
            XQLCLOSE();
            DodajKontoBankowe(lista, opcje, konto, bank, swift);
        } else {
            // Without a KONTAB row the number is added alone; letters in opcje still add their
            // fields, as empty texts.
            DodajKontoBankowe(lista, opcje, kontoDokumentu);
        }
        // The lookup above ran after the first restore, so the caller's work area is selected
        // again.
        DBSELECTAREA(wybrany);
    }
}

} // namespace jx::podstawy
