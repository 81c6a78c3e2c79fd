// The quick start of a new company and the filling of the company editor from the public
// registers: the REGON entry gives the names, identifiers, address and legal form; the
// VAT-payer status and the VIES register tick "Firma w VAT" and mark the NIP as Polish.

#include "EdycjaFirmy.h"

#include "Kartoteki.h"
#include "Komunikaty.h"
#include "Napis.h"
#include "OknoNormalne.h"
#include "PolaIdentyfikatorow.h"
#include "PoleTekstowe.h"
#include "PrzyciskZIkona.h"
#include "Tekst.h"
#include "Zdarzenia.h"

#include <QPointer>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

namespace jx {

namespace {

// A member of a register entry as text; empty when the entry lacks it.
std::string czlonek(const Wartosc& wpis, const char* nazwa)
{
    if (!wpis.jestObiektem()) return {};
    return wpis.obiekt()->wyslij(nazwa, {}).jakoTekst();
}

// An answer of a VAT register that says yes: no error and an active status.
bool czynnyPodatnikVat(const std::shared_ptr<WpisKartoteki>& odpowiedz)
{
    return odpowiedz && odpowiedz->czlonek("Blad").empty() && odpowiedz->maCzlonka("VatCzynny") &&
           !ALLTRIM(odpowiedz->czlonek("VatCzynny")).empty();
}

// The registers write a date as "YYYY-MM-DD"; "DD-MM-YYYY" and "DD.MM.YYYY" are read too.
Data dataZTekstu(const std::string& tekst)
{
    std::string cyfry;
    for (char c : tekst)
        if (std::isdigit(static_cast<unsigned char>(c))) cyfry += c;
    if (cyfry.size() != 8) return {};
    // The year leads when the text opens with four digits; "01.04.2019" opens with two.
    const std::string t = ALLTRIM(tekst);
    const bool rokNaPoczatku =
        t.size() >= 4 && std::all_of(t.begin(), t.begin() + 4, [](unsigned char c) { return std::isdigit(c) != 0; });
    if (rokNaPoczatku) return Data::stod(cyfry);
    return Data::stod(cyfry.substr(4, 4) + cyfry.substr(2, 2) + cyfry.substr(0, 2));
}

} // namespace

EdycjaFirmy::CzesciAdresu EdycjaFirmy::podzielAdres(const std::string& adres)
{
    CzesciAdresu c;
    std::string t = adres;
    if (t.size() >= 3 && std::tolower(static_cast<unsigned char>(t[0])) == 'u' &&
        std::tolower(static_cast<unsigned char>(t[1])) == 'l' && t[2] == '.')
        t = ALLTRIM(t.substr(3));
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

bool EdycjaFirmy::wypelnijZRejestruKontrahentow(const Wartosc& oWpis)
{
    auto pusty = [this](int n) { return Pole[n] != nullptr && Pole[n]->brakWartosci(); };

    // What the entry puts into each text field, in the order of filling; all of it is
    // checked before the first field changes, so a refused entry leaves the form as it was.
    std::vector<std::pair<int, std::string>> teksty;
    auto dodaj = [&teksty](int n, const std::string& w) { teksty.emplace_back(n, w); };
    if (const std::string nazwa = czlonek(oWpis, "nazwa"); !nazwa.empty()) {
        // The register's short name is cut to what its column holds: it only proposes one,
        // and the full name beside it stays whole.
        if (pusty(1))
            dodaj(1, podstawy::KontrolaDanych::poczatek(czlonek(oWpis, "nazwaSkrocona"), opisDanych(1).dlugosc));
        dodaj(2, nazwa);
    }
    if (const std::string nip = czlonek(oWpis, "NIP"); !nip.empty()) dodaj(3, nip);
    if (const std::string regon = czlonek(oWpis, "Regon"); !regon.empty()) dodaj(4, regon);
    if (const std::string adres = czlonek(oWpis, "Adres"); !adres.empty()) {
        const CzesciAdresu c = podzielAdres(adres);
        dodaj(12, c.ulica);
        dodaj(13, c.nrDomu);
        dodaj(14, c.nrLokalu);
    }
    if (const std::string kod = czlonek(oWpis, "KodPocztowy"); !kod.empty()) dodaj(16, kod);
    if (const std::string miejscowosc = czlonek(oWpis, "Miejscowosc"); !miejscowosc.empty()) {
        dodaj(15, miejscowosc);
        dodaj(17, miejscowosc);
    }
    const std::pair<int, const char*> obszar[] = {{8, "Kraj"}, {9, "Wojewodztwo"}, {10, "Powiat"}, {11, "Gmina"}};
    for (const auto& [n, nazwa] : obszar)
        if (const std::string w = czlonek(oWpis, nazwa); !w.empty()) dodaj(n, w);
    if (const std::string email = czlonek(oWpis, "Email"); !email.empty() && pusty(43)) dodaj(43, email);
    if (const std::string telefon = czlonek(oWpis, "Telefon"); !telefon.empty() && pusty(30)) dodaj(30, telefon);

    for (const auto& [n, w] : teksty)
        if (const std::string blad = podstawy::KontrolaDanych::bladZRejestru(opisDanych(n), w); !blad.empty()) {
            NIEPOWODZENIE(blad);
            return false;
        }

    for (const auto& [n, w] : teksty) {
        if (Pole[n] != nullptr) Pole[n]->ustawDana(Wartosc(w));
        if (n == 3) zmianaNIPu();
        if (auto* poleKodu = Pole.jako<PoleKodu>(16); n == 16 && poleKodu != nullptr)
            poleKodu->aktualizujUrzadSkarbowy(Pole[5]);
    }
    if (Pole[29] != nullptr) {
        const std::string data = czlonek(oWpis, "DataRozpoczeciaDzialalnosci");
        Pole[29]->ustawDana(Wartosc(data.empty() ? Data() : dataZTekstu(data)));
    }
    if (const std::string forma = czlonek(oWpis, "formaPrawna"); !forma.empty()) {
        if (Pole[23] != nullptr) Pole[23]->ustawDana(Wartosc(forma));
        // The entity kind, the full name's width and the KRS field follow the new form.
        zmianaFormyPrawnej();
    }
    return true;
}

void EdycjaFirmy::sprawdzWVat(const std::string& cNIP)
{
    auto status = RejestrKontrahentow::statusVAT();
    status->cicheFaileTechniczne(true);
    if (czynnyPodatnikVat(status->pobierz("NIP", cNIP))) {
        if (Pole[6] != nullptr) Pole[6]->ustawDana(Wartosc(true));
        zmianaVAT();
    }
    RejestrVIES vies;
    vies.cicheFaileTechniczne(true);
    if (czynnyPodatnikVat(vies.pobierz("NIP", cNIP, "PL"))) {
        if (auto* nip = Pole.jako<PoleNIPu>(3); nip != nullptr && ALLTRIM(nip->pobierzKod()).empty()) {
            nip->ustawDana(nip->pobierzDana(), Wartosc("PL"));
            zmianaNIPu();
        }
        zmianaVAT();
    }
}

void EdycjaFirmy::szybkiStart()
{
    auto* okno = new OknoModalne;
    okno->init({300, 80}, TYTUL_NOWEJ_FIRMY);
    okno->create();
    new Napis(okno->drawingArea(), {10, 45}, "NIP");
    auto* nip = new PoleNIPu(okno->drawingArea(), {90, 45});
    nip->create(35);
    // The entry fills this editor's fields, not the small window; an entry the editor
    // refused keeps the window open as one the register did not find.
    auto przyjety = std::make_shared<bool>(false);
    nip->rejestrKontrahentow([this, przyjety](const Wartosc& wpis) { *przyjety = wypelnijZRejestruKontrahentow(wpis); },
                             {Wartosc(ObiektPtr(std::make_shared<RejestrRegon>()))});

    const int x = (okno->drawingAreaCurrentSize().szerokosc - 210) / 2;
    auto* ok = new PrzyciskZIkona(okno->drawingArea(), Pozycja{x, 10}, {100, 25}, "OK", 9);
    auto* pomin = new PrzyciskZIkona(okno->drawingArea(), Pozycja{x + 110, 10}, {100, 25}, "Pomiń", 78);
    QPointer<OknoModalne> pilnowane(okno);
    ok->activate = [this, nip, pilnowane, przyjety](PrzyciskZIkona&) {
        // A NIP the register does not know keeps the window open for a correction or a skip.
        *przyjety = false;
        if (!nip->pobierzZRejestruKontrahentow() || !*przyjety) return;
        sprawdzWVat(nip->getData());
        if (pilnowane) pilnowane->destroy();
    };
    pomin->activate = [pilnowane](PrzyciskZIkona&) {
        if (pilnowane) pilnowane->destroy();
    };

    okno->pokaz();
    nip->setFocus(Qt::OtherFocusReason);
    EVENTLOOP(okno);
}

} // namespace jx
