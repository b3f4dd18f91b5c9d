import QtQuick
import QtTest
import Purrview.Platform

// Markup in a tool tip's text is shown as the characters it is made of.
TestCase {
    name: "PlainToolTip"
    when: windowShown

    Item {
        id: anchor
        width: 100
        height: 40

        PlainToolTip {
            id: tip
        }
    }

    function test_markupIsShownAsText_data() {
        return [
            { tag: "bold", text: "<b>x</b>" },
            { tag: "image", text: "<img src=\"http://127.0.0.1:9/cat.png\">" },
            { tag: "entity", text: "a &amp; b" },
        ]
    }

    function test_markupIsShownAsText(data) {
        tip.text = data.text
        tip.open()
        tryCompare(tip, "opened", true)
        const label = tip.contentItem
        compare(label.objectName, "toolTipText")
        compare(label.textFormat, Text.PlainText)
        compare(label.text, data.text)
        verify(label.implicitWidth > 0)
        tip.close()
        tryCompare(tip, "visible", false)
    }
}
