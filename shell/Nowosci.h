#pragma once
// The announcement of a new feature (KSeF 2.0) with a link to an introductory video, a
// link into the manual and "do not show again". Shown at start-up until dismissed.

#include "OknoKreatora.h"

namespace jx {
class PoleZaznaczenia;
class XbpStaticScalable;
class HyperLacze;
} // namespace jx

namespace jx::shell {

class Nowosci : public OknoKreatora {
public:
    // Opcje:Nowosci holds this value once the user dismissed the announcement.
    static constexpr const char* ODRZUCONE = "ksef-2.0";
    // The introductory video and the manual's topic the links open.
    static constexpr const char* ADRES_FILMU = "https://www.youtube.com/@velmory";
    static constexpr const char* TEMAT_INSTRUKCJI = "sprzedaz/dokumenty/ksef.html";
    // The announcement's lines, bottom-up positions inside its container.
    struct Linia {
        int y;
        const char* tekst;
    };
    static constexpr Linia TEKSTY_OGLOSZENIA[] = {
        {140, "W programie obsłużysz numery KSeF faktur:"},
        {120, "- numer KSeF faktury przechodzi do jej zapisu w księgach,"},
        {100, "- program ostrzeże przed ponownym księgowaniem tej faktury."},
        {80, "Wysyłanie i pobieranie faktur z KSeF odbywa się poza programem."},
    };

    // Nowosci():new(): builds and shows the window.
    static Nowosci* nowe();
    // Nowosci():czyPokazac(): true while the announcement is not dismissed.
    static bool czyPokazac();
    static void zarejestrujKlase();

    // Stores the check box's choice and closes; the close box and button both come here.
    void zamknij() override;
    void dostosuj() override;

    PoleZaznaczenia* oPole = nullptr;
    XbpStaticScalable* oStatic = nullptr;
    HyperLacze* oFilm = nullptr;
    HyperLacze* oInstrukcja = nullptr;

protected:
    void content() override;

private:
    Nowosci() = default;
};

} // namespace jx::shell
