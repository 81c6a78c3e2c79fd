#pragma once
// The print layer's mail confirmation window: the subject, body, recipient address and its
// description, a line about the attachments and their list, shown to the user before a
// mail goes out. "Wyślij" runs bOk (which takes the edited fields back) and leaves lWyslij
// true; "Anuluj" or the close box leave it false.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QListWidget;

namespace jx {

class WyslijMail : public QDialog {
public:
    // new(NIL, attachments unprotected): the second argument is true when the attached PDF
    // files carry no password.
    explicit WyslijMail(bool bezHasla, QWidget* rodzic = nullptr);

    std::string cTemat, cTresc, cAdresDo, cAdresDoOpis;
    // Shown above the attachments; the window's own text unless the caller sets it.
    std::string cInfoOZalacznikach;
    std::vector<std::string> aZalacznik;
    std::function<void(WyslijMail&)> bOk;
    bool lWyslij = false;

    // Builds the fields from the members.
    void create();
    // Shows the window modal.
    void show();
    // "Wyślij": the fields into the members, then bOk.
    void wyslij();

    QLineEdit* poleTematu() const { return temat_; }
    QLineEdit* poleAdresu() const { return adres_; }
    QPlainTextEdit* poleTresci() const { return tresc_; }
    QLabel* informacja() const { return info_; }
    QListWidget* zalaczniki() const { return lista_; }

private:
    QLineEdit* temat_ = nullptr;
    QLineEdit* adres_ = nullptr;
    QLineEdit* opis_ = nullptr;
    QPlainTextEdit* tresc_ = nullptr;
    QLabel* info_ = nullptr;
    QListWidget* lista_ = nullptr;
};

} // namespace jx
