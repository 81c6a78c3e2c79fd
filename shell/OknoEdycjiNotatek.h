#pragma once
// The company's notes: "Notatki.txt" in the data root, shown at the end of the toolbar and
// edited in the notes editor (the Program menu's "Notatki", Ctrl+N and the toolbar's button).

#include "OknoNormalne.h"

#include <string>

namespace jx {
class PoleOpisu;
class PrzyciskZIkona;
} // namespace jx

namespace jx::shell {

// The notes as the file holds them: read (a file not there yet holds no notes) or why not.
struct OdczytNotatek {
    bool wczytano = false;
    std::string tekst; // UTF-8
    std::string blad;  // why the file cannot be read, in the user's words
};

// The notes file of the data root.
std::string plikNotatek();
// Read through the door to the data files: a link on the way, a file without the right to read
// it or too large for notes is not read, and says why.
OdczytNotatek wczytajNotatki();
// Writes the notes whole (a new file renamed over the old one): "" when done, else why not, the
// file then as it was.
std::string zapiszNotatki(const std::string& tekst);

// OknoEdycjiNotatek():new(): the notes editor. "Zapisz" writes the file and refreshes the
// toolbar; a close with edits asks whether to save them. Notes that cannot be read are named
// and not opened for editing, so nothing is saved over them.
class OknoEdycjiNotatek : public OknoModalne {
public:
    static OknoEdycjiNotatek* nowe();
    static void zarejestrujKlase();

    bool zapisz();
    bool SaZmiany() const;

    PoleOpisu* oNotatki = nullptr;
    PrzyciskZIkona* oPrzyciskZapisz = nullptr;
    PrzyciskZIkona* oPrzyciskAnuluj = nullptr;

protected:
    bool moznaZamknac() override;

private:
    explicit OknoEdycjiNotatek(std::string wczytane);
    void zbuduj();
    std::string wczytane_;
    bool zapisano_ = false;
};

} // namespace jx::shell
