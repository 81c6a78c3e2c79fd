#include "Diagnostyka.h"

#include <QDateTime>

#include <fstream>
#include <mutex>

namespace jx {

namespace {

struct Stan {
    std::mutex blokada;
    std::ofstream plik;
    bool wlaczona = false;
};

Stan& stan()
{
    static Stan s;
    return s;
}

void zapisz(const std::string& tekst)
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    if (!s.wlaczona) return;
    const auto czas = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz").toStdString();
    s.plik << czas << ' ' << tekst << '\n';
    s.plik.flush();
}

} // namespace

bool Diagnostyka::wlaczona()
{
    return stan().wlaczona;
}

void Diagnostyka::wlacz(const std::string& plikSladu)
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    if (s.plik.is_open()) s.plik.close();
    s.wlaczona = false;
    if (plikSladu.empty()) return;
    s.plik.open(plikSladu, std::ios::app);
    s.wlaczona = s.plik.is_open();
}

void Diagnostyka::trace(const std::string& tekst)
{
    zapisz(tekst);
}

void Diagnostyka::trace(double liczba)
{
    zapisz(std::to_string(liczba));
}

void Diagnostyka::raportujBlad(const std::exception& blad)
{
    zapisz(std::string("Błąd: ") + blad.what());
}

void Diagnostyka::raportujBlad(const std::string& opis)
{
    zapisz("Błąd: " + opis);
}

bool Diagnostyka::assertTrue(bool warunek, const std::string& tekst)
{
    if (!warunek) zapisz("Asercja: " + tekst);
    return warunek;
}

void Diagnostyka::zakoncz()
{
    wlacz("");
}

} // namespace jx
