#pragma once
// The REGON register of the statistics office through its BIR 1.1 web service: SOAP 1.2
// with WS-Addressing headers, a session opened with the user's key (Zaloguj), the session
// id sent in the HTTP header "sid", the search by NIP (DaneSzukajPodmioty), the full
// report of the entity found (DanePobierzPelnyRaport) and the logout (Wyloguj). Answers
// come as plain SOAP or as multipart/related (XOP); the envelope is taken either way.
// The user key is sent in the login alone: no reason, trace or message carries it.

#include <chrono>
#include <map>
#include <string>

namespace jx {

// Fields of one XML record of the service, by element name; texts trimmed.
using PolaBIR = std::map<std::string, std::string, std::less<>>;

struct PodmiotBIR {
    // InnyPodmiot: a report names another REGON than the entity found.
    enum class Wynik { Znaleziony, Nieznany, KluczOdrzucony, InnyPodmiot, Awaria };
    Wynik wynik = Wynik::Awaria;
    PolaBIR dane;          // the search's record: Regon, Nip, Nazwa, Wojewodztwo ... Typ, SilosID
    PolaBIR raport;        // the full report's fields without their prefix ("praw_", "fiz_" ...)
    std::string przyczyna; // why it failed (Awaria), in Polish
    // InnyPodmiot: the REGON asked for and the one the report names ("" when not a number).
    std::string regonPytany, regonPodany;
};

// Asks the service at adres for the entity of a NIP of ten digits. czas bounds the whole
// exchange, the logout included.
PodmiotBIR szukajWBIR(const std::string& adres, const std::string& klucz, const std::string& nip,
                      std::chrono::milliseconds czas);

// The full report of an entity kind (Typ F, P, LF, LP; SilosID for F), "" for none.
std::string nazwaRaportuBIR(const std::string& typ, const std::string& silos);

// The SOAP envelope of an answer: the root part of a multipart/related body (by the
// "start" parameter, else the first part), the body itself otherwise; "" when a
// multipart body has no part.
std::string kopertaSoap(const std::string& typTresci, const std::string& tresc);

} // namespace jx
