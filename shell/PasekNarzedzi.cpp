// The main window's toolbar: its fixed part with the period, the default warehouse, the
// shown sub-register, the unposted-documents switch and the company notes. The functions
// the user puts on the toolbar come before the edit button once the toolbar editor exists.

#include "Okno.h"

#include "Bitmapa.h"
#include "DpiScale.h"
#include "MenuGlowne.h"
#include "Opcje.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace jx::shell {

namespace {

// A numbered icon of the program's icon library, or the desktop style's nearest one while
// the library lacks it.
QIcon ikona(int numer, QStyle::StandardPixmap zastepcza)
{
    QIcon i = Bitmapa::ikona(numer);
    if (!i.isNull() && !i.availableSizes().isEmpty()) return i;
    return QApplication::style()->standardIcon(zastepcza);
}

QToolButton* przycisk(QToolBar* pasek, const QIcon& ikona, const QString& podpowiedz, std::function<void()> dzialanie)
{
    auto* b = new QToolButton(pasek);
    b->setIcon(ikona);
    b->setToolTip(podpowiedz);
    b->setAutoRaise(true);
    b->setIconSize(pasek->iconSize());
    QObject::connect(b, &QToolButton::clicked, b, [f = std::move(dzialanie)] { f(); });
    return b;
}

std::function<void()> poNazwie(DzialaniePoNazwie d, std::string nazwa)
{
    return [d = std::move(d), nazwa = std::move(nazwa)] { wykonajPoNazwie(d, nazwa); };
}

} // namespace

int Okno::rozmiarPrzycisku() const
{
    const auto o = opcje();
    const double wielkosc = o ? o->wartosc("wielkoscPaskaNarzedzi").jakoLiczba() : 1;
    return DpiScale::Scale(wielkosc == 2 || wielkosc == 1.5 ? 48 : 34);
}

void Okno::ustawStatyke(QLabel* statyka, QAction* akcja, const std::string& tekst)
{
    statyka->setText(QString::fromStdString(tekst));
    // An empty caption takes no room on the toolbar.
    const bool pusty = QString::fromStdString(tekst).trimmed().isEmpty();
    if (akcja != nullptr) akcja->setVisible(!pusty);
    statyka->setFixedWidth(pusty ? 0 : statyka->sizeHint().width());
}

void Okno::ulozPasek()
{
    if (oToolbar == nullptr) return;
    ++ileUlozenPaska_;
    oToolbar->adjustSize();
    oToolbar->update();
}

void Okno::zaladujPasekNarzedzi()
{
    ++ileBudowPaska_;
    const int bs = rozmiarPrzycisku();
    if (oToolbar != nullptr) {
        removeToolBar(oToolbar);
        oToolbar->deleteLater();
    }
    auto* pasek = new QToolBar(this);
    pasek->setObjectName("oToolbar");
    pasek->setMovable(false);
    pasek->setFloatable(false);
    pasek->setFixedHeight(bs);
    const int ikony = bs - DpiScale::Scale(12);
    pasek->setIconSize(QSize(ikony, ikony));
    oToolbar = pasek;

    oToolbarEditButton = przycisk(pasek, ikona(2, QStyle::SP_FileDialogNewFolder), "Dodaj nową funkcję",
                                  poNazwie({"OknoEdycjiPaskaNarzedzi", "dodajUsun", {}}, "Dodaj nową funkcję"));
    oToolbarEditButton->setFixedWidth(bs / 2);
    oToolbarEditButton->setIconSize(QSize(bs / 2 - 4, bs / 2 - 4));
    pasek->addWidget(oToolbarEditButton);
    pasek->addSeparator();

    const auto o = opcje();
    const bool ciemny = o && o->wartosc("darkMode").jakoLogiczna();
    QFont czcionka = font();
    czcionka.setPixelSize(DpiScale::Scale(15));
    czcionka.setBold(true);
    auto statyka = [&](const QString& tekst, bool jasna) {
        auto* s = new QLabel(tekst, pasek);
        s->setFont(czcionka);
        s->setAlignment(Qt::AlignCenter);
        s->setContentsMargins(DpiScale::Scale(2), 0, DpiScale::Scale(6), 0);
        if (jasna) s->setStyleSheet("color: white");
        return s;
    };

    pasek->addWidget(przycisk(pasek, ikona(185, QStyle::SP_FileDialogDetailedView),
                              "Naciśnij jeśli chcesz zmienić okres księgowy",
                              poNazwie({"ZmienMiesiac", "new", {}}, "Zmiana okresu księgowego")));
    oOkres = statyka(QString::fromStdString(biezacyOkres()), ciemny);
    pasek->addWidget(oOkres);
    pasek->addSeparator();

    pasek->addWidget(przycisk(pasek, ikona(198, QStyle::SP_DriveHDIcon),
                              "Naciśnij jeśli chcesz zmienić domyślny magazyn",
                              poNazwie({"", "ZmienMagazyn", {}}, "Zmiana domyślnego magazynu")));
    oMagazyn = statyka("", ciemny);
    akcjaMagazynu_ = pasek->addWidget(oMagazyn);
    ustawStatyke(oMagazyn, akcjaMagazynu_, biezacyMagazyn());
    pasek->addSeparator();

    pasek->addWidget(przycisk(pasek, ikona(197, QStyle::SP_FileDialogListView),
                              "Naciśnij jeśli chcesz zmienić ewidencję",
                              poNazwie({"Ewidencje", "ZmienPokazywana", {}}, "Zmiana ewidencji")));
    oEwidencja = statyka("", ciemny);
    akcjaEwidencji_ = pasek->addWidget(oEwidencja);
    ustawStatyke(oEwidencja, akcjaEwidencji_, biezacaEwidencja());
    pasek->addSeparator();

    const QString podpowiedzDokumentow = "Naciśnij jeśli chcesz zmienić, które dokumenty są uwzględniane";
    oUwzgledniajDokumentyZaksiegowane = pasek->addWidget(przycisk(
        pasek, ikona(9, QStyle::SP_DialogApplyButton), podpowiedzDokumentow, [this] { zmienUwzglednienieDokumentow(); }));
    oUwzgledniajDokumentyPlus = pasek->addWidget(statyka("+", false));
    oUwzgledniajDokumentyNiezaksiegowane = pasek->addWidget(przycisk(
        pasek, ikona(8, QStyle::SP_FileIcon), podpowiedzDokumentow, [this] { zmienUwzglednienieDokumentow(); }));
    QLabel* wykrzyknik = statyka("!", false);
    wykrzyknik->setStyleSheet("color: #d01010");
    oUwzgledniajDokumentyWykrzyknik = pasek->addWidget(wykrzyknik);
    const bool niezaksiegowane = o && o->wartosc("uwzgledniajNiezaksiegowaneDokumenty").jakoLogiczna();
    for (QAction* a : wskaznikiNiezaksiegowanych()) {
        a->setProperty("cargo", !niezaksiegowane);
        a->setVisible(niezaksiegowane);
    }
    pasek->addSeparator();

    pasek->addWidget(przycisk(pasek, ikona(287, QStyle::SP_FileDialogContentsView),
                              "Naciśnij jeśli chcesz edytować notatki firmy",
                              poNazwie({"OknoEdycjiNotatek", "new", {}}, "Notatki")));
    oNotatki = statyka(QString(20, ' '), ciemny);
    pasek->addWidget(oNotatki);

    addToolBar(Qt::TopToolBarArea, pasek);
    pasek->show();
    ulozPasek();
    ustawNotatki();
}

} // namespace jx::shell
