// The add-note dialog: a note of a chosen type on the current contact, written to the diary, kept as
// the contact's last note and last contact date, shown on the contact card and recorded in the audit
// log. Used through its one instance and shown modally.
#pragma once

#include <QDialog>

#include <initializer_list>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tovik {

class frmContactAddNote : public QDialog {
    Q_OBJECT
public:
    explicit frmContactAddNote(QWidget* parent = nullptr);

    // The one instance, loaded (Form_Load) on first use after the last unload. A caller may set
    // txtDetails through it before showModal.
    static frmContactAddNote& instance();
    // Shows the instance modally and unloads it when OK or Cancel closed it.
    static int showModal();
    // Deletes the instance at once, if there is one (program end, tests).
    static void unload();

    QLabel* lblContactName = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QComboBox* cmbType = nullptr;   // the note types
    QLineEdit* txtLength = nullptr; // minutes, "5" on opening
    QLabel* Label1_0 = nullptr;     // "minutes"
    QLabel* Label1_1 = nullptr;     // "Notes on " + the type
    QPlainTextEdit* txtDetails = nullptr;

    // The current contact's name and the note types; the first type is selected.
    void Form_Load();
    void Form_Resize();
    // Makes room for the whole contact name, which may be long.
    void fitContactName();
    // Makes room for "Notes on " and the longest note type.
    void fitNoteTypes();
    void cmbType_Click();
    // Writes the note (diary, card, table, audit log) and closes.
    void OKButton_Click();
    // Closes without writing anything.
    void CancelButton_Click();

    // Every way of closing marks the instance unloaded, so the next opening starts afresh.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the label large enough for text, moving the controls beside and below it over and
    // growing the dialog by as much.
    void fitLabel(QLabel* label, const QString& text, std::initializer_list<QWidget*> beside,
                  std::initializer_list<QWidget*> below);
};

} // namespace tovik
