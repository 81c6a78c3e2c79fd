/*
 * Runs the office check-out and check-in against temporary company folders and reads the outcome
 * from the public variables, the counters of Biuro and a callback that counts path refreshes.
 * These are shared by the whole process, so the tests clear them before use and again at the end.
 */
#include "Biuro.h"
#include "SkryptowanyRozmowca.h"
#include "ZmiennePubliczne.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace jx;

namespace {
using Z = ZmiennePubliczne;
}

TEST(Biuro, CheckOutOfAFolderSourcePointsTheDataRootAtIt)
{
    struct Przypadek {
        std::string zrodlo; // {T}: the temporary folder
        bool przyjete;
        std::string korzen, firma;
    };
    const Przypadek przypadki[] = {
        {"FirmaA", true, "{T}/Biuro/FirmaA/", "FirmaA"},
        {"{T}/Inne/Firma B", true, "{T}/Inne/Firma B/", "Firma B"},
        {"{T}/Inne/Firma B/", true, "{T}/Inne/Firma B/", "Firma B"},
        {"", false, "", ""},
        {"..", false, "", ""},
        {".", false, "", ""},
        {"Brak", false, "", ""},                  // no such company folder
        {"{T}/Inne/abc.zip", false, "", ""},      // zip files are not fetched yet
        {"ftps://jan:x@serwer/abc.zip", false, "", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zrodlo);
        QTemporaryDir tmp;
        const std::string t = tmp.path().toStdString();
        // Expands {T} only at the start of the text: "{T}/Inne/Firma B" becomes the temporary
        // folder followed by /Inne/Firma B, while "FirmaA" passes unchanged and so tests a bare
        // company name.
        auto zamien = [&](std::string s) {
            if (s.rfind("{T}", 0) == 0) s.replace(0, 3, t);
            return s;
        };
        QDir().mkpath(tmp.path() + "/Biuro/FirmaA");
        QDir().mkpath(tmp.path() + "/Inne/Firma B");
        // Cleared for each case, so that a company accepted earlier cannot satisfy the checks of a
        // later one.
        Z::wyczysc();
        Z::ustaw("KatalogProgramu", t);
        Z::ustaw("gFirma", "");
        int odswiezenia = 0;
        Biuro::ustawOdswiezanieSciezek([&] { ++odswiezenia; });

        if (p.przyjete) {
            Biuro::checkOut(zamien(p.zrodlo), false);
            EXPECT_EQ(Z::pobierz("KatalogKorzenia").jakoTekst(), zamien(p.korzen));
            EXPECT_EQ(Z::pobierz("gFirma").jakoTekst(), p.firma);
            EXPECT_EQ(Z::pobierz("gFirmaZrodlo").jakoTekst(), zamien(p.zrodlo));
            EXPECT_EQ(odswiezenia, 1); // the program's folders are recomputed last
        } else {
            testy::SkryptowanyRozmowca rozmowca;
            // The message is scripted before the call, because a refused source stops the program,
            // which shows here as an exception.
            rozmowca.oczekuj(RodzajKomunikatu::BladKrytyczny, "Program zatrzymany");
            EXPECT_THROW(Biuro::checkOut(zamien(p.zrodlo), false), testy::ZakonczenieProgramu);
            EXPECT_EQ(Z::pobierz("gFirma").jakoTekst(), "");
            EXPECT_EQ(odswiezenia, 0);
        }
    }
    // The callback holds a reference to a counter local to the loop body, so it must not stay
    // registered.
    Biuro::ustawOdswiezanieSciezek({});
    Z::wyczysc();
}

TEST(Biuro, CheckInSkippedWhenAskedAndInformationOnlyInOfficeMode)
{
    Z::wyczysc();
    Biuro::resetuj();
    Z::ustaw("lPominCheckInFirmy", true);
    Biuro::checkIn();
    EXPECT_EQ(Biuro::ileCheckIn(), 0);
    Z::ustaw("lPominCheckInFirmy", false);
    Biuro::checkIn();
    EXPECT_EQ(Biuro::ileCheckIn(), 1);

    // With gFirma empty the call leaves the counter at 0; a company name lets it rise to 1.
    Z::ustaw("gFirma", "");
    Biuro::zachowajInformacje();
    EXPECT_EQ(Biuro::ileZachowanInformacji(), 0);
    Z::ustaw("gFirma", "FirmaA");
    Biuro::zachowajInformacje();
    EXPECT_EQ(Biuro::ileZachowanInformacji(), 1);
    Biuro::resetuj();
    Z::wyczysc();
}
