#include "modPrintList.h"

#include "Platform.h"
#include "PrintTarget.h"
#include "modContacts.h"
#include "modDates.h"
#include "modDisplaySettings.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLocale>
#include <cmath>
#include <optional>

namespace tovik {

namespace {

constexpr int kErrSubscript = 9;
constexpr int kErrDivisionByZero = 11;
constexpr int kErrTypeMismatch = 13;

PrintError printerError(const PrintTarget& target) {
    return {kPrinterErrorNumber,
            target.errorText().isEmpty() ? QStringLiteral("Printer error") : target.errorText()};
}

// A number text taken as a whole number, halves to the even neighbour; nothing when it is no number.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 32767.5) return std::nullopt;
    return static_cast<int>(std::nearbyint(value));
}

QString withLeadingBlank(int n) {
    return n >= 0 ? QStringLiteral(" %1").arg(n) : QString::number(n);
}

// Where columns 1 to columnCount start, at those indexes; columnCount + 1 holds the right edge.
QVector<double> columnPlaces(double width, int columnCount) {
    QVector<double> left(columnCount + 2);
    if (columnCount < 1) return left;
    const double margin = width / 20;
    // The margin narrows the last column of the even places to width / n - width / 20: from 16
    // columns on that is less than a quarter of a step, under one letter on A4, and from 20 on
    // nothing at all, the last ones starting at or past the right edge. There the columns share what
    // lies right of the margin.
    const double step = columnCount <= kMostEvenColumns ? std::nearbyint(width / columnCount)
                                                        : (width - margin) / columnCount;
    for (int i = 1; i <= columnCount; ++i)
        left[i] = margin + (i - 1) * step;
    left[columnCount + 1] = width;
    return left;
}

// The lines of a cell in a column from left to right, at the target's font size, which is left as it
// was. Where even one character is wider than the column, the lines are those of the smaller size,
// given in size, that fits it, so that the cell stays whole and inside its column.
QStringList cellLines(PrintTarget& target, const QString& cell, double left, double right, double& size) {
    const double rowSize = target.FontSize();
    size = rowSize;
    QStringList lines;
    for (int attempt = 0;; ++attempt) {
        target.setFontSize(size);
        lines = LinesInside(target, cell, left, right, left);
        double widest = 0;
        for (const QString& line : std::as_const(lines))
            widest = std::max(widest, target.TextEnd(line, left) - left);
        if (FitsBetween(widest, left, right) || right <= left || attempt == 8) break;
        size *= (right - left) / widest * 0.97;
    }
    target.setFontSize(rowSize);
    return lines;
}

} // namespace

void ShowPrintError(const PrintError& error) {
    platform::prompts().message(QStringLiteral("Err#") + QString::number(error.number) +
                                    QStringLiteral(" = ") + error.description + QStringLiteral("\r\n") +
                                    QStringLiteral("Your printer may not be turned on, or you dont have a "
                                                   "printer installed"),
                                MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Error during printing"));
}

bool PrintLines(const QStringList& row, int columnCount, PrintTarget& target, int fontSize,
                const QString& fontName, PrintError* error) {
    auto failWith = [error](PrintError e) {
        if (error) *error = std::move(e);
        return false;
    };
    BusyCursor busy;
    gCancelFlag = false;
    target.setForeColor(0);
    target.setFontSize(fontSize >= 1 ? fontSize : 9);
    target.setFontName(fontName.isEmpty() ? QStringLiteral("Arial") : fontName);
    target.setFontBold(false);
    target.setFontItalic(false);

    const double width = std::nearbyint(target.ScaleWidth());
    if (columnCount < 1) return failWith({kErrDivisionByZero, QStringLiteral("Division by zero")});
    if (columnCount > kPrintRowCells)
        return failWith({kErrSubscript, QStringLiteral("Subscript out of range")});

    // Each cell keeps to its own column, a blank's width short of the next one (the last ends at the
    // right edge): it is wrapped there on as many lines as it takes, and the row is as tall as its
    // tallest cell, so no text covers another or stands where a reader would take it for another
    // column's.
    const QVector<double> left = columnPlaces(width, columnCount);
    const double rowSize = target.FontSize();
    // The blank between columns takes at most a quarter of a narrow column.
    const double gap = std::min(target.TextWidth(QStringLiteral(" ")), (left[2] - left[1]) / 4);
    QVector<QStringList> lines(columnCount + 1);
    QVector<double> sizes(columnCount + 1, rowSize);
    qsizetype height = 1;
    for (int i = 1; i <= columnCount; ++i) {
        const double right = i < columnCount ? left[i + 1] - gap : width;
        const QString cell = row.value(i);
        if (cell.isEmpty()) continue;
        lines[i] = cellLines(target, cell, left[i], right, sizes[i]);
        height = std::max(height, lines[i].size());
    }
    for (qsizetype line = 0; line < height; ++line) {
        for (int i = 1; i <= columnCount; ++i) {
            if (line >= lines[i].size() || lines[i][line].isEmpty()) continue;
            target.setFontSize(sizes[i]);
            target.setCurrentX(left[i]);
            const bool printed = target.Print(lines[i][line]);
            target.setFontSize(rowSize);
            if (!printed) return failWith(printerError(target));
        }
        if (!target.PrintLine()) return failWith(printerError(target));
    }
    return true;
}

void PrintContactList(PrintTarget& target, bool selectedOnly, const QAbstractItemModel* list) {
    PrintTarget::Use use(target);
    std::optional<BusyCursor> busy(std::in_place);
    const auto run = [&]() -> std::optional<PrintError> {
        // The title may name a long path: it goes on at the left edge rather than past the right one.
        const auto printLine = [&target](const QString& text) -> std::optional<PrintError> {
            if (!PrintInside(target, text, target.CurrentX(), std::nearbyint(target.ScaleWidth()), 0) ||
                !target.PrintLine())
                return printerError(target);
            return std::nullopt;
        };
        target.setFontSize(11);
        const QString title = selectedOnly ? QStringLiteral("    Selected Contacts from ") + gDataFile
                                           : QStringLiteral("      All Contacts from ") + gDataFile;
        if (auto e = printLine(title)) return e;
        if (auto e = printLine(QString())) return e;

        target.setFontName(gFontName);
        const int columns = list ? list->columnCount() : 0;
        if (columns > kPrintRowCells)
            return PrintError{kErrSubscript, QStringLiteral("Subscript out of range")};
        QStringList row(kPrintRowCells + 1);
        for (int i = 1; i <= columns; ++i)
            row[i] = list->headerData(i - 1, Qt::Horizontal, Qt::DisplayRole).toString();
        PrintError error;
        if (!PrintLines(row, columns, target, 12, gFontName, &error)) return error;
        if (auto e = printLine(QString())) return e;

        const int rows = list ? list->rowCount() : 0;
        for (int r = 0; r < rows; ++r) {
            for (int i = 1; i <= columns; ++i)
                row[i] = list->index(r, i - 1).data(Qt::DisplayRole).toString();
            const std::optional<int> size = wholeNumber(gFontSize);
            if (!size) return PrintError{kErrTypeMismatch, QStringLiteral("Type mismatch")};
            if (!PrintLines(row, columns, target, *size, gFontName, &error)) return error;
        }

        if (auto e = printLine(QString())) return e;
        if (auto e = printLine(QString())) return e;
        target.setFontSize(8);
        if (auto e = printLine(QStringLiteral("          Printed ") + withLeadingBlank(rows) +
                               QStringLiteral(" contacts")))
            return e;
        const QString when =
            FormatDateCodes(platform::clock().now(), QStringLiteral("DDD, dd-MMM-yyyy hh:mm:ss"));
        if (auto e = printLine(QStringLiteral("          on ") + when)) return e;
        return std::nullopt;
    };
    const std::optional<PrintError> error = run();
    busy.reset();
    if (error) ShowPrintError(*error);
}

void PrintContactList(PrintTarget& target, bool selectedOnly, const QAbstractItemView* list) {
    PrintContactList(target, selectedOnly, list ? list->model() : nullptr);
}

} // namespace tovik
