// Delivery of the period's documents: the ticked files and the summary saved into a folder
// (with Informacja.txt), printed as one PDF, and mailed through a local SMTP server that the
// test starts on 127.0.0.1 (STARTTLS, login), with the macros filled and the result told.

#include "ZakonczOkres.h"
#include "WydrukPdf.h"

#include "Dokumenty.h"
#include "Firma.h"
#include "Mail.h"
#include "Opcje.h"
#include "OpisBledu.h"
#include "Pliki.h"
#include "PoleTekstowe.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "PrzyciskZIkona.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "WyslijMail.h"
#include "ZabezpieczeniePdf.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace testy_dostarczanie {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;

QByteArray zawartosc(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void zapiszPlik(const QString& plik, const QByteArray& dane)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dane);
}

void pdf(const QString& sciezka, const char* tekst)
{
    QPdfWriter w(sciezka);
    QTextDocument t;
    t.setPlainText(tekst);
    t.print(&w);
}

// Runs the step once the first window of that kind is shown (a modal loop is running).
template <class Okno> void gdyPokazane(std::function<void(Okno*)> krok)
{
    auto* zegar = new QTimer;
    zegar->setInterval(20);
    QObject::connect(zegar, &QTimer::timeout, [zegar, krok] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<Okno*>(w); o && o->isVisible()) {
                zegar->stop();
                zegar->deleteLater();
                krok(o);
                return;
            }
    });
    zegar->start();
}

class Dostarczanie : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The joined printout goes to the system's temporary folder: this test's own.
        staryTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        Z::wyczysc();
        korzen = tmp.filePath("dane");
        QDir().mkpath(korzen + "/2025");
        Z::ustaw("KatalogKorzenia", Wartosc(korzen.toStdString() + "/"));
        Z::ustaw("KatalogRdzenia", Wartosc(tmp.filePath("program").toStdString() + "/"));
        Z::ustaw("RokKsiegowy", Wartosc(2025));
        Z::ustaw("MiesiacKsiegowy", Wartosc(3));
        firma = std::make_shared<Firma>();
        firma->ustawPole("NIP", Wartosc("1234563218"));
        firma->ustawPole("EMAIL", Wartosc("biuro@example.com"));
        firma->ustawPole("NAZWAPELNA", Wartosc("Nowak Spółka Jawna"));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
        opcje = std::make_shared<Opcje>();
        Z::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
        SendMail::ustawUstawienia(nullptr);
        ustawOtwieranieDokumentow([this](const std::string& s) {
            otwarte.push_back(s);
            return true;
        });
        // The period's files: two PDFs, an XML and a file whose row is not ticked.
        dokumenty = tmp.filePath("okres");
        QDir().mkpath(dokumenty);
        pdf(dokumenty + "/ZUS DRA 2025-03 01 - Anna Nowak.pdf", "DRA");
        pdf(dokumenty + "/PIT-5.pdf", "PIT");
        zapiszPlik(dokumenty + "/ZUS DRA 2025-03 01 - Anna Nowak.xml", "<Deklaracja/>");
        zapiszPlik(dokumenty + "/nie.pdf", "x");
    }
    void TearDown() override
    {
        ZakonczOkres::ustawPrzygotowanie({});
        if (okno) okno->destroy();
        if (serwer.state() != QProcess::NotRunning) {
            serwer.kill();
            serwer.waitForFinished(5000);
        }
        SendMail::ustawUstawienia(nullptr);
        ustawOtwieranieDokumentow({});
        testy::przetworzZdarzenia();
        Z::wyczysc();
        if (staryTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", staryTmp);
    }

    // The window prepared with the rows: the DRA ticked with its summary text, its XML
    // ticked, PIT-5 ticked, a row not ticked and an information row in the summary; or, with
    // odmowa, the preparation refused with that message.
    void okienko(const std::string& odmowa = {})
    {
        ZakonczOkres::ustawPrzygotowanie([this](ZakonczOkres& o) {
            auto* p = o.oPrzegladarka;
            auto zalacznik = [&](const QString& plik, bool zalacz, const char* kod, const char* opis) {
                Z::ustaw("cDrukPDFNazwaPliku", Wartosc(plik.toStdString()));
                Z::ustaw("DrukarkaOrientacja", Wartosc(1));
                p->dodajZalacznik(zalacz, kod, "", 100.0, Wartosc(), Wartosc(), Wartosc(opis), Wartosc());
            };
            zalacznik(dokumenty + "/ZUS DRA 2025-03 01 - Anna Nowak.pdf", true, "ZUS", "Składki ZUS 100");
            p->dodajPlik(true, "ZUS", "", (dokumenty + "/ZUS DRA 2025-03 01 - Anna Nowak.xml").toStdString());
            zalacznik(dokumenty + "/PIT-5.pdf", true, "PIT", "");
            zalacznik(dokumenty + "/nie.pdf", false, "INNE", "");
            p->dodajInfo("VAT-7", "VAT", "VAT-7", 50.0, Wartosc(), Wartosc(), "VAT 50");
        });
        testy::SkryptowanyRozmowca r;
        if (!odmowa.empty()) r.oczekujNiepowodzenia(odmowa);
        okno = ZakonczOkres::nowe();
        ASSERT_TRUE(okno);
        okno->przygotujDokumenty();
    }

    void uruchomSerwer()
    {
        ASSERT_TRUE(smtp.isValid());
        serwer.start("python3",
                     {JX_SERWER_SMTP, "--katalog", smtp.path(), "--uzytkownik", "anna", "--haslo", "dobre hasło"});
        ASSERT_TRUE(serwer.waitForStarted(10000));
        for (int i = 0; i < 300 && !QFile::exists(smtp.filePath("port")); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(smtp.filePath("port"))) << serwer.readAllStandardError().toStdString();
        port = zawartosc(smtp.filePath("port")).toInt();
        opcje->ustawWartosc("cPocztaSerwer", Wartosc("127.0.0.1"));
        opcje->ustawWartosc("nPocztaPort", Wartosc(port));
        opcje->ustawWartosc("cPocztaSzyfrowanie", Wartosc("STARTTLS"));
        opcje->ustawWartosc("cPocztaUzytkownik", Wartosc("anna"));
        opcje->ustawWartosc("cPocztaHaslo", Wartosc("dobre hasło"));
        opcje->ustawWartosc("cPocztaNadawca", Wartosc("anna@example.com"));
        opcje->ustawWartosc("cPocztaPodpis", Wartosc("Anna Nowak"));
        opcje->ustawWartosc("cPocztaCertyfikat", Wartosc(smtp.filePath("cert.pem").toStdString()));
        opcje->ustawWartosc("cZakonczOkresKsiegowyMailTemat", Wartosc("Dokumenty za %miesiac% %rok%"));
        opcje->ustawWartosc("cZakonczOkresKsiegowyMailTresc",
                            Wartosc("Dzień dobry,\r\n%podsumowanie%\r\n-- \r\n%podpis%"));
    }

    // The message the server saved, as JSON.
    QJsonObject wiadomosc(int n)
    {
        const QString plik = smtp.filePath(QString("wiadomosc-%1.eml").arg(n));
        if (!QFile::exists(plik)) return {};
        QProcess p;
        p.start("python3", {JX_SERWER_SMTP, "--czytaj", plik});
        p.waitForFinished(30000);
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    // "Wyślij" with the confirmation window answered: confirm (and, when given, change it).
    void wyslij(bool potwierdz, std::function<void(WyslijMail*)> zmien = {})
    {
        gdyPokazane<WyslijMail>([potwierdz, zmien](WyslijMail* w) {
            if (zmien) zmien(w);
            if (potwierdz)
                w->wyslij();
            else
                w->reject();
        });
        okno->aPrzycisk[ZakonczOkres::WYSLIJ]->nacisnij();
    }

    QTemporaryDir tmp, smtp;
    QByteArray staryTmp;
    QString korzen, dokumenty;
    std::shared_ptr<Firma> firma;
    std::shared_ptr<Opcje> opcje;
    QPointer<ZakonczOkres> okno;
    std::vector<std::string> otwarte;
    QProcess serwer;
    int port = 0;
};

} // namespace

TEST_F(Dostarczanie, TheFileListHoldsTheTickedFilesInRowOrder)
{
    okienko();
    const std::vector<std::string> oczekiwane{(dokumenty + "/ZUS DRA 2025-03 01 - Anna Nowak.pdf").toStdString(),
                                              (dokumenty + "/ZUS DRA 2025-03 01 - Anna Nowak.xml").toStdString(),
                                              (dokumenty + "/PIT-5.pdf").toStdString()};
    EXPECT_EQ(okno->pliki(), oczekiwane);
}

// "Zapisz": the ticked files under the prefix, and Informacja.txt with the summary; an older
// copy survives a failed copy; saving into the folder the files lie in harms nothing.
TEST_F(Dostarczanie, SavingCopiesTheTickedFilesAndTheSummary)
{
    okienko();
    const QString cel = tmp.filePath("do biura");
    QDir().mkpath(cel);
    zapiszPlik(cel + "/Informacja.txt", "stara");
    gdyPokazane<QFileDialog>([cel](QFileDialog* d) {
        d->setDirectory(cel);
        QMetaObject::invokeMethod(d, "done", Q_ARG(int, QDialog::Accepted));
    });
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPowiadomienia(ZakonczOkres::TEKST_ZAPISANO + cel.toStdString());
        okno->aPrzycisk[ZakonczOkres::ZAPISZ]->nacisnij();
    }
    QStringList pliki = QDir(cel).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(pliki, QStringList({"Informacja.txt", "PIT-5.pdf", "ZUS DRA 2025-03 01 - Anna Nowak.pdf",
                                  "ZUS DRA 2025-03 01 - Anna Nowak.xml"}));
    EXPECT_EQ(zawartosc(cel + "/Informacja.txt"), QByteArray("Składki ZUS 100\r\n\r\nVAT 50"));
    EXPECT_EQ(zawartosc(cel + "/PIT-5.pdf"), zawartosc(dokumenty + "/PIT-5.pdf"));
    EXPECT_EQ(opcje->wartosc("cZakonczOkresKsiegowyOstatniKatalog").jakoTekst(), cel.toStdString());
    ASSERT_FALSE(otwarte.empty());
    EXPECT_EQ(otwarte.back(), cel.toStdString());

    // A file that cannot be copied: the older copy of that name stays whole, the user is told.
    const QByteArray dawny = zawartosc(cel + "/PIT-5.pdf");
    QFile::remove(dokumenty + "/PIT-5.pdf");
    gdyPokazane<QFileDialog>([cel](QFileDialog* d) {
        EXPECT_EQ(d->directory().absolutePath(), cel) << "the remembered folder";
        QMetaObject::invokeMethod(d, "done", Q_ARG(int, QDialog::Accepted));
    });
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(ZakonczOkres::TEKST_NIE_WSZYSTKIE_PLIKI + (" do folderu " + cel.toStdString()) +
                               ":\r\nPIT-5.pdf: " + opisBleduSystemu(ENOENT));
        okno->aPrzycisk[ZakonczOkres::ZAPISZ]->nacisnij();
    }
    EXPECT_EQ(zawartosc(cel + "/PIT-5.pdf"), dawny);
    EXPECT_EQ(QDir(cel).entryList(QDir::Files).size(), 4) << "no temporary file is left";

    // Into the folder the files lie in: they stay as they are.
    pdf(dokumenty + "/PIT-5.pdf", "PIT");
    const QByteArray pit = zawartosc(dokumenty + "/PIT-5.pdf");
    gdyPokazane<QFileDialog>([this](QFileDialog* d) {
        d->setDirectory(dokumenty);
        QMetaObject::invokeMethod(d, "done", Q_ARG(int, QDialog::Accepted));
    });
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPowiadomienia(ZakonczOkres::TEKST_ZAPISANO + dokumenty.toStdString());
        okno->aPrzycisk[ZakonczOkres::ZAPISZ]->nacisnij();
    }
    EXPECT_EQ(zawartosc(dokumenty + "/PIT-5.pdf"), pit);
    EXPECT_EQ(zawartosc(dokumenty + "/ZUS DRA 2025-03 01 - Anna Nowak.xml"), QByteArray("<Deklaracja/>"));
}

// A link in the chosen folder named like each period file (to a file, to a folder): each
// document is written as a new file inside the folder, the link replaced itself, nothing written
// through it into the file or the folder it leads to; the documents take the mode saved
// documents take (0666 less the umask), not that of the period's private files.
TEST_F(Dostarczanie, ALinkNamedLikeAPeriodFileIsReplacedNeverFollowed)
{
    const mode_t bylaMaska = ::umask(022);
    for (const char* p : {"/ZUS DRA 2025-03 01 - Anna Nowak.pdf", "/PIT-5.pdf", "/ZUS DRA 2025-03 01 - Anna Nowak.xml"})
        QFile::setPermissions(dokumenty + p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    okienko();
    const QStringList nazwy = {"PIT-5.pdf", "ZUS DRA 2025-03 01 - Anna Nowak.pdf",
                               "ZUS DRA 2025-03 01 - Anna Nowak.xml", "Informacja.txt"};
    for (const bool doFolderu : {false, true}) {
        SCOPED_TRACE(doFolderu ? "dowiązanie do folderu" : "dowiązanie do pliku");
        const QString obcy = tmp.filePath(doFolderu ? "obcy folder" : "obcy plik");
        const QString cel = tmp.filePath(doFolderu ? "cel folder" : "cel plik");
        QDir().mkpath(cel);
        if (doFolderu) QDir().mkpath(obcy);
        for (const QString& n : nazwy) {
            const QString dokad = doFolderu ? obcy : obcy + " " + n;
            if (!doFolderu) zapiszPlik(dokad, "obcy");
            ASSERT_TRUE(QFile::link(dokad, cel + "/" + n)) << n.toStdString();
        }
        gdyPokazane<QFileDialog>([cel](QFileDialog* d) {
            d->setDirectory(cel);
            QMetaObject::invokeMethod(d, "done", Q_ARG(int, QDialog::Accepted));
        });
        {
            testy::SkryptowanyRozmowca r;
            r.oczekujPowiadomienia(ZakonczOkres::TEKST_ZAPISANO + cel.toStdString());
            okno->aPrzycisk[ZakonczOkres::ZAPISZ]->nacisnij();
        }
        for (const QString& n : nazwy) {
            SCOPED_TRACE(n.toStdString());
            const QFileInfo f(cel + "/" + n);
            EXPECT_FALSE(f.isSymLink()) << "the link is replaced";
            EXPECT_TRUE(f.isFile());
            if (n != "Informacja.txt") { EXPECT_EQ(zawartosc(cel + "/" + n), zawartosc(dokumenty + "/" + n)); }
            struct stat st {};
            ASSERT_EQ(::lstat((cel + "/" + n).toLocal8Bit().constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0644u);
            if (!doFolderu) { EXPECT_EQ(zawartosc(obcy + " " + n), QByteArray("obcy")) << "its target untouched"; }
        }
        if (doFolderu) {
            EXPECT_TRUE(QDir(obcy).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
                << "nothing written into the folder a link leads to";
        }
        EXPECT_EQ(QDir(cel).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), nazwy.size())
            << "no temporary file left";
    }
    ::umask(bylaMaska);
}

// A summary that cannot be written (its name taken by a folder) is not reported as saved.
TEST_F(Dostarczanie, ASummaryThatCannotBeWrittenIsNotReportedAsSaved)
{
    okienko();
    const QString cel = tmp.filePath("zajety");
    QDir().mkpath(cel + "/Informacja.txt");
    // The reason the system gives for a file whose name a folder holds.
    QDir().mkpath(tmp.filePath("inny/Informacja.txt"));
    const std::string powod = zapiszPlikCalyZPowodem(tmp.filePath("inny/Informacja.txt").toStdString(), "x");
    ASSERT_FALSE(powod.empty());
    gdyPokazane<QFileDialog>([cel](QFileDialog* d) {
        d->setDirectory(cel);
        QMetaObject::invokeMethod(d, "done", Q_ARG(int, QDialog::Accepted));
    });
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(ZakonczOkres::TEKST_NIE_WSZYSTKIE_PLIKI + (" do folderu " + cel.toStdString()) +
                               ":\r\nInformacja.txt: " + powod);
        okno->aPrzycisk[ZakonczOkres::ZAPISZ]->nacisnij();
    }
    EXPECT_TRUE(QFileInfo::exists(cel + "/PIT-5.pdf")) << "the files are copied all the same";
}

// A prefix starts the names of the saved files: one that would take them out of the chosen
// folder, or that a file name cannot hold, is refused with the field named before anything is
// prepared; a right one saves every file inside the folder, and the message says where.
TEST_F(Dostarczanie, APrefixThatIsNoPartOfAFileNameIsRefusedWithTheField)
{
    const std::string znak = "”, którego nazwa pliku nie może zawierać (np. „/” oddziela foldery).";
    struct Przypadek {
        std::string prefiks;
        std::string blad;
    };
    const Przypadek przypadki[] = {
        {"../UCIEKLO", "Pole „Prefiks” zawiera „..”, a nazwa pliku nie może go zawierać."},
        {"..", "Pole „Prefiks” zawiera „..”, a nazwa pliku nie może go zawierać."},
        {"a/b", "Pole „Prefiks” zawiera znak „/" + znak},
        {"Firma 12/2026", "Pole „Prefiks” zawiera znak „/" + znak},
        {"/tmp/x", "Pole „Prefiks” zawiera znak „/" + znak},
        {"a\\b", "Pole „Prefiks” zawiera znak „\\" + znak},
        {"Firma: 12", "Pole „Prefiks” zawiera znak „:" + znak},
        {"a\tb", "Pole „Prefiks” zawiera znak o kodzie U+0009, którego nazwa pliku nie może zawierać."},
        {"a\u202eb", "Pole „Prefiks” zawiera znak o kodzie U+202E, którego nazwa pliku nie może zawierać."},
        {std::string(101, 'p'), "Pole „Prefiks” ma 101 znaków, a można w nim zapisać najwyżej 100 znaków."},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.prefiks.substr(0, 20));
        Z::ustaw("DrukarkaPDFPrefiks", Wartosc(p.prefiks));
        okienko(p.blad);
        ASSERT_TRUE(okno);
        EXPECT_EQ(okno->polePrefiksu()->pobierzDana().jakoTekst(), p.prefiks) << "the prefix stays as typed";
        EXPECT_TRUE(okno->polePrefiksu()->isEnabled()) << "the field can be corrected";
        EXPECT_TRUE(okno->pliki().empty()) << "nothing is prepared";
        okno->destroy();
        testy::przetworzZdarzenia();
    }

    // A right prefix with a macro: every file inside the chosen folder, its parent untouched.
    Z::ustaw("DrukarkaPDFPrefiks", Wartosc("Firma %rokKsiegowy%-%miesiacKsiegowy%"));
    okienko();
    ASSERT_TRUE(okno);
    const QString cel = tmp.filePath("biuro/marzec");
    QDir().mkpath(cel);
    gdyPokazane<QFileDialog>([cel](QFileDialog* d) {
        d->setDirectory(cel);
        QMetaObject::invokeMethod(d, "done", Q_ARG(int, QDialog::Accepted));
    });
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPowiadomienia(ZakonczOkres::TEKST_ZAPISANO + cel.toStdString());
        okno->aPrzycisk[ZakonczOkres::ZAPISZ]->nacisnij();
    }
    EXPECT_EQ(QDir(cel).entryList(QDir::Files, QDir::Name),
              QStringList({"Firma 2025-03 PIT-5.pdf", "Firma 2025-03 ZUS DRA 2025-03 01 - Anna Nowak.pdf",
                           "Firma 2025-03 ZUS DRA 2025-03 01 - Anna Nowak.xml", "Informacja.txt"}));
    EXPECT_TRUE(QDir(tmp.filePath("biuro")).entryList(QDir::Files).isEmpty()) << "nothing beside the folder";

    // A prefix made wrong after the documents were prepared is refused at the save as well:
    // nothing is written and no folder is asked for.
    okno->polePrefiksu()->ustawDana(Wartosc("../UCIEKLO"));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia("Pole „Prefiks” zawiera „..”, a nazwa pliku nie może go zawierać.");
        okno->aPrzycisk[ZakonczOkres::ZAPISZ]->nacisnij();
    }
    EXPECT_TRUE(QDir(tmp.filePath("biuro")).entryList(QDir::Files).isEmpty());
}

// "Drukuj": the ticked PDFs (not the XML, not the unticked row) joined into one printout,
// which opens with the period's password only when one is set.
TEST_F(Dostarczanie, PrintingJoinsTheTickedPdfs)
{
    okienko();
    opcje->ustawWartosc("cZakonczOkresKsiegowyHaslo", Wartosc("hasło okresu"));
    for (const char* p : {"/ZUS DRA 2025-03 01 - Anna Nowak.pdf", "/PIT-5.pdf"})
        ASSERT_TRUE(zabezpieczPdfHaslem((dokumenty + p).toStdString(), "hasło okresu"));
    {
        testy::SkryptowanyRozmowca r;
        okno->aPrzycisk[ZakonczOkres::DRUKUJ]->nacisnij();
    }
    ASSERT_EQ(otwarte.size(), 1u);
    const QString wydruk = QString::fromStdString(otwarte.front());
    // Beside the period's files, never in the shared temporary folder.
    EXPECT_EQ(wydruk, dokumenty + "/Dokumenty okresu.pdf");
    auto qpdf = [](const QStringList& a) {
        QProcess p;
        p.start("qpdf", a);
        p.waitForFinished(30000);
        return std::make_pair(p.exitCode(), p.readAllStandardOutput().trimmed());
    };
    const auto [kod, strony] = qpdf({"--password=hasło okresu", "--show-npages", wydruk});
    EXPECT_EQ(kod, 0);
    EXPECT_EQ(strony, QByteArray("2"));
    EXPECT_NE(qpdf({"--check", wydruk}).first, 0) << "not without the password";
    QFile::remove(wydruk);

    // No program shows PDF files: the printout stays, and the user is told where it is.
    ustawOtwieranieDokumentow([](const std::string&) { return false; });
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPowiadomienia(TEKST_BRAKU_PODGLADU + wydruk.toStdString());
        okno->aPrzycisk[ZakonczOkres::DRUKUJ]->nacisnij();
    }
    EXPECT_TRUE(QFileInfo::exists(wydruk));
    QFile::remove(wydruk);
}

// "Wyślij": the ticked files arrive as attachments, the macros filled, the sending told.
TEST_F(Dostarczanie, TheMailArrivesWithTheAttachmentsAndTheMacros)
{
    uruchomSerwer();
    okienko();
    opcje->ustawWartosc("cZakonczOkresKsiegowyHaslo", Wartosc("x"));
    std::string info;
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPowiadomienia("Wysłano \"Dokumenty za Marzec 2025\" na adres biuro@example.com");
        wyslij(true, [&info](WyslijMail* w) { info = w->informacja()->text().toStdString(); });
    }
    EXPECT_EQ(info, "Załączniki są zaszyfrowane hasłem");
    const QJsonObject m = wiadomosc(1);
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(m["temat"].toString().toStdString(), "Dokumenty za Marzec 2025");
    EXPECT_NE(m["do"].toString().indexOf("biuro@example.com"), -1);
    EXPECT_NE(m["do"].toString().indexOf("Nowak Spółka Jawna"), -1);
    EXPECT_EQ(m["tresc"].toString().replace("\r\n", "\n").toStdString(),
              "Dzień dobry,\nSkładki ZUS 100\n\nVAT 50\n-- \nAnna Nowak");
    QStringList nazwy;
    for (const auto& z : m["zalaczniki"].toArray())
        nazwy << z.toObject()["nazwa"].toString();
    EXPECT_EQ(nazwy,
              QStringList({"ZUS DRA 2025-03 01 - Anna Nowak.pdf", "ZUS DRA 2025-03 01 - Anna Nowak.xml", "PIT-5.pdf"}));
    EXPECT_EQ(m["zalaczniki"].toArray()[2].toObject()["rozmiar"].toInt(), QFileInfo(dokumenty + "/PIT-5.pdf").size());

    // The user changes the address in the window: the mail goes there.
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPowiadomienia("Wysłano \"Dokumenty za Marzec 2025\" na adres ksiegowa@example.com");
        wyslij(true, [](WyslijMail* w) { w->poleAdresu()->setText("ksiegowa@example.com"); });
    }
    EXPECT_NE(wiadomosc(2)["do"].toString().indexOf("ksiegowa@example.com"), -1);

    // Cancelled: nothing is sent, nothing said.
    {
        testy::SkryptowanyRozmowca r;
        wyslij(false);
    }
    EXPECT_FALSE(QFile::exists(smtp.filePath("wiadomosc-3.eml")));
}

// A refused login is told while the print layer asks for the result, and not otherwise;
// the password is in no message.
TEST_F(Dostarczanie, ARefusedLoginIsReported)
{
    uruchomSerwer();
    okienko();
    opcje->ustawWartosc("cPocztaHaslo", Wartosc("złe hasło"));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(
            "Wystąpił problem z wysłaniem \"Dokumenty za Marzec 2025\" na adres biuro@example.com"
            "\r\n\r\nSerwer poczty odrzucił logowanie (sprawdź użytkownika i hasło konta pocztowego)."
            "\r\nSzczegóły: Login denied");
        wyslij(true);
        for (const auto& k : r.pokazane)
            EXPECT_EQ(k.tekst.find("złe hasło"), std::string::npos);
    }
    Z::ustaw("lDrukPDFWyslijInformujOstanieWysylki", Wartosc(false));
    {
        testy::SkryptowanyRozmowca r;
        wyslij(true);
    }
    EXPECT_FALSE(QFile::exists(smtp.filePath("wiadomosc-1.eml")));

    // The password corrected in the options: the next send of the same window uses it.
    Z::ustaw("lDrukPDFWyslijInformujOstanieWysylki", Wartosc(true));
    opcje->ustawWartosc("cPocztaHaslo", Wartosc("dobre hasło"));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujPowiadomienia("Wysłano \"Dokumenty za Marzec 2025\" na adres biuro@example.com");
        wyslij(true);
    }
    EXPECT_TRUE(QFile::exists(smtp.filePath("wiadomosc-1.eml")));
    EXPECT_EQ(SendMail::ustawione(), nullptr) << "the options stay the account in force";
}

// The common failures of the connection in the user's words, the library's detail after.
TEST_F(Dostarczanie, AServerThatSpeaksNoTlsIsReportedInPolish)
{
    uruchomSerwer();
    okienko();
    // SMTPS against a plain server: the encrypted connection cannot be made.
    opcje->ustawWartosc("cPocztaSzyfrowanie", Wartosc("SSL"));
    // The library's words vary with its version: the message is kept and looked at.
    struct Zapisujacy : Rozmowca {
        std::vector<Komunikat> pokazane;
        Zapisujacy() { ustawRozmowce(this); }
        ~Zapisujacy() override { ustawRozmowce(nullptr); }
        Odpowiedz pokaz(const Komunikat& k) override
        {
            pokazane.push_back(k);
            return {};
        }
    } r;
    wyslij(true);
    ASSERT_EQ(r.pokazane.size(), 1u);
    EXPECT_EQ(static_cast<int>(r.pokazane.front().rodzaj), static_cast<int>(RodzajKomunikatu::Niepowodzenie));
    const std::string t = r.pokazane.front().tekst;
    EXPECT_NE(t.find("\r\n\r\nNie udało się nawiązać szyfrowanego połączenia z serwerem poczty 127.0.0.1"),
              std::string::npos)
        << t;
    const auto szczegoly = t.find("\r\nSzczegóły: ");
    EXPECT_NE(szczegoly, std::string::npos) << t;
    EXPECT_LT(t.find("Nie udało się"), szczegoly) << "the Polish sentence first";
}

// Nothing ticked and no summary: told so, no window.
TEST_F(Dostarczanie, NothingToSend)
{
    testy::SkryptowanyRozmowca r;
    okno = ZakonczOkres::nowe();
    ASSERT_TRUE(okno);
    okno->przygotujDokumenty();
    r.oczekujPowiadomienia(ZakonczOkres::TEKST_BRAK_ZALACZNIKOW);
    okno->wyslij();
    okno->zapisz();
    okno->drukuj();
    EXPECT_TRUE(otwarte.empty());
}

} // namespace testy_dostarczanie
