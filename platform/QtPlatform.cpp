#include "QtPlatform.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDialog>
#include <QInputDialog>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <memory>

#include <pwd.h>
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

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& title,
                                        const QString& defaultText) {
    bool ok = false;
    QString text =
        QInputDialog::getText(dialogParent(), titleOr(title), prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
}

std::optional<QString> QtPrompts::openFile(const QString& title, const QString& startPath,
                                           const QString& filter) {
    QString path = QFileDialog::getOpenFileName(dialogParent(), titleOr(title), startPath, filter);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtPrompts::saveFile(const QString& title, const QString& startPath,
                                           const QString& filter) {
    QString path = QFileDialog::getSaveFileName(dialogParent(), titleOr(title), startPath, filter);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<quint32> QtPrompts::chooseColor(quint32 initial, const QString& title) {
    QColor c = QColorDialog::getColor(colorFromValue(initial), dialogParent(), titleOr(title));
    if (!c.isValid()) return std::nullopt;
    return valueFromColor(c);
}

std::optional<FontChoice> QtPrompts::chooseFont(const FontChoice& initial) {
    QFont start(initial.name);
    if (initial.points > 0) start.setPointSizeF(initial.points);
    start.setBold(initial.bold);
    start.setItalic(initial.italic);
    start.setUnderline(initial.underline);
    start.setStrikeOut(initial.strikeOut);
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, start, dialogParent());
    if (!ok) return std::nullopt;
    // The dialog offers no text colour: the colour passed in stays.
    FontChoice out = initial;
    out.name = f.family();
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

InstanceLock takeInstanceLock(const QString& programFolder, const QString& exeName) {
    // Held for the life of the process; released by the operating system if the process dies, and
    // recovered as stale by the next start.
    static std::unique_ptr<QLockFile> lock;
    if (lock) return InstanceLock::Taken;
    auto candidate =
        std::make_unique<QLockFile>(programFolder + QLatin1Char('/') + exeName + QStringLiteral(".lock"));
    // Never stale while its owner runs; a lock whose owner process is gone is recovered by tryLock.
    candidate->setStaleLockTime(0);
    if (!candidate->tryLock(0))
        return candidate->error() == QLockFile::LockFailedError ? InstanceLock::HeldByAnother
                                                                 : InstanceLock::Unavailable;
    lock = std::move(candidate);
    return InstanceLock::Taken;
}

} // namespace tovik
