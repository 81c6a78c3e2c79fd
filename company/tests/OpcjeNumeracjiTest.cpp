// The options page of the company's invoice and warehouse-document number formats.

#include "OpcjeNumeracji.h"

#include "Data.h"
#include "InneStanowisko.h"
#include "Katalog.h"
#include "OknoEdycjiOpcji.h"
#include "Opcje.h"
#include "PomocTabel.h"
#include "PrzedBlokadaRekordu.h"
#include "Przetwarzanie.h"
#include "SkryptowanyRozmowca.h"
#include "Tekst.h"
#include "Ustawienia.h"
#include "UszkodzonaWartosc.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "warehouse/NumerFaktury.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>

namespace testy_opcje_numeracji {

using namespace jx;
using podstawy::NumerDokumentuMagazynowego;
using podstawy::NumerFaktury;

namespace {

// A company's year 2024 with the default numbering, the options object and its folder.
class Numeracja : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(XDLCREATE((korzen.korzen / "2024" / "FIRMA").string(), "FIRMA"));
        testy::dopiszWiersz("FIRMA", {{"NAZWASKR", Wartosc("ABC")}, {"TYP_NUMER", Wartosc(0)}});
        std::filesystem::create_directories(korzen.korzen / "Rdzen" / "Ustawienia");
        poprzedniSeparator_ = separatorDaty();
        poprzednieOpcje_ = ZmiennePubliczne::pobierz("Opcje");
        poprzedniRdzen_ = ZmiennePubliczne::pobierz("KatalogRdzenia");
        ZmiennePubliczne::ustaw("KatalogRdzenia", (korzen.korzen / "Rdzen").string() + "/");
        ZmiennePubliczne::ustaw("Opcje", Wartosc(ObiektPtr(opcje)));
        Ustawienia::ustawKatalog((korzen.korzen / "Rdzen" / "Ustawienia").string());
        Ustawienia::zapomnij();
        OknoEdycjiOpcji::resetuj();
        NumerFaktury::resetuj();
    }
    void TearDown() override
    {
        OknoEdycjiOpcji::resetuj();
        przetworz();
        Ustawienia::zapomnij();
        Ustawienia::ustawKatalog("");
        // The other tests of the program find the options as they left them.
        ZmiennePubliczne::ustaw("Opcje", poprzednieOpcje_);
        ZmiennePubliczne::ustaw("KatalogRdzenia", poprzedniRdzen_);
        PULAZBIOROW().zamknijWszystkie();
        NumerFaktury::resetuj();
        // "Zapisz" sets the options' date separator for the whole run: it is put back.
        ustawSeparatorDaty(poprzedniSeparator_);
    }

    OpcjeNumeracji* strona()
    {
        OknoEdycjiOpcji::Stworz(OknoEdycjiOpcji::STRONA_NUMERACJI);
        OknoEdycjiOpcji* okno = OknoEdycjiOpcji::otwarte();
        if (okno == nullptr) return nullptr;
        EXPECT_EQ(okno->strona(), OknoEdycjiOpcji::STRONA_NUMERACJI);
        return dynamic_cast<OpcjeNumeracji*>(okno->findChild<QWidget*>(OknoEdycjiOpcji::KLASA_NUMERACJI));
    }

    // The stored row: {FORMAT_FA, TYP_NUMER, FORMAT_DM, TYP_NUM_DM}.
    std::vector<std::string> wiersz()
    {
        KontekstZbioru k;
        if (!k.otworz("FIRMA")) return {};
        ObszarRoboczy& o = biezacyObszar();
        return {ALLTRIM(o.pole("FORMAT_FA").jakoTekst()), STRTRIM(o.pole("TYP_NUMER").jakoLiczba()),
                ALLTRIM(o.pole("FORMAT_DM").jakoTekst()), STRTRIM(o.pole("TYP_NUM_DM").jakoLiczba())};
    }

    // The year's company file, as the other workstation opens it.
    std::filesystem::path plikFirmy() const
    {
        for (const char* n : {"FIRMA.DBF", "FIRMA.dbf"})
            if (std::filesystem::exists(korzen.korzen / "2024" / n)) return korzen.korzen / "2024" / n;
        return {};
    }

    // A column of the stored row, damaged or not.
    Wartosc kolumna(const std::string& nazwa)
    {
        KontekstZbioru k;
        if (!k.otworz("FIRMA")) return {};
        return biezacyObszar().pole(nazwa);
    }

    testy::TymczasowyKorzen korzen{2024};
    Wartosc poprzednieOpcje_;
    std::string poprzedniSeparator_;
    Wartosc poprzedniRdzen_;
    std::shared_ptr<Opcje> opcje = std::make_shared<Opcje>();
};

} // namespace

// The page shows the year's formats, checks each as it is typed with the rules of the
// invoice-number check (the first rule broken under the fields, the field marked), and
// "Zapisz" writes the four columns of the year's row, which the numbering then reads.
TEST_F(Numeracja, ThePageShowsChecksAsTypedAndStoresTheYearsFormats)
{
    zarejestrujOpcjeNumeracji();
    testy::SkryptowanyRozmowca r;
    OpcjeNumeracji* s = strona();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isEnabled());
    EXPECT_EQ(s->formatFaktur->text().toStdString(), "NNNNN/RRRR/CCCCCCCCC");
    EXPECT_EQ(s->numeracjaFaktur->currentData().toInt(), 0);
    EXPECT_EQ(s->formatDokumentow->text().toStdString(), "nnnnn/RRRR");
    EXPECT_EQ(s->blad(), "");
    EXPECT_EQ(s->przyklad->text().toStdString(), "Przykład: 00012/2024   Dokument magazynowy: 12/2024");

    struct Przypadek {
        const char* format;
        int numeracja;
        bool dobry;
    };
    const Przypadek przypadki[] = {
        {"NNNNN/RRRR/CCCCCCCCC", 0, true},
        {"NNNNN/RRRR/CCCCCCCCC", 1, false},
        {"NNNNN/MM/RRRR", 1, true},
        {"N/RRRR", 0, false},
        {"NNNNN", 0, false},
        {"NNNNN/RRRRR", 0, false},
        {"MM/NNNNN/RRRR", 0, false},
        {"nn/YY-mm", 1, true},
        {"NNNNN/RRRRMM", 1, true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.format);
        s->numeracjaFaktur->setCurrentIndex(p.numeracja);
        s->formatFaktur->setText(p.format);
        const std::string regula = NumerFaktury::bladFormatu(p.format, p.numeracja);
        EXPECT_EQ(regula.empty(), p.dobry);
        EXPECT_EQ(s->blad(), regula);
        EXPECT_EQ(s->komunikat->text().toStdString(), regula);
        EXPECT_EQ(s->formatFaktur->styleSheet().isEmpty(), p.dobry) << "a wrong format is marked";
    }
    // The warehouse documents' format follows the same rules; the message speaks of its
    // field and its documents, never of invoices.
    s->numeracjaFaktur->setCurrentIndex(1);
    s->formatFaktur->setText("FV/nnnnn/MM/RRRR");
    struct Magazynowy {
        const char* format;
        int numeracja;
        const char* poczatek;
    };
    const Magazynowy magazynowe[] = {
        {"WZ", 0, "Pole formatu numeru dokumentu magazynowego musi zawierać numer dokumentu (od 2 do 5"},
        {"WZ/nnnn", 0, "Pole formatu numeru dokumentu magazynowego musi zawierać przynajmniej rok"},
        {"WZ/nnnn/RRRRR", 0, "Pole formatu numeru dokumentu magazynowego nie może zawierać"},
        {"WZ/nnnn/RRRR", 1, "Ponieważ wybrana została preferowana numeracja dokumentów magazynowych"},
        {"WZ/nnnn/MM.RRRR", 0, "Format numeru dokumentu magazynowego: Jeżeli użyty jest miesiąc"},
    };
    for (const Magazynowy& m : magazynowe) {
        SCOPED_TRACE(m.format);
        s->numeracjaDokumentow->setCurrentIndex(m.numeracja);
        s->formatDokumentow->setText(m.format);
        EXPECT_EQ(s->blad().rfind(m.poczatek, 0), 0u) << s->blad();
        EXPECT_EQ(s->blad().find("faktur"), std::string::npos) << s->blad();
    }
    s->numeracjaDokumentow->setCurrentIndex(0);
    s->formatDokumentow->setText("WZ");
    const std::string bladMagazynowy = s->blad();

    // "Zapisz" refuses a wrong format with the check's own message and stores nothing.
    r.oczekujNiepowodzenia(bladMagazynowy);
    EXPECT_FALSE(OknoEdycjiOpcji::otwarte()->zapisz());
    EXPECT_EQ(wiersz(), (std::vector<std::string>{"", "0", "", "0"}));

    s->formatDokumentow->setText("WZ/nnnnn/MM/RR");
    s->numeracjaDokumentow->setCurrentIndex(1);
    QPointer<OknoEdycjiOpcji> okno(OknoEdycjiOpcji::otwarte());
    EXPECT_TRUE(okno->zapisz());
    przetworz();
    EXPECT_TRUE(okno.isNull());
    EXPECT_EQ(wiersz(), (std::vector<std::string>{"FV/nnnnn/MM/RRRR", "1", "WZ/nnnnn/MM/RR", "1"}));
    EXPECT_EQ(NumerFaktury::zrob(2024, 3, 12), "FV/12/03/2024");
    EXPECT_EQ(ALLTRIM(NumerDokumentuMagazynowego::format(2024)), "WZ/nnnnn/MM/RR");

    // Opened again, the page shows what was stored.
    s = strona();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->formatFaktur->text().toStdString(), "FV/nnnnn/MM/RRRR");
    EXPECT_EQ(s->numeracjaDokumentow->currentData().toInt(), 1);
}

// The question a year without documents asks about its numbering leads to this page when
// the user answers "Tak".
TEST_F(Numeracja, TheNumberingQuestionsYesOpensThisPage)
{
    zarejestrujOpcjeNumeracji();
    ASSERT_TRUE(XDLCREATE((korzen.korzen / "2024" / "OBROTYD").string(), "OBROTYD"));
    // The question's whole text is the numbering's own test; here it is answered "Tak".
    struct Tak : Rozmowca {
        Tak() { ustawRozmowce(this); }
        ~Tak() override { ustawRozmowce(nullptr); }
        Odpowiedz pokaz(const Komunikat& k) override
        {
            pytania.push_back(k.tekst);
            return {true, false};
        }
        std::vector<std::string> pytania;
    } tak;
    EXPECT_TRUE(NumerFaktury::sprawdzCzyMoznaZmienic());
    ASSERT_EQ(tak.pytania.size(), 1u);
    EXPECT_EQ(tak.pytania[0].rfind("Obecna numeracja faktur ustawiona jest jako:\r\nNNNNN/RRRR/CCCCCCCCC\r\n", 0), 0u);
    ASSERT_NE(OknoEdycjiOpcji::otwarte(), nullptr) << "the options editor, not a notice that it is missing";
    EXPECT_EQ(OknoEdycjiOpcji::otwarte()->strona(), OknoEdycjiOpcji::STRONA_NUMERACJI);
    auto* s = dynamic_cast<OpcjeNumeracji*>(
        OknoEdycjiOpcji::otwarte()->findChild<QWidget*>(OknoEdycjiOpcji::KLASA_NUMERACJI));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->formatFaktur->isEnabled());
}

// A preference another program damaged: the page opens on it all the same, its list shows the
// stored bytes, no default format is made from it, and neither "Anuluj" nor a save that leaves the
// list alone writes over it; a numbering chosen and saved mends the row. A format changed while
// the list stands on the damaged value is refused, naming the field, and nothing is written.
TEST_F(Numeracja, ADamagedPreferenceIsShownAndWrittenOverOnlyByTheUsersChoice)
{
    zarejestrujOpcjeNumeracji();
    const auto plik = plikFirmy();
    ASSERT_FALSE(plik.empty());
    enum class Koniec { Anuluj, ZapiszBezWyboru, ZmienionyFormat, Wybor };
    for (const std::string& zly : testy::uszkodzoneLiczby(1))
        for (const Koniec koniec : {Koniec::Anuluj, Koniec::ZapiszBezWyboru, Koniec::ZmienionyFormat, Koniec::Wybor}) {
            SCOPED_TRACE(testing::Message() << "„" << zly << "”, koniec " << static_cast<int>(koniec));
            PULAZBIOROW().zamknijWszystkie();
            testy::zepsujPole(plik, 1, "TYP_NUMER", zly);
            NumerFaktury::resetuj();
            testy::SkryptowanyRozmowca r;
            OpcjeNumeracji* s = strona();
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->isEnabled());
            const QString pokazana =
                "uszkodzona wartość „" + QString::fromLatin1(zly.data(), static_cast<qsizetype>(zly.size())) + "”";
            EXPECT_EQ(s->numeracjaFaktur->currentText(), pokazana);
            EXPECT_EQ(s->formatFaktur->text().toStdString(), "") << "no format made from a damaged preference";
            EXPECT_EQ(s->numeracjaDokumentow->currentData().toInt(), 0);
            EXPECT_EQ(s->blad(), "");
            QPointer<OknoEdycjiOpcji> okno(OknoEdycjiOpcji::otwarte());
            switch (koniec) {
            case Koniec::Anuluj:
                okno->findChild<QPushButton*>("Anuluj")->click();
                break;
            case Koniec::ZapiszBezWyboru:
                EXPECT_TRUE(okno->zapisz());
                break;
            case Koniec::ZmienionyFormat: {
                s->formatFaktur->setText("FV/nnnnn/RRRR");
                const std::string b = "Pole „Preferowana numeracja faktur” ma uszkodzoną zapisaną wartość „" +
                                      pokazana.mid(20, pokazana.size() - 21).toStdString() +
                                      "”: wybierz numerację, z którą zostanie sprawdzony zmieniony format.";
                EXPECT_EQ(s->blad(), b);
                r.oczekujNiepowodzenia(b);
                EXPECT_FALSE(okno->zapisz());
                okno->close();
                break;
            }
            case Koniec::Wybor:
                s->numeracjaFaktur->setCurrentIndex(1);
                s->formatFaktur->setText("FV/nnnnn/MM/RRRR");
                EXPECT_TRUE(okno->zapisz());
                break;
            }
            przetworz();
            EXPECT_TRUE(okno.isNull());
            EXPECT_TRUE(r.wszystkiePokazane());
            const Wartosc typ = kolumna("TYP_NUMER");
            if (koniec == Koniec::Wybor) {
                EXPECT_FALSE(typ.jestUszkodzona());
                EXPECT_EQ(typ.liczbaLubZero(), 1);
                EXPECT_EQ(ALLTRIM(kolumna("FORMAT_FA").jakoTekst()), "FV/nnnnn/MM/RRRR");
            } else {
                ASSERT_TRUE(typ.jestUszkodzona());
                EXPECT_EQ(typ.bajtyUszkodzone(), zly);
                EXPECT_EQ(ALLTRIM(kolumna("FORMAT_FA").jakoTekst()), "");
            }
            EXPECT_TRUE(testy::InneStanowisko(plik, 1, testy::InneStanowisko::Blokady::TylkoSprawdza).zablokowal());
            // The mended row is damaged again for the next case.
            if (koniec == Koniec::Wybor) {
                PULAZBIOROW().zamknijWszystkie();
                KontekstZbioru k;
                ASSERT_TRUE(k.otworz("FIRMA"));
                ASSERT_TRUE(biezacyObszar().zablokujRekord());
                biezacyObszar().ustawPole("FORMAT_FA", Wartosc(""));
                biezacyObszar().odblokujRekordy();
            }
        }
}

// A save refused after the page took the company row's lock (the preference damaged by another
// program in the moment before the lock, the question answered "Anuluj") leaves the row free for
// another workstation and writes nothing.
TEST_F(Numeracja, ASaveRefusedUnderTheRowsLockLeavesTheRowFree)
{
    zarejestrujOpcjeNumeracji();
    const auto plik = plikFirmy();
    ASSERT_FALSE(plik.empty());
    testy::AnulujacyRozmowca anuluj;
    OpcjeNumeracji* s = strona();
    ASSERT_NE(s, nullptr);
    s->numeracjaFaktur->setCurrentIndex(1);
    s->formatFaktur->setText("FV/nnnnn/MM/RRRR");
    bool zepsuty = false;
    przedBlokadaRekordu() = [&](ObszarRoboczy& o) {
        if (zepsuty) return;
        zepsuty = true;
        // Written by another process: a descriptor of the file closed here would drop this
        // program's locks of it.
        const PoleTabeli& p = o.tabela().pola()[static_cast<std::size_t>(o.pozycjaPola("TYP_NUMER"))];
        testy::zapiszZInnegoProcesu(plik, p.przesuniecie, "x");
    };
    QPointer<OknoEdycjiOpcji> okno(OknoEdycjiOpcji::otwarte());
    EXPECT_FALSE(okno->zapisz());
    przedBlokadaRekordu() = nullptr;
    EXPECT_TRUE(zepsuty);
    EXPECT_FALSE(anuluj.rodzaje.empty());
    EXPECT_EQ(anuluj.rodzaje.back(), RodzajKomunikatu::Niepowodzenie);
    EXPECT_TRUE(testy::InneStanowisko(plik, 1, testy::InneStanowisko::Blokady::TylkoSprawdza).zablokowal());
    EXPECT_TRUE(kolumna("TYP_NUMER").jestUszkodzona());
    EXPECT_EQ(ALLTRIM(kolumna("FORMAT_FA").jakoTekst()), "");
    okno->close();
    przetworz();
}

} // namespace testy_opcje_numeracji
