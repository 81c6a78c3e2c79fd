/*
 * Lets the user edit a mail's recipient, subject and body before it goes out, and hands the answer
 * back through public members. The caller fills those members, then calls create(), which copies
 * them into widgets, then show(). Accepting copies the widgets back, sets lWyslij and runs bOk
 * before the dialog closes; rejecting leaves the members as they were.
 */
#include "WyslijMail.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jx {

namespace {
QString q(const std::string& t)
{
    return QString::fromStdString(t);
}
} // namespace

WyslijMail::WyslijMail(bool bezHasla, QWidget* rodzic) : QDialog(rodzic)
{
    // Set before create() reads it, so a caller can still put its own text here in between.
    cInfoOZalacznikach = bezHasla ? "Załączniki" : "Załączniki są zaszyfrowane hasłem";
    setWindowTitle(QStringLiteral("Wyślij e-mail"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void WyslijMail::create()
{
    auto* uklad = new QVBoxLayout(this);
    auto* pola = new QFormLayout;
    adres_ = new QLineEdit(q(cAdresDo), this);
    opis_ = new QLineEdit(q(cAdresDoOpis), this);
    temat_ = new QLineEdit(q(cTemat), this);
    tresc_ = new QPlainTextEdit(q(cTresc), this);
    pola->addRow(QStringLiteral("Do"), adres_);
    pola->addRow(QStringLiteral("Odbiorca"), opis_);
    pola->addRow(QStringLiteral("Temat"), temat_);
    pola->addRow(QStringLiteral("Treść"), tresc_);
    uklad->addLayout(pola);
    info_ = new QLabel(q(cInfoOZalacznikach), this);
    uklad->addWidget(info_);
    lista_ = new QListWidget(this);
    // The list shows bare names ("/tmp/a/x.pdf" as "x.pdf"); aZalacznik keeps the full paths.
    for (const std::string& z : aZalacznik)
        lista_->addItem(QFileInfo(q(z)).fileName());
    uklad->addWidget(lista_);
    auto* przyciski = new QDialogButtonBox(this);
    przyciski->addButton(QStringLiteral("Wyślij"), QDialogButtonBox::AcceptRole)->setObjectName("Wyślij");
    przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("Anuluj");
    connect(przyciski, &QDialogButtonBox::accepted, this, [this] { wyslij(); });
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    uklad->addWidget(przyciski);
    resize(560, 480);
}

void WyslijMail::show()
{
    // Returns at once: modality only blocks the other windows, so the answer comes later through
    // bOk.
    QDialog::show();
}

// Needs create() first, as the field pointers are null until then.
void WyslijMail::wyslij()
{
    cAdresDo = adres_->text().trimmed().toStdString();
    cAdresDoOpis = opis_->text().toStdString();
    cTemat = temat_->text().toStdString();
    cTresc = tresc_->toPlainText().toStdString();
    // Set before bOk runs, so the callback already sees the consent beside the edited fields.
    lWyslij = true;
    if (bOk) bOk(*this);
    accept();
}

} // namespace jx
