#pragma once
// OPENWEB: opens a web address in the user's default browser. Only http and https
// addresses are opened, and always as one argument of the opener, never through a shell,
// so an address cannot start a program or open a local file.

#include <functional>
#include <string>

namespace jx {

// false when the address is not an http(s) address or the browser could not be started.
bool OPENWEB(const std::string& adres);

// The opener of checked addresses. The window framework installs the desktop's; tests
// install a recorder. By default the desktop's opener program is started.
void ustawOtwieranieStron(std::function<bool(const std::string&)> otwieranie);

} // namespace jx
