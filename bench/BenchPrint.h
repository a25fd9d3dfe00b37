// The printed report of a contact whose comment is one long line, as pasted or imported.
#pragma once

#include "BenchSupport.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace tovik::bench {

struct PrintFigures {
    std::vector<Row> rows;
    int length = 0;
    std::optional<double> ratio; // the report at the full length over the report at an eighth of it
    QStringList failures;
};

// Times the report on the printer, written as a PDF file under work, with a comment line of length
// characters and of an eighth of that, each the median of reps runs.
PrintFigures measurePrintedReport(const QString& work, int length, int reps);

} // namespace tovik::bench
