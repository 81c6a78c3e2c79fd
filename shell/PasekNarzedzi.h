#pragma once
// The configurable part of the main window's toolbar as plain logic: the slots of the
// settings file "Pasek Narzedzi", the rows of the function catalogue FUNKCJE, the
// encoding of a button's expression and the condition that offers a function.
//
// MAKRO and WARUNEK come from a table that data archives carry, so they are evaluated
// only through the runtime's restricted expression compiler, which reaches nothing but
// registered functions and classes.

#include "Wartosc.h"

#include <optional>
#include <string>
#include <vector>

class QAction;
class QToolBar;
class QWidget;

namespace jx {
class IniFile;
}

namespace jx::shell {

inline constexpr const char* PLIK_PASKA = "Pasek Narzedzi";
inline constexpr const char* SEKCJA_PASKA = "Pasek Narzędzi";
inline constexpr const char* SEPARATOR_PASKA = "Separator";

// "Przycisk " and the slot number.
std::string kluczPrzycisku(int slot);
// Opcje:maxIloscIkonPaskaNarzedzi (0 when there are no options).
int maxIloscIkonPaska();
// The settings file "Pasek Narzedzi" of the settings folder.
IniFile& plikPaska();
// The slots from 1 up to the limit, ending at the first empty one.
std::vector<std::string> wczytajSloty(const IniFile& ini, int max);

// One row of FUNKCJE.
struct FunkcjaPaska {
    std::string funkcja; // the key, trimmed
    std::string makro;   // trimmed
    std::string warunek; // trimmed
    int image = 0;
};
// The row whose trimmed key is exactly klucz, sought in the selected FUNKCJE area; the
// area then stands on it.
std::optional<FunkcjaPaska> znajdzFunkcjePaska(const std::string& klucz);

// The row the program brings for the key (the catalogue's built-in rows of FUNKCJE).
std::optional<FunkcjaPaska> wbudowanaFunkcjaPaska(const std::string& klucz);
std::vector<FunkcjaPaska> wbudowaneFunkcjePaska();
// The name an expression calls first ("EdycjaFirmy" of "EdycjaFirmy():new()"), "" when it
// does not begin with a call.
std::string nazwaWywolania(const std::string& makro);
// True when that name is a registered function or class of the program: a row whose part
// of the program is not built yet is offered nowhere and gets no button.
bool funkcjaPaskaDostepna(const std::string& makro);
// What the toolbar editor offers: the year's rows, the program's own rows the table lacks,
// and of them those whose function is there.
std::vector<FunkcjaPaska> funkcjeDoWyboru();

// Runs a function's stored expression as the toolbar runs it: only when it begins with the
// call of a registered function or class, then through the restricted compiler. A name
// that is not registered, or any runtime error of the expression, raises the runtime error.
void wykonajMakroFunkcji(const std::string& makro);

// Every apostrophe as "@apo@", so the expression can sit inside a quoted literal of the
// button's block; the runner turns it back.
std::string zakodujMakro(const std::string& makro);
std::string odkodujMakro(const std::string& zakodowane);
// The text of a configurable button's block.
std::string blokPrzyciskuPaska(const std::string& makro);

// True when the condition is empty or its value is not empty. A condition that does not
// compile or fails raises the runtime error.
bool warunekFunkcjiSpelniony(const std::string& warunek);

// The rows of FUNKCJE that come with the program but are missing from the current year's
// table are appended; rows already there are left as they are. The number appended.
int uzupelnijFunkcjeInstalacji();

// The configurable part of a toolbar: its actions before the edit button, separators
// included.
std::vector<QAction*> czescKonfigurowalna(const QToolBar& pasek, const QWidget* przyciskEdycji);

// The rights check of the network version before a toolbar button runs: the call is named
// as one of this "window" with the function's key; false (after the message) when the user
// may not run it.
inline constexpr const char* NAZWA_PASKA = "Pasek narzędzi";
bool wolnoUruchomicZPaska(const std::string& funkcja);

// Okno():uruchomZPaskaNarzedzi and the class OknoEdycjiPaskaNarzedzi by name.
void zarejestrujPasekNarzedzi();

} // namespace jx::shell
