#pragma once
// The program's start: the Qt application and everything the program needs at run time
// (user events, look, message windows, table opening, classes and functions reached by
// name, the main window's loop), then the program's entry. main() is one call of it, and
// the whole-program tests run the very same function.

namespace jx::shell {

// Runs the program with its command line and gives its exit code (where the end action
// returns, as in tests; otherwise the process ends inside the ordered shutdown).
int start(int argc, char* argv[]);

// The classes and functions of the libraries that menus, the toolbar, stored expressions and
// other modules reach by name, and the services the start-up wires (company and owner
// editors, web pages, the manual's key). Called by start(); safe to call again.
void zainstalujUslugiProgramu();

} // namespace jx::shell
