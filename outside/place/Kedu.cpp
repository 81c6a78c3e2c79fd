#include "Kedu.h"

#include "Drukarka.h"
#include "FormularzBiezacy.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"
#include "years/PESEL.h"
#include "years/Wspolnik.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <cstdio>

namespace jx {

namespace {

// The amounts handed here are the calculator's, of stored values read through their one
// reading; a value out of any range still gives no undefined rounding.
long long groszeKedu(double zl)
{
    return static_cast<long long>(wJednostkach(zl, 2).value_or(0));
}

std::string zloteKedu(long long gr)
{
    char t[32];
    std::snprintf(t, sizeof t, "%s%lld.%02lld", gr < 0 ? "-" : "", std::llabs(gr) / 100, std::llabs(gr) % 100);
    return t;
}

// An amount of the declaration, in złoty with a decimal point, through the one reading of
// stored values: what is no such amount counts as none and is told by its place.
long long zZlotych(const QString& t, const MiejsceWartosci& miejsce, std::vector<std::string>& odrzucone)
{
    const WartoscZapisana w = czytajZapisana(t.toStdString(), 13, 2, miejsce);
    if (!w.odmowa.empty()) odrzucone.push_back(w.odmowa);
    return w.liczba ? groszeKedu(*w.liczba) : 0;
}

// The partner's number as ZUS knows him: his ZUS PESEL, else his PESEL.
std::string peselZus(const podstawy::Wspolnik& w)
{
    return w.peselZus();
}

bool tenSam(const DeklaracjaKedu::Ubezpieczony& u, const podstawy::Wspolnik& w)
{
    return podstawy::PESEL::tenSam(u.pesel, w.zusPesel) || podstawy::PESEL::tenSam(u.pesel, w.pesel);
}

const podstawy::Wspolnik* wspolnikZ(const Wartosc& w)
{
    return w.jestObiektem() ? dynamic_cast<const podstawy::Wspolnik*>(w.obiekt().get()) : nullptr;
}

std::string dwie(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

double DeklaracjaKedu::doZaplaty(const podstawy::Wspolnik* wspolnik) const
{
    long long suma = 0;
    if (cNazwa == "ZUS RCA") {
        // The report's own person, or the partner asked for among its settlement's persons.
        for (std::size_t i = 0; i < ubezpieczeni.size(); ++i)
            if (wspolnik ? tenSam(ubezpieczeni[i], *wspolnik) : i == 0)
                return static_cast<double>(ubezpieczeni[i].razem()) / 100.0;
        return 0.0;
    }
    for (const Ubezpieczony& u : ubezpieczeni)
        suma += u.razem();
    return static_cast<double>(suma) / 100.0;
}

Wartosc DeklaracjaKedu::liczbaUbezpieczonych() const
{
    return Wartosc(static_cast<int>(ubezpieczeni.size()));
}

std::array<int, 2>
DeklaracjaKedu::liczbaWspolnikowINiewspolnikow(const std::vector<std::shared_ptr<podstawy::Wspolnik>>& lista) const
{
    std::array<int, 2> wynik{0, 0};
    for (const Ubezpieczony& u : ubezpieczeni) {
        bool wspolnik = false;
        for (const auto& w : lista)
            wspolnik = wspolnik || (w && tenSam(u, *w));
        ++wynik[wspolnik ? 0 : 1];
    }
    return wynik;
}

bool DeklaracjaKedu::ustawWspolnika(const podstawy::Wspolnik& wspolnik) const
{
    if (cNazwa == "ZUS RCA") return !ubezpieczeni.empty() && tenSam(ubezpieczeni.front(), wspolnik);
    for (const Ubezpieczony& u : ubezpieczeni)
        if (tenSam(u, wspolnik)) return true;
    return false;
}

std::string DeklaracjaKedu::doXML() const
{
    QString wynik;
    QXmlStreamWriter x(&wynik);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement("Deklaracja");
    x.writeAttribute("nazwa", QString::fromStdString(cNazwa));
    x.writeAttribute("identyfikator", QString::fromStdString(cIdentyfikatorRaportu));
    x.writeAttribute("nazwaSkrocona", QString::fromStdString(cNazwaSkrocona));
    if (cNIP.jestTekstem()) x.writeAttribute("nip", QString::fromStdString(cNIP.tekst()));
    if (cPESEL.jestTekstem()) x.writeAttribute("pesel", QString::fromStdString(cPESEL.tekst()));
    for (const Ubezpieczony& u : ubezpieczeni) {
        x.writeStartElement("Ubezpieczony");
        x.writeAttribute("pesel", QString::fromStdString(u.pesel));
        x.writeAttribute("nazwisko", QString::fromStdString(u.nazwisko));
        x.writeAttribute("imie", QString::fromStdString(u.imie));
        const std::pair<const char*, long long> kwoty[] = {
            {"Emerytalna", u.emerytalna}, {"Rentowa", u.rentowa},           {"Chorobowa", u.chorobowa},
            {"Wypadkowa", u.wypadkowa},   {"FunduszPracy", u.funduszPracy}, {"Zdrowotna", u.zdrowotna},
            {"Razem", u.razem()}};
        for (const auto& [nazwa, kwota] : kwoty)
            x.writeTextElement(nazwa, QString::fromStdString(zloteKedu(kwota)));
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    return wynik.toStdString();
}

std::shared_ptr<DeklaracjaKedu> DeklaracjaKedu::zXML(const std::string& xml, const std::string& idWiersza)
{
    QXmlStreamReader x(QString::fromStdString(xml));
    if (!x.readNextStartElement() || x.name() != QLatin1String("Deklaracja")) return nullptr;
    auto d = std::make_shared<DeklaracjaKedu>();
    const auto a = x.attributes();
    auto atrybut = [](const QXmlStreamAttributes& at, const char* n) { return at.value(n).toString().toStdString(); };
    d->cNazwa = atrybut(a, "nazwa");
    d->cIdentyfikatorRaportu = atrybut(a, "identyfikator");
    d->cNazwaSkrocona = atrybut(a, "nazwaSkrocona");
    if (a.hasAttribute("nip")) d->cNIP = Wartosc(atrybut(a, "nip"));
    if (a.hasAttribute("pesel")) d->cPESEL = Wartosc(atrybut(a, "pesel"));
    while (x.readNextStartElement()) {
        if (x.name() != QLatin1String("Ubezpieczony")) {
            x.skipCurrentElement();
            continue;
        }
        Ubezpieczony u;
        const auto ua = x.attributes();
        u.pesel = atrybut(ua, "pesel");
        u.nazwisko = atrybut(ua, "nazwisko");
        u.imie = atrybut(ua, "imie");
        while (x.readNextStartElement()) {
            const QString n = x.name().toString();
            const std::string id = d->cIdentyfikatorRaportu.empty() ? idWiersza : d->cIdentyfikatorRaportu;
            const MiejsceWartosci miejsce{"deklaracji " + d->cNazwa + (id.empty() ? "" : " " + id) + " (KEDU)",
                                          n.toStdString(),
                                          std::to_string(d->ubezpieczeni.size() + 1) +
                                              (u.pesel.empty() ? std::string() : " (PESEL " + u.pesel + ")")};
            const long long kwota = zZlotych(x.readElementText(), miejsce, d->odrzucone);
            if (n == "Emerytalna")
                u.emerytalna = kwota;
            else if (n == "Rentowa")
                u.rentowa = kwota;
            else if (n == "Chorobowa")
                u.chorobowa = kwota;
            else if (n == "Wypadkowa")
                u.wypadkowa = kwota;
            else if (n == "FunduszPracy")
                u.funduszPracy = kwota;
            else if (n == "Zdrowotna")
                u.zdrowotna = kwota;
        }
        d->ubezpieczeni.push_back(std::move(u));
    }
    if (x.hasError() || (d->cNazwa != "ZUS DRA" && d->cNazwa != "ZUS RCA")) return nullptr;
    return d;
}

Wartosc DeklaracjaKedu::wyslij(std::string_view m, Argumenty a)
{
    const Wartosc arg = a.empty() ? Wartosc() : a[0];
    if (m == "cIdentyfikatorRaportu") return Wartosc(cIdentyfikatorRaportu);
    if (m == "cNazwaSkrocona") return Wartosc(cNazwaSkrocona);
    if (m == "cNIP") return cNIP;
    if (m == "cPESEL") return cPESEL;
    if (odpowiada(m)) {
        if (m == "doZaplaty") return Wartosc(doZaplaty(wspolnikZ(arg)));
        if (m == "liczbaUbezpieczonych") return liczbaUbezpieczonych();
        if (m == "ustawWspolnika") return Wartosc(wspolnikZ(arg) != nullptr && ustawWspolnika(*wspolnikZ(arg)));
        if (m == "liczbaWspolnikowINiewspolnikow") {
            std::vector<std::shared_ptr<podstawy::Wspolnik>> lista;
            if (arg.jestTablica())
                for (const Wartosc& w : *arg.tablica())
                    if (w.jestObiektem()) lista.push_back(std::dynamic_pointer_cast<podstawy::Wspolnik>(w.obiekt()));
            const auto l = liczbaWspolnikowINiewspolnikow(lista);
            return Wartosc(Tablica{Wartosc(l[0]), Wartosc(l[1])});
        }
    }
    return Obiekt::wyslij(m, a);
}

std::string Kedu::fromDb(const std::string& wersja, const std::string& dp)
{
    return ALLTRIM(wersja) == WERSJA ? dp : std::string();
}

std::string Kedu::brakKwotyMiesiaca(const ZusWspolnika::Miesiac& m, int rok, int miesiac)
{
    const std::string okres = dwie(miesiac) + "." + std::to_string(rok);
    if (m.bezStawek) {
        const std::string odmowa = ZusWspolnika::odmowaStawek(rok, miesiac);
        // A value stored damaged is no missing rate: no update mends it, the user does.
        const std::string skad = ZusWspolnika::stawkiUszkodzone(rok, miesiac)
                                     ? "Popraw tę wartość tabeli składek ZUS"
                                     : "Stawki składek przynosi aktualizacja programu";
        return "Brak stawek składek ZUS za miesiąc " + okres + ": " + (odmowa.empty() ? "" : odmowa + "; ") +
               "składek tego miesiąca nie obliczono, więc kwota do zapłaty nie została podana. " + skad +
               "; po niej sprawdź składki w danych wspólnika (Kartoteki i ustawienia "
               "→ Firma → Wspólnicy, zakładka \"ZUS i ubezpieczenie zdrowotne\").";
    }
    // A lump-sum health contribution of a revenue to date that cannot be read: the other
    // contributions are known, the amount to pay is not.
    if (m.bezPrzychodu) {
        const std::string odmowa = ZusWspolnika::odmowaPrzychoduRyczaltu(rok);
        return "Brak składki zdrowotnej za miesiąc " + okres +
               ": przychodu, od którego zależy jej podstawa, nie można odczytać" +
               (odmowa.empty() ? "" : ": " + odmowa) +
               ". Składki zdrowotnej nie obliczono, więc kwota do zapłaty nie została podana. Popraw tę wartość; "
               "po niej sprawdź składki w danych wspólnika (Kartoteki i ustawienia → Firma → "
               "Wspólnicy, zakładka \"ZUS i ubezpieczenie zdrowotne\").";
    }
    // A month insured for health without its base: the contribution is the user's to enter
    // (or the automatic calculation's), and 0 zł would be no amount of it.
    if (m.zdrowotne && m.dni.value_or(1) > 0 && !m.podstawaZdrowotna)
        return "Brak podstawy składki zdrowotnej za miesiąc " + okres +
               ": składki zdrowotnej nie obliczono, więc kwota do zapłaty nie została podana. Wpisz podstawę w "
               "danych wspólnika (Kartoteki i ustawienia → Firma → Wspólnicy, zakładka \"ZUS i ubezpieczenie "
               "zdrowotne\").";
    // A month of business with no insurance marked at all (an owner entered by his name alone):
    // the contributions were never set up, and 0 zł would read as nothing owed.
    if (m.wariant.empty() && !m.zdrowotne && m.dni.value_or(1) > 0)
        return "Brak ubezpieczeń za miesiąc " + okres +
               ": w danych wspólnika nie zaznaczono żadnego ubezpieczenia tego miesiąca, więc kwota do zapłaty nie "
               "została podana. Zaznacz ubezpieczenia w danych wspólnika (Kartoteki i ustawienia → Firma → "
               "Wspólnicy, zakładka \"ZUS i ubezpieczenie zdrowotne\").";
    return {};
}

DeklaracjaKedu::Ubezpieczony Kedu::ubezpieczonyZWiersza(int miesiac, std::string* brak)
{
    podstawy::Wspolnik w;
    w.wczytaj();
    DeklaracjaKedu::Ubezpieczony u;
    u.pesel = ALLTRIM(peselZus(w));
    u.nazwisko = ALLTRIM(w.nazwisko);
    u.imie = ALLTRIM(w.imie);
    if (miesiac < 1 || miesiac > 12) return u;
    ZusWspolnika z;
    z.fromDB();
    z.fromArray(z.oblicz(z.toArray()));
    const ZusWspolnika::Miesiac& m = z.miesiace[static_cast<std::size_t>(miesiac - 1)];
    // A damaged stored value of the month (or of the table) gives no amount of it: computed as
    // empty, it would leave its contributions out of the amount to pay in silence.
    if (const std::string odmowa = z.odmowaMiesiaca(miesiac); !odmowa.empty()) {
        if (brak)
            *brak = "Uszkodzona wartość w tabeli ZUS wspólnika za miesiąc " + dwie(miesiac) + "." +
                    std::to_string(z.nRok) + ": " +
                    (odmowa.ends_with('.') ? odmowa.substr(0, odmowa.size() - 1) : odmowa) +
                    ". Składek tego miesiąca nie obliczono, więc kwota do zapłaty nie została podana. Popraw tę "
                    "wartość w danych wspólnika (Kartoteki i ustawienia → Firma → Wspólnicy, zakładka \"ZUS i "
                    "ubezpieczenie zdrowotne\").";
        return u;
    }
    if (brak) *brak = brakKwotyMiesiaca(m, z.nRok, miesiac);
    u.emerytalna = groszeKedu(m.emerytalna);
    u.rentowa = groszeKedu(m.rentowa);
    u.chorobowa = groszeKedu(m.chorobowa);
    u.wypadkowa = groszeKedu(m.wypadkowa);
    u.funduszPracy = groszeKedu(m.funduszPracy);
    u.zdrowotna = groszeKedu(m.zdrowotna);
    return u;
}

bool Kedu::dopisz(int rok, int miesiac, const DeklaracjaKedu& deklaracja, const std::string& idRaportu)
{
    KontekstZbioru kedu;
    if (!kedu.otworz("KEDU", {}, rok)) {
        std::string sciezka = sciezkaTabeli("KEDU", rok).string();
        if (sciezka.size() > 4 && (sciezka.ends_with(".dbf") || sciezka.ends_with(".DBF")))
            sciezka.resize(sciezka.size() - 4);
        XDLCREATE(sciezka, "KEDU");
        if (!kedu.otworz("KEDU", {}, rok)) return false;
    }
    if (!RECAPPEND()) return false;
    ObszarRoboczy& o = biezacyObszar();
    o.ustawPole("NAZWA", Wartosc(deklaracja.cNazwa));
    o.ustawPole("MIESIAC", Wartosc(miesiac));
    o.ustawPole("ID_RAPORT", Wartosc(idRaportu));
    o.ustawPole("WERSJA", Wartosc(std::string(WERSJA)));
    o.ustawPole("DP", Wartosc(deklaracja.doXML()));
    RECUNLOCK();
    return true;
}

std::shared_ptr<DeklaracjaKedu> ZestawienieKedu::podgladDP(bool ukryty)
{
    (void)ukryty;
    if (SELECT() <= 0) return nullptr;
    ObszarRoboczy& o = biezacyObszar();
    if (o.eof() || !o.maPole("DP") || !o.maPole("WERSJA")) return nullptr;
    auto d = DeklaracjaKedu::zXML(Kedu::fromDb(o.pole("WERSJA").jakoTekst(), o.pole("DP").jakoTekst()),
                                  o.maPole("ID_RAPORT") ? ALLTRIM(o.pole("ID_RAPORT").jakoTekst()) : std::string());
    if (!d) return nullptr;
    auto f = std::make_shared<FormularzBiezacy>();
    f->tytul = d->cNazwa + " " + d->cIdentyfikatorRaportu;
    f->linie.push_back("Płatnik: " + d->cNazwaSkrocona);
    for (const auto& u : d->ubezpieczeni)
        f->linie.push_back(ALLTRIM(u.imie + " " + u.nazwisko) + " (" + u.pesel + "): " + ZLOTY(zGroszy(u.razem())));
    f->linie.push_back("Do zapłaty: " + ZLOTY(d->doZaplaty(nullptr)));
    // A damaged amount of the stored declaration is left out of the sums and named.
    for (const std::string& odmowa : d->odrzucone)
        f->linie.push_back(odmowa + "; pominięto ją.");
    f->proponowanaNazwa = f->tytul;
    otworzFormularzBiezacy(f);
    if (!d->odrzucone.empty()) {
        std::string tekst;
        for (const std::string& odmowa : d->odrzucone)
            tekst += (tekst.empty() ? "" : "\n") + odmowa + ".";
        POWIADOMIENIE(tekst + "\nTe kwoty pominięto w sumach deklaracji.");
    }
    return d;
}

void URUCHOMDRA()
{
    auto f = std::make_shared<FormularzBiezacy>();
    f->tytul = "ZUS DRA";
    otworzFormularzBiezacy(f);
}

void przeczytajFormularzDRA(int rok, int miesiac, long rekordWspolnika)
{
    const auto f = formularzBiezacy();
    if (!f) return;
    KontekstZbioru wspolnik;
    if (!wspolnik.otworz("WSPOLNIK", {}, rok)) return;
    ObszarRoboczy& o = biezacyObszar();
    o.idzDo(static_cast<std::uint32_t>(rekordWspolnika));
    if (o.eof()) return;
    std::string brak;
    const DeklaracjaKedu::Ubezpieczony u = Kedu::ubezpieczonyZWiersza(miesiac, &brak);
    f->proponowanaNazwa = "ZUS DRA " + std::to_string(rok) + "-" + dwie(miesiac) + " 01";
    f->tytul = f->proponowanaNazwa;
    if (!brak.empty()) {
        // Amounts computed without the month's rates or base would read as owed 0,00 zł: the
        // form names what is missing instead, and there is nothing to transfer.
        f->linie = {"Płatnik: " + ALLTRIM(u.imie + " " + u.nazwisko), "PESEL: " + u.pesel, "Do zapłaty: brak kwoty",
                    brak};
        f->kwotaPrzelewu.reset();
        f->brakKwoty = brak;
        return;
    }
    // The printed amounts as everywhere in the program: a decimal comma and the currency.
    f->linie = {"Płatnik: " + ALLTRIM(u.imie + " " + u.nazwisko),
                "PESEL: " + u.pesel,
                "Składka emerytalna: " + ZLOTY(zGroszy(u.emerytalna)),
                "Składka rentowa: " + ZLOTY(zGroszy(u.rentowa)),
                "Składka chorobowa: " + ZLOTY(zGroszy(u.chorobowa)),
                "Składka wypadkowa: " + ZLOTY(zGroszy(u.wypadkowa)),
                "Fundusz Pracy: " + ZLOTY(zGroszy(u.funduszPracy)),
                "Składka zdrowotna: " + ZLOTY(zGroszy(u.zdrowotna)),
                "Do zapłaty: " + ZLOTY(zGroszy(u.razem()))};
    f->kwotaPrzelewu = static_cast<double>(u.razem()) / 100.0;
}

} // namespace jx
