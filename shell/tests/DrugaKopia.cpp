// A second copy of the program's start on the data root of a program folder: it takes the
// single-instance lock as the start-up does and says what happened.
//   shell_druga_kopia <program folder> [hold]
// Prints "URUCHOMIONY" when it got the lock (with "hold" it then keeps it until its standard
// input ends) or the critical error's text, and exits with 0 or 1.
//   shell_druga_kopia <program folder> kontrola
// Asks for the control table's lock alone (as on a data root whose file system has no folder
// locks) and prints "WOLNA" or "ZAJETA".

#include "Blokada.h"
#include "Katalogi.h"
#include "Komunikaty.h"
#include "Sasiedzi.h"
#include "ZmiennePubliczne.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

class Wypisujacy : public jx::Rozmowca {
public:
    jx::Odpowiedz pokaz(const jx::Komunikat& k) override
    {
        std::printf("%s\n", k.tekst.c_str());
        std::fflush(stdout);
        return {};
    }
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) return 2;
    Wypisujacy rozmowca;
    jx::ustawRozmowce(&rozmowca);
    jx::ZmiennePubliczne::ustaw("KatalogProgramu", std::string(argv[1]));
    jx::ZmiennePubliczne::ustaw("gFirma", "");
    jx::shell::ODSWIEZSCIEZKI();
    if (argc > 2 && std::strcmp(argv[2], "kontrola") == 0) {
        const std::string kontrola = jx::ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst() + "Kontrola.dbf";
        std::printf("%s\n", jx::shell::otworzIZablokujKontrole(kontrola) ? "WOLNA" : "ZAJETA");
        return 0;
    }
    jx::shell::INICJALIZACJALOCK(); // a refusal ends the process with code 1
    std::printf("URUCHOMIONY\n");
    std::fflush(stdout);
    if (argc > 2 && std::strcmp(argv[2], "hold") == 0) {
        std::string linia;
        while (std::getline(std::cin, linia)) {
        }
    }
    return 0;
}
