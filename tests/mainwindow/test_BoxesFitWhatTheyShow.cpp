// The program's own input boxes and file dialogs, as the desktop shows them: an input box is wide
// enough for its default text, as far as the screen allows, and a file dialog shows every column of
// the folder whole. Each box is looked at while it is open, then cancelled.
#include "MainWindowFixture.h"
#include "QtPlatform.h"
#include "frmContactHistory.h"
#include "modConfig.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace tovik;
using tovik::test::MainWindowTest;
using tovik::test::onNextModal;

namespace {

class BoxesFitWhatTheyShow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        gIniFile = path(QStringLiteral("TOVIK.ini"));
        writeFile(QStringLiteral("TOVIK.ini"), "[diary]\r\ndataPath=" + path(QString()).toUtf8() + "\r\n");
        platform::setPrompts(&real);
    }
    void TearDown() override {
        platform::setPrompts(&prompts);
        // Collected first: deleting a window deletes its menus, which are top-level widgets too.
        QList<QPointer<QWidget>> histories;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmContactHistory*>(w)) histories << w;
        qDeleteAll(histories);
        gIniFile.clear();
        MainWindowTest::TearDown();
    }

    // The program folder becomes a folder of that many characters' path, inside the test's folder.
    QString programFolderOfLength(int length) {
        QString folder = path(QString());
        folder.chop(1);
        while (folder.size() < length) {
            const QString part =
                QStringLiteral("/my contacts and their folders").left(length - folder.size());
            folder += part.endsWith(QLatin1Char('/')) ? part.chopped(1) + QLatin1Char('x') : part;
        }
        EXPECT_TRUE(QDir().mkpath(folder));
        ProgramContext c = platform::context();
        c.folder = folder;
        platform::setContext(c);
        return folder;
    }

    QtPrompts real;
};

int screenWidth(const QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry().width();
}

// Whether the field shows its text whole: with the cursor at either end the other end is in view.
bool showsWholeText(QLineEdit* field) {
    const QPoint left(field->rect().left() + 3, field->height() / 2);
    const QPoint right(field->rect().right() - 3, field->height() / 2);
    field->end(false);
    const bool startInView = field->cursorPositionAt(left) == 0;
    field->home(false);
    const bool endInView = field->cursorPositionAt(right) == field->text().size();
    return startInView && endInView;
}

struct InputCase {
    const char* command;
    int folderLength; // of the program folder, which the default path begins with
    bool widerThanTheScreen;
};
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.command << " in a folder of " << c.folderLength << " characters";
}

class InputBox : public BoxesFitWhatTheyShow, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputBox, IsWideEnoughForItsDefaultTextUpToTheScreensWidth) {
    const InputCase& c = GetParam();
    frmMainContacts& w = openWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    programFolderOfLength(c.folderLength);

    bool looked = false;
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(box, nullptr) << modal->metaObject()->className();
        looked = true;
        auto* field = box->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->text().startsWith(platform::context().folder));
        EXPECT_LE(box->frameGeometry().width(), screenWidth(box)) << "no wider than the screen";
        if (c.widerThanTheScreen)
            EXPECT_GE(box->frameGeometry().width(), screenWidth(box) * 9 / 10) << "as wide as the screen";
        else
            EXPECT_TRUE(showsWholeText(field))
                << field->text().toStdString() << " in a field " << field->width() << " pixels wide";
        box->reject();
    });
    if (QString::fromLatin1(c.command) == QLatin1String("Export")) {
        tovik::test::userChoose(w.mnuFile[5]);
    } else {
        tovik::test::userClick(w.cmdViewHistory);
        frmContactHistory* history = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<frmContactHistory*>(top); h && h->isVisible()) history = h;
        ASSERT_NE(history, nullptr);
        tovik::test::userChoose(history->mnuResultsSaveAs_0);
    }
    EXPECT_TRUE(looked);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, InputBox,
                         ::testing::Values(InputCase{"Export", 80, false}, InputCase{"Save List", 80, false},
                                           InputCase{"Export", 400, true}));

TEST_F(BoxesFitWhatTheyShow, FileDialogsShowEveryColumnWhole) {
    frmMainContacts& w = openWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Files of the kinds the dialogs offer, with sizes in bytes and in kilobytes.
    writeFile(QStringLiteral("Contacts.lis"), QByteArray(394, 'x'));
    writeFile(QStringLiteral("address book exported from the mail program.csv"), QByteArray(5000, 'x'));
    writeFile(QStringLiteral("Other.LIS"), "x");

    auto lookAtFileDialog = [](bool* looked) {
        return [looked](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            *looked = true;
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(view, nullptr);
            // Readable: each column as wide as what it shows, and all of them in view.
            auto readable = [view]() {
                if (!view->model() || view->model()->rowCount(view->rootIndex()) < 2) return false;
                QHeaderView* header = view->header();
                int columns = 0;
                for (int c = 0; c < header->count(); ++c) {
                    if (header->isSectionHidden(c)) continue;
                    // The view's own measure of what the column shows.
                    if (header->sectionSize(c) < static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c))
                        return false;
                    columns += header->sectionSize(c);
                }
                return columns <= view->viewport()->width();
            };
            EXPECT_TRUE(QTest::qWaitFor(readable, 3000))
                << "columns cut in a dialog " << dialog->width() << " pixels wide";
            EXPECT_LE(dialog->frameGeometry().width(), screenWidth(dialog));
            dialog->reject();
        };
    };

    bool openLooked = false;
    onNextModal(lookAtFileDialog(&openLooked));
    tovik::test::userChoose(w.mnuFile[1]);
    EXPECT_TRUE(openLooked) << "File > Open";

    // Import asks first; its file dialog comes after Yes.
    bool importLooked = false;
    onNextModal([&](QWidget* modal) {
        auto* question = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(question, nullptr);
        onNextModal(lookAtFileDialog(&importLooked));
        question->button(QMessageBox::Yes)->click();
    });
    tovik::test::userChoose(w.mnuFile[4]);
    EXPECT_TRUE(importLooked) << "File > Import";
}

} // namespace
