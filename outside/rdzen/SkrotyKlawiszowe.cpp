#include "SkrotyKlawiszowe.h"

#include <QKeyEvent>

#include <atomic>
#include <vector>

namespace jx {

namespace {

std::atomic<bool> skrotyWlaczone{false};
std::mutex blokadaSkrotow;
std::map<int, std::function<void()>> akcje;
std::vector<DragAndDrop::Obsluga> obslugiPrzeciagania;
SkrotyKlawiszowe::Zrodlo zrodloSkrotow;

} // namespace

int kodKlawisza(const QKeyEvent& z)
{
    const int k = z.key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return KLAWISZ_F1 + (k - Qt::Key_F1);
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return KLAWISZ_ENTER;
    if (k == Qt::Key_Escape) return KLAWISZ_ESC;
    const QString t = z.text();
    if (t.size() == 1 && t[0].unicode() < 128) return t[0].unicode();
    return 0;
}

QKeySequence sekwencjaKlawisza(int kod)
{
    if (kod >= KLAWISZ_F1 && kod <= KLAWISZ_F1 + 11) return QKeySequence(Qt::Key_F1 + (kod - KLAWISZ_F1));
    if (kod == KLAWISZ_ENTER) return QKeySequence(Qt::Key_Return);
    if (kod == KLAWISZ_ESC) return QKeySequence(Qt::Key_Escape);
    if (kod > 32 && kod < 127) return QKeySequence(QString(QChar(kod)));
    return {};
}

bool SkrotyKlawiszowe::wlaczone()
{
    return skrotyWlaczone.load();
}
void SkrotyKlawiszowe::ustawWlaczone(bool w)
{
    skrotyWlaczone.store(w);
}

void SkrotyKlawiszowe::przypisz(int kod, std::function<void()> akcja)
{
    std::lock_guard lock(blokadaSkrotow);
    akcje[kod] = std::move(akcja);
}

void SkrotyKlawiszowe::ustawZrodlo(Zrodlo zrodlo)
{
    std::lock_guard lock(blokadaSkrotow);
    zrodloSkrotow = std::move(zrodlo);
}

void SkrotyKlawiszowe::usunWszystkie()
{
    std::lock_guard lock(blokadaSkrotow);
    akcje.clear();
}

bool SkrotyKlawiszowe::obsluz(int kod, QObject*)
{
    if (!wlaczone() || kod == 0) return false;
    std::function<void()> akcja;
    {
        std::lock_guard lock(blokadaSkrotow);
        const auto it = akcje.find(kod);
        if (it != akcje.end()) akcja = it->second;
    }
    if (!akcja) {
        Zrodlo zrodlo;
        {
            std::lock_guard lock(blokadaSkrotow);
            zrodlo = zrodloSkrotow;
        }
        if (zrodlo) akcja = zrodlo(kod);
    }
    if (!akcja) return false;
    akcja(); // outside the lock: the action may open windows that add shortcuts
    return true;
}

void DragAndDrop::zarejestruj(Obsluga obsluga)
{
    std::lock_guard lock(blokadaSkrotow);
    obslugiPrzeciagania.push_back(std::move(obsluga));
}

bool DragAndDrop::Handle(QEvent& zdarzenie, QObject* cel)
{
    std::vector<Obsluga> obslugi;
    {
        std::lock_guard lock(blokadaSkrotow);
        obslugi = obslugiPrzeciagania;
    }
    for (const auto& o : obslugi)
        if (o(zdarzenie, cel)) return true;
    return false;
}

} // namespace jx
