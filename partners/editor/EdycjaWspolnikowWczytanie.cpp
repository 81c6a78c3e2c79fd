// Loading the partner editor from its row and telling whether the form differs from it;
// the register look-up, the copy to the ZUS payer data and printing.

#include "EdycjaWspolnikow.h"
#include "EdycjaWspolnikowWspolne.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Dokumenty.h"
#include "DpiScale.h"
#include "Druki.h"
#include "Firma.h"
#include "GlowneOkno.h"
#include "GrupaZakladek.h"
#include "Kartoteki.h"
#include "Komunikaty.h"
#include "KsiegowanieSkladek.h"
#include "LayoutManager.h"
#include "Napis.h"
#include "OknoOkresowZwolnieniaWspolnika.h"
#include "PlanWspolnikow.h"
#include "PolaIdentyfikatorow.h"
#include "PoleDaty.h"
#include "PoleRozliczeniePodatkuDochodowego.h"
#include "PoleTekstowe.h"
#include "PoleUdzialuWspolnika.h"
#include "PoleZaznaczenia.h"
#include "PoleZlotowki.h"
#include "PoleZwijane.h"
#include "PrzegladarkaUstawienUbezpieczeniaZdrowotnegoWspolnika.h"
#include "PrzegladarkaZUSWspolnika.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "SkrotyKlawiszowe.h"
#include "Tekst.h"
#include "Uklad.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "parties/KontrolaDanych.h"
#include "years/MikroRachunek.h"
#include "years/NIP.h"
#include "years/PESEL.h"
#include "years/Wspolnik.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace jx {

void EdycjaWspolnikow::ustawWartoscSlotu(const OpisSlotu& opis, const ZbiorRekordow& wiersz)
{
    using namespace edycja_wspolnikow;
    PoleEdycyjne* pole = Pole[static_cast<std::size_t>(opis.slot)];
    if (pole == nullptr || opis.tabela != Tabela::Wspolnik || opis.kolumny.empty()) return;
    const std::string& kolumna = opis.kolumny.front().nazwa;
    if (!wiersz.maPole(kolumna)) return;
    const Wartosc w = wiersz.pole(kolumna);
    switch (opis.kodowanie) {
    case Kodowanie::Wprost:
        pole->ustawDana(w.jestTekstem() ? Wartosc(RTRIM(w.tekst())) : w);
        break;
    case Kodowanie::BezKoncowychSpacji:
        pole->ustawDana(Wartosc(RTRIM(pustyTekst(w))));
        break;
    case Kodowanie::Zanegowane:
        pole->ustawDana(Wartosc(!w.jakoLogiczna()));
        break;
    case Kodowanie::PozycjaMinusJeden:
        pole->ustawDana(Wartosc(w.liczbaLubZero() + 1));
        break;
    case Kodowanie::NumerZKodemKraju:
        if (auto* nip = dynamic_cast<PoleNIPu*>(pole)) {
            const std::string kod = wiersz.maPole("NIP_KOD") ? ALLTRIM(pustyTekst(wiersz.pole("NIP_KOD"))) : "";
            nip->ustawDana(Wartosc(RTRIM(pustyTekst(w))), Wartosc(kod));
        }
        break;
    case Kodowanie::ZaznaczonyGdyNiePusty: {
        // The check box stands for what its column holds (an amount, months); the field
        // beside it that holds the value shows while it is ticked.
        const bool jest = w.jestLiczba() ? w.liczba() != 0 : !ALLTRIM(pustyTekst(w)).empty();
        pole->ustawDana(Wartosc(jest));
        if (PoleEdycyjne* kwota = Pole[static_cast<std::size_t>(opis.slot + 1)]) kwota->setVisible(jest);
        break;
    }
    case Kodowanie::KwotaZaznaczenia:
        pole->ustawDana(w.jestLiczba() ? w : Wartosc(0.0));
        break;
    case Kodowanie::FormaInnejDzialalnosci: {
        // A blank column stands for the form derived from the company; one derived from a
        // damaged return form cannot be told, and none is shown.
        const bool pochodna = ALLTRIM(pustyTekst(w)).empty();
        const bool bezFormy = pochodna && wiersz.maPole("PIT5L") && wiersz.pole("PIT5L").jestUszkodzona();
        const std::string forma =
            bezFormy ? std::string()
                     : ALLTRIM(opis.slot == 329 ? podstawy::Wspolnik::D1FORMA() : podstawy::Wspolnik::D2FORMA());
        formyZaladowane_[opis.slot == 329 ? 0 : 1] = forma;
        formyPochodne_[opis.slot == 329 ? 0 : 1] = pochodna;
        pole->ustawDana(Wartosc(forma));
        break;
    }
    case Kodowanie::KontoZNipem:
        if (auto* konto = dynamic_cast<PoleMikrorachunku*>(pole)) {
            const Wartosc nip = wiersz.maPole("NIP") ? wiersz.pole("NIP") : Wartosc();
            konto->ustawDana(w, nip);
            if (opis.slot == 17) nipMikrorachunku_ = ALLTRIM(pustyTekst(nip));
        }
        break;
    default:
        // The fields of the other encodings come with the tabs that hold them, and load
        // their columns themselves.
        break;
    }
}

namespace {

std::string tekstWartosci(const Wartosc& w)
{
    if (w.jestTekstem()) return w.tekst();
    return w.jestNil() ? std::string() : w.jakoTekst();
}

Data dataWartosci(const Wartosc& w)
{
    return w.jestData() ? w.data() : Data();
}

std::string miesiacKolumny(int miesiac)
{
    return STRZERO(miesiac, 2);
}

// A member of a register entry as text; empty when the entry lacks it.
std::string czlonek(const Wartosc& wpis, const char* nazwa)
{
    if (!wpis.jestObiektem()) return {};
    return tekstWartosci(wpis.obiekt()->wyslij(nazwa, {}));
}

// Why a register entry cannot fill the person's fields: the first member whose value its field's
// column cannot hold, by the rules of a value the user types (`KontrolaDanych`); "" when it can.
std::string bladWpisuRejestru(const Wartosc& wpis)
{
    struct Dana {
        const char* czlonek;
        const char* podpis;
        const char* kolumna;
    };
    static constexpr Dana dane[] = {
        {"Nazwisko", "Nazwisko", "NAZWISKO"},
        {"Imie", "Pierwsze imię", "IMIE"},
        {"NIP", "NIP", "NIP"},
        {"Kraj", "Kraj", "KRAJ"},
        {"Wojewodztwo", "Województwo", "WOJEWODZTW"},
        {"Powiat", "Powiat", "POWIAT"},
        {"Gmina", "Gmina", "GMINA"},
        {"Adres", "Ulica", ""},
        {"Miejscowosc", "Miejscowość", "MIEJSCOWOS"},
        {"KodPocztowy", "Kod", "KOD"},
    };
    for (const Dana& d : dane) {
        const std::string w = czlonek(wpis, d.czlonek);
        if (ALLTRIM(w).empty()) continue;
        // The address is split into street, house and premises, each checked by its column.
        if (std::string_view(d.czlonek) == "Adres") {
            const auto c = EdycjaWspolnikow::podzielAdres(w);
            const std::pair<const char*, std::optional<std::string>> czesci[] = {
                {"ULICA", c.ulica}, {"NRDOMU", c.nrDomu}, {"NRLOKALU", c.nrLokalu}};
            const char* podpisy[] = {"Ulica", "Numer domu", "Numer lokalu"};
            for (std::size_t i = 0; i < 3; ++i) {
                if (!czesci[i].second) continue;
                const podstawy::OpisDanej opis{podpisy[i], podstawy::RodzajDanej::Tekst,
                                               podstawy::KontrolaDanych::dlugoscKolumny("WSPOLNIK", czesci[i].first)};
                if (std::string b = podstawy::KontrolaDanych::bladZRejestru(opis, *czesci[i].second); !b.empty())
                    return b;
            }
            continue;
        }
        const podstawy::OpisDanej opis{d.podpis, podstawy::RodzajDanej::Tekst,
                                       podstawy::KontrolaDanych::dlugoscKolumny("WSPOLNIK", d.kolumna)};
        if (std::string b = podstawy::KontrolaDanych::bladZRejestru(opis, w); !b.empty()) return b;
    }
    return {};
}

// The REGON register that the NIP field looks the person up in.
Wartosc rejestrRegon(bool cichy)
{
    auto rejestr = std::make_shared<RejestrRegon>();
    rejestr->cicheFaileTechniczne(cichy);
    return Wartosc(ObiektPtr(rejestr));
}

} // namespace

std::map<std::string, Wartosc> EdycjaWspolnikow::wierszFirmy(const std::vector<std::string>& kolumny) const
{
    std::map<std::string, Wartosc> wynik;
    try {
        if (!XQL("FROM FIRMA WHERE ROK={1}", fakty_.rok)) return wynik;
        const ObszarRoboczy& firma = biezacyObszar();
        for (const std::string& k : kolumny)
            if (firma.maPole(k)) wynik[k] = firma.pole(k);
        XQLCLOSE();
    } catch (const BladWykonania& blad) {
        // No company table for the year: the form shows the company's values empty.
        XQLCLOSE();
        Diagnostyka::raportujBlad(blad);
        wynik.clear();
    }
    return wynik;
}

void EdycjaWspolnikow::WypelnijPola()
{
    lBlokujAutoObliczZUSWspolnika = true;
    const bool istniejacy = WorkSpace && !nowyRekord();

    nipMikrorachunku_.clear();
    pokazanePoZaladowaniu_.clear();
    wierszNowego_.clear();
    formyZaladowane_[0].clear();
    formyZaladowane_[1].clear();
    formyPochodne_[0] = formyPochodne_[1] = false;

    // The partner's calculator, fed from the form; the ZUS tab's browser recomputes with it.
    const auto oZUS = ZusWspolnika::nowe();
    ZusWspolnika& zus = *oZUS;
    zus.nRok = fakty_.rok;
    if (istniejacy) {
        const ZbiorRekordow& wiersz = *WorkSpace;
        auto kolumna = [&wiersz](const char* k) { return wiersz.maPole(k) ? wiersz.pole(k) : Wartosc(); };
        // The partner a co-operating person belongs to comes after its title code's handler,
        // which clears it for any other title: a stored choice is shown (hidden with another
        // title) and saved back as it was.
        for (const OpisSlotu& opis : slotyWspolnika())
            if (opis.slot != 338 && !slotZablokowany(opis.slot, fakty_)) ustawWartoscSlotu(opis, wiersz);
        zmianaKoduTytuluUbezpieczenia();
        if (const OpisSlotu* wspolnik = opisSlotu(338)) ustawWartoscSlotu(*wspolnik, wiersz);
        // The handlers that loading a value sets off, in the order the values come.
        zmianaNIPu();
        // The document kind clears a "Brak" document's number; the stored number is shown
        // all the same, in the disabled field.
        zmianaRodzajuDokumentuZUS();
        if (PoleEdycyjne* numer = Pole[170]) numer->ustawDana(Wartosc(RTRIM(tekstWartosci(kolumna("Z_DOKUMENT")))));
        // Reliefs the chosen return form does not allow stand disabled, and unticked; the
        // others keep the row's ticks.
        wlaczUlgiFormyRozliczenia();
        for (std::size_t n : {313u, 174u, 87u})
            if (PoleEdycyjne* p = Pole[n]; p != nullptr && !p->isEnabled()) p->ustawDana(Wartosc(false));

        aOkresyZwolnienia = podstawy::Wspolnik::okresyZwolnieniaZXML(tekstWartosci(kolumna("OKR_ZWOL")));
        // The calculator takes the row as every caller does (the list's print, the
        // recomputation of all partners); the form's feeders replace the row's below.
        zus.wczytajWiersz([&wiersz](const std::string& k) {
            return wiersz.maPole(k) ? std::optional<Wartosc>(wiersz.pole(k)) : std::nullopt;
        });
    } else {
        // A new row starts empty, except the choices whose first value the form sets.
        static const std::set<int> ustawianePrzezFormularz = {161, 162, 163, 169, 176, 312, 316, 329, 330, 335, 339};
        for (const OpisSlotu& opis : slotyWspolnika())
            if (PoleEdycyjne* p = Pole[static_cast<std::size_t>(opis.slot)];
                p != nullptr && opis.slot != DATAURODZE && !ustawianePrzezFormularz.count(opis.slot))
                p->ustawDana(Wartosc(std::string()));
        aOkresyZwolnienia.clear();
        // The tax-free amount applies to a new person.
        if (PoleEdycyjne* ulga = Pole[174]) ulga->ustawDana(Wartosc(true));
    }
    // The row's return form, the feeders and the form's return form and revenue.
    przygotujKalkulatorZUS(zus);
    zmienionoTabeleZUS_ = false;
    aktualizujPrzyciskOkresyZwolnienia();

    // Both kinds of row.
    if (oPoleUdzialu != nullptr) {
        if (istniejacy) oPoleUdzialu->wypelnijPola(*WorkSpace);
        if (fakty_.iloscOsobFizycznych <= 1 && fakty_.formaPrawna != "P") oPoleUdzialu->ustawDlaJednejOsoby();
        udzialyPoZaladowaniu_ = podstawy::Wspolnik::kolumnyUdzialu(oPoleUdzialu->lista());
    }
    // Tab 3: the default title code, the company's start and suspended months, the holidays.
    wczytajZakladkeZUS();
    // An existing row shows its table recomputed; a new row's stays empty until the form
    // asks for it. The calculator reads the holidays, the business start and the revenue
    // from the form, so the table is computed only once every one of them holds this row's
    // value (not an empty form's, nor the previous row's).
    // A stored value the calculator refused is shown as empty and told once the window stands:
    // the window is the one place to mend it, so nothing in it ends the load.
    std::vector<std::string> uwagi = zus.odrzucone;
    std::string blad;
    aTabelaZUS = (istniejacy ? edycja_wspolnikow::obliczBezBledu(zus, zus.toArray(), blad) : zus.toArray()).tablica();
    if (!blad.empty()) uwagi.push_back(blad);
    wczytajTabeleZUS();
    if (!uwagi.empty()) {
        std::string tekst;
        for (const std::string& u : uwagi)
            tekst += (tekst.empty() ? "" : "\n") + u + (u.ends_with('.') ? "" : ".");
        if (!zus.odrzucone.empty()) tekst += "\nTakie wartości pokazano jako puste: wpisz właściwe i zapisz.";
        QTimer::singleShot(0, this, [tekst] { POWIADOMIENIE(tekst); });
    }
    if (oPrzegladarkaZUS != nullptr) oPrzegladarkaZUS->oZUS = oZUS;

    if (!istniejacy) {
        // A new person of the company: its tax office and, while it has no partners yet, its
        // NIP, looked up in the REGON register.
        const auto firma = wierszFirmy({"URZADSKARB", "NIP", "NIP_KOD"});
        auto zFirmy = [&firma](const char* k) {
            const auto w = firma.find(k);
            return w != firma.end() ? RTRIM(tekstWartosci(w->second)) : std::string();
        };
        if (PoleEdycyjne* urzad = Pole[URZADSKARB]; urzad != nullptr && urzad->brakWartosci())
            urzad->ustawDana(Wartosc(zFirmy("URZADSKARB")));
        auto* nip = Pole.jako<PoleNIPu>(NIP);
        if (nip != nullptr && fakty_.iloscWspolnikow == 0 && nip->brakWartosci()) {
            nip->ustawDana(Wartosc(zFirmy("NIP")), Wartosc(ALLTRIM(zFirmy("NIP_KOD"))));
            zmianaNIPu();
        }
        // The look-up was not asked for by the user: a register out of reach leaves the form
        // as the company gave it, without a message.
        // The REGON register knows Polish numbers only.
        if (nip != nullptr && !nip->brakWartosci() && !nip->zagraniczny()) {
            QPointer<EdycjaWspolnikow> ja(this);
            nip->rejestrKontrahentowWybierz(
                [ja](const Wartosc& wpis) {
                    if (ja) ja->poPobieraniuDanych(wpis);
                },
                {rejestrRegon(true)});
        }
        if (PoleEdycyjne* fp = Pole[176]) fp->ustawDana(Wartosc(true));
    }

    // What the change test starts from: a new row's values as loaded; for an existing row,
    // the values its fields cannot show as the row holds them.
    trybPorownania_ = istniejacy ? TrybPorownania::ZapamietajPokazane : TrybPorownania::ZapamietajNowy;
    przegladajZmiany();
    trybPorownania_ = TrybPorownania::Porownaj;
    // The ZUS table as loading recomputed it (the form of taxation, the rates or the revenue
    // may have changed since it was stored): the program's own work, not the user's change.
    if (istniejacy) pokazanePoZaladowaniu_[{0, "ZUS_WSP"}] = Wartosc(tabelaZUSJakoXML());
    lBlokujAutoObliczZUSWspolnika = false;
}

Wartosc EdycjaWspolnikow::wartoscSlotuDoZapisu(const OpisSlotu& opis, std::size_t kolumna) const
{
    using namespace edycja_wspolnikow;
    const PoleEdycyjne* pole = Pole[static_cast<std::size_t>(opis.slot)];
    const Wartosc w = pole->pobierzDana();
    switch (opis.kodowanie) {
    case Kodowanie::Wprost:
        // The tax office goes as the field holds it, as it goes to the company's row.
        if (opis.slot == URZADSKARB) return w;
        return w.jestTekstem() ? Wartosc(ALLTRIM(w.tekst())) : w;
    case Kodowanie::BezKoncowychSpacji:
        return Wartosc(RTRIM(pustyTekst(w)));
    case Kodowanie::Zanegowane:
        return Wartosc(!w.jakoLogiczna());
    case Kodowanie::PozycjaMinusJeden:
        return Wartosc(w.liczbaLubZero() - 1);
    case Kodowanie::NumerZKodemKraju: {
        const auto* nip = dynamic_cast<const PoleNIPu*>(pole);
        if (kolumna == 1) return Wartosc(nip != nullptr ? nip->pobierzKod() : std::string());
        // The number in its one form, as the accounts and every comparison read it.
        return Wartosc(nip != nullptr ? nip->numer() : ALLTRIM(pustyTekst(w)));
    }
    case Kodowanie::FormaInnejDzialalnosci: {
        // A form derived from the company for a blank column and left as shown stays derived:
        // the column stays blank and follows the company, and another's stored form is kept.
        const int d = opis.slot == 329 ? 0 : 1;
        const std::string forma = ALLTRIM(pustyTekst(w));
        return Wartosc(formyPochodne_[d] && forma == formyZaladowane_[d] ? std::string() : forma);
    }
    case Kodowanie::KontoZNipem:
        return Wartosc(ALLTRIM(pustyTekst(w)));
    case Kodowanie::KwotaZaznaczenia: {
        // The check box stands in the slot before the amount.
        const PoleEdycyjne* zaznaczenie = Pole[static_cast<std::size_t>(opis.slot - 1)];
        return zaznaczenie != nullptr && zaznaczenie->pobierzDana().jakoLogiczna() ? Wartosc(w.liczbaLubZero())
                                                                                   : Wartosc(0.0);
    }
    default:
        return {};
    }
}

Wartosc EdycjaWspolnikow::kolumnaWiersza(const std::string& kolumna) const
{
    if (!WorkSpace || nowyRekord()) {
        const auto w = wierszNowego_.find(kolumna);
        return w != wierszNowego_.end() ? w->second : Wartosc();
    }
    return WorkSpace->maPole(kolumna) ? WorkSpace->pole(kolumna) : Wartosc();
}

namespace {

bool rozne(const Wartosc& zFormy, const Wartosc& zapisana, EdycjaWspolnikow::Porownanie jak)
{
    using P = EdycjaWspolnikow::Porownanie;
    if (jak == P::Przyciete) return ALLTRIM(tekstWartosci(zFormy)) != ALLTRIM(tekstWartosci(zapisana));
    // A column is padded to its width; what the user typed counts to the last character.
    if (jak == P::Dokladne) return tekstWartosci(zFormy) != RTRIM(tekstWartosci(zapisana));
    if (zFormy.jestTekstem() || zapisana.jestTekstem())
        return RTRIM(tekstWartosci(zFormy)) != RTRIM(tekstWartosci(zapisana));
    if (zFormy.pusta() && zapisana.pusta()) return false;
    if (zFormy.jestData() || zapisana.jestData()) return dataWartosci(zFormy) != dataWartosci(zapisana);
    if (zFormy.jestLogiczna() || zapisana.jestLogiczna()) return zFormy.jakoLogiczna() != zapisana.jakoLogiczna();
    const double a = zFormy.liczbaLubZero();
    const double b = zapisana.liczbaLubZero();
    return std::fabs(a - b) > 1e-9 * std::max(1.0, std::fabs(a));
}

} // namespace

bool EdycjaWspolnikow::porownaj(int slot, const std::string& klucz, const Wartosc& zFormy, Porownanie jak,
                                const std::optional<Wartosc>& zapisana)
{
    using namespace edycja_wspolnikow;
    const bool nowy = !WorkSpace || nowyRekord();
    switch (trybPorownania_) {
    case TrybPorownania::ZapamietajNowy:
        wierszNowego_[klucz] = zFormy;
        return false;
    case TrybPorownania::ZapamietajPokazane:
        // Only a value the field cannot show (another choice, another number): blanks around
        // a text are the comparison's own matter.
        if (slot > 0 && !rowne(zFormy, zapisana ? *zapisana : kolumnaWiersza(klucz)))
            pokazanePoZaladowaniu_[{slot, klucz}] = zFormy;
        return false;
    case TrybPorownania::Porownaj:
        break;
    }
    Wartosc zapisanaWartosc = nowy ? kolumnaWiersza(klucz) : zapisana ? *zapisana : kolumnaWiersza(klucz);
    if (const auto p = pokazanePoZaladowaniu_.find({slot, klucz}); !nowy && p != pokazanePoZaladowaniu_.end())
        zapisanaWartosc = p->second;
    return rozne(zFormy, zapisanaWartosc, jak);
}

std::string EdycjaWspolnikow::tabelaZUSJakoXML()
{
    // A calculator of its own, fed from the form, made as the save makes one: the stored
    // table's year and person, the shown months.
    ZusWspolnika zus;
    przygotujKalkulatorZUS(zus);
    if (WorkSpace && !nowyRekord()) zus.fromXML(tekstWartosci(kolumnaWiersza("ZUS_WSP")));
    if (zus.nRok == 0) zus.nRok = fakty_.rok;
    zus.fromArray(Wartosc(tabelaZUS()));
    return zus.toXML();
}

bool EdycjaWspolnikow::SaZmiany()
{
    trybPorownania_ = TrybPorownania::Porownaj;
    return przegladajZmiany();
}

// The comparisons in the order that finds the common changes first; the first difference
// ends the walk, so the ZUS table is written out only when nothing before it differs.
bool EdycjaWspolnikow::przegladajZmiany()
{
    using P = Porownanie;
    auto pole = [this](int n) { return Pole[static_cast<std::size_t>(n)]; };
    auto wartosc = [&pole](int n) { return pole(n)->pobierzDana(); };
    // A field compared with its column, if the form has the field.
    auto porownajPole = [&](int n, const std::string& kolumna, P jak) {
        return pole(n) != nullptr && porownaj(n, kolumna, wartosc(n), jak);
    };
    auto zanegowane = [&](int n, const std::string& kolumna) {
        return pole(n) != nullptr && porownaj(n, kolumna, Wartosc(!wartosc(n).jakoLogiczna()), P::Zwykle);
    };
    auto pozycjaMinusJeden = [&](int n, const std::string& kolumna) {
        return pole(n) != nullptr && porownaj(n, kolumna, Wartosc(wartosc(n).liczbaLubZero() - 1), P::Zwykle);
    };
    // Twelve slots from the first with the columns przedrostek + "01".."12" + przyrostek.
    auto miesiace = [&](int pierwszy, const std::string& przedrostek, const std::string& przyrostek = "") {
        for (int m = 1; m <= 12; ++m) {
            const int n = pierwszy + m - 1;
            if (slotZablokowany(n, fakty_)) continue;
            if (porownajPole(n, przedrostek + miesiacKolumny(m) + przyrostek, P::Zwykle)) return true;
        }
        return false;
    };
    auto zwykle = [&](int n, const std::string& kolumna) {
        return !slotZablokowany(n, fakty_) && porownajPole(n, kolumna, P::Zwykle);
    };
    const bool porownanie = trybPorownania_ == TrybPorownania::Porownaj;
    const bool nowy = !WorkSpace || nowyRekord();

    // Identity and address, without their blanks.
    static const std::pair<int, const char*> adres[] = {
        {1, "URZADSKARB"},  {3, "NAZWISKO"}, {4, "IMIE"},   {7, "KRAJ"},    {8, "WOJEWODZTW"},
        {9, "POWIAT"},      {10, "GMINA"},   {11, "ULICA"}, {12, "NRDOMU"}, {13, "NRLOKALU"},
        {14, "MIEJSCOWOS"}, {15, "KOD"},     {16, "POCZTA"}};
    for (const auto& [n, kolumna] : adres)
        if (porownajPole(n, kolumna, P::Przyciete)) return true;

    // Birth date, NIP with its country, bank and account.
    if (zwykle(DATAURODZE, "DATAURODZE")) return true;
    if (const auto* nip = Pole.jako<PoleNIPu>(NIP)) {
        if (porownaj(NIP, "NIP", nip->pobierzDana(), P::Zwykle)) return true;
        if (porownaj(NIP, "NIP_KOD", Wartosc(nip->pobierzKod()), P::Zwykle)) return true;
    }
    if (zwykle(125, "BANK")) return true;
    if (pole(126) != nullptr && porownaj(126, "KONTO", Wartosc(RTRIM(tekstWartosci(wartosc(126)))), P::Zwykle))
        return true;

    // PESEL, the share, the rental register, the identity card and the ZUS identifiers.
    if (zwykle(PESEL, "PESEL")) return true;
    if (porownanie && oPoleUdzialu != nullptr) {
        const bool zmienione = !nowy
                                   ? oPoleUdzialu->saZmiany(*WorkSpace)
                                   : podstawy::Wspolnik::kolumnyUdzialu(oPoleUdzialu->lista()) != udzialyPoZaladowaniu_;
        if (zmienione) return true;
    }
    if (miesiace(140, "NAUDZ", "E")) return true;
    for (const auto& [n, kolumna] :
         {std::pair{154, "NANIPE"}, std::pair{155, "NAMIEJSCEE"}, std::pair{160, "DOWOD"}, std::pair{163, "SKLADKI"},
          std::pair{157, "KOD_T_UB"}, std::pair{338, "WSP_PESEL"}})
        if (zwykle(n, kolumna)) return true;
    // An account stored blank stands for the one its NIP gives, as the field shows it.
    for (const auto& [n, kolumna] : {std::pair{159, "NRS"}, std::pair{17, "MIKRO_R"}}) {
        if (pole(n) == nullptr) continue;
        std::optional<Wartosc> zapisana;
        if (!nowy && dynamic_cast<const PoleMikrorachunku*>(pole(n)) != nullptr)
            zapisana = Wartosc(PoleMikrorachunku::tekstDla(kolumnaWiersza(kolumna), kolumnaWiersza("NIP")));
        if (porownaj(n, kolumna, Wartosc(ALLTRIM(tekstWartosci(wartosc(n)))), P::Zwykle, zapisana)) return true;
    }

    // The rental settled in the personal return.
    if (pole(89) != nullptr && (miesiace(89, "NAUDZ") || miesiace(101, "NAPRZ") || miesiace(113, "NAKOS"))) return true;

    // Single values of the ZUS and income-tax tabs, each where the form has it.
    for (const auto& [n, kolumna] :
         {std::pair{310, "NAPRYW"}, std::pair{152, "NANIP"}, std::pair{153, "NAMIEJSCE"}, std::pair{162, "PKPIR"}})
        if (zwykle(n, kolumna)) return true;
    if (zanegowane(176, "FP_PIT")) return true;
    if (const auto* zdrowotne = Pole.jako<KsiegowanieZdrowotneDoPKPiR>(312)) {
        if (porownaj(312, "PKPIR_Z", Wartosc(zdrowotne->PKPiR_Z()), P::Zwykle)) return true;
        if (porownaj(312, "ZDRO_PIT", Wartosc(zdrowotne->ZDRO_PIT()), P::Zwykle)) return true;
    }
    // Rental only in PIT-5 is saved as "no" where the form does not offer it.
    if (pole(156) != nullptr ? zwykle(156, "POD_LIN") : porownaj(0, "POD_LIN", Wartosc(false), P::Zwykle)) return true;
    if (zwykle(88, "PIT5L")) return true;
    if (pozycjaMinusJeden(161, "POD_OKRES")) return true;
    if (pole(336) != nullptr && porownaj(336, "ZAL_UPR (zaznaczenie)", Wartosc(wartosc(336).jakoLogiczna()), P::Zwykle,
                                         Wartosc(kolumnaWiersza("ZAL_UPR").liczbaLubZero() != 0)))
        return true;
    if (zwykle(337, "ZAL_UPR") || zwykle(164, "EP_MIES") || zwykle(313, "PNS2022")) return true;
    if (zanegowane(174, "ULGA") || zanegowane(87, "N_ULGA_KS")) return true;
    for (const auto& [n, kolumna] : {std::pair{306, "ULGA_PEME"}, std::pair{307, "ULGA_R4P"},
                                     std::pair{315, "ULGA_POW"}, std::pair{316, "LIMIT_N"}})
        if (zwykle(n, kolumna)) return true;
    if (zanegowane(339, "BEZ_2_LIM")) return true;
    for (const auto& [n, kolumna] : {std::pair{311, "STRATA_LU"}, std::pair{175, "INWENT12"},
                                     std::pair{308, "DRA_NPPZR"}, std::pair{309, "DRA_PPR"}})
        if (zwykle(n, kolumna)) return true;
    // The other activities' forms of taxation: a blank column stands for the form derived
    // from the company, as loading showed it.
    for (int d = 0; d < 2; ++d) {
        const int n = d == 0 ? 329 : 330;
        const std::string kolumna = d == 0 ? "D1FORMA" : "D2FORMA";
        if (pole(n) == nullptr) continue;
        std::optional<Wartosc> zapisana;
        if (!nowy && ALLTRIM(tekstWartosci(kolumnaWiersza(kolumna))).empty()) zapisana = Wartosc(formyZaladowane_[d]);
        if (porownaj(n, kolumna, Wartosc(ALLTRIM(tekstWartosci(wartosc(n)))), P::Zwykle, zapisana)) return true;
    }

    // The amounts that increase revenue and costs.
    if (pole(41) != nullptr && miesiace(41, "C19")) return true;
    if (pole(317) != nullptr && miesiace(317, "C20")) return true;

    // The monthly ZUS table as the save writes it, and the exemption periods.
    if (trybPorownania_ != TrybPorownania::ZapamietajPokazane) {
        if (porownaj(0, "ZUS_WSP", Wartosc(tabelaZUSJakoXML()), P::Przyciete)) return true;
        if (porownaj(0, "OKR_ZWOL", Wartosc(podstawy::Wspolnik::okresyZwolnieniaDoXML(okresyZwolnienia())),
                     P::Przyciete))
            return true;
    }

    // The ZUS payer, typed as it stands.
    for (int n = 165; n <= 172; ++n) {
        static const char* const kolumny[] = {"Z_NAZWASKR", "Z_NIP",      "Z_REGON",    "Z_PESEL",
                                              "Z_RDOK",     "Z_DOKUMENT", "Z_NAZWISKO", "Z_IMIE"};
        const bool zmienione =
            n == 169 ? pozycjaMinusJeden(n, kolumny[n - 165]) : porownajPole(n, kolumny[n - 165], P::Dokladne);
        if (zmienione) return true;
    }
    if (zwykle(173, "Z_DATAUR")) return true;

    // The other activities; their monthly contributions up to 2021.
    for (const auto& [przedrostek, pierwszy, nipSlot] : {std::tuple{"D1", 178, 238}, std::tuple{"D2", 242, 302}}) {
        const std::string p = przedrostek;
        if (miesiace(pierwszy, p + "UDZ") || miesiace(pierwszy + 12, p + "PRZ") || miesiace(pierwszy + 24, p + "KOS"))
            return true;
        if (zwykle(nipSlot, p + "NIP") || zwykle(nipSlot + 1, p + "REGON") || zwykle(nipSlot + 2, p + "NAZWA") ||
            zwykle(nipSlot + 3, p + "MIEJSCE"))
            return true;
    }
    if (pole(214) != nullptr &&
        (miesiace(214, "D1ZUS") || miesiace(226, "D1ZD") || miesiace(278, "D2ZUS") || miesiace(290, "D2ZD")))
        return true;

    // The company's business start and suspended months as loaded, and the contribution
    // holidays.
    if (pole(158) != nullptr && porownaj(158, "FIRMA.DATA_R_DZ", Wartosc(dataWartosci(wartosc(158))), P::Zwykle,
                                         Wartosc(dDataRozpoczeciaDzialalnosci)))
        return true;
    if (pole(331) != nullptr) {
        const auto* miesiaceZawieszenia = Pole.jako<PrzyciskMiesiecy>(332);
        const std::string zawieszona = wartosc(331).jakoLogiczna() && miesiaceZawieszenia != nullptr
                                           ? miesiaceZawieszenia->pobierzDana("T", "N")
                                           : std::string();
        if (porownaj(331, "FIRMA.ZAWIESZONA", Wartosc(zawieszona), P::Zwykle, Wartosc(cDzialalnoscZawieszona)))
            return true;
    }
    const bool wakacje = pole(333) != nullptr && wartosc(333).jakoLogiczna();
    if (pole(333) != nullptr) {
        const auto* miesiaceWakacji = Pole.jako<PrzyciskMiesiecy>(334);
        const std::string miesiaceTekst =
            wakacje && miesiaceWakacji != nullptr ? miesiaceWakacji->pobierzDana("T", " ") : std::string(12, ' ');
        if (porownaj(333, "WAKACJEZUS", Wartosc(miesiaceTekst), P::Zwykle)) return true;
    }
    if (pole(335) != nullptr &&
        porownaj(335, "WAKACJE_CH", Wartosc(wakacje ? wakacjeZUSzwolnienieZchorobowego() : std::string(12, ' ')),
                 P::Zwykle))
        return true;
    return false;
}

// Saves the form, then prints the partner's sheet from the saved row with the ZUS table
// recomputed under the form's posting choices.
void EdycjaWspolnikow::Drukuj()
{
    // The sheet is printed from the saved row: the checks and the save as the save button
    // has them (a new partner appended); nothing is printed when the row was not written.
    if (!WorkSpace || !zapiszPrzedAkcja()) return;
    WorkSpace->wybierz();
    if (!nowyRekord()) WorkSpace->idzDo(Rekord);
    if (WorkSpace->eof()) return;
    ZusWspolnika zus;
    zus.nRok = fakty_.rok;
    // The saved row as every caller reads it (the person, the stored table ...), then the
    // form's feeders over the row's.
    zus.wczytajWiersz([this](const std::string& k) {
        return WorkSpace->maPole(k) ? std::optional<Wartosc>(WorkSpace->pole(k)) : std::nullopt;
    });
    przygotujKalkulatorZUS(zus);
    std::string blad;
    const Wartosc tabela = edycja_wspolnikow::obliczBezBledu(zus, zus.toArray(), blad);
    if (!blad.empty()) {
        NIEPOWODZENIE(blad);
        return;
    }
    const bool zdrowotne = ksiegowanieSkladekZdrowotneDoPKPiR();
    const bool spoleczne = ksiegowanieSkladekZUSDoPKPiR();
    const bool fp = ksiegowanieFPDoPKPiR();
    // The printing library reads the partner from the selected row.
    WorkSpace->wybierz();
    Druki::DrukujWspolnika(tabela, zdrowotne, spoleczne, fp);
}

void EdycjaWspolnikow::poPobieraniuDanych(const Wartosc& wpis)
{
    if (const std::string blad = bladWpisuRejestru(wpis); !blad.empty()) {
        NIEPOWODZENIE(blad);
        return;
    }
    wypelnijZRejestruKontrahentow(wpis);
    PoleEdycyjne* imie = Pole[IMIE];
    if (imie == nullptr || !imie->brakWartosci()) return;
    // The entry names no person: the NIP looked up is not the person's; the address gaps
    // are filled from the company.
    const std::vector<std::string> kolumny = {"KRAJ",   "WOJEWODZTW", "POWIAT",     "GMINA", "ULICA",
                                              "NRDOMU", "NRLOKALU",   "MIEJSCOWOS", "KOD",   "POCZTA"};
    const auto firma = wierszFirmy(kolumny);
    for (std::size_t i = 0; i < kolumny.size(); ++i) {
        PoleEdycyjne* p = Pole[7 + i];
        const auto w = firma.find(kolumny[i]);
        if (p != nullptr && p->brakWartosci() && w != firma.end())
            p->ustawDana(Wartosc(RTRIM(tekstWartosci(w->second))));
    }
    if (auto* nip = Pole.jako<PoleNIPu>(NIP)) nip->ustawDana(Wartosc(std::string()), Wartosc(std::string()));
    // The accounts derived from that number go with it.
    zmianaNIPu();
}

EdycjaWspolnikow::CzesciAdresu EdycjaWspolnikow::podzielAdres(const std::string& adres)
{
    CzesciAdresu c;
    std::string t = adres;
    if (t.size() >= 3 && LOWER(t.substr(0, 3)) == "ul.") t = ALLTRIM(t.substr(3));
    if (const auto ukosnik = t.rfind('/'); ukosnik != std::string::npos) {
        c.nrLokalu = t.substr(ukosnik + 1);
        t = t.substr(0, ukosnik);
    }
    if (const auto odstep = t.rfind(' '); odstep != std::string::npos && odstep + 1 < t.size() &&
                                          std::isdigit(static_cast<unsigned char>(t[odstep + 1]))) {
        c.nrDomu = t.substr(odstep + 1);
        t = ALLTRIM(t.substr(0, odstep));
    }
    c.ulica = t;
    return c;
}

void EdycjaWspolnikow::wypelnijZRejestruKontrahentow(const Wartosc& wpis)
{
    // Every datum passes the rules of a value the user types before the first field changes.
    if (const std::string blad = bladWpisuRejestru(wpis); !blad.empty()) {
        NIEPOWODZENIE(blad);
        return;
    }
    // A member the entry leaves empty leaves its field as it was.
    auto ustaw = [this](int n, const std::optional<std::string>& w) {
        if (w && Pole[static_cast<std::size_t>(n)] != nullptr)
            Pole[static_cast<std::size_t>(n)]->ustawDana(Wartosc(*w));
    };
    auto niepusty = [&wpis](const char* nazwa) -> std::optional<std::string> {
        std::string w = czlonek(wpis, nazwa);
        if (ALLTRIM(w).empty()) return std::nullopt;
        return w;
    };
    ustaw(NAZWISKO, niepusty("Nazwisko"));
    ustaw(IMIE, niepusty("Imie"));
    ustaw(NIP, niepusty("NIP"));
    if (const auto adres = niepusty("Adres")) {
        const CzesciAdresu c = podzielAdres(*adres);
        ustaw(11, c.ulica);
        if (c.nrDomu) ustaw(12, c.nrDomu);
        if (c.nrLokalu) ustaw(13, c.nrLokalu);
    }
    ustaw(15, niepusty("KodPocztowy"));
    if (const auto miejscowosc = niepusty("Miejscowosc")) {
        ustaw(14, miejscowosc);
        ustaw(16, miejscowosc);
    }
    ustaw(7, niepusty("Kraj"));
    ustaw(8, niepusty("Wojewodztwo"));
    ustaw(9, niepusty("Powiat"));
    ustaw(10, niepusty("Gmina"));
    // The register's start date fills or replaces the form's; an entry without one never
    // clears a date the user or the company gave.
    if (PoleEdycyjne* start = Pole[158]) {
        if (const auto data = niepusty("DataRozpoczeciaDzialalnosci"); data && !PARSUJDATE(*data).pusta())
            start->ustawDana(Wartosc(PARSUJDATE(*data)));
    }
}

void EdycjaWspolnikow::kopiujDoZusPlatnika()
{
    auto wartosc = [this](int n) {
        const PoleEdycyjne* p = Pole[static_cast<std::size_t>(n)];
        return p != nullptr ? p->pobierzDana() : Wartosc();
    };
    auto ustaw = [this](int n, const Wartosc& w) {
        if (PoleEdycyjne* p = Pole[static_cast<std::size_t>(n)]) p->ustawDana(w);
    };
    const auto firma = jx::firma();
    ustaw(165, Wartosc(firma ? firma->nazwaSkrocona() : std::string()));
    std::string nip = tekstWartosci(wartosc(NIP));
    nip.erase(std::remove(nip.begin(), nip.end(), '-'), nip.end());
    ustaw(166, Wartosc(nip));
    ustaw(167, Wartosc(firma ? ALLTRIM(tekstWartosci(firma->pole("REGON"))) : std::string()));
    ustaw(168, Wartosc(tekstWartosci(wartosc(PESEL))));
    const std::string dowod = tekstWartosci(wartosc(160));
    if (!ALLTRIM(dowod).empty()) {
        ustaw(169, Wartosc(2));
        ustaw(170, Wartosc(dowod));
    } else {
        ustaw(169, Wartosc(1));
        ustaw(170, Wartosc(std::string()));
    }
    ustaw(171, Wartosc(tekstWartosci(wartosc(NAZWISKO))));
    ustaw(172, Wartosc(tekstWartosci(wartosc(IMIE))));
    ustaw(173, Wartosc(dataWartosci(wartosc(DATAURODZE))));
}

} // namespace jx
