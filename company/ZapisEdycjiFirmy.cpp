// The company editor's load, change detection, validation and save of the year's FIRMA
// row. One slot number ties a column's load, comparison and write; the optional slots of
// other years hold no field and are passed over, and so are the columns an older table
// lacks.

#include "EdycjaFirmy.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "EdycjaStawekRyczaltu.h"
#include "Firma.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "PolaIdentyfikatorow.h"
#include "PolaczenieSql.h"
#include "TabeleSql.h"
#include "PoleKontaBankowego.h"
#include "PrzyciskMiesiecy.h"
#include "PrzyciskZIkona.h"
#include "RejestrKlas.h"
#include "RekordFirmy.h"
#include "SekcjaSieciowa.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmianaFormyOpodatkowania.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"
#include "accounting/BiezacyWiersz.h"
#include "warehouse/NumerFaktury.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

namespace jx {

namespace {

// A column of the row; NIL when the table lacks it or has no row.
Wartosc kolumna(const ZbiorRekordow& z, const char* nazwa)
{
    return !z.eof() && z.maPole(nazwa) ? z.pole(nazwa) : Wartosc();
}

std::string tekstKolumny(const ZbiorRekordow& z, const char* nazwa)
{
    return kolumna(z, nazwa).jakoTekst();
}

bool logicznaKolumna(const ZbiorRekordow& z, const char* nazwa)
{
    return kolumna(z, nazwa).jakoLogiczna();
}

void zapiszKolumne(ZbiorRekordow& z, const char* nazwa, const Wartosc& w)
{
    if (z.maPole(nazwa)) z.ustawPole(nazwa, w);
}

std::string tekstPola(const PoleEdycyjne* p)
{
    return p != nullptr ? p->pobierzDana().jakoTekst() : std::string();
}

bool logicznePole(const PoleEdycyjne* p)
{
    return p != nullptr && p->pobierzDana().jakoLogiczna();
}

// A month string as the form gives it: 12 letters, the first for a marked month.
std::string ciagMiesiecy(const PoleEdycyjne* p, const char* zaznaczony, const char* pozostaly)
{
    const auto* m = dynamic_cast<const PrzyciskMiesiecy*>(p);
    return m != nullptr ? m->pobierzDana(zaznaczony, pozostaly) : std::string();
}

// Month strings are equal when they mark the same months and are both off or both on:
// the year roll-over's twelve blanks and twelve "N" stand for the form's empty and all-"F"
// values, so a row carried into a new year does not count as changed.
bool rowneCiagiMiesiecy(std::string_view formularz, std::string_view zapisany, bool wlaczanyNiepustym)
{
    if (wlaczanyNiepustym && RekordFirmy::ciagMiesiecyPusty(formularz) != RekordFirmy::ciagMiesiecyPusty(zapisany))
        return false;
    return RekordFirmy::flagiMiesiecy(formularz) == RekordFirmy::flagiMiesiecy(zapisany);
}

// The account field's currency; a stored account without one is in zloty, as the field shows it.
std::string waluta(const std::string& w)
{
    const std::string t = UPPER(ALLTRIM(w));
    return t.empty() ? std::string("PLN") : t;
}

// FORMA_PRAW left blank by an older program shows as the editor's default.
std::string formaPrawna(const ZbiorRekordow& z)
{
    const std::string f = ALLTRIM(tekstKolumny(z, "FORMA_PRAW"));
    return f.empty() ? std::string(RekordFirmy::kFormaPrawnaNowejFirmy) : f;
}

// Biuro:zachowajInformacje and EdycjaKontaBankowego:... of the neighbouring libraries,
// reached by name so that the company library does not link them; a class not linked
// into the program is passed over.
void wywolajPoNazwie(const char* klasa, const char* metoda, std::vector<Wartosc> argumenty = {})
{
    auto& rejestr = RejestrKlas::instancja();
    if (rejestr.maMetodeKlasy(klasa, metoda))
        rejestr.wywolaj(klasa, metoda, Argumenty(argumenty.data(), argumenty.size()));
}

Wartosc wyslijDoZapisu(const char* zmienna, const char* metoda)
{
    const Wartosc o = ZmiennePubliczne::pobierz(zmienna);
    if (!o.jestObiektem()) return Wartosc();
    return o.obiekt()->wyslij(metoda, {});
}

std::string formaPrawnaFirmy()
{
    const auto f = firma();
    return f ? f->formaPrawna() : std::string();
}

} // namespace

// ---- loading ----

void EdycjaFirmy::WypelnijPola()
{
    if (WorkSpace) {
        ZbiorRekordow& z = *WorkSpace;
        z.wybierz();
        // The editor works on the year's first row; in the creation modes too, so that a
        // save writes the row the year already has and appends only when there is none.
        if (Rekord <= 0 || !z.idzDo(Rekord)) {
            z.naPoczatek();
            if (!z.eof()) Rekord = z.numerRekordu();
        }
        if (!lNowaFirma_ && !z.eof()) {
            // The default invoice format fills a blank one; the lock reads the row again, so a
            // format another workstation saved meanwhile is kept.
            // A damaged numbering kind gives no format: the field waits for the user's value.
            if (z.maPole("FORMAT_FA") && ALLTRIM(tekstKolumny(z, "FORMAT_FA")).empty() &&
                !kolumna(z, "TYP_NUMER").jestUszkodzona() && z.zablokujRekord()) {
                struct Odblokowanie {
                    ZbiorRekordow& z;
                    ~Odblokowanie()
                    {
                        // Refused half-way: nothing of it is stored, the lock goes all the same.
                        if (std::uncaught_exceptions() > 0) z.porzucZmiany();
                        z.odblokujRekord();
                    }
                } odblokowanie{z};
                if (ALLTRIM(tekstKolumny(z, "FORMAT_FA")).empty() && !kolumna(z, "TYP_NUMER").jestUszkodzona())
                    z.ustawPole("FORMAT_FA",
                                Wartosc(RekordFirmy::domyslnyFormatFaktury(kolumna(z, "TYP_NUMER").liczbaLubZero())));
            }
            lOdswiezDateRozpoczeciaDzialalnosci = false;
            wczytajPola(z);
            dodajPrzyciskWlasciciela();
        }
    }
    invalidateRect();
}

void EdycjaFirmy::wczytajPola(const ZbiorRekordow& z)
{
    auto ustaw = [this](int n, const Wartosc& w) {
        if (Pole[n] != nullptr) Pole[n]->ustawDana(w);
    };
    auto zKolumny = [&](int n, const char* nazwa) { ustaw(n, kolumna(z, nazwa)); };

    zKolumny(1, "NAZWASKR");
    zKolumny(2, "NAZWAPELNA");
    if (auto* nip = Pole.jako<PoleNIPu>(3)) nip->ustawDana(kolumna(z, "NIP"), kolumna(z, "NIP_KOD"));
    ustaw(23, Wartosc(formaPrawna(z)));
    if (RekordFirmy::rodzajPodmiotuZnaczacy(formaPrawna(z))) zKolumny(27, "RODZ_PODM");
    // The entity kind and the KRS field follow the loaded legal form at once; the KRS
    // number itself is loaded below, so a stored one is never cleared by the load.
    zmianaFormyPrawnej();
    if (auto* mikro = Pole.jako<PoleMikrorachunku>(21)) mikro->ustawDana(kolumna(z, "MIKRO_R"), kolumna(z, "NIP"));
    zKolumny(4, "REGON");
    zKolumny(232, "EORI");
    zKolumny(5, "URZADSKARB");
    zKolumny(6, "WVAT");
    ustaw(224, Wartosc(RekordFirmy::polePoMiesiacuWlaczone(tekstKolumny(z, "WVAT12"))));
    ustaw(225, Wartosc(tekstKolumny(z, "WVAT12")));
    const bool zawieszona = RekordFirmy::poleZawieszeniaWlaczone(tekstKolumny(z, "ZAWIESZONA"));
    ustaw(227, Wartosc(zawieszona));
    if (Pole[228] != nullptr) Pole[228]->setVisible(zawieszona);
    ustaw(228, Wartosc(tekstKolumny(z, "ZAWIESZONA")));
    zKolumny(233, "STATUS_POD");
    zKolumny(218, "REJ_NVAT");
    zKolumny(231, "SME");

    zmianaVAT();

    zKolumny(7, "RYCZALT");
    ustaw(18, Wartosc(RekordFirmy::ksiegaPrzychodowIRozchodow(
                  logicznaKolumna(z, "RYCZALT"), logicznaKolumna(z, "BEZ_F_OPD"), logicznaKolumna(z, "KARTA_POD"))));
    zKolumny(24, "KARTA_POD");
    zKolumny(25, "BEZ_F_OPD");
    zKolumny(226, "PNS2022");
    const char* adres[] = {"KRAJ",   "WOJEWODZTW", "POWIAT",     "GMINA", "ULICA",
                           "NRDOMU", "NRLOKALU",   "MIEJSCOWOS", "KOD",   "POCZTA"};
    for (int i = 0; i < 10; ++i)
        zKolumny(8 + i, adres[i]);
    // The account's currency comes with its number, so a save keeps it.
    if (auto* konto = Pole.jako<PoleKontaBankowego>(19))
        konto->ustawKonto(tekstKolumny(z, "KONTO"), tekstKolumny(z, "WALUTA"));
    zKolumny(20, "KONTO_VAT");
    zKolumny(28, "RODZAJ_DZ");
    zKolumny(29, "DATA_R_DZ");
    zKolumny(30, "TELEFON");
    for (int k = 0; k < 4; ++k)
        zKolumny(31 + k, ("VAT_KW" + std::to_string(k + 1)).c_str());
    if (Pole[132] != nullptr)
        for (int k = 0; k < 4; ++k)
            zKolumny(132 + k, ("VAT_UE_KW" + std::to_string(k + 1)).c_str());
    for (int k = 0; k < 4; ++k)
        zKolumny(39 + k, ("RYCZ_KW" + std::to_string(k + 1)).c_str());
    zKolumny(43, "EMAIL");
    zKolumny(223, "EMAIL_US");
    zKolumny(60, "MIEJSCE_DZ");
    zKolumny(123, "ODDZIAL");
    zKolumny(125, "BDO");
    zKolumny(22, "ILN");
    zKolumny(26, "ENDPOINT");
    zKolumny(127, "KRS");
    zKolumny(126, "ZEZWOLENIE");
    zKolumny(139, "VAT7IMIE");
    zKolumny(140, "VAT7NAZ");
    zKolumny(141, "VAT7TEL");
    ustaw(154, Wartosc(RekordFirmy::poleMetodyKasowejWlaczone(tekstKolumny(z, "M_KAS"))));
    zKolumny(155, "M_KAS");
    ustaw(156, Wartosc(RekordFirmy::poleMetodyKasowejWlaczone(tekstKolumny(z, "M_KASR"))));
    zKolumny(157, "M_KASR");
    zKolumny(80, "M_KASS");
    zKolumny(176, "PODZWO_F");
    ustaw(187, Wartosc(RekordFirmy::pozycjaPodstawyZwolnienia(kolumna(z, "PODZWO_T").liczbaLubZero())));
    zKolumny(205, "ADRES_KOR");
    zKolumny(229, "RYCZALT_N");

    zmianaVAT();
    zmianaRyczaltu();
    zmianaPowrotuNaSkale();
    zKolumny(230, "KAS_PIT");
}

void EdycjaFirmy::dodajPrzyciskWlasciciela()
{
    if (przyciskWlasciciela_ != nullptr || formaPrawnaFirmy() != "F" || tekstPola(Pole[23]) != "F") return;
    przyciskWlasciciela_ = new PrzyciskZIkona(drawingArea(), Pozycja{0, 0}, {100, 25}, DANE_WLASCICIELA, 79);
    przyciskWlasciciela_->activate = [](PrzyciskZIkona&) {
        // The owner list belongs to another library, opened by its class name.
        auto& rejestr = RejestrKlas::instancja();
        if (!rejestr.istnieje("PlanWlasciciela")) {
            POWIADOMIENIE(TEKST_BRAKU_WLASCICIELI);
            return;
        }
        const Wartosc argumenty[] = {Wartosc(), Wartosc(false)};
        rejestr.utworz("PlanWlasciciela", Argumenty(argumenty, 2));
    };
    Przycisk.push_back(przyciskWlasciciela_);
    organizujPrzyciski();
}

// ---- change detection ----

bool EdycjaFirmy::SaZmiany()
{
    if (!WorkSpace) return false;
    ZbiorRekordow& z = *WorkSpace;
    z.wybierz();
    if (Rekord > 0) z.idzDo(Rekord);

    auto rozneTeksty = [&](int n, const char* nazwa) {
        return Pole[n] != nullptr && ALLTRIM(tekstPola(Pole[n])) != ALLTRIM(tekstKolumny(z, nazwa));
    };
    auto rozneLogiczne = [&](int n, const char* nazwa) {
        return Pole[n] != nullptr && logicznePole(Pole[n]) != logicznaKolumna(z, nazwa);
    };

    // 1. Texts, trimmed on both sides.
    const std::pair<int, const char*> teksty[] = {
        {1, "NAZWASKR"},     {2, "NAZWAPELNA"},  {3, "NIP"},         {4, "REGON"},      {232, "EORI"},
        {5, "URZADSKARB"},   {27, "RODZ_PODM"},  {43, "EMAIL"},      {223, "EMAIL_US"}, {60, "MIEJSCE_DZ"},
        {123, "ODDZIAL"},    {125, "BDO"},       {22, "ILN"},        {26, "ENDPOINT"},  {127, "KRS"},
        {126, "ZEZWOLENIE"}, {139, "VAT7IMIE"},  {140, "VAT7NAZ"},   {141, "VAT7TEL"},  {8, "KRAJ"},
        {9, "WOJEWODZTW"},   {10, "POWIAT"},     {11, "GMINA"},      {12, "ULICA"},     {13, "NRDOMU"},
        {14, "NRLOKALU"},    {15, "MIEJSCOWOS"}, {16, "KOD"},        {17, "POCZTA"},    {28, "RODZAJ_DZ"},
        {30, "TELEFON"},     {176, "PODZWO_F"},  {205, "ADRES_KOR"},
    };
    for (const auto& [n, nazwa] : teksty)
        if (rozneTeksty(n, nazwa)) return true;
    if (auto* nip = Pole.jako<PoleNIPu>(3);
        nip != nullptr && ALLTRIM(nip->pobierzKod()) != ALLTRIM(tekstKolumny(z, "NIP_KOD")))
        return true;
    if (Pole[23] != nullptr && ALLTRIM(tekstPola(Pole[23])) != formaPrawna(z)) return true;

    // 2. Values as they are; month strings by the months they mark.
    if (rozneLogiczne(6, "WVAT")) return true;
    const std::string wvat12 = logicznePole(Pole[224]) ? ciagMiesiecy(Pole[225], "T", "N") : std::string();
    if (!rowneCiagiMiesiecy(wvat12, tekstKolumny(z, "WVAT12"), true)) return true;
    const std::string zawieszona = logicznePole(Pole[227]) ? ciagMiesiecy(Pole[228], "T", "N") : std::string();
    if (!rowneCiagiMiesiecy(zawieszona, tekstKolumny(z, "ZAWIESZONA"), true)) return true;
    if (rozneTeksty(233, "STATUS_POD")) return true;
    if (rozneLogiczne(218, "REJ_NVAT")) return true;
    if (logicznePole(Pole[231]) != logicznaKolumna(z, "SME")) return true;
    if (rozneLogiczne(7, "RYCZALT")) return true;
    if (Pole[18] != nullptr &&
        logicznePole(Pole[18]) != RekordFirmy::ksiegaPrzychodowIRozchodow(logicznaKolumna(z, "RYCZALT"),
                                                                          logicznaKolumna(z, "BEZ_F_OPD"),
                                                                          logicznaKolumna(z, "KARTA_POD")))
        return true;
    if (rozneLogiczne(24, "KARTA_POD") || rozneLogiczne(25, "BEZ_F_OPD")) return true;
    if (Pole[29] != nullptr && Pole[29]->pobierzDana().jakoData() != kolumna(z, "DATA_R_DZ").jakoData()) return true;
    for (int k = 0; k < 4; ++k)
        if (rozneLogiczne(31 + k, ("VAT_KW" + std::to_string(k + 1)).c_str())) return true;

    // 3. The fields of some years only.
    if (rozneLogiczne(226, "PNS2022")) return true;
    if (rozneLogiczne(229, "RYCZALT_N")) return true;
    if (rozneLogiczne(230, "KAS_PIT")) return true;

    // 4.
    if (Pole[132] != nullptr)
        for (int k = 0; k < 4; ++k)
            if (rozneLogiczne(132 + k, ("VAT_UE_KW" + std::to_string(k + 1)).c_str())) return true;
    for (int k = 0; k < 4; ++k)
        if (rozneLogiczne(39 + k, ("RYCZ_KW" + std::to_string(k + 1)).c_str())) return true;
    if (!rowneCiagiMiesiecy(ciagMiesiecy(Pole[155], "T", "F"), tekstKolumny(z, "M_KAS"), false)) return true;
    if (!rowneCiagiMiesiecy(ciagMiesiecy(Pole[157], "T", "F"), tekstKolumny(z, "M_KASR"), false)) return true;
    if (rozneLogiczne(80, "M_KASS")) return true;
    if (Pole[187] != nullptr && Pole[187]->pobierzDana().liczbaLubZero() != kolumna(z, "PODZWO_T").liczbaLubZero() + 1)
        return true;

    // 5. The accounts.
    if (auto* konto = Pole.jako<PoleKontaBankowego>(19)) {
        if (konto->cKonto() != ALLTRIM(tekstKolumny(z, "KONTO"))) return true;
        if (waluta(konto->cWaluta) != waluta(tekstKolumny(z, "WALUTA"))) return true;
    }
    if (auto* kontoVat = Pole.jako<PoleKontaBankowego>(20);
        kontoVat != nullptr && kontoVat->cKonto() != ALLTRIM(tekstKolumny(z, "KONTO_VAT")))
        return true;

    // 6. A blank stored micro-account stands for the one derived from the NIP, which the
    // form shows after loading: that is no change.
    return Pole[21] != nullptr &&
           ALLTRIM(tekstPola(Pole[21])) != PoleMikrorachunku::tekstDla(kolumna(z, "MIKRO_R"), kolumna(z, "NIP"));
}

// ---- validation ----

const std::vector<EdycjaFirmy::PoleDanych>& EdycjaFirmy::polaDanych()
{
    using R = podstawy::RodzajDanej;
    static const std::vector<PoleDanych> pola = {
        {1, "NAZWASKR", "Nazwa skrócona", R::Tekst},
        {2, "NAZWAPELNA", "Nazwa pełna", R::Tekst},
        {3, "NIP", "NIP", R::Tekst},
        {4, "REGON", "REGON", R::Tekst},
        {232, "EORI", "EORI", R::Tekst},
        {126, "ZEZWOLENIE", "Nr zezwolenia", R::Tekst},
        {125, "BDO", "BDO", R::Tekst},
        {127, "KRS", "KRS", R::Tekst},
        {28, "RODZAJ_DZ", "Rodzaj działalności", R::Tekst},
        {5, "URZADSKARB", "Urząd skarbowy", R::Tekst},
        {19, "KONTO", "Konto", R::Rachunek},
        {20, "KONTO_VAT", "Konto VAT", R::Rachunek},
        {21, "MIKRO_R", "Mikrorachunek", R::Rachunek},
        {139, "VAT7IMIE", "Imię", R::Tekst},
        {140, "VAT7NAZ", "Nazwisko", R::Tekst},
        {141, "VAT7TEL", "Telefon kontaktowy", R::Tekst},
        {176, "PODZWO_F", "Podstawa zwolnienia z VAT", R::TekstWielowierszowy},
        {8, "KRAJ", "Kraj", R::Tekst},
        {9, "WOJEWODZTW", "Województwo", R::Tekst},
        {10, "POWIAT", "Powiat", R::Tekst},
        {11, "GMINA", "Gmina", R::Tekst},
        {12, "ULICA", "Ulica", R::Tekst},
        {13, "NRDOMU", "Numer domu", R::Tekst},
        {14, "NRLOKALU", "Numer lokalu", R::Tekst},
        {15, "MIEJSCOWOS", "Miejscowość", R::Tekst},
        {16, "KOD", "Kod", R::Tekst},
        {17, "POCZTA", "Poczta", R::Tekst},
        {22, "ILN", "ILN/GLN", R::Tekst},
        {26, "ENDPOINT", "Endpoint", R::Tekst},
        {30, "TELEFON", "Telefon/fax", R::Tekst},
        {43, "EMAIL", "E-mail", R::Email},
        {223, "EMAIL_US", "E-mail do kontaktu z Urzędem Skarbowym", R::Email},
        {60, "MIEJSCE_DZ", "Miejsce prowadzenia działalności", R::Tekst},
        {123, "ODDZIAL", "Oddział firmy", R::Tekst},
        {205, "ADRES_KOR", "Adres korespondencyjny", R::Tekst},
    };
    return pola;
}

podstawy::OpisDanej EdycjaFirmy::opisDanych(int slot)
{
    for (const PoleDanych& p : polaDanych())
        if (p.slot == slot) return {p.podpis, p.rodzaj, podstawy::KontrolaDanych::dlugoscKolumny("FIRMA", p.kolumna)};
    return {};
}

bool EdycjaFirmy::daneDoZapisania()
{
    for (const PoleDanych& p : polaDanych()) {
        const PoleEdycyjne* pole = Pole[p.slot];
        if (pole == nullptr) continue;
        // An account is written as the field gives its number.
        const auto* konto = dynamic_cast<const PoleKontaBankowego*>(pole);
        const std::string wartosc = konto != nullptr ? konto->cKonto() : tekstPola(pole);
        if (const std::string blad = podstawy::KontrolaDanych::bladPola(opisDanych(p.slot), wartosc); !blad.empty()) {
            NieprawidlowePole(blad, p.slot);
            return false;
        }
    }
    return true;
}

bool EdycjaFirmy::PolaWypelnione()
{
    const std::pair<int, const char*> wymagane[] = {{1, BRAK_NAZWY_SKROCONEJ}, {2, BRAK_NAZWY_PELNEJ}, {3, BRAK_NIP}};
    for (const auto& [n, tekst] : wymagane)
        if (Pole[n] != nullptr && Pole[n]->brakWartosci()) {
            NieprawidlowePole(tekst, n);
            return false;
        }
    // A wrong check digit would be stored with the micro-account derived from it, where the
    // tax payments would then go. The company's own number is a Polish one: a text beginning with
    // letters other than "PL" is no company's NIP.
    if (auto* nip = Pole.jako<PoleNIPu>(3); nip != nullptr && (!nip->poprawny() || nip->zagraniczny())) {
        NieprawidlowePole(PoleNIPu::TEKST_NIEPRAWIDLOWEGO, 3);
        return false;
    }
    // What no name, address or account can hold is refused before anything is asked; a
    // value stored so before still opens and shows, and is refused only here.
    if (!daneDoZapisania()) return false;
    auto naPierwszejZakladce = [this](int n) {
        UstawZakladke(ZAKLADKA_1);
        if (Pole[n] != nullptr) Pole[n]->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (auto* regon = Pole.jako<PoleREGONu>(4)) {
        if (regon->brakWartosci()) {
            if (!PYTANIE(PYTANIE_O_REGON)) return naPierwszejZakladce(4);
        } else if (!regon->waliduj(true)) {
            return naPierwszejZakladce(4);
        }
    }
    if (Pole[5] != nullptr && Pole[5]->brakWartosci() && !PYTANIE(PYTANIE_O_URZAD)) return naPierwszejZakladce(5);
    return true;
}

// ---- saving ----

namespace {

// The form of taxation as the editor loaded it; nullopt without a loaded row.
std::optional<bool> wczytanaForma(const Wartosc* w)
{
    if (w == nullptr) return std::nullopt;
    return w->jakoLogiczna();
}

} // namespace

bool EdycjaFirmy::przedBlokada()
{
    potwierdzonaForma_.reset();
    const bool ryczalt = logicznePole(Pole[7]);
    const std::optional<bool> wczytana = wczytanaForma(wartoscWczytana("RYCZALT"));
    // Only a change made here is asked about, and asked with nothing locked.
    if (lNowaFirma_ || !wczytana || *wczytana == ryczalt) return true;
    // A value the row cannot hold refuses the save before anything is asked: tried in the row
    // (locked for the moment, written nowhere) and the lock let go before the question.
    if (WorkSpace) {
        ZbiorRekordow& z = *WorkSpace;
        z.wybierz();
        if (z.idzDo(Rekord) && z.zablokujRekord()) {
            struct Zwolnienie {
                ZbiorRekordow& z;
                ~Zwolnienie()
                {
                    try {
                        z.porzucZmiany();
                        z.odblokujRekord();
                    } catch (const std::exception& e) {
                        Diagnostyka::raportujBlad(e);
                    }
                }
            } zwolnienie{z};
            zapiszPola(z);
        }
    }
    if (ZmianaFormyOpodatkowania::zapytaj(ryczalt))
        potwierdzonaForma_ = ryczalt;
    else if (WorkSpace) {
        // "Nie": the form stays as loaded, and so must every box that chooses it; the rest is saved.
        WorkSpace->wybierz();
        if (WorkSpace->idzDo(Rekord)) przywrocFormeOpodatkowania(*WorkSpace);
    }
    return true;
}

void EdycjaFirmy::ZapiszZmiany()
{
    // The office-mode information file is refreshed after every save, also one that
    // wrote nothing.
    struct NaKoniec {
        ~NaKoniec() { wywolajPoNazwie("Biuro", "zachowajInformacje"); }
    } naKoniec;
    if (!WorkSpace) return;
    ZbiorRekordow& z = *WorkSpace;
    z.wybierz();
    z.naPoczatek();
    bool dopisany = false;
    if (z.eof()) {
        if (!z.dopiszRekord()) throw BladWykonania(TEKST_BLOKADY);
        dopisany = true;
    }

    // The follow-ups of the save are decided by what the user changed here: a field against the
    // value the editor loaded (a new row's against the row as it stands), never against another
    // workstation's change of the row since.
    const auto wczytany = [&](const char* nazwa) {
        const Wartosc* w = wartoscWczytana(nazwa);
        return ALLTRIM(w != nullptr ? w->jakoTekst() : tekstKolumny(z, nazwa));
    };
    const std::string nowyUrzad = tekstPola(Pole[5]);
    const bool innyUrzad = Pole[5] != nullptr && ALLTRIM(nowyUrzad) != wczytany("URZADSKARB");
    // The owners' rows as they are when the question is decided: only a row that still holds
    // the office seen here is changed, compared again under its lock.
    std::vector<WierszWlasciciela> wlasciciele;
    const bool urzadWlascicieli = innyUrzad && inneUrzedyWlascicieli(ALLTRIM(nowyUrzad), wlasciciele);
    z.wybierz();

    // A refused lock writes nothing; the editor tells the user and keeps the edits.
    if (!dopisany && !z.zablokujRekord()) throw BladWykonania(TEKST_BLOKADY);

    const std::string staryKonto = wczytany("KONTO");
    auto* konto = Pole.jako<PoleKontaBankowego>(19);
    const std::string nowyKonto = konto != nullptr ? konto->cKonto() : std::string();
    const bool innyKonto = konto != nullptr && staryKonto != nowyKonto;

    const bool ryczalt = logicznePole(Pole[7]);
    // Every value is tried in the row before the form's change may begin: one its column cannot
    // hold (its code page, width or range) refuses the save there, naming the field, before a
    // single row of the year is cleared. The row then holds what is stored again (a refused
    // change reads the stored form back from it); nothing was written.
    zapiszPola(z);
    z.porzucZmiany();
    // The form changed during the year clears the year's book columns: whole with this row.
    // Only the user's own change (from the form as loaded) is made, and only as agreed before the
    // lock; a change another workstation saved meanwhile stays as it is, unasked.
    const std::optional<bool> wczytana = wczytanaForma(wartoscWczytana("RYCZALT"));
    const bool zmienionaTutaj = wczytana ? *wczytana != ryczalt : logicznaKolumna(z, "RYCZALT") != ryczalt;
    std::optional<ZmianaFormyOpodatkowania> zmiana;
    if (lNowaFirma_) {
        zapiszKolumne(z, "RYCZALT", Wartosc(ryczalt));
    } else if (zmienionaTutaj && logicznaKolumna(z, "RYCZALT") != ryczalt) {
        if (potwierdzonaForma_ == ryczalt) zmiana.emplace(ryczalt, ZmianaFormyOpodatkowania::Potwierdzona{});
        // Refused (or not agreed to): the form of taxation stays as stored, and so must every
        // box that chooses it, or the row would hold two forms at once.
        if (logicznaKolumna(z, "RYCZALT") != ryczalt) przywrocFormeOpodatkowania(z);
    }
    potwierdzonaForma_.reset();
    // A NIP corrected here is the company's NIP on the server too: recorded in the transaction
    // that writes the row (a form's change already holds one), so the next start opens its books.
    auto* polePoprawionegoNipu = Pole.jako<PoleNIPu>(3);
    const std::string poprawionyNip = polePoprawionegoNipu != nullptr ? ALLTRIM(polePoprawionegoNipu->numer()) : "";
    const bool innyNip = polePoprawionegoNipu != nullptr && poprawionyNip != wczytany("NIP");
    std::optional<TransakcjaSql> transakcjaNipu;
    if (innyNip && PolaczenieSql::biezace().polaczone() && !PolaczenieSql::biezace().wTransakcji())
        transakcjaNipu.emplace();
    zapiszPola(z);
    if (innyNip) zapiszNipFirmySql(poprawionyNip);
    // A column whose other value the user chose to keep holds that one: nothing of the user's
    // follows from it.
    const bool urzadZapisany = ALLTRIM(tekstKolumny(z, "URZADSKARB")) == ALLTRIM(nowyUrzad);
    const bool kontoZapisane = ALLTRIM(tekstKolumny(z, "KONTO")) == nowyKonto;
    z.odblokujRekord();
    if (transakcjaNipu) transakcjaNipu->zatwierdz();
    if (zmiana) {
        zmiana->zakoncz();
        zmiana->powiedzOdmowe(); // told with the row let go
    }
    if (logicznaKolumna(z, "RYCZALT") && (lNowaFirma_ || zmiana)) uzupelnijStawkiRyczaltuRoku();

    wyslijDoZapisu("Opcje", "zapisz");
    WybierzTaFirme();
    podstawy::odswiezNumeracje(); // the number formats may have changed
    if (innyKonto && kontoZapisane) {
        const int obszar = SELECT();
        wywolajPoNazwie("EdycjaKontaBankowego", "SprawdzIZmienWKontrahentachIDokumentach",
                        {Wartosc(staryKonto), Wartosc(nowyKonto)});
        DBSELECTAREA(obszar);
    }
    if (urzadWlascicieli && urzadZapisany && formaPrawnaFirmy() == "F" && PYTANIE(PYTANIE_O_URZAD_WLASCICIELI)) {
        zmienUrzadWlascicieli(nowyUrzad, &wlasciciele);
        WybierzTaFirme();
    }
    // The main window's title names the company as now saved.
    wyslijDoZapisu("GOkno", "Aktualizuj");
}

void EdycjaFirmy::uzupelnijStawkiRyczaltuRoku()
{
    // A company that now pays the lump sum needs its year's rates: a year row made with the
    // tax scale alone gets the built-in ones (its own rates stay), so no lump sum reads 0 %,
    // and the user is shown them to confirm or change.
    try {
        EdycjaStawekRyczaltu::zaproponuj(podstawy::wiersz::rokKsiegowy());
    } catch (const std::exception& blad) {
        Diagnostyka::raportujBlad(blad);
    }
}

bool EdycjaFirmy::inneUrzedyWlascicieli(const std::string& urzad, std::vector<WierszWlasciciela>& wiersze) const
{
    wiersze.clear();
    KontekstZbioru k;
    if (!k.otworz("WSPOLNIK")) return false;
    bool osoba = false;
    for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin()) {
        if (ALLTRIM(o.pole("URZADSKARB").jakoTekst()) == urzad) continue;
        wiersze.push_back({o.numerRekordu(), o.pole("URZADSKARB").jakoTekst()});
        if (!ALLTRIM(o.pole("PESEL").jakoTekst()).empty()) osoba = true;
    }
    return osoba;
}

namespace {

// ---- the owners' tax office ----
//
// Every owner's row changed under a marker (ZnacznikZmiany "ZmianaUrzeduWlascicieli") when
// WSPOLNIK is in files, in one transaction on the server. The marker names each row with the
// office it had; the next start gives the new office to the rows that still hold that one.

const char* const kRodzajZmianyUrzedu = "ZmianaUrzeduWlascicieli";
const std::string kSekcjaZmianyUrzedu = "Zmiana urzędu skarbowego właścicieli";

struct WierszUrzedu {
    std::uint32_t rekord = 0;
    std::string urzad; // as it was
    std::string osoba;
};

std::string opisWlasciciela(const ObszarRoboczy& o)
{
    const std::string osoba =
        ALLTRIM(ALLTRIM(o.pole("NAZWISKO").jakoTekst()) + " " + ALLTRIM(o.pole("IMIE").jakoTekst()));
    return osoba.empty() ? "wiersz " + std::to_string(o.numerRekordu()) : osoba;
}

// Gives the office to the rows that still hold the one they had (the area is WSPOLNIK).
// The owners whose rows another workstation holds, by name.
std::vector<std::string> zapiszUrzad(ObszarRoboczy& o, const std::vector<WierszUrzedu>& wiersze,
                                     const std::string& urzad, std::size_t& zmienione)
{
    std::vector<std::string> zajete;
    for (const WierszUrzedu& w : wiersze) {
        o.idzDo(w.rekord);
        if (o.eof() || o.usuniety() || ALLTRIM(o.pole("URZADSKARB").jakoTekst()) != ALLTRIM(w.urzad)) continue;
        if (!o.zablokujRekord()) {
            zajete.push_back(w.osoba);
            continue;
        }
        if (ALLTRIM(o.pole("URZADSKARB").jakoTekst()) == ALLTRIM(w.urzad)) {
            o.ustawPole("URZADSKARB", Wartosc(urzad));
            ++zmienione;
        }
        o.odblokujRekordy();
        ZnacznikZmiany::punktKontrolny();
    }
    return zajete;
}

std::string lista(const std::vector<std::string>& nazwy)
{
    std::string t;
    for (const std::string& n : nazwy)
        t += (t.empty() ? "" : ", ") + n;
    return t;
}

// Finishes the change the marker names (the caller is in the section). Empty when the marker
// is gone; else what the user is to be told: why it stays, or, for a marker that proves
// nothing, where it was set aside (it is then gone too).
std::string dokonczZmianeUrzedu(const ZnacznikZmiany& znacznik)
{
    const ZnacznikZmiany::Odczyt z = znacznik.czytaj();
    if (!z.powod.empty()) return znacznik.odloz(z.powod);
    const auto urzad = z.pole("urzad");
    std::vector<WierszUrzedu> wiersze;
    bool dobre = urzad.has_value();
    for (const auto& [nazwa, wartosc] : z.pola) {
        if (nazwa == "wiersz") {
            const auto n = liczbaCalkowita(wartosc);
            if (!n || *n < 1 || *n > std::numeric_limits<std::uint32_t>::max())
                dobre = false;
            else
                wiersze.push_back({static_cast<std::uint32_t>(*n), {}, {}});
        } else if (nazwa == "byl") {
            if (wiersze.empty())
                dobre = false;
            else
                wiersze.back().urzad = wartosc;
        }
    }
    if (!dobre) return znacznik.odloz("jest uszkodzony");
    const std::string przerwana = "Nie udało się dokończyć przerwanej zmiany urzędu skarbowego w danych właścicieli: ";
    std::size_t zmienione = 0;
    {
        KontekstZbioru k;
        if (!k.otworz(sciezkaTabeli("WSPOLNIK", z.rok).string()))
            return przerwana + "nie można otworzyć tabeli WSPOLNIK.";
        ObszarRoboczy& o = biezacyObszar();
        for (WierszUrzedu& w : wiersze) {
            o.idzDo(w.rekord);
            w.osoba = o.eof() ? std::string() : opisWlasciciela(o);
        }
        const std::vector<std::string> zajete = zapiszUrzad(o, wiersze, *urzad, zmienione);
        if (!zajete.empty())
            return przerwana + "dane właścicieli " + lista(zajete) +
                   " są używane przez innego użytkownika. Zmiana zostanie dokończona przy następnym uruchomieniu "
                   "programu.";
    }
    if (!znacznik.usun()) return przerwana + "nie można usunąć pliku \"" + znacznik.plik().string() + "\".";
    ZnacznikZmiany::punktKontrolny();
    if (zmienione > 0)
        POWIADOMIENIE("Dokończono przerwaną zmianę urzędu skarbowego w danych właścicieli: zmieniono go w " +
                      std::to_string(zmienione) + " wierszach.");
    return {};
}

} // namespace

void EdycjaFirmy::zmienUrzadWlascicieli(const std::string& urzad, const std::vector<WierszWlasciciela>* widziane)
{
    KontekstZbioru k;
    if (!k.otworz("WSPOLNIK")) return;
    ObszarRoboczy& o = biezacyObszar();
    const auto widziany = [&](std::uint32_t rekord, const std::string& byl) {
        if (widziane == nullptr) return true;
        return std::any_of(widziane->begin(), widziane->end(), [&](const WierszWlasciciela& w) {
            return w.rekord == rekord && ALLTRIM(w.urzad) == ALLTRIM(byl);
        });
    };
    std::vector<WierszUrzedu> wiersze;
    for (o.naPoczatek(); !o.eof(); o.pomin())
        if (ALLTRIM(o.pole("URZADSKARB").jakoTekst()) != ALLTRIM(urzad) &&
            widziany(o.numerRekordu(), o.pole("URZADSKARB").jakoTekst()))
            wiersze.push_back({o.numerRekordu(), o.pole("URZADSKARB").jakoTekst(), opisWlasciciela(o)});
    if (wiersze.empty()) return;
    const int rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    const auto nieZmieniono = [](const std::string& powod) {
        NIEPOWODZENIE("Urząd skarbowy w danych właścicieli nie został zmieniony: " + powod);
    };
    const bool wPlikach = o.tabela().plikDbf() != nullptr;
    std::optional<WSekcjiSieciowej> sekcja;
    std::optional<ZnacznikZmiany> znacznik;
    std::optional<TransakcjaSql> transakcja;
    std::string odlozony;
    if (wPlikach) {
        sekcja.emplace(kSekcjaZmianyUrzedu, std::chrono::milliseconds(3000));
        if (!sekcja->weszla()) {
            // A section that could not be taken at all is told by its reason, not as another's.
            if (!sekcja->powod().empty()) return nieZmieniono(sekcja->powod() + ".");
            return nieZmieniono("zmienia go w tej chwili inny użytkownik. Spróbuj ponownie.");
        }
        znacznik.emplace(kRodzajZmianyUrzedu);
        if (znacznik->jest()) {
            if (std::string powod = dokonczZmianeUrzedu(*znacznik); !powod.empty()) {
                if (znacznik->jest()) {
                    sekcja.reset(); // told outside the section
                    return nieZmieniono(powod);
                }
                odlozony = std::move(powod); // set aside: told at the end, the change goes on
            }
            DBSELECTAREA(o.numer());
        }
        ZnacznikZmiany::Pola pola{{"urzad", urzad}};
        for (const WierszUrzedu& w : wiersze) {
            pola.emplace_back("wiersz", std::to_string(w.rekord));
            pola.emplace_back("byl", w.urzad);
        }
        if (!znacznik->zapisz(rok, pola)) {
            sekcja.reset(); // told outside the section
            if (!odlozony.empty()) NIEPOWODZENIE(odlozony);
            return nieZmieniono("nie można zapisać pliku \"" + znacznik->plik().string() + "\".");
        }
        ZnacznikZmiany::punktKontrolny();
    } else if (PolaczenieSql::biezace().polaczone()) {
        transakcja.emplace();
    }
    DBSELECTAREA(o.numer());
    std::size_t zmienione = 0;
    const std::vector<std::string> zajete = zapiszUrzad(o, wiersze, urzad, zmienione);
    if (transakcja) transakcja->zatwierdz();
    if (znacznik && !znacznik->usun()) Diagnostyka::trace("Nie usunięto pliku " + znacznik->plik().string());
    ZnacznikZmiany::punktKontrolny();
    sekcja.reset();
    if (!odlozony.empty()) NIEPOWODZENIE(odlozony);
    // An owner's row held elsewhere keeps its office: the user is told whose.
    if (!zajete.empty())
        NIEPOWODZENIE("Urząd skarbowy nie został zmieniony w danych właścicieli " + lista(zajete) +
                      ": są używane przez innego użytkownika.");
}

bool EdycjaFirmy::dokonczPrzerwanaZmianeUrzedu()
{
    return dokonczZmianeWSekcji(ZnacznikZmiany(kRodzajZmianyUrzedu), kSekcjaZmianyUrzedu, dokonczZmianeUrzedu);
}

void EdycjaFirmy::przywrocFormeOpodatkowania(const ZbiorRekordow& z)
{
    auto ustaw = [this](int n, const Wartosc& w) {
        if (Pole[n] != nullptr) Pole[n]->ustawDana(w);
    };
    ustaw(7, kolumna(z, "RYCZALT"));
    ustaw(24, kolumna(z, "KARTA_POD"));
    ustaw(25, kolumna(z, "BEZ_F_OPD"));
    ustaw(18, Wartosc(RekordFirmy::ksiegaPrzychodowIRozchodow(
                  logicznaKolumna(z, "RYCZALT"), logicznaKolumna(z, "BEZ_F_OPD"), logicznaKolumna(z, "KARTA_POD"))));
    ustaw(226, kolumna(z, "PNS2022"));
    ustaw(229, kolumna(z, "RYCZALT_N"));
    ustaw(230, kolumna(z, "KAS_PIT"));
    for (int k = 0; k < 4; ++k)
        ustaw(39 + k, kolumna(z, ("RYCZ_KW" + std::to_string(k + 1)).c_str()));
}

void EdycjaFirmy::zapiszPola(ZbiorRekordow& z)
{
    auto zPola = [&](const char* nazwa, int n) {
        if (Pole[n] != nullptr) zapiszKolumne(z, nazwa, Pole[n]->pobierzDana());
    };
    zPola("PNS2022", 226);
    zPola("RYCZALT_N", 229);
    zPola("KARTA_POD", 24);
    zPola("BEZ_F_OPD", 25);
    zPola("NAZWASKR", 1);
    zPola("NAZWAPELNA", 2);
    // The number in its one form, as the micro-account and every comparison read it.
    if (auto* nip = Pole.jako<PoleNIPu>(3)) zapiszKolumne(z, "NIP", Wartosc(nip->numer()));
    if (auto* nip = Pole.jako<PoleNIPu>(3)) zapiszKolumne(z, "NIP_KOD", Wartosc(nip->pobierzKod()));
    zPola("REGON", 4);
    zPola("EORI", 232);
    zPola("FORMA_PRAW", 23);
    zPola("RODZ_PODM", 27);
    zPola("URZADSKARB", 5);
    zPola("WVAT", 6);
    zapiszKolumne(z, "WVAT12", Wartosc(logicznePole(Pole[224]) ? ciagMiesiecy(Pole[225], "T", "N") : std::string()));
    zapiszKolumne(z, "ZAWIESZONA",
                  Wartosc(logicznePole(Pole[227]) ? ciagMiesiecy(Pole[228], "T", "N") : std::string()));
    zPola("STATUS_POD", 233);
    zPola("REJ_NVAT", 218);
    zapiszKolumne(z, "SME", Wartosc(logicznePole(Pole[231])));
    const char* adres[] = {"KRAJ",   "WOJEWODZTW", "POWIAT",     "GMINA", "ULICA",
                           "NRDOMU", "NRLOKALU",   "MIEJSCOWOS", "KOD",   "POCZTA"};
    for (int i = 0; i < 10; ++i)
        zPola(adres[i], 8 + i);
    if (auto* konto = Pole.jako<PoleKontaBankowego>(19)) {
        zapiszKolumne(z, "KONTO", Wartosc(konto->cKonto()));
        zapiszKolumne(z, "WALUTA", Wartosc(konto->cWaluta));
    }
    if (auto* kontoVat = Pole.jako<PoleKontaBankowego>(20)) zapiszKolumne(z, "KONTO_VAT", Wartosc(kontoVat->cKonto()));
    zPola("MIKRO_R", 21);
    zPola("RODZAJ_DZ", 28);
    zPola("DATA_R_DZ", 29);
    zPola("TELEFON", 30);
    for (int k = 0; k < 4; ++k)
        zPola(("VAT_KW" + std::to_string(k + 1)).c_str(), 31 + k);
    for (int k = 0; k < 4; ++k)
        zPola(("RYCZ_KW" + std::to_string(k + 1)).c_str(), 39 + k);
    zPola("EMAIL", 43);
    zPola("EMAIL_US", 223);
    zPola("MIEJSCE_DZ", 60);
    zPola("ODDZIAL", 123);
    zPola("BDO", 125);
    zPola("ILN", 22);
    zPola("ENDPOINT", 26);
    zPola("KRS", 127);
    zPola("ZEZWOLENIE", 126);
    zPola("VAT7IMIE", 139);
    zPola("VAT7NAZ", 140);
    zPola("VAT7TEL", 141);
    zapiszKolumne(z, "M_KAS", Wartosc(ciagMiesiecy(Pole[155], "T", "F")));
    zapiszKolumne(z, "M_KASR", Wartosc(ciagMiesiecy(Pole[157], "T", "F")));
    zPola("M_KASS", 80);
    zPola("PODZWO_F", 176);
    if (Pole[187] != nullptr)
        zapiszKolumne(z, "PODZWO_T",
                      Wartosc(RekordFirmy::podstawaZwolnieniaZPozycji(
                          static_cast<int>(Pole[187]->pobierzDana().liczbaLubZero()))));
    zPola("ADRES_KOR", 205);
    if (Pole[132] != nullptr)
        for (int k = 0; k < 4; ++k)
            zPola(("VAT_UE_KW" + std::to_string(k + 1)).c_str(), 132 + k);
    zPola("KAS_PIT", 230);
}

} // namespace jx
