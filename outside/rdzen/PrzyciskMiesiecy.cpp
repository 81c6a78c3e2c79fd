#include "PrzyciskMiesiecy.h"

#include "Tekst.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace jx {

namespace {
const char* const RZYMSKIE[12] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
const char* const NAZWY[12] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień",    "Maj",      "Czerwiec",
                               "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
} // namespace

PrzyciskMiesiecy::PrzyciskMiesiecy(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), przycisk_(new QToolButton)
{
    przycisk_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    przycisk_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    osadz(przycisk_);
    connect(przycisk_, &QToolButton::clicked, this, [this] { wybierz(); });
    odswiez();
}

std::string PrzyciskMiesiecy::opis(const std::array<bool, 12>& m)
{
    std::string wynik;
    int i = 0;
    while (i < 12) {
        if (!m[i]) {
            ++i;
            continue;
        }
        int k = i;
        while (k + 1 < 12 && m[k + 1])
            ++k;
        if (!wynik.empty()) wynik += ", ";
        wynik += RZYMSKIE[i];
        if (k > i) wynik += std::string(k == i + 1 ? ", " : "-") + RZYMSKIE[k];
        i = k + 1;
    }
    return wynik.empty() ? "brak" : wynik;
}

void PrzyciskMiesiecy::odswiez()
{
    const QString t = QString::fromStdString(opis(miesiace_));
    przycisk_->setText(t);
    przycisk_->setToolTip(t);
}

// The user's choice: a menu of the twelve months that stays open while ticking.
void PrzyciskMiesiecy::wybierz()
{
    QMenu menu(this);
    for (int i = 0; i < 12; ++i) {
        QAction* a = menu.addAction(QString::fromUtf8(NAZWY[i]));
        a->setCheckable(true);
        a->setChecked(miesiace_[i]);
        connect(a, &QAction::triggered, this, [this, i](bool zaznaczony) {
            miesiace_[i] = zaznaczony;
            odswiez();
            zmianaUzytkownika();
        });
    }
    menu.exec(przycisk_->mapToGlobal(QPoint(0, przycisk_->height())));
}

Wartosc PrzyciskMiesiecy::pobierzDana() const
{
    Tablica t;
    for (bool m : miesiace_)
        t.emplace_back(m);
    return Wartosc(std::move(t));
}

std::string PrzyciskMiesiecy::pobierzDana(const std::string& znakZaznaczony, const std::string& znakPozostaly) const
{
    std::string wynik;
    for (bool m : miesiace_)
        wynik += m ? znakZaznaczony : znakPozostaly;
    return wynik;
}

void PrzyciskMiesiecy::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    if (wartosc.jestLogiczna()) {
        miesiace_.fill(wartosc.logiczna());
    } else if (wartosc.jestTekstem()) {
        const std::string t = UPPER(wartosc.tekst());
        for (int i = 0; i < 12; ++i)
            miesiace_[i] = i < static_cast<int>(t.size()) && t[i] == 'T';
    } else if (wartosc.jestTablica()) {
        for (int i = 0; i < 12; ++i)
            miesiace_[i] = i < static_cast<int>(wartosc.dlugosc()) && wartosc[i + 1].jakoLogiczna();
    } else {
        miesiace_.fill(false);
    }
    odswiez();
}

bool PrzyciskMiesiecy::brakWartosci() const
{
    for (bool m : miesiace_)
        if (m) return false;
    return true;
}

void PrzyciskMiesiecy::ustawMiesiac(int miesiac, bool zaznaczony)
{
    if (miesiac < 1 || miesiac > 12) return;
    miesiace_[miesiac - 1] = zaznaczony;
    odswiez();
}

void PrzyciskMiesiecy::ustawOdMiesiaca(bool zaznaczony, int miesiac)
{
    for (int m = std::max(miesiac, 1); m <= 12; ++m)
        miesiace_[m - 1] = zaznaczony;
    odswiez();
}

bool PrzyciskMiesiecy::miesiac(int miesiac) const
{
    return miesiac >= 1 && miesiac <= 12 && miesiace_[miesiac - 1];
}

void PrzyciskMiesiecy::akcjaZmiany()
{
    if (wybranoMiesiace) wybranoMiesiace();
}

} // namespace jx
