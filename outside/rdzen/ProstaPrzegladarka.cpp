/*
 * Shows the records of a work area as a read-only table whose cells come from column blocks. The
 * model lists the record numbers and computes a row's cells on first request, moving the shared
 * area to that record and back again. In the other direction, a change of row in the view moves
 * the area to that row's record before the window's handlers run. Columns are added first, then
 * create() reads the rows and sets the widths; RefreshAll() reads again later and drops the
 * computed cells.
 */
#include "ProstaPrzegladarka.h"

#include "BladWykonania.h"
#include "Bitmapa.h"
#include "DpiScale.h"
#include "OtwieranieZbiorow.h"
#include "Plan.h"
#include "PoleEdycyjne.h"
#include "TabelaWydruku.h"
#include "Tekst.h"
#include "Wyrazenie.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>

#include <map>

namespace jx {

QString tekstKomorki(const Wartosc& w)
{
    switch (w.typ()) {
    case Wartosc::Typ::Tekst:
        return QString::fromStdString(RTRIM(w.tekst()));
    case Wartosc::Typ::Liczba: {
        // A damaged stored number is shown as it is stored, for the user to see and mend.
        if (w.jestUszkodzona()) {
            // Latin-1 turns each byte into one character, so bytes that would not decode as UTF-8
            // still appear.
            const std::string_view b = w.bajtyUszkodzone();
            return QString::fromLatin1(b.data(), static_cast<qsizetype>(b.size())).trimmed();
        }
        const double n = w.liczba();
        // Whole numbers carry no decimals, others get two and a decimal comma: 12 gives "12", 12.5
        // gives "12,50".
        if (n == static_cast<long long>(n)) return QString::number(static_cast<long long>(n));
        return QString::fromStdString(ALLTRIM(STR(n, 20, 2))).replace('.', ',');
    }
    case Wartosc::Typ::Logiczna:
        return w.logiczna() ? "Tak" : "Nie";
    case Wartosc::Typ::Data:
        return w.data().pusta() ? QString() : QString::fromStdString(DTOC(w.data()));
    default:
        return {};
    }
}

Qt::Alignment wyrownanieKomorki(const Wartosc& w, char typ)
{
    // This test comes before the centring one: a number in an 'L' or 'D' column goes right, while
    // in a 'C' column it stays left like text.
    if (typ == 'N' || (typ != 'C' && w.jestLiczba())) return Qt::AlignRight | Qt::AlignVCenter;
    if (typ == 'L' || typ == 'D') return Qt::AlignCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

int szerokoscKolumny(const QFontMetrics& czcionka, const QFontMetrics& naglowka, int znaki, const QString& naglowek)
{
    const int znak = std::max(czcionka.averageCharWidth(), czcionka.horizontalAdvance('0'));
    // A width under 3 counts as 3. With digits 7 pixels wide and no display scaling, 10 characters
    // give 10 * 7 + 10 = 80 pixels; a caption line wider than 64 pixels then widens the column.
    int szerokosc = std::max(znaki, 3) * znak + DpiScale::Scale(10);
    for (const QString& linia : naglowek.split('\n'))
        szerokosc = std::max(szerokosc, naglowka.horizontalAdvance(linia) + DpiScale::Scale(16));
    return szerokosc;
}

// The block takes no argument: it reads whatever record the area stands on, so it may run only
// after the area was moved to the wanted row. The width is in characters, and the caption has its
// line breaks already turned into '\n'.
struct ProstaPrzegladarka::Kolumna {
    std::function<Wartosc()> blok;
    int szerokosc;
    QString naglowek;
    char typ;
};
using KolumnaPrzegladarki = ProstaPrzegladarka::Kolumna;

// The rows of the work area in its order; a row's cells are evaluated once, with the
// area moved to that row and then back to the browser's current row.
class ModelZbioru : public QAbstractTableModel {
public:
    // Keeps references, not copies, so columns added after construction are seen by the model; the
    // view learns of them at the next reset in wczytaj().
    ModelZbioru(ZbiorRekordow& z, std::vector<KolumnaPrzegladarki>& k, QObject* rodzic)
        : QAbstractTableModel(rodzic), zbior_(z), kolumny_(k)
    {
    }

    void wczytaj()
    {
        // The reset brackets the whole change, so the view drops its old indexes. The computed
        // cells go too, otherwise edited records would keep showing their former values.
        beginResetModel();
        rekordy_.clear();
        komorki_.clear();
        const long biezacy = zbior_.numerRekordu();
        for (zbior_.naPoczatek(); !zbior_.eof(); zbior_.przeskocz(1))
            rekordy_.push_back(zbior_.numerRekordu());
        // The walk leaves the area at its end, so it is taken back to the record it stood on, if
        // there was one.
        if (biezacy > 0) zbior_.idzDo(biezacy);
        endResetModel();
    }

    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rekordy_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(kolumny_.size()); }

    QVariant data(const QModelIndex& i, int rola) const override
    {
        // Roles without an answer here leave before komorkiWiersza(), so they do not cause a row
        // to be evaluated.
        if (!i.isValid() || (rola != Qt::DisplayRole && rola != Qt::TextAlignmentRole && rola != Qt::DecorationRole))
            return {};
        const auto& wiersz = komorkiWiersza(i.row());
        const Wartosc& w = wiersz[static_cast<std::size_t>(i.column())];
        // A bitmap {number, scale} (XbpBitmapYes ...): its icon, or a tick where the
        // installation ships no picture of that number; the empty bitmap shows nothing.
        if (w.jestTablica() && !w.tablica()->empty() && w.tablica()->front().jestLiczba()) {
            const Tablica& b = *w.tablica();
            const QPixmap obraz =
                Bitmapa::wczytaj(static_cast<int>(b[0].liczba()), b.size() > 1 ? b[1].liczbaLubZero() : 1.0);
            if (rola == Qt::DecorationRole) return obraz.isNull() ? QVariant() : QVariant(obraz);
            if (rola == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
            return obraz.isNull() ? QString::fromUtf8("\u2714") : QString();
        }
        if (rola == Qt::DecorationRole) return {};
        if (rola == Qt::TextAlignmentRole)
            return static_cast<int>(wyrownanieKomorki(w, kolumny_[static_cast<std::size_t>(i.column())].typ));
        return tekstKomorki(w);
    }

    QVariant headerData(int sekcja, Qt::Orientation o, int rola) const override
    {
        if (o == Qt::Horizontal && rola == Qt::DisplayRole && sekcja < columnCount())
            return kolumny_[static_cast<std::size_t>(sekcja)].naglowek;
        return {};
    }

    long rekord(int wiersz) const
    {
        // Gives 0 for a row outside the list, including the -1 of an invalid index.
        return wiersz >= 0 && wiersz < rowCount() ? rekordy_[static_cast<std::size_t>(wiersz)] : 0;
    }
    int wiersz(long rekord) const
    {
        // Searches the list as last read, not the area; -1 means that the record was not among the
        // rows then.
        for (std::size_t i = 0; i < rekordy_.size(); ++i)
            if (rekordy_[i] == rekord) return static_cast<int>(i);
        return -1;
    }

private:
    // Cells are kept by record number, and a whole row is computed at once, so the area is moved
    // once per row and not once per cell.
    const std::vector<Wartosc>& komorkiWiersza(int wiersz) const
    {
        const long r = rekordy_[static_cast<std::size_t>(wiersz)];
        auto it = komorki_.find(r);
        if (it != komorki_.end()) return it->second;
        const long biezacy = zbior_.numerRekordu();
        // Column expressions read the fields of the selected area: ours, for the moment.
        const int wybrany = zbior_.wybierzNaChwile();
        std::vector<Wartosc> komorki;
        // An error ends the evaluation of the row: with five columns and an error in the third,
        // the first two keep their values and the third to fifth show the error text.
        try {
            if (zbior_.idzDo(r))
                for (const auto& k : kolumny_)
                    komorki.push_back(k.blok ? k.blok() : Wartosc());
        } catch (const BladWykonania& blad) {
            // A column that cannot be computed shows its error instead of ending the program.
            komorki.resize(kolumny_.size(), Wartosc(blad.tekst()));
        }
        // When the record could not be reached the list is still empty; filling it up gives data()
        // one value for each column to index.
        komorki.resize(kolumny_.size());
        // Painting can ask for cells at almost any moment, so both the position and the selected
        // area are put back for the code that was using them.
        if (biezacy > 0) zbior_.idzDo(biezacy);
        zbior_.przywrocWybor(wybrany);
        // A std::map does not move its entries when others are added, so the returned reference
        // holds until wczytaj() clears the map.
        return komorki_.emplace(r, std::move(komorki)).first->second;
    }

    ZbiorRekordow& zbior_;
    std::vector<KolumnaPrzegladarki>& kolumny_;
    std::vector<long> rekordy_;
    // Mutable because data() is const and still has to store what it computed.
    mutable std::map<long, std::vector<Wartosc>> komorki_;
};

ProstaPrzegladarka::ProstaPrzegladarka(QWidget* rodzic, QWidget* wlasciciel, Pozycja pozycja, jx::Rozmiar rozmiar,
                                       const std::string& tabela)
    : ProstaPrzegladarka(rodzic, wlasciciel, pozycja, rozmiar, otworzZbior(tabela))
{
    zbior_->wybierz(); // the browser's table is left selected for its window
}

// Shares an area that is already open. The constructor taking a table name opens it and then comes
// through here, so both are set up alike.
ProstaPrzegladarka::ProstaPrzegladarka(QWidget* rodzic, QWidget*, Pozycja pozycja, jx::Rozmiar rozmiar,
                                       std::shared_ptr<ZbiorRekordow> zbior)
    : QTableView(obszarKontrolek(rodzic)), zbior_(std::move(zbior))
{
    przygotuj(pozycja, rozmiar);
}

// Defined here and not in the header, where Kolumna is only declared and the vector of columns
// could not be destroyed.
ProstaPrzegladarka::~ProstaPrzegladarka() = default;

void ProstaPrzegladarka::przygotuj(Pozycja pozycja, jx::Rozmiar rozmiar)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + DpiScale::Scale(6));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setStretchLastSection(true);
    model_ = new ModelZbioru(*zbior_, kolumny_, this);
    // Must come before the connection below, because setModel() creates the selection model whose
    // signal is used.
    setModel(model_);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // While RefreshAll() rebuilds the list, row changes must neither move the area nor reach
        // the window.
        if (wypelnia_ || !i.isValid()) return;
        zbior_->idzDo(model_->rekord(i.row()));
        if (itemMarked) itemMarked();
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // A double click on the row that is already current changes no row, so the area is
        // positioned again in case other code moved it meanwhile.
        zbior_->idzDo(model_->rekord(i.row()));
        if (itemSelected && zezwolNaWyborWPrzegladarce(*this)) itemSelected();
    });
    Uklad::umiesc(this, pozycja, rozmiar);
}

void ProstaPrzegladarka::addColumn(std::function<Wartosc()> blok, int szerokosc, const std::string& naglowek, char typ)
{
    QString n = QString::fromStdString(naglowek);
    // The pair goes first; replacing a lone '\r' first would turn "\r\n" into two line breaks and
    // add an empty caption line.
    n.replace("\r\n", "\n").replace('\r', '\n');
    kolumny_.push_back({std::move(blok), szerokosc, n, typ});
}

void ProstaPrzegladarka::addColumn(const BlokPtr& blok, int szerokosc, const std::string& naglowek, char typ)
{
    // The lambda holds its own copy of the pointer; a null block gives an empty value.
    addColumn([blok] { return blok ? blok->wykonaj({}) : Wartosc(); }, szerokosc, naglowek, typ);
}

void ProstaPrzegladarka::addColumnWyrazenie(const std::string& wyrazenie, int szerokosc, const std::string& naglowek,
                                            char typ)
{
    addColumn(kompilujBlok(wyrazenie), szerokosc, naglowek, typ);
}

void ProstaPrzegladarka::addColumn(const std::string& pole, int szerokosc, const std::string& naglowek, char typ)
{
    // Copying the shared pointer keeps the area open as long as the column can read it.
    auto z = zbior_;
    addColumn([z, pole] { return z->pole(pole); }, szerokosc, naglowek, typ);
}

void ProstaPrzegladarka::hideLastColumn()
{
    // The column is hidden, not removed: it stays in the model, so tekst() and tekstWydruku()
    // still include it.
    if (model_->columnCount() > 0) setColumnHidden(model_->columnCount() - 1, true);
}

void ProstaPrzegladarka::create()
{
    // Runs first because the view knows the columns only after the model's reset, and widths can
    // be set only for columns it knows.
    RefreshAll();
    const auto& k = kolumny_;
    const QFontMetrics naglowka(horizontalHeader()->font());
    for (std::size_t i = 0; i < k.size(); ++i)
        setColumnWidth(static_cast<int>(i), szerokoscKolumny(fontMetrics(), naglowka, k[i].szerokosc, k[i].naglowek));
    horizontalHeader()->setMinimumHeight(Wiersze * fontMetrics().height() + DpiScale::Scale(8));
    if (model_->rowCount() > 0 && !currentIndex().isValid()) selectRow(0);
}

void ProstaPrzegladarka::przeskalujProporcjonalnie()
{
    const auto& k = kolumny_;
    int suma = 0;
    for (const auto& kol : k)
        suma += std::max(kol.szerokosc, 1);
    // Zero only without columns, since each counts as at least 1; this guards the division below.
    // Widths 10, 20 and 30 in 600 pixels become 100, 200 and 300, and the stretched last section
    // takes what rounding leaves.
    if (suma == 0) return;
    const int dostepne = viewport()->width();
    for (std::size_t i = 0; i < k.size(); ++i)
        setColumnWidth(static_cast<int>(i), dostepne * std::max(k[i].szerokosc, 1) / suma);
}

void ProstaPrzegladarka::RefreshAll()
{
    const long biezacy = zbior_->numerRekordu();
    wypelnia_ = true;
    model_->wczytaj();
    wypelnia_ = false;
    // Selecting happens after the guard is lifted, so it moves the area as a user's choice would.
    // With records 4, 7 and 9 and 7 current, row 1 is chosen again; if 7 is gone, row 0 is.
    int w = biezacy > 0 ? model_->wiersz(biezacy) : -1;
    if (w < 0 && model_->rowCount() > 0) w = 0;
    if (w >= 0) selectRow(w);
}

void ProstaPrzegladarka::idzDoRekordu(long rekord)
{
    // A record appended since the last reading is not found, and the current row stays;
    // RefreshAll() has to come first.
    const int w = model_->wiersz(rekord);
    if (w >= 0) selectRow(w);
}

void ProstaPrzegladarka::skoczNaKoniec()
{
    if (model_->rowCount() > 0) selectRow(model_->rowCount() - 1);
}

int ProstaPrzegladarka::iloscWierszy() const
{
    return model_->rowCount();
}

long ProstaPrzegladarka::biezacyRekord() const
{
    return model_->rekord(currentIndex().row());
}

std::string ProstaPrzegladarka::tekst(int wiersz, int kolumna) const
{
    // Goes through data(), so it matches the screen; a cell outside the table gives an empty text.
    return model_->data(model_->index(wiersz - 1, kolumna - 1), Qt::DisplayRole).toString().toStdString();
}

std::string ProstaPrzegladarka::tekstWydruku(const std::string& tytul) const
{
    QStringList naglowki;
    // Escaping comes before the line breaks are replaced, otherwise the <br> tags would be escaped
    // and printed as text.
    for (int k = 0; k < model_->columnCount(); ++k)
        naglowki << model_->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString().toHtmlEscaped().replace('\n', "<br>");
    const QString html = "<html><body><h3>" + QString::fromStdString(tytul).toHtmlEscaped() + "</h3>" +
                         tabelaWydrukuHtml(naglowki, iloscWierszy(), [this](int w, int k) { return tekst(w, k); }) +
                         "</body></html>";
    return html.toStdString();
}

void ProstaPrzegladarka::keyPressEvent(QKeyEvent* zdarzenie)
{
    if ((zdarzenie->key() == Qt::Key_Return || zdarzenie->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        zbior_->idzDo(model_->rekord(currentIndex().row()));
        if (itemSelected && zezwolNaWyborWPrzegladarce(*this)) itemSelected();
        // Enter on a current row ends here even when no handler is set, so the table's own
        // handling does not see it.
        return;
    }
    QTableView::keyPressEvent(zdarzenie);
}

} // namespace jx
