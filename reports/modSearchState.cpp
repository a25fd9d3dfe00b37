/*
 * Holds the shared search-results state, starting empty and not filling.
 */
#include "modSearchState.h"

namespace tovik {

QString gLastSearchText;
bool gFillingSearchResults = false;

} // namespace tovik
