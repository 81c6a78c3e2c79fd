#include "BackDown.h"

#include "AutomatycznaArchiwizacja.h"
#include "BackUp.h"
#include "Firma.h"
#include "Indeksowanie.h"
#include "KatalogiProgramu.h"
#include "Komunikaty.h"
#include "NowyRok.h"
#include "ObszarRoboczy.h"
#include "Opcje.h"
#include "Pliki.h"
#include "RejestrKlas.h"
#include "Zdarzenia.h"
#include "Zip.h"
#include "ZmiennePubliczne.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace jx {

namespace {

using Z = ZmiennePubliczne;

std::string tekstZmiennej(const char* nazwa)
{
    return Z::pobierz(nazwa).jakoTekst();
}

constexpr const char* PLIK_BLOKADY = "Kontrola.dbf";

bool zachowany(const fs::path& p, const std::vector<std::string>& maski)
{
    const std::string nazwa = p.filename().string();
    return std::any_of(maski.begin(), maski.end(), [&](const std::string& m) { return pasujeDoMaski(nazwa, m); });
}

bool folder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec));
}

bool zawieraZachowane(const fs::path& katalog, const std::vector<std::string>& maski)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(katalog, ec)) {
        if (folder(e.path()) ? zawieraZachowane(e.path(), maski) : zachowany(e.path(), maski)) return true;
    }
    return false;
}

struct Przeniesienie {
    fs::path skad, dokad;
};

// Every entry of the folder moves to `dokad` except the kept files; a folder holding kept
// files stays and is gone through in turn.
void wyprowadz(const fs::path& skad, const fs::path& dokad, const std::vector<std::string>& maski,
               std::vector<Przeniesienie>& dziennik)
{
    std::vector<fs::path> pozycje;
    for (const auto& e : fs::directory_iterator(skad))
        pozycje.push_back(e.path());
    for (const auto& p : pozycje) {
        const fs::path cel = dokad / p.filename();
        if (folder(p)) {
            if (zawieraZachowane(p, maski)) {
                fs::create_directory(cel);
                wyprowadz(p, cel, maski, dziennik);
                continue;
            }
        } else if (zachowany(p, maski)) {
            continue;
        }
        fs::rename(p, cel);
        dziennik.push_back({p, cel});
    }
}

// The unpacked entries move into the data root; a file kept there stays as it is, and so
// does the lock file at the top, which this run holds open.
void wprowadz(const fs::path& skad, const fs::path& dokad, bool gora, std::vector<Przeniesienie>& dziennik)
{
    std::vector<fs::path> pozycje;
    for (const auto& e : fs::directory_iterator(skad))
        pozycje.push_back(e.path());
    for (const auto& p : pozycje) {
        if (gora && pasujeDoMaski(p.filename().string(), PLIK_BLOKADY)) continue;
        const fs::path cel = dokad / p.filename();
        std::error_code ec;
        if (fs::exists(fs::symlink_status(cel, ec))) {
            if (folder(p) && folder(cel)) wprowadz(p, cel, false, dziennik);
            continue;
        }
        fs::rename(p, cel);
        dziennik.push_back({p, cel});
    }
}

bool cofnij(const std::vector<Przeniesienie>& dziennik)
{
    bool wszystko = true;
    for (auto it = dziennik.rbegin(); it != dziennik.rend(); ++it) {
        std::error_code ec;
        fs::rename(it->dokad, it->skad, ec);
        if (ec) wszystko = false;
    }
    return wszystko;
}

// True when the data root holds anything but its lock file.
bool saDane(const fs::path& korzen)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(korzen, ec))
        if (!pasujeDoMaski(e.path().filename().string(), PLIK_BLOKADY)) return true;
    return false;
}

std::string czytaj(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

fs::path sciezkaKorzenia(std::string k)
{
    while (k.size() > 1 && (k.back() == '/' || k.back() == '\\'))
        k.pop_back();
    return fs::path(k);
}

std::string znacznik()
{
    return QDateTime::currentDateTime().toString("yyyyMMddHHmmsszzz").toStdString();
}

} // namespace

std::shared_ptr<BackDown> BackDown::nowe()
{
    auto b = std::make_shared<BackDown>();
    b->cBlad = "Należy zamknąć wszystkie okna, aby wykonać przywracanie kopii bezpieczeństwa.";
    b->cKatalogArchiwizacji = tekstZmiennej("KatalogKorzenia");
    b->cOpis = "Archiwum programu " + tekstZmiennej("NazwaProgramu");
    b->lPytajCzyPrzedPrzywroceniemUtworzycKopie = true;
    if (!tekstZmiennej("gFirma").empty()) b->lSQL = false;
    b->otworzOkno();
    return b;
}

Wartosc BackDown::wyslij(std::string_view metoda, Argumenty argumenty)
{
    if (metoda == "wykonaj") {
        if (okno_) EVENTLOOP(okno_);
        return przywrocono_;
    }
    if (metoda == "lPytajCzyPrzedPrzywroceniemUtworzycKopie") return lPytajCzyPrzedPrzywroceniemUtworzycKopie;
    if (metoda == "lSQL") return lSQL;
    if (metoda == "cOpis") return cOpis;
    if (metoda == "cBlad") return cBlad;
    if (metoda == "cKatalogArchiwizacji") return cKatalogArchiwizacji;
    if (metoda == "bAnuluj") return bAnuluj;
    return Obiekt::wyslij(metoda, argumenty);
}

void BackDown::ustaw(std::string_view pole, const Wartosc& w)
{
    if (pole == "lPytajCzyPrzedPrzywroceniemUtworzycKopie")
        lPytajCzyPrzedPrzywroceniemUtworzycKopie = w.jakoLogiczna();
    else if (pole == "bAnuluj")
        bAnuluj = w;
    else if (pole == "lSQL")
        lSQL = w.jakoLogiczna();
    else if (pole == "cOpis")
        cOpis = w.jakoTekst();
    else
        Obiekt::ustaw(pole, w);
}

void BackDown::anuluj()
{
    if (bAnuluj.jestBlokiem()) EVAL(bAnuluj);
}

int BackDown::najnowszyRok(const fs::path& korzen)
{
    int najnowszy = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(korzen, ec)) {
        if (!folder(e.path())) continue;
        const std::string n = e.path().filename().string();
        if (n.empty() || n.size() > 9 || n.front() == '0' ||
            !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int rok = std::stoi(n);
        if (rok >= 1990) najnowszy = std::max(najnowszy, rok);
    }
    return najnowszy;
}

std::vector<std::string> BackDown::dostepneArchiwa()
{
    std::vector<std::pair<fs::file_time_type, std::string>> lista;
    for (const char* rodzaj : {"Dzienne", "Miesięczne"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(KatalogiProgramu::archiwum(rodzaj), ec)) {
            const std::string n = e.path().filename().string();
            if (e.is_regular_file() && (pasujeDoMaski(n, "*.zip") || pasujeDoMaski(n, "*.7z")))
                lista.push_back({e.last_write_time(), e.path().string()});
        }
    }
    std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> wynik;
    for (auto& [czas, sciezka] : lista)
        wynik.push_back(sciezka);
    return wynik;
}

bool BackDown::przygotowanieDoPrzywroceniaKopiiBezpieczenstwa()
{
    // Data already in the data root are backed up first, whatever the end-of-work options
    // say; a backup that fails stops the restore before anything is touched. An empty data
    // root (a first start) has nothing to keep.
    if (!saDane(sciezkaKorzenia(cKatalogArchiwizacji))) return true;
    try {
        AutomatycznaArchiwizacja::archiwumDzienne();
    } catch (const std::exception& e) {
        NIEPOWODZENIE("Nie udało się wykonać kopii bezpieczeństwa obecnych danych przed przywróceniem archiwum." +
                      std::string("\r\n\r\n") + e.what() +
                      "\r\n\r\nPrzywracanie zostało przerwane, dane programu nie zostały zmienione.");
        return false;
    }
    return true;
}

bool BackDown::przywroc(const std::string& archiwum)
{
    if (!warunekKopii(cBlad)) return false;
    const fs::path korzen = sciezkaKorzenia(cKatalogArchiwizacji);
    const std::string nazwa = korzen.filename().string();
    const fs::path nowe = korzen.parent_path() / ("." + nazwa + ".przywracanie-" + znacznik());
    const fs::path stare = korzen.parent_path() / ("." + nazwa + ".poprzednie-" + znacznik());
    const std::string niezmienione = "\r\n\r\nDane programu nie zostały zmienione.";

    if (archiwum.empty() || !fs::is_regular_file(archiwum)) {
        NIEPOWODZENIE("Nie wskazano pliku archiwum do przywrócenia.");
        return false;
    }
    try {
        // No table of this run stays open on a file that is about to be replaced.
        PULAZBIOROW().zamknijWszystkie();
        UNZIP(archiwum, nowe);
    } catch (const std::exception& e) {
        NIEPOWODZENIE("Nie można przywrócić kopii bezpieczeństwa z pliku \"" + archiwum + "\".\r\n\r\n" + e.what() +
                      niezmienione);
        return false;
    }
    std::error_code ec;
    const fs::path opis = nowe / AutomatycznaArchiwizacja::PLIK_OPISU;
    lDzienne = fs::exists(opis) && AutomatycznaArchiwizacja::opisDzienny(czytaj(opis));
    fs::remove(opis, ec);

    if (!przygotowanieDoPrzywroceniaKopiiBezpieczenstwa()) {
        fs::remove_all(nowe, ec);
        return false;
    }

    std::vector<std::string> maski{PLIK_BLOKADY};
    if (lDzienne)
        for (const char* m : {"*.pdf", "*.jpg", "*.jpeg", "*.bmp"})
            maski.push_back(m);

    std::vector<Przeniesienie> wyprowadzone;
    std::vector<Przeniesienie> wprowadzone;
    try {
        fs::create_directory(stare);
        wyprowadz(korzen, stare, maski, wyprowadzone);
        wprowadz(nowe, korzen, true, wprowadzone);
    } catch (const std::exception& e) {
        const bool cofniete = cofnij(wprowadzone) && cofnij(wyprowadzone);
        fs::remove_all(nowe, ec);
        if (cofniete) {
            fs::remove_all(stare, ec);
            NIEPOWODZENIE("Nie można przywrócić kopii bezpieczeństwa: " + std::string(e.what()) + niezmienione);
        } else {
            NIEPOWODZENIE("Nie można przywrócić kopii bezpieczeństwa: " + std::string(e.what()) +
                          "\r\n\r\nPoprzednie dane programu znajdują się w folderze \"" + stare.string() + "\".");
        }
        return false;
    }
    fs::remove_all(stare, ec);
    fs::remove_all(nowe, ec);
    poZakonczeniu();
    przywrocono_ = true;
    return true;
}

void BackDown::poZakonczeniu()
{
    if (const auto o = opcje()) o->wczytaj();
    const std::string korzen = tekstZmiennej("KatalogKorzenia");
    std::error_code ec;
    if (!fs::is_directory(tekstZmiennej("KatalogDanych"), ec)) {
        // The newest year the restored data hold becomes the accounting year; with none the
        // current calendar year is created.
        if (const int rok = najnowszyRok(sciezkaKorzenia(korzen)); rok != 0) {
            Z::ustaw("RokKsiegowy", rok);
            Z::ustaw("KatalogDanych", korzen + std::to_string(rok) + "/");
        } else {
            auto nowy = NowyRok::nowe();
            nowy->rok = Data::dzis().rok();
            if (nowy->utworz() && nowy->oOkno) EVENTLOOP(nowy->oOkno);
        }
    }
    Indeksowanie::nowe(Z::pobierz("RokKsiegowy"), Wartosc(false), Wartosc(true));
    const Wartosc sql = Z::pobierz("oSqlManager");
    if (sql.jestObiektem() && sql.obiekt() && tekstZmiennej("gFirma").empty()) {
        const Wartosc skonfigurowany = sql.obiekt()->wyslij("isSqlConfigured", {});
        if (skonfigurowany.jestLogiczna() && skonfigurowany.logiczna()) {
            const Wartosc cicho[] = {Wartosc(true)};
            sql.obiekt()->wyslij("updateSQL", cicho);
        }
        lSQL = false;
    }
    WybierzTaFirme();
}

void BackDown::otworzOkno()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;

    auto* okno = new QDialog;
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->setWindowTitle(QString::fromUtf8(TYTUL));
    auto* uklad = new QVBoxLayout(okno);
    uklad->addWidget(new QLabel(QStringLiteral("Archiwa automatyczne:"), okno));
    auto* lista = new QListWidget(okno);
    lista->setObjectName("archiwa");
    for (const auto& a : dostepneArchiwa())
        lista->addItem(QString::fromStdString(a));
    uklad->addWidget(lista);
    uklad->addWidget(new QLabel(QStringLiteral("Plik archiwum:"), okno));
    auto* wiersz = new QHBoxLayout;
    auto* plik = new QLineEdit(okno);
    plik->setObjectName("plik");
    if (lista->count() > 0) plik->setText(lista->item(0)->text());
    auto* wybierz = new QPushButton(QStringLiteral("Wybierz..."), okno);
    wiersz->addWidget(plik);
    wiersz->addWidget(wybierz);
    uklad->addLayout(wiersz);
    auto* przywroc = new QPushButton(QString::fromUtf8(PRZYCISK), okno);
    auto* anuluj = new QPushButton(QStringLiteral("Anuluj"), okno);
    uklad->addWidget(przywroc);
    uklad->addWidget(anuluj);

    const auto ja = std::static_pointer_cast<BackDown>(shared_from_this());
    QObject::connect(lista, &QListWidget::currentTextChanged, plik, &QLineEdit::setText);
    QObject::connect(wybierz, &QPushButton::clicked, okno, [okno, plik] {
        const QString f = QFileDialog::getOpenFileName(okno, QStringLiteral("Plik archiwum"), plik->text(),
                                                       QStringLiteral("Archiwa (*.zip *.7z)"));
        if (!f.isEmpty()) plik->setText(f);
    });
    // Closing the window in any way but a finished restore is the user's cancel.
    auto* zakonczone = new bool(false);
    QObject::connect(okno, &QObject::destroyed, [ja, zakonczone] {
        if (!*zakonczone) ja->anuluj();
        delete zakonczone;
    });
    QObject::connect(przywroc, &QPushButton::clicked, okno, [ja, okno, plik, zakonczone] {
        if (!ja->przywroc(plik->text().toStdString())) return;
        *zakonczone = true;
        POWIADOMIENIE("Przywrócono dane z kopii bezpieczeństwa.");
        okno->close();
    });
    QObject::connect(anuluj, &QPushButton::clicked, okno, &QWidget::close);
    okno_ = okno;
    okno->show();
}

void BackDown::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("BackDown", [](Argumenty) -> ObiektPtr { return nowe(); });
}

} // namespace jx
