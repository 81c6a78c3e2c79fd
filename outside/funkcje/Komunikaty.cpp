#include "Komunikaty.h"
#include "PlikUstawien.h"
#include "PlikiDanych.h"
#include "PoOdpowiedzi.h"

#include "Trwalosc.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace jx {

namespace {

class RozmowcaKonsolowy : public Rozmowca {
public:
    Odpowiedz pokaz(const Komunikat& k) override
    {
        std::fprintf(stderr, "%s%s%s\n", k.tytul.c_str(), k.tytul.empty() ? "" : ": ", k.tekst.c_str());
        return {};
    }
};

struct Stan {
    std::mutex blokada;
    Rozmowca* rozmowca = nullptr;
    std::function<void(int)> zakonczenie;
    std::string plik;
    std::map<std::string, std::string> pamiec; // key -> "T"/"N" remembered answer, "U" switched off
    bool wczytana = false;
    std::string odmowa; // why the file could not be read when last tried; it is then never saved over
};

Stan& stan()
{
    static Stan s;
    return s;
}

// One "key=value" line per entry; keys cannot contain a line end, so texts are safe. Read through
// the door to settings files: a file that cannot be read (a folder or a link in its place, another
// user's, zeros) is read again at the next use, and the answers given meanwhile are kept over it.
void wczytaj(Stan& s)
{
    if (s.wczytana) return;
    s.odmowa.clear();
    if (s.plik.empty()) {
        s.wczytana = true;
        return;
    }
    const PlikUstawien plik = czytajPlikUstawien(s.plik);
    if (plik.odmowiony()) {
        s.odmowa = plik.odmowa;
        return;
    }
    s.wczytana = true;
    for (std::size_t p = 0; p < plik.tresc.size();) {
        std::size_t k = plik.tresc.find('\n', p);
        if (k == std::string::npos) k = plik.tresc.size();
        const std::string linia = plik.tresc.substr(p, k - p);
        p = k + 1;
        // An answer given in this run stands over the file's.
        if (const auto r = linia.rfind('='); r != std::string::npos) s.pamiec.emplace(linia.substr(0, r), linia.substr(r + 1));
    }
}

// Empty when saved, else why not in the user's words. A file that could not be read is not
// replaced by the answers of this run alone.
std::string zapisz(const Stan& s)
{
    if (s.plik.empty()) return {};
    if (!s.odmowa.empty()) return s.odmowa;
    utworzFolderDanych(std::filesystem::path(s.plik).parent_path(), 0777, true);
    // Written whole beside it and renamed over it: a link at either name is replaced, never followed.
    std::string tresc;
    for (const auto& [k, v] : s.pamiec)
        tresc += k + '=' + v + '\n';
    return zapiszPlikDanych(s.plik, tresc);
}

// The reason after a message's first words: a short one after a colon, a refusal of a file
// (sentences of its own) after a full stop.
std::string powodDoZdania(const std::string& powod)
{
    if (!powod.empty() && powod.back() == '.') return ". " + powod;
    return ": " + powod + ".";
}

std::string kluczZ(const std::string& tekst)
{
    std::string k = tekst;
    for (char& c : k)
        if (c == '\n' || c == '\r' || c == '=') c = ' ';
    return k;
}

std::string zapamietane(const std::string& klucz)
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    wczytaj(s);
    const auto it = s.pamiec.find(kluczZ(klucz));
    return it == s.pamiec.end() ? std::string() : it->second;
}

void zapamietaj(const std::string& klucz, const std::string& wartosc)
{
    auto& s = stan();
    std::string blad;
    {
        std::lock_guard lock(s.blokada);
        wczytaj(s);
        s.pamiec[kluczZ(klucz)] = wartosc;
        blad = zapisz(s);
    }
    // Kept for this run all the same; the user knows the question comes back at the next start.
    if (!blad.empty())
        POWIADOMIENIE("Nie można zapamiętać odpowiedzi na następne uruchomienia programu" + powodDoZdania(blad) +
                      " Do końca tego uruchomienia pozostaje zapamiętana.");
}

std::atomic<void (*)()> poOdpowiedzi{nullptr};

Odpowiedz pokazKomunikat(const Komunikat& k)
{
    // What the user is told of (a document saved, deleted) is on the disk first; a question
    // or a notice also ends the action before it for the user, who may walk away. A failed sync
    // is told before the message.
    thread_local bool utrwalanie = false;
    if (!utrwalanie) {
        utrwalanie = true;
        try {
            utrwalZapisaneTabele();
        } catch (const std::exception& e) {
            rozmowca().pokaz(Komunikat{RodzajKomunikatu::Niepowodzenie, e.what(), "", 0});
        }
        utrwalanie = false;
    }
    const Odpowiedz o = rozmowca().pokaz(k);
    if (const auto po = poOdpowiedzi.load()) po();
    return o;
}

Odpowiedz pokaz(RodzajKomunikatu rodzaj, const std::string& tekst, const std::string& tytul = "", int czas = 0)
{
    return pokazKomunikat(Komunikat{rodzaj, tekst, tytul, czas});
}

} // namespace

void ustawPoOdpowiedzi(void (*f)())
{
    poOdpowiedzi.store(f);
}

Rozmowca& rozmowca()
{
    static RozmowcaKonsolowy konsola;
    auto& s = stan();
    return s.rozmowca ? *s.rozmowca : konsola;
}

void ustawRozmowce(Rozmowca* r) { stan().rozmowca = r; }

void ustawZakonczenieKrytyczne(std::function<void(int)> zakonczenie) { stan().zakonczenie = std::move(zakonczenie); }

void ustawPlikPamieciKomunikatow(const std::string& sciezka)
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    s.plik = sciezka;
    s.pamiec.clear();
    s.wczytana = false;
    s.odmowa.clear();
}

void NIEPOWODZENIE(const std::string& tekst, const std::string& tytul)
{
    pokaz(RodzajKomunikatu::Niepowodzenie, tekst, tytul);
}

void POWIADOMIENIE(const std::string& tekst, const std::string& tytul)
{
    pokaz(RodzajKomunikatu::Powiadomienie, tekst, tytul);
}

bool PYTANIE(const std::string& tekst, const std::string& tytul)
{
    return pokaz(RodzajKomunikatu::Pytanie, tekst, tytul).tak;
}

bool PYTANIEDOMYSLNIENIE(const std::string& tekst, const std::string& tytul)
{
    Komunikat k{RodzajKomunikatu::Pytanie, tekst, tytul};
    k.domyslnieNie = true;
    return pokazKomunikat(k).tak;
}

std::optional<bool> PYTANIEZANULOWANIEM(const std::string& tekst, const std::string& tytul)
{
    const auto o = pokaz(RodzajKomunikatu::PytanieZAnulowaniem, tekst, tytul);
    if (o.anuluj) return std::nullopt;
    return o.tak;
}

void BLADKRYTYCZNY(const std::string& tekst)
{
    pokaz(RodzajKomunikatu::BladKrytyczny, tekst);
    if (auto& z = stan().zakonczenie) z(1);
    std::exit(1);
}

void INFOBOX(const std::string& tekst) { pokaz(RodzajKomunikatu::Infobox, tekst); }

bool PYTANIEZMOZLIWOSCIAUKRYCIA(const std::string& tekst)
{
    // A question the user switched off is no longer asked and answers no: its yes changes
    // something (opens a window, starts work) that nobody asked for any more.
    if (zapamietane(tekst) == "U") return false;
    const auto o = pokaz(RodzajKomunikatu::PytanieZMozliwosciaUkrycia, tekst);
    if (o.ukryj) zapamietaj(tekst, "U");
    return o.tak;
}

void POWIADOMIENIEZMOZLIWOSCIAUKRYCIA(const std::string& tekst)
{
    if (zapamietane(tekst) == "U") return;
    if (pokaz(RodzajKomunikatu::PowiadomienieZMozliwosciaUkrycia, tekst).ukryj) zapamietaj(tekst, "U");
}

bool PYTANIEZMOZLIWOSCIAZAPAMIETANIA(const std::string& tekst, const std::string& klucz)
{
    const std::string k = klucz.empty() ? tekst : klucz;
    const std::string pamietana = zapamietane(k);
    if (pamietana == "T") return true;
    if (pamietana == "N") return false;
    const auto o = pokaz(RodzajKomunikatu::PytanieZMozliwosciaZapamietania, tekst);
    if (o.ukryj) zapamietaj(k, o.tak ? "T" : "N");
    return o.tak;
}

bool PYTANIEZMOZLIWOSCIAZAPAMIETANIACUSTOMCHECKBOX(const std::string& tekst, const std::string& tytul,
                                                  const std::string& klucz, const std::string& tekstPola,
                                                  bool zaznaczone)
{
    const std::string k = klucz.empty() ? tekst : klucz;
    const std::string pamietana = zapamietane(k);
    if (pamietana == "T") return true;
    if (pamietana == "N") return false;
    Komunikat komunikat{RodzajKomunikatu::PytanieZMozliwosciaZapamietania, tekst, tytul, 0};
    komunikat.tekstPola = tekstPola;
    komunikat.poleZaznaczone = zaznaczone;
    const auto o = pokazKomunikat(komunikat);
    if (o.ukryj) zapamietaj(k, o.tak ? "T" : "N");
    return o.tak;
}

void zapomnijOdpowiedz(const std::string& klucz)
{
    auto& s = stan();
    std::string blad;
    {
        std::lock_guard lock(s.blokada);
        wczytaj(s);
        // A file that could not be read may hold the answer: that it stays there is told.
        if (s.pamiec.erase(kluczZ(klucz)) || !s.odmowa.empty()) blad = zapisz(s);
    }
    if (!blad.empty())
        POWIADOMIENIE("Nie można zapisać, że zapamiętana odpowiedź ma być zapomniana" + powodDoZdania(blad) +
                      " W następnym uruchomieniu programu może obowiązywać nadal.");
}

bool PYTANIENACZAS(const std::string& tekst, int czasSekund)
{
    return pokaz(RodzajKomunikatu::PytanieNaCzas, tekst, "", czasSekund).tak;
}

} // namespace jx
