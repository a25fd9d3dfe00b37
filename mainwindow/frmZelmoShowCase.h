// The catalogue of the maker's other products: a row of picture buttons, one per entry, and the
// chosen entry's name, summary, price, size, features, description, picture and web link. The
// content is built in; the last entry is a welcome page about the maker, shown on opening.
#pragma once

#include "MainLayout.h"

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <array>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace tovik {

class frmZelmoShowCase : public QDialog {
    Q_OBJECT
public:
    // Slots of the entry tables; the shipped catalogue fills 0 to kEntries - 1.
    static constexpr int kSlots = 23;
    static constexpr int kEntries = 11;
    static constexpr int kWelcomeEntry = 10;

    explicit frmZelmoShowCase(QWidget* parent = nullptr);

    // Opens a fresh catalogue modally over the parent and returns when it is closed.
    static void ShowModal(QWidget* parent);

    // --- Handlers ---
    // Caption, the entry tables, and the welcome entry on display.
    void Form_Load();
    // Fits the description, summary, line, feature list, bar and heading to the inner size.
    void Form_Resize();
    // Shows entry index: its button bold, only its picture visible, the texts laid out around it.
    void cmdProduct_Click(int index);
    // 0, Download: opens the link.
    void cmdOptions_Click(int index);
    void lblURL_Click();
    // Prints an image of the window.
    void mnuFilePrint_Click();
    void mnuFileExit_Click();
    void mnuHelpAbout_Click();
    void Form_DblClick() {}
    void imageScreen_MouseDown() {}

    // The picture of an entry at its natural size.
    void setPicture(int index, const QPixmap& picture);
    // A control's place in twips, as the window last set it.
    TwipRect twips(const QWidget* control) const;
    // The inner width and height in twips: the area below the menu bar.
    float innerWidth() const;
    float innerHeight() const;

    // --- The entry tables ---
    std::array<QString, kSlots> productName;
    std::array<QString, kSlots> productSummary;
    std::array<QString, kSlots> productURL;
    std::array<QString, kSlots> productFeatures; // "- " lines joined by CR LF
    std::array<QString, kSlots> productDetails;  // paragraphs separated by CR LF CR LF
    std::array<QString, kSlots> productCost;
    std::array<QString, kSlots> productSize;

    // --- Controls ---
    QMenuBar* menuBar = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpAbout = nullptr;
    QWidget* client = nullptr;
    std::array<QToolButton*, kEntries> cmdProduct{};
    QFrame* Line1 = nullptr;
    QLabel* lblHeading = nullptr;
    QLabel* lblCost = nullptr;
    QLabel* lblSize = nullptr;
    std::array<QPushButton*, 1> cmdOptions{};
    QLabel* lblDescription = nullptr;
    QLabel* lblURL = nullptr;
    QLabel* lblFeatures = nullptr;
    std::array<QLabel*, kEntries> imageScreen{};
    QTextEdit* lblDetails = nullptr;
    QLabel* Label1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void createControls();
    void fillCatalogue();
    // Moves a control, in twips; a negative width or height keeps the control's previous one.
    void place(QWidget* control, float left, float top, float width, float height);
    void setLinkColor(const QColor& color);

    QHash<const QWidget*, TwipRect> m_twips;
    std::array<QPixmap, kEntries> m_pictures;
};

} // namespace tovik
