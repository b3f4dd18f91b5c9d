/*
 * Writes files for tests, failing the running test through QVERIFY or QCOMPARE when a step does
 * not succeed.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace TestFiles {
void writeInPlace(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // ReadWrite without Truncate opens the existing file in place, and resize(0) then empties it.
    QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(path));
    QVERIFY(file.resize(0));
    QCOMPARE(file.write(content), content.size());
}

void write(const QString &path, const QByteArray &content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}
} // namespace TestFiles
