#pragma once
// INICJALIZACJA: the start-up sequence that MAIN runs once oApp holds the arguments.
// When it returns, the folders, the options and the single-instance lock are in place.

#include <string>

namespace jx::shell {

void INICJALIZACJA(const std::string& pierwszy, const std::string& drugi);

// The database-engine choice: Opcje:compoundDBE becomes the default table engine when it
// is loaded and not the default already; otherwise nothing changes.
void wybierzSilnikBazyDanych();

} // namespace jx::shell
