#include "modDiaryFiles.h"

#include "Platform.h"
#include "TextCodec.h"
#include "cLog.h"
#include "modConfig.h"
#include "modFirstRun.h"
#include "modString.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tovik {

QString gDiaryFile;

namespace {

const QString kDiarySection = QStringLiteral("diary");
const QString kDataPathKey = QStringLiteral("dataPath");

bool endsWithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
}

QString monthFileName(const QDate& date) {
    QString year = QString::number(date.year());
    if (year.size() == 1) year.prepend(QLatin1Char('0'));
    return QStringLiteral("D") + year + QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) +
           QStringLiteral(".dat");
}

// Month files of the folder, "D*.dat" in any letter case, sorted by name so that the order does not
// depend on the file system.
QStringList listMonthFiles(const QString& folder) {
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    dir.setNameFilters({QStringLiteral("D*.dat")});
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

// The list starts with 21 empty elements and grows in steps as the count passes multiples of 20.
void addToList(QStringList& list, int& count, const QString& path) {
    ++count;
    if (count >= list.size()) list.resize(count + 23);
    list[count] = path;
    if (count % 20 == 0) list.resize(count + 23);
}

} // namespace

void InitDiaryPaths(const QString& iniFile) {
    const QString ini = iniFile.isEmpty() ? gIniFile : iniFile;
    gDiaryDataPath = ReadINI(ini, kDiarySection, kDataPathKey);
    CheckDiaryDataPath(gDiaryDataPath);
    // A setting that names no folder here, even after the question, is used as an empty one: month
    // files put into it would land in the working folder under names such as "C:\Diary\D200507.dat".
    if (gDiaryDataPath.trimmed().isEmpty() || !QFileInfo(gDiaryDataPath).isDir())
        gDiaryDataPath = platform::context().folder;
    if (!endsWithSeparator(gDiaryDataPath)) gDiaryDataPath += QLatin1Char('/');
    gDiaryFile = GetDiaryFileNameForDate(platform::clock().now());
}

namespace {

int s_creationFailures = 0;
QString s_lastNotMade;

// Writable, or a folder that is there but has no room: the right folder all the same, where the write
// that needs the room tells why it fails. Asking for another would move the diary away from its files.
bool isTheFolder(QString& folder) {
    QString noRoom;
    if (IsPathWritable(folder, &noRoom)) return true;
    if (noRoom.isEmpty()) return false;
    gLog.log(QStringLiteral("The diary folder '") + folder + QStringLiteral("' has no room: ") + noRoom, 0);
    return true;
}

} // namespace

void CheckDiaryDataPath(QString& folder) {
    if (isTheFolder(folder)) return;

    const QString programFolder = platform::context().folder;
    QString answer =
        platform::prompts()
            .input(QStringLiteral("Enter the path of any existing Diary files from Zelmo Software - if you "
                                  "havent used this program before click OK to use the applications current "
                                  "directory"),
                   QStringLiteral("Zelmo Softwares Diary - Path for Datafiles"), programFolder)
            .value_or(QString());
    if (answer.isEmpty()) answer = programFolder;
    if (!endsWithSeparator(answer)) answer += QLatin1Char('/');

    if (isTheFolder(answer)) {
        WriteINI(kDiarySection, kDataPathKey, answer, gIniFile);
        folder = answer;
        return;
    }
    platform::prompts().message(QStringLiteral("The path you chose does not exist , or is invalid. \n"
                                               "Please run the config screen again."),
                                MsgButtons::OK, MsgIcon::None, QStringLiteral("Path not valid - run Config"));
}

QString GetDiaryFileNameForDate(const QDate& date) {
    // A folder set without its separator would otherwise put the file beside the folder.
    QString folder = gDiaryDataPath;
    if (!folder.isEmpty() && !endsWithSeparator(folder)) folder += QLatin1Char('/');
    const QString fileName = monthFileName(date);
    const QString name = folder + fileName;
    if (QFileInfo::exists(name)) return name;

    // The diary program may have written the same month as "D200507.DAT".
    for (const QString& existing : listMonthFiles(folder))
        if (existing.compare(fileName, Qt::CaseInsensitive) == 0) return folder + existing;

    QString error;
    if (!AppendToDiaryFile(name, "\r\n", &error)) {
        ++s_creationFailures;
        s_lastNotMade = name;
        gLog.log(QStringLiteral("ErrGetDiaryFileNameForDate: Cant open ") + name, 0);
        platform::prompts().message(
            QStringLiteral("Cant open the file ") + name +
                QStringLiteral("\nMake sure another program is not using it\n") + error,
            MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Problem creating datafile"));
    }
    return name;
}

int DiaryFileCreationFailures() {
    return s_creationFailures;
}

QString LastDiaryFileNotMade() {
    return s_lastNotMade;
}

int CreateDiaryDataFileList(const QDate& from, const QDate& to, QStringList& list, bool allFiles) {
    list = QStringList(21);
    int count = 0;

    if (allFiles) {
        const QStringList files = listMonthFiles(gDiaryDataPath);
        if (files.isEmpty()) {
            gLog.log(
                QStringLiteral("hmmm.. cant seem to find any datafiles - aborting CreateDiaryDataFileList"),
                0);
            return 0;
        }
        for (const QString& file : files)
            addToList(list, count, JoinPath(gDiaryDataPath, file));
    } else {
        // Every month from the from month to the to month, each file created when missing. A to month
        // before the from month gives just the two months.
        QSet<QString> range;
        range.insert(QFileInfo(GetDiaryFileNameForDate(from)).fileName());
        range.insert(QFileInfo(GetDiaryFileNameForDate(to)).fileName());
        const QDate first(from.year(), from.month(), 1);
        const QDate last(to.year(), to.month(), 1);
        for (QDate month = first.addMonths(1); month.isValid() && month < last; month = month.addMonths(1))
            range.insert(QFileInfo(GetDiaryFileNameForDate(month)).fileName());

        QString folder = gDiaryDataPath;
        if (!folder.isEmpty() && !endsWithSeparator(folder)) folder += QLatin1Char('/');
        const QStringList files = listMonthFiles(folder);
        if (files.isEmpty()) {
            platform::prompts().message(
                QStringLiteral("There are no datafiles in the directory ") + gDiaryDataPath, MsgButtons::OK);
            return 0;
        }
        for (const QString& file : files)
            if (range.contains(file)) addToList(list, count, folder + file);
    }

    list.resize(count + 2);
    return count;
}

QString FindDiaryDataPath() {
    const QString programFolder = platform::context().folder;
    const QString diaryIni = platform::programFile(QStringLiteral("diary.ini"));
    const QString otherIni = platform::programFile(QStringLiteral("pellorin.ini"));

    QString result;
    bool fromDiaryIni = false;
    if (QFileInfo::exists(diaryIni)) {
        gLog.log(QStringLiteral("Diary INI file found in current directory"), 0);
        result = ReadINI(diaryIni, kDiarySection, kDataPathKey);
        fromDiaryIni = !result.isEmpty();
    }
    if (!fromDiaryIni) {
        if (QFileInfo::exists(otherIni)) {
            gLog.log(QStringLiteral("Diary INI file found in ") + programFolder, 0);
            result = ReadINI(otherIni, kDiarySection, kDataPathKey);
        } else {
            QString answer =
                platform::prompts()
                    .input(QStringLiteral("Please enter the directory where Zelmo Software's Diary is "
                                          "installed. This is so you can view a files history - ie when it "
                                          "was edited and when you worked on it.\n"
                                          "If you dont have the diary installed, press cancel"),
                           QStringLiteral("Path where Zelmo Software's Diary is installed"),
                           QStringLiteral("C:\\Program Files\\zelmo\\diary"))
                    .value_or(QString());
            if (answer.isEmpty()) {
                result = programFolder;
            } else {
                if (endsWithSeparator(answer)) answer.chop(1);
                result = ReadINI(answer + QStringLiteral("/pellorin.ini"), kDiarySection, kDataPathKey);
            }
        }
    }
    if (result.isEmpty()) result = programFolder;
    gLog.log(QStringLiteral("Diary Files are located in :") + result, 0);
    return result;
}

namespace {
QString appendJournal() {
    return platform::programFile(platform::context().exeName + QStringLiteral(".appending"));
}
} // namespace

bool AppendToDiaryFile(const QString& file, QByteArrayView bytes, QString* errorText) {
    return appendNoted(file, bytes, appendJournal(), errorText);
}

void SettleDiaryAppend() {
    settleNotedAppend(appendJournal());
}

void ResetDiaryPaths() {
    gDiaryFile.clear();
}

} // namespace tovik
