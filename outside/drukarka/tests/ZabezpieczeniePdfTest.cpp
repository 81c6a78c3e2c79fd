// The password of the period's PDF files: qpdf itself must open a protected file with the
// password and refuse it without; a failure leaves the original file as it was.

#include "ZabezpieczeniePdf.h"

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace testy_zabezpieczenie_pdf {

using namespace jx;

namespace {

// Writes a small readable PDF into the folder and gives its path; the file is complete by then,
// since print() has ended its painting and the writer is destroyed on return.
QString pdf(const QTemporaryDir& d, const char* nazwa)
{
    const QString sciezka = d.filePath(nazwa);
    QPdfWriter w(sciezka);
    QTextDocument t;
    t.setPlainText("Deklaracja ZUS DRA");
    t.print(&w);
    return sciezka;
}

// qpdf --check with the password (none: without one); its exit code.
int sprawdz(const QString& plik, const QString& haslo)
{
    QStringList argumenty{"--check"};
    if (!haslo.isEmpty()) argumenty << "--password=" + haslo;
    argumenty << plik;
    QProcess p;
    p.start("qpdf", argumenty);
    // A qpdf that cannot be started or runs past 30 seconds gives -1, which fails a check that
    // expects 0.
    if (!p.waitForFinished(30000)) return -1;
    return p.exitCode();
}

QByteArray zawartosc(const QString& plik)
{
    QFile f(plik);
    // An unreadable file gives the same empty array as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ZabezpieczeniePdf, AProtectedPdfOpensWithThePasswordOnly)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString plik = pdf(d, "ZUS DRA 2025-03 01 - Anna Nowak.pdf");
    // Without this baseline, the refusals below could come from a PDF that was broken from the
    // start.
    ASSERT_EQ(sprawdz(plik, ""), 0) << "a plain PDF opens without a password";
    ASSERT_TRUE(zabezpieczPdfHaslem(plik.toStdString(), "tajne hasło 1"));
    EXPECT_EQ(sprawdz(plik, "tajne hasło 1"), 0);
    EXPECT_NE(sprawdz(plik, ""), 0);
    EXPECT_NE(sprawdz(plik, "inne"), 0);
    EXPECT_FALSE(QFile::exists(plik + ".szyfr.tmp"));
    EXPECT_FALSE(zawartosc(plik).contains("tajne")) << "the password is not in the file";
}

TEST(ZabezpieczeniePdf, NoPasswordOrAFailureLeavesTheFileAsItWas)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString plik = pdf(d, "a.pdf");
    const QByteArray przed = zawartosc(plik);
    // An empty password returns before the file is opened, so the very bytes must match, not just
    // the document they describe.
    EXPECT_TRUE(zabezpieczPdfHaslem(plik.toStdString(), ""));
    EXPECT_EQ(zawartosc(plik), przed);

    const QString zepsuty = d.filePath("zepsuty.pdf");
    QFile f(zepsuty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("to nie jest PDF");
    // Closed first, so that the buffered text is in the file when the function reads it.
    f.close();
    // qpdf throws on this text, and the function answers false before it reaches the step that
    // replaces the file.
    EXPECT_FALSE(zabezpieczPdfHaslem(zepsuty.toStdString(), "x"));
    EXPECT_EQ(zawartosc(zepsuty), QByteArray("to nie jest PDF"));
    EXPECT_FALSE(QFile::exists(zepsuty + ".szyfr.tmp"));
    // A missing file is refused by the regular-file test, before qpdf is asked.
    EXPECT_FALSE(zabezpieczPdfHaslem(d.filePath("brak.pdf").toStdString(), "x"));
}

} // namespace testy_zabezpieczenie_pdf
