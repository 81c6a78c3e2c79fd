// Makes the table templates of the program folder from the catalogue:
//   jx_szablony <folder> <TABLE>...
// A template that exists already is left as it is.

#include "Katalog.h"

#include <cstdio>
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
        if (!jx::XDLCREATE(sciezka, argv[i])) {
            std::fprintf(stderr, "jx_szablony: nie można utworzyć szablonu %s\n", argv[i]);
            wynik = 1;
        }
    }
    return wynik;
}
