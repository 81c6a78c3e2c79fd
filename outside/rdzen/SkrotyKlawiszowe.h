#pragma once
// Keyboard shortcuts of the program and the runtime's key codes (65536 + the virtual
// key of a function key, 13 Enter, 27 Esc), and the drag-and-drop hand-off.

#include <QKeySequence>

#include <functional>
#include <map>
#include <mutex>

class QKeyEvent;
class QObject;
class QEvent;

namespace jx {

constexpr int KLAWISZ_ENTER = 13;
constexpr int KLAWISZ_ESC = 27;
constexpr int KLAWISZ_F1 = 65648; // F2 65649 ... F12 65659

// The runtime's code of a key press, 0 for keys that have none.
int kodKlawisza(const QKeyEvent& zdarzenie);
// The key sequence of a runtime key code (empty for an unknown code).
QKeySequence sekwencjaKlawisza(int kod);

class SkrotyKlawiszowe {
public:
    static bool wlaczone();
    static void ustawWlaczone(bool wlaczone);
    // The action of a key code; replaces an earlier one.
    static void przypisz(int kod, std::function<void()> akcja);
    static void usunWszystkie();
    // Where the user's shortcuts come from (the program's table of them): the action of a
    // key code, or an empty one. Asked for keys the program itself does not bind.
    using Zrodlo = std::function<std::function<void()>(int kod)>;
    static void ustawZrodlo(Zrodlo zrodlo);
    // True when the key was a shortcut and its action ran (only while switched on).
    static bool obsluz(int kod, QObject* cel = nullptr);
};

class DragAndDrop {
public:
    // A handler answers true when it consumed the drag or drop event on the target.
    using Obsluga = std::function<bool(QEvent& zdarzenie, QObject* cel)>;
    static void zarejestruj(Obsluga obsluga);
    static bool Handle(QEvent& zdarzenie, QObject* cel);
};

} // namespace jx
