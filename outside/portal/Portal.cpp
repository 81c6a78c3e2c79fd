/*
 * Passes portal calls on to one replaceable service and turns local files into stubs once they are
 * uploaded. PortalLogowanie and PortalApi hold no state: each call fetches the current service
 * through uslugaPortalu(), so a service installed by ustawUslugePortalu takes effect from the next
 * call. Until then BrakPortalu answers, and it refuses. PlikHash uploads through the same route,
 * so whether a file can be replaced depends on the installed service. Portal stands apart from it
 * and only counts calls or answers false.
 */
#include "Portal.h"

#include "IniFile.h"
#include "PlikiDanych.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace jx {

namespace {

// Overrides just the pure virtual calls; the rest, such as konto() or the ledger pushes, fall back
// to the refusing or empty answers of UslugaPortalu.
class BrakPortalu : public UslugaPortalu {
public:
    bool jestZalogowany() override { return false; }
    bool companyArchiveCheckout(const std::string&, std::string& odpowiedz) override
    {
        odpowiedz = "unknown";
        return false;
    }
    std::string postBinaryData(const std::string&) override { return ""; }
    bool companyArchiveCheckin(const std::string&, bool) override { return false; }
    std::string adresStronyArchiwum() override { return ""; }
};

// Holder of the current service, created on first use. It is never null, because
// ustawUslugePortalu puts a BrakPortalu in place of a null pointer, so uslugaPortalu() can
// dereference it without a check.
std::shared_ptr<UslugaPortalu>& usluga()
{
    static std::shared_ptr<UslugaPortalu> u = std::make_shared<BrakPortalu>();
    return u;
}

} // namespace

void ustawUslugePortalu(std::shared_ptr<UslugaPortalu> u) { usluga() = u ? std::move(u) : std::make_shared<BrakPortalu>(); }
// Do not keep this reference across a call to ustawUslugePortalu: replacing the service destroys
// the old one if nobody else shares it.
UslugaPortalu& uslugaPortalu() { return *usluga(); }

bool PortalLogowanie::jestZalogowany() { return uslugaPortalu().jestZalogowany(); }
std::string PortalLogowanie::konto() { return uslugaPortalu().konto(); }
std::string PortalLogowanie::nipFirmy() { return uslugaPortalu().nipFirmy(); }

bool PortalApi::companyArchiveCheckout(const std::string& plikZip, std::string& odpowiedz)
{
    return uslugaPortalu().companyArchiveCheckout(plikZip, odpowiedz);
}
std::string PortalApi::postBinaryData(const std::string& plik) { return uslugaPortalu().postBinaryData(plik); }
bool PortalApi::companyArchiveCheckin(const std::string& referencja, bool ostateczne)
{
    return uslugaPortalu().companyArchiveCheckin(referencja, ostateczne);
}
std::optional<OpisArchiwumPortalu> PortalApi::companyArchiveInfo() { return uslugaPortalu().companyArchiveInfo(); }

bool PortalApi::PatchCompanySetting(int rok, const std::string& tekst)
{
    return uslugaPortalu().PatchCompanySetting(rok, tekst);
}
bool PortalApi::PatchNaturalPerson(int rok, const std::string& tekst)
{
    return uslugaPortalu().PatchNaturalPerson(rok, tekst);
}
bool PortalApi::PatchNaturalPersonSocialInsurance(int rok, const std::string& xml)
{
    return uslugaPortalu().PatchNaturalPersonSocialInsurance(rok, xml);
}
std::string PortalApi::GetLedgerAccounts(int rok) { return uslugaPortalu().GetLedgerAccounts(rok); }
bool PortalApi::AddLedgerAccount(int rok, const std::string& tresc) { return uslugaPortalu().AddLedgerAccount(rok, tresc); }
bool PortalApi::PatchLedgerAccount(int rok, const std::string& konto, const std::string& tresc)
{
    return uslugaPortalu().PatchLedgerAccount(rok, konto, tresc);
}
bool PortalApi::DeleteLedgerAccount(int rok, const std::string& konto)
{
    return uslugaPortalu().DeleteLedgerAccount(rok, konto);
}
bool PortalApi::PatchLedgerEntry(const std::string& uid, const std::string& tekst, const std::string& zalacznik)
{
    return uslugaPortalu().PatchLedgerEntry(uid, tekst, zalacznik);
}
bool PortalApi::DeleteLedgerResults(int rok, int miesiac) { return uslugaPortalu().DeleteLedgerResults(rok, miesiac); }
bool PortalApi::PostLedgerResult(const UslugaPortalu::WynikOkresu& wynik)
{
    return uslugaPortalu().PostLedgerResult(wynik);
}

// For table "KONTA", key "5" and the single pair NAZWA, Kasa the result is
// "[KONTA@5]\r\nNAZWA=Kasa\r\n". Names and values go in unchanged, in the order of the record.
std::string PortalApi::createContent(const std::string& tabela, const Rekord& rekord, const std::string& klucz)
{
    std::string t = "[" + tabela + "@" + klucz + "]\r\n";
    for (const auto& [nazwa, wartosc] : rekord)
        t += nazwa + "=" + wartosc + "\r\n";
    return t;
}

std::vector<PortalApi::Rekord> PortalApi::getRecordsFromIni(const std::string& tekst,
                                                           const std::vector<std::string>& kolumny)
{
    std::vector<Rekord> rekordy;
    // Empty text means no rows, for instance when GetLedgerAccounts has nothing to give; the INI
    // parser is not started.
    if (tekst.empty()) return rekordy;
    IniFile ini;
    ini.load("", tekst);
    for (const std::string& sekcja : ini.sekcje()) {
        Rekord r;
        r.reserve(kolumny.size());
        // Walks the requested columns, not the keys found, so each record has the same length and
        // order as kolumny and can be read by position. Keys outside kolumny are left out.
        for (const std::string& k : kolumny)
            r.emplace_back(k, ini.get(sekcja, k));
        rekordy.push_back(std::move(r));
    }
    return rekordy;
}

// Order matters: hash, upload, write the stub, and only then remove the original. A failure in any
// step before the removal returns false with the original still in place.
bool PlikHash::zamienPlikNaPlikHash(const std::string& sciezka)
{
    // The file read, its stand-in written and the file removed through the data root's door: a
    // link at either name is never followed out of the data.
    const int fd = otworzPlikDanych(sciezka, O_RDONLY);
    if (fd < 0) return false;
    QFile plik;
    if (!plik.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QCryptographicHash skrot(QCryptographicHash::Sha256);
    if (!skrot.addData(&plik)) return false;
    // The size is read while the file is still open; the file is then closed before the upload,
    // which works from the path.
    const qint64 rozmiar = plik.size();
    plik.close();
    const std::string referencja = PortalApi::postBinaryData(sciezka);
    // An empty reference means the upload was refused. BrakPortalu always answers so, hence
    // without a real service no file is replaced.
    if (referencja.empty()) return false;
    const std::string tresc = "sha256=" + skrot.result().toHex().toStdString() + "\nrozmiar=" + std::to_string(rozmiar) +
                              "\nnazwa=" + std::filesystem::path(sciezka).filename().string() +
                              "\nreferencja=" + referencja + "\n";
    // Both helpers return a text that is empty on success. "faktura.pdf" gets its stub in
    // "faktura.pdf.hash".
    if (!zapiszPlikDanych(sciezka + ROZSZERZENIE, tresc).empty()) return false;
    // If the removal fails the result is false, although the upload is done and the stub stays
    // beside the original.
    return usunPlikDanych(sciezka).empty();
}

namespace {
// Call counts held in memory only, atomic so that they can be raised from several threads.
std::atomic<int> inicjalizujZmienne_{0};
std::atomic<int> restart_{0};
std::atomic<int> dodaneArchiwa_{0};
} // namespace

void Portal::inicjalizujZmienne() { ++inicjalizujZmienne_; }
int Portal::ileInicjalizujZmienne() { return inicjalizujZmienne_; }

bool Portal::restart()
{
    // The attempt is counted even though the answer is false.
    ++restart_;
    return false;
}
bool Portal::LoginWithLicence() { return false; }
void Portal::AddBackupArchive(const std::string&, const std::string&, const std::string&) { ++dodaneArchiwa_; }
void Portal::Logout() {}
int Portal::ileRestart() { return restart_; }
int Portal::ileAddBackupArchive() { return dodaneArchiwa_; }

// Clears the three counters only; an installed service stays until ustawUslugePortalu replaces it.
void Portal::resetuj()
{
    inicjalizujZmienne_ = 0;
    restart_ = 0;
    dodaneArchiwa_ = 0;
}

} // namespace jx
