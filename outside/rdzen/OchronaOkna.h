#pragma once
// A window that deletes itself when closed must outlive the nested dialogs its handlers run:
// deleted under a running dialog it would take the dialog (its child) with it and leave the
// handler with freed widgets. While a guard stands, the window and its frames (the MDI
// sub-window around it) do not delete themselves; one closed meanwhile stays closed and is
// deleted once the handler has returned to the event loop.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QDialog;

class QFileDialog;

namespace jx {

class OchronaOkna {
public:
    // Guards the widget, the window around it and every frame between them.
    explicit OchronaOkna(QWidget* okno);
    // Guards the window the user acts in: the one holding the focus, else the active one.
    static QWidget* oknoUzytkownika();
    ~OchronaOkna();
    OchronaOkna(const OchronaOkna&) = delete;
    OchronaOkna& operator=(const OchronaOkna&) = delete;

    // The guarded window still stands open (neither closed nor deleted meanwhile).
    bool otwarte() const;

private:
    struct Pilnowany {
        QPointer<QWidget> widget;
        bool widoczny = false;
    };
    std::vector<Pilnowany> pilnowane_;
    QPointer<QWidget> okno_;
    bool oknoWidoczne_ = false;
};

// QDialog::exec over the window that opened the dialog (its parent), guarded.
int wykonajDialog(QDialog& dialog);

// The chooser's columns in Polish whatever the system's language: a file's size ("30,07 KiB"),
// its kind ("Archiwum ZIP") and its date ("14.12.2026 10:15"); names as they are.
void polskieDatyWyboru(QFileDialog& dialog);

// The folder chooser of a window: the folder, or nothing when the user cancelled or the
// window was closed while the chooser ran.
std::optional<QString> wybierzKatalog(QWidget* okno, const QString& tytul, const QString& start);
// The file chooser of a window (a file to open), likewise.
std::optional<QString> wybierzPlik(QWidget* okno, const QString& tytul, const QString& start, const QString& filtr);

} // namespace jx
