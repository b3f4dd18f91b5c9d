/*
 * Checks SkinTypeFilter, a proxy over SkinListModel that keeps the rows of one skin type. It stays
 * empty until a type string is set, keeps library order, and follows appends and removals in the
 * source, with one countChanged per change.
 */
#include "SkinTypeFilter.h"
#include "SkinListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class TestSkinTypeFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsTheRowsOfOneTypeInLibraryOrder();
};

namespace {
Skin skinNamed(const QString &name, SkinType type)
{
    Skin skin;
    skin.id = QUuid::createUuid();
    skin.name = name;
    skin.type = type;
    return skin;
}
} // namespace

// The library holds two bundled skins, one custom and one paid, so the custom filter counts 1 and
// the bundled one counts 2, with Midnight second as in the source.
void TestSkinTypeFilter::keepsTheRowsOfOneTypeInLibraryOrder()
{
    SkinListModel skins;
    const Skin tabby = skinNamed(QStringLiteral("Tabby"), SkinType::Custom);
    skins.setSkins({skinNamed(QStringLiteral("Default Cat"), SkinType::Bundled), tabby,
                    skinNamed(QStringLiteral("Premium"), SkinType::Paid),
                    skinNamed(QStringLiteral("Midnight"), SkinType::Bundled)});
    SkinTypeFilter custom;
    custom.setSourceModel(&skins);
    // QtTest mode turns any model inconsistency into a test failure rather than a warning.
    QAbstractItemModelTester tester(&custom, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(custom.count(), 0); // no type chosen yet
    custom.setSkinType(QStringLiteral("custom"));
    QCOMPARE(custom.count(), 1);

    SkinTypeFilter bundled;
    bundled.setSourceModel(&skins);
    bundled.setSkinType(QStringLiteral("bundled"));
    QCOMPARE(bundled.count(), 2);
    QCOMPARE(bundled.index(1, 0).data(SkinListModel::NameRole).toString(), QStringLiteral("Midnight"));

    QSignalSpy counted(&custom, &SkinTypeFilter::countChanged);
    skins.append(skinNamed(QStringLiteral("Ginger"), SkinType::Custom));
    QCOMPARE(custom.count(), 2);
    QCOMPARE(custom.index(1, 0).data(SkinListModel::NameRole).toString(), QStringLiteral("Ginger"));
    skins.removeAll(tabby.id);
    QCOMPARE(custom.count(), 1);
    // One countChanged for the append and one for the removal.
    QCOMPARE(counted.count(), 2);
    // Changes to custom skins leave the bundled filter's count alone.
    QCOMPARE(bundled.count(), 2);
}

QTEST_GUILESS_MAIN(TestSkinTypeFilter)
#include "TestSkinTypeFilter.moc"
