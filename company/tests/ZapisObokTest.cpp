// Two workstations saving the year's company row, in files and with the row on the PostgreSQL
// test server: the company editor and the page "Numeracja faktur oraz dokumentów magazynowych"
// opened here, another program (a process of its own on the same data root) saving meanwhile.
// A column only the other changed keeps the other's value; a column both changed is asked about,
// the other's value and the field named, and "Nie" stores nothing of this window.

#include "FirmaTestowa.h"

#include "FormaDanych.h"
#include "OknoEdycjiOpcji.h"
#include "OpcjeNumeracji.h"
#include "PoleKontaBankowego.h"
#include "ProgramObok.h"
#include "PrzedBlokadaRekordu.h"
#include "Przetwarzanie.h"
#include "SkryptowanyRozmowca.h"
#include "TabeleNaSerwerzeTestowym.h"
#include "Ustawienia.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace testy_zapis_obok {

using namespace jx;
using namespace testy_firmy;
using testy::Forma;

namespace {

std::string pytanieOZmianie(const std::string& pole, const std::string& inna, const std::string& wpisana)
{
    return "Pole „" + pole + "” zostało w tym czasie zmienione na innym stanowisku na „" + inna +
           "”. W tym oknie wpisano „" + wpisana + "”.\r\n\r\nCzy zapisać wartość wpisaną w tym oknie?";
}

// The record editor's form of the question, whose "Nie" saves the window's other edits.
std::string pytanieOZmianieZPozostalymi(const std::string& pole, const std::string& inna, const std::string& wpisana)
{
    return pytanieOZmianie(pole, inna, wpisana) +
           "\r\n\r\n„Nie” zachowa wartość zapisaną na innym stanowisku i zapisze pozostałe zmiany z tego okna. "
           "„Anuluj” nie zapisze niczego, zmiany pozostaną w oknie.";
}

const std::string kInnyUrzad = "Urząd Skarbowy Warszawa-Wola";
const std::string kInneKonto = "PL59109010140000071219810000";

class ZapisObok : public ::testing::TestWithParam<Forma> {
protected:
    void SetUp() override
    {
        FORMA_WYMAGA_SERWERA(GetParam());
        dane_.emplace();
        dane_->firma(osobaFizyczna());
        // The owner whose office the company editor offers to change with the company's.
        dane_->dopisz("WSPOLNIK", {{"NAZWISKO", Wartosc("Kowalski")},
                                   {"IMIE", Wartosc("Jan")},
                                   {"PESEL", Wartosc("44051401359")},
                                   {"URZADSKARB", Wartosc(kUrzad)}});
        const std::filesystem::path korzen = dane_->korzen.korzen;
        // The options the numbering page is saved with.
        std::filesystem::create_directories(korzen / "Rdzen" / "Ustawienia");
        poprzednieOpcje_ = ZmiennePubliczne::pobierz("Opcje");
        poprzedniRdzen_ = ZmiennePubliczne::pobierz("KatalogRdzenia");
        ZmiennePubliczne::ustaw("KatalogRdzenia", (korzen / "Rdzen").string() + "/");
        Ustawienia::ustawKatalog((korzen / "Rdzen" / "Ustawienia").string());
        Ustawienia::zapomnij();
        OknoEdycjiOpcji::resetuj();
        zarejestrujOpcjeNumeracji();
        // Each program's scratch copies of server tables in the data root, gone with it.
        const char* tmp = std::getenv("TMPDIR");
        bylTmp_ = tmp ? tmp : "";
        std::filesystem::create_directories(korzen / "robocze");
        ::setenv("TMPDIR", (korzen / "robocze").c_str(), 1);
        if (GetParam() == Forma::Serwer) {
            PULAZBIOROW().zamknijWszystkie();
            serwer_.emplace(std::vector<std::string>{"FIRMA", "WSPOLNIK"});
            testy::SkryptowanyRozmowca cicho;
            ASSERT_EQ(serwer_->przenies(), "");
            WybierzTaFirme();
        } else {
            ZmiennePubliczne::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
        }
    }
    void TearDown() override
    {
        OknoEdycjiOpcji::resetuj();
        przetworz();
        Ustawienia::zapomnij();
        Ustawienia::ustawKatalog("");
        serwer_.reset();
        ZmiennePubliczne::ustaw("Opcje", poprzednieOpcje_);
        ZmiennePubliczne::ustaw("KatalogRdzenia", poprzedniRdzen_);
        dane_.reset();
        bylTmp_.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", bylTmp_.c_str(), 1);
    }

    // Nothing of this program open and no connection: the other program, forked next, shares
    // neither and makes its own.
    static void przedRozwidleniem()
    {
        PULAZBIOROW().zamknijWszystkie();
        PolaczenieSql::biezace().rozlacz();
    }

    // The company editor's save in another program: `slot` given `wartosc`.
    static std::function<void()> zapisEdytora(int slot, std::string wartosc)
    {
        return [slot, wartosc] {
            Otwarty e;
            if (!e.e) throw std::runtime_error("edytor firmy nie został otwarty");
            e.ustaw(slot, Wartosc(wartosc));
            if (!e->zapisz()) throw std::runtime_error("edytor firmy nie zapisał zmian");
        };
    }

    static OpcjeNumeracji* stronaNumeracji()
    {
        OknoEdycjiOpcji::Stworz(OknoEdycjiOpcji::STRONA_NUMERACJI);
        OknoEdycjiOpcji* okno = OknoEdycjiOpcji::otwarte();
        if (okno == nullptr) return nullptr;
        return dynamic_cast<OpcjeNumeracji*>(okno->findChild<QWidget*>(OknoEdycjiOpcji::KLASA_NUMERACJI));
    }

    // The numbering page's save in another program: the invoices' or the documents' format.
    static std::function<void()> zapisNumeracji(bool faktur, std::string format)
    {
        return [faktur, format] {
            OpcjeNumeracji* s = stronaNumeracji();
            if (s == nullptr) throw std::runtime_error("strona numeracji nie została otwarta");
            (faktur ? s->formatFaktur : s->formatDokumentow)->setText(QString::fromStdString(format));
            if (!OknoEdycjiOpcji::otwarte()->zapisz()) throw std::runtime_error("numeracja nie została zapisana");
        };
    }

    std::string kolumna(const char* nazwa) const { return RTRIM(dane_->tekst(nazwa)); }
    bool ryczalt() const { return dane_->kolumna("FIRMA", "RYCZALT").jakoLogiczna(); }

    std::optional<DaneFirmy> dane_;
    std::optional<testy::TabeleNaSerwerzeTestowym> serwer_;
    Wartosc poprzednieOpcje_, poprzedniRdzen_;
    std::string bylTmp_;
};

} // namespace

// The other workstation changes the phone number while the editor is open here; the e-mail
// changed here is saved beside it, and a second save of this window takes nothing back. The
// same with the other editor a window of this program.
TEST_P(ZapisObok, TheCompanyEditorKeepsAColumnAnotherWorkstationSaved)
{
    for (const bool innyProgram : {true, false}) {
        SCOPED_TRACE(innyProgram ? "inny program" : "drugie okno tego programu");
        Sasiedzi sasiedzi;
        const std::string telefon = innyProgram ? "22 111 11 11" : "22 333 33 33";
        przedRozwidleniem();
        std::optional<testy::ProgramObok> inny;
        if (innyProgram) inny.emplace(zapisEdytora(30, telefon));
        Otwarty a;
        ASSERT_TRUE(a.e);
        if (inny) {
            inny->start();
            EXPECT_EQ(inny->zakoncz(), "");
        } else {
            testy::SkryptowanyRozmowca nic;
            zapisEdytora(30, telefon)();
        }
        EXPECT_EQ(kolumna("TELEFON"), telefon);
        testy::SkryptowanyRozmowca nicNiePokazano;
        a.ustaw(43, Wartosc(std::string("biuro@piekarnia.pl")));
        ASSERT_TRUE(a->zapiszRekord());
        EXPECT_EQ(kolumna("TELEFON"), telefon) << "zmiana innego stanowiska została cofnięta";
        EXPECT_EQ(kolumna("EMAIL"), "biuro@piekarnia.pl");
        a.ustaw(2, Wartosc(std::string("Piekarnia Jan Kowalski i Syn")));
        ASSERT_TRUE(a->zapisz());
        EXPECT_EQ(kolumna("TELEFON"), telefon);
        EXPECT_EQ(kolumna("NAZWAPELNA"), "Piekarnia Jan Kowalski i Syn");
        a.zamknij();
    }
}

// Both change the phone number: the user here is asked, shown the other's number and the field's
// label. "Tak" stores this window's; "Nie" keeps the other's number and saves the e-mail typed
// here, saying so; "Anuluj" writes nothing and keeps the editor with its edits.
TEST_P(ZapisObok, TheCompanyEditorAsksAboutAColumnBothWorkstationsChanged)
{
    const std::optional<bool> odpowiedzi[] = {std::nullopt, false, true};
    for (const std::optional<bool> odpowiedz : odpowiedzi) {
        SCOPED_TRACE(!odpowiedz ? "anuluj" : *odpowiedz ? "tak" : "nie");
        const bool zapisac = odpowiedz.value_or(false);
        const bool zapisano = odpowiedz.has_value();
        Sasiedzi sasiedzi;
        przedRozwidleniem();
        testy::ProgramObok inny(zapisEdytora(30, "22 111 11 11"));
        Otwarty a;
        ASSERT_TRUE(a.e);
        inny.start();
        EXPECT_EQ(inny.zakoncz(), "");
        a.ustaw(30, Wartosc(std::string("22 222 22 22")));
        a.ustaw(43, Wartosc(std::string("biuro@piekarnia.pl")));
        testy::SkryptowanyRozmowca r;
        r.oczekujPytaniaZAnulowaniem(pytanieOZmianieZPozostalymi("Telefon/fax", "22 111 11 11", "22 222 22 22"),
                                     odpowiedz);
        if (odpowiedz == false)
            r.oczekujPowiadomienia("Zapisano zmiany wprowadzone w tym oknie z wyjątkiem:\r\n– pole „Telefon/fax” "
                                   "zachowało wartość „22 111 11 11” zapisaną na innym stanowisku.");
        EXPECT_EQ(a->zapisz(), zapisano);
        EXPECT_TRUE(r.wszystkiePokazane());
        EXPECT_EQ(kolumna("TELEFON"), zapisac ? "22 222 22 22" : "22 111 11 11");
        EXPECT_EQ(kolumna("EMAIL"), zapisano ? "biuro@piekarnia.pl" : "");
        if (!zapisano) {
            ASSERT_TRUE(a.e);
            EXPECT_EQ(RTRIM(a.tekst(30)), "22 222 22 22") << "the edits stay";
        }
        a.zamknij();
        // the row is put back for the next case
        przedRozwidleniem();
        testy::ProgramObok powrot([] {
            Otwarty e;
            e.ustaw(30, Wartosc(std::string()));
            e.ustaw(43, Wartosc(std::string()));
            if (!e->zapisz()) throw std::runtime_error("nie zapisano");
        });
        EXPECT_EQ(powrot.zakoncz(), "");
    }
}

// Another workstation changes the company's tax office and the bank account, and the owner's
// office to the same, while the editor is open here; the phone number saved here asks nothing
// about an office or an account this user never changed, and takes neither back, in the
// company's row or the owner's.
TEST_P(ZapisObok, TheCompanyEditorAsksNothingAboutTheOfficeOrAccountAnotherWorkstationChanged)
{
    Sasiedzi sasiedzi;
    przedRozwidleniem();
    // The other's owner is changed in its own row, as that workstation's owner editor saves it.
    testy::UzytkownikObok uzytkownikInnego;
    uzytkownikInnego.tak = [](const Komunikat&) { return false; };
    testy::ProgramObok inny(
        [] {
            {
                Otwarty e;
                if (!e.e) throw std::runtime_error("edytor firmy nie został otwarty");
                e.ustaw(5, Wartosc(kInnyUrzad));
                e->Pole.jako<PoleKontaBankowego>(19)->ustawKonto(kInneKonto, "PLN");
                if (!e->zapisz()) throw std::runtime_error("edytor firmy nie zapisał zmian");
            }
            KontekstZbioru k;
            if (!k.otworz("WSPOLNIK")) throw std::runtime_error("brak WSPOLNIK");
            ObszarRoboczy& o = biezacyObszar();
            if (!o.zablokujRekord()) throw std::runtime_error("wiersz właściciela zablokowany");
            o.ustawPole("URZADSKARB", Wartosc(kInnyUrzad));
            o.odblokujRekordy();
        },
        uzytkownikInnego);
    Otwarty a;
    ASSERT_TRUE(a.e);
    inny.start();
    EXPECT_EQ(inny.zakoncz(), "[" + std::string(EdycjaFirmy::PYTANIE_O_URZAD_WLASCICIELI) + "]");
    ASSERT_EQ(kolumna("URZADSKARB"), kInnyUrzad);
    ASSERT_EQ(RTRIM(dane_->kolumna("WSPOLNIK", "URZADSKARB").jakoTekst()), kInnyUrzad);
    {
        testy::SkryptowanyRozmowca nicNiePokazano;
        a.ustaw(30, Wartosc(std::string("22 222 22 22")));
        ASSERT_TRUE(a->zapiszRekord());
    }
    EXPECT_EQ(kolumna("TELEFON"), "22 222 22 22");
    EXPECT_EQ(kolumna("URZADSKARB"), kInnyUrzad);
    EXPECT_EQ(RTRIM(dane_->kolumna("WSPOLNIK", "URZADSKARB").jakoTekst()), kInnyUrzad)
        << "urząd właściciela cofnięty do wczytanego w tym oknie";
    EXPECT_EQ(kolumna("KONTO"), kInneKonto);
    EXPECT_TRUE(sasiedzi.konta.empty()) << "zmiana konta, której ten użytkownik nie zrobił";

    // The office changed here after all, over the other's (the window still shows the one it
    // loaded): asked about the other's first; "Tak" stores this one, and the owner's question
    // follows, whose "Tak" gives the owner this one.
    const std::string urzad = "Urząd Skarbowy Warszawa-Bielany";
    testy::SkryptowanyRozmowca r;
    r.oczekujPytaniaZAnulowaniem(pytanieOZmianieZPozostalymi("Urząd skarbowy", kInnyUrzad, urzad), true);
    r.oczekujPytania(EdycjaFirmy::PYTANIE_O_URZAD_WLASCICIELI, true);
    a.ustaw(5, Wartosc(urzad));
    ASSERT_TRUE(a->zapisz());
    EXPECT_TRUE(r.wszystkiePokazane());
    EXPECT_EQ(kolumna("URZADSKARB"), urzad);
    EXPECT_EQ(RTRIM(dane_->kolumna("WSPOLNIK", "URZADSKARB").jakoTekst()), urzad);
    a.zamknij();
}

// The default invoice format the editor writes into a blank one on opening: a format another
// workstation saves between the editor's look at the row and its lock is kept, and shown.
TEST_P(ZapisObok, TheDefaultInvoiceFormatOnOpeningKeepsOneAnotherWorkstationSavedBeforeTheLock)
{
    Sasiedzi sasiedzi;
    const auto zapiszFormat = [](const std::string& format) {
        KontekstZbioru k;
        if (!k.otworz("FIRMA")) throw std::runtime_error("brak FIRMA");
        ObszarRoboczy& o = biezacyObszar();
        if (!o.zablokujRekord()) throw std::runtime_error("wiersz firmy zablokowany");
        o.ustawPole("FORMAT_FA", Wartosc(format));
        o.odblokujRekordy();
    };
    zapiszFormat("");
    przedRozwidleniem();
    testy::ProgramObok inny([zapiszFormat] { zapiszFormat("FV/NNNNN/RRRR"); });
    bool zapisal = false;
    przedBlokadaRekordu() = [&](ObszarRoboczy& o) {
        if (zapisal || !o.maPole("FORMAT_FA")) return;
        zapisal = true;
        inny.start();
        EXPECT_EQ(inny.zakoncz(), "");
    };
    Otwarty a;
    przedBlokadaRekordu() = nullptr;
    ASSERT_TRUE(a.e);
    EXPECT_TRUE(zapisal);
    EXPECT_EQ(kolumna("FORMAT_FA"), "FV/NNNNN/RRRR") << "format innego stanowiska nadpisany domyślnym";
    a.zamknij();
}

// The numbering page open here while another workstation saves the warehouse documents' format:
// the invoices' format saved here keeps it. Both change the invoices' format: asked; "Anuluj"
// writes nothing of the page, "Nie" keeps the other's format and saves the page's other one.
TEST_P(ZapisObok, TheNumberingPageKeepsAFormatAnotherWorkstationSavedAndAsksAboutTheSameOne)
{
    Sasiedzi sasiedzi;
    {
        przedRozwidleniem();
        testy::ProgramObok inny(zapisNumeracji(false, "WZ/nnnnn/RRRR"));
        OpcjeNumeracji* s = stronaNumeracji();
        ASSERT_NE(s, nullptr);
        inny.start();
        EXPECT_EQ(inny.zakoncz(), "");
        EXPECT_EQ(kolumna("FORMAT_DM"), "WZ/nnnnn/RRRR");
        testy::SkryptowanyRozmowca nicNiePokazano;
        s->formatFaktur->setText("FV/NNNNN/RRRR");
        EXPECT_TRUE(OknoEdycjiOpcji::otwarte()->zapisz());
        przetworz();
        EXPECT_EQ(kolumna("FORMAT_FA"), "FV/NNNNN/RRRR");
        EXPECT_EQ(kolumna("FORMAT_DM"), "WZ/nnnnn/RRRR") << "format innego stanowiska został cofnięty";
    }
    {
        przedRozwidleniem();
        testy::ProgramObok inny(zapisNumeracji(true, "FA/NNNNN/RRRR"));
        OpcjeNumeracji* s = stronaNumeracji();
        ASSERT_NE(s, nullptr);
        inny.start();
        EXPECT_EQ(inny.zakoncz(), "");
        s->formatFaktur->setText("FS/NNNNN/RRRR");
        s->formatDokumentow->setText("PZ/nnnnn/RRRR");
        testy::SkryptowanyRozmowca r;
        r.oczekujPytaniaZAnulowaniem(
            pytanieOZmianieZPozostalymi("Format numeru faktury", "FA/NNNNN/RRRR", "FS/NNNNN/RRRR"), std::nullopt);
        r.oczekujNiepowodzenia("Nie udało się zapisać ustawień numeracji faktur i dokumentów magazynowych.\r\n\r\n"
                               "Numeracja nie została zapisana: pozostaje zapisana na innym stanowisku.");
        EXPECT_FALSE(OknoEdycjiOpcji::otwarte()->zapisz());
        EXPECT_TRUE(r.wszystkiePokazane());
        EXPECT_EQ(kolumna("FORMAT_FA"), "FA/NNNNN/RRRR");
        EXPECT_EQ(kolumna("FORMAT_DM"), "WZ/nnnnn/RRRR");
        OknoEdycjiOpcji::resetuj();
        przetworz();
    }
    {
        przedRozwidleniem();
        testy::ProgramObok inny(zapisNumeracji(true, "FB/NNNNN/RRRR"));
        OpcjeNumeracji* s = stronaNumeracji();
        ASSERT_NE(s, nullptr);
        inny.start();
        EXPECT_EQ(inny.zakoncz(), "");
        s->formatFaktur->setText("FS/NNNNN/RRRR");
        s->formatDokumentow->setText("PZ/nnnnn/RRRR");
        testy::SkryptowanyRozmowca r;
        r.oczekujPytaniaZAnulowaniem(
            pytanieOZmianieZPozostalymi("Format numeru faktury", "FB/NNNNN/RRRR", "FS/NNNNN/RRRR"), false);
        r.oczekujPowiadomienia("Zapisano zmiany wprowadzone w tym oknie z wyjątkiem:\r\n– pole „Format numeru "
                               "faktury” zachowało wartość „FB/NNNNN/RRRR” zapisaną na innym stanowisku.");
        EXPECT_TRUE(OknoEdycjiOpcji::otwarte()->zapisz());
        przetworz();
        EXPECT_TRUE(r.wszystkiePokazane());
        EXPECT_EQ(kolumna("FORMAT_FA"), "FB/NNNNN/RRRR");
        EXPECT_EQ(kolumna("FORMAT_DM"), "PZ/nnnnn/RRRR");
    }
}

// Another workstation changes the form of taxation (answering its question) and the warehouse
// documents' number format while the company editor is open here; a phone number saved here
// keeps both, and nobody here is asked about a change of the form this user never made.
TEST_P(ZapisObok, TheCompanyEditorKeepsTheFormOfTaxationAndTheNumberingAnotherWorkstationSaved)
{
    Sasiedzi sasiedzi;
    const bool formaPrzed = ryczalt();
    przedRozwidleniem();
    testy::ProgramObok forma([] {
        Otwarty e;
        if (!e.e) throw std::runtime_error("edytor firmy nie został otwarty");
        e.kliknij(7);
        if (!e->zapisz()) throw std::runtime_error("edytor firmy nie zapisał zmian");
    });
    testy::ProgramObok numeracja(zapisNumeracji(false, "WZ/nnnnn/RRRR"));
    Otwarty a;
    ASSERT_TRUE(a.e);
    forma.start();
    EXPECT_EQ(forma.zakoncz().find("[wyjątek"), std::string::npos);
    numeracja.start();
    EXPECT_EQ(numeracja.zakoncz(), "");
    const bool formaInnego = ryczalt();
    ASSERT_NE(formaInnego, formaPrzed);
    ASSERT_EQ(kolumna("FORMAT_DM"), "WZ/nnnnn/RRRR");
    testy::SkryptowanyRozmowca nicNiePokazano;
    a.ustaw(30, Wartosc(std::string("22 222 22 22")));
    ASSERT_TRUE(a->zapiszRekord());
    EXPECT_EQ(kolumna("TELEFON"), "22 222 22 22");
    EXPECT_EQ(ryczalt(), formaInnego) << "forma opodatkowania innego stanowiska została cofnięta";
    EXPECT_EQ(kolumna("FORMAT_DM"), "WZ/nnnnn/RRRR") << "format innego stanowiska został cofnięty";
    a.zamknij();
}

// The other workstation's question about its change of the form of taxation stands open: the
// company row is not held while it waits, so a save here goes through; the other's change, once
// agreed, keeps what was saved here.
TEST_P(ZapisObok, TheTaxFormQuestionOpenElsewhereHoldsNoSaveHere)
{
    Sasiedzi sasiedzi;
    const bool formaPrzed = ryczalt();
    przedRozwidleniem();
    testy::UzytkownikObok uzytkownik;
    uzytkownik.trzymaOtwarty = [](const Komunikat& k) { return k.rodzaj == RodzajKomunikatu::Pytanie; };
    testy::ProgramObok forma(
        [] {
            Otwarty e;
            if (!e.e) throw std::runtime_error("edytor firmy nie został otwarty");
            e.kliknij(7);
            if (!e->zapisz()) throw std::runtime_error("edytor firmy nie zapisał zmian");
        },
        uzytkownik);
    Otwarty a;
    ASSERT_TRUE(a.e);
    forma.start();
    ASSERT_TRUE(forma.czekaNaKomunikat());
    {
        testy::SkryptowanyRozmowca nicNiePokazano;
        a.ustaw(43, Wartosc(std::string("biuro@piekarnia.pl")));
        EXPECT_TRUE(a->zapiszRekord()) << "zapis wstrzymany pytaniem innego stanowiska";
    }
    EXPECT_EQ(kolumna("EMAIL"), "biuro@piekarnia.pl");
    forma.zamknijKomunikat();
    const std::string komunikatyInnego = forma.zakoncz();
    EXPECT_EQ(komunikatyInnego.find("[wyjątek"), std::string::npos) << komunikatyInnego;
    EXPECT_NE(ryczalt(), formaPrzed);
    EXPECT_EQ(kolumna("EMAIL"), "biuro@piekarnia.pl");
    a.zamknij();
}

INSTANTIATE_TEST_SUITE_P(Formy, ZapisObok, ::testing::Values(Forma::Pliki, Forma::Serwer), testy::nazwaFormy);

} // namespace testy_zapis_obok
