#include "BenchHooks.h"

#include "Platform.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace tovik {

namespace {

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
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override { return m_real.chooseFont(initial); }

private:
    Prompts& m_real;
    QString m_answer;
};

QAction* menuItem(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmMainContacts"))
            if (auto* action = top->findChild<QAction*>(name)) return action;
    return nullptr;
}

void runCommand(const QString& name) {
    QAction* action = menuItem(name);
    if (!action) {
        say("TOVIK has no such menu item\n");
        QCoreApplication::exit(3);
        return;
    }
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    action->trigger();
    // Queued behind whatever the command left for the event loop, as the start-up's line is.
    QTimer::singleShot(0, qApp, [clock] {
        const QByteArray line =
            QByteArrayLiteral("TOVIK command idle after ") + QByteArray::number(clock->nsecsElapsed() / 1e6, 'f', 1) +
            QByteArrayLiteral(" ms\n");
        say(line.constData());
        QCoreApplication::exit(0);
    });
}

} // namespace

void ArmBenchHooks(QApplication& app) {
    if (!qEnvironmentVariableIsSet("TOVIK_EXIT_WHEN_IDLE")) return;
    if (qEnvironmentVariableIsSet("TOVIK_INPUT_ANSWER")) {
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
