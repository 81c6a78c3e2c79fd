/*
 * Keeps the documents of a closed period as rows of one array, shows them as a list with ticks and
 * an editable name, and joins the descriptions for the mail. A row is an array of 14 elements
 * addressed from 1, the first telling an entry (1) from a row that stands for all entries (2). The
 * adding methods append entries, and a new amount first clears the amount it replaces in earlier
 * rows, so that it is not told twice. Ticks travel both ways: one in an entry is summed up into
 * the rows for all, and one in such a row is copied to the entries.
 */
#include "PrzegladarkaZakonczeniaOkresu.h"

#include "BladWykonania.h"
#include "Dokumenty.h"
#include "Komunikaty.h"
#include "Opcje.h"
#include "PoleTekstowe.h"
#include "Tekst.h"
#include "ZmiennePubliczne.h"
#include "NumerNip.h"
#include "years/PESEL.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

#include <algorithm>

#include <array>

namespace jx {

namespace {

using P = PrzegladarkaZakonczeniaOkresu;

// The names stand in the order of the row's elements from the second on; the first element, the
// row's type, has no name here. A change in the layout of the rows must be made here as well.
constexpr std::array<const char*, 13> NAZWY = {"OSTRZEZENIE", "ZALACZ", "DOOPISU", "KOD",         "PODKOD",
                                               "NAZWA",       "KWOTA",  "PLIK",    "ORIENTATION", "TERMIN",
                                               "NR",          "OPIS",   "PESEL"};

// Counted in characters, not in bytes.
constexpr int MAKS_NAZWA = 255;

double rgb(int r, int g, int b)
{
    // Red takes the lowest byte: rgb(217, 83, 79) is 217 + 83 * 256 + 79 * 65536 = 5198809.
    return r + g * 256.0 + b * 65536.0;
}

const Wartosc& el(const Wartosc& wiersz, int n)
{
    // The empty value is static because a reference to it is returned. A value that is no array,
    // or a row that is too short, thus reads as nil instead of going out of bounds.
    static const Wartosc nic;
    if (!wiersz.jestTablica() || static_cast<int>(wiersz.tablica()->size()) < n) return nic;
    return (*wiersz.tablica())[static_cast<std::size_t>(n - 1)];
}

Wartosc& el(Tablica& wiersz, int n)
{
    // Writing past the end lengthens the row. That can move its elements, so do not keep a
    // reference from one call across another on the same row.
    if (static_cast<int>(wiersz.size()) < n) wiersz.resize(static_cast<std::size_t>(n));
    return wiersz[static_cast<std::size_t>(n - 1)];
}

Wartosc albo(const Wartosc& argument, Wartosc domyslna)
{
    // Only nil is replaced: an explicit false or an empty text stays as the caller gave it.
    return argument.jestNil() ? std::move(domyslna) : argument;
}

// A shared picture of the check columns; its number when the start-up has not set it.
Wartosc bitmapa(const char* publiczna, int numer)
{
    const Wartosc w = ZmiennePubliczne::istnieje(publiczna) ? ZmiennePubliczne::pobierz(publiczna) : Wartosc();
    return w.jestTablica() ? w : Wartosc(Tablica{Wartosc(numer), Wartosc(0.75)});
}

Wartosc zaznaczenie(const Wartosc& wiersz, int zrodlo, int znacznik)
{
    // An entry shows a tick or a cross only if it has what the mark refers to, a file or a
    // description. A row for all needs no source, but it too stays blank while its mark is not
    // logical.
    const bool dlaWszystkich = el(wiersz, P::TYP).liczbaLubZero() == 2;
    const Wartosc& z = el(wiersz, znacznik);
    if ((el(wiersz, zrodlo).pusta() && !dlaWszystkich) || !z.jestLogiczna()) return {};
    return z.logiczna() ? bitmapa("XbpBitmapYes", 9) : bitmapa("XbpBitmapCross", 24);
}

// A file's name without its folder, whichever separator the path uses.
std::string nazwaPliku(const std::string& sciezka)
{
    const std::size_t s = sciezka.find_last_of("/\\");
    return s == std::string::npos ? sciezka : sciezka.substr(s + 1);
}

bool ciemny()
{
    const auto o = opcje();
    return o && o->wartosc("darkMode").jakoLogiczna();
}

// The person (or taxpayer) an amount belongs to. The PESEL element carries a taxpayer's NIP
// for a declaration filed under a tax number, so two numbers written differently ("PL",
// dashes, blanks) stand for the same taxpayer. An empty element is the company's own row's
// (a partner's row without a PESEL is told apart by the browser, see bezTozsamosci).
bool tenSamPodmiot(const Wartosc& a, const Wartosc& b)
{
    // Two empty values are equal here and so match, while an empty one never matches a number.
    // Numbers that differ as text are compared first as NIP, then as PESEL.
    if (a == b) return true;
    if (!a.jestTekstem() || !b.jestTekstem() || a.pusta() || b.pusta()) return false;
    return tenSamNip(a.tekst(), b.tekst()) || podstawy::PESEL::tenSam(a.tekst(), b.tekst());
}

bool pustyPesel(const Wartosc& pesel)
{
    return !pesel.jestTekstem() || ALLTRIM(pesel.tekst()).empty();
}

} // namespace

PrzegladarkaZakonczeniaOkresu::PrzegladarkaZakonczeniaOkresu(QWidget* rodzic, Pozycja pozycja, jx::Rozmiar rozmiar)
    : PrzegladarkaEdytowalna(rodzic, pozycja, rozmiar)
{
    nWiersze = 2;
    *aArray = pustaTablica();
    lZmiennaIloscWierszy = false;
    pustyWiersz = [] { return pustyWierszDokumentow(); };
    // Tab goes on to the window's buttons (the arrows move among the cells): a list that kept
    // Tab among its cells left the buttons out of reach of the keyboard.
    setTabKeyNavigation(false);

    addColumn([](const Wartosc& w) { return zaznaczenie(w, PLIK, ZALACZ); }, 5, "Załącz", 'B');
    addColumn(
        [](const Wartosc& w) {
            // The subcode follows in brackets only when there is one, as in "VAT (JPK_V7M)".
            std::string t = el(w, KOD).jakoTekst();
            if (!el(w, PODKOD).pusta()) t += " (" + el(w, PODKOD).jakoTekst() + ")";
            return Wartosc(t);
        },
        15, "Kod");
    // The prefix is added only for display; the row keeps the bare name, which is also what the
    // editor receives below.
    addColumn([this](const Wartosc& w) { return Wartosc(ALLTRIM(cPrefiks + " " + el(w, NAZWA).jakoTekst())); }, 30,
              "Nazwa");
    addColumn([](const Wartosc& w) { return el(w, KWOTA); }, 13, "Kwota", 'K');
    addColumn([](const Wartosc& w) { return zaznaczenie(w, OPIS, DOOPISU); }, 5, "Kwota\r\ndo opisu", 'B');
    addColumn([](const Wartosc& w) { return el(w, TERMIN); }, 10, "Termin", 'D');
    addColumn(
        [](const Wartosc& w) {
            return el(w, PLIK).pusta() ? Wartosc() : Wartosc(Tablica{Wartosc(6), Wartosc(0.75)});
        },
        2, "", 'B');

    // The name is edited bare, without the prefix; a longer one than it holds is refused, not cut.
    ustawZwrot(K_NAZWA, [this](Wartosc& wiersz, const Wartosc& nowa) {
        if (!wiersz.jestTablica()) return false;
        const std::string tekst = nowa.jakoTekst();
        // The length is taken in code points, so "ł" counts once although it takes two bytes in
        // UTF-8. Returning false refuses the edit and leaves the stored name as it was.
        if (const auto dlugosc = QString::fromStdString(tekst).toUcs4().size(); dlugosc > MAKS_NAZWA) {
            int n = 0;
            // The setter is given the row but not its number, so the number for the message is
            // found by comparing addresses with the elements of aArray.
            for (std::size_t i = 0; i < aArray->size() && n == 0; ++i)
                if (&(*aArray)[i] == &wiersz) n = static_cast<int>(i) + 1;
            POWIADOMIENIE(nazwaKomorki(n, K_NAZWA) + " ma " + liczbaZnakow(static_cast<long long>(dlugosc)) +
                          ", a można w niej zapisać najwyżej " + liczbaZnakow(MAKS_NAZWA) + ".");
            return false;
        }
        el(*wiersz.tablica(), NAZWA) = Wartosc(tekst);
        return true;
    });
    ustawWartoscEdycji(K_NAZWA, [](const Wartosc& w) { return el(w, NAZWA); });
    czyEdytowalna = [this](int wiersz, int kolumna) { return edytowalna(wiersz, kolumna); };

    colorBlock = [](const Wartosc& w) { return kolorWiersza(w); };
    // Qt counts rows and columns from 0, the methods here from 1.
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& i) { przelaczZaznaczenie(i.row() + 1, i.column() + 1); });
    itemSelected = [this] { wybierz(); };
    // Every column as wide as its characters and its caption need; the name column takes
    // the rest of the width.
    create();
    // Needs the model's columns and captions, so it comes after create().
    rozlozKolumny();
}

void PrzegladarkaZakonczeniaOkresu::rozlozKolumny()
{
    // Every other column is as wide as its caption and its content need, a little more when
    // the window is wide; the name takes all that is left, so that names that differ only at
    // their end ("Podatkowa księga ... - sumy") read whole, and no column runs off.
    static constexpr std::array<int, 7> ZNAKI = {5, 8, 30, 13, 5, 10, 2};
    const int suma = 100;
    const int dostepne = viewport()->width();
    const QFontMetrics naglowka(horizontalHeader()->font());
    int inne = 0;
    // The loop ends at the model's own number of columns, so a call made while there are fewer
    // than seven does not address one that is missing.
    for (int k = 0; k < static_cast<int>(ZNAKI.size()) && k < model()->columnCount(); ++k) {
        // The name is left out here, and its number in the table goes unused, because its width is
        // known only when all the others have been added up.
        if (k == K_NAZWA - 1) continue;
        int podpis = 0;
        // A caption may have several lines, and the widest of them counts.
        for (const QString& linia : model()->headerData(k, Qt::Horizontal).toString().split('\n'))
            podpis = std::max(podpis, naglowka.horizontalAdvance(linia));
        // The date, the amount and the code are shown whole.
        if (k == K_TERMIN - 1) podpis = std::max(podpis, fontMetrics().horizontalAdvance("00-00-0000"));
        if (k == K_KWOTA - 1) podpis = std::max(podpis, fontMetrics().horizontalAdvance("00 000,00"));
        if (k == K_KOD - 1) podpis = std::max(podpis, fontMetrics().horizontalAdvance("PIT (PIT-5L)"));
        // The largest of three widths wins: the text with 14 to spare, the column's share in
        // percent, and 24. With 800 available the amount's share is 800 * 13 / 100 = 104.
        const int szerokosc = std::max({podpis + 14, dostepne * ZNAKI[static_cast<std::size_t>(k)] / suma, 24});
        setColumnWidth(k, szerokosc);
        inne += szerokosc;
    }
    // The name never falls below eight average characters, even if the columns together then
    // become wider than the view.
    setColumnWidth(K_NAZWA - 1, std::max(fontMetrics().averageCharWidth() * 8, dostepne - inne));
}

void PrzegladarkaZakonczeniaOkresu::resizeEvent(QResizeEvent* zdarzenie)
{
    // The base class goes first, so that the widths are worked out after its own handling of the
    // new size.
    PrzegladarkaEdytowalna::resizeEvent(zdarzenie);
    rozlozKolumny();
}

std::string PrzegladarkaZakonczeniaOkresu::podpowiedz(int wiersz, int kolumna) const
{
    if (kolumna != K_NAZWA || wiersz < 1 || wiersz > iloscWierszy()) return {};
    return tekst(wiersz, kolumna);
}

bool PrzegladarkaZakonczeniaOkresu::viewportEvent(QEvent* zdarzenie)
{
    if (zdarzenie->type() == QEvent::ToolTip) {
        auto* pomoc = static_cast<QHelpEvent*>(zdarzenie);
        const QModelIndex i = indexAt(pomoc->pos());
        const std::string t = i.isValid() ? podpowiedz(i.row() + 1, i.column() + 1) : std::string();
        if (t.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(pomoc->globalPos(), QString::fromStdString(t), viewport(), visualRect(i));
        // The tooltip event ends here even when there is no text; the call above has then hidden a
        // tooltip left from another cell.
        return true;
    }
    return PrzegladarkaEdytowalna::viewportEvent(zdarzenie);
}

int PrzegladarkaZakonczeniaOkresu::kolumna(const std::string& nazwa)
{
    // The first name stands for element 2, hence the added 2: "KWOTA" at index 6 gives 8. An
    // unknown name ends in an error instead of a number.
    for (std::size_t i = 0; i < NAZWY.size(); ++i)
        if (nazwa == NAZWY[i]) return static_cast<int>(i) + 2;
    RAISEERROR("Nieznana kolumna " + nazwa);
}

Wartosc PrzegladarkaZakonczeniaOkresu::element(const Wartosc& wiersz, const std::string& nazwa)
{
    return el(wiersz, kolumna(nazwa));
}

Wartosc PrzegladarkaZakonczeniaOkresu::pustyWierszDokumentow()
{
    // The amount is nil, not 0, and the difference counts: nil means that the row has no amount,
    // so it neither replaces another nor is replaced.
    return Wartosc(Tablica{Wartosc(1), Wartosc(false), Wartosc(false), Wartosc(false), Wartosc(""), Wartosc(""),
                           Wartosc(""), Wartosc(), Wartosc(), Wartosc(0), Wartosc(), Wartosc(), Wartosc(""),
                           Wartosc("")});
}

Wartosc PrzegladarkaZakonczeniaOkresu::wierszWszystkich()
{
    Wartosc w = pustyWierszDokumentow();
    (*w.tablica())[0] = Wartosc(2);
    return w;
}

Tablica PrzegladarkaZakonczeniaOkresu::pustaTablica()
{
    // A fresh list is not empty but holds one blank entry.
    return Tablica{pustyWierszDokumentow()};
}

void PrzegladarkaZakonczeniaOkresu::zastapKwoty(const Wartosc& kod, const Wartosc& podkod, const Wartosc& kwota,
                                                const Wartosc& pesel)
{
    // A document without an amount leaves the earlier rows alone, so attaching a plain print
    // cannot wipe a sum.
    if (!kwota.jestLiczba()) return;
    // A partner's row without a PESEL is no one's but its own: it takes no amount over.
    if (wierszeWspolnikowOd_ != static_cast<std::size_t>(-1) && pustyPesel(pesel)) return;
    for (std::size_t i = 0; i < aArray->size(); ++i) {
        Wartosc& w = (*aArray)[i];
        // Outside a partners' block the limit is the largest possible index, so every row
        // qualifies. If the block opened with 5 rows in the list, only indexes 0 to 4 can lose an
        // amount, and the partners' own rows stay whole.
        if (!w.jestTablica() || i >= wierszeWspolnikowOd_ || bezTozsamosci(w)) continue;
        Tablica& t = *w.tablica();
        if (el(w, KOD) == kod && el(w, PODKOD) == podkod && el(w, KWOTA).jestLiczba() &&
            tenSamPodmiot(el(w, PESEL), pesel)) {
            // Only the amount and what belongs to it are cleared; the row itself keeps its file
            // and its attach tick. With its description gone, opis() passes it over.
            el(t, KWOTA) = Wartosc();
            el(t, TERMIN) = Wartosc();
            el(t, OPIS) = Wartosc();
            el(t, NR) = Wartosc();
        }
    }
}

bool PrzegladarkaZakonczeniaOkresu::bezTozsamosci(const Wartosc& wiersz) const
{
    // Rows are recognised by their array and not by their index, so the mark holds when a row
    // changes its place. The pointers are weak, so that a removed row is not kept alive by the
    // mark; an expired one matches nothing.
    for (const auto& w : wierszeBezTozsamosci_)
        if (!w.expired() && w.lock() == wiersz.tablica()) return true;
    return false;
}

void PrzegladarkaZakonczeniaOkresu::dopiszWiersz(Wartosc wiersz, const Wartosc& pesel)
{
    std::erase_if(wierszeBezTozsamosci_, [](const auto& w) { return w.expired(); });
    // The mark is taken before the row is moved into the list, since wiersz must not be read after
    // the move.
    if (wierszeWspolnikowOd_ != static_cast<std::size_t>(-1) && pustyPesel(pesel))
        wierszeBezTozsamosci_.push_back(wiersz.tablica());
    aArray->push_back(std::move(wiersz));
}

PrzegladarkaZakonczeniaOkresu::WierszeWspolnikow::WierszeWspolnikow(PrzegladarkaZakonczeniaOkresu& p)
    : p_(p), poprzedni_(p.wierszeWspolnikowOd_)
{
    // A nested block cannot widen the range of the outer one: if that began at 3 and the list now
    // has 7 rows, the limit stays 3. Without an outer block it becomes 7.
    p_.wierszeWspolnikowOd_ = std::min(poprzedni_, p_.aArray->size());
}

PrzegladarkaZakonczeniaOkresu::WierszeWspolnikow::~WierszeWspolnikow()
{
    // Restoring the earlier limit in the destructor also ends the block when a print inside it
    // throws.
    p_.wierszeWspolnikowOd_ = poprzedni_;
}

namespace {

Wartosc doOpisu(const Wartosc& opis, const Wartosc& kwota)
{
    // The row starts ticked for the mail if it has a description and either no amount at all or
    // one that is not empty.
    return Wartosc(!opis.pusta() && (kwota.jestNil() || !kwota.pusta()));
}

} // namespace

void PrzegladarkaZakonczeniaOkresu::dodajZalacznik(const Wartosc& zalacz, const Wartosc& kod, const Wartosc& podkod,
                                                   const Wartosc& kwota, const Wartosc& termin, const Wartosc& nr,
                                                   const Wartosc& opis, const Wartosc& pesel)
{
    const Wartosc k = albo(kod, ""), pk = albo(podkod, ""), ps = albo(pesel, "");
    // Has to run before the row is appended, or the new row could match its own code and person
    // and lose its amount.
    zastapKwoty(k, pk, kwota, ps);
    // The file is not passed in but read from the print layer, together with the orientation. Call
    // this after the document's own print and before the next one.
    const std::string plik = ZmiennePubliczne::istnieje("cDrukPDFNazwaPliku")
                                 ? ZmiennePubliczne::pobierz("cDrukPDFNazwaPliku").jakoTekst()
                                 : std::string();
    const Wartosc orientacja =
        ZmiennePubliczne::istnieje("DrukarkaOrientacja") ? ZmiennePubliczne::pobierz("DrukarkaOrientacja") : Wartosc(0);
    // A print that wrote no file: the warning row says which document and why, as the print
    // layer told it.
    std::string nazwa = nazwaPliku(plik);
    // An empty path makes the row a warning. The attach mark is still stored, but without a file
    // its cell stays blank and cannot be ticked.
    if (ALLTRIM(plik).empty()) {
        const std::string blad = ZmiennePubliczne::istnieje("cDrukPDFBlad")
                                     ? ZmiennePubliczne::pobierz("cDrukPDFBlad").jakoTekst()
                                     : std::string();
        nazwa = blad.empty() ? "Nie utworzono pliku dokumentu." : blad;
    }
    dopiszWiersz(Wartosc(Tablica{Wartosc(1), Wartosc(ALLTRIM(plik).empty()), albo(zalacz, true), doOpisu(opis, kwota),
                                 k, pk, Wartosc(nazwa), kwota, Wartosc(plik), orientacja, termin, nr, opis, ps}),
                 ps);
}

void PrzegladarkaZakonczeniaOkresu::dodajInfo(const Wartosc& tytul, const Wartosc& kod, const Wartosc& podkod,
                                              const Wartosc& kwota, const Wartosc& termin, const Wartosc& nr,
                                              const Wartosc& opis, const Wartosc& pesel)
{
    const Wartosc k = albo(kod, ""), pk = albo(podkod, ""), ps = albo(pesel, "");
    zastapKwoty(k, pk, kwota, ps);
    // The empty path keeps such a row from being attached, opened or renamed. For amounts it
    // behaves like a document and replaces earlier ones in the same way.
    dopiszWiersz(Wartosc(Tablica{Wartosc(1), Wartosc(false), Wartosc(false), doOpisu(opis, kwota), k, pk,
                                 albo(tytul, ""), kwota, Wartosc(""), Wartosc(0), termin, nr, opis, ps}),
                 ps);
}

void PrzegladarkaZakonczeniaOkresu::dodajPlik(const Wartosc& zalacz, const Wartosc& kod, const Wartosc& podkod,
                                              const Wartosc& plik)
{
    const std::string sciezka = plik.jestTekstem() ? plik.tekst() : std::string();
    // Appended directly: a plain file has no amount, person or description, so there is nothing to
    // replace and no partner's row to mark. Without a path it becomes a warning.
    aArray->push_back(Wartosc(Tablica{Wartosc(1), Wartosc(plik.pusta()), albo(zalacz, true), Wartosc(false),
                                      albo(kod, ""), albo(podkod, ""), Wartosc(nazwaPliku(sciezka)), Wartosc(), plik,
                                      Wartosc(0), Wartosc(), Wartosc(), Wartosc(""), Wartosc("")}));
}

void PrzegladarkaZakonczeniaOkresu::dodajBlad(const Wartosc& tekst)
{
    // Only the text and the warning mark are set; with neither file nor description the row cannot
    // be ticked and adds nothing to the mail.
    aArray->push_back(
        Wartosc(Tablica{Wartosc(1), Wartosc(true), Wartosc(false), Wartosc(false), Wartosc(""), Wartosc(""), tekst,
                        Wartosc(), Wartosc(), Wartosc(0), Wartosc(), Wartosc(), Wartosc(""), Wartosc("")}));
}

std::string PrzegladarkaZakonczeniaOkresu::opis() const
{
    std::string wynik;
    for (const Wartosc& w : *aArray) {
        // Rows for all are left out, and an entry needs both its tick and a text. The blank line
        // comes only between two texts, so one description alone has none around it.
        if (el(w, TYP).liczbaLubZero() != 1 || el(w, DOOPISU).pusta() || el(w, OPIS).pusta()) continue;
        if (!wynik.empty()) wynik += "\r\n\r\n";
        wynik += el(w, OPIS).jakoTekst();
    }
    return wynik;
}

bool PrzegladarkaZakonczeniaOkresu::czyWierszToWpis(int n) const
{
    if (n < 1 || n > static_cast<int>(aArray->size())) return false;
    return el((*aArray)[static_cast<std::size_t>(n - 1)], TYP).liczbaLubZero() == 1;
}

void PrzegladarkaZakonczeniaOkresu::uaktualnijWierszWszystkich()
{
    // Each total has three states: nil when no entry has such a box, true when all of them are
    // ticked, false when at least one is not. After true and then false a further true changes
    // nothing, as only nil turns into true.
    Wartosc zalacz, doOpisu;
    auto dolicz = [](Wartosc& suma, bool zaznaczony) {
        if (!zaznaczony)
            suma = Wartosc(false);
        else if (suma.jestNil())
            suma = Wartosc(true);
    };
    for (const Wartosc& w : *aArray) {
        if (el(w, TYP).liczbaLubZero() != 1) continue;
        if (!el(w, PLIK).pusta()) dolicz(zalacz, el(w, ZALACZ).jakoLogiczna());
        if (!el(w, OPIS).pusta()) dolicz(doOpisu, !el(w, DOOPISU).pusta());
    }
    for (Wartosc& w : *aArray) {
        if (el(w, TYP).liczbaLubZero() != 2 || !w.jestTablica()) continue;
        Tablica& t = *w.tablica();
        el(t, ZALACZ) = zalacz;
        el(t, DOOPISU) = doOpisu;
        // With both totals nil there is nothing to tick for all, so the caption goes too and the
        // row looks empty.
        el(t, NAZWA) = Wartosc(zalacz.jestLogiczna() || doOpisu.jestLogiczna() ? "<dla wszystkich>" : "");
    }
    refreshAll();
}

void PrzegladarkaZakonczeniaOkresu::zmianaDlaWszystkich(int element)
{
    // True holds if the list has no row for all; if it has several, the last one decides.
    Wartosc wartosc(true);
    for (const Wartosc& w : *aArray)
        if (el(w, TYP).liczbaLubZero() == 2) wartosc = el(w, element);
    // Entries without a file or description receive the value as well, but zaznaczenie keeps their
    // cell blank and opis() still asks for a text.
    for (Wartosc& w : *aArray)
        if (el(w, TYP).liczbaLubZero() == 1 && w.jestTablica()) el(*w.tablica(), element) = wartosc;
    if (update)
        update();
    else
        refreshAll();
}

Wartosc PrzegladarkaZakonczeniaOkresu::kolorWiersza(const Wartosc& wiersz)
{
    // Tested first, so the warning colour wins over the colour of a row for all.
    if (!el(wiersz, OSTRZEZENIE).pusta())
        return Wartosc(Tablica{Wartosc(), Wartosc(ciemny() ? rgb(142, 38, 29) : rgb(217, 83, 79))});
    if (el(wiersz, TYP).liczbaLubZero() == 2)
        return Wartosc(Tablica{Wartosc(), Wartosc(ciemny() ? rgb(32, 82, 149) : rgb(91, 192, 222))});
    return {};
}

bool PrzegladarkaZakonczeniaOkresu::edytowalna(int wiersz, int kolumna) const
{
    if (wiersz < 1 || wiersz > static_cast<int>(aArray->size())) return false;
    const Wartosc& w = (*aArray)[static_cast<std::size_t>(wiersz - 1)];
    const bool dlaWszystkich = el(w, TYP).liczbaLubZero() == 2;
    switch (kolumna) {
    case K_ZALACZ:
        // An entry needs the file itself. A row for all can be ticked only while it holds a
        // logical total, that is, while some entry has a box to follow it; the description column
        // works alike.
        return !el(w, PLIK).pusta() || (dlaWszystkich && el(w, ZALACZ).jestLogiczna());
    case K_DOOPISU:
        return !el(w, OPIS).pusta() || (dlaWszystkich && el(w, DOOPISU).jestLogiczna());
    case K_NAZWA:
        return !el(w, PLIK).pusta();
    default:
        return false;
    }
}

bool PrzegladarkaZakonczeniaOkresu::przelaczZaznaczenie(int wiersz, int kolumna)
{
    // edytowalna also refuses row numbers outside the list, so the indexing below relies on this
    // test.
    if ((kolumna != K_ZALACZ && kolumna != K_DOOPISU) || !edytowalna(wiersz, kolumna)) return false;
    Wartosc& w = (*aArray)[static_cast<std::size_t>(wiersz - 1)];
    const int element = kolumna == K_ZALACZ ? ZALACZ : DOOPISU;
    Wartosc& z = el(*w.tablica(), element);
    // Turns true into false, and false or nil into true.
    z = Wartosc(z.pusta());
    poZmianieZaznaczenia(wiersz, element);
    idzDo(wiersz);
    return true;
}

void PrzegladarkaZakonczeniaOkresu::poZmianieZaznaczenia(int wiersz, int element)
{
    // Decides the direction: a change in a row for all goes down to every entry, a change in an
    // entry is added up into the rows for all. Clearing one entry of three thus turns their total
    // to false and leaves the other two alone.
    if (!czyWierszToWpis(wiersz))
        zmianaDlaWszystkich(element);
    else
        uaktualnijWierszWszystkich();
}

void PrzegladarkaZakonczeniaOkresu::wybierz()
{
    // Choosing a row opens its document only from the last column, so the same action in another
    // cell opens nothing.
    if (colPos() != K_PLIK) return;
    const Wartosc w = wiersz();
    if (el(w, PLIK).pusta()) return;
    // A file that cannot be opened is passed over without a message, as the user only asked
    // to look at it.
    try {
        OTWORZDOKUMENT(el(w, PLIK).jakoTekst());
    } catch (const std::exception&) {
    }
}

void PrzegladarkaZakonczeniaOkresu::keyPressEvent(QKeyEvent* zdarzenie)
{
    // The space bar ticks a check cell as a click does.
    if (zdarzenie->key() == Qt::Key_Space && state() != EditingState && przelaczZaznaczenie(nPos(), colPos())) return;
    PrzegladarkaEdytowalna::keyPressEvent(zdarzenie);
}

} // namespace jx
