#include "EDeklaracje.h"

#include "Liczby.h"

#include "Drukarka.h"
#include "Tekst.h"
#include "WydrukPdf.h"
#include "ZmiennePubliczne.h"

#include <QString>
#include <QXmlStreamReader>

#include <cstdlib>

namespace jx {

namespace {

std::shared_ptr<FormularzEDeklaracji>& biezaca()
{
    static std::shared_ptr<FormularzEDeklaracji> f;
    return f;
}

std::string h(const std::string& t)
{
    return QString::fromStdString(t).toHtmlEscaped().toStdString();
}

// A stored amount read as every stored number is, with the bounds its print uses: false for an
// empty text and for one that is no plain decimal ("1 000,50", "1e5", 400 digits).
bool liczbaDziesietna(const std::string& t, double& wynik)
{
    const WartoscZapisana w = czytajZapisana(t, 13, 2, {});
    if (!w.liczba) return false;
    wynik = *w.liczba;
    return true;
}

} // namespace

Wartosc EDeklaracjaIdentyfikator::wyslij(std::string_view m, Argumenty a)
{
    if (m == "cImiePierwsze") return cImiePierwsze;
    if (m == "cNazwisko") return cNazwisko;
    if (m == "cPelnaNazwa") return cPelnaNazwa;
    if (m == "cNIP") return cNIP;
    return Obiekt::wyslij(m, a);
}

std::shared_ptr<FormularzEDeklaracji> XmlSerializator::DeserializujMemo(const std::string& memo)
{
    QXmlStreamReader r(QString::fromStdString(memo));
    auto f = std::make_shared<FormularzEDeklaracji>();
    bool korzen = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        const auto a = r.attributes();
        auto atr = [&](const char* n) { return a.value(QString::fromLatin1(n)).toString().toStdString(); };
        if (r.name() == QLatin1String("deklaracja")) {
            korzen = true;
            f->formularz = atr("formularz");
            f->kwota = atr("kwota");
        } else if (r.name() == QLatin1String("podatnik")) {
            f->podatnik = atr("osobaFizyczna") == "T" ? std::make_shared<EDeklaracjaIdentyfikatorOsobyFizycznej>()
                                                      : std::make_shared<EDeklaracjaIdentyfikator>();
            f->podatnik->cImiePierwsze = atr("imie");
            f->podatnik->cNazwisko = atr("nazwisko");
            f->podatnik->cPelnaNazwa = atr("pelnaNazwa");
            f->podatnik->cNIP = atr("nip");
        } else if (r.name() == QLatin1String("pole")) {
            const std::string nazwa = atr("nazwa");
            f->pola.emplace_back(nazwa, r.readElementText().toStdString());
        }
    }
    if (r.hasError() || !korzen) return nullptr;
    return f;
}

void PlanEDeklaracji::ObejrzyjFormularzKonkretny(const std::shared_ptr<FormularzEDeklaracji>& f)
{
    biezaca() = f;
    if (!f) return;
    double kwota = 0;
    ZmiennePubliczne::ustaw("FormEdeklaracjaKwota", f->kwota.empty()                    ? Wartosc()
                                                    : liczbaDziesietna(f->kwota, kwota) ? Wartosc(kwota)
                                                                                        : Wartosc(f->kwota));
    ZmiennePubliczne::ustaw("FormEdeklaracjaNIP", Wartosc(f->podatnik ? f->podatnik->cNIP : std::string()));
    ZmiennePubliczne::ustaw("FormEdeklaracjaPodatnik", f->podatnik ? Wartosc(ObiektPtr(f->podatnik)) : Wartosc());
}

bool jestBiezacaEDeklaracja()
{
    return biezaca() != nullptr;
}

std::string drukujBiezacaEDeklaracje()
{
    const auto f = biezaca();
    if (!f) return {};
    std::string s = "<html><body style=\"font-family:sans-serif; font-size:10pt\"><h2>" + h(f->formularz) + "</h2>";
    if (f->podatnik)
        s += "<p>Podatnik: " +
             h(f->podatnik->cPelnaNazwa.empty() ? f->podatnik->cImiePierwsze + " " + f->podatnik->cNazwisko
                                                : f->podatnik->cPelnaNazwa) +
             "<br>NIP: " + h(f->podatnik->cNIP) + "</p>";
    s += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">";
    for (const auto& [n, w] : f->pola)
        s += "<tr><td>" + h(n) + "</td><td>" + h(w) + "</td></tr>";
    // The amount as every amount is printed: a decimal comma (the XML keeps its point).
    // Read as every stored number is: a damaged one is shown as it stands, never as an amount.
    const WartoscZapisana kwota = czytajZapisana(f->kwota, 13, 2, {"deklaracji " + f->formularz, "Kwota", {}});
    s += "<tr><td><b>Kwota</b></td><td><b>" + (kwota.liczba ? KWOTA(*kwota.liczba) : h(f->kwota)) +
         "</b></td></tr></table></body></html>";
    std::string tytul = f->formularz;
    if (f->podatnik && !f->podatnik->cNIP.empty()) tytul += " " + f->podatnik->cNIP;
    return drukujDokumentPdf(tytul, s);
}

void zamknijBiezacaEDeklaracje()
{
    biezaca().reset();
}

} // namespace jx
