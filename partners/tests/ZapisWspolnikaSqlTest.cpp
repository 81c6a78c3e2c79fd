// The owner's save with the owner's and the company's rows on a real PostgreSQL server (the
// throw-away cluster of the SQL tests), the two tables together or either alone beside the
// other's files: killed between its rows, or at any moment, it leaves both rows old or both
// new after the next start.

#include "WspolnicyTestowe.h"
#include "ZapisWspolnikaZabity.h"

#include "Cytat.h"
#include "PolaczenieSql.h"
#include "PoleTekstowe.h"
#include "PoleZaznaczenia.h"
#include "PomocTabel.h"
#include "ProgramObok.h"
#include "PrzegladarkaZUSWspolnika.h"
#include "PrzyciskMiesiecy.h"
#include "SerwerSqlTestowy.h"
#include "SilnikTabeli.h"
#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "ZusWspolnika.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace testy_zapis_wspolnika_sql {

using namespace jx;
using namespace jx::testy;

namespace {

// The owner renamed, the business started on 19 March 2020 and suspended in March and April.
void zmienWlasciciela(EdycjaWspolnikow& e)
{
    e.Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Nowak"));
    e.Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc("Jan"));
    e.Pole[158]->ustawDana(Wartosc(Data(2020, 3, 19)));
    e.Pole[331]->ustawDana(Wartosc(true));
    e.Pole.jako<PrzyciskMiesiecy>(332)->ustawMiesiac(3, true);
    e.Pole.jako<PrzyciskMiesiecy>(332)->ustawMiesiac(4, true);
}

// The children are other programs: this process's connection goes before each fork and comes
// back when next needed; their engines keep their scratch files in the root (TMPDIR pointed
// there for the object's life).
class ProgramyNaKorzeniu {
public:
    explicit ProgramyNaKorzeniu(const std::string& korzen)
    {
        const char* tmp = std::getenv("TMPDIR");
        bylTmp_ = tmp ? tmp : "";
        std::filesystem::create_directories(korzen + "robocze");
        ::setenv("TMPDIR", (korzen + "robocze").c_str(), 1);
    }
    ProgramyNaKorzeniu(const ProgramyNaKorzeniu&) = delete;
    ProgramyNaKorzeniu& operator=(const ProgramyNaKorzeniu&) = delete;
    ~ProgramyNaKorzeniu() { bylTmp_.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", bylTmp_.c_str(), 1); }

    static void przedRozwidleniem()
    {
        PULAZBIOROW().zamknijWszystkie();
        PolaczenieSql::biezace().rozlacz();
    }

private:
    std::string bylTmp_;
};

// The owner's and the company's rows left in files, or moved to the server (naSerwerze): whether
// the move went through.
bool tabeleWlasciciela(std::optional<TabeleNaSerwerzeTestowym>& serwer, bool naSerwerze)
{
    if (!naSerwerze) return true;
    serwer.emplace(std::vector<std::string>{"WSPOLNIK", "FIRMA"});
    SkryptowanyRozmowca rozmowca;
    const std::string blad = serwer->przenies();
    EXPECT_EQ(blad, "");
    return blad.empty();
}

} // namespace

TEST(ZapisWspolnikaSql, BothRowsAreOldOrBothNewAfterTheNextStart)
{
    WYMAGA_SERWERA_SQL();
    struct Przypadek {
        std::vector<std::string> naSerwerze;
        int wCzasie; // kills at random moments, beside one at each step
    };
    // Both on the server: one transaction; one of them in files: the marker and a transaction.
    const Przypadek przypadki[] = {{{"WSPOLNIK", "FIRMA"}, 8}, {{"WSPOLNIK"}, 2}, {{"FIRMA"}, 2}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.naSerwerze.size() == 2 ? "WSPOLNIK i FIRMA" : p.naSerwerze[0]);
        KorzenWlasciciela k;
        TabeleNaSerwerzeTestowym serwer(p.naSerwerze);
        {
            SkryptowanyRozmowca rozmowca;
            ASSERT_EQ(serwer.przenies(), "");
        }
        ProgramyNaKorzeniu programy(k.korzen);
        zapisyZabite(k, zmienWlasciciela, ProgramyNaKorzeniu::przedRozwidleniem, 0, p.wCzasie);
    }
}

// What the user types into the owner editor, the same in files and on the server: a hostile
// base in a ZUS cell and a surname longer than its column are refused by name and write
// nothing; the right ones are written whole.
TEST(ZapisWspolnikaSql, HostileTypingIsRefusedAndWritesNothingInBothModes)
{
    WYMAGA_SERWERA_SQL();
    for (const bool naSerwerze : {false, true}) {
        SCOPED_TRACE(naSerwerze ? "serwer" : "pliki");
        KorzenWlasciciela k;
        std::optional<TabeleNaSerwerzeTestowym> serwer;
        if (naSerwerze) {
            serwer.emplace(std::vector<std::string>{"WSPOLNIK", "FIRMA"});
            SkryptowanyRozmowca rozmowca;
            ASSERT_EQ(serwer->przenies(), "");
        }
        const KorzenWlasciciela::Obraz przed = KorzenWlasciciela::obraz("WSPOLNIK", k.numer);
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, k.numer);
        ASSERT_TRUE(e);
        PrzegladarkaZUSWspolnika* zus = e->oPrzegladarkaZUS;
        ASSERT_NE(zus, nullptr);
        const QModelIndex styczen = zus->model()->index(0, PrzegladarkaZUSWspolnika::K_PODSTAWA - 1);
        const std::string znak = ", którego nie może być w liczbie (wpisz cyfry, ewentualnie przecinek i minus)";
        const std::pair<const char*, std::string> zle[] = {
            {"nan", "zawiera znak „n”" + znak},
            {"1e300", "zawiera znak „e”" + znak},
            {"0x10", "zawiera znak „x”" + znak},
            {"12 34",
             "ma odstęp w innym miejscu niż między grupami po trzy cyfry przed przecinkiem (np. 1 234 567,89)"},
            {"100\t200", "zawiera znak o kodzie U+0009" + znak},
        };
        for (const auto& [zly, powod] : zle) {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujPowiadomienia("Kolumna „Podstawa” w wierszu 1 " + powod +
                                          ". Podstawa wymiaru składek musi być kwotą, np. 4694,40.");
            EXPECT_FALSE(zus->model()->setData(styczen, QString::fromUtf8(zly), Qt::EditRole)) << zly;
        }
        e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc(std::string(41, 'N')));
        {
            SkryptowanyRozmowca rozmowca;
            rozmowca.oczekujNiepowodzenia("Pole „Nazwisko” ma 41 znaków, a można w nim zapisać najwyżej 30 znaków.");
            EXPECT_FALSE(e->zapiszRekord());
        }
        EXPECT_EQ(KorzenWlasciciela::obraz("WSPOLNIK", k.numer), przed) << "nothing written";
        e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc(std::string(30, 'N')));
        EXPECT_TRUE(zus->model()->setData(styczen, QStringLiteral("4 694,40"), Qt::EditRole));
        {
            SkryptowanyRozmowca rozmowca;
            EXPECT_TRUE(e->zapiszRekord());
        }
        e->destroy();
        przetworzZdarzenia();
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK", Wartosc(0), false), 0);
        biezacyObszar().idzDo(k.numer);
        EXPECT_EQ(RTRIM(biezacyObszar().pole("NAZWISKO").jakoTekst()), std::string(30, 'N')) << "whole";
        ZusWspolnika zapisany;
        zapisany.fromXML(biezacyObszar().pole("ZUS_WSP").jakoTekst());
        ZAMKNIJZBIOR();
        ASSERT_TRUE(zapisany.podstawaUbezpieczeniaSpolecznegoPelna(1).has_value());
        EXPECT_DOUBLE_EQ(*zapisany.podstawaUbezpieczeniaSpolecznegoPelna(1), 4694.40);
    }
}

// A value of the owner's stored ZUS table damaged outside the program, the same in files and
// on the server: the owner's editor opens, names the value and shows it empty; a recompute
// goes on without it and the mended value is saved, the program running throughout.
TEST(ZapisWspolnikaSql, ADamagedStoredZusValueIsNamedShownEmptyAndMendedInBothModes)
{
    WYMAGA_SERWERA_SQL();
    const std::string nieLiczba = ", nie jest liczbą (cyfry z kropką dziesiętną)";
    const std::pair<std::string, std::string> zle[] = {
        {"nan", "„nan”" + nieLiczba},
        {"inf", "„inf”" + nieLiczba},
        {"1e300", "„1e300”" + nieLiczba},
        {"-0x10", "„-0x10”" + nieLiczba},
        {std::string(400, '9'),
         "„" + cytat(std::string(400, '9'), 24) + "”" + ", ma za wiele cyfr przed kropką (400, najwyżej 13)"},
    };
    for (const bool naSerwerze : {false, true})
        for (const auto& [zly, opis] : zle) {
            SCOPED_TRACE((naSerwerze ? "serwer " : "pliki ") + zly.substr(0, 12));
            KorzenWlasciciela k;
            // January's base saved as 5000, then the stored text changed.
            ZusWspolnika zapisana;
            zapisana.nRok = 2026;
            zapisana.miesiace[0].wariant = "S";
            zapisana.miesiace[0].podstawa = 5000.0;
            std::string xml = zapisana.toXML();
            const std::string dobra = "podstawa=\"5000.00\"";
            ASSERT_NE(xml.find(dobra), std::string::npos) << xml;
            xml.replace(xml.find(dobra), dobra.size(), "podstawa=\"" + zly + "\"");
            ASSERT_GT(OTWORZZBIOR("WSPOLNIK", Wartosc(0), false), 0);
            biezacyObszar().idzDo(k.numer);
            ASSERT_TRUE(biezacyObszar().zablokujRekord());
            biezacyObszar().ustawPole("ZUS_WSP", Wartosc(xml));
            biezacyObszar().odblokujRekordy();
            ZAMKNIJZBIOR();
            std::optional<TabeleNaSerwerzeTestowym> serwer;
            if (naSerwerze) {
                serwer.emplace(std::vector<std::string>{"WSPOLNIK", "FIRMA"});
                SkryptowanyRozmowca rozmowca;
                ASSERT_EQ(serwer->przenies(), "");
            }
            QPointer<EdycjaWspolnikow> e;
            {
                SkryptowanyRozmowca rozmowca;
                rozmowca.oczekujPowiadomienia("Zapisana wartość " + opis.substr(0, opis.find(',')) +
                                              " w tabeli ZUS (WSPOLNIK.ZUS_WSP), pole „podstawa”, wiersz 1" +
                                              opis.substr(opis.find(',')) +
                                              ".\nTakie wartości pokazano jako puste: wpisz właściwe i zapisz.");
                ASSERT_NO_THROW(e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, k.numer));
                ASSERT_TRUE(e);
                // The notice comes once the window stands.
                for (int i = 0; i < 100 && !rozmowca.wszystkiePokazane(); ++i)
                    przetworzZdarzenia();
                EXPECT_TRUE(rozmowca.wszystkiePokazane());
            }
            PrzegladarkaZUSWspolnika* zus = e->oPrzegladarkaZUS;
            ASSERT_NE(zus, nullptr);
            const QModelIndex styczen = zus->model()->index(0, PrzegladarkaZUSWspolnika::K_PODSTAWA - 1);
            EXPECT_EQ(zus->model()->data(styczen, Qt::DisplayRole).toString().trimmed(), QString()) << "shown empty";
            {
                SkryptowanyRozmowca rozmowca;
                EXPECT_NO_THROW(e->obliczZUSWspolnika());
                EXPECT_TRUE(zus->model()->setData(styczen, QStringLiteral("4 694,40"), Qt::EditRole));
                EXPECT_TRUE(e->zapiszRekord());
            }
            e->destroy();
            przetworzZdarzenia();
            ASSERT_GT(OTWORZZBIOR("WSPOLNIK", Wartosc(0), false), 0);
            biezacyObszar().idzDo(k.numer);
            ZusWspolnika zapisany;
            zapisany.fromXML(biezacyObszar().pole("ZUS_WSP").jakoTekst());
            ZAMKNIJZBIOR();
            EXPECT_TRUE(zapisany.odrzucone.empty());
            ASSERT_TRUE(zapisany.podstawaUbezpieczeniaSpolecznegoPelna(1).has_value());
            EXPECT_DOUBLE_EQ(*zapisany.podstawaUbezpieczeniaSpolecznegoPelna(1), 4694.40);
        }
}

// A share the server holds as NaN (written there by another tool; no file can hold it): the
// owner's editor opens and names the field by its table, field and row, as the files' damaged
// share is named, at every open until a good value is saved.
TEST(ZapisWspolnikaSql, ADamagedShareOnTheServerOpensTheOwnersEditorAndIsNamedAtEveryOpen)
{
    WYMAGA_SERWERA_SQL();
    KorzenWlasciciela k;
    std::optional<TabeleNaSerwerzeTestowym> serwer;
    serwer.emplace(std::vector<std::string>{"WSPOLNIK", "FIRMA"});
    {
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer->przenies(), "");
    }
    PolaczenieSql::biezace().wykonaj("UPDATE WSPOLNIK SET UDZIAL03 = 'NaN'");
    std::string odmowa;
    {
        ASSERT_GT(OTWORZZBIOR("WSPOLNIK", Wartosc(0), false), 0);
        biezacyObszar().idzDo(k.numer);
        odmowa = odmowaPolaLiczbowego(biezacyObszar(), "UDZIAL03");
        ZAMKNIJZBIOR();
    }
    EXPECT_NE(odmowa.find("„NaN” w tabeli „WSPOLNIK.DBF”, pole „UDZIAL03”, wiersz " + std::to_string(k.numer)),
              std::string::npos)
        << odmowa;
    for (int otwarcie = 0; otwarcie < 2; ++otwarcie) {
        SkryptowanyRozmowca rozmowca;
        // Told at every open until a good value is saved.
        rozmowca.oczekujPowiadomienia(odmowa + ". Wpisz właściwe wartości i zapisz; do tego czasu nie liczy się z "
                                               "nich żadnej kwoty.");
        QPointer<EdycjaWspolnikow> e;
        ASSERT_NO_THROW(e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, k.numer));
        ASSERT_TRUE(e);
        for (int i = 0; i < 100 && !rozmowca.wszystkiePokazane(); ++i)
            przetworzZdarzenia();
        EXPECT_TRUE(rozmowca.wszystkiePokazane());
        e->destroy();
        przetworzZdarzenia();
    }
}

// Two workstations editing one owner, in files and with the rows on the server: another program
// (a process of its own on the data root) saves the first name while the editor is open here, and
// the surname saved here keeps it. Both change the surname: the user here is asked, shown the
// other's and the field's label, and "Nie" writes nothing of this window, which stays open with
// its edits.
TEST(ZapisWspolnikaSql, AnotherProgramsSavedChangeIsKeptAndOneToTheSameFieldIsAskedAboutInBothModes)
{
    WYMAGA_SERWERA_SQL();
    for (const bool naSerwerze : {false, true}) {
        SCOPED_TRACE(naSerwerze ? "serwer" : "pliki");
        KorzenWlasciciela k;
        std::optional<TabeleNaSerwerzeTestowym> serwer;
        ASSERT_TRUE(tabeleWlasciciela(serwer, naSerwerze));
        ProgramyNaKorzeniu programy(k.korzen);
        const long numer = k.numer;
        const auto przedRozwidleniem = ProgramyNaKorzeniu::przedRozwidleniem;
        const auto zapisInnego = [numer](int pole, std::string wartosc) {
            return [numer, pole, wartosc] {
                QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
                if (!e) throw std::runtime_error("edytor właściciela nie został otwarty");
                e->Pole[static_cast<std::size_t>(pole)]->ustawDana(Wartosc(wartosc));
                if (!e->zapisz()) throw std::runtime_error("edytor właściciela nie zapisał zmian");
            };
        };
        const auto wiersz = [numer] {
            std::vector<std::string> w;
            if (OTWORZZBIOR("WSPOLNIK", Wartosc(0), false) <= 0) return w;
            biezacyObszar().idzDo(static_cast<std::uint32_t>(numer));
            for (const char* kolumna : {"NAZWISKO", "IMIE"})
                w.push_back(RTRIM(biezacyObszar().pole(kolumna).jakoTekst()));
            ZAMKNIJZBIOR();
            return w;
        };
        {
            przedRozwidleniem();
            ProgramObok inny(zapisInnego(EdycjaWspolnikow::IMIE, "Adam"));
            QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
            ASSERT_TRUE(e);
            const std::string nazwisko = RTRIM(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst());
            inny.start();
            EXPECT_EQ(inny.zakoncz(), "");
            EXPECT_EQ(wiersz(), (std::vector<std::string>{nazwisko, "Adam"}));
            e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Kowalski"));
            {
                SkryptowanyRozmowca nicNiePokazano;
                EXPECT_TRUE(e->zapisz());
            }
            przetworzZdarzenia();
            EXPECT_EQ(wiersz(), (std::vector<std::string>{"Kowalski", "Adam"}))
                << "zmiana innego stanowiska została cofnięta";
        }
        // "Anuluj" writes nothing and keeps the window with its edits; "Nie" keeps the other's
        // surname and saves the first name typed here, saying so.
        for (const bool zPozostalymi : {false, true}) {
            SCOPED_TRACE(zPozostalymi ? "nie" : "anuluj");
            przedRozwidleniem();
            // Each round the other program stores a surname of its own, so it changed the column.
            const std::string innego = zPozostalymi ? "Woźniak" : "Wiśniewski";
            ProgramObok inny(zapisInnego(EdycjaWspolnikow::NAZWISKO, innego));
            QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
            ASSERT_TRUE(e);
            const std::string imie = RTRIM(e->Pole[EdycjaWspolnikow::IMIE]->pobierzDana().jakoTekst());
            inny.start();
            EXPECT_EQ(inny.zakoncz(), "");
            e->Pole[EdycjaWspolnikow::NAZWISKO]->ustawDana(Wartosc("Zieliński"));
            e->Pole[EdycjaWspolnikow::IMIE]->ustawDana(Wartosc(zPozostalymi ? "Piotr" : "Paweł"));
            {
                SkryptowanyRozmowca r;
                r.oczekujPytaniaZAnulowaniem(
                    "Pole „Nazwisko” zostało w tym czasie zmienione na innym stanowisku na „" + innego +
                        "”. W tym oknie wpisano „Zieliński”.\r\n\r\nCzy zapisać wartość wpisaną w tym oknie?\r\n\r\n"
                        "„Nie” zachowa wartość zapisaną na innym stanowisku i zapisze pozostałe zmiany z tego okna. "
                        "„Anuluj” nie zapisze niczego, zmiany pozostaną w oknie.",
                    zPozostalymi ? std::optional<bool>(false) : std::nullopt);
                if (zPozostalymi)
                    r.oczekujPowiadomienia("Zapisano zmiany wprowadzone w tym oknie z wyjątkiem:\r\n– pole „Nazwisko” "
                                           "zachowało wartość „" +
                                           innego + "” zapisaną na innym stanowisku.");
                EXPECT_EQ(e->zapisz(), zPozostalymi);
                EXPECT_TRUE(r.wszystkiePokazane());
            }
            przetworzZdarzenia();
            EXPECT_EQ(wiersz(), (std::vector<std::string>{innego, zPozostalymi ? "Piotr" : imie}));
            if (!zPozostalymi) {
                ASSERT_TRUE(e) << "the editor stays open";
                EXPECT_EQ(e->Pole[EdycjaWspolnikow::NAZWISKO]->pobierzDana().jakoTekst(), "Zieliński")
                    << "with the edits";
                e->destroy();
                przetworzZdarzenia();
            }
        }
    }
}

// Another program changes the owner's tax office (its user agreeing to change the company's too)
// and stores a form of the owner's other business while the editor is open here; the street saved
// here asks nothing and takes back neither, in the owner's row or the company's. The other
// business's form the editor derived for a blank column is not written back.
TEST(ZapisWspolnikaSql, TheOwnerEditorAsksNothingAboutAnotherProgramsOfficeOrFormsInBothModes)
{
    WYMAGA_SERWERA_SQL();
    for (const bool naSerwerze : {false, true}) {
        SCOPED_TRACE(naSerwerze ? "serwer" : "pliki");
        KorzenWlasciciela k;
        std::optional<TabeleNaSerwerzeTestowym> serwer;
        ASSERT_TRUE(tabeleWlasciciela(serwer, naSerwerze));
        ProgramyNaKorzeniu programy(k.korzen);
        const long numer = k.numer;
        const auto kolumna = [](const char* tabela, long rekord, const char* nazwa) {
            std::string t;
            if (OTWORZZBIOR(tabela, Wartosc(0), false) <= 0) return t;
            biezacyObszar().idzDo(static_cast<std::uint32_t>(rekord));
            if (!biezacyObszar().eof()) t = ALLTRIM(biezacyObszar().pole(nazwa).jakoTekst());
            ZAMKNIJZBIOR();
            return t;
        };
        ProgramyNaKorzeniu::przedRozwidleniem();
        ProgramObok inny([numer] {
            {
                QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
                if (!e) throw std::runtime_error("edytor właściciela nie został otwarty");
                e->Pole[EdycjaWspolnikow::URZADSKARB]->ustawDana(Wartosc("1471"));
                if (!e->zapisz()) throw std::runtime_error("edytor właściciela nie zapisał zmian");
            }
            if (OTWORZZBIOR("WSPOLNIK", Wartosc(0), false) <= 0) throw std::runtime_error("brak WSPOLNIK");
            biezacyObszar().idzDo(static_cast<std::uint32_t>(numer));
            if (!RECLOCK()) throw std::runtime_error("wiersz właściciela zablokowany");
            biezacyObszar().ustawPole("D1FORMA", Wartosc("RYCZALT"));
            RECUNLOCK();
            ZAMKNIJZBIOR();
        });
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
        ASSERT_TRUE(e);
        ASSERT_FALSE(e->Pole[329]->pobierzDana().jakoTekst().empty()) << "the derived form is shown";
        inny.start();
        EXPECT_EQ(inny.zakoncz(),
                  "[Zmieniono urząd skarbowy. Czy chcesz zmienić urząd skarbowy również w danych firmy?]");
        ASSERT_EQ(kolumna("FIRMA", 1, "URZADSKARB"), "1471");
        ASSERT_EQ(kolumna("WSPOLNIK", numer, "D1FORMA"), "RYCZALT");
        e->Pole[11]->ustawDana(Wartosc("Polna"));
        {
            SkryptowanyRozmowca nicNiePokazano;
            EXPECT_TRUE(e->zapisz());
        }
        przetworzZdarzenia();
        EXPECT_EQ(kolumna("WSPOLNIK", numer, "ULICA"), "Polna");
        EXPECT_EQ(kolumna("WSPOLNIK", numer, "URZADSKARB"), "1471");
        EXPECT_EQ(kolumna("FIRMA", 1, "URZADSKARB"), "1471") << "urząd firmy cofnięty do wczytanego w tym oknie";
        EXPECT_EQ(kolumna("WSPOLNIK", numer, "D1FORMA"), "RYCZALT") << "forma innego stanowiska nadpisana";
        EXPECT_EQ(kolumna("WSPOLNIK", numer, "D2FORMA"), "") << "forma wyliczona zapisana jako wybrana";
    }
}

// Another program saves the business start date in its owner editor while the editor here is
// open, in files and with both rows on the server: a save here of the suspended months alone
// keeps the other's date; a date typed here as well is not written over the other's, and the user
// is told both.
TEST(ZapisWspolnikaSql, TheStartDateAnotherProgramSavedIsNeitherUndoneNorOverwrittenInBothModes)
{
    WYMAGA_SERWERA_SQL();
    for (const bool naSerwerze : {false, true}) {
        SCOPED_TRACE(naSerwerze ? "serwer" : "pliki");
        KorzenWlasciciela k;
        std::optional<TabeleNaSerwerzeTestowym> serwer;
        ASSERT_TRUE(tabeleWlasciciela(serwer, naSerwerze));
        ProgramyNaKorzeniu programy(k.korzen);
        const long numer = k.numer;
        const auto przedRozwidleniem = ProgramyNaKorzeniu::przedRozwidleniem;
        const auto dataInnego = [numer](Data d) {
            return [numer, d] {
                QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
                if (!e) throw std::runtime_error("edytor właściciela nie został otwarty");
                e->Pole[158]->ustawDana(Wartosc(d));
                if (!e->zapisz()) throw std::runtime_error("edytor właściciela nie zapisał zmian");
            };
        };
        // The company row's start date and suspended months.
        const auto firma = [] {
            std::pair<Data, std::string> w;
            if (OTWORZZBIOR("FIRMA", Wartosc(0), false) <= 0) return w;
            biezacyObszar().naPoczatek();
            w = {biezacyObszar().pole("DATA_R_DZ").jakoData(), RTRIM(biezacyObszar().pole("ZAWIESZONA").jakoTekst())};
            ZAMKNIJZBIOR();
            return w;
        };
        {
            przedRozwidleniem();
            ProgramObok inny(dataInnego(Data(2021, 6, 1)));
            QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
            ASSERT_TRUE(e);
            inny.start();
            EXPECT_EQ(inny.zakoncz(), "");
            EXPECT_EQ(firma().first, Data(2021, 6, 1));
            e->Pole[331]->ustawDana(Wartosc(true));
            e->Pole.jako<PrzyciskMiesiecy>(332)->ustawMiesiac(2, true);
            {
                SkryptowanyRozmowca nicNiePokazano;
                EXPECT_TRUE(e->zapisz());
            }
            przetworzZdarzenia();
            const auto w = firma();
            EXPECT_EQ(w.first, Data(2021, 6, 1)) << "the other program's start date undone";
            EXPECT_EQ(w.second, "NTNNNNNNNNNN");
        }
        {
            przedRozwidleniem();
            ProgramObok inny(dataInnego(Data(2022, 7, 1)));
            QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Edycja danych właściciela", nullptr, numer);
            ASSERT_TRUE(e);
            inny.start();
            EXPECT_EQ(inny.zakoncz(), "");
            e->Pole[158]->ustawDana(Wartosc(Data(2023, 3, 1)));
            {
                SkryptowanyRozmowca r;
                r.oczekujNiepowodzenia("Pole „Data rozpoczęcia działalności” zostało w tym czasie zmienione na "
                                       "innym stanowisku na „" +
                                       DTOC(Data(2022, 7, 1)) + "”. W tym oknie wpisano „" + DTOC(Data(2023, 3, 1)) +
                                       "”. Dane właściciela zostały zapisane, a w danych firmy pozostawiono wartość "
                                       "zapisaną na innym stanowisku.");
                EXPECT_TRUE(e->zapisz());
                EXPECT_TRUE(r.wszystkiePokazane());
            }
            przetworzZdarzenia();
            EXPECT_EQ(firma().first, Data(2022, 7, 1)) << "the other program's start date overwritten unasked";
        }
    }
}

// A PESEL, an account or an insurance code pasted from a web page or a PDF, in files and on the
// server: its blanks, dashes and full-width digits are cleaned and the clean value is stored; a
// character that is none of the number's stays and the save is refused naming the field, never
// with the paste dropped and the old value saved in silence.
TEST(ZapisWspolnikaSql, PastedIdentifiersAreStoredCleanOrRefusedByNameInBothModes)
{
    struct Przypadek {
        int slot;
        const char* kolumna;
        const char* wklejone;
        std::string zapisane; // what the column holds after the save
        std::string blad;     // the refusal, when the save is refused
    };
    const Przypadek przypadki[] = {
        {EdycjaWspolnikow::PESEL, "PESEL", "44051401359 ", "44051401359", ""},
        {EdycjaWspolnikow::PESEL, "PESEL", "\uff14\uff14\uff10\uff15\uff11\uff14\uff10\uff11\uff13\uff15\uff19",
         "44051401359", ""},
        {EdycjaWspolnikow::PESEL, "PESEL", "440514\u00a0013\u201059", "44051401359", ""},
        {157, "KOD_T_UB", "05 70 00", "057000", ""},
        {126, "KONTO", "PL27\u00a01140\u00a02004\u00a00000\u00a03002\u00a00135\u00a05387",
         "PL27 1140 2004 0000 3002 0135 5387", ""},
        {126, "KONTO", "PL27-1140-2004-0000-3002-0135-5387", "PL27 1140 2004 0000 3002 0135 5387", ""},
        {EdycjaWspolnikow::PESEL, "PESEL", "4405140135X", "44051401359",
         "Pole „PESEL” zawiera znak „X”, którego nie może w nim być."},
        {157, "KOD_T_UB", "05.70.00", "051000",
         "Kod tytułu ubezpieczenia jest nieprawidłowy. Kod składa się z sześciu cyfr, np. 051000."},
    };
    // The payer's numbers on their tab are cleaned the same way.
    {
        KorzenWlasciciela k;
        QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, k.numer);
        ASSERT_TRUE(e);
        const std::tuple<int, const char*, const char*> platnik[] = {
            {166, "\u00a0PL526\u2013104\u201308\u201328", "PL526-104-08-28"},
            {167, "123\u00a0456-785", "123456785"},
            {168, "\uff14\uff14051401359 ", "44051401359"}};
        for (const auto& [slot, wklejone, pokazane] : platnik) {
            auto* pole = dynamic_cast<PoleTekstowe*>(e->Pole[static_cast<std::size_t>(slot)]);
            ASSERT_NE(pole, nullptr);
            pole->linia()->selectAll();
            QApplication::clipboard()->setText(QString::fromUtf8(wklejone));
            pole->linia()->paste();
            EXPECT_EQ(pole->linia()->text(), QString::fromUtf8(pokazane)) << slot;
            EXPECT_EQ(pole->bladWartosci("Pole"), "");
        }
        e->destroy();
        przetworzZdarzenia();
    }
    for (const bool naSerwerze : {false, true}) {
        SCOPED_TRACE(naSerwerze ? "serwer" : "pliki");
        if (naSerwerze) WYMAGA_SERWERA_SQL();
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(p.wklejone);
            KorzenWlasciciela k;
            std::optional<TabeleNaSerwerzeTestowym> serwer;
            if (naSerwerze) {
                serwer.emplace(std::vector<std::string>{"WSPOLNIK", "FIRMA"});
                SkryptowanyRozmowca rozmowca;
                ASSERT_EQ(serwer->przenies(), "");
            }
            const KorzenWlasciciela::Obraz przed = KorzenWlasciciela::obraz("WSPOLNIK", k.numer);
            QPointer<EdycjaWspolnikow> e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, k.numer);
            ASSERT_TRUE(e);
            // The birth date the PESEL gives: its change asks nothing.
            e->Pole[EdycjaWspolnikow::DATAURODZE]->ustawDana(Wartosc(Data(1944, 5, 14)));
            auto* pole = dynamic_cast<PoleTekstowe*>(e->Pole[static_cast<std::size_t>(p.slot)]);
            ASSERT_NE(pole, nullptr);
            {
                SkryptowanyRozmowca rozmowca;
                if (!p.blad.empty()) rozmowca.oczekujNiepowodzenia(p.blad);
                pole->linia()->setFocus();
                pole->linia()->selectAll();
                QApplication::clipboard()->setText(QString::fromUtf8(p.wklejone));
                pole->linia()->paste();
                EXPECT_EQ(e->zapiszRekord(), p.blad.empty());
            }
            e->destroy();
            przetworzZdarzenia();
            if (!p.blad.empty()) {
                EXPECT_EQ(KorzenWlasciciela::obraz("WSPOLNIK", k.numer), przed) << "nothing written";
                continue;
            }
            ASSERT_GT(OTWORZZBIOR("WSPOLNIK", Wartosc(0), false), 0);
            biezacyObszar().idzDo(k.numer);
            EXPECT_EQ(RTRIM(biezacyObszar().pole(p.kolumna).jakoTekst()), p.zapisane);
            ZAMKNIJZBIOR();
        }
    }
}

namespace {

// A lump-sum owner of 2026 who did not choose the previous year's revenue (slot 308 off; on
// when poprzedniRok, zepsuj having ticked it in the row), the register holding one document of
// each month's revenue (rows 1 to 12 in month order), on the files or moved to the server
// (naSerwerze); zepsuj damages a stored number once the register stands where it is read. The
// owner editor opened (telling powiadomienie, when given, as it opens), its automatic health
// calculation ticked.
void otworzZusRyczaltu(KorzenWlasciciela& k, const double (&przychody)[12], bool naSerwerze,
                       std::optional<TabeleNaSerwerzeTestowym>& serwer, const std::function<void()>& zepsuj,
                       QPointer<EdycjaWspolnikow>& e, const std::string& powiadomienie = {}, bool poprzedniRok = false)
{
    auto f = std::make_shared<Firma>();
    f->IloscWspolnikow = f->IloscOsobFizycznych = 1;
    f->ustawPole("FORMA_PRAW", Wartosc("F"));
    f->ustawPole("RYCZALT", Wartosc(true));
    ZmiennePubliczne::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    ASSERT_NO_FATAL_FAILURE(stawkiWbudowane(k.korzen));
    ASSERT_TRUE(XDLCREATE(k.korzen + "2026/DZIENNIK", "DZIENNIK"));
    ASSERT_GT(OTWORZZBIOR("DZIENNIK", Wartosc(0), false), 0);
    for (int m = 1; m <= 12; ++m) {
        ASSERT_TRUE(RECAPPEND());
        biezacyObszar().ustawPole("ROK", Wartosc(2026));
        biezacyObszar().ustawPole("MIES_KS", Wartosc(m));
        biezacyObszar().ustawPole("KSIEGA", Wartosc(1));
        biezacyObszar().ustawPole("K_7", Wartosc(przychody[m - 1]));
        RECUNLOCK();
    }
    ZAMKNIJZBIOR();
    PULAZBIOROW().zamknijWszystkie();
    if (naSerwerze) {
        serwer.emplace(std::vector<std::string>{"WSPOLNIK", "FIRMA", "DZIENNIK"});
        SkryptowanyRozmowca rozmowca;
        ASSERT_EQ(serwer->przenies(), "");
    }
    if (zepsuj) {
        ASSERT_NO_FATAL_FAILURE(zepsuj());
    }
    {
        SkryptowanyRozmowca rozmowca;
        if (!powiadomienie.empty()) rozmowca.oczekujPowiadomienia(powiadomienie);
        ASSERT_NO_THROW(e = EdycjaWspolnikow::nowe("Dane właściciela", nullptr, k.numer));
        ASSERT_TRUE(e);
        przetworzZdarzenia();
    }
    auto* zPoprzedniegoRoku = dynamic_cast<PoleZaznaczenia*>(e->Pole[308]);
    auto* automatycznie = dynamic_cast<PoleZaznaczenia*>(e->Pole[314]);
    ASSERT_NE(zPoprzedniegoRoku, nullptr);
    ASSERT_NE(automatycznie, nullptr);
    ASSERT_EQ(zPoprzedniegoRoku->pobierzDana().jakoLogiczna(), poprzedniRok);
    SkryptowanyRozmowca rozmowca;
    rozmowca.oczekuj(RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, OSTRZEZENIE_AUTOMATYCZNEJ_ZDROWOTNEJ);
    automatycznie->pole()->click();
}

// The month's lump-sum health base of 2026 by the year's revenue to that month (grosze): 60 %,
// 100 % or 180 % of the fourth quarter's average wage (January 2026 that of 2024, 8 549,18 zł,
// the months after that of 2025, 9 228,64 zł).
long long podstawaRyczaltu2026(int /*miesiac*/, long long narastajaco)
{
    // 2025's fourth-quarter average wage, for every month of 2026, January among them.
    const long long swp = 922864;
    const int procent = narastajaco <= 6000000 ? 60 : narastajaco <= 30000000 ? 100 : 180;
    return (swp * procent + 50) / 100;
}

} // namespace

// A lump-sum owner who did not choose the previous year's revenue (slot 308 off): the editor's
// ZUS page takes each month's health base from the year's revenue from 1 January to that
// month as the register holds it, on the files and with the register on the server. The
// revenue passes 60 000 zł in March and 300 000 zł in August; each month against a model in
// grosze, 9 % of the base.
TEST(ZapisWspolnikaSql, ALumpSumOwnersHealthOnTheZusPageFollowsTheYearsRevenueInBothModes)
{
    WYMAGA_SERWERA_SQL();
    const double przychody[12] = {20000, 30000, 15000, 50000, 50000, 50000, 50000, 40000, 1000, 1000, 1000, 1000};
    for (const bool naSerwerze : {false, true}) {
        SCOPED_TRACE(naSerwerze ? "serwer" : "pliki");
        KorzenWlasciciela k;
        std::optional<TabeleNaSerwerzeTestowym> serwer;
        QPointer<EdycjaWspolnikow> e;
        ASSERT_NO_FATAL_FAILURE(otworzZusRyczaltu(k, przychody, naSerwerze, serwer, {}, e));
        ZusWspolnika z;
        z.fromArray(Wartosc(e->aTabelaZUS));
        long long narastajaco = 0;
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(m);
            narastajaco += std::llround(przychody[m - 1] * 100);
            const long long podstawa = podstawaRyczaltu2026(m, narastajaco);
            const auto& miesiac = z.miesiace[static_cast<std::size_t>(m - 1)];
            ASSERT_TRUE(miesiac.podstawaZdrowotna.has_value());
            EXPECT_EQ(std::llround(*miesiac.podstawaZdrowotna * 100), podstawa);
            EXPECT_EQ(std::llround(miesiac.zdrowotna * 100), (podstawa * 9 + 50) / 100);
        }
        EXPECT_EQ(e->brakStawek(), "");
        e->destroy();
        przetworzZdarzenia();
    }
}

// The same owner with one number of the register damaged (in May's document, row 5, unless
// the month itself is damaged), on the files and with the register on the server: the health
// contribution of every month whose revenue to date takes that document in is none (no amount,
// never 0,00 zł), and the page says which months and names the table, field and row; the months
// before keep their bases, and the social contributions of every month stay.
TEST(ZapisWspolnikaSql, ALumpSumOwnersHealthAfterADamagedRevenueIsNoneAndNamedInBothModes)
{
    WYMAGA_SERWERA_SQL();
    const double przychody[12] = {20000, 30000, 15000, 50000, 50000, 50000, 50000, 40000, 1000, 1000, 1000, 1000};
    struct Przypadek {
        bool naSerwerze;
        const char* pole;
        std::string zly;
        int od; // the first month without its health contribution
        const char* tabela = "DZIENNIK";
    };
    const std::vector<std::string> zle = uszkodzoneLiczby(14);
    std::vector<Przypadek> przypadki;
    for (const std::string& zly : {zle[0], zle[1], zle[2], zle[6]})
        przypadki.push_back({false, "K_7", zly, 5});
    przypadki.push_back({false, "K_12", "-inf", 5});
    // A document whose book or year cannot be told may count in its month.
    przypadki.push_back({false, "KSIEGA", "x", 5});
    // A document whose month cannot be told may count in any.
    przypadki.push_back({false, "MIES_KS", std::string("\xff", 1), 1});
    przypadki.push_back({true, "K_7", "NaN", 5});
    przypadki.push_back({true, "MIES_KS", "NaN", 1});
    // The owner's share of May: his part of the revenue to date from May on is not known.
    przypadki.push_back({false, "UDZIAL05", "nan", 5, "WSPOLNIK"});
    przypadki.push_back({true, "UDZIAL05", "NaN", 5, "WSPOLNIK"});
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.naSerwerze ? "serwer " : "pliki ") + p.pole + " " + p.zly);
        KorzenWlasciciela k;
        std::optional<TabeleNaSerwerzeTestowym> serwer;
        QPointer<EdycjaWspolnikow> e;
        const bool dziennik = std::string(p.tabela) == "DZIENNIK";
        const std::uint32_t wiersz = dziennik ? 5 : k.numer;
        const auto zepsuj = [&] {
            if (p.naSerwerze)
                PolaczenieSql::biezace().wykonaj(std::string("UPDATE ") + p.tabela + " SET " + p.pole + " = '" + p.zly +
                                                 "'" + (dziennik ? " WHERE mies_ks = 5" : ""));
            else
                zepsujPole(k.korzen + "2026/" + p.tabela + ".DBF", wiersz, p.pole, p.zly);
        };
        // A damaged number of the owner's row is named once as the editor opens.
        const std::string powiadomienie =
            dziennik ? std::string()
                     : "Zapisana wartość „" + p.zly + "” w tabeli „WSPOLNIK.DBF”, pole „" + p.pole + "”, wiersz " +
                           std::to_string(wiersz) +
                           ", nie jest liczbą (cyfry z kropką dziesiętną). Wpisz właściwe wartości i zapisz; do tego "
                           "czasu nie liczy się z nich żadnej kwoty.";
        ASSERT_NO_FATAL_FAILURE(otworzZusRyczaltu(k, przychody, p.naSerwerze, serwer, zepsuj, e, powiadomienie));
        // The lowest social base from January, as the page's "Wprowadź" gives it.
        {
            SkryptowanyRozmowca rozmowca;
            e->WprowadzZUS(1, "S", true, false);
        }
        const Tablica& tabela = *e->aTabelaZUS;
        ASSERT_EQ(tabela.size(), 12u);
        long long narastajaco = 0;
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(m);
            narastajaco += std::llround(przychody[m - 1] * 100);
            const Tablica& w = *tabela[static_cast<std::size_t>(m - 1)].tablica();
            ASSERT_GT(w.size(), static_cast<std::size_t>(ZusWspolnika::ZDROWOTNA));
            EXPECT_TRUE(w[ZusWspolnika::EMERYTALNA].jestLiczba() && w[ZusWspolnika::EMERYTALNA].liczba() > 0)
                << w[ZusWspolnika::EMERYTALNA].opis();
            if (m < p.od) {
                const long long podstawa = podstawaRyczaltu2026(m, narastajaco);
                EXPECT_EQ(std::llround(w[ZusWspolnika::ZDROWOTNA].jakoLiczba() * 100), (podstawa * 9 + 50) / 100);
            } else {
                EXPECT_TRUE(w[ZusWspolnika::ZDROWOTNA].jestNil()) << w[ZusWspolnika::ZDROWOTNA].opis();
            }
        }
        const std::string slowa = e->brakStawek();
        const std::string miesiace = (p.od == 1 ? "01" : "05") + std::string(".2026-12.2026");
        EXPECT_NE(slowa.find("Nie obliczono składki zdrowotnej za miesiące: " + miesiace), std::string::npos) << slowa;
        EXPECT_NE(slowa.find(std::string("w tabeli „") + p.tabela + ".DBF”, pole „" + p.pole + "”, wiersz " +
                             std::to_string(wiersz)),
                  std::string::npos)
            << slowa;
        e->destroy();
        przetworzZdarzenia();
    }
}

// An owner who pays by last year's revenue whose stored amount is damaged: the form shows it as
// none and the page computes no month's health contribution from it (never the lowest base of a
// revenue read as 0), naming the field; once a revenue is typed, the page takes it.
TEST(ZapisWspolnikaSql, ALumpSumOwnerPayingByADamagedLastYearsRevenueHasNoHealthUntilOneIsTyped)
{
    WYMAGA_SERWERA_SQL();
    const double przychody[12] = {20000, 30000, 15000, 50000, 50000, 50000, 50000, 40000, 1000, 1000, 1000, 1000};
    std::vector<std::pair<bool, std::string>> przypadki;
    // The kinds whose text the notice quotes as it stands (bytes are named by their codes there).
    for (const std::string& zly : uszkodzoneLiczby(14))
        if (std::all_of(zly.begin(), zly.end(), [](char c) { return c >= 0x20 && c < 0x7f; }))
            przypadki.emplace_back(false, zly);
    przypadki.emplace_back(true, "NaN");
    for (const auto& [naSerwerze, zly] : przypadki) {
        SCOPED_TRACE(std::string(naSerwerze ? "serwer " : "pliki ") + zly);
        KorzenWlasciciela k;
        std::optional<TabeleNaSerwerzeTestowym> serwer;
        QPointer<EdycjaWspolnikow> e;
        const auto zepsuj = [&] {
            if (naSerwerze) {
                PolaczenieSql::biezace().wykonaj("UPDATE WSPOLNIK SET DRA_NPPZR = true, DRA_PPR = '" + zly + "'");
            } else {
                zepsujPole(k.korzen + "2026/WSPOLNIK.DBF", k.numer, "DRA_NPPZR", "T");
                zepsujPole(k.korzen + "2026/WSPOLNIK.DBF", k.numer, "DRA_PPR", zly);
            }
        };
        const std::string powiadomienie =
            "Zapisana wartość „" + zly + "” w tabeli „WSPOLNIK.DBF”, pole „DRA_PPR”, wiersz " +
            std::to_string(k.numer) +
            ", nie jest liczbą (cyfry z kropką dziesiętną). Wpisz właściwe wartości i zapisz; do tego czasu nie liczy "
            "się z nich żadnej kwoty.";
        ASSERT_NO_FATAL_FAILURE(otworzZusRyczaltu(k, przychody, naSerwerze, serwer, zepsuj, e, powiadomienie, true));
        const auto zdrowotne = [&] {
            SkryptowanyRozmowca rozmowca;
            e->WprowadzZUS(1, "S", true, false);
            std::vector<Wartosc> w;
            for (const Wartosc& m : *e->aTabelaZUS)
                w.push_back((*m.tablica())[ZusWspolnika::ZDROWOTNA]);
            return w;
        };
        for (const Wartosc& w : zdrowotne())
            EXPECT_TRUE(w.jestNil()) << w.opis();
        const std::string slowa = e->brakStawek();
        EXPECT_NE(slowa.find("Nie obliczono składki zdrowotnej za miesiące: 01.2026-12.2026"), std::string::npos)
            << slowa;
        EXPECT_NE(slowa.find("pole „DRA_PPR”"), std::string::npos) << slowa;
        // The revenue typed: every month's contribution by it, nothing left unsaid.
        e->Pole[309]->ustawDana(Wartosc(100000.0));
        for (const Wartosc& w : zdrowotne())
            EXPECT_TRUE(w.jestLiczba() && w.liczba() > 0) << w.opis();
        EXPECT_EQ(e->brakStawek().find("Nie obliczono składki zdrowotnej"), std::string::npos) << e->brakStawek();
        e->destroy();
        przetworzZdarzenia();
    }
}

} // namespace testy_zapis_wspolnika_sql
