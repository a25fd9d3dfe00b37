#include "cFileIO.h"

#include "TextCodec.h"

#include <QFile>
#include <QSaveFile>

namespace tovik {
cFileIO::cFileIO() = default;
cFileIO::cFileIO(const QString& name) : m_fname(name) {}
cFileIO::~cFileIO() = default;
bool cFileIO::Exists() const {
    return false;
}
void cFileIO::init(const QString& name) {
    m_fname = name;
}
bool cFileIO::waitUntilFileCanBeOpened(int) {
    return false;
}
bool cFileIO::openFile(const QString&, bool) {
    return false;
}
void cFileIO::printLine(const QString&, bool) {}
void cFileIO::appendLine(const QString&, bool) {}
void cFileIO::dumpArray(const QStringList&, bool, const QString&) {}
QString cFileIO::getLine() {
    return {};
}
void cFileIO::closeFile() {}
void cFileIO::Clear() {}
void cFileIO::setFname(const QString& name) {
    m_fname = name;
}
QString cFileIO::LoadFileToString(const QString&) {
    return {};
}
} // namespace tovik
