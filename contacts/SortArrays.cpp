#include "SortArrays.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tovik {

namespace {

// A stable sort of positions by key, then the rows moved into place: no recursion to run deep on
// long runs of equal keys, and no record copied.
void sortByField(ContactTable& table, int low, int high, ContactField key) {
    low = std::max(low, 0);
    high = std::min(high, int(table.size()) - 1);
    if (high <= low) return;
    const int count = high - low + 1;
    std::vector<QString> keys(count);
    for (int k = 0; k < count; ++k)
        keys[k] = table.field(low + k, key);
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), low);
    std::stable_sort(order.begin(), order.end(), [&keys, low](int a, int b) {
        return QString::compare(keys[a - low], keys[b - low], Qt::CaseSensitive) < 0;
    });
    table.reorder(low, order);
}

} // namespace

void SortContactsByName(ContactTable& table, int low, int high) {
    sortByField(table, low, high, cfKnownAs);
}

void SortContactsByID(ContactTable& table, int low, int high) {
    sortByField(table, low, high, cfID);
}

} // namespace tovik
