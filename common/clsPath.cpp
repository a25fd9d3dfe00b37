/*
 * Holds one folder path in m_path. initFull sets the path, and init only checks it again or
 * creates it. Creation goes through MakePathAux, which makes every missing level at once. The two
 * listing methods reset a clsArray with init(99) and then Add each entry, so the entries fill
 * positions 1..count of the list.
 */
#include "clsPath.h"

#include "Platform.h"
#include "clsArray.h"

#include <QDir>
#include <QFileInfo>

namespace tovik {

QString clsPath::getFullName(bool trailingSeparator) {
    if (m_path.isEmpty()) {
        platform::prompts().message(
            QStringLiteral("The path hasnt been initialised yet (you havent told me the name!)"));
        return QString();
    }
    // A forward slash is added whatever separators the stored path uses.
    return trailingSeparator ? m_path + QLatin1Char('/') : m_path;
}

void clsPath::init(const QString& parentFolder, const QString& folderName, bool create) {
    // Creation works on the path already stored; with none stored, Exists is false, MakePathAux
    // turns down the empty path, and getFullName then reports the missing name.
    if (create && !Exists()) CreateFullDirectory();
    m_path = getFullName(false);
    if (create && !m_path.isEmpty() && !Exists()) {
        platform::prompts().message(QStringLiteral("Cant initialise the path ") + folderName +
                                    QStringLiteral("\nunder the parent ") + parentFolder +
                                    QStringLiteral("\n\nErr = the folder could not be created"));
    }
}

void clsPath::initFull(QString& path, bool create) {
    path = path.trimmed();
    // Only one separator is removed: "a//" becomes "a/".
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) path.chop(1);
    m_path = path;
    if (create && !Exists()) {
        MakePathAux(path);
        if (!Exists()) {
            platform::prompts().message(QStringLiteral("initFull : Error creating the full directory\nErr = "
                                                       "the folder ") +
                                        path + QStringLiteral(" could not be created"));
        }
    }
}

QString clsPath::ExtractParent(const QString& path) const {
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // Either separator counts: "C:\x/y.txt" gives "C:\x/".
    return at < 0 ? QString() : path.left(at + 1);
}

bool clsPath::MakePathAux(const QString& path) {
    if (path.isEmpty()) return false;
    // mkpath creates every missing level without touching the process's current folder.
    QDir().mkpath(path);
    // The result is read back from the file system, so a folder that already existed also counts
    // as success.
    return QFileInfo(path).isDir();
}

bool clsPath::Exists() const {
    return !m_path.isEmpty() && QFileInfo(m_path).isDir();
}

QDateTime clsPath::DateCreated() {
    m_dateStamp = QFileInfo(m_path).lastModified();
    return m_dateStamp;
}

int clsPath::GetListOFiles(clsArray& list, const QString& pattern) {
    int size = 99;
    list.init(size);
    // "*.*" matches every file, as it does in the original system, names without a dot included.
    QString filter = pattern.trimmed();
    if (filter.isEmpty() || filter == QLatin1String("*.*")) filter = QStringLiteral("*");
    const QStringList names =
        QDir(m_path).entryList({filter}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        list.Add(m_path + QLatin1Char('/') + name);
    return static_cast<int>(names.size());
}

int clsPath::GetListOfSubDirectories(clsArray& list) {
    int size = 99;
    list.init(size);
    const QDir dir(m_path);
    // Files are listed along with folders and are blanked below, so the returned count includes
    // them.
    const QStringList names = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        list.Add(name);
    const int count = static_cast<int>(names.size());
    for (int i = 1; i <= count; ++i) {
        // The entries are bare names, so each one is joined to the folder before it is tested.
        if (QFileInfo(dir.filePath(list.Item(i))).isFile()) list.Item(i, QString());
    }
    return count;
}

bool clsPath::CreateFullDirectory() {
    return MakePathAux(m_path);
}

} // namespace tovik
