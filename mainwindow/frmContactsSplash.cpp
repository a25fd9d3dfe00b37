/*
 * Shows the start-up splash and, later, the same window as the about box. One splash at a time is
 * kept in s_instance: Show makes and loads one when there is none, Unload forgets it and closes
 * it, and the window deletes itself on close. Form_Load ends the program when another instance is
 * running, creates a missing settings file unless that already failed this run, and starts Timer1,
 * whose first tick unloads the splash. The about box stops that timer and shows the Ok button
 * instead.
 */
#include "frmContactsSplash.h"

#include "Platform.h"
#include "modConfig.h"
#include "modFirstRun.h"
#include "modLog.h"
#include "modTOVIK.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace tovik {

namespace {

frmContactsSplash* s_instance = nullptr;

// An address card: the picture at the left of the window.
QPixmap cardPicture() {
    // Drawn at run time: a rounded card, a head and shoulders, and four lines of alternating
    // length.
    QPixmap pm(96, 72);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 120), 2));
    p.setBrush(QColor(235, 242, 252));
    p.drawRoundedRect(QRectF(3, 3, 90, 66), 8, 8);
    p.setBrush(QColor(90, 130, 190));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(14, 14, 22, 22));
    QPainterPath shoulders;
    shoulders.addRoundedRect(QRectF(9, 38, 32, 22), 10, 10);
    p.drawPath(shoulders);
    p.setPen(QPen(QColor(90, 130, 190), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(50, 20 + i * 11), QPointF(i % 2 ? 74 : 84, 20 + i * 11));
    return pm;
}

// A small open book: the picture at the right of the window.
QPixmap bookPicture() {
    QPixmap pm(48, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 60, 30), 2));
    p.setBrush(QColor(250, 236, 200));
    p.drawPolygon(QPolygonF({QPointF(24, 10), QPointF(4, 4), QPointF(4, 34), QPointF(24, 38)}));
    p.drawPolygon(QPolygonF({QPointF(24, 10), QPointF(44, 4), QPointF(44, 34), QPointF(24, 38)}));
    return pm;
}

QFrame* line(QWidget* parent, const QString& name, const QRect& geometry, bool horizontal) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    f->setFrameShadow(QFrame::Plain);
    f->setGeometry(geometry);
    return f;
}

} // namespace

QString SplashVersionText(int major, int minor, int revision) {
    // A negative revision keeps its sign and others get one more space: 1, 2, 5 gives "v1.2
    // (build  5)" and 1, 2, -1 gives "v1.2  (build -1)".
    const QString build =
        revision < 0 ? QString::number(revision) : QLatin1Char(' ') + QString::number(revision);
    return QStringLiteral("v") + QString::number(major) + QLatin1Char('.') + QString::number(minor) +
           QStringLiteral("  (build ") + build + QLatin1Char(')');
}

// In front of the main window, which is shown while the splash is still up.
frmContactsSplash::frmContactsSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmContactsSplash"));
    setWindowTitle(QString());
    // Deletes itself on close, so Unload needs no delete.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the splash must never end the program, even before the main window is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(480, 250);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(250, 250, 246));
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(cardPicture());
    Image1->setGeometry(24, 30, 96, 72);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(bookPicture());
    Image2->setGeometry(408, 180, 48, 40);

    Label1 = new QLabel(QStringLiteral("TOVIK"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big(QStringLiteral("Tahoma"), 30, QFont::Bold);
    Label1->setFont(big);
    Label1->setGeometry(140, 24, 320, 56);

    Label4 = new QLabel(QStringLiteral("Zelmo Softwares Contacts Manager"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(QFont(QStringLiteral("Tahoma"), 12));
    Label4->setGeometry(140, 82, 320, 28);

    lblVersion = new QLabel(QStringLiteral("V 0.0.0"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(140, 120, 320, 22);

    // A frame of four lines round the window and one under the titles.
    Line1[0] = line(this, QStringLiteral("Line1_0"), QRect(8, 6, 464, 3), true);
    Line1[1] = line(this, QStringLiteral("Line1_1"), QRect(8, 241, 464, 3), true);
    Line1[2] = line(this, QStringLiteral("Line1_2"), QRect(6, 8, 3, 234), false);
    Line1[3] = line(this, QStringLiteral("Line1_3"), QRect(471, 8, 3, 234), false);
    Line2 = line(this, QStringLiteral("Line2"), QRect(140, 112, 316, 3), true);

    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(300, 190, 90, 30);
    cmdOK->setVisible(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmContactsSplash::cmdOK_Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    Timer1->setSingleShot(false);
    connect(Timer1, &QTimer::timeout, this, &frmContactsSplash::Timer1_Timer);

    // Centred on the primary screen's available area when there is a screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Registered as the current splash before Form_Load runs; Show relies on this when it shows
    // s_instance after a load.
    s_instance = this;
}

frmContactsSplash::~frmContactsSplash() {
    // Unload forgets the splash before its deferred deletion, and a newer splash may hold
    // s_instance by then; only a splash that is still current clears it.
    if (s_instance == this) s_instance = nullptr;
}

frmContactsSplash* frmContactsSplash::instance() {
    return s_instance;
}

frmContactsSplash* frmContactsSplash::Show() {
    if (!s_instance) {
        auto* splash = new frmContactsSplash;
        // A failed load deletes the splash, whose destructor clears s_instance, and returns null.
        if (!splash->Form_Load()) {
            delete splash;
            return nullptr;
        }
    }
    s_instance->show();
    s_instance->raise();
    return s_instance;
}

void frmContactsSplash::Unload() {
    if (!s_instance) return;
    frmContactsSplash* splash = s_instance;
    // Forgotten at once, so that the next showing is a new load.
    s_instance = nullptr;
    // Stopped before the close so no further tick reaches the closing window.
    splash->Timer1->stop();
    splash->close();
}

bool frmContactsSplash::Form_Load() {
    const ProgramContext& program = platform::context();
    // With another instance running, the user is told, the program is asked to exit with code 0,
    // and no window is shown.
    if (PrevInstance()) {
        platform::prompts().message(QStringLiteral("Zelmo Softwares Contacts Manager is already running"),
                                    MsgButtons::OK);
        platform::requestExit(0);
        return false;
    }

    gIniFile = platform::programFile(program.exeName + QStringLiteral(".ini"));
    // Once per run: a settings file the start could not write is not tried again (and reported again)
    // by this load, whether the start shows the window anew or the user asks for the about box.
    if (!QFileInfo(gIniFile).isFile() && !DefaultSettingsFailed(gIniFile)) {
        LogMessage(QStringLiteral("Starting registered version of diary - no inifile - creating ") + gIniFile,
                   0);
        CreateDefaultSettings(gIniFile);
    }
    // repaint draws the version at once instead of waiting for the event loop.
    lblVersion->setText(SplashVersionText(program.major, program.minor, program.revision));
    repaint();

    gLogLevel = 0;
    // Shown and given a few rounds of the event loop so the window is painted before the start-up
    // goes on.
    show();
    Timer1->start();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    show();
    return true;
}

void frmContactsSplash::Timer1_Timer() {
    // Only the current splash unloads; a splash already forgotten by Unload and waiting for
    // deletion leaves a newer one alone.
    if (s_instance == this) Unload();
}

void frmContactsSplash::cmdOK_Click() {
    if (s_instance == this) Unload();
}

void frmContactsSplash::mnuHelpAbout_Click() {
    // Reuses a splash that is still showing or loads a new one; with its timer stopped it stays
    // until Ok is clicked.
    frmContactsSplash* splash = Show();
    if (!splash) return;
    splash->Timer1->stop();
    splash->cmdOK->setVisible(true);
}

// Passed to QWidget unchanged, so a click neither closes the splash nor stops its timer.
void frmContactsSplash::mousePressEvent(QMouseEvent* event) {
    // Clicking the splash does nothing.
    QWidget::mousePressEvent(event);
}

} // namespace tovik
