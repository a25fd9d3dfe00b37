#include "cLog.h"

#include <QListWidget>

namespace tovik {
cLog gLog;
void cLog::init(QString&, QString&, QString&, bool, int) {}
void cLog::log(const QString&, int, int, int, int) {}
void cLog::logError(const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                    const QVariant&) {}
void cLog::Clear(const QVariant&, const QVariant&, const QVariant&) {}
void cLog::pimlog(QString&, const QString&, int, int, const QString&) {}
void cLog::logArray(const QStringList&) {}
QString cLog::getAppVersionString() const {
    return {};
}
QString cLog::getAppVersionNum() const {
    return {};
}
bool cLog::CheckFileAvailability(const QString&) const {
    return false;
}
QListWidget* cLog::listBox() const {
    return m_listBox;
}
void cLog::setListBox(QListWidget* box) {
    m_listBox = box;
}
void cLog::setlistBox(QListWidget* box) {
    m_listBox = box;
}
QString cLog::FormatLogLine(const QString& t) {
    return t;
}
QString cLog::GetUserName() {
    return {};
}
QString cLog::GetComputerName() {
    return {};
}
} // namespace tovik
