/*
 * Moves a tax scale between three shapes: the fields on screen, the plain struct Skala, and either
 * a database row or an array of {name, value} pairs. Nearly every path goes through Skala, so a
 * column added there has to be added to each reader and writer. Stored numbers that are damaged
 * cannot pass through Skala and are handled field by field, using the table that polaKolumn
 * builds. A save runs polaWypelnione first and zapiszZmiany after it, since only the former checks
 * anything. The number of brackets is stored less 3 and shown in full.
 */
#include "PoleSkaliPodatkowej.h"

#include "Katalog.h"
#include "Komunikaty.h"
#include "Napis.h"
#include "PoleLiczby.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "ProstaPrzegladarka.h"
#include "Tekst.h"
#include "ZbiorRekordow.h"

#include <QCheckBox>

#include <cmath>
#include <string>

namespace jx {

namespace {

// Builds a numbered column name, so nazwa("STAWKA", 2) gives "STAWKA2". The number counts from 1,
// while the arrays count from 0, hence the k - 1 and k + 1 in the callers.
std::string nazwa(const char* rdzen, int k)
{
    return rdzen + std::to_string(k);
}

// Compares amounts rounded to two decimals, so that binary noise is not taken for an edit: 0.1 +
// 0.2 and 0.3 count as equal, 0.30 and 0.31 do not.
bool rowneKwoty(double a, double b)
{
    return ZAOKRAGLIJ(a, 2) == ZAOKRAGLIJ(b, 2);
}

// An amount as a message writes it: never broken over two lines.
std::string bezPodzialu(std::string t)
{
    // Going byte by byte does not damage Polish letters, because in UTF-8 the space byte never
    // occurs inside a longer character.
    std::string w;
    for (char c : t)
        w += c == ' ' ? std::string("\u00a0") : std::string(1, c);
    return w;
}

// The values a field may hold, with the words that tell the user so.
struct Zakres {
    double od, doKwoty;
    const char* jednostka;
    std::string opis() const
    {
        // Decimals are written only where they matter: 0 and 100 stand bare, while 0.01 gets two
        // places. The unit follows the upper bound only.
        return "od " + bezPodzialu(PoleZlotowki::formatuj(od, od == 0 ? 0 : 2)) + " do " +
               bezPodzialu(PoleZlotowki::formatuj(doKwoty, doKwoty == std::floor(doKwoty) ? 0 : 2) + jednostka);
    }
};

// The field holds an amount within the range (a typed minus, or a text that is no amount,
// is not).
bool w(const PoleZlotowki& pole, const Zakres& z)
{
    const double v = pole.pobierzDana().jakoLiczba();
    // Both ends belong to the range. With a lower bound of 0.01 a zero is refused, which is how a
    // bracket in use is made to have a value.
    return pole.poprawna() && v >= z.od && v <= z.doKwoty;
}

// The range's message, after the reason the text is no number when it is none (an exponent, a
// letter, a minus, too many digits), the field named as the range names it.
std::string bladPolaSkali(const PoleZlotowki& pole, const std::string& nazwa, const std::string& zakres)
{
    const std::string powod = pole.blad(nazwa);
    return powod.empty() ? zakres : powod + " " + zakres;
}

// The largest amount the ROK column holds: its width less the point and the decimals.
double najwiekszaKwota(const std::string& kolumna)
{
    const OpisTabeli* t = Katalog::tabela("ROK");
    const PoleTabeli* p = t ? t->pole(kolumna) : nullptr;
    // A column the catalogue does not know gets the limit 0, so its field then accepts nothing but
    // zero.
    if (p == nullptr) return 0;
    // A column 12 wide with 2 decimals has 12 - 3 = 9 whole digits, which gives 1000000000 - 0.01
    // = 999999999.99. Without decimals there is no point to subtract either.
    const int calosci = p->dlugosc - (p->dziesietne > 0 ? p->dziesietne + 1 : 0);
    return std::pow(10.0, calosci) - std::pow(10.0, -p->dziesietne);
}

} // namespace

PoleSkaliPodatkowej::Skala PoleSkaliPodatkowej::Skala::zWiersza(const ZbiorRekordow& w)
{
    Skala s;
    for (int k = 1; k <= 3; ++k)
        s.progi[k - 1] = w.pole(nazwa("PROG_POD", k)).jakoLiczba();
    for (int k = 1; k <= 4; ++k) {
        s.stawki[k - 1] = w.pole(nazwa("STAWKA", k)).jakoLiczba();
        // The flag is whether the column holds anything, not its exact value; zapisz writes it
        // back as 1 or 0.
        s.bezKwoty[k - 1] = !w.pole(nazwa("PROG_RUP", k)).pusta();
    }
    s.iloscPr = static_cast<int>(w.pole("ILOSC_PR").liczbaLubZero());
    s.ulga = w.pole("ULGA_POD").jakoLiczba();
    s.kwotaZmniejszajaca = w.pole("KW_ZM_POD").jakoLiczba();
    return s;
}

PoleSkaliPodatkowej::Skala PoleSkaliPodatkowej::Skala::zPar(const Wartosc& pary)
{
    Skala s;
    // Anything but an array gives a scale of zeros, which the field shows as 3 brackets because
    // iloscPr is 0.
    if (!pary.jestTablica()) return s;
    for (const Wartosc& para : *pary.tablica()) {
        // An element that is not a pair is passed over and the rest are still read. If a name
        // comes twice, the later value stays.
        if (!para.jestTablica() || para.tablica()->size() < 2) continue;
        const std::string n = UPPER(para.tablica()->at(0).jakoTekst());
        const Wartosc& v = para.tablica()->at(1);
        for (int k = 1; k <= 4; ++k) {
            // The loop runs to 4 for the rates and flags, but there are only three thresholds, so
            // the k <= 3 test keeps the index inside progi.
            if (k <= 3 && n == nazwa("PROG_POD", k)) s.progi[k - 1] = v.jakoLiczba();
            if (n == nazwa("STAWKA", k)) s.stawki[k - 1] = v.jakoLiczba();
            if (n == nazwa("PROG_RUP", k)) s.bezKwoty[k - 1] = !v.pusta();
        }
        if (n == "ILOSC_PR") s.iloscPr = static_cast<int>(v.liczbaLubZero());
        if (n == "ULGA_POD") s.ulga = v.jakoLiczba();
        if (n == "KW_ZM_POD") s.kwotaZmniejszajaca = v.jakoLiczba();
    }
    return s;
}

void PoleSkaliPodatkowej::Skala::zapisz(ZbiorRekordow& w) const
{
    for (int k = 1; k <= 3; ++k)
        w.ustawPole(nazwa("PROG_POD", k), Wartosc(progi[k - 1]));
    for (int k = 1; k <= 4; ++k) {
        w.ustawPole(nazwa("STAWKA", k), Wartosc(stawki[k - 1]));
        w.ustawPole(nazwa("PROG_RUP", k), Wartosc(bezKwoty[k - 1] ? 1 : 0));
    }
    w.ustawPole("ILOSC_PR", Wartosc(iloscPr));
    w.ustawPole("ULGA_POD", Wartosc(ulga));
    w.ustawPole("KW_ZM_POD", Wartosc(kwotaZmniejszajaca));
}

PoleSkaliPodatkowej::PoleSkaliPodatkowej(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleEdycyjne(rodzic, pozycja, rozmiar)
{
    new Napis(this, {10, 165}, "Liczba przedziałów skali");
    liczbaPrzedzialow_ = new PoleLiczby(this, {200, 165}, {30, 20});
    liczbaPrzedzialow_->Ustaw(1, 0, false);
    new Napis(this, {110, 140}, "Próg");
    new Napis(this, {260, 140}, "Stawka");
    new Napis(this, {360, 140}, "Bez kwoty zmniejszającej podatek");
    for (int k = 0; k < 4; ++k) {
        // The bracket rows stand at 115, 90, 65 and 40, between the captions at 140 and the two
        // amounts at 10.
        const int y = 115 - 25 * k;
        new Napis(this, {10, y}, "Przedział " + std::to_string(k + 1));
        if (k < 3) {
            progi_[k] = new PoleZlotowki(this, {110, y}, {130, 20});
            progi_[k]->ustaw(0, 2, false);
        } else {
            // The last bracket has no upper end, so a text takes the place of a threshold field
            // and progi_ has one element fewer than stawki_.
            new Napis(this, {110, y}, "powyżej progu 3");
        }
        stawki_[k] = new PoleZlotowki(this, {260, y}, {70, 20}, "%");
        stawki_[k]->ustaw(0, 2, false);
        bezKwoty_[k] = new PoleZaznaczenia(this, {360, y}, "");
        // The box stands under its column's caption only: a screen reader needs its name.
        bezKwoty_[k]->pole()->setAccessibleName(
            QString::fromStdString("Przedział " + std::to_string(k + 1) + ": bez kwoty zmniejszającej podatek"));
    }
    new Napis(this, {10, 10}, "Kwota wolna od podatku");
    ulga_ = new PoleZlotowki(this, {160, 10}, {120, 20});
    ulga_->ustaw(0, 2, false);
    new Napis(this, {300, 10}, "Kwota zmniejszająca podatek");
    kwota_ = new PoleZlotowki(this, {460, 10}, {120, 20});
    kwota_->ustaw(0, 2, false);
    // Focus given to the whole control lands on the number of brackets.
    setFocusProxy(liczbaPrzedzialow_);
}

PoleSkaliPodatkowej::Skala PoleSkaliPodatkowej::skala() const
{
    Skala s;
    for (int k = 0; k < 3; ++k)
        s.progi[k] = progi_[k]->pobierzDana().jakoLiczba();
    for (int k = 0; k < 4; ++k) {
        s.stawki[k] = stawki_[k]->pobierzDana().jakoLiczba();
        s.bezKwoty[k] = bezKwoty_[k]->pobierzDana().jakoLogiczna();
    }
    // Turns the shown count into the stored one: 4 brackets become 1, and 1 bracket becomes -2. A
    // count read as zero gives -3, which polaWypelnione refuses.
    s.iloscPr = static_cast<int>(liczbaPrzedzialow_->pobierzDana().liczbaLubZero()) - 3;
    s.ulga = ulga_->pobierzDana().jakoLiczba();
    s.kwotaZmniejszajaca = kwota_->pobierzDana().jakoLiczba();
    return s;
}

void PoleSkaliPodatkowej::ustawSkale(const Skala& s)
{
    for (int k = 0; k < 3; ++k)
        progi_[k]->ustawDana(Wartosc(s.progi[k]));
    for (int k = 0; k < 4; ++k) {
        stawki_[k]->ustawDana(Wartosc(s.stawki[k]));
        bezKwoty_[k]->ustawDana(Wartosc(s.bezKwoty[k]));
    }
    liczbaPrzedzialow_->ustawDana(Wartosc(s.iloscPr + 3));
    ulga_->ustawDana(Wartosc(s.ulga));
    kwota_->ustawDana(Wartosc(s.kwotaZmniejszajaca));
}

// The order here is the order in which polaWypelnione looks for damaged values, so it decides
// which field is reported first. The PROG_RUP check boxes are not in the table, and its users
// handle them in loops of their own.
std::vector<PoleSkaliPodatkowej::PoleKolumny> PoleSkaliPodatkowej::polaKolumn() const
{
    std::vector<PoleKolumny> p;
    p.push_back({liczbaPrzedzialow_, "ILOSC_PR", "Liczba przedziałów skali", 3});
    for (int k = 0; k < 4; ++k)
        p.push_back({stawki_[k], nazwa("STAWKA", k + 1), "Stawka przedziału " + std::to_string(k + 1), 0});
    for (int k = 0; k < 3; ++k)
        p.push_back({progi_[k], nazwa("PROG_POD", k + 1), "Próg przedziału " + std::to_string(k + 1), 0});
    p.push_back({ulga_, "ULGA_POD", "Kwota wolna od podatku", 0});
    p.push_back({kwota_, "KW_ZM_POD", "Kwota zmniejszająca podatek", 0});
    return p;
}

void PoleSkaliPodatkowej::wypelnijPola(const ZbiorRekordow& wiersz)
{
    // A number stored damaged goes to its field as it is, shown as its bytes: no scale is read
    // from it, and the rest of the row is shown as stored.
    bool uszkodzona = false;
    for (const PoleKolumny& p : polaKolumn())
        if (wiersz.maPole(p.kolumna) && wiersz.pole(p.kolumna).jestUszkodzona()) uszkodzona = true;
    if (!uszkodzona) {
        ustawSkale(Skala::zWiersza(wiersz));
        return;
    }
    // The check boxes are outside polaKolumn and have to be filled separately on this path.
    for (int k = 0; k < 4; ++k)
        bezKwoty_[k]->ustawDana(Wartosc(!wiersz.pole(nazwa("PROG_RUP", k + 1)).pusta()));
    for (const PoleKolumny& p : polaKolumn()) {
        // A column absent from the row is treated as a stored 0. A damaged value is passed on
        // untouched, without the shift, so that saZmiany can later find it equal to the stored
        // one; a sound ILOSC_PR of -1 is shown as 2.
        const Wartosc w = wiersz.maPole(p.kolumna) ? wiersz.pole(p.kolumna) : Wartosc(0.0);
        p.pole->ustawDana(w.jestUszkodzona() ? w : Wartosc(w.liczbaLubZero() + p.przesuniecie));
    }
}

bool PoleSkaliPodatkowej::saZmiany(const ZbiorRekordow& wiersz) const
{
    // A field left on a damaged stored number is no change; anything typed over it is one.
    bool uszkodzona = false;
    for (const PoleKolumny& p : polaKolumn()) {
        const Wartosc a = p.pole->pobierzDana();
        const Wartosc b = wiersz.pole(p.kolumna);
        // Pairs sound on both sides are left for the comparison below. Damage on one side only
        // means that the field and the row differ.
        if (!a.jestUszkodzona() && !b.jestUszkodzona()) continue;
        uszkodzona = true;
        if (!(a.jestUszkodzona() && b.jestUszkodzona() && a == b)) return true;
    }
    if (uszkodzona) {
        // A box should be ticked exactly when its column is not empty, so a tick equal to pusta()
        // means the user has changed it.
        for (int k = 0; k < 4; ++k)
            if (bezKwoty_[k]->pobierzDana().jakoLogiczna() == wiersz.pole(nazwa("PROG_RUP", k + 1)).pusta())
                return true;
        for (const PoleKolumny& p : polaKolumn()) {
            // Takes the shift off before comparing: a shown count of 2 matches a stored -1. A
            // sound field over a damaged column cannot get here, as the first loop has already
            // answered true for it.
            const Wartosc a = p.pole->pobierzDana();
            if (!a.jestUszkodzona() &&
                !rowneKwoty(a.liczbaLubZero() - p.przesuniecie, wiersz.pole(p.kolumna).liczbaLubZero()))
                return true;
        }
        return false;
    }
    const Skala a = skala();
    const Skala b = Skala::zWiersza(wiersz);
    // The count and the flags are compared exactly, the amounts below only to two decimals.
    if (a.iloscPr != b.iloscPr || a.bezKwoty != b.bezKwoty) return true;
    for (int k = 0; k < 3; ++k)
        if (!rowneKwoty(a.progi[k], b.progi[k])) return true;
    for (int k = 0; k < 4; ++k)
        if (!rowneKwoty(a.stawki[k], b.stawki[k])) return true;
    return !rowneKwoty(a.ulga, b.ulga) || !rowneKwoty(a.kwotaZmniejszajaca, b.kwotaZmniejszajaca);
}

bool PoleSkaliPodatkowej::polaWypelnione()
{
    // A field still on a damaged stored number is refused by name before anything is read:
    // no scale is saved that holds it.
    for (const PoleKolumny& p : polaKolumn())
        if (const Wartosc w = p.pole->pobierzDana(); w.jestUszkodzona()) {
            NIEPOWODZENIE("Pole „" + p.etykieta + "” ma uszkodzoną zapisaną wartość „" + tekstKomorki(w).toStdString() +
                          "”: wpisz właściwą wartość.");
            p.pole->setFocus(Qt::OtherFocusReason);
            return false;
        }
    // Read only once no field holds a damaged value, because a Skala has room for plain numbers
    // alone.
    const Skala s = skala();
    const int przedzialy = s.iloscPr + 3;
    // Tells the message, puts the focus on the offending field and answers false, so each check
    // can end with a single return and the user sees one problem at a time.
    const auto zle = [](PoleEdycyjne* pole, const std::string& tekst) {
        NIEPOWODZENIE(tekst);
        pole->setFocus(Qt::OtherFocusReason);
        return false;
    };
    // Checked before the rest because the count decides which rates and thresholds below are
    // required.
    if (przedzialy < 1 || przedzialy > 4) return zle(liczbaPrzedzialow_, TEKST_LICZBY_PROGOW);
    // Every value is checked against what its column holds before any is written, so a save
    // is stored whole or refused whole. A bracket in use needs its rate (and, but for the
    // last, its threshold); one not in use may stay 0.
    for (int k = 0; k < 4; ++k) {
        // With 2 brackets, rates 1 and 2 must be at least 0.01, while rates 3 and 4 may be 0 but
        // are still held to the limit of 100.
        const bool wUzyciu = k < przedzialy;
        const Zakres z{wUzyciu ? 0.01 : 0.0, 100.0, ""};
        const std::string nazwa = "Stawka przedziału " + std::to_string(k + 1);
        if (!w(*stawki_[k], z))
            return zle(stawki_[k], bladPolaSkali(*stawki_[k], nazwa, nazwa + " musi być liczbą " + z.opis() + "."));
    }
    for (int k = 0; k < 3; ++k) {
        // The last bracket in use is open-ended, so one threshold fewer than rates is required:
        // with 2 brackets only threshold 1, with 1 bracket none.
        const bool wUzyciu = k + 1 < przedzialy;
        const Zakres z{wUzyciu ? 0.01 : 0.0, najwiekszaKwota("PROG_POD" + std::to_string(k + 1)), " zł"};
        const std::string nazwa = "Próg przedziału " + std::to_string(k + 1);
        if (!w(*progi_[k], z))
            return zle(progi_[k], bladPolaSkali(*progi_[k], nazwa, nazwa + " musi być kwotą " + z.opis() + "."));
        // Each bracket but the last ends at its threshold, above the one before it.
        if (wUzyciu && k > 0 && s.progi[k] <= s.progi[k - 1])
            return zle(progi_[k], "Próg przedziału " + std::to_string(k + 1) + " musi być wyższy niż próg przedziału " +
                                      std::to_string(k) + ".");
    }
    // Both amounts may be 0 whatever the number of brackets; only the width of their columns
    // limits them from above.
    const std::pair<PoleZlotowki*, const char*> kwoty[] = {{ulga_, "ULGA_POD"}, {kwota_, "KW_ZM_POD"}};
    for (const auto& [pole, kolumna] : kwoty) {
        const Zakres z{0.0, najwiekszaKwota(kolumna), " zł"};
        const std::string nazwa = pole == ulga_ ? "Kwota wolna od podatku" : "Kwota zmniejszająca podatek";
        if (!w(*pole, z)) return zle(pole, bladPolaSkali(*pole, nazwa, nazwa + " musi być kwotą " + z.opis() + "."));
    }
    return true;
}

// Writes every scale column, changed or not, and checks nothing itself, so polaWypelnione must
// have answered true for the values now shown.
void PoleSkaliPodatkowej::zapiszZmiany(ZbiorRekordow& wiersz) const
{
    skala().zapisz(wiersz);
}

std::optional<PoleSkaliPodatkowej::Skala> PoleSkaliPodatkowej::skalaDomyslna(int rok)
{
    const Wartosc wiersze = XDLDATA("ROK");
    std::optional<Skala> wynik;
    int najblizszy = 0;
    for (const Wartosc& w : *wiersze.tablica()) {
        // A row without ROK_KS keeps year 0 and is never chosen, because najblizszy starts at 0
        // and the test below is strict.
        int rokWiersza = 0;
        for (const Wartosc& para : *w.tablica())
            if (para.tablica()->at(0).jakoTekst() == "ROK_KS") {
                rokWiersza = static_cast<int>(para.tablica()->at(1).liczbaLubZero());
                break;
            }
        // Keeps the latest year not after the one asked for, whatever the order of the rows: among
        // 2019, 2022 and 2023, asking for 2021 gives 2019. Of two rows for the same year the first
        // stays.
        if (rokWiersza <= rok && rokWiersza > najblizszy) {
            najblizszy = rokWiersza;
            wynik = Skala::zPar(w);
        }
    }
    return wynik;
}

bool PoleSkaliPodatkowej::pobierz()
{
    // With bRok not set the year is 0, which no built-in row can match, so the call ends in the
    // message below and the fields keep what they show.
    const int rok = bRok ? static_cast<int>(bRok().liczbaLubZero()) : 0;
    const auto s = skalaDomyslna(rok);
    if (!s) {
        NIEPOWODZENIE("Nie można było odnaleźć danych roku " + std::to_string(rok) + ". Spróbuj uaktualnić program.");
        return false;
    }
    ustawSkale(*s);
    return true;
}

// Uses the names that zPar looks for, so the result can be handed back to ustawDana. The count
// goes out in its stored form, less 3, and the flags as 1 or 0.
Wartosc PoleSkaliPodatkowej::pobierzDana() const
{
    const Skala s = skala();
    Tablica t;
    for (int k = 1; k <= 3; ++k)
        t.push_back(Wartosc{Wartosc(nazwa("PROG_POD", k)), Wartosc(s.progi[k - 1])});
    for (int k = 1; k <= 4; ++k)
        t.push_back(Wartosc{Wartosc(nazwa("STAWKA", k)), Wartosc(s.stawki[k - 1])});
    for (int k = 1; k <= 4; ++k)
        t.push_back(Wartosc{Wartosc(nazwa("PROG_RUP", k)), Wartosc(s.bezKwoty[k - 1] ? 1 : 0)});
    t.push_back(Wartosc{Wartosc("ILOSC_PR"), Wartosc(s.iloscPr)});
    t.push_back(Wartosc{Wartosc("ULGA_POD"), Wartosc(s.ulga)});
    t.push_back(Wartosc{Wartosc("KW_ZM_POD"), Wartosc(s.kwotaZmniejszajaca)});
    return Wartosc(std::move(t));
}

// Replaces the whole scale rather than merging into it: a column missing from the array is shown
// as 0, and a missing ILOSC_PR as 3 brackets.
void PoleSkaliPodatkowej::ustawDana(const Wartosc& wartosc)
{
    ustawSkale(Skala::zPar(wartosc));
}

} // namespace jx
