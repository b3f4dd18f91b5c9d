/*
 * Checks that GreyscaleText sets QSG_DISTANCEFIELD_ANTIALIASING to gray while the application
 * starts, unless the user set it, and that withdraw keeps that value from programs started later.
 * cleanup withdraws and unsets the variable after every row.
 */
#include "ChildEnvironment.h"
#include "GreyscaleText.h"

#include <QTest>

namespace {
const char *const Variable = "QSG_DISTANCEFIELD_ANTIALIASING";
} // namespace

class TestGreyscaleText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void programsStartedLaterDrawTextAsTheyChoose_data();
    void programsStartedLaterDrawTextAsTheyChoose();
};

void TestGreyscaleText::cleanup()
{
    GreyscaleText::withdraw();
    qunsetenv(Variable);
}

void TestGreyscaleText::programsStartedLaterDrawTextAsTheyChoose_data()
{
    QTest::addColumn<QByteArray>("users");
    QTest::addColumn<QByteArray>("whileStarting");
    // With nothing from the user, apply sets gray, and children must then see no such variable.
    QTest::newRow("ours") << QByteArray() << QByteArray("gray");
    // A value the user set is kept as it is, both while starting and for children.
    QTest::newRow("the user's choice") << QByteArray("subpixel") << QByteArray("subpixel");
}

// The scene graph reads the choice when the first window is made; a browser or editor started
// later gets only what the user's environment says.
void TestGreyscaleText::programsStartedLaterDrawTextAsTheyChoose()
{
    QFETCH(QByteArray, users);
    QFETCH(QByteArray, whileStarting);
    // An empty row leaves the variable unset, as cleanup left it.
    if (!users.isEmpty())
        qputenv(Variable, users);

    GreyscaleText::apply();
    QCOMPARE(qgetenv(Variable), whileStarting);
    GreyscaleText::withdraw();
    const QProcessEnvironment child = ChildEnvironment::now();
    // HOME being present shows the child environment holds the real environment rather than an
    // empty one.
    QVERIFY(child.contains(QStringLiteral("HOME")));
    QCOMPARE(child.value(QString::fromLatin1(Variable)).toUtf8(), users);
    // Presence is checked apart from the value, since value() returns an empty string for an
    // absent variable too.
    QCOMPARE(child.contains(QString::fromLatin1(Variable)), !users.isEmpty());
}

QTEST_GUILESS_MAIN(TestGreyscaleText)
#include "TestGreyscaleText.moc"
