/*
 * Times the diary search of one contact over generated month files, once through the history
 * window and once into an extract file. writeMonthFiles fills a fresh folder with lines built by
 * diaryLine. measureDiarySearch then points the global diary path and contact table at that data
 * and runs both searches reps times. It checks that each finds exactly `events` events and clears
 * the globals before turning the medians into two table rows.
 */
#include "BenchDiary.h"

#include "ContactRecord.h"
#include "frmContactHistory.h"
#include "modContacts.h"
#include "modDiaryFiles.h"
#include "modDiarySearch.h"
#include "modFirstRun.h"
#include "modString.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTreeWidget>

namespace tovik::bench {

namespace {

// The one contact whose events are searched; the other line in each pair belongs to "Someone Else"
// and must not be found.
const QString kContact = QStringLiteral("Bench Contact");
// Events of a month file: a year of files for 48,000 events of the contact.
constexpr int kEventsPerFile = 4000;

// One month-file line: 15 fields, each followed by character 31.
QString diaryLine(const QDate& month, int number, const QString& contact, const QString& details) {
    // number % 28 days keeps the date inside its month for every month. The ID joins "D", that
    // date and number % 10000 in four digits: number 5 in January 2020 gives "D202001060005", with
    // fourth field "0805" and fifth field 6.
    const QString date = month.addDays(number % 28).toString(QStringLiteral("yyyyMMdd"));
    const QStringList fields = {QStringLiteral("D") + date +
                                    QStringLiteral("%1").arg(number % 10000, 4, 10, QLatin1Char('0')),
                                date,
                                QStringLiteral("Phone"),
                                QStringLiteral("%1").arg(800 + number % 1000, 4, 10, QLatin1Char('0')),
                                QString::number(number % 90 + 1),
                                QStringLiteral("Contacts"),
                                contact,
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                details};
    QString line;
    for (const QString& f : fields)
        line += f + kFieldEnd;
    return line;
}

// Month files from January 2020 on, each line of the contact followed by one of someone else.
bool writeMonthFiles(const QString& folder, int events, QString* error) {
    // Removing the folder first keeps events from an earlier run out of the counts checked later;
    // error must be non-null here.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create ") + folder;
        return false;
    }
    int written = 0;
    // Each month gets up to kEventsPerFile events of the contact, each paired with one line of
    // someone else, until events are written; 48,000 events fill D202001.dat to D202012.dat.
    for (QDate month(2020, 1, 1); written < events; month = month.addMonths(1)) {
        QFile out(QDir(folder).filePath(month.toString(QStringLiteral("'D'yyyyMM'.dat'"))));
        if (!out.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write ") + out.fileName();
            return false;
        }
        // Every file begins with an empty CR LF line before its event lines.
        QByteArray bytes("\r\n");
        for (int i = 0; i < kEventsPerFile && written < events; ++i, ++written) {
            // The lines are plain ASCII, so their Latin-1 bytes equal the text.
            bytes += diaryLine(month, written, kContact, QStringLiteral("Call about order %1").arg(written))
                         .toLatin1() +
                     "\r\n";
            bytes += diaryLine(month, written, QStringLiteral("Someone Else"),
                               QStringLiteral("Quote for item %1").arg(written))
                         .toLatin1() +
                     "\r\n";
        }
        out.write(bytes);
    }
    return true;
}

} // namespace

DiaryFigures measureDiarySearch(const QString& work, int events, int reps) {
    DiaryFigures figures;
    const QString folder = QDir(work).filePath(QStringLiteral("diary"));
    QString error;
    if (!writeMonthFiles(folder, events, &error)) {
        figures.failures << error;
        return figures;
    }
    gDiaryDataPath = folder + QLatin1Char('/');
    // Slot 0 of the table stays unused; the bench contact is index 1, the only and the current
    // contact.
    ResetContactTable();
    gContacts.resize(2);
    gContacts[1].KnownAs = kContact;
    gNumContacts = 1;
    gCurrentIndex = 1;

    std::vector<double> list, file;
    for (int r = 0; r < reps; ++r) {
        // The history window as the user opens it: shown at once, rows arriving while it searches.
        QPointer<frmContactHistory> window;
        // Only the call that shows the window is timed; the QPointer turns null if the window is
        // deleted meanwhile, and rows is -1 when no window or list is there.
        list.push_back(timeMs([&] { window = ShowContactHistory(gContacts[1]); }));
        const int rows = window && window->lvResults ? window->lvResults->topLevelItemCount() : -1;
        if (rows != events)
            figures.failures
                << QStringLiteral("the history list shows %1 events, not %2").arg(rows).arg(events);
        // Deleting through data() does nothing when the pointer has become null.
        delete window.data();

        QStringList files;
        // The date range spans every month file written, so all of them are listed; only the
        // extraction is timed.
        const int count = CreateDiaryDataFileList(QDate(1989, 1, 1), QDate(9999, 12, 30), files, true);
        const QString extract = QDir(work).filePath(QStringLiteral("tmpExtract001.tmp"));
        int written = 0;
        file.push_back(timeMs([&] { written = ExtractDiaryEventsToFile(count, files, kContact, extract); }));
        if (written != events)
            figures.failures
                << QStringLiteral("the extract file holds %1 events, not %2").arg(written).arg(events);
        // Runs pending deferred deletions now so that each repetition starts without objects left
        // by the one before.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QDir(folder).removeRecursively();
    gDiaryDataPath.clear();
    ResetDiaryPaths();
    ResetContactTable();

    const std::optional<double> listMs = median(list), fileMs = median(file);
    // The first row sets the window against the extract file, the second gives the extract alone;
    // with reps = 0 both medians are 0.
    figures.rows.push_back({events, "diary search into the shown history list", listMs,
                            "diary search into the extract file", fileMs, "one contact's events"});
    figures.rows.push_back({events, "diary search into the extract file", fileMs, "", std::nullopt,
                            "the printed report's history"});
    return figures;
}

} // namespace tovik::bench
