// Text of user files: written as UTF-8 with CR LF line ends; read line by line, where a line that is
// not valid UTF-8 is decoded as Windows-1252 so files of older installations read correctly.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace tovik {

QString decodeWindows1252(const QByteArray& bytes);
// Characters outside Windows-1252 become "?".
QByteArray encodeWindows1252(const QString& text);
// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString decodeLine(const QByteArray& bytes);
QString decodeLine(QByteArrayView bytes);
QByteArray encodeLine(const QString& text);

// Reads lines from a device. A line ends at CR LF or at a lone CR, and a lone LF stays inside the
// line; when the first line end of the input is a lone LF, every line ends at LF instead. A last
// line without a line end is still a line; an input that ends with a line end has no empty last line.
class LineReader {
public:
    explicit LineReader(QIODevice* device);
    // Reads the lines of content held in memory; readLineView gives views into content itself.
    explicit LineReader(const QByteArray& content);
    // False at the end of the input or on a read error (see error()).
    bool readLine(QString& line);
    bool readRawLine(QByteArray& line);
    // The bytes of the next line without its line end, left in the reader's buffer: valid until the
    // next read.
    bool readLineView(QByteArrayView& line);
    bool error() const { return m_error; }
    bool lfOnly() const { return m_mode == Mode::Lf; }

private:
    bool fill();
    // Takes bytes [m_pos, end) as the line and goes on at next.
    QByteArrayView take(qsizetype end, qsizetype next);
    enum class Mode { Unknown, CrLf, Lf };
    QIODevice* m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_error = false;
    Mode m_mode = Mode::Unknown;
};

// Splits a whole file's content into lines by the same rule.
QStringList splitLines(const QByteArray& content);

// Reads a whole text file into lines. False when it cannot be opened or read; errorText says why.
bool readTextFile(const QString& path, QStringList& lines, QString* errorText = nullptr);
// Rewrites a file completely through QSaveFile: the old file is replaced only after the whole new
// content is written. Every line gets CR LF.
bool writeTextFile(const QString& path, const QStringList& lines, QString* errorText = nullptr);
// Appends one line and its CR LF with a single write in append mode.
bool appendTextLine(const QString& path, const QString& line, QString* errorText = nullptr);

} // namespace tovik
