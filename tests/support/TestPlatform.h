// Test implementations of the platform seams and the fixture that installs them.
#pragma once

#include "Platform.h"
#include "ProgramVersions.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <variant>
#include <vector>

// Readable failure output for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << b.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}

namespace tovik::test {

class FixedClock : public Clock {
public:
    QDateTime time{QDate(2026, 3, 15), QTime(10, 30, 0)};
    QDateTime now() const override { return time; }
};

class FixedSystemInfo : public SystemInfo {
public:
    QString user = QStringLiteral("tester");
    QString computer = QStringLiteral("TESTPC");
    QString userName() override { return user; }
    QString computerName() override { return computer; }
};

struct PromptRecord {
    enum class Kind { Message, Input, OpenFile, SaveFile, Color, Font };
    Kind kind = Kind::Message;
    QString title; // as shown: the program's title when none was given
    QString text;  // message text, input prompt, or file dialog title
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1;
    QString defaultText; // input default, or file dialog start path
    QString filter;
    FontChoice font; // what a font dialog opened at
};

// Records every prompt and answers from a queue given by the test. A prompt with no queued answer, or
// with an answer of another kind, fails the test at once and is answered as cancelled.
class ScriptedPrompts : public Prompts {
public:
    // The user changes only the size of what a font dialog opened at, then presses OK.
    struct FontSizeChange {
        double points;
    };
    using Answer = std::variant<MsgAnswer, std::optional<QString>, std::optional<quint32>,
                                std::optional<FontChoice>, FontSizeChange>;

    void answer(MsgAnswer a) { m_queue.push_back(a); }
    void answerInput(std::optional<QString> text) { m_queue.push_back(std::move(text)); }
    void answerFile(std::optional<QString> path) { m_queue.push_back(std::move(path)); }
    void answerColor(std::optional<quint32> c) { m_queue.push_back(c); }
    void answerFont(std::optional<FontChoice> f) { m_queue.push_back(std::move(f)); }
    void answerFontSize(double points) { m_queue.push_back(FontSizeChange{points}); }

    // While above 0, every prompt stays "open" for this many milliseconds before it answers, running a
    // nested event loop as a real modal box does: timers fire and queued events run under it.
    int openForMs = 0;

    std::vector<PromptRecord> records;
    size_t pending() const { return m_queue.size(); }
    void clearPending() { m_queue.clear(); }
    // Texts of the message boxes shown so far.
    QStringList messageTexts() const;

    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                      int defaultButton) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> openFile(const QString& title, const QString& startPath,
                                    const QString& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& startPath,
                                    const QString& filter) override;
    std::optional<quint32> chooseColor(quint32 initial, const QString& title) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;

private:
    template <typename T> std::optional<T> take(const PromptRecord& record);
    std::optional<QString> fileDialog(PromptRecord::Kind kind, const QString& title, const QString& startPath,
                                      const QString& filter);
    std::deque<Answer> m_queue;
};

struct LaunchRecord {
    bool isUrl = false;
    QUrl url;
    QString program;
    QStringList arguments;
    QString workingFolder;
};

class RecordingLauncher : public Launcher {
public:
    bool result = true;
    std::vector<LaunchRecord> launches;
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingFolder) override;
};

class CountingBusy : public BusyIndicator {
public:
    int depth = 0;
    int begins = 0;
    void begin() override {
        ++depth;
        ++begins;
    }
    void end() override { --depth; }
};

// Gives each test a fresh temporary program folder, a fixed clock, user and computer, scripted
// prompts and a recording launcher. Unanswered queued prompts at the end fail the test.
class TovikTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // "<program folder>/<name>"
    QString path(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    bool fileExists(const QString& name) const;

    QTemporaryDir programDir;
    FixedClock clock;
    FixedSystemInfo sysInfo;
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    CountingBusy busy;
    std::vector<int> exitRequests;
    int beeps = 0;
};

// Finds a control by its name under root; fails the test when it is missing.
QWidget* findControl(QObject* root, const QString& name);
template <typename T> T* control(QObject* root, const QString& name) {
    auto* w = qobject_cast<T*>(findControl(root, name));
    EXPECT_NE(w, nullptr) << "control " << name.toStdString() << " has another type";
    return w;
}
// Clicks a button or triggers a menu action found by name.
void click(QObject* root, const QString& name);

// Clicks as a user does: a real mouse press and release at the centre of the part of w that its
// ancestors leave visible. Fails the test, without clicking, when w is not visible there or when
// another widget is on top at that point.
void userClick(QWidget* w, Qt::MouseButton button = Qt::LeftButton);
void userDoubleClick(QWidget* w);
// Clicks the centre of one section of a header, as a user clicks a column heading.
void userClickHeader(QHeaderView* header, int logicalIndex, Qt::MouseButton button = Qt::LeftButton);
// Clicks the tick box of an item of a list, scrolled into view first, as a user ticks it.
void userClickCheckBox(QAbstractItemView* view, const QModelIndex& index);
// Chooses a menu item as a user does: clicks its menu's title in the menu bar, each submenu on the
// way, then the item itself; in a pop-up menu that is open, the item is clicked there. Fails the
// test when the item cannot be reached that way.
void userChoose(QAction* action);
// The same, for the menu item named name under root.
void userChoose(QObject* root, const QString& name);

// What keeps a user from pressing w wherever its face shows: "" when a press at every pixel of its
// edge and at a grid of points inside reaches w (or a child of w); otherwise it names the first point
// that does not and why: another widget on top there, or the edge of an ancestor that cuts w off.
QString whatBlocks(QWidget* w);
// "" when the caption of w fits inside w in the font w draws it in; otherwise says what does not fit.
// Labels, buttons (push, tool, check and radio), group-box titles and tab bars have captions; other
// widgets pass.
QString captionOverflow(QWidget* w);

// Runs act on the next modal widget that opens while trigger runs; a modal widget that does not
// close within timeoutMs fails the test and is closed.
void onNextModal(const std::function<void(QWidget*)>& act, int timeoutMs = 5000);

} // namespace tovik::test
