/*
 * Shows a modal waiting window, with or without a cancel button, and a variant of it that adds a
 * bar counting finished steps. Text changes, steps and closing go through one helper that moves
 * them to the window's own thread, so a worker may request them. Cancelling runs the other way:
 * the button sets a shared flag, and the window stays until destroy() is called.
 */
#include "OknoOczekiwania.h"

#include "GlowneOkno.h"
#include "Zdarzenia.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace jx {

namespace {

// Runs the change on the GUI thread; a worker only posts it.
template <class F> void wWatkuOkien(QObject* o, F f)
{
    // On the window's own thread the change is done before the call returns; from another thread
    // it is queued and runs later, in the order posted.
    if (QThread::currentThread() == o->thread()) {
        f();
        return;
    }
    QPointer<QObject> pilnowany(o);
    QMetaObject::invokeMethod(
        o,
        [pilnowany, f] {
            // The window may be deleted while the change waits in the queue; the pointer is then
            // null and the change is dropped.
            if (pilnowany) f();
        },
        Qt::QueuedConnection);
}

} // namespace

OknoOczekiwania::OknoOczekiwania(const std::string& tekst, SygnalAnulowania anuluj, QWidget* rodzic)
    : QDialog(rodzic), tekst_(new QLabel(QString::fromStdString(tekst))), przycisk_(new QPushButton("Anuluj")),
      anuluj_(std::move(anuluj))
{
    setWindowTitle("Proszę czekać");
    setModal(true);
    tekst_->setWordWrap(true);
    tekst_->setMinimumWidth(300);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(tekst_);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    dol->addWidget(przycisk_);
    uklad->addLayout(dol);
    connect(przycisk_, &QPushButton::clicked, this, [this] { reject(); });
    przycisk_->setVisible(anuluj_ != nullptr);
}

void OknoOczekiwania::ustawOpis(const std::string& tekst)
{
    wWatkuOkien(this, [this, t = QString::fromStdString(tekst)] { tekst_->setText(t); });
}

void OknoOczekiwania::ustawAnuluj(SygnalAnulowania anuluj)
{
    anuluj_ = std::move(anuluj);
    przycisk_->setVisible(anuluj_ != nullptr);
    // A new work may be cancelled again, also after the last one was.
    przycisk_->setEnabled(true);
}

std::string OknoOczekiwania::opis() const
{
    return tekst_->text().toStdString();
}

void OknoOczekiwania::destroy()
{
    wWatkuOkien(this, [this] {
        // Read before hide(), because a hidden window is no longer the active one.
        const bool aktywne = isActiveWindow();
        hide();
        deleteLater();
        // The window it stood over gets the keyboard back, as a window manager would give it.
        if (aktywne || QApplication::activeWindow() == nullptr) {
            QWidget* spod = QApplication::activeModalWidget();
            if (spod == nullptr) spod = GlowneOkno::instancja();
            if (spod != nullptr && spod->isVisible()) spod->activateWindow();
        }
    });
}

// QDialog::reject() is not called, so Esc and the close box leave the window open too, even when
// there is no signal to set.
void OknoOczekiwania::reject()
{
    // Cancelling only asks the work to stop; the work closes the window when it has.
    if (anuluj_) {
        anuluj_->store(true);
        przycisk_->setEnabled(false);
    }
}

OknoPostepu::OknoPostepu(int kroki, const std::string& tekst, const std::string& tytul, SygnalAnulowania anuluj,
                         QWidget* rodzic)
    : OknoOczekiwania(tekst, std::move(anuluj), rodzic), pasek_(new QProgressBar)
{
    if (!tytul.empty()) setWindowTitle(QString::fromStdString(tytul));
    // A range of 0 to 0 would turn the bar into a busy indicator, so zero steps give 0 to 1.
    pasek_->setRange(0, std::max(kroki, 1));
    pasek_->setValue(0);
    // Index 1 lies between the text and the button row; the cast relies on the base constructor
    // having set a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, pasek_);
}

void OknoPostepu::zrob()
{
    // Extra calls stop at the maximum: with 3 steps, a fourth call leaves the bar at 3.
    wWatkuOkien(this, [this] { pasek_->setValue(std::min(pasek_->value() + 1, pasek_->maximum())); });
}

void OknoPostepu::UstawOpis(const std::string& tekst, bool nowyKrok)
{
    ustawOpis(tekst);
    if (nowyKrok) zrob();
}

int OknoPostepu::wykonane() const
{
    return pasek_->value();
}

} // namespace jx
