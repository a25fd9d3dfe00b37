#include "TextCodec.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace tovik {

namespace {
// Code points of bytes 0x80..0x9F. The five unassigned bytes map to the C1 control of the same value,
// which makes decoding and encoding exact inverses over all 256 bytes.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}
} // namespace

QString decodeWindows1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray encodeWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHigh[i] == u) {
                mapped = char(0x80 + i);
                break;
            }
        }
        out.append(mapped);
    }
    return out;
}

QString decodeLine(const QByteArray& bytes) {
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return QString::fromLatin1(bytes);
    if (isValidUtf8(bytes)) return QString::fromUtf8(bytes);
    return decodeWindows1252(bytes);
}

QByteArray encodeLine(const QString& text) { return text.toUtf8(); }

LineReader::LineReader(QIODevice* device) : m_device(device) {}

bool LineReader::fill() {
    if (m_eof || m_error) return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const QByteArray chunk = m_device->read(1 << 16);
    if (chunk.isEmpty()) {
        if (auto* file = qobject_cast<QFileDevice*>(m_device); file && file->error() != QFileDevice::NoError)
            m_error = true;
        m_eof = true;
        return false;
    }
    m_buffer.append(chunk);
    return true;
}

bool LineReader::readRawLine(QByteArray& line) {
    if (m_error) return false;
    qsizetype scan = m_pos;
    for (;;) {
        const qsizetype n = m_buffer.size();
        bool needMore = false;
        for (qsizetype i = scan; i < n; ++i) {
            const char c = m_buffer[i];
            if (m_mode == Mode::Lf) {
                if (c != '\n') continue;
                qsizetype end = i;
                if (end > m_pos && m_buffer[end - 1] == '\r') --end;
                line = m_buffer.mid(m_pos, end - m_pos);
                m_pos = i + 1;
                return true;
            }
            if (c == '\n' && m_mode == Mode::Unknown) {
                // The first line end is a lone LF (a CR LF is taken at its CR).
                m_mode = Mode::Lf;
                line = m_buffer.mid(m_pos, i - m_pos);
                m_pos = i + 1;
                return true;
            }
            if (c == '\r') {
                if (i + 1 >= n && !m_eof) {
                    // Whether an LF follows is in the next chunk.
                    scan = i;
                    needMore = true;
                    break;
                }
                m_mode = Mode::CrLf;
                line = m_buffer.mid(m_pos, i - m_pos);
                m_pos = (i + 1 < n && m_buffer[i + 1] == '\n') ? i + 2 : i + 1;
                return true;
            }
        }
        if (!needMore) scan = n;
        const qsizetype consumed = m_pos;
        if (!fill()) {
            if (m_error || m_pos >= m_buffer.size()) return false;
            qsizetype end = m_buffer.size();
            if (m_mode != Mode::Lf && m_buffer[end - 1] == '\r') --end;
            line = m_buffer.mid(m_pos, end - m_pos);
            m_pos = m_buffer.size();
            return true;
        }
        scan -= consumed;
    }
}

bool LineReader::readLine(QString& line) {
    QByteArray raw;
    if (!readRawLine(raw)) return false;
    line = decodeLine(raw);
    return true;
}

QStringList splitLines(const QByteArray& content) {
    QByteArray copy = content;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(&buffer);
    QStringList lines;
    QString line;
    while (reader.readLine(line)) lines.append(line);
    return lines;
}

bool readTextFile(const QString& path, QStringList& lines, QString* errorText) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errorText) *errorText = f.errorString();
        return false;
    }
    LineReader reader(&f);
    QStringList out;
    QString line;
    while (reader.readLine(line)) out.append(line);
    if (reader.error()) {
        if (errorText) *errorText = f.errorString();
        return false;
    }
    lines = out;
    return true;
}

bool writeTextFile(const QString& path, const QStringList& lines, QString* errorText) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (errorText) *errorText = f.errorString();
        return false;
    }
    QByteArray chunk;
    for (const QString& line : lines) {
        chunk.append(encodeLine(line));
        chunk.append("\r\n", 2);
        if (chunk.size() > (1 << 20)) {
            if (f.write(chunk) != chunk.size()) break;
            chunk.clear();
        }
    }
    if (!chunk.isEmpty()) f.write(chunk);
    if (!f.commit()) {
        if (errorText) *errorText = f.errorString();
        return false;
    }
    return true;
}

bool appendTextLine(const QString& path, const QString& line, QString* errorText) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (errorText) *errorText = f.errorString();
        return false;
    }
    QByteArray bytes = encodeLine(line);
    bytes.append("\r\n", 2);
    const bool ok = f.write(bytes) == bytes.size() && f.flush();
    if (!ok && errorText) *errorText = f.errorString();
    return ok;
}

} // namespace tovik
