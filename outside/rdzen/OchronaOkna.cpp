#include "OchronaOkna.h"

#include <QApplication>
#include <QDialog>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QMimeType>
#include <QVariant>

namespace jx {

namespace {

// How many guards stand over a widget, and whether it deleted itself on close before the first.
constexpr const char* LICZBA_OCHRON = "jxOchronaOkna";
constexpr const char* USUWANE_PRZY_ZAMKNIECIU = "jxUsuwanePrzyZamknieciu";

} // namespace

OchronaOkna::OchronaOkna(QWidget* okno) : okno_(okno), oknoWidoczne_(okno != nullptr && okno->isVisible())
{
    for (QWidget* w = okno; w != nullptr; w = w->parentWidget()) {
        const int liczba = w->property(LICZBA_OCHRON).toInt();
        if (liczba == 0) {
            const bool usuwane = w->testAttribute(Qt::WA_DeleteOnClose);
            if (usuwane) {
                w->setProperty(USUWANE_PRZY_ZAMKNIECIU, true);
                w->setAttribute(Qt::WA_DeleteOnClose, false);
            }
        }
        if (liczba > 0 || w->property(USUWANE_PRZY_ZAMKNIECIU).toBool()) {
            w->setProperty(LICZBA_OCHRON, liczba + 1);
            pilnowane_.push_back({w, w->isVisible()});
        }
        if (w->isWindow()) break;
    }
}

QWidget* OchronaOkna::oknoUzytkownika()
{
    if (QWidget* f = QApplication::focusWidget()) return f;
    return QApplication::activeWindow();
}

OchronaOkna::~OchronaOkna()
{
    for (const Pilnowany& p : pilnowane_) {
        QWidget* w = p.widget;
        if (w == nullptr) continue;
        const int liczba = w->property(LICZBA_OCHRON).toInt() - 1;
        w->setProperty(LICZBA_OCHRON, liczba > 0 ? QVariant(liczba) : QVariant());
        if (liczba > 0) continue;
        w->setProperty(USUWANE_PRZY_ZAMKNIECIU, QVariant());
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        // Closed while guarded: the deletion its close would have made, now that the
        // dialog is gone; the handler still running is left alone until it returns.
        if (p.widoczny && !w->isVisible()) w->deleteLater();
    }
}

bool OchronaOkna::otwarte() const
{
    if (okno_ == nullptr || (oknoWidoczne_ && !okno_->isVisible())) return false;
    for (const Pilnowany& p : pilnowane_)
        if (p.widget == nullptr || (p.widoczny && !p.widget->isVisible())) return false;
    return true;
}

int wykonajDialog(QDialog& dialog)
{
    OchronaOkna ochrona(dialog.parentWidget());
    return dialog.exec();
}

namespace {

// The columns of Qt's own chooser follow the system's language (under C: "30.07 KiB", "Zip
// archive", English month names); the program speaks Polish in all of them.
class PolskieDatyPlikow : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indeks, int rola) const override
    {
        auto* pliki = qobject_cast<QFileSystemModel*>(sourceModel());
        if (rola != Qt::DisplayRole || pliki == nullptr) return QIdentityProxyModel::data(indeks, rola);
        const QLocale polski(QLocale::Polish, QLocale::Poland);
        const QModelIndex zrodlo = mapToSource(indeks);
        switch (indeks.column()) {
        case 1: // the size of a file (a folder shows none)
            if (!pliki->isDir(zrodlo)) return polski.formattedDataSize(pliki->size(zrodlo));
            break;
        case 2: // a file's kind: the description of its type in Polish
            if (!pliki->isDir(zrodlo)) {
                const QMimeType typ =
                    QMimeDatabase().mimeTypeForFile(pliki->fileInfo(zrodlo), QMimeDatabase::MatchExtension);
                if (typ.isValid() && !typ.isDefault()) {
                    // The description is chosen by the default language, which stays the
                    // system's: switched once per type, not for every cell drawn.
                    auto opis = opisyTypow_.constFind(typ.name());
                    if (opis == opisyTypow_.cend()) {
                        const QLocale poprzedni;
                        QLocale::setDefault(polski);
                        const QString tekst = typ.comment();
                        QLocale::setDefault(poprzedni);
                        opis = opisyTypow_.insert(typ.name(), tekst);
                    }
                    if (!opis->isEmpty()) return *opis;
                }
            }
            break;
        case 3: {
            const QDateTime czas = pliki->lastModified(zrodlo);
            if (czas.isValid()) return polski.toString(czas, QLocale::ShortFormat);
            break;
        }
        default:
            break;
        }
        return QIdentityProxyModel::data(indeks, rola);
    }

private:
    mutable QHash<QString, QString> opisyTypow_; // a type's name: its Polish description
};

// The chooser's answer once it is closed: its first chosen path, or nothing.
std::optional<QString> wynikWyboru(QFileDialog& dialog, QWidget* okno)
{
    OchronaOkna ochrona(okno);
    if (dialog.exec() != QDialog::Accepted || !ochrona.otwarte() || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString wybrany = dialog.selectedFiles().front();
    if (wybrany.isEmpty()) return std::nullopt;
    return wybrany;
}

} // namespace

void polskieDatyWyboru(QFileDialog& dialog)
{
    dialog.setProxyModel(new PolskieDatyPlikow(&dialog));
}

std::optional<QString> wybierzKatalog(QWidget* okno, const QString& tytul, const QString& start)
{
    QFileDialog dialog(okno, tytul, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    polskieDatyWyboru(dialog);
    return wynikWyboru(dialog, okno);
}

std::optional<QString> wybierzPlik(QWidget* okno, const QString& tytul, const QString& start, const QString& filtr)
{
    QFileDialog dialog(okno, tytul, start, filtr);
    dialog.setFileMode(QFileDialog::ExistingFile);
    polskieDatyWyboru(dialog);
    return wynikWyboru(dialog, okno);
}

} // namespace jx
