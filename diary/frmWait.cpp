/*
 * Builds the wait window of the diary extraction, a frameless tool window holding a grey version
 * line, a bold message, a status label, a 0 to 100 progress bar and Cancel, stacked by a vertical
 * layout. It is centred on the primary screen once, and the constructor itself fills the version
 * line through Form_Load. Cancel sets the shared gCancelFlag and then removes the window.
 */
#include "frmWait.h"

#include "Platform.h"
#include "modConfig.h"
#include "modDates.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tovik {

namespace {

template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

QString WaitVersionLine() {
    const ProgramContext& c = platform::context();
    QFileInfo program(platform::programFile(c.exeName));
    // Tried without and then with ".exe". If neither exists, the date part is left empty.
    if (!program.exists()) program = QFileInfo(platform::programFile(c.exeName + QStringLiteral(".exe")));
    const QString created =
        program.exists() ? program.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    // No separator comes between name and version: exeName "diary" with 3, 2 and build 17 gives
    // "diary3.2  (build 17) - created " followed by the date.
    return c.exeName + QString::number(c.major) + QLatin1Char('.') + QString::number(c.minor) +
           QStringLiteral("  (build ") + QString::number(c.revision) + QStringLiteral(") - created ") +
           created;
}

frmWait::frmWait(QWidget* parent) : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmWait"));
    // No title bar from the window system, so the window draws its own border; the inside keeps its
    // design size.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // The design size in twips is converted to pixels with integer division, and the frame is
    // added on both sides so the border stays outside the design area.
    setFixedSize(6495 / kTwipsPerPixel + 2 * frameWidth(), 2745 / kTwipsPerPixel + 2 * frameWidth());

    lblTitle = named(new QLabel(this), "lblTitle");
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->setStyleSheet(QStringLiteral("color: grey;"));
    Label1 = named(new QLabel(QStringLiteral("Extracting Diary Events, Please Wait..."), this), "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Label1->setFont(bold);
    lblStatus = named(new QLabel(this), "lblStatus");
    lblStatus->setTextFormat(Qt::PlainText);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");

    auto* box = new QVBoxLayout(this);
    box->addWidget(lblTitle);
    box->addWidget(Label1);
    box->addWidget(lblStatus);
    box->addWidget(ProgressBar1);
    box->addStretch(1);
    box->addWidget(cmdCancel, 0, Qt::AlignHCenter);

    // The size is already fixed here, so rect() gives the final centre.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(cmdCancel, &QPushButton::clicked, this, &frmWait::cmdCancel_Click);
    Form_Load();
}

void frmWait::Form_Load() {
    lblTitle->setText(WaitVersionLine());
}

void frmWait::cmdCancel_Click() {
    gCancelFlag = true;
    QCoreApplication::processEvents();
    hide();
    // The window is deleted later rather than at once, because this click handler is still running
    // on it.
    deleteLater();
    // The search stops at its next month file. Ending the program here would lose unsaved contacts.
}

} // namespace tovik
