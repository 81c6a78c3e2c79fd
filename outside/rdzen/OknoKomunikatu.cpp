/*
 * Builds a modal dialog from a Komunikat and turns the way it was closed into an Odpowiedz. The
 * constructor picks the icon, tick box and buttons by the message's kind; the Tak and Nie buttons
 * set a flag before they end the dialog, and odpowiedz() reads those flags once exec() has
 * returned. RozmowcaOkien makes one such dialog per message on the GUI thread and holds the
 * calling thread until the answer is there. Nothing is shown this way until
 * zainstalujOknaKomunikatow() has registered it.
 */
#include "OknoKomunikatu.h"

#include "OchronaOkna.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace jx {

namespace {

// The kinds listed here get "Tak" and "Nie"; any other kind gets a single "OK". A new question
// kind must be added here, since the question icon and title it receives by default do not bring
// the buttons.
bool pytanie(RodzajKomunikatu r)
{
    return r == RodzajKomunikatu::Pytanie || r == RodzajKomunikatu::PytanieZMozliwosciaUkrycia ||
           r == RodzajKomunikatu::PytanieZMozliwosciaZapamietania || r == RodzajKomunikatu::PytanieNaCzas ||
           r == RodzajKomunikatu::PytanieZAnulowaniem;
}

// A kind without its own case falls through to the question mark, so a new error or notice kind
// needs a case here and in tytulDomyslny().
QStyle::StandardPixmap ikona(RodzajKomunikatu r)
{
    switch (r) {
    case RodzajKomunikatu::Niepowodzenie:
    case RodzajKomunikatu::BladKrytyczny:
        return QStyle::SP_MessageBoxCritical;
    case RodzajKomunikatu::Powiadomienie:
    case RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia:
    case RodzajKomunikatu::Infobox:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_MessageBoxQuestion;
    }
}

// Label of the No button during a countdown: 5 gives "Nie (5)", while 0 or less gives plain "Nie".
QString tekstNie(int sekundy)
{
    return sekundy > 0 ? QString("Nie (%1)").arg(sekundy) : QString("Nie");
}

} // namespace

std::string OknoKomunikatu::tytulDomyslny(RodzajKomunikatu r)
{
    switch (r) {
    case RodzajKomunikatu::Niepowodzenie:
        return "Błąd";
    case RodzajKomunikatu::BladKrytyczny:
        return "Błąd krytyczny";
    case RodzajKomunikatu::Powiadomienie:
    case RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia:
    case RodzajKomunikatu::Infobox:
        return "Informacja";
    default:
        return "Pytanie";
    }
}

OknoKomunikatu::OknoKomunikatu(const Komunikat& k, QWidget* rodzic) : QDialog(rodzic), komunikat_(k)
{
    setModal(true);
    setWindowTitle(QString::fromStdString(k.tytul.empty() ? tytulDomyslny(k.rodzaj) : k.tytul));

    auto* obraz = new QLabel;
    const int bok = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    obraz->setPixmap(style()->standardIcon(ikona(k.rodzaj), nullptr, this).pixmap(bok, bok));
    obraz->setAlignment(Qt::AlignTop);

    QString tekst = QString::fromStdString(k.tekst);
    // The pair goes first: replacing '\r' alone before it would turn one "\r\n" into two line
    // breaks.
    tekst.replace("\r\n", "\n").replace('\r', '\n');
    tresc_ = new QLabel(tekst);
    // Plain text keeps Qt from reading markup in the message, so a text with "<b>" shows those
    // characters as they are.
    tresc_->setTextFormat(Qt::PlainText);
    tresc_->setWordWrap(true);
    tresc_->setMinimumWidth(320);
    tresc_->setMaximumWidth(560);
    tresc_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* gora = new QHBoxLayout;
    gora->addWidget(obraz);
    gora->addSpacing(12);
    gora->addWidget(tresc_, 1);

    auto* uklad = new QVBoxLayout(this);
    uklad->addLayout(gora);

    if (k.rodzaj == RodzajKomunikatu::PytanieZMozliwosciaUkrycia ||
        k.rodzaj == RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia) {
        ukryj_ = new QCheckBox("Nie pokazuj więcej");
    } else if (k.rodzaj == RodzajKomunikatu::PytanieZMozliwosciaZapamietania) {
        ukryj_ = new QCheckBox(k.tekstPola.empty() ? QString("Zapamiętaj odpowiedź") : QString::fromStdString(k.tekstPola));
        ukryj_->setChecked(k.poleZaznaczone);
    }
    // For the other kinds ukryj_ stays null, which odpowiedz() reports as not ticked.
    if (ukryj_ != nullptr) uklad->addWidget(ukryj_);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    if (pytanie(k.rodzaj)) {
        tak_ = new QPushButton("Tak");
        nie_ = new QPushButton("Nie");
        przyciski->addWidget(tak_);
        przyciski->addWidget(nie_);
        connect(tak_, &QPushButton::clicked, this, [this] {
            // The flag is set before accept() because odpowiedz() looks at the flags and not at
            // the dialog's result code.
            tak_wybrane_ = true;
            accept();
        });
        connect(nie_, &QPushButton::clicked, this, [this] {
            nie_wybrane_ = true;
            reject();
        });
        // The third answer, which Esc and the close box give as well: the user changed their
        // mind, so neither yes nor no is done.
        if (k.rodzaj == RodzajKomunikatu::PytanieZAnulowaniem) {
            anuluj_ = new QPushButton("Anuluj");
            przyciski->addWidget(anuluj_);
            // Leaves both flags false, which is how odpowiedz() tells a cancelled question from a
            // No.
            connect(anuluj_, &QPushButton::clicked, this, [this] { reject(); });
        }
        // A timed question that nobody answers must fall on the safe side.
        QPushButton* domyslny = k.rodzaj == RodzajKomunikatu::PytanieNaCzas || k.domyslnieNie ? nie_ : tak_;
        domyslny->setDefault(true);
    } else {
        // The "OK" button is kept in nie_, so the default and focus code below serves it too.
        // Clicking it sets no flag, so the answer to a notice is neither yes nor cancelled.
        nie_ = new QPushButton("OK");
        nie_->setDefault(true);
        przyciski->addWidget(nie_);
        connect(nie_, &QPushButton::clicked, this, [this] { accept(); });
    }
    uklad->addLayout(przyciski);
    // The default answer also has the focus, so a key press cannot pick the other one.
    for (QPushButton* p : {tak_, nie_})
        if (p != nullptr && p->isDefault()) p->setFocus();

    // With a time of 0 or less the question waits without a limit and zegar_ stays null. With 10,
    // the button starts at "Nie (10)" and the tenth tick answers.
    if (k.rodzaj == RodzajKomunikatu::PytanieNaCzas && k.czasSekund > 0) {
        pozostalo_ = k.czasSekund;
        nie_->setText(tekstNie(pozostalo_));
        zegar_ = new QTimer(this);
        zegar_->setInterval(1000);
        connect(zegar_, &QTimer::timeout, this, [this] { odliczaj(); });
        zegar_->start();
    }
}

void OknoKomunikatu::ustawSekunde(int milisekundy)
{
    // Without a countdown there is no timer, and the call does nothing.
    if (zegar_ != nullptr) zegar_->setInterval(milisekundy);
}

// One tick of the countdown. From 1 it goes to 0, the label becomes plain "Nie", and the dialog
// closes with the same flags as a click on No.
void OknoKomunikatu::odliczaj()
{
    --pozostalo_;
    nie_->setText(tekstNie(pozostalo_));
    if (pozostalo_ <= 0) {
        // Stopped before the dialog ends, so no further tick can count below zero.
        zegar_->stop();
        tak_wybrane_ = false;
        nie_wybrane_ = true;
        reject();
    }
}

Odpowiedz OknoKomunikatu::odpowiedz() const
{
    // Cancelled needs the Anuluj button to exist: Esc on a plain Tak/Nie question therefore reads
    // as "not yes", with this field false. The tick box is reported whichever way the dialog
    // closed.
    const bool anulowane = anuluj_ != nullptr && !tak_wybrane_ && !nie_wybrane_;
    return {tak_wybrane_, ukryj_ != nullptr && ukryj_->isChecked(), anulowane};
}

namespace {

class RozmowcaOkien : public Rozmowca {
public:
    Odpowiedz pokaz(const Komunikat& k) override
    {
        auto* app = QCoreApplication::instance();
        // Without an application object no dialog can be made, so the caller gets a default
        // Odpowiedz.
        if (app == nullptr) return {};
        Odpowiedz wynik;
        auto pokazOkno = [&] {
            // The window the user acted in outlives its message, even when closed under it.
            OchronaOkna ochrona(OchronaOkna::oknoUzytkownika());
            OknoKomunikatu okno(k, QApplication::activeWindow());
            okno.exec();
            wynik = okno.odpowiedz();
        };
        // A worker's message waits for the answer given on the GUI thread.
        if (QThread::currentThread() == app->thread())
            pokazOkno();
        else
            QMetaObject::invokeMethod(app, pokazOkno, Qt::BlockingQueuedConnection);
        return wynik;
    }
};

} // namespace

void zainstalujOknaKomunikatow()
{
    // Static because only its address is handed over, and it has to stay valid after this function
    // returns.
    static RozmowcaOkien rozmowca;
    ustawRozmowce(&rozmowca);
}

} // namespace jx
