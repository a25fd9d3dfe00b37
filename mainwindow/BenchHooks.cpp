/*
 * Lets a benchmark driver run the program unattended. ArmBenchHooks queues one callback for the
 * event loop's first turn; it prints the idle line and then either ends the program or passes a
 * menu item's objectName to runCommand. runCommand triggers that action and queues a second
 * callback, which prints the elapsed time and the counts of results and rows and then ends with
 * code 0. An unknown name ends with code 3. AnsweringPrompts answers every input box without a
 * user.
 */
#include "BenchHooks.h"

#include "ContactListModel.h"
#include "Platform.h"
#include "frmMainContacts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace tovik {

namespace {

// Flushes after each line so the driver reads it at once, even through a pipe and with the program
// ending soon after.
void say(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

// The program's own boxes, except that every input box is answered at once.
class AnsweringPrompts : public Prompts {
public:
    AnsweringPrompts(Prompts& real, QString answer) : m_real(real), m_answer(std::move(answer)) {}
    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                      int defaultButton) override {
        return m_real.message(text, buttons, icon, title, defaultButton);
    }
    // Every input box gets the same answer, whatever its prompt, title or default; all other boxes
    // reach the wrapped prompts unchanged.
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return m_answer; }
    std::optional<QString> openFile(const QString& title, const QString& startPath,
                                    const QString& filter) override {
        return m_real.openFile(title, startPath, filter);
    }
    std::optional<QString> saveFile(const QString& title, const QString& startPath,
                                    const QString& filter) override {
        return m_real.saveFile(title, startPath, filter);
    }
    std::optional<quint32> chooseColor(quint32 initial, const QString& title) override {
        return m_real.chooseColor(initial, title);
    }
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override {
        return m_real.chooseFont(initial);
    }

private:
    Prompts& m_real;
    QString m_answer;
};

// The first top-level widget that is a frmMainContacts, or null when none is open.
frmMainContacts* mainWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<frmMainContacts*>(top)) return w;
    return nullptr;
}

void runCommand(const QString& name) {
    frmMainContacts* w = mainWindow();
    QAction* action = w ? w->findChild<QAction*>(name) : nullptr;
    if (!action) {
        say("TOVIK has no such menu item\n");
        QCoreApplication::exit(3);
        return;
    }
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    action->trigger();
    // Queued behind whatever the command left for the event loop, as the start-up's line is. What
    // the command listed is told too, so the driver knows it measured the whole command.
    QTimer::singleShot(0, w, [clock, w] {
        const double ms = double(clock->nsecsElapsed()) / 1e6;
        const QByteArray line =
            QByteArrayLiteral("TOVIK command idle after ") + QByteArray::number(ms, 'f', 1) +
            QByteArrayLiteral(" ms, ") + QByteArray::number(w->cmbSearchResults->count()) +
            QByteArrayLiteral(" results, ") + QByteArray::number(w->lvContacts->contactModel()->rowCount()) +
            QByteArrayLiteral(" rows\n");
        say(line.constData());
        QCoreApplication::exit(0);
    });
}

} // namespace

void ArmBenchHooks(QApplication& app) {
    if (!qEnvironmentVariableIsSet("TOVIK_EXIT_WHEN_IDLE")) return;
    if (qEnvironmentVariableIsSet("TOVIK_INPUT_ANSWER")) {
        // Static so that the object handed to setPrompts lasts as long as the program; it wraps
        // whichever prompts were set before.
        static AnsweringPrompts answering(platform::prompts(), qEnvironmentVariable("TOVIK_INPUT_ANSWER"));
        platform::setPrompts(&answering);
    }
    const QString command = qEnvironmentVariable("TOVIK_COMMAND_WHEN_IDLE");
    QTimer::singleShot(0, &app, [command] {
        say("TOVIK idle\n");
        if (command.isEmpty())
            QCoreApplication::exit(0);
        else
            runCommand(command);
    });
}

} // namespace tovik
