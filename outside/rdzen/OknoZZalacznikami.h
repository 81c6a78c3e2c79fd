#pragma once
// The attachment store's look-up of the files kept for one owner (a kind and a key, as the
// owners' functions give them). The store's windows are not part of this program; the
// look-up reads the folder the store keeps them in.

#include <functional>
#include <string>
#include <vector>

namespace jx {

class OknoZZalacznikami {
public:
    // pobierzIstniejaceZalaczniki(kind, .T., key, .F.): the full paths of the stored
    // attachments, by name; empty when there are none. The two flags belong to the store and
    // change nothing here.
    static std::vector<std::string> pobierzIstniejaceZalaczniki(const std::string& obiekt, bool,
                                                                const std::string& klucz, bool);
    // The folder of one owner: KatalogDanych "Zalaczniki/" kind "/" key, the key's path
    // separators written as "_" so that a key never leaves the store.
    static std::string katalog(const std::string& obiekt, const std::string& klucz);
};

} // namespace jx
