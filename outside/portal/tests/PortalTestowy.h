#pragma once
// A local fake of the web portal for tests: it keeps the company's cloud archive as a file in a
// temporary folder, hands it out at check-out, keeps what is uploaded and takes it as the new
// archive at check-in. Installs itself for its lifetime.

#include "Portal.h"
#include "Zip.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace jx::testy {

class PortalTestowy : public UslugaPortalu, public std::enable_shared_from_this<PortalTestowy> {
public:
    bool zalogowany = true;
    std::string odmowa = "notFound";       // the answer when it holds no archive
    bool przyjmuj = true;                  // companyArchiveCheckin accepts
    bool przyjmujPliki = true;             // postBinaryData accepts
    std::vector<bool> zwroty;              // the final flags of the check-ins accepted
    std::vector<std::string> wyslanePliki; // the names of the files uploaded, in order
    int pobrania = 0;
    std::string kontoPortalu = "konto-testowe"; // the account logged in
    std::string nipFirmyKonta;                  // the account's company NIP ("" not told)
    // The computer whose session calls now (tests of two computers switch it), and what the
    // portal tells of its archive: the print, the date and size, or nothing at all.
    std::string komputer = "komputer";
    bool podajeOpis = true;
    bool podajeOdcisk = true;
    bool podajeDateIRozmiar = true;
    // Like the portal, a check-out locks the archive for its computer until a final check-in
    // (off unless a test asks for it); a locked archive is refused to other computers.
    bool blokuje = false;
    std::string blokada;        // the computer that holds the archive, "" none
    std::string zapisano;       // when the archive was checked in (ISO 8601)
    std::string zapisalKomputer; // the computer that checked it in
    void odblokuj() { blokada.clear(); }

    static std::shared_ptr<PortalTestowy> zainstaluj()
    {
        auto p = std::make_shared<PortalTestowy>();
        ustawUslugePortalu(p);
        return p;
    }
    ~PortalTestowy() override = default;

    std::filesystem::path archiwum() const { return katalog() / "archiwum.zip"; }
    bool maArchiwum() const { return std::filesystem::exists(archiwum()); }
    // The portal's archive made from a folder.
    void wgraj(const std::filesystem::path& folder)
    {
        ZIP(archiwum(), folder, FormatArchiwum::Zip);
        zapisano = teraz();
        zapisalKomputer.clear();
    }
    // The portal's archive unpacked into a folder that does not exist yet.
    void rozpakuj(const std::filesystem::path& folder) const { UNZIP(archiwum(), folder); }

    bool jestZalogowany() override { return zalogowany; }
    bool companyArchiveCheckout(const std::string& plikZip, std::string& odpowiedz) override
    {
        if (!maArchiwum()) {
            odpowiedz = odmowa;
            return false;
        }
        if (blokuje && !blokada.empty() && blokada != komputer) {
            odpowiedz = "locked";
            return false;
        }
        if (blokuje) blokada = komputer;
        ++pobrania;
        std::filesystem::copy_file(archiwum(), plikZip, std::filesystem::copy_options::overwrite_existing);
        return true;
    }
    std::string postBinaryData(const std::string& plik) override
    {
        if (!przyjmujPliki) return "";
        wyslanePliki.push_back(std::filesystem::path(plik).filename().string());
        const std::string ref = "plik" + std::to_string(wyslanePliki.size());
        std::filesystem::copy_file(plik, katalog() / ref, std::filesystem::copy_options::overwrite_existing);
        return ref;
    }
    bool companyArchiveCheckin(const std::string& referencja, bool ostateczne) override
    {
        if (!przyjmuj || !std::filesystem::exists(katalog() / referencja)) return false;
        std::filesystem::copy_file(katalog() / referencja, archiwum(),
                                   std::filesystem::copy_options::overwrite_existing);
        zwroty.push_back(ostateczne);
        zapisano = teraz();
        zapisalKomputer = komputer;
        if (ostateczne && blokada == komputer) blokada.clear();
        return true;
    }
    std::optional<OpisArchiwumPortalu> companyArchiveInfo() override
    {
        if (!podajeOpis) return std::nullopt;
        OpisArchiwumPortalu o;
        o.jest = maArchiwum();
        if (!o.jest) return o;
        if (podajeOdcisk) {
            QFile f(QString::fromStdString(archiwum().string()));
            QCryptographicHash h(QCryptographicHash::Sha256);
            if (f.open(QIODevice::ReadOnly) && h.addData(&f)) o.sha256 = h.result().toHex().toStdString();
        }
        if (podajeDateIRozmiar) {
            o.zapisano = zapisano;
            o.rozmiar = static_cast<long long>(std::filesystem::file_size(archiwum()));
        }
        o.komputer = zapisalKomputer;
        return o;
    }
    std::string adresStronyArchiwum() override { return "https://portal.test"; }
    std::string konto() override { return kontoPortalu; }
    std::string nipFirmy() override { return nipFirmyKonta; }

    // ---- the books' pushes ----
    // Every request in order: its name and its arguments joined by "|".
    std::vector<std::string> zadania;
    // A request is refused when its name and first argument begin one of these texts
    // ("PatchLedgerEntry|U2" refuses the entry of UID U2; "PatchCompanySetting" every company push).
    std::vector<std::string> odmowy;
    // Runs with each request (its text as in zadania): what happens elsewhere while it travels.
    std::function<void(const std::string&)> poZadaniu;
    // Logged out right after the request whose text begins so.
    std::string wylogujPo;
    // The portal's ledger accounts of a year, as GetLedgerAccounts answers them.
    std::map<int, std::string> kontaPortalu;
    std::vector<UslugaPortalu::WynikOkresu> wyniki;

    bool PatchCompanySetting(int rok, const std::string& tekst) override
    {
        return zadanie("PatchCompanySetting|" + std::to_string(rok) + "|" + tekst);
    }
    bool PatchNaturalPerson(int rok, const std::string& tekst) override
    {
        return zadanie("PatchNaturalPerson|" + std::to_string(rok) + "|" + tekst);
    }
    bool PatchNaturalPersonSocialInsurance(int rok, const std::string& xml) override
    {
        return zadanie("PatchNaturalPersonSocialInsurance|" + std::to_string(rok) + "|" + xml);
    }
    std::string GetLedgerAccounts(int rok) override
    {
        zadanie("GetLedgerAccounts|" + std::to_string(rok));
        const auto it = kontaPortalu.find(rok);
        return it == kontaPortalu.end() ? std::string() : it->second;
    }
    bool AddLedgerAccount(int rok, const std::string& tresc) override
    {
        return zadanie("AddLedgerAccount|" + std::to_string(rok) + "|" + tresc);
    }
    bool PatchLedgerAccount(int rok, const std::string& konto, const std::string& tresc) override
    {
        return zadanie("PatchLedgerAccount|" + std::to_string(rok) + "|" + konto + "|" + tresc);
    }
    bool DeleteLedgerAccount(int rok, const std::string& konto) override
    {
        return zadanie("DeleteLedgerAccount|" + std::to_string(rok) + "|" + konto);
    }
    bool PatchLedgerEntry(const std::string& uid, const std::string& tekst, const std::string& zalacznik) override
    {
        return zadanie("PatchLedgerEntry|" + uid + "|" + zalacznik + "|" + tekst);
    }
    bool DeleteLedgerResults(int rok, int miesiac) override
    {
        return zadanie("DeleteLedgerResults|" + std::to_string(rok) + "|" + std::to_string(miesiac));
    }
    bool PostLedgerResult(const UslugaPortalu::WynikOkresu& w) override
    {
        const bool przyjete = zadanie("PostLedgerResult|" + w.nazwa + "|" + w.kod + "|" + w.podkod);
        if (przyjete) wyniki.push_back(w);
        return przyjete;
    }
    // The requests whose text begins so.
    std::vector<std::string> zadaniaTypu(const std::string& poczatek) const
    {
        std::vector<std::string> w;
        for (const auto& z : zadania)
            if (z.rfind(poczatek, 0) == 0) w.push_back(z);
        return w;
    }

private:
    bool zadanie(const std::string& z)
    {
        zadania.push_back(z);
        if (poZadaniu) poZadaniu(z);
        bool przyjete = true;
        for (const auto& o : odmowy)
            if (z.rfind(o, 0) == 0) przyjete = false;
        if (!wylogujPo.empty() && z.rfind(wylogujPo, 0) == 0) zalogowany = false;
        return przyjete;
    }
    std::filesystem::path katalog() const { return tmp_.path().toStdString(); }
    static std::string teraz()
    {
        return QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    }
    QTemporaryDir tmp_;
};

// Restores the portal without a connection when the test ends.
struct PrzywrocPortal {
    ~PrzywrocPortal() { ustawUslugePortalu(nullptr); }
};

} // namespace jx::testy
