/*
 * Times the printed contact report at two comment lengths, so that its growth with length shows in
 * the ratio. commentLine builds the comment. measurePrintedReport clears the diary path so the
 * report has no history and sends the printer's output to a PDF under work. It prints one untimed
 * warm-up report, times each length, and at the end restores the printer output and the diary
 * path.
 */
#include "BenchPrint.h"

#include "ContactRecord.h"
#include "PrintTarget.h"
#include "modFirstRun.h"
#include "modPrintReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tovik::bench {

namespace {

// Numbered words "word0 word1 …" cut to exactly length characters with no line break, so length 8
// gives "word0 wo".
QString commentLine(int length) {
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    return text.left(length);
}

} // namespace

PrintFigures measurePrintedReport(const QString& work, int length, int reps) {
    PrintFigures figures;
    figures.length = length;
    // Without a diary folder the report has no history, so only the comment grows.
    const QString diary = gDiaryDataPath;
    gDiaryDataPath.clear();
    const QString pdf = QDir(work).filePath(QStringLiteral("report.pdf"));
    // The printer's output file is shared state: it is set here and cleared at the end so that
    // later printing is not sent to this PDF.
    Printer().setOutputFile(pdf);

    const auto timeReport = [&](int chars) -> std::optional<double> {
        ContactRecord contact;
        contact.KnownAs = QStringLiteral("Bench Contact");
        contact.Comments = commentLine(chars);
        std::vector<double> samples;
        for (int r = 0; r < reps; ++r) {
            // Removing the PDF first lets the size check see only this run; a missing or empty
            // file counts as a failure and ends timing at that length.
            QFile::remove(pdf);
            samples.push_back(timeMs([&] { PrintContactDetails(contact, Printer()); }));
            if (QFileInfo(pdf).size() == 0) {
                figures.failures << QStringLiteral("the report of a %1-character comment wrote no PDF file")
                                        .arg(formatCount(chars));
                return std::nullopt;
            }
        }
        return median(samples);
    };
    // Fonts are loaded by the first report.
    {
        ContactRecord warmUp;
        warmUp.KnownAs = QStringLiteral("Bench Contact");
        PrintContactDetails(warmUp, Printer());
    }
    // length 100,000 gives 12,500; at least 1 for lengths below 8.
    const int eighth = std::max(1, length / 8);
    const std::optional<double> small = timeReport(eighth);
    const std::optional<double> large = timeReport(length);
    figures.rows.push_back(
        {eighth, "printed report, one comment line of N characters", small, "", std::nullopt, ""});
    figures.rows.push_back({length, "printed report, one comment line of N characters", large,
                            "the same at an eighth of the length", small, ""});
    // No ratio when either length failed.
    figures.ratio = ratio(large, small);

    Printer().setOutputFile(QString());
    gDiaryDataPath = diary;
    return figures;
}

} // namespace tovik::bench
