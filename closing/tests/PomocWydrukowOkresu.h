#pragma once
// What the tests of the period's prints share: the text of a PDF as pdftotext reads it, and
// TMPDIR put back after a test pointed it at a folder of its own.

#include <QByteArray>
#include <QProcess>
#include <QString>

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

inline void przywrocTmp(const std::optional<QByteArray>& poprzedni)
{
    if (poprzedni)
        qputenv("TMPDIR", *poprzedni);
    else
        qunsetenv("TMPDIR");
}

} // namespace jx::testy
