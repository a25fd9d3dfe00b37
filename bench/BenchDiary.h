// The diary search of one contact with many events: into the history window's list, as the user
// waits for it, and into the printed report's extract file.
#pragma once

#include "BenchSupport.h"

#include <QStringList>
#include <vector>

namespace tovik::bench {

struct DiaryFigures {
    std::vector<Row> rows;
    QStringList failures;
};

// Writes month files under work holding `events` events of one contact (and as many of others) and
// times both extractions, each the median of reps runs.
DiaryFigures measureDiarySearch(const QString& work, int events, int reps);

} // namespace tovik::bench
