#pragma once
// Services of the accounting documents that other parts of the program call: the marker
// of the last change to the accounting documents, which tax statements compare with the
// moment they were computed.

#include <string>

namespace jx::podstawy {

class FunkcjeKsiegowe {
public:
    // Marks the present moment (date in the program's format, a blank, hh:mm:ss) as the
    // last change. The table name is accepted and changes nothing further.
    static void zmianaWDokumentachKsiegowych(const std::string& tabela = "DZIENNIK");
    // The marker; set to the present moment first when it is empty.
    static std::string dataOstatniejModyfikacji();

    // FunkcjeKsiegowe():zmianaWDokumentachKsiegowych and dataOstatniejModyfikacji by name.
    static void zarejestrujKlase();
    static void resetuj(); // for tests
};

} // namespace jx::podstawy
