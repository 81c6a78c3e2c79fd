/*
 * Classifies whole Unicode characters through QString, since a Polish letter takes several bytes
 * in UTF-8 and bytewise filtering would break it.
 */
#include "ZnakiTekstu.h"

#include <QString>

namespace jx {

std::string USUNDZIWNEZNAKI(const std::string& tekst)
{
    static const QString zwykle = QStringLiteral(" .,-_()+&%#@!'=");
    QString wynik;
    for (const QChar c : QString::fromStdString(tekst))
        if (c.isLetterOrNumber() || zwykle.contains(c)) wynik += c;
    return wynik.toStdString();
}

} // namespace jx
