#pragma once
// How the attachment store names warehouse and sales documents: their owner kind and the
// identifier of one document's attachments, "<printable number>-<UID>" with every "/" and
// "\" of the number a "-" ("PZ 7-03-2024-a1B2c3D4e5", "FA 12-2024-...").

#include <optional>
#include <string>

namespace jx::podstawy {

class FunkcjeZalacznikowDokumentowMagazynowych {
public:
    static constexpr const char* kObiekt = "Dokument magazynowy";

    static std::string obiekt() { return kObiekt; }
    // Each part not given is the current OBROTYD row's ROK, SYMBOL, MIESIAC, NUMER, FAKTURA,
    // UID. The UID is appended as given.
    static std::string
    identyfikator(std::optional<double> rok = std::nullopt, std::optional<std::string> symbol = std::nullopt,
                  std::optional<double> miesiac = std::nullopt, std::optional<double> numer = std::nullopt,
                  std::optional<std::string> faktura = std::nullopt, std::optional<std::string> uid = std::nullopt);

    static void zarejestrujKlase();
};

} // namespace jx::podstawy
