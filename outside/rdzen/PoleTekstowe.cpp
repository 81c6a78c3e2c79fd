#include "PoleTekstowe.h"

#include "Tekst.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

#include <algorithm>
#include <cstdio>

namespace jx {

namespace {


// The characters that look like an allowed one and come with a paste from a web page or a PDF:
// the dashes and minus signs as the hyphen, the wide and narrow spaces as the space, the
// full-width letters and digits as theirs.
QChar zwyklyZnak(QChar z)
{
    const char16_t k = z.unicode();
    if ((k >= 0x2010 && k <= 0x2015) || k == 0x2212 || k == 0xFE58 || k == 0xFE63 || k == 0xFF0D) return u'-';
    if (k == 0x00A0 || (k >= 0x2000 && k <= 0x200A) || k == 0x202F || k == 0x205F || k == 0x3000) return u' ';
    if (k >= 0xFF01 && k <= 0xFF5E) return QChar(static_cast<char16_t>(k - 0xFEE0));
    return z;
}

// A blank of any kind after the look-alikes were made plain: the space, a tab, a line break.
bool odstep(QChar z)
{
    return z.isSpace();
}

// The one cleaning of an identifier, with the cursor kept beside the character it stood after.
QString oczyszczony(const QString& tekst, const QRegularExpression& znak, RodzajIdentyfikatora rodzaj, int* kursor)
{
    const bool bierzeOdstep = znak.match(QStringLiteral(" ")).hasMatch();
    const bool bierzeMyslnik = znak.match(QStringLiteral("-")).hasMatch();
    qsizetype pierwszy = 0, ostatni = tekst.size();
    while (pierwszy < ostatni && odstep(zwyklyZnak(tekst.at(pierwszy))))
        ++pierwszy;
    while (ostatni > pierwszy && odstep(zwyklyZnak(tekst.at(ostatni - 1))))
        --ostatni;
    QString wynik;
    wynik.reserve(tekst.size());
    int nowyKursor = kursor != nullptr ? *kursor : 0;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        QChar z = zwyklyZnak(tekst.at(i));
        // The blanks before it go; a blank or a dash between the groups of a number goes where the
        // field does not take it (a dash is a blank where it takes blanks); in an address a blank
        // inside it stays to be refused by name.
        const bool wewnatrz = i >= pierwszy && i < ostatni;
        bool zostaje = true;
        if (odstep(z)) {
            zostaje = i >= pierwszy && (bierzeOdstep || (rodzaj == RodzajIdentyfikatora::Adres && wewnatrz));
            z = u' ';
        } else if (z == u'-' && !bierzeMyslnik && rodzaj != RodzajIdentyfikatora::Adres) {
            // Between the groups of a number written with blanks, a dash is the blank.
            zostaje = bierzeOdstep;
            z = u' ';
        }
        if (zostaje)
            wynik += z;
        else if (kursor != nullptr && i < *kursor)
            --nowyKursor;
    }
    // The country of a number the field keeps without it ("PL61 1090 ..." as a Polish account).
    if (rodzaj == RodzajIdentyfikatora::NumerBezPL && wynik.size() >= 2 &&
        (wynik.at(0) == u'P' || wynik.at(0) == u'p') && (wynik.at(1) == u'L' || wynik.at(1) == u'l')) {
        wynik.remove(0, 2);
        nowyKursor -= 2;
    }
    if (kursor != nullptr) *kursor = std::clamp(nowyKursor, 0, static_cast<int>(wynik.size()));
    return wynik;
}

// The characters an identifier field takes: what the user types or pastes is cleaned as it comes
// (oczyszczony), and any other character stays in the text (Intermediate), for the field's check
// to name it; a validator that answered Invalid would drop a keystroke or a whole paste without a
// word.
class ZnakiPola : public QValidator {
public:
    ZnakiPola(const QString& klasa, RodzajIdentyfikatora rodzaj, QObject* rodzic)
        : QValidator(rodzic), znak_(QRegularExpression::anchoredPattern(klasa)), rodzaj_(rodzaj)
    {
    }
    State validate(QString& tekst, int& kursor) const override
    {
        tekst = oczyszczony(tekst, znak_, rodzaj_, &kursor);
        return obcy(tekst) < 0 ? Acceptable : Intermediate;
    }
    // Where the first character the field does not take stands; -1 when there is none.
    qsizetype obcy(const QString& tekst) const
    {
        for (qsizetype i = 0; i < tekst.size(); ++i) {
            const qsizetype n = tekst.at(i).isHighSurrogate() && i + 1 < tekst.size() ? 2 : 1;
            if (!znak_.match(tekst.mid(i, n)).hasMatch()) return i;
            i += n - 1;
        }
        return -1;
    }

private:
    QRegularExpression znak_;
    RodzajIdentyfikatora rodzaj_;
};

} // namespace

QString czystyIdentyfikator(const QString& tekst, const QString& klasa, RodzajIdentyfikatora rodzaj)
{
    return oczyszczony(tekst, QRegularExpression(QRegularExpression::anchoredPattern(klasa)), rodzaj, nullptr);
}

std::string liczbaZnakow(long long n)
{
    const long long d = n % 10, s = n % 100;
    return std::to_string(n) + (n == 1 ? " znak" : (d >= 2 && d <= 4 && (s < 12 || s > 14)) ? " znaki" : " znaków");
}

PoleTekstowe::PoleTekstowe(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, int maksymalnaDlugosc)
    : PoleEdycyjne(rodzic, pozycja, rozmiar), linia_(new QLineEdit),
      najdluzszy_(maksymalnaDlugosc > 0 ? maksymalnaDlugosc : NAJDLUZSZY_TEKST)
{
    // The line takes more than the column holds: a longer text is refused with the limit named,
    // never cut by the line without a word.
    linia_->setMaxLength(NAJDLUZSZY_TEKST);
    osadz(linia_);
    // textEdited comes from the user's typing only, never from setText.
    connect(linia_, &QLineEdit::textEdited, this, [this] {
        wpisany_ = true;
        zmianaUzytkownika();
    });
}

Wartosc PoleTekstowe::pobierzDana() const
{
    return Wartosc(linia_->text().toStdString());
}

void PoleTekstowe::ustawDana(const Wartosc& wartosc)
{
    Ustawianie u(*this);
    wpisany_ = false;
    // A stored value is shown as it is stored: only what the user types or pastes is cleaned.
    const QValidator* znaki = linia_->validator();
    linia_->setValidator(nullptr);
    linia_->setText(QString::fromStdString(RTRIM(wartosc.jestNil() ? std::string() : wartosc.jakoTekst())));
    linia_->setValidator(znaki);
    linia_->setCursorPosition(0);
}

bool PoleTekstowe::brakWartosci() const
{
    return linia_->text().trimmed().isEmpty();
}

void PoleTekstowe::WstawDana(const std::string& tekst)
{
    wpisany_ = true;
    linia_->insert(QString::fromStdString(tekst));
    zmianaUzytkownika();
}

void PoleTekstowe::unReadable(bool ukryj)
{
    linia_->setEchoMode(ukryj ? QLineEdit::Password : QLineEdit::Normal);
}

int PoleTekstowe::bufferLength() const
{
    return najdluzszy_;
}

std::string PoleTekstowe::bladWartosci(const std::string& nazwaPola) const
{
    // Characters as the user counts them: a letter outside the basic plane is one.
    const auto dlugosc = static_cast<int>(linia_->text().toUcs4().size());
    if (dlugosc > najdluzszy_)
        return "Pole „" + nazwaPola + "” ma " + liczbaZnakow(dlugosc) + ", a można w nim zapisać najwyżej " +
               liczbaZnakow(najdluzszy_) + ".";
    // The characters of a text the user typed or pasted; a stored value is shown and kept as it is.
    if (const auto* znaki = dynamic_cast<const ZnakiPola*>(linia_->validator()); znaki != nullptr && wpisany_) {
        const qsizetype i = znaki->obcy(linia_->text());
        if (i < 0) return {};
        const char32_t z = linia_->text().mid(i, 2).toUcs4().value(0);
        const QString t = QString::fromUcs4(&z, 1);
        std::string nazwa = "„" + t.toStdString() + "”";
        if (!t.at(0).isPrint() || t.at(0).isSpace()) {
            char kod[16];
            std::snprintf(kod, sizeof kod, "U+%04X", static_cast<unsigned>(z));
            nazwa = std::string("o kodzie ") + kod;
        }
        return "Pole „" + nazwaPola + "” zawiera znak " + nazwa + ", którego nie może w nim być.";
    }
    return {};
}

void PoleTekstowe::dozwoloneZnaki(const QString& klasa, RodzajIdentyfikatora rodzaj)
{
    linia_->setValidator(new ZnakiPola(klasa, rodzaj, linia_));
}

PoleEmail::PoleEmail(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar, int maksymalnaDlugosc)
    : PoleTekstowe(rodzic, pozycja, rozmiar, maksymalnaDlugosc)
{
    // An address has no blanks: one pasted around it goes, one inside it stays to be refused.
    dozwoloneZnaki(QStringLiteral("[^\\s]"), RodzajIdentyfikatora::Adres);
}

} // namespace jx
