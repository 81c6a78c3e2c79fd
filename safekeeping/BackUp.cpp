#include "BackUp.h"
#include "Sciezki.h"

#include "PowodBledu.h"

#include "AutomatycznaArchiwizacja.h"
#include "KatalogiProgramu.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "OchronaOkna.h"
#include "Opcje.h"
#include "PlikiDanych.h"
#include "RejestrKlas.h"
#include "Rozpakowanie.h"
#include "SqlManager.h"
#include "Ustawienia.h"
#include "Wyglad.h"
#include "Zdarzenia.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace fs = std::filesystem;

namespace jx {

namespace {

using Z = ZmiennePubliczne;

std::string tekstZmiennej(const char* nazwa)
{
    return Z::pobierz(nazwa).jakoTekst();
}

// The folder used last is remembered for each office company apart: one company's backups
// never go to another's folder. Outside office mode it is the program option "Katalog".
std::string kluczKatalogu()
{
    std::string firma = KatalogiProgramu::folderFirmy();
    if (firma.empty()) return "Katalog";
    for (char& c : firma)
        if (c == '=' || c == '[' || c == ']' || c == ';' || c == '#' || c == ' ') c = '_';
    return "Katalog_" + firma;
}

} // namespace

bool warunekKopii(const std::string& cBlad)
{
    const Wartosc glowne = Z::pobierz("GOkno");
    if (!glowne.jestObiektem() || !glowne.obiekt()) return true;
    if (glowne.obiekt()->wyslij("IloscOkien", {}).liczbaLubZero() == 0) return true;
    NIEPOWODZENIE(cBlad);
    return false;
}

namespace {

// A key of the framework's settings file written, or why not: a file that cannot be read is not
// saved over (it would keep only what this run knows of it).
std::string zapiszUstawienie(const std::string& sekcja, const std::string& klucz, const std::string& wartosc)
{
    try {
        const auto ini = Ustawienia::ini("Ustawienia");
        if (!ini->odmowa().empty()) return ini->odmowa();
        ini->update(sekcja, klucz, wartosc);
        if (!ini->save()) return "Nie można zapisać pliku ustawień \"" + ini->sciezka() + "\".";
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace

std::string BackUp::zapiszDateArchiwum(const Data& dzien)
{
    if (const auto o = opcje()) o->ustawWartosc("ArchiwumOstatnie", dzien);
    // The start-up reminder reads the day from the framework's settings file, so it is kept
    // there as well, in the settings' fixed year-month-day form. The backup itself is made; a
    // settings file that cannot be written only means the reminder comes back sooner, and the
    // user hears why.
    const std::string powod = zapiszUstawienie("Archiwum", "Ostatnie", dzien.iso());
    return powod.empty() ? powod
                         : "Nie zapisano daty wykonania kopii, więc przypomnienie o kopii pojawi się wcześniej. " + powod;
}

std::string BackUp::domyslnyKatalog()
{
    try {
        const std::string ostatni = Ustawienia::ini("Ustawienia", false)->get("Archiwum", kluczKatalogu());
        if (!ostatni.empty()) return ostatni;
    } catch (const std::exception&) {
    }
    return KatalogiProgramu::archiwum("Kopie");
}

std::shared_ptr<BackUp> BackUp::nowe()
{
    auto b = std::make_shared<BackUp>();
    b->cBlad = "Należy zamknąć wszystkie okna, aby wykonać kopię bezpieczeństwa.";
    b->cKatalogArchiwizacji = tekstZmiennej("KatalogKorzenia") + "*.*";
    b->cOpis = tekstZmiennej("NazwaProgramu");
    if (!tekstZmiennej("gFirma").empty()) b->lSQL = false;
    const Wartosc app = Z::pobierz("oApp");
    if (app.jestObiektem() && app.obiekt()) {
        const Wartosc przelacznik[] = {Wartosc("-c")};
        const Wartosc c = app.obiekt()->wyslij("parametr", przelacznik);
        if (c.jestLogiczna() && c.logiczna()) b->lRestoreHash = true;
    }
    b->otworzOkno();
    return b;
}

Wartosc BackUp::wyslij(std::string_view metoda, Argumenty argumenty)
{
    if (metoda == "wykonaj") {
        if (okno_) EVENTLOOP(okno_);
        return {};
    }
    if (metoda == "cBlad") return cBlad;
    if (metoda == "cKatalogArchiwizacji") return cKatalogArchiwizacji;
    if (metoda == "cOpis") return cOpis;
    if (metoda == "cUwagi") return cUwagi;
    if (metoda == "lSQL") return lSQL;
    if (metoda == "lRestoreHash") return lRestoreHash;
    return Obiekt::wyslij(metoda, argumenty);
}

void BackUp::ustaw(std::string_view pole, const Wartosc& w)
{
    if (pole == "cBlad")
        cBlad = w.jakoTekst();
    else if (pole == "cOpis")
        cOpis = w.jakoTekst();
    else if (pole == "lSQL")
        lSQL = w.jakoLogiczna();
    else if (pole == "lRestoreHash")
        lRestoreHash = w.jakoLogiczna();
    else
        Obiekt::ustaw(pole, w);
}

void BackUp::przedRozpoczeciem()
{
    // The program's temporary folder, under the program folder whatever the data root is;
    // only its files go, its sub-folders stay.
    // A link at Dane or Temp would lead the removal out of the program's folders: refused, named.
    const fs::path program = tekstZmiennej("KatalogProgramu");
    if (program.empty()) return;
    const std::string powod = usunZawartoscFolderuDanych(program / "Dane" / "Temp", false, program);
    cUwagi = powod.empty() ? std::string() : "Nie usunięto plików tymczasowych: " + powod;
}

void BackUp::poZakonczeniu()
{
    if (const std::string powod = zapiszDateArchiwum(Data::dzis()); !powod.empty())
        cUwagi += (cUwagi.empty() ? "" : "\r\n\r\n") + powod;
}


std::string BackUp::wykonajKopie(const std::string& katalog, const std::string& format)
{
    if (!warunekKopii(cBlad)) return {};
    if (katalog.empty()) throw BladArchiwum("Nie wskazano folderu kopii bezpieczeństwa.");
    std::string korzen = cKatalogArchiwizacji;
    if (korzen.size() >= 3 && korzen.compare(korzen.size() - 3, 3, "*.*") == 0) korzen.resize(korzen.size() - 3);
    // A copy kept in the folder it archives would carry every earlier copy in the next one.
    if (!odmowaMiejscaArchiwum("Folder kopii bezpieczeństwa", katalog, korzen).empty())
        throw BladArchiwum("Folder kopii bezpieczeństwa " + katalog +
                           " jest folderem danych albo leży w nim, więc każda kolejna kopia zawierałaby poprzednie. "
                           "Wskaż folder poza folderem danych " +
                           korzen + ".");
    std::error_code ec;
    fs::create_directories(katalog, ec);
    if (!fs::is_directory(katalog)) throw BladArchiwum("Nie można utworzyć folderu " + katalog + ".");
    przedRozpoczeciem();
    PULAZBIOROW().zamknijWszystkie();
    // The rows kept on the server go into the copy as the program shows them, or no copy is made.
    if (const std::string blad = tabeleSerweraDoPlikow(); !blad.empty())
        throw BladArchiwum("Nie można pobrać danych z serwera SQL do kopii bezpieczeństwa. " + blad);
    const QDateTime t = AutomatycznaArchiwizacja::teraz();
    const std::string nazwa = "Kopia_" + t.toString("yyyy-MM-dd_HH-mm-ss").toStdString() + "." +
                              (formatArchiwum(format) == FormatArchiwum::SiedemZ ? "7z" : "zip");
    const fs::path cel = AutomatycznaArchiwizacja::wolnaNazwa((fs::path(katalog) / nazwa).string());
    ZIP(cel, korzen, formatArchiwum(format),
        {{AutomatycznaArchiwizacja::PLIK_OPISU, AutomatycznaArchiwizacja::opis(cOpis, false)}});
    // A month archive the start-up keeps because it cannot unpack it goes into the copy as it is,
    // and the user hears which: the copy holds it unread, as the data root does.
    try {
        std::string pozostawione;
        for (const std::string& opis : archiwaMiesiecyDoPozostawienia(fs::path(korzen)))
            pozostawione += "\r\n" + opis;
        if (!pozostawione.empty())
            cUwagi += (cUwagi.empty() ? "" : "\r\n\r\n") +
                      std::string("Kopia zawiera bez zmian archiwa środków trwałych z poprzednich lat, których "
                                  "program nie może rozpakować:") +
                      pozostawione;
    } catch (const std::exception& e) {
        cUwagi += (cUwagi.empty() ? "" : "\r\n\r\n") + std::string(e.what());
    }
    poZakonczeniu();
    // The folder is offered again next time; told only once when the settings file cannot be
    // written (the date above named it).
    if (const std::string powod = zapiszUstawienie("Archiwum", kluczKatalogu(), katalog);
        !powod.empty() && cUwagi.find(powod) == std::string::npos)
        cUwagi += (cUwagi.empty() ? "" : "\r\n\r\n") + powod;
    return cel.string();
}

void BackUp::otworzOkno()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;

    auto* okno = new QDialog;
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->setWindowTitle(QString::fromUtf8(TYTUL));
    auto* uklad = new QVBoxLayout(okno);
    uklad->addWidget(new QLabel(QStringLiteral("Folder kopii bezpieczeństwa:"), okno));
    auto* wiersz = new QHBoxLayout;
    auto* katalog = new QLineEdit(QString::fromStdString(domyslnyKatalog()), okno);
    katalog->setObjectName("katalog");
    auto* wybierz = new QPushButton(QStringLiteral("Wybierz..."), okno);
    wiersz->addWidget(katalog);
    wiersz->addWidget(wybierz);
    uklad->addLayout(wiersz);
    uklad->addWidget(new QLabel(QStringLiteral("Format archiwum:"), okno));
    auto* format = new QComboBox(okno);
    format->setObjectName("format");
    format->addItems({"zip", "7z"});
    if (const auto o = opcje(); o && o->wartosc("ArchiwumFormat").jakoTekst() == "7z") format->setCurrentIndex(1);
    uklad->addWidget(format);
    auto* wykonaj = new QPushButton(QString::fromUtf8(PRZYCISK), okno);
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), okno);
    uklad->addWidget(wykonaj);
    uklad->addWidget(zamknij);
    // Enter makes the backup, whatever field the focus is in.
    wykonaj->setDefault(true);

    const auto ja = std::static_pointer_cast<BackUp>(shared_from_this());
    QObject::connect(wybierz, &QPushButton::clicked, okno, [okno, katalog] {
        const auto f = wybierzKatalog(okno, QStringLiteral("Folder kopii bezpieczeństwa"), katalog->text());
        if (f) katalog->setText(*f);
    });
    QObject::connect(wykonaj, &QPushButton::clicked, okno, [ja, okno, katalog, format] {
        // The messages below run over the window, which the user may close meanwhile.
        OchronaOkna ochrona(okno);
        std::string plik;
        try {
            plik = ja->wykonajKopie(katalog->text().toStdString(), format->currentText().toStdString());
        } catch (const std::exception& e) {
            NIEPOWODZENIE("Wystąpił problem w trakcie tworzenia kopii bezpieczeństwa. Kopia nie została utworzona." +
                          std::string("\r\n\r\n") + powodPlikow(e));
            return;
        }
        if (plik.empty()) return;
        POWIADOMIENIE("Kopia bezpieczeństwa została zapisana w pliku \"" + plik + "\"." +
                      (ja->cUwagi.empty() ? std::string() : "\r\n\r\n" + ja->cUwagi));
        if (ochrona.otwarte()) okno->close();
    });
    QObject::connect(zamknij, &QPushButton::clicked, okno, &QWidget::close);
    zmiescTytul(okno);
    okno_ = okno;
    okno->show();
}

void BackUp::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("BackUp", [](Argumenty) -> ObiektPtr { return nowe(); });
}

} // namespace jx
