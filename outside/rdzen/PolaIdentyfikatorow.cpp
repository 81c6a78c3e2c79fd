/*
 * Implements the identifier and address fields on top of PoleTekstowe: constructors of the coded
 * fields set the allowed characters, and the checks and derivations go through static hooks shared
 * by all fields of a class. In the NIP field a look-up first validates the number, then asks the
 * registers in order, then hands the entry found to a callback. The account fields show a given
 * account as it is and derive one from the NIP only when the account is blank; PoleNRS also
 * remembers the NIP, to tell a derived number from one typed by the user.
 */
#include "PolaIdentyfikatorow.h"

#include "Komunikaty.h"
#include "NumerNip.h"
#include "Tekst.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

#include <cctype>

namespace jx {

namespace {

// A typed or pasted identifier is cleaned (czystyIdentyfikator); any other character stays in the
// field and is refused by name when the window saves, never dropped in silence.
void tylkoZnaki(PoleTekstowe& pole, const char* klasa, RodzajIdentyfikatora rodzaj = RodzajIdentyfikatora::Numer)
{
    pole.dozwoloneZnaki(QString::fromLatin1(klasa), rodzaj);
}

} // namespace

// The hooks start empty and each use tests for that first, because calling an empty std::function
// throws.
std::function<bool(const std::string&)> PoleNIPu::sprawdzenie;
std::function<std::string(const std::string&)> PoleMikrorachunku::generowanie;
std::function<std::vector<Wartosc>()> PoleNIPu::domyslneRejestry;
std::function<bool(const std::string&)> PoleREGONu::sprawdzenie;
std::function<std::string(const std::string&)> PoleKodu::urzadSkarbowyDlaKodu;

// A NIP may carry a country prefix and the separators people type.
PoleNIPu::PoleNIPu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar) : PoleTekstowe(rodzic, pozycja, rozmiar, 20)
{
    tylkoZnaki(*this, "[0-9A-Za-z -]");
}

void PoleNIPu::wybierzZRejestru(const Wartosc& wpis)
{
    if (wybranoZRejestru_) wybranoZRejestru_(wpis);
}

void PoleNIPu::ustawDana(const Wartosc& nip, const Wartosc& kod)
{
    PoleTekstowe::ustawDana(nip);
    // zagraniczny() looks at this code alone. The one-argument ustawDana leaves it as it was, so a
    // number set that way is still judged under the earlier country.
    kod_ = kod.jestTekstem() ? ALLTRIM(kod.tekst()) : std::string();
}

void PoleNIPu::rejestrKontrahentow(std::function<void(const Wartosc&)> kod, std::vector<Wartosc> rejestry)
{
    wybranoZRejestru_ = std::move(kod);
    // Both the code and the list are replaced on each call. The overload without registers passes
    // an empty list, which sends the look-up back to domyslneRejestry.
    rejestry_ = std::move(rejestry);
    // The user asks for the register's data with the button at the end of the field.
    if (akcjaRejestru_ == nullptr && wybranoZRejestru_) {
        // The button is made once, at the first call with a non-empty code; later calls only
        // exchange the code it leads to.
        akcjaRejestru_ = linia()->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                            QLineEdit::TrailingPosition);
        // The action's text names its icon-only button for a screen reader as well.
        akcjaRejestru_->setText(QStringLiteral("Pobierz dane z rejestru"));
        akcjaRejestru_->setToolTip(QStringLiteral("Pobierz dane z rejestru"));
        QObject::connect(akcjaRejestru_, &QAction::triggered, this, [this] { pobierzZRejestruKontrahentow(); });
    }
}

bool PoleNIPu::pobierzZRejestruKontrahentow()
{
    // The field's own registers come first, then the program's default ones; with neither, the
    // list is empty and the look-up ends with false.
    const std::vector<Wartosc> rejestry = !rejestry_.empty() ? rejestry_
                                          : domyslneRejestry   ? domyslneRejestry()
                                                               : std::vector<Wartosc>{};
    if (!waliduj(true)) return false;
    const Wartosc wpis = szukajWRejestrach(rejestry);
    if (wpis.jestNil()) return false;
    wybierzZRejestru(wpis);
    return true;
}

bool PoleNIPu::rejestrKontrahentowWybierz(const std::function<void(const Wartosc&)>& kod,
                                          const std::vector<Wartosc>& rejestry)
{
    if (!waliduj(true)) return false;
    const Wartosc wpis = szukajWRejestrach(rejestry);
    if (wpis.jestNil()) return false;
    // The field's own register code is not run here. An empty kod is allowed, and the result is
    // still true when an entry was found.
    if (kod) kod(wpis);
    return true;
}

Wartosc PoleNIPu::szukajWRejestrach(const std::vector<Wartosc>& rejestry) const
{
    const Wartosc nip(ALLTRIM(getData()));
    for (const Wartosc& r : rejestry) {
        if (!r.jestObiektem()) continue;
        const Wartosc args[] = {Wartosc("NIP"), nip};
        const Wartosc wpis = r.obiekt()->wyslij("pobierz", Argumenty(args, 2));
        // An answer that is no object, or one whose Blad is not empty, only moves the search to
        // the next register, so one failing register does not hide an entry in a later one.
        if (!wpis.jestObiektem() || !wpis.obiekt()->wyslij("Blad", {}).pusta()) continue;
        return wpis;
    }
    return {};
}

bool PoleNIPu::zagraniczny() const
{
    // The one reading of every NIP: letters typed in front make no number foreign.
    return nipZagraniczny(kod_);
}

bool PoleNIPu::brakWartosci() const
{
    // A foreign number is not put through nipNormalny here, so any text the base class accepts
    // counts as present.
    return PoleTekstowe::brakWartosci() || (!zagraniczny() && nipNormalny(getData()).empty());
}

std::string PoleNIPu::numer() const
{
    const std::string nip = ALLTRIM(getData());
    return zagraniczny() ? nip : nipNormalny(nip);
}

bool PoleNIPu::poprawny() const
{
    const std::string nip = ALLTRIM(getData());
    // Emptiness is not an error at this point; brakWartosci() is what reports a missing number.
    if (nip.empty() || zagraniczny()) return true;
    // "-" or "PL" is no number, though the check would read it as the empty field.
    if (nipNormalny(nip).empty()) return false;
    // The field judges as every reader does (poprawnyNip), whatever check a library installed on top.
    return poprawnyNip(nip) && (!sprawdzenie || sprawdzenie(nipNormalny(nip)));
}

bool PoleNIPu::waliduj(bool komunikat) const
{
    if (poprawny()) return true;
    if (komunikat) NIEPOWODZENIE(TEKST_NIEPRAWIDLOWEGO);
    return false;
}

PoleREGONu::PoleREGONu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar) : PoleTekstowe(rodzic, pozycja, rozmiar, 14)
{
    tylkoZnaki(*this, "[0-9]");
}

bool PoleREGONu::waliduj(bool komunikat) const
{
    const std::string regon = ALLTRIM(getData());
    if (regon.empty() || !sprawdzenie || sprawdzenie(regon)) return true;
    if (komunikat) NIEPOWODZENIE(TEKST_NIEPRAWIDLOWEGO);
    return false;
}

PoleEORI::PoleEORI(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar) : PoleTekstowe(rodzic, pozycja, rozmiar, 17)
{
    tylkoZnaki(*this, "[0-9A-Za-z]");
}

PoleMikrorachunku::PoleMikrorachunku(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleTekstowe(rodzic, pozycja, rozmiar, 32)
{
    // A Polish account: the country in front of a pasted one goes.
    tylkoZnaki(*this, "[0-9 ]", RodzajIdentyfikatora::NumerBezPL);
}

std::string PoleMikrorachunku::tekstDla(const Wartosc& konto, const Wartosc& nip)
{
    const std::string k = konto.jestNil() ? std::string() : ALLTRIM(konto.jakoTekst());
    // A given account wins and is returned trimmed, without being checked or compared with the
    // NIP.
    if (!k.empty()) return k;
    const std::string n = nip.jestNil() ? std::string() : ALLTRIM(nip.jakoTekst());
    return n.empty() || !generowanie ? std::string() : generowanie(n);
}

void PoleMikrorachunku::ustawDana(const Wartosc& konto, const Wartosc& nip)
{
    // This calls the static tekstDla, not the virtual tekstPola, so a subclass with another
    // derivation has to override both methods, as PoleNRS does.
    PoleTekstowe::ustawDana(Wartosc(tekstDla(konto, nip)));
}

PoleNRS::PoleNRS(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar) : PoleMikrorachunku(rodzic, pozycja, rozmiar) {}

std::function<std::string(const std::string&)> PoleNRS::wyprowadzenie;

namespace {
std::string bezOdstepow(const std::string& tekst)
{
    std::string wynik;
    // Only the plain space is removed; other characters stay, and poprawnyNumer refuses them if
    // they are not digits.
    for (char z : tekst)
        if (z != ' ') wynik += z;
    return wynik;
}
} // namespace

Wartosc PoleNRS::pobierzDana() const
{
    // Grouping blanks are gone for every reader of the value, so ustawDana and poprawny compare
    // and check bare digits.
    return Wartosc(bezOdstepow(PoleTekstowe::pobierzDana().jakoTekst()));
}

std::string PoleNRS::tekstPola(const Wartosc& konto, const Wartosc& nip) const
{
    const std::string k = konto.jestNil() ? std::string() : bezOdstepow(ALLTRIM(konto.jakoTekst()));
    if (!k.empty()) return k;
    const std::string n = nip.jestNil() ? std::string() : ALLTRIM(nip.jakoTekst());
    // The hook's result is passed on unchanged. It has to come without blanks, or ustawDana would
    // not recognise it in the field as a derived number.
    return n.empty() || !wyprowadzenie ? std::string() : wyprowadzenie(n);
}

void PoleNRS::ustawDana(const Wartosc& konto, const Wartosc& nip)
{
    if (konto.jestNil()) {
        const std::string obecny = pobierzDana().jakoTekst();
        // This must run before nip_ is overwritten, since it derives again from the old NIP. If
        // the field shows the number derived from NIP A and B arrives, the two texts match and the
        // number for B replaces it; a number typed by hand differs and stays, while nip_ still
        // becomes B.
        const bool wyprowadzony = obecny.empty() || obecny == tekstPola(Wartosc(), Wartosc(nip_));
        nip_ = nip.jestNil() ? std::string() : ALLTRIM(nip.jakoTekst());
        if (wyprowadzony) PoleTekstowe::ustawDana(Wartosc(tekstPola(Wartosc(), nip)));
        return;
    }
    nip_ = nip.jestNil() ? std::string() : ALLTRIM(nip.jakoTekst());
    // An account that is empty text but not NIL comes here too, and replaces whatever the field
    // held.
    PoleTekstowe::ustawDana(Wartosc(tekstPola(konto, nip)));
}

// A Polish account number as IBAN: "PL" (2521) and the check digits moved behind the
// 24 digits of the account; the whole, modulo 97, gives 1.
bool PoleNRS::poprawnyNumer(const std::string& numer)
{
    std::string cyfry;
    for (char z : numer) {
        if (z == ' ') continue;
        // A letter fails as well, so a number passed with its "PL" in front is refused.
        if (z < '0' || z > '9') return false;
        cyfry += z;
    }
    if (cyfry.empty()) return true;
    if (cyfry.size() != 26) return false;
    // The first two digits are the check digits. "04" followed by 24 zeros becomes 24 zeros,
    // "2521" and "04"; 252104 modulo 97 is 1, so it passes, while "05" in front would leave 2.
    const std::string doSprawdzenia = cyfry.substr(2) + "2521" + cyfry.substr(0, 2);
    // The 30 digits fit no built-in integer, so the remainder is carried digit by digit; it is at
    // most 96, and 96 * 10 + 9 = 969 cannot overflow.
    int reszta = 0;
    for (char z : doSprawdzenia)
        reszta = (reszta * 10 + (z - '0')) % 97;
    return reszta == 1;
}

bool PoleNRS::poprawny() const
{
    return poprawnyNumer(pobierzDana().jakoTekst());
}

// No character class is set here, nor for the country, the province and the delivery address, so
// their text is not limited by tylkoZnaki.
PoleUrzeduSkarbowego::PoleUrzeduSkarbowego(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleTekstowe(rodzic, pozycja, rozmiar, 80)
{
}

PoleKraju::PoleKraju(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar) : PoleTekstowe(rodzic, pozycja, rozmiar, 30) {}

PoleWojewodztwa::PoleWojewodztwa(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleTekstowe(rodzic, pozycja, rozmiar, 30)
{
}

PoleKodu::PoleKodu(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar) : PoleTekstowe(rodzic, pozycja, rozmiar, 10)
{
    tylkoZnaki(*this, "[0-9A-Za-z -]");
}

PoleILN::PoleILN(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar) : PoleTekstowe(rodzic, pozycja, rozmiar, 13)
{
    tylkoZnaki(*this, "[0-9]");
}

PoleEndpoint::PoleEndpoint(QWidget* rodzic, Pozycja pozycja, Rozmiar rozmiar)
    : PoleTekstowe(rodzic, pozycja, rozmiar, 50)
{
}

void PoleKodu::aktualizujUrzadSkarbowy(PoleEdycyjne* urzad) const
{
    if (urzad == nullptr || !urzadSkarbowyDlaKodu) return;
    const std::string u = urzadSkarbowyDlaKodu(ALLTRIM(getData()));
    // An empty answer leaves the office already entered in place instead of clearing it.
    if (!u.empty()) urzad->ustawDana(Wartosc(u));
}

} // namespace jx
