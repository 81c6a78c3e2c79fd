// The editor of the SQL connection settings: the server and the database; "Zapisz" stores
// them, closing the window leaves them as they were.
#include "Opcje.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace jx {

QWidget* OpcjeSql::edytuj()
{
    auto* okno = new QDialog;
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->setWindowTitle(QStringLiteral("Konfiguracja SQL"));
    auto* uklad = new QFormLayout(okno);
    auto* pSerwer = new QLineEdit(QString::fromStdString(serwer), okno);
    auto* pBaza = new QLineEdit(QString::fromStdString(baza), okno);
    uklad->addRow(QStringLiteral("Serwer"), pSerwer);
    uklad->addRow(QStringLiteral("Baza danych"), pBaza);
    auto* przyciski = new QDialogButtonBox(okno);
    przyciski->addButton(QStringLiteral("Zapisz"), QDialogButtonBox::AcceptRole);
    przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    uklad->addRow(przyciski);
    // The window may outlive the options object it was opened for.
    std::weak_ptr<Obiekt> ten = weak_from_this();
    QObject::connect(przyciski, &QDialogButtonBox::accepted, okno, [this, ten, okno, pSerwer, pBaza] {
        if (!ten.expired()) {
            serwer = pSerwer->text().toStdString();
            baza = pBaza->text().toStdString();
            zapisz();
        }
        okno->close();
    });
    QObject::connect(przyciski, &QDialogButtonBox::rejected, okno, &QDialog::close);
    okno->show();
    return okno;
}

} // namespace jx
