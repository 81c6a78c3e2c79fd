#pragma once
// The options editor's macro object: a macro is "oObject:Member", the member of the object
// that a public variable holds (the company settings: "oUstawieniaFirmy:ZOKNJV"). The
// settings are switches that count as set when they are not empty, so the value is a
// logical; a leading "!" reads and stores the opposite, for the switches whose name says
// "not" ("!oUstawieniaFirmy:ZOKNJV" is ticked while the kind is made).

#include "OpcjeCustom.h"

namespace jx {

class MakraOpcji : public ObiektMakr {
public:
    // Whether the switch is set (negated by "!"); false when the object is missing.
    Wartosc getValueFromMacro(const std::string& makro) override;
    // Stores the logical value (negated by "!") through the object's member assignment;
    // a switch already in that state is left untouched. Throws what the object throws.
    void materializeMacroValue(const std::string& makro, const Wartosc& wartosc) override;
    // "FIRMA" for the company settings (one value per company), else "STATIC".
    std::string getScopeFromMacro(const std::string& makro) override;
    // Whether the macro's object exists now (the element can be edited).
    static bool dostepne(const std::string& makro);
};

} // namespace jx
