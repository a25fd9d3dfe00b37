// Text of user files: written as UTF-8 with CR LF line ends; read line by line, where a line that is
// not valid UTF-8 is decoded as Windows-1252 so files of older installations read correctly.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

class QFile;

namespace tovik {

QString decodeWindows1252(const QByteArray& bytes);
// Characters outside Windows-1252 become "?".
QByteArray encodeWindows1252(const QString& text);
// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString decodeLine(const QByteArray& bytes);
QString decodeLine(QByteArrayView bytes);
QByteArray encodeLine(const QString& text);

// Reads lines from a device. With LineEnds::Any, each of CR LF, LF and CR ends a line wherever it
// stands: the programs' own files hold one entry a line, and a Linux tool (sed, echo >>) ends the
// lines it writes with LF amid CR LF lines. With LineEnds::AsTheFirst, for files whose lines may hold
// LFs as text, a line ends at CR LF or at a lone CR, and a lone LF stays inside the line; when the
// first line end of the input is a lone LF, every line ends at LF instead. A last line without a line
// end is still a line; an input that ends with a line end has no empty last line.
class LineReader {
public:
    enum class LineEnds { AsTheFirst, Any };
    explicit LineReader(QIODevice* device, LineEnds ends = LineEnds::Any);
    // Reads the lines of content held in memory; readLineView gives views into content itself.
    explicit LineReader(const QByteArray& content, LineEnds ends = LineEnds::Any);
    // False at the end of the input or on a read error (see error()).
    bool readLine(QString& line);
    bool readRawLine(QByteArray& line);
    // The bytes of the next line without its line end, left in the reader's buffer: valid until the
    // next read.
    bool readLineView(QByteArrayView& line);
    bool error() const { return m_error; }
    bool lfOnly() const { return m_mode == Mode::Lf; }
    // Bytes looked at in search of line ends so far: about the input's size, whatever its line ends.
    qint64 bytesExamined() const { return m_examined; }

private:
    bool fill();
    // Takes bytes [m_pos, end) as the line and goes on at next.
    QByteArrayView take(qsizetype end, qsizetype next);
    // The first CR at or after from, or -1. A file with LF ends may hold no CR at all, so a CR found
    // ahead, or the end of the bytes known to hold none, is kept: no byte is searched twice.
    qsizetype nextCr(qsizetype from);
    enum class Mode { Unknown, CrLf, Lf, Any };
    QIODevice* m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_error = false;
    Mode m_mode = Mode::Unknown;
    qsizetype m_crAt = -1;         // the last CR found, or -1
    qsizetype m_crSearchedTo = 0;  // bytes before this were searched for a CR
    qint64 m_examined = 0;
};

// Splits a whole file's content into lines by the rule given.
QStringList splitLines(const QByteArray& content, LineReader::LineEnds ends = LineReader::LineEnds::Any);

// Reads a whole text file into lines, each of CR LF, LF and CR ending a line. False when it cannot be
// opened or read; errorText says why.
bool readTextFile(const QString& path, QStringList& lines, QString* errorText = nullptr);

// Every rewrite of a file goes through this writer. The new content goes to a temporary file beside
// the old one and replaces it only when every byte was written. Each write goes straight to the
// system and its count is checked, since a buffered writer can report success when its last bytes
// cannot be written (a file-size limit, a full disk) and then put the cut-off file in place of the old
// one. After the first failed write nothing more is written and commit() gives false. After the rename
// the folder is synced too, so that a power cut cannot bring the old file back.
//
// The temporary file has no name while it is written, so a kill then leaves nothing; only from just
// before the rename it is "<file>.tovik-rewrite-" and six letters or digits. Where the system refuses
// that name (no /proc, a sandbox's policy), the content is copied to a file of that name. A kill in that
// moment leaves it, so each rewrite first removes such files of its own file that no rewrite holds any more,
// and nothing else. A link is followed: the file it names is replaced and keeps its mode.
class FileRewriter {
public:
    explicit FileRewriter(const QString& path);
    // A rewrite that was not committed leaves the old file as it was.
    ~FileRewriter();
    FileRewriter(const FileRewriter&) = delete;
    FileRewriter& operator=(const FileRewriter&) = delete;

    bool open();
    // Writes the bytes now. False when they, or an earlier write, could not be written completely.
    bool write(QByteArrayView bytes);
    // Adds the line and a CR LF to a buffer that is written in large pieces.
    bool writeLine(const QString& line);
    // The same for a line that is UTF-8 already.
    bool writeLineBytes(QByteArrayView line);
    // Room to build a UTF-8 line in place at the end of that buffer; endLine() ends it.
    std::string& lineBuffer() { return m_pending; }
    bool endLine();
    // Writes what is buffered, then replaces the old file. False, with the old file left in place,
    // when anything failed.
    bool commit();
    // Gives the rewrite up: the old file stays.
    void cancel();
    bool failed() const { return m_failed; }
    // The QFileDevice::FileError number and the system's text of the first failure.
    int error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // The system's error number (errno) of the first failure, 0 when there was none.
    int systemError() const { return m_systemError; }

private:
    bool fail(int error, const QString& text, int systemError = 0);
    bool failSystem(int error, int systemError);
    bool flushPending();
    // Creates the temporary file under its recognisable name; 0, or the system's error number.
    int openNamedTemporary(unsigned mode);
    // Gives the unnamed temporary file its recognisable name.
    bool nameTemporary();
    // Where the system refuses that name, moves the content to a named temporary file.
    bool copyToNamedTemporary();
    QString m_path;
    QByteArray m_target;   // the file replaced: m_path with its links followed
    QByteArray m_tempName; // the temporary file's name, once it has one
    int m_fd = -1;
    std::string m_pending;
    bool m_failed = false;
    int m_error = 0;
    int m_systemError = 0;
    QString m_errorString;
};

// True for the system errors of a write that found no room: a full disk, a full quota, no free file
// entries, a file-size limit.
bool isNoRoomError(int systemError);

// Rewrites a file completely through FileRewriter. Every line gets CR LF. On failure errorText gets
// the system's text and systemError its number.
bool writeTextFile(const QString& path, const QStringList& lines, QString* errorText = nullptr,
                   int* systemError = nullptr);
// Appends one line and its CR LF with a single write in append mode, through appendWhole.
bool appendTextLine(const QString& path, const QString& line, QString* errorText = nullptr);
// Writes bytes at the end of a file of the programs' own (a log, the audit log, an archive), opened
// with QIODevice::Append | QIODevice::Unbuffered, in one write where the system allows. When they
// cannot all be written (a full disk, a file-size limit), the part that was written is cut off again,
// so the file ends as it did before and holds no torn line; the result is then false and errorText
// gives the system's reason.
//
// A kill during the write can still leave part of a record, as the system ends a large write between
// pages and keeps what it wrote. So appends to a file take turns under the system's lock on it, and
// each first cuts off what follows the file's last line end (CR or LF): with every append of the
// programs whole or under way under that lock, such bytes are a record that a killed append left
// unfinished. What is cut goes to the program log (platform::logCutRecord).
bool appendWhole(QFile& file, QByteArrayView bytes, QString* errorText = nullptr);

// Appends bytes to a file that another program appends to as well, in its own way (the diary
// program's month files), whose last line may end without a line end. Nothing there is cut but what a
// killed append of this program left: the bytes and where they go are first noted in journal, and
// settleNotedAppend(journal), at the next such append or at the next start, cuts back a part of them
// that is still the file's end, and writes it to the program log. Bytes that follow it stay, as they
// are another program's, and so does a part no longer than the line end that the bytes begin with (put
// there to end the other program's last line), as that program may have ended its line with it. The
// journal serves one process at a time.
bool appendNoted(const QString& path, QByteArrayView bytes, const QString& journal,
                 QString* errorText = nullptr);
void settleNotedAppend(const QString& journal);

} // namespace tovik
