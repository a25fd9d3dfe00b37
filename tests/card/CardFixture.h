// A contact table, settings and groups files for the contact card, and a stand-in main window with
// the search-result controls the card fills.
#pragma once

#include "StatusPanels.h"
#include "TestPlatform.h"
#include "frmContactAddNote.h"
#include "frmContactCard.h"
#include "modCardGroups.h"
#include "modConfig.h"
#include "modContactEdit.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modDiaryFiles.h"
#include "modFirstRun.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <memory>

namespace tovik::test {

struct Person {
    const char* knownAs;
    const char* firstName;
    const char* groups;
};

class CardTest : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        gIniFile = path(QStringLiteral("TOVIK.ini"));
        gGroupsFile = path(QStringLiteral("Groups.txt"));
        gDataFile = path(QStringLiteral("Contacts.lis"));
        writeFile(QStringLiteral("Groups.txt"), "Customers\r\nCustomers West\r\nSuppliers\r\n");
        InstallContactCardHook();
    }

    void TearDown() override {
        frmContactCard::destroyInstance();
        frmContactAddNote::unload();
        gContactCardHook = {};
        gCardMainWindowHook = nullptr;
        gSearchResultsShown = nullptr;
        ResetContactTable();
        ResetDiaryPaths();
        gDiaryDataPath.clear();
        gHistoryTypeFile.clear();
        gIniFile.clear();
        gGroupsFile.clear();
        TovikTest::TearDown();
    }

    // Element 0 the header record, then one contact per person with an ID; the current contact is
    // element current and the working copy a copy of it.
    void makeTable(std::initializer_list<Person> people, int current = 1) {
        ContactRecord header;
        for (int f = 0; f < kContactFieldCount; ++f)
            header.field(f) = contactFieldName(f);
        gContacts.resize(1);
        gContacts[0] = header;
        int n = 0;
        for (const Person& p : people) {
            ContactRecord r;
            r.ID = QStringLiteral("C20260315%1").arg(++n, 4, 10, QLatin1Char('0'));
            r.KnownAs = QString::fromUtf8(p.knownAs);
            r.FirstName = QString::fromUtf8(p.firstName);
            r.IsCustomer = QString::fromUtf8(p.groups);
            r.homeCity = QStringLiteral("City %1").arg(n);
            gContacts.append(r);
        }
        gNumContacts = n;
        gCurrentIndex = current;
        gCurrentContact = gContacts[current];
    }

    // Ten contacts "Person 1" to "Person 10".
    void makeTenContacts(int current) {
        makeTable({}, 0);
        for (int i = 1; i <= 10; ++i) {
            ContactRecord r;
            r.ID = QStringLiteral("C20260315%1").arg(i, 4, 10, QLatin1Char('0'));
            r.KnownAs = QStringLiteral("Person %1").arg(i);
            r.FirstName = QStringLiteral("First%1").arg(i);
            gContacts.append(r);
        }
        gNumContacts = 10;
        gCurrentIndex = current;
        gCurrentContact = gContacts[current];
    }

    // Runs act on the card while it is shown modally through the hook.
    void showCard(const std::function<void(frmContactCard&)>& act) {
        onNextModal([&](QWidget* modal) {
            auto* card = qobject_cast<frmContactCard*>(modal);
            ASSERT_NE(card, nullptr) << modal->objectName().toStdString();
            act(*card);
        });
        gContactCardHook.showModal();
    }
};

// The main window's search-result controls, named as the card reaches them.
struct FakeMainWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QGroupBox* frameSearchResults = new QGroupBox(window.get());
    QLabel* lblSearchResults = new QLabel(frameSearchResults);
    QComboBox* cmbSearchResults = new QComboBox(frameSearchResults);
    QStatusBar* statusBar = new QStatusBar(window.get());

    FakeMainWindow() {
        window->setObjectName(QStringLiteral("frmMainContacts"));
        frameSearchResults->setObjectName(QStringLiteral("frameSearchResults"));
        lblSearchResults->setObjectName(QStringLiteral("lblSearchResults"));
        cmbSearchResults->setObjectName(QStringLiteral("cmbSearchResults"));
        statusBar->setObjectName(QStringLiteral("statusBar"));
        AddStatusPanels(statusBar, 3);
        frameSearchResults->setVisible(false);
        gCardMainWindowHook = [w = window.get()] { return w; };
    }
};

// Closes every modal window that opens while it lives and remembers their names: for steps that
// must open none.
class ModalWatch {
public:
    ModalWatch() {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened.append(modal->objectName());
                modal->close();
            }
        });
        m_poll.start(5);
    }
    QStringList opened;

private:
    QTimer m_poll;
};

} // namespace tovik::test
