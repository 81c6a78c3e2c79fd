// The editor of the SQL connection settings: server, port, database and user; "Zapisz"
// stores them, closing the window leaves them as they were. The password is not asked
// here: it stays in PostgreSQL's password file of the user, which the note names.
#include "Opcje.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace jx {

QWidget* OpcjeSql::edytuj()
{
    auto* okno = new QDialog;
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->setWindowTitle(QStringLiteral("Konfiguracja SQL"));
    auto* uklad = new QFormLayout(okno);
    auto* pSerwer = new QLineEdit(QString::fromStdString(serwer), okno);
    pSerwer->setObjectName(QStringLiteral("serwer"));
    auto* pPort = new QSpinBox(okno);
    pPort->setObjectName(QStringLiteral("port"));
    pPort->setRange(1, 65535);
    pPort->setValue(port);
    auto* pBaza = new QLineEdit(QString::fromStdString(baza), okno);
    pBaza->setObjectName(QStringLiteral("baza"));
    auto* pUzytkownik = new QLineEdit(QString::fromStdString(uzytkownik), okno);
    pUzytkownik->setObjectName(QStringLiteral("uzytkownik"));
    uklad->addRow(QStringLiteral("Serwer"), pSerwer);
    uklad->addRow(QStringLiteral("Port"), pPort);
    uklad->addRow(QStringLiteral("Baza danych"), pBaza);
    uklad->addRow(QStringLiteral("Użytkownik"), pUzytkownik);
    uklad->addRow(
        new QLabel(QStringLiteral("Hasło jest pobierane z pliku haseł PostgreSQL użytkownika (~/.pgpass)."), okno));
    auto* przyciski = new QDialogButtonBox(okno);
    przyciski->addButton(QStringLiteral("Zapisz"), QDialogButtonBox::AcceptRole);
    przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    uklad->addRow(przyciski);
    // The window may outlive the options object it was opened for.
    std::weak_ptr<Obiekt> ten = weak_from_this();
    QObject::connect(przyciski, &QDialogButtonBox::accepted, okno,
                     [this, ten, okno, pSerwer, pPort, pBaza, pUzytkownik] {
                         if (!ten.expired()) {
                             serwer = pSerwer->text().trimmed().toStdString();
                             port = pPort->value();
                             baza = pBaza->text().trimmed().toStdString();
                             uzytkownik = pUzytkownik->text().trimmed().toStdString();
                             zapisz();
                         }
                         okno->close();
                     });
    QObject::connect(przyciski, &QDialogButtonBox::rejected, okno, &QDialog::close);
    okno->show();
    return okno;
}

} // namespace jx
