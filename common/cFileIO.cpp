#include "cFileIO.h"

#include "Platform.h"
#include "TextCodec.h"
#include "cLog.h"
#include "modLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

namespace tovik {

namespace {

int g_lastHandle = 0;
int takeHandle() {
    return ++g_lastHandle;
}

bool isBlank(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

// The program log of whichever program runs: through the logger once it has a file, else directly.
void logToProgramLog(const QString& text, int level) {
    if (!gLog.logFile().isEmpty())
        gLog.log(text, level);
    else
        LogMessage(text, level);
}

QString lineBreak() {
    return QStringLiteral("\r\n");
}

} // namespace

cFileIO::cFileIO() = default;

cFileIO::cFileIO(const QString& name) : m_fname(name) {}

cFileIO::~cFileIO() {
    if (m_isOpen) closeFile();
}

bool cFileIO::Exists() const {
    if (m_fname.isEmpty()) return false;
    const QFileInfo info(m_fname);
    return info.isFile() && !info.isHidden();
}

void cFileIO::init(const QString& name) {
    m_fname = name;
}

void cFileIO::setFname(const QString& name) {
    m_fname = name;
}

bool cFileIO::openFile(const QString& mode, bool quiet) {
    m_handle = takeHandle();
    if (m_isOpen) closeFile();
    m_isOpen = false;
    m_moreData = false;
    m_readFailed = false;
    m_writeFailed = false;
    m_quiet = quiet;
    m_linesRead = 0;

    const QString upper = mode.toUpper();
    Mode wanted;
    if (upper == QLatin1String("APPEND"))
        wanted = Mode::Append;
    else if (upper == QLatin1String("OUTPUT"))
        wanted = Mode::Output;
    else if (upper == QLatin1String("INPUT"))
        wanted = Mode::Input;
    else {
        platform::prompts().message(QStringLiteral("Invalid method of opening file"), MsgButtons::OK);
        return false;
    }

    bool ok = false;
    QString errorText;
    if (wanted == Mode::Output) {
        // The old file is replaced only when the new content is complete (see closeFile).
        m_saveFile = std::make_unique<FileRewriter>(m_fname);
        ok = m_saveFile->open();
        if (!ok) {
            errorText = m_saveFile->errorString();
            m_saveFile.reset();
        }
    } else {
        m_file = std::make_unique<QFile>(m_fname);
        // Unbuffered appends write each line with one call, so two programs never mix within a line.
        ok = wanted == Mode::Append
                 ? m_file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)
                 : m_file->open(QIODevice::ReadOnly);
        if (ok && wanted == Mode::Input && QFileInfo(m_fname).isDir()) {
            ok = false;
            m_file->close();
            errorText = QStringLiteral("Is a directory");
        } else if (!ok) {
            errorText = m_file->errorString();
        }
        if (!ok) m_file.reset();
    }
    if (!ok) {
        if (!quiet)
            logToProgramLog(QStringLiteral("cFileIO - An error occurred opening the file ") + m_fname +
                                lineBreak() + QStringLiteral("Err = ") + errorText,
                            0);
        return false;
    }
    if (wanted == Mode::Input) m_reader = std::make_unique<LineReader>(m_file.get());
    m_mode = wanted;
    m_isOpen = true;
    m_moreData = true;
    return true;
}

bool cFileIO::writeLine(const QString& text, QString& errorText) {
    if (m_isOpen && m_mode == Mode::Output) {
        if (m_saveFile->writeLine(text)) return true;
        errorText = m_saveFile->errorString();
        return false;
    }
    if (!m_isOpen || m_mode != Mode::Append) {
        errorText = m_isOpen ? QStringLiteral("Bad file mode") : QStringLiteral("Bad file name or number");
        return false;
    }
    QByteArray bytes = encodeLine(text);
    bytes.append("\r\n", 2);
    // A line that cannot go whole is taken back, so the file never ends in a torn line.
    return appendWhole(*m_file, bytes, &errorText);
}

void cFileIO::reportWriteFailure(const QString& what, const QString& description, bool quiet) {
    // One box per open file: after a failure the object stops writing, and an unfinished OUTPUT file
    // never replaces the old one.
    m_writeFailed = true;
    if (m_saveFile) m_saveFile->cancel();
    if (!quiet)
        platform::prompts().message(what + m_fname + lineBreak() + QStringLiteral("Err = ") + description,
                                    MsgButtons::OK);
}

void cFileIO::printLine(const QString& text, bool quiet) {
    if (m_writeFailed) return;
    QString errorText;
    if (!writeLine(text, errorText))
        reportWriteFailure(QStringLiteral("An error occurred printing to file "), errorText, quiet);
}

void cFileIO::appendLine(const QString& text, bool quiet) {
    if (m_isOpen) {
        if (m_writeFailed) return;
        QString errorText;
        if (!writeLine(text, errorText))
            reportWriteFailure(QStringLiteral("An error occurred appending to file "), errorText, quiet);
        return;
    }
    openFile(QStringLiteral("APPEND"), quiet);
    QString errorText;
    if (!writeLine(text, errorText))
        reportWriteFailure(QStringLiteral("An error occurred appending to file "), errorText, quiet);
    closeFile();
}

void cFileIO::dumpArray(const QStringList& lines, bool quiet, const QString& prefix) {
    const bool openedHere = !m_isOpen;
    if (openedHere) openFile(QStringLiteral("APPEND"), quiet);
    for (qsizetype i = 1; i < lines.size() && !m_writeFailed; ++i) {
        if (isBlank(lines[i])) continue;
        QString errorText;
        if (!writeLine(prefix + lines[i], errorText))
            reportWriteFailure(QStringLiteral("An error occurred appending to file "), errorText, quiet);
    }
    if (openedHere) closeFile();
}

QString cFileIO::getLine() {
    for (;;) {
        QString description;
        if (m_isOpen && m_mode == Mode::Input && m_reader) {
            QString line;
            if (m_reader->readLine(line)) {
                ++m_linesRead;
                return line;
            }
            if (!m_reader->error()) {
                m_moreData = false;
                return QString();
            }
            description = m_file->errorString();
        } else if (m_isOpen && m_mode == Mode::Input) {
            description = m_retryError; // a Retry could not open the file again
        } else {
            description =
                m_isOpen ? QStringLiteral("Bad file mode") : QStringLiteral("Bad file name or number");
        }
        const MsgAnswer answer = platform::prompts().message(
            QStringLiteral("An error occurred reading from the file ") + m_fname + lineBreak() +
                QStringLiteral("Err = ") + description + QStringLiteral("Click OK to resume"),
            MsgButtons::AbortRetryIgnore, MsgIcon::None, QStringLiteral("Error reading from File"));
        if (answer == MsgAnswer::Retry) {
            if (m_isOpen && m_mode == Mode::Input) reopenForRetry();
            continue;
        }
        // Both other answers end the read, so that the read loops of the callers end too.
        m_moreData = false;
        if (answer == MsgAnswer::Abort) {
            // What was read counts as incomplete; the program then ends through its ordinary way out.
            m_readFailed = true;
            platform::requestExit(1);
        }
        // Ignore: what was read so far stands as the file's content.
        return QString();
    }
}

void cFileIO::reopenForRetry() {
    // The reader stops for good at a read error, and the handle may have gone bad with the file's
    // storage, so the file is opened afresh and read up to the line where the error came.
    m_reader.reset();
    m_file = std::make_unique<QFile>(m_fname);
    if (!m_file->open(QIODevice::ReadOnly)) {
        m_retryError = m_file->errorString();
        m_file.reset();
        return;
    }
    m_reader = std::make_unique<LineReader>(m_file.get());
    QByteArrayView skipped;
    for (qint64 i = 0; i < m_linesRead; ++i) {
        if (!m_reader->readLineView(skipped)) break;
    }
}

void cFileIO::closeFile() {
    if (!m_isOpen) return;
    m_isOpen = false;
    m_reader.reset();
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    if (m_saveFile) {
        if (!m_writeFailed && !m_saveFile->commit())
            reportWriteFailure(QStringLiteral("An error occurred printing to file "),
                               m_saveFile->errorString(), m_quiet);
        m_saveFile.reset();
    }
    m_mode = Mode::None;
}

void cFileIO::Clear() {
    if (!m_fname.isEmpty()) QFile::remove(m_fname);
}

QString cFileIO::LoadFileToString(const QString& separator) {
    closeFile();
    openFile(QStringLiteral("INPUT"));
    QString out;
    while (m_moreData)
        out += getLine() + separator;
    closeFile();
    // A read abandoned half-way is never handed on as the file's content.
    return m_readFailed ? QString() : out;
}

bool cFileIO::waitUntilFileCanBeOpened(int seconds) {
    const QDeadlineTimer deadline(qint64(std::max(seconds, 0)) * 1000);
    closeFile();
    m_handle = takeHandle();
    BusyCursor busy;
    int attempts = 0;
    QFile probe(m_fname);
    bool opened = probe.open(QIODevice::ReadOnly);
    while (!opened) {
        if (deadline.hasExpired()) {
            gLog.log(QStringLiteral(
                         "FAIL - waitUntilFileCanOpened Timed out waiting for file to be opened after ") +
                         QLatin1Char(' ') + QString::number(attempts) +
                         QStringLiteral(" attempts for file ") + m_fname,
                     1);
            return false;
        }
        m_handle = takeHandle();
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        QThread::msleep(std::min<qint64>(50, std::max<qint64>(deadline.remainingTime(), 0)));
        ++attempts;
        opened = probe.open(QIODevice::ReadOnly);
    }
    gLog.log(QStringLiteral("SUCCESS - waitUntilFileCanOpened took ") + QLatin1Char(' ') +
                 QString::number(attempts) + QStringLiteral(" attempts for ") + m_fname,
             1);
    probe.close();
    return true;
}

} // namespace tovik
