#include "OknoKreatoraModalne.h"

#include "Napis.h"
#include "OknoKreatora.h"
#include "PrzyciskZIkona.h"

#include <QCloseEvent>
#include <QLabel>

namespace jx {

OknoKreatoraModalne::OknoKreatoraModalne(QWidget* rodzic) : OknoModalne(rodzic) {}

void OknoKreatoraModalne::init(const std::string& tytulOkna, int numerRysunku, std::optional<std::string> tytul)
{
    const std::string napisTytulu = tytul.value_or(tytulOkna);
    OknoNormalne::init(RamkaKreatora::ROZMIAR, tytulOkna);
    create();
    // The modal frame ignores the dark scheme and is never laid out again.
    QWidget* panel = RamkaKreatora::lewyPanel(this, false);
    // Without its picture the panel would be a black bar: it is not shown.
    if (RamkaKreatora::rysunek(panel, numerRysunku)->pixmap().isNull()) panel->hide();
    RamkaKreatora::tytul(this, napisTytulu);
    content();
    RamkaKreatora::linia(this);
    if (oPrzyciskZamknij == nullptr) {
        oPrzyciskZamknij = RamkaKreatora::przyciskZamknij(this);
        oPrzyciskZamknij->activate = [this](PrzyciskZIkona&) { zamknij(); };
    }
    show();
}

OknoKreatoraModalne& OknoKreatoraModalne::show()
{
    pokaz();
    activateWindow();
    setFocus();
    return *this;
}

void OknoKreatoraModalne::zamknij()
{
    destroy();
}

void OknoKreatoraModalne::destroy()
{
    zamykane_ = true;
    OknoNormalne::destroy();
}

void OknoKreatoraModalne::closeEvent(QCloseEvent* zdarzenie)
{
    if (!zamykane_) zamknij();
    if (!zamykane_) {
        zdarzenie->ignore();
        return;
    }
    OknoModalne::closeEvent(zdarzenie);
}

} // namespace jx
