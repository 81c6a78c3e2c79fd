/*
 * Books a partner's monthly ZUS contributions as expense rows of DZIENNIK. The dialog takes a
 * range of months, finds the partner's row again and hands it to the posting, which computes the
 * amounts and then writes month after month under a row or table lock. A posting is recognised by
 * its year, document number and short name, so the number built here is also the key that stops a
 * second entry. Each month of the range adds one sentence to the returned text, whether it was
 * posted or refused.
 */
#include "KsiegowanieZUS.h"

#include "accounting/BiezacyWiersz.h"
#include "accounting/FunkcjeKsiegowe.h"

#include "Data.h"
#include "Komunikaty.h"
#include "Liczby.h"
#include "Napis.h"
#include "OknoNormalne.h"
#include "PoleWyboruMiesiaca.h"
#include "PoleZlotowki.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SilnikTabeli.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"

#include <QPointer>

#include <algorithm>
#include <optional>

namespace jx {

namespace {

constexpr const char* klasaKsiegowaniaZUS = "KsiegowanieZUS";

// The month gets two digits: 3 and 2026 give "03/2026". The text is part of the document number,
// so with another format the rows already posted would no longer be found.
std::string okresZUS(int miesiac, int rok)
{
    return (miesiac < 10 ? "0" : "") + std::to_string(miesiac) + "/" + std::to_string(rok);
}

std::string kwotaZUS(std::int64_t grosze)
{
    return PoleZlotowki::formatuj(zGroszy(grosze), 2) + " zł";
}

// A logical column of the partner's row; false without it.
bool logiczna(const ObszarRoboczy& o, const char* pole)
{
    return o.maPole(pole) && o.pole(pole).jakoLogiczna();
}

// A missing column reads as an empty text.
std::string tekstPola(const ObszarRoboczy& o, const char* pole)
{
    return o.maPole(pole) ? ALLTRIM(o.pole(pole).jakoTekst()) : std::string();
}

// The posting of one month: its amount, or why there is none.
struct Kwota {
    // Set only when there is something to post, and then above 0; otherwise dlaczego holds the
    // reason, without a full stop, which the caller adds.
    std::optional<std::int64_t> grosze;
    std::string dlaczego;
};

// Adds up the chosen contributions of month m (1 to 12) or refuses the whole month. When both
// kinds are booked, a health contribution that could not be computed holds back the social ones
// too, so no partial amount is posted.
Kwota kwotaMiesiaca(const ZusWspolnika& z, int m, bool spoleczne, bool zdrowotna, int rok)
{
    if (std::string o = z.odmowaMiesiaca(m); !o.empty()) return {std::nullopt, o};
    const ZusWspolnika::Miesiac& mm = z.miesiace[static_cast<std::size_t>(m - 1)];
    if (mm.bezStawek) {
        std::string powod = "brak stawek składek ZUS (tabela WSPLAC) za " + okresZUS(m, rok) +
                            ": składki nie zostały obliczone";
        if (const std::string o = ZusWspolnika::odmowaStawek(rok, m); !o.empty()) powod += ". " + o;
        return {std::nullopt, powod};
    }
    // Each contribution is turned into grosze before it is added, so the sum is exact: 100.10 and
    // 50.05 give 10010 + 5005 = 15015.
    std::int64_t suma = 0;
    if (spoleczne)
        suma += naGrosze(mm.emerytalna) + naGrosze(mm.rentowa) + naGrosze(mm.chorobowa) + naGrosze(mm.wypadkowa);
    // Missing revenue matters only here: a partner who books just the social contributions is
    // posted without it.
    if (zdrowotna) {
        if (mm.bezPrzychodu)
            return {std::nullopt, "składka zdrowotna nie została obliczona: " + ZusWspolnika::odmowaPrzychoduRyczaltu(rok)};
        suma += naGrosze(mm.zdrowotna);
    }
    if (suma <= 0) return {std::nullopt, "brak składek do zaksięgowania za ten miesiąc"};
    return {suma, {}};
}

// The row of the year's book with the document's number, or none.
// Whether the current row is the posting numer of the year rok (a deleted row is none).
bool jestWpisem(const ObszarRoboczy& d, int rok, const std::string& numer)
{
    // The end of the table, a deleted row and a damaged ROK are ruled out before the year is read.
    // The short name belongs to the test, so another document that happens to bear the same number
    // is not taken for a posting.
    return !d.eof() && !d.usuniety() && odmowaPolaLiczbowego(d, "ROK").empty() &&
           static_cast<int>(d.pole("ROK").liczbaLubZero()) == rok && ALLTRIM(d.pole("NUMER_DOK").jakoTekst()) == numer &&
           ALLTRIM(d.pole("NAZWA_SKR").jakoTekst()) == KsiegowanieZUS::NAZWA_SKROCONA;
}

// Scans the table from its first row and gives the record number of the first match. The scan
// moves the current row, so the caller must go to the returned record before writing.
std::optional<std::uint32_t> zaksiegowany(ObszarRoboczy& d, int rok, const std::string& numer)
{
    for (d.naPoczatek(); !d.eof(); d.pomin())
        if (jestWpisem(d, rok, numer)) return d.numerRekordu();
    return std::nullopt;
}

} // namespace

std::string KsiegowanieZUS::numerDokumentu(int miesiac, int rok, const std::string& nazwisko, const std::string& imie)
{
    std::string numer = "DRA " + okresZUS(miesiac, rok) + " " + ALLTRIM(nazwisko) + " " + ALLTRIM(imie);
    // Without a surname and first name the text would end in spaces.
    numer = ALLTRIM(numer);
    // The column holds 45 characters; a longer name is cut at a whole character.
    const QString q = QString::fromStdString(numer);
    // trimmed() matters when the cut falls right after a space: jestWpisem compares with the
    // column after ALLTRIM, so a number ending in a space would not be found again.
    return q.size() > 45 ? q.left(45).trimmed().toStdString() : numer;
}

// Works in three stages: the settings and names are copied from the partner's row, the
// contributions are computed, and then DZIENNIK is opened and the months are posted. The copies
// are needed because the last stage runs with another table selected.
std::string KsiegowanieZUS::ksieguj(int odMiesiaca, int doMiesiaca)
{
    const int rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    if (SELECT() == 0) return TEKST_BEZ_WSPOLNIKA;
    ObszarRoboczy& w = biezacyObszar();
    if (w.eof() || !w.maPole("ZUS_WSP") || !w.maPole("PESEL")) return TEKST_BEZ_WSPOLNIKA;
    const int obszar = SELECT();
    const std::uint32_t rekord = w.numerRekordu();
    const bool spoleczne = logiczna(w, "PKPIR");
    const bool zdrowotna = logiczna(w, "PKPIR_Z");
    const bool wTymSamym = logiczna(w, "SKLADKI");
    const std::string nazwisko = tekstPola(w, "NAZWISKO");
    const std::string imie = tekstPola(w, "IMIE");
    const std::string pesel = tekstPola(w, "PESEL");
    if (!spoleczne && !zdrowotna) return TEKST_ODLICZANE;

    // The month's contributions as the calculator computes them from the saved row.
    ZusWspolnika z;
    z.fromDB();
    z.fromArray(z.oblicz(z.toArray()));
    // Whatever the calculation left selected, the partner's area stands on its row again before
    // the book is opened.
    DBSELECTAREA(obszar);
    biezacyObszar().idzDo(rekord);

    std::vector<std::string> wynik;
    KontekstZbioru k;
    if (!k.otworz("DZIENNIK")) return TEKST_DZIENNIKA;
    ObszarRoboczy& d = biezacyObszar();
    // One posting: the contributions of okres (a month of rokSkladek), paid in month zaplata of
    // this year; opis says which contributions they are.
    const auto zaksieguj = [&](int miesiacSkladek, int rokSkladek, int zaplata, std::int64_t grosze,
                               const std::string& opis) {
        const std::string okres = okresZUS(miesiacSkladek, rokSkladek);
        // Paid by the 20th (up to 2021 the 10th) of the month of payment.
        const Data dzien(rok, zaplata, rok >= 2022 ? 20 : 10);
        // A closed period's book stays as it was closed.
        if (const Wartosc zamkniecie = podstawy::wiersz::ustawienieFirmy("ZAMK_DATA");
            !zamkniecie.pusta() && zamkniecie.jakoData() >= dzien) {
            // The closing day itself counts as closed: ZAMK_DATA of 20 April 2026 refuses a
            // payment dated 20 April, while 19 April lets it through.
            wynik.push_back(okres + ": nie zaksięgowano – okres księgowy do dnia " + DTOC(zamkniecie.jakoData()) +
                            " jest zamknięty.");
            return;
        }
        const std::string numer = numerDokumentu(miesiacSkladek, rokSkladek, nazwisko, imie);
        // The look-up comes before any lock, because the question below may wait long for the
        // user; what it found is checked again once a lock is held.
        const std::optional<std::uint32_t> istniejacy = zaksiegowany(d, rok, numer);
        if (istniejacy &&
            !PYTANIE("Składki ZUS za " + okres + " są już zaksięgowane (dokument \"" + numer +
                     "\"). Czy zaksięgować je ponownie, zastępując ten dokument?")) {
            wynik.push_back(okres + ": nie zaksięgowano ponownie – pozostał dokument \"" + numer + "\".");
            return;
        }
        bool zablokowany = false;
        bool plikZablokowany = false;
        if (istniejacy) {
            d.idzDo(*istniejacy);
            zablokowany = RECLOCK();
            // The row as it stands under its lock: another workstation may have changed or
            // removed it while the question waited.
            if (zablokowany && !jestWpisem(d, rok, numer)) {
                RECUNLOCK();
                wynik.push_back(okres + ": nie zaksięgowano – dokument \"" + numer +
                                "\" został w tym czasie zmieniony lub usunięty na innym stanowisku; zaksięguj ponownie.");
                return;
            }
        } else {
            // A first posting: another workstation may be posting the same month now. The
            // table's lock makes the look-up and the append one step, so the month is looked
            // for again under it and appended only when it is still not there.
            if (!d.zablokujPlik(false)) {
                wynik.push_back(okres + ": nie zaksięgowano – " + TEKST_BLOKADY);
                return;
            }
            if (zaksiegowany(d, rok, numer)) {
                d.odblokujPlik();
                wynik.push_back(okres + ": nie zaksięgowano – dokument \"" + numer +
                                "\" został w tym czasie zaksięgowany na innym stanowisku; zaksięguj ponownie, aby go zastąpić.");
                return;
            }
            zablokowany = RECAPPEND();
            // A refused append must give the table's lock back here, as the common exit below does
            // not.
            if (!zablokowany) d.odblokujPlik();
            // The table's lock is kept past the append: until ROK, NUMER_DOK and NAZWA_SKR are
            // written, a look-up from another workstation would not recognise the new row.
            plikZablokowany = zablokowany;
        }
        if (!zablokowany) {
            wynik.push_back(okres + ": nie zaksięgowano – " + TEKST_BLOKADY);
            return;
        }
        // ROK, NUMER_DOK and NAZWA_SKR are the fields jestWpisem compares. A change to how they
        // are written must be made there too, or the next posting adds a second row.
        d.ustawPole("ROK", Wartosc(rok));
        d.ustawPole("ROK_KS", Wartosc(rok));
        d.ustawPole("MIES_KS", Wartosc(zaplata));
        d.ustawPole("DZIEN", Wartosc(dzien.dzien()));
        d.ustawPole("DATA", Wartosc(dzien));
        d.ustawPole("DATA_ZDAR", Wartosc(dzien));
        d.ustawPole("NUMER_DOK", Wartosc(numer));
        d.ustawPole("NAZWA_SKR", Wartosc(std::string(NAZWA_SKROCONA)));
        d.ustawPole("NAZWA_PEL", Wartosc(std::string(NAZWA_PELNA)));
        d.ustawPole("KSIEGA", Wartosc(KOLUMNA));
        // All ten amounts are cleared first, since a replaced row still holds those it had before;
        // then column 13 alone gets the sum.
        for (int kol = 7; kol <= 16; ++kol)
            d.ustawPole("K_" + std::to_string(kol), Wartosc(0));
        d.ustawPole("K_13", Wartosc(zGroszy(grosze)));
        d.ustawPole("BRUTTO", Wartosc(zGroszy(grosze)));
        d.ustawPole("OPIS_KDBR", Wartosc(opis + " za " + okres + " - " + nazwisko + " " + imie));
        RECUNLOCK();
        // Released only after the row is complete. A replaced row was held by its own lock and
        // never took this one.
        if (plikZablokowany) d.odblokujPlik();
        podstawy::FunkcjeKsiegowe::uzupelnijUIDJesliBrakuje();
        wynik.push_back(okres + ": zaksięgowano " + kwotaZUS(grosze) + " w kolumnie 13 w miesiącu " +
                        okresZUS(zaplata, rok) + " (dokument \"" + numer + "\").");
    };
    // With both flags the text reads "Składki na ubezpieczenia społeczne i składka zdrowotna";
    // with one flag it has only that part.
    const std::string opis = std::string(spoleczne ? "Składki na ubezpieczenia społeczne" : "") +
                             (spoleczne && zdrowotna ? " i " : "") + (zdrowotna ? "składka zdrowotna" : "");

    // The previous December's social contributions, paid in January when last year's row of the
    // person paid them in the next month, are January's entry of this year's book.
    if (odMiesiaca <= 1 && doMiesiaca >= 1 && spoleczne) {
        // In the book of 2026 this posts the period 12/2025 with payment month 1, dated 20 January
        // 2026. Its number carries 12/2025, so it cannot be confused with this year's December.
        std::string odmowa;
        const auto grudzien = ZusWspolnika::spoleczneGrudniaWStyczniu(pesel, rok, &odmowa);
        // No value means the amount is not known, and the reason is reported. A 0 passes without a
        // sentence, as there is nothing to post.
        if (!grudzien)
            wynik.push_back(okresZUS(12, rok - 1) + ": nie zaksięgowano – " + odmowa + ".");
        else if (*grudzien > 0)
            zaksieguj(12, rok - 1, 1, *grudzien, "Składki na ubezpieczenia społeczne");
    }
    // Months outside 1 to 12 are dropped, which keeps the index used by kwotaMiesiaca in range.
    for (int m = std::max(1, odMiesiaca); m <= std::min(12, doMiesiaca); ++m) {
        // March is booked in March or, when paid a month later, in April. December paid later
        // gives 13, a month this year's book does not have.
        const int zaplata = wTymSamym ? m : m + 1;
        if (zaplata > 12) {
            wynik.push_back(okresZUS(m, rok) + ": nie zaksięgowano – składki za grudzień płaci się w styczniu " +
                            std::to_string(rok + 1) + " i księguje w księdze tego roku.");
            continue;
        }
        const Kwota kwota = kwotaMiesiaca(z, m, spoleczne, zdrowotna, rok);
        if (!kwota.grosze) {
            wynik.push_back(okresZUS(m, rok) + ": nie zaksięgowano – " + kwota.dlaczego + ".");
            continue;
        }
        zaksieguj(m, rok, zaplata, *kwota.grosze, opis);
    }
    k.zamknij();
    // Selected only after the book is closed, so that closing it cannot leave another area current
    // for the caller.
    DBSELECTAREA(obszar);
    std::string tekst;
    for (const std::string& s : wynik)
        tekst += (tekst.empty() ? "" : "\r\n") + s;
    return tekst;
}

// Keeps the partner's record number, PESEL and name rather than a reference to the row; the row is
// looked up anew when the posting button is pressed.
void KsiegowanieZUS::nowe()
{
    if (SELECT() == 0 || biezacyObszar().eof() || !biezacyObszar().maPole("ZUS_WSP")) {
        NIEPOWODZENIE(TEKST_BEZ_WSPOLNIKA);
        return;
    }
    const std::uint32_t rekord = biezacyObszar().numerRekordu();
    const std::string pesel = tekstPola(biezacyObszar(), "PESEL");
    const std::string kto = tekstPola(biezacyObszar(), "NAZWISKO") + " " + tekstPola(biezacyObszar(), "IMIE");
    // An unset or odd value is brought into range: 0 gives January, 13 gives December. Both month
    // fields start from it.
    const int biezacy = std::clamp(static_cast<int>(ZmiennePubliczne::pobierz("MiesiacKsiegowy").liczbaLubZero()), 1, 12);

    auto* okno = new OknoModalne;
    okno->setObjectName(klasaKsiegowaniaZUS);
    okno->init({330, 140}, TYTUL);
    okno->create();
    QWidget* obszarOkna = okno->drawingArea();
    // A QPointer turns null when its object is deleted, so the buttons' actions can tell that the
    // window or a field is gone.
    QPointer<OknoModalne> o = okno;
    new Napis(obszarOkna, {10, 110}, "Wspólnik: " + ALLTRIM(kto), {310, 20});
    new Napis(obszarOkna, {10, 80}, "Od miesiąca");
    auto* od = new PoleWyboruMiesiaca(obszarOkna, {120, 80}, {190, 20});
    od->setObjectName("poleOdMiesiaca");
    od->create();
    od->ustawDana(Wartosc(biezacy));
    od->setAccessibleName("Od miesiąca");
    new Napis(obszarOkna, {10, 50}, "Do miesiąca");
    auto* doM = new PoleWyboruMiesiaca(obszarOkna, {120, 50}, {190, 20});
    doM->setObjectName("poleDoMiesiaca");
    doM->create();
    doM->ustawDana(Wartosc(biezacy));
    doM->setAccessibleName("Do miesiąca");
    QPointer<PoleWyboruMiesiaca> po = od;
    QPointer<PoleWyboruMiesiaca> pd = doM;

    auto* ksieguj = new PrzyciskZIkona(obszarOkna, Pozycja{60, 10}, {100, 25}, "Księguj", 9);
    ksieguj->setObjectName("przyciskKsieguj");
    ksieguj->activate = [o, po, pd, rekord, pesel, kto](PrzyciskZIkona&) {
        if (!o || !po || !pd) return;
        // The months are read before destroy(), because the fields belong to the window.
        const int m1 = static_cast<int>(po->pobierzDana().liczbaLubZero());
        const int m2 = static_cast<int>(pd->pobierzDana().liczbaLubZero());
        o->destroy();
        // The partner's row read again in an area of its own, proved by its person: the window
        // that opened the dialog may have moved or closed its own meanwhile.
        std::string wynik;
        {
            // ksieguj works on the current row of the selected area, so WSPOLNIK has to be open
            // and standing on the partner when it is called.
            KontekstZbioru k;
            if (k.otworz("WSPOLNIK")) {
                ObszarRoboczy& w = biezacyObszar();
                w.idzDo(rekord);
                // Months chosen in reverse are swapped: 5 and 2 post February to May.
                if (!w.eof() && !w.usuniety() && tekstPola(w, "PESEL") == pesel &&
                    tekstPola(w, "NAZWISKO") + " " + tekstPola(w, "IMIE") == kto)
                    wynik = KsiegowanieZUS::ksieguj(std::min(m1, m2), std::max(m1, m2));
            }
        }
        if (wynik.empty()) {
            NIEPOWODZENIE(TEKST_BEZ_WSPOLNIKA);
            return;
        }
        POWIADOMIENIE(wynik);
    };
    auto* anuluj = new PrzyciskZIkona(obszarOkna, Pozycja{170, 10}, {100, 25}, "Anuluj", 24);
    anuluj->setObjectName("przyciskAnuluj");
    anuluj->activate = [o](PrzyciskZIkona&) {
        if (o) o->destroy();
    };
    okno->pokaz();
}

void KsiegowanieZUS::zarejestrujKlase()
{
    // Creating the class by name shows the dialog; the caller gets no object back.
    RejestrKlas::instancja().zarejestruj(klasaKsiegowaniaZUS, [](Argumenty) -> ObiektPtr {
        nowe();
        return nullptr;
    });
}

} // namespace jx
