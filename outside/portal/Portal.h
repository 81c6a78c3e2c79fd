#pragma once
// Stands in for the web portal library: the least that the program's start-up and shutdown
// call. It records each call so that the order of the start can be checked.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jx {

// What the portal tells of the company's archive as it stands, without taking it out: each part
// only as far as the service knows it.
struct OpisArchiwumPortalu {
    bool jest = false;      // the portal holds an archive of the company
    std::string zapisano;   // when it was checked in (ISO 8601), "" not told
    long long rozmiar = -1; // its size in bytes, -1 not told
    std::string sha256;     // the SHA-256 of its bytes in hex, "" not told
    std::string komputer;   // the computer that checked it in, "" not told
};

// The portal's service behind the cloud archive calls. No portal connection is built into this
// program yet: the default service is not logged in, so the cloud mode ends at its check-out.
// Tests install a local fake.
class UslugaPortalu {
public:
    virtual ~UslugaPortalu() = default;
    virtual bool jestZalogowany() = 0;
    // The company's archive written to the zip path; false with the reason in odpowiedz.
    virtual bool companyArchiveCheckout(const std::string& plikZip, std::string& odpowiedz) = 0;
    // A reference to the uploaded file, "" when the upload failed.
    virtual std::string postBinaryData(const std::string& plik) = 0;
    virtual bool companyArchiveCheckin(const std::string& referencja, bool ostateczne) = 0;
    // The web address of the cloud archive's site, quoted when the archive is locked.
    virtual std::string adresStronyArchiwum() = 0;
    // The company's archive as it stands (no check-out, no lock); nullopt when the service cannot
    // tell.
    virtual std::optional<OpisArchiwumPortalu> companyArchiveInfo() { return std::nullopt; }
    // The account logged in, as the portal names it; "" when the service cannot tell. The cloud
    // working copy is bound to it.
    virtual std::string konto() { return ""; }
    // The NIP of the company whose cloud archive the account holds; "" when the service cannot tell.
    virtual std::string nipFirmy() { return ""; }

    // The books' pushes of the period closing: each answers true when the portal accepted the
    // request. A service that does not speak them refuses.
    virtual bool PatchCompanySetting(int /*rok*/, const std::string& /*tekst*/) { return false; }
    virtual bool PatchNaturalPerson(int /*rok*/, const std::string& /*tekst*/) { return false; }
    virtual bool PatchNaturalPersonSocialInsurance(int /*rok*/, const std::string& /*xml*/) { return false; }
    // The portal's ledger accounts of the year as INI text (one section per account); "" for none.
    virtual std::string GetLedgerAccounts(int /*rok*/) { return ""; }
    virtual bool AddLedgerAccount(int /*rok*/, const std::string& /*tresc*/) { return false; }
    virtual bool PatchLedgerAccount(int /*rok*/, const std::string& /*konto*/, const std::string& /*tresc*/)
    {
        return false;
    }
    virtual bool DeleteLedgerAccount(int /*rok*/, const std::string& /*konto*/) { return false; }
    virtual bool PatchLedgerEntry(const std::string& /*uid*/, const std::string& /*tekst*/,
                                  const std::string& /*zalacznik*/)
    {
        return false;
    }
    virtual bool DeleteLedgerResults(int /*rok*/, int /*miesiac*/) { return false; }
    // One result row of the closed month: year, month, name, "", code (6), subcode (10), the
    // amount (none for a row without one), the file.
    struct WynikOkresu {
        int rok = 0;
        int miesiac = 0;
        std::string nazwa, pusty, kod, podkod;
        std::optional<double> kwota;
        std::string plik;
    };
    virtual bool PostLedgerResult(const WynikOkresu& /*wynik*/) { return false; }
};

// nullptr restores the default service.
void ustawUslugePortalu(std::shared_ptr<UslugaPortalu> usluga);
UslugaPortalu& uslugaPortalu();

// PortalLogowanie():jestZalogowany()
struct PortalLogowanie {
    static bool jestZalogowany();
    static std::string konto();
    static std::string nipFirmy();
};

// oPortalApi: the cloud archive calls and the books' pushes.
struct PortalApi {
    static bool companyArchiveCheckout(const std::string& plikZip, std::string& odpowiedz);
    static std::string postBinaryData(const std::string& plik);
    static bool companyArchiveCheckin(const std::string& referencja, bool ostateczne);
    static std::optional<OpisArchiwumPortalu> companyArchiveInfo();

    static bool PatchCompanySetting(int rok, const std::string& tekst);
    static bool PatchNaturalPerson(int rok, const std::string& tekst);
    static bool PatchNaturalPersonSocialInsurance(int rok, const std::string& xml);
    static std::string GetLedgerAccounts(int rok);
    static bool AddLedgerAccount(int rok, const std::string& tresc);
    static bool PatchLedgerAccount(int rok, const std::string& konto, const std::string& tresc);
    static bool DeleteLedgerAccount(int rok, const std::string& konto);
    static bool PatchLedgerEntry(const std::string& uid, const std::string& tekst, const std::string& zalacznik);
    static bool DeleteLedgerResults(int rok, int miesiac);
    static bool PostLedgerResult(const UslugaPortalu::WynikOkresu& wynik);

    // One row of a table as the portal takes it: its columns as KEY=value pairs in the
    // table's order (the values already in the portal's text form).
    using Rekord = std::vector<std::pair<std::string, std::string>>;
    // createContent: the content of one row of the table: the section "[" table "@" key "]"
    // and a KEY=value line per column, each ended by CR LF.
    static std::string createContent(const std::string& tabela, const Rekord& rekord, const std::string& klucz);
    // getRecordsFromIni: the records of an INI text whose every section is one row; the
    // columns named by the structure, in its order (a column the section lacks is empty).
    static std::vector<Rekord> getRecordsFromIni(const std::string& tekst, const std::vector<std::string>& kolumny);
};

// PlikHash():zamienPlikNaPlikHash(path): the file goes to the portal first (postBinaryData) and
// only then is replaced by its stub "<file>.hash" (lines "sha256=", "rozmiar=", "nazwa=",
// "referencja="), so the content is never lost on this computer before the portal holds it.
struct PlikHash {
    static constexpr const char* ROZSZERZENIE = ".hash";
    static bool zamienPlikNaPlikHash(const std::string& sciezka);
};

class Portal {
public:
    // Sets up the portal's variables at start-up.
    static void inicjalizujZmienne();
    static int ileInicjalizujZmienne();

    // The backup notice of the portal API: a new daily archive told to the portal with the
    // contact address and telephone. No portal connection exists yet, so restart() answers
    // false and the notice is not sent; the calls are counted.
    static bool restart();
    static bool LoginWithLicence();
    static void AddBackupArchive(const std::string& sciezka, const std::string& email, const std::string& telefon);
    static void Logout();
    static int ileRestart();
    static int ileAddBackupArchive();
    static void resetuj(); // for tests
};

} // namespace jx
