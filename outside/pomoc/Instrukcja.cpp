/*
 * Reads the manual's text file, splits it into titled pages and shows the page that fits a topic
 * in one shared window. otworz drives this: without a window it loads the file, has strony split
 * it and hands the pages to a new OknoInstrukcji; stronaTematu then picks a page index and idzDo
 * shows it. The window keeps the pages, so the file is read again only once that window has been
 * destroyed. Calls by name come in through wyslij, which takes the topic from an installed
 * callback. The creation count and the last topic are kept apart from the window, and resetuj
 * clears all three.
 */
#include "Instrukcja.h"

#include "Komunikaty.h"
#include "Sciezki.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

namespace jx {

namespace {

std::atomic<int> utworzone_{0};
std::mutex blokadaTematu_;
std::string ostatniTemat_;
// Null until ustawTematOkna installs a callback; wyslij then opens with an empty topic, which
// leads to the first page.
Instrukcja::TematOkna tematOkna_ = nullptr;

// Trims spaces and tabs at both ends and a carriage return only at the end: "  Notatki \r" gives
// "Notatki". Text of blanks alone gives an empty string.
std::string bezOdstepow(std::string t)
{
    while (!t.empty() && (t.back() == ' ' || t.back() == '\r' || t.back() == '\t')) t.pop_back();
    std::size_t p = 0;
    while (p < t.size() && (t[p] == ' ' || t[p] == '\t')) ++p;
    return t.substr(p);
}

// The manual's own window: the pages' titles on the left, the chosen page on the right.
class OknoInstrukcji : public QWidget {
public:
    explicit OknoInstrukcji(std::vector<StronaInstrukcji> strony) : strony_(std::move(strony))
    {
        setObjectName("OknoInstrukcji");
        setWindowTitle("Instrukcja programu");
        // Closing destroys the window, which clears the QPointer in okno(), so a later otworz
        // builds a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* uklad = new QHBoxLayout(this);
        spis_ = new QListWidget(this);
        spis_->setObjectName("oSpis");
        spis_->setAccessibleName("Spis treści");
        spis_->setMaximumWidth(260);
        // List rows are added in the order of strony_, so a row number is also the page's index;
        // pokaz and pokazana rely on this.
        for (const auto& s : strony_) spis_->addItem(QString::fromStdString(s.tytul));
        tekst_ = new QPlainTextEdit(this);
        tekst_->setObjectName("oStrona");
        tekst_->setAccessibleName("Treść strony");
        tekst_->setReadOnly(true);
        uklad->addWidget(spis_);
        uklad->addWidget(tekst_, 1);
        connect(spis_, &QListWidget::currentRowChanged, this, [this](int wiersz) { pokaz(wiersz); });
        resize(820, 520);
    }

    void idzDo(int strona)
    {
        // The -1 that stronaTematu returns for an unknown topic becomes the first page here.
        if (strona < 0 || strona >= spis_->count()) strona = 0;
        // Qt emits currentRowChanged only when the row really changes, so for the row already
        // selected the page is filled in directly, which also scrolls it back to the top.
        if (spis_->currentRow() == strona)
            pokaz(strona);
        else
            spis_->setCurrentRow(strona);
    }

    std::string pokazana() const
    {
        const int w = spis_->currentRow();
        return w >= 0 && static_cast<std::size_t>(w) < strony_.size() ? strony_[static_cast<std::size_t>(w)].tytul
                                                                       : std::string();
    }

    const std::vector<StronaInstrukcji>& strony() const { return strony_; }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    void pokaz(int wiersz)
    {
        if (wiersz < 0 || static_cast<std::size_t>(wiersz) >= strony_.size()) return;
        const auto& s = strony_[static_cast<std::size_t>(wiersz)];
        tekst_->setPlainText(QString::fromStdString(s.tytul + "\n\n" + s.tekst));
        tekst_->moveCursor(QTextCursor::Start);
    }

    std::vector<StronaInstrukcji> strony_;
    QListWidget* spis_ = nullptr;
    QPlainTextEdit* tekst_ = nullptr;
};

// The single window of the manual, held by a QPointer that turns null when Qt deletes the widget,
// so callers must test it before use. It is returned by reference so that otworz can store a new
// window in it.
QPointer<OknoInstrukcji>& okno()
{
    static QPointer<OknoInstrukcji> o;
    return o;
}

// The manual's text, or why it cannot be read.
bool wczytaj(std::string& tekst, std::string& blad)
{
    const std::string sciezka = Instrukcja::plik();
    std::ifstream f(sciezka, std::ios::binary);
    if (!f) {
        blad = "Nie można otworzyć instrukcji programu: brak pliku " + sciezka +
               ". Zainstaluj program ponownie.";
        return false;
    }
    std::ostringstream s;
    s << f.rdbuf();
    tekst = s.str();
    if (f.bad()) {
        blad = "Nie można odczytać instrukcji programu z pliku " + sciezka + ".";
        return false;
    }
    return true;
}

} // namespace

Instrukcja::Instrukcja() { ++utworzone_; }

Instrukcja::Instrukcja(std::string temat)
{
    ++utworzone_;
    {
        // The lock covers only the copy of the topic and is released before the window is opened.
        // The topic is recorded even if otworz then shows nothing.
        std::lock_guard lock(blokadaTematu_);
        ostatniTemat_ = temat;
    }
    otworz(temat);
}

std::string Instrukcja::plik()
{
    return polaczSciezki(ZmiennePubliczne::pobierz("KatalogProgramu").jakoTekst(), "Instrukcja/Instrukcja.txt")
        .string();
}

// One pass over the lines, each belonging to the page begun last. "== Notatki", "@ Notes", an
// empty line and "Tekst" give one page with title "Notatki", topic "Notes" and text "Tekst". Lines
// before the first title are dropped.
std::vector<StronaInstrukcji> Instrukcja::strony(const std::string& tekst)
{
    std::vector<StronaInstrukcji> wynik;
    std::istringstream wejscie(tekst);
    std::string linia;
    // True only directly after a title and its "@ " lines. The first other line, even an empty
    // one, ends it, and later lines starting with "@ " are ordinary text.
    bool tematy = false;
    while (std::getline(wejscie, linia)) {
        if (!linia.empty() && linia.back() == '\r') linia.pop_back();
        if (linia.rfind("== ", 0) == 0) {
            wynik.push_back({bezOdstepow(linia.substr(3)), {}, {}});
            tematy = true;
            continue;
        }
        if (wynik.empty()) continue;
        auto& s = wynik.back();
        if (tematy && linia.rfind("@ ", 0) == 0) {
            s.tematy.push_back(bezOdstepow(linia.substr(2)));
            continue;
        }
        tematy = false;
        if (s.tekst.empty() && bezOdstepow(linia).empty()) continue;
        s.tekst += linia + "\n";
    }
    for (auto& s : wynik)
        while (!s.tekst.empty() && (s.tekst.back() == '\n')) s.tekst.pop_back();
    return wynik;
}

int Instrukcja::stronaTematu(const std::vector<StronaInstrukcji>& strony, const std::string& temat)
{
    const std::string t = bezOdstepow(temat);
    if (t.empty()) return -1;
    // Exact matches are tried over all pages before any prefix, and the earliest page wins if two
    // share a title or topic.
    for (std::size_t i = 0; i < strony.size(); ++i) {
        if (strony[i].tytul == t) return static_cast<int>(i);
        for (const auto& inny : strony[i].tematy)
            if (inny == t) return static_cast<int>(i);
    }
    // A window's title may carry more after the page's ("Edycja danych firmy - Kwiatek").
    int najlepsza = -1;
    std::size_t dlugosc = 0;
    for (std::size_t i = 0; i < strony.size(); ++i) {
        const std::string& tytul = strony[i].tytul;
        // Only a strictly longer title replaces the best so far: for the topic "Edycja danych
        // firmy - Kwiatek", "Edycja danych firmy" (19 characters) beats "Edycja" (6). An empty
        // title cannot match, as dlugosc starts at 0.
        if (tytul.size() > dlugosc && t.size() > tytul.size() && t.rfind(tytul, 0) == 0) {
            najlepsza = static_cast<int>(i);
            dlugosc = tytul.size();
        }
    }
    return najlepsza;
}

void Instrukcja::otworz(const std::string& temat)
{
    // Widgets need a QApplication; with a plain QCoreApplication, or none, the call quietly does
    // nothing.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    QPointer<OknoInstrukcji>& o = okno();
    if (!o) {
        std::string tekst, blad;
        if (!wczytaj(tekst, blad)) {
            NIEPOWODZENIE(blad);
            return;
        }
        auto strony = Instrukcja::strony(tekst);
        if (strony.empty()) {
            NIEPOWODZENIE("Plik instrukcji programu " + plik() + " nie zawiera żadnej strony.");
            return;
        }
        o = new OknoInstrukcji(std::move(strony));
    }
    // The pages are taken from the window, since the local list was moved into it or, for a window
    // already open, never loaded.
    o->idzDo(stronaTematu(o->strony(), temat));
    // Over a window that keeps the rest of the program waiting, the manual would be waiting too:
    // Esc would reach that window and close it behind the manual. It then waits for nobody
    // itself, and takes the keys until it is closed; over ordinary windows it stays beside them.
    QWidget* modalne = QApplication::activeModalWidget();
    const Qt::WindowModality tryb = modalne != nullptr && modalne != o.data() ? Qt::ApplicationModal : Qt::NonModal;
    // A manual that is already visible and modal is itself the active modal widget, so tryb comes
    // out NonModal; the second part keeps it modal instead of downgrading it while open.
    if (o->windowModality() != tryb && !(tryb == Qt::NonModal && o->isVisible() && o->isModal())) {
        // Qt ignores a change of modality on a visible window until it is hidden and shown again.
        o->hide();
        o->setWindowModality(tryb);
    }
    o->show();
    o->raise();
    o->activateWindow();
}

// Lowers ASCII letters only for the comparison, so "Open" and "SHOW" both work; other names go to
// Obiekt in their original spelling.
Wartosc Instrukcja::wyslij(std::string_view metoda, Argumenty argumenty)
{
    std::string m(metoda);
    for (char& c : m)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (m == "open" || m == "show") {
        otworz(tematOkna_ != nullptr ? tematOkna_() : std::string());
        return {};
    }
    return Obiekt::wyslij(metoda, argumenty);
}

void Instrukcja::ustawTematOkna(TematOkna temat) { tematOkna_ = temat; }

int Instrukcja::ileUtworzonych() { return utworzone_; }
void Instrukcja::resetuj()
{
    utworzone_ = 0;
    {
        std::lock_guard lock(blokadaTematu_);
        ostatniTemat_.clear();
    }
    // Deletes at once instead of closing, so no event loop is needed; the QPointer becomes null by
    // itself. The topic callback stays installed.
    if (okno()) delete okno().data();
}

std::string Instrukcja::ostatniTemat()
{
    std::lock_guard lock(blokadaTematu_);
    return ostatniTemat_;
}

std::string Instrukcja::pokazanaStrona() { return okno() ? okno()->pokazana() : std::string(); }

} // namespace jx
