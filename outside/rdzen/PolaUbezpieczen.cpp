#include "PolaUbezpieczen.h"

#include "Komunikaty.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <exception>

namespace jx {

PoleKoduTytuluUbezpieczenia::PoleKoduTytuluUbezpieczenia(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleTekstowe(rodzic, pozycja, rozmiar, 6)
{
    dozwoloneZnaki(QStringLiteral("[0-9]"));
}

bool PoleKoduTytuluUbezpieczenia::poprawny() const
{
    const std::string kod = ALLTRIM(pobierzDana().jakoTekst());
    if (kod.empty()) return true;
    if (kod.size() != 6) return false;
    for (char z : kod)
        if (z < '0' || z > '9') return false;
    return true;
}

bool PoleKoduTytuluUbezpieczenia::waliduj() const
{
    if (poprawny()) return true;
    NIEPOWODZENIE(TEKST_NIEPRAWIDLOWEGO);
    return false;
}

PrzyciskWspolnika::PrzyciskWspolnika(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), przycisk_(new QToolButton)
{
    przycisk_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    przycisk_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    osadz(przycisk_);
    connect(przycisk_, &QToolButton::clicked, this, [this] { pokazListe(); });
    odswiez();
}

void PrzyciskWspolnika::ustawDana(const Wartosc& wartosc)
{
    pesel_ = wartosc.jestTekstem() ? ALLTRIM(wartosc.tekst()) : std::string();
    odswiez();
}

std::vector<PrzyciskWspolnika::Wspolnik> PrzyciskWspolnika::wspolnicy() const
{
    std::vector<Wspolnik> wynik;
    try {
        if (!XQL("FROM WSPOLNIK", {})) return wynik;
        while (XQLNEXT()) {
            const long rekord = static_cast<long>(XQLRECNO());
            const ObszarRoboczy& o = biezacyObszar();
            const std::string pesel = o.maPole("PESEL") ? ALLTRIM(o.pole("PESEL").jakoTekst()) : std::string();
            if (rekord == nExceptXqlRecNo || pesel.empty()) continue;
            std::string opis = o.maPole("NAZWISKO") ? ALLTRIM(o.pole("NAZWISKO").jakoTekst()) : std::string();
            if (o.maPole("IMIE")) opis = ALLTRIM(opis + " " + ALLTRIM(o.pole("IMIE").jakoTekst()));
            wynik.push_back({rekord, pesel, opis + " (" + pesel + ")"});
        }
        XQLCLOSE();
    } catch (const std::exception&) {
        XQLCLOSE();
    }
    return wynik;
}

void PrzyciskWspolnika::wybierz(const std::string& pesel)
{
    if (ALLTRIM(pesel) == pesel_) return;
    pesel_ = ALLTRIM(pesel);
    odswiez();
    zmianaUzytkownika();
}

std::string PrzyciskWspolnika::caption() const
{
    return przycisk_->text().toStdString();
}

void PrzyciskWspolnika::odswiez()
{
    std::string tekst = pesel_.empty() ? std::string("Wybierz wspólnika") : pesel_;
    if (!pesel_.empty())
        for (const Wspolnik& w : wspolnicy())
            if (w.pesel == pesel_) tekst = w.opis;
    przycisk_->setText(QString::fromStdString(tekst));
    przycisk_->setToolTip(QString::fromStdString(tekst));
}

void PrzyciskWspolnika::pokazListe()
{
    const std::vector<Wspolnik> lista = wspolnicy();
    if (lista.empty()) {
        POWIADOMIENIE("Brak innych wspólników do wyboru.");
        return;
    }
    QMenu menu(this);
    for (const Wspolnik& w : lista) {
        QAction* a = menu.addAction(QString::fromStdString(w.opis));
        a->setCheckable(true);
        a->setChecked(w.pesel == pesel_);
        connect(a, &QAction::triggered, this, [this, pesel = w.pesel] { wybierz(pesel); });
    }
    menu.exec(przycisk_->mapToGlobal(QPoint(0, przycisk_->height())));
}

} // namespace jx
