#include "OpcjeNumeracji.h"

#include "BladWykonania.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "OknoEdycji.h"
#include "OknoEdycjiOpcji.h"
#include "PoleTekstowe.h"
#include "ProstaPrzegladarka.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "warehouse/NumerFaktury.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace jx {

namespace {

using podstawy::NumerDokumentuMagazynowego;
using podstawy::NumerFaktury;

constexpr const char* ZAPYTANIE = "FROM FIRMA WHERE ROK={1}";
// The width of the format columns of FIRMA.
constexpr int DLUGOSC_FORMATU = 30;

double rokKsiegowyNumeracji()
{
    return ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero();
}

// The invoice-number rules apply to the warehouse documents' format as well; their messages
// are told in the warehouse documents' words, so the user knows which field is meant.
std::string bladFormatuDokumentuMagazynowego(const std::string& format, int preferencja)
{
    std::string blad = NumerFaktury::bladFormatu(format, preferencja);
    if (blad.empty()) return blad;
    static const std::pair<const char*, const char*> slowa[] = {
        {"Pole formatu numeru faktury", "Pole formatu numeru dokumentu magazynowego"},
        {"pole formatu numeru faktury", "pole formatu numeru dokumentu magazynowego"},
        {"numer faktury", "numer dokumentu"},
        {"numerze faktury", "numerze dokumentu"},
        {"numeracja faktur", "numeracja dokumentów magazynowych"},
    };
    for (const auto& [faktury, dokumenty] : slowa)
        for (std::size_t i = blad.find(faktury); i != std::string::npos;
             i = blad.find(faktury, i + std::strlen(dokumenty)))
            blad.replace(i, std::strlen(faktury), dokumenty);
    if (blad.find("magazynow") == std::string::npos) blad = "Format numeru dokumentu magazynowego: " + blad;
    return blad;
}

QComboBox* listaNumeracji(QWidget* rodzic, const char* nazwa)
{
    auto* l = new QComboBox(rodzic);
    l->setObjectName(nazwa);
    l->addItem("Roczna (jedna dla całego roku)", 0);
    l->addItem("Miesięczna (odrębna dla każdego miesiąca)", 1);
    return l;
}

QLineEdit* poleFormatu(QWidget* rodzic, const char* nazwa)
{
    auto* p = new QLineEdit(rodzic);
    p->setObjectName(nazwa);
    p->setMaximumWidth(260);
    return p;
}

// A format longer than its column is refused with the field's label, never cut by the line.
std::string bladDlugosciFormatu(const QLineEdit* p, const char* etykieta)
{
    const auto n = static_cast<long long>(p->text().toUcs4().size());
    if (n <= DLUGOSC_FORMATU) return {};
    return std::string("Pole „") + etykieta + "” ma " + liczbaZnakow(n) + ", a można w nim zapisać najwyżej " +
           liczbaZnakow(DLUGOSC_FORMATU) + ".";
}

constexpr const char* ETYKIETA_FAKTUR = "Format numeru faktury";
constexpr const char* ETYKIETA_DOKUMENTOW = "Format numeru dokumentu magazynowego";
constexpr const char* ETYKIETA_NUMERACJI_FAKTUR = "Preferowana numeracja faktur";
constexpr const char* ETYKIETA_NUMERACJI_DOKUMENTOW = "Preferowana numeracja dokumentów magazynowych";

double preferencja(const QComboBox* l)
{
    return l->currentData().toDouble();
}

// The list stands on the stored value another program damaged: it has no number.
bool uszkodzona(const QComboBox* l)
{
    return !l->currentData().isValid();
}

void ustawPreferencje(QComboBox* l, double wartosc)
{
    const int i = l->findData(static_cast<int>(wartosc));
    l->setCurrentIndex(std::max(i, 0));
}

// A damaged stored preference is shown as its bytes, as the browsers show them, on an entry of
// its own that has no number: nothing is made from it, and the page writes nothing over it until
// the user chooses a numbering.
void pokazPreferencje(QComboBox* l, const Wartosc* zapisana, double odczytana)
{
    while (l->count() > 2)
        l->removeItem(2);
    if (zapisana == nullptr || !zapisana->jestUszkodzona()) {
        ustawPreferencje(l, odczytana);
        return;
    }
    l->addItem("uszkodzona wartość „" + tekstKomorki(*zapisana) + "”", QVariant());
    l->setCurrentIndex(2);
}

bool uszkodzonaWartosc(const WierszWczytany& w, const char* kolumna)
{
    const Wartosc* v = w.wartosc(kolumna);
    return v != nullptr && v->jestUszkodzona();
}

std::string tekstWiersza(const WierszWczytany& w, const char* kolumna)
{
    const Wartosc* v = w.wartosc(kolumna);
    return v != nullptr && v->jestTekstem() ? ALLTRIM(v->tekst()) : std::string();
}

} // namespace

int OpcjeNumeracji::tworzPola(int y)
{
    auto* f = new QFormLayout(this);
    formatFaktur = poleFormatu(this, "FORMAT_FA");
    numeracjaFaktur = listaNumeracji(this, "TYP_NUMER");
    formatDokumentow = poleFormatu(this, "FORMAT_DM");
    numeracjaDokumentow = listaNumeracji(this, "TYP_NUM_DM");
    f->addRow(ETYKIETA_FAKTUR, formatFaktur);
    f->addRow(ETYKIETA_NUMERACJI_FAKTUR, numeracjaFaktur);
    f->addRow(ETYKIETA_DOKUMENTOW, formatDokumentow);
    f->addRow(ETYKIETA_NUMERACJI_DOKUMENTOW, numeracjaDokumentow);
    przyklad = new QLabel(this);
    przyklad->setObjectName("przyklad");
    f->addRow(przyklad);
    auto* opis = new QLabel(QString::fromUtf8(NumerFaktury::OPIS_FORMATU).replace("\r\n", "\n"), this);
    opis->setObjectName("opisFormatu");
    f->addRow(opis);
    komunikat = new QLabel(this);
    komunikat->setObjectName("komunikatNumeracji");
    komunikat->setStyleSheet("color: #b00000");
    komunikat->setWordWrap(true);
    f->addRow(komunikat);
    for (QLineEdit* p : {formatFaktur, formatDokumentow})
        connect(p, &QLineEdit::textChanged, this, [this] { sprawdz(); });
    for (QComboBox* l : {numeracjaFaktur, numeracjaDokumentow})
        connect(l, &QComboBox::currentIndexChanged, this, [this] { sprawdz(); });
    return y;
}

void OpcjeNumeracji::wczytaj()
{
    const double rok = rokKsiegowyNumeracji();
    try {
        dostepne_ = rok > 0 && XQLEXISTS(ZAPYTANIE, rok);
    } catch (const BladWykonania&) {
        dostepne_ = false;
    }
    // Without a chosen company its year's numbering has nowhere to go.
    setEnabled(dostepne_);
    if (!dostepne_) {
        komunikat->setText("Numeracja faktur należy do danych firmy: wybierz najpierw firmę i rok księgowy.");
        return;
    }
    {
        ZachowanieObszaru obszar;
        wczytany_.zapomnij();
        if (XQL(ZAPYTANIE, rok)) {
            wczytany_.zapamietaj(ZbiorObszaru(SELECT()));
            XQLCLOSE();
        }
    }
    podstawy::odswiezNumeracje();
    if (uszkodzonaWartosc(wczytany_, "TYP_NUMER") || uszkodzonaWartosc(wczytany_, "TYP_NUM_DM")) {
        // A preference damaged: the formats as stored, no default made from what cannot be read.
        formatFaktur->setText(QString::fromStdString(tekstWiersza(wczytany_, "FORMAT_FA")));
        formatDokumentow->setText(QString::fromStdString(tekstWiersza(wczytany_, "FORMAT_DM")));
        for (const auto& [lista, kolumna] :
             {std::pair{numeracjaFaktur, "TYP_NUMER"}, std::pair{numeracjaDokumentow, "TYP_NUM_DM"}}) {
            const Wartosc* v = wczytany_.wartosc(kolumna);
            pokazPreferencje(lista, v, v != nullptr && !v->jestUszkodzona() ? v->liczbaLubZero() : 0.0);
        }
    } else {
        formatFaktur->setText(QString::fromStdString(ALLTRIM(NumerFaktury::format(rok))));
        pokazPreferencje(numeracjaFaktur, nullptr, NumerFaktury::preferowanaNumeracja(rok));
        formatDokumentow->setText(QString::fromStdString(ALLTRIM(NumerDokumentuMagazynowego::format(rok))));
        pokazPreferencje(numeracjaDokumentow, nullptr, NumerDokumentuMagazynowego::preferowanaNumeracja(rok));
    }
    pokazane_ = wpisane();
    sprawdz();
}

std::map<std::string, Wartosc> OpcjeNumeracji::wpisane() const
{
    // A list left on a damaged value gives the value as loaded: it is no change of the page's.
    const auto numeracja = [this](const QComboBox* l, const char* kolumna) {
        if (uszkodzona(l))
            if (const Wartosc* v = wczytany_.wartosc(kolumna)) return *v;
        return Wartosc(preferencja(l));
    };
    return {{"FORMAT_FA", Wartosc(formatFaktur->text().trimmed().toStdString())},
            {"TYP_NUMER", numeracja(numeracjaFaktur, "TYP_NUMER")},
            {"FORMAT_DM", Wartosc(formatDokumentow->text().trimmed().toStdString())},
            {"TYP_NUM_DM", numeracja(numeracjaDokumentow, "TYP_NUM_DM")}};
}

bool OpcjeNumeracji::bezSprawdzenia(const QComboBox* lista, const QLineEdit* format, const char* kolumnaFormatu) const
{
    // A format as loaded is written by no save, so it is not checked with a preference that
    // cannot be read: its own list's, or (for a blank one, which would follow it) the invoices'.
    const auto p = pokazane_.find(kolumnaFormatu);
    const std::string tekst = format->text().trimmed().toStdString();
    if (p == pokazane_.end() || !(p->second == Wartosc(tekst))) return false;
    return uszkodzona(lista) || (tekst.empty() && uszkodzonaWartosc(wczytany_, "TYP_NUMER"));
}

std::string OpcjeNumeracji::bladPreferencji(const char* kolumna, const char* etykieta) const
{
    const Wartosc* v = wczytany_.wartosc(kolumna);
    return std::string("Pole „") + etykieta + "” ma uszkodzoną zapisaną wartość „" +
           (v != nullptr ? tekstKomorki(*v).toStdString() : std::string()) +
           "”: wybierz numerację, z którą zostanie sprawdzony zmieniony format.";
}

std::string OpcjeNumeracji::blad() const
{
    if (!dostepne_) return {};
    if (std::string b = bladDlugosciFormatu(formatFaktur, ETYKIETA_FAKTUR); !b.empty()) return b;
    if (std::string b = bladDlugosciFormatu(formatDokumentow, ETYKIETA_DOKUMENTOW); !b.empty()) return b;
    if (!bezSprawdzenia(numeracjaFaktur, formatFaktur, "FORMAT_FA")) {
        if (uszkodzona(numeracjaFaktur)) return bladPreferencji("TYP_NUMER", ETYKIETA_NUMERACJI_FAKTUR);
        if (std::string b = NumerFaktury::bladFormatu(formatFaktur->text().toStdString(), preferencja(numeracjaFaktur));
            !b.empty())
            return b;
    }
    if (bezSprawdzenia(numeracjaDokumentow, formatDokumentow, "FORMAT_DM")) return {};
    if (uszkodzona(numeracjaDokumentow)) return bladPreferencji("TYP_NUM_DM", ETYKIETA_NUMERACJI_DOKUMENTOW);
    return bladFormatuDokumentuMagazynowego(formatDokumentow->text().toStdString(), preferencja(numeracjaDokumentow));
}

void OpcjeNumeracji::sprawdz()
{
    if (!dostepne_) return;
    // No example is made with a damaged preference.
    const bool dobreFaktury =
        !uszkodzona(numeracjaFaktur) &&
        NumerFaktury::bladFormatu(formatFaktur->text().toStdString(), preferencja(numeracjaFaktur)).empty() &&
        bladDlugosciFormatu(formatFaktur, ETYKIETA_FAKTUR).empty();
    const bool dobreDokumenty =
        !uszkodzona(numeracjaDokumentow) &&
        NumerFaktury::bladFormatu(formatDokumentow->text().toStdString(), preferencja(numeracjaDokumentow)).empty() &&
        bladDlugosciFormatu(formatDokumentow, ETYKIETA_DOKUMENTOW).empty();
    // A format left as loaded beside a damaged preference is not marked: it is not checked.
    const auto oznacz = [this](QLineEdit* format, const char* kolumna, const QComboBox* lista, bool dobry) {
        format->setStyleSheet(dobry || bezSprawdzenia(lista, format, kolumna) ? QString() : "background: #ffd8d8");
    };
    oznacz(formatFaktur, "FORMAT_FA", numeracjaFaktur, dobreFaktury);
    oznacz(formatDokumentow, "FORMAT_DM", numeracjaDokumentow, dobreDokumenty);
    komunikat->setText(QString::fromStdString(blad()));
    // The number of the twelfth invoice of March, as the format writes it.
    const double rok = rokKsiegowyNumeracji();
    QString tekst = "Przykład: ";
    tekst += dobreFaktury
                 ? QString::fromStdString(NumerFaktury::zrob(rok, 3, 12, {}, formatFaktur->text().toStdString()))
                 : QStringLiteral("—");
    tekst += "   Dokument magazynowy: ";
    tekst += dobreDokumenty
                 ? QString::fromStdString(NumerFaktury::zrob(rok, 3, 12, {}, formatDokumentow->text().toStdString()))
                 : QStringLiteral("—");
    przyklad->setText(tekst);
}

bool OpcjeNumeracji::poprawnie()
{
    if (!dostepne_) return true;
    for (QLineEdit* p : {formatFaktur, formatDokumentow})
        if (const std::string b = bladDlugosciFormatu(p, p == formatFaktur ? ETYKIETA_FAKTUR : ETYKIETA_DOKUMENTOW);
            !b.empty()) {
            NIEPOWODZENIE(b);
            p->setFocus();
            return false;
        }
    if (!uszkodzona(numeracjaFaktur) && !bezSprawdzenia(numeracjaFaktur, formatFaktur, "FORMAT_FA") &&
        !NumerFaktury::walidujFormat(formatFaktur->text().toStdString(), preferencja(numeracjaFaktur))) {
        formatFaktur->setFocus();
        return false;
    }
    // The same rules for the warehouse documents, the message naming their field.
    if (const std::string b = blad(); !b.empty()) {
        NIEPOWODZENIE(b);
        formatDokumentow->setFocus();
        return false;
    }
    return true;
}

void OpcjeNumeracji::zapisz()
{
    if (!dostepne_) return;
    const double rok = rokKsiegowyNumeracji();
    // Only what was changed on the page is written: a format another workstation saved since the
    // page was loaded stays, and one changed on both is asked about with no lock held.
    std::vector<std::pair<std::string, Wartosc>> zachowane;
    for (;;) {
        std::optional<ZmianaNaInnymStanowisku> zmiana;
        {
            ZachowanieObszaru obszar;
            if (!XQL(ZAPYTANIE, rok)) throw BladWykonania("Nie odnaleziono danych firmy roku " + STRTRIM(rok) + ".");
            struct Zamkniecie {
                ~Zamkniecie() { XQLCLOSE(); }
            } zamkniecie;
            ObszarRoboczy& wiersz = biezacyObszar();
            if (!wiersz.zablokujRekord()) throw BladWykonania(OknoEdycji::TEKST_BLOKADY);
            ZbiorObszaru zbior(SELECT());
            WierszPorownywany porownywany(zbior, wczytany_);
            try {
                // A field as the page showed it is left alone: what the page shows for a column
                // (a trimmed or a default format) is not written over another's value.
                for (const auto& [kolumna, wartosc] : wpisane())
                    if (const auto p = pokazane_.find(kolumna); p == pokazane_.end() || !(p->second == wartosc))
                        porownywany.ustawPole(kolumna, wartosc);
            } catch (const KonfliktZapisu& konflikt) {
                wiersz.porzucZmiany();
                zmiana = konflikt.zmiana();
            }
            wiersz.odblokujRekordy();
            if (!zmiana) {
                wczytany_ = porownywany.poZapisie();
                pokazane_ = wpisane();
            }
        }
        if (!zmiana) break;
        static const std::map<std::string, std::string> etykiety = {{"FORMAT_FA", ETYKIETA_FAKTUR},
                                                                    {"TYP_NUMER", ETYKIETA_NUMERACJI_FAKTUR},
                                                                    {"FORMAT_DM", ETYKIETA_DOKUMENTOW},
                                                                    {"TYP_NUM_DM", ETYKIETA_NUMERACJI_DOKUMENTOW}};
        const auto etykieta = etykiety.find(zmiana->kolumna);
        const std::string nazwa = etykieta != etykiety.end() ? etykieta->second : zmiana->kolumna;
        // "Nie" keeps the other's value of that one and saves the page's other changes.
        const std::optional<bool> odpowiedz = zapytajOZmianeZPozostalymi(*zmiana, nazwa);
        if (!odpowiedz) throw BladWykonania("Numeracja nie została zapisana: pozostaje zapisana na innym stanowisku.");
        if (*odpowiedz) {
            wczytany_.ustaw(zmiana->kolumna, zmiana->inna);
        } else {
            wczytany_.ustap(zmiana->kolumna, zmiana->inna);
            zachowane.emplace_back(nazwa, zmiana->inna);
        }
    }
    if (!zachowane.empty()) POWIADOMIENIE(tekstZachowanychZmian(zachowane));
    // Numbers are made with the new formats from now on.
    podstawy::odswiezNumeracje();
}

void zarejestrujOpcjeNumeracji()
{
    OpcjeCustom::zarejestruj(OknoEdycjiOpcji::KLASA_NUMERACJI,
                             [](QWidget* rodzic) { return new OpcjeNumeracji(rodzic); });
}

} // namespace jx
