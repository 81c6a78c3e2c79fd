// The period-closing settings in the options editor: the PDF password field, the macro
// buttons, the document option rows and the page of the editor, whose password is kept out
// of the options file in a file only the user reads.

#include "OpcjeZakonczOkres.h"

#include "Firma.h"
#include "MakraOpcji.h"
#include "NazwyPol.h"
#include "OknoEdycjiOpcji.h"
#include "Opcje.h"
#include "PoleTekstowe.h"
#include "PoleZaznaczenia.h"
#include "SekretyOpcji.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "Ustawienia.h"
#include "ZmiennePubliczne.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace testy_opcje_zakoncz_okres {

using namespace jx;

namespace {

using Z = ZmiennePubliczne;

class Makra : public ObiektMakr {
public:
    std::map<std::string, Wartosc> wartosci;
    Wartosc getValueFromMacro(const std::string& m) override { return wartosci[m]; }
    void materializeMacroValue(const std::string& m, const Wartosc& w) override { wartosci[m] = w; }
    std::string getScopeFromMacro(const std::string& m) override { return "FIRMA:" + m; }
};

class OpcjeOkresu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        Z::wyczysc();
        Z::ustaw("KatalogRdzenia", Wartosc(tmp.path().toStdString() + "/"));
        // The editor's "Zapisz" writes the program's settings file too: here, not in the
        // folder the tests run in.
        katalogUstawien = Ustawienia::katalog();
        Ustawienia::ustawKatalog(tmp.path().toStdString() + "/Ustawienia");
        opcje = std::make_shared<Opcje>();
        Z::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
        rodzic.resize(500, 500);
    }
    void TearDown() override
    {
        OknoEdycjiOpcji::resetuj();
        testy::przetworzZdarzenia();
        Z::wyczysc();
        Ustawienia::ustawKatalog(katalogUstawien);
    }
    QTemporaryDir tmp;
    std::string katalogUstawien;
    std::shared_ptr<Opcje> opcje;
    QWidget rodzic;
};

} // namespace

TEST_F(OpcjeOkresu, ThePasswordFieldShowsItAsStoredAndStoresItTrimmed)
{
    opcje->ustawWartosc("cZakonczOkresKsiegowyHaslo", Wartosc("  tajne  "));
    OpcjeZakonczOkres strona(&rodzic);
    strona.resize(460, 440);
    EXPECT_EQ(strona.tworzPola(400), 370);
    ASSERT_NE(strona.oPole, nullptr);
    EXPECT_EQ(Uklad::pozycja(strona.oPole).x, 10);
    EXPECT_EQ(Uklad::pozycja(strona.oPole).y, 400);
    EXPECT_EQ(strona.scope(), "USTAW");
    QLineEdit* linia = strona.oPole->pole()->linia();
    EXPECT_EQ(linia->text().toStdString(), "  tajne  ");
    EXPECT_EQ(linia->echoMode(), QLineEdit::Password);
    EXPECT_EQ(strona.oPole->pole()->bufferLength(), 100) << "its length, checked rather than cut at";
    strona.zapisz();
    EXPECT_EQ(opcje->wartosc("cZakonczOkresKsiegowyHaslo").jakoTekst(), "tajne");
    linia->setText("   ");
    strona.zapisz();
    EXPECT_EQ(opcje->wartosc("cZakonczOkresKsiegowyHaslo").jakoTekst(), "");
}

TEST_F(OpcjeOkresu, TheMacroButtonsShareTheWidthAndInsertIntoTheirField)
{
    PoleMakrZakonczeniaOkresu makra(&rodzic, {0, 0}, {430, 25});
    const char* podpisy[] = {"Rok", "Miesiąc", "Podsumowanie", "Podpis"};
    for (int i = 0; i < 4; ++i) {
        auto* b = makra.findChild<QPushButton*>(QString::fromUtf8(podpisy[i]));
        ASSERT_NE(b, nullptr) << podpisy[i];
        EXPECT_EQ(Uklad::pozycja(b).x, 110 * i);
        EXPECT_EQ(Uklad::rozmiar(b).szerokosc, 100);
        b->click(); // no field yet: nothing happens
    }
    PoleTekstowe pole(&rodzic, {0, 100}, {300, 20});
    pole.create();
    makra.oPole = &pole;
    for (const char* p : {"Miesiąc", "Rok"})
        makra.findChild<QPushButton*>(QString::fromUtf8(p))->click();
    EXPECT_EQ(pole.pobierzDana().jakoTekst(), "%miesiac%%rok%");
    QPlainTextEdit tresc(&rodzic);
    makra.oPole = &tresc;
    makra.findChild<QPushButton*>("Podpis")->click();
    EXPECT_EQ(tresc.toPlainText().toStdString(), "%podpis%");
}

TEST_F(OpcjeOkresu, DocumentRowsKeepTheirBoxesConsistent)
{
    Makra m;
    // Create off, attach on: both shown unticked; saving stores the attach setting off.
    OpcjeZakonczOkresZalacznik wiersz(&rodzic, "ZOKNDRA;ZOKNDDRA", "Deklaracje ZUS", &m);
    EXPECT_EQ(wiersz.tworzPola(100), 70);
    ASSERT_TRUE(wiersz.oPoleTworz && wiersz.oPoleDolacz);
    EXPECT_EQ(Uklad::pozycja(wiersz.oPoleTworz).x, 20);
    EXPECT_EQ(Uklad::pozycja(wiersz.oPoleDolacz).x, 60);
    m.wartosci = {{"ZOKNDRA", Wartosc(false)}, {"ZOKNDDRA", Wartosc(true)}};
    QWidget zalezna(&rodzic);
    wiersz.kontroluje(&zalezna);
    wiersz.wczytaj();
    EXPECT_FALSE(wiersz.oPoleDolacz->lSelected());
    EXPECT_FALSE(zalezna.isEnabled());
    wiersz.zapisz();
    EXPECT_EQ(m.wartosci["ZOKNDDRA"], Wartosc(false));
    // Ticking "Twórz" ticks "Załącz" and enables the dependent control; unticking undoes both.
    wiersz.oPoleTworz->pole()->click();
    EXPECT_TRUE(wiersz.oPoleDolacz->lSelected());
    EXPECT_TRUE(zalezna.isEnabled());
    wiersz.oPoleTworz->pole()->click();
    EXPECT_FALSE(wiersz.oPoleDolacz->lSelected());
    EXPECT_FALSE(zalezna.isEnabled());
    wiersz.oPoleDolacz->pole()->click();
    EXPECT_FALSE(wiersz.oPoleDolacz->lSelected()) << "no attaching what is not made";
    EXPECT_EQ(wiersz.scope(), "FIRMA:ZOKNDRA");

    // Without ";": the create box alone; one setting stored.
    Makra m2;
    OpcjeZakonczOkresZalacznik sam(&rodzic, "ZOKNJPK", "JPK", &m2);
    sam.tworzPola(100);
    EXPECT_NE(sam.oPoleTworz, nullptr);
    EXPECT_EQ(sam.oPoleDolacz, nullptr);
    sam.zapisz();
    EXPECT_EQ(m2.wartosci.size(), 1u);

    // The header row: labels only, nothing loaded or stored.
    OpcjeZakonczOkresZalacznik naglowek(&rodzic, "", "Dokument", &m2);
    naglowek.tworzPola(100);
    EXPECT_EQ(naglowek.oPoleTworz, nullptr);
    EXPECT_EQ(naglowek.scope(), "STATIC");
    QWidget zawsze(&rodzic);
    naglowek.kontroluje(&zawsze);
    EXPECT_TRUE(zawsze.isEnabled());
}

// The options editor's page "Zakończenie okresu": the password and the mail templates are
// stored; the password never in the options file, in its own file readable by the user only.
TEST_F(OpcjeOkresu, TheEditorsPageStoresThePasswordApart)
{
    zarejestrujOpcjeZakonczOkres();
    testy::SkryptowanyRozmowca r;
    OknoEdycjiOpcji::Stworz("Zakończenie okresu");
    auto* okno = OknoEdycjiOpcji::otwarte();
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->strona(), "Zakończenie okresu");
    auto* strona = dynamic_cast<OpcjeZakonczOkres*>(okno->findChild<QWidget*>("OpcjeZakonczOkres"));
    auto* mail = dynamic_cast<OpcjeZakonczOkresMail*>(okno->findChild<QWidget*>("OpcjeZakonczOkresMail"));
    ASSERT_TRUE(strona && mail);
    strona->oPole->pole()->linia()->setText("Hasło-Okresu 7");
    mail->oTemat->linia()->setText("Dokumenty ");
    mail->oTemat->linia()->end(false);
    mail->oMakraTematu->findChild<QPushButton*>("Rok")->click();
    mail->oTresc->setPlainText("Wiersz 1\nWiersz 2");
    okno->pole("cPocztaHaslo")->setText("hasło poczty");
    // A password longer than its field holds is refused with its limit, not cut to it.
    strona->oPole->pole()->linia()->setText(QString(101, 'h'));
    r.oczekujNiepowodzenia("Nie można zapisać opcji programu.\r\n\r\nPole „Hasło PDF” ma 101 znaków, a można w nim "
                           "zapisać najwyżej 100 znaków.");
    EXPECT_FALSE(okno->zapisz());
    strona->oPole->pole()->linia()->setText("Hasło-Okresu 7");
    ASSERT_TRUE(okno->zapisz());

    EXPECT_EQ(opcje->wartosc("cZakonczOkresKsiegowyHaslo").jakoTekst(), "Hasło-Okresu 7");
    EXPECT_EQ(opcje->wartosc("cZakonczOkresKsiegowyMailTemat").jakoTekst(), "Dokumenty %rok%");
    EXPECT_EQ(opcje->wartosc("cZakonczOkresKsiegowyMailTresc").jakoTekst(), "Wiersz 1\r\nWiersz 2");
    QFile ini(QString::fromStdString(Opcje::plikOpcji()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray tekst = ini.readAll();
    EXPECT_FALSE(tekst.contains("Okresu 7"));
    EXPECT_FALSE(tekst.contains("poczty"));
    for (const char* n : {"cZakonczOkresKsiegowyHaslo", "cPocztaHaslo"}) {
        const QFileInfo plik(QString::fromStdString(plikSekretu(n)));
        ASSERT_TRUE(plik.exists()) << n;
        EXPECT_EQ(plik.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser),
                  QFileDevice::Permissions())
            << n;
    }
    // The next start reads them back.
    Opcje nowe;
    nowe.wczytaj();
    EXPECT_EQ(nowe.wartosc("cZakonczOkresKsiegowyHaslo").jakoTekst(), "Hasło-Okresu 7");
    EXPECT_EQ(nowe.wartosc("cPocztaHaslo").jakoTekst(), "hasło poczty");
}

// The editor's save with a link at the mail password's file, leading to a file in another
// folder: the password replaces the link and the file it led to keeps its bytes and rights. A
// password that cannot be written (a file where its folder should be) is told, not passed over.
TEST_F(OpcjeOkresu, TheEditorsSaveNeverWritesAPasswordThroughALinkAndTellsARefusal)
{
    namespace fs = std::filesystem;
    zarejestrujOpcjeZakonczOkres();
    QTemporaryDir inny;
    ASSERT_TRUE(inny.isValid());
    const fs::path obcy = fs::path(inny.path().toStdString()) / "obcy";
    std::ofstream(obcy) << "nie ruszac";
    fs::permissions(obcy, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path plik = plikSekretu("cPocztaHaslo");
    fs::create_directories(plik.parent_path());
    fs::create_symlink(obcy, plik);
    testy::SkryptowanyRozmowca r;
    OknoEdycjiOpcji::Stworz("");
    auto* okno = OknoEdycjiOpcji::otwarte();
    ASSERT_NE(okno, nullptr);
    okno->pole("cPocztaHaslo")->setText("hasło poczty");
    ASSERT_TRUE(okno->zapisz());
    std::ifstream f(obcy);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "nie ruszac") << "written through the link";
    EXPECT_EQ(fs::status(obcy).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(plik)));
    EXPECT_EQ(wczytajSekret("cPocztaHaslo"), "hasło poczty");

    fs::remove_all(plik.parent_path());
    std::ofstream(plik.parent_path()) << "";
    okno->pole("cPocztaHaslo")->setText("inne hasło");
    r.oczekujNiepowodzenia("Nie udało się zapisać opcji programu.\r\n\r\nNie można zapisać hasła opcji programu w "
                           "pliku " +
                           plik.string() + " (część ścieżki nie jest folderem)");
    EXPECT_FALSE(okno->zapisz());
    EXPECT_TRUE(r.wszystkiePokazane());
    EXPECT_EQ(opcje->wartosc("cPocztaHaslo").jakoTekst(), "hasło poczty");
}

// Every page of the options editor, a dialog of its own, names each of its fields for a screen
// reader by its label, the period-closing page's password and mail fields among them.
TEST_F(OpcjeOkresu, EveryPageOfTheOptionsEditorNamesEachOfItsFields)
{
    zarejestrujOpcjeZakonczOkres();
    testy::SkryptowanyRozmowca r;
    OknoEdycjiOpcji::Stworz("");
    auto* okno = OknoEdycjiOpcji::otwarte();
    ASSERT_NE(okno, nullptr);
    auto* strony = okno->findChild<QTabWidget*>();
    ASSERT_NE(strony, nullptr);
    ASSERT_GE(strony->count(), 5);
    for (int i = 0; i < strony->count(); ++i) {
        strony->setCurrentIndex(i);
        testy::przetworzZdarzenia();
    }
    EXPECT_EQ(testy::bledyNazw(*okno), std::vector<std::string>{});
    auto* strona = dynamic_cast<OpcjeZakonczOkres*>(okno->findChild<QWidget*>("OpcjeZakonczOkres"));
    auto* mail = dynamic_cast<OpcjeZakonczOkresMail*>(okno->findChild<QWidget*>("OpcjeZakonczOkresMail"));
    ASSERT_TRUE(strona && mail);
    const std::pair<const QWidget*, std::string> nazwy[] = {{strona->oPole->pole(), "Hasło PDF"},
                                                            {mail->oAdres, "Adres e-mail biura"},
                                                            {mail->oTemat, "Temat wiadomości"},
                                                            {mail->oTresc, "Treść wiadomości"}};
    for (const auto& [pole, nazwa] : nazwy)
        EXPECT_EQ(testy::nazwaPola(*okno, pole), nazwa);
}

namespace {

// The company's settings kept in a data root of the temporary folder.
class DokumentyOkresuWOpcjach : public OpcjeOkresu {
protected:
    void SetUp() override
    {
        OpcjeOkresu::SetUp();
        korzen = tmp.path() + "/dane/";
        ASSERT_TRUE(QDir().mkpath(korzen + "Tabele"));
        Z::ustaw("KatalogKorzenia", Wartosc(korzen.toStdString()));
        ustawienia = std::make_shared<UstawieniaFirmy>();
        Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
    }
    QByteArray plik() const
    {
        QFile f(korzen + "Tabele/UstawieniaFirmy.txt");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString korzen;
    std::shared_ptr<UstawieniaFirmy> ustawienia;
};

} // namespace

// The editor's macros: "!" turns a "not" switch into a ticked box, a switch counts as set when
// it is not empty, a box stored in the state the switch already has leaves it untouched.
TEST_F(DokumentyOkresuWOpcjach, TheMacrosReadAndStoreTheCompanysSwitches)
{
    MakraOpcji m;
    ustawienia->zapisz("ZOKNEVS", Wartosc("T"));
    struct Przypadek {
        const char* makro;
        bool zaznaczone;
    };
    for (const Przypadek& p :
         {Przypadek{"!oUstawieniaFirmy:ZOKNJV", true}, Przypadek{"oUstawieniaFirmy:ZOKDW", false},
          Przypadek{"!oUstawieniaFirmy:ZOKNEVS", false}, Przypadek{"oUstawieniaFirmy:ZOKNEVS", true},
          Przypadek{"!oBrak:ZOKNJV", true}, Przypadek{"oBrak:ZOKNJV", false}})
        EXPECT_EQ(m.getValueFromMacro(p.makro), Wartosc(p.zaznaczone)) << p.makro;
    EXPECT_EQ(m.getScopeFromMacro("!oUstawieniaFirmy:ZOKNJV"), "FIRMA");
    EXPECT_EQ(m.getScopeFromMacro("oBrak:X"), "STATIC");
    EXPECT_TRUE(MakraOpcji::dostepne("!oUstawieniaFirmy:ZOKNJV"));
    EXPECT_FALSE(MakraOpcji::dostepne("oBrak:ZOKNJV"));

    m.materializeMacroValue("!oUstawieniaFirmy:ZOKNJV", Wartosc(false));
    m.materializeMacroValue("oUstawieniaFirmy:ZOKDW", Wartosc(false));
    m.materializeMacroValue("oUstawieniaFirmy:ZOKNEVS", Wartosc(true));
    m.materializeMacroValue("oBrak:ZOKNJV", Wartosc(true));
    EXPECT_EQ(ustawienia->pobierz("ZOKNJV"), Wartosc(true));
    EXPECT_TRUE(ustawienia->pobierz("ZOKDW").jestNil());
    EXPECT_EQ(ustawienia->pobierz("ZOKNEVS"), Wartosc("T"));
    EXPECT_EQ(plik(), "ZOKNEVS=C:T\nZOKNJV=L:T\n");
    m.materializeMacroValue("!oUstawieniaFirmy:ZOKNEVS", Wartosc(true));
    EXPECT_EQ(ustawienia->pobierz("ZOKNEVS"), Wartosc(false));
    EXPECT_FALSE(m.getValueFromMacro("oUstawieniaFirmy:ZOKNEVS").jakoLogiczna());
}

// The page's document rows: a row unticked and saved is stored in the company's settings; a
// settings file that cannot be written is told and keeps the editor open; without a company
// the rows cannot be edited.
TEST_F(DokumentyOkresuWOpcjach, ThePagesDocumentRowsStoreTheSettingsOrSayWhyNot)
{
    zarejestrujOpcjeZakonczOkres();
    testy::SkryptowanyRozmowca r;
    OknoEdycjiOpcji::Stworz("Zakończenie okresu");
    auto* okno = OknoEdycjiOpcji::otwarte();
    ASSERT_NE(okno, nullptr);
    const auto wiersz = [&](const char* podpis) { return okno->findChild<OpcjeZakonczOkresZalacznik*>(podpis); };
    ASSERT_TRUE(wiersz("Dokument") && wiersz("Pliki JPK_VAT") && wiersz("Dowody wewnętrzne"));
    EXPECT_EQ(wiersz("Dokument")->oPoleTworz, nullptr);
    EXPECT_TRUE(wiersz("Pliki JPK_VAT")->isEnabled());
    EXPECT_EQ(wiersz("Pliki JPK_VAT")->scope(), "FIRMA");
    EXPECT_TRUE(wiersz("Pliki JPK_VAT")->oPoleTworz->lSelected());
    EXPECT_FALSE(wiersz("Dowody wewnętrzne")->oPoleTworz->lSelected());

    // "Załącz" of the audit files off, internal proofs made.
    wiersz("Pliki JPK_VAT")->oPoleDolacz->pole()->click();
    wiersz("Dowody wewnętrzne")->oPoleTworz->pole()->click();
    EXPECT_TRUE(wiersz("Dowody wewnętrzne")->oPoleDolacz->lSelected());
    ASSERT_TRUE(QDir().mkpath(korzen + "Tabele/UstawieniaFirmy.txt.tmp"));
    const std::string sciezka = (korzen + "Tabele/UstawieniaFirmy.txt").toStdString();
    r.oczekujNiepowodzenia("Nie udało się zapisać ustawień zakończenia okresu.\r\n\r\nNie można zapisać ustawień "
                           "firmy w pliku " +
                           sciezka + ": w tym miejscu jest folder, a nie plik");
    EXPECT_FALSE(okno->zapisz());
    EXPECT_EQ(OknoEdycjiOpcji::otwarte(), okno);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Opcje::plikOpcji())));
    // Not held as stored either, so the next "Zapisz" writes it.
    EXPECT_TRUE(ustawienia->pobierz("ZOKNDJV").jestNil());

    ASSERT_TRUE(QDir(korzen + "Tabele/UstawieniaFirmy.txt.tmp").removeRecursively());
    EXPECT_TRUE(okno->zapisz());
    // The rows of kinds not made keep "Załącz" unticked with "Twórz": stored as not attached.
    EXPECT_EQ(plik(), "ZOKDW=L:T\nZOKNDJV=L:T\nZOKNDPKPRD=L:T\nZOKNDYQ=L:T\n");
    testy::przetworzZdarzenia();

    // Without a company the rows cannot be edited.
    Z::ustaw("oUstawieniaFirmy", Wartosc());
    OknoEdycjiOpcji::Stworz("Zakończenie okresu");
    auto* bez = OknoEdycjiOpcji::otwarte();
    ASSERT_NE(bez, nullptr);
    auto* jpk = bez->findChild<OpcjeZakonczOkresZalacznik*>("Pliki JPK_VAT");
    ASSERT_NE(jpk, nullptr);
    EXPECT_FALSE(jpk->isEnabled());
    EXPECT_TRUE(bez->findChild<OpcjeZakonczOkresZalacznik*>("Dokument")->isEnabled());
}

} // namespace testy_opcje_zakoncz_okres
