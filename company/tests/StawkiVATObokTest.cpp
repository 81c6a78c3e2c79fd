// Two and three workstations over the VAT-rate sets, in files and with STVAT on the PostgreSQL
// test server. A new set of one date saved by all of them at one instant (2 and 3 forked programs
// in turn, released together) is stored once, the others refused in words; a save of a set another
// workstation deleted meanwhile is refused in words, never told as saved, and writes nothing.
// JX_DOPISANIE_RUNDY sets the rounds of the first (20 by default).

#include "EdycjaStawekVAT.h"

#include "FormaDanych.h"
#include "PomocTabel.h"
#include "ProgramObok.h"
#include "ProgramyRazem.h"
#include "Przetwarzanie.h"
#include "SekcjaSieciowa.h"
#include "SkryptowanyRozmowca.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "vat/StawkiVAT.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

namespace testy_stawki_vat_obok {

using namespace jx;
using testy::Forma;

namespace {

const Data D2011(2011, 1, 1);
const Data D2024(2024, 4, 1);

int rundy()
{
    const char* t = std::getenv("JX_DOPISANIE_RUNDY");
    return t != nullptr && std::atoi(t) > 0 ? std::atoi(t) : 20;
}

class StawkiVATObok : public ::testing::TestWithParam<Forma> {
protected:
    void SetUp() override
    {
        // TMPDIR as it was, put back at the end.
        const char* tmp = std::getenv("TMPDIR");
        bylTmp_ = tmp ? tmp : "";
        FORMA_WYMAGA_SERWERA(GetParam());
        korzen_.emplace(2024);
        // Each program's scratch copies of server tables in the data root, gone with it.
        std::filesystem::create_directories(korzen_->korzen / "robocze");
        ::setenv("TMPDIR", (korzen_->korzen / "robocze").c_str(), 1);
        zainstalujOtwieranieTabel();
        ASSERT_TRUE(XDLCREATE((korzen_->korzen / "Tabele" / "STVAT").string(), "STVAT"));
        for (const Data& d : {D2011, D2024})
            testy::dopiszWiersz("STVAT", {{"DATA", Wartosc(d)}, {"PTU_A", Wartosc(23.0)}, {"PTU_B", Wartosc(8.0)},
                                          {"PTU_C", Wartosc(5.0)}, {"PTU_D", Wartosc(3.0)}, {"PTU_E", Wartosc(0.0)}});
        forma_.przeniesNaSerwer({"STVAT"});
        SekcjaSieciowa::ustawKatalog(korzen_->korzen.string() + "/");
        podstawy::StawkiVAT::wczytaj();
    }
    void TearDown() override
    {
        SekcjaSieciowa::ustawKatalog("");
        przetworz();
        forma_.zakoncz();
        PULAZBIOROW().zamknijWszystkie();
        podstawy::StawkiVAT::resetuj();
        bylTmp_.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", bylTmp_.c_str(), 1);
        korzen_.reset();
    }

    // Nothing of this program open and no connection: a program forked next makes its own.
    static void przedRozwidleniem()
    {
        PULAZBIOROW().zamknijWszystkie();
        PolaczenieSql::biezace().rozlacz();
    }

    // How many live rows each date has.
    static std::map<Data, int> zestawy()
    {
        std::map<Data, int> n;
        KontekstZbioru k;
        if (!k.otworz("STVAT")) return n;
        for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin())
            if (!o.usuniety()) ++n[o.pole("DATA").jakoData()];
        return n;
    }

    // The set's editor over STVAT: a new set (0) or the stored one of that date.
    static QPointer<EdycjaStawekVAT> edytor(const Data& data, std::shared_ptr<ZbiorRekordow>& zbior)
    {
        zbior = ZbiorObszaru::otworz("STVAT");
        if (zbior == nullptr) return nullptr;
        long rekord = 0;
        if (!data.pusta()) {
            zbior->wybierz();
            ObszarRoboczy& o = biezacyObszar();
            for (o.naPoczatek(); !o.eof(); o.pomin())
                if (o.pole("DATA").jakoData() == data) rekord = static_cast<long>(o.numerRekordu());
            if (rekord == 0) return nullptr;
        }
        QPointer<EdycjaStawekVAT> e = new EdycjaStawekVAT;
        e->init(rekord == 0 ? EdycjaStawekVAT::TYTUL_NOWY : EdycjaStawekVAT::TYTUL_EDYCJI, zbior, rekord);
        return e;
    }

    std::optional<testy::TymczasowyKorzen> korzen_;
    testy::FormaDanych forma_{GetParam()};
    std::string bylTmp_;
};

// What a workstation whose same new set was saved first is told (by the field's check before the
// save, or by the save that finds the set inside the date's section).
std::string odmowa(const Data& data)
{
    return std::string("[") + EdycjaStawekVAT::TEKST_ISTNIEJE + DTOC(data) + EdycjaStawekVAT::TEKST_ISTNIEJE_KONIEC +
           "]";
}

} // namespace

TEST_P(StawkiVATObok, ANewSetSavedByProgramsAtOneInstantIsStoredOnce)
{
    for (int r = 0; r < rundy(); ++r) {
        const int ile = 2 + r % 2;
        const Data data(2030 + r, 1, 1);
        SCOPED_TRACE("runda " + std::to_string(r) + ", programów " + std::to_string(ile));
        std::string wynik = testy::programyRazem(ile, [data] {
            std::shared_ptr<ZbiorRekordow> z;
            QPointer<EdycjaStawekVAT> e = edytor(Data(), z);
            if (e.isNull()) throw std::runtime_error("edytor stawek nie został otwarty");
            e->Pole[1]->ustawDana(Wartosc(data));
            e->Pole[2]->ustawDana(Wartosc(22.0));
            e->zapisz();
        });
        // Every program but the one whose set was stored is refused, in either of the words.
        int odmow = 0;
        for (const std::string& t : {odmowa(data), "[" + std::string(OknoEdycji::TEKST_KLUCZA) + "]"})
            for (std::size_t p; (p = wynik.find(t)) != std::string::npos; ++odmow)
                wynik.erase(p, t.size());
        EXPECT_EQ(wynik, "");
        EXPECT_EQ(odmow, ile - 1);
        const auto po = zestawy();
        ASSERT_EQ(po.count(data), 1u);
        ASSERT_EQ(po.at(data), 1) << "the set of " << DTOC(data) << " stored more than once";
    }
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(zestawy().size(), static_cast<std::size_t>(2 + rundy()));
}

// Another workstation deletes the set of 01.04.2024 while the editor here has it open: the rate
// typed here is refused in words a user understands, the editor stays with it, no set returns.
TEST_P(StawkiVATObok, ASetDeletedElsewhereIsRefusedAndNeverToldAsSaved)
{
    przedRozwidleniem();
    testy::ProgramObok inny([] {
        KontekstZbioru k;
        if (!k.otworz("STVAT")) throw std::runtime_error("STVAT nie została otwarta");
        ObszarRoboczy& o = biezacyObszar();
        for (o.naPoczatek(); !o.eof(); o.pomin())
            if (o.pole("DATA").jakoData() == D2024) break;
        if (o.eof() || !o.zablokujRekord()) throw std::runtime_error("zestaw nie został zablokowany");
        o.usun();
        o.odblokujRekordy();
    });
    std::shared_ptr<ZbiorRekordow> z;
    QPointer<EdycjaStawekVAT> e = edytor(D2024, z);
    ASSERT_FALSE(e.isNull());
    inny.start();
    ASSERT_EQ(inny.zakoncz(), "");
    e->Pole[2]->ustawDana(Wartosc(21.0));
    {
        testy::SkryptowanyRozmowca r;
        r.oczekujNiepowodzenia(OknoEdycji::TEKST_USUNIETEGO);
        EXPECT_FALSE(e->zapisz());
        EXPECT_TRUE(r.wszystkiePokazane());
    }
    przetworz();
    ASSERT_FALSE(e.isNull()) << "the editor stays open";
    EXPECT_EQ(e->Pole[2]->pobierzDana(), Wartosc(21.0));
    e->destroy();
    przetworz();
    z.reset();
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(zestawy(), (std::map<Data, int>{{D2011, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Formy, StawkiVATObok, ::testing::Values(Forma::Pliki, Forma::Serwer), testy::nazwaFormy);

} // namespace testy_stawki_vat_obok
