#include "Formularz.h"

#include "ZmiennePubliczne.h"

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <atomic>
#include <cmath>

namespace jx {

namespace {

std::atomic<int> zmienne_{0};
std::atomic<int> zakonczenie_{0};

using Z = ZmiennePubliczne;

class ObiektOknaFormularza : public Obiekt {
public:
    explicit ObiektOknaFormularza(QWidget* okno) : okno_(okno) {}
    std::string nazwaKlasy() const override { return "XbpDialog"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override
    {
        if (metoda == "hasInputFocus") {
            const QWidget* fokus = okno_ ? okno_->focusWidget() : nullptr;
            return Wartosc(fokus != nullptr && fokus->hasFocus());
        }
        return Obiekt::wyslij(metoda, argumenty);
    }
    QWidget* okno() const { return okno_; }

private:
    QPointer<QWidget> okno_;
};

class PasekFormularza : public Obiekt {
public:
    explicit PasekFormularza(QScrollBar* pasek) : pasek_(pasek) {}
    std::string nazwaKlasy() const override { return "XbpScrollBar"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override
    {
        if (metoda == "getData") return pasek_ ? Wartosc(pasek_->value()) : Wartosc();
        if (metoda == "setData") {
            // The bar keeps a value within its range, as a scroll bar does.
            if (!pasek_ || argumenty.empty() || !argumenty[0].jestLiczba()) return Wartosc(false);
            pasek_->setValue(static_cast<int>(std::lround(argumenty[0].liczba())));
            return Wartosc(true);
        }
        if (metoda == "scroll") return scroll_;
        return Obiekt::wyslij(metoda, argumenty);
    }
    void ustaw(std::string_view pole, const Wartosc& wartosc) override
    {
        if (pole == "scroll")
            scroll_ = wartosc;
        else
            Obiekt::ustaw(pole, wartosc);
    }

private:
    QPointer<QScrollBar> pasek_;
    Wartosc scroll_;
};

} // namespace

void FORMULARZEZMIENNE()
{
    ++zmienne_;
    zamknijFormularz();
    Z::ustaw("ZFormularz", Wartosc());
    Z::ustaw("Filosc", 0);
    Z::ustaw("ObslugaKlawiatury", Wartosc());
}

void ZAKONCZENIEFORMULARZA() { ++zakonczenie_; }
int ileFormularzeZmienne() { return zmienne_; }
int ileZakonczenieFormularza() { return zakonczenie_; }

void resetujFormularz()
{
    zmienne_ = 0;
    zakonczenie_ = 0;
}

void otworzFormularz(QWidget* okno, QScrollBar* pasek)
{
    Z::ustaw("OknoFormularza", okno ? Wartosc(ObiektPtr(std::make_shared<ObiektOknaFormularza>(okno))) : Wartosc());
    Z::ustaw("oScrV", pasek ? Wartosc(ObiektPtr(std::make_shared<PasekFormularza>(pasek))) : Wartosc());
    Z::ustaw("JestFormularz", okno != nullptr);
}

void zamknijFormularz()
{
    Z::ustaw("JestFormularz", false);
    Z::ustaw("OknoFormularza", Wartosc());
    Z::ustaw("oScrV", Wartosc());
}

QWidget* oknoFormularza(const Wartosc& okno)
{
    if (!okno.jestObiektem()) return nullptr;
    const auto* o = dynamic_cast<const ObiektOknaFormularza*>(okno.obiekt().get());
    return o ? o->okno() : nullptr;
}

} // namespace jx
