// The partner contribution calculator of the payroll library, the least the year roll-over calls.
#include "ZusWspolnika.h"

#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace jx {

namespace {

struct Parametry {
    double podstawa = 0;                                              // the statutory full base of the month
    double emerytalna = 0, rentowa = 0, chorobowa = 0, wypadkowa = 0; // rates in percent
};

// The month's row of the contribution table; none when the table or the row is missing.
std::optional<Parametry> parametry(int rok, int miesiac)
{
    try {
        if (!XQL("FROM WSPLAC WHERE ROK={1} AND MIESIAC={2}", rok, miesiac)) return std::nullopt;
        const ObszarRoboczy& o = biezacyObszar();
        Parametry p{o.pole("PODSTAWA_S").jakoLiczba(), o.pole("EMERYTALNE").jakoLiczba(),
                    o.pole("RENTOWE").jakoLiczba(), o.pole("CHOROBOWE").jakoLiczba(), o.pole("WYPADKOWE").jakoLiczba()};
        XQLCLOSE();
        return p;
    } catch (const std::exception&) {
        XQLCLOSE();
        return std::nullopt;
    }
}

bool bierzePodstaweUstawowa(const std::string& wariant)
{
    return wariant == "S" || wariant == "W";
}

std::vector<ZusWspolnika::Wypelnienie>& zapisaneWypelnienia()
{
    static std::vector<ZusWspolnika::Wypelnienie> w;
    return w;
}

std::string liczba(double n)
{
    return STRTRIM(n, std::nullopt, 2);
}

} // namespace

std::shared_ptr<ZusWspolnika> ZusWspolnika::nowe()
{
    return std::make_shared<ZusWspolnika>();
}

ZusWspolnika::ZusWspolnika()
{
    nRok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba());
}

void ZusWspolnika::fromDB()
{
    const ObszarRoboczy& o = biezacyObszar();
    fromXML(o.maPole("ZUS_WSP") ? o.pole("ZUS_WSP").jakoTekst() : std::string());
}

std::optional<double> ZusWspolnika::podstawaUbezpieczeniaSpolecznegoPelna(int miesiac) const
{
    if (miesiac < 1 || miesiac > 12) return std::nullopt;
    return miesiace[static_cast<std::size_t>(miesiac - 1)].podstawa;
}

bool ZusWspolnika::ubezpieczenieChorobowe(int miesiac) const
{
    return miesiac >= 1 && miesiac <= 12 && miesiace[static_cast<std::size_t>(miesiac - 1)].chorobowe;
}

double ZusWspolnika::podstawaUbezpieczeniaSpolecznego(int miesiac) const
{
    if (miesiac < 1 || miesiac > 12) return 0;
    return miesiace[static_cast<std::size_t>(miesiac - 1)].podstawa.value_or(0);
}

double ZusWspolnika::podstawaUbezpieczeniaZdrowotnego(int miesiac) const
{
    if (miesiac < 1 || miesiac > 12) return 0;
    return miesiace[static_cast<std::size_t>(miesiac - 1)].podstawaZdrowotna;
}

Wartosc ZusWspolnika::MapaZdrowotneLicz()
{
    // How a month's health contribution is calculated since 2022: by the partner's main
    // form of taxation, or by the rule of one form named here.
    Tablica mapa;
    const char* const opisy[] = {"według głównej formy opodatkowania", "skala podatkowa", "podatek liniowy",
                                 "ryczałt od przychodów ewidencjonowanych", "karta podatkowa"};
    for (int kod = 0; kod < 5; ++kod)
        mapa.push_back(Wartosc(Tablica{Wartosc(kod), Wartosc(opisy[kod])}));
    return Wartosc(std::move(mapa));
}

Wartosc ZusWspolnika::toArray() const
{
    Tablica wiersze;
    for (std::size_t i = 0; i < miesiace.size(); ++i) {
        const Miesiac& m = miesiace[i];
        wiersze.push_back(Wartosc(Tablica{
            Wartosc(static_cast<int>(i + 1)), Wartosc(m.wariant), m.podstawa ? Wartosc(*m.podstawa) : Wartosc(),
            Wartosc(m.chorobowe), Wartosc(m.zdrowotne), Wartosc(m.emerytalna), Wartosc(m.rentowa), Wartosc(m.chorobowa),
            Wartosc(m.wypadkowa), Wartosc(m.zdrowotneLicz), Wartosc(m.podstawaZdrowotna)}));
    }
    return Wartosc(std::move(wiersze));
}

void ZusWspolnika::fromArray(const Wartosc& tablica)
{
    miesiace = {};
    if (!tablica.jestTablica()) return;
    for (const Wartosc& w : *tablica.tablica()) {
        // A row made before the health calculation code was kept counts as code 0.
        if (!w.jestTablica() || w.tablica()->size() < ZDROWOTNE_LICZ) continue;
        const Tablica& t = *w.tablica();
        const int nr = static_cast<int>(t[MIESIAC].jakoLiczba());
        if (nr < 1 || nr > 12) continue;
        Miesiac& m = miesiace[static_cast<std::size_t>(nr - 1)];
        m.wariant = t[WARIANT].jakoTekst();
        m.podstawa = t[PODSTAWA].jestNil() ? std::nullopt : std::optional<double>(t[PODSTAWA].jakoLiczba());
        m.chorobowe = t[CHOROBOWE].jakoLogiczna();
        m.zdrowotne = t[ZDROWOTNE].jakoLogiczna();
        m.emerytalna = t[EMERYTALNA].jakoLiczba();
        m.rentowa = t[RENTOWA].jakoLiczba();
        m.chorobowa = t[CHOROBOWA].jakoLiczba();
        m.wypadkowa = t[WYPADKOWA].jakoLiczba();
        m.zdrowotneLicz = t.size() > ZDROWOTNE_LICZ ? static_cast<int>(t[ZDROWOTNE_LICZ].jakoLiczba()) : 0;
        m.podstawaZdrowotna = t.size() > PODSTAWA_ZDROWOTNA ? t[PODSTAWA_ZDROWOTNA].jakoLiczba() : 0;
    }
}

std::string ZusWspolnika::toXML() const
{
    QString tekst;
    QXmlStreamWriter x(&tekst);
    x.writeStartElement("ZusWspolnika");
    x.writeAttribute("rok", QString::number(nRok));
    x.writeAttribute("pesel", QString::fromStdString(cPESEL));
    for (std::size_t i = 0; i < miesiace.size(); ++i) {
        const Miesiac& m = miesiace[i];
        x.writeStartElement("miesiac");
        x.writeAttribute("nr", QString::number(i + 1));
        x.writeAttribute("wariant", QString::fromStdString(m.wariant));
        x.writeAttribute("podstawa", m.podstawa ? QString::fromStdString(liczba(*m.podstawa)) : QString());
        x.writeAttribute("chorobowe", m.chorobowe ? "T" : "N");
        x.writeAttribute("zdrowotne", m.zdrowotne ? "T" : "N");
        x.writeAttribute("emerytalna", QString::fromStdString(liczba(m.emerytalna)));
        x.writeAttribute("rentowa", QString::fromStdString(liczba(m.rentowa)));
        x.writeAttribute("chorobowa", QString::fromStdString(liczba(m.chorobowa)));
        x.writeAttribute("wypadkowa", QString::fromStdString(liczba(m.wypadkowa)));
        if (m.zdrowotneLicz != 0) x.writeAttribute("zdrowotneLicz", QString::number(m.zdrowotneLicz));
        if (m.podstawaZdrowotna != 0)
            x.writeAttribute("podstawaZdrowotna", QString::fromStdString(liczba(m.podstawaZdrowotna)));
        x.writeEndElement();
    }
    x.writeEndElement();
    return tekst.toStdString();
}

void ZusWspolnika::fromXML(const std::string& xml)
{
    miesiace = {};
    QXmlStreamReader x(QString::fromStdString(xml));
    while (x.readNextStartElement()) {
        if (x.name() != QLatin1String("ZusWspolnika")) {
            x.skipCurrentElement();
            continue;
        }
        const auto atrybuty = x.attributes();
        if (atrybuty.hasAttribute("rok")) nRok = atrybuty.value("rok").toInt();
        cPESEL = atrybuty.value("pesel").toString().toStdString();
        while (x.readNextStartElement()) {
            const auto a = x.attributes();
            const int nr = a.value("nr").toInt();
            if (x.name() == QLatin1String("miesiac") && nr >= 1 && nr <= 12) {
                Miesiac& m = miesiace[static_cast<std::size_t>(nr - 1)];
                m.wariant = a.value("wariant").toString().toStdString();
                const QString podstawa = a.value("podstawa").toString();
                if (!podstawa.isEmpty()) m.podstawa = podstawa.toDouble();
                m.chorobowe = a.value("chorobowe") == QLatin1String("T");
                m.zdrowotne = a.value("zdrowotne") == QLatin1String("T");
                m.emerytalna = a.value("emerytalna").toDouble();
                m.rentowa = a.value("rentowa").toDouble();
                m.chorobowa = a.value("chorobowa").toDouble();
                m.wypadkowa = a.value("wypadkowa").toDouble();
                m.zdrowotneLicz = a.value("zdrowotneLicz").toInt();
                m.podstawaZdrowotna = a.value("podstawaZdrowotna").toDouble();
            }
            x.skipCurrentElement();
        }
    }
}

Wartosc ZusWspolnika::wypelnijPodstawePelna(const Wartosc& tablica, int odMiesiaca, const std::string& wariant,
                                            bool chorobowe, bool zdrowotne, const Data& dataUrodzenia,
                                            const Data& dataRozpoczecia, const std::string& zawieszona,
                                            const std::string& pesel) const
{
    zapisaneWypelnienia().push_back(
        {odMiesiaca, wariant, chorobowe, zdrowotne, dataUrodzenia, dataRozpoczecia, zawieszona, pesel});
    if (odMiesiaca < 1 || odMiesiaca > 12 || wariant.empty()) return {};

    ZusWspolnika wynik;
    wynik.nRok = nRok;
    wynik.fromArray(tablica);
    for (int nr = odMiesiaca; nr <= 12; ++nr) {
        Miesiac& m = wynik.miesiace[static_cast<std::size_t>(nr - 1)];
        // The month's health calculation choice is the user's and survives a refill.
        const int zdrowotneLicz = m.zdrowotneLicz;
        m = Miesiac{};
        m.zdrowotneLicz = zdrowotneLicz;
        m.wariant = wariant;
        const bool przedRozpoczeciem =
            !dataRozpoczecia.pusta() &&
            (dataRozpoczecia.rok() > nRok || (dataRozpoczecia.rok() == nRok && dataRozpoczecia.miesiac() > nr));
        const bool zawieszony =
            zawieszona.size() >= static_cast<std::size_t>(nr) && zawieszona[static_cast<std::size_t>(nr - 1)] == 'T';
        if (przedRozpoczeciem || zawieszony) continue;
        m.chorobowe = chorobowe;
        m.zdrowotne = zdrowotne;
        if (bierzePodstaweUstawowa(wariant))
            if (const auto p = parametry(nRok, nr)) m.podstawa = p->podstawa;
    }
    return wynik.toArray();
}

Wartosc ZusWspolnika::oblicz(const Wartosc& tablica) const
{
    ZusWspolnika wynik;
    wynik.nRok = nRok;
    wynik.fromArray(tablica);
    for (std::size_t i = 0; i < wynik.miesiace.size(); ++i) {
        Miesiac& m = wynik.miesiace[i];
        m.emerytalna = m.rentowa = m.chorobowa = m.wypadkowa = 0;
        if (!m.podstawa) continue;
        const auto p = parametry(nRok, static_cast<int>(i + 1));
        if (!p) continue;
        m.emerytalna = ZAOKRAGLIJ(*m.podstawa * p->emerytalna / 100);
        m.rentowa = ZAOKRAGLIJ(*m.podstawa * p->rentowa / 100);
        m.chorobowa = m.chorobowe ? ZAOKRAGLIJ(*m.podstawa * p->chorobowa / 100) : 0;
        m.wypadkowa = ZAOKRAGLIJ(*m.podstawa * p->wypadkowa / 100);
    }
    return wynik.toArray();
}

void ZusWspolnika::przeliczWszystko()
{
    KontekstZbioru wspolnik;
    if (!wspolnik.otworz("WSPOLNIK")) return;
    ObszarRoboczy& o = biezacyObszar();
    if (!o.maPole("ZUS_WSP")) return;
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        ZusWspolnika z;
        z.fromDB();
        z.fromArray(z.oblicz(z.toArray()));
        const std::string xml = z.toXML();
        if (xml == o.pole("ZUS_WSP").jakoTekst()) continue;
        // A row another workstation holds keeps its table; it is recomputed on its next save.
        if (!o.zablokujRekord()) continue;
        o.ustawPole("ZUS_WSP", xml);
        o.odblokujRekordy();
    }
}

const std::vector<ZusWspolnika::Wypelnienie>& ZusWspolnika::wypelnienia()
{
    return zapisaneWypelnienia();
}

void ZusWspolnika::zapomnijWypelnienia()
{
    zapisaneWypelnienia().clear();
}

Wartosc ZusWspolnika::wyslij(std::string_view metoda, Argumenty a)
{
    const std::string m = UPPER(std::string(metoda));
    auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Wartosc(); };
    if (m == "NROK") return nRok;
    if (m == "CPESEL") return cPESEL;
    if (m == "FROMDB") {
        fromDB();
        return Wartosc(shared_from_this());
    }
    if (m == "PODSTAWAUBEZPIECZENIASPOLECZNEGOPELNA") {
        const auto p = podstawaUbezpieczeniaSpolecznegoPelna(static_cast<int>(arg(0).jakoLiczba()));
        return p ? Wartosc(*p) : Wartosc();
    }
    if (m == "PODSTAWAUBEZPIECZENIASPOLECZNEGO")
        return podstawaUbezpieczeniaSpolecznego(static_cast<int>(arg(0).jakoLiczba()));
    if (m == "PODSTAWAUBEZPIECZENIAZDROWOTNEGO")
        return podstawaUbezpieczeniaZdrowotnego(static_cast<int>(arg(0).jakoLiczba()));
    if (const auto b = bloki.find(m); b != bloki.end() && a.empty()) return b->second;
    if (m == "UBEZPIECZENIECHOROBOWE") return ubezpieczenieChorobowe(static_cast<int>(arg(0).jakoLiczba()));
    if (m == "TOARRAY") return toArray();
    if (m == "FROMARRAY") {
        fromArray(arg(0));
        return Wartosc(shared_from_this());
    }
    if (m == "TOXML") return toXML();
    if (m == "OBLICZ") return oblicz(arg(0));
    if (m == "WYPELNIJPODSTAWEPELNA")
        return wypelnijPodstawePelna(
            arg(0), static_cast<int>(arg(1).jakoLiczba()), arg(2).jakoTekst(), arg(3).jakoLogiczna(),
            arg(4).jakoLogiczna(), arg(5).jestData() ? arg(5).data() : Data(),
            arg(6).jestData() ? arg(6).data() : Data(), arg(7).jakoTekst(), arg(8).jakoTekst());
    return Obiekt::wyslij(metoda, a);
}

void ZusWspolnika::ustaw(std::string_view pole, const Wartosc& wartosc)
{
    const std::string p = UPPER(std::string(pole));
    if (p == "NROK") {
        nRok = static_cast<int>(wartosc.jakoLiczba());
        return;
    }
    if (p == "CPESEL") {
        cPESEL = wartosc.jakoTekst();
        return;
    }
    static const char* const nazwyBlokow[] = {"PIT5L",
                                              "KSIEGOWANIESKLADEKZUSDOPKPIR",
                                              "KSIEGOWANIEFPDOPKPIR",
                                              "KSIEGOWANIESKLADEKZDROWOTNEDOPKPIR",
                                              "DODAWANIESKLADEKZDROWOTNYCHDOKOSZTOW",
                                              "SKLADKIODLICZANEWDANYMMIESIACU",
                                              "NIEOBLICZAJZDROWOTNEGO",
                                              "WAKACJEZUS",
                                              "WAKACJEZUSZWOLNIENIEZCHOROBOWEGO",
                                              "OKRESYZWOLNIENIA",
                                              "DATAROZPOCZECIADZIALALNOSCI"};
    for (const char* n : nazwyBlokow)
        if (p == n) {
            bloki[p] = wartosc;
            return;
        }
    Obiekt::ustaw(pole, wartosc);
}

void ZusWspolnika::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("ZusWspolnika", [](Argumenty) -> ObiektPtr { return ZusWspolnika::nowe(); });
    RejestrKlas::instancja().metodaKlasy("ZusWspolnika", "MapaZdrowotneLicz",
                                         [](Argumenty) { return ZusWspolnika::MapaZdrowotneLicz(); });
    RejestrKlas::instancja().metodaKlasy("ZusWspolnika", "KolumnaZdrowotneLicz",
                                         [](Argumenty) { return Wartosc(ZusWspolnika::KolumnaZdrowotneLicz()); });
    RejestrKlas::instancja().metodaKlasy("ZusWspolnika", "przeliczWszystko", [](Argumenty) {
        przeliczWszystko();
        return Wartosc();
    });
}

} // namespace jx
