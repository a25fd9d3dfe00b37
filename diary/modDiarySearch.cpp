#include "modDiarySearch.h"

#include "Platform.h"
#include "TextCodec.h"
#include "cDiaryRecord.h"
#include "frmWait.h"
#include "modConfig.h"
#include "modDates.h"
#include "modString.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tovik {

namespace {

// The search skips the first 21 characters: the ID, its separator and most of the event date.
constexpr qsizetype kSearchFrom = 21;

// Numbers in progress and total texts carry one leading blank when not negative.
QString numberText(qint64 n) {
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

// Status bars carry numbered panels: panel n is the child label "<bar name>_n".
QLabel* statusPanel(QStatusBar* bar, int number) {
    if (!bar) return nullptr;
    return bar->findChild<QLabel*>(bar->objectName() + QLatin1Char('_') + QString::number(number));
}

void setPanel(QStatusBar* bar, int number, const QString& text) {
    if (QLabel* panel = statusPanel(bar, number)) panel->setText(text);
}

void pumpEvents() {
    QCoreApplication::processEvents();
}

// Adds an event's length to the running total, rounded to whole minutes (halves to even).
void addLength(double& total, const QString& length) {
    total = std::nearbyint(total + DiaryNumericValue(length));
}

// The details of a month-file line as the history list shows them: a character 30 and a line feed
// are both line breaks. The diary keeps a note's line feeds as written; the record reader drops them.
QString listDetails(const QString& line) {
    QString details = CutDiaryLine(line).value(14);
    details.replace(kLineBreakMark, QLatin1Char('\n'));
    return details;
}

// Rows of the history list, put into the list in batches. Every row added to a shown list has the
// view lay out all of its rows again at the next pump, so adding the rows one by one costs time in the
// square of their number. A batch goes in once it holds a quarter as many rows as the list (at least
// kMinBatch), so that the layouts add up to a few times the rows; and once kMaxWaitMs have passed
// since the last batch, so that rows found slowly still show while the search runs. A Clear of the
// list also drops the rows waiting here: they were found before it.
class RowBatch {
public:
    explicit RowBatch(QTreeWidget* view) : m_view(view) {
        QObject::connect(view->model(), &QAbstractItemModel::modelAboutToBeReset, &m_context,
                         [this]() { discard(); });
        m_sinceFlush.start();
    }
    ~RowBatch() { discard(); }
    RowBatch(const RowBatch&) = delete;
    RowBatch& operator=(const RowBatch&) = delete;

    void add(QTreeWidgetItem* item) {
        m_rows.append(item);
        flushIfDue();
    }
    void flushIfDue() {
        if (m_rows.isEmpty() || !m_view) return;
        if (m_rows.size() >= std::max<qsizetype>(kMinBatch, m_view->topLevelItemCount() / 4) ||
            m_sinceFlush.hasExpired(kMaxWaitMs))
            flush();
    }
    void flush() {
        m_sinceFlush.restart();
        if (!m_view || m_rows.isEmpty()) return;
        m_view->addTopLevelItems(std::exchange(m_rows, {}));
    }

private:
    static constexpr qsizetype kMinBatch = 100;
    static constexpr qint64 kMaxWaitMs = 250;

    void discard() {
        qDeleteAll(m_rows);
        m_rows.clear();
    }

    QPointer<QTreeWidget> m_view;
    QList<QTreeWidgetItem*> m_rows;
    QElapsedTimer m_sinceFlush;
    QObject m_context; // ends the connection to the list's model with the batch
};

qint64 wholeMinutes(double total) {
    constexpr double kMax = double(std::numeric_limits<qint64>::max() / 2);
    if (!(total < kMax)) return qint64(kMax);
    if (!(total > -kMax)) return -qint64(kMax);
    return qint64(total);
}

} // namespace

double DiaryNumericValue(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') ||
                     text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    double value = 0;
    bool fraction = false;
    double scale = 0.1;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            const int d = c.unicode() - '0';
            if (fraction) {
                value += d * scale;
                scale /= 10;
            } else {
                value = value * 10 + d;
            }
        } else if (c == QLatin1Char('.') && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    return negative ? -value : value;
}

bool DiaryLineMatches(const QString& line, const QString& upperSearchText) {
    if (line.size() <= kSearchFrom) return false;
    return line.toUpper().indexOf(upperSearchText, kSearchFrom) >= 0;
}

void ParseDiaryLine(const QString& line, DiaryRecord& record) {
    const QStringList f = CutDiaryLine(line);
    record.ID = f[0];
    record.DateEvent = f[1];
    record.Reference = f[2];
    record.TimeEvent = f[3];
    record.length = f[4];
    record.Action = f[5];
    record.ContactID = f[6];
    record.URL = f[7];
    record.JobToDoID = f[8];
    record.DateRemind = f[9];
    record.TimeRemind = f[10];
    record.Priority = f[11];
    record.status = f[12];
    record.ActionToPerform = f[13];
    record.details = f[14];
}

int ExtractDiaryEventsToListView(int count, const QStringList& list, const QString& searchText,
                                 QTreeWidget* listView, QStatusBar* status) {
    BusyCursor busy;
    // The window may be closed while events are pumped: never touch it once it is gone.
    QPointer<QTreeWidget> view(listView);
    QPointer<QStatusBar> bar(status);
    if (!view) return 0;

    view->clear();
    view->setColumnCount(4);
    view->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Length"),
                           QStringLiteral("Details")});
    view->setColumnWidth(0, TwipsToPixels(1440));
    view->setColumnWidth(1, TwipsToPixels(940));
    view->setColumnWidth(2, TwipsToPixels(1140));
    view->setColumnWidth(3, TwipsToPixels(7440));

    const QString upper = searchText.toUpper();
    cDiaryRecord event;
    RowBatch rows(view);
    int events = 0;
    double total = 0;
    const qsizetype last = qMin<qsizetype>(count, list.size() - 1);
    for (qsizetype i = 0; i <= last; ++i) {
        const QString& file = list[i];
        if (file.isEmpty()) continue;
        setPanel(bar, 1,
                 QStringLiteral("Reading Datafile ") + numberText(i) + QStringLiteral(" of ") +
                     numberText(count) + QStringLiteral("   - ") + file + QStringLiteral("  "));
        pumpEvents();
        if (!view) return events;
        QStringList lines;
        ReadDiaryFileLines(file, lines); // an unreadable file gives what could be read, or nothing
        for (const QString& line : std::as_const(lines)) {
            if (!DiaryLineMatches(line, upper)) continue;
            event.GetDiaryRecordFromText(line);
            if (event.IsDiaryEventPCUsage() || event.IsDiaryEventAfileAccess()) continue;
            ++events;
            addLength(total, event.length());
            QString length = event.length();
            rows.add(new QTreeWidgetItem(
                {event.DateEvent(), event.TimeEvent(), PadLeft(length, 3), listDetails(line)}));
            pumpEvents();
            if (!view) return events;
        }
        rows.flushIfDue();
        pumpEvents();
        if (!view) return events;
    }
    rows.flush();
    setPanel(bar, 1, QStringLiteral(" Total Records found  = ") + numberText(events) + QStringLiteral("  "));
    const qint64 minutes = wholeMinutes(total);
    const int shown =
        int(std::clamp<qint64>(minutes, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    setPanel(bar, 2,
             QStringLiteral(" Total Time on Events = ") + FormatMinutesAsDuration(shown) +
                 QStringLiteral("  "));
    return events;
}

int ExtractDiaryEventsToFile(int count, const QStringList& list, const QString& searchText,
                             const QString& outputPath, QString* errorText) {
    BusyCursor busy;
    FileRewriter out(outputPath);
    if (!out.open()) {
        if (errorText) *errorText = out.errorString();
        return -1;
    }
    const auto write = [&out](const QString& line) { out.writeLine(line); };
    const auto finish = [&out, errorText]() {
        if (out.commit()) return true;
        if (errorText) *errorText = out.errorString();
        return false;
    };
    write(QStringLiteral("Searching Diary for text : ") + searchText);
    write(QStringLiteral("Date,     Time, Length,   Details"));

    const QString upper = searchText.toUpper();
    // The wait window goes with the call, unless its own Cancel has already unloaded it.
    QPointer<frmWait> wait;
    bool waitShown = false;
    const auto unloadWait = [&wait]() { delete wait.data(); };
    int events = 0;
    double total = 0;
    const qsizetype last = qMin<qsizetype>(count, list.size() - 1);
    for (qsizetype i = 0; i <= last; ++i) {
        const QString& file = list[i];
        if (file.isEmpty()) continue;
        pumpEvents();
        if (!waitShown) {
            waitShown = true;
            wait = new frmWait;
        }
        if (wait) {
            wait->lblStatus->setText(QStringLiteral("Reading Datafile ") + numberText(i) +
                                     QStringLiteral(" of ") + numberText(count) + QStringLiteral("   - ") +
                                     file);
            wait->ProgressBar1->setValue(count > 0 ? int(std::clamp<qint64>(qint64(i) * 100 / count, 0, 100))
                                                   : 100);
            wait->repaint();
            wait->show();
        }
        pumpEvents();
        if (gCancelFlag) {
            // What was written so far stays, without the totals.
            unloadWait();
            return finish() ? 0 : -1;
        }
        QStringList lines;
        ReadDiaryFileLines(file, lines);
        DiaryRecord record;
        for (const QString& line : std::as_const(lines)) {
            pumpEvents();
            if (!DiaryLineMatches(line, upper)) continue;
            ParseDiaryLine(line, record);
            ++events;
            addLength(total, record.length);
            QString length = record.length;
            write(record.DateEvent + QStringLiteral(", ") + record.TimeEvent + QLatin1Char(',') +
                  PadLeft(length, 3) + QStringLiteral(", ") + record.details);
        }
    }
    write(QString());
    write(QStringLiteral("Total Records found  = ") + numberText(events));
    write(QStringLiteral("Total Time on Events = ") + numberText(wholeMinutes(total)));
    write(QString());
    write(QString());
    unloadWait();
    return finish() ? events : -1;
}

} // namespace tovik
