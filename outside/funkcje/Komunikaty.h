#pragma once
// Messages to the user: one interface behind every NIEPOWODZENIE, PYTANIE ... call.
// The program installs Qt dialogs; tests install a scripted responder that checks every
// text shown and fails on one nobody expected.

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace jx {

enum class RodzajKomunikatu {
    Niepowodzenie,
    Powiadomienie,
    Pytanie,
    BladKrytyczny,
    Infobox,
    PytanieZMozliwosciaUkrycia,
    PowiadomienieZMozliwosciaUkrycia,
    PytanieZMozliwosciaZapamietania,
    PytanieNaCzas,
    PytanieZAnulowaniem, // "Tak", "Nie" and "Anuluj"
};

struct Komunikat {
    Komunikat(RodzajKomunikatu r = RodzajKomunikatu::Powiadomienie, std::string t = {}, std::string ty = {}, int czas = 0)
        : rodzaj(r), tekst(std::move(t)), tytul(std::move(ty)), czasSekund(czas)
    {
    }
    RodzajKomunikatu rodzaj = RodzajKomunikatu::Powiadomienie;
    std::string tekst;
    std::string tytul;
    int czasSekund = 0; // PYTANIENACZAS: after this time the answer is "no"
    std::string tekstPola; // the text of the remember box, when not the usual one
    bool poleZaznaczone = false; // the remember box ticked when the question is shown
    bool domyslnieNie = false;   // a question whose default button is "Nie"
};

struct Odpowiedz {
    bool tak = false;     // questions: yes
    bool ukryj = false;   // the user ticked "do not show/ask again"
    bool anuluj = false;  // a question with "Anuluj": the user cancelled (neither yes nor no)
};

class Rozmowca {
public:
    virtual ~Rozmowca() = default;
    virtual Odpowiedz pokaz(const Komunikat& komunikat) = 0;
};

// The installed responder; without one, messages go to the standard error stream and
// questions answer "no".
Rozmowca& rozmowca();
void ustawRozmowce(Rozmowca* r);

// What BLADKRYTYCZNY does after the message: by default the program ends with code 1.
// Tests and the shell replace it (the shell runs the ordered shutdown).
void ustawZakonczenieKrytyczne(std::function<void(int kod)> zakonczenie);

// The file where remembered answers and switched-off messages are kept
// (the settings folder's file); empty keeps them in memory only.
void ustawPlikPamieciKomunikatow(const std::string& sciezka);

void NIEPOWODZENIE(const std::string& tekst, const std::string& tytul = "");
void POWIADOMIENIE(const std::string& tekst, const std::string& tytul = "");
bool PYTANIE(const std::string& tekst, const std::string& tytul = "");
// A question whose yes cannot be undone: "Nie" is the default button and has the focus.
bool PYTANIEDOMYSLNIENIE(const std::string& tekst, const std::string& tytul = "");
[[noreturn]] void BLADKRYTYCZNY(const std::string& tekst);
void INFOBOX(const std::string& tekst);
// Switched off by the user: no longer shown; the question then answers no, so a question
// whose yes does something is never answered yes by a remembered "do not show again".
bool PYTANIEZMOZLIWOSCIAUKRYCIA(const std::string& tekst);
void POWIADOMIENIEZMOZLIWOSCIAUKRYCIA(const std::string& tekst);
// Once the user ticks "remember", the same answer is given without asking. klucz names
// the remembered answer (the text when empty).
bool PYTANIEZMOZLIWOSCIAZAPAMIETANIA(const std::string& tekst, const std::string& klucz = "");
// The same with the remember box's own text (and its first state); the answer is kept
// under klucz once the box is ticked.
bool PYTANIEZMOZLIWOSCIAZAPAMIETANIACUSTOMCHECKBOX(const std::string& tekst, const std::string& tytul,
                                                  const std::string& klucz, const std::string& tekstPola,
                                                  bool zaznaczone = false);
// Forget a remembered answer or a switched-off message.
void zapomnijOdpowiedz(const std::string& klucz);
// A question with a third answer "Anuluj" (also Esc and the close box): nothing when the
// user cancels, else yes or no.
std::optional<bool> PYTANIEZANULOWANIEM(const std::string& tekst, const std::string& tytul = "");
// A question that answers "no" by itself when the time runs out.
bool PYTANIENACZAS(const std::string& tekst, int czasSekund);

} // namespace jx
