/*
 * Runs the single call status window. The constructor records itself in s_instance, and `load()`
 * creates it only when none is recorded. The destructor, `unload` and a close by the user each
 * clear that record, and WA_DeleteOnClose makes every close delete the window. Earpiece and Talk
 * load the phone call window, start its clock, show it above any modal window and then unload this
 * one. Hang Up and the close box instead stop the call window's timer, hang up the modem and set
 * gCallCancelled.
 */
#include "frmCallStatus.h"

#include "frmPhoneCall.h"
#include "modModem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace tovik {

namespace {

// The one loaded window, or nullptr; the constructor sets it and every way of closing clears it.
frmCallStatus* s_instance = nullptr;

template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

void ShowAboveModal(QWidget* window) {
    if (!window) return;
    QWidget* modal = QApplication::activeModalWidget();
    // Reparents only to another modal window that is not already this window's parent or inside
    // it; keeping Qt::Window leaves the window top-level instead of embedding it in the modal one.
    if (modal && modal != window && window->parentWidget() != modal && !window->isAncestorOf(modal))
        window->setParent(modal, window->windowFlags() | Qt::Window);
    window->show();
    window->raise();
}

frmCallStatus::frmCallStatus() {
    setObjectName(QStringLiteral("frmCallStatus"));
    setWindowTitle(QStringLiteral("Call Status"));
    // Every close deletes the window, and the destructor then clears s_instance if it still points
    // here.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    cmdEarpiece = named(new QPushButton(QStringLiteral("Talk though Headset"), this), "cmdEarpiece");
    cmdTalk = named(new QPushButton(QStringLiteral("&Talk on Handset"), this), "cmdTalk");
    cmdHangUp = named(new QPushButton(QStringLiteral("Hang &Up"), this), "cmdHangUp");
    cmdTalk->setDefault(true);

    const auto label = [this](const char* text, const char* name) {
        auto* l = named(new QLabel(QString::fromLatin1(text), this), name);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    lblEarpiece = label("If you are using a headset through the modem, click here .", "lblEarpiece");
    lblTalk = label("Pick up the phone handset and click Talk. When the call has finished, replace the "
                    "handset and click HangUp",
                    "lblTalk");
    lblHangUp = label("disconnect the modem, and do not record this call. You can still talk if you have "
                      "picked up the handset",
                      "lblHangUp");

    auto* grid = new QGridLayout(this);
    grid->addWidget(cmdEarpiece, 0, 0);
    grid->addWidget(lblEarpiece, 0, 1);
    grid->addWidget(cmdTalk, 1, 0);
    grid->addWidget(lblTalk, 1, 1);
    grid->addWidget(cmdHangUp, 2, 0);
    grid->addWidget(lblHangUp, 2, 1);
    grid->setColumnStretch(1, 1);
    resize(460, 200);

    connect(cmdEarpiece, &QPushButton::clicked, this, &frmCallStatus::cmdEarpiece_Click);
    connect(cmdTalk, &QPushButton::clicked, this, &frmCallStatus::cmdTalk_Click);
    connect(cmdHangUp, &QPushButton::clicked, this, &frmCallStatus::cmdHangUp_Click);

    s_instance = this;
}

frmCallStatus::~frmCallStatus() {
    if (s_instance == this) s_instance = nullptr;
}

frmCallStatus* frmCallStatus::instance() {
    return s_instance;
}

frmCallStatus* frmCallStatus::load() {
    // The result of new is not kept because the constructor has already stored it in s_instance.
    if (!s_instance) new frmCallStatus;
    return s_instance;
}

void frmCallStatus::unloadInstance() {
    if (s_instance) s_instance->unload();
}

void frmCallStatus::unload() {
    // Forgotten at once, so that the next use loads a new window.
    if (s_instance == this) s_instance = nullptr;
    // Set before close() so that closeEvent does not hang up a call that Earpiece or Talk has just
    // handed to the phone call window.
    m_unloading = true;
    close();
}

void frmCallStatus::closeEvent(QCloseEvent* event) {
    // Reached only by the close box or Escape through reject(), because unload() has set the flag
    // before closing.
    if (!m_unloading) {
        hangUpCall();
        if (s_instance == this) s_instance = nullptr;
        m_unloading = true;
    }
    event->accept();
}

void frmCallStatus::reject() {
    close();
}

void frmCallStatus::cmdEarpiece_Click() {
    frmPhoneCall* call = frmPhoneCall::load();
    call->StartCallClock();
    ShowAboveModal(call);
    unload();
}

void frmCallStatus::cmdTalk_Click() {
    frmPhoneCall* call = frmPhoneCall::load();
    call->StartCallClock();
    // The modem lets go of the line so that the handset the user has picked up carries the call.
    HangUpModem(call);
    ShowAboveModal(call);
    unload();
}

void frmCallStatus::cmdHangUp_Click() {
    hangUpCall();
    unload();
}

void frmCallStatus::hangUpCall() {
    if (frmPhoneCall* call = frmPhoneCall::instance()) {
        call->Timer1->stop();
        HangUpModem(call);
    }
    // Set even when no phone call window is loaded, so the cancellation is recorded either way.
    gCallCancelled = true;
}

} // namespace tovik
