// The accounting-document record: keys, the identifier UID, the e-invoice reference test,
// the row condition of invoices to receipts and the two register tests.

#include "accounting/FunkcjeKsiegowe.h"

#include "accounting/BiezacyWiersz.h"
#include "parties/Pole.h"
#include "years/DaneRoczne.h"

#include "Losowanie.h"
#include "ObszarRoboczy.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <algorithm>

namespace jx::podstawy {

namespace {

constexpr int dlugoscKluczaDokumentu = 45;
constexpr int dlugoscUID = 10;
constexpr int dlugoscReferencjiKsef = 36;

// Purchase-register transaction types whose documents stand in the VAT sales register too.
constexpr double typySprzedazyZakupu[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 19};

// Does nothing without a list, so the searches need not test whether the caller wants the places.
void dodajRaz(std::vector<std::string>* miejsca, const std::string& tekst)
{
    if (miejsca && std::find(miejsca->begin(), miejsca->end(), tekst) == miejsca->end()) miejsca->push_back(tekst);
}

bool pustyUID(const Wartosc& uid)
{
    // Blanks alone count as empty, as a character field is padded with them.
    return ALLTRIM(uid.jakoTekst()).empty();
}

} // namespace

std::string FunkcjeKsiegowe::KluczDokumentu(const std::string& numer)
{
    return FILL(numer, dlugoscKluczaDokumentu);
}

char FunkcjeKsiegowe::znakUID(long los)
{
    // The caller keeps los within 0 to 61, as other values are not refused: 10 gives 'A', 35 'Z',
    // 36 'a' and 61 'a' + 25 = 'z'.
    if (los >= 0 && los <= 9) return static_cast<char>('0' + los);
    if (los >= 10 && los <= 35) return static_cast<char>('A' + (los - 10));
    return static_cast<char>('a' + (los - 36));
}

std::string FunkcjeKsiegowe::newUID()
{
    std::string uid;
    for (int i = 0; i < dlugoscUID; ++i)
        uid += znakUID(RANDOM(61));
    return uid;
}

void FunkcjeKsiegowe::uzupelnijUIDJesliBrakuje()
{
    uzupelnijUIDJesliBrakuje([] { return newUID(); });
}

void FunkcjeKsiegowe::uzupelnijUIDJesliBrakuje(const std::function<std::string()>& nowyUID)
{
    ObszarRoboczy& obszar = biezacyObszar();
    // Tested before locking, so a row that already has its identifier costs no lock.
    if (!pustyUID(obszar.pole("UID"))) return;
    if (!RECLOCK()) return;
    // The lock re-read the row: another workstation may have given it its identifier
    // between the test above and the lock, and that identifier stays.
    if (pustyUID(obszar.pole("UID"))) {
        std::string uid = nowyUID();
        // Ends only when nowyUID gives a free identifier; a source that keeps repeating a taken
        // one would loop forever with the row locked.
        while (istniejeUID(uid))
            uid = nowyUID();
        obszar.ustawPole("UID", uid);
        if (obszar.maPole("UID_SYNC")) obszar.ustawPole("UID_SYNC", 0);
    }
    RECUNLOCK();
}

bool FunkcjeKsiegowe::istniejeUID(const std::string& uid)
{
    const std::vector<int> lata = DaneRoczne::dostepneLata();
    // front() and back() below need at least one year.
    if (lata.empty()) return false;
    const int rokKsiegowy = wiersz::rokKsiegowy();
    // Counts down through every year between the ends, which takes the list to be ascending: 2021
    // and 2023 give 2023, 2022, 2021. IMPORT is asked without a year condition, hence only in the
    // pass of the accounting year.
    for (int rok = lata.back(); rok >= lata.front(); --rok) {
        if (rok == rokKsiegowy && XQLEXISTS("FROM IMPORT WHERE UID={1}", uid)) return true;
        if (XQLEXISTS("FROM DZIENNIK WHERE ROK={1} AND UID={2}", rok, uid)) return true;
        if (XQLEXISTS("FROM WPISY WHERE ROK={1} AND UID={2}", rok, uid)) return true;
        if (XQLEXISTS("FROM OBROTYD WHERE ROK={1} AND UID={2}", rok, uid)) return true;
    }
    return false;
}

bool FunkcjeKsiegowe::istniejeKsef(const std::string& referencja, std::vector<std::string>* miejsca)
{
    const std::vector<int> lata = DaneRoczne::dostepneLata();
    if (lata.empty()) return false;
    const int rokKsiegowy = wiersz::rokKsiegowy();
    // Padded to the column's width, so that a shorter reference compares equal to the stored,
    // blank-filled value.
    const std::string ref = FILL(referencja, dlugoscReferencjiKsef);
    // The lower end depends on the accounting year, not on the oldest data: with 2025 as the
    // newest year and 2024 as the accounting year it tries 2025, 2024 and 2023. The first hit ends
    // the search, so a call adds at most one place.
    for (int rok = lata.back(); rok >= rokKsiegowy - 1; --rok) {
        if (rok == rokKsiegowy && XQLEXISTS("FROM IMPORT WHERE KSEF_REF={1}", ref)) {
            dodajRaz(miejsca, "W importowanych dokumentach.");
            return true;
        }
        const std::string r = std::to_string(rok);
        if (XQLEXISTS("FROM DZIENNIK WHERE ROK={1} AND KSEF_REF={2}", rok, ref)) {
            dodajRaz(miejsca, "W zaksięgowanych dokumentach w roku " + r + ".");
            return true;
        }
        if (XQLEXISTS("FROM WPISY WHERE ROK={1} AND KSEF_REF={2}", rok, ref)) {
            dodajRaz(miejsca, "W wprowadzonych dokumentach w roku " + r + ".");
            return true;
        }
        if (XQLEXISTS("FROM OBROTYD WHERE ROK={1} AND KSEF_REF={2}", rok, ref)) {
            dodajRaz(miejsca, "W dokumentach magazynowych w roku " + r + ".");
            return true;
        }
    }
    return false;
}

std::string FunkcjeKsiegowe::warunekFP()
{
    // Zero-filled year and month compare as text in date order: an FP row of September 2020 gives
    // '202009' and passes, one of March 2021 gives '202103' and does not. In this expression
    // language # means "not equal".
    return "(AllTrim(OZN_VAT) # 'FP' .OR. StrZero(EwidencjaVat():rokVat(),4)+StrZero(EwidencjaVat():miesiacVat(),2) "
           "< '202010')";
}

bool FunkcjeKsiegowe::uwzgledniajWEwidencjiVATSprzedazy()
{
    // Register 1 is enough by itself and anything else below 2 never qualifies; from 2 up the
    // transaction type decides.
    const double rejestr = wiersz::pole("REJESTR").jakoLiczba();
    if (rejestr == 1) return true;
    if (rejestr < 2) return false;
    const double typ = wiersz::pole("TYP_FAKT").jakoLiczba();
    return std::find(std::begin(typySprzedazyZakupu), std::end(typySprzedazyZakupu), typ) !=
           std::end(typySprzedazyZakupu);
}

bool FunkcjeKsiegowe::krajOpodatkowaniaPozaPolska(std::optional<double> typ, std::optional<double> rejestr)
{
    // The row is read only for an argument left out, so with both given the current work area does
    // not matter.
    const double t = typ ? *typ : Pole::TYP_FAKT();
    const double r = rejestr ? *rejestr : Pole::REJESTR();
    if ((t == 4 || t == 6) && r == 1) return true;
    if ((t == 5 || t == 10) && r >= 2 && r <= 7) return true;
    return false;
}

bool XQLDOKUMENTKSIEGOWY(double rok, const std::string& nazwaSkr, const std::string& numer, const Data& data)
{
    // An empty date means "any date", so the condition on DATA is left out rather than compared
    // with an empty value. DZIENNIK is asked first, so a posted document wins over an entered one
    // with the same key.
    if (data.pusta()) {
        if (XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", rok, nazwaSkr, numer)) return true;
        return XQL("FROM WPISY WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3}", rok, nazwaSkr, numer);
    }
    if (XQL("FROM DZIENNIK WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4}", rok, nazwaSkr, numer, data))
        return true;
    return XQL("FROM WPISY WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA={4}", rok, nazwaSkr, numer, data);
}

} // namespace jx::podstawy
