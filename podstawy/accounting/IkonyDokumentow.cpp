#include "accounting/IkonyDokumentow.h"

#include "Bitmapa.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace jx::podstawy {

namespace {

// The e-invoice pictures are drawn at 32 pixels (shown at half size), the paper clip at 24
// (shown at three quarters), so each is about 16 to 18 pixels high in a browser row.
constexpr int DUZA = 32;
constexpr int MALA = 24;

const QColor kontur(70, 70, 70);
const QColor niebieski(30, 100, 190);
const QColor pomaranczowy(225, 120, 20);

QImage plotno(int rozmiar)
{
    QImage obraz(rozmiar, rozmiar, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    return obraz;
}

// A sheet with a folded corner and lines of text.
void kartka(QPainter& p)
{
    QPainterPath arkusz;
    arkusz.moveTo(5.5, 2.5);
    arkusz.lineTo(19.5, 2.5);
    arkusz.lineTo(25.5, 8.5);
    arkusz.lineTo(25.5, 29.5);
    arkusz.lineTo(5.5, 29.5);
    arkusz.closeSubpath();
    p.setPen(QPen(kontur, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(arkusz);
    p.drawLine(QPointF(19.5, 2.5), QPointF(19.5, 8.5));
    p.drawLine(QPointF(19.5, 8.5), QPointF(25.5, 8.5));
    p.setPen(QPen(QColor(150, 150, 150), 1.2));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(9, 12.5 + i * 3.5), QPointF(21, 12.5 + i * 3.5));
}

// The round badge of the national e-invoice system in the lower right corner.
void znaczek(QPainter& p, const QColor& kolor, bool offline)
{
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(kolor);
    p.drawEllipse(QPointF(22, 23), 8.5, 8.5);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (offline) {
        // A broken link: two short strokes apart.
        p.drawLine(QPointF(17.5, 23), QPointF(20.5, 23));
        p.drawLine(QPointF(23.5, 23), QPointF(26.5, 23));
    } else {
        QPainterPath haczyk;
        haczyk.moveTo(18, 23);
        haczyk.lineTo(21, 26);
        haczyk.lineTo(26.5, 19.5);
        p.drawPath(haczyk);
    }
}

// A paper clip within a square of the given size.
void spinacz(QPainter& p, qreal x, qreal y, qreal rozmiar)
{
    p.save();
    p.translate(x, y);
    p.scale(rozmiar / 24.0, rozmiar / 24.0);
    p.translate(12, 12);
    p.rotate(35);
    p.translate(-12, -12);
    QPainterPath drut;
    drut.moveTo(10, 16);
    drut.lineTo(10, 6);
    drut.arcTo(QRectF(10, 2, 6, 6), 180, -180);
    drut.lineTo(16, 18);
    drut.arcTo(QRectF(7, 14, 9, 9), 0, -180);
    drut.lineTo(7, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(drut);
    p.setPen(QPen(kontur, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(drut);
    p.restore();
}

} // namespace

QImage rysunekIkonyDokumentu(int numer)
{
    if (numer == 166) {
        QImage obraz = plotno(MALA);
        QPainter p(&obraz);
        p.setRenderHint(QPainter::Antialiasing);
        spinacz(p, 0, 0, MALA);
        return obraz;
    }
    if (numer != 140 && numer != 142 && numer != 186) return {};
    QImage obraz = plotno(DUZA);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    kartka(p);
    znaczek(p, numer == 142 ? pomaranczowy : niebieski, numer == 142);
    if (numer == 186) spinacz(p, -2, -2, 20);
    return obraz;
}

bool zapiszIkonyDokumentow(const std::string& katalog)
{
    const QString folder = QString::fromStdString(katalog);
    if (!QDir().mkpath(folder)) return false;
    for (int numer : NUMERY_IKON_DOKUMENTOW)
        if (const std::string powod = Bitmapa::zapisz(rysunekIkonyDokumentu(numer),
                                                      QDir(folder).filePath(QString("%1.png").arg(numer)).toStdString());
            !powod.empty()) {
            std::fprintf(stderr, "%d.png: %s\n", numer, powod.c_str());
            return false;
        }
    return true;
}

} // namespace jx::podstawy
