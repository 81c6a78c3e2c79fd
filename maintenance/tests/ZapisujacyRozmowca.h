#pragma once
// A responder that keeps every message shown, by kind, and answers each as a click on OK (a
// question: no); installed while the object lives. The tests then check what the user was told.

#include "Komunikaty.h"

#include <string>
#include <vector>

namespace jx::testy {

class Zapisujacy : public Rozmowca {
public:
    Zapisujacy() { ustawRozmowce(this); }
    ~Zapisujacy() override { ustawRozmowce(nullptr); }
    Zapisujacy(const Zapisujacy&) = delete;
    Zapisujacy& operator=(const Zapisujacy&) = delete;
    Odpowiedz pokaz(const Komunikat& k) override
    {
        if (k.rodzaj == RodzajKomunikatu::Niepowodzenie)
            niepowodzenia.push_back(k.tekst);
        else if (k.rodzaj == RodzajKomunikatu::Powiadomienie)
            powiadomienia.push_back(k.tekst);
        else
            inne.push_back(k.tekst);
        return {};
    }
    std::vector<std::string> niepowodzenia;
    std::vector<std::string> powiadomienia;
    std::vector<std::string> inne; // questions, critical errors, the rest
};

// The same, but a question is answered "Tak".
class Zgadzajacy : public Zapisujacy {
public:
    Odpowiedz pokaz(const Komunikat& k) override
    {
        Zapisujacy::pokaz(k);
        return {k.rodzaj == RodzajKomunikatu::Pytanie || k.rodzaj == RodzajKomunikatu::PytanieZAnulowaniem};
    }
};

} // namespace jx::testy
