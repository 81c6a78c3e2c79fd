/*
 * Shows an array of rows as a table, prints it, and in the editable variant changes it cell by
 * cell. The model stores no values: column blocks compute each cell from the row in aArray when
 * asked, so code that changes the array has to reload the view. Typed text travels from the
 * model's setData() to the column's setter, and a drop-down choice from the delegate to
 * KomorkaZwijana, which writes into the row itself. Both then pass through zmienChroniac(), which
 * runs the recalculation and turns an exception into a message. Columns must be added before
 * create() and before anything that refers to them by number.
 */
#include "Przegladarka.h"

#include "Bitmapa.h"
#include "DpiScale.h"
#include "Drukarka.h"
#include "Komunikaty.h"
#include "OchronaOkna.h"
#include "Plan.h"
#include "PoleEdycyjne.h"
#include "ProstaPrzegladarka.h"
#include "TabelaWydruku.h"

#include <algorithm>
#include <map>

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <QTextDocument>

namespace jx {

// A column computes its shown value from the row with blok. The setter zwrot writes a typed value
// into the row and returns false to refuse it; without one the column takes no typed text. The
// edycja block, when set, supplies the text the editor starts with in place of the shown one.
struct Przegladarka::Kolumna {
    std::function<Wartosc(const Wartosc&)> blok;
    int szerokosc;
    QString naglowek;
    char typ;
    std::function<bool(Wartosc&, const Wartosc&)> zwrot;
    std::function<Wartosc(const Wartosc&)> edycja;
};

namespace {

// A picture of the icon library; the tick, the cross and the sheet of the browsers are drawn
// when the installation ships no file of that number, so the check columns never stay blank.
// What a picture cell says, read by its column: "Załącz: tak" for a tick, "nie" for a cross,
// "plik" for a sheet; a cell without a picture is its column alone.
QString tekstObrazu(const QString& naglowek, const Wartosc& bitmapa)
{
    const QString kolumna = QString(naglowek).replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ').simplified();
    if (!bitmapa.jestTablica() || bitmapa.tablica()->empty()) return kolumna;
    // These numbers match the pictures drawn in obrazKomorki(); a drawing added there without
    // words here is read as its column alone.
    switch (static_cast<int>((*bitmapa.tablica())[0].liczbaLubZero())) {
    case 9:
        return kolumna + ": tak";
    case 24:
        return kolumna + ": nie";
    case 6:
        return kolumna.isEmpty() ? QString("plik") : kolumna + ": plik";
    default:
        return kolumna;
    }
}

QPixmap obrazKomorki(const Wartosc& bitmapa, int wysokosc)
{
    if (!bitmapa.jestTablica() || bitmapa.tablica()->empty()) return {};
    const int numer = static_cast<int>((*bitmapa.tablica())[0].liczbaLubZero());
    const double skala = bitmapa.tablica()->size() > 1 ? (*bitmapa.tablica())[1].liczbaLubZero() : 1.0;
    // A scale of zero or below counts as 1. A picture file, when there is one, wins over the
    // drawings below.
    QPixmap plik = Bitmapa::wczytaj(numer, skala > 0 ? skala : 1.0);
    if (!plik.isNull()) return plik;
    // The drawing is a square a little lower than the row: a row of 24 pixels gives r = 20 and a
    // margin m of 4, a very low one still gets 8 pixels.
    const int r = std::max(wysokosc - 4, 8);
    QPixmap obraz(r, r);
    // A new pixmap has undefined contents, so it is cleared before drawing; transparency lets the
    // row's colour show through.
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    const double m = r * 0.2;
    switch (numer) {
    case 9: // a tick
        p.setPen(QPen(QColor(40, 150, 60), r / 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // With r = 20 the stroke runs from (4, 11) down to (8.4, 16) and up to (16, 4).
        p.drawPolyline(QPolygonF({QPointF(m, r * 0.55), QPointF(r * 0.42, r - m), QPointF(r - m, m)}));
        break;
    case 24: // a cross
        p.setPen(QPen(QColor(200, 50, 50), r / 6.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(m, m), QPointF(r - m, r - m));
        p.drawLine(QPointF(r - m, m), QPointF(m, r - m));
        break;
    case 6: { // a sheet with a folded corner
        p.setPen(QPen(QColor(70, 90, 120), 1.2));
        p.setBrush(Qt::white);
        const double z = r * 0.3;
        p.drawPolygon(QPolygonF(
            {QPointF(m, 1), QPointF(r - m - z, 1), QPointF(r - m, 1 + z), QPointF(r - m, r - 1), QPointF(m, r - 1)}));
        p.drawLine(QPointF(r - m - z, 1), QPointF(r - m - z, 1 + z));
        p.drawLine(QPointF(r - m - z, 1 + z), QPointF(r - m, 1 + z));
        break;
    }
    default:
        // An unknown number gives a null pixmap, which data() turns into no decoration.
        return {};
    }
    return obraz;
}

QColor kolor(const Wartosc& numer)
{
    // Red is in the lowest byte, then green, then blue: 33023 is 255 + 128 * 256, so it gives red
    // 255, green 128, blue 0.
    const auto n = static_cast<unsigned long>(numer.liczbaLubZero());
    return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF), static_cast<int>((n >> 16) & 0xFF));
}

} // namespace

// Reads the browser's array and columns directly and keeps no copy. The array must exist whenever
// the view asks, and a change in its length has to be followed by a reset, since the view
// remembers the former row count.
class ModelTablicy : public QAbstractTableModel {
public:
    ModelTablicy(Przegladarka& p, std::vector<Przegladarka::Kolumna>& k) : QAbstractTableModel(&p), p_(p), k_(k) {}

    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(p_.aArray->size()); }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(k_.size()); }

    // Runs the column's block on the row at each call, without keeping the result. The index must
    // be valid; the callers check that first.
    Wartosc wartosc(const QModelIndex& i) const
    {
        const auto& kol = k_[static_cast<std::size_t>(i.column())];
        return kol.blok ? kol.blok((*p_.aArray)[static_cast<std::size_t>(i.row())]) : Wartosc();
    }

    QVariant data(const QModelIndex& i, int rola) const override
    {
        if (!i.isValid()) return {};
        const auto& kol = k_[static_cast<std::size_t>(i.column())];
        const Wartosc& wiersz = (*p_.aArray)[static_cast<std::size_t>(i.row())];
        // Colours are settled before the column type is looked at, so they apply to picture
        // columns too. The colour block returns {text, background}; an array with only the first
        // element colours the text and leaves the background to the view.
        if (rola == Qt::ForegroundRole || rola == Qt::BackgroundRole) {
            if (!p_.colorBlock) return {};
            const Wartosc kolory = p_.colorBlock(wiersz);
            const std::size_t n = rola == Qt::ForegroundRole ? 0 : 1;
            if (!kolory.jestTablica() || kolory.tablica()->size() <= n || !(*kolory.tablica())[n].jestLiczba())
                return {};
            return QBrush(kolor((*kolory.tablica())[n]));
        }
        if (kol.typ == 'B') {
            if (rola == Qt::DecorationRole) {
                const QPixmap obraz = obrazKomorki(wartosc(i), p_.verticalHeader()->defaultSectionSize());
                return obraz.isNull() ? QVariant() : QVariant(obraz);
            }
            if (rola == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
            // A picture says nothing to a screen reader: the cell is read as its column and what
            // the picture shows.
            if (rola == Qt::AccessibleTextRole) return tekstObrazu(kol.naglowek, wartosc(i));
            // Picture columns have no display text, so tekst() and the printout get an empty cell
            // for them.
            return {};
        }
        // Comes before the general branch, so the editor's starting text can differ from the shown
        // one even in a money column.
        if (rola == Qt::EditRole && kol.edycja) return tekstKomorki(kol.edycja(wiersz));
        if (rola == Qt::DisplayRole || rola == Qt::EditRole) {
            const Wartosc w = wartosc(i);
            // Money: always two decimals; shown with its thousands apart, edited without.
            // A damaged stored number is shown as stored (tekstKomorki), never as an amount.
            if (k_[static_cast<std::size_t>(i.column())].typ == 'K' && w.jestLiczba() && !w.jestUszkodzona()) {
                const QString kwota = QString::fromStdString(KWOTA(w.liczba()));
                return rola == Qt::DisplayRole ? kwota : QString(kwota).remove(' ');
            }
            return tekstKomorki(w);
        }
        if (rola == Qt::TextAlignmentRole)
            return static_cast<int>(wyrownanieKomorki(wartosc(i), k_[static_cast<std::size_t>(i.column())].typ));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        auto f = QAbstractTableModel::flags(i);
        // The base class creates the model for plain and editable browsers alike, so the kind is
        // found out at each call; in a plain browser this is null.
        const auto* e = dynamic_cast<const PrzegladarkaEdytowalna*>(&p_);
        // Typing needs a setter, and czyEdytowalna, asked with row and column counted from 1, can
        // refuse single cells.
        if (i.isValid() && k_[static_cast<std::size_t>(i.column())].zwrot &&
            (!e || !e->czyEdytowalna || e->czyEdytowalna(i.row() + 1, i.column() + 1)))
            f |= Qt::ItemIsEditable;
        // A browser that gives cell editors decides cell by cell when editing starts.
        if (i.isValid() && e && e->edytorKomorki) f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& i, const QVariant& v, int rola) override
    {
        if (!i.isValid() || rola != Qt::EditRole) return false;
        auto& kol = k_[static_cast<std::size_t>(i.column())];
        if (!kol.zwrot) return false;
        auto* e = dynamic_cast<PrzegladarkaEdytowalna*>(&p_);
        if (e == nullptr) return false;
        // The value now in the cell decides how the text is read: "12" typed over a number becomes
        // the number 12, over a text it stays the text "12".
        const Wartosc stara = wartosc(i);
        Wartosc nowa(v.toString().trimmed().toStdString());
        // A number typed over a number, read as every typed number is; anything else reaches
        // the setter as the text typed, so that it refuses it with its own message instead of
        // taking it as zero.
        if (stara.jestLiczba() && !v.toString().trimmed().isEmpty()) {
            const OcenaLiczby o = ocenKomorki(v.toString(), kol.typ);
            if (o.wartosc && o.powod.empty()) nowa = Wartosc(*o.wartosc);
        }
        // The setter changes the row inside aArray. The whole row is then announced as changed,
        // because other columns may be computed from the same elements.
        return e->zmienChroniac(i.row() + 1, i.column() + 1, [&] {
            if (!kol.zwrot((*p_.aArray)[static_cast<std::size_t>(i.row())], nowa)) return false;
            emit dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
            return true;
        });
    }

    QVariant headerData(int s, Qt::Orientation o, int rola) const override
    {
        if (o == Qt::Horizontal && rola == Qt::DisplayRole && s < columnCount())
            return k_[static_cast<std::size_t>(s)].naglowek;
        return {};
    }

    // Nothing happens between the two calls because the data lives in the browser. The reset makes
    // the view read everything again, but also loses the current cell, so callers note the row and
    // return to it with idzDo().
    void przeladuj()
    {
        beginResetModel();
        endResetModel();
    }

private:
    Przegladarka& p_;
    std::vector<Przegladarka::Kolumna>& k_;
};

Przegladarka::Przegladarka(QWidget* rodzic, Pozycja pozycja, jx::Rozmiar rozmiar) : QTableView(obszarKontrolek(rodzic))
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + DpiScale::Scale(6));
    model_ = new ModelTablicy(*this, kolumny_);
    setModel(model_);
    // Reloading is not filtered out here: refreshAll() returns to its row through idzDo(), so
    // itemMarked runs then as well.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (itemMarked) itemMarked();
    });
    connect(this, &QTableView::doubleClicked, this, [this] {
        if (itemSelected && zezwolNaWyborWPrzegladarce(*this)) itemSelected();
    });
    Uklad::umiesc(this, pozycja, rozmiar);
}

// Defined where Kolumna is complete, as the vector of columns needs for its destruction.
Przegladarka::~Przegladarka() = default;

void Przegladarka::addColumn(std::function<Wartosc(const Wartosc&)> blok, int szerokosc, const std::string& naglowek,
                             char typ)
{
    QString n = QString::fromStdString(naglowek);
    n.replace("\r\n", "\n").replace('\r', '\n');
    // The setter and the editing block start empty and are given later by column number, through
    // ustawZwrot() and ustawWartoscEdycji().
    kolumny_.push_back({std::move(blok), szerokosc, n, typ, {}, {}});
}

void Przegladarka::ustawWartoscEdycji(int kolumna, std::function<Wartosc(const Wartosc&)> blok)
{
    // Columns count from 1; a number outside the range is ignored without a message.
    if (kolumna >= 1 && kolumna <= static_cast<int>(kolumny_.size()))
        kolumny_[static_cast<std::size_t>(kolumna - 1)].edycja = std::move(blok);
}

void Przegladarka::create()
{
    // Comes before the widths, because the view learns of the added columns from this reset. The
    // caption height below uses nWiersze, which therefore has to be set before create().
    refreshAll();
    const QFontMetrics naglowka(horizontalHeader()->font());
    for (std::size_t i = 0; i < kolumny_.size(); ++i)
        setColumnWidth(static_cast<int>(i),
                       szerokoscKolumny(fontMetrics(), naglowka, kolumny_[i].szerokosc, kolumny_[i].naglowek));
    horizontalHeader()->setMinimumHeight(nWiersze * fontMetrics().height() + DpiScale::Scale(8));
}

void Przegladarka::przeskaluj()
{
    int suma = 0;
    for (const auto& k : kolumny_)
        suma += std::max(k.szerokosc, 1);
    // Only a browser without columns gives 0, since each column counts as at least 1. Three equal
    // columns in 100 pixels get 33, 33 and 34.
    if (suma == 0) return;
    const int dostepne = viewport()->width();
    int zajete = 0;
    for (std::size_t i = 0; i < kolumny_.size(); ++i) {
        // The last column takes what the rounding left.
        const int szerokosc =
            i + 1 < kolumny_.size() ? dostepne * std::max(kolumny_[i].szerokosc, 1) / suma : dostepne - zajete;
        setColumnWidth(static_cast<int>(i), szerokosc);
        zajete += szerokosc;
    }
}

void Przegladarka::refreshAll()
{
    // The position is read before the reset clears it. Clamping picks the nearest row left: row 5
    // of a list cut to 4 becomes row 4, and 0 (nothing current) becomes row 1.
    const int poz = nPos();
    model_->przeladuj();
    if (iloscWierszy() > 0) idzDo(std::clamp(poz, 1, iloscWierszy()));
}

int Przegladarka::nPos() const
{
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

int Przegladarka::iloscWierszy() const
{
    return model_->rowCount();
}

Wartosc Przegladarka::wiersz() const
{
    const int n = nPos();
    return n > 0 ? (*aArray)[static_cast<std::size_t>(n - 1)] : Wartosc();
}

void Przegladarka::idzDo(int n)
{
    if (n < 1 || n > iloscWierszy()) return;
    // Keeps the current column; right after a reset there is no current cell and its column is -1,
    // so the first column is taken.
    const int kolumna = std::max(currentIndex().column(), 0);
    setCurrentIndex(model_->index(n - 1, kolumna));
}

std::string Przegladarka::tekst(int wiersz, int kolumna) const
{
    return model_->data(model_->index(wiersz - 1, kolumna - 1), Qt::DisplayRole).toString().toStdString();
}

namespace {

Przegladarka::Drukowanie& drukowanie()
{
    // One print handler serves all browsers. Being local to the function, it is created at first
    // use and does not depend on the order in which static objects are set up.
    static Przegladarka::Drukowanie d;
    return d;
}

} // namespace

void Przegladarka::ustawDrukowanie(Drukowanie d)
{
    drukowanie() = std::move(d);
}

std::string Przegladarka::tekstWydruku() const
{
    QStringList naglowki;
    for (const auto& k : kolumny_)
        naglowki << k.naglowek.toHtmlEscaped();
    // Cells come through tekst(), so amounts and dates are printed in the form the screen shows.
    return tabelaWydrukuHtml(naglowki, iloscWierszy(), [this](int w, int k) { return tekst(w, k); }).toStdString();
}

void Przegladarka::drukuj()
{
    const std::string html = tekstWydruku();
    // A handler set with ustawDrukowanie() receives the HTML and no dialog opens; setting an empty
    // function brings the dialog back.
    if (drukowanie()) {
        drukowanie()(html);
        return;
    }
    QPrinter drukarka;
    QPrintDialog dialog(&drukarka, window());
    if (wykonajDialog(dialog) != QDialog::Accepted) return;
    QTextDocument dokument;
    dokument.setHtml(QString::fromStdString(html));
    dokument.print(&drukarka);
}

void Przegladarka::keyPressEvent(QKeyEvent* zdarzenie)
{
    // Enter means choosing only where cells cannot be edited. The editable browser sets edit
    // triggers, so there the key goes on to the table. A choosing Enter stops here even without a
    // handler.
    if ((zdarzenie->key() == Qt::Key_Return || zdarzenie->key() == Qt::Key_Enter) && state() != EditingState &&
        editTriggers() == NoEditTriggers) {
        if (itemSelected && zezwolNaWyborWPrzegladarce(*this)) itemSelected();
        return;
    }
    QTableView::keyPressEvent(zdarzenie);
}

namespace {

// Opens the drop-down cell that the browser gives for a cell, and hands the user's
// choice to it; cells without one keep the default editing.
class DelegatKomorek : public QStyledItemDelegate {
public:
    explicit DelegatKomorek(PrzegladarkaEdytowalna& p) : QStyledItemDelegate(&p), p_(p) {}

    QWidget* createEditor(QWidget* rodzic, const QStyleOptionViewItem& opcje, const QModelIndex& i) const override
    {
        if (!p_.edytorKomorki) return QStyledItemDelegate::createEditor(rodzic, opcje, i);
        auto komorka = p_.otworzKomorke(i.row() + 1, i.column() + 1);
        // The flags call every cell editable once edytorKomorki is set; a null cell is how the
        // browser refuses one, and then no editor opens.
        if (!komorka) return nullptr;
        auto* lista = new QComboBox(rodzic);
        for (const std::string& t : komorka->pozycje())
            lista->addItem(QString::fromStdString(t));
        // Choices count from 1 and the combo box from 0; with nothing chosen, 0 becomes -1, which
        // leaves the box without a selection.
        lista->setCurrentIndex(komorka->wybrana() - 1);
        // The map keeps the cell object alive as long as its widget; the entry goes when the
        // widget is destroyed, with the pointer serving only as a key.
        komorki_[lista] = std::move(komorka);
        connect(lista, &QObject::destroyed, this, [this, lista] { komorki_.erase(lista); });
        return lista;
    }
    void setEditorData(QWidget* edytor, const QModelIndex& i) const override
    {
        // A drop-down was already filled in createEditor(); the default would overwrite its choice
        // with the cell's text.
        if (!komorki_.count(edytor)) QStyledItemDelegate::setEditorData(edytor, i);
    }
    void setModelData(QWidget* edytor, QAbstractItemModel* model, const QModelIndex& i) const override
    {
        const auto k = komorki_.find(edytor);
        if (k == komorki_.end()) {
            QStyledItemDelegate::setModelData(edytor, model, i);
            return;
        }
        // The choice bypasses setData(), because the cell knows which element of which row to
        // write. A box without a choice passes 0, which wybierz() refuses.
        k->second->wybierz(static_cast<QComboBox*>(edytor)->currentIndex() + 1);
    }

private:
    PrzegladarkaEdytowalna& p_;
    // Mutable because Qt declares the delegate's methods const while this bookkeeping changes in
    // them.
    mutable std::map<QObject*, std::shared_ptr<KomorkaZwijana>> komorki_;
};

} // namespace

PrzegladarkaEdytowalna::PrzegladarkaEdytowalna(QWidget* rodzic, Pozycja pozycja, jx::Rozmiar rozmiar)
    : Przegladarka(rodzic, pozycja, rozmiar)
{
    setItemDelegate(new DelegatKomorek(*this));
    // Replaces what the base constructor set: editing is switched on, and single cells are
    // selected instead of whole rows.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
}

OcenaLiczby ocenKomorki(const QString& tekst, char typ)
{
    // Money as the amount fields take it; any other number as many digits as a double holds.
    return typ == 'K' ? ocenLiczbe(tekst, 13, 2, true) : ocenLiczbe(tekst, 15, 15, true);
}

// Names the cell for messages, such as: Kolumna „Cena” w wierszu 3. A column number outside the
// range gives an empty name.
std::string PrzegladarkaEdytowalna::nazwaKomorki(int wiersz, int kolumna) const
{
    const QString naglowek = kolumna >= 1 && kolumna <= static_cast<int>(kolumny_.size())
                                 ? kolumny_[static_cast<std::size_t>(kolumna - 1)].naglowek.simplified()
                                 : QString();
    return "Kolumna „" + naglowek.toStdString() + "” w wierszu " + std::to_string(wiersz);
}

bool PrzegladarkaEdytowalna::zmienChroniac(int wiersz, int kolumna, const std::function<bool()>& zmiana)
{
    // The rows one level deep: the setters and the recalculation change them in place.
    Tablica przed = *aArray;
    // Each row gets an array of its own, so that a setter writing into the live row does not
    // change the saved one as well. Arrays nested deeper inside a row are not duplicated.
    for (Wartosc& w : przed)
        if (w.jestTablica()) w = Wartosc(Tablica(*w.tablica()));
    try {
        // A refusal returns without restoring anything, so a setter has to leave the row untouched
        // when it returns false.
        if (!zmiana()) return false;
        // The recalculation is inside the same try block: if it throws, the new value is taken
        // back together with the half-done recalculation.
        if (edytuj) edytuj(wiersz, kolumna);
        return true;
    } catch (const std::exception& blad) {
        *aArray = std::move(przed);
        // The view returns to the restored rows before the message is raised, so the user reads it
        // with the old values in place.
        model_->przeladuj();
        idzDo(wiersz);
        NIEPOWODZENIE(nazwaKomorki(wiersz, kolumna) + " nie została zmieniona:\r\n" + blad.what());
        return false;
    }
}

void PrzegladarkaEdytowalna::ustawZwrot(int kolumna, std::function<bool(Wartosc&, const Wartosc&)> zwrot)
{
    if (kolumna >= 1 && kolumna <= static_cast<int>(kolumny_.size()))
        kolumny_[static_cast<std::size_t>(kolumna - 1)].zwrot = std::move(zwrot);
}

// The way for program code to change a cell, with the same permission check and setter as typing.
// The value is handed over as given; text is not turned into a number here.
bool PrzegladarkaEdytowalna::zmienKomorke(int wiersz, int kolumna, const Wartosc& wartosc)
{
    if (wiersz < 1 || wiersz > iloscWierszy() || kolumna < 1 || kolumna > static_cast<int>(kolumny_.size()))
        return false;
    auto& kol = kolumny_[static_cast<std::size_t>(kolumna - 1)];
    if (czyEdytowalna && !czyEdytowalna(wiersz, kolumna)) return false;
    if (!kol.zwrot) return false;
    return zmienChroniac(wiersz, kolumna, [&] {
        if (!kol.zwrot((*aArray)[static_cast<std::size_t>(wiersz - 1)], wartosc)) return false;
        // Reloads before zmienChroniac() calls edytuj, so the recalculation finds the edited row
        // current.
        model_->przeladuj();
        idzDo(wiersz);
        return true;
    });
}

std::shared_ptr<KomorkaZwijana> PrzegladarkaEdytowalna::otworzKomorke(int wiersz, int kolumna)
{
    if (!edytorKomorki || wiersz < 1 || wiersz > iloscWierszy()) return nullptr;
    // The cell becomes current before the browser's handler is asked, so wiersz() and nPos() refer
    // to this row inside it.
    setCurrentIndex(model()->index(wiersz - 1, kolumna - 1));
    return edytorKomorki(wiersz, kolumna);
}

void PrzegladarkaEdytowalna::poEdycjiKomorki(int wiersz, int kolumna)
{
    model_->przeladuj();
    idzDo(wiersz);
    // wybierz() has already stored the value, so the change passed here does nothing; the call
    // serves to run edytuj with its exceptions turned into a message.
    zmienChroniac(wiersz, kolumna, [] { return true; });
}

KomorkaZwijana::KomorkaZwijana(PrzegladarkaEdytowalna& przegladarka, int wiersz, int kolumna)
    : przegladarka_(przegladarka), wiersz_(wiersz), kolumna_(kolumna)
{
}

// The target may differ from the cell where the list was opened: both numbers count from 1 and
// name a row of the array and an element in it.
void KomorkaZwijana::ustawZwrot(int nWiersz, int nElement)
{
    zwrotWiersz_ = nWiersz;
    zwrotElement_ = nElement;
}

void KomorkaZwijana::ustawDana(const Wartosc& wartosc)
{
    // The stored value is the position plus nShift. With nShift = -1, value 2 means item 3, and
    // item 1 is stored as 0. A value that matches no item leaves the choice as it was.
    const int n = static_cast<int>(wartosc.liczbaLubZero()) - nShift;
    if (n >= 1 && n <= static_cast<int>(pozycje_.size())) wybrana_ = n;
}

Wartosc KomorkaZwijana::pobierzDana() const
{
    return wybrana_ > 0 ? Wartosc(wybrana_ + nShift) : Wartosc();
}

bool KomorkaZwijana::wybierz(int n)
{
    if (n < 1 || n > static_cast<int>(pozycje_.size())) return false;
    // Set before the value is stored, because pobierzDana() computes that value from the chosen
    // position.
    wybrana_ = n;
    Tablica& wiersze = *przegladarka_.aArray;
    if (zwrotWiersz_ < 1 || zwrotWiersz_ > static_cast<int>(wiersze.size())) return false;
    Wartosc& wiersz = wiersze[static_cast<std::size_t>(zwrotWiersz_ - 1)];
    if (!wiersz.jestTablica() || zwrotElement_ < 1) return false;
    Tablica& elementy = *wiersz.tablica();
    // A short row is extended with empty values: writing element 5 into a row of 3 makes it 5
    // long.
    if (zwrotElement_ > static_cast<int>(elementy.size())) elementy.resize(static_cast<std::size_t>(zwrotElement_));
    elementy[static_cast<std::size_t>(zwrotElement_ - 1)] = pobierzDana();
    // Comes last, since the reload and the recalculation must see the stored value.
    przegladarka_.poEdycjiKomorki(wiersz_, kolumna_);
    return true;
}

void PrzegladarkaEdytowalna::dodajWiersz()
{
    if (!lZmiennaIloscWierszy) return;
    // Without pustyWiersz the new row is an empty value and not an array, so the column blocks
    // must be able to take one.
    aArray->push_back(pustyWiersz ? pustyWiersz() : Wartosc());
    // The view has to learn of the new row before it can be made current.
    refreshAll();
    idzDo(iloscWierszy());
}

} // namespace jx
