// The contact database measured beside a peer address book and the I/O floor, on the same generated
// contacts. Prints one table of medians and where each target stands.
//
//   tovik_bench [--work DIR] [--sizes 10000,100000] [--reps 5] [--merge-rows 10000] [--match-share 0.3]
//               [--no-peers] [--keep] [--large]
//   --large      TOVIK at 1,000,000 contacts too: its start-up and the commands that list every contact
//                (generating them takes a minute)
//   tovik_bench --smoke          a quick run on 100 contacts that only checks that every step works
//   tovik_bench --fresh FILE WORD (internal) the first load and search of a new process
#include "BenchData.h"
#include "BenchDiary.h"
#include "BenchPrint.h"
#include "BenchSupport.h"
#include "ContactListModel.h"
#include "ContactRecord.h"
#include "modConfig.h"
#include "modContactList.h"
#include "modDisplaySettings.h"
#include "modCSVImport.h"
#include "modColvane.h"
#include "modContacts.h"
#include "modExport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>

using namespace tovik;
using namespace tovik::bench;

namespace {

// Settings of one run as the command line leaves them. --smoke overwrites sizes, reps, merge rows
// and start sizes at the moment it is read, so "--smoke --reps 3" runs 3 reps while "--reps 3
// --smoke" runs 1.
struct Options {
    QString work;
    // Sizes are measured in this order. Only the first also gets the small merge, and the last is
    // the one the targets are judged at.
    QList<int> sizes{10000, 100000};
    int reps = 5;
    int mergeRows = 10000;
    // The share handed to the CSV generator together with the row count; main accepts only values
    // from 0 to 1.
    double share = 0.3;
    bool peers = true;
    bool keep = false;
    bool smoke = false;
    // Start-up of the real program: the sizes of the generated contacts files (beside the 15 samples).
    QList<int> startSizes{100000};
    bool large = false; // 1,000,000 contacts as well
};

// A single stream over stdout for the whole process, so the lines of say and the table that run
// writes through out() come out in the order they were written.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// Qt::endl flushes the stream. In a --fresh child this puts the result line in its output file
// before the process ends and the parent reads it.
void say(const QString& text) {
    out() << text << Qt::endl;
}

// Everything measured for one size of the contacts file.
struct Figures {
    int n = 0;
    // Medians are stored by name. A key that was never set, because its step stopped early or was
    // skipped, reads as n/a through the find lookups in addRows and run.
    std::map<QString, std::optional<double>> ms; // medians by key
    // Counts kept as text for the notes of the table: our hits, grep's counted lines and abook's
    // matched lines.
    QString searchHits, grepHits, abookHits;
    // Peaks in KiB. Ours come from the fresh child and abook's from tovik_peakrss; 0 means none
    // was taken.
    long ourBaseKiB = 0, ourLoadPeakKiB = 0, ourSearchPeakKiB = 0, abookPeakKiB = 0;
    int mergedCount = 0, smallMergedCount = 0;
    qint64 fileBytes = 0;
    QStringList failures;
};

// Returns nothing when every run of a step failed, so the table shows n/a instead of a median of
// no samples.
std::optional<double> medianOf(const std::vector<double>& samples) {
    if (samples.empty()) return std::nullopt;
    return median(samples);
}

// Returns an empty string when the file cannot be opened, which callers then read as 0 through
// toLong, or as an empty count.
QString firstLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readLine()).trimmed();
}

// Counts newline bytes, so a last line without a newline is not counted. Returns -1 when the file
// cannot be opened.
int countLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(f.readAll().count('\n'));
}

// Removes the target first, because QFile::copy does not write over an existing file. Each merge
// run thus starts from the untouched contacts file.
bool copyFresh(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The child of the fresh-process measurement: the first load and search of a new process, as a user
// who opens the program and looks for someone meets them, with the process's peak memory.
int freshChild(const QString& file, const QString& word) {
    // The peak before anything is loaded, which is the base the load and search peaks are set
    // beside.
    const long base = selfPeakKiB();
    gDataFile = file;
    bool ok = false;
    const double load = timeMs([&] { ok = LoadContactsData(); });
    // Peak resident set once the load is done. The search peak is read again at the end, in the
    // output line.
    const long loadPeak = selfPeakKiB();
    QComboBox results;
    QString query = word;
    int hits = 0;
    const double search = timeMs([&] { hits = SearchContacts(query, &results, true); });
    // A second results box with the same word times a search of a table that has already been
    // searched once.
    QComboBox again;
    query = word;
    const double searchAgain = timeMs([&] { SearchContacts(query, &again, true); });
    // The keys of this line are what fresh() in the parent reads back through parsePairs. contacts
    // is -1 when the load failed, so the parent's count check rejects the run.
    say(QStringLiteral("base=%1 loadpeak=%2 searchpeak=%3 contacts=%4 hits=%5 load=%6 search=%7 again=%8")
            .arg(base)
            .arg(loadPeak)
            .arg(selfPeakKiB())
            .arg(ok ? gNumContacts : -1)
            .arg(hits)
            .arg(load, 0, 'f', 3)
            .arg(search, 0, 'f', 3)
            .arg(searchAgain, 0, 'f', 3));
    return ok ? 0 : 1;
}

// The environment of the peer and grep, which bench/run keeps as it was before giving the driver
// its own malloc setting.
QStringList peerEnvironment(QStringList extra = {}) {
    // Set only when bench/run hands over the peer's own malloc setting. Otherwise grep and abook
    // inherit this process's environment, apart from the extra entries.
    if (qEnvironmentVariableIsSet("TOVIK_PEER_GLIBC_TUNABLES"))
        extra << QStringLiteral("GLIBC_TUNABLES=") + qEnvironmentVariable("TOVIK_PEER_GLIBC_TUNABLES");
    return extra;
}

// "key=value key=value" as a map.
std::map<QString, double> parsePairs(const QString& line) {
    // Example: "base=812 load=41.250" gives base 812 and load 41.25. A part with no '=' maps its
    // whole text to 0, and a key read later with operator[] that never came also reads 0.
    std::map<QString, double> values;
    for (const QString& part : line.split(' ', Qt::SkipEmptyParts))
        values[part.section('=', 0, 0)] = part.section('=', 1).toDouble();
    return values;
}

// Measures one contacts size at a time, in a folder of its own under the work folder. The steps
// share the globals of the contact table, so each step that needs a known table resets or reloads
// it first.
class Bench {
public:
    Bench(const Options& options, BenchPrompts& prompts) : m_opt(options), m_prompts(prompts) {}

    // withSmallMerge is true for the first size only. run sets the large merge of the last size
    // beside this small one.
    Figures measure(int n, bool withSmallMerge) {
        Figures f;
        f.n = n;
        const QString dir = QDir(m_opt.work).filePath(QString::number(n));
        // A folder left by --keep or by an earlier run is removed, so no stale file takes part.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        auto path = [&](const QString& name) { return QDir(dir).filePath(name); };
        const QString contacts = path(QStringLiteral("contacts.lis"));
        const QString abookFile = path(QStringLiteral("contacts.abook"));
        // A tenth of the merge rows and at least one: 10,000 gives 1,000, and 5 gives 1.
        const int smallRows = std::max(1, m_opt.mergeRows / 10);
        const QString csv = path(QStringLiteral("import-%1.csv").arg(m_opt.mergeRows));
        const QString smallCsv = path(QStringLiteral("import-%1.csv").arg(smallRows));

        say(QStringLiteral("== %1 contacts: generating").arg(formatCount(n)));
        QString error;
        int newPeople = 0, smallNewPeople = 0;
        // The first writer that fails leaves its message in error, and the whole size is given up.
        // The small CSV is written only when this size needs it.
        if (!writeContactsFile(contacts, n, &error) || !writeAbookFile(abookFile, n, &error) ||
            !writeCsvFile(csv, m_opt.mergeRows, n, m_opt.share, &error, &newPeople) ||
            (withSmallMerge && !writeCsvFile(smallCsv, smallRows, n, m_opt.share, &error, &smallNewPeople))) {
            f.failures << error;
            return f;
        }
        f.fileBytes = QFileInfo(contacts).size();
        // The word and the three words come from the generator, so the searches of every step look
        // for the same text.
        const QString word = searchWord();
        const QString words = searchThreeWords();

        say(QStringLiteral("   floors"));
        floors(f, contacts, path(QStringLiteral("floor-write.lis")), word, path(QStringLiteral("grep.out")));
        safeWriteFloor(f, contacts, path(QStringLiteral("floor-safe.lis")));
        if (m_opt.peers) {
            say(QStringLiteral("   peer"));
            peer(f, abookFile, csv, dir, word);
        }
        say(QStringLiteral("   ours"));
        ours(f, dir, contacts, word, words);
        say(QStringLiteral("   merge"));
        // The expected count is the generated contacts plus the new people writeCsvFile reports.
        // For example, 10,000 contacts and 7,000 new people must give 17,000.
        f.mergedCount =
            merge(f, QStringLiteral("merge"), contacts, csv, path(QStringLiteral("merge.lis")), dir);
        // Each existing contact takes the first row of its name; the other rows are added.
        if (f.mergedCount != n + newPeople)
            f.failures
                << QStringLiteral("merge gave %1 contacts, not %2").arg(f.mergedCount).arg(n + newPeople);
        if (withSmallMerge) {
            f.smallMergedCount = merge(f, QStringLiteral("merge small"), contacts, smallCsv,
                                       path(QStringLiteral("merge-small.lis")), dir);
            if (f.smallMergedCount != n + smallNewPeople)
                f.failures << QStringLiteral("small merge gave %1 contacts, not %2")
                                  .arg(f.smallMergedCount)
                                  .arg(n + smallNewPeople);
        }
        say(QStringLiteral("   fresh process"));
        // Runs after the merges. It reads only the generated contacts file, which the merges leave
        // as it was because they work on copies.
        fresh(f, contacts, word, path(QStringLiteral("fresh.out")));

        // Without --keep the generated files go once this size is measured.
        if (!m_opt.keep) QDir(dir).removeRecursively();
        return f;
    }

private:
    // Takes three floors per rep: reading the file whole, writing those bytes to a scratch file,
    // and grep counting, without regard to case, the lines that hold the word.
    void floors(Figures& f, const QString& contacts, const QString& scratch, const QString& word,
                const QString& grepOut) {
        std::vector<double> read, write, grep;
        QByteArray bytes;
        for (int r = 0; r < m_opt.reps; ++r) {
            read.push_back(timeMs([&] {
                QFile file(contacts);
                if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
            }));
            // Writes the bytes that this rep's read got. If the read could not open the file, the
            // bytes of the previous rep, or none, are written.
            write.push_back(timeMs([&] {
                QFile file(scratch);
                if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
            }));
            // grep's count goes to grepOut, and grep gets the peer environment so its malloc
            // setting matches abook's.
            const ProcessResult g = runProcess({QStringLiteral("grep"),
                                                {QStringLiteral("-c"), QStringLiteral("-i"), word, contacts},
                                                grepOut,
                                                peerEnvironment()});
            // grep ends with 0 when lines matched, 1 when none did and 2 on an error, and -1 marks
            // an abnormal end. Only 0 and 1 give a time.
            if (!g.started || g.exitCode < 0 || g.exitCode > 1) {
                f.failures << QStringLiteral("grep failed (exit %1)").arg(g.exitCode);
            } else {
                grep.push_back(g.ms);
            }
        }
        QFile::remove(scratch);
        f.ms["read"] = medianOf(read);
        f.ms["write"] = medianOf(write);
        f.ms["grep"] = medianOf(grep);
        // grepOut is rewritten on each rep, so its count is the count of the last run.
        f.grepHits = firstLine(grepOut);
    }

    // The same bytes written as a save must write them: into a temporary file that is synced to the
    // disk and then takes the file's name (QSaveFile), its folder synced after the rename.
    void safeWriteFloor(Figures& f, const QString& contacts, const QString& scratch) {
        QFile in(contacts);
        if (!in.open(QIODevice::ReadOnly)) return;
        const QByteArray bytes = in.readAll();
        // The folder path is encoded as the file system wants it, since ::open takes bytes.
        const QByteArray folder = QFile::encodeName(QFileInfo(scratch).absolutePath());
        std::vector<double> times;
        for (int r = 0; r < m_opt.reps; ++r) {
            times.push_back(timeMs([&] {
                QSaveFile file(scratch);
                if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
                    // Syncing the folder after the rename makes the new name itself durable.
                    // O_CLOEXEC keeps the descriptor out of any child process.
                    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    if (fd >= 0) {
                        ::fsync(fd);
                        ::close(fd);
                    }
                }
            }));
        }
        QFile::remove(scratch);
        // Set beside save and CSV export in addSafeWriteRows and in the write targets.
        f.ms["safe write"] = medianOf(times);
    }

    void peer(Figures& f, const QString& abookFile, const QString& csv, const QString& dir,
              const QString& word) {
        // Without abook the peer keys stay unset, and their cells read n/a.
        if (findProgram(QStringLiteral("abook")).isEmpty()) {
            say(QStringLiteral("   abook is not installed (scripts/setup --optional): peer figures are n/a"));
            return;
        }
        // A home of its own, so that no user's settings or address book take part.
        const QString home = QDir(dir).filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        // HOME points into the size's folder, added to whatever peer malloc setting applies.
        const QStringList env = peerEnvironment({QStringLiteral("HOME=") + home});
        const QString queryOut = QDir(dir).filePath(QStringLiteral("abook-query.out"));
        const QString converted = QDir(dir).filePath(QStringLiteral("abook-converted"));
        std::vector<double> query, convert;
        for (int r = 0; r < m_opt.reps; ++r) {
            const ProcessResult q =
                runProcess({QStringLiteral("abook"),
                            {QStringLiteral("--datafile"), abookFile, QStringLiteral("--mutt-query"), word},
                            queryOut,
                            env});
            // abook ends with 1 when nothing matched.
            if (!q.started || q.exitCode < 0 || q.exitCode > 1)
                f.failures << QStringLiteral("abook --mutt-query failed (exit %1)").arg(q.exitCode);
            else
                query.push_back(q.ms);
            // abook will not write over an existing file.
            QFile::remove(converted);
            // Converts the generated CSV into abook's own format, which is the peer's nearest step
            // to our CSV conversion and merge.
            const ProcessResult c =
                runProcess({QStringLiteral("abook"),
                            {QStringLiteral("--convert"), QStringLiteral("--informat"), QStringLiteral("csv"),
                             QStringLiteral("--infile"), csv, QStringLiteral("--outformat"),
                             QStringLiteral("abook"), QStringLiteral("--outfile"), converted},
                            QString(),
                            env});
            // Only exit 0 counts here, unlike the query, where 1 only means no match.
            if (!c.started || c.exitCode != 0)
                f.failures << QStringLiteral("abook --convert failed (exit %1)").arg(c.exitCode);
            else
                convert.push_back(c.ms);
        }
        // The peak memory of one more query, started through the small helper.
        const QString report = QDir(dir).filePath(QStringLiteral("abook-peak.out"));
        // The helper takes the report path first and then the program with its arguments. The
        // first space-separated field of the report's first line is read as KiB.
        const ProcessResult m =
            runProcess({QCoreApplication::applicationDirPath() + QStringLiteral("/tovik_peakrss"),
                        {report, QStringLiteral("abook"), QStringLiteral("--datafile"), abookFile,
                         QStringLiteral("--mutt-query"), word},
                        QString(),
                        env});
        // Exit 0 or 1 is taken as a normal query, as above. Otherwise abookPeakKiB stays 0 and
        // shows as n/a.
        if (m.started && m.exitCode >= 0 && m.exitCode <= 1)
            f.abookPeakKiB = firstLine(report).section(' ', 0, 0).toLong();
        f.ms["abook query"] = medianOf(query);
        f.ms["abook convert"] = medianOf(convert);
        // The first line of the query's output is a blank status line; each match is one line after it.
        const int lines = countLines(queryOut);
        // An output of one line, no lines or an unreadable file (-1) gives 0 matches, and 101
        // lines give 100.
        f.abookHits = lines > 0 ? formatCount(lines - 1) : QStringLiteral("0");
    }

    // Times, in this process, load, two one-word searches, find by display name, the e-mail list,
    // three-word search, save and CSV export. The word search and the medians are shared with
    // addRows.
    void ours(Figures& f, const QString& dir, const QString& contacts, const QString& word,
              const QString& words) {
        std::vector<double> load, search1, search1Warm, search3, find, emailList, save, exportCsv;
        QString folder = dir;
        // Keeps the hit count of the first search of the last rep. It stays -1 when no search ran.
        int hits = -1;
        // Each call adds a load time even when the count then proves wrong. On a wrong count the
        // whole step stops, and none of its medians are set.
        auto freshLoad = [&]() -> bool {
            // Nothing of an earlier table, or of what was built from it, carries over into the next run.
            ResetContactTable();
            gDataFile = contacts;
            bool ok = false;
            load.push_back(timeMs([&] { ok = LoadContactsData(); }));
            if (!ok || gNumContacts != f.n) {
                f.failures << QStringLiteral("load gave %1 contacts, not %2").arg(gNumContacts).arg(f.n);
                return false;
            }
            return true;
        };
        for (int r = 0; r < m_opt.reps; ++r) {
            // Every rep starts from an emptied table, so each load is timed from nothing.
            if (!freshLoad()) return;
            // The generator writes the file on its own; what the loader reads must be what it meant.
            if (r == 0) {
                // Contacts are indexed from 1 to n and compared field by field with
                // makeContact(i). The check stops at the first mismatch, and it runs in the first
                // rep only, since every rep loads the same file.
                ContactRecord scratch;
                for (int i = 1; i <= f.n; ++i) {
                    if (!(gContacts.view(i, scratch) == makeContact(i))) {
                        f.failures << QStringLiteral("contact %1 did not read back as written").arg(i);
                        break;
                    }
                }
            }
            {
                // Each search gets its own results box, which goes away at the end of its block.
                QComboBox results;
                QString query = word;
                search1.push_back(timeMs([&] { hits = SearchContacts(query, &results, true); }));
            }
            {
                QComboBox results;
                QString query = word;
                // The same word again, on the table the first search just went through.
                search1Warm.push_back(timeMs([&] { SearchContacts(query, &results, true); }));
            }
            // The last contact: the lookup reads the whole table.
            const QString name = GetContactDisplayName(gContacts[gNumContacts]);
            int found = 0;
            find.push_back(timeMs([&] { found = FindContactByDisplayName(name); }));
            // The lookup must give back the index of that last contact; any other value is a
            // failure.
            if (found != gNumContacts)
                f.failures << QStringLiteral("find by display name gave %1").arg(found);
            QString listPath;
            // The list is written into the size's folder, which goes with it unless --keep.
            emailList.push_back(timeMs([&] { listPath = SaveContactListForEmail(folder); }));
            if (listPath.isEmpty()) f.failures << QStringLiteral("e-mail list export failed");
        }
        // The three-word searches get a load of their own on each rep, so each is timed as the
        // first search after a load, as search 1 is.
        for (int r = 0; r < m_opt.reps; ++r) {
            if (!freshLoad()) return;
            QComboBox results;
            QString query = words;
            search3.push_back(timeMs([&] { SearchContacts(query, &results, true); }));
        }
        const QString saved = QDir(dir).filePath(QStringLiteral("saved.lis"));
        const QString exported = QDir(dir).filePath(QStringLiteral("exported.csv"));
        // Saves the table loaded last into a file of its own, so the generated file is never
        // overwritten. gDataFile is pointed back at it before the export.
        for (int r = 0; r < m_opt.reps; ++r) {
            gDataFile = saved;
            bool ok = false;
            save.push_back(timeMs([&] { ok = SaveContactsData(); }));
            if (!ok) f.failures << QStringLiteral("save failed");
            gDataFile = contacts;
            // The export asks for its file name through the prompts, so the path is queued again
            // on each rep for that input box.
            m_prompts.inputs = QStringList{exported};
            exportCsv.push_back(timeMs([&] { ExportContactsToCSV(false); }));
            // At least one line per contact plus one is expected. Fewer means rows went missing.
            if (countLines(exported) < f.n + 1)
                f.failures << QStringLiteral("CSV export wrote too few lines");
        }
        f.ms["load"] = medianOf(load);
        f.ms["search 1"] = medianOf(search1);
        f.ms["search 1 warm"] = medianOf(search1Warm);
        f.ms["search 3"] = medianOf(search3);
        f.ms["find"] = medianOf(find);
        f.ms["email list"] = medianOf(emailList);
        f.ms["save"] = medianOf(save);
        f.ms["export"] = medianOf(exportCsv);
        // The hits of the first search in the last rep, shown beside grep's line count.
        f.searchHits = formatCount(hits);
    }

    // Returns the number of contacts after the merge.
    int merge(Figures& f, const QString& key, const QString& contacts, const QString& csv,
              const QString& target, const QString& dir) {
        // The conversion is timed only for the main merge, as the CSV turned into a contacts file
        // on its own. Its output is not read further here.
        std::vector<double> convert, merge;
        const QString converted = csv + QStringLiteral(".bench-converted");
        const QString report = QDir(dir).filePath(QStringLiteral("mergeReport.TXT"));
        int total = 0;
        for (int r = 0; r < m_opt.reps; ++r) {
            if (key == QLatin1String("merge")) {
                bool ok = false;
                convert.push_back(timeMs([&] { ok = ConvertCSVToContactsFile(csv, converted); }));
                if (!ok) f.failures << QStringLiteral("CSV conversion failed");
            }
            // Every rep merges into a fresh copy, so rows added by the previous rep do not grow
            // the file.
            if (!copyFresh(contacts, target)) {
                f.failures << QStringLiteral("cannot copy the contacts file");
                return 0;
            }
            // The table is emptied so that nothing loaded by an earlier step takes part in the
            // merge.
            ResetContactTable();
            bool ok = false;
            merge.push_back(timeMs([&] { ok = MergeIntoContactsFile(csv, target, report, true); }));
            if (!ok) f.failures << key + QStringLiteral(" failed");
            // Lines of the merged file less one. The count of the last rep is the one returned and
            // checked against the expected count.
            total = countLines(target) - 1;
        }
        if (key == QLatin1String("merge")) f.ms["convert"] = medianOf(convert);
        f.ms[key] = medianOf(merge);
        return total;
    }

    // Each rep is a new process of this same program in --fresh mode, so its first load and search
    // see none of this process's state. The figures come back through the line freshChild writes.
    void fresh(Figures& f, const QString& contacts, const QString& word, const QString& outPath) {
        std::vector<double> load, search, again;
        for (int r = 0; r < m_opt.reps; ++r) {
            const ProcessResult p = runProcess({QCoreApplication::applicationFilePath(),
                                                {QStringLiteral("--fresh"), contacts, word},
                                                outPath,
                                                {}});
            // Read only after runProcess has waited for the child, so the line is complete.
            const QString line = firstLine(outPath);
            auto v = parsePairs(line);
            // The run must have started, ended with 0, written the expected line and loaded all n
            // contacts.
            if (!p.started || p.exitCode != 0 || !line.startsWith(QLatin1String("base=")) ||
                v["contacts"] != f.n) {
                f.failures << QStringLiteral("fresh-process run failed (exit %1)").arg(p.exitCode);
                // The first bad run stops the step and leaves its three medians unset.
                return;
            }
            load.push_back(v["load"]);
            search.push_back(v["search"]);
            again.push_back(v["again"]);
            // The base of the last run. The two peaks keep the largest over all runs.
            f.ourBaseKiB = static_cast<long>(v["base"]);
            f.ourLoadPeakKiB = std::max(f.ourLoadPeakKiB, static_cast<long>(v["loadpeak"]));
            f.ourSearchPeakKiB = std::max(f.ourSearchPeakKiB, static_cast<long>(v["searchpeak"]));
        }
        f.ms["fresh load"] = medianOf(load);
        f.ms["fresh search"] = medianOf(search);
        f.ms["fresh again"] = medianOf(again);
    }

    // References: the Options and prompts of run must outlive this object, and they do, as run
    // holds both.
    const Options& m_opt;
    BenchPrompts& m_prompts;
};

// ---- Start-up of the real program ----
//
// TOVIK itself, started as ./run starts it (offscreen, with the malloc setting that bench/run gives
// this driver), in a program folder of its own whose settings name the generated contacts file. With
// TOVIK_EXIT_WHEN_IDLE set, TOVIK writes "TOVIK idle" once its start-up is done and its event loop
// has handled what the start-up left, and ends: start to idle is the time to that line. Its peak
// memory is taken by tovik_peakrss, uncoloured by this driver's.

struct StartUpFigures {
    // 15 marks the samples of the first start. addStartUpRows and sayStartUpTargets pick them out
    // by that number.
    int n = 0; // contacts; 15 for the samples of the first run
    // Unset when any start of the size failed.
    std::optional<double> idleMs;
    long peakKiB = 0;
    // The same contacts with each line ended by LF alone, as a Linux tool leaves the file.
    std::optional<double> lfIdleMs;
    // The largest peak of the LF starts, kept apart from that of the CR LF starts.
    long lfPeakKiB = 0;
    // A whole abook run, load and query, against which TOVIK's start of the same contacts is set.
    std::optional<double> abookMs;
    long abookPeakKiB = 0;
    qint64 fileBytes = 0;
    // In this process, on the same file: the contact list filled and sorted by its Company column,
    // a word search, and whether a load and a save give the file back byte for byte.
    std::optional<double> fillMs, sortMs, searchMs, saveMs;
    // Unset when table() stopped before its save. False when the save failed or the bytes differ.
    std::optional<bool> sameBytes;
    // Commands that list every contact, each chosen in the real program once it is idle after its
    // start: the time from the menu item to the event loop's next turn, and the program's peak.
    struct Command {
        // The label shown in the table and in the failure lines.
        QString what;
        // Median of the times TOVIK reported. Unset when a run failed before any was reported.
        std::optional<double> idleMs;
        long peakKiB = 0;
    };
    // One entry per command, in the order commands() runs them.
    std::vector<Command> commands;
    QStringList failures;
};

// Runs the real program from a copy in one program folder, and every start reads the same
// TOVIK.ini. measure rewrites its dataFile entry, so prepare must come first, then samples, then
// the sizes.
class StartUpBench {
public:
    explicit StartUpBench(const Options& options) : m_opt(options) {}

    // The program folder with TOVIK and its pages, and a first start in it, which writes the settings
    // and the sample contacts. False, with the reason in failures, when TOVIK cannot be started.
    bool prepare(QStringList& failures) {
        // The bin folder beside the folder this driver lies in.
        const QDir bin(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
        const QString built = bin.filePath(QStringLiteral("TOVIK"));
        if (!QFileInfo(built).isExecutable()) {
            failures << QStringLiteral("no TOVIK program at %1 (build the TOVIK target)").arg(built);
            return false;
        }
        m_folder = QDir(m_opt.work).filePath(QStringLiteral("tovik-program"));
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        // The program folder is the one the program lies in, so TOVIK is copied there.
        for (const QString& name : {QStringLiteral("TOVIK"), QStringLiteral("whatsnew.html"),
                                    QStringLiteral("help-tovik.html"), QStringLiteral("_WELCOME.HTML")}) {
            // Only files that exist are copied. The program itself was checked above, and pages
            // that are missing are skipped.
            if (QFileInfo::exists(bin.filePath(name)) &&
                !QFile::copy(bin.filePath(name), QDir(m_folder).filePath(name))) {
                failures << QStringLiteral("cannot copy %1 into the program folder").arg(name);
                return false;
            }
        }
        m_program = QDir(m_folder).filePath(QStringLiteral("TOVIK"));
        // The first start in an empty folder: settings, sample contacts, groups and note types.
        long peak = 0;
        // This first start is only a check. Its time goes nowhere, and its peak goes to a local
        // that is dropped.
        if (!startOnce(failures, peak)) return false;
        // The settings are needed because measure writes the contacts file's name into them.
        if (!QFileInfo::exists(QDir(m_folder).filePath(QStringLiteral("TOVIK.ini")))) {
            failures << QStringLiteral("the first start of TOVIK wrote no settings");
            return false;
        }
        return true;
    }

    // Starts with the 15 sample contacts of the first run.
    StartUpFigures samples() {
        StartUpFigures f;
        f.n = 15;
        // Starts against the folder as the first start left it, before any size rewrites
        // TOVIK.ini.
        starts(f);
        return f;
    }

    StartUpFigures measure(int n) {
        StartUpFigures f;
        f.n = n;
        const QString dir = QDir(m_opt.work).filePath(QStringLiteral("start-%1").arg(n));
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        const QString contacts = QDir(dir).filePath(QStringLiteral("contacts.lis"));
        const QString abookFile = QDir(dir).filePath(QStringLiteral("contacts.abook"));
        say(QStringLiteral("== TOVIK start-up at %1 contacts: generating").arg(formatCount(n)));
        QString error;
        if (!writeContactsFile(contacts, n, &error) || !writeAbookFile(abookFile, n, &error)) {
            f.failures << error;
            return f;
        }
        f.fileBytes = QFileInfo(contacts).size();
        // Points the program folder's settings at the generated file, so every later start of this
        // size loads it.
        if (!WriteINI(QStringLiteral("Contacts"), QStringLiteral("dataFile"), contacts, settings())) {
            f.failures << QStringLiteral("cannot name the contacts file in TOVIK.ini");
            return f;
        }
        say(QStringLiteral("   starts"));
        starts(f);
        say(QStringLiteral("   starts with the lines ended by LF alone"));
        // Gets a file of its own in the size's folder, which is removed once the LF starts are
        // done.
        lfStarts(f, contacts, QDir(dir).filePath(QStringLiteral("contacts-lf.lis")));
        say(QStringLiteral("   commands listing every contact"));
        commands(f);
        if (m_opt.peers) {
            say(QStringLiteral("   abook"));
            abook(f, abookFile, dir);
        }
        say(QStringLiteral("   the table in this process"));
        // Saves into the size's folder, so the generated file stays as it was for the byte
        // comparison.
        table(f, contacts, QDir(dir).filePath(QStringLiteral("saved.lis")));
        if (!m_opt.keep) QDir(dir).removeRecursively();
        return f;
    }

private:
    QString settings() const { return QDir(m_folder).filePath(QStringLiteral("TOVIK.ini")); }

    // The limit is 10 minutes with --large and 2 minutes otherwise. It applies both to the wait
    // for the line and to the end after it.
    double timeoutMs() const { return m_opt.large ? 600000.0 : 120000.0; }

    // One run of TOVIK until it writes the line that begins with signal and ends; nothing, with a
    // failure noted, when it did not. peakKiB takes the run's peak memory.
    std::optional<SignalResult> runOnce(const QStringList& environment, const QByteArray& signal,
                                        QStringList& failures, long& peakKiB) {
        const QString report = QDir(m_folder).filePath(QStringLiteral("peak.out"));
        // Removed so that a report of an earlier run cannot be read as this run's peak.
        QFile::remove(report);
        // tovik_peakrss starts TOVIK and writes its peak to the report. The two fixed settings
        // come first, and the caller's entries follow them.
        const SignalResult r =
            runUntilSignal({QCoreApplication::applicationDirPath() + QStringLiteral("/tovik_peakrss"),
                            {report, m_program},
                            QString(),
                            QStringList{QStringLiteral("TOVIK_EXIT_WHEN_IDLE=1"),
                                        QStringLiteral("QT_QPA_PLATFORM=offscreen")} +
                                environment},
                           signal, timeoutMs());
        if (!r.started) {
            failures << QStringLiteral("TOVIK did not start");
            return std::nullopt;
        }
        // Without the line, a kill means the time-out passed, and an end means TOVIK stopped on
        // its own.
        if (!r.signalled) {
            failures << (r.killed
                             ? QStringLiteral("TOVIK never became idle (a message box may be open); killed")
                             : QStringLiteral("TOVIK ended (exit %1) before it was idle").arg(r.exitCode));
            return std::nullopt;
        }
        // After the line, TOVIK must also end by itself with 0 within the time-out.
        if (r.killed || r.exitCode != 0) {
            failures << QStringLiteral("TOVIK did not end cleanly after idle (exit %1)").arg(r.exitCode);
            return std::nullopt;
        }
        // peakKiB keeps the largest peak of all runs that share the variable.
        peakKiB = std::max(peakKiB, firstLine(report).section(' ', 0, 0).toLong());
        return r;
    }

    // One start to idle; its time, or nothing with a failure noted.
    std::optional<double> startOnce(QStringList& failures, long& peakKiB) {
        const auto r = runOnce({}, QByteArrayLiteral("TOVIK idle"), failures, peakKiB);
        if (!r) return std::nullopt;
        return r->signalMs;
    }

    // Find with nothing typed, Find with a word every contact holds, and Select ALL, each in a
    // program of its own: the time TOVIK reports from the menu item to idle. Each must list every
    // contact in the results box and in the contact list.
    void commands(StartUpFigures& f) {
        // For answer, an empty string types nothing and presses OK, and a word is typed. Nothing
        // means no TOVIK_INPUT_ANSWER is set, for the command that asks nothing.
        const struct {
            const char* what;
            const char* item;
            std::optional<QString> answer;
        } specs[] = {
            {"Find, OK with nothing typed", "mnuEdit_4", QString()},
            {"Find a word every contact holds", "mnuEdit_4", everyContactWord()},
            {"Reports > Select ALL", "mnuReportSelectAll", std::nullopt},
        };
        // For example, "TOVIK command idle after 812.5 ms, 100000 results, 100000 rows" gives
        // 812.5 ms, and both counts must then equal n.
        static const QRegularExpression said(
            QStringLiteral("TOVIK command idle after ([0-9.]+) ms, ([0-9]+) results, ([0-9]+) rows"));
        for (const auto& spec : specs) {
            StartUpFigures::Command c{QString::fromLatin1(spec.what), std::nullopt, 0};
            QStringList environment{QStringLiteral("TOVIK_COMMAND_WHEN_IDLE=") +
                                    QString::fromLatin1(spec.item)};
            // Set only when the spec carries an answer, even an empty one.
            if (spec.answer) environment << QStringLiteral("TOVIK_INPUT_ANSWER=") + *spec.answer;
            std::vector<double> idle;
            for (int r = 0; r < m_opt.reps; ++r) {
                // Each run's failures are collected on their own so they can be prefixed with the
                // command's label.
                QStringList failures;
                const auto run =
                    runOnce(environment, QByteArrayLiteral("TOVIK command idle"), failures, c.peakKiB);
                const QRegularExpressionMatch m =
                    run ? said.match(QString::fromUtf8(run->output)) : QRegularExpressionMatch();
                if (run && !m.hasMatch()) failures << QStringLiteral("TOVIK said no time");
                if (m.hasMatch() && (m.captured(2).toInt() != f.n || m.captured(3).toInt() != f.n))
                    failures << QStringLiteral("listed %1 results and %2 rows, not %3")
                                    .arg(m.captured(2), m.captured(3))
                                    .arg(f.n);
                for (const QString& failure : failures)
                    f.failures << c.what + QStringLiteral(": ") + failure;
                // The first failing run ends this command's runs, and the median is taken over the
                // runs before it.
                if (!failures.isEmpty()) break;
                idle.push_back(m.captured(1).toDouble());
            }
            c.idleMs = medianOf(idle);
            f.commands.push_back(c);
        }
    }

    // A failed start ends the step and leaves idleMs unset, rather than giving a median of fewer
    // runs.
    void starts(StartUpFigures& f) {
        std::vector<double> idle;
        for (int r = 0; r < m_opt.reps; ++r) {
            const auto ms = startOnce(f.failures, f.peakKiB);
            if (!ms) return;
            idle.push_back(*ms);
        }
        f.idleMs = medianOf(idle);
    }

    // sed -i 's/\r$//' on the contacts file: fields hold no raw CR, so every CR goes.
    void lfStarts(StartUpFigures& f, const QString& contacts, const QString& lfContacts) {
        QFile in(contacts);
        QFile out(lfContacts);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            f.failures << QStringLiteral("cannot write %1").arg(lfContacts);
            return;
        }
        while (!in.atEnd()) {
            // Reads 1 MiB at a time. A CR at the end of a chunk is still removed, because each CR
            // is dropped on its own.
            QByteArray chunk = in.read(1 << 20);
            chunk.replace('\r', QByteArray());
            if (out.write(chunk) != chunk.size()) {
                f.failures << QStringLiteral("cannot write %1").arg(lfContacts);
                return;
            }
        }
        out.close();
        // The LF file is named in the settings only for the starts below.
        if (!WriteINI(QStringLiteral("Contacts"), QStringLiteral("dataFile"), lfContacts, settings())) {
            f.failures << QStringLiteral("cannot name the contacts file in TOVIK.ini");
            return;
        }
        std::vector<double> idle;
        for (int r = 0; r < m_opt.reps; ++r) {
            const auto ms = startOnce(f.failures, f.lfPeakKiB);
            if (!ms) break;
            idle.push_back(*ms);
        }
        // The median is set only when every rep started; otherwise it stays unset.
        if (idle.size() == size_t(m_opt.reps)) f.lfIdleMs = medianOf(idle);
        QFile::remove(lfContacts);
        // Points the settings back at the CR LF file, which commands() runs on next.
        if (!WriteINI(QStringLiteral("Contacts"), QStringLiteral("dataFile"), contacts, settings()))
            f.failures << QStringLiteral("cannot name the contacts file in TOVIK.ini");
    }

    void abook(StartUpFigures& f, const QString& abookFile, const QString& dir) {
        if (findProgram(QStringLiteral("abook")).isEmpty()) return;
        const QString home = QDir(dir).filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        const QStringList env = peerEnvironment({QStringLiteral("HOME=") + home});
        // The same query as the per-size peer step, with the word from the generator.
        const QStringList query{QStringLiteral("--datafile"), abookFile, QStringLiteral("--mutt-query"),
                                searchWord()};
        std::vector<double> times;
        for (int r = 0; r < m_opt.reps; ++r) {
            // No output file is given, so abook's output is discarded. The time covers the whole
            // process, from its load to its query.
            const ProcessResult q = runProcess({QStringLiteral("abook"), query, QString(), env});
            if (!q.started || q.exitCode < 0 || q.exitCode > 1) {
                f.failures << QStringLiteral("abook --mutt-query failed (exit %1)").arg(q.exitCode);
                // The first failure ends the step, and abookMs stays unset.
                return;
            }
            times.push_back(q.ms);
        }
        f.abookMs = medianOf(times);
        const QString report = QDir(dir).filePath(QStringLiteral("abook-peak.out"));
        const ProcessResult m =
            runProcess({QCoreApplication::applicationDirPath() + QStringLiteral("/tovik_peakrss"),
                        QStringList{report, QStringLiteral("abook")} + query, QString(), env});
        if (m.started && m.exitCode >= 0 && m.exitCode <= 1)
            f.abookPeakKiB = firstLine(report).section(' ', 0, 0).toLong();
    }

    // What the user does with a large table, in this process: the list filled and sorted, a search,
    // and a save that gives back the file that was loaded.
    void table(StartUpFigures& f, const QString& contacts, const QString& saved) {
        // The table is emptied before the load, and emptied again if the load fails, so no partial
        // table is left for the next step.
        ResetContactTable();
        gDataFile = contacts;
        if (!LoadContactsData() || gNumContacts != f.n) {
            f.failures << QStringLiteral("load gave %1 contacts, not %2").arg(gNumContacts).arg(f.n);
            ResetContactTable();
            return;
        }
        {
            // The field list is set to Company and Phone for this list only and restored below.
            // The sort and the order check both use column 1.
            const QString fieldList = gFieldList;
            gFieldList = QStringLiteral(",Company,Phone,");
            ContactListView list;
            f.fillMs = timeMs([&] { FillContactList(&list, QString(), QString()); });
            ContactListModel* model = list.contactModel();
            if (model->rowCount() != f.n) f.failures << QStringLiteral("the contact list has %1 rows").arg(model->rowCount());
            // The sort is timed on its own, after the fill.
            f.sortMs = timeMs([&] {
                model->setSortState(true, 1, 0);
                model->sortRows();
            });
            // Only the first 1,000 rows are checked, each against the one before, without regard
            // to case.
            for (int r = 1; r < std::min(model->rowCount(), 1000); ++r) {
                if (QString::compare(model->cellText(r - 1, 1), model->cellText(r, 1), Qt::CaseInsensitive) > 0) {
                    f.failures << QStringLiteral("the list sorted by Company is out of order at row %1").arg(r);
                    break;
                }
            }
            gFieldList = fieldList;
        }
        QComboBox results;
        QString query = searchWord();
        int hits = 0;
        f.searchMs = timeMs([&] { hits = SearchContacts(query, &results, true); });
        if (hits <= 0) f.failures << QStringLiteral("the word search found nothing");
        // The marks the search set are what the file holds ("N") except for the matches.
        query = QStringLiteral("no such contact anywhere");
        // A query that matches nothing, run with the last argument false, before the save. Without
        // it the saved file would carry the marks of the word search.
        SearchContacts(query, &results, false);
        gDataFile = saved;
        bool ok = false;
        f.saveMs = timeMs([&] { ok = SaveContactsData(); });
        if (!ok) f.failures << QStringLiteral("save failed");
        // The table is emptied before the comparison, so it does not stay loaded for the steps
        // after it.
        ResetContactTable();
        f.sameBytes = ok && sameFile(contacts, saved);
        QFile::remove(saved);
    }

    // Files of different sizes are never the same. Files of equal size are compared 1 MiB at a
    // time and differ at the first unequal chunk.
    static bool sameFile(const QString& a, const QString& b) {
        QFile fa(a);
        QFile fb(b);
        if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size()) return false;
        while (!fa.atEnd()) {
            if (fa.read(1 << 20) != fb.read(1 << 20)) return false;
        }
        return true;
    }

    const Options& m_opt;
    // Set by prepare. Every later path in the program folder is built from it.
    QString m_folder;
    QString m_program;
};

QString mib(long kib);

void addStartUpRows(std::vector<Row>& rows, const std::vector<StartUpFigures>& all) {
    for (const StartUpFigures& f : all) {
        // The note holds TOVIK's peak, and abook's peak when one was taken. Each part is left out
        // when its figure is 0.
        QString note = f.peakKiB ? QStringLiteral("peak ") + mib(f.peakKiB) : QString();
        if (f.abookPeakKiB) note += QStringLiteral(", abook ") + mib(f.abookPeakKiB);
        // The sample row has nothing to compare with. Every other size is set beside a whole abook
        // run on the same contacts.
        rows.push_back({f.n, f.n == 15 ? "TOVIK start to idle, the 15 samples" : "TOVIK start to idle",
                        f.idleMs, f.n == 15 ? "" : "abook --mutt-query (load + query)", f.abookMs, note});
        // The LF starts are set beside the CR LF starts of the same size, so the table's ratio is
        // LF over CR LF.
        if (f.lfIdleMs)
            rows.push_back({f.n, "TOVIK start to idle, lines ended by LF alone", f.lfIdleMs,
                            "TOVIK start to idle, lines ended by CR LF", f.idleMs,
                            f.lfPeakKiB ? QStringLiteral("peak ") + mib(f.lfPeakKiB) : QString()});
        for (const StartUpFigures::Command& c : f.commands)
            rows.push_back({f.n, "TOVIK " + c.what + ", to idle", c.idleMs, "", std::nullopt,
                            c.peakKiB ? QStringLiteral("peak ") + mib(c.peakKiB) : QString()});
        if (f.fillMs)
            rows.push_back({f.n, "contact list filled (all contacts)", f.fillMs, "", std::nullopt, ""});
        if (f.sortMs) rows.push_back({f.n, "contact list sorted by Company", f.sortMs, "", std::nullopt, ""});
        // Search and save rows from this process appear only above 100,000 contacts.
        if (f.searchMs && f.n > 100000)
            rows.push_back({f.n, "word search, 1 word", f.searchMs, "", std::nullopt, ""});
        if (f.saveMs && f.n > 100000) rows.push_back({f.n, "save", f.saveMs, "", std::nullopt, ""});
    }
}

// Save and CSV export beside writing the same bytes as safely as they write theirs.
void addSafeWriteRows(std::vector<Row>& rows, const Figures& f) {
    // A key that was never set reads as n/a.
    auto ms = [&](const char* key) -> std::optional<double> {
        auto it = f.ms.find(QString::fromLatin1(key));
        return it == f.ms.end() ? std::nullopt : it->second;
    };
    const QString safe = QStringLiteral("write the file safely (sync, rename, sync folder)");
    // Save and CSV export are both set beside the same safe-write floor.
    rows.push_back({f.n, "save", ms("save"), safe, ms("safe write"), ""});
    rows.push_back({f.n, "CSV export", ms("export"), safe, ms("safe write"), ""});
}

QString verdict(bool met);

void sayStartUpTargets(const std::vector<StartUpFigures>& all, const std::optional<double>& exportMs,
                       const std::optional<double>& saveMs, const std::optional<double>& writeMs,
                       const std::optional<double>& safeWriteMs, int n) {
    // Keeps the last figures whose n is 15, or nothing when the samples were not measured.
    const StartUpFigures* samples = nullptr;
    for (const StartUpFigures& f : all)
        if (f.n == 15) samples = &f;
    say(QStringLiteral("Targets of the program"));
    for (const StartUpFigures& f : all) {
        if (f.n == 15) continue;
        // Up to 100,000 contacts, the start must not exceed the 15-sample start plus abook's whole
        // run. For example, 300 + 50 gives a limit of 350 ms, and a start of 320 ms leaves 30 ms
        // to spare and is MET.
        if (f.n <= 100000 && samples && samples->idleMs && f.idleMs && f.abookMs) {
            const double limit = *samples->idleMs + *f.abookMs;
            const double margin = limit - *f.idleMs;
            say(QStringLiteral("  TOVIK start to idle at %1 <= 15-sample start + abook load + query: %2 ms <= %3 + %4 = "
                               "%5 ms  %6  (%7 ms %8)")
                    .arg(formatCount(f.n), formatMs(f.idleMs), formatMs(samples->idleMs), formatMs(f.abookMs),
                         formatMs(limit), verdict(margin >= 0))
                    .arg(std::abs(margin), 0, 'f', 0)
                    .arg(margin >= 0 ? QStringLiteral("to spare") : QStringLiteral("over")));
        } else if (f.n > 100000) {
            // Above 100,000 the target is a ratio of at most 1 against abook alone, since the
            // samples' start is not added there.
            if (auto r = ratio(f.idleMs, f.abookMs))
                say(QStringLiteral("  TOVIK start to idle at %1 <= abook load + query:  ratio %2  %3")
                        .arg(formatCount(f.n))
                        .arg(*r, 0, 'f', 2)
                        .arg(verdict(*r <= 1.0)));
            // 1 GiB is 1,048,576 KiB.
            if (f.peakKiB)
                say(QStringLiteral("  TOVIK peak memory at %1 < 1 GiB:            %2  %3")
                        .arg(formatCount(f.n), mib(f.peakKiB), verdict(f.peakKiB < 1024L * 1024L)));
        }
        if (f.n >= 1000000) {
            for (const StartUpFigures::Command& c : f.commands) {
                // A command with no reported time is left out of the targets.
                if (!c.idleMs) continue;
                say(QStringLiteral("  TOVIK %1 at %2: to idle <= 1 s: %3 ms  %4; peak < 1 GiB: %5  %6")
                        .arg(c.what, formatCount(f.n), formatMs(c.idleMs), verdict(*c.idleMs <= 1000.0),
                             mib(c.peakKiB), verdict(c.peakKiB > 0 && c.peakKiB < 1024L * 1024L)));
            }
        }
        // LF starts over CR LF starts. For example, 450 ms against 400 ms gives 1.12, which is
        // MET.
        if (auto r = ratio(f.lfIdleMs, f.idleMs))
            say(QStringLiteral("  TOVIK start to idle at %1, LF line ends <= 1.5 x CR LF line ends:  ratio %2  %3")
                    .arg(formatCount(f.n))
                    .arg(*r, 0, 'f', 2)
                    .arg(verdict(*r <= 1.5)));
        // Printed whenever the comparison ran, so a false result shows as MISSED.
        if (f.sameBytes)
            say(QStringLiteral("  load + save at %1 gives the file back byte for byte:  %2")
                    .arg(formatCount(f.n), verdict(*f.sameBytes)));
    }
    // Both write through a temporary file that is synced to the disk before it takes the file's name;
    // the plain write does neither, so they are also set beside a write that does the same.
    const auto writeTarget = [&](const char* what, std::optional<double> ms, double times) {
        const auto plain = ratio(ms, writeMs);
        const auto safe = ratio(ms, safeWriteMs);
        // Without a plain write there is nothing to print, not even the safe comparison.
        if (!plain) return;
        // Pads the name to 20 characters so the ratios line up: "CSV export" (10 characters) gets
        // 10 spaces and "save" gets 16. At least one space is always added.
        say(QStringLiteral("  %1 at %2 <= %3 x write the file:%4ratio %5  %6")
                .arg(QString::fromLatin1(what), formatCount(n))
                .arg(times, 0, 'f', 0)
                .arg(QString(std::max<qsizetype>(1, 20 - qsizetype(qstrlen(what))), QLatin1Char(' ')))
                .arg(*plain, 0, 'f', 2)
                .arg(verdict(*plain <= times)));
        if (safe)
            say(QStringLiteral("      beside writing the same bytes safely (sync, rename, sync folder):  "
                               "ratio %1  %2")
                    .arg(*safe, 0, 'f', 2)
                    .arg(verdict(*safe <= times)));
    };
    // CSV export may take up to 5 times the write, and save up to 3 times. Each limit applies to
    // both floors.
    writeTarget("CSV export", exportMs, 5.0);
    writeTarget("save", saveMs, 3.0);
}

// Every start-up figure: the 15 samples and each size of the options.
std::vector<StartUpFigures> measureStartUp(const Options& o, QStringList& failures) {
    std::vector<StartUpFigures> all;
    StartUpBench bench(o);
    say(QStringLiteral("== TOVIK start-up: program folder and first start"));
    // Without a prepared folder no start is measured and an empty list comes back. The reason is
    // already in failures.
    if (!bench.prepare(failures)) return all;
    // The samples come before every size, because measure points TOVIK.ini at each size's file.
    all.push_back(bench.samples());
    QList<int> sizes = o.startSizes;
    if (o.large) sizes << 1000000;
    for (int n : sizes)
        all.push_back(bench.measure(n));
    // Every failure carries the size it belongs to.
    for (const StartUpFigures& f : all)
        for (const QString& failure : f.failures)
            failures << QStringLiteral("TOVIK start-up at %1 contacts: %2").arg(formatCount(f.n), failure);
    return all;
}

// Below 10 MiB one decimal is shown, above it none: 5,000 KiB gives "4.9 MiB" and 20,480 KiB gives
// "20 MiB".
QString mib(long kib) {
    return QString::number(kib / 1024.0, 'f', kib < 10 * 1024 ? 1 : 0) + QStringLiteral(" MiB");
}

void addRows(std::vector<Row>& rows, const Figures& f, const Options& o) {
    auto ms = [&](const char* key) -> std::optional<double> {
        auto it = f.ms.find(QString::fromLatin1(key));
        return it == f.ms.end() ? std::nullopt : it->second;
    };
    // The sum is set only when both parts are set, so a missing step gives n/a instead of half a
    // sum.
    auto sum = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
        if (!a || !b) return std::nullopt;
        return *a + *b;
    };
    const QString mergeRows = formatCount(o.mergeRows);
    // The same tenth, with a floor of one, that measure used to name the small CSV.
    const QString smallRows = formatCount(std::max(1, o.mergeRows / 10));
    const int n = f.n;
    rows.push_back({n, "load, fresh process", ms("fresh load"), "read the file (I/O floor)", ms("read"), ""});
    // The fresh load and search, timed inside the child, set beside abook's whole process.
    rows.push_back({n, "load + word search, fresh process", sum(ms("fresh load"), ms("fresh search")),
                    "abook --mutt-query", ms("abook query"),
                    f.abookHits.isEmpty() ? QString() : "abook " + f.abookHits + " lines"});
    rows.push_back({n, "word search, fresh process", ms("fresh search"), "grep -c -i", ms("grep"), ""});
    rows.push_back({n, "load", ms("load"), "read the file (I/O floor)", ms("read"), ""});
    rows.push_back({n, "save", ms("save"), "write the file (I/O floor)", ms("write"), ""});
    rows.push_back({n, "word search, 1 word", ms("search 1"), "grep -c -i", ms("grep"),
                    f.searchHits + " found, grep " + f.grepHits + " lines"});
    rows.push_back({n, "word search, 1 word, again", ms("search 1 warm"), "grep -c -i", ms("grep"), ""});
    rows.push_back({n, "word search, 3 words", ms("search 3"), "grep -c -i", ms("grep"), ""});
    rows.push_back({n, "load + word search", sum(ms("load"), ms("search 1")), "abook --mutt-query",
                    ms("abook query"), ""});
    rows.push_back({n, "find by display name (last)", ms("find"), "", std::nullopt, ""});
    rows.push_back({n, "CSV export", ms("export"), "write the file (I/O floor)", ms("write"), ""});
    rows.push_back({n, "e-mail list of search results", ms("email list"), "", std::nullopt, ""});
    rows.push_back({n, "CSV conversion, " + mergeRows + " rows", ms("convert"), "abook --convert",
                    ms("abook convert"), ""});
    rows.push_back({n, "merge " + mergeRows + " CSV rows", ms("merge"), "abook --convert",
                    ms("abook convert"), formatCount(f.mergedCount) + " contacts after"});
    // Only the first size has the small merge, so the row appears once.
    if (ms("merge small"))
        rows.push_back({n, "merge " + smallRows + " CSV rows", ms("merge small"), "", std::nullopt,
                        formatCount(f.smallMergedCount) + " contacts after"});
}

// The diary search of one contact with 48,000 events, into the history list and into the extract
// file; at most three runs, as each reads every month file.
DiaryFigures runDiarySearch(const Options& o) {
    say(QStringLiteral("== diary search"));
    // --smoke uses 480 events and one run. Otherwise there are 48,000 events and at most three
    // runs, so --reps 5 gives 3.
    return measureDiarySearch(o.work, o.smoke ? 480 : 48000, o.smoke ? 1 : std::min(o.reps, 3));
}

QString verdict(bool met) {
    return met ? QStringLiteral("MET") : QStringLiteral("MISSED");
}

// Measures everything in order: the contact sizes, the start-up of the real program, the diary and
// the printed report. It then prints the table, the memory lines, the targets and the failures.
int run(const Options& o) {
    BenchPrompts prompts;
    NullLauncher launcher;
    // The prompts and launcher stand in for every question and program start the measured code
    // raises. They are unset at the end, since these locals go away then.
    platform::setPrompts(&prompts);
    platform::setLauncher(&launcher);
    ProgramContext context;
    context.folder = QDir(o.work).filePath(QStringLiteral("program"));
    context.exeName = QStringLiteral("TOVIK");
    context.title = QStringLiteral("TOVIK");
    // Logs, reports and lists of an earlier run would grow from run to run.
    QDir(context.folder).removeRecursively();
    QDir().mkpath(context.folder);
    platform::setContext(context);

    Bench bench(o, prompts);
    std::vector<Figures> all;
    // Index 0 alone gets the small merge.
    for (qsizetype i = 0; i < o.sizes.size(); ++i)
        all.push_back(bench.measure(o.sizes[i], i == 0));

    QStringList startFailures;
    const std::vector<StartUpFigures> starts = measureStartUp(o, startFailures);

    std::vector<Row> rows;
    for (const Figures& f : all)
        addRows(rows, f, o);
    const DiaryFigures diary = runDiarySearch(o);
    rows.insert(rows.end(), diary.rows.begin(), diary.rows.end());
    say(QStringLiteral("== printed report"));
    // --smoke uses a comment of 12,800 characters and one run.
    const PrintFigures print = measurePrintedReport(o.work, o.smoke ? 12800 : 128000, o.smoke ? 1 : o.reps);
    rows.insert(rows.end(), print.rows.begin(), print.rows.end());
    addStartUpRows(rows, starts);
    for (const Figures& f : all)
        addSafeWriteRows(rows, f);
    say(QString());
    say(QStringLiteral(
            "Contact database benchmark: median of %1 run(s), wall time in ms; ratio = ours / theirs")
            .arg(o.reps));
    out() << formatTable(rows);
    say(QString());
    for (const Figures& f : all) {
        // The file size is turned into KiB first, so mib can show it beside the peaks.
        say(QStringLiteral(
                "Peak memory at %1 contacts (%2 file): %3 after loading, %4 after searching, %5 at start; "
                "abook --mutt-query: %6")
                .arg(formatCount(f.n), mib(static_cast<long>(f.fileBytes / 1024)), mib(f.ourLoadPeakKiB),
                     mib(f.ourSearchPeakKiB), mib(f.ourBaseKiB),
                     f.abookPeakKiB ? mib(f.abookPeakKiB) : QStringLiteral("n/a")));
    }
    say(QStringLiteral(
        "Fresh process: the first load and search of a new process, timed inside it (start-up excluded)."));
    say(QStringLiteral("Other rows: repeated in one process, each load after the table was emptied; "
                       "\"again\" repeats a search on the same table."));
    if (qEnvironmentVariableIsSet("TOVIK_PEER_GLIBC_TUNABLES"))
        say(QStringLiteral(
                "Our process runs with GLIBC_TUNABLES=%1 as ./run starts TOVIK; abook and grep with "
                "the environment as it was.")
                .arg(qEnvironmentVariable("GLIBC_TUNABLES")));

    // all is never empty, because main refuses an empty size list. With one size, big and small
    // are the same figures.
    const Figures& big = all.back();
    const Figures& small = all.front();
    auto get = [](const Figures& f, const char* key) -> std::optional<double> {
        auto it = f.ms.find(QString::fromLatin1(key));
        return it == f.ms.end() ? std::nullopt : it->second;
    };
    say(QString());
    say(QStringLiteral("Targets (at %1 contacts)").arg(formatCount(big.n)));
    const auto load = get(big, "fresh load"), search = get(big, "fresh search"),
               abookQ = get(big, "abook query");
    if (load && search && abookQ) {
        // For example, a load of 60 ms plus a search of 15 ms against an abook run of 100 ms gives
        // 0.75, which is MET.
        const double r = (*load + *search) / *abookQ;
        say(QStringLiteral("  load + word search <= abook --mutt-query:   ratio %1  %2  (fresh process)")
                .arg(r, 0, 'f', 2)
                .arg(verdict(r <= 1.0)));
    } else {
        say(QStringLiteral("  load + word search <= abook --mutt-query:   n/a"));
    }
    if (auto r = ratio(get(big, "search 1"), get(big, "grep")))
        say(QStringLiteral(
                "  word search <= 3 x grep -c -i:              ratio %1  %2  (first search after a load)")
                .arg(*r, 0, 'f', 2)
                .arg(verdict(*r <= 3.0)));
    if (auto r = ratio(get(big, "search 1 warm"), get(big, "grep")))
        say(QStringLiteral(
                "                                              ratio %1  %2  (the search repeated)")
                .arg(*r, 0, 'f', 2)
                .arg(verdict(*r <= 3.0)));
    // With --sizes 10000,100000 and 10,000 merge rows, 10,000 rows merged into 100,000 contacts
    // are set beside 1,000 rows into 10,000.
    if (auto r = ratio(get(big, "merge"), get(small, "merge small")))
        say(QStringLiteral("  merge %1 into %2 <= 12 x merge %3 into %4: ratio %5  %6")
                .arg(formatCount(o.mergeRows), formatCount(big.n), formatCount(std::max(1, o.mergeRows / 10)),
                     formatCount(small.n))
                .arg(*r, 0, 'f', 2)
                .arg(verdict(*r <= 12.0)));
    // Stays 0 when the fresh step failed, and the line is then left out.
    if (big.ourSearchPeakKiB > 0)
        say(QStringLiteral("  peak memory < 1 GiB:                        %1  %2  (load and search)")
                .arg(mib(big.ourSearchPeakKiB), verdict(big.ourSearchPeakKiB < 1024L * 1024L)));

    // Linear: eight times the comment takes at most ten times as long (the rest of the report only helps).
    if (print.ratio)
        say(QStringLiteral("  printed report, %1-character comment <= 10 x one of %2:  ratio %3  %4")
                .arg(formatCount(print.length), formatCount(print.length / 8))
                .arg(*print.ratio, 0, 'f', 2)
                .arg(verdict(*print.ratio <= 10.0)));

    say(QString());
    // The write targets use the figures of the largest contact size, whatever the start-up sizes
    // were.
    sayStartUpTargets(starts, get(big, "export"), get(big, "save"), get(big, "write"), get(big, "safe write"),
                      big.n);

    // Every failure of every step is printed and counted.
    int failures = 0;
    for (const QString& failure : startFailures) {
        say(QStringLiteral("FAILED: ") + failure);
        ++failures;
    }
    for (const Figures& f : all) {
        for (const QString& failure : f.failures) {
            say(QStringLiteral("FAILED at %1 contacts: %2").arg(formatCount(f.n), failure));
            ++failures;
        }
    }
    for (const QString& failure : diary.failures) {
        say(QStringLiteral("FAILED in the diary search: %1").arg(failure));
        ++failures;
    }
    for (const QString& failure : print.failures) {
        say(QStringLiteral("FAILED in the printed report: %1").arg(failure));
        ++failures;
    }
    platform::setPrompts(nullptr);
    platform::setLauncher(nullptr);
    // Ends with 1 when anything failed and 0 otherwise.
    return failures ? 1 : 0;
}

int usage() {
    // Exit code 2 marks a command line that was refused, apart from the 0 and 1 of a run.
    std::fprintf(stderr, "usage: tovik_bench [--work DIR] [--sizes N,N...] [--reps R] [--merge-rows M] "
                         "[--match-share S] [--no-peers] [--keep] [--large] | --smoke\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, since the platform is chosen then. A value the caller set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    // The child mode needs exactly two values, the file and the word, and only the prompts are set
    // up for it.
    if (args.size() == 3 && args[0] == QLatin1String("--fresh")) {
        BenchPrompts prompts;
        platform::setPrompts(&prompts);
        const int rc = freshChild(args[1], args[2]);
        platform::setPrompts(nullptr);
        return rc;
    }

    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Whether a value follows, checked only for the options that take one.
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == QLatin1String("--smoke")) {
            o.smoke = true;
            o.sizes = {100};
            o.reps = 1;
            o.mergeRows = 100;
            o.startSizes = {100};
        } else if (a == QLatin1String("--large")) {
            o.large = true;
        } else if (a == QLatin1String("--no-peers")) {
            o.peers = false;
        } else if (a == QLatin1String("--keep")) {
            o.keep = true;
        } else if (!hasValue) {
            return usage();
        } else if (a == QLatin1String("--work")) {
            // ++i takes the value, so the loop goes on after it.
            o.work = args[++i];
        } else if (a == QLatin1String("--reps")) {
            o.reps = args[++i].toInt(&ok);
        } else if (a == QLatin1String("--merge-rows")) {
            o.mergeRows = args[++i].toInt(&ok);
        } else if (a == QLatin1String("--match-share")) {
            o.share = args[++i].toDouble(&ok);
        } else if (a == QLatin1String("--sizes")) {
            o.sizes.clear();
            // For example, "1000,,5" fails at the empty part, and "0" is refused as below 1.
            for (const QString& s : args[++i].split(',')) {
                const int n = s.toInt(&ok);
                if (!ok || n < 1) return usage();
                o.sizes << n;
            }
        } else {
            return usage();
        }
        if (!ok) return usage();
    }
    // Reps and merge rows must be at least 1, the share must lie between 0 and 1, and at least one
    // size is needed.
    if (o.reps < 1 || o.mergeRows < 1 || o.share < 0 || o.share > 1 || o.sizes.isEmpty()) return usage();

    // Declared here so the temporary folder lasts through run and goes when main returns.
    QTemporaryDir temp;
    if (o.work.isEmpty()) {
        if (!temp.isValid()) return 1;
        o.work = temp.path();
    }
    QDir().mkpath(o.work);
    // Made absolute so every path built from it, including the one handed to the --fresh child,
    // stays valid whatever the current folder.
    o.work = QFileInfo(o.work).absoluteFilePath();
    return run(o);
}
