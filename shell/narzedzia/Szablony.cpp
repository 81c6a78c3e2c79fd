// Makes the table templates of the program folder from the catalogue:
//   jx_szablony <folder> <TABLE>...
// A template that exists already is left as it is.

#include "Katalog.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "użycie: jx_szablony <katalog> <TABELA>...\n");
        return 2;
    }
    std::error_code blad;
    std::filesystem::create_directories(argv[1], blad);
    int wynik = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string sciezka = (std::filesystem::path(argv[1]) / argv[i]).string();
        if (std::filesystem::exists(sciezka + ".DBF") || std::filesystem::exists(sciezka + ".dbf")) continue;
        // A write the system refuses (a full disk, a file-size limit) is told, and the next goes on.
        try {
            if (!jx::XDLCREATE(sciezka, argv[i])) {
                std::fprintf(stderr, "jx_szablony: nie można utworzyć szablonu %s\n", argv[i]);
                wynik = 1;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "jx_szablony: nie można utworzyć szablonu %s: %s\n", argv[i], e.what());
            wynik = 1;
        }
    }
    return wynik;
}
