// One folder path: stored, created level by level on request, tested, and listed.
#pragma once

#include <QDateTime>
#include <QString>

namespace tovik {

class clsArray;

class clsPath {
public:
    bool deleteAllFiles(const QString&) { return false; }
    void createSubDir(const QString&) {}
    // The stored path, with a trailing "/" when trailingSeparator. With no path stored it says so
    // and gives "".
    QString getFullName(bool trailingSeparator = false);
    // Checks the stored path again, creating it when create is set; parent and name are not used to
    // form the path.
    void init(const QString& parentFolder, const QString& folderName, bool create);
    // Trims the caller's path and removes one trailing separator from it, stores it, and with create
    // makes every missing level. A folder that still does not exist then is reported.
    void initFull(QString& path, bool create);
    // The path up to and including its last "/" or "\"; "" when it has none.
    QString ExtractParent(const QString& path) const;
    // Creates every missing level of the path; true when the folder exists afterwards.
    bool MakePathAux(const QString& path);
    bool Exists() const;
    // The folder's time stamp as the file system reports it (last modified).
    QDateTime DateCreated();
    int numfiles() const { return m_numFiles; }
    int numSubFolders() const { return m_numSubFolders; }
    // Fills list with "<path>/<name>" of each plain, not hidden file matching pattern, by name;
    // returns the count.
    int GetListOFiles(clsArray& list, const QString& pattern);
    // Fills list with the names of every entry of the folder, files then blanked to "", so that only
    // folder names remain; returns the count of entries, blanked files included.
    int GetListOfSubDirectories(clsArray& list);

private:
    bool CreateFullDirectory();

    QString m_path;
    QDateTime m_dateStamp;
    int m_numFiles = 0;
    int m_numSubFolders = 0;
};

} // namespace tovik
