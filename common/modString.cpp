#include "modString.h"

namespace tovik {
QString FormatMinutesAsDuration(int) {
    return {};
}
int ConvertTimeTextToMinutes(const QString&) {
    return 0;
}
void splitTextIntoFields(QStringList&, const QString&, int, const QString&) {}
int SplitWords(const QString&, QStringList&) {
    return 0;
}
bool FindString(const QStringList&, int, const QString&) {
    return false;
}
QString EncodeLineBreaks(const QString& t) {
    return t;
}
QString DecodeLineBreaks(const QString& t) {
    return t;
}
QString RemoveCarriageReturns(const QString& t) {
    return t;
}
QString StripNull(const QString& t) {
    return t;
}
QString JoinPath(QString& f, const QString& n) {
    return f + n;
}
QString PadLeft(QString& t, int) {
    return t;
}
int CountNonBlankEntries(const QStringList&) {
    return 0;
}
void RunProgram(const QString&, bool, const QString&) {}
} // namespace tovik
