/*
 * Runs the modal choice of accounting year and month and makes the choice current. The constructor
 * fills the two lists from the data root and the public variables, and OK hands the selection to
 * zastosuj, which may refuse it and so keep the dialog open. The period itself lives in the public
 * variables RokKsiegowy and MiesiacKsiegowy, not in the dialog; nowe compares them before and
 * after to tell whether anything changed.
 */
#include "ZmienMiesiac.h"

#include "FunkcjeWyrazen.h"
#include "Komunikaty.h"
#include "RejestrKlas.h"
#include "ZmiennePubliczne.h"
#include "Wyglad.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace jx {

namespace {

using Z = ZmiennePubliczne;

int liczbaZmianyMiesiaca(const char* nazwa)
{
    return static_cast<int>(Z::pobierz(nazwa).liczbaLubZero());
}

// A year folder is a folder of the data root named by the year's number.
bool jestFolderRoku(const std::filesystem::directory_entry& wpis, int& rok)
{
    // With the error code an entry that cannot be examined counts as no folder instead of
    // throwing.
    std::error_code blad;
    if (!wpis.is_directory(blad)) return false;
    const std::string nazwa = wpis.path().filename().string();
    // Nine digits at most always fit an int, and refusing a leading zero keeps "02026" from
    // offering 2026 a second time.
    if (nazwa.empty() || nazwa.size() > 9 || nazwa[0] == '0') return false;
    // The whole name must be digits: "2026a" parses as 2026 but stops before the end, so it is
    // refused. rok is then already written, so use it only after true.
    const auto [koniec, kod] = std::from_chars(nazwa.data(), nazwa.data() + nazwa.size(), rok);
    return kod == std::errc() && koniec == nazwa.data() + nazwa.size() && rok > 0;
}

std::string nazwaMiesiaca(int miesiac)
{
    // The month is itself the index, hence the <= against the length; without a long enough table
    // the month shows as its number.
    const Wartosc miesiace = Z::pobierz("MiesiacE");
    if (miesiace.jestTablica() && static_cast<std::size_t>(miesiac) <= miesiace.dlugosc())
        return miesiace[static_cast<std::size_t>(miesiac)].jakoTekst();
    return std::to_string(miesiac);
}

bool daneRokuIstnieja(int rok)
{
    std::error_code blad;
    // Root and year are joined with no separator, so KatalogKorzenia must end with one.
    return std::filesystem::is_directory(Z::pobierz("KatalogKorzenia").jakoTekst() + std::to_string(rok), blad);
}

// The main window by name: the number of open child windows, closing them, the refresh.
Wartosc doOkna(const char* metoda)
{
    const Wartosc okno = Z::pobierz("GOkno");
    if (!okno.jestObiektem() || !okno.obiekt()) return {};
    return okno.obiekt()->wyslij(metoda, {});
}

} // namespace

ZmienMiesiac::ZmienMiesiac(QWidget* rodzic) : QDialog(rodzic)
{
    setObjectName("ZmienMiesiac");
    setWindowTitle(QStringLiteral("Zmiana okresu księgowego"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* uklad = new QVBoxLayout(this);
    auto* pola = new QFormLayout;
    poleRoku = new QComboBox(this);
    poleRoku->setObjectName("poleRoku");
    const int rok = liczbaZmianyMiesiaca("RokKsiegowy");
    for (int r : lataDoWyboru()) {
        poleRoku->addItem(QString::number(r), r);
        // The entry just added is the last one, so its index is the count less one.
        if (r == rok) poleRoku->setCurrentIndex(poleRoku->count() - 1);
    }
    poleMiesiaca = new QComboBox(this);
    poleMiesiaca->setObjectName("poleMiesiaca");
    for (int m = 1; m <= 12; ++m) poleMiesiaca->addItem(QString::fromStdString(nazwaMiesiaca(m)), m);
    // The list counts from 0 and months from 1: month 3 selects index 2, and an unset month 0 is
    // clamped to January.
    poleMiesiaca->setCurrentIndex(std::clamp(liczbaZmianyMiesiaca("MiesiacKsiegowy"), 1, 12) - 1);
    pola->addRow(QStringLiteral("Rok księgowy:"), poleRoku);
    pola->addRow(QStringLiteral("Miesiąc:"), poleMiesiaca);
    uklad->addLayout(pola);
    auto* przyciski = new QDialogButtonBox(this);
    przyciskOk = przyciski->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    przyciskAnuluj = przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    przyciskOk->setDefault(true);
    uklad->addWidget(przyciski);
    connect(przyciskOk, &QPushButton::clicked, this, [this] {
        // The dialog stays open when the choice cannot be made current, so the user may
        // choose again or cancel.
        if (zastosuj(wybranyRok(), wybranyMiesiac())) accept();
    });
    connect(przyciskAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    zmiescTytul(this);
}

int ZmienMiesiac::wybranyRok() const { return poleRoku->currentData().toInt(); }

int ZmienMiesiac::wybranyMiesiac() const { return poleMiesiaca->currentData().toInt(); }

std::vector<int> ZmienMiesiac::lataDoWyboru()
{
    std::vector<int> lata;
    std::error_code blad;
    // A root that cannot be opened gives an empty iteration, leaving just the current year.
    for (const auto& wpis : std::filesystem::directory_iterator(Z::pobierz("KatalogKorzenia").jakoTekst(), blad)) {
        int rok = 0;
        if (jestFolderRoku(wpis, rok)) lata.push_back(rok);
    }
    const int biezacy = liczbaZmianyMiesiaca("RokKsiegowy");
    // Offering the current year without its folder does no harm: zastosuj checks the folder only
    // when the year differs, so the month can still be changed.
    if (biezacy > 0 && std::find(lata.begin(), lata.end(), biezacy) == lata.end()) lata.push_back(biezacy);
    std::sort(lata.begin(), lata.end());
    return lata;
}

// The refusals all come before the month is set, so a refused choice leaves MiesiacKsiegowy as it
// was.
bool ZmienMiesiac::zastosuj(int rok, int miesiac)
{
    if (miesiac < 1 || miesiac > 12) return false;
    if (rok != liczbaZmianyMiesiaca("RokKsiegowy")) {
        if (!daneRokuIstnieja(rok)) {
            NIEPOWODZENIE("Brak danych dla roku " + std::to_string(rok) + ".");
            return false;
        }
        // The open windows work on the tables of the year they were opened in.
        if (doOkna("IloscOkien").liczbaLubZero() > 0) {
            if (!PYTANIE("Przed zmianą roku księgowego należy zamknąć wszystkie okna. Czy chcesz to zrobić teraz?"))
                return false;
            doOkna("ZamknijOkna");
            // Counted again because a window may have stayed open; the year is then kept.
            if (doOkna("IloscOkien").liczbaLubZero() > 0) return false;
        }
        const FunkcjaWyrazenia zmianaRoku = znajdzFunkcje("ZMIANAROKUKSIEGOWEGO");
        if (zmianaRoku == nullptr) {
            NIEPOWODZENIE("Zmiana roku księgowego nie jest dostępna.");
            return false;
        }
        const Wartosc argumenty[] = {Wartosc(rok)};
        zmianaRoku(Argumenty(argumenty));
    }
    // Set before the refresh, so that the main window redraws with the new month.
    Z::ustaw("MiesiacKsiegowy", miesiac);
    doOkna("Aktualizuj");
    return true;
}

bool ZmienMiesiac::nowe()
{
    const int rok = liczbaZmianyMiesiaca("RokKsiegowy");
    const int miesiac = liczbaZmianyMiesiaca("MiesiacKsiegowy");
    // Created on the heap because exec deletes a WA_DeleteOnClose dialog when it ends; okno must
    // not be used afterwards.
    auto* okno = new ZmienMiesiac;
    okno->exec();
    // Pressing OK on the unchanged period gives false, just like cancelling.
    return rok != liczbaZmianyMiesiaca("RokKsiegowy") || miesiac != liczbaZmianyMiesiaca("MiesiacKsiegowy");
}

void ZmienMiesiac::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("ZmienMiesiac", [](Argumenty) -> ObiektPtr {
        // The dialog has already closed when nowe returns, so there is no object to hand back.
        ZmienMiesiac::nowe();
        return nullptr;
    });
}

} // namespace jx
