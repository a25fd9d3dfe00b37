// Fixture of the email program's tests: the program context of "email", a settings store inside the
// test's program folder, and the program-wide variables reset around each test.
#pragma once

#include "TestPlatform.h"
#include "frmMain.h"
#include "modConfig.h"
#include "modEmail.h"

#include <QDir>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

namespace tovik::test {

class EmailTest : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        ProgramContext c = platform::context();
        c.exeName = QStringLiteral("email");
        c.title = QStringLiteral("email");
        c.major = kEmailVersion.major;
        c.minor = kEmailVersion.minor;
        c.revision = kEmailVersion.revision;
        platform::setContext(c);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path(QStringLiteral(".settings")));
        resetGlobals();
    }
    void TearDown() override {
        delete gMainForm;
        resetGlobals();
        TovikTest::TearDown();
    }
    static void resetGlobals() {
        gMainForm = nullptr;
        gLettersDir.clear();
        gIniFile.clear();
        gUserName.clear();
        gPassword.clear();
        gMailCommands = MailCommandHooks{};
    }

    // The stored window position, "" for a missing key.
    QString storedSetting(const char* key) const {
        auto settings = NewEmailSettings();
        return settings->value(QStringLiteral("Settings/") + QString::fromLatin1(key)).toString();
    }
    void storeSetting(const char* key, const QString& value) const {
        auto settings = NewEmailSettings();
        settings->setValue(QStringLiteral("Settings/") + QString::fromLatin1(key), value);
    }

    static QStringList itemTexts(const QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.append(list->topLevelItem(i)->text(0));
        return out;
    }
    static QTreeWidgetItem* itemNamed(QTreeWidget* list, const QString& text) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == text) return list->topLevelItem(i);
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
    static void select(QTreeWidget* list, const QString& text) {
        QTreeWidgetItem* item = itemNamed(list, text);
        ASSERT_NE(item, nullptr);
        list->setCurrentItem(item);
        item->setSelected(true);
    }
    // Clicks an item as a user does: a mouse press and release at the centre of its row, which must
    // be on screen and not covered by another widget.
    static void userClickItem(QTreeWidget* list, const QString& text) {
        QTreeWidgetItem* item = itemNamed(list, text);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(list->isVisible()) << list->objectName().toStdString() << " is not shown";
        list->scrollToItem(item);
        QWidget* viewport = list->viewport();
        const QPoint at = list->visualItemRect(item).center();
        ASSERT_TRUE(viewport->rect().contains(at)) << text.toStdString() << " is outside its list";
        QWidget* top = list->window();
        QWidget* hit = top->childAt(viewport->mapTo(top, at));
        ASSERT_EQ(hit, viewport) << text.toStdString() << " is covered by "
                                 << (hit ? hit->objectName().toStdString() : std::string("nothing"));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }
    void makeDir(const QString& name) const { ASSERT_TRUE(QDir().mkpath(path(name))); }
};

} // namespace tovik::test
