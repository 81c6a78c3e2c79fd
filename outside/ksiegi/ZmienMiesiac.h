#pragma once
// The tax books' change of the accounting period (ZmienMiesiac():new()): a modal dialog
// with the accounting year, chosen among the year folders of the data root, and the month.
// A change of the year goes through the program's ZMIANAROKUKSIEGOWEGO; then the month is
// set and the main window (GOkno:Aktualizuj) shows the new period at once.

#include <QDialog>

#include <vector>

class QComboBox;
class QPushButton;

namespace jx {

class ZmienMiesiac : public QDialog {
public:
    explicit ZmienMiesiac(QWidget* rodzic = nullptr);

    // ZmienMiesiac():new(): shows the dialog and waits for it; true when the period changed.
    static bool nowe();

    // The years offered: every year folder of the data root, and the current accounting
    // year even when its folder is missing, ascending.
    static std::vector<int> lataDoWyboru();
    // Makes the period current: false (after a message) when the year has no data or the
    // user kept the open windows of another year.
    static bool zastosuj(int rok, int miesiac);

    // ZmienMiesiac in the class registry.
    static void zarejestrujKlase();

    QComboBox* poleRoku = nullptr;
    QComboBox* poleMiesiaca = nullptr;
    QPushButton* przyciskOk = nullptr;
    QPushButton* przyciskAnuluj = nullptr;

    int wybranyRok() const;
    int wybranyMiesiac() const;
};

} // namespace jx
