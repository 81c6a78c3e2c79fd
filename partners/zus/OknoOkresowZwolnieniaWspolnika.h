#pragma once
// "Okresy zwolnień": one partner's exemption periods (sick leave "L4" with an optional
// sickness code, or another reason "Inny"), kept sorted by their from date, with the
// small dialog "Edycja okresu zwolnienia" for one period. The window works on its own
// copy of the list and hands the whole copy to its write-back block whenever it closes.

#include "OknoNormalne.h"
#include "years/Wspolnik.h"

#include <QPointer>

#include <functional>
#include <vector>

namespace jx {

class Przegladarka;
class PrzyciskZIkona;
class PoleZwijane;
class PoleDaty;

class OknoOkresowZwolnieniaWspolnika : public OknoModalne {
public:
    using Okres = podstawy::Wspolnik::OkresZwolnienia;
    using Okresy = std::vector<Okres>;
    using Wpisz = std::function<void(const Okresy&)>;

    // Builds and shows the window and returns at once; the edited list arrives later
    // through bWpisz. Without a block the window has one "Zamknij" and hands nothing back.
    static OknoOkresowZwolnieniaWspolnika* nowe(const Okresy& okresy, Wpisz bWpisz = {});
    // By name: OknoOkresowZwolnieniaWspolnika():new(aOkresy[, bWpisz]).
    static void zarejestrujKlase();

    // The sickness dictionary that the "Kod" drop-down lists: {code, name} in its order.
    static std::vector<std::pair<int, std::string>> kodyChorob();

    void zamknij();
    void nowy();
    void edytuj();
    void usun();
    // Stores the dialog's four values into the period being edited.
    bool edytujZapisz(const std::string& powod, const Data& od, const Data& doDnia, double kod);
    void powodZmieniony(PoleZwijane& powod, PoleZwijane& kod);
    // Keeps both dates within the accounting year; the date just changed (1 from, 2 to)
    // wins, the other follows it where the two would cross.
    void dataZmieniona(int ktora, PoleDaty& od, PoleDaty& doDnia);

    Wpisz bWpisz;
    Przegladarka* oPrzegladarka = nullptr;
    std::vector<PrzyciskZIkona*> aPrzyciski;
    Okresy aOkresyZwolnien;

    // The open edit dialog and its fields, while it is shown.
    QPointer<OknoModalne> oDialog;
    QPointer<PoleZwijane> oPolePowod;
    QPointer<PoleZwijane> oPoleKod;
    QPointer<PoleDaty> oPoleOd;
    QPointer<PoleDaty> oPoleDo;
    QPointer<PrzyciskZIkona> oPrzyciskOK;
    QPointer<PrzyciskZIkona> oPrzyciskAnuluj;

protected:
    void tworzPola(Rozmiar rozmiar);
    void organizujPrzyciski();
    void zmieniono();

private:
    OknoOkresowZwolnieniaWspolnika() = default;
    void init(const Okresy& okresy, Wpisz wpisz);
    void sortuj();
    static void dodajPowod(PoleZwijane& pole, const std::string& powod);
    // Fills the browser's rows from the list.
    void odswiez();
    // The dialog ended without "OK": a period that "Dodaj" appended for it goes again.
    void porzucDialog();

    int nEdytowany_ = 0;         // the row the dialog edits, 1-based
    bool lNowyWDialogu_ = false; // that row was appended by "Dodaj" for this dialog
};

} // namespace jx
