#include "SortArrays.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tovik {

namespace {

// A stable sort of positions by key, then the records moved into place along the cycles of that
// order: no recursion to run deep on long runs of equal keys, and no record copied.
void sortByField(QVector<ContactRecord>& table, int low, int high, QString ContactRecord::*key) {
    low = std::max(low, 0);
    high = std::min(high, int(table.size()) - 1);
    if (high <= low) return;
    const int count = high - low + 1;
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), low);
    const ContactRecord* records = table.constData();
    std::stable_sort(order.begin(), order.end(), [records, key](int a, int b) {
        return QString::compare(records[a].*key, records[b].*key, Qt::CaseSensitive) < 0;
    });

    ContactRecord* data = table.data();
    std::vector<bool> placed(count, false);
    for (int start = 0; start < count; ++start) {
        if (placed[start] || order[start] == low + start) {
            placed[start] = true;
            continue;
        }
        ContactRecord held = std::move(data[low + start]);
        int at = start;
        for (;;) {
            const int from = order[at] - low;
            placed[at] = true;
            if (from == start) {
                data[low + at] = std::move(held);
                break;
            }
            data[low + at] = std::move(data[low + from]);
            at = from;
        }
    }
}

} // namespace

void SortContactsByName(QVector<ContactRecord>& table, int low, int high) {
    sortByField(table, low, high, &ContactRecord::KnownAs);
}

void SortContactsByID(QVector<ContactRecord>& table, int low, int high) {
    sortByField(table, low, high, &ContactRecord::ID);
}

} // namespace tovik
