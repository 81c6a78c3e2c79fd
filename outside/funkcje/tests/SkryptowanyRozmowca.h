#pragma once
// The scripted responder for tests: expects messages in order, checks each text,
// gives the scripted answer, and fails the test on a message nobody expected.
// Installs itself for its lifetime; at the end every expected message must have come.

#include "Komunikaty.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>

namespace jx::testy {

// Thrown by BLADKRYTYCZNY while a scripted responder is installed, so a test can see
// the program end without the process ending.
struct ZakonczenieProgramu : std::runtime_error {
    int kod;
    explicit ZakonczenieProgramu(int k) : std::runtime_error("koniec programu"), kod(k) {}
};

class SkryptowanyRozmowca : public Rozmowca {
public:
    SkryptowanyRozmowca()
    {
        ustawRozmowce(this);
        ustawZakonczenieKrytyczne([](int kod) { throw ZakonczenieProgramu(kod); });
    }
    ~SkryptowanyRozmowca() override
    {
        ustawRozmowce(nullptr);
        ustawZakonczenieKrytyczne({});
        for (const auto& o : oczekiwane_) ADD_FAILURE() << "Nie pokazano oczekiwanego komunikatu: " << o.tekst;
    }

    // Expect a message with exactly this text; questions get the answer.
    SkryptowanyRozmowca& oczekuj(RodzajKomunikatu rodzaj, std::string tekst, bool tak = false, bool ukryj = false)
    {
        oczekiwane_.push_back({rodzaj, std::move(tekst), {tak, ukryj}});
        return *this;
    }
    SkryptowanyRozmowca& oczekujPytania(std::string tekst, bool tak) { return oczekuj(RodzajKomunikatu::Pytanie, std::move(tekst), tak); }
    // A question with "Anuluj": tak, nie or (nullopt) anuluj.
    SkryptowanyRozmowca& oczekujPytaniaZAnulowaniem(std::string tekst, std::optional<bool> odpowiedz)
    {
        oczekiwane_.push_back({RodzajKomunikatu::PytanieZAnulowaniem,
                               std::move(tekst),
                               {odpowiedz.value_or(false), false, !odpowiedz.has_value()}});
        return *this;
    }
    SkryptowanyRozmowca& oczekujNiepowodzenia(std::string tekst) { return oczekuj(RodzajKomunikatu::Niepowodzenie, std::move(tekst)); }
    SkryptowanyRozmowca& oczekujPowiadomienia(std::string tekst) { return oczekuj(RodzajKomunikatu::Powiadomienie, std::move(tekst)); }
    // A notice whose text begins so (the rest names a file the program chose).
    SkryptowanyRozmowca& oczekujPowiadomieniaOd(std::string poczatek)
    {
        oczekuj(RodzajKomunikatu::Powiadomienie, std::move(poczatek));
        oczekiwane_.back().tylkoPoczatek = true;
        return *this;
    }

    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        if (oczekiwane_.empty()) {
            ADD_FAILURE() << "Nieoczekiwany komunikat: " << k.tekst;
            return {};
        }
        const auto o = oczekiwane_.front();
        oczekiwane_.pop_front();
        EXPECT_EQ(static_cast<int>(k.rodzaj), static_cast<int>(o.rodzaj)) << "rodzaj komunikatu: " << k.tekst;
        if (o.tylkoPoczatek)
            EXPECT_EQ(k.tekst.substr(0, o.tekst.size()), o.tekst);
        else
            EXPECT_EQ(k.tekst, o.tekst);
        if (poKomunikacie) poKomunikacie(k);
        return o.odpowiedz;
    }

    bool wszystkiePokazane() const { return oczekiwane_.empty(); }
    std::vector<Komunikat> pokazane;
    // Run after each expected message, before its answer goes back: what the user's reading
    // of it lets happen elsewhere meanwhile.
    std::function<void(const Komunikat&)> poKomunikacie;

private:
    struct Oczekiwany {
        RodzajKomunikatu rodzaj;
        std::string tekst;
        Odpowiedz odpowiedz;
        bool tylkoPoczatek = false;
    };
    std::deque<Oczekiwany> oczekiwane_;
};

} // namespace jx::testy
