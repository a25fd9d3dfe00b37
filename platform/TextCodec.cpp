#include "TextCodec.h"

#include "Platform.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovik {

namespace {
// Code points of bytes 0x80..0x9F. The five unassigned bytes map to the C1 control of the same value,
// which makes decoding and encoding exact inverses over all 256 bytes.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes read from the device at a time.
constexpr qsizetype kReadChunk = 1 << 16;

bool isAscii(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Blocks without an early exit, which the compiler turns into wide loads.
    for (; i + 32 <= n; i += 32) {
        unsigned char high = 0;
        for (int k = 0; k < 32; ++k)
            high |= p[i + k];
        if (high & 0x80) return false;
    }
    for (; i < n; ++i) {
        if (p[i] & 0x80) return false;
    }
    return true;
}

QString decodeWindows1252View(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}
} // namespace

QString decodeWindows1252(const QByteArray& bytes) {
    return decodeWindows1252View(bytes);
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
    return decodeLine(QByteArrayView(bytes));
}

QString decodeLine(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    // One pass decodes and checks: for valid input the decoder gives what QString::fromUtf8 gives.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError()) return text;
    return decodeWindows1252View(bytes);
}

QByteArray encodeLine(const QString& text) {
    return text.toUtf8();
}

LineReader::LineReader(QIODevice* device, LineEnds ends)
    : m_device(device), m_mode(ends == LineEnds::Any ? Mode::Any : Mode::Unknown) {}

LineReader::LineReader(const QByteArray& content, LineEnds ends)
    : m_device(nullptr), m_buffer(content), m_eof(true),
      m_mode(ends == LineEnds::Any ? Mode::Any : Mode::Unknown) {}

bool LineReader::fill() {
    if (m_eof || m_error) return false;
    // The unfinished line moves to the front and the next bytes are read in behind it.
    const qsizetype keep = m_buffer.size() - m_pos;
    if (m_pos > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(keep));
        m_crAt = m_crAt >= m_pos ? m_crAt - m_pos : -1;
        m_crSearchedTo = std::max<qsizetype>(m_crSearchedTo - m_pos, 0);
        m_pos = 0;
    }
    m_buffer.resize(keep + kReadChunk);
    const qint64 got = m_device->read(m_buffer.data() + keep, kReadChunk);
    m_buffer.resize(keep + std::max<qint64>(got, 0));
    if (got <= 0) {
        if (auto* file = qobject_cast<QFileDevice*>(m_device); file && file->error() != QFileDevice::NoError)
            m_error = true;
        m_eof = true;
        return false;
    }
    return true;
}

QByteArrayView LineReader::take(qsizetype end, qsizetype next) {
    const QByteArrayView line(m_buffer.constData() + m_pos, end - m_pos);
    m_pos = next;
    return line;
}

qsizetype LineReader::nextCr(qsizetype from) {
    // Searches start ever further on, so a CR found at or after from is the first one there.
    if (m_crAt >= from) return m_crAt;
    const qsizetype start = std::max(from, m_crSearchedTo);
    const qsizetype n = m_buffer.size();
    if (start >= n) return -1;
    const void* hit = std::memchr(m_buffer.constData() + start, '\r', size_t(n - start));
    if (!hit) {
        m_examined += n - start;
        m_crAt = -1;
        m_crSearchedTo = n;
        return -1;
    }
    m_crAt = static_cast<const char*>(hit) - m_buffer.constData();
    m_examined += m_crAt + 1 - start;
    m_crSearchedTo = m_crAt + 1;
    return m_crAt;
}

bool LineReader::readLineView(QByteArrayView& line) {
    if (m_error) return false;
    qsizetype scan = m_pos;
    for (;;) {
        const char* const data = m_buffer.constData();
        const qsizetype n = m_buffer.size();
        // Each search stops at the line's end, so a line costs about its own length.
        const auto find = [this, data](char c, qsizetype from, qsizetype to) -> qsizetype {
            if (from >= to) return -1;
            const void* hit = std::memchr(data + from, c, size_t(to - from));
            const qsizetype at = hit ? static_cast<const char*>(hit) - data : -1;
            m_examined += (hit ? at + 1 : to) - from;
            return at;
        };
        if (m_mode == Mode::Lf) {
            const qsizetype lf = find('\n', scan, n);
            if (lf >= 0) {
                // A CR right before the LF is part of the line end.
                line = take(lf > m_pos && data[lf - 1] == '\r' ? lf - 1 : lf, lf + 1);
                return true;
            }
            scan = n;
        } else {
            const qsizetype cr = nextCr(scan);
            if (m_mode == Mode::Unknown || m_mode == Mode::Any) {
                const qsizetype lf = find('\n', scan, cr < 0 ? n : cr);
                if (lf >= 0) {
                    // A lone LF (a CR LF is taken at its CR); when it is the first line end, LF ends
                    // every line from here on.
                    if (m_mode == Mode::Unknown) m_mode = Mode::Lf;
                    line = take(lf, lf + 1);
                    return true;
                }
            }
            if (cr >= 0 && (cr + 1 < n || m_eof)) {
                if (m_mode == Mode::Unknown) m_mode = Mode::CrLf;
                line = take(cr, cr + 1 < n && data[cr + 1] == '\n' ? cr + 2 : cr + 1);
                return true;
            }
            // A CR at the end of the buffer waits for the next chunk, which tells whether an LF follows.
            scan = cr >= 0 ? cr : n;
        }
        const qsizetype consumed = m_pos;
        if (!fill()) {
            if (m_error || m_pos >= m_buffer.size()) return false;
            qsizetype end = m_buffer.size();
            if (m_mode != Mode::Lf && m_buffer.at(end - 1) == '\r') --end;
            line = take(end, m_buffer.size());
            return true;
        }
        scan -= consumed;
    }
}

bool LineReader::readRawLine(QByteArray& line) {
    QByteArrayView view;
    if (!readLineView(view)) return false;
    line = view.toByteArray();
    return true;
}

bool LineReader::readLine(QString& line) {
    QByteArrayView view;
    if (!readLineView(view)) return false;
    line = decodeLine(view);
    return true;
}

QStringList splitLines(const QByteArray& content, LineReader::LineEnds ends) {
    QByteArray copy = content;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(&buffer, ends);
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines.append(line);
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
    while (reader.readLine(line))
        out.append(line);
    if (reader.error()) {
        if (errorText) *errorText = f.errorString();
        return false;
    }
    lines = out;
    return true;
}

namespace {
// Bytes that FileRewriter::writeLine collects before writing them.
constexpr qsizetype kRewriteChunk = 1 << 20;

// A temporary file of a rewrite of <file> is named <file> + this + six letters or digits.
constexpr char kRewriteMark[] = ".tovik-rewrite-";
constexpr int kRewriteRandom = 6;

QByteArray folderOf(const QByteArray& path) {
    return QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
}

// A rename is on disk only once its folder is: without this a power cut soon after a save can bring
// the old file back. A folder that cannot be synced changes nothing: the new file is in place.
void syncFolderOf(const QByteArray& path) {
    const int fd = ::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

QByteArray rewriteTemporaryName(const QByteArray& target) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target + kRewriteMark;
    for (int i = 0; i < kRewriteRandom; ++i)
        name += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
    return name;
}

bool isRewriteTemporaryOf(const char* entry, const QByteArray& prefix) {
    if (std::strncmp(entry, prefix.constData(), size_t(prefix.size())) != 0) return false;
    const char* rest = entry + prefix.size();
    if (std::strlen(rest) != size_t(kRewriteRandom)) return false;
    return std::all_of(rest, rest + kRewriteRandom, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// A rewrite holds its temporary file under this lock until the rename, so that another rewrite of the
// file never takes it for a leftover.
void holdUntilRenamed(int fd) {
    ::flock(fd, LOCK_EX | LOCK_NB);
}

// Removes the temporary files that killed rewrites of target left beside it. A rewrite holds its
// temporary file locked until the rename, so one that is still running keeps its file.
void removeRewriteLeftovers(const QByteArray& target) {
    const QByteArray folder = folderOf(target);
    const QByteArray prefix =
        QFile::encodeName(QFileInfo(QFile::decodeName(target)).fileName()) + kRewriteMark;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    QList<QByteArray> found;
    while (const dirent* entry = ::readdir(dir))
        if (isRewriteTemporaryOf(entry->d_name, prefix)) found.append(folder + '/' + entry->d_name);
    ::closedir(dir);
    for (const QByteArray& path : std::as_const(found)) {
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat open {};
        struct stat named {};
        // Still the same file under that name, and held by no rewrite.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) &&
            ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
            open.st_ino == named.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

bool isNoRoomError(int systemError) {
    return systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG;
}

FileRewriter::FileRewriter(const QString& path) : m_path(path) {}

FileRewriter::~FileRewriter() {
    cancel();
}

bool FileRewriter::fail(int error, const QString& text, int systemError) {
    if (!m_failed) {
        m_failed = true;
        m_error = error;
        m_errorString = text;
        m_systemError = systemError;
    }
    m_pending.clear();
    return false;
}

bool FileRewriter::failSystem(int error, int systemError) {
    return fail(error, qt_error_string(systemError), systemError);
}

bool FileRewriter::open() {
    cancel();
    m_failed = false;
    m_error = 0;
    m_systemError = 0;
    m_errorString.clear();
    m_pending.clear();

    // A link is followed to the file it names, which is then replaced; the link stays.
    QFileInfo existing(m_path);
    QString target = m_path;
    if (existing.isSymLink()) {
        int depth = 128;
        while (--depth && existing.isSymLink())
            existing.setFile(existing.symLinkTarget());
        if (depth > 0) target = existing.filePath();
    }
    if (existing.isDir())
        return fail(int(QFileDevice::WriteError), QStringLiteral("Filename refers to a directory"));
    if (existing.exists() && !existing.isWritable())
        return fail(int(QFileDevice::WriteError),
                    QStringLiteral("Existing file %1 is not writable").arg(m_path));
    m_target = QFile::encodeName(target);
    removeRewriteLeftovers(m_target);

    struct stat old {};
    const bool hadFile = ::stat(m_target.constData(), &old) == 0;
    // Readable by none but this user until it has the old file's mode.
    const mode_t mode = hadFile ? 0600 : 0666;
    // Unnamed while it is written, which needs the system's list of open files to name it later;
    // where the file system has no unnamed files, named at once. Readable too, so that its content can
    // still go to a named file where the system refuses to name it (nameTemporary).
    int error = EOPNOTSUPP;
    if (::access("/proc/self/fd", X_OK) == 0) {
        m_fd = ::open(folderOf(m_target).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        error = errno;
    }
    if (m_fd < 0 && (error == EOPNOTSUPP || error == EISDIR || error == EEXIST))
        error = openNamedTemporary(mode);
    if (m_fd < 0) return failSystem(int(QFileDevice::OpenError), error);
    holdUntilRenamed(m_fd);
    if (hadFile) ::fchmod(m_fd, old.st_mode & 0777);
    return true;
}

int FileRewriter::openNamedTemporary(unsigned mode) {
    int error = EEXIST;
    for (int attempt = 0; m_fd < 0 && error == EEXIST && attempt < 100; ++attempt) {
        m_tempName = rewriteTemporaryName(m_target);
        m_fd = ::open(m_tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        error = errno;
    }
    if (m_fd >= 0) return 0;
    m_tempName.clear();
    return error;
}

bool FileRewriter::write(QByteArrayView bytes) {
    if (m_failed) return false;
    if (m_fd < 0) return fail(int(QFileDevice::WriteError), QStringLiteral("The file is not open"));
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A short count is followed by another write, which then tells why the rest cannot go.
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return failSystem(int(QFileDevice::WriteError), written < 0 ? errno : EIO);
        data += written;
        left -= written;
    }
    return true;
}

bool FileRewriter::flushPending() {
    if (m_pending.empty()) return !m_failed;
    const bool ok = write(QByteArrayView(m_pending.data(), qsizetype(m_pending.size())));
    m_pending.clear();
    return ok;
}

bool FileRewriter::writeLine(const QString& line) {
    if (m_failed) return false;
    // A line of ASCII characters is its own UTF-8: its characters go straight into the buffer, without
    // an encoded copy of their own; any other line is encoded.
    const size_t old = m_pending.size();
    const qsizetype n = line.size();
    m_pending.resize(old + size_t(n));
    char* d = m_pending.data() + old;
    const char16_t* s = reinterpret_cast<const char16_t*>(line.constData());
    char16_t high = 0;
    for (qsizetype i = 0; i < n; ++i) {
        high |= s[i];
        d[i] = char(s[i]);
    }
    if (high >= 0x80) {
        m_pending.resize(old);
        const QByteArray utf8 = encodeLine(line);
        m_pending.append(utf8.constData(), size_t(utf8.size()));
    }
    return endLine();
}

bool FileRewriter::writeLineBytes(QByteArrayView line) {
    if (m_failed) return false;
    m_pending.append(line.data(), size_t(line.size()));
    return endLine();
}

bool FileRewriter::endLine() {
    if (m_failed) {
        m_pending.clear();
        return false;
    }
    m_pending.append("\r\n", 2);
    return m_pending.size() < size_t(kRewriteChunk) || flushPending();
}

bool FileRewriter::commit() {
    if (m_fd < 0) {
        if (!m_failed) fail(int(QFileDevice::WriteError), QStringLiteral("The file is not open"));
        return false;
    }
    if (!flushPending()) {
        cancel();
        return false;
    }
    // On disk before it takes the name; a file system that cannot sync changes nothing.
    ::fdatasync(m_fd);
    if (!nameTemporary()) {
        cancel();
        return false;
    }
    if (::rename(m_tempName.constData(), m_target.constData()) != 0) {
        failSystem(int(QFileDevice::RenameError), errno);
        cancel();
        return false;
    }
    m_tempName.clear();
    ::close(m_fd);
    m_fd = -1;
    syncFolderOf(m_target);
    return true;
}

bool FileRewriter::nameTemporary() {
    if (!m_tempName.isEmpty()) return true;
    // A name cannot replace a file by itself, so the file takes a name of its own first.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    int error = EEXIST;
    for (int attempt = 0; error == EEXIST && attempt < 100; ++attempt) {
        const QByteArray name = rewriteTemporaryName(m_target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_tempName = name;
            return true;
        }
        error = errno;
    }
    if (error == EEXIST) return failSystem(int(QFileDevice::RenameError), error);
    return copyToNamedTemporary();
}

bool FileRewriter::copyToNamedTemporary() {
    // The system refuses the name (no /proc in a chroot, a sandbox's policy): the content goes to a
    // named temporary file, as where the file system has no unnamed files.
    const int unnamed = m_fd;
    m_fd = -1;
    struct stat st {};
    const int error = ::fstat(unnamed, &st) == 0 ? openNamedTemporary(0600) : errno;
    if (error != 0) {
        ::close(unnamed);
        return failSystem(int(QFileDevice::OpenError), error);
    }
    holdUntilRenamed(m_fd);
    ::fchmod(m_fd, st.st_mode & 0777);
    QByteArray piece(kRewriteChunk, Qt::Uninitialized);
    for (off_t at = 0; at < st.st_size;) {
        const ssize_t n = ::pread(unnamed, piece.data(), size_t(piece.size()), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failSystem(int(QFileDevice::ReadError), n < 0 ? errno : EIO);
            break;
        }
        if (!write(QByteArrayView(piece.constData(), n))) break;
        at += n;
    }
    ::close(unnamed);
    if (m_failed) return false;
    ::fdatasync(m_fd);
    return true;
}

void FileRewriter::cancel() {
    m_pending.clear();
    if (m_fd < 0) return;
    // The temporary file goes and the old file stays.
    if (!m_tempName.isEmpty()) ::unlink(m_tempName.constData());
    m_tempName.clear();
    ::close(m_fd);
    m_fd = -1;
}

bool writeTextFile(const QString& path, const QStringList& lines, QString* errorText, int* systemError) {
    FileRewriter out(path);
    bool ok = out.open();
    for (qsizetype i = 0; ok && i < lines.size(); ++i)
        ok = out.writeLine(lines[i]);
    ok = ok && out.commit();
    if (!ok && errorText) *errorText = out.errorString();
    if (!ok && systemError) *systemError = out.systemError();
    return ok;
}

namespace {

// The system's lock on an open file while the object lives: appends to a file take turns, so that none
// finds another's record half-written. Not locked where the file system has no such locks.
class AppendTurn {
public:
    explicit AppendTurn(int fd) : m_fd(fd) {
        int result;
        while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        m_locked = result == 0;
    }
    ~AppendTurn() {
        if (m_locked) ::flock(m_fd, LOCK_UN);
    }
    AppendTurn(const AppendTurn&) = delete;
    AppendTurn& operator=(const AppendTurn&) = delete;
    bool locked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool readAt(int fd, char* data, qint64 count, qint64 offset) {
    while (count > 0) {
        const ssize_t n = ::pread(fd, data, size_t(count), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        count -= n;
        offset += n;
    }
    return true;
}

bool cutTo(int fd, qint64 size) {
    int result;
    while ((result = ::ftruncate(fd, size)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

// Cuts off what follows the last CR or LF of the file open as fd and named path (all of it when it
// has none) and returns it; empty when the file ends with a line end or cannot be read.
QByteArray cutUnendedEnd(int fd, const QString& path) {
    struct stat open {};
    if (::fstat(fd, &open) != 0 || !S_ISREG(open.st_mode) || open.st_size == 0) return {};
    // An append's own handle may only write: the end is read through the name, where it still leads.
    const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (reader < 0) return {};
    QByteArray tail;
    struct stat named {};
    char last = 0;
    if (::fstat(reader, &named) == 0 && sameFile(open, named) && readAt(reader, &last, 1, open.st_size - 1) &&
        last != '\r' && last != '\n') {
        qint64 from = 0;
        QByteArray chunk;
        for (qint64 end = open.st_size; end > 0;) {
            const qint64 n = std::min<qint64>(end, kReadChunk);
            chunk.resize(n);
            if (!readAt(reader, chunk.data(), n, end - n)) {
                from = -1;
                break;
            }
            const qsizetype at = std::max(chunk.lastIndexOf('\r'), chunk.lastIndexOf('\n'));
            end -= n;
            if (at >= 0) {
                from = end + at + 1;
                break;
            }
        }
        if (from >= 0) {
            tail.resize(open.st_size - from);
            if (!readAt(reader, tail.data(), tail.size(), from) || !cutTo(fd, from)) tail.clear();
        }
    }
    ::close(reader);
    return tail;
}

void reportCut(const QString& path, const QByteArray& piece) {
    platform::logCutRecord(QStringLiteral("Removed an unfinished record from the end of ") + path +
                           QStringLiteral(": ") + decodeLine(piece));
}

// Writes bytes at the end of the file open in append mode as fd; see appendWhole.
bool writeAtEnd(int fd, QByteArrayView bytes, QString* errorText) {
    // In append mode each write lands at the file's end at that moment, and the offset then follows
    // what it wrote: where this line's bytes begin and end, even if another program appended first.
    qint64 start = -1;
    qint64 end = -1;
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A short write is followed by this one, which tells why the rest cannot go.
            const int reason = n < 0 ? errno : EIO;
            struct stat st;
            // Only bytes of this line are cut: a line another program added behind them stays.
            if (start >= 0 && ::fstat(fd, &st) == 0 && st.st_size == end) cutTo(fd, start);
            if (errorText) *errorText = qt_error_string(reason);
            return false;
        }
        end = ::lseek(fd, 0, SEEK_CUR);
        if (start < 0) start = end - n;
        data += n;
        left -= n;
    }
    return true;
}

bool openForAppending(QFile& file, QString* errorText) {
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return true;
    if (errorText) *errorText = file.errorString();
    return false;
}

// The length of the line end (CR and LF bytes) that bytes begin with.
qsizetype leadingLineEnd(QByteArrayView bytes) {
    qsizetype n = 0;
    while (n < bytes.size() && (bytes[n] == '\r' || bytes[n] == '\n'))
        ++n;
    return n;
}

// The journal of appendNoted: a heading line "<mark> <device> <inode> <start> <length> <name length>",
// the file's name, then the bytes.
constexpr char kJournalMark[] = "unfinished-append";

// Writes a whole new file; false, and no file, when it cannot be written whole.
bool writeNewFile(const QByteArray& name, const QByteArray& content) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (qsizetype done = 0; ok && done < content.size();) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        done += n;
    }
    ::close(fd);
    if (!ok) ::unlink(name.constData());
    return ok;
}

} // namespace

bool appendTextLine(const QString& path, const QString& line, QString* errorText) {
    QFile f(path);
    if (!openForAppending(f, errorText)) return false;
    QByteArray bytes = encodeLine(line);
    bytes.append("\r\n", 2);
    return appendWhole(f, bytes, errorText);
}

bool appendWhole(QFile& file, QByteArrayView bytes, QString* errorText) {
    const int fd = file.handle();
    if (fd < 0) {
        if (errorText) *errorText = QStringLiteral("The file is not open");
        return false;
    }
    QByteArray cut;
    bool written;
    {
        const AppendTurn turn(fd);
        // Without the lock another append may be under way, whose end must not be taken for a torn one.
        if (turn.locked()) cut = cutUnendedEnd(fd, file.fileName());
        written = writeAtEnd(fd, bytes, errorText);
    }
    // Told once the lock is given back, as the program log may be this very file.
    if (!cut.isEmpty()) reportCut(file.fileName(), cut);
    return written;
}

bool appendNoted(const QString& path, QByteArrayView bytes, const QString& journal, QString* errorText) {
    settleNotedAppend(journal);
    QFile file(path);
    if (!openForAppending(file, errorText)) return false;
    const int fd = file.handle();
    const AppendTurn turn(fd);
    const QByteArray journalName = QFile::encodeName(journal);
    struct stat st {};
    bool noted = false;
    if (::fstat(fd, &st) == 0) {
        const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
        const QByteArray heading =
            QByteArray(kJournalMark) + ' ' + QByteArray::number(qulonglong(st.st_dev)) + ' ' +
            QByteArray::number(qulonglong(st.st_ino)) + ' ' + QByteArray::number(qint64(st.st_size)) + ' ' +
            QByteArray::number(bytes.size()) + ' ' + QByteArray::number(name.size());
        // Where no note can be written, the bytes go all the same, as before there was any.
        noted = writeNewFile(journalName, heading + '\n' + name + bytes.toByteArray());
    }
    const bool written = writeAtEnd(fd, bytes, errorText);
    if (noted) ::unlink(journalName.constData());
    return written;
}

void settleNotedAppend(const QString& journal) {
    QFile noteFile(journal);
    if (!noteFile.open(QIODevice::ReadOnly)) return;
    const QByteArray note = noteFile.readAll();
    noteFile.close();

    QByteArray name;
    QByteArray cut;
    const qsizetype headingEnd = note.indexOf('\n');
    const QList<QByteArray> heading = note.left(std::max<qsizetype>(headingEnd, 0)).split(' ');
    bool ok = headingEnd > 0 && heading.size() == 6 && heading[0] == kJournalMark;
    qulonglong device = 0, inode = 0;
    qint64 start = 0, length = 0, nameLength = 0;
    if (ok) {
        bool n1, n2, n3, n4, n5;
        device = heading[1].toULongLong(&n1);
        inode = heading[2].toULongLong(&n2);
        start = heading[3].toLongLong(&n3);
        length = heading[4].toLongLong(&n4);
        nameLength = heading[5].toLongLong(&n5);
        // Cut short, the note was being written when the program was killed: nothing went yet.
        ok = n1 && n2 && n3 && n4 && n5 && note.size() == headingEnd + 1 + nameLength + length;
    }
    const int fd =
        ok ? ::open(note.mid(headingEnd + 1, nameLength).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK) : -1;
    if (fd >= 0) {
        name = note.mid(headingEnd + 1, nameLength);
        const QByteArrayView record = QByteArrayView(note).sliced(headingEnd + 1 + nameLength);
        // The lock goes back before the file is closed, as its number may then name another file.
        {
            const AppendTurn turn(fd);
            struct stat st {};
            // Only a part of the noted bytes that is still the file's end is cut: bytes behind it are
            // another program's, and the whole record is whole. Nor is a part within the line end that
            // the record begins with, as the other program may have ended its own line with those bytes.
            if (turn.locked() && ::fstat(fd, &st) == 0 && qulonglong(st.st_dev) == device &&
                qulonglong(st.st_ino) == inode && st.st_size > start + leadingLineEnd(record) &&
                st.st_size < start + length) {
                QByteArray piece(st.st_size - start, Qt::Uninitialized);
                if (readAt(fd, piece.data(), piece.size(), start) && record.startsWith(piece) &&
                    cutTo(fd, start))
                    cut = piece;
            }
        }
        ::close(fd);
    }
    ::unlink(QFile::encodeName(journal).constData());
    if (!cut.isEmpty()) reportCut(QFile::decodeName(name), cut);
}

} // namespace tovik
