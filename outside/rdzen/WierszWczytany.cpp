#include "WierszWczytany.h"

#include "Data.h"
#include "Komunikaty.h"
#include "Tekst.h"

namespace jx {

void WierszWczytany::zapamietaj(const ZbiorRekordow& z)
{
    zapomnij();
    if (z.eof() || z.numerRekordu() <= 0) return;
    rekord_ = z.numerRekordu();
    for (const std::string& kolumna : z.nazwyPol())
        wartosci_[kolumna] = z.pole(kolumna);
}

const Wartosc* WierszWczytany::wartosc(const std::string& kolumna) const
{
    const auto it = wartosci_.find(kolumna);
    return it == wartosci_.end() ? nullptr : &it->second;
}

KonfliktZapisu::KonfliktZapisu(ZmianaNaInnymStanowisku zmiana)
    : BladWykonania("Kolumna " + zmiana.kolumna + " została zmieniona na innym stanowisku"), zmiana_(std::move(zmiana))
{
}

WierszPorownywany::WierszPorownywany(ZbiorRekordow& wiersz, const WierszWczytany& wczytany)
    : w_(wiersz), wczytany_(wczytany)
{
    if (wczytany_.dotyczy(w_)) przed_.zapamietaj(w_);
}

void WierszPorownywany::ustawPole(const std::string& nazwa, const Wartosc& wartosc)
{
    w_.ustawPole(nazwa, wartosc);
    if (!wczytany_.dotyczy(w_) || !przed_.dotyczy(w_)) return; // a row the window did not load
    const Wartosc* wczytana = wczytany_.wartosc(nazwa);
    const Wartosc* zastana = przed_.wartosc(nazwa);
    if (wczytana == nullptr || zastana == nullptr) return;
    // Compared as the column stores them: what the window wrote is read back from the row.
    const Wartosc wpisana = w_.pole(nazwa);
    okno_.erase(nazwa);
    if (wczytany_.ustapiona(nazwa) && !(wpisana == *zastana)) {
        // The user kept the other's value: it stays, the window's is not written.
        w_.ustawPole(nazwa, *zastana);
        okno_[nazwa] = wpisana;
        return;
    }
    if (*zastana == *wczytana || wpisana == *zastana) return; // nobody else changed it, or both alike
    if (wpisana == *wczytana) {
        // Left as loaded here, changed there: the other workstation's value stays.
        w_.ustawPole(nazwa, *zastana);
        okno_[nazwa] = wpisana;
        return;
    }
    throw KonfliktZapisu({nazwa, *zastana, wpisana});
}

void WierszPorownywany::porzucZmiany()
{
    w_.porzucZmiany();
    okno_.clear();
}

WierszWczytany WierszPorownywany::poZapisie() const
{
    WierszWczytany stan;
    stan.zapamietaj(w_);
    for (const auto& [kolumna, wartosc] : okno_)
        stan.ustaw(kolumna, wartosc);
    return stan;
}

std::string wartoscDlaUzytkownika(const Wartosc& w)
{
    if (w.jestLogiczna()) return w.jakoLogiczna() ? "Tak" : "Nie";
    if (w.jestTekstem()) return ALLTRIM(w.tekst());
    if (w.jestData()) return DTOC(w.jakoData());
    return w.jakoTekst();
}

namespace {

std::string pokaz(const Wartosc& w)
{
    const std::string t = wartoscDlaUzytkownika(w);
    return t.empty() ? std::string("(puste)") : "„" + t + "”";
}

std::string tekstZmiany(const ZmianaNaInnymStanowisku& zmiana, const std::string& nazwaPola)
{
    return "Pole „" + nazwaPola + "” zostało w tym czasie zmienione na innym stanowisku na " + pokaz(zmiana.inna) +
           ". W tym oknie wpisano " + pokaz(zmiana.wpisana) + ".\r\n\r\nCzy zapisać wartość wpisaną w tym oknie?";
}

} // namespace

std::optional<bool> zapytajOZmianeZPozostalymi(const ZmianaNaInnymStanowisku& zmiana, const std::string& nazwaPola)
{
    return PYTANIEZANULOWANIEM(tekstZmiany(zmiana, nazwaPola) +
                               "\r\n\r\n„Nie” zachowa wartość zapisaną na innym stanowisku i zapisze pozostałe "
                               "zmiany z tego okna. „Anuluj” nie zapisze niczego, zmiany pozostaną w oknie.");
}

std::string tekstZachowanychZmian(const std::vector<std::pair<std::string, Wartosc>>& zachowane)
{
    std::string t = "Zapisano zmiany wprowadzone w tym oknie z wyjątkiem:";
    for (const auto& [pole, wartosc] : zachowane)
        t += "\r\n– pole „" + pole + "” zachowało wartość " + pokaz(wartosc) + " zapisaną na innym stanowisku";
    return t + ".";
}

bool zapytajOZmianeNaInnymStanowisku(const ZmianaNaInnymStanowisku& zmiana, const std::string& nazwaPola)
{
    return PYTANIEDOMYSLNIENIE(tekstZmiany(zmiana, nazwaPola));
}

} // namespace jx
