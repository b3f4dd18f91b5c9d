/*
 * Checks the skin picker popover at two levels. SkinMenuRows is the list model that turns a
 * SkinListModel library into skin rows, dividers and a create row, with one row marked as chosen;
 * it is tested directly under QAbstractItemModelTester. The QML SkinSelectorPopover is then shown
 * in a QQuickView over a library written by CatSkins, and mouse and key input are checked against
 * the selectSkin and createSkin signals it emits. Each popover test writes its skins and resets
 * the shared SkinManager before showPopover builds a fresh view.
 */
#include "QuickItems.h"
#include "../window/CatSkins.h"
#include "SkinMenuRows.h"
#include "skins/SkinListModel.h"
#include "skins/SkinManager.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML modules must be imported by hand so that the "import Purrview.SkinUi" line
// in showPopover resolves.
Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinUiPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinsPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)

namespace {
// Builds a bare Skin with only id, name and type set. The id is a fresh random one unless one is
// given, so skins with equal names stay distinct rows.
Skin skin(const QString &name, SkinType type, QUuid id = QUuid::createUuid())
{
    Skin skin;
    skin.id = id;
    skin.name = name;
    skin.type = type;
    return skin;
}

// The rows as one line: names, "|" for a divider, "+" for the create row, "*" after the chosen.
QString describe(const SkinMenuRows &rows)
{
    QStringList parts;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex index = rows.index(row);
        // The kind role comes back as an int and is cast to Kind. Each row adds one token, so for
        // a skin row "A" that is chosen the token becomes "A*".
        switch (SkinMenuRows::Kind(index.data(SkinMenuRows::KindRole).toInt())) {
        case SkinMenuRows::Kind::Divider:
            parts.append(QStringLiteral("|"));
            break;
        case SkinMenuRows::Kind::Create:
            parts.append(QStringLiteral("+"));
            break;
        case SkinMenuRows::Kind::Skin:
            parts.append(index.data(SkinMenuRows::NameRole).toString()
                         + (index.data(SkinMenuRows::IsSelectedRole).toBool() ? "*" : ""));
            break;
        }
    }
    // Tokens are joined with single spaces, so the rows Default, divider and create give "Default
    // | +", and an empty model gives an empty string.
    return parts.join(QLatin1Char(' '));
}

// A fixed id, so the data table can name the chosen skin before the skins exist and compare its
// text form.
const QUuid chosen = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));
} // namespace

// QTest runs the private slots in declared order; m_view keeps the last popover alive until the
// next showPopover replaces it.
class TestSkinSelectorPopover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data();
    void rows();
    void rowsFollowTheLibrary();

    void clicksAreOnlyReported();
    void aLongListScrollsWithinItsHeight();
    void keysMoveOverTheRowsAndChoose();

private:
    // Replaces m_view with a new view, which destroys the previous one, and shows a 190-wide
    // popover whose selected skin is the default skin's id text.
    QQuickItem *showPopover(bool offersCreate);

    // Owns the window the popover lives in; the item returned by showPopover is valid only while
    // this view lives.
    std::unique_ptr<QQuickView> m_view;
};

// Each case lists the library, whether the create row is offered, the selected id text and the
// expected describe() line. Traced for "all kinds, in library order": Mine, A, Paid, B becomes A
// and B, a divider, Mine, a divider and the create row, and Paid gets no row.
void TestSkinSelectorPopover::rows_data()
{
    QTest::addColumn<QList<Skin>>("skins");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");

    const Skin a = skin("A", SkinType::Bundled);
    const Skin b = skin("B", SkinType::Bundled);
    const Skin mine = skin("Mine", SkinType::Custom);
    const Skin paid = skin("Paid", SkinType::Paid, chosen);
    // An empty selection marks no row.
    const QString none;
    QTest::newRow("own skins only") << QList<Skin>{a, b} << false << none << "A B";
    QTest::newRow("create without custom skins") << QList<Skin>{a, b} << true << none << "A B | +";
    // With no bundled rows the custom section still begins with its divider, so the line starts
    // with "|".
    QTest::newRow("custom skins only") << QList<Skin>{mine} << false << none << "| Mine";
    QTest::newRow("all kinds, in library order")
        << QList<Skin>{mine, a, paid, b} << true << none << "A B | Mine | +";
    QTest::newRow("paid skins have no row and no mark") << QList<Skin>{a, paid} << false << chosen.toString() << "A";
    // Two rows are named A and only the one whose id is chosen gets "*", so marking goes by id,
    // not by name; the id text here has no braces.
    QTest::newRow("same names, one marked")
        << QList<Skin>{a, skin("A", SkinType::Bundled, chosen)} << false
        << chosen.toString(QUuid::WithoutBraces) << "A A*";
    // The selected id belongs to no skin in the library, so no row is marked and no extra row
    // appears.
    QTest::newRow("a deleted skin marks nothing") << QList<Skin>{a} << false << chosen.toString() << "A";
    // An empty library with the create row still shows the divider before "+".
    QTest::newRow("nothing at all") << QList<Skin>{} << true << none << "| +";
}

void TestSkinSelectorPopover::rows()
{
    QFETCH(QList<Skin>, skins);
    QFETCH(bool, create);
    QFETCH(QString, selected);
    QFETCH(QString, expected);
    SkinListModel library;
    library.setSkins(skins);
    SkinMenuRows rows;
    // The tester is attached before any setter runs, so the changes each setter makes are checked
    // for model consistency as they happen.
    QAbstractItemModelTester tester(&rows);
    // The setters are called in the order library, create row, selection, and the expected line is
    // read only after all three.
    rows.setSkins(&library);
    rows.setShowsCreateRow(create);
    rows.setSelectedSkinId(selected);
    QCOMPARE(describe(rows), expected);
}

// Rows must follow changes made to the library after it was attached. An append adds the custom
// section, and removing the only custom skin takes away both its row and its divider.
void TestSkinSelectorPopover::rowsFollowTheLibrary()
{
    SkinListModel library;
    const Skin a = skin("A", SkinType::Bundled);
    library.setSkins({a});
    SkinMenuRows rows;
    QAbstractItemModelTester tester(&rows);
    rows.setSkins(&library);
    rows.setShowsCreateRow(true);

    const Skin mine = skin("Mine", SkinType::Custom, chosen);
    library.append(mine);
    // The selection is set in the same text form that showPopover uses, SkinFolder::idText.
    rows.setSelectedSkinId(SkinFolder::idText(chosen));
    QCOMPARE(describe(rows), QStringLiteral("A | Mine* | +"));
    library.removeAll(chosen);
    QCOMPARE(describe(rows), QStringLiteral("A | +"));
}

QQuickItem *TestSkinSelectorPopover::showPopover(bool offersCreate)
{
    m_view = std::make_unique<QQuickView>();
    // With offersCreate true the text reads "SkinSelectorPopover { width: 190; offersCreate: true;
    // selectedSkinId: '...' }", with the default id filled in.
    return showQml(*m_view, QByteArray("import Purrview.SkinUi\nSkinSelectorPopover { width: 190; offersCreate: ")
                                + (offersCreate ? "true" : "false") + "; selectedSkinId: '"
                                + SkinFolder::idText(Skin::defaultSkinId).toUtf8() + "' }");
}

// Clicks only emit selectSkin or createSkin. After three clicks the shared SkinManager still has
// the default skin as current, so the popover itself applies nothing.
void TestSkinSelectorPopover::clicksAreOnlyReported()
{
    // Two skins are written, the default one and a custom one whose name holds markup; the shared
    // manager is reset after writing and before the popover is built.
    CatSkins::reset();
    CatSkins::write(QStringLiteral("Default Cat"), QStringLiteral("bundled"), QStringLiteral("gif"), Skin::defaultSkinId);
    const QUuid other = CatSkins::write(QStringLiteral("<i>Other</i>"), QStringLiteral("custom"));
    SkinManager::resetShared();
    QQuickItem *popover = showPopover(true);
    QVERIFY(popover);
    // String-based SIGNAL() is used because these signals are declared in QML and have no C++
    // pointer to member.
    QSignalSpy selected(popover, SIGNAL(selectSkin(QString)));
    QSignalSpy create(popover, SIGNAL(createSkin()));

    const QList<QQuickItem *> rows = itemsNamed(popover, QStringLiteral("skinRow"));
    // Two skin rows: the default one, chosen by showPopover, shows its checkmark and the other
    // does not.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(itemsNamed(rows.at(0), QStringLiteral("checkmark")).first()->isVisible(), true);
    QCOMPARE(itemsNamed(rows.at(1), QStringLiteral("checkmark")).first()->isVisible(), false);
    // A name from a file is shown as it is written, tags and all.
    bool literal = false;
    // Any text item under the row may hold the name, so every item named skinName is checked.
    for (QQuickItem *text : itemsNamed(rows.at(1), QStringLiteral("skinName")))
        literal = literal || text->property("text").toString() == QStringLiteral("<i>Other</i>");
    QVERIFY(literal);

    // The row under the pointer is highlighted; the highlight moves without a fade.
    QQuickItem *secondRow = rows.at(1);
    // The point (100, 8) lies inside the 190-wide row near its top and away from both edges.
    QTest::mouseMove(m_view.get(), secondRow->mapToScene(QPointF(100, 8)).toPoint());
    auto *background = itemsNamed(secondRow, QStringLiteral("rowBackground")).first();
    // QTRY_COMPARE polls because hover updates arrive through the event loop; 8 percent black is
    // the highlight colour.
    QTRY_COMPARE(background->property("color").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.08));

    // A click on the space between the name and the mark selects the row, also a chosen one.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, rows.at(0)->mapToScene(QPointF(150, 8)).toPoint());
    // x = 150 in row 0 and x = 20 in row 1 hit the row's own area rather than its text. Row 0 is
    // already chosen and still reports.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, secondRow->mapToScene(QPointF(20, 8)).toPoint());
    // Both clicks report, in click order: the default id first, then Other's.
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.at(0).first().toString(), SkinFolder::idText(Skin::defaultSkinId));
    QCOMPARE(selected.at(1).first().toString(), SkinFolder::idText(other));
    QCOMPARE(create.count(), 0);

    // value(0) gives nullptr when there is no create row, which QVERIFY then reports instead of
    // crashing.
    QQuickItem *createRow = itemsNamed(popover, QStringLiteral("createRow")).value(0);
    QVERIFY(createRow);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, createRow->mapToScene(QPointF(150, 8)).toPoint());
    QCOMPARE(create.count(), 1);
    // None of the clicks has changed the current skin.
    QCOMPARE(SkinManager::shared().currentSkin().id, Skin::defaultSkinId);
}

// Thirty-one skins overflow the popover: it stops at a fixed height and its list scrolls.
void TestSkinSelectorPopover::aLongListScrollsWithinItsHeight()
{
    const QString rightToLeft = QStringLiteral("\u0642\u0637\u0629");
    CatSkins::reset();
    CatSkins::write(rightToLeft);
    // One right-to-left name plus thirty numbered ones makes 31 rows.
    for (int i = 0; i < 30; ++i)
        CatSkins::write(QStringLiteral("Cat %1").arg(i));
    SkinManager::resetShared();
    QQuickItem *popover = showPopover(false);
    QVERIFY(popover);
    // The height is capped at 416 while the list's content is taller than 400, so the remaining
    // rows are reached by scrolling.
    QCOMPARE(popover->height(), 416.0);
    auto *list = popover->findChild<QQuickItem *>(QStringLiteral("skinList"));
    QVERIFY(list->property("contentHeight").toReal() > 400);
    QVERIFY(list->property("interactive").toBool());

    // Its scroll bar shows without scrolling, so that the rows below the fold are known to be there.
    QQuickItem *bar = nullptr;
    // The scroll bar is found by class name among the list's descendants; if several match, the
    // last one found is kept.
    for (QQuickItem *child : list->findChildren<QQuickItem *>())
        bar = QByteArray(child->metaObject()->className()).contains("ScrollBar") ? child : bar;
    QVERIFY(bar);
    auto *handle = bar->property("contentItem").value<QQuickItem *>();
    // The handle must be visible and mostly opaque while nothing has been scrolled yet.
    QTRY_VERIFY(handle && handle->isVisible() && handle->opacity() > 0.5);

    // A right-to-left name starts at the left like the others.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QQuickItem *name = nullptr;
    // The lambda is called inside QTRY_VERIFY, so the search runs again on each retry until the
    // row has been made.
    QTRY_VERIFY([&] {
        for (QQuickItem *text : itemsNamed(popover, QStringLiteral("skinName")))
            name = text->property("text").toString() == rightToLeft ? text : name;
        return name != nullptr;
    }());
    // effectiveHorizontalAlignment is the alignment after right-to-left mirroring; left means the
    // text was not flipped to the right.
    QCOMPARE(name->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));

    // Without a chosen row, Up starts from the last row, made and scrolled into view.
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    // Key events reach the popover only once the window is active.
    m_view->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    QTest::keyClick(m_view.get(), Qt::Key_Up);
    // 30 is the last of the 31 rows, counted from 0.
    QCOMPARE(popover->property("keyboardRow").toInt(), 30);
    QTRY_VERIFY(list->property("atYEnd").toBool());
}

// The keyboard walks over the skin rows and the create row and stops at both ends. Return and
// Space choose, and the pointer takes control back.
void TestSkinSelectorPopover::keysMoveOverTheRowsAndChoose()
{
    CatSkins::reset();
    CatSkins::write(QStringLiteral("Default Cat"), QStringLiteral("bundled"), QStringLiteral("gif"), Skin::defaultSkinId);
    const QUuid other = CatSkins::write(QStringLiteral("Other"), QStringLiteral("custom"));
    SkinManager::resetShared();
    QQuickItem *popover = showPopover(true);
    QVERIFY(popover);
    m_view->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    QSignalSpy selected(popover, SIGNAL(selectSkin(QString)));
    QSignalSpy create(popover, SIGNAL(createSkin()));
    // True when the row with that object name at that index exists and shows the highlight colour;
    // a missing row counts as not highlighted.
    const auto highlighted = [&](const QString &rowName, int index) {
        QQuickItem *row = itemsNamed(popover, rowName).value(index);
        return row && itemsNamed(row, QStringLiteral("rowBackground")).first()->property("color").value<QColor>()
                          == QColor::fromRgbF(0, 0, 0, 0.08);
    };

    // Rows: Default Cat (chosen), a divider, Other, a divider, Create. Nothing shows before a key.
    hover(m_view.get(), QPoint(2, m_view->height() - 2)); // the pointer over no row
    QVERIFY(!highlighted("skinRow", 0));
    // The first Down highlights the first row.
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QVERIFY(highlighted("skinRow", 0));
    QTest::keyClick(m_view.get(), Qt::Key_Up); // already the first row
    QVERIFY(highlighted("skinRow", 0));
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    // The divider between the two skin rows is skipped: one Down goes from row 0 to row 1.
    QVERIFY(highlighted("skinRow", 1) && !highlighted("skinRow", 0));
    // Return reports the highlighted row, Other.
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().first().toString(), SkinFolder::idText(other));
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    // Down from Other skips a divider and reaches the create row; the second Down has nowhere
    // further to go.
    QTest::keyClick(m_view.get(), Qt::Key_Down); // already the last row
    QVERIFY(highlighted("createRow", 0));
    // Space on the create row reports createSkin and no selection.
    QTest::keyClick(m_view.get(), Qt::Key_Space);
    QCOMPARE(create.count(), 1);
    QCOMPARE(selected.count(), 1);

    // Moving the pointer takes the highlight back.
    hover(m_view.get(), itemsNamed(popover, QStringLiteral("skinRow")).first()->mapToScene(QPointF(100, 8)).toPoint());
    // -1 means no keyboard row.
    QCOMPARE(popover->property("keyboardRow").toInt(), -1);
    QVERIFY(!highlighted("createRow", 0));
}

QTEST_MAIN(TestSkinSelectorPopover)
#include "TestSkinSelectorPopover.moc"
