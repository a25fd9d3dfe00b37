#include "QtPlatform.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QTreeView>

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovik {

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

QString PosixSystemInfo::userName() {
    if (m_user.isEmpty()) {
        if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
            m_user = QString::fromLocal8Bit(pw->pw_name);
    }
    return m_user;
}

QString PosixSystemInfo::computerName() {
    if (m_computer.isEmpty()) m_computer = QSysInfo::machineHostName();
    return m_computer;
}

namespace {
QString titleOr(const QString& title) {
    return title.isEmpty() ? platform::context().title : title;
}

QWidget* dialogParent() {
    // Never the splash: it closes itself on a timer and deletes its children, a box still open on it
    // among them.
    QWidget* active = QApplication::activeWindow();
    return active && active->windowType() == Qt::SplashScreen ? nullptr : active;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    MsgAnswer answer;
};

std::vector<ButtonSpec> buttonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OK:
        return {{QMessageBox::Ok, MsgAnswer::OK}};
    case MsgButtons::OKCancel:
        return {{QMessageBox::Ok, MsgAnswer::OK}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, MsgAnswer::Abort},
                {QMessageBox::Retry, MsgAnswer::Retry},
                {QMessageBox::Ignore, MsgAnswer::Ignore}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, MsgAnswer::Yes},
                {QMessageBox::No, MsgAnswer::No},
                {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::YesNo:
        return {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    }
    return {{QMessageBox::Ok, MsgAnswer::OK}};
}
} // namespace

MsgAnswer QtPrompts::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                             int defaultButton) {
    QMessageBox box(dialogParent());
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    const auto specs = buttonsOf(buttons);
    QMessageBox::StandardButtons set;
    for (const auto& s : specs)
        set |= s.button;
    box.setStandardButtons(set);
    const int idx = defaultButton - 1;
    if (idx >= 0 && idx < int(specs.size())) box.setDefaultButton(specs[idx].button);
    const int result = box.exec();
    for (const auto& s : specs)
        if (result == s.button) return s.answer;
    // Closed by its close box: the answer a cancel would give, or the only button.
    for (const auto& s : specs)
        if (s.answer == MsgAnswer::Cancel) return s.answer;
    return specs.back().answer;
}

namespace {

// The width a window may take on the screen it opens on, less its frame: the frame it has once shown,
// else the one of the window it opens over.
int widthOnScreen(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QWidget* framed =
        window.isVisible() || !window.parentWidget() ? &window : window.parentWidget()->window();
    const int frame = framed->frameGeometry().width() - framed->width();
    return screen ? screen->availableGeometry().width() - frame : QWIDGETSIZE_MAX;
}

// Widens the box's text field to show its default text whole, as far as the screen allows.
void fitTextField(QInputDialog& box, const QString& text) {
    auto* field = box.findChild<QLineEdit*>();
    if (!field) return;
    // What the field keeps around its text: its ordinary width less the 17 characters it is made for.
    const int around =
        field->sizeHint().width() - field->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
    const int wanted = field->fontMetrics().horizontalAdvance(text) + around + 2;
    field->setMinimumWidth(wanted);
    const int beyondScreen = box.minimumSizeHint().width() - widthOnScreen(box);
    if (beyondScreen > 0) field->setMinimumWidth(std::max(0, wanted - beyondScreen));
}

// Once a folder is listed, its columns take the width of what they show, and the dialog widens, as far
// as the screen allows, so that every column is in view. A desktop's own dialog has no such view.
void fitColumnsWhenListed(QFileDialog& dialog) {
    auto* files = dialog.findChild<QFileSystemModel*>();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!files || !view) return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, view]() {
        QHeaderView* header = view->header();
        int columns = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c)) continue;
            view->resizeColumnToContents(c);
            columns += header->sectionSize(c);
        }
        const int missing = columns - view->viewport()->width();
        if (missing > 0)
            dialog.resize(std::min(dialog.width() + missing, widthOnScreen(dialog)), dialog.height());
    });
}

std::optional<QString> chooseFile(QFileDialog::AcceptMode mode, const QString& title,
                                  const QString& startPath, const QString& filter) {
    QFileDialog dialog(dialogParent(), titleOr(title), startPath, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    fitColumnsWhenListed(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return chosen.first();
}

} // namespace

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& title,
                                        const QString& defaultText) {
    QInputDialog box(dialogParent());
    box.setWindowTitle(titleOr(title));
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(defaultText);
    fitTextField(box, defaultText);
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue();
}

std::optional<QString> QtPrompts::openFile(const QString& title, const QString& startPath,
                                           const QString& filter) {
    return chooseFile(QFileDialog::AcceptOpen, title, startPath, filter);
}

std::optional<QString> QtPrompts::saveFile(const QString& title, const QString& startPath,
                                           const QString& filter) {
    return chooseFile(QFileDialog::AcceptSave, title, startPath, filter);
}

std::optional<quint32> QtPrompts::chooseColor(quint32 initial, const QString& title) {
    QColor c = QColorDialog::getColor(colorFromValue(initial), dialogParent(), titleOr(title));
    if (!c.isValid()) return std::nullopt;
    return valueFromColor(c);
}

std::optional<FontChoice> QtPrompts::chooseFont(const FontChoice& initial) {
    // Without a size the font is drawn at the program font's size, and the dialog opens there.
    QFont start = QApplication::font();
    start.setFamily(initial.name);
    if (initial.points > 0) start.setPointSizeF(initial.points);
    start.setBold(initial.bold);
    start.setItalic(initial.italic);
    start.setUnderline(initial.underline);
    start.setStrikeOut(initial.strikeOut);
    // A name not installed here (an older system's "MS Sans Serif") is drawn in a stand-in family, which
    // the dialog shows; the dialog would show the program font instead.
    const QString shown = QFontDatabase::hasFamily(initial.name) ? initial.name : QFontInfo(start).family();
    start.setFamily(shown);
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, start, dialogParent());
    if (!ok) return std::nullopt;
    // The dialog offers no text colour: the colour passed in stays.
    FontChoice out = initial;
    // The stand-in family left as it was keeps the stored name.
    if (f.family() != shown) out.name = f.family();
    out.points = f.pointSizeF();
    out.bold = f.bold();
    out.italic = f.italic();
    out.underline = f.underline();
    out.strikeOut = f.strikeOut();
    return out;
}

bool DesktopLauncher::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool DesktopLauncher::startProgram(const QString& program, const QStringList& arguments,
                                   const QString& workingFolder) {
    return QProcess::startDetached(program, arguments, workingFolder);
}

void OverrideCursorBusy::begin() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void OverrideCursorBusy::end() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
}

QColor colorFromValue(quint32 value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

quint32 valueFromColor(const QColor& color) {
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

const char* const kProgramFontFamily = "Liberation Sans";

void InstallProgramFont() {
    // The layouts are fixed in pixels (15 twips each), so the font is fixed in pixels as well: a
    // font given in points would grow with the screen's dots per inch while the boxes around it
    // do not. Liberation Sans has the widths of the classic small dialog font at this size.
    const QString sans = QString::fromLatin1(kProgramFontFamily);
    for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Arial"})
        QFont::insertSubstitution(QString::fromLatin1(family), sans);
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"));
    QFont font(sans);
    font.setPixelSize(kProgramFontPixels);
    QApplication::setFont(font);
}

ProgramContext contextOfRunningProgram(const QString& title, const ProgramVersion& version) {
    ProgramContext c;
    c.folder = QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
    c.exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    c.title = title;
    c.major = version.major;
    c.minor = version.minor;
    c.revision = version.revision;
    return c;
}

namespace {

// This process's instance lock: the program folder and the lock file, each open and locked for the life
// of the process where it could be.
struct HeldInstanceLock {
    int folderFd = -1;
    int fd = -1;
    QByteArray path;
    bool held() const { return folderFd >= 0 || fd >= 0; }
    ~HeldInstanceLock() {
        if (fd >= 0) {
            // Removed while still locked: a copy that opened it meanwhile finds the name gone and tries
            // anew.
            ::unlink(path.constData());
            ::close(fd);
        }
        if (folderFd >= 0) ::close(folderFd);
    }
};

// Locks the program folder itself. Every copy takes this lock first, so that copies agree on one lock
// even where the lock file cannot serve them all: a link, a folder or a pipe of that name, a file one
// user may not open, a disk without free entries. A folder can always be opened for reading, and its
// lock writes nothing. -1 when another copy holds it (heldByAnother) or the file system has no such
// locks.
int lockProgramFolder(const QByteArray& folder, bool* heldByAnother) {
    *heldByAnother = false;
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) return fd;
    *heldByAnother = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
}

// Opens the lock file, making it when missing. A lock file this user may only read (or only write)
// is opened that way, as the lock itself needs no access to the content. Never follows a link, so the
// lock cannot write into another file, and never waits on a device or pipe of that name.
int openLockFile(const QByteArray& path, bool* writable) {
    const int flags[] = {O_RDWR | O_CREAT, O_RDONLY, O_WRONLY};
    for (int mode : flags) {
        const int fd = ::open(path.constData(), mode | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                ::close(fd);
                return -1;
            }
            *writable = mode != O_RDONLY;
            return fd;
        }
        if (errno != EACCES) return -1;
    }
    return -1;
}

// Whether the name still leads to the open file, which may have been removed and made anew since.
bool stillNamedBy(int fd, const QByteArray& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

void TreatFileSizeLimitAsWriteError() {
    std::signal(SIGXFSZ, SIG_IGN);
}

InstanceLock takeInstanceLock(const QString& programFolder, const QString& exeName) {
    // The lock is the system's lock on the open folder and file, which ends with the process however
    // it ends. What the file holds, or whether it was left by a run that was killed, on this host or
    // another, does not matter: only a running process holding either refuses the start.
    static HeldInstanceLock held;
    if (held.held()) return InstanceLock::Taken;
    bool heldByAnother = false;
    const int folderFd = lockProgramFolder(QFile::encodeName(programFolder), &heldByAnother);
    if (heldByAnother) return InstanceLock::HeldByAnother;
    const auto refuse = [folderFd] {
        if (folderFd >= 0) ::close(folderFd);
        return InstanceLock::HeldByAnother;
    };
    const QByteArray path =
        QFile::encodeName(programFolder + QLatin1Char('/') + exeName + QStringLiteral(".lock"));
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool writable = false;
        const int fd = openLockFile(path, &writable);
        if (fd < 0) {
            // Nothing usable of that name: the folder's lock alone keeps other copies out.
            held.folderFd = folderFd;
            return folderFd >= 0 ? InstanceLock::Taken : InstanceLock::Unavailable;
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) return refuse();
            held.folderFd = folderFd;
            return folderFd >= 0 ? InstanceLock::Taken : InstanceLock::Unavailable;
        }
        if (!stillNamedBy(fd, path)) {
            ::close(fd);
            continue;
        }
        // Who holds it, in the form older copies read; it needs no space to hold, so a write that
        // fails on a full disk is of no account.
        if (writable && ::ftruncate(fd, 0) == 0) {
            const QByteArray who = QByteArray::number(qint64(::getpid())) + '\n' + exeName.toUtf8() + '\n' +
                                   QSysInfo::machineHostName().toUtf8() + '\n';
            [[maybe_unused]] const ssize_t n = ::pwrite(fd, who.constData(), size_t(who.size()), 0);
        }
        held.folderFd = folderFd;
        held.path = path;
        held.fd = fd;
        return InstanceLock::Taken;
    }
    // The name keeps changing hands: copies are starting and ending.
    return refuse();
}

} // namespace tovik
