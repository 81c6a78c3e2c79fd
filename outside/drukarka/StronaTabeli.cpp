#include "StronaTabeli.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <numeric>
#include <utility>

namespace jx {

namespace {

// The fonts of the rich-text prints: the same family, sizes in points.
QFont czcionka(qreal punkty, bool pogrubiona)
{
    QFont f(QStringLiteral("sans-serif"));
    f.setPointSizeF(punkty);
    f.setBold(pogrubiona);
    return f;
}

// A cell's text as a rich-text page shows it: a run of blanks is one blank.
QString tekstKomorki(const std::string& t)
{
    return QString::fromStdString(t).simplified();
}

// The widths of texts in a font on the device; a text measured once (a register repeats its
// amounts, dates and names many times).
class Miara {
public:
    Miara(const QFont& f, QPaintDevice* u) : fm_(f, u) {}
    qreal operator()(const QString& t)
    {
        const auto i = znane_.constFind(t);
        if (i != znane_.constEnd()) return *i;
        const qreal w = fm_.horizontalAdvance(t);
        znane_.insert(t, w);
        return w;
    }
    qreal ascent() const { return fm_.ascent(); }
    qreal lineSpacing() const { return fm_.lineSpacing(); }
    const QFontMetricsF& metryka() const { return fm_; }

private:
    QFontMetricsF fm_;
    QHash<QString, qreal> znane_;
};

// The lines of a text within the width, broken between words; only a word that no line of the
// width holds (a page too narrow for the table) is broken inside.
QStringList linieTekstu(const QString& t, qreal szerokosc, Miara& miara)
{
    if (t.isEmpty()) return {};
    // A column made exactly as wide as its text holds it, whatever the rounding of the sums.
    szerokosc += 0.01;
    if (miara(t) <= szerokosc) return {t};
    const QFontMetricsF& fm = miara.metryka();
    QStringList linie;
    QString linia;
    for (const QString& slowo : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString dluzsza = linia.isEmpty() ? slowo : linia + QLatin1Char(' ') + slowo;
        if (fm.horizontalAdvance(dluzsza) <= szerokosc) {
            linia = dluzsza;
            continue;
        }
        if (!linia.isEmpty()) linie << linia;
        linia = slowo;
        while (linia.size() > 1 && fm.horizontalAdvance(linia) > szerokosc) {
            qsizetype n = linia.size() - 1;
            while (n > 1 && fm.horizontalAdvance(linia.left(n)) > szerokosc)
                --n;
            linie << linia.left(n);
            linia = linia.mid(n);
        }
    }
    if (!linia.isEmpty()) linie << linia;
    return linie;
}

// What a column needs: its widest text on one line, and its longest word (narrower it cannot be
// without breaking a word).
struct PotrzebaKolumny {
    qreal calosc = 0;
    qreal slowo = 0;
};

void zmierzCalosc(const std::vector<QString>& komorki, Miara& miara, std::vector<PotrzebaKolumny>& kolumny)
{
    for (std::size_t k = 0; k < komorki.size(); ++k)
        if (!komorki[k].isEmpty()) kolumny[k].calosc = std::max(kolumny[k].calosc, miara(komorki[k]));
}

void zmierzSlowa(const std::vector<QString>& komorki, Miara& miara, std::vector<PotrzebaKolumny>& kolumny)
{
    for (std::size_t k = 0; k < komorki.size(); ++k)
        for (const QString& s : komorki[k].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            kolumny[k].slowo = std::max(kolumny[k].slowo, miara(s));
}

// The columns' widths filling the width: each as wide as its widest text when all fit, the
// room over shared in proportion; otherwise each at least as wide as its longest word and the
// rest shared by what the columns lack of their widest text; on a page too narrow even for the
// words, in proportion to them.
std::vector<qreal> szerokosciKolumn(const std::vector<PotrzebaKolumny>& kolumny, qreal dodatek, qreal szerokosc)
{
    std::vector<qreal> calosc, slowo;
    for (const auto& k : kolumny) {
        calosc.push_back(k.calosc + dodatek);
        slowo.push_back(k.slowo + dodatek);
    }
    const qreal sumaCalosci = std::accumulate(calosc.begin(), calosc.end(), qreal(0));
    const qreal sumaSlow = std::accumulate(slowo.begin(), slowo.end(), qreal(0));
    std::vector<qreal> w(kolumny.size());
    for (std::size_t k = 0; k < w.size(); ++k)
        if (sumaCalosci <= szerokosc)
            w[k] = calosc[k] + (szerokosc - sumaCalosci) * calosc[k] / sumaCalosci;
        else if (sumaSlow <= szerokosc)
            w[k] = slowo[k] + (szerokosc - sumaSlow) * (calosc[k] - slowo[k]) / (sumaCalosci - sumaSlow);
        else
            w[k] = slowo[k] * szerokosc / sumaSlow;
    return w;
}

class Rysownik {
public:
    Rysownik(QPagedPaintDevice& urzadzenie, QPainter& p)
        : u_(urzadzenie), p_(p), px_(urzadzenie.logicalDpiY() / 96.0), margines_(2 / 2.54 * urzadzenie.logicalDpiY()),
          lewa_(margines_), gora_(margines_), szerokosc_(urzadzenie.width() - 2 * margines_),
          dol_(urzadzenie.height() - margines_), y_(gora_), zwykla_(czcionka(8, false)), pogrubiona_(czcionka(8, true)),
          miaraZwyklej_(zwykla_, &u_), miaraPogrubionej_(pogrubiona_, &u_)
    {
        ramki_.setWidthF(px_);
        p_.setPen(QPen(Qt::black));
    }

    void rysuj(const StronaTabeli& s)
    {
        akapit(tekstKomorki(s.tytul), czcionka(12, true), 14, 12);
        akapit(tekstKomorki(s.podtytul), zwykla_, 0, 12);
        std::size_t kolumn = std::max(s.naglowki.size(), s.suma.size());
        for (const auto& w : s.wiersze)
            kolumn = std::max(kolumn, w.size());
        if (kolumn > 0) tabela(s, kolumn);
        if (!s.stopka.empty()) stopka(s.stopka);
        numerStrony();
    }

private:
    QPagedPaintDevice& u_;
    QPainter& p_;
    const qreal px_; // a pixel of the rich-text pages in the device's units
    const qreal margines_, lewa_, gora_, szerokosc_, dol_;
    qreal y_;
    int strona_ = 1;
    const QFont zwykla_, pogrubiona_;
    Miara miaraZwyklej_, miaraPogrubionej_;
    std::vector<qreal> kolumny_;
    QPen ramki_{Qt::darkGray};
    // The borders of the table's part on this page, drawn at its end: a line under each row,
    // the columns' lines from the top of the part down.
    std::vector<QLineF> ramkiStrony_;
    qreal goraTabeli_ = -1; // none of the table on this page yet

    qreal odstep() const { return 2 * px_; } // between a cell's border and its text
    qreal ramka() const { return px_; }

    void numerStrony()
    {
        const QFont f = czcionka(10, false);
        const QFontMetricsF fm(f, &u_);
        const QString numer = QString::number(strona_);
        p_.setFont(f);
        p_.drawText(QPointF(u_.width() - margines_ - fm.horizontalAdvance(numer),
                            u_.height() - margines_ + fm.ascent() + 5 * px_),
                    numer);
    }

    void nowaStrona()
    {
        zamknijRamki();
        numerStrony();
        u_.newPage();
        ++strona_;
        y_ = gora_;
    }

    void zamknijRamki()
    {
        if (goraTabeli_ < 0) return;
        qreal x = lewa_;
        ramkiStrony_.emplace_back(x, goraTabeli_, x, y_);
        for (const qreal w : kolumny_) {
            x += w;
            ramkiStrony_.emplace_back(x, goraTabeli_, x, y_);
        }
        const QPen tekstu = p_.pen();
        p_.setPen(ramki_);
        p_.drawLines(ramkiStrony_.data(), static_cast<int>(ramkiStrony_.size()));
        p_.setPen(tekstu);
        ramkiStrony_.clear();
        goraTabeli_ = -1;
    }

    // A paragraph of one font over the page's width, with the room above and below it in pixels.
    void akapit(const QString& tekst, const QFont& f, qreal nad, qreal pod)
    {
        if (tekst.isEmpty()) return;
        Miara miara(f, &u_);
        y_ += nad * px_;
        p_.setFont(f);
        for (const QString& linia : linieTekstu(tekst, szerokosc_, miara)) {
            if (y_ + miara.lineSpacing() > dol_ && y_ > gora_) nowaStrona();
            p_.drawText(QPointF(lewa_, y_ + miara.ascent()), linia);
            y_ += miara.lineSpacing();
        }
        y_ += pod * px_;
    }

    struct Wiersz {
        std::vector<QStringList> linie;
        qreal wysokosc = 0;
    };

    Wiersz uloz(const std::vector<QString>& komorki, Miara& miara) const
    {
        Wiersz w;
        w.linie.resize(kolumny_.size());
        qsizetype najwiecej = 1;
        for (std::size_t k = 0; k < komorki.size() && k < kolumny_.size(); ++k) {
            w.linie[k] = linieTekstu(komorki[k], kolumny_[k] - 2 * odstep() - ramka(), miara);
            najwiecej = std::max(najwiecej, w.linie[k].size());
        }
        w.wysokosc = ramka() + 2 * odstep() + static_cast<qreal>(najwiecej) * miara.lineSpacing();
        return w;
    }

    // A row below y: its text from the top of its cells, the line under it.
    void rysujWiersz(const Wiersz& w, const QFont& f, Miara& miara, bool naSrodku)
    {
        if (goraTabeli_ < 0) {
            goraTabeli_ = y_;
            ramkiStrony_.emplace_back(lewa_, y_, lewa_ + szerokosc_, y_);
        }
        p_.setFont(f);
        qreal x = lewa_;
        for (std::size_t k = 0; k < kolumny_.size(); ++k) {
            const qreal wnetrze = kolumny_[k] - 2 * odstep() - ramka();
            qreal bazowa = y_ + ramka() + odstep() + miara.ascent();
            for (const QString& l : w.linie[k]) {
                const qreal przesuniecie = naSrodku ? std::max(qreal(0), (wnetrze - miara(l)) / 2) : 0;
                p_.drawText(QPointF(x + ramka() + odstep() + przesuniecie, bazowa), l);
                bazowa += miara.lineSpacing();
            }
            x += kolumny_[k];
        }
        y_ += w.wysokosc;
        ramkiStrony_.emplace_back(lewa_, y_, lewa_ + szerokosc_, y_);
    }

    void tabela(const StronaTabeli& s, std::size_t kolumn)
    {
        const auto komorki = [kolumn](const std::vector<std::string>& teksty) {
            std::vector<QString> k;
            k.reserve(kolumn);
            for (const auto& t : teksty)
                k.push_back(tekstKomorki(t));
            k.resize(kolumn);
            return k;
        };
        const std::vector<QString> naglowki = komorki(s.naglowki);
        const std::vector<QString> suma = komorki(s.suma);
        std::vector<std::vector<QString>> wiersze;
        wiersze.reserve(s.wiersze.size());
        for (const auto& w : s.wiersze)
            wiersze.push_back(komorki(w));
        // The longest words are needed only when the widest texts do not fit side by side.
        std::vector<PotrzebaKolumny> potrzeby(kolumn);
        const auto mierz = [&](auto&& zmierz) {
            zmierz(naglowki, miaraPogrubionej_, potrzeby);
            for (const auto& w : wiersze)
                zmierz(w, miaraZwyklej_, potrzeby);
            if (!s.suma.empty()) zmierz(suma, miaraPogrubionej_, potrzeby);
        };
        mierz(zmierzCalosc);
        const qreal dodatek = 2 * odstep() + ramka();
        qreal razem = 0;
        for (const auto& p : potrzeby)
            razem += p.calosc + dodatek;
        if (razem > szerokosc_)
            mierz(zmierzSlowa);
        else
            for (auto& p : potrzeby)
                p.slowo = p.calosc;
        kolumny_ = szerokosciKolumn(potrzeby, dodatek, szerokosc_);

        const Wiersz wierszNaglowkow = uloz(naglowki, miaraPogrubionej_);
        const auto naglowkiStrony = [&] { rysujWiersz(wierszNaglowkow, pogrubiona_, miaraPogrubionej_, true); };
        const auto wiersz = [&](const std::vector<QString>& k, bool pogrubiony) {
            Miara& miara = pogrubiony ? miaraPogrubionej_ : miaraZwyklej_;
            const QFont& f = pogrubiony ? pogrubiona_ : zwykla_;
            Wiersz w = uloz(k, miara);
            // A row goes whole to the next page, under the headings again.
            if (y_ + w.wysokosc > dol_) {
                nowaStrona();
                naglowkiStrony();
            }
            // One taller than a page goes on over the pages, as many of its lines on each as it holds.
            const qreal brzeg = ramka() + 2 * odstep();
            while (y_ + w.wysokosc > dol_) {
                const auto mieszczace =
                    std::max<qsizetype>(1, static_cast<qsizetype>((dol_ - y_ - brzeg) / miara.lineSpacing()));
                Wiersz czesc{{}, brzeg + static_cast<qreal>(mieszczace) * miara.lineSpacing()};
                qsizetype zostaje = 0;
                for (QStringList& linie : w.linie) {
                    czesc.linie.push_back(linie.mid(0, mieszczace));
                    linie = linie.mid(std::min(mieszczace, linie.size()));
                    zostaje = std::max(zostaje, linie.size());
                }
                rysujWiersz(czesc, f, miara, false);
                if (zostaje == 0) return; // all of it drawn (headings that fill a page leave room for a line)
                w.wysokosc = brzeg + static_cast<qreal>(std::max<qsizetype>(1, zostaje)) * miara.lineSpacing();
                nowaStrona();
                naglowkiStrony();
            }
            rysujWiersz(w, f, miara, false);
        };
        if (y_ + wierszNaglowkow.wysokosc > dol_) nowaStrona();
        naglowkiStrony();
        for (const auto& w : wiersze)
            wiersz(w, false);
        if (!s.suma.empty()) wiersz(suma, true);
        zamknijRamki();
    }

    // The rich text under the table over the page's width, carried to the next page between lines.
    void stopka(const std::string& html)
    {
        QTextDocument d;
        d.documentLayout()->setPaintDevice(&u_);
        d.setDefaultFont(zwykla_);
        d.setDocumentMargin(0);
        d.setHtml(QString::fromStdString(html));
        d.setTextWidth(szerokosc_);
        std::vector<std::pair<qreal, qreal>> linie; // each line's top and bottom
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
            const qreal gora = d.documentLayout()->blockBoundingRect(b).top();
            const QTextLayout* l = b.layout();
            for (int i = 0; l && i < l->lineCount(); ++i) {
                const QTextLine t = l->lineAt(i);
                linie.emplace_back(gora + t.y(), gora + t.y() + t.height());
            }
        }
        y_ += 12 * px_; // apart from the table as a paragraph is
        qreal od = 0;
        for (std::size_t i = 0; i < linie.size();) {
            std::size_t k = i;
            while (k < linie.size() && linie[k].second - od <= dol_ - y_)
                ++k;
            if (k == i) {
                if (y_ > gora_) {
                    nowaStrona();
                    od = linie[i].first;
                    continue;
                }
                k = i + 1; // a line taller than a page: as much of it as the page holds
            }
            const qreal doLinii = linie[k - 1].second;
            p_.save();
            p_.translate(lewa_, y_ - od);
            d.drawContents(&p_, QRectF(0, od, szerokosc_, doLinii - od));
            p_.restore();
            y_ += doLinii - od;
            i = k;
            if (i < linie.size()) {
                nowaStrona();
                od = linie[i].first;
            }
        }
    }
};

} // namespace

bool rysujStroneTabeli(QPagedPaintDevice& urzadzenie, const StronaTabeli& strona)
{
    // The margins of the rich-text prints: the device's own (a few millimetres when it has
    // none), 2 cm inside them.
    if (urzadzenie.pageLayout().margins(QPageLayout::Millimeter).isNull())
        urzadzenie.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    QPainter p;
    if (!p.begin(&urzadzenie)) return false;
    Rysownik(urzadzenie, p).rysuj(strona);
    return p.end();
}

} // namespace jx
