#pragma once
// The modal variant of the wizard-style frame: drawn once at its design size and never
// laid out again; its subclass runs the event loop after construction.

#include "OknoNormalne.h"

#include <optional>
#include <string>

namespace jx {

class PrzyciskZIkona;

class OknoKreatoraModalne : public OknoModalne {
public:
    explicit OknoKreatoraModalne(QWidget* rodzic = nullptr);

    // Builds the frame (always with a title label; a left-out title is the caption),
    // calls content() and shows the window.
    void init(const std::string& tytulOkna, int numerRysunku, std::optional<std::string> tytul = std::nullopt);
    OknoKreatoraModalne& show();
    virtual void zamknij();
    // Destroys the window without zamknij (a subclass's choice that is not a close).
    void destroy();

    PrzyciskZIkona* oPrzyciskZamknij = nullptr;

protected:
    virtual void content() = 0;
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    bool zamykane_ = false;
};

} // namespace jx
