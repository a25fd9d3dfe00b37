// The results state that Find, the selection commands and the selection filters share.
#pragma once

#include <QString>

namespace tovik {

// The upper-cased text of the last successful Find, or the status text of the last selection
// command; the heading of the search results shows it.
extern QString gLastSearchText;
// Set while a command fills the search results; choosing a results entry does nothing meanwhile.
extern bool gFillingSearchResults;

} // namespace tovik
