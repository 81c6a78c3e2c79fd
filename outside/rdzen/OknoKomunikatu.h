#pragma once
// The program's message dialogs behind the message functions (NIEPOWODZENIE, PYTANIE ...):
// modal, in Polish, "Tak"/"Nie" for questions ("Anuluj" as a third answer where asked), a
// "Nie pokazuj więcej" tick where the message may be switched off, and a countdown on a timed
// question whose end answers no.

#include "Komunikaty.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace jx {

class OknoKomunikatu : public QDialog {
public:
    explicit OknoKomunikatu(const Komunikat& komunikat, QWidget* rodzic = nullptr);

    Odpowiedz odpowiedz() const;
    static std::string tytulDomyslny(RodzajKomunikatu rodzaj);

    QPushButton* przyciskTak() const { return tak_; }
    QPushButton* przyciskNie() const { return nie_; } // "OK" for messages that ask nothing
    QPushButton* przyciskAnuluj() const { return anuluj_; } // questions with a third answer only
    QCheckBox* ukrycie() const { return ukryj_; }
    QLabel* tresc() const { return tresc_; }
    int pozostaloSekund() const { return pozostalo_; }
    // For tests: the length of one second of the countdown.
    void ustawSekunde(int milisekundy);

private:
    void odliczaj();

    Komunikat komunikat_;
    QLabel* tresc_ = nullptr;
    QPushButton* tak_ = nullptr;
    QPushButton* nie_ = nullptr;
    QPushButton* anuluj_ = nullptr;
    QCheckBox* ukryj_ = nullptr;
    QTimer* zegar_ = nullptr;
    int pozostalo_ = 0;
    bool tak_wybrane_ = false;
    bool nie_wybrane_ = false;
};

// Installs the dialogs as the program's message interface (after the QApplication exists).
void zainstalujOknaKomunikatow();

} // namespace jx
