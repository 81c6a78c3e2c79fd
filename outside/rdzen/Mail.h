#pragma once
// Mail of the program: the mail account's settings (SendMailUstawienia), the account every
// send uses (SendMail::oUstawienia) and one message with its attachments (Mail), sent through
// libcurl's SMTP. The mail always goes encrypted: "SSL" (SMTPS) or "STARTTLS" (required, a
// server that cannot start TLS is refused), with the server's certificate checked against
// the system's authorities (and a private authority's file when the settings name one).
// The account's password is never traced, shown or put into an error text.

#include <memory>
#include <string>
#include <vector>

namespace jx {

class SendMailUstawienia {
public:
    std::string cSerwer;
    int nPort = 587;
    std::string cSzyfrowanie = "STARTTLS"; // "STARTTLS" or "SSL"
    std::string cUzytkownik;
    std::string cHaslo;
    std::string cNadawca;
    std::string cPodpis;
    std::string cCertyfikat;

    // The program options' account (cPoczta...).
    static std::shared_ptr<SendMailUstawienia> zOpcji();
    // The accounting office's account; none here (the program keeps no office account).
    static std::shared_ptr<SendMailUstawienia> wczytajZBiura();
    // A server and a sender are given.
    bool skonfigurowane() const;
};

class SendMail {
public:
    // The account of every send; the options' account while none was set.
    static std::shared_ptr<SendMailUstawienia> oUstawienia();
    // The account set for every send, none while the options' account is in force: what a
    // caller that sets one for a while puts back, so that the options are read afresh later.
    static std::shared_ptr<SendMailUstawienia> ustawione();
    static void ustawUstawienia(std::shared_ptr<SendMailUstawienia> ustawienia);
};

// One plain mail address: no blanks, brackets, quotes or line breaks that could change the
// envelope or the headers. The one rule of the program: what a send takes and what an
// address field may store.
bool poprawnyAdresEmail(const std::string& adres);

enum class SendMailRezultatWysylki { Wyslany, Przerwany, NieskonfigurowaneKontoPocztowe, Blad };

class Mail {
public:
    std::string cTemat;
    std::string cTresc;
    std::string cAdresDo;     // one address, or several separated by "," or ";"
    std::string cAdresDoOpis; // the recipient's name shown in "To"
    // Adds a file to be attached under its own name.
    void Zalacznik(const std::string& sciezka) { zalaczniki_.push_back(sciezka); }
    const std::vector<std::string>& zalaczniki() const { return zalaczniki_; }
    // Sends with SendMail::oUstawienia(); the description of a failure goes into blad.
    SendMailRezultatWysylki Wyslij(std::string& blad) const;

private:
    std::vector<std::string> zalaczniki_;
};

} // namespace jx
