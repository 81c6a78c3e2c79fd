#pragma once
// The printed form of a list: one HTML table of the column captions and every row as shown,
// shared by both kinds of list window so that their printouts look alike.

#include <QString>
#include <QStringList>
#include <string>

namespace jx {

// `naglowki` are ready HTML (escaped by the caller); `komorka(wiersz, kolumna)`, both from 1,
// gives a cell's plain text.
template <typename Komorka>
QString tabelaWydrukuHtml(const QStringList& naglowki, int iloscWierszy, Komorka komorka)
{
    QString html = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>";
    for (const QString& n : naglowki)
        html += "<th>" + n + "</th>";
    html += "</tr>";
    const int kolumny = static_cast<int>(naglowki.size());
    for (int w = 1; w <= iloscWierszy; ++w) {
        html += "<tr>";
        for (int k = 1; k <= kolumny; ++k)
            html += "<td>" + QString::fromStdString(komorka(w, k)).toHtmlEscaped() + "</td>";
        html += "</tr>";
    }
    html += "</table>";
    return html;
}

} // namespace jx
