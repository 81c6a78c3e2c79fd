// The editor of the SQL connection settings: server, port, database and user; "Zapisz"
// checks and stores them, closing the window leaves them as they were. The password is not
// asked here: it stays in PostgreSQL's password file of the user, which the note names.
#include "Opcje.h"

#include "BladWykonania.h"
#include "Komunikaty.h"
#include "PolaczenieSql.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace jx {

namespace {

// What is wrong with the typed settings; empty when they may be stored.
std::string bladUstawien(const QString& serwer, const QString& port, const QString& baza, int& numer)
{
    if (!nazwaSerweraSqlPoprawna(serwer.toStdString()))
        return "Nazwa serwera SQL może zawierać tylko litery, cyfry, kropki, myślniki i dwukropki (bez nazwy "
               "użytkownika i hasła).";
    bool liczba = false;
    numer = port.toInt(&liczba);
    if (!liczba || numer < 1 || numer > 65535) return "Port serwera SQL musi być liczbą od 1 do 65535.";
    if (!serwer.isEmpty() && baza.isEmpty()) return "Podaj nazwę bazy danych na serwerze SQL.";
    return {};
}

} // namespace

QWidget* OpcjeSql::edytuj()
{
    auto* okno = new QDialog;
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->setWindowTitle(QStringLiteral("Konfiguracja SQL"));
    auto* uklad = new QFormLayout(okno);
    auto* pSerwer = new QLineEdit(QString::fromStdString(serwer), okno);
    pSerwer->setObjectName(QStringLiteral("serwer"));
    auto* pPort = new QLineEdit(QString::number(port), okno);
    pPort->setObjectName(QStringLiteral("port"));
    // No length of its own: a longer number is refused by its range, not cut to another port.
    auto* pBaza = new QLineEdit(QString::fromStdString(baza), okno);
    pBaza->setObjectName(QStringLiteral("baza"));
    auto* pUzytkownik = new QLineEdit(QString::fromStdString(uzytkownik), okno);
    pUzytkownik->setObjectName(QStringLiteral("uzytkownik"));
    uklad->addRow(QStringLiteral("Serwer"), pSerwer);
    uklad->addRow(QStringLiteral("Port"), pPort);
    uklad->addRow(QStringLiteral("Baza danych"), pBaza);
    uklad->addRow(QStringLiteral("Użytkownik"), pUzytkownik);
    auto* uwaga = new QLabel(QStringLiteral("Hasło nie jest zapisywane w programie: pobierane jest z pliku haseł "
                                            "PostgreSQL użytkownika (~/.pgpass albo plik wskazany zmienną "
                                            "PGPASSFILE)."),
                             okno);
    uwaga->setObjectName(QStringLiteral("haslo"));
    uwaga->setWordWrap(true);
    uklad->addRow(uwaga);
    // The page shows no settings of a file that could not be read: that is said, and nothing
    // typed here replaces the file.
    if (!odmowa_.empty()) {
        auto* odmowa = new QLabel(QString::fromStdString(odmowa_), okno);
        odmowa->setObjectName(QStringLiteral("odmowa"));
        odmowa->setWordWrap(true);
        uklad->addRow(odmowa);
    }
    auto* przyciski = new QDialogButtonBox(okno);
    przyciski->addButton(QStringLiteral("Zapisz"), QDialogButtonBox::AcceptRole);
    przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    uklad->addRow(przyciski);
    // The window may outlive the options object it was opened for.
    std::weak_ptr<Obiekt> ten = weak_from_this();
    QObject::connect(
        przyciski, &QDialogButtonBox::accepted, okno, [this, ten, okno, pSerwer, pPort, pBaza, pUzytkownik] {
            if (!ten.expired()) {
                if (!odmowa_.empty()) {
                    NIEPOWODZENIE("Nie zapisano ustawień serwera SQL. " + odmowa_);
                    return;
                }
                const QString s = pSerwer->text().trimmed();
                const QString b = pBaza->text().trimmed();
                int numer = 0;
                if (const std::string blad = bladUstawien(s, pPort->text().trimmed(), b, numer); !blad.empty()) {
                    NIEPOWODZENIE(blad);
                    return;
                }
                OpcjeSql nowe;
                nowe.serwer = s.toStdString();
                nowe.port = numer;
                nowe.baza = b.toStdString();
                nowe.uzytkownik = pUzytkownik->text().trimmed().toStdString();
                try {
                    nowe.zapisz();
                } catch (const BladWykonania& e) {
                    NIEPOWODZENIE(e.what());
                    return;
                }
                serwer = nowe.serwer;
                port = nowe.port;
                baza = nowe.baza;
                uzytkownik = nowe.uzytkownik;
            }
            okno->close();
        });
    QObject::connect(przyciski, &QDialogButtonBox::rejected, okno, &QDialog::close);
    okno->show();
    return okno;
}

} // namespace jx
