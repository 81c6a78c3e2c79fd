#pragma once
// The common protocol of every field of a window: the value through pobierzDana and
// ustawDana, required or may-be-empty, the tie to its label, and the change action.
//
// A value set from code never runs a change action; only the user's edit does.

#include "Uklad.h"
#include "Wartosc.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;

namespace jx {

// The widget that holds the controls of a container (a panel's scrolled area, a window's
// drawing area): fields given the container are placed inside that widget.
class KontenerKontrolek {
public:
    virtual ~KontenerKontrolek() = default;
    virtual QWidget* obszarKontrolek() = 0;
};

// The widget controls are placed on when a window names rodzic as their parent (a tab
// page or panel gives its inner area, any other widget itself).
QWidget* obszarKontrolek(QWidget* rodzic);

class PoleEdycyjne : public QWidget {
public:
    // The most characters a field without a length of its own holds (Qt would cut a line at
    // 32,767 in silence): a long paste stays whole, and is refused for what it is, its length
    // counted whole.
    static constexpr int NAJDLUZSZY_TEKST = 16 * 1024 * 1024;

    ~PoleEdycyjne() override;

    virtual Wartosc pobierzDana() const = 0;
    // Shows the value. Never runs a change action.
    virtual void ustawDana(const Wartosc& wartosc) = 0;
    // True when the field holds no value.
    virtual bool brakWartosci() const { return pobierzDana().pusta(); }
    // Why the text the field shows is no value it takes (an amount with a letter in it, a
    // date not in the calendar), the field named as the window shows it; "" when it is one.
    virtual std::string bladWartosci(const std::string& nazwaPola) const
    {
        (void)nazwaPola;
        return {};
    }

    // create(hint): a text becomes the field's hint; a number names a help topic.
    void create(const Wartosc& podpowiedz = {});
    const Wartosc& helpLink() const { return pomoc_; }

    void wymagane() { wymagane_ = true; }
    void mozeBycPuste() { wymagane_ = false; }
    bool czyWymagane() const { return wymagane_; }

    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    // Size in unscaled pixels; the lower-left corner stays.
    void setSize(Rozmiar rozmiar) { Uklad::zmienRozmiar(this, rozmiar); }

    // The label that belongs to the field: hidden and shown with it.
    QLabel* oNapis = nullptr;
    // Runs after every change the user makes.
    std::function<void()> bZmiana;

    // The widget that takes the keyboard (tests type into it).
    QWidget* edytor() const { return edytor_; }

    void setVisible(bool widoczne) override;

protected:
    PoleEdycyjne(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar);
    // Puts the editing widget into the field, filling it.
    void osadz(QWidget* edytor);
    // Called by subclasses when the user changed the value: runs the field's own action,
    // then bZmiana; nothing while the value is being set from code.
    void zmianaUzytkownika();
    virtual void akcjaZmiany() {}

    // Marks code that sets the value, so that the signals it causes are not taken for
    // the user's edit.
    class Ustawianie {
    public:
        explicit Ustawianie(PoleEdycyjne& p) : p_(p), poprzednio_(p.ustawianie_) { p_.ustawianie_ = true; }
        ~Ustawianie() { p_.ustawianie_ = poprzednio_; }

    private:
        PoleEdycyjne& p_;
        bool poprzednio_;
    };

private:
    QWidget* edytor_ = nullptr;
    Wartosc pomoc_;
    bool wymagane_ = false;
    bool ustawianie_ = false;
};

} // namespace jx
