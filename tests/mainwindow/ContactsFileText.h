// A contacts file as the program writes it, for tests that open or import one.
#pragma once

#include "ContactRecord.h"

#include <QByteArray>
#include <QStringList>

namespace tovik::test {

// The heading line, then one contact per name, with IDs of 14 March 2026 numbered from 1.
inline QByteArray ContactsFileText(const QStringList& knownAs) {
    QByteArray lis =
        FormatContactRecordToText(GetContactHeaderRecord(), contactFileSeparator()).toUtf8() + "\r\n";
    int n = 0;
    for (const QString& k : knownAs) {
        ContactRecord c = GetEmptyContactRecord();
        c.ID = QStringLiteral("C2026031400%1").arg(++n, 2, 10, QLatin1Char('0'));
        c.KnownAs = k;
        lis += FormatContactRecordToText(c, contactFileSeparator()).toUtf8() + "\r\n";
    }
    return lis;
}

} // namespace tovik::test
