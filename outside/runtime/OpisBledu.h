#pragma once
// Reasons that come from the system or a library, put in Polish words for the user's
// messages: the errors of files, folders, processes and connections by name, any other by its
// number (the system's own words are English and never reach a message).

#include <exception>
#include <string>
#include <system_error>

namespace jx {

// "brak uprawnień do pliku lub folderu", "brak miejsca na dysku" ...; an error without
// a Polish name: "błąd systemu numer N".
std::string opisBleduSystemu(const std::error_code& blad);
std::string opisBleduSystemu(int numerBledu); // an errno value
// An exception's reason: the program's own runtime errors as they are (they are Polish), a
// file system error as its Polish reason with the paths, another system error as its Polish
// reason, anything else quoted as the library's detail.
std::string opisBledu(const std::exception& blad);
// What an exception says, for a message that quotes it: the system's errors in Polish words,
// as opisBledu gives them, anything else as it says itself (the program's own texts, Polish,
// whatever exception carries them).
std::string trescBledu(const std::exception& blad);

} // namespace jx
