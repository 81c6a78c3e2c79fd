#pragma once
// A local fake of the web portal for tests: it keeps the company's cloud archive as a file in a
// temporary folder, hands it out at check-out, keeps what is uploaded and takes it as the new
// archive at check-in. Installs itself for its lifetime.

#include "Portal.h"
#include "Zip.h"

#include <QTemporaryDir>

#include <filesystem>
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
    void wgraj(const std::filesystem::path& folder) { ZIP(archiwum(), folder, FormatArchiwum::Zip); }
    // The portal's archive unpacked into a folder that does not exist yet.
    void rozpakuj(const std::filesystem::path& folder) const { UNZIP(archiwum(), folder); }

    bool jestZalogowany() override { return zalogowany; }
    bool companyArchiveCheckout(const std::string& plikZip, std::string& odpowiedz) override
    {
        if (!maArchiwum()) {
            odpowiedz = odmowa;
            return false;
        }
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
        return true;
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
        bool przyjete = true;
        for (const auto& o : odmowy)
            if (z.rfind(o, 0) == 0) przyjete = false;
        if (!wylogujPo.empty() && z.rfind(wylogujPo, 0) == 0) zalogowany = false;
        return przyjete;
    }
    std::filesystem::path katalog() const { return tmp_.path().toStdString(); }
    QTemporaryDir tmp_;
};

// Restores the portal without a connection when the test ends.
struct PrzywrocPortal {
    ~PrzywrocPortal() { ustawUslugePortalu(nullptr); }
};

} // namespace jx::testy
