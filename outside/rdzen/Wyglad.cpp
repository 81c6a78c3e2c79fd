#include "Wyglad.h"

#include "DpiScale.h"
#include "Napis.h"
#include "OknoNormalne.h"
#include "PoleEdycyjne.h"
#include "PoleZaznaczenia.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextEdit>
#include <QTranslator>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace jx {

namespace {

constexpr int ROZMIAR_CZCIONKI = 12; // pixels at 100 %: the size the windows' layouts are drawn for
constexpr int NAJMNIEJSZA_CZCIONKA = 10;
constexpr int ODSTEP = 3;
constexpr const char* KROJ_WASKI = "DejaVu Sans Condensed";

// The room of a control on its line: up to the nearest control to its right that shares the
// line, else up to its parent's right edge. Labels beside a label do not take its room (a
// link follows its label on the line); for a check box every control counts.
int wolneMiejsce(const QWidget* kontrolka, bool pominNapisy)
{
    const QWidget* rodzic = kontrolka->parentWidget();
    const QRect r = kontrolka->geometry();
    int prawa = rodzic->width();
    for (QObject* o : rodzic->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || w == kontrolka || w->isWindow() || !w->isVisibleTo(rodzic)) continue;
        if (pominNapisy && dynamic_cast<const Napis*>(w) != nullptr) continue;
        const QRect g = w->geometry();
        const bool naLinii = g.top() < r.bottom() && g.bottom() > r.top();
        if (naLinii && g.left() > r.left() && g.left() < prawa) prawa = g.left();
    }
    return prawa - r.left() - DpiScale::Scale(ODSTEP);
}

int szerokoscTekstu(const QLabel* napis, const QFont& czcionka)
{
    const QFontMetrics m(czcionka);
    int s = 0;
    for (const QString& linia : napis->text().split('\n'))
        s = std::max(s, m.horizontalAdvance(linia));
    return s + 2 * napis->margin() + 2;
}

// The same font in the condensed face, where the font is not condensed already.
QFont waska(const QFont& czcionka)
{
    QFont w = czcionka;
    if (czcionka.family() == KROJ_WASKI) return w;
    if (QFontDatabase::families().contains(KROJ_WASKI))
        w.setFamily(KROJ_WASKI);
    else
        w.setStretch(QFont::Condensed);
    return w;
}

// The largest font, from the control's own down to the smallest readable size, first in the
// condensed face, with which szerokosc(font) fits the room; the smallest when none does.
template <class Szerokosc> QFont czcionkaWMiejscu(const QFont& wlasna, int miejsce, Szerokosc szerokosc)
{
    QFont f = waska(wlasna);
    int rozmiar = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    f.setPixelSize(rozmiar);
    while (rozmiar > DpiScale::Scale(NAJMNIEJSZA_CZCIONKA) && szerokosc(f) > miejsce)
        f.setPixelSize(--rozmiar);
    return f;
}

// A label that is a part of a field (a currency sign, a counter) belongs to the field's own
// layout, not to the window's captions.
bool wPolu(const QWidget* w, const QWidget* okno)
{
    for (const QWidget* r = w->parentWidget(); r != nullptr && r != okno; r = r->parentWidget())
        if (dynamic_cast<const PoleEdycyjne*>(r) != nullptr) return true;
    return false;
}

void dopasujNapis(QLabel* n)
{
    if (n->property("jx_pelnyTekst").isValid()) return; // fitted already
    // A link's or a formatted text's width is not its source's; a wrapping label wraps.
    if (n->text().isEmpty() || n->wordWrap() || n->textFormat() == Qt::RichText ||
        (n->textFormat() == Qt::AutoText && Qt::mightBeRichText(n->text())))
        return;
    const int potrzebna = szerokoscTekstu(n, n->font());
    const int miejsce = wolneMiejsce(n, true);
    if (potrzebna <= miejsce) {
        // Widened only into room where no other control stands, labels included.
        if (potrzebna > n->width() && potrzebna <= wolneMiejsce(n, false)) n->resize(potrzebna, n->height());
        return;
    }
    if (miejsce <= 0) return;
    const QFont f = czcionkaWMiejscu(n->font(), miejsce, [n](const QFont& c) { return szerokoscTekstu(n, c); });
    n->setFont(f);
    n->setProperty("jx_pelnyTekst", n->text());
    if (szerokoscTekstu(n, f) > miejsce) {
        QStringList linie;
        for (const QString& l : n->text().split('\n'))
            linie << QFontMetrics(f).elidedText(l, Qt::ElideRight, miejsce - 2 * n->margin() - 2);
        n->setToolTip(n->text());
        n->setText(linie.join('\n'));
    }
    n->resize(std::min(szerokoscTekstu(n, f), miejsce), n->height());
}

// A check box field is as wide as its box and caption need, within its room.
void dopasujZaznaczenie(PoleZaznaczenia* p)
{
    QCheckBox* pole = p->pole();
    const int potrzebna = pole->sizeHint().width();
    if (potrzebna <= p->width()) return;
    const int miejsce = wolneMiejsce(p, false);
    if (potrzebna > miejsce && miejsce > 0) {
        const QFont f = czcionkaWMiejscu(pole->font(), miejsce, [pole](const QFont& c) {
            QCheckBox proba(pole->text());
            proba.setFont(c);
            return proba.sizeHint().width();
        });
        pole->setFont(f);
        pole->setToolTip(pole->text());
    }
    p->resize(std::max(p->width(), std::min(pole->sizeHint().width(), std::max(miejsce, p->width()))), p->height());
}

void zainstalujNazywaniePol();

} // namespace

void ustawWygladProgramu()
{
    if (QStyle* styl = QStyleFactory::create("Fusion")) QApplication::setStyle(styl);
    QFont czcionka;
    // A condensed face keeps the labels of the forms within the room they are given.
    const QStringList rodziny = QFontDatabase::families();
    if (rodziny.contains(KROJ_WASKI))
        czcionka.setFamily(KROJ_WASKI);
    else
        czcionka.setFamily("DejaVu Sans");
    czcionka.setPixelSize(DpiScale::Scale(ROZMIAR_CZCIONKI));
    QApplication::setFont(czcionka);
    zainstalujNazywaniePol();
}

bool zaladujTlumaczeniaQt()
{
    auto* app = QCoreApplication::instance();
    if (app == nullptr) return false;
    // Once per application: a second call finds the translator already installed.
    if (app->findChild<QTranslator*>(QStringLiteral("jxTlumaczenieQt")) != nullptr) return true;
    auto* tlumaczenie = new QTranslator(app);
    tlumaczenie->setObjectName(QStringLiteral("jxTlumaczenieQt"));
    if (!tlumaczenie->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(tlumaczenie)) {
        delete tlumaczenie;
        return false;
    }
    return true;
}

namespace {

// A control the user types or picks a text in; the line inside a list or a number field is
// the list's or the field's own.
bool poleTekstowe(const QWidget* w)
{
    const QWidget* r = w->parentWidget();
    if (qobject_cast<const QLineEdit*>(w) != nullptr)
        return qobject_cast<const QComboBox*>(r) == nullptr && qobject_cast<const QAbstractSpinBox*>(r) == nullptr;
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr || qobject_cast<const QComboBox*>(w) != nullptr ||
           qobject_cast<const QTextEdit*>(w) != nullptr || qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}

// A label's whole text on one line (a label shortened to fit keeps its whole text aside).
QString tekstNapisu(const QLabel* n)
{
    const QVariant pelny = n->property("jx_pelnyTekst");
    return (pelny.isValid() ? pelny.toString() : n->text()).simplified();
}

struct Podpis {
    QString tekst;
    QLabel* napis = nullptr; // the label it comes from first
};

// The caption of a field: the nearest label on its line to its left, with the labels above
// and below it in the same column (a caption on two lines); in a table of fields (a row's
// label with more fields on its line) also the column's heading above; else the nearest label
// just above it. The field's line is its top, as high as its control (a list field is drawn
// taller, with the room of its open list).
Podpis podpisPola(const QWidget* pole, const QWidget* kontrolka)
{
    const QWidget* rodzic = pole->parentWidget();
    if (rodzic == nullptr) return {};
    // The field's place, as high as its control: the control may not be laid out yet.
    QRect r = pole->geometry();
    r.setHeight(std::min(r.height(), std::max(kontrolka->sizeHint().height(), DpiScale::Scale(20))));
    // On the line: sharing more than a few pixels of its height (the next line only touches it).
    const auto naLinii = [&r](const QRect& g) {
        return std::min(g.bottom(), r.bottom()) - std::max(g.top(), r.top()) >= DpiScale::Scale(5);
    };
    std::vector<const QLabel*> napisy;
    std::vector<QRect> pola; // the other fields beside it
    for (QObject* o : rodzic->children()) {
        auto* w = qobject_cast<const QWidget*>(o);
        if (w == nullptr || w->isWindow() || w->isHidden() || w == pole) continue;
        if (auto* n = qobject_cast<const QLabel*>(w)) {
            if (!tekstNapisu(n).isEmpty() && n->textFormat() != Qt::RichText) napisy.push_back(n);
        } else if (dynamic_cast<const PoleEdycyjne*>(w) != nullptr || poleTekstowe(w)) {
            QRect g = w->geometry();
            g.setHeight(std::min(g.height(), DpiScale::Scale(25)));
            pola.push_back(g);
        }
    }
    const int odstep = DpiScale::Scale(ODSTEP);
    const QLabel* lewy = nullptr;
    for (const QLabel* n : napisy) {
        const QRect g = n->geometry();
        if (g.left() < r.left() && naLinii(g) && g.right() <= r.left() + odstep &&
            (lewy == nullptr || g.right() > lewy->geometry().right()))
            lewy = n;
    }
    // A label with fields on its line is a row's (a long month name reaching over the column
    // below it), never a column's heading.
    const auto wiersza = [&](const QLabel* n) {
        const QRect g = n->geometry();
        return std::any_of(pola.begin(), pola.end(), [&g](const QRect& p) {
            return std::min(g.bottom(), p.bottom()) - std::max(g.top(), p.top()) >= DpiScale::Scale(5);
        });
    };
    const auto nad = [&](bool blisko) {
        const QLabel* wynik = nullptr;
        for (const QLabel* n : napisy) {
            const QRect g = n->geometry();
            if (!blisko && wiersza(n)) continue;
            if (g.bottom() <= r.top() + odstep && g.left() < r.right() && g.right() > r.left() &&
                (!blisko || r.top() - g.bottom() <= DpiScale::Scale(25)) &&
                (wynik == nullptr || g.bottom() > wynik->geometry().bottom()))
                wynik = n;
        }
        return wynik;
    };
    if (lewy == nullptr) {
        QLabel* n = const_cast<QLabel*>(nad(true));
        return n != nullptr ? Podpis{tekstNapisu(n), n} : Podpis{};
    }
    std::vector<const QLabel*> kolumna;
    for (const QLabel* n : napisy)
        if (n->geometry().left() == lewy->geometry().left() && naLinii(n->geometry())) kolumna.push_back(n);
    std::sort(kolumna.begin(), kolumna.end(),
              [](const QLabel* a, const QLabel* b) { return a->geometry().top() < b->geometry().top(); });
    QStringList czesci;
    for (const QLabel* n : kolumna)
        czesci << tekstNapisu(n);
    QString podpis = czesci.join(' ');
    // A table: another field between the row's label and this one, or the next on the line a field.
    bool tabela = false;
    int nastepnyPole = std::numeric_limits<int>::max(), nastepnyNapis = std::numeric_limits<int>::max();
    for (const QRect& g : pola) {
        if (!naLinii(g)) continue;
        if (g.left() > lewy->geometry().right() && g.right() < r.left()) tabela = true;
        if (g.left() > r.right()) nastepnyPole = std::min(nastepnyPole, g.left());
    }
    for (const QLabel* n : napisy)
        if (naLinii(n->geometry()) && n->geometry().left() > r.right())
            nastepnyNapis = std::min(nastepnyNapis, n->geometry().left());
    if (nastepnyPole < nastepnyNapis) tabela = true;
    if (tabela)
        if (const QLabel* naglowek = nad(false); naglowek != nullptr && !kolumna.empty() &&
                                                 naglowek->geometry().bottom() < kolumna.front()->geometry().top())
            podpis += QStringLiteral(" – ") + tekstNapisu(naglowek);
    return {podpis, const_cast<QLabel*>(lewy)};
}

// Set on a field whose name was looked for while it stood in its window.
constexpr const char* SZUKANO_NAZWY = "jx_szukanoNazwy";

// The window a control belongs to: the framework's window around it (inside the main window
// or of its own), else its top-level window.
QWidget* oknoKontrolki(const QWidget* w)
{
    for (QWidget* r = w->parentWidget(); r != nullptr; r = r->parentWidget())
        if (r->isWindow() || dynamic_cast<const OknoNormalne*>(r) != nullptr) return r;
    return nullptr;
}

// The label that takes the user to the field (a form's row label), of the field or its frame.
const QLabel* napisPola(const QWidget* w, const QWidget* pole)
{
    for (const QWidget* kontrolka : {pole, w})
        if (const QWidget* rodzic = kontrolka->parentWidget())
            for (const QLabel* n : rodzic->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (n->buddy() == w || n->buddy() == pole) return tekstNapisu(n).isEmpty() ? nullptr : n;
    return nullptr;
}

QString bezDwukropka(QString t)
{
    t = t.trimmed();
    if (t.endsWith(':')) t.chop(1);
    return t.trimmed();
}

// The page of a tab group the control stands on: its place among the pages and its tab's
// caption; {-1, ""} outside one.
std::pair<int, QString> stronaZakladki(const QWidget* w, const QWidget* okno)
{
    for (const QWidget* s = w; s != nullptr && s != okno; s = s->parentWidget()) {
        const QWidget* stos = s->parentWidget();
        auto* zakladki = qobject_cast<const QTabWidget*>(stos != nullptr ? stos->parentWidget() : nullptr);
        if (zakladki == nullptr) continue;
        const int i = zakladki->indexOf(const_cast<QWidget*>(s));
        if (i >= 0) return {i, zakladki->tabText(i).remove('&').simplified()};
    }
    return {-1, {}};
}

// Two fields of a window under one name are one to a reader: a field named here that shares
// its name with another (two fields behind one row label, one label on two pages) keeps its
// label and says which: its page, else its place among them.
void rozroznijNazwy(QWidget* okno, const std::vector<QWidget*>& nazwane)
{
    if (nazwane.empty()) return;
    std::map<QString, std::vector<QWidget*>> wg;
    std::set<QString> zajete;
    for (QWidget* w : okno->findChildren<QWidget*>())
        if (poleTekstowe(w) && oknoKontrolki(w) == okno && !w->accessibleName().isEmpty()) {
            wg[w->accessibleName()].push_back(w);
            zajete.insert(w->accessibleName());
        }
    for (auto& [nazwa, pola] : wg) {
        if (pola.size() < 2) continue;
        // In reading order, page by page: the first keeps the plain name.
        const auto miejsce = [okno](const QWidget* w) {
            const QPoint p = w->mapTo(okno, QPoint(0, 0));
            return std::make_tuple(stronaZakladki(w, okno).first, p.y(), p.x());
        };
        std::stable_sort(pola.begin(), pola.end(),
                         [&miejsce](const QWidget* a, const QWidget* b) { return miejsce(a) < miejsce(b); });
        const QString strona = stronaZakladki(pola.front(), okno).second;
        for (std::size_t i = 1; i < pola.size(); ++i) {
            QWidget* w = pola[i];
            if (std::find(nazwane.begin(), nazwane.end(), w) == nazwane.end()) continue;
            QString nowa;
            if (const QString s = stronaZakladki(w, okno).second; !s.isEmpty() && s != strona) nowa = nazwa + " – " + s;
            for (int n = static_cast<int>(i) + 1; nowa.isEmpty() || zajete.count(nowa) != 0; ++n)
                nowa = nazwa + " (" + QString::number(n) + ")";
            zajete.insert(nowa);
            w->setAccessibleName(nowa);
        }
    }
}

// Qt on this desktop reads a list to pick from by its item, and its caption from a label
// beside it (a sibling) that takes the user to it: a list whose label stands beside its frame,
// or that has none, gets a hidden one of its name.
void etykietaListy(QComboBox* lista)
{
    QWidget* rodzic = lista->parentWidget();
    if (rodzic == nullptr || lista->accessibleName().isEmpty()) return;
    for (QLabel* n : rodzic->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (n->buddy() == lista) return;
    auto* n = new QLabel(lista->accessibleName().replace('&', QStringLiteral("&&")), rodzic);
    n->setObjectName(QStringLiteral("jx_etykietaListy"));
    n->setBuddy(lista);
    n->hide();
}

// A button whose caption has blanks around it (kept for its look beside its icon) is read by
// its words alone.
void nazwijPrzycisk(QAbstractButton* b)
{
    if (!b->accessibleName().isEmpty()) return;
    const QString tekst = b->text();
    if (tekst.isEmpty() || tekst == tekst.trimmed()) return;
    QString nazwa = tekst.trimmed();
    nazwa.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace(QChar(1), QChar('&'));
    b->setAccessibleName(nazwa);
}

// A list of rows of a window (a table, a tree, a list), not a table's header nor the list that a
// list to pick from or a completer pops up.
bool listaWierszy(const QWidget* w)
{
    if (qobject_cast<const QAbstractItemView*>(w) == nullptr || qobject_cast<const QHeaderView*>(w) != nullptr)
        return false;
    if (w->window()->windowType() == Qt::Popup) return false;
    for (const QWidget* r = w->parentWidget(); r != nullptr; r = r->parentWidget())
        if (qobject_cast<const QComboBox*>(r) != nullptr) return false;
    return true;
}

// A list of rows is read under the label that takes the user to it, else the one beside or above
// it that names no field (a field's row above a list is no caption of the list), else its
// window's title. The window's fields are named first, so their labels take them.
void nazwijListe(QWidget* lista, const QWidget* okno)
{
    QString podpis;
    if (const QLabel* n = napisPola(lista, lista); n != nullptr) podpis = tekstNapisu(n);
    if (podpis.isEmpty())
        if (const Podpis z = podpisPola(lista, lista); z.napis != nullptr && z.napis->buddy() == nullptr)
            podpis = z.tekst;
    if (podpis.isEmpty()) podpis = okno->windowTitle().simplified();
    podpis = bezDwukropka(podpis);
    if (!podpis.isEmpty()) lista->setAccessibleName(podpis);
}

// Names the text fields and lists of every window as they show, whatever made the window (the
// framework's, a dialog Qt lays out, a page built after its window showed): a field or list
// without a name has its window's named; a button reads its words without blanks around them.
class NazywaniePol : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override
    {
        if (zdarzenie->type() != QEvent::Show || !obiekt->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obiekt);
        if (poleTekstowe(w) || listaWierszy(w)) {
            if (w->accessibleName().isEmpty() && !w->property(SZUKANO_NAZWY).isValid())
                if (QWidget* okno = oknoKontrolki(w)) nazwijPola(okno);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            nazwijPrzycisk(b);
        }
        return false;
    }
};

void zainstalujNazywaniePol()
{
    // Once per application: a second call finds the filter in place.
    auto* app = QCoreApplication::instance();
    if (app == nullptr || app->findChild<NazywaniePol*>(QStringLiteral("jxNazywaniePol")) != nullptr) return;
    auto* nazywanie = new NazywaniePol(app);
    nazywanie->setObjectName(QStringLiteral("jxNazywaniePol"));
    app->installEventFilter(nazywanie);
}

} // namespace

void nazwijPola(QWidget* okno)
{
    std::vector<QWidget*> nazwane; // named here, from their labels
    for (QWidget* w : okno->findChildren<QWidget*>()) {
        if (!poleTekstowe(w) || oknoKontrolki(w) != okno) continue;
        // A field tried once where it stands is not tried again at each show.
        const bool naMiejscu = w->isVisibleTo(okno);
        if (naMiejscu) w->setProperty(SZUKANO_NAZWY, true);
        if (!w->accessibleName().isEmpty()) continue;
        // The label stands beside the framework's field, which holds the line.
        const QWidget* pole = w;
        for (const QWidget* r = w->parentWidget(); r != nullptr && r != okno; r = r->parentWidget())
            if (dynamic_cast<const PoleEdycyjne*>(r) != nullptr) {
                pole = r;
                break;
            }
        // A name the window gave its field (one captioned by a check box or by the row above),
        // else the label that takes the user to it, else the one beside or above it.
        QString podpis = pole != w ? pole->accessibleName() : QString();
        if (podpis.isEmpty())
            if (const QLabel* n = napisPola(w, pole); n != nullptr) podpis = tekstNapisu(n);
        if (podpis.isEmpty()) {
            const Podpis z = podpisPola(pole, w);
            podpis = z.tekst;
            // The label takes the user to its field (its "&" key) and names it where the name is
            // read from the label.
            if (z.napis != nullptr && z.napis->buddy() == nullptr && !z.napis->text().contains('&'))
                z.napis->setBuddy(w);
        }
        if (podpis.isEmpty()) podpis = w->toolTip().simplified();
        if (podpis.isEmpty()) podpis = pole->toolTip().simplified();
        podpis = bezDwukropka(podpis);
        if (podpis.isEmpty()) continue;
        w->setAccessibleName(podpis);
        nazwane.push_back(w);
    }
    rozroznijNazwy(okno, nazwane);
    for (QComboBox* lista : okno->findChildren<QComboBox*>())
        if (oknoKontrolki(lista) == okno) etykietaListy(lista);
    for (QWidget* lista : okno->findChildren<QWidget*>()) {
        if (!listaWierszy(lista) || oknoKontrolki(lista) != okno) continue;
        if (lista->isVisibleTo(okno)) lista->setProperty(SZUKANO_NAZWY, true);
        if (lista->accessibleName().isEmpty()) nazwijListe(lista, okno);
    }
}

void dopasujNapisy(QWidget* okno)
{
    for (QLabel* n : okno->findChildren<QLabel*>())
        if (!wPolu(n, okno)) dopasujNapis(n);
    // The framework's fields have no meta-object of their own: told apart by their C++ type.
    for (QWidget* w : okno->findChildren<QWidget*>())
        if (auto* p = dynamic_cast<PoleZaznaczenia*>(w); p != nullptr && p->pole() != nullptr) dopasujZaznaczenie(p);
}

void zmiescTytul(QWidget* okno)
{
    if (okno == nullptr) return;
    QFont pogrubiona = okno->font();
    pogrubiona.setBold(true);
    // The title is centred between the frame's icon on the left and its three buttons on the
    // right, so both sides keep the room of the wider one.
    const int boki = 2 * DpiScale::Scale(75);
    const int potrzebna = QFontMetrics(pogrubiona).horizontalAdvance(okno->windowTitle()) + boki;
    if (okno->minimumWidth() < potrzebna) okno->setMinimumWidth(potrzebna);
}

} // namespace jx
