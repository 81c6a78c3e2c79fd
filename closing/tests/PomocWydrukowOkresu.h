#pragma once
// What the tests of the period's prints share: the text of a PDF as pdftotext reads it (also
// as one line), and TMPDIR put back after a test pointed it at a folder of its own.

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <cctype>
#include <optional>
#include <string>

namespace jx::testy {

inline std::string tekstPdf(const std::string& plik)
{
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(plik), "-"});
    if (!p.waitForFinished(30000)) return {};
    return p.readAllStandardOutput().toStdString();
}

// The text as one line of single blanks: pdftotext may break a line of the page anywhere.
inline std::string jednymWierszem(const std::string& tekst)
{
    std::string w;
    for (char z : tekst)
        if (!std::isspace(static_cast<unsigned char>(z)) || (!w.empty() && w.back() != ' '))
            w += std::isspace(static_cast<unsigned char>(z)) ? ' ' : z;
    return w;
}

inline void przywrocTmp(const std::optional<QByteArray>& poprzedni)
{
    if (poprzedni)
        qputenv("TMPDIR", *poprzedni);
    else
        qunsetenv("TMPDIR");
}

} // namespace jx::testy
