// The group editor: adds and deletes group names, shows a group's members, and writes the list back
// to the groups file on OK. Closing the window any other way discards the changes. A groups file that
// exists but could not be read when the window loaded is never written over.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace tovik {

class frmContactGroups : public QDialog {
    Q_OBJECT
public:
    explicit frmContactGroups(QWidget* parent = nullptr);

    void Form_Load();
    void cmdAddGroup_Click();
    void cmdDeleteGroup_Click();
    void cmdOK_Click();
    void lstGroups_Click();

private:
    // The groups file exists but could not be read when the window loaded: the list does not hold
    // its groups, so OK must not write the list over it.
    bool m_unreadFile = false;
    QTreeWidget* lstGroups;
    QLineEdit* txtName;
    QLineEdit* txtDescription;
    QListWidget* lstOtherContactsInGroup;
    QLabel* lblHeading_25;
    QLabel* lblHeading_26;
    QLabel* lblHeading_27;
    QPushButton* cmdAddGroup;
    QPushButton* cmdDeleteGroup;
    QPushButton* cmdOK;
};

} // namespace tovik
