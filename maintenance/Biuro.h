#pragma once
// Accounting-office mode: the company's data is taken out of an office (a folder, a zip
// file or an FTPS server) at start under "-f" and returned at the end.
// The paths of office mode are computed here in full; fetching from a zip file or an FTPS
// server, the office lock file and the return of the data are still to come, so such a
// source stops the program rather than work on data that was never fetched.

#include <functional>
#include <string>

namespace jx {

class Biuro {
public:
    // Biuro():checkOut(source, may-reuse-local): sets gFirmaZrodlo, KatalogKorzenia, gFirma
    // and recomputes the program's folders last. A source it cannot use ends the program
    // with the critical error "Program zatrzymany".
    static void checkOut(const std::string& zrodlo, bool mozeBycIstniejacaLokalna);
    // Biuro():odswiezSciezki(): KatalogKorzenia, KatalogBiura and BiuroNaLokalnejKopiiDanych
    // for the source in gFirmaZrodlo.
    static void odswiezSciezki();
    // Biuro():checkIn(): returns the company's data to the office (skipped when
    // lPominCheckInFirmy is true).
    static void checkIn();
    // Biuro:zachowajInformacje(): stores the company's office information (office mode only).
    static void zachowajInformacje();

    // The program's ODSWIEZSCIEZKI, which the check-out calls last (set by the program).
    static void ustawOdswiezanieSciezek(std::function<void()> odswiez);

    // The office settings file: the framework's "Ustawienia" file under Rdzen/Biuro.
    static std::string plikUstawienBiura(const std::string& katalogProgramu);

    static int ileCheckOut();
    static int ileCheckIn();
    static int ileZachowanInformacji();
    static void resetuj(); // for tests
};

} // namespace jx
