#include "modModem.h"

#include "Platform.h"
#include "frmCallStatus.h"
#include "frmPhoneCall.h"
#include "modConfig.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTimer>
#include <climits>
#include <cmath>

namespace tovik {

bool gCallCancelled = false;
QString gCallStartTime = QStringLiteral("NOT SET");
int gModemReplyTimeoutMs = 60000;

namespace {

const QString kPhoneSection = QStringLiteral("phone");
const QString kLineSettings = QStringLiteral("9600,N,8,1");
// How long a hang-up waits for its command to leave before the port closes.
constexpr int kHangUpWriteMs = 500;
// The wait for the modem wakes at least this often to look at the port and the cancel flag.
constexpr int kPollMs = 20;

// The number a text starts with; blanks anywhere are ignored, no number gives 0.
double leadingNumber(const QString& text) {
    QString compact = text;
    compact.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(compact);
    if (!m.hasMatch()) return 0;
    QString found = m.captured(0);
    found.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    const double value = found.toDouble();
    return std::isfinite(value) ? value : 0;
}

// Rounded to the nearest integer, halves to the even one; values beyond int give 0.
int roundedNumber(const QString& text) {
    const double value = std::nearbyint(leadingNumber(text));
    if (value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

// Line settings "baud,parity,data bits,stop bits", as "9600,N,8,1".
QString applyLineSettings(QSerialPort& port, const QString& settings) {
    const QString invalid = QStringLiteral("Invalid Port Setting");
    const QStringList parts = settings.split(QLatin1Char(','));
    if (parts.size() != 4) return invalid;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0) return invalid;

    QSerialPort::Parity parity;
    const QString p = parts[1].trimmed().toUpper();
    if (p == QLatin1String("N"))
        parity = QSerialPort::NoParity;
    else if (p == QLatin1String("E"))
        parity = QSerialPort::EvenParity;
    else if (p == QLatin1String("O"))
        parity = QSerialPort::OddParity;
    else if (p == QLatin1String("M"))
        parity = QSerialPort::MarkParity;
    else if (p == QLatin1String("S"))
        parity = QSerialPort::SpaceParity;
    else
        return invalid;

    QSerialPort::DataBits dataBits;
    switch (parts[2].trimmed().toInt()) {
    case 5:
        dataBits = QSerialPort::Data5;
        break;
    case 6:
        dataBits = QSerialPort::Data6;
        break;
    case 7:
        dataBits = QSerialPort::Data7;
        break;
    case 8:
        dataBits = QSerialPort::Data8;
        break;
    default:
        return invalid;
    }

    QSerialPort::StopBits stopBits;
    const QString s = parts[3].trimmed();
    if (s == QLatin1String("1"))
        stopBits = QSerialPort::OneStop;
    else if (s == QLatin1String("1.5"))
        stopBits = QSerialPort::OneAndHalfStop;
    else if (s == QLatin1String("2"))
        stopBits = QSerialPort::TwoStop;
    else
        return invalid;

    if (!port.setBaudRate(baud) || !port.setParity(parity) || !port.setDataBits(dataBits) ||
        !port.setStopBits(stopBits))
        return port.errorString();
    return {};
}

void pumpEvents() {
    QCoreApplication::processEvents();
}

} // namespace

QString GetDigitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    return digits;
}

int GetModemCommPort() {
    QString value = ReadINI(gIniFile, kPhoneSection, QStringLiteral("modemPort"));
    if (value.isEmpty()) {
        value = platform::prompts()
                    .input(QStringLiteral("Select the comm port your modem is connected to (usually 1 or 2)"),
                           QStringLiteral("Choose Modems Comm Port"))
                    .value_or(QString());
        if (!value.isEmpty()) WriteINI(kPhoneSection, QStringLiteral("modemPort"), value, gIniFile);
    }
    return roundedNumber(value);
}

QString ModemDevicePath(int port) {
    if (port < 1) return {};
    const QString device = ReadINI(gIniFile, kPhoneSection, QStringLiteral("modemDevice"));
    if (!device.isEmpty()) return device;
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

QString DialModem(const QString& digits, frmPhoneCall* window) {
    const QByteArray dialText = "ATDT" + digits.toLatin1() + ";\r";

    const int portNumber = GetModemCommPort();
    if (portNumber < 1) return {};

    frmCallStatus* status = frmCallStatus::load();
    status->setWindowTitle(QStringLiteral("Dialling ") + digits);
    ShowAboveModal(status);

    // The call window, and with it the port, may be closed by its buttons while the modem is dialling.
    QPointer<frmPhoneCall> callWindow = window;
    QPointer<QSerialPort> port = window ? window->MSComm1 : nullptr;
    QString error;
    if (!port) {
        error = QStringLiteral("Invalid Port Number");
    } else if (port->isOpen()) {
        error = QStringLiteral("Port already open");
    } else {
        port->setPortName(ModemDevicePath(portNumber));
        error = applyLineSettings(*port, kLineSettings);
        if (!port->open(QIODevice::ReadWrite)) error = port->errorString();
    }
    if (!error.isEmpty()) {
        platform::prompts().message(QStringLiteral("Cant Dial the modem on Comm Port #") +
                                        QString::number(portNumber) +
                                        QStringLiteral("\r\nChange the CommPort property to another port."),
                                    MsgButtons::OK, MsgIcon::None);
        return error;
    }

    port->clear(QSerialPort::Input);
    port->readAll();
    if (port->write(dialText) != dialText.size()) error = port->errorString();
    port->flush();

    QByteArray reply;
    QDeadlineTimer deadline(gModemReplyTimeoutMs);
    QTimer wake; // lets the pump below return when nothing else happens
    wake.start(kPollMs);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (port && port->isOpen() && port->bytesAvailable() > 0) reply += port->readAll();
        if (reply.contains("OK")) break;
        if (gCallCancelled) return error;
        // Hung up to the handset: nothing more can come, and the call window carries the call.
        if (!port || !port->isOpen()) return error;
        if (deadline.hasExpired()) {
            HangUpModem(callWindow);
            frmCallStatus::unloadInstance();
            return QStringLiteral("The modem did not answer");
        }
    }

    platform::beep();
    pumpEvents();
    status = frmCallStatus::load();
    status->setWindowTitle(QStringLiteral("Connecting to ") + digits);
    ShowAboveModal(status);
    return error;
}

void HangUpModem(frmPhoneCall* window) {
    QSerialPort* port = window ? window->MSComm1 : nullptr;
    if (!port || !port->isOpen()) return;
    port->write("ATH\r");
    port->flush();
    if (port->bytesToWrite() > 0) port->waitForBytesWritten(kHangUpWriteMs);
    port->close();
}

void PhoneContact(QString number, ContactRecord contact, QString shownName) {
    if (shownName.isEmpty()) shownName = contact.KnownAs;
    const QString digits = GetDigitsOnly(number);
    if (digits.trimmed().isEmpty()) {
        platform::prompts().message(QStringLiteral("Invalid, or missing phone number - ") + number,
                                    MsgButtons::OK, MsgIcon::None, QStringLiteral("Cant Dial Number"));
        return;
    }
    if (platform::prompts().message(QStringLiteral("Dial phone number '") + digits + QStringLiteral("' ?"),
                                    MsgButtons::YesNo, MsgIcon::None,
                                    QStringLiteral("Confirm Dialling Phone number")) != MsgAnswer::Yes)
        return;

    gCallCancelled = false;
    QPointer<frmPhoneCall> window = frmPhoneCall::load();
    // Named at once, not only once the modem confirms: after a failed dial the status window's talk
    // buttons still show the call window, which named the current table element, nobody for a new
    // contact. A window already shown holds a call under way, which keeps its name.
    if (window && window->isHidden()) window->setCallContact(contact, shownName);
    const QString error = DialModem(digits, window);
    if (gCallCancelled) return;
    if (!error.isEmpty()) {
        platform::prompts().message(QStringLiteral("error ") + error, MsgButtons::OK, MsgIcon::None);
        return;
    }
    // The call went to the handset while the modem was still dialling: that window holds the call.
    if (!window || !window->MSComm1->isOpen()) return;

    window->setCallContact(contact, shownName);
    window->frameTalking->setTitle(QStringLiteral("Phone# ") + digits);
    pumpEvents();
}

QTime GetTimeDifference(const QString& start, const QString& end) {
    const auto hours = [](const QString& t) { return roundedNumber(t.left(2)); };
    const auto minutes = [](const QString& t) { return roundedNumber(t.mid(3, 2)); };
    const auto seconds = [](const QString& t) { return roundedNumber(t.mid(6, 2)); };
    int h = hours(end) - hours(start);
    int m = minutes(end) - minutes(start);
    int sec = seconds(end) - seconds(start);
    if (m < 0) {
        m += 60;
        h -= 1;
    }
    if (sec < 0) {
        sec += 60;
        m -= 1;
    }
    // A call past midnight leaves the hours negative: a day later is still the elapsed time.
    constexpr int kDay = 24 * 60 * 60;
    const long long total = (static_cast<long long>(h) * 3600 + m * 60LL + sec) % kDay;
    return QTime(0, 0).addSecs(static_cast<int>(total < 0 ? total + kDay : total));
}

QString FormatHMS(const QTime& value) {
    return value.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace tovik
