#pragma once
// The step-by-step wizard window: a heading band with a picture and a text, the page of
// the current step (its lines of explanation and its controls) and a footer with the
// buttons "Wstecz", "Dalej" and "Anuluj". The subclass (or the object that drives it)
// builds each step on the current step object oKrok and gives "Dalej" its block; the
// values of the fields of earlier steps stay readable through dozor.

#include "OknoNormalne.h"
#include "Wartosc.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace jx {

class Kreator;
class PoleEdycyjne;
class PrzyciskZIkona;

// One step of a wizard: what its page shows and what "Dalej" does.
class KrokKreatora {
public:
    explicit KrokKreatora(Kreator& kreator) : kreator_(kreator) {}
    ~KrokKreatora();
    KrokKreatora(const KrokKreatora&) = delete;
    KrokKreatora& operator=(const KrokKreatora&) = delete;

    void ustawID(const std::string& id) { id_ = id; }
    const std::string& id() const { return id_; }
    // The block that builds this step again (when the user comes back to it).
    void ustawObecny(std::function<void()> budowa) { budowa_ = std::move(budowa); }
    const std::function<void()>& obecny() const { return budowa_; }
    // One line of explanation; lines show in the order given.
    void dodajLinie(const std::string& tekst);
    // A control of the step: hidden and shown with it.
    void dodajElement(QWidget* element);
    // The field whose value the step holds under its identifier.
    void dodajPole(PoleEdycyjne* pole);
    PoleEdycyjne* pole() const { return pole_; }
    // Shows the page as built so far.
    void utworz();
    void ustawDalej(std::function<void()> blok) { dalej_ = std::move(blok); }
    const std::function<void()>& blokDalej() const { return dalej_; }
    // Marks the last step: "Dalej" then reads "Zakończ" and there is no way back.
    void ustawKoniec() { koniec_ = true; }
    bool koniec() const { return koniec_; }
    // The value of the field of the step with that identifier (see Kreator::dozor).
    Wartosc dozor(const std::string& id) const;

    const std::vector<std::string>& linie() const { return linie_; }
    // Hides (or shows) the step's lines and controls.
    void pokaz(bool widoczny);

private:
    Kreator& kreator_;
    std::string id_;
    std::function<void()> budowa_;
    std::function<void()> dalej_;
    std::vector<std::string> linie_;
    // Guarded: a control its caller deleted is not deleted again.
    std::vector<QPointer<QLabel>> napisy_;
    std::vector<QPointer<QWidget>> elementy_;
    PoleEdycyjne* pole_ = nullptr;
    bool koniec_ = false;
};

class Kreator : public OknoModalne {
public:
    // Where the controls of a step may go: below the heading band and the lines.
    static constexpr int WYSOKOSC_NAGLOWKA = 50;
    static constexpr int WYSOKOSC_LINII = 20;
    static constexpr int WYSOKOSC_STOPKI = 45;

    explicit Kreator(QWidget* rodzic = nullptr);
    ~Kreator() override;

    // init(window title, size of the drawing area, picture number, heading text): builds
    // the window with a first, empty step in oKrok.
    void init(const std::string& tytul, Rozmiar rozmiar, int numerRysunku, const std::string& tekst);
    // The footer with its buttons; "Dalej" runs the current step's block.
    void stopka();

    // The current step.
    KrokKreatora* oKrok = nullptr;

    // The value of the field of the step with that identifier: for a drop-down the text of
    // the chosen item, for other fields their value; NIL when no such step or field.
    Wartosc dozor(const std::string& id) const;

    // The buttons as the user presses them: "Dalej" keeps the current step for dozor,
    // starts a new one in oKrok and runs the block the step gave; "Wstecz" builds the
    // previous step again.
    void dalej();
    void wstecz();
    bool moznaWstecz() const;

    PrzyciskZIkona* przyciskDalej() const { return dalej_; }
    PrzyciskZIkona* przyciskWstecz() const { return wstecz_; }
    PrzyciskZIkona* przyciskAnuluj() const { return anuluj_; }
    const std::vector<std::unique_ptr<KrokKreatora>>& kroki() const { return kroki_; }

    // The top of the place for a step's lines, from the top of the drawing area.
    int gornaKrawedzLinii() const { return WYSOKOSC_NAGLOWKA + 10; }

private:
    friend class KrokKreatora;
    void nowyKrok();
    void odswiezPrzyciski();
    void fokusNaDalej();

    std::vector<std::unique_ptr<KrokKreatora>> kroki_;
    PrzyciskZIkona* wstecz_ = nullptr;
    PrzyciskZIkona* dalej_ = nullptr;
    PrzyciskZIkona* anuluj_ = nullptr;
};

} // namespace jx
