#pragma once
// Reasons that come from the system or a library, put in Polish words for the user's
// messages: the common errors of files and folders by name, anything else quoted as the
// library's detail after a Polish sentence.

#include <exception>
#include <string>
#include <system_error>

namespace jx {

// "brak uprawnień do pliku lub folderu", "brak miejsca na dysku" ...; an error without
// a Polish name: "błąd systemu (" + the library's detail + ")".
std::string opisBleduSystemu(const std::error_code& blad);
std::string opisBleduSystemu(int numerBledu); // an errno value
// An exception's reason: the program's own runtime errors as they are (they are Polish), a
// file system error as its Polish reason with the paths, anything else quoted as the
// library's detail.
std::string opisBledu(const std::exception& blad);

} // namespace jx
