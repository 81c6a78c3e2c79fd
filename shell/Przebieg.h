#pragma once
// The run's record of its start-up and shutdown steps, in the order they ran; under
// diagnostics each step also goes to the trace.

#include <string>
#include <vector>

namespace jx::shell {

void krok(const std::string& nazwa);
std::vector<std::string> przebieg();
void wyczyscPrzebieg();

// A text for the trace with the password (and other secrets) of a location removed:
// "ftps://jan:tajne@serwer/f.zip" becomes "ftps://jan:***@serwer/f.zip".
std::string ukryjPoswiadczenia(const std::string& tekst);

} // namespace jx::shell
