#pragma once
// The frame of the wizard-style windows (start-up notices, first-start dialogs): a dark
// strip with a picture on the left, a large title, a sunken line above the bottom row of
// buttons and a close button at the bottom right. A subclass builds its middle in content().

#include "OknoNormalne.h"

#include <optional>
#include <string>

class QFrame;
class QLabel;

namespace jx {

class Napis;
class PoleOpisu;
class PrzyciskZIkona;

// The parts of the frame, shared by the non-modal and the modal variant.
namespace RamkaKreatora {
constexpr Rozmiar ROZMIAR{500, 270};
// The strip on the left; its colour is RGB (45, 45, 45) under the dark scheme, else black.
QWidget* lewyPanel(QWidget* okno, bool ciemny);
QLabel* rysunek(QWidget* panel, int numer);
// The title in the framework's default face at size 36, not passed through the display scale.
Napis* tytul(QWidget* okno, const std::string& tekst);
QFrame* linia(QWidget* okno);
PrzyciskZIkona* przyciskZamknij(QWidget* okno);
// The text of a notice: a description field, not editable, without a border, on the
// window's own background.
PoleOpisu* opis(QWidget* okno, Pozycja pozycja, Rozmiar rozmiar);
} // namespace RamkaKreatora

// A non-modal child window of the main window that follows resizing.
class OknoKreatora : public OknoNormalne {
public:
    explicit OknoKreatora(QWidget* rodzic = nullptr);

    // Builds the frame, calls content(), lays it out and shows the window. A left-out
    // title is the window caption; an empty one makes no title label. A window with more to
    // show opens larger than the frame's own size, which stays its smallest.
    void init(const std::string& tytulOkna, int numerRysunku, std::optional<std::string> tytul = std::nullopt,
              Rozmiar rozmiar = RamkaKreatora::ROZMIAR);
    OknoKreatora& show();
    // Destroys the window; the close box and the default close button both come here.
    virtual void zamknij();
    // Destroys the window without zamknij (a subclass's choice that is not a close).
    void destroy();
    // Lays the frame out for the drawing area's current size; a subclass moves its own
    // controls and then calls this.
    virtual void dostosuj();

    QLabel* oRysunek = nullptr;
    QFrame* oLinia = nullptr;
    QWidget* oLewyPanel = nullptr;
    Napis* oTytul = nullptr;
    // A subclass may fill it in content(); the base then makes no "Zamknij" of its own.
    PrzyciskZIkona* oPrzyciskZamknij = nullptr;

protected:
    virtual void content() = 0;
    void resizeEvent(QResizeEvent* zdarzenie) override;
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    bool zbudowane_ = false;
    bool zamykane_ = false;
};

} // namespace jx
