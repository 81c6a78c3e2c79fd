#include "RysunkiKreatorow.h"

#include "Bitmapa.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace jx::shell {

namespace {

constexpr int BOK = 32;

// 82, the first start: a sun rising over the horizon.
void pierwszyStart(QPainter& p)
{
    p.setPen(QPen(QColor(0xff, 0xc4, 0x2e), 2));
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(16, 22);
        p.rotate(-90 + (i - 2) * 36);
        p.drawLine(11, 0, 15, 0);
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xb0, 0x10));
    p.drawPie(QRectF(7, 13, 18, 18), 0, 180 * 16);
    p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 2));
    p.drawLine(2, 23, 30, 23);
}

// 105, the news: an envelope with a star.
void nowosci(QPainter& p)
{
    p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1.5));
    p.setBrush(QColor(0x3d, 0x7e, 0xc9));
    p.drawRect(QRectF(3, 9, 26, 17));
    p.drawLine(QPointF(3, 9), QPointF(16, 19));
    p.drawLine(QPointF(29, 9), QPointF(16, 19));
    QPainterPath gwiazda;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 7.0 : 3.0;
        const double k = (i * 36 - 90) * 3.14159265358979 / 180.0;
        const QPointF pt(24 + r * std::cos(k), 8 + r * std::sin(k));
        if (i == 0)
            gwiazda.moveTo(pt);
        else
            gwiazda.lineTo(pt);
    }
    gwiazda.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xc4, 0x2e));
    p.drawPath(gwiazda);
}

// 126, the updates and the change history: two arrows going round.
void aktualizacja(QPainter& p)
{
    const QColor zielony(0x4c, 0xc2, 0x5a);
    p.setPen(QPen(zielony, 3, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 150 * 16);
    p.drawArc(QRectF(6, 6, 20, 20), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(zielony);
    p.drawPolygon(QPolygonF({QPointF(1, 14), QPointF(11, 14), QPointF(6, 20)}));
    p.drawPolygon(QPolygonF({QPointF(21, 18), QPointF(31, 18), QPointF(26, 12)}));
}

// 25, the backup: a box with an arrow into it.
void kopia(QPainter& p)
{
    p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1.5));
    p.setBrush(QColor(0x8a, 0x6a, 0x3f));
    p.drawRect(QRectF(4, 16, 24, 13));
    p.drawLine(QPointF(4, 20), QPointF(28, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4c, 0xa8, 0xe8));
    p.drawRect(QRectF(13, 2, 6, 9));
    p.drawPolygon(QPolygonF({QPointF(8, 10), QPointF(24, 10), QPointF(16, 18)}));
}

// 153, the year wizards' heading: a calendar page.
void kalendarzKreatora(QPainter& p)
{
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 6, 24, 23));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0x32, 0x32));
    p.drawRect(QRectF(4, 6, 24, 7));
    p.setBrush(QColor(0x50, 0x50, 0x50));
    for (int w = 0; w < 3; ++w)
        for (int k = 0; k < 4; ++k)
            p.drawRect(QRectF(7 + k * 5.5, 16 + w * 4.2, 3, 2.5));
    p.setBrush(QColor(0x90, 0x90, 0x90));
    p.drawRect(QRectF(9, 3, 2, 6));
    p.drawRect(QRectF(21, 3, 2, 6));
}

} // namespace

const std::vector<int>& numeryRysunkowKreatorow()
{
    static const std::vector<int> numery = {25, 82, 105, 126, 153};
    return numery;
}

QImage rysunekKreatora(int numer)
{
    void (*rysuj)(QPainter&) = nullptr;
    switch (numer) {
    case 25:
        rysuj = kopia;
        break;
    case 82:
        rysuj = pierwszyStart;
        break;
    case 105:
        rysuj = nowosci;
        break;
    case 126:
        rysuj = aktualizacja;
        break;
    case 153:
        rysuj = kalendarzKreatora;
        break;
    default:
        return {};
    }
    QImage obraz(BOK, BOK, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    rysuj(p);
    return obraz;
}

bool zapiszRysunkiKreatorow(const std::string& folder)
{
    const QDir katalog(QString::fromStdString(folder));
    if (!QDir().mkpath(katalog.absolutePath())) return false;
    for (int numer : numeryRysunkowKreatorow())
        if (const std::string powod =
                Bitmapa::zapisz(rysunekKreatora(numer), katalog.filePath(QString("%1.png").arg(numer)).toStdString());
            !powod.empty()) {
            std::fprintf(stderr, "%d.png: %s\n", numer, powod.c_str());
            return false;
        }
    return true;
}

} // namespace jx::shell
