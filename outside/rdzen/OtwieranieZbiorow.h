#pragma once
// How the windows open a table by name (an editor's WewnetrznyZbior, a list window's
// table): the database layer installs the opener at start-up.

#include "ZbiorRekordow.h"

#include <functional>
#include <memory>
#include <string>

namespace jx {

using OtwieraczZbiorow = std::function<std::shared_ptr<ZbiorRekordow>(const std::string& tabela)>;

void ustawOtwieraczZbiorow(OtwieraczZbiorow otwieracz);
// The table's work area; raises the runtime error when it cannot be opened.
std::shared_ptr<ZbiorRekordow> otworzZbior(const std::string& tabela);

} // namespace jx
