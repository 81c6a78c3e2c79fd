#pragma once
// The main loop's answer to the program's user events on the GUI thread, and the
// start-up worker that posts user event 7 once the main window is idle.

#include <string>
#include <vector>

class QObject;

namespace jx {
class ZdarzenieUzytkownika;
}

namespace jx::shell {

// User events 2, 3, 5 and 7 (8 is evaluated by the event layer itself). True when the event
// is consumed; otherwise it goes on to its target's handler. Event 4 ends the loop after
// the target has had it: the caller's loop watches for it.
bool obsluzZdarzenieGlowne(const ZdarzenieUzytkownika& zdarzenie, QObject* cel);

// The start-up notices in their order: the update reminder, the change history, the
// backup reminder (not under "-f") and the news while they are to be shown. Each is opened
// by its class name, so a notice not linked into the program is passed over.
void oknaStartowe();
// The names oknaStartowe() opened in the last call, in order.
std::vector<std::string> otwarteOknaStartowe();

// The main loop's look at the events before their targets: keyboard events go to an open
// tax form's keyboard block (MDI interface, form focused) and then to the keyboard
// shortcuts; the drag-and-drop events to the framework's handler. Installed on the
// application while the loop runs; a consumed event never reaches its target.
void zainstalujFiltrPetli();
void odinstalujFiltrPetli();

// A worker thread: waits half a second, posts user event 7 with GOkno as mp2, ends.
void uruchomWatekStartowy();

} // namespace jx::shell
