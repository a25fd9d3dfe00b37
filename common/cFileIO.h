// Text file object: reads, writes and appends a file line by line. It reports its own failures (a
// message box or a program-log line) and never passes an error to its caller.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QFile;

namespace tovik {

class FileRewriter;
class LineReader;

class cFileIO {
public:
    cFileIO();
    explicit cFileIO(const QString& name);
    // A file still open for OUTPUT is completed as on closeFile.
    ~cFileIO();
    cFileIO(const cFileIO&) = delete;
    cFileIO& operator=(const cFileIO&) = delete;

    // True when fname names a plain, visible file.
    bool Exists() const;
    void init(const QString& name);
    // Waits at most about seconds until the file can be opened for reading.
    bool waitUntilFileCanBeOpened(int seconds);
    // Mode "INPUT", "OUTPUT" or "APPEND" in any case. OUTPUT replaces the old file only when closed
    // after a complete write. Returns whether the file is open.
    bool openFile(const QString& mode, bool quiet = false);
    void printLine(const QString& text, bool quiet = false);
    // Opens for appending and closes again when the object is not open.
    void appendLine(const QString& text, bool quiet = false);
    // Appends prefix + element for elements 1 .. last that are not blank (element 0 is skipped).
    void dumpArray(const QStringList& lines, bool quiet = false, const QString& prefix = QString());
    // The next line; the empty text at the end of the file, which also turns moreData false. A read
    // error shows the Abort/Retry/Ignore box: Retry opens the file again and goes on at the line that
    // failed; Ignore and Abort end the read (moreData false), Abort also asks the program to end.
    QString getLine();
    void closeFile();
    // Deletes the file; every error is ignored.
    void Clear();
    void setFname(const QString& name);
    QString fname() const { return m_fname; }
    bool moreData() const { return m_moreData; }
    // Every line followed by separator, plus one more separator; closes the file afterwards.
    QString LoadFileToString(const QString& separator);

    bool isOpen() const { return m_isOpen; }
    // True once a read was abandoned through the read-error box's Abort: what was read is incomplete.
    // After Ignore, what was read stands as the file's content.
    bool readFailed() const { return m_readFailed; }

private:
    enum class Mode { None, Input, Output, Append };
    void reportWriteFailure(const QString& what, const QString& description, bool quiet);
    bool writeLine(const QString& text, QString& errorText);
    void reopenForRetry();

    QString m_fname;
    int m_handle = 0;
    bool m_moreData = false;
    bool m_isOpen = false;
    bool m_readFailed = false;
    bool m_writeFailed = false;
    bool m_quiet = false;
    qint64 m_linesRead = 0; // lines getLine has given since the file was opened
    QString m_retryError;
    Mode m_mode = Mode::None;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<FileRewriter> m_saveFile;
    std::unique_ptr<LineReader> m_reader;
};

} // namespace tovik
