// The group-list editor: a group list of e-mail entries is put together from the master list
// "ALL EMAILS.txt", new entries are added to both, and the group is saved as an e-mail list file of
// the program folder, so that the main window lists it among its lists. A group that cannot be saved
// keeps the editor open with the user's changes.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tovik {

class frmGroups : public QDialog {
    Q_OBJECT
public:
    // Builds the window and runs its load (the master list).
    explicit frmGroups(QWidget* parent = nullptr);

    // Sets the group name to the list's name and loads its entries from the list file; OK writes the
    // entries the user leaves unchanged back as the lines they were read from. A list file that cannot
    // be read is said so and never written over.
    void OpenList(const QString& listName);

    // The file a group name is saved to: the list file of the trimmed name (ListFilePath), by default
    // "<program folder>/<name>.emailList", the extension added unless present in any case. "" when
    // the name is empty or would leave the program folder.
    static QString GroupListPath(const QString& groupName);

    void Form_Load();
    void Form_Resize();
    void cmdAdd_Click();
    void lvContacts_DblClick();
    void cmdAddNewName_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    void lvSelected_Click();
    void lvSelected_DblClick();
    void OKButton_Click();
    void CancelButton_Click();

    QLabel* lblGroupName = nullptr;
    QLineEdit* txtGroupName = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* lblContacts = nullptr;
    QTreeWidget* lvContacts = nullptr;
    QLabel* lblSelected = nullptr;
    QTreeWidget* lvSelected = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdAddNewName = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Files that were there but could not be read: saving would replace what they hold.
    QString m_unreadList;   // the group list opened
    QString m_unreadMaster; // "ALL EMAILS.txt"
};

} // namespace tovik
